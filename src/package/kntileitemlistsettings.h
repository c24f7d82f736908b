#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QStringList>

class KNTilePackageBitmap;
class KNTilePackageTile;

// How the item-list pictures and the report tile lists show one tile.
class KNTileItemListSettings
{
public:
    explicit KNTileItemListSettings(KNTilePackageTile* tile);

    // Every field, the owner included.
    void copy(const KNTileItemListSettings* other);

    int scale() const;
    void setScale(int scale);
    int perRow() const;
    void setPerRow(int perRow);
    int minimum() const;
    void setMinimum(int minimum);
    int sortValue() const;
    void setSortValue(int sortValue);
    // Used tiles are listed per tile, not per original tile.
    bool isUnique() const;
    void setUnique(bool unique);
    bool isReportable() const;
    void setReportable(bool reportable);
    bool isCountAsSingle() const;
    void setCountAsSingle(bool countAsSingle);
    bool isMiniatureBoardItem() const;
    void setMiniatureBoardItem(bool miniatureBoardItem);
    bool displayCount() const;
    void setDisplayCount(bool displayCount);
    // False when the miniature colour was given as "none".
    bool hasMiniatureColour() const;
    void setHasMiniatureColour(bool hasMiniatureColour);
    QSize spacing() const;
    void setSpacing(const QSize& spacing);
    QColor miniatureColour() const;
    void setMiniatureColour(const QColor& colour);
    // The miniature text, or the tile's name when there is none.
    QString miniatureText() const;
    void setMiniatureText(const QString& text);
    QStringList groups() const;
    void setGroupList(const QStringList& guids);
    void addGroup(const QString& guid);
    // The tiles of the group guids in the current package, in group order; unknown guids
    // are skipped.
    QList<KNTilePackageTile*> groupTiles() const;
    KNTilePackageTile* tile() const;
    void setTile(KNTilePackageTile* tile);
    KNTilePackageBitmap* miniature() const;
    void setMiniature(KNTilePackageBitmap* bitmap);
    // An angle flag.
    int defaultRotation() const;
    void setDefaultRotation(int angleFlag);

private:
    int m_scale = 100;
    int m_perRow = 2;
    int m_minimum = 2;
    int m_sortValue = 0;
    bool unique = false;
    bool reportable = false;
    bool countAsSingle = false;
    bool miniatureBoardItem = false;
    bool m_displayCount = true;
    bool m_hasMiniatureColour = false;
    QSize m_spacing = QSize(2, 2);
    QColor m_miniatureColour;
    QString m_miniatureText;
    QStringList groupList;
    KNTilePackageTile* m_tile;
    KNTilePackageBitmap* m_miniature = nullptr;
    int m_defaultRotation = 1;
};
