/*
 * Stores a decorative frame and paints it around content of a given size. The free functions
 * classify text keys, and the side codes they yield are the keys under which setSide files its
 * records. The margins drive all geometry: frameRect adds them to the content size, contentOffset
 * places the content, and paint derives the four side areas from them. The fill covers the content
 * area as well, so the content has to be drawn after paint.
 */
#include "kncomplexborder.h"

#include "kncomplexborderside.h"
#include "knlogger.h"
#include "knutils.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <climits>

// The side codes start at 1, which leaves 0 free to mean that the key names no side.
int complexBorderSide(const QString& key)
{
    const QString name = key.toLower();
    if (name == QLatin1String("border_left"))
        return KNComplexBorder::SIDE_LEFT;
    if (name == QLatin1String("border_right"))
        return KNComplexBorder::SIDE_RIGHT;
    if (name == QLatin1String("border_top"))
        return KNComplexBorder::SIDE_TOP;
    if (name == QLatin1String("border_bottom"))
        return KNComplexBorder::SIDE_BOTTOM;
    return 0;
}

int isContentPixmapKey(const QString& key)
{
    return key.toLower() == QLatin1String("content_pixmap") ? 1 : 0;
}

int isRepeatCenterKey(const QString& key)
{
    return key.toLower() == QLatin1String("repeat_center") ? 1 : 0;
}

KNComplexBorder::~KNComplexBorder()
{
    qDeleteAll(m_sides);
}

QString KNComplexBorder::guid() const
{
    return m_guid;
}

void KNComplexBorder::setGuid(const QString& guid)
{
    m_guid = guid;
}

QColor KNComplexBorder::fillColor() const
{
    return m_fillColor;
}

void KNComplexBorder::setFillColor(const QColor& color)
{
    m_fillColor = color;
}

QMargins KNComplexBorder::margins() const
{
    return m_margins;
}

bool KNComplexBorder::setMargins(const QMargins& margins)
{
    // The smallest and largest margin stand for all four, so a single bad one rejects the whole
    // set: 5, -1, 5, 5 fails on low = -1.
    const int low = std::min({margins.left(), margins.top(), margins.right(), margins.bottom()});
    const int high = std::max({margins.left(), margins.top(), margins.right(), margins.bottom()});
    if (low < 0 || high > KNUtils::maximumPictureSide) {
        return KNLogger().error(QCoreApplication::translate("KNComplexBorder",
                                                          "Complex border margins %1 %2 %3 %4 are out of range (0 to %5).")
                                    .arg(margins.left())
                                    .arg(margins.top())
                                    .arg(margins.right())
                                    .arg(margins.bottom())
                                    .arg(KNUtils::maximumPictureSide),
                                false);
    }
    m_margins = margins;
    return true;
}

// The map owns its records, and the destructor deletes one per entry, so a record may be filed
// under one code only. The code itself is not checked, but paint draws just the four sides of the
// enum.
KNComplexBorderSide* KNComplexBorder::setSide(int side, KNComplexBorderSide* record)
{
    KNComplexBorderSide* previous = m_sides.value(side, nullptr);
    // Setting the held record again must not free it.
    if (previous != record)
        delete previous;
    if (!record) {
        // Removing the entry, rather than storing null, keeps the map free of null records for
        // users of sides().
        m_sides.remove(side);
        return nullptr;
    }
    m_sides.insert(side, record);
    record->sideCode = side;
    return record;
}

KNComplexBorderSide* KNComplexBorder::side(int side) const
{
    return m_sides.value(side, nullptr);
}

const QMap<int, KNComplexBorderSide*>& KNComplexBorder::sides() const
{
    return m_sides;
}

QRect KNComplexBorder::frameRect(const QSize& content) const
{
    // Content sizes come from callers and margins from packages: saturate instead of
    // overflowing, so the size check of paint sees the real, too large frame.
    const qint64 width = qint64(content.width()) + m_margins.left() + m_margins.right();
    // Widening the first operand makes the whole sum 64-bit. Content of 100 by 50 with margins of
    // 10 left and right and 5 top and bottom gives a frame of 120 by 60.
    const qint64 height = qint64(content.height()) + m_margins.top() + m_margins.bottom();
    return QRect(0, 0, int(std::clamp<qint64>(width, INT_MIN, INT_MAX)), int(std::clamp<qint64>(height, INT_MIN, INT_MAX)));
}

QPoint KNComplexBorder::contentOffset() const
{
    return QPoint(m_margins.left(), m_margins.top());
}

bool KNComplexBorder::paint(const QSize& content, QPainter* painter) const
{
    if (!painter)
        return false;
    const QRect frame = frameRect(content);
    // Has to come before the plain int sums below, which rely on the frame being within the size
    // cap.
    if (!KNUtils::checkPictureSize(frame.size(), KNUtils::tr("Complex border \"%1\"").arg(m_guid)))
        return false;

    const int left = m_margins.left();
    const int top = m_margins.top();
    const int right = m_margins.right();
    const int bottom = m_margins.bottom();
    const int width = content.width();
    const int height = content.height();

    if (m_fillColor.isValid())
        painter->fillRect(frame, m_fillColor);
    // The areas overlap in the corners. For 100 by 50 content with margins 10 and 5, left is 10 by
    // 60 at (0, 0), top 120 by 5 at (0, 0), bottom 120 by 5 at (0, 55) and right 10 by 60 at (110,
    // 0).
    paintSide(painter, SIDE_LEFT, QRect(0, 0, left, top + height + bottom));
    paintSide(painter, SIDE_TOP, QRect(0, 0, left + width + right, top));
    paintSide(painter, SIDE_BOTTOM, QRect(0, top + height, left + width + right, bottom));
    paintSide(painter, SIDE_RIGHT, QRect(left + width, 0, right, top + height + bottom));
    return true;
}

void KNComplexBorder::paintSide(QPainter* painter, int side, const QRect& area) const
{
    const KNComplexBorderSide* record = m_sides.value(side, nullptr);
    // The painter is tested again because this method can also be called directly, without the
    // check in paint.
    if (!painter || !record)
        return;
    painter->save();
    record->paint(painter, area);
    painter->restore();
}
