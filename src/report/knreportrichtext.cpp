#include "knreportrichtext.h"

#include "knboard.h"
#include "kneditoricon.h"
#include "knhtmltagreader.h"
#include "knimagefragment.h"
#include "knressourcemanager.h"
#include "knstyletagwriter.h"
#include "kntilepackage.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagetile.h"
#include "kntileusage.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>

#include <algorithm>
#include <optional>

namespace {

const QLatin1String kBulletSource("ed_bullet:");
const QLatin1String kIconSource("ed_icon:");
const QLatin1String kSpacerSource("ed_spacer:");
const QLatin1String kBreak("<br>");
// The mark of a drop cap, which the text takes from its editor each time it is read.
const QLatin1String kDropCapMark("DROPCAP");
// The margins of a paragraph of no margins of its own, as the stored text writes them.
const QLatin1String kNoMargins("margin-top:0px;margin-bottom:0px;");

KNTilePackageReportEditor* currentController()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

// Where the lines of a fragment's text start: a line separator, CR LF and LF each end one.
struct LineSpan
{
    qsizetype start;
    qsizetype length;
};

QList<LineSpan> linesOf(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\x{2028}|\r\n|\n"));
    QList<LineSpan> lines;
    qsizetype start = 0;
    for (auto it = lineBreak.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        lines.append({start, match.capturedStart() - start});
        start = match.capturedEnd();
    }
    lines.append({start, text.size() - start});
    return lines;
}

bool startsLine(QChar c)
{
    return c == QChar::LineSeparator || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The block's text with each space that Qt's reader would drop made a no-break space: one at
// a line's start and one before another space. The last of a run between words stays a
// space, where the line may still break.
QString withKeptSpaces(const QString& blockText)
{
    QString out = blockText;
    bool lineStart = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c != QLatin1Char(' ')) {
            lineStart = startsLine(c);
            continue;
        }
        if (lineStart || (i + 1 < out.size() && out.at(i + 1) == QLatin1Char(' ')))
            out[i] = QChar::Nbsp;
    }
    return out;
}

// The text as it reads, never taken for markup when read back; no-break spaces are written as
// their entity, so that the stored text shows them. Qt's reader makes a tab a blank, or
// nothing at a line's start, unless it stands in preformatted text: each run of tabs does.
QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\t')) {
            out += QLatin1String("<span style=\"white-space:pre;\">&#9;");
            while (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\t')) {
                out += QLatin1String("&#9;");
                ++i;
            }
            out += QLatin1String("</span>");
        } else if (c == QLatin1Char('&')) {
            out += QLatin1String("&amp;");
        } else if (c == QLatin1Char('<')) {
            out += QLatin1String("&lt;");
        } else if (c == QLatin1Char('>')) {
            out += QLatin1String("&gt;");
        } else if (c == QChar::Nbsp) {
            out += QLatin1String("&nbsp;");
        } else {
            out += c;
        }
    }
    return out;
}

// Names come from packages and project files and may hold quotes, ampersands and "%1".
QString sourceAttribute(const QLatin1String& kind, const QString& name)
{
    return KNHtmlTagReader::sourceAttribute(kind + name);
}

// The blank written before the icon; empty without one.
QString spacerTag(const KNEditorIcon* icon)
{
    if (icon->spacerWidth() <= 0)
        return QString();
    return QStringLiteral("<img") + sourceAttribute(kSpacerSource, icon->name()) + QStringLiteral(" height=1 width=")
        + QString::number(icon->spacerWidth()) + QLatin1Char('>');
}

// The width and height the picture was given, each only when given.
QString imageSizeAttributes(const QTextImageFormat& image)
{
    QString attributes;
    if (image.width() > 0)
        attributes += QStringLiteral(" width=") + QString::number(image.width(), 'g');
    if (image.height() > 0)
        attributes += QStringLiteral(" height=") + QString::number(image.height(), 'g');
    return attributes;
}

QString iconTag(const QString& name, const QTextImageFormat& image, int flags, const QSize& maximumSize,
                const QString& iconAttributes)
{
    KNTilePackageReportEditor* controller = currentController();
    const KNEditorIcon* icon = controller ? controller->editorIcon(name) : nullptr;
    // An unregistered icon keeps its name; its spacer and sizes are unknown.
    if (!icon)
        return QStringLiteral("<img") + sourceAttribute(kIconSource, name) + iconAttributes + QLatin1Char('>');
    QString tag;
    if (!(flags & DTH_NO_SPACERS))
        tag += spacerTag(icon);
    tag += QStringLiteral("<img") + sourceAttribute(kIconSource, name);
    if (flags & DTH_ICON_ATTRIBUTES) {
        tag += icon->sizeAttributes(QSize(-1, -1));
    } else if (flags & DTH_ICON_IMAGE_SIZE) {
        tag += imageSizeAttributes(image);
    } else if (flags & DTH_ICON_MAX_WIDTH) {
        const int width = icon->fragment() ? icon->fragment()->displayedSize().width() : 0;
        tag += QStringLiteral(" width=%1").arg(std::min(width, maximumSize.width()));
    }
    return tag + iconAttributes + QLatin1Char('>');
}

// Any other picture the text names (a package's picture or file, a composition, a built-in
// one) as it was written: its name and the size it was given.
QString pictureTag(const QTextImageFormat& image)
{
    return QStringLiteral("<img") + KNHtmlTagReader::sourceAttribute(image.name()) + imageSizeAttributes(image)
           + QLatin1Char('>');
}

// The icon's tag with its sizes in place of those it had, right after its source. The rest
// of the tag keeps its bytes; a blank is kept or put only where two words would run together.
QString resizedIconTag(const QString& html, const KNHtmlTagReader& tag, const KNHtmlTagReader::Attribute* source,
                       const QString& size)
{
    // Where a word ends without a blank: Qt reads "/>" as the tag's end, not as a value.
    const auto endsWord = [](QStringView rest) {
        return rest.isEmpty() || rest.front().isSpace() || rest.startsWith(QLatin1Char('>'))
            || rest.startsWith(QLatin1String("/>"));
    };
    QString out;
    qsizetype from = tag.tagStart();
    qsizetype sizeAt = -1;
    for (const KNHtmlTagReader::Attribute& attribute : tag.attributes()) {
        if (&attribute == source) {
            out += QStringView(html).mid(from, attribute.end - from);
            from = attribute.end;
            out += size;
            sizeAt = out.size();
        } else if (attribute.name == QLatin1String("width") || attribute.name == QLatin1String("height")) {
            out += QStringView(html).mid(from, attribute.start - from);
            if (html.at(attribute.start).isSpace() && !endsWord(QStringView(html).mid(attribute.end)))
                out += html.at(attribute.start);
            from = attribute.end;
        }
    }
    out += QStringView(html).mid(from, tag.tagEnd() - from);
    // The size's last value is written without quotes and must end where it ends.
    if (!size.isEmpty() && !endsWord(QStringView(out).mid(sizeAt)))
        out.insert(sizeAt, QLatin1Char(' '));
    return out;
}

} // namespace

QString imageFragmentTag(const KNImageFragment* fragment, const QSize& size)
{
    const QSize own = fragment->size();
    const QSize shown = size == QSize(-1, -1) ? own : size;
    QString tag = QStringLiteral("<img") + KNHtmlTagReader::sourceAttribute(fragment->guid());
    if (own.width() != -1)
        tag += QStringLiteral(" width=%1").arg(shown.width());
    if (own.height() != -1)
        tag += QStringLiteral(" height=%1").arg(shown.height());
    return tag + QLatin1Char('>');
}

QString usedTilesText()
{
    const QList<KNTileUsage*> used = KNRessourceManager::instance()->board()->usedTiles(true);
    QStringList names;
    for (const KNTileUsage* record : used)
        names << (record->tile() ? record->tile()->name() : QString());
    qDeleteAll(used);
    if (names.isEmpty())
        return QString();
    std::sort(names.begin(), names.end());
    if (names.size() == 1)
        return names.first();
    const QString last = names.takeLast();
    return names.join(QLatin1String(", ")) + QLatin1String(" & ") + last;
}

QString expandReportTags(const QString& text)
{
    QString out = text;
    if (out.contains(QLatin1String("[[tag_used_tiles]]")))
        out.replace(QLatin1String("[[tag_used_tiles]]"), usedTilesText());
    if (out.contains(QLatin1String("[[tag_used_material]]"))) {
        KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
        out.replace(QLatin1String("[[tag_used_material]]"), package ? package->addOnText() : QString());
    }
    return out;
}

const KNImageFragment* bulletFragment(const QString& name)
{
    KNTilePackageReportEditor* controller = currentController();
    if (!controller)
        return nullptr;
    if (const KNImageFragment* fragment = controller->imageFragment(name))
        return fragment;
    // A name followed by a quote and more, as an older text may hold, names what precedes it.
    const qsizetype quote = name.indexOf(QLatin1Char('"'));
    return quote < 0 ? nullptr : controller->imageFragment(name.left(quote));
}

namespace {

// An element of a stored text as Qt's reader nests it: its name and its opening tag as written.
struct OpenElement
{
    QString name;
    // Where its opening tag is written.
    qsizetype start;
    qsizetype end;
    // A paragraph that only holds lines, of no look of its own.
    bool plainLines = false;
};

// The paragraph of lines the stored text writes after a paragraph of a look of its own.
bool holdsPlainLines(const KNHtmlTagReader& tag)
{
    if (tag.tagName() != QLatin1String("p") || tag.attributes().size() != 1
        || tag.attributes().first().name != QLatin1String("style"))
        return false;
    QString style = tag.attributes().first().value;
    style.remove(QLatin1Char(' '));
    return style == kNoMargins;
}

bool isVoidElement(const QString& name)
{
    return name == QLatin1String("img") || name == QLatin1String("br") || name == QLatin1String("hr")
        || name == QLatin1String("meta");
}

// Elements that hold lines of their own; what follows one is on another line.
bool isBlockElement(const QString& name)
{
    static const QSet<QString> blocks{
        "address", "blockquote", "body", "caption", "center", "dd", "div", "dl", "dt", "h1", "h2", "h3",
        "h4", "h5", "h6", "head", "hr", "html", "li", "ol", "p", "pre", "qt", "table", "tbody", "td",
        "tfoot", "th", "thead", "tr", "ul"};
    return blocks.contains(name);
}

// Elements in which a bullet line may become a table of its own: those around the whole text
// and the paragraphs of its lines. In a paragraph of a look of its own the table would not
// take the paragraph's looks, and in a list item it would stand on a line of its own below the
// item's mark: the bullet stays in its line, as the editor shows it.
bool holdsBulletTables(const OpenElement& element)
{
    return !isBlockElement(element.name) || element.plainLines || element.name == QLatin1String("body")
        || element.name == QLatin1String("html") || element.name == QLatin1String("qt");
}

// The opening elements as Qt's reader keeps them open: a closing tag closes the nearest
// element of its name and every one opened inside it, and one that closes nothing is passed
// over; a paragraph or list item opened right inside another closes it.
void readTag(QList<OpenElement>& open, const KNHtmlTagReader& tag)
{
    const QString name = tag.tagName();
    if (tag.closing()) {
        for (qsizetype i = open.size() - 1; i >= 0; --i) {
            if (open.at(i).name == name) {
                open.resize(i);
                return;
            }
        }
        return;
    }
    if (isVoidElement(name))
        return;
    if ((name == QLatin1String("p") || name == QLatin1String("li")) && !open.isEmpty() && open.last().name == name)
        open.removeLast();
    open.append({name, tag.tagStart(), tag.tagEnd(), holdsPlainLines(tag)});
}

// Where the inline elements opened inside the innermost block start; open.size() for none.
qsizetype inlineStart(const QList<OpenElement>& open)
{
    qsizetype start = open.size();
    while (start > 0 && !isBlockElement(open.at(start - 1).name))
        --start;
    return start;
}

QString closingTags(const QList<OpenElement>& open, qsizetype from)
{
    QString out;
    for (qsizetype i = open.size() - 1; i >= from; --i)
        out += QStringLiteral("</") + open.at(i).name + QLatin1Char('>');
    return out;
}

QString openingTags(const QString& html, const QList<OpenElement>& open, qsizetype from)
{
    QString out;
    for (qsizetype i = from; i < open.size(); ++i)
        out += QStringView(html).mid(open.at(i).start, open.at(i).end - open.at(i).start);
    return out;
}

// Whether the line written from there shows nothing: past tags that show nothing comes a line
// break, the end of its paragraph or of the text, not a word or a picture.
bool opensEmptyLine(const QString& html, qsizetype from)
{
    KNHtmlTagReader tag(html, from);
    qsizetype passed = from;
    while (tag.nextTag()) {
        if (!QStringView(html).mid(passed, tag.tagStart() - passed).trimmed().isEmpty())
            return false;
        passed = tag.tagEnd();
        if (isBlockElement(tag.tagName()) || (tag.tagName() == QLatin1String("br") && !tag.closing()))
            return true;
        if (tag.tagName() == QLatin1String("img") && !tag.closing())
            return false;
    }
    return QStringView(html).mid(passed).trimmed().isEmpty();
}

} // namespace

QString bulletsToTables(const QString& html)
{
    // Most texts hold no bullet: they are not read tag by tag.
    if (!html.contains(kBulletSource))
        return html;
    const QLatin1String tableEnd("</td></tr></table>");
    QString out;
    qsizetype copied = 0;
    QList<OpenElement> open;
    // The line break right before the tag being read, which a bullet's table takes the place of
    // where it ends a line of words: one opening its paragraph is an empty line.
    qsizetype breakStart = -1;
    qsizetype breakEnd = -1;
    bool breakEndsWords = false;
    // Whether the paragraph shows something before the tag being read.
    bool shown = false;
    qsizetype lastTagEnd = 0;
    // The length of the tags written after the last bullet line to reopen what it left open.
    qsizetype reopened = 0;
    std::optional<KNHtmlTagReader> tag(std::in_place, html);
    while (tag->nextTag()) {
        const QString source = tag->imageSource();
        const KNImageFragment* fragment =
            source.startsWith(kBulletSource) ? bulletFragment(source.mid(kBulletSource.size())) : nullptr;
        if (!QStringView(html).mid(lastTagEnd, tag->tagStart() - lastTagEnd).trimmed().isEmpty())
            shown = true;
        lastTagEnd = tag->tagEnd();
        // A table after an empty line would take that line's room: a bullet after a line break
        // that opens its paragraph stays in its line.
        const bool afterEmptyLine = breakEnd == tag->tagStart() && breakStart >= 0 && !breakEndsWords;
        const bool tableHere = fragment && !afterEmptyLine && std::all_of(open.cbegin(), open.cend(), holdsBulletTables);
        if (!tableHere) {
            const bool lineBreak = !tag->closing() && tag->tagName() == QLatin1String("br");
            breakStart = lineBreak ? tag->tagStart() : -1;
            breakEnd = tag->tagEnd();
            breakEndsWords = shown;
            if (lineBreak || tag->tagName() == QLatin1String("img"))
                shown = true;
            else if (isBlockElement(tag->tagName()))
                shown = false;
            readTag(open, *tag);
            continue;
        }
        // A bullet line: the bullet's table cell, then the line's words in the next cell. The
        // line ends at a line break, a block or a tag that closes the block around it.
        const qsizetype bulletStart = tag->tagStart();
        const qsizetype bulletEnd = tag->tagEnd();
        const qsizetype outer = inlineStart(open);
        // The elements of the line, those opened before it reopened in its cell: a tag of the
        // line that closes one of them closes it there, as it does in the line.
        QList<OpenElement> line = open;
        qsizetype lineEnd = html.size();
        qsizetype resume = html.size();
        KNHtmlTagReader word(html, bulletEnd);
        while (word.nextTag()) {
            const QString name = word.tagName();
            bool ends = !word.closing() && (name == QLatin1String("br") || isBlockElement(name));
            if (word.closing()) {
                qsizetype match = line.size() - 1;
                while (match >= 0 && line.at(match).name != name)
                    --match;
                ends = match >= 0 && match < outer;
            }
            if (ends) {
                lineEnd = word.tagStart();
                resume = name == QLatin1String("br") && !word.closing() ? word.tagEnd() : lineEnd;
                break;
            }
            readTag(line, word);
        }
        // A line break after a table starts no line of its own: where the line's own break is
        // followed by an empty line (another break, its paragraph's end, the text's end), a
        // break after the table keeps that line.
        const bool emptyLineAfter = resume != lineEnd && opensEmptyLine(html, resume);
        const qsizetype before = breakEnd == bulletStart && breakStart >= 0 ? breakStart : bulletStart;
        if (before == copied && reopened > 0) {
            // A bullet line right after another: what the last one reopened is closed again
            // at once.
            out.chop(reopened);
        } else {
            out += QStringView(html).mid(copied, before - copied);
            out += closingTags(open, outer);
        }
        out += QStringLiteral("<table><tr><td width=%1 align=right>").arg(fragment->bulletIndent())
               + imageFragmentTag(fragment, QSize(-1, -1)) + QStringLiteral("</td><td>");
        out += openingTags(html, open, outer);
        out += QStringView(html).mid(bulletEnd, lineEnd - bulletEnd);
        out += tableEnd;
        if (emptyLineAfter)
            out += kBreak;
        // What the line leaves open goes on after it.
        const QString goesOn = resume < html.size() ? openingTags(html, line, outer) : QString();
        out += goesOn;
        reopened = goesOn.size();
        copied = resume;
        open = line;
        breakStart = breakEnd = -1;
        shown = true;
        lastTagEnd = resume;
        tag.emplace(html, resume);
        }
    out += QStringView(html).mid(copied);
    return out;
}

QStringList editorIconNames(QTextDocument* document)
{
    QStringList names;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            const QString name = fragment.charFormat().toImageFormat().name();
            if (name.startsWith(kIconSource))
                names << name.mid(kIconSource.size());
        }
    }
    return names;
}

bool showsIcon(const QString& html, const QString& name)
{
    const QString source = kIconSource + name;
    KNHtmlTagReader tag(html);
    while (tag.next()) {
        if (tag.imageSource() == source)
            return true;
    }
    return false;
}

QString withIconResized(const QString& html, const KNEditorIcon* icon)
{
    // Compared with the sources as Qt reads them, whatever entities spell the name.
    const QString iconSource = kIconSource + icon->name();
    const QString spacerSource = kSpacerSource + icon->name();
    const QString spacer = spacerTag(icon);
    const QString size = icon->sizeAttributes(QSize(-1, -1));
    const QStringList sourceNames{QStringLiteral("src"), QStringLiteral("source")};
    QString out;
    qsizetype copied = 0;
    KNHtmlTagReader tag(html);
    while (tag.next()) {
        if (tag.tagName() != QLatin1String("img"))
            continue;
        const KNHtmlTagReader::Attribute* source = tag.lastOf(sourceNames);
        const bool isIcon = source && source->value == iconSource;
        if (!isIcon && !(source && source->value == spacerSource))
            continue;
        out += QStringView(html).mid(copied, tag.tagStart() - copied);
        copied = tag.tagEnd();
        // The icon's spacer is written again before each of its pictures, wherever it was.
        if (isIcon)
            out += spacer + resizedIconTag(html, tag, source, size);
    }
    out += QStringView(html).mid(copied);
    return out;
}

namespace {

QString pixels(qreal value)
{
    return QString::number(value, 'g', 6) + QStringLiteral("px");
}

// A text in a style sheet, inside a double-quoted attribute.
QString styleString(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    return QStringLiteral("&quot;") + out.toHtmlEscaped() + QStringLiteral("&quot;");
}

// The attributes that give a paragraph its look, as Qt reads them back; null for a paragraph
// of no look of its own, which the stored text keeps as a line. A <p> is given its top and
// bottom margins whatever they are, as it has some of its own.
QString paragraphLook(const QTextBlockFormat& format, bool paragraph = false)
{
    QString attributes;
    QString style;
    if (format.hasProperty(QTextFormat::BlockAlignment)) {
        const int alignment = format.intProperty(QTextFormat::BlockAlignment);
        const int horizontal = alignment & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
        const bool absolute = alignment & Qt::AlignAbsolute;
        // An alignment attribute is read as absolute where it is left or right.
        if (horizontal == Qt::AlignRight && !absolute)
            style += QStringLiteral("text-align:right;");
        else if (horizontal == Qt::AlignLeft && absolute)
            attributes += QStringLiteral(" align=\"left\"");
        else if (horizontal == Qt::AlignRight)
            attributes += QStringLiteral(" align=\"right\"");
        else if (horizontal == Qt::AlignHCenter)
            attributes += QStringLiteral(" align=\"center\"");
        else if (horizontal == Qt::AlignJustify)
            attributes += QStringLiteral(" align=\"justify\"");
    }
    if (format.hasProperty(QTextFormat::LayoutDirection) && format.layoutDirection() != Qt::LayoutDirectionAuto)
        attributes += format.layoutDirection() == Qt::RightToLeft ? QStringLiteral(" dir=\"rtl\"") : QStringLiteral(" dir=\"ltr\"");
    const std::pair<const char*, qreal> margins[] = {{"margin-top", format.topMargin()},
                                                     {"margin-bottom", format.bottomMargin()},
                                                     {"margin-left", format.leftMargin()},
                                                     {"margin-right", format.rightMargin()},
                                                     {"text-indent", format.textIndent()}};
    for (const auto& [name, value] : margins) {
        if (value != 0)
            style += QLatin1String(name) + QLatin1Char(':') + pixels(value) + QLatin1Char(';');
    }
    if (format.indent() != 0)
        style += QStringLiteral("-qt-block-indent:%1;").arg(format.indent());
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        style += QStringLiteral("line-height:%1%;").arg(format.lineHeight());
        break;
    case QTextBlockFormat::FixedHeight:
        style += QStringLiteral("line-height:%1;-qt-line-height-type:fixed;").arg(pixels(format.lineHeight()));
        break;
    case QTextBlockFormat::MinimumHeight:
        style += QStringLiteral("line-height:%1;").arg(pixels(format.lineHeight()));
        break;
    case QTextBlockFormat::LineDistanceHeight:
        style += QStringLiteral("line-height:%1;-qt-line-height-type:line-distance;").arg(pixels(format.lineHeight()));
        break;
    default:
        break;
    }
    if (format.background().style() != Qt::NoBrush) {
        const QColor colour = format.background().color();
        style += QStringLiteral("background-color:rgba(%1,%2,%3,%4);")
                     .arg(colour.red())
                     .arg(colour.green())
                     .arg(colour.blue())
                     .arg(colour.alpha());
    }
    if (format.nonBreakableLines())
        style += QStringLiteral("white-space:nowrap;");
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        style += QStringLiteral("page-break-before:always;");
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        style += QStringLiteral("page-break-after:always;");
    if (format.marker() == QTextBlockFormat::MarkerType::Checked)
        attributes += QStringLiteral(" class=\"checked\"");
    else if (format.marker() == QTextBlockFormat::MarkerType::Unchecked)
        attributes += QStringLiteral(" class=\"unchecked\"");
    if (attributes.isEmpty() && style.isEmpty())
        return QString();
    if (paragraph) {
        if (format.topMargin() == 0)
            style.prepend(QStringLiteral("margin-top:0px;"));
        if (format.bottomMargin() == 0)
            style.prepend(QStringLiteral("margin-bottom:0px;"));
    }
    return attributes + QStringLiteral(" style=\"") + style + QLatin1Char('"');
}

bool isOrdered(const QTextListFormat& format)
{
    return format.style() <= QTextListFormat::ListDecimal;
}

QString listOpening(const QTextList* list)
{
    static const QHash<int, QLatin1String> styles{
        {QTextListFormat::ListDisc, QLatin1String("disc")},
        {QTextListFormat::ListCircle, QLatin1String("circle")},
        {QTextListFormat::ListSquare, QLatin1String("square")},
        {QTextListFormat::ListDecimal, QLatin1String("decimal")},
        {QTextListFormat::ListLowerAlpha, QLatin1String("lower-alpha")},
        {QTextListFormat::ListUpperAlpha, QLatin1String("upper-alpha")},
        {QTextListFormat::ListLowerRoman, QLatin1String("lower-roman")},
        {QTextListFormat::ListUpperRoman, QLatin1String("upper-roman")}};
    const QTextListFormat format = list->format();
    // The items keep their own margins; the list adds none.
    QString style = QStringLiteral("margin-top:0px;margin-bottom:0px;margin-left:0px;margin-right:0px;"
                                   "list-style-type:%1;-qt-list-indent:%2;")
                        .arg(styles.value(format.style(), QLatin1String("none")))
                        .arg(format.indent());
    if (!format.numberPrefix().isEmpty())
        style += QStringLiteral("-qt-list-number-prefix:%1;").arg(styleString(format.numberPrefix()));
    if (format.hasProperty(QTextFormat::ListNumberSuffix) && format.numberSuffix() != QLatin1String("."))
        style += QStringLiteral("-qt-list-number-suffix:%1;").arg(styleString(format.numberSuffix()));
    return QLatin1String(isOrdered(format) ? "<ol" : "<ul") + QStringLiteral(" style=\"") + style + QStringLiteral("\">");
}

// Writes the paragraphs of a stored text. A paragraph of no look of its own is a line of the
// text after a line break, as stored texts always had them; one of a look of its own
// (aligned, with margins or indents, spaced, ...) is a <p> of that look, a list item an
// <li> of its list, lists nested as their indents nest them, and a rule an <hr>. No tag of
// the text's words reaches over such a paragraph's ends.
class ParagraphWriter
{
public:
    ParagraphWriter(QString& out, KNStyleTagWriter& styles)
        : out(out)
        , styles(styles)
    {
    }

    // Opens the block; lineChanged when it starts a line of its own in the document.
    void start(const QTextBlock& block, bool lineChanged)
    {
        const QTextBlockFormat format = block.blockFormat();
        if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            closeElements();
            const QTextLength width = format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
            out += width.type() == QTextLength::PercentageLength && width.rawValue() != 100
                       ? QStringLiteral("<hr width=\"%1%\">").arg(width.rawValue())
                   : width.type() == QTextLength::FixedLength ? QStringLiteral("<hr width=\"%1\">").arg(width.rawValue())
                                                              : QStringLiteral("<hr>");
            last = Element;
            return;
        }
        const QTextList* list = block.textList();
        const QString look = paragraphLook(format, !list);
        const bool empty = block.length() <= 1;
        if (!list && look.isNull()) {
            if (last == Line) {
                if (lineChanged)
                    out += styles.lineEnd() + kBreak;
                return;
            }
            closeElements();
            if (empty && (last != Nothing || block.next().isValid()) && !startsLine(block.next())) {
                // An empty line alone between paragraphs of their own looks would show nothing.
                out += QStringLiteral("<p style=\"-qt-paragraph-type:empty;%1\"><br></p>").arg(kNoMargins);
                last = Element;
                return;
            }
            // After a paragraph of its own, Qt would take the first line break of an inline
            // tag for a new paragraph: the lines are a paragraph of no margins.
            if (last == Element) {
                out += QStringLiteral("<p style=\"%1\">").arg(kNoMargins);
                closing = QStringLiteral("</p>");
            }
            last = Line;
            return;
        }
        closeParagraph();
        out += styles.closeAll();
        // An empty paragraph is kept by a line break that Qt takes as its mark.
        QString opening = look;
        if (empty) {
            const qsizetype style = opening.indexOf(QLatin1String(" style=\""));
            if (style < 0)
                opening += QStringLiteral(" style=\"-qt-paragraph-type:empty;\"");
            else
                opening.insert(style + 8, QLatin1String("-qt-paragraph-type:empty;"));
            opening += QStringLiteral(">") + kBreak;
        } else {
            opening += QLatin1Char('>');
        }
        if (!list) {
            closeLists(0);
            // Words after a </div> would go on in its paragraph; after a </p> they start one.
            out += QStringLiteral("<p") + opening;
            closing = QStringLiteral("</p>");
            last = Element;
            return;
        }
        const int indent = list->format().indent();
        qsizetype keep = lists.size();
        while (keep > 0 && lists.at(keep - 1) != list && lists.at(keep - 1)->format().indent() >= indent)
            --keep;
        closeLists(keep);
        if (!lists.isEmpty() && lists.last() == list) {
            out += QStringLiteral("</li>");
        } else {
            out += listOpening(list);
            lists.append(list);
        }
        out += QStringLiteral("<li") + opening;
        last = Element;
    }

    // After the block's fragments.
    void end()
    {
        if (last == Element)
            closeParagraph();
    }

    // After the last block: what is open in lines of the text alone is closed as it always was.
    void finish()
    {
        if (last == Line && closing.isEmpty()) {
            out += styles.closingTags();
            return;
        }
        closeElements();
    }

private:
    enum Written { Nothing, Line, Element };

    // Whether the block is one written as a line.
    static bool startsLine(const QTextBlock& block)
    {
        return block.isValid() && !block.textList()
            && !block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)
            && paragraphLook(block.blockFormat()).isNull();
    }

    void closeParagraph()
    {
        if (closing.isEmpty())
            return;
        out += styles.closeAll() + closing;
        closing.clear();
    }

    // Closes every element open, and the tags of the words in them.
    void closeElements()
    {
        closeParagraph();
        closeLists(0);
        out += styles.closeAll();
    }

    void closeLists(qsizetype keep)
    {
        while (lists.size() > keep) {
            out += styles.closeAll() + QStringLiteral("</li>")
                   + QLatin1String(isOrdered(lists.takeLast()->format()) ? "</ol>" : "</ul>");
        }
    }

    QString& out;
    KNStyleTagWriter& styles;
    Written last = Nothing;
    QList<const QTextList*> lists;
    QString closing;
};

} // namespace

QString documentToHtml(QTextDocument* document, int flags, const QSize& maximumSize, const QString& iconAttributes,
                       const QString& baseFont)
{
    const bool plainTags = flags & DTH_PLAIN_STYLE_TAGS;
    KNStyleTagWriter styles(baseFont, !plainTags && !(flags & DTH_NO_FONT_SPANS), flags & DTH_STEPS_AS_SIZES);

    QString out;
    ParagraphWriter paragraphs(out, styles);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Each shown paragraph after the first starts a line of its own; the document need
        // not be laid out to know it.
        const bool lineChanged = block != document->begin() && block.isVisible();
        paragraphs.start(block, lineChanged);
        const qsizetype contentStart = out.size();
        // Read once: each fragment's characters are read with their neighbours.
        const QString blockText = withKeptSpaces(block.text());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                const QString name = image.name();
                if (name.startsWith(kBulletSource)) {
                    // The line's table holds no tag opened or closed outside it: what is open
                    // is closed before the line break that opens it.
                    const QString closed = styles.startBulletLine();
                    if (out.endsWith(kBreak)) {
                        out.chop(kBreak.size());
                        out += closed + kBreak;
                    } else if (out.size() != contentStart) {
                        out += closed + kBreak;
                    } else {
                        out += closed;
                    }
                    out += QStringLiteral("<img") + KNHtmlTagReader::sourceAttribute(name)
                           + QStringLiteral(" width=16 height=16>");
                } else if (name.startsWith(kIconSource)) {
                    out += iconTag(name.mid(kIconSource.size()), image, flags, maximumSize, iconAttributes);
                } else if (!name.startsWith(kSpacerSource) && !name.startsWith(kDropCapMark)) {
                    out += pictureTag(image);
                }
                continue;
            }
            const qsizetype offset = fragment.position() - block.position();
            const QList<LineSpan> lines = linesOf(fragment.text());
            const auto lineText = [&](qsizetype i) {
                return escaped(QStringView(blockText).mid(offset + lines.at(i).start, lines.at(i).length));
            };
            if (plainTags) {
                const QFont font = format.font();
                QString text;
                for (qsizetype i = 0; i < lines.size(); ++i)
                    text += (i > 0 ? QString(kBreak) : QString()) + lineText(i);
                out += QLatin1String(font.bold() ? "<b>" : "") + QLatin1String(font.italic() ? "<i>" : "")
                       + QLatin1String(font.underline() ? "<u>" : "") + text + QLatin1String(font.bold() ? "</b>" : "")
                       + QLatin1String(font.italic() ? "</i>" : "") + QLatin1String(font.underline() ? "</u>" : "");
                continue;
            }
            // Each line takes its style again after a break, which ends a bullet line's; a
            // break has the style of its fragment too.
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    out += styles.lineEnd() + kBreak;
                if (lines.at(i).length > 0 || i + 1 < lines.size())
                    out += styles.tagsFor(format) + lineText(i);
            }
        }
        paragraphs.end();
    }
    paragraphs.finish();
    return out;
}
