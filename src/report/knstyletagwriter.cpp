/*
 * Turns the character formats of successive text fragments into HTML tags, written only where a
 * fragment differs from a base font. Each format is reduced to one string per kind of look, so
 * comparing it with the base and the open tags is plain string equality. The open tags form a
 * stack with at most one tag per kind: for a new fragment the stack is cut back to the part still
 * wanted, then missing tags are opened. The returned text goes before the fragment's own text, and
 * closeAll ends the last tags.
 */
#include "knstyletagwriter.h"

#include "knfontandcolor.h"
#include "knutils.h"

#include <QColor>
#include <QRegularExpression>
#include <QTextCharFormat>

#include <algorithm>

namespace {

const QLatin1String kPixels("px");
const QLatin1String kPoints("pt");
// The prefix by which open tells a size step from a size in pixels or points.
const QLatin1String kStep("step ");
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");

// A font size as written, in the unit the font has it: a size in points written in pixels
// would print at another size on another screen.
QString sizeValue(const QFont& font)
{
    // A font sized in points reports a pixel size of -1, so this tells the units apart: 14 pixels
    // gives 14px, 10.5 points 10.5pt.
    if (font.pixelSize() > 0)
        return QString::number(font.pixelSize()) + kPixels;
    return font.pointSizeF() > 0 ? QString::number(font.pointSizeF(), 'g') + kPoints : QString();
}

QString stepValue(int step)
{
    return kStep + QString::number(step);
}

QString colourValue(const QColor& colour)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// A highlight may let the page show through.
QString backgroundValue(const QBrush& brush)
{
    if (brush.style() == Qt::NoBrush)
        return QString();
    const QColor colour = brush.color();
    if (colour.alpha() == 255)
        return colourValue(colour);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha());
}

// Every family the font names, in order: a family missing here gives way to the next one.
QString familiesValue(const QFont& font)
{
    return font.families().isEmpty() ? font.family() : font.families().join(QLatin1Char(','));
}

QString fontStyle(const QString& declarations)
{
    return QStringLiteral("<font style=\"") + declarations + QStringLiteral("\">");
}

} // namespace

// Fills every kind but Size, Family and Colour, which the callers set themselves.
void KNStyleTagWriter::readLooks(const QTextCharFormat& format, QString (&values)[KindCount])
{
    const QFont font = format.font();
    values[Weight] = QString::number(font.weight());
    values[Italic] = font.italic() ? kOn : kOff;
    // The letters keep the order u, o, s, so equal sets give equal strings: underlined in red and
    // struck out is us|rgb(255,0,0).
    values[Lines] = QLatin1String(font.underline() ? "u" : "") + QLatin1String(font.overline() ? "o" : "")
                    + QLatin1String(font.strikeOut() ? "s" : "");
    // An underline of a colour of its own.
    if (font.underline() && format.hasProperty(QTextFormat::TextUnderlineColor))
        values[Lines] += QLatin1Char('|') + colourValue(format.underlineColor());
    values[Highlight] = backgroundValue(format.background());
    values[Position] = QString::number(int(format.verticalAlignment()));
    values[Capitals] = QString::number(int(font.capitalization()));
    // Normal spacing is none in pixels or all of it in percent; a font given whole names it.
    QString spacing;
    const qreal letters = font.letterSpacing();
    const bool percent = font.letterSpacingType() == QFont::PercentageSpacing;
    // Absolute letter spacing of 2 with word spacing of 3 gives l1:2w3; normal spacing gives an
    // empty string.
    if (percent ? letters != 0 && letters != 100 : letters != 0)
        spacing += QStringLiteral("l%1:%2").arg(int(font.letterSpacingType())).arg(letters);
    if (font.wordSpacing() != 0)
        spacing += QStringLiteral("w%1").arg(font.wordSpacing());
    values[Spacing] = spacing;
}

KNStyleTagWriter::KNStyleTagWriter(const QString& baseFont, bool fontSpans, bool stepsAsSizes)
    : m_fontSpans(fontSpans)
    , m_stepsAsSizes(stepsAsSizes)
{
    const QTextCharFormat opening = baseFont.isEmpty() ? QTextCharFormat() : openingCharFormat(baseFont);
    readLooks(opening, m_base);
    // The base's size, family and colour then stay empty, so the ones a fragment sets itself
    // differ from the base and get tags.
    if (!opening.isValid() || opening.properties().isEmpty())
        return;
    const QFont font = opening.font();
    // A base sized by a step has all sizes compared as steps, another base as pixels or points;
    // sizeOf converts each fragment's size to match.
    m_sizeSteps = opening.hasProperty(QTextFormat::FontSizeAdjustment);
    m_base[Size] = m_sizeSteps ? stepValue(opening.property(QTextFormat::FontSizeAdjustment).toInt()) : sizeValue(font);
    m_base[Family] = familiesValue(font);
    m_base[Colour] =
        colourValue(opening.hasProperty(QTextFormat::ForegroundBrush) ? opening.foreground().color() : QColor(Qt::black));
}

QString KNStyleTagWriter::tagsFor(const QTextCharFormat& format)
{
    const QFont font = format.font();
    QString wanted[KindCount];
    readLooks(format, wanted);
    // What a fragment has not of its own it takes from the base, where no tag is needed.
    for (Kind kind : {Size, Family, Colour})
        wanted[kind] = m_base[kind];
    // Without font spans these three stay equal to the base, so no tag is opened for them.
    if (m_fontSpans) {
        const QString size = sizeOf(format);
        if (!size.isEmpty())
            wanted[Size] = size;
        if (format.hasProperty(QTextFormat::FontFamilies) || format.hasProperty(QTextFormat::FontFamily))
            wanted[Family] = familiesValue(font);
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            wanted[Colour] = colourValue(format.foreground().color());
    }
    // Closing the lowest tag that is no longer wanted closes those above it too.
    qsizetype keep = 0;
    // With bold, italic and red open in that order and a fragment that is bold and red, only bold
    // is kept: closing italic closes red too, and the loop below opens red again.
    while (keep < m_open.size()) {
        const Tag& tag = m_open.at(keep);
        if (wanted[tag.kind] == m_base[tag.kind] || wanted[tag.kind] != tag.value)
            break;
        ++keep;
    }
    QString out = closeDownTo(keep);
    for (int kind = Weight; kind < KindCount; ++kind) {
        // An index equal to the stack size means no tag of this kind is open; a kept tag already
        // has the wanted value.
        if (wanted[kind] != m_base[kind] && indexOf(Kind(kind)) == m_open.size())
            out += open(Kind(kind), wanted[kind]);
    }
    return out;
}

// A bullet line starts with no tag open, and the flag makes lineEnd close whatever was opened on
// it.
QString KNStyleTagWriter::startBulletLine()
{
    m_bulletLine = true;
    return closeDownTo(0);
}

QString KNStyleTagWriter::lineEnd()
{
    // The flag holds for one line only. At the end of other lines the tags stay open.
    const bool bulletLine = m_bulletLine;
    m_bulletLine = false;
    return bulletLine ? closeDownTo(0) : QString();
}

// Closes the looks, and with them any size, family or colour tag opened above the lowest one. With
// colour, bold and size opened in that order, size and bold close and colour stays. A kind that is
// not open yields the stack size, so without open looks nothing closes.
QString KNStyleTagWriter::closingTags()
{
    qsizetype lowest = m_open.size();
    for (Kind kind : {Weight, Italic, Lines, Highlight, Position, Capitals, Spacing})
        lowest = std::min(lowest, indexOf(kind));
    return closeDownTo(lowest);
}

QString KNStyleTagWriter::closeAll()
{
    return closeDownTo(0);
}

// Empty when the format has no size of its own, which tagsFor takes as the base's size.
QString KNStyleTagWriter::sizeOf(const QTextCharFormat& format) const
{
    // A size step wins over a size in pixels or points of the same format, as Qt reads it,
    // and takes its size from the document's default font, not from the font around it.
    QFont font;
    if (format.hasProperty(QTextFormat::FontSizeAdjustment)) {
        const int step = format.property(QTextFormat::FontSizeAdjustment).toInt();
        if (m_sizeSteps)
            return stepValue(step);
        // The base is not sized by a step here, so the step becomes the actual size it stands for.
        font = fontOfSizeStep(step, m_reportDefault);
    } else if (format.hasProperty(QTextFormat::FontPixelSize) || format.hasProperty(QTextFormat::FontPointSize)) {
        font = format.font();
    } else {
        return QString();
    }
    // Under a base sized by a step only steps reach the text; the editor offers no other sizes.
    return m_sizeSteps ? stepValue(nearestSizeStep(font, m_reportDefault)) : sizeValue(font);
}

qsizetype KNStyleTagWriter::indexOf(Kind kind) const
{
    for (qsizetype i = 0; i < m_open.size(); ++i) {
        if (m_open.at(i).kind == kind)
            return i;
    }
    return m_open.size();
}

// The index is the number of tags that stay open. Closing from the top down keeps the tags
// properly nested.
QString KNStyleTagWriter::closeDownTo(qsizetype index)
{
    QString out;
    while (m_open.size() > index)
        out += m_open.takeLast().closing;
    return out;
}

// Called by tagsFor only for a value that differs from the base, so a plain value such as italic
// off undoes what the base has.
QString KNStyleTagWriter::open(Kind kind, const QString& value)
{
    const QString font = QStringLiteral("</font>");
    QString opening;
    QString closing = font;
    switch (kind) {
    case Weight:
        if (value == QLatin1String("700")) {
            opening = QStringLiteral("<b>");
            closing = QStringLiteral("</b>");
        } else {
            opening = fontStyle(QStringLiteral("font-weight:%1;").arg(value));
        }
        break;
    case Italic:
        if (value == kOn) {
            opening = QStringLiteral("<i>");
            closing = QStringLiteral("</i>");
        } else {
            opening = fontStyle(QStringLiteral("font-style:normal;"));
        }
        break;
    case Lines: {
        // Lines are only added below the base's; one the base has and the fragment has not
        // takes them all away first. "u", "o" and "s" are the lines, "|" and a colour the
        // underline's own colour.
        const QString base = m_base[Lines].section(QLatin1Char('|'), 0, 0);
        const QString lines = value.section(QLatin1Char('|'), 0, 0);
        const QString underlineColour = value.section(QLatin1Char('|'), 1);
        // Under a base of s, the value us just adds an underline. Under a base of u, the value s
        // removes all lines first and then strikes out. An underlined base is removed on any
        // difference, since the underline's colour may be what differs.
        const bool removing = std::any_of(base.cbegin(), base.cend(), [&lines](QChar line) { return !lines.contains(line); })
                              || (base.contains(QLatin1Char('u')) && value != m_base[Lines]);
        // Filled by putting each closing tag in front of the earlier ones, so they close in
        // reverse order of opening.
        closing.clear();
        if (removing) {
            opening = fontStyle(QStringLiteral("text-decoration:none;"));
            closing = font;
        }
        for (const QChar line : lines) {
            if (!removing && base.contains(line))
                continue;
            if (line == QLatin1Char('u') && !underlineColour.isEmpty()) {
                opening += fontStyle(QStringLiteral("text-decoration:underline;text-decoration-color:%1;").arg(underlineColour));
                closing.prepend(font);
            } else if (line == QLatin1Char('u')) {
                opening += QStringLiteral("<u>");
                closing.prepend(QStringLiteral("</u>"));
            } else if (line == QLatin1Char('s')) {
                opening += QStringLiteral("<s>");
                closing.prepend(QStringLiteral("</s>"));
            } else {
                opening += fontStyle(QStringLiteral("text-decoration:overline;"));
                closing.prepend(font);
            }
        }
        break;
    }
    case Size: {
        if (!value.startsWith(kStep)) {
            opening = fontStyle(QStringLiteral("font-size:%1;").arg(value));
            break;
        }
        const int step = QStringView(value).mid(kStep.size()).toInt();
        // HTML font sizes have 3 as the normal one: step 1 is size 4, step -1 size 2.
        if (m_stepsAsSizes)
            opening = fontStyle(QStringLiteral("font-size:%1;").arg(sizeValue(fontOfSizeStep(step, m_reportDefault))));
        else
            opening = QStringLiteral("<font size=%1>").arg(step + 3);
        break;
    }
    case Family: {
        QStringList families;
        // Takes apart the list that familiesValue joined, so each name is written on its own and
        // the order of preference stays.
        for (const QString& family : value.split(QLatin1Char(',')))
            families << KNUtils::cssFontFamily(family, QLatin1Char('"'));
        opening = fontStyle(QStringLiteral("font-family:%1;").arg(families.join(QLatin1Char(','))));
        break;
    }
    case Colour:
        opening = fontStyle(QStringLiteral("color:%1;").arg(value));
        break;
    case Highlight:
        // An empty value means a fragment without highlight under a base that has one.
        opening = fontStyle(QStringLiteral("background-color:%1;").arg(value.isEmpty() ? QStringLiteral("transparent") : value));
        break;
    case Position: {
        // Indexed by Qt's vertical alignment, where normal and baseline both give baseline. The
        // super and sub entries only keep the places, as those two have tags of their own below.
        static const char* const positions[] = {"baseline", "super", "sub", "middle", "top", "bottom", "baseline"};
        const int position = value.toInt();
        if (position == QTextCharFormat::AlignSuperScript) {
            opening = QStringLiteral("<sup>");
            closing = QStringLiteral("</sup>");
        } else if (position == QTextCharFormat::AlignSubScript) {
            opening = QStringLiteral("<sub>");
            closing = QStringLiteral("</sub>");
        } else {
            opening = fontStyle(QStringLiteral("vertical-align:%1;").arg(QLatin1String(positions[qBound(0, position, 6)])));
        }
        break;
    }
    case Capitals: {
        // Indexed by QFont's capitalization. The first entry resets both properties, since the
        // base may have set either.
        static const char* const capitals[] = {"font-variant:normal;text-transform:none;", "text-transform:uppercase;",
                                               "text-transform:lowercase;", "font-variant:small-caps;",
                                               "text-transform:capitalize;"};
        opening = fontStyle(QLatin1String(capitals[qBound(0, value.toInt(), 4)]));
        break;
    }
    default: {
        // "l<type>:<spacing>" and "w<spacing>": only absolute letter spacing has a style.
        QString declarations;
        // Group 3 is filled only for word spacing, so l1:2w3 becomes
        // letter-spacing:2px;word-spacing:3px;.
        static const QRegularExpression parts(QStringLiteral("l(\\d+):([-0-9.e]+)|w([-0-9.e]+)"));
        for (auto it = parts.globalMatch(value); it.hasNext();) {
            const QRegularExpressionMatch part = it.next();
            if (!part.captured(3).isEmpty())
                declarations += QStringLiteral("word-spacing:%1px;").arg(part.captured(3));
            else if (part.captured(1).toInt() == QFont::AbsoluteSpacing)
                declarations += QStringLiteral("letter-spacing:%1px;").arg(part.captured(2));
        }
        opening = fontStyle(declarations.isEmpty() ? QStringLiteral("letter-spacing:0px;") : declarations);
        break;
    }
    }
    // The value is kept for tagsFor to compare with the next fragment, the closing text for
    // closeDownTo.
    m_open.append({kind, value, closing});
    return opening;
}
