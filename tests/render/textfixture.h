#pragma once

#include "knqressourceprovider.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QUrl>

// The bundled monospaced font, so that text measures the same on every machine.
inline QString bundledFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/font/keystroke"));
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

inline QFont bundledFont(int pixelSize)
{
    QFont font(bundledFamily());
    font.setPixelSize(pixelSize);
    return font;
}

// Documents without a font of their own use the application's.
inline void useBundledFont(int pixelSize)
{
    QGuiApplication::setFont(bundledFont(pixelSize));
}

// Solid pictures under names of our choice, as a package would supply them.
class PictureProvider final : public KNQRessourceProvider
{
public:
    void add(const QString& name, const QSize& size, const QColor& color)
    {
        QPixmap picture(size);
        picture.fill(color);
        pictures.insert(name, picture);
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        ++requests;
        if (type != 2 || !pictures.contains(name.toString()))
            return QVariant();
        return pictures.value(name.toString());
    }

    int requests = 0;

private:
    QHash<QString, QPixmap> pictures;
};

// The leftmost and rightmost columns holding a pixel darker than mid grey in the band of
// rows, or (-1, -1) when none.
inline QPair<int, int> inkColumns(const QImage& image, int top, int bottom)
{
    int left = -1;
    int right = -1;
    for (int y = qMax(0, top); y < qMin(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (color.alpha() > 128 && color.lightness() < 128) {
                if (left < 0 || x < left)
                    left = x;
                right = qMax(right, x);
            }
        }
    }
    return {left, right};
}

// Pixels of the colour (within a small tolerance) anywhere in the image.
inline int countColor(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && qAbs(c.red() - color.red()) < 8 && qAbs(c.green() - color.green()) < 8
                && qAbs(c.blue() - color.blue()) < 8)
                ++count;
        }
    }
    return count;
}
