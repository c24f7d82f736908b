#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class KNTileItemListSettings;
class KNTilePackage;
class KNTilePackageBitmap;
class KNTilePackageChain;
class KNTilePackageDrawing;
class KNTilePackageTileImage;
class QBitmap;
class QPixmap;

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
    // Prepares the tile after loading and builds its base picture; false (and not
    // finalized) when it cannot be shown.
    bool finalize();
    // finalize in three steps, so that the base pictures of many tiles can be made at once:
    // beginFinalize on the GUI thread, composePicture(nullptr) on any thread, then
    // endFinalize with its result on the GUI thread.
    bool beginFinalize();
    bool endFinalize(const std::optional<QImage>& basePicture);
    // False when the base picture would be refused for its size (nothing is logged).
    bool basePictureFits();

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
    // Multiplied by the board zoom when zoomed.
    int shadowSize(bool zoomed = false) const;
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

    // The cached picture record of the angle, built on first use; null when it cannot be
    // built. The base image is ANGLE_0, the one the section reader fills; ANGLE_CUSTOM is
    // rebuilt whenever the custom angle changed. A customAngle other than -1 is stored first.
    KNTilePackageTileImage* image(int angleFlag, int customAngle = -1);
    // The default picture until finalize succeeded; then the angle's picture, null without one.
    QPixmap* pixmap(int angleFlag);
    // The drawing rectangle of the angle's image, with or without its transparent margins;
    // a null rectangle when there is no image.
    QRect rect(int angleFlag, bool zoomed);
    QRect trimmedRect(int angleFlag, bool zoomed);
    // The untrimmed rectangle of the image, of the base image when null.
    QRect imageRect(KNTilePackageTileImage* image, bool zoomed);
    // The base image's destination rectangle; setting it marks it as explicit (flags bit 1).
    QRect destRect(bool zoomed = false) const;
    void setDestRect(const QRect& rect);
    // Of the given image, of the base image when null.
    QRect sourceRect(KNTilePackageTileImage* image = nullptr);
    void setSourceRect(const QRect& rect, KNTilePackageTileImage* image = nullptr);
    // The base image's unzoomed offset.
    QPoint offset() const;
    // The footprint size in cells of the angle's image; invalid without one.
    QSize tileSize(int angleFlag);
    // On the base image, with empty letters.
    void setFootprint(const QSize& cells, const QList<int>& codes);
    void setFootprintFromCodes(const QSize& cells, const QStringList& codes);
    void clearLastCellOfOddRows();
    // Deletes the cached records whose angle flag has a bit in angleMask.
    void clearImageCache(int angleMask);
    // Deletes every cached record, the base image included.
    void clearImages();
    // A new base picture for the base image; false without a base image or picture.
    bool rebuildBaseImage();
    // A destination rectangle left null becomes the image's untrimmed rectangle.
    void fixDestRect(KNTilePackageTileImage* image = nullptr);
    // The trimming margins of the custom-angle picture, computed once per build.
    void computeCustomMargins();
    // The top-left pixel of a footprint cell in the picture at zoom 1.
    QPoint cellOrigin(int x, int y) const;
    // The point turned by the angle on the tile's grid: quarter turns on a square grid,
    // cosine and sine on a hexagonal one; (0, 0) for an angle the grid does not have.
    QPoint rotatePoint(int angleFlag, const QPoint& point) const;
    // Square side bits (2 top, 4 right, 8 bottom, 16 left) turned clockwise by the angle;
    // the centre bit 1 stays.
    static int rotateSquareCode(int code, int angleFlag);
    // rotateSquareCode on a square grid, 0 on any other.
    int rotatedSideCode(int code, int angleFlag) const;
    // One side bit moved clockwise by steps sides of the current package's grid; 1 stays.
    static int advanceFlag(int flag, int steps);
    // The bits 1 to 64 set in the mask, ascending.
    static QList<int> flagsToList(int mask);
    // The position of the flag among the grid angles, 0 when absent.
    static int gridAngleIndex(int angleFlag);

    // The picture of an image (the base image when null), owned by the caller: background,
    // source, flips, cell mask, corner shape and drawing. Null without an image, or when the
    // picture would be too large.
    QPixmap* basePicture(KNTilePackageTileImage* image);
    // basePicture as an image, which may be made off the GUI thread once the tile is
    // finalized; empty where basePicture gives null.
    std::optional<QImage> composePicture(KNTilePackageTileImage* image);
    // A picture of the image's size at the picture scale filled with the background colour.
    std::optional<QImage> backgroundPicture(KNTilePackageTileImage* image);
    // Paints the source over a picture fresh from backgroundPicture.
    void paintSource(QImage* target, KNTilePackageTileImage* image);
    // The cell mask picture: key colour where no cell lies; hexagonal cells carry their
    // column in red and their row in green. A scale of -1 is the picture scale.
    void maskPixmap(QPixmap* out, KNTilePackageTileImage* image, double scale = -1);
    // Transparent wherever the mask picture is key-coloured.
    void cellMask(QBitmap* out, KNTilePackageTileImage* image);
    // Black inside the rounded or elliptic shape, white outside; null without a shape.
    QImage cornerShapePicture();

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
    KNTilePackageTileImage* baseImage(KNTilePackageTileImage* image);
    // The size of the picture of the record at the picture scale.
    static QSize pictureSize(const KNTilePackageTileImage* record);
    KNTilePackageTileImage* newImage(int angleFlag);
    void buildSquareImage(int angleFlag);
    void buildHexImage(int angleFlag);
    void buildCustomImage();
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
