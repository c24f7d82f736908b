#include "knlogtoolbar.h"

KNLogToolbar::KNLogToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("log_toolbar"));
    setWindowTitle(tr("Tools Toolbar"));
}
