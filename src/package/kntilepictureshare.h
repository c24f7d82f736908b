#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>

// Tiles of a package often draw the same picture file into the same area of the same ground
// (copies on other levels, options, counts). While a scope is alive, the first tile to draw
// such a picture keeps it and the others take it, shared, instead of drawing it again; a
// tile that then changes its copy (mirror, mask, shape) changes its own. The key holds all
// that the drawing depends on, so a shared picture is the one the tile would have drawn.
// Safe to use from any thread while the scope lives.
class KNTilePictureShare
{
public:
    struct Key
    {
        qint64 source = 0;
        QRect sourceRect;
        QRect area;
        QSize size;
        QColor ground;

        bool operator==(const Key& other) const;
    };

    // Opened and closed on the GUI thread around a run of tile pictures.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // The picture kept for the key; none outside a scope.
    static std::optional<QImage> find(const Key& key);
    // Keeps the picture for the key while the scope lives; nothing outside a scope.
    static void keep(const Key& key, const QImage& picture);
};

size_t qHash(const KNTilePictureShare::Key& key, size_t seed = 0);
