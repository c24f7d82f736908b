#include "knstatusmessagebar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>

namespace {

// Where QStatusBar writes its message: 6 pixels from its left and 12 from its right edge.
const int kLeftMargin = 6;
const int kRightMargin = 12;

} // namespace

KNStatusMessageBar::KNStatusMessageBar(QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    connect(this, &QStatusBar::messageChanged, this, [this] { updateGeometry(); });
}

QSize KNStatusMessageBar::sizeHint() const
{
    QSize hint = QStatusBar::sizeHint();
    const QString message = currentMessage();
    if (!message.isEmpty())
        hint.setWidth(qMax(hint.width(), fontMetrics().horizontalAdvance(message) + textMargins()));
    return hint;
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

bool KNStatusMessageBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The whole of a message the line shows cut, such as why a text item was cut.
        const QString message = currentMessage();
        if (!message.isEmpty() && shownMessage() != message)
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), message, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QStatusBar::event(event);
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
