#include "kntoolstoolbar.h"

KNToolsToolbar::KNToolsToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("tool_toolbat"));
    setWindowTitle(tr("Tools Toolbar"));
}
