#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

class KNTileItemListSettings;
class KNTilePackage;
class KNTilePackageBitmap;
class KNTilePackageChain;
class KNTilePackageDrawing;
class KNTilePackageTileImage;

// One tile of the merged package: what a user picks, places, counts and lists. The section
// readers fill it; finalize prepares it once the package is read.
class KNTilePackageTile : public QObject
{
    Q_OBJECT

public:
    enum Kind { TILE_NORMAL = 1, TILE_TEXT = 2, TILE_COMPONENT = 3, TILE_GENERATED = 4 };
    enum ValidationType { VALIDATION_NONE = 1, VALIDATION_BOARD_MAP = 2, VALIDATION_PER_PIXEL = 3 };
    enum AngleFlag {
        ANGLE_0 = 1,
        ANGLE_60 = 2,
        ANGLE_90 = 4,
        ANGLE_120 = 8,
        ANGLE_180 = 16,
        ANGLE_240 = 32,
        ANGLE_270 = 64,
        ANGLE_300 = 128,
        ANGLE_CUSTOM = 256
    };
    enum MirrorFlag { MIRROR_HORIZONTAL = 1, MIRROR_VERTICAL = 2 };
    enum MaskingMode { MASKING_AUTO = 1, MASKING_NONE = 2 };

    explicit KNTilePackageTile(KNTilePackage* package, const KNTilePackageTile* copyFrom = nullptr);
    ~KNTilePackageTile() override;

    // Restores the defaults; the identity, data, links to other tiles and chains stay.
    void reset();
    // Copies what a tile section defines, not the identity, links, chains or counts.
    void copy(const KNTilePackageTile* other);
    // Prepares the tile after loading; false (and not finalized) when it cannot be shown.
    bool finalize();

    int level() const;
    void setLevel(int level);
    // Bit 1: the base image's destination rectangle was set explicitly.
    int flags() const;
    // Percent, 1 to 100.
    int alpha() const;
    void setAlpha(int alpha);
    // Copies in stock; -1 is unlimited.
    int count() const;
    // -1 stays unlimited; anything else is at least 0.
    void setCount(int count);
    int customAngle() const;
    void setCustomAngle(int degrees);
    int shadowSize() const;
    void setShadowSize(int size);
    int tileCountValue() const;
    void setTileCountValue(int value);
    int cutOffset() const;
    void setCutOffset(int offset);
    int customAngleBuilt() const;
    // In degrees.
    int defaultAngle() const;
    void setDefaultAngle(int degrees);
    QString guid() const;
    void setGuid(const QString& guid);
    QString name() const;
    void setName(const QString& name);
    QString category() const;
    void setCategory(const QString& category);
    QString secondRenderingPass() const;
    void setSecondRenderingPass(const QString& reference);
    QColor colour() const;
    void setColour(const QColor& colour);
    QColor initialBackgroundColour() const;
    void setInitialBackgroundColour(const QColor& colour);
    QSize cornerSize() const;
    void setCornerSize(const QSize& size);
    bool isUsable() const;
    void setUsable(bool usable);
    bool snapGrid() const;
    void setSnapGrid(bool snapGrid);
    bool finalized() const;
    bool displayable() const;
    void setDisplayable(bool displayable);
    bool isFreeRotation() const;
    void setFreeRotation(bool freeRotation);
    bool hasCustomMargins() const;
    bool isFreeForm() const;
    void setFreeForm(bool freeForm);
    // Limits (a, b, c, d) of a placed item's manual offset: left, up, right, down.
    QList<int> adjustmentValues() const;
    // The board's name for the same four limits.
    QList<int> adjustmentLimits() const;
    // Exactly four values; any other list is refused and the limits stay.
    bool setAdjustmentValues(const QList<int>& values);
    QMap<QString, QVariant> data() const;
    // Invalid when the tile has no such value.
    QVariant dataValue(const QString& key) const;
    void setData(const QString& key, const QVariant& value);
    int shadow() const;
    void setShadow(int shadow);
    int maskingMode() const;
    void setMaskingMode(int mode);
    int roundedCorners() const;
    void setRoundedCorners(int shape);
    int kind() const;
    void setKind(int kind);
    int mirror() const;
    void setMirror(int mirrorFlags);
    // An angle flag.
    int defaultOrientation() const;
    void setDefaultOrientation(int angleFlag);
    int validationType() const;
    void setValidationType(int type);
    KNTilePackage* package() const;
    KNTilePackageBitmap* bitmap() const;
    void setBitmap(KNTilePackageBitmap* bitmap);
    KNTilePackageTile* originalTile() const;
    void setOriginalTile(KNTilePackageTile* tile);
    KNTilePackageTile* currentOptionTile() const;
    KNTilePackageTile* companionTile() const;
    void setCompanionTile(KNTilePackageTile* tile);
    KNTilePackageDrawing* drawing() const;
    void setDrawing(KNTilePackageDrawing* drawing);
    // Owned by the tile, never null.
    KNTileItemListSettings* itemListSettings() const;

    // The option tiles; after finalize the tile itself comes first.
    QList<KNTilePackageTile*> options() const;
    int linkedTileCount() const;
    // True when the tile was listed already; otherwise it is appended.
    bool addOption(KNTilePackageTile* tile);
    // With restart, the first option becomes current.
    KNTilePackageTile* currentOption(bool restart);
    // The option after the current one, wrapping; an option tile steps its original's list.
    KNTilePackageTile* nextOption();

    // The base image is ANGLE_0. It is made on first use on square and hexagonal grids;
    // another angle is only what the cache already holds. A customAngle other than -1 is
    // stored first.
    KNTilePackageTileImage* image(int angleFlag, int customAngle = -1);
    // The base image's destination rectangle; setting it marks it as explicit (flags bit 1).
    QRect destRect() const;
    void setDestRect(const QRect& rect);
    // The point turned by the angle on the tile's grid: quarter turns on a square grid,
    // cosine and sine on a hexagonal one; (0, 0) for an angle the grid does not have.
    QPoint rotatePoint(int angleFlag, const QPoint& point) const;

    // The angle flags of the current package's grid.
    static QList<int> gridAngles();
    static bool isGridAngle(int angleFlag);
    static bool isSquareAngle(int angleFlag);
    static bool isHexAngle(int angleFlag);
    // 0 for degrees that are no grid angle.
    static int angleFlag(int degrees);
    // 0 for ANGLE_0 and any flag that is no grid angle.
    static int angleDegrees(int angleFlag);
    // The grid of the tile's own package: 1 square, 2 hexagonal.
    int gridType() const;
    QList<int> availableAngleList() const;
    void setAvailableAngles(const QList<int>& angleFlags);
    // ANGLE_0 for a flag that is not available; the last available angle wraps to the first.
    int nextAngle(int angleFlag) const;
    int initialAngle() const;
    // Keeps the angles of the tile's grid, the grid angles when none is left; sorted.
    void fitAvailableAngles();

    // Plain chains go to chains(), component chains to componentChains(); a chain is
    // listed once.
    void addChain(KNTilePackageChain* chain);
    QList<KNTilePackageChain*> chains() const;
    QList<KNTilePackageChain*> componentChains() const;
    // The sum of the plain chains' values, kept within int.
    int chainedCount() const;
    // The count less the chained count; 0 without chains.
    int unchainedCount() const;
    QList<KNTilePackageTile*> chainedTiles() const;
    KNTilePackageChain* chainTo(const KNTilePackageTile* other) const;
    void dropChainsToUnusableTiles();

    // "board_map" 2, "per_pixel" 3, "none" 1, anything else 0.
    static int validationTypeFromString(const QString& text);

private:
    void clearImageRecords();
    // Logs a chain sum that does not fit an int, once per tile.
    int clampChainSum(qint64 sum) const;

    int m_level = 1;
    int m_flags = 0;
    int m_alpha = 100;
    int countValue = -1;
    int m_customAngle = 0;
    int m_shadowSize = 5;
    int m_tileCountValue = 1;
    int m_cutOffset = 0;
    int m_customAngleBuilt = -1;
    int m_defaultAngle = 0;
    QString m_guid;
    QString m_name;
    QString m_category;
    QString m_secondRenderingPass;
    QColor m_colour;
    QColor m_initialBackgroundColour;
    QSize m_cornerSize;
    bool usable = true;
    bool m_snapGrid = true;
    bool m_finalized = false;
    bool m_displayable = true;
    bool freeRotation = false;
    bool customMarginsValid = false;
    bool freeForm = false;
    QList<int> m_adjustmentValues;
    QMap<QString, QVariant> m_data;
    int m_shadow = 0;
    int m_maskingMode = 1;
    int m_roundedCorners = 0;
    int m_kind = 1;
    int m_mirror = 0;
    int m_defaultOrientation = 1;
    int m_validationType = 2;
    KNTilePackage* m_package;
    KNTilePackageBitmap* m_bitmap = nullptr;
    KNTilePackageTile* m_originalTile = nullptr;
    KNTilePackageTile* m_currentOptionTile = nullptr;
    KNTilePackageTile* m_companionTile = nullptr;
    KNTilePackageDrawing* m_drawing = nullptr;
    KNTileItemListSettings* m_itemListSettings = nullptr;
    QList<KNTilePackageChain*> chainList;
    QList<KNTilePackageChain*> componentChainList;
    QList<KNTilePackageTile*> m_options;
    QList<int> availableAngles;
    QMap<int, KNTilePackageTileImage*> images;
    mutable bool chainSumClamped = false;
};
