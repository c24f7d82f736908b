/*
 * Finds out what an HTML font opening does to text by having Qt parse it, and converts between
 * HTML size steps and real font sizes. fontAndColorFromHtml reads the format that
 * openingCharFormat finds, while nearestSizeStep and withSizeStepResolved both go through
 * fontOfSizeStep, so one table of factors serves both directions.
 */
#include "knfontandcolor.h"

#include "knqtextdocument.h"
#include "kntextbounds.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextFragment>

KNFontAndColor::KNFontAndColor(const QFont& font, const QColor& color)
    : font(font)
    , color(color)
{
}

QTextCharFormat openingCharFormat(const QString& fontSpec)
{
    const QString marker = QStringLiteral("VELMORATHEFAMOUSEDITOR");
    KNQTextDocument document;
    KNTextBounds::read(&document, fontSpec + marker,
                       QCoreApplication::translate("KNFontAndColor", "The font opening \"%1\"").arg(fontSpec));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The marker stands where real text would follow the opening, so the format of its
            // fragment is the one wanted.
            if (fragment.text().contains(marker))
                return fragment.charFormat();
        }
    }
    // The marker is not in the text, so the result is a format whose isValid() is false, which
    // fontAndColorFromHtml tests for.
    return QTextFormat().toCharFormat();
}

KNFontAndColor fontAndColorFromHtml(const QString& fontSpec)
{
    const QTextCharFormat format = openingCharFormat(fontSpec);
    if (!format.isValid())
        return KNFontAndColor();
    const QColor color =
        format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor(Qt::black);
    return KNFontAndColor(format.font(), color);
}

QFont fontOfSizeStep(int step, const QFont& defaultFont)
{
    // Qt's own factors for the steps 1 to 7 of HTML.
    static const qreal factors[7] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
    // Step 0 reads index 2, the factor 1.0; steps outside -2 to 4 take the nearest end.
    const qreal factor = factors[qBound(0, step + 2, 6)];
    QFont font = defaultFont;
    // pointSizeF() is -1 for a font set in pixels. Pixel sizes are whole: 13 pixels at step 1 give
    // 15.6, set as 16.
    if (defaultFont.pointSizeF() > 0)
        font.setPointSizeF(factor * defaultFont.pointSizeF());
    else
        font.setPixelSize(qRound(factor * defaultFont.pixelSize()));
    return font;
}

namespace {

// In pixels at the usual 96 dots an inch, only to compare sizes of either unit.
qreal comparableSize(const QFont& font)
{
    return font.pixelSize() > 0 ? qreal(font.pixelSize()) : font.pointSizeF() * 96.0 / 72.0;
}

} // namespace

int nearestSizeStep(const QFont& font, const QFont& defaultFont)
{
    const qreal size = comparableSize(font);
    int nearest = 0;
    // With a default of 10 points and a font of 14, step 2 wins, as its 15 points are closer than
    // the 12 of step 1.
    for (int step = -2; step <= 4; ++step) {
        if (qAbs(comparableSize(fontOfSizeStep(step, defaultFont)) - size)
            < qAbs(comparableSize(fontOfSizeStep(nearest, defaultFont)) - size))
            nearest = step;
    }
    return nearest;
}

QTextCharFormat withSizeStepResolved(const QTextCharFormat& format, const QFont& defaultFont)
{
    if (!format.hasProperty(QTextFormat::FontSizeAdjustment))
        return format;
    QTextCharFormat resolved = format;
    // Both sizes go as well as the step, so that the one set below is the only size left.
    resolved.clearProperty(QTextFormat::FontSizeAdjustment);
    resolved.clearProperty(QTextFormat::FontPixelSize);
    resolved.clearProperty(QTextFormat::FontPointSize);
    const QFont font = fontOfSizeStep(format.property(QTextFormat::FontSizeAdjustment).toInt(), defaultFont);
    if (font.pointSizeF() > 0)
        resolved.setFontPointSize(font.pointSizeF());
    else
        resolved.setProperty(QTextFormat::FontPixelSize, font.pixelSize());
    return resolved;
}

QString htmlToPlainText(const QString& html)
{
    // Only read: its spans alone cost anything.
    KNQTextDocument document;
    document.setHtml(KNTextBounds::markup(html, QString()));
    return document.toPlainText();
}
