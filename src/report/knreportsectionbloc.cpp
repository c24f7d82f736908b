/*
 * Holds one cell of a report row, which is a text, a sloped text or a picture, and measures and
 * paints it. The setters store values; computeSize() turns the width given by setSize() into a
 * height and, for texts, builds the engine that paint() later draws with, so a text that was not
 * measured paints nothing. The section supplies the row height and the page, and its report
 * supplies the resource provider and a hook that can take over the painting. While painting, the
 * bloc records where it and its picture landed.
 */
#include "knreportsectionbloc.h"

#include "kndocumenttext.h"
#include "knfitrectcentered.h"
#include "knoutline.h"
#include "knqressourceprovider.h"
#include "knreport.h"
#include "knreportsection.h"
#include "knsloppedtext.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

namespace {

// Marks a bloc without a page of its own; pageIndex() then asks the section.
const int kPageNotSet = -999;
// Stands for no imposed size: hasRenderingSize() refuses it, and paintText() passes it to clear
// the target size.
const QSize kNoSize(-1, -1);

} // namespace

KNReportSectionBloc::KNReportSectionBloc(KNReportSectionBloc* templateBloc)
    : m_columns(1)
    , m_width(100)
    , m_height(100)
    , m_scale(100)
    , m_level(1)
    , m_rotation(0)
    , m_page(kPageNotSet)
    , m_opacity(1.0f)
    , m_shadowOffset(4, 6)
    , m_floating(false)
    , m_visible(true)
    , m_computedSize(0, 0)
    , m_renderingSize(kNoSize)
    , m_backgroundColor(Qt::transparent)
    , m_sizePolicy(1)
    , m_type(BLOC_TEXT)
    , m_clipMode(0)
    , m_adjustedAlignment(1)
    , m_rotationType(1)
    , m_shadow(nullptr)
    , m_section(nullptr)
    , m_documentText(nullptr)
    , m_sloppedText(nullptr)
    , m_outline(new KNOutline)
    , m_slopeCorner(0)
    , m_slopeExtents(0, 0)
{
    // A null template leaves the defaults above.
    copyFrom(templateBloc);
}

KNReportSectionBloc::~KNReportSectionBloc()
{
    // The outline and the text engines belong to the bloc. The shadow and the content picture do
    // not, so their owner must keep them alive as long as the bloc may paint them.
    delete m_outline;
    deleteTextEngines();
}

// Copies the description of the bloc, not its working state. The text engines are not copied, so a
// copied text needs computeSize() before it can paint, even though the computed size comes along.
// The guid, height, scale, level, clipping, rendering size, shadow and outline also keep the
// values of this bloc.
void KNReportSectionBloc::copyFrom(KNReportSectionBloc* source)
{
    if (!source)
        return;
    // Keeps the name of the model bloc through repeated copies: a copy of bloc "a" has no guid but
    // the source guid "a", and a copy of that copy takes "a" again.
    m_sourceGuid = source->m_guid.isEmpty() ? source->m_sourceGuid : source->m_guid;
    m_properties = source->m_properties;
    m_opacity = source->m_opacity;
    m_columns = source->m_columns;
    m_width = source->m_width;
    m_page = source->m_page;
    m_floating = source->m_floating;
    m_visible = source->m_visible;
    m_computedSize = source->m_computedSize;
    m_position = source->m_position;
    m_sizePolicy = source->m_sizePolicy;
    m_type = source->m_type;
    m_adjustedAlignment = source->m_adjustedAlignment;
    m_content = source->m_content;
    m_offset = source->m_offset;
    m_backgroundColor = source->m_backgroundColor;
    // The copy points to the section of the source until setSection() is called.
    m_section = source->m_section;
    m_rotationType = source->m_rotationType;
    m_rotation = source->m_rotation;
    m_slopeCorner = source->m_slopeCorner;
    m_slopeExtents = source->m_slopeExtents;
}

void KNReportSectionBloc::setColumns(int columns) { m_columns = columns; }
int KNReportSectionBloc::columns() const { return m_columns; }
void KNReportSectionBloc::setWidth(int width) { m_width = width; }
int KNReportSectionBloc::width() const { return m_width; }
void KNReportSectionBloc::setHeight(int height) { m_height = height; }
QSize KNReportSectionBloc::dimensions() const { return QSize(m_width, m_height); }
void KNReportSectionBloc::setScale(int percent) { m_scale = percent; }
void KNReportSectionBloc::setLevel(int level) { m_level = qMax(1, level); }
int KNReportSectionBloc::level() const { return m_level; }
void KNReportSectionBloc::setRotation(int degrees) { m_rotation = degrees; }
void KNReportSectionBloc::setPage(int page) { m_page = page; }

int KNReportSectionBloc::pageIndex() const
{
    // The bloc's own page comes first, then the section's, and -1 when there is neither.
    if (m_page != kPageNotSet)
        return m_page;
    return m_section ? m_section->pageIndex() : -1;
}

void KNReportSectionBloc::setOpacity(float opacity) { m_opacity = qBound(0.0f, opacity, 1.0f); }
float KNReportSectionBloc::opacity() const { return m_opacity; }
void KNReportSectionBloc::setOffset(const QPoint& offset) { m_offset = offset; }
QPoint KNReportSectionBloc::offset() const { return m_offset; }
void KNReportSectionBloc::setShadowOffset(const QPoint& offset) { m_shadowOffset = offset; }
QPoint KNReportSectionBloc::shadowOffset() const { return m_shadowOffset; }
void KNReportSectionBloc::setPosition(const QPoint& position) { m_position = position; }
QPoint KNReportSectionBloc::position() const { return m_position; }
void KNReportSectionBloc::setFloating(bool floating) { m_floating = floating; }
bool KNReportSectionBloc::isFloating() const { return m_floating; }
void KNReportSectionBloc::setVisible(bool visible) { m_visible = visible; }
bool KNReportSectionBloc::isVisible() const { return m_visible; }
void KNReportSectionBloc::setSize(const QSize& size) { m_computedSize = size; }
// A floating bloc ignores what the layout computed and answers its own width and height.
QSize KNReportSectionBloc::size() const { return m_floating ? dimensions() : m_computedSize; }
void KNReportSectionBloc::setRenderingSize(const QSize& size) { m_renderingSize = size; }

// A null rectangle means no clipping. Mode 1 reads the rectangle from the corner of the bloc and
// mode 2 from the page; under mode 0 paint() sets no clip.
void KNReportSectionBloc::setClipping(const QRect& clipRect, int clipMode)
{
    m_clipRect = clipRect;
    m_clipMode = clipMode;
}

QPoint KNReportSectionBloc::pictureTopLeft() const { return m_pictureTopLeft; }
QRect KNReportSectionBloc::pageRect() const { return m_pageRect; }
void KNReportSectionBloc::setBackgroundColor(const QColor& color) { m_backgroundColor = color; }
QColor KNReportSectionBloc::backgroundColor() const { return m_backgroundColor; }
void KNReportSectionBloc::setGuid(const QString& guid) { m_guid = guid; }
QString KNReportSectionBloc::guid() const { return m_guid; }
QString KNReportSectionBloc::textOwner() const
{
    // The blocs of a report's pages are copies without a guid of their own: they are named after
    // the bloc of the model they were copied from.
    return QCoreApplication::translate("KNReportSectionBloc", "Report bloc \"%1\"")
        .arg(m_guid.isEmpty() ? m_sourceGuid : m_guid);
}
void KNReportSectionBloc::setSizePolicy(int policy) { m_sizePolicy = policy; }
int KNReportSectionBloc::sizePolicy() const { return m_sizePolicy; }
void KNReportSectionBloc::setType(int type) { m_type = type; }
int KNReportSectionBloc::type() const { return m_type; }
void KNReportSectionBloc::setRotationType(int rotationType) { m_rotationType = rotationType; }
int KNReportSectionBloc::rotationType() const { return m_rotationType; }
// The single content of the bloc whatever its type: a string for texts, a QPixmap pointer for
// pictures.
void KNReportSectionBloc::setImageVariant(const QVariant& content) { m_content = content; }
QVariant KNReportSectionBloc::imageVariant() const { return m_content; }
void KNReportSectionBloc::setPicture(QPixmap* shadow) { m_shadow = shadow; }
QPixmap* KNReportSectionBloc::picture() const { return m_shadow; }
void KNReportSectionBloc::setProperty(const QString& key, const QVariant& value) { m_properties.insert(key, value); }
QVariant KNReportSectionBloc::property(const QString& key) const { return m_properties.value(key); }
KNOutline* KNReportSectionBloc::textOptions() const { return m_outline; }

void KNReportSectionBloc::setSlopes(int corner, int horizontalExtent, int height)
{
    // computeSize() gives the height to the sloped text as part of its size, and the corner and
    // horizontal extent as its slope.
    m_slopeCorner = corner;
    m_slopeExtents = qMakePair(horizontalExtent, height);
}

void KNReportSectionBloc::setSection(KNReportSection* section) { m_section = section; }
KNReportSection* KNReportSectionBloc::section() const { return m_section; }

int KNReportSectionBloc::columnWidth() const
{
    // Answers 0 until computeSize() has built the engine of a plain text.
    return m_documentText ? m_documentText->columnSize().width() : 0;
}

bool KNReportSectionBloc::isEmpty() const
{
    switch (m_type) {
    case BLOC_TEXT:
    case BLOC_SLOPPED_TEXT:
        return m_content.toString().isEmpty();
    case BLOC_IMAGE:
    case BLOC_IMAGE_ADJUSTED:
        return !contentPicture();
    default:
        return true;
    }
}

// The numbers are those KNReportSection::layout() tests: 1 keeps the bloc's own width, 2 shares
// the free width, and 0, for any other text, leaves the size untouched.
int KNReportSectionBloc::parseSizePolicy(const QString& text)
{
    const QString policy = text.toLower();
    if (policy == QLatin1String("fixed"))
        return 1;
    if (policy == QLatin1String("auto_adjust"))
        return 2;
    return 0;
}

// Every use of the picture goes through here, so computeSize() can divide by the picture's width
// without meeting 0.
QPixmap* KNReportSectionBloc::contentPicture() const
{
    // Only a picture itself: a number (0 stands for "no picture") would convert to a bad pointer.
    if (m_content.userType() != qMetaTypeId<QPixmap*>())
        return nullptr;
    QPixmap* picture = m_content.value<QPixmap*>();
    // A picture without width or height cannot be scaled to the bloc: it counts as none.
    return picture && !picture->isNull() ? picture : nullptr;
}

// Needs a section with a report; computeSize() checks both before calling. Without a provider the
// text is used as it is.
QString KNReportSectionBloc::filteredText() const
{
    KNQRessourceProvider* provider = m_section->report()->ressourceProvider();
    const QString text = m_content.toString();
    return provider ? provider->filterText(text, const_cast<KNReportSectionBloc*>(this)) : text;
}

bool KNReportSectionBloc::hasRenderingSize() const
{
    return m_renderingSize.width() > 0 && m_renderingSize.height() > 0;
}

// The pointers are cleared so that paint() skips the text and a later call deletes nothing twice.
void KNReportSectionBloc::deleteTextEngines()
{
    delete m_sloppedText;
    m_sloppedText = nullptr;
    delete m_documentText;
    m_documentText = nullptr;
}

// Changes only the height of the computed size, so setSize() must have given the final width
// first. The default height serves image blocs that have no picture.
void KNReportSectionBloc::computeSize(int defaultHeight)
{
    switch (m_type) {
    case BLOC_SLOPPED_TEXT:
    case BLOC_TEXT: {
        // The engines are rebuilt on each call, because the content, the filters or the width may
        // have changed since the last one.
        deleteTextEngines();
        // Texts take their pictures and filters from the report; without one there is
        // nothing to lay out.
        if (!m_section || !m_section->report()) {
            m_computedSize.setHeight(0);
            return;
        }
        KNQRessourceProvider* provider = m_section->report()->ressourceProvider();
        if (m_type == BLOC_SLOPPED_TEXT) {
            m_sloppedText = new KNSloppedText;
            m_sloppedText->setRessourceProvider(provider);
            m_sloppedText->setText(filteredText());
            m_sloppedText->setOwner(textOwner());
            // A sloped text is set in the bloc's own width, not in the width the layout computed.
            m_sloppedText->setSize(QSize(m_width, m_slopeExtents.second));
            m_sloppedText->setSlope(m_slopeCorner, m_slopeExtents.first);
            m_computedSize.setHeight(m_sloppedText->height());
        } else {
            m_documentText = new KNDocumentText;
            m_documentText->setRessourceProvider(provider);
            m_documentText->setHtml(filteredText());
            m_documentText->setOwner(textOwner());
            m_documentText->setColumns(m_columns);
            m_documentText->setWidth(m_computedSize.width());
            // Runs once text, columns and width are all set, and before the column size is read
            // for the height.
            m_documentText->layout();
            m_computedSize.setHeight(m_documentText->columnSize().height());
        }
        return;
    }
    case BLOC_IMAGE:
    case BLOC_IMAGE_ADJUSTED: {
        const QPixmap* picture = contentPicture();
        if (!picture) {
            m_computedSize.setHeight(defaultHeight);
        } else if (m_renderingSize.width() >= 1 && m_renderingSize.height() >= 1) {
            // An imposed rendering size decides the height, and the proportions of the picture are
            // not consulted.
            m_computedSize.setHeight(m_renderingSize.height());
        } else {
            // Keeps the proportions at the computed width: a 400 x 300 picture in a bloc 200 wide
            // gives a ratio of 0.5 and a height of 150. Fractions are cut off.
            const float ratio = float(m_computedSize.width()) / float(picture->width());
            m_computedSize.setHeight(int(float(picture->height()) * ratio));
        }
        return;
    }
    default:
        return;
    }
}

// The rectangle is relative to the corner of the bloc. A rendering size overrides everything;
// after it, a BLOC_IMAGE follows its scale alone and may exceed the bloc, so 400 x 300 at 50
// percent gives 200 x 150. An adjusted image is fitted into w by h instead.
QRect KNReportSectionBloc::pictureRect(const QPixmap* picture, int w, int h) const
{
    if (hasRenderingSize())
        return QRect(QPoint(0, 0), m_renderingSize);
    if (m_type == BLOC_IMAGE) {
        const float k = float(m_scale) / 100.0f;
        return QRect(0, 0, int(float(picture->width()) * k), int(float(picture->height()) * k));
    }
    QRect fitted = fitRectCentered(picture->rect(), QRect(0, 0, w, h));
    // Alignment 1 moves the fitted picture to the top of the row and leaves its size and
    // horizontal place alone.
    if (m_adjustedAlignment == 1)
        fitted.moveTop(0);
    return fitted;
}

void KNReportSectionBloc::paintText(QPainter* painter)
{
    if (!m_documentText)
        return;
    QSize drawn;
    // The drawn size serves only to find the centre of rotation below.
    if (hasRenderingSize()) {
        drawn = m_renderingSize;
        m_documentText->setTargetSize(m_renderingSize);
    } else {
        drawn = QSize(m_computedSize.width(), m_documentText->columnSize().height());
        m_documentText->setTargetSize(kNoSize);
    }
    // Rotation type 2 turns the text about its middle: for 200 x 100 the origin moves to (100,
    // 50), turns, and moves back. Type 1 turns it about the top left corner.
    if (m_rotation != 0 && m_rotationType == 2) {
        const QPoint half(drawn.width() / 2, drawn.height() / 2);
        painter->translate(half);
        painter->rotate(m_rotation);
        painter->translate(-half);
    } else if (m_rotation != 0 && m_rotationType == 1) {
        painter->rotate(m_rotation);
    }
    m_documentText->paint(painter, m_backgroundColor, !m_clipRect.isNull());
    // The target size holds for this painting only.
    m_documentText->setTargetSize(kNoSize);
}

void KNReportSectionBloc::paint(QPainter* painter, QPoint origin)
{
    m_pictureTopLeft = QPoint(0, 0);
    // The origin and position are taken as untransformed painter coordinates, so a transformation
    // set by the caller has no effect on the bloc.
    painter->resetTransform();
    const qreal previousOpacity = painter->opacity();
    QPixmap* picture = (m_type == BLOC_IMAGE || m_type == BLOC_IMAGE_ADJUSTED) ? contentPicture() : nullptr;

    const QSize blocSize = size();
    const int w = blocSize.width();
    // Inside a section the bloc is as high as the whole row, which lets an adjusted picture use
    // the full row height.
    const int h = m_section ? m_section->height() : blocSize.height();
    const QPoint at = origin + m_position;
    m_pageRect = QRect(at, QSize(w, h));

    // The hook gets a rectangle starting at (0, 0) and a painter not yet moved to the bloc. The
    // place on the page is already in pageRect(), which is why that is set first. An answer of
    // true ends the painting here.
    if (m_section && m_section->report() && m_section->report()->customPaintBloc(painter, this, QRect(0, 0, w, h)))
        return;

    // Moving first makes the clip rectangle relative to the bloc. For a bloc at (50, 200) and a
    // rectangle of 80 x 40 at (0, 0), mode 1 clips to 80 x 40 at (50, 200), while mode 2 clips to
    // the page's corner.
    if (m_clipMode == 0 || m_clipMode == 1)
        painter->translate(at);
    const bool clipped = !m_clipRect.isNull();
    if (clipped && m_clipMode != 0)
        painter->setClipRect(m_clipRect, Qt::ReplaceClip);
    else
        painter->setClipping(false);
    // A page clip rectangle is set before moving to the bloc, so that it stays on the page.
    if (m_clipMode == 2)
        painter->translate(at);

    QRect placed;
    switch (m_type) {
    case BLOC_SLOPPED_TEXT:
        if (m_sloppedText)
            m_sloppedText->render(painter);
        break;
    case BLOC_TEXT:
        paintText(painter);
        break;
    case BLOC_IMAGE:
    case BLOC_IMAGE_ADJUSTED:
        if (!picture)
            return;
        placed = pictureRect(picture, w, h);
        break;
    default:
        break;
    }

    if (picture) {
        QPoint centre(0, 0);
        if (m_rotation != 0 && m_rotationType == 2) {
            // With the origin at the middle, the picture is drawn shifted back by the same amount:
            // one of 200 x 100 placed at (0, 0) starts at (-100, -50) and so turns about its
            // centre.
            centre = QPoint(placed.width() / 2, placed.height() / 2);
            painter->translate(centre);
        }
        painter->rotate(m_rotation);
        // The shadow is drawn first so that the picture covers it, always at half opacity whatever
        // the opacity of the bloc. Its offset turns with the picture. The source rectangle is the
        // picture's, so the shadow pixmap is expected to have the same size.
        if (m_shadow) {
            painter->setOpacity(0.5);
            painter->drawPixmap(placed.translated(m_shadowOffset - centre), *m_shadow, picture->rect());
        }
        painter->setOpacity(m_opacity);
        painter->drawPixmap(placed.translated(-centre), *picture);
        // Relative to the corner of the bloc and before rotation; it stays (0, 0) when no picture
        // is drawn.
        m_pictureTopLeft = placed.topLeft();
    }

    painter->rotate(-m_rotation);
    // Opacity is put back by hand, but the move to the bloc is not undone: the next bloc resets
    // the transformation.
    painter->setOpacity(previousOpacity);
    if (clipped)
        painter->setClipping(false);
}

bool KNTextSectionBlocRenderDelegate::renderBloc(QPainter* painter, QPoint offset, KNReportSectionBloc* bloc)
{
    Q_UNUSED(painter);
    Q_UNUSED(offset);
    Q_UNUSED(bloc);
    // False tells KNReportSection::paint() to let the bloc paint itself; true would mean that the
    // delegate has drawn it.
    return false;
}
