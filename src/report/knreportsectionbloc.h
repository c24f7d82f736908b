#pragma once

#include <QColor>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

class KNDocumentText;
class KNOutline;
class KNReportSection;
class KNSloppedText;
class QPainter;
class QPixmap;

// One piece of content of a report page: a rich text, a slopped text or a picture. Blocs
// sit side by side in a section's row, or float on the page when the report owns them.
class KNReportSectionBloc
{
public:
    enum Type {
        BLOC_TEXT = 1,
        BLOC_IMAGE = 2,
        BLOC_IMAGE_ADJUSTED = 3,
        BLOC_SLOPPED_TEXT = 4,
        BLOC_TEXT_OUTLINED = 5
    };

    // Copies the template bloc when there is one.
    explicit KNReportSectionBloc(KNReportSectionBloc* templateBloc = nullptr);
    // Blocs are always deleted through their own type.
    ~KNReportSectionBloc();
    KNReportSectionBloc(const KNReportSectionBloc&) = delete;
    KNReportSectionBloc& operator=(const KNReportSectionBloc&) = delete;

    // Takes the layout and content settings of the source; the guid, nominal height, scale,
    // level, shadow, rendering size, clipping and outline stay this bloc's own.
    void copyFrom(KNReportSectionBloc* source);

    void setColumns(int columns);
    int columns() const;
    void setWidth(int width);
    int width() const;
    void setHeight(int height);
    QSize dimensions() const;
    void setScale(int percent);
    // Never below 1.
    void setLevel(int level);
    int level() const;
    void setRotation(int degrees);
    // -1 means every page, -999 the owning section's page.
    void setPage(int page);
    int pageIndex() const;
    // Clamped to 0..1.
    void setOpacity(float opacity);
    float opacity() const;
    void setOffset(const QPoint& offset);
    QPoint offset() const;
    void setShadowOffset(const QPoint& offset);
    void setPosition(const QPoint& position);
    QPoint position() const;
    void setFloating(bool floating);
    bool isFloating() const;
    void setVisible(bool visible);
    bool isVisible() const;
    void setSize(const QSize& size);
    // The nominal size of a floating bloc, else the computed one.
    QSize size() const;
    void setRenderingSize(const QSize& size);
    // Mode 0 no clipping, 1 the rectangle in the bloc's coordinates, 2 in the page's.
    void setClipping(const QRect& clipRect, int clipMode);
    QPoint pictureTopLeft() const;
    QRect pageRect() const;
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;
    void setGuid(const QString& guid);
    QString guid() const;
    // The bloc as errors about its text name it.
    QString textOwner() const;
    void setSizePolicy(int policy);
    int sizePolicy() const;
    void setType(int type);
    int type() const;
    // 1 about the bloc's origin, 2 about the centre of what is drawn.
    void setRotationType(int rotationType);
    int rotationType() const;
    // The HTML text of a text bloc, or a QPixmap* (not owned) for a picture bloc.
    void setImageVariant(const QVariant& content);
    QVariant imageVariant() const;
    // Drawn under the picture at half opacity; not owned.
    void setPicture(QPixmap* shadow);
    QPixmap* picture() const;
    QPoint shadowOffset() const;
    void setProperty(const QString& key, const QVariant& value);
    QVariant property(const QString& key) const;
    KNOutline* textOptions() const;
    void setSlopes(int corner, int horizontalExtent, int height);

    void setSection(KNReportSection* section);
    KNReportSection* section() const;

    // The column width of the laid-out text, 0 without one.
    int columnWidth() const;
    bool isEmpty() const;
    // "fixed" 1, "auto_adjust" 2, anything else 0, whatever the letter case.
    static int parseSizePolicy(const QString& text);

    // Works out the height for the computed width; picture blocs without a picture take
    // defaultHeight.
    void computeSize(int defaultHeight);
    virtual void paint(QPainter* painter, QPoint origin);

private:
    // The picture of a picture bloc, null when the content holds none.
    QPixmap* contentPicture() const;
    // The text of a text bloc, as the report's resource provider rewrites it.
    QString filteredText() const;
    bool hasRenderingSize() const;
    void deleteTextEngines();
    void paintText(QPainter* painter);
    QRect pictureRect(const QPixmap* picture, int w, int h) const;

    int m_columns;
    int m_width;
    int m_height;
    int m_scale;
    int m_level;
    int m_rotation;
    int m_page;
    float m_opacity;
    QPoint m_offset;
    QPoint m_shadowOffset;
    QPoint m_position;
    bool m_floating;
    bool m_visible;
    QSize m_computedSize;
    QSize m_renderingSize;
    QRect m_clipRect;
    QPoint m_pictureTopLeft;
    QRect m_pageRect;
    QColor m_backgroundColor;
    QString m_guid;
    // The guid of the bloc this one was copied from, which names it in errors.
    QString m_sourceGuid;
    int m_sizePolicy;
    int m_type;
    int m_clipMode;
    int m_adjustedAlignment;
    int m_rotationType;
    QVariant m_content;
    QPixmap* m_shadow;
    QMap<QString, QVariant> m_properties;
    KNReportSection* m_section;
    KNDocumentText* m_documentText;
    KNSloppedText* m_sloppedText;
    KNOutline* m_outline;
    int m_slopeCorner;
    QPair<int, int> m_slopeExtents;
};

// A hook asked before each bloc of a report is painted.
class KNTextSectionBlocRenderDelegate
{
public:
    KNTextSectionBlocRenderDelegate() = default;
    KNTextSectionBlocRenderDelegate(const KNTextSectionBlocRenderDelegate&) = delete;
    KNTextSectionBlocRenderDelegate& operator=(const KNTextSectionBlocRenderDelegate&) = delete;

    // True when the delegate has painted the bloc itself.
    virtual bool renderBloc(QPainter* painter, QPoint offset, KNReportSectionBloc* bloc);

protected:
    ~KNTextSectionBlocRenderDelegate() = default;
};
