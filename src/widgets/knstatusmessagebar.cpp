#include "knstatusmessagebar.h"

#include <QPainter>
#include <QStyleOption>

namespace {

// Where QStatusBar writes its message: 6 pixels from its left and 12 from its right edge.
const int kLeftMargin = 6;
const int kRightMargin = 12;

} // namespace

KNStatusMessageBar::KNStatusMessageBar(QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    connect(this, &QStatusBar::messageChanged, this, &QWidget::updateGeometry);
}

QString KNStatusMessageBar::shownMessage() const
{
    return fontMetrics().elidedText(currentMessage(), Qt::ElideRight, messageRect().width());
}

int KNStatusMessageBar::textMargins()
{
    return kLeftMargin + kRightMargin;
}

QSize KNStatusMessageBar::sizeHint() const
{
    const QSize hint = QStatusBar::sizeHint();
    const int whole = fontMetrics().horizontalAdvance(currentMessage()) + textMargins();
    return QSize(qMax(hint.width(), whole), hint.height());
}

QRect KNStatusMessageBar::messageRect() const
{
    return rect().adjusted(kLeftMargin, 0, -kRightMargin, 0);
}

void KNStatusMessageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    const QString text = shownMessage();
    if (text.isEmpty())
        return;
    painter.setPen(palette().windowText().color());
    painter.drawText(messageRect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, text);
}
