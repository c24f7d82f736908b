#include "kntablecut.h"

#include "kndropcapprocessor.h"
#include "knqtextdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// A spacer moves when the spacers of the tables above it in its cell are sized: a round for
// each level of the tables cut, more than the table bound lets a text nest.
const int kSpacerRounds = 12;

// Removes the paragraphs and tables that start at or below the height in the unpaged layout:
// paging only moves lines down, so none of them can reach a column above that height. What
// starts above it stays. Returns the table that starts above the height and ends below it, if
// any: the last one left at the top level.
QTextTable* cutTopLevelBelow(QTextDocument& document, qreal height)
{
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    QTextFrame* last = nullptr;
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        QTextFrame* frame = it.currentFrame();
        // A frame's own top is known once the whole text is laid out: it is asked for only
        // where the text before the frame does not already show it above the height.
        if (frame ? KNQTextDocument::startsAbove(document, frame, height)
                  : layout->blockBoundingRect(it.currentBlock()).top() < height) {
            last = frame;
            continue;
        }
        const int from = frame ? frame->firstPosition() - 1 : it.currentBlock().position();
        // In an edit, the cursor does not lay the text out down to its end to find its place
        // on the last line: most of a long text lies below the columns.
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        cursor.setPosition(from);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
        break;
    }
    QTextTable* table = qobject_cast<QTextTable*>(last);
    return table && layout->frameBoundingRect(table).bottom() > height ? table : nullptr;
}

// The header rows that the table is given, or else its own.
int headerRowsOf(const QTextTable* table, const QHash<const QTextTable*, int>& given)
{
    return given.value(table, table->format().headerRowCount());
}

} // namespace

void KNTableCut::cutBelow(QTextDocument& document, qreal height, qreal pageHeight,
                          QHash<const QTextTable*, int>& headerRows)
{
    QTextTable* table = cutTopLevelBelow(document, height);
    // Qt measures a line by the text after it, as far as a picture beyond a word broken over
    // lines: where shortening a paragraph moved its lines, the cut is made again with every
    // paragraph above the height whole.
    for (const bool shortens : {true, false}) {
        if (!table)
            return;
        KNTableCut cut(document, height, pageHeight, headerRows, shortens);
        cut.measureTables(table);
        const QList<QTextTable*> before = KNQTextDocument::tablesOf(document);
        if (cut.apply())
            return;
        // Undoing the cut makes its tables anew, some where tables taken away lay: their header
        // rows follow them in the document's order.
        const QList<QTextTable*> after = KNQTextDocument::tablesOf(document);
        QHash<const QTextTable*, int> followed;
        for (qsizetype i = 0; i < before.size() && before.size() == after.size(); ++i) {
            const auto given = headerRows.constFind(before.at(i));
            if (given != headerRows.cend())
                followed.insert(after.at(i), *given);
        }
        headerRows = followed;
        if (cut.shortened.isEmpty())
            return;
        table = cutTopLevelBelow(document, height);
    }
}

KNTableCut::KNTableCut(QTextDocument& document, qreal height, qreal pageHeight,
                       const QHash<const QTextTable*, int>& headerRows, bool shortens)
    : document(document)
    , layout(*document.documentLayout())
    , height(height)
    , pageHeight(pageHeight)
    , reach(height + pageHeight)
    , headerRows(headerRows)
    , shortens(shortens)
{
}

bool KNTableCut::apply()
{
    const bool undoable = document.isUndoRedoEnabled();
    // Only the cut's own edits may be undone: the edits made before it, such as the drop
    // caps', stay whatever happens.
    document.clearUndoRedoStacks();
    document.setUndoRedoEnabled(true);
    {
        QTextCursor edit(&document);
        edit.beginEditBlock();
        for (const Crossing& crossing : std::as_const(crossings)) {
            QTextTableFormat format = crossing.table->format();
            format.setColumnWidthConstraints(crossing.widths);
            crossing.table->setFormat(format);
        }
        for (QTextCursor range : std::as_const(emptied))
            range.removeSelectedText();
        for (Tail& tail : tails) {
            tail.spacer.removeSelectedText();
            if (!tail.afterFrame && !tail.keepsLine) {
                QTextBlockFormat first;
                first.setTopMargin(tail.topMargin);
                first.setLineHeight(tail.firstLine, QTextBlockFormat::FixedHeight);
                tail.spacer.setBlockFormat(first);
            }
            tail.spacer.insertBlock(spacerFormat(tail.firstHeight()));
        }
        for (const Crossing& crossing : std::as_const(crossings)) {
            if (crossing.table && crossing.removedFrom < crossing.table->rows())
                removeRowsFrom(crossing.table, crossing.removedFrom);
        }
        // Qt removes an empty paragraph with the separator that ends it: the last spacer of
        // the rows kept, right before the rows removed, takes the format of a paragraph
        // removed. Every spacer takes its height again.
        for (Tail& tail : tails)
            tail.spacer.setBlockFormat(spacerFormat(tail.firstHeight()));
        edit.endEditBlock();
    }
    // A spacer's place shows once the document is laid out anew; a spacer after a table
    // cut moves when that table's spacers are sized.
    bool sized = false;
    // The tail whose cell holds each tail's, the innermost: a spacer that grows lowers the end
    // of every cell around it, which a round sizes at once rather than a level a round, each
    // laying the whole table out again.
    QHash<const Tail*, const Tail*> around;
    for (const Tail& inner : std::as_const(tails)) {
        const int place = inner.spacer.position();
        const Tail* holder = nullptr;
        for (const Tail& outer : std::as_const(tails)) {
            if (&outer != &inner && outer.cellStart.position() <= place && place < outer.spacer.position()
                && (!holder || outer.cellStart.position() > holder->cellStart.position()))
                holder = &outer;
        }
        if (holder)
            around.insert(&inner, holder);
    }
    // Each spacer's height and where it ended in the round before, and how far the spacers in
    // its cell were to move its end then.
    struct Seen
    {
        qreal lineHeight;
        qreal bottom;
        qreal inner;
    };
    QHash<const Tail*, Seen> before;
    for (int round = 0; round < kSpacerRounds && !sized; ++round) {
        sized = true;
        struct Reading
        {
            Tail* tail;
            qreal lineHeight;
            qreal bottom;
            qreal moves;
            bool resized;
        };
        QList<Reading> readings;
        for (Tail& tail : tails) {
            // The spacer's line takes its fixed height, whatever its bounding rectangle says.
            // Its end is read within its cell: a cell in the middle or at the bottom of rows
            // that the cut empties moves with them, and only its height must stay.
            const qreal lineHeight = tail.spacer.blockFormat().lineHeight();
            const qreal moved = topOf(tail.cellStart.block()) - tail.cellTop;
            const qreal bottom = topOf(tail.spacer.block()) + lineHeight - moved;
            // A cell's end moves with its spacer's height, by as much as the round before
            // showed.
            qreal moves = 1;
            const auto last = before.constFind(&tail);
            if (last != before.cend() && last->lineHeight != lineHeight) {
                const qreal seen = (bottom - last->bottom - last->inner) / (lineHeight - last->lineHeight);
                if (seen >= 0.125 && seen <= 1)
                    moves = seen;
            }
            // A cell whose spacer has no height is as short as the cut makes it: the line
            // kept may end lower than the paragraph did, by the margin below it. The checks
            // after the cut answer for what lies above.
            const bool shortest = lineHeight == 0 && bottom > tail.target;
            readings << Reading{&tail, lineHeight, bottom, moves, bottom != tail.target && !shortest};
        }
        // The spacers sized in a cell move its end by as much as they miss, the one that misses
        // most where they lie side by side.
        QHash<const Tail*, qreal> inner;
        for (const Reading& reading : std::as_const(readings)) {
            const Tail* holder = around.value(reading.tail);
            const qreal miss = reading.tail->target - reading.bottom;
            if (holder && reading.resized && qAbs(miss) > qAbs(inner.value(holder)))
                inner.insert(holder, miss);
        }
        QList<QPair<Tail*, qreal>> resized;
        for (const Reading& reading : std::as_const(readings)) {
            const qreal follows = inner.value(reading.tail);
            before.insert(reading.tail, Seen{reading.lineHeight, reading.bottom, follows});
            const qreal own = reading.tail->target - reading.bottom - follows;
            if (reading.resized && own != 0)
                resized << qMakePair(reading.tail, reading.lineHeight + own / reading.moves);
        }
        if (resized.isEmpty())
            break;
        sized = false;
        // A spacer of no height cannot lift what lies above it: where no spacer changes,
        // another round lays out the same.
        const bool changes = std::any_of(resized.cbegin(), resized.cend(), [](const QPair<Tail*, qreal>& one) {
            return spacerFormat(one.second).lineHeight() != one.first->spacer.blockFormat().lineHeight();
        });
        if (!changes)
            break;
        QTextCursor edit(&document);
        edit.beginEditBlock();
        for (const auto& [tail, lineHeight] : std::as_const(resized))
            tail->spacer.setBlockFormat(spacerFormat(lineHeight));
        edit.endEditBlock();
    }
    const bool kept = sized && unchanged();
    if (!kept) {
        while (document.isUndoAvailable())
            document.undo();
    }
    document.clearUndoRedoStacks();
    document.setUndoRedoEnabled(undoable);
    return kept;
}

void KNTableCut::removeRowsFrom(QTextTable* table, int row)
{
    for (const QTextTableCell& cell : cellsStarting(table, row, table->rows())) {
        if (cell.rowSpan() > 1)
            table->splitCell(cell.row(), cell.column(), 1, cell.columnSpan());
    }
    table->removeRows(row, table->rows() - row);
}

QTextBlockFormat KNTableCut::spacerFormat(qreal lineHeight)
{
    QTextBlockFormat format;
    format.setLineHeight(qMax<qreal>(0, lineHeight), QTextBlockFormat::FixedHeight);
    return format;
}

QTextCursor KNTableCut::startOf(const QTextBlock& block)
{
    QTextCursor start(block);
    start.setKeepPositionOnInsert(true);
    return start;
}

qreal KNTableCut::topOf(const QTextBlock& block) const
{
    return layout.blockBoundingRect(block).top();
}

bool KNTableCut::liesBelow(QTextTable* table, const QTextTableCell& cell) const
{
    const QTextBlock first = document.findBlock(cell.firstPosition());
    int lines = 0;
    qreal tallest = 0;
    for (QTextBlock block = first; block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
        for (int i = 0; block.layout() && i < block.layout()->lineCount(); ++i) {
            tallest = qMax(tallest, block.layout()->lineAt(i).height());
            ++lines;
        }
    }
    qreal margins = 0;
    for (QTextFrame* frame = table; frame; frame = frame->parentFrame()) {
        const QTextFrameFormat format = frame->frameFormat();
        margins += format.topMargin() + format.bottomMargin() + 2 * (format.border() + format.padding());
        if (auto* around = qobject_cast<QTextTable*>(frame)) {
            const QTextTableFormat tableFormat = around->format();
            margins += 2 * (tableFormat.cellSpacing() + tableFormat.border() + tableFormat.cellPadding());
            const int headers = headerRowsOf(around, headerRows);
            if (headers > 0 && headers < around->rows())
                margins += qMax(qreal(0), KNQTextDocument::rowTop(layout, around, headers)
                                              - KNQTextDocument::rowTop(layout, around, 0));
        }
    }
    const qreal gap = tallest + margins + pageHeight / 64;
    return topOf(first) - (qMax(lines, 2) + 1) * gap >= height;
}

bool KNTableCut::holdTables(QTextTable* table, int from, int to)
{
    for (QTextFrame* child : table->childFrames()) {
        // A picture may come with a frame that holds no text: it is no table.
        if (!qobject_cast<QTextTable*>(child))
            continue;
        const int row = table->cellAt(child->firstPosition() - 1).row();
        if (row >= from && row < to)
            return true;
    }
    return false;
}

qreal KNTableCut::edgeOf(QTextTable* table, int firstBelow) const
{
    if (firstBelow >= table->rows())
        return layout.frameBoundingRect(table).bottom();
    const qreal top = KNQTextDocument::rowTop(layout, table, firstBelow, &KNQTextDocument::placedByHeight);
    return qIsFinite(top) ? top : KNQTextDocument::rowTop(layout, table, firstBelow);
}

QList<QTextTableCell> KNTableCut::cellsStarting(QTextTable* table, int first, int last)
{
    QList<QTextTableCell> cells;
    for (int row = first; row < last; ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() == row && cell.column() == column)
                cells << cell;
        }
    }
    return cells;
}

void KNTableCut::measureTables(QTextTable* outer)
{
    QList<QTextTable*> pending{outer};
    while (!pending.isEmpty()) {
        QTextTable* table = pending.takeFirst();
        const QRectF box = layout.frameBoundingRect(table);
        above << qMakePair(QPointer<QTextFrame>(table), box);
        const int rows = table->rows();
        int firstBelow = rows;
        for (int row = 0; row < rows; ++row) {
            // A row that no cell starts in lies wherever the spans above it end.
            const qreal top = KNQTextDocument::rowTop(layout, table, row);
            if (top >= height && qIsFinite(top)) {
                firstBelow = row;
                break;
            }
        }
        QVector<bool> whole(rows, false);
        const int rowsAbove = firstBelow;
        for (int reached = 0; reached < firstBelow;) {
            const int from = reached;
            reached = firstBelow;
            for (const QTextTableCell& cell : cellsStarting(table, from, firstBelow)) {
                const int last = qMin(rows, cell.row() + cell.rowSpan());
                if (!KNQTextDocument::placedByHeight(cell))
                    continue;
                if (last <= rowsAbove + 1 && liesBelow(table, cell)
                    && !holdTables(table, cell.row(), qMin(last, rowsAbove))) {
                    const QTextBlock first = cell.firstCursorPosition().block();
                    lowered << qMakePair(startOf(first), topOf(first));
                    for (int row = cell.row(); row < last; ++row)
                        heldRows.insert(qMakePair(table, row));
                    continue;
                }
                for (int row = cell.row(); row < last; ++row)
                    whole[row] = true;
                firstBelow = qMax(firstBelow, last);
            }
        }
        int removedFrom = qMin(rows, qMax(firstBelow + 1, headerRowsOf(table, headerRows) + 1));
        for (int reached = 0; reached < removedFrom;) {
            const int from = reached;
            reached = removedFrom;
            for (const QTextTableCell& cell : cellsStarting(table, from, removedFrom))
                removedFrom = qMin(rows, qMax(removedFrom, cell.row() + cell.rowSpan()));
        }
        crossings << Crossing{table, columnWidths(table), firstBelow, removedFrom, edgeOf(table, firstBelow)};
        for (const QTextTableCell& cell : cellsStarting(table, 0, firstBelow)) {
            if (!whole[cell.row()]) {
                measureCell(cell, holdsHeight(table, cell), &pending);
                continue;
            }
            // A row kept whole must lie as it lay too: where a column's width is taken
            // wrongly, its lines move, and the cut is undone.
            for (QTextBlock block = document.findBlock(cell.firstPosition());
                 block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
                blocks << qMakePair(startOf(block), layout.blockBoundingRect(block));
        }
        for (const QTextTableCell& cell : cellsStarting(table, firstBelow, removedFrom)) {
            // Qt moves a row whose first lines miss a page to the next, and stretches the
            // row above it to that page's foot: the first row below the height keeps its
            // first lines' heights, and its own.
            if (cell.row() == firstBelow) {
                const QTextBlock first = cell.firstCursorPosition().block();
                cutBlock(first, cell, holdsHeight(table, cell), firstShownLine(first));
                continue;
            }
            QTextCursor range = cell.firstCursorPosition();
            range.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            if (range.hasSelection())
                emptied << range;
        }
    }
}

bool KNTableCut::holdsHeight(const QTextTable* table, const QTextTableCell& cell) const
{
    for (int row = cell.row(); row < cell.row() + cell.rowSpan(); ++row) {
        if (heldRows.contains(qMakePair(table, row)))
            return true;
    }
    return false;
}

int KNTableCut::firstShownLine(const QTextBlock& block)
{
    const QTextLayout* lines = block.layout();
    int opening = 0;
    while (lines && opening + 1 < lines->lineCount() && lines->lineAt(opening).height() <= 0)
        ++opening;
    return opening;
}

int KNTableCut::lastLineKept(const QTextBlock& block, qreal top) const
{
    const QTextLayout* lines = block.layout();
    if (!shortens || !lines || KNDropCapProcessor::holdsRoom(block))
        return -1;
    for (int i = 1; i + 1 < lines->lineCount(); ++i) {
        if (top + lines->lineAt(i).y() >= height)
            return i;
    }
    return -1;
}

void KNTableCut::measureCell(const QTextTableCell& cell, bool holdsHeight, QList<QTextTable*>* crossingTables)
{
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        QTextFrame* frame = it.currentFrame();
        if (!frame) {
            const QTextBlock block = it.currentBlock();
            const QRectF box = layout.blockBoundingRect(block);
            if (box.top() >= height) {
                cutBlock(block, cell, holdsHeight);
                return;
            }
            const int keptLine = lastLineKept(block, box.top());
            if (keptLine >= 0) {
                Shortened kept{startOf(block), box.topLeft(), box.width(), {}};
                for (int i = 0; i <= keptLine; ++i)
                    kept.lines << QPointF(block.layout()->lineAt(i).y(), i < keptLine ? block.layout()->lineAt(i).height() : 0);
                shortened << kept;
                cutBlock(block, cell, holdsHeight, keptLine);
                return;
            }
            blocks << qMakePair(startOf(block), box);
            continue;
        }
        const QRectF box = layout.frameBoundingRect(frame);
        const qreal top = KNQTextDocument::frameTop(document, frame);
        if (top >= height) {
            // The empty line that takes the frame's place follows the paragraph before it, below
            // that paragraph's margin.
            const QTextBlock before = document.findBlock(frame->firstPosition()).previous();
            const qreal lead = before.isValid() && before.position() >= cell.firstPosition()
                                   ? qMax<qreal>(0, layout.blockBoundingRect(before).bottom()
                                                        + before.blockFormat().bottomMargin() - top)
                                   : 0;
            cutFrom(frame->firstPosition() - 1, true, top, lead, 0, cell, holdsHeight);
            return;
        }
        QTextTable* table = qobject_cast<QTextTable*>(frame);
        if (table && box.bottom() > height) {
            crossingTables->append(table);
        } else {
            above << qMakePair(QPointer<QTextFrame>(frame), box);
            for (QTextBlock block = document.findBlock(frame->firstPosition());
                 block.isValid() && block.position() <= frame->lastPosition(); block = block.next())
                blocks << qMakePair(startOf(block), layout.blockBoundingRect(block));
        }
    }
}

void KNTableCut::cutBlock(const QTextBlock& block, const QTextTableCell& cell, bool holdsHeight, int keptLine)
{
    const QTextLayout* lines = block.layout();
    const bool hasLines = lines && lines->lineCount() > 0;
    const bool keepsLine = hasLines && keptLine >= 0;
    // The line whose bottom the paragraph keeps: the last one kept, or else the first that shows,
    // as a drop cap's room stands on a line of no height before it.
    const int last = hasLines ? (keepsLine ? qMin(keptLine, lines->lineCount() - 1) : firstShownLine(block)) : 0;
    // A paragraph that keeps its lines keeps its margin below them too, above the spacer.
    const qreal lineBottom = hasLines ? lines->lineAt(last).y() + lines->lineAt(last).height()
                                            + (keepsLine ? block.blockFormat().bottomMargin() : 0)
                                      : 0;
    int kept = 0;
    if (keepsLine) {
        const QTextLine line = lines->lineAt(last);
        kept = line.textStart() + line.textLength();
        if (lines->lineCount() > last + 1) {
            const QString text = block.text();
            int shown = kept;
            while (shown > line.textStart() && endsLineAsSpace(text.at(shown - 1)))
                --shown;
            if (shown > line.textStart())
                kept = shown;
        }
    }
    cutFrom(block.position() + kept, false, layout.blockBoundingRect(block).top(), lineBottom,
            block.blockFormat().topMargin(), cell, holdsHeight, keepsLine);
}

bool KNTableCut::endsLineAsSpace(QChar character)
{
    return character.isSpace() && character != QChar::LineSeparator && character != QChar::ParagraphSeparator
           && character != QChar::Nbsp;
}

void KNTableCut::cutFrom(int position, bool afterFrame, qreal top, qreal firstLine, qreal topMargin,
                         const QTextTableCell& cell, bool holdsHeight, bool keepsLine)
{
    const QTextBlock last = document.findBlock(cell.lastCursorPosition().position());
    QTextCursor range(&document);
    range.setPosition(position);
    range.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    const QTextBlock first = cell.firstCursorPosition().block();
    // A cell that ends a column below the columns' foot or further ends there: nothing it lost
    // reached a column, and its rows are drawn in the columns as they were, beyond their foot.
    // The check after the cut reads the row after it a pixel above where its cells start (see
    // KNQTextDocument::rowTop): the cell ends a pixel further, so that the row is read that far
    // down still.
    const qreal end = layout.blockBoundingRect(last).bottom();
    tails << Tail{range, afterFrame, keepsLine, top, firstLine, holdsHeight ? end : qMin(end, reach + 1), topMargin,
                  startOf(first), topOf(first)};
}

QVector<QTextLength> KNTableCut::columnWidths(QTextTable* table) const
{
    const QTextTableFormat format = table->format();
    QVector<QTextLength> widths;
    for (int column = 0; column < table->columns(); ++column) {
        for (int row = 0; row < table->rows(); ++row) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.column() != column || cell.columnSpan() != 1)
                continue;
            const qreal left = KNQTextDocument::cellPadding(format, cell, QTextFormat::TableCellLeftPadding);
            const qreal right = KNQTextDocument::cellPadding(format, cell, QTextFormat::TableCellRightPadding);
            widths << QTextLength(QTextLength::FixedLength, lineWidth(cell.firstCursorPosition().block()) + left + right);
            break;
        }
        if (widths.size() == column)
            return format.columnWidthConstraints();
    }
    return widths;
}

qreal KNTableCut::lineWidth(const QTextBlock& block) const
{
    // The width Qt lays the paragraph's lines out at, its first line's indent given back. A line
    // beside a floating picture may start further right at the same width, or be narrowed.
    const QTextLayout* lines = block.layout();
    if (!lines || lines->lineCount() == 0)
        return layout.blockBoundingRect(block).width();
    qreal widest = 0;
    for (int i = 0; i < lines->lineCount(); ++i)
        widest = qMax(widest, lines->lineAt(i).width() + (i == 0 ? block.blockFormat().textIndent() : 0));
    return widest;
}

bool KNTableCut::unchanged() const
{
    for (const auto& [place, box] : blocks) {
        const QTextBlock block = place.block();
        if (!block.isValid() || layout.blockBoundingRect(block) != box)
            return false;
    }
    for (const Shortened& kept : shortened) {
        const QTextBlock block = kept.place.block();
        const QRectF now = layout.blockBoundingRect(block);
        if (now.topLeft() != kept.topLeft || now.width() != kept.width || !block.layout()
            || block.layout()->lineCount() < kept.lines.size())
            return false;
        // The last line kept ends the paragraph now, which may make it taller: it lies below
        // the height.
        for (qsizetype i = 0; i < kept.lines.size(); ++i) {
            const QTextLine line = block.layout()->lineAt(int(i));
            if (line.y() != kept.lines.at(i).x() || (i + 1 < kept.lines.size() && line.height() != kept.lines.at(i).y()))
                return false;
        }
    }
    for (const auto& [frame, box] : above) {
        if (!frame)
            return false;
        const QRectF now = layout.frameBoundingRect(frame);
        if (now.topLeft() != box.topLeft() || now.width() != box.width())
            return false;
    }
    for (const auto& [place, top] : lowered) {
        if (topOf(place.block()) < top)
            return false;
    }
    for (const Crossing& crossing : crossings) {
        if (!crossing.table)
            return false;
        // Rows that ended a column below the foot or further may end higher, as far down still.
        const qreal edge = edgeOf(crossing.table, crossing.firstBelow);
        if (edge != crossing.edge && (crossing.edge < reach || edge < reach))
            return false;
        // The cells in the middle or at the bottom of its first row below stay below the height.
        if (crossing.firstBelow < crossing.table->rows()
            && KNQTextDocument::rowTop(layout, crossing.table, crossing.firstBelow) < height)
            return false;
    }
    return true;
}
