#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QVariant>

class KNCountingPainter;
class KNQRessourceProvider;
class KNTilePackageBitmap;
class KNTilePackageComposition;
class KNTilePackageDrawing;
class QPen;
class QPixmap;

// Colours travel in variants as 32-bit rgba values.
QVariant colorToVariant(const QColor& color);
QColor variantToColor(const QVariant& value);

// One numbered layer of a composition. It keeps the lines the package gave it and, at every
// drawing, resets itself and parses them again with the current values of their references;
// the renderer then draws from the fields.
class KNTilePackageCompositionLayer : public QObject
{
    Q_OBJECT

public:
    enum LayerType {
        layer_type_bitmap = 1,
        layer_type_mask = 2,
        layer_type_mask_self = 3,
        layer_type_auto_border = 4,
        layer_type_fill_rectangle = 5,
        layer_type_fill_hexagon = 6,
        layer_type_drawing = 7,
        layer_type_rotate = 8,
        layer_type_bitmap_rotate = 9,
        layer_type_grid_bitmap = 10,
        layer_type_cell_bitmap = 11,
        layer_type_bitmap_mirror = 12,
        layer_type_fill_ellipse = 13,
        layer_type_complex_bitmap = 14,
        layer_type_outlined_text = 15,
        layer_type_basic_text = 16,
        layer_type_blank = 17,
        layer_type_complex_text = 18,
        layer_type_document_text = 19,
        layer_type_layer_copy = 20
    };

    explicit KNTilePackageCompositionLayer(KNTilePackageComposition* owner);

    void reset();
    // "define" lines become defines; every other line is kept for the parses.
    void addLine(const QStringList& line);
    // Publishes the defines, resolved now, as package defines.
    void evaluateDefines();
    // Rebuilds the drawing state from the stored lines; stops at the first line that fails.
    bool parse();
    bool parseHeader();
    bool parseLine(const QStringList& line);
    // Invalid when no line set the key.
    QVariant property(const QString& key) const;
    void setBitmap(KNTilePackageBitmap* bitmap);

    // Sets clipping and opacity and draws the layer by its type into its target rectangle.
    // Masks, auto borders and rotations change the target pixmap itself and begin the
    // painter on it again. False when the painter is not active or a kind misses the
    // target pixmap, its bitmap or its drawing.
    bool render(KNCountingPainter* painter, QPixmap* target);
    // Solid in the "pen" colour, or a vertical gradient over the area (the composition when
    // unset) to "alternative_pen"; "pen_width" wide, at least 1.
    QPen makePen(const QRect& area) const;
    // The position centred in the composition on the axes whose prefix flags are true.
    QPoint applyCentering(const QPoint& position, const QSize& size, const QString& prefix) const;
    // Crop, scale, mirror, place, shadow and colour shift of a picture, then "final_rect".
    void renderComplexBitmap(KNCountingPainter* painter);
    // The text layers take "font" (an HTML opening) followed by "text" and store the
    // rectangle they drew into as "final_rect".
    // One drawText in the destination rectangle (an unset one stays empty, at the origin),
    // moved by the centring and "translate"; also stores "text_advance".
    void renderBasicText(KNCountingPainter* painter);
    // The plain text as a path, stroked with the layer's pen and filled with "brush".
    void renderOutlinedText(KNCountingPainter* painter);
    // Rich text in "columns" over the whole composition.
    void renderDocumentText(KNCountingPainter* painter);
    // Rich text line by line over the whole composition, with a top-right box kept free.
    void renderComplexText(KNCountingPainter* painter);

    int penType;
    int type;
    int shadow;
    int opacity;
    int number = 0;
    QString displayCondition;
    QString errorText;
    int errorCode = 0;
    QRect rect;
    QRect destRect;
    QRect clippingRect;
    QVariant value;
    QVariant value2;
    QMap<QString, QVariant> properties;
    QMap<QString, QStringList> defines;
    QList<QStringList> lines;
    KNTilePackageDrawing* drawing;
    KNTilePackageBitmap* bitmap;
    KNTilePackageComposition* composition;

private:
    QColor colorProperty(const QString& key) const;
    bool flagProperty(const QString& key) const;
    QSize compositionSize() const;
    int penWidth() const;
    // The rectangle counts as unset when it is the empty rectangle at the origin.
    QRect orComposition(const QRect& area) const;
    // Kinds that change the target pixmap need one; false after the warning when missing.
    bool needsTarget(const QPixmap* target, const QString& warning) const;
    // Ends the painter, lets the change work on the target and begins painting on it again.
    template<typename Change>
    bool changeTarget(KNCountingPainter* painter, QPixmap* target, Change change);
    bool renderMask(KNCountingPainter* painter, QPixmap* target);
    bool renderAutoBorder(KNCountingPainter* painter, QPixmap* target);
    bool renderRotate(KNCountingPainter* painter, QPixmap* target);
    bool renderBitmap(KNCountingPainter* painter, QPixmap* target, const QRect& area);
    void renderFillRectangle(KNCountingPainter* painter, const QRect& area);
    void renderHexagon(KNCountingPainter* painter, const QRect& area);
    QPixmap complexBitmapSource() const;
    QString textHtml() const;
    KNQRessourceProvider* packageProvider() const;
    bool scaleComplexBitmap(QPixmap* picture, QPoint* position) const;

    using Keyword = bool (KNTilePackageCompositionLayer::*)(const QString& keyword, const QStringList& items,
                                                          const QStringList& padded);

    static const QHash<QString, Keyword>& keywords();
    QStringList resolveItems(const QStringList& line) const;
    bool applyLine(const QStringList& line);
    bool fail(int code);
    bool failComposition(int code, const QString& text = QString());
    bool invalidNumber(int number);
    KNTilePackageBitmap* findBitmap(const QString& reference) const;

    bool colorKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool autoBorderKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool typeOnlyKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool bitmapKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool blankKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool cellBitmapKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool rectangleKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool colorShiftKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool textPropertyKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool complexBitmapKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool convertToKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool cuttedCornerKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool drawingKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool fillKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool fillTypeKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool gridBitmapRefKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool gridBitmapRotKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool maskKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool flagPairKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool opacityKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool penTypeKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool penWidthKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool positionKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool rotateKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool scaleToKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool sourceKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool textKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
    bool translateKeyword(const QString& keyword, const QStringList& items, const QStringList& padded);
};
