#pragma once

#include <QPoint>
#include <Qt>

// Where the mouse pointer is, moving it, and which modifier keys are held. The board view
// reads the desktop through here; a test installs a stand-in, since an offscreen session has
// no real pointer to read or move.
class KNPointer
{
public:
    // Global screen position.
    static QPoint pos();
    static void setPos(const QPoint& global);
    static Qt::KeyboardModifiers modifiers();

    // For tests: from now on the pointer and the keys are the stand-in's, which start at the
    // given values and follow setPos.
    static void useStandIn(const QPoint& global, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void setStandInModifiers(Qt::KeyboardModifiers modifiers);
    // Back to the real pointer and keyboard.
    static void useDesktop();
};
