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
}

QString KNStatusMessageBar::shownMessage() const
{
    // Measured as the bar makes room for it, in whole pixels: a message given its width is
    // drawn whole.
    const QString message = currentMessage();
    const int room = messageRect().width();
    if (fontMetrics().horizontalAdvance(message) <= room)
        return message;
    return fontMetrics().elidedText(message, Qt::ElideRight, room);
}

int KNStatusMessageBar::textMargins()
{
    return kLeftMargin + kRightMargin;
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
