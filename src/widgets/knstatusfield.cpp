#include "knstatusfield.h"

#include <QPainter>
#include <QStyle>

namespace {

// What a squeezed field still shows: a couple of letters and the ellipsis.
const int kLeastLetters = 4;

} // namespace

KNStatusField::KNStatusField(QWidget* parent, const char* name, int usualWidth, Qt::TextElideMode elide)
    : QLabel(parent)
    , usualWidth(usualWidth)
    , elide(elide)
{
    setObjectName(QString::fromLatin1(name));
}

QString KNStatusField::shownText() const
{
    return fontMetrics().elidedText(text(), elide, contentsRect().width());
}

QSize KNStatusField::sizeHint() const
{
    const QSize natural = QLabel::sizeHint();
    return QSize(qMax(usualWidth, natural.width()), natural.height());
}

QSize KNStatusField::minimumSizeHint() const
{
    const int least = fontMetrics().averageCharWidth() * kLeastLetters;
    return QSize(qMin(usualWidth, least), QLabel::minimumSizeHint().height());
}

void KNStatusField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
