#include "knpointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

struct StandIn
{
    bool active = false;
    QPoint pos;
    Qt::KeyboardModifiers modifiers;
};

StandIn& standIn()
{
    static StandIn instance;
    return instance;
}

} // namespace

QPoint KNPointer::pos()
{
    return standIn().active ? standIn().pos : QCursor::pos();
}

void KNPointer::setPos(const QPoint& global)
{
    if (standIn().active)
        standIn().pos = global;
    else
        QCursor::setPos(global);
}

Qt::KeyboardModifiers KNPointer::modifiers()
{
    return standIn().active ? standIn().modifiers : QGuiApplication::keyboardModifiers();
}

void KNPointer::useStandIn(const QPoint& global, Qt::KeyboardModifiers modifiers)
{
    standIn() = {true, global, modifiers};
}

void KNPointer::setStandInModifiers(Qt::KeyboardModifiers modifiers)
{
    standIn().modifiers = modifiers;
}

void KNPointer::useDesktop()
{
    standIn() = StandIn();
}
