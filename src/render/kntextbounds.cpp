/*
 * Keeps the numbers written in a rich text from making Qt build or lay out more than it can hold,
 * in two stages on either side of Qt's own reading. Before it, markup() replays the nesting of the
 * table tags, counts the grid cells that spans add and rewrites the spans above a common cap.
 * After it, limit() has deep tables flattened, then measures the heights that the document's
 * formats ask for, searches for the largest cap that keeps their sum within the allowance and
 * rewrites the formats past that cap. Both stages search with largestCap() and gather what they
 * changed in a Findings, which logs it once for an owner, a text and a set of kinds. read() runs
 * the stages in the order they need.
 */
#include "kntextbounds.h"

#include "knhtmltagreader.h"
#include "knlogger.h"
#include "kntabledepthguard.h"
#include "knutils.h"

#include <QCoreApplication>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPen>
#include <QPixmap>
#include <QQueue>
#include <QSet>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

// The highest cap that boundedLengths() tries, in pixels. A smaller one is searched for when the
// lengths together pass maximumExtent at this one, so a single number above it is cut even in a
// short text.
const int KNTextBounds::maximumLength = KNUtils::maximumPictureSide;

namespace {

// What a bound number is to the user, and in what it is written.
enum Kind {
    // The values index the array in Findings and go into the key of a report, and log() names the
    // kinds in this order. KindCount gives the array its size, so a new kind goes before it.
    CellSpacing,
    CellPadding,
    Border,
    Margin,
    Padding,
    Indent,
    IndentLevel,
    TableWidth,
    TableHeight,
    ColumnWidth,
    PictureWidth,
    PictureHeight,
    LineHeight,
    LineHeightPercent,
    FontSize,
    FontSizePoints,
    LetterSpacing,
    LetterSpacingPercent,
    WordSpacing,
    OutlineWidth,
    RuleWidth,
    WidthPercent,
    ColumnSpan,
    RowSpan,
    KindCount
};

// Kinds that differ in their unit alone share a name: a line height of 5000 reads as "line height
// of 5000 px" or "5000%" depending on the kind noted, with the unit coming from unitOf().
QString kindName(Kind kind)
{
    switch (kind) {
    case CellSpacing:
        return QCoreApplication::translate("KNTextBounds", "cell spacing");
    case CellPadding:
        return QCoreApplication::translate("KNTextBounds", "cell padding");
    case Border:
        return QCoreApplication::translate("KNTextBounds", "border");
    case Margin:
        return QCoreApplication::translate("KNTextBounds", "margin");
    case Padding:
        return QCoreApplication::translate("KNTextBounds", "padding");
    case Indent:
        return QCoreApplication::translate("KNTextBounds", "indent");
    case IndentLevel:
        return QCoreApplication::translate("KNTextBounds", "indent level");
    case TableWidth:
        return QCoreApplication::translate("KNTextBounds", "table width");
    case TableHeight:
        return QCoreApplication::translate("KNTextBounds", "table height");
    case ColumnWidth:
        return QCoreApplication::translate("KNTextBounds", "column width");
    case PictureWidth:
        return QCoreApplication::translate("KNTextBounds", "picture width");
    case PictureHeight:
        return QCoreApplication::translate("KNTextBounds", "picture height");
    case LineHeight:
    case LineHeightPercent:
        return QCoreApplication::translate("KNTextBounds", "line height");
    case FontSize:
    case FontSizePoints:
        return QCoreApplication::translate("KNTextBounds", "font size");
    case LetterSpacing:
    case LetterSpacingPercent:
        return QCoreApplication::translate("KNTextBounds", "letter spacing");
    case WordSpacing:
        return QCoreApplication::translate("KNTextBounds", "word spacing");
    case OutlineWidth:
        return QCoreApplication::translate("KNTextBounds", "outline width");
    case RuleWidth:
        return QCoreApplication::translate("KNTextBounds", "rule width");
    case WidthPercent:
        return QCoreApplication::translate("KNTextBounds", "width");
    case ColumnSpan:
        return QCoreApplication::translate("KNTextBounds", "column span");
    case RowSpan:
        return QCoreApplication::translate("KNTextBounds", "row span");
    case KindCount:
        break;
    }
    return QString();
}

// A kind without a case of its own is taken for pixels, so a new kind that holds a percentage,
// points or a bare count needs one here.
QString unitOf(Kind kind)
{
    switch (kind) {
    case LineHeightPercent:
    case LetterSpacingPercent:
    case WidthPercent:
        return QStringLiteral("%");
    case FontSizePoints:
        return QStringLiteral(" pt");
    case IndentLevel:
    case ColumnSpan:
    case RowSpan:
        return QString();
    default:
        return QStringLiteral(" px");
    }
}

// The numbers bounded in one text: of each kind the largest as written and what it became.
class Findings
{
public:
    // The sign is kept but size decides: margins of 5000 and then -9000 leave -9000 with what it
    // became. The drawn value is replaced together with the written one, so the pair that is
    // logged belongs to one number.
    void note(Kind kind, double written, double drawn)
    {
        Found& found = founds[kind];
        if (!found.any || std::abs(written) > std::abs(found.written)) {
            found.written = written;
            found.drawn = drawn;
        }
        found.any = true;
    }

    // limit() also takes this as the sign that no number was changed, so whatever bounds a number
    // must note it.
    bool isEmpty() const
    {
        return std::none_of(founds.cbegin(), founds.cend(), [](const Found& found) { return found.any; });
    }

    // One line that names the owner and each kind of number bounded.
    void log(const QString& owner, size_t text) const
    {
        if (isEmpty())
            return;
        QStringList parts;
        // The kinds bounded, as numbers such as "3,6,", make up part of the report's key. The same
        // text with other kinds bounded is reported again, while the same kinds with other values
        // are not.
        QString kinds;
        for (int kind = 0; kind < KindCount; ++kind) {
            const Found& found = founds[kind];
            if (!found.any)
                continue;
            const QString unit = unitOf(Kind(kind));
            // The three strings go in with one call to arg(), which fills the places in one pass,
            // so a percent sign in a unit is not read as a place to fill.
            parts << QCoreApplication::translate("KNTextBounds", "%1 of %2 drawn as %3")
                         .arg(kindName(Kind(kind)), number(found.written) + unit, number(found.drawn) + unit);
            kinds += QString::number(kind) + QLatin1Char(',');
        }
        if (!KNTextBounds::firstReport(owner, QStringLiteral("numbers ") + kinds, text))
            return;
        // Here too one call fills both places: an owner's name that holds "%2" stays as it is and
        // does not swallow the list.
        KNLogger().warning(QCoreApplication::translate("KNTextBounds",
                                                       "%1: the text's markup holds numbers past what a page can hold, "
                                                       "which would keep the text from showing; they are drawn within "
                                                       "it and the rest of the text as written: %2.")
                               .arg(KNTextBounds::ownerName(owner),
                                    parts.join(QCoreApplication::translate("KNTextBounds", "; ", "between the numbers bounded"))));
    }

private:
    struct Found
    {
        // Needed beside the values, as an untouched entry holds zeros that would otherwise look
        // like a number noted.
        bool any = false;
        double written = 0;
        double drawn = 0;
    };

    static QString number(double value)
    {
        // Whole numbers are written without decimals and others with two: 4000 gives "4000" and
        // 12.5 gives "12.50". The 'f' format keeps large numbers out of exponent notation.
        return QString::number(value, 'f', std::floor(value) == value ? 0 : 2);
    }

    std::array<Found, KindCount> founds;
};

// The largest cap at most `highest` under which the extent is at most the allowance; 1 when
// none. The extent only grows with the cap.
double largestCap(double highest, double allowance, const std::function<double(double)>& extent)
{
    // The common case ends here with one measurement: nothing has to shrink below the highest cap.
    if (extent(highest) <= allowance)
        return highest;
    // Halves the range between a cap taken as fitting and one known not to. With a highest of 100
    // and 37 the last that fits, it tries 50, 25, 37, 43, 40 and 38, and returns 37. The extent at
    // 1 is not measured, so a caller may get 1 while still above its allowance. A cap found this
    // way is a whole number.
    double low = 1;
    double high = highest;
    while (high - low > 1) {
        const double middle = std::floor((low + high) / 2);
        (extent(middle) <= allowance ? low : high) = middle;
    }
    return low;
}

// --- Spans, bounded in the markup: Qt builds the grid as it reads it. ---

// Where an attribute is written: from the end of what came before it to its end.
struct Written
{
    // Stays -1 for an attribute that is not written. markup() reads a place only for a span above
    // the cap, and as the cap is 1 at least and a span not written counts as 1, it never cuts at
    // -1.
    qsizetype start = -1;
    qsizetype end = -1;
};

// The spans are doubles because they are summed and multiplied into cell counts: a few spans near
// the largest int would overflow whole numbers.
struct SpannedCell
{
    double columns = 1;
    double rows = 1;
    Written columnsWritten;
    Written rowsWritten;
};

// Each row holds indexes into Grids::cellList rather than cells, so the cells of nested tables
// stay in one list in the order of the markup, which markup() walks for its edits.
struct GridTable
{
    QList<QList<int>> rows;
};

// The tables of the markup as Qt's reader nests them: a cell goes to the nearest open row, a
// row to the nearest open table (or its head, body or foot), either making a table of its own
// where none is open; a closing tag closes the nearest open element of its name.
struct Grids
{
    explicit Grids(const QString& html);

    // The cells of the table's grid with every span taken as at most the cap: the row the
    // cells of earlier rows span down into is that much wider.
    double cells(const GridTable& table, double cap) const;
    // The cells that spans add under the cap, beyond what the same tables would hold without
    // spans.
    double spanned(double cap) const;

    // A cell is appended when its opening tag is read and is not removed when its element closes:
    // closing affects the stack of open elements, not what was counted.
    QList<SpannedCell> cellList;
    QList<GridTable> tables;
    // Where the search for a cap starts: with this one every span counts as written.
    double largestSpan = 1;
};

// The value Qt reads from a span: a whole number, 1 at least; 1 for anything else.
double spanValue(const QString& value)
{
    // "300" gives 300, while "0", "-3" and "5x" give 1. A number too large for an int fails to
    // convert and gives 1 as well, rather than a huge span.
    bool ok = false;
    const int read = value.toInt(&ok);
    return ok ? qMax(1, read) : 1;
}

// One pass over the tags keeps a stack of the open elements. Cells and rows find their place by
// searching it, and cutting it back closes whatever was left open inside, so broken markup needs
// no separate handling.
Grids::Grids(const QString& html)
{
    // The table and row are indexes into the tables and into that table's rows. A row has both, a
    // table or a section inside one has the table, and anything else has -1 for both.
    struct Open
    {
        QString name;
        int table;
        int row;
    };
    // These hold nothing, so they never go on the stack: with no closing tag to match, they would
    // stay there until an element around them closed.
    static const QStringList kEmpty{QStringLiteral("img"), QStringLiteral("br"), QStringLiteral("hr"),
                                    QStringLiteral("meta")};
    static const QStringList kSections{QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tfoot"),
                                       QStringLiteral("caption")};
    QList<Open> open;
    // Searches from the innermost element outwards and gives its position in the stack, or -1.
    // Callers add 1 to the result to keep that element open, which turns -1 into an emptied stack.
    const auto nearest = [&open](const std::function<bool(const QString&)>& matches) {
        for (qsizetype k = open.size() - 1; k >= 0; --k) {
            if (matches(open.at(k).name))
                return k;
        }
        return qsizetype(-1);
    };
    const auto named = [](const char* name) { return [name](const QString& tag) { return tag == QLatin1String(name); }; };
    // A table that a lone row or cell calls for goes on the stack just like a written one, so a
    // later closing table tag closes it too.
    const auto newTable = [this, &open] {
        tables.append(GridTable());
        open.append({QStringLiteral("table"), int(tables.size() - 1), -1});
    };
    const auto newRow = [this, &open](int table) {
        tables[table].rows.append(QList<int>());
        open.append({QStringLiteral("tr"), table, int(tables.at(table).rows.size() - 1)});
    };
    KNHtmlTagReader tag(html);
    while (tag.nextTag()) {
        const QString name = tag.tagName();
        if (tag.closing()) {
            // Closes the element with everything opened inside it: with a table, row, cell and
            // bold text open, a closing row tag leaves the table alone. A closing tag that matches
            // nothing open changes nothing.
            const qsizetype k = nearest([&name](const QString& tagName) { return tagName == name; });
            if (k >= 0)
                open.resize(k);
            continue;
        }
        if (kEmpty.contains(name))
            continue;
        if (name == QLatin1String("td") || name == QLatin1String("th")) {
            // The search does not stop at a table. A cell written straight into a nested table
            // before any row goes to the row of the table around it, and cutting the stack back to
            // that row closes the nested table.
            const qsizetype row = nearest(named("tr"));
            if (row < 0) {
                newTable();
                newRow(open.constLast().table);
            } else {
                // Leaves the row on top, which closes a cell before this one whose closing tag was
                // left out.
                open.resize(row + 1);
            }
            // Qt takes the last of an attribute written twice.
            SpannedCell cell;
            for (const KNHtmlTagReader::Attribute& attribute : tag.attributes()) {
                if (attribute.name == QLatin1String("colspan")) {
                    cell.columns = spanValue(attribute.value);
                    cell.columnsWritten = {attribute.start, attribute.end};
                } else if (attribute.name == QLatin1String("rowspan")) {
                    cell.rows = spanValue(attribute.value);
                    cell.rowsWritten = {attribute.start, attribute.end};
                }
            }
            largestSpan = qMax(largestSpan, qMax(cell.columns, cell.rows));
            // In both cases above the last open element is now a row, so both indexes are valid.
            // The reference must be used before the append below, which may move the elements of
            // the list.
            const Open& into = open.constLast();
            tables[into.table].rows[into.row].append(int(cellList.size()));
            cellList.append(cell);
            open.append({name, -1, -1});
        } else if (name == QLatin1String("tr")) {
            if (nearest(named("table")) < 0) {
                newTable();
            } else {
                // A section outside any table carries -1 as its table, but it lies beneath every
                // table opened after it, so the container found here while a table is open has a
                // real table index.
                const qsizetype container = nearest([](const QString& tagName) {
                    return tagName == QLatin1String("table") || kSections.contains(tagName);
                });
                open.resize(container + 1);
            }
            newRow(open.constLast().table);
        } else if (kSections.contains(name)) {
            // A section closes the rows and cells left open in its table and takes over the
            // table's index, which the rows written in it then read from the top of the stack.
            const qsizetype table = nearest(named("table"));
            open.resize(table + 1);
            // Outside a table it goes to the top of the text, closing everything open.
            open.append({name, table >= 0 ? open.at(table).table : -1, -1});
        } else if (name == QLatin1String("table")) {
            // Nothing is closed first: a table in a cell leaves the outer row on the stack, and
            // once the inner table closes, further cells go to that row again.
            newTable();
        } else {
            // Other elements are tracked as well, so that their closing tags find them and close
            // what was opened inside them.
            open.append({name, -1, -1});
        }
        // Takes off the element itself only. A self-closed cell outside any row leaves the table
        // and row made for it open, and the next cell joins that row.
        if (tag.selfClosed())
            open.removeLast();
    }
}

// Gives the rows times the widest row. Take three rows of one cell each, the first cell spanning 2
// columns and 3 rows: the widths are 2, 2 + 1 and 2 + 1, so the grid has 3 x 3 = 9 cells. With a
// cap of 1 each row is 1 wide and the grid has 3.
double Grids::cells(const GridTable& table, double cap) const
{
    const qsizetype rowCount = table.rows.size();
    // Holds the change in carried width at each row: a span adds its columns at the row after its
    // own and takes them away where it ends. This costs two steps however many rows it spans. The
    // extra slot takes the spans that end with the table.
    QList<double> carried(rowCount + 1, 0);
    double carry = 0;
    double columns = 0;
    for (qsizetype r = 0; r < rowCount; ++r) {
        carry += carried.at(r);
        double width = carry;
        for (int index : table.rows.at(r)) {
            const SpannedCell& cell = cellList.at(index);
            const double across = qMin(cell.columns, cap);
            const double down = qMin(cell.rows, cap);
            width += across;
            // A cell in the last row has nothing below it to widen, whatever its span.
            if (down > 1 && r + 1 < rowCount) {
                carried[r + 1] += across;
                // A span past the last row ends with the table: it makes the rows below wider but
                // adds no row to the count.
                carried[qsizetype(qMin(double(rowCount), double(r) + down))] -= across;
            }
        }
        columns = qMax(columns, width);
    }
    return double(rowCount) * columns;
}

// A table counts by what its spans add, so a long table without spans counts nothing. Five rows of
// one cell each, the first spanning 1000 columns, give 5 x 1000 - 5 x 1 = 4995. With a cap of 1
// the sum is 0, so the search always has a cap that fits an allowance of 0 or more.
double Grids::spanned(double cap) const
{
    double total = 0;
    for (const GridTable& table : tables)
        total += cells(table, cap) - cells(table, 1);
    return total;
}

// A quick test that spares most plain texts the pass over their tags. It may say yes to a text
// without spans, which costs that pass and nothing else.
bool mayHoldSpans(const QString& html)
{
    return html.contains(QLatin1Char('<'))
           && (html.contains(QLatin1String("span"), Qt::CaseInsensitive) || html.contains(QLatin1Char('&')));
}

// --- Lengths, bounded in the document read. ---

constexpr double kPointsToPixels = 96.0 / 72.0;
// A line of text is about this many times its font's size, at most.
constexpr double kLineToFont = 1.5;
// The line of an ordinary text, which numbers make no taller.
constexpr double kOrdinaryLine = 16 * kLineToFont;

// QFont gives -1 for the size it was not set in, so pixels are tried first and points after them:
// 12 points give 12 x 96 / 72 = 16 pixels. The result is always above zero, even for a font with
// neither size.
double fontPixels(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    if (font.pointSizeF() > 0)
        return font.pointSizeF() * kPointsToPixels;
    return 16;
}

// The font size a char format sets of its own, in pixels; 0 when it sets none.
double ownFontPixels(const QTextCharFormat& format)
{
    // The pixel size wins where a format holds both. Bounder::fontSize() bounds each of them, so
    // the one not read here does not stay large.
    if (format.hasProperty(QTextFormat::FontPixelSize))
        return format.intProperty(QTextFormat::FontPixelSize);
    if (format.hasProperty(QTextFormat::FontPointSize))
        return format.doubleProperty(QTextFormat::FontPointSize) * kPointsToPixels;
    return 0;
}

// The natural size of a picture of the document, or an empty size when it has none.
QSizeF pictureSize(QTextDocument* document, const QTextImageFormat& format)
{
    // A null image falls through to the pixmap, and a resource that gives neither leads to the
    // empty size at the end, which callers have to expect.
    const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (picture.canConvert<QImage>()) {
        const QImage image = picture.value<QImage>();
        if (!image.isNull())
            return image.size();
    }
    if (picture.canConvert<QPixmap>()) {
        const QPixmap pixmap = picture.value<QPixmap>();
        if (!pixmap.isNull())
            return pixmap.size();
    }
    return QSizeF();
}

// A picture's width and height as Qt lays it out from the sides written: a side not written
// follows the other one in the picture's proportions. Zero for a side Qt takes from the picture.
QSizeF writtenPictureSize(QTextDocument* document, const QTextImageFormat& format)
{
    const double width = format.hasProperty(QTextFormat::ImageWidth) ? format.width() : 0;
    const double height = format.hasProperty(QTextFormat::ImageHeight) ? format.height() : 0;
    // Both sides written, or neither, need no proportions and so no look at the picture itself. A
    // negative side counts as not written and becomes 0.
    if ((width > 0) == (height > 0))
        return QSizeF(qMax(0.0, width), qMax(0.0, height));
    // A width of 9000 on a picture of 300 by 100 makes it 3000 high, so a side that the markup
    // never mentions can be the one that is too long. A picture without a size counts as square.
    QSizeF natural = pictureSize(document, format);
    if (natural.isEmpty())
        natural = QSizeF(1, 1);
    return width > 0 ? QSizeF(width, width * natural.height() / natural.width())
                     : QSizeF(height * natural.width() / natural.height(), height);
}

// Bounds the numbers of formats to a cap and says which it bounded.
class Bounder
{
public:
    Bounder(QTextDocument* document, double cap, Findings* findings)
        : document(document)
        , cap(cap)
        , findings(findings)
    {
    }

    // Cells go through here as well as text, as the format of a table cell is a character format
    // with paddings and borders added. Properties that a format lacks are skipped and not created,
    // so an unchanged format still compares equal to the one it was copied from.
    void charFormat(QTextCharFormat* format, double blockFont) const
    {
        // This comes before the size is read below, so that letter spacing in percent is weighed
        // against the font as it will be drawn.
        fontSize(format);
        const double font = ownFontPixels(*format) > 0 ? ownFontPixels(*format) : blockFont;
        if (format->hasProperty(QTextFormat::FontLetterSpacing)) {
            // A format without a spacing type gives 0 here, which is QFont::PercentageSpacing, and
            // is bounded as a share.
            if (format->intProperty(QTextFormat::FontLetterSpacingType) == QFont::AbsoluteSpacing)
                length(format, QTextFormat::FontLetterSpacing, LetterSpacing);
            else
                percent(format, QTextFormat::FontLetterSpacing, LetterSpacingPercent, font);
        }
        length(format, QTextFormat::FontWordSpacing, WordSpacing);
        // The width lies inside a pen and not in a property of its own, so the pen is taken out,
        // changed and put back whole.
        if (format->hasProperty(QTextFormat::TextOutline)) {
            QPen pen = format->textOutline();
            if (pen.widthF() > cap) {
                findings->note(OutlineWidth, pen.widthF(), cap);
                pen.setWidthF(cap);
                format->setTextOutline(pen);
            }
        }
        for (int side : {QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding,
                         QTextFormat::TableCellLeftPadding, QTextFormat::TableCellRightPadding})
            length(format, side, CellPadding);
        for (int side : {QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder,
                         QTextFormat::TableCellLeftBorder, QTextFormat::TableCellRightBorder})
            length(format, side, Border);
        // Comes last because picture() builds its image format from this one and puts it in its
        // place: what was bounded above is carried over.
        if (format->isImageFormat())
            picture(format);
    }

    void blockFormat(QTextBlockFormat* format, double blockFont) const
    {
        for (int side : {QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin, QTextFormat::BlockLeftMargin,
                         QTextFormat::BlockRightMargin})
            length(format, side, Margin);
        length(format, QTextFormat::TextIndent, Indent);
        levels(format, QTextFormat::BlockIndent);
        if (format->hasProperty(QTextFormat::LineHeight)) {
            // A proportional height is a share of the font's line, while the other types are
            // lengths in pixels, so one cap needs two ways of applying it.
            if (format->intProperty(QTextFormat::LineHeightType) == QTextBlockFormat::ProportionalHeight)
                percent(format, QTextFormat::LineHeight, LineHeightPercent, blockFont * kLineToFont);
            else
                length(format, QTextFormat::LineHeight, LineHeight);
        }
        textLength(format, QTextFormat::BlockTrailingHorizontalRulerWidth, RuleWidth);
    }

    void listFormat(QTextListFormat* format) const { levels(format, QTextFormat::ListIndent); }

    void frameFormat(QTextFrameFormat* format) const
    {
        // Serves plain frames and tables alike: a table's format is a frame format with more
        // properties, and those that a plain frame lacks are skipped.
        length(format, QTextFormat::FrameBorder, Border);
        for (int side : {QTextFormat::FrameMargin, QTextFormat::FrameTopMargin, QTextFormat::FrameBottomMargin,
                         QTextFormat::FrameLeftMargin, QTextFormat::FrameRightMargin})
            length(format, side, Margin);
        length(format, QTextFormat::FramePadding, Padding);
        textLength(format, QTextFormat::FrameWidth, TableWidth);
        textLength(format, QTextFormat::FrameHeight, TableHeight);
        length(format, QTextFormat::TableCellSpacing, CellSpacing);
        length(format, QTextFormat::TableCellPadding, CellPadding);
        // The widths of the columns share one property, so they are bounded as a list and written
        // back only if one of them changed.
        if (format->hasProperty(QTextFormat::TableColumnWidthConstraints)) {
            QList<QTextLength> widths = format->lengthVectorProperty(QTextFormat::TableColumnWidthConstraints);
            bool changed = false;
            // bounded() must stand before the "or": the other way round, the first width changed
            // would keep the rest from being bounded.
            for (QTextLength& width : widths)
                changed = bounded(&width, ColumnWidth) || changed;
            if (changed)
                format->setProperty(QTextFormat::TableColumnWidthConstraints, widths);
        }
    }

    // The largest font in pixels that the format sets, once bounded; 0 when it sets none.
    double boundedFont(const QTextCharFormat& format) const { return qMin(ownFontPixels(format), cap); }

private:
    void fontSize(QTextCharFormat* format) const
    {
        if (format->hasProperty(QTextFormat::FontPixelSize)) {
            const int size = format->intProperty(QTextFormat::FontPixelSize);
            if (size > cap) {
                findings->note(FontSize, size, cap);
                format->setProperty(QTextFormat::FontPixelSize, int(cap));
            }
        }
        // Points are compared in pixels but written back in points: a cap of 1000 pixels becomes
        // 750 points. It is rounded down so that the size does not pass the cap again.
        if (format->hasProperty(QTextFormat::FontPointSize)) {
            const double size = format->doubleProperty(QTextFormat::FontPointSize);
            if (size * kPointsToPixels > cap) {
                findings->note(FontSizePoints, size, std::floor(cap / kPointsToPixels));
                format->setProperty(QTextFormat::FontPointSize, std::floor(cap / kPointsToPixels));
            }
        }
    }

    // A length either way from zero.
    void length(QTextFormat* format, int property, Kind kind) const
    {
        if (!format->hasProperty(property))
            return;
        const QVariant value = format->property(property);
        const double written = value.toDouble();
        if (std::abs(written) <= cap)
            return;
        const double drawn = std::copysign(cap, written);
        findings->note(kind, written, drawn);
        // The value goes back in the type it had, as QTextFormat's getters for whole numbers
        // return 0 for a property held in another type.
        if (value.typeId() == QMetaType::Int)
            format->setProperty(property, int(drawn));
        else
            format->setProperty(property, drawn);
    }

    // A share of a size (a line's height, a letter's advance): at most what takes the size to
    // the cap, and never less than the whole size.
    void percent(QTextFormat* format, int property, Kind kind, double size) const
    {
        const double written = format->doubleProperty(property);
        // For a font of 20 pixels the line is 30, and a cap of 3000 allows 100 x 3000 / 30 =
        // 10000%. A size above the cap would give less than 100%, and the lower bound then keeps
        // the plain size. Sizes below 1 count as 1, so nothing divides by zero.
        const double most = qMax(100.0, std::floor(100 * cap / qMax(1.0, size)));
        if (written <= most)
            return;
        findings->note(kind, written, most);
        format->setProperty(property, most);
    }

    // Steps of the document's indent width.
    void levels(QTextFormat* format, int property) const
    {
        if (!format->hasProperty(property))
            return;
        const int written = format->intProperty(property);
        // The cap in pixels becomes whole steps: with an indent width of 40, a cap of 1000 allows
        // 25 levels either way, and one below 40 allows none. An indent width below 1 counts as 1
        // in the division.
        const int most = int(cap / qMax<qreal>(1, document->indentWidth()));
        if (std::abs(written) <= most)
            return;
        findings->note(IndentLevel, written, written < 0 ? -most : most);
        format->setProperty(property, written < 0 ? -most : most);
    }

    void textLength(QTextFormat* format, int property, Kind kind) const
    {
        if (!format->hasProperty(property))
            return;
        QTextLength value = format->lengthProperty(property);
        if (bounded(&value, kind))
            format->setProperty(property, value);
    }

    // A fixed length within the cap, a share of the page within the page.
    bool bounded(QTextLength* length, Kind kind) const
    {
        // The raw value is in pixels for a fixed length and in percent for a share, so the type
        // decides what it is compared with. A variable length is left as it is. The result tells
        // the caller whether the property has to be written back.
        const double written = length->rawValue();
        if (length->type() == QTextLength::FixedLength && std::abs(written) > cap) {
            findings->note(kind, written, std::copysign(cap, written));
            *length = QTextLength(QTextLength::FixedLength, std::copysign(cap, written));
            return true;
        }
        if (length->type() == QTextLength::PercentageLength && written > 100) {
            findings->note(WidthPercent, written, 100);
            *length = QTextLength(QTextLength::PercentageLength, 100);
            return true;
        }
        return false;
    }

    // Both sides within the cap, in the proportions Qt gives the picture.
    void picture(QTextCharFormat* format) const
    {
        QTextImageFormat image = format->toImageFormat();
        const QSizeF size = writtenPictureSize(document, image);
        const double longest = qMax(size.width(), size.height());
        // A picture with neither side written measures 0 by 0 and returns here: its own size is
        // not bounded by this class.
        if (longest <= cap)
            return;
        // One scale for both sides keeps the proportions: 8000 by 2000 under a cap of 4000 becomes
        // 4000 by 1000. Both sides are written out even if the markup gave one, but the findings
        // name just those past the cap.
        const double scale = cap / longest;
        if (size.width() > cap)
            findings->note(PictureWidth, size.width(), qMax(1.0, std::floor(size.width() * scale)));
        if (size.height() > cap)
            findings->note(PictureHeight, size.height(), qMax(1.0, std::floor(size.height() * scale)));
        // A side of no pixel would be taken from the picture again.
        if (size.width() > 0)
            image.setWidth(qMax(1.0, std::floor(size.width() * scale)));
        if (size.height() > 0)
            image.setHeight(qMax(1.0, std::floor(size.height() * scale)));
        *format = image;
    }

    QTextDocument* document;
    double cap;
    // Belongs to the caller and must outlive the bounder. The methods are const but write here.
    Findings* findings;
};

// The lengths of a document, each counted as often as the layout may lay it out, for the cap
// that keeps them together within the page Qt lays a text out in.
class Extent
{
public:
    explicit Extent(QTextDocument* document)
        : document(document)
    {
    }

    // A negative length counts by its size, so that a large negative margin does not make room for
    // a large positive one.
    void addLength(double value, double times)
    {
        if (value != 0 && times > 0)
            lengths.append({std::abs(value), times});
    }

    void addPicture(double height)
    {
        if (height > 0)
            pictures.append(height);
    }

    // A paragraph of the characters, in the largest font its text or its own format sets (0
    // when none), at the line height it asks for.
    void addLines(double characters, double font, int type, double value)
    {
        lines.append({characters, font, type, value});
    }

    // What the lengths add to the height of the text under the cap.
    double at(double cap) const
    {
        // No term shrinks as the cap grows, which the halving in largestCap() relies on; a new
        // term has to keep to that.
        double total = 0;
        for (const auto& [value, times] : lengths)
            total += times * qMin(value, cap);
        for (double height : pictures)
            total += qMin(height, cap);
        for (const Lines& paragraph : lines) {
            // Text counts for what its lines add to an ordinary one of 24 pixels. Ten characters
            // in a font of 100 pixels have lines of 150 and add 10 x (150 - 24) = 1260, while text
            // of ordinary size adds nothing however long it is.
            const double line = lineHeight(paragraph, cap);
            if (line > kOrdinaryLine)
                total += paragraph.characters * (line - kOrdinaryLine);
        }
        return total;
    }

private:
    struct Lines
    {
        double characters;
        double font;
        int type;
        double value;
    };

    // The tallest line of the paragraph under the cap: each character may take a line.
    double lineHeight(const Lines& paragraph, double cap) const
    {
        // The types of line height below must match what Bounder::blockFormat() does to them, or
        // the cap would be chosen for a text other than the one drawn. The font is capped first,
        // as the bounder does with it.
        const double font = kLineToFont * qMin(paragraph.font > 0 ? paragraph.font : defaultFont(), cap);
        const double value = paragraph.value;
        switch (paragraph.type) {
        case QTextBlockFormat::ProportionalHeight:
            // Limited by the font as well as the cap, as percent() never takes a line below its
            // full font size.
            return qMin(font * value / 100, qMax(font, cap));
        case QTextBlockFormat::FixedHeight:
            // A fixed height ignores the font, a minimum height gives way to a taller font, and a
            // line distance is added to the font's line.
            return qMin(std::abs(value), cap);
        case QTextBlockFormat::MinimumHeight:
            return qMax(qMin(std::abs(value), cap), font);
        case QTextBlockFormat::LineDistanceHeight:
            return font + qMin(std::abs(value), cap);
        default:
            return font;
        }
    }

    double defaultFont() const { return fontPixels(document->defaultFont()); }

    QTextDocument* document;
    QList<QPair<double, double>> lengths;
    QList<double> pictures;
    QList<Lines> lines;
};

// Names a cell by its place, to be looked up again when it is needed. Places stay valid from
// collecting to bounding because only formats change in between.
struct CellPlace
{
    QTextTable* table;
    int row;
    int column;
};

// The frames of the document below its root, and the cells of its tables that start where
// they are, without recursion: a broken text may nest thousands.
void collectFrames(QTextDocument* document, QList<QTextFrame*>* frames, QList<CellPlace>* cells)
{
    QList<QTextFrame*> pending = document->rootFrame()->childFrames();
    while (!pending.isEmpty()) {
        // Taking from the end visits the frames out of document order, which does no harm here:
        // the callers sum over them or bound each by itself.
        QTextFrame* frame = pending.takeLast();
        frames->append(frame);
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    // cellAt() gives the same cell for every place it spans. A cell that starts at
                    // column 0 and spans two columns comes up again at column 1, where its own
                    // column does not match, so it is listed once.
                    if (cell.row() == row && cell.column() == column)
                        cells->append({table, row, column});
                }
            }
        }
        pending += frame->childFrames();
    }
}

// A paragraph's largest font in pixels, its own format's and its text's, once bounded.
double blockFont(const QTextBlock& block, const Bounder& bounder)
{
    // An empty paragraph has no fragments, and its height comes from the format of the paragraph
    // itself. The result is 0 when neither sets a size, and callers then fall back on the default
    // font.
    double font = bounder.boundedFont(block.charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it)
        font = qMax(font, bounder.boundedFont(it.fragment().charFormat()));
    return font;
}

// Measures first and changes afterwards: the cap depends on the whole document, so no format can
// be rewritten before the last length is counted.
double boundedLengths(QTextDocument* document, Findings* findings)
{
    QList<QTextFrame*> frames;
    QList<CellPlace> cells;
    collectFrames(document, &frames, &cells);
    const double highest = KNTextBounds::maximumLength;
    Findings dry;
    // Serves for measuring alone, with the highest cap, and its findings are never logged.
    // Extent::at() lowers the fonts further for each cap tried.
    const Bounder first(document, highest, &dry);

    Extent extent(document);
    // Only what adds to the height of the text is counted. Left and right margins, indents, widths
    // and spacing within lines do not influence the cap, but are bounded by it afterwards.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        extent.addLength(format.topMargin(), 1);
        extent.addLength(format.bottomMargin(), 1);
        const int type = format.hasProperty(QTextFormat::LineHeight) ? format.lineHeightType()
                                                                         : QTextBlockFormat::SingleHeight;
        // The length of a block includes the mark that ends it, so an empty paragraph still counts
        // as one character and its line is measured.
        extent.addLines(block.length(), blockFont(block, first), type, format.lineHeight());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat fragment = it.fragment().charFormat();
            if (fragment.isImageFormat())
                extent.addPicture(writtenPictureSize(document, fragment.toImageFormat()).height()
                                  * it.fragment().length());
        }
    }
    for (QTextFrame* frame : frames) {
        const QTextFrameFormat format = frame->frameFormat();
        extent.addLength(format.topMargin(), 1);
        extent.addLength(format.bottomMargin(), 1);
        // Padding and border count twice, for the top and the bottom of the frame.
        extent.addLength(format.padding(), 2);
        extent.addLength(format.border(), 2);
        if (format.height().type() == QTextLength::FixedLength)
            extent.addLength(format.height().rawValue(), 1);
        if (const auto* table = qobject_cast<QTextTable*>(frame)) {
            const QTextTableFormat tableFormat = table->format();
            const double rows = table->rows();
            // A table's numbers repeat with its rows: three rows have four gaps of cell spacing,
            // and six paddings and six borders. A modest number in a long table can therefore
            // weigh more than a huge one used once.
            extent.addLength(tableFormat.cellSpacing(), rows + 1);
            extent.addLength(tableFormat.cellPadding(), 2 * rows);
            extent.addLength(tableFormat.border(), 2 * rows);
        }
    }
    for (const CellPlace& place : cells) {
        const QTextTableCellFormat format = place.table->cellAt(place.row, place.column).format().toTableCellFormat();
        for (int side : {QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding,
                         QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder}) {
            // A side set on a single cell is counted once for that cell, on top of the padding and
            // border that its table gives to each row.
            if (format.hasProperty(side))
                extent.addLength(format.doubleProperty(side), 1);
        }
    }
    const double cap = largestCap(highest, KNTextBounds::maximumExtent, [&extent](double c) { return extent.at(c); });

    // Nothing of the text moves: only formats change, and none of them where no number does.
    const Bounder bounder(document, cap, findings);
    // Comes before the loops below, which fall back on the default font for text that sets no size
    // and need the bounded one.
    QFont font = document->defaultFont();
    if (fontPixels(font) > cap) {
        findings->note(FontSize, fontPixels(font), cap);
        font.setPixelSize(int(cap));
        document->setDefaultFont(font);
    }
    QTextCursor cursor(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // The largest font of the paragraph with the final cap applied, taken before any fragment
        // is rewritten, so that shares of the line height are bounded against what will be drawn.
        const double font = blockFont(block, bounder);
        const double lineFont = font > 0 ? font : fontPixels(document->defaultFont());
        QTextBlockFormat format = block.blockFormat();
        bounder.blockFormat(&format, lineFont);
        if (format != block.blockFormat()) {
            cursor.setPosition(block.position());
            cursor.setBlockFormat(format);
        }
        QTextCharFormat own = block.charFormat();
        bounder.charFormat(&own, lineFont);
        if (own != block.charFormat()) {
            cursor.setPosition(block.position());
            cursor.setBlockCharFormat(own);
        }
        // The fragments are gathered before any is changed, as giving a range a new format can
        // split or join fragments while the loop still walks them.
        QList<QPair<QPair<int, int>, QTextCharFormat>> changed;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            bounder.charFormat(&format, lineFont);
            if (format != fragment.charFormat())
                changed.append({{fragment.position(), fragment.length()}, format});
        }
        for (const auto& [range, format] : changed) {
            cursor.setPosition(range.first);
            cursor.setPosition(range.first + range.second, QTextCursor::KeepAnchor);
            // Replaces the whole format of the range, which loses nothing because the new format
            // is a bounded copy of the old one.
            cursor.setCharFormat(format);
        }
        // A list comes up once for each of its items. From the second item on its format is
        // already bounded and compares equal, so it is set and noted once.
        if (QTextList* list = block.textList()) {
            QTextListFormat format = list->format();
            bounder.listFormat(&format);
            if (format != list->format())
                list->setFormat(format);
        }
    }
    for (QTextFrame* frame : frames) {
        // A table is bounded through its table format, which holds its spacing and column widths
        // and is the one that setFormat() takes.
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            bounder.frameFormat(&format);
            if (format != table->format())
                table->setFormat(format);
        } else {
            QTextFrameFormat format = frame->frameFormat();
            bounder.frameFormat(&format);
            if (format != frame->frameFormat())
                frame->setFrameFormat(format);
        }
    }
    for (const CellPlace& place : cells) {
        QTextTableCell cell = place.table->cellAt(place.row, place.column);
        QTextCharFormat format = cell.format();
        // A cell's format covers no text of its own here, so a share in it is weighed against the
        // default font.
        bounder.charFormat(&format, fontPixels(document->defaultFont()));
        if (format != cell.format())
            cell.setFormat(format);
    }
    return cap;
}

} // namespace

// The order matters: Qt builds the grid while it reads, so spans have to be lowered in the markup,
// while lengths can wait for the formats of the finished document.
void KNTextBounds::read(QTextDocument* document, const QString& html, const QString& owner)
{
    document->setHtml(markup(html, owner));
    limit(document, owner);
}

QString KNTextBounds::markup(const QString& html, const QString& owner)
{
    if (!mayHoldSpans(html))
        return html;
    const Grids grids(html);
    // The sum over all tables decides and not the size of one span: a large span in a small table
    // passes if the cells it adds stay within the allowance.
    if (grids.spanned(grids.largestSpan) <= maximumSpannedCells)
        return html;
    // One cap serves the whole text, so spans that were equal stay equal and cells that lined up
    // under each other still do so more often than with a cap for each cell.
    const double cap = largestCap(grids.largestSpan, maximumSpannedCells, [&grids](double c) { return grids.spanned(c); });

    Findings findings;
    QList<QPair<Written, QString>> edits;
    for (const SpannedCell& cell : grids.cellList) {
        if (cell.columns > cap) {
            findings.note(ColumnSpan, cell.columns, cap);
            // The place cut starts where the text before the attribute ended, so the space between
            // them goes too and the new text brings its own. The cap is printed as a whole number,
            // as a large double could come out with an exponent.
            edits.append({cell.columnsWritten, QStringLiteral(" colspan=%1").arg(qint64(cap))});
        }
        if (cell.rows > cap) {
            findings.note(RowSpan, cell.rows, cap);
            edits.append({cell.rowsWritten, QStringLiteral(" rowspan=%1").arg(qint64(cap))});
        }
    }
    // The cells are in the order of the markup, but one with its row span written before its
    // column span adds its edits the other way round. The copying below needs the places to
    // ascend.
    std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return a.first.start < b.first.start; });
    QString bounded;
    qsizetype from = 0;
    // Copies the unchanged stretches out of the original text, so the places found while reading
    // stay valid however the length of the result changes.
    for (const auto& [written, text] : edits) {
        bounded += QStringView(html).mid(from, written.start - from);
        bounded += text;
        from = written.end;
    }
    bounded += QStringView(html).mid(from);
    // The key uses the text as written, so the same markup read again for the same owner gives no
    // second warning.
    findings.log(owner, qHash(html));
    return bounded;
}

bool KNTextBounds::limit(QTextDocument* document, const QString& owner)
{
    // Tables flattened first leave fewer lengths to bound.
    const bool flattened = KNTableDepthGuard::limit(document, owner);
    // Both settings are restored below: these changes are part of reading the text, so they should
    // neither be undone step by step nor mark the document as modified. Switching undo off also
    // drops the history it held so far.
    const bool undo = document->isUndoRedoEnabled();
    const bool modified = document->isModified();
    document->setUndoRedoEnabled(false);
    Findings findings;
    boundedLengths(document, &findings);
    document->setUndoRedoEnabled(undo);
    document->setModified(modified);
    // The plain text stands for the document in the key, as its markup is not at hand here. It is
    // built only when there is something to log.
    if (!findings.isEmpty())
        findings.log(owner, qHash(document->toPlainText()));
    return flattened || !findings.isEmpty();
}

// Counts the spans as written, with no cap applied, so the result may exceed what markup() would
// let through.
double KNTextBounds::spannedCells(const QString& html)
{
    if (!mayHoldSpans(html))
        return 0;
    const Grids grids(html);
    return grids.spanned(grids.largestSpan);
}

bool KNTextBounds::firstReport(const QString& owner, const QString& kind, size_t text)
{
    // The oldest key is dropped for each new one past 512, so memory stays bounded in a long run;
    // a report forgotten that way can be logged again.
    constexpr int remembered = 512;
    static QMutex mutex;
    static QSet<QString> reported;
    static QQueue<QString> order;
    // The line breaks keep the parts apart, so that an owner ending in the letters that start a
    // kind does not share a key with another owner.
    const QString key = owner + QLatin1Char('\n') + kind + QLatin1Char('\n') + QString::number(text);
    // Guards the set and the queue together, as they must hold the same keys: the set answers the
    // question and the queue remembers the order.
    const QMutexLocker locker(&mutex);
    if (reported.contains(key))
        return false;
    if (order.size() == remembered)
        reported.remove(order.dequeue());
    reported.insert(key);
    order.enqueue(key);
    return true;
}

QString KNTextBounds::ownerName(const QString& owner)
{
    // Meant for messages: the keys of reports use the owner as given, so they do not depend on the
    // language of the translation.
    return owner.isEmpty() ? QCoreApplication::translate("KNTextBounds", "A text") : owner;
}
