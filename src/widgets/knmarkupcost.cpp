#include "knmarkupcost.h"

#include "kntextbounds.h"

#include <QHash>
#include <QList>
#include <QStringView>

namespace {

// Milliseconds per unit of each shape, the largest that the worst texts of it took (Qt 6.4,
// release build, best of several runs, times two or more).
constexpr double kPerCharacter = 1.5e-3;
// A run of a paragraph's block times the block's length.
constexpr double kPerRunAndCharacter = 1.5e-5;
// List items and markdown's table cells, with the square of their number: each item is added
// to the whole list, and the markdown reader adds each cell to the whole table.
constexpr double kPerItemSquared = 4e-5;
// An HTML table cell, laid out with its text when the paste is written out.
constexpr double kPerCell = 0.1;
// A cell that the spans of an HTML table add to the grid Qt builds as it reads it.
constexpr double kPerSpannedCell = 5e-3;
// A line of HTML: a block, a line break or a line end, which may be kept as a line.
constexpr double kPerLine = 0.04;
// Pictures, with the square of their number.
constexpr double kPerPictureSquared = 5e-4;
// The open tags at each tag, summed.
constexpr double kPerOpenTag = 4e-5;
// The same, added under a style sheet of one rule (a text item's), which Qt matches at every tag.
constexpr double kPerOpenTagStyled = 2.4e-4;

// The weight of a character in the runs that the markdown reader makes of a paragraph: a mark
// may end the run before it and be one, and a mark of an autolink makes a link of three.
int runWeight(QChar c)
{
    switch (c.unicode()) {
    case '*':
    case '_':
    case '~':
    case '`':
    case '\\':
    case '[':
    case ']':
    case '(':
    case ')':
    case '!':
    case '<':
    case '>':
    case '&':
    case '|':
        return 2;
    case '@':
    case ':':
        return 4;
    default:
        return 0;
    }
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isBlank(QStringView line)
{
    for (QChar c : line) {
        if (!isSpace(c))
            return false;
    }
    return true;
}

// A line's content after its quote marks, and the columns it is indented by after them.
QStringView bodyOf(QStringView line, int* indent)
{
    qsizetype pos = 0;
    for (;;) {
        *indent = 0;
        for (; pos < line.size() && isSpace(line.at(pos)); ++pos)
            *indent += line.at(pos) == QLatin1Char('\t') ? 4 : 1;
        if (pos < line.size() && line.at(pos) == QLatin1Char('>')) {
            ++pos;
            continue;
        }
        return line.mid(pos);
    }
}

// The text after a list marker at the body's start ("* ", "- ", "+ ", "1. ", "2) "), when it
// has some: a marker without text does not break a paragraph. `number` is the ordered one's,
// `length` the marker's.
bool hasListMarker(QStringView body, bool* ordered, qint64* number, qsizetype* length = nullptr)
{
    qsizetype pos = 0;
    *ordered = false;
    *number = 0;
    if (!body.isEmpty() && (body.at(0) == QLatin1Char('*') || body.at(0) == QLatin1Char('-') || body.at(0) == QLatin1Char('+'))) {
        pos = 1;
    } else {
        for (; pos < body.size() && pos < 9 && body.at(pos).isDigit() && body.at(pos).unicode() < 128; ++pos)
            *number = *number * 10 + (body.at(pos).unicode() - '0');
        if (pos == 0 || pos >= body.size() || (body.at(pos) != QLatin1Char('.') && body.at(pos) != QLatin1Char(')')))
            return false;
        ++pos;
        *ordered = true;
    }
    if (length)
        *length = pos;
    return pos < body.size() && isSpace(body.at(pos)) && !isBlank(body.mid(pos));
}

// The lists that a line opens one within another ("1. 1. 1. a", "- > - a"): each is a list
// of its own, nested in the one before.
qsizetype chainedLists(QStringView body)
{
    qsizetype lists = 0;
    bool ordered = false;
    qint64 number = 0;
    qsizetype length = 0;
    int indent = 0;
    while (hasListMarker(body, &ordered, &number, &length)) {
        ++lists;
        body = bodyOf(body.mid(length), &indent);
    }
    return lists;
}

bool isHeading(QStringView body)
{
    qsizetype marks = 0;
    for (; marks < body.size() && body.at(marks) == QLatin1Char('#'); ++marks) {
    }
    return marks >= 1 && marks <= 6 && (marks == body.size() || isSpace(body.at(marks)));
}

// The cells of a table row, counted as the reader splits them; -1 when the row holds marks that
// may hide a bar from it (an escape, a code span), or more cells than it makes a table of.
int cellCount(QStringView body)
{
    body = body.trimmed();
    if (body.contains(QLatin1Char('\\')) || body.contains(QLatin1Char('`')))
        return -1;
    if (body.startsWith(QLatin1Char('|')))
        body = body.mid(1);
    if (body.endsWith(QLatin1Char('|')))
        body.chop(1);
    const int cells = int(body.count(QLatin1Char('|'))) + 1;
    return cells <= 128 ? cells : -1;
}

bool isDelimiterRow(QStringView body)
{
    bool dash = false;
    bool bar = false;
    for (QChar c : body) {
        if (c == QLatin1Char('-'))
            dash = true;
        else if (c == QLatin1Char('|'))
            bar = true;
        else if (c != QLatin1Char(':') && !isSpace(c))
            return false;
    }
    return dash && bar;
}

// Pictures, list items, cells, lines and the open tags at each tag, as the HTML reader nests
// them. Markdown's own HTML goes through the same reader. A closing tag closes the nearest open
// one of its name and every tag opened after it, as the reader does, however far down it is;
// one whose name is not open closes nothing.
double htmlCost(QStringView text, KNMarkupCost::Reading reading, qsizetype* pictures, qsizetype* items)
{
    static const QStringList kVoid{"area", "base", "br", "col", "embed", "hr", "img", "input",
                                   "link", "meta", "param", "source", "track", "wbr"};
    // Blocks and line breaks. A list item is a block too, weighed as an item.
    static const QStringList kLines{"br", "hr", "p", "div", "dt", "dd", "h1", "h2", "h3", "h4", "h5",
                                    "h6", "blockquote", "pre", "address", "center"};
    // A tag of these closes an open one of its name just before it, as the reader does.
    static const QStringList kSiblings{"p", "li", "td", "th", "tr", "dt", "dd", "option"};
    QList<QString> open;
    // Where each name stands in the open tags, the nearest last, so that a closing tag finds its
    // own at once: searched down the open tags, a text of many tags that close nothing would
    // cost the estimate the square of its tags.
    QHash<QString, QList<qsizetype>> openAt;
    const auto closeFrom = [&](qsizetype index) {
        while (open.size() > index)
            openAt[open.takeLast()].removeLast();
    };
    double nesting = 0;
    qsizetype cells = 0;
    qsizetype lines = 0;
    for (qsizetype i = text.indexOf(QLatin1Char('<')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('<'), i + 1)) {
        qsizetype pos = i + 1;
        const bool closing = text.at(pos) == QLatin1Char('/');
        if (closing)
            ++pos;
        const qsizetype start = pos;
        for (; pos < text.size() && pos - start < 16 && (text.at(pos).isLetterOrNumber() || text.at(pos) == QLatin1Char('-'));
             ++pos) {
        }
        if (pos == start || !text.at(start).isLetter())
            continue;
        const QString name = text.mid(start, pos - start).toString().toLower();
        if (closing) {
            const auto at = openAt.constFind(name);
            if (at != openAt.constEnd() && !at->isEmpty())
                closeFrom(at->constLast());
            continue;
        }
        if (kLines.contains(name))
            ++lines;
        if (name == QLatin1String("li"))
            ++*items;
        else if (name == QLatin1String("td") || name == QLatin1String("th"))
            ++cells;
        if (kVoid.contains(name)) {
            if (name == QLatin1String("img"))
                ++*pictures;
            continue;
        }
        if (!open.isEmpty() && open.constLast() == name && kSiblings.contains(name))
            closeFrom(open.size() - 1);
        openAt[name].append(open.size());
        open.append(name);
        nesting += double(open.size());
    }
    const double perOpenTag = reading == KNMarkupCost::Styled ? kPerOpenTag + kPerOpenTagStyled : kPerOpenTag;
    return perOpenTag * nesting + kPerCell * double(cells) + kPerLine * double(lines);
}

double markdownCost(QStringView text, qsizetype* pictures, qsizetype* items)
{
    enum class Block { Paragraph, Bullet, Ordered, Table };
    double runsTimesLength = 0;
    double weight = 0;
    qsizetype length = 0;
    int lines = 0;
    Block block = Block::Paragraph;
    int orderedIndent = 0;
    int headerCells = -1;
    const auto endBlock = [&]() {
        runsTimesLength += weight * double(length);
        weight = 0;
        length = 0;
        lines = 0;
        block = Block::Paragraph;
    };
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype to = text.indexOf(QLatin1Char('\n'), from);
        if (to < 0)
            to = text.size();
        const QStringView line = text.mid(from, to - from);
        from = to + 1;
        if (isBlank(line)) {
            endBlock();
            continue;
        }
        int indent = 0;
        const QStringView body = bodyOf(line, &indent);
        bool ordered = false;
        qint64 number = 0;
        const bool marker = indent <= 3 && hasListMarker(body, &ordered, &number);
        const bool heading = indent <= 3 && isHeading(body);
        const qsizetype bars = line.count(QLatin1Char('|'));
        // Where the reader surely begins a block of its own, so that the runs before it are not
        // laid out again with this line's. Anything less certain stays in the block.
        Block starts = Block::Paragraph;
        bool split = false;
        if (block == Block::Table) {
            split = true;
            starts = bars > 0 ? Block::Table : Block::Paragraph;
        } else if (heading) {
            split = true;
        } else if (marker && !ordered) {
            split = true;
            starts = Block::Bullet;
        } else if (marker && (number == 1 || (block == Block::Ordered && indent <= orderedIndent))) {
            split = true;
            starts = Block::Ordered;
        } else if (lines == 1 && headerCells > 0 && isDelimiterRow(body) && cellCount(body) == headerCells) {
            split = true;
            starts = Block::Table;
        }
        if (split)
            endBlock();
        block = starts;
        if (starts == Block::Ordered && split)
            orderedIndent = indent;
        if (lines == 0)
            headerCells = bars > 0 && indent <= 3 ? cellCount(body) : -1;
        *items += bars + chainedLists(body);
        // Not a Latin-1 needle: Qt 6.4 counts one in a shorter view as -1.
        *pictures += line.count(u"![");
        for (QChar c : line)
            weight += runWeight(c);
        weight += 2;
        length += line.size() + 1;
        ++lines;
        if (heading)
            endBlock();
    }
    endBlock();
    return kPerRunAndCharacter * runsTimesLength;
}

} // namespace

double KNMarkupCost::estimate(const QString& markup, Qt::TextFormat format, Reading reading)
{
    qsizetype pictures = 0;
    qsizetype items = 0;
    double cost = kPerCharacter * double(markup.size()) + htmlCost(markup, reading, &pictures, &items);
    // Markdown's line ends are weighed with its paragraphs' runs. HTML keeps them as lines in
    // `<pre>` and under styles that keep white space, so each one weighs as a line.
    if (format == Qt::MarkdownText)
        cost += markdownCost(markup, &pictures, &items);
    else
        cost += kPerLine * double(markup.count(QLatin1Char('\n')));
    // HTML's spans are bounded before it is read (KNTextBounds): their cells weigh as the bound
    // leaves them. Markdown's HTML is read as written.
    const double spanned = KNTextBounds::spannedCells(markup);
    cost += kPerSpannedCell * (format == Qt::MarkdownText ? spanned : qMin(spanned, KNTextBounds::maximumSpannedCells));
    return cost + kPerItemSquared * double(items) * double(items)
        + kPerPictureSquared * double(pictures) * double(pictures);
}

bool KNMarkupCost::readable(const QString& markup, Qt::TextFormat format, Reading reading)
{
    return estimate(markup, format, reading) <= bound;
}
