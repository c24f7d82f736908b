// Times 1,000 renders of a 20-layer composition (bitmaps plain, mirrored, turned and
// cropped, complex bitmaps, fills, gradients, an ellipse and a hexagon) beside drawing the
// same source pictures once each into a picture of that size, without layers.

#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

namespace {

const int kRenders = 1000;
const int kSources = 10;
const QSize kSize(256, 256);

// The index sets the hue and the slope of the line, so the sources can be told apart: picture 3
// has hue 123 and a line from (10, 40) to (118, 88). The corners outside the rounded frame stay
// transparent, so drawing has to blend.
QPixmap sourcePicture(int index)
{
    QImage picture(128, 128, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((index * 41) % 360, 180, 230));
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRoundedRect(picture.rect().adjusted(6, 6, -6, -6), 12, 12);
    painter.drawLine(10, 10 + index * 10, 118, 118 - index * 10);
    painter.end();
    return QPixmap::fromImage(picture);
}

// Each entry is one layer: its lines after "layer, N, ". The bitmap layers name sources
// "b0" to "b9".
const QList<QStringList>& layerLines()
{
    // Built on the first call and kept, so the reference stays valid for the whole run. The
    // position in the list is the layer number, counted from 1. The first text of an entry names
    // the kind of layer and, for bitmaps, the source; the other texts refine that same layer.
    static const QList<QStringList> layers = {
        {"fill, rect", "brush, 240, 235, 220"},
        {"fill, rect", "fill_type, horizontal_gradiant", "brush, 200, 60, 60", "alternative_brush, 60, 60, 200",
         "dest_rect, 0, 0, 256, 40"},
        {"bitmap, b0", "dest_rect, 0, 40, 64, 64"},
        {"bitmap, b1, h", "dest_rect, 64, 40, 64, 64"},
        {"bitmap, b2", "rect, 0, 0, 64, 64", "dest_rect, 128, 40, 64, 64"},
        {"complex_bitmap, b3", "scale_to, width, 64", "position, 192, 40"},
        {"complex_bitmap, b4", "dest_rect, 0, 104, 48, 48", "translate, 4, 4"},
        {"fill, ellipse", "pen, 0, 0, 0", "brush, 250, 200, 0", "dest_rect, 56, 108, 60, 40"},
        {"fill, hexagon", "pen, 0, 0, 120", "pen_width, 2", "brush, 120, 200, 255", "dest_rect, 120, 104, 48, 56"},
        {"bitmap, b5", "dest_rect, 172, 104, 80, 48"},
        {"complex_bitmap, b6", "scale_to, height, 40", "auto_center, true, false", "position, 0, 160"},
        {"bitmap, b7, 90", "dest_rect, 0, 160, 64, 64"},
        {"complex_bitmap, b8", "mirror, true, true", "scale_to, width, 48, 40", "position, 200, 160"},
        {"fill, rect", "brush, 0, 0, 0", "opacity, 30", "dest_rect, 0, 224, 256, 32"},
        {"bitmap, b9", "dest_rect, 64, 200, 56, 56"},
        {"complex_bitmap, b0", "scale_to, height, 32", "position, 130, 220"},
        {"fill, rect", "fill_type, vertical_gradiant", "brush, 0, 120, 0", "dest_rect, 224, 0, 32, 256"},
        {"bitmap, b1", "clipping_rect, 160, 200, 40, 40", "dest_rect, 150, 190, 64, 64"},
        {"complex_bitmap, b2", "rect, 32, 32, 64, 64", "position, 96, 0"},
        {"bitmap, b3", "opacity, 60", "dest_rect, 96, 96, 64, 64"},
    };
    return layers;
}

// Feeds the composition line by line, already split at the commas: the size first, then each layer
// under its number. The caller owns the result and has to delete it.
KNTilePackageComposition* buildComposition(KNTilePackage* package)
{
    auto* composition = new KNTilePackageComposition(package);
    composition->setName(QStringLiteral("cmp_bench"));
    composition->parseLine({QStringLiteral("size"), QString::number(kSize.width()), QString::number(kSize.height())});
    int number = 0;
    for (const QStringList& layer : layerLines()) {
        ++number;
        for (const QString& text : layer) {
            // The prefix left out of layerLines() is put back here: "bitmap, b1, h", the fourth
            // entry, becomes layer, 4, bitmap, b1, h.
            QStringList items{QStringLiteral("layer"), QString::number(number)};
            for (const QString& item : text.split(QLatin1Char(',')))
                items << item.trimmed();
            composition->parseLine(items);
        }
    }
    return composition;
}

// The source picture each layer draws, in layer order; fills have none.
QList<int> sourcesOfLayers()
{
    // Reads the index from the source name: "bitmap, b1, h" gives "b1" and then 1. Repeats stay in
    // the list, as b0 to b3 are each used by two layers, which makes 14 pictures for the floor to
    // draw.
    QList<int> sources;
    for (const QStringList& layer : layerLines()) {
        const QStringList first = layer.first().split(QStringLiteral(", "));
        if (first.value(0) == QLatin1String("bitmap") || first.value(0) == QLatin1String("complex_bitmap"))
            sources << first.value(1).mid(1).toInt();
    }
    return sources;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QPixmap needs a running QGuiApplication, so this comes before the first picture is made.
    QGuiApplication app(argc, argv);

    KNTilePackage package;
    // The floor draws from this list, while the package gets pixmap objects of its own with the
    // same content.
    QList<QPixmap> pictures;
    for (int i = 0; i < kSources; ++i) {
        pictures << sourcePicture(i);
        auto* bitmap = new KNTilePackageBitmap;
        bitmap->setGuid(QStringLiteral("b%1").arg(i));
        bitmap->setPixmap(new QPixmap(pictures.last()));
        package.setBitmap(bitmap->guid(), bitmap);
    }
    KNTilePackageComposition* composition = buildComposition(&package);
    const QList<int> sources = sourcesOfLayers();

    // Adds up the widths of the finished pictures and is printed at the end, so that the result of
    // both loops is used.
    qint64 checksum = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRenders; ++i) {
        // A new, empty target for every render: nothing is carried over, and making the picture is
        // part of the measured time.
        QPixmap target;
        composition->render(&target);
        checksum += target.width();
    }
    // Checked here because the composition is deleted further down. A layer line that failed would
    // make the render cheaper than the 20 layers promised, so the count decides the exit code.
    const int failedLines = int(composition->failures().size());
    const double renderSeconds = timer.nsecsElapsed() / 1e9;

    timer.restart();
    for (int i = 0; i < kRenders; ++i) {
        // The floor also makes its transparent picture anew each time, as the renders start from
        // an empty target; only the work of the layers is left out.
        QImage image(kSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPixmap target = QPixmap::fromImage(image);
        QPainter painter(&target);
        int x = 0;
        for (int source : sources) {
            // Every picture is drawn at 64 x 64, three to a row: the fourth has x = 192, which
            // gives column 192 % 192 = 0 and row 192 / 192 = 1, so it lands at (0, 64).
            painter.drawPixmap(QRect(x % 192, (x / 192) * 64, 64, 64), pictures.at(source));
            x += 64;
        }
        painter.end();
        checksum += target.width();
    }
    const double floorSeconds = timer.nsecsElapsed() / 1e9;
    // The composition was built with a pointer to the package, so it goes first; the package lives
    // until main returns.
    delete composition;

    std::printf("%d renders of a %d-layer %d x %d composition: %.3f s (%.3f ms per render, 1 thread)\n", kRenders,
                int(layerLines().size()), kSize.width(), kSize.height(), renderSeconds, renderSeconds * 1e3 / kRenders);
    std::printf("drawing its %d source pictures once each without layers: %.3f s (%.3f ms per picture set, 1 thread)\n",
                int(sources.size()), floorSeconds, floorSeconds * 1e3 / kRenders);
    std::printf("ratio: %.1f; checksum %lld\n", renderSeconds / floorSeconds, static_cast<long long>(checksum));
    if (failedLines > 0)
        std::printf("%d layer lines failed\n", failedLines);
    return failedLines == 0 ? 0 : 1;
}
