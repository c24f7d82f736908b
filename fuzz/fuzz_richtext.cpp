// Feeds arbitrary rich text of a package to the text engines of layers and report blocs:
// columns with drop caps, the slanted and cornered text, the bullet tables and the font
// openings. The first bytes choose the sizes, the rest is the text.

#include "kndocumenttext.h"
#include "knfontandcolor.h"
#include "knqressourceprovider.h"
#include "knreportrichtext.h"
#include "knsloppedtext.h"

#include "fuzzsupport.h"

#include <QImage>
#include <QPainter>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

const int kParameterBytes = 6;

// Answers every picture name with one small picture, as a package that has them all.
class FuzzProvider : public KNQRessourceProvider
{
public:
    QVariant loadResource(int, const QUrl& name) override
    {
        if (name.toString().contains(QLatin1String("missing"), Qt::CaseInsensitive))
            return QVariant();
        return picture;
    }

    QImage picture = QImage(12, 9, QImage::Format_ARGB32_Premultiplied);
};

FuzzProvider* provider = nullptr;
QImage* canvas = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication("fuzz_richtext");
    provider = new FuzzProvider;
    provider->picture.fill(Qt::darkGreen);
    canvas = new QImage(400, 400, QImage::Format_ARGB32_Premultiplied);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kParameterBytes)
        return 0;
    const int columns = data[0] % 5;
    const int width = data[1] * 3;
    // 0 searches the height; other values are fixed heights, a few of them none at all.
    const int fixedHeight = data[2] == 0 ? -1 : int(data[2]) * 2 - 10;
    const int slopeMode = data[3] % 3;
    const int slopeAmount = int(data[4]) - 64;
    const QSize corner(data[5] % 64, data[5] / 4);
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data) + kParameterBytes,
                                           static_cast<qsizetype>(size) - kParameterBytes);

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
    return 0;
}
