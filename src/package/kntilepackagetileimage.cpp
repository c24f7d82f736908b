#include "kntilepackagetileimage.h"

KNTilePackageTileImage::KNTilePackageTileImage(KNTilePackageTile* tile)
    : m_tile(tile)
{
}

KNTilePackageTile* KNTilePackageTileImage::tile() const
{
    return m_tile;
}

int KNTilePackageTileImage::angleFlag() const
{
    return m_angleFlag;
}

void KNTilePackageTileImage::setAngleFlag(int angleFlag)
{
    m_angleFlag = angleFlag;
}

QPoint KNTilePackageTileImage::offset() const
{
    return m_offset;
}

void KNTilePackageTileImage::setOffset(const QPoint& offset)
{
    m_offset = offset;
}

QRect KNTilePackageTileImage::destRect() const
{
    return m_destRect;
}

void KNTilePackageTileImage::setDestRect(const QRect& rect)
{
    m_destRect = rect;
}

QRect KNTilePackageTileImage::sourceRect() const
{
    return m_sourceRect;
}

void KNTilePackageTileImage::setSourceRect(const QRect& rect)
{
    m_sourceRect = rect;
}

QSize KNTilePackageTileImage::sizeInCells() const
{
    return size;
}

QList<int> KNTilePackageTileImage::codes() const
{
    return m_codes;
}

QStringList KNTilePackageTileImage::letters() const
{
    return m_letters;
}

void KNTilePackageTileImage::setFootprint(const QSize& cells, const QList<int>& codes, const QStringList& letters)
{
    size = cells;
    // An unset footprint (invalid size) has no cells to fill.
    const int cellCount = cells.isValid() ? cells.width() * cells.height() : 0;
    m_codes = codes.isEmpty() ? QList<int>(cellCount, 1) : codes;
    m_letters = letters.isEmpty() ? QStringList(QList<QString>(cellCount)) : letters;
}
