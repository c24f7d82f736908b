#pragma once

// One rich text input of a package through the text engines of layers and report blocs:
// columns with drop caps, the slanted and cornered text, the bullet tables and the font
// openings. The first bytes choose the sizes, the rest is the text. Shared by the fuzz
// target and the benchmark that times its seeds.

#include "kndocumenttext.h"
#include "knfontandcolor.h"
#include "knqressourceprovider.h"
#include "knreportrichtext.h"
#include "knsloppedtext.h"

#include <QImage>
#include <QPainter>
#include <QUrl>

#include <cstddef>
#include <cstdint>

// Answers every picture name with one small picture, as a package that has them all.
class RichTextInputProvider final : public KNQRessourceProvider
{
public:
    RichTextInputProvider() { picture.fill(Qt::darkGreen); }

    QVariant loadResource(int, const QUrl& name) override
    {
        if (name.toString().contains(QLatin1String("missing"), Qt::CaseInsensitive))
            return QVariant();
        return picture;
    }

private:
    QImage picture = QImage(12, 9, QImage::Format_ARGB32_Premultiplied);
};

inline void runRichTextInput(const uint8_t* data, size_t size, KNQRessourceProvider* provider, QImage* canvas)
{
    const size_t parameterBytes = 6;
    if (size < parameterBytes)
        return;
    const int columns = data[0] % 5;
    const int width = data[1] * 3;
    // 0 searches the height; other values are fixed heights, a few of them none at all.
    const int fixedHeight = data[2] == 0 ? -1 : int(data[2]) * 2 - 10;
    const int slopeMode = data[3] % 3;
    const int slopeAmount = int(data[4]) - 64;
    const QSize corner(data[5] % 64, data[5] / 4);
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data) + parameterBytes,
                                           static_cast<qsizetype>(size - parameterBytes));

    canvas->fill(Qt::white);
    QPainter painter(canvas);

    KNDocumentText document;
    document.setRessourceProvider(provider);
    document.setHtml(html);
    document.setColumns(columns);
    document.setWidth(width);
    document.setFixedHeight(fixedHeight);
    document.layout();
    document.paint(&painter, Qt::transparent, data[0] & 0x80);

    KNCorneredText cornered;
    cornered.setRessourceProvider(data[3] & 0x80 ? provider : nullptr);
    cornered.setCorner(2, corner);
    cornered.setSize(QSize(width, qMax(0, fixedHeight)));
    cornered.setSlope(slopeMode, slopeAmount);
    cornered.setText(html);
    cornered.render(&painter);

    bulletsToTables(html);
    fontAndColorFromHtml(html);
    htmlToPlainText(html);
}
