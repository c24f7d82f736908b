#include "knmenubar.h"

KNMenuBar::KNMenuBar(QWidget* parent)
    : QMenuBar(parent)
{
    setObjectName(QStringLiteral("menu_bar"));
}
