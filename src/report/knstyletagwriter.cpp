#include "knstyletagwriter.h"

#include "knfontandcolor.h"
#include "knutils.h"

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

#include <algorithm>

namespace {

const QLatin1String kPixels("px");
const QLatin1String kPoints("pt");
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");

// A font size as written, in the unit the font has it: a size in points written in pixels
// would print at another size on another screen.
QString sizeValue(const QFont& font)
{
    if (font.pixelSize() > 0)
        return QString::number(font.pixelSize()) + kPixels;
    return font.pointSizeF() > 0 ? QString::number(font.pointSizeF(), 'g') + kPoints : QString();
}

QString colourValue(const QColor& colour)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

} // namespace

KNStyleTagWriter::KNStyleTagWriter(const QString& baseFont, bool fontSpans)
    : m_fontSpans(fontSpans)
{
    m_base[Bold] = m_base[Italic] = m_base[Underline] = kOff;
    if (baseFont.isEmpty())
        return;
    const KNFontAndColor base = fontAndColorFromHtml(baseFont);
    // A bold base is undone by a span, so only where spans are written.
    if (fontSpans) {
        m_base[Bold] = base.font.bold() ? kOn : kOff;
        m_base[Italic] = base.font.italic() ? kOn : kOff;
        m_base[Underline] = base.font.underline() ? kOn : kOff;
    }
    m_base[Size] = sizeValue(base.font);
    m_base[Family] = base.font.family();
    if (base.color.isValid())
        m_base[Colour] = colourValue(base.color);
}

QString KNStyleTagWriter::tagsFor(const QTextCharFormat& format, const QFont& defaultFont)
{
    const QFont font = format.font();
    const QString styles[] = {font.bold() ? kOn : kOff, font.italic() ? kOn : kOff, font.underline() ? kOn : kOff};
    QString out;
    // Going back to the base's bold, italic or underline closes what was opened since, and what
    // was opened inside it with it.
    for (Kind kind : {Bold, Italic, Underline}) {
        const qsizetype index = indexOf(kind);
        if (styles[kind] == m_base[kind] && index < m_open.size())
            out += closeDownTo(index);
    }
    const bool ownSize = format.hasProperty(QTextFormat::FontPixelSize) || format.hasProperty(QTextFormat::FontPointSize);
    const QString size = ownSize ? sizeValue(font) : QString();
    if (m_fontSpans) {
        // A size whose unit lost to the other one is reached only by closing the other.
        const QString target = wanted(Size, !size.isEmpty(), size, sizeValue(defaultFont));
        if (!target.isEmpty() && target != current(Size)) {
            const qsizetype mine = firstSize(target.right(2));
            const qsizetype other = firstSize(target.endsWith(kPixels) ? kPoints : kPixels);
            if (mine < other && other < m_open.size())
                out += closeDownTo(other);
        }
    }
    for (Kind kind : {Bold, Italic, Underline}) {
        if (styles[kind] != current(kind))
            out += open(kind, styles[kind]);
    }
    if (!m_fontSpans)
        return out;
    const bool ownFamily = format.hasProperty(QTextFormat::FontFamilies) || format.hasProperty(QTextFormat::FontFamily);
    const bool ownColour =
        format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush;
    const QString targets[] = {
        wanted(Size, !size.isEmpty(), size, sizeValue(defaultFont)),
        wanted(Family, ownFamily, font.family(), defaultFont.family()),
        wanted(Colour, ownColour, colourValue(format.foreground().color()), colourValue(Qt::black)),
    };
    for (Kind kind : {Size, Family, Colour}) {
        const QString& target = targets[kind - Size];
        if (!target.isEmpty() && target != current(kind))
            out += open(kind, target);
    }
    return out;
}

void KNStyleTagWriter::startBulletLine()
{
    if (m_bulletLine < 0)
        m_bulletLine = m_open.size();
}

QString KNStyleTagWriter::lineEnd()
{
    const qsizetype start = m_bulletLine;
    m_bulletLine = -1;
    return start < 0 ? QString() : closeDownTo(start);
}

QString KNStyleTagWriter::closingTags()
{
    qsizetype lowest = m_open.size();
    for (Kind kind : {Bold, Italic, Underline})
        lowest = std::min(lowest, indexOf(kind));
    return closeDownTo(lowest);
}

QString KNStyleTagWriter::current(Kind kind) const
{
    for (auto it = m_open.crbegin(); it != m_open.crend(); ++it) {
        if (it->kind == kind)
            return it->value;
    }
    return m_base[kind];
}

QString KNStyleTagWriter::wanted(Kind kind, bool own, const QString& value, const QString& fallback) const
{
    if (own)
        return value;
    if (!m_base[kind].isEmpty())
        return m_base[kind];
    return current(kind).isEmpty() ? QString() : fallback;
}

qsizetype KNStyleTagWriter::firstSize(const QString& unit) const
{
    if (m_base[Size].endsWith(unit))
        return -1;
    for (qsizetype i = 0; i < m_open.size(); ++i) {
        if (m_open.at(i).kind == Size && m_open.at(i).value.endsWith(unit))
            return i;
    }
    return m_open.size();
}

qsizetype KNStyleTagWriter::indexOf(Kind kind) const
{
    for (qsizetype i = 0; i < m_open.size(); ++i) {
        if (m_open.at(i).kind == kind)
            return i;
    }
    return m_open.size();
}

QString KNStyleTagWriter::closeDownTo(qsizetype index)
{
    static const char* const closing[] = {"</b>", "</i>", "</u>"};
    QString out;
    while (m_open.size() > index) {
        const Tag tag = m_open.takeLast();
        out += QLatin1String(tag.kind <= Underline && tag.value == kOn ? closing[tag.kind] : "</font>");
    }
    if (m_bulletLine > index)
        m_bulletLine = index;
    return out;
}

QString KNStyleTagWriter::open(Kind kind, const QString& value)
{
    m_open.append({kind, value});
    switch (kind) {
    case Bold:
        return value == kOn ? QStringLiteral("<b>") : QStringLiteral("<font style=\"font-weight:400;\">");
    case Italic:
        return value == kOn ? QStringLiteral("<i>") : QStringLiteral("<font style=\"font-style:normal;\">");
    case Underline:
        return value == kOn ? QStringLiteral("<u>") : QStringLiteral("<font style=\"text-decoration:none;\">");
    case Size:
        return QStringLiteral("<font style=\"font-size:%1;\">").arg(value);
    case Family:
        return QStringLiteral("<font style=\"font-family:%1;\">").arg(KNUtils::cssFontFamily(value, QLatin1Char('"')));
    default:
        return QStringLiteral("<font style=\"color:%1;\">").arg(value);
    }
}
