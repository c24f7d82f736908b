#include "kndebugtoolbar.h"

KNDebugToolbar::KNDebugToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("debug_toolbar"));
    setWindowTitle(tr("Debug Toolbar"));
}
