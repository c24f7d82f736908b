#include "kndocumenttext.h"

#include "kndropcapprocessor.h"
#include "knheaderrows.h"
#include "knlogger.h"
#include "knqtextdocument.h"
#include "kntabledepthguard.h"
#include "knutils.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QPointer>
#include <QTextLayout>
#include <QTextTable>
#include <QtMath>

#include <limits>

namespace {

const int kHeightStep = 10;
// Heights predicted and tried before the search doubles its steps.
const int kPredictedRounds = 3;
// A spacer moves when the spacers of the tables above it in its cell are sized: a round for
// each level of the tables cut, more than the table bound lets a text nest.
const int kSpacerRounds = 12;

// Removes the paragraphs and tables that start at or below the height in the unpaged layout:
// paging only moves lines down, so none of them can reach a column above that height. What
// starts above it stays. Returns the table that starts above the height and ends below it, if
// any: the last one left at the top level.
QTextTable* cutTopLevelBelow(QTextDocument& document, qreal height, KNDropCapProcessor& dropCaps)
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
        dropCaps.forget(dropCaps.textPositions(), [from](int position) { return position >= from; });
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

// The page that Qt's layout gives a place in a table: its fixed-point division rounds the
// quotient to the nearest 64th before it drops the fraction.
qreal roundedPage(qreal y, qreal pageHeight)
{
    const qint64 place = qRound64(y * 64);
    const qint64 page = qRound64(pageHeight * 64);
    if (place < 0 || page <= 0)
        return qFloor(y / pageHeight);
    return qreal((((place << 6) + (page >> 1)) / page) >> 6);
}

// The header rows that the table is given, or else its own.
int headerRowsOf(const QTextTable* table, const QHash<const QTextTable*, int>& given)
{
    return given.value(table, table->format().headerRowCount());
}

// Cuts what starts at or below the height in a table that crosses it, at every level inside
// it: a table as long as the text would otherwise be paged whole. Paging moves lines down only,
// with the header rows that the columns give (see KNHeaderRows::rowsFor), so nothing that
// starts there reaches a column; but what lies above hangs on it in places, which the cut keeps:
// - the widths of a table's columns hang on all its rows: the tables that cross the height
//   keep the widths they had;
// - a row's height hangs on all its cells, and its bottom border, the rows after it and the
//   cells that sit in its middle or at its bottom follow that height: what a cell loses
//   becomes empty lines as tall as it was;
// - header rows are headers only above other rows, and a cell spans rows after its own: the
//   rows below the height are emptied rather than removed as far as a header or a cell needs
//   them;
// - a cell in the middle or at the bottom of its rows is placed by the paged height of its
//   rows, which hangs on everything in them, and Qt pages such rows apart otherwise: the rows
//   it spans above the height stay whole, unless it lies far enough below the height to stay
//   there however they are paged, and its rows end above the height or with the first row
//   below it, whose cells keep their heights once cut.
// What starts above the height must lie exactly where it lay and every row keep its height,
// or the cut is undone.
class TableCut
{
public:
    TableCut(QTextDocument& document, qreal height, qreal pageHeight, const QHash<const QTextTable*, int>& headerRows)
        : document(document)
        , layout(*document.documentLayout())
        , height(height)
        , pageHeight(pageHeight)
        , headerRows(headerRows)
    {
    }

    // Applies the cut measured; false when it was undone.
    bool apply()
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
        // Each spacer's height and where it ended in the round before.
        QHash<const Tail*, QPointF> before;
        for (int round = 0; round < kSpacerRounds && !sized; ++round) {
            sized = true;
            QList<QPair<Tail*, qreal>> resized;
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
                if (last != before.cend() && last->x() != lineHeight) {
                    const qreal seen = (bottom - last->y()) / (lineHeight - last->x());
                    if (seen >= 0.125 && seen <= 1)
                        moves = seen;
                }
                before.insert(&tail, QPointF(lineHeight, bottom));
                // A cell whose spacer has no height is as short as the cut makes it: the line
                // kept may end lower than the paragraph did, by the margin below it. The checks
                // after the cut answer for what lies above.
                const bool shortest = lineHeight == 0 && bottom > tail.target;
                if (bottom != tail.target && !shortest)
                    resized << qMakePair(&tail, lineHeight + (tail.target - bottom) / moves);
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

    // Finds, before anything changes, the tables that cross the height, what to cut of each
    // and where everything above the height lies.
    void measure(QTextTable* outer)
    {
        measureTables(outer);
        for (const Tail& tail : std::as_const(tails))
            removed << qMakePair(tail.spacer.selectionStart(), tail.spacer.selectionEnd());
        for (const QTextCursor& range : std::as_const(emptied))
            removed << qMakePair(range.selectionStart(), range.selectionEnd());
        for (const Crossing& crossing : std::as_const(crossings)) {
            const int rows = crossing.table->rows();
            for (const QTextTableCell& cell : cellsStarting(crossing.table, crossing.removedFrom, rows))
                removed << qMakePair(cell.firstPosition(), cell.lastPosition());
        }
    }

    // Whether the cut, once applied, takes away the text at the position, as it lies now.
    bool removes(int position) const
    {
        return std::any_of(removed.cbegin(), removed.cend(), [position](const QPair<int, int>& range) {
            return position >= range.first && position <= range.second;
        });
    }

private:
    struct Crossing
    {
        QPointer<QTextTable> table;
        QVector<QTextLength> widths;
        // The first row below the height, emptied with those after it up to the first row
        // removed.
        int firstBelow;
        int removedFrom;
        // Where the first row below the height starts, or where the table ends without one.
        qreal edge;
    };

    // What a cell loses from its first paragraph or table at or below the height on: the range
    // cut, then the empty lines that take its place. A paragraph keeps an empty first line as
    // tall as its own, as Qt moves a row whose first lines miss the page to the next; a line
    // after it, or after the table, ends where the cell's text ended.
    struct Tail
    {
        QTextCursor spacer;
        bool afterFrame;
        // Whether the paragraph keeps its first line, and its own format.
        bool keepsLine;
        qreal top;
        qreal firstLine;
        qreal target;
        qreal topMargin;
        // Where the cell's first paragraph starts, and its top.
        QTextCursor cellStart;
        qreal cellTop;

        // The spacer's height before it is sized: from the line kept down to the cell's end.
        qreal firstHeight() const { return target - top - firstLine; }
    };

    // Qt shortens a cell that spans rows by a row for each of its rows removed, but removes it
    // only when it spans one row: a cell spanning rows that all go would stay, spanning rows
    // that are gone. Such cells are split into single rows first.
    static void removeRowsFrom(QTextTable* table, int row)
    {
        for (const QTextTableCell& cell : cellsStarting(table, row, table->rows())) {
            if (cell.rowSpan() > 1)
                table->splitCell(cell.row(), cell.column(), 1, cell.columnSpan());
        }
        table->removeRows(row, table->rows() - row);
    }

    static QTextBlockFormat spacerFormat(qreal lineHeight)
    {
        QTextBlockFormat format;
        format.setLineHeight(qMax<qreal>(0, lineHeight), QTextBlockFormat::FixedHeight);
        return format;
    }

    // Where a paragraph starts, which stays before a spacer inserted there.
    static QTextCursor startOf(const QTextBlock& block)
    {
        QTextCursor start(block);
        start.setKeepPositionOnInsert(true);
        return start;
    }

    qreal topOf(const QTextBlock& block) const { return layout.blockBoundingRect(block).top(); }

    // Whether a cell in the middle or at the bottom of its rows lies below the height however
    // Qt pages it, cut or not. Paging puts its rows lower and ends them lower, but may make the
    // cell taller, which lifts it within its rows: by a gap at each page foot that its lines
    // cross, at most one for each line, or for each of the two lines that the cut leaves it. A
    // line moves to the next page where it does not fit, leaving less than its height, and the
    // margins of the frames around it and the header rows of its tables open the next page;
    // Qt's rounded division moves rows a little further.
    bool liesBelow(QTextTable* table, const QTextTableCell& cell) const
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

    // Whether a cell of those rows of the table holds a table. The cut takes away a table's rows
    // below the height, which shortens the rows around it and lifts a cell in their middle or
    // at their bottom, however far below the height it lay.
    static bool holdTables(QTextTable* table, int from, int to)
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

    // Where a table's rows above the height end: the top of its first row below it, or its
    // bottom. The row's top is read from its cells at the top where it has any: a cell in the
    // middle or at the bottom moves with what it holds, which the cut changes below the height.
    qreal edgeOf(QTextTable* table, int firstBelow) const
    {
        if (firstBelow >= table->rows())
            return layout.frameBoundingRect(table).bottom();
        const qreal top = KNQTextDocument::rowTop(layout, table, firstBelow, &KNQTextDocument::placedByHeight);
        return qIsFinite(top) ? top : KNQTextDocument::rowTop(layout, table, firstBelow);
    }

    // The cells that start in the rows from first up to last, excluded.
    static QList<QTextTableCell> cellsStarting(QTextTable* table, int first, int last)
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

    void measureTables(QTextTable* outer)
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
                    measureCell(cell, &pending);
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
                    cutBlock(cell.firstCursorPosition().block(), cell, true);
                    continue;
                }
                QTextCursor range = cell.firstCursorPosition();
                range.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                if (range.hasSelection())
                    emptied << range;
            }
        }
    }

    // Keeps where the cell's lines above the height lie, and cuts what starts below it.
    void measureCell(const QTextTableCell& cell, QList<QTextTable*>* crossingTables)
    {
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            QTextFrame* frame = it.currentFrame();
            if (!frame) {
                const QTextBlock block = it.currentBlock();
                const QRectF box = layout.blockBoundingRect(block);
                if (box.top() >= height) {
                    cutBlock(block, cell);
                    return;
                }
                blocks << qMakePair(startOf(block), box);
                continue;
            }
            const QRectF box = layout.frameBoundingRect(frame);
            const qreal top = KNQTextDocument::frameTop(document, frame);
            if (top >= height) {
                cutFrom(frame->firstPosition() - 1, true, top, 0, 0, cell);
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

    // Cuts the cell from the paragraph on, which keeps an empty first line as tall as its own,
    // or from the end of its first line, which keeps that line's text and format: Qt drops a
    // row to the next page by where the first line of each of its cells lies, and an empty line
    // of a fixed height lies lower than a tall line of text, such as one beside a drop cap.
    // A line's height leaves out the spaces it ends with, unless it ends its paragraph: they go
    // with the rest, or a line of small text or pictures would grow to their height.
    void cutBlock(const QTextBlock& block, const QTextTableCell& cell, bool keepFirstLine = false)
    {
        const QTextLayout* lines = block.layout();
        const bool hasLines = lines && lines->lineCount() > 0;
        const qreal firstLine = hasLines ? lines->lineAt(0).height() : 0;
        int kept = 0;
        if (keepFirstLine && hasLines) {
            const QTextLine line = lines->lineAt(0);
            kept = line.textStart() + line.textLength();
            if (lines->lineCount() > 1) {
                const QString text = block.text();
                int shown = kept;
                while (shown > line.textStart() && endsLineAsSpace(text.at(shown - 1)))
                    --shown;
                if (shown > line.textStart())
                    kept = shown;
            }
        }
        cutFrom(block.position() + kept, false, layout.blockBoundingRect(block).top(), firstLine,
                block.blockFormat().topMargin(), cell, keepFirstLine && hasLines);
    }

    // A space that Qt lets a line end with and leaves out of its height: not a line break.
    static bool endsLineAsSpace(QChar character)
    {
        return character.isSpace() && character != QChar::LineSeparator && character != QChar::ParagraphSeparator
               && character != QChar::Nbsp;
    }

    void cutFrom(int position, bool afterFrame, qreal top, qreal firstLine, qreal topMargin, const QTextTableCell& cell,
                 bool keepsLine = false)
    {
        const QTextBlock last = document.findBlock(cell.lastCursorPosition().position());
        QTextCursor range(&document);
        range.setPosition(position);
        range.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        const QTextBlock first = cell.firstCursorPosition().block();
        tails << Tail{range, afterFrame, keepsLine, top, firstLine, layout.blockBoundingRect(last).bottom(), topMargin,
                      startOf(first), topOf(first)};
    }

    // Each column's width as laid out, read from a cell of its own; none when a column has no
    // such cell, which the check after the cut then answers for.
    QVector<QTextLength> columnWidths(QTextTable* table) const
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
                const qreal content = layout.blockBoundingRect(cell.firstCursorPosition().block()).width();
                widths << QTextLength(QTextLength::FixedLength, content + left + right);
                break;
            }
            if (widths.size() == column)
                return format.columnWidthConstraints();
        }
        return widths;
    }

    // Whether everything that started above the height lies where it lay, and every table
    // that crosses the height ends its rows above it where they ended.
    bool unchanged() const
    {
        for (const auto& [place, box] : blocks) {
            const QTextBlock block = place.block();
            if (!block.isValid() || layout.blockBoundingRect(block) != box)
                return false;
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
            if (edgeOf(crossing.table, crossing.firstBelow) != crossing.edge)
                return false;
            // The cells in the middle or at the bottom of its first row below stay below the height.
            if (crossing.firstBelow < crossing.table->rows()
                && KNQTextDocument::rowTop(layout, crossing.table, crossing.firstBelow) < height)
                return false;
        }
        return true;
    }

    QTextDocument& document;
    QAbstractTextDocumentLayout& layout;
    const qreal height;
    const qreal pageHeight;
    // The header rows that the tables will have when the text is paged.
    const QHash<const QTextTable*, int>& headerRows;
    QList<Crossing> crossings;
    QList<Tail> tails;
    QList<QTextCursor> emptied;
    // The ranges of text that the cut takes away, first and last positions.
    QList<QPair<int, int>> removed;
    // The paragraphs above the height, followed by where they start: an empty paragraph right
    // before a table cut away ends with the table's start, and the text after it takes its place.
    QList<QPair<QTextCursor, QRectF>> blocks;
    QList<QPair<QPointer<QTextFrame>, QRectF>> above;
    // The first paragraphs of the cells in the middle or at the bottom of their rows that lie
    // far enough below the height to be cut, followed by their tops: the cut must not lift them.
    QList<QPair<QTextCursor, qreal>> lowered;
};

void cutBelow(QTextDocument& document, qreal height, qreal pageHeight, KNDropCapProcessor& dropCaps,
              QHash<const QTextTable*, int>& headerRows)
{
    QTextTable* table = cutTopLevelBelow(document, height, dropCaps);
    if (!table)
        return;
    TableCut cut(document, height, pageHeight, headerRows);
    cut.measure(table);
    // The drop caps follow their lines through the cut, but not back through its undoing;
    // those whose text it takes away are forgotten once it holds.
    const QList<int> places = dropCaps.textPositions();
    const QList<QTextTable*> before = KNQTextDocument::tablesOf(document);
    if (cut.apply()) {
        dropCaps.forget(places, [&cut](int position) { return cut.removes(position); });
        return;
    }
    dropCaps.setTextPositions(places);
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
}

} // namespace

KNDocumentText::KNDocumentText()
    : width(10)
    , columns(1)
    , columnWidth(0)
    , gap(25)
    , fixedHeight(-1)
    , targetSize(-1, -1)
    , provider(nullptr)
{
}

KNDocumentText::~KNDocumentText() = default;

void KNDocumentText::setHtml(const QString& html)
{
    this->html = html;
    sourceHtml = html;
    forgetSearched();
}

void KNDocumentText::setColumns(int columns)
{
    this->columns = qMax(1, columns);
    forgetSearched();
}

void KNDocumentText::setWidth(int width)
{
    this->width = width;
    forgetSearched();
}

void KNDocumentText::setFixedHeight(int height)
{
    fixedHeight = height;
    forgetSearched();
}

void KNDocumentText::setRessourceProvider(KNQRessourceProvider* provider)
{
    this->provider = provider;
    forgetSearched();
}

void KNDocumentText::setOwner(const QString& owner)
{
    this->owner = owner;
    forgetSearched();
}

void KNDocumentText::forgetSearched()
{
    // The drop caps refer to the document.
    searchedDropCaps.reset();
    searched.reset();
    unheld.reset();
}

void KNDocumentText::setTargetSize(const QSize& size)
{
    targetSize = size;
}

QSize KNDocumentText::columnSize() const
{
    return m_columnSize;
}

void KNDocumentText::layout()
{
    forgetSearched();
    html = sourceHtml;
    columnWidth = (width - (columns - 1) * gap) / columns;
    // Columns or pages of no size hold no text.
    if (columnWidth < 1 || (fixedHeight != -1 && fixedHeight < 1)) {
        m_columnSize = QSize(qMax(0, columnWidth), 0);
        return;
    }

    if (fixedHeight != -1) {
        m_columnSize = QSize(columnWidth, fixedHeight);
        return;
    }

    // Made as the painting makes a text that it pages whole, which then paints this one.
    searched = std::make_unique<KNQTextDocument>(provider);
    searched->setHtml(html);
    KNTableDepthGuard::limit(searched.get(), owner);
    searched->setPageSize(QSizeF(columnWidth, -1));
    searchedDropCaps = std::make_unique<KNDropCapProcessor>(searched.get());
    searchedDropCaps->setRessourceProvider(provider);
    searchedDropCaps->processAbove(std::numeric_limits<qreal>::infinity());
    bool found = false;
    m_columnSize = QSize(columnWidth, searchedHeight(*searched, &found));
    // A text that no column holds is cut below the columns, as the painting does in columns of
    // a fixed height. Drop caps are made otherwise there, above the columns' foot only.
    if (!found) {
        const bool dropCaps = !searchedDropCaps->textPositions().isEmpty();
        searchedDropCaps.reset();
        if (!dropCaps)
            unheld = std::move(searched);
        searched.reset();
    }
}

int KNDocumentText::searchedHeight(QTextDocument& document, bool* found) const
{
    *found = false;
    // Paged, the text only takes more room than unpaged, so no column lower than its unpaged
    // share holds it, nor one lower than its tallest line. Each height tried lays the whole
    // text out again: the first tried is the one that paging the unpaged lines predicts, then
    // the step below it when it fits. One column mostly fits at its unpaged height.
    const qreal unpaged = document.size().height();
    const int lowest = qMax(qCeil(unpaged / columns / kHeightStep), qCeil(tallestLine(document) / kHeightStep));
    const int lastStep = KNUtils::maximumPictureSide / kHeightStep;
    const QList<Line> lines = linesOf(document);
    const qreal margin = document.documentMargin();
    // What Qt keeps clear below the lines of a table beyond what the prediction gives them,
    // learnt from each height tried.
    QHash<const QTextFrame*, qreal> extra;
    // What the prediction still missed at each foot the text ran over, at as many feet as
    // the columns have.
    qreal correction = 0;
    // Whether each line lies whole in its column, at each step tried that fits.
    QHash<int, bool> whole;
    // Whether each step tried fits, so that none is laid out twice.
    QHash<int, bool> known;
    // Where a step is tried as likely to miss, a line that Qt places below the columns shows
    // it before the rest is laid out: Qt lays a paged text out in steps, and going on from
    // one lays the table before it out a second time. Qt lays the last stretch of a step out
    // again as it goes on, and may then place a line at a foot otherwise: a step read so is at
    // worst left for a taller one, and the height found is always checked laid out whole.
    const auto check = [&](int step, bool likelyMiss, bool paged = false) {
        // A text that the tallest columns cannot hold unpaged is not laid out again to see it.
        if (step < lowest)
            return false;
        const auto seen = known.constFind(step);
        if (seen != known.constEnd())
            return *seen;
        const qreal height = step * kHeightStep;
        if (!paged)
            document.setPageSize(QSizeF(columnWidth, height));
        if (likelyMiss && linePastColumns(document, lines, margin, height, extra)) {
            known.insert(step, false);
            return false;
        }
        const int pages = document.pageCount();
        const bool fitting = pages <= columns;
        known.insert(step, fitting);
        if (fitting)
            whole.insert(step, linesWhole(document));
        learnRoom(document, lines, margin, height, extra);
        correction = (document.documentLayout()->documentSize().height() - pagedHeight(lines, margin, height, extra))
                     * qMax(1, columns - 1) / qMax(1, pages - 1);
        return fitting;
    };
    const auto predictedToFit = [&](int step) {
        const qreal height = step * kHeightStep;
        return pagedHeight(lines, margin, height, extra) + correction <= qreal(columns) * height;
    };
    int miss = qBound(0, lowest - 1, lastStep - 1);
    int hit = 0;
    const auto tried = [&](int step, bool likelyMiss = false) {
        if (check(step, likelyMiss))
            hit = step;
        else
            miss = step;
        return hit == step;
    };
    // Each height tried teaches the prediction what it missed. The height tried next is the
    // first predicted to fit above the last miss, or the step below the first hit when the
    // prediction sees none lower; past a few tries the steps are doubled, then halved.
    bool below = false;
    for (int round = 0; round < kPredictedRounds && hit - miss != 1; ++round) {
        int guess = firstStep(miss, predictedToFit);
        if (!guess)
            break;
        if (hit && guess >= hit)
            guess = hit - 1;
        // Before a first hit, the step below the guess is tried first, once: where the
        // prediction holds, it misses and the guess then fits, and the text is left laid out at
        // the height found, as it is painted. Tried after the guess, it would leave the text
        // laid out a step too low, and painting would lay it out whole once more. That step is
        // expected to miss: a line past the columns shows it, where Qt has laid the text out
        // down to that line, which costs less than a whole layout where the guess misses too.
        else if (!hit && !below && guess - 1 > miss) {
            below = true;
            tried(guess - 1, true);
            continue;
        }
        // Below a height that holds the text, the prediction's guess is expected to miss too.
        tried(guess, hit != 0);
    }
    // Past a prediction far off, the steps between the last miss and the first hit are halved,
    // or doubled from the last miss: the prediction no longer leads, and a line past the
    // columns shows each miss.
    while (hit - miss > 1)
        tried((miss + hit) / 2, true);
    int step = hit ? hit : firstStep(miss, [&](int candidate) { return check(candidate, true); });
    // A line may still run over a column's foot where nothing moves it to the next column, such
    // as in a cell placed by its height, at many heights above. Each step tried is read for
    // such a line first, Qt laying the text out down to it only; where one is, the step does
    // not hold the text, whatever its pages.
    const auto holdsWhole = [&](int candidate) {
        if (candidate < lowest)
            return false;
        if (!known.contains(candidate)) {
            document.setPageSize(QSizeF(columnWidth, candidate * kHeightStep));
            if (!linesWhole(document))
                return false;
            return check(candidate, false, true) && whole.value(candidate);
        }
        return known.value(candidate) && whole.value(candidate);
    };
    if (step && !whole.value(step))
        step = firstStep(step, holdsWhole);
    if (!step) {
        KNLogger().error(QCoreApplication::translate("KNDocumentText",
                                                     "The text does not fit in %n column(s) of %1 pixels at most: it is cut "
                                                     "at that height.",
                                                     nullptr, columns)
                             .arg(lastStep * kHeightStep));
        return lastStep * kHeightStep;
    }
    *found = true;
    return step * kHeightStep;
}

QList<KNDocumentText::Line> KNDocumentText::linesOf(const QTextDocument& document)
{
    // Paged, a line keeps clear of a page's foot, and one moved opens the next page below, by
    // the margins, borders and padding of every frame around it and by the spacing, border
    // and padding of every table whose cell holds it, as Qt adds them up. Qt adds a frame's
    // top margin at its foot too.
    struct Rooms
    {
        qreal top;
        qreal bottom;
        qreal header;
    };
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    // Qt repeats a table's header rows at the top of each page that its later rows go on in,
    // and keeps their height clear above the rows and the tables in them.
    QHash<const QTextTable*, qreal> headerHeights;
    const auto headerAbove = [&](const QTextTable* table, int row) {
        const int headers = qMin(table->format().headerRowCount(), table->rows() - 1);
        if (headers <= 0 || row < headers)
            return qreal(0);
        auto known = headerHeights.constFind(table);
        if (known == headerHeights.constEnd()) {
            const qreal height =
                KNQTextDocument::rowTop(*layout, table, headers) - KNQTextDocument::rowTop(*layout, table, 0);
            known = headerHeights.insert(table, qIsFinite(height) ? qMax(qreal(0), height) : 0);
        }
        return *known;
    };
    QHash<const QTextFrame*, Rooms> frameRooms;
    const std::function<Rooms(const QTextFrame*)> roomsOf = [&](const QTextFrame* frame) {
        const auto known = frameRooms.constFind(frame);
        if (known != frameRooms.constEnd())
            return *known;
        const QTextFrameFormat format = frame->frameFormat();
        const qreal own = format.border() + format.padding();
        const QTextFrame* parent = frame->parentFrame();
        Rooms rooms{format.topMargin() + own, format.bottomMargin() + own, 0};
        if (parent) {
            rooms = roomsOf(parent);
            qreal around = format.topMargin() + own;
            if (const auto* table = qobject_cast<const QTextTable*>(parent)) {
                const QTextTableFormat tableFormat = table->format();
                around += tableFormat.cellSpacing() + tableFormat.border() + tableFormat.cellPadding();
                rooms.header += headerAbove(table, table->cellAt(frame->firstPosition() - 1).row());
            }
            rooms.top += around;
            rooms.bottom += around;
        }
        frameRooms.insert(frame, rooms);
        return rooms;
    };
    QList<Line> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* blockLines = block.layout();
        if (!blockLines || blockLines->lineCount() == 0)
            continue;
        const QTextFrame* frame = document.frameAt(block.position());
        const QTextFrame* holder = frame;
        while (holder->parentFrame() && !qobject_cast<const QTextTable*>(holder))
            holder = holder->parentFrame();
        Rooms rooms = roomsOf(frame);
        bool firstInCell = false;
        if (const auto* table = qobject_cast<const QTextTable*>(frame)) {
            const QTextTableFormat format = table->format();
            const QTextTableCell cell = table->cellAt(block.position());
            rooms.top += format.cellSpacing() + format.border()
                         + KNQTextDocument::cellPadding(format, cell, QTextFormat::TableCellTopPadding);
            rooms.bottom += format.cellSpacing() + format.border()
                            + KNQTextDocument::cellPadding(format, cell, QTextFormat::TableCellBottomPadding);
            firstInCell = cell.firstPosition() == block.position();
            rooms.header += headerAbove(table, cell.row());
        }
        const qreal top = layout->blockBoundingRect(block).top();
        for (int i = 0; i < blockLines->lineCount(); ++i) {
            const QTextLine line = blockLines->lineAt(i);
            lines << Line{top + line.y(),
                          line.height(),
                          rooms.top,
                          rooms.bottom,
                          rooms.header,
                          int(lines.size()),
                          holder,
                          firstInCell && i == 0,
                          block.blockNumber(),
                          i};
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.top < b.top; });
    return lines;
}

qreal KNDocumentText::pagedHeight(const QList<Line>& lines, qreal margin, qreal pageHeight,
                                  const QHash<const QTextFrame*, qreal>& extra, QList<qreal>* tops)
{
    // A line that runs over a page's foot moves, with all below it, to the next page's top.
    if (tops)
        tops->resize(lines.size());
    qreal shift = 0;
    qreal bottom = 0;
    for (const Line& line : lines) {
        const qreal y = line.top + shift;
        const qreal page = qFloor(y / pageHeight);
        const qreal bottomRoom = line.bottomRoom + extra.value(line.table);
        // Qt keeps no header rows as tall as a page, by the page that its rounded division
        // gives them (and header rows twice as tall take their height away).
        const qreal topRoom = line.topRoom + line.headerRoom * (1 - roundedPage(line.headerRoom, pageHeight));
        // Qt finds the page of a table's row, and of a cell's content, by a division rounded to
        // the nearest 64th: a cell that starts within a 128th of a page's height above its foot
        // is moved to the next page, however little it holds.
        const bool rounded = line.startsCell && roundedPage(y, pageHeight) > page;
        if (rounded
            || (line.height <= pageHeight - topRoom - bottomRoom && y + line.height > (page + 1) * pageHeight - bottomRoom))
            shift += (page + 1) * pageHeight + topRoom - y;
        if (tops)
            (*tops)[line.index] = line.top + shift;
        bottom = qMax(bottom, line.top + shift + line.height);
    }
    return bottom + margin;
}

void KNDocumentText::learnRoom(const QTextDocument& document, const QList<Line>& lines, qreal margin, qreal pageHeight,
                               QHash<const QTextFrame*, qreal>& extra)
{
    // The first line that Qt placed otherwise than predicted shows the room Qt keeps below the
    // lines of its table: more than that line had where Qt moved it to the next page, at most
    // what it has where Qt left it.
    QList<qreal> predicted;
    pagedHeight(lines, margin, pageHeight, extra, &predicted);
    QList<qreal> paged;
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* blockLines = block.layout();
        const qreal top = layout->blockBoundingRect(block).top();
        for (int i = 0; blockLines && i < blockLines->lineCount(); ++i)
            paged << top + blockLines->lineAt(i).y();
    }
    if (paged.size() != lines.size())
        return;
    for (const Line& line : lines) {
        const qreal expected = predicted.at(line.index);
        const qreal placed = paged.at(line.index);
        if (qAbs(placed - expected) <= 0.5)
            continue;
        // Only a line that one of the two moved to a later page shows the room at a foot.
        if (qFloor(placed / pageHeight) == qFloor(expected / pageHeight))
            return;
        // Where Qt left the line, or where it lay before Qt moved it.
        const qreal top = qMin(placed, expected);
        const qreal clear = (qFloor(top / pageHeight) + 1) * pageHeight - top - line.height - line.bottomRoom;
        // A line that Qt left across the foot shows nothing of the room.
        if (placed > expected)
            extra[line.table] = qMax(extra.value(line.table), qFloor(clear) + 1.0);
        else if (clear + line.bottomRoom >= 0)
            extra[line.table] = qMin(extra.value(line.table), clear);
        return;
    }
}

bool KNDocumentText::linePastColumns(const QTextDocument& document, const QList<Line>& lines, qreal margin,
                                     qreal pageHeight, const QHash<const QTextFrame*, qreal>& extra) const
{
    // Paged, a line that ends below the columns makes the text taller than they are. The first
    // one in the document's order is read: Qt lays the text out down to it only.
    QList<qreal> tops;
    pagedHeight(lines, margin, pageHeight, extra, &tops);
    const qreal shown = columns * pageHeight;
    const Line* first = nullptr;
    for (const Line& line : lines) {
        if (tops.at(line.index) + line.height > shown && (!first || line.index < first->index))
            first = &line;
    }
    if (!first)
        return false;
    const QTextBlock block = document.findBlockByNumber(first->block);
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    const QTextLayout* blockLines = block.layout();
    if (!blockLines || first->lineInBlock >= blockLines->lineCount())
        return false;
    const QTextLine line = blockLines->lineAt(first->lineInBlock);
    return top + line.y() + line.height() > shown;
}

int KNDocumentText::firstStep(int miss, const std::function<bool(int)>& fits)
{
    // Pages only get fewer as they grow: the first step that fits is found by doubling, then
    // halving, the steps tried.
    const int lastStep = KNUtils::maximumPictureSide / kHeightStep;
    miss = qBound(0, miss, lastStep - 1);
    int hit = 0;
    for (int stride = 1; !hit; stride *= 2) {
        const int step = qMin(miss + stride, lastStep);
        if (fits(step))
            hit = step;
        else if (step == lastStep)
            return 0;
        else
            miss = step;
    }
    while (hit - miss > 1) {
        const int step = (miss + hit) / 2;
        if (fits(step))
            hit = step;
        else
            miss = step;
    }
    return hit;
}

qreal KNDocumentText::tallestLine(const QTextDocument& document)
{
    qreal tallest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i)
            tallest = qMax(tallest, layout->lineAt(i).height());
    }
    return tallest;
}

bool KNDocumentText::linesWhole(const QTextDocument& document)
{
    const qreal height = document.pageSize().height();
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const qreal top = layout->blockBoundingRect(block).top();
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            // An empty line shows nothing to cut.
            if (line.textLength() == 0)
                continue;
            const qreal lineTop = top + line.y();
            if (lineTop + line.height() > (qFloor(lineTop / height) + 1) * height)
                return false;
        }
    }
    return true;
}

bool KNDocumentText::holdsALine(QTextDocument& document, int height)
{
    const auto fits = [height](const QTextBlock& block) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            if (qFloor(layout->lineAt(i).height()) <= height)
                return true;
        }
        return false;
    };
    // The first paragraph answers for most texts without the rest being laid out.
    document.documentLayout()->blockBoundingRect(document.begin());
    if (fits(document.begin()))
        return true;
    document.documentLayout()->documentSize();
    bool lines = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (fits(block))
            return true;
        lines = lines || (block.layout() && block.layout()->lineCount() > 0);
    }
    return !lines;
}

void KNDocumentText::paint(QPainter* painter, const QColor& background, bool throughPixmap)
{
    const int w = m_columnSize.width();
    const int h = m_columnSize.height();
    if (w < 1 || h < 1)
        return;
    const bool hasTarget = targetSize != QSize(-1, -1);
    if ((hasTarget || throughPixmap) && !KNUtils::checkPictureSize(m_columnSize, KNUtils::tr("A text column")))
        return;
    painter->save();
    std::unique_ptr<KNQTextDocument> made;
    std::unique_ptr<KNDropCapProcessor> madeDropCaps;
    KNQTextDocument* document = searched.get();
    KNDropCapProcessor* dropCaps = searchedDropCaps.get();
    bool holdsText = true;
    int pages = columns;
    if (document) {
        // The search left the text laid out, its drop caps made, in columns that hold each of
        // its lines whole.
        dropCaps->paginate(QSizeF(m_columnSize));
        pages = qMin(columns, document->pageCount());
    } else {
        if (unheld) {
            // The text the search read is cut here: the next painting reads it anew.
            made = std::move(unheld);
            document = made.get();
            if (document->pageSize() != QSizeF(w, -1))
                document->setPageSize(QSizeF(w, -1));
        } else {
            made = std::make_unique<KNQTextDocument>(provider);
            document = made.get();
            document->setHtml(html);
            KNTableDepthGuard::limit(document, owner);
            document->setPageSize(QSizeF(w, -1));
        }
        // Paged into columns lower than its every line, a text would take a page per line and
        // show a slice of each: such columns show their background only.
        holdsText = holdsALine(*document, h);
        madeDropCaps = std::make_unique<KNDropCapProcessor>(document);
        dropCaps = madeDropCaps.get();
        if (holdsText) {
            // The text is paged once, without what can reach no column.
            const qreal shown = qreal(columns) * h;
            // Header rows that fill a column are laid out as plain rows, in columns of a fixed
            // height and in those too low for the text.
            QHash<const QTextTable*, int> headerRows = KNHeaderRows(*document, shown).rowsFor(h);
            dropCaps->setRessourceProvider(provider);
            dropCaps->processAbove(shown);
            cutBelow(*document, shown, h, *dropCaps, headerRows);
            // Paged, the text only takes more room than unpaged. Qt lays a paged text out in
            // steps and lays a table out again when it goes on past it: asking for the page count
            // would lay out a table that reaches past the columns a second time, when drawing the
            // columns needs it once.
            const bool fillsColumns = document->size().height() >= shown;
            // Header rows place nothing unpaged, but changing them lays their tables out again:
            // the tables get them as the text is paged, which lays it all out anyway.
            document->setLayoutEnabled(false);
            KNHeaderRows::give(*document, headerRows);
            document->setPageSize(QSizeF(m_columnSize));
            document->setLayoutEnabled(true);
            dropCaps->paginate(QSizeF(m_columnSize));
            pages = fillsColumns ? columns : qMin(columns, document->pageCount());
        }
    }

    for (int i = 0; i < pages; ++i) {
        const QRect page(0, i * h, w, h);
        const QPoint origin(i * (w + gap), 0);
        if (hasTarget || throughPixmap) {
            QPixmap column(w, h);
            column.fill(background);
            {
                QPainter columnPainter(&column);
                columnPainter.translate(0, -page.top());
                if (holdsText) {
                    document->drawContents(&columnPainter, page);
                    dropCaps->paint(&columnPainter, page);
                }
            }
            painter->drawPixmap(QRect(origin, hasTarget ? targetSize : QSize(w, h)), column);
        } else {
            painter->save();
            painter->translate(origin - page.topLeft());
            if (background != QColor(Qt::transparent))
                painter->fillRect(page, background);
            if (holdsText) {
                document->drawContents(painter, page);
                dropCaps->paint(painter, page);
            }
            painter->restore();
        }
    }
    painter->restore();
}
