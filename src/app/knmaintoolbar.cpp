#include "knmaintoolbar.h"

KNMainToolbar::KNMainToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("main_toolbar"));
    setWindowTitle(tr("Main Toolbar"));
}
