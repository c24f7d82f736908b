#include "knstyletagwriter.h"

#include "knfontandcolor.h"
#include "knutils.h"

#include <QColor>
#include <QTextCharFormat>

#include <algorithm>

namespace {

const QLatin1String kPixels("px");
const QLatin1String kPoints("pt");
const QLatin1String kStep("step ");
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

QString stepValue(int step)
{
    return kStep + QString::number(step);
}

QString colourValue(const QColor& colour)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

} // namespace

KNStyleTagWriter::KNStyleTagWriter(const QString& baseFont, bool fontSpans, bool stepsAsSizes)
    : m_fontSpans(fontSpans)
    , m_stepsAsSizes(stepsAsSizes)
{
    m_base[Bold] = m_base[Italic] = m_base[Underline] = kOff;
    if (baseFont.isEmpty())
        return;
    const QTextCharFormat opening = openingCharFormat(baseFont);
    if (!opening.isValid())
        return;
    const QFont font = opening.font();
    m_base[Bold] = font.bold() ? kOn : kOff;
    m_base[Italic] = font.italic() ? kOn : kOff;
    m_base[Underline] = font.underline() ? kOn : kOff;
    m_sizeSteps = opening.hasProperty(QTextFormat::FontSizeAdjustment);
    m_base[Size] = m_sizeSteps ? stepValue(opening.property(QTextFormat::FontSizeAdjustment).toInt()) : sizeValue(font);
    m_base[Family] = font.family();
    m_base[Colour] =
        colourValue(opening.hasProperty(QTextFormat::ForegroundBrush) ? opening.foreground().color() : QColor(Qt::black));
}

QString KNStyleTagWriter::tagsFor(const QTextCharFormat& format)
{
    const QFont font = format.font();
    QString wanted[KindCount];
    wanted[Bold] = font.bold() ? kOn : kOff;
    wanted[Italic] = font.italic() ? kOn : kOff;
    wanted[Underline] = font.underline() ? kOn : kOff;
    // What a fragment has not of its own it takes from the base, where no tag is needed.
    for (Kind kind : {Size, Family, Colour})
        wanted[kind] = m_base[kind];
    if (m_fontSpans) {
        const QString size = sizeOf(format);
        if (!size.isEmpty())
            wanted[Size] = size;
        if (format.hasProperty(QTextFormat::FontFamilies) || format.hasProperty(QTextFormat::FontFamily))
            wanted[Family] = font.family();
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            wanted[Colour] = colourValue(format.foreground().color());
    }
    // Closing the lowest tag that is no longer wanted closes those above it too.
    qsizetype keep = 0;
    while (keep < m_open.size()) {
        const Tag& tag = m_open.at(keep);
        if (wanted[tag.kind] == m_base[tag.kind] || wanted[tag.kind] != tag.value)
            break;
        ++keep;
    }
    QString out = closeDownTo(keep);
    for (int kind = Bold; kind < KindCount; ++kind) {
        if (!wanted[kind].isEmpty() && wanted[kind] != m_base[kind] && indexOf(Kind(kind)) == m_open.size())
            out += open(Kind(kind), wanted[kind]);
    }
    return out;
}

QString KNStyleTagWriter::startBulletLine()
{
    m_bulletLine = true;
    return closeDownTo(0);
}

QString KNStyleTagWriter::lineEnd()
{
    const bool bulletLine = m_bulletLine;
    m_bulletLine = false;
    return bulletLine ? closeDownTo(0) : QString();
}

QString KNStyleTagWriter::closingTags()
{
    qsizetype lowest = m_open.size();
    for (Kind kind : {Bold, Italic, Underline})
        lowest = std::min(lowest, indexOf(kind));
    return closeDownTo(lowest);
}

QString KNStyleTagWriter::sizeOf(const QTextCharFormat& format) const
{
    // A size step wins over a size in pixels or points of the same format, as Qt reads it,
    // and takes its size from the document's default font, not from the font around it.
    QFont font;
    if (format.hasProperty(QTextFormat::FontSizeAdjustment)) {
        const int step = format.property(QTextFormat::FontSizeAdjustment).toInt();
        if (m_sizeSteps)
            return stepValue(step);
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

QString KNStyleTagWriter::closeDownTo(qsizetype index)
{
    static const char* const closing[] = {"</b>", "</i>", "</u>"};
    QString out;
    while (m_open.size() > index) {
        const Tag tag = m_open.takeLast();
        out += QLatin1String(tag.kind <= Underline && tag.value == kOn ? closing[tag.kind] : "</font>");
    }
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
    case Size: {
        if (!value.startsWith(kStep))
            return QStringLiteral("<font style=\"font-size:%1;\">").arg(value);
        const int step = QStringView(value).mid(kStep.size()).toInt();
        if (m_stepsAsSizes)
            return QStringLiteral("<font style=\"font-size:%1;\">").arg(sizeValue(fontOfSizeStep(step, m_reportDefault)));
        return QStringLiteral("<font size=%1>").arg(step + 3);
    }
    case Family:
        return QStringLiteral("<font style=\"font-family:%1;\">").arg(KNUtils::cssFontFamily(value, QLatin1Char('"')));
    default:
        return QStringLiteral("<font style=\"color:%1;\">").arg(value);
    }
}
