/*
 * Paints a key cap by hand, fitting outline and text to the size set by setWide.
 */
#include "knshortcuthelpkey.h"

#include <QPainter>
#include <QPainterPath>

KNShortcutHelpKey::KNShortcutHelpKey() = default;

void KNShortcutHelpKey::setText(const QString& keyText)
{
    text = keyText;
    update();
}

void KNShortcutHelpKey::setWide(bool wide)
{
    setFixedSize(wide ? 48 : 24, 24);
}

void KNShortcutHelpKey::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The 2 pixel pen is centred on the outline, so this keeps its right and bottom edges inside
    // the widget.
    const QRect cap = rect().adjusted(0, 0, -2, -2);
    QPainterPath path;
    path.addRoundedRect(cap, 5, 5, Qt::AbsoluteSize);
    const QPen pen(Qt::black, 2);
    painter.fillPath(path, QBrush(Qt::white));
    painter.strokePath(path, pen);
    painter.setPen(pen);
    painter.drawText(cap, Qt::AlignCenter, text);
}
