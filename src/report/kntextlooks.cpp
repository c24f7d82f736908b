/*
 * Flattens a QTextDocument into runs of text, each with one string per Look, so that two texts can
 * be compared run against run. The constructor walks the frames from the root: readFrame passes
 * over blocks and child frames, readBulletTable takes the bullets' tables, readBlock turns
 * fragments into values, and append joins neighbours of equal values. m_blockValues, m_afterBullet
 * and m_tableDepth carry state from one step to the next, so the blocks have to be read in
 * document order. Once built, the runs are only read, by differences and text.
 */
#include "kntextlooks.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

namespace {

const QLatin1String kBulletSource("ed_bullet:");
const QLatin1String kIconSource("ed_icon:");
const QLatin1String kSpacerSource("ed_spacer:");
const QLatin1String kDropCapMark("DROPCAP");

// Six significant digits keep rounding noise from counting as a difference: 16.0000001 and 16 both
// give "16".
QString number(qreal value)
{
    return QString::number(value, 'g', 6);
}

// The name includes the alpha, so a translucent colour differs from the opaque one. No brush gives
// an empty string, which is distinct from black's "#ff000000".
QString colourName(const QBrush& brush)
{
    return brush.style() == Qt::NoBrush ? QString() : brush.color().name(QColor::HexArgb);
}

// The family that draws the font, which a family named but not installed, or a fixed pitch
// asked for, decides.
QString drawnFamily(const QFont& font)
{
    // The cache lasts as long as the program and is shared by all texts, so a family installed
    // later does not change an answer already given for a font.
    static QHash<QString, QString> families;
    const QString key = font.key();
    auto found = families.constFind(key);
    if (found == families.cend())
        found = families.insert(key, QFontInfo(font).family());
    return found.value();
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar::Nbsp || c == QLatin1Char('\t');
}

// The picture as it prints: a bullet or an icon by its name (the editor shows icons narrower
// and bullets at a size of their own), any other picture by its name and the size it is given.
// Empty for pictures the text takes from its editor: spacers and drop-cap marks.
QString pictureValue(const QTextImageFormat& image, bool bullet)
{
    const QString name = image.name();
    // A picture in a bullet's cell counts as a bullet even without the prefix: "ed_bullet:dot" in
    // a line and "dot" in a cell both give "bullet dot".
    if (bullet || name.startsWith(kBulletSource))
        return QStringLiteral("bullet ") + (name.startsWith(kBulletSource) ? name.mid(kBulletSource.size()) : name);
    if (name.startsWith(kIconSource))
        return QStringLiteral("icon ") + name.mid(kIconSource.size());
    // The empty value makes readBlock pass over the picture without a run, so these marks never
    // make two texts differ.
    if (name.startsWith(kSpacerSource) || name.startsWith(kDropCapMark))
        return QString();
    return name + QLatin1Char(' ') + number(image.width()) + QLatin1Char('x') + number(image.height());
}

} // namespace

KNTextLooks::KNTextLooks(QTextDocument* document, const QColor& plain)
    : m_plain(plain)
{
    // The runs hold strings of their own, so the document may be changed or deleted once the
    // constructor returns.
    readFrame(document->rootFrame());
}

void KNTextLooks::readFrame(QTextFrame* frame)
{
    bool afterFrame = false;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            // A false answer comes before anything has been appended, so the table can still be
            // read here as an ordinary one.
            if (!readBulletTable(child)) {
                // Frames that are no tables add no level. A paragraph of a table inside another
                // table is read at depth 2 and gets "cell 2".
                const bool table = qobject_cast<QTextTable*>(child);
                m_tableDepth += table ? 1 : 0;
                readFrame(child);
                m_tableDepth -= table ? 1 : 0;
            }
            afterFrame = true;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        // Qt keeps an empty paragraph after a table, which takes no room when nothing follows
        // in it.
        if (afterFrame && block.length() <= 1) {
            // Cleared here so that just one empty paragraph is passed over; a second one in a row
            // is read as an empty line.
            afterFrame = false;
            continue;
        }
        // Its first line stands beside the table's last: a line break opening it starts no
        // line of its own.
        readBlock(block, afterFrame);
        afterFrame = false;
    }
}

bool KNTextLooks::readBulletTable(QTextFrame* frame)
{
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table || table->rows() != 1 || table->columns() != 2)
        return false;
    const QTextTableCell bulletCell = table->cellAt(0, 0);
    QTextDocument* document = frame->document();
    const QTextBlock bulletBlock = document->findBlock(bulletCell.firstPosition());
    // A cell with a single character has its last position one past its first, and Qt stores an
    // inline picture as the object replacement character. Anything more in the cell makes it an
    // ordinary table.
    if (bulletCell.lastPosition() - bulletCell.firstPosition() != 1
        || bulletBlock.text() != QString(QChar::ObjectReplacementCharacter))
        return false;
    const QTextCharFormat format = bulletBlock.begin().fragment().charFormat();
    if (!format.isImageFormat())
        return false;
    // The bullet and its words read as the line they were.
    const QTextTableCell words = table->cellAt(0, 1);
    // The bullet gets the paragraph looks of its words, not those of its own cell, because in a
    // plain bullet line both stand in one paragraph. m_tableDepth is not raised for the same
    // reason.
    m_blockValues = blockValues(document->findBlock(words.firstPosition()));
    QStringList values = m_blockValues;
    values[Pictures] = pictureValue(format.toImageFormat(), true);
    append(QString(QChar::ObjectReplacementCharacter), values);
    m_afterBullet = true;
    for (auto it = words.begin(); !it.atEnd(); ++it) {
        // The bullet's own table adds no level, but a frame among its words does.
        if (QTextFrame* child = it.currentFrame()) {
            ++m_tableDepth;
            readFrame(child);
            --m_tableDepth;
            continue;
        }
        readBlock(it.currentBlock());
    }
    return true;
}

QStringList KNTextLooks::blockValues(const QTextBlock& block) const
{
    const QTextBlockFormat format = block.blockFormat();
    // One empty string for each look, so any look can be indexed and one that is not set below
    // reads as empty.
    QStringList values(LookCount);
    // Only the horizontal bits are kept: AlignHCenter with AlignVCenter gives "4", the same as
    // AlignHCenter alone.
    int alignment = format.hasProperty(QTextFormat::BlockAlignment)
                        ? format.intProperty(QTextFormat::BlockAlignment) & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute)
                        : 0;
    // A paragraph without an alignment compares equal to one set to the left.
    if ((alignment & Qt::AlignHorizontal_Mask) == 0)
        alignment = Qt::AlignLeft;
    values[Alignment] = QString::number(alignment);
    // Joined in this fixed order, 12 above and below with one indent level reads "12,12,0,0,0,1".
    values[Margins] = QStringList{number(format.topMargin()), number(format.bottomMargin()), number(format.leftMargin()),
                                  number(format.rightMargin()), number(format.textIndent()),
                                  QString::number(format.indent())}
                          .join(QLatin1Char(','));
    if (format.lineHeightType() != QTextBlockFormat::SingleHeight)
        values[LineSpacing] = QString::number(format.lineHeightType()) + QLatin1Char(':') + number(format.lineHeight());
    // The item's own text is part of the value, so the same list style with another number in
    // front of the paragraph is a difference.
    if (const QTextList* list = block.textList()) {
        const QTextListFormat listFormat = list->format();
        values[Lists] = QStringLiteral("%1 %2 [%3] [%4] %5 %6")
                            .arg(listFormat.style())
                            .arg(listFormat.indent())
                            .arg(listFormat.numberPrefix(), listFormat.numberSuffix(), list->itemText(block))
                            .arg(int(format.marker()));
    } else if (format.marker() != QTextBlockFormat::MarkerType::NoMarker) {
        values[Lists] = QString::number(int(format.marker()));
    }
    if (m_tableDepth > 0)
        values[Tables] = QStringLiteral("cell %1").arg(m_tableDepth);
    if (format.hasProperty(QTextFormat::LayoutDirection))
        values[Direction] = QString::number(format.layoutDirection());
    // Written only where one of the two departs from the default, so that ordinary paragraphs keep
    // this look empty.
    if (format.nonBreakableLines() || format.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
        values[Breaks] = QStringLiteral("%1 %2").arg(int(format.nonBreakableLines())).arg(int(format.pageBreakPolicy()));
    // Qt's HTML reader turns a horizontal rule into a paragraph with this property; without it the
    // rule would read as a mere empty line.
    if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
        const QTextLength width = format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        values[Rules] = QStringLiteral("%1 %2").arg(int(width.type())).arg(number(width.rawValue()));
    }
    values[Highlight] = colourName(format.background());
    return values;
}

// Makes a run of each fragment, split again at line separators, and ends with a line end. An empty
// paragraph therefore still leaves one run, and blank lines are compared too.
void KNTextLooks::readBlock(const QTextBlock& block, bool afterFrame)
{
    // Kept in a member because the fragments below start from these values, and the line ends
    // carry them alone.
    m_blockValues = blockValues(block);
    bool lineStart = afterFrame;
    const QString lineEnd(QLatin1Char('\n'));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        QStringList values = m_blockValues;
        if (format.isImageFormat()) {
            lineStart = false;
            const QTextImageFormat image = format.toImageFormat();
            const QString picture = pictureValue(image, false);
            // m_afterBullet is left as it was, so blanks behind a spacer that follows a bullet are
            // still dropped.
            if (picture.isEmpty())
                continue;
            values[Pictures] = picture;
            append(QString(QChar::ObjectReplacementCharacter), values);
            m_afterBullet = image.name().startsWith(kBulletSource);
            continue;
        }
        const QFont font = format.font();
        values[Weight] = QString::number(font.weight());
        values[Italic] = QString::number(int(font.italic()));
        // The underline style wins where it is set. The plain flag gives 1, the number of a single
        // underline, so both ways of underlining read alike.
        const int underline = format.hasProperty(QTextFormat::TextUnderlineStyle)
                                  ? int(format.underlineStyle())
                                  : int(format.boolProperty(QTextFormat::FontUnderline));
        values[Underline] = QString::number(underline) + QLatin1Char(' ')
                            + (underline ? colourName(format.underlineColor()) : QString());
        values[Overline] = QString::number(int(font.overline()));
        values[StrikeOut] = QString::number(int(font.strikeOut()));
        // Points become pixels at 96 to the inch, so 12 points (12 * 96 / 72 = 16) equal 16
        // pixels. pixelSize is -1 for a font sized in points.
        values[Size] = number(font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72);
        values[Family] = drawnFamily(font);
        values[Colour] = format.foreground().style() != Qt::NoBrush ? colourName(format.foreground())
                                                                      : m_plain.name(QColor::HexArgb);
        // A highlight of its paragraph's own background shows none.
        const QString highlight = colourName(format.background());
        // Text and paragraph highlight stand on either side of the bar: yellow text in a plain
        // paragraph gives "#ffffff00|", and yellow text in a yellow paragraph "|#ffffff00".
        values[Highlight] = (highlight == m_blockValues.at(Highlight) ? QString() : highlight) + QLatin1Char('|')
                            + m_blockValues.at(Highlight);
        values[Position] = QString::number(int(format.verticalAlignment()));
        values[Capitals] = QString::number(int(font.capitalization()));
        values[Spacing] = QStringLiteral("%1 %2 %3")
                              .arg(int(font.letterSpacingType()))
                              .arg(number(font.letterSpacing()), number(font.wordSpacing()));
        QString text;
        for (QChar c : fragment.text()) {
            if (lineStart && c == QChar::LineSeparator) {
                lineStart = false;
                continue;
            }
            lineStart = false;
            if (c == QChar::LineSeparator) {
                if (!text.isEmpty())
                    append(text, values);
                text.clear();
                // A line end has no font looks, so a break that is merely bold or larger than its
                // neighbour makes no difference.
                append(lineEnd, m_blockValues);
                m_afterBullet = false;
                continue;
            }
            // The flag is a member, so the blanks are dropped even when they reach over several
            // fragments.
            if (m_afterBullet && isBlank(c))
                continue;
            m_afterBullet = false;
            // No-break spaces compare equal to ordinary ones.
            text += c == QChar::Nbsp ? QLatin1Char(' ') : c;
        }
        if (!text.isEmpty())
            append(text, values);
    }
    append(lineEnd, m_blockValues);
    m_afterBullet = false;
}

// The text must not be empty, since the last character of the previous run is read here. A line
// end is joined neither to what precedes it nor to what follows, so two blank lines stay two runs.
void KNTextLooks::append(const QString& text, const QStringList& values)
{
    if (!m_runs.isEmpty() && m_runs.last().values == values && text != QLatin1String("\n")
        && m_runs.last().text.back() != QLatin1Char('\n')) {
        m_runs.last().text += text;
        return;
    }
    m_runs.append({text, values});
}

// Both lists are walked by the longest stretch their current runs share, since the same text may
// be cut differently. "ab" and "cd" against "abcd" are compared as two letters, then two more,
// each time with the values of the runs they lie in.
QList<KNTextLooks::Look> KNTextLooks::differences(const KNTextLooks& other) const
{
    bool differs[LookCount] = {};
    qsizetype run = 0, otherRun = 0, at = 0, otherAt = 0;
    while (run < m_runs.size() && otherRun < other.m_runs.size()) {
        const Run& mine = m_runs.at(run);
        const Run& theirs = other.m_runs.at(otherRun);
        const qsizetype length = qMin(mine.text.size() - at, theirs.text.size() - otherAt);
        // Behind the first differing letter the positions no longer belong together, and comparing
        // on would report looks that do not differ.
        if (QStringView(mine.text).mid(at, length) != QStringView(theirs.text).mid(otherAt, length)) {
            differs[Words] = true;
            break;
        }
        // Starts behind Words, which has no value in the runs: it is the text itself.
        for (int look = Pictures; look < LookCount; ++look) {
            if (mine.values.at(look) != theirs.values.at(look))
                differs[look] = true;
        }
        at += length;
        otherAt += length;
        if (at == mine.text.size()) {
            ++run;
            at = 0;
        }
        if (otherAt == theirs.text.size()) {
            ++otherRun;
            otherAt = 0;
        }
    }
    if (run < m_runs.size() || otherRun < other.m_runs.size())
        differs[Words] = true;
    QList<Look> looks;
    for (int look = 0; look < LookCount; ++look) {
        if (differs[look])
            looks << Look(look);
    }
    return looks;
}

QString KNTextLooks::text() const
{
    // In the order of Look, by which the array is indexed; a look added to the enum needs its name
    // at the same place.
    static const char* const names[LookCount] = {
        "words", "picture", "weight", "italic", "underline", "overline", "strike", "size", "family", "colour", "highlight",
        "position", "capitals", "spacing", "align", "margins", "lines", "list", "table", "direction", "breaks", "rule"};
    QStringList lines;
    for (const Run& run : m_runs) {
        QString line = QStringLiteral("\u00ab") + QString(run.text).replace(QLatin1Char('\n'), QLatin1String("\\n"))
                       + QStringLiteral("\u00bb");
        for (int look = Pictures; look < LookCount; ++look) {
            if (!run.values.at(look).isEmpty())
                line += QLatin1Char(' ') + QLatin1String(names[look]) + QLatin1Char('=') + run.values.at(look);
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString KNTextLooks::name(Look look)
{
    // There is no default case, so a compiler can warn of a look added without a name. The texts
    // are literals within the calls because Qt's translation tools collect them from there.
    switch (look) {
    case Words:
        return QCoreApplication::translate("KNTextLooks", "parts of its text");
    case Pictures:
        return QCoreApplication::translate("KNTextLooks", "pictures");
    case Weight:
        return QCoreApplication::translate("KNTextLooks", "bold and other weights");
    case Italic:
        return QCoreApplication::translate("KNTextLooks", "italics");
    case Underline:
        return QCoreApplication::translate("KNTextLooks", "underlines");
    case Overline:
        return QCoreApplication::translate("KNTextLooks", "overlines");
    case StrikeOut:
        return QCoreApplication::translate("KNTextLooks", "strike-outs");
    case Size:
        return QCoreApplication::translate("KNTextLooks", "sizes");
    case Family:
        return QCoreApplication::translate("KNTextLooks", "fonts");
    case Colour:
        return QCoreApplication::translate("KNTextLooks", "colours");
    case Highlight:
        return QCoreApplication::translate("KNTextLooks", "highlights");
    case Position:
        return QCoreApplication::translate("KNTextLooks", "superscripts and subscripts");
    case Capitals:
        return QCoreApplication::translate("KNTextLooks", "capitals");
    case Spacing:
        return QCoreApplication::translate("KNTextLooks", "letter and word spacing");
    case Alignment:
        return QCoreApplication::translate("KNTextLooks", "alignments");
    case Margins:
        return QCoreApplication::translate("KNTextLooks", "margins and indents");
    case LineSpacing:
        return QCoreApplication::translate("KNTextLooks", "line spacing");
    case Lists:
        return QCoreApplication::translate("KNTextLooks", "lists");
    case Tables:
        return QCoreApplication::translate("KNTextLooks", "tables");
    case Direction:
        return QCoreApplication::translate("KNTextLooks", "text directions");
    case Breaks:
        return QCoreApplication::translate("KNTextLooks", "page breaks and unbroken lines");
    case Rules:
        return QCoreApplication::translate("KNTextLooks", "horizontal lines");
    case LookCount:
        break;
    }
    return QString();
}
