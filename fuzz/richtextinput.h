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

// What an input's first bytes choose, and the text that follows them.
struct RichTextInput
{
    static const size_t parameterBytes = 6;

    // False when the input is too short to hold the parameters.
    bool read(const uint8_t* data, size_t size)
    {
        if (size < parameterBytes)
            return false;
        flags = data[0];
        columns = data[0] % 5;
        width = data[1] * 3;
        // 0 searches the height; other values are fixed heights, a few of them none at all.
        fixedHeight = data[2] == 0 ? -1 : int(data[2]) * 2 - 10;
        pictures = data[3] & 0x80;
        slopeMode = data[3] % 3;
        slopeAmount = int(data[4]) - 64;
        corner = QSize(data[5] % 64, data[5] / 4);
        html = QString::fromUtf8(reinterpret_cast<const char*>(data) + parameterBytes,
                                 static_cast<qsizetype>(size - parameterBytes));
        return true;
    }

    // The slanted and cornered text of the input, as layers draw it.
    void setUp(KNCorneredText* cornered, KNQRessourceProvider* provider) const
    {
        cornered->setRessourceProvider(pictures ? provider : nullptr);
        cornered->setCorner(2, corner);
        cornered->setSize(QSize(width, qMax(0, fixedHeight)));
        cornered->setSlope(slopeMode, slopeAmount);
        cornered->setText(html);
    }

    uint8_t flags = 0;
    int columns = 0;
    int width = 0;
    int fixedHeight = -1;
    bool pictures = false;
    int slopeMode = 0;
    int slopeAmount = 0;
    QSize corner;
    QString html;
};

inline void runRichTextInput(const uint8_t* data, size_t size, KNQRessourceProvider* provider, QImage* canvas)
{
    RichTextInput input;
    if (!input.read(data, size))
        return;

    canvas->fill(Qt::white);
    QPainter painter(canvas);

    KNDocumentText document;
    document.setRessourceProvider(provider);
    document.setHtml(input.html);
    document.setColumns(input.columns);
    document.setWidth(input.width);
    document.setFixedHeight(input.fixedHeight);
    document.layout();
    document.paint(&painter, Qt::transparent, input.flags & 0x80);

    KNCorneredText cornered;
    input.setUp(&cornered, provider);
    cornered.render(&painter);

    bulletsToTables(input.html);
    fontAndColorFromHtml(input.html);
    htmlToPlainText(input.html);
}
