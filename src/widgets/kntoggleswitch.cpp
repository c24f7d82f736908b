/*
 * Keeps an on/off flag that a mouse release flips and paintEvent turns into one of two pictures;
 * setChecked changes it without a signal.
 */
#include "kntoggleswitch.h"

#include "knsmoothhints.h"

#include <QPainter>
#include <QPixmap>

KNToggleSwitch::KNToggleSwitch(QWidget* parent)
    : QWidget(parent)
    , checked(false)
{
    setFixedSize(45, 21);
}

void KNToggleSwitch::setChecked(bool value)
{
    // Takes effect at the next paint: callers set the state while building their forms.
    checked = value;
}

bool KNToggleSwitch::isChecked() const
{
    return checked;
}

void KNToggleSwitch::mouseReleaseEvent(QMouseEvent*)
{
    // The flag changes before the repaint and the signal, so slots of released() already read the
    // new state.
    checked = !checked;
    repaint();
    Q_EMIT released();
}

void KNToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    knSetSmoothHints(painter);
    const QPixmap picture(checked ? QStringLiteral(":/Toggle/toggle_green") : QStringLiteral(":/Toggle/toggle_red"));
    if (picture.isNull())
        return;
    painter.drawPixmap(0, 0, picture.scaledToWidth(width(), Qt::SmoothTransformation));
}
