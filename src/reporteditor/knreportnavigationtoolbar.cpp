#include "knreportnavigationtoolbar.h"

KNReportNavigationToolbar::KNReportNavigationToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("main_toolbar"));
    setWindowTitle(tr("Main Toolbar"));
}
