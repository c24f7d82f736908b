/*
 * Titles a side panel from its dock id and keeps it listed with the docks manager until it is
 * destroyed.
 */
#include "kndockwidget.h"

#include "kndocksmanager.h"

KNDockWidget::KNDockWidget(QWidget* parent, int id)
    : QDockWidget(KNDocksManager::dockTitle(id), parent)
    , id(id)
{
    KNDocksManager::instance()->registerDock(this);
}

KNDockWidget::~KNDockWidget()
{
    KNDocksManager::instance()->unregisterDock(this);
}

int KNDockWidget::dockId() const
{
    return id;
}
