#include "kndocumenttext.h"

#include "kndropcapprocessor.h"
#include "knheaderrows.h"
#include "knlogger.h"
#include "knlonglinewrap.h"
#include "knqtextdocument.h"
#include "kntablecut.h"
#include "kntextbounds.h"
#include "knutils.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QtMath>

#include <algorithm>
#include <limits>

namespace {

const int kHeightStep = 10;
// The step of the tallest columns: a picture's largest side.
const int kLastStep = KNUtils::maximumPictureSide / kHeightStep;
// Heights predicted and tried before the search doubles its steps.
const int kPredictedRounds = 3;
// How often Qt lays a table's cells out for each time it lays the table out, paged into columns
// lower than the lines its cells hold need, as counted on chains of nested tables.
const qreal kPagedRelayouts = 3.9;
// Past this weight of such relayouts a text costs Qt some tens of milliseconds to page.
const qreal kSlicedAbove = 20000;
// Lines held this deep in tables make Qt's relayouts grow past the unpaged layout's cost; those
// in fewer tables it pages whole in a few layouts.
const int kSlicedDepth = 4;
// A paragraph is shortened first this many times as far as lines of its text's usual size fill
// the columns, and this many characters further, each try that falls short going twice as far.
const qreal kShortenedReach = 2;
const int kShortenedExtra = 1000;
// The lines a shortened paragraph keeps below the columns beyond those a drop cap spans: Qt
// breaks a line by the word that runs over it, and justifies all lines but the last.
const int kLinesRead = 2;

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
    unheldDropCaps.reset();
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
    Read text = readText(columnWidth);
    searched = std::move(text.document);
    searchedDropCaps = std::move(text.dropCaps);
    // What lies below the tallest columns shows in none: its drop caps are made as the painting
    // makes them in columns of a fixed height, above their foot only, which a text that some
    // height holds lies above whole.
    searchedDropCaps->processAbove(qreal(columns) * kLastStep * kHeightStep);
    bool found = false;
    m_columnSize = QSize(columnWidth, searchedHeight(*searched, &found));
    // A text that no column holds is cut below the columns, as the painting does in columns of
    // a fixed height: the first painting takes the text and its drop caps as the search left
    // them.
    if (!found) {
        unheld = std::move(searched);
        unheldDropCaps = std::move(searchedDropCaps);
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
    int miss = qBound(0, lowest - 1, kLastStep - 1);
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
        // The report lays its blocs out again at every change and every look at its page: the
        // text is told of once.
        if (KNTextBounds::firstReport(owner, QStringLiteral("columns %1 %2").arg(columns).arg(columnWidth), qHash(html)))
            KNLogger().error(QCoreApplication::translate("KNDocumentText",
                                                     "The text does not fit in %n column(s) of %1 pixels at most: it is cut "
                                                     "at that height.",
                                                     nullptr, columns)
                             .arg(kLastStep * kHeightStep));
        return kLastStep * kHeightStep;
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
        const QString text = block.text();
        for (int i = 0; i < blockLines->lineCount(); ++i) {
            const QTextLine line = blockLines->lineAt(i);
            // Qt moves a drop cap's room onto the next page with the line it stands on, as tall
            // as the room, where the room would run over the page's foot.
            const bool mayHoldRoom = line.textStart() < text.size() && text.at(line.textStart()) == QChar::ObjectReplacementCharacter;
            lines << Line{top + line.y(),
                          mayHoldRoom ? qMax(line.height(), KNDropCapProcessor::roomHeightOn(block, line)) : line.height(),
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
    miss = qBound(0, miss, kLastStep - 1);
    int hit = 0;
    for (int stride = 1; !hit; stride *= 2) {
        const int step = qMin(miss + stride, kLastStep);
        if (fits(step))
            hit = step;
        else if (step == kLastStep)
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

qreal KNDocumentText::nestedWeight(const QTextDocument& document, qreal perTable)
{
    qreal weight = 0;
    QHash<const QTextFrame*, qreal> factors;
    const std::function<qreal(const QTextFrame*)> factorOf = [&](const QTextFrame* frame) {
        if (!frame)
            return qreal(1);
        const auto known = factors.constFind(frame);
        if (known != factors.constEnd())
            return *known;
        const qreal factor = factorOf(frame->parentFrame()) * (qobject_cast<const QTextTable*>(frame) ? perTable : 1);
        factors.insert(frame, factor);
        return factor;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        weight += block.length() * factorOf(document.frameAt(block.position()));
    return weight;
}

qreal KNDocumentText::shownLineHeight(const QTextDocument& document, const Line& line)
{
    return document.findBlockByNumber(line.block).layout()->lineAt(line.lineInBlock).height();
}

int KNDocumentText::tablesAround(const Line& line)
{
    int tables = 0;
    for (const QTextFrame* frame = line.table; frame; frame = frame->parentFrame())
        tables += qobject_cast<const QTextTable*>(frame) ? 1 : 0;
    return tables;
}

QList<QRectF> KNDocumentText::slices(const QTextDocument& document, const QList<Line>& lines, int columns, int height)
{
    const qreal bottom = document.size().height();
    const qreal width = document.pageSize().width();
    const auto crossed = [&](qreal y) {
        return std::any_of(lines.cbegin(), lines.cend(), [y](const Line& line) {
            return line.top < y - 0.01 && line.top + line.height > y + 0.01;
        });
    };
    QList<QRectF> parts;
    qreal top = 0;
    for (int i = 0; i < columns && top < bottom; ++i) {
        const qreal foot = top + height;
        // The lowest place in the column that no line runs over, where a line ends.
        qreal end = foot;
        if (crossed(foot)) {
            end = top;
            for (const Line& line : lines) {
                const qreal below = line.top + line.height;
                if (below > end && below <= foot && !crossed(below))
                    end = below;
            }
            if (end <= top)
                end = foot;
        }
        parts << QRectF(0, top, width, end - top);
        top = end;
    }
    return parts;
}

namespace {

// The edit lays out nothing: the text down to the place is laid out once it is shortened.
void cutFrom(QTextDocument& document, int place)
{
    document.setLayoutEnabled(false);
    QTextCursor cut(&document);
    cut.beginEditBlock();
    cut.setPosition(place);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    cut.endEditBlock();
    document.setLayoutEnabled(true);
}

// The first line of the paragraph that starts at or below the height, and the paragraph's
// lines; -1 where none does.
int firstBelow(const QTextDocument& document, const QTextBlock& block, qreal height, const QTextLayout** laid)
{
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    *laid = block.layout();
    for (int i = 0; *laid && i < (*laid)->lineCount(); ++i) {
        if (top + (*laid)->lineAt(i).y() >= height)
            return i;
    }
    return -1;
}

} // namespace

int KNDocumentText::linesKeptBelow(const QTextDocument& document, const KNDropCapProcessor& dropCaps, bool* marks)
{
    // As many lines as the tallest drop cap spans, of those made and those of the marks left.
    int span = KNDropCap().lines;
    for (const KNDropCap* made : dropCaps.dropCaps())
        span = qMax(span, made->lines);
    bool left = false;
    for (const QTextFormat& format : document.allFormats()) {
        const QString name = format.isImageFormat() ? format.toImageFormat().name() : QString();
        if (!name.startsWith(QLatin1String("DROPCAP")))
            continue;
        left = true;
        if (const KNDropCap* style = dropCaps.dropCap(KNDropCapProcessor::dropCapName(QStringLiteral("<img src=\"%1\">").arg(name))))
            span = qMax(span, style->lines);
    }
    if (marks)
        *marks = left;
    return span + kLinesRead;
}

std::optional<KNDocumentText::Cut> KNDocumentText::foretoldCut(const QTextDocument& document, qreal height)
{
    // The place is foretold from the characters that lines of the text's usual size hold.
    const QFontMetricsF metrics(document.defaultFont());
    const qreal perLine = qMax<qreal>(1, document.pageSize().width()) / qMax<qreal>(1, metrics.averageCharWidth());
    const qreal lines = qMax<qreal>(1, height) / qMax<qreal>(1, metrics.height());
    const qint64 place = qint64(qMin<qreal>(kShortenedReach * perLine * lines, std::numeric_limits<int>::max() / 4)) + kShortenedExtra;
    if (place >= document.characterCount())
        return std::nullopt;
    const int start = document.findBlock(int(place)).position();
    if (document.frameAt(start) != document.rootFrame())
        return std::nullopt;
    return Cut{place, start, start + document.findBlock(start).length() - 1};
}

void KNDocumentText::shortenBelow(QTextDocument& document, qreal height, const KNDropCapProcessor& dropCaps)
{
    const int kept = linesKeptBelow(document, dropCaps, nullptr);
    if (!dropCaps.dropCaps().isEmpty()) {
        // The drop caps were made on the text laid out, and an undone cut would not give their
        // rooms back: the place is read from the lines of the paragraph that crosses the height.
        const QAbstractTextDocumentLayout* layout = document.documentLayout();
        for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                if (!KNQTextDocument::startsAbove(document, frame, height))
                    return;
                continue;
            }
            const QRectF box = layout->blockBoundingRect(it.currentBlock());
            if (box.top() >= height)
                return;
            if (box.bottom() <= height)
                continue;
            // Qt lays out what is kept anew once it is cut: a cut is worth it where it takes away
            // more than it keeps.
            const QTextLayout* laid = nullptr;
            const int below = firstBelow(document, it.currentBlock(), height, &laid);
            if (below < 0 || below + kept >= laid->lineCount())
                return;
            const int place = it.currentBlock().position() + laid->lineAt(below + kept).textStart();
            if (document.characterCount() - place > place)
                cutFrom(document, place);
            return;
        }
        return;
    }
    // Where no drop cap is made, the place is foretold, and checked once the text down to it is
    // laid out, where a cut that falls short is undone.
    const std::optional<Cut> cut = foretoldCut(document, height);
    if (!cut)
        return;
    const bool undoable = document.isUndoRedoEnabled();
    for (qint64 place = cut->place; cut->worth(place); place *= 2) {
        document.clearUndoRedoStacks();
        document.setUndoRedoEnabled(true);
        cutFrom(document, int(place));
        const QTextLayout* laid = nullptr;
        const int below = firstBelow(document, document.findBlock(cut->start), height, &laid);
        const bool far = below >= 0 && laid->lineCount() - 1 - below >= kept;
        if (!far) {
            document.setLayoutEnabled(false);
            while (document.isUndoAvailable())
                document.undo();
            document.setLayoutEnabled(true);
        }
        document.clearUndoRedoStacks();
        document.setUndoRedoEnabled(undoable);
        if (far)
            return;
    }
}

void KNDocumentText::shortenAndMakeDropCaps(Read& text, qreal height) const
{
    bool marks = false;
    const int kept = linesKeptBelow(*text.document, *text.dropCaps, &marks);
    const std::optional<Cut> cut = marks ? foretoldCut(*text.document, height) : std::nullopt;
    if (!cut) {
        shortenBelow(*text.document, height, *text.dropCaps);
        text.dropCaps->processAbove(height);
        return;
    }
    // Cut, the text is laid out once, with the rooms of its drop caps, and the cut is checked on
    // those lines. An undone cut would not give the rooms back: where the cut falls short, the
    // text is read anew and cut twice as far.
    bool tried = false;
    for (qint64 place = cut->place; cut->worth(place); place *= 2) {
        if (tried)
            readAgain(text);
        tried = true;
        cutFrom(*text.document, int(place));
        text.dropCaps->processAbove(height);
        // The paragraph cut ends the text. The line a room stands on has no height of its own.
        const QTextLayout* laid = nullptr;
        const int below = firstBelow(*text.document, text.document->lastBlock(), height, &laid);
        int after = 0;
        for (int i = below + 1; below >= 0 && i < laid->lineCount() && after < kept; ++i)
            after += laid->lineAt(i).height() > 0 ? 1 : 0;
        if (after >= kept)
            return;
    }
    if (tried)
        readAgain(text);
    text.dropCaps->processAbove(height);
}

void KNDocumentText::readAgain(Read& text) const
{
    // The drop caps go before the text they were made on.
    text.dropCaps.reset();
    text = readText(int(text.document->pageSize().width()));
}

KNDocumentText::Read KNDocumentText::readText(int width) const
{
    Read text;
    text.document = std::make_unique<KNQTextDocument>(provider);
    KNDropCapProcessor::readHtml(*text.document, KNTextBounds::markup(html, owner));
    KNTextBounds::limit(text.document.get(), owner);
    KNLongLineWrap::breakLongRuns(text.document.get());
    text.document->setPageSize(QSizeF(width, -1));
    text.dropCaps = std::make_unique<KNDropCapProcessor>(text.document.get());
    text.dropCaps->setRessourceProvider(provider);
    return text;
}

bool KNDocumentText::holdsALine(QTextDocument& document, int height)
{
    // A line of no height, such as the one a drop cap's room stands on, shows nothing.
    const auto fits = [height](const QTextBlock& block) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const qreal lineHeight = layout->lineAt(i).height();
            if (lineHeight > 0 && qFloor(lineHeight) <= height)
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
    Read made;
    KNQTextDocument* document = searched.get();
    KNDropCapProcessor* dropCaps = searchedDropCaps.get();
    bool holdsText = true;
    int pages = columns;
    // Where the text is shown unpaged, the part of it each column shows.
    bool sliced = false;
    QList<QRectF> parts;
    if (document) {
        // The search left the text laid out, its drop caps made, in columns that hold each of
        // its lines whole. Setting the same size again would lay it all out again.
        if (document->pageSize() != QSizeF(m_columnSize))
            document->setPageSize(QSizeF(m_columnSize));
        pages = qMin(columns, document->pageCount());
    } else {
        const qreal shown = qreal(columns) * h;
        if (unheld) {
            // The text the search read is cut here, its drop caps made: the next painting reads
            // it anew.
            made.document = std::move(unheld);
            made.dropCaps = std::move(unheldDropCaps);
            if (made.document->pageSize() != QSizeF(w, -1))
                made.document->setPageSize(QSizeF(w, -1));
            shortenBelow(*made.document, shown, *made.dropCaps);
        } else {
            made = readText(w);
            // The drop caps are made before the text is laid out, which their rooms then take
            // part in.
            shortenAndMakeDropCaps(made, shown);
        }
        document = made.document.get();
        dropCaps = made.dropCaps.get();
        // Paged into columns lower than its every line, a text would take a page per line and
        // show a slice of each: such columns show their background only.
        holdsText = holdsALine(*document, h);
        QHash<const QTextTable*, int> headerRows;
        if (holdsText) {
            // The text is paged once, without what can reach no column.
            // Header rows that fill a column are laid out as plain rows, in columns of a fixed
            // height and in those too low for the text.
            headerRows = KNHeaderRows(*document, shown).rowsFor(h);
            KNTableCut::cutBelow(*document, shown, h, headerRows);
            // A line in a cell whose tables' borders, padding and spacing leave no column room
            // enough for it cannot be paged whole: Qt then lays its tables out again at each foot
            // their rows run over, and each table in their cells again at each of those, for
            // seconds where they nest deep, and draws the line over the borders. Such a text is
            // shown as its unpaged layout, in slices that end between lines.
            const QList<Line> lines = linesOf(*document);
            sliced = std::any_of(lines.cbegin(), lines.cend(), [&](const Line& line) {
                         return line.topRoom + line.bottomRoom + shownLineHeight(*document, line) > h
                                && tablesAround(line) >= kSlicedDepth;
                     }) && nestedWeight(*document, kPagedRelayouts) > kSlicedAbove;
            if (sliced)
                parts = slices(*document, lines, columns, h);
        }
        if (sliced) {
            // Header rows place nothing unpaged.
            pages = int(parts.size());
        } else if (holdsText) {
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
            pages = fillsColumns ? columns : qMin(columns, document->pageCount());
        }
    }

    for (int i = 0; i < pages; ++i) {
        const QRectF page = sliced ? parts.at(i) : QRectF(0, i * h, w, h);
        const QRect clip = page.toAlignedRect();
        const QPointF origin(i * (w + gap), 0);
        if (hasTarget || throughPixmap) {
            QPixmap column(w, h);
            column.fill(background);
            {
                QPainter columnPainter(&column);
                columnPainter.translate(0, -page.top());
                if (holdsText) {
                    document->drawContents(&columnPainter, page);
                    dropCaps->paintItemMarkers(&columnPainter, clip);
                    dropCaps->paint(&columnPainter, clip);
                }
            }
            painter->drawPixmap(QRect(origin.toPoint(), hasTarget ? targetSize : QSize(w, h)), column);
        } else {
            painter->save();
            painter->translate(origin - page.topLeft());
            if (background != QColor(Qt::transparent))
                painter->fillRect(QRectF(page.left(), page.top(), w, h), background);
            if (holdsText) {
                document->drawContents(painter, page);
                dropCaps->paintItemMarkers(painter, clip);
                dropCaps->paint(painter, clip);
            }
            painter->restore();
        }
    }
    painter->restore();
}
