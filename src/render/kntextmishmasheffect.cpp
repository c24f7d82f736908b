/*
 * Builds a background pattern from a rich text through a chain of pictures, where each step first
 * makes the one before it if that is missing. A new text runs the whole chain from setText, while
 * render only tiles the strip and the turned strip, so a new offset or size costs no new layout.
 * The margins enter at the text picture and must therefore be set before the text they are meant
 * for. Without a text picture nothing is drawn, but a missing thumbnail only makes the strip
 * narrower.
 */
#include "kntextmishmasheffect.h"

#include "knfitrectcentered.h"
#include "knqtextdocument.h"
#include "kntextbounds.h"
#include "knutils.h"

#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <cmath>

namespace {

// A pixmap object can exist and still be null, for instance when its memory could not be had, so
// both cases are tested.
bool drawable(const QPixmap* picture)
{
    return picture && !picture->isNull();
}

} // namespace

KNTextMishmashEffect::KNTextMishmashEffect()
    : topMargin(0)
    , bottomMargin(0)
    , m_offset(45, 67)
    , m_size(1052, 909)
    , m_textPicture(nullptr)
    , thumbnail(nullptr)
    , m_strip(nullptr)
    , m_turnedStrip(nullptr)
{
}

KNTextMishmashEffect::~KNTextMishmashEffect()
{
    clearPictures();
}

void KNTextMishmashEffect::clearPictures()
{
    delete m_textPicture;
    delete thumbnail;
    delete m_strip;
    delete m_turnedStrip;
    m_textPicture = nullptr;
    thumbnail = nullptr;
    m_strip = nullptr;
    m_turnedStrip = nullptr;
}

void KNTextMishmashEffect::setText(const QString& html)
{
    if (html == text)
        return;
    // The make steps reuse whatever picture they find, so the old ones must go before the chain
    // runs for the new text.
    clearPictures();
    text = html;
    makeTurnedStrip();
}

bool KNTextMishmashEffect::setOffset(const QPoint& offset)
{
    if (offset.x() < 0 || offset.y() < 0)
        return false;
    m_offset = offset;
    return true;
}

// Leaves the finished pictures alone: the margin counts when makeTextPicture next runs.
void KNTextMishmashEffect::setTopMargin(int margin)
{
    topMargin = margin;
}

void KNTextMishmashEffect::setBottomMargin(int margin)
{
    bottomMargin = margin;
}

void KNTextMishmashEffect::setSize(const QSize& size)
{
    m_size = size;
}

QPoint KNTextMishmashEffect::offset() const
{
    return m_offset;
}

QSize KNTextMishmashEffect::size() const
{
    return m_size;
}

const QPixmap* KNTextMishmashEffect::textPicture() const
{
    return m_textPicture;
}

const QPixmap* KNTextMishmashEffect::strip() const
{
    return m_strip;
}

const QPixmap* KNTextMishmashEffect::turnedStrip() const
{
    return m_turnedStrip;
}

void KNTextMishmashEffect::makeTextPicture()
{
    delete m_textPicture;
    m_textPicture = nullptr;
    // An empty text, or one that the margins cut away, leaves no picture to build on.
    if (text.isEmpty())
        return;
    KNQTextDocument document;
    KNTextBounds::read(&document, text, KNUtils::tr("The text of a Text Mishmash effect"));
    // A text laid out 200 pixels high with margins of 10 and 20 gives a picture 170 high. Margins
    // that take the whole height leave 0 or less, which isEmpty catches below.
    const QSize size(int(document.size().width()), int(document.size().height()) - topMargin - bottomMargin);
    if (size.isEmpty() || !KNUtils::checkPictureSize(size, KNUtils::tr("The text of a Text Mishmash effect")))
        return;
    m_textPicture = new QPixmap(size);
    m_textPicture->fill(Qt::white);
    QPainter painter(m_textPicture);
    // Moves the top margin above the picture's edge; the bottom one falls off because the picture
    // is shorter.
    painter.translate(0, -topMargin);
    document.drawContents(&painter);
}

void KNTextMishmashEffect::makeThumbnail()
{
    if (!m_textPicture)
        makeTextPicture();
    delete thumbnail;
    thumbnail = nullptr;
    if (!drawable(m_textPicture))
        return;
    // The thumbnail is as wide as the text is high, so that it fills the strip's height once
    // turned: a text of 400 by 200 gives 200 by 100.
    const int w = m_textPicture->width();
    const int h = m_textPicture->height();
    // A text far taller than wide squares its height: the strip then goes without a thumbnail.
    const QRect target(0, 0, h, int(qMin(2e9, double(h) * double(h) / double(w))));
    if (!KNUtils::checkPictureSize(target.size(), KNUtils::tr("The thumbnail of a Text Mishmash effect")))
        return;
    const QRect placed = fitRectCentered(m_textPicture->rect(), target);
    thumbnail = new QPixmap(target.size());
    if (thumbnail->isNull())
        return;
    thumbnail->fill(Qt::white);
    QPainter painter(thumbnail);
    painter.drawPixmap(placed, *m_textPicture);
}

void KNTextMishmashEffect::makeStrip()
{
    if (!thumbnail)
        makeThumbnail();
    delete m_strip;
    m_strip = nullptr;
    if (!drawable(m_textPicture))
        return;
    const int w = m_textPicture->width();
    const int h = m_textPicture->height();
    // The quarter turn swaps the thumbnail's sides, so its height is the width it takes here: 100
    // beside a text of 400 makes a strip of 500 by 200.
    const int upright = drawable(thumbnail) ? thumbnail->height() : 0;
    m_strip = new QPixmap(w + upright, h);
    m_strip->fill(Qt::white);
    QPainter painter(m_strip);
    if (upright > 0)
        painter.drawPixmap(QRect(0, 0, thumbnail->height(), thumbnail->width()),
                           thumbnail->transformed(QTransform().rotate(90), Qt::FastTransformation));
    painter.drawPixmap(upright, 0, *m_textPicture);
}

void KNTextMishmashEffect::makeTurnedStrip()
{
    if (!m_strip)
        makeStrip();
    delete m_turnedStrip;
    m_turnedStrip = nullptr;
    if (!drawable(m_strip))
        return;
    // Turned, the strip is three strip heights tall, and the steps in render rely on that factor.
    // A strip of 500 by 200 is scaled to 600 by 240 and becomes 240 by 600.
    const double width = 3.0 * m_strip->height();
    const double height = width * m_strip->height() / m_strip->width();
    if (!KNUtils::checkPictureSize(QSize(int(qMin(width, 2e9)), int(qMin(height, 2e9))),
                                   KNUtils::tr("The turned strip of a Text Mishmash effect")))
        return;
    const QPixmap scaled = m_strip->scaledToWidth(int(width), Qt::FastTransformation);
    m_turnedStrip = new QPixmap(scaled.transformed(QTransform().rotate(90), Qt::FastTransformation));
}

void KNTextMishmashEffect::render(QPixmap& out)
{
    if (!drawable(m_strip) || !drawable(m_turnedStrip))
        return;
    if (m_size.isEmpty() || !KNUtils::checkPictureSize(m_size, KNUtils::tr("The picture of a Text Mishmash effect")))
        return;
    const QPixmap& a = *m_strip;
    const QPixmap& b = *m_turnedStrip;
    const int aw = a.width();
    const int ah = a.height();
    const int bw = b.width();
    const int width = m_size.width();
    const int height = m_size.height();
    const QTransform halfTurn = QTransform().rotate(180);

    // Each stair goes down two strip heights per step to the right, so starting n steps to the
    // left lets it reach the lower left corner. A height of 909 with strips of 200 gives n = 3.
    const int n = int(std::ceil(float(height) / (float(ah) * 2.0f)));
    const QPoint start = QPoint(-n * bw, 0) - m_offset;
    out = QPixmap(m_size);
    out.fill(Qt::white);
    QPainter painter(&out);

    const QPixmap bTurned = b.transformed(halfTurn, Qt::FastTransformation);
    QPoint q = start;
    bool turned = false;
    while (q.x() <= width) {
        const QPoint column = q;
        while (q.y() <= height) {
            painter.drawPixmap(q, turned ? bTurned : b);
            q += QPoint(bw, 2 * ah);
            turned = !turned;
        }
        // The next stair starts one turned strip and one strip further right and a strip height
        // higher, which makes the pieces interlock without gaps.
        q = column + QPoint(bw + aw, -ah);
    }

    // The strips fill the room between the stairs of turned strips, in pairs: one upright and,
    // right below it, one upside down.
    const QPixmap aTurned = a.transformed(halfTurn, Qt::FastTransformation);
    q = start + QPoint(bw, 0);
    while (q.x() <= width) {
        const QPoint column = q;
        while (q.y() <= height) {
            painter.drawPixmap(q, a);
            q += QPoint(0, ah);
            painter.drawPixmap(q, aTurned);
            q += QPoint(bw, ah);
        }
        q = column + QPoint(bw + aw, -ah);
    }
}
