#pragma once

#include "knmessagemanager.h"

#include <QMap>
#include <QObject>
#include <QPointer>

class KNDockWidget;
class KNTilePackageTile;

// Builds, docks and tracks the main window's six side panels and announces every opening
// and closing with MSG_DOCKS_CHANGED.
class KNDocksManager : public QObject
{
    Q_OBJECT

public:
    enum DockId {
        DOCK_ITEM_LIST = 1,
        DOCK_ADJUSTMENT = 2,
        DOCK_STATISTICS = 3,
        DOCK_PREVIEW = 4,
        DOCK_REPORT_CONTROLS = 5,
        DOCK_INTERNAL_DEBUG = 6
    };

    static KNDocksManager* instance();

    // Null when the dock is open already or the id is none of the six. With fill, the tile
    // list, the statistics and the report controls fill themselves at once, and the preview
    // and the adjustment show the tile in hand.
    KNDockWidget* createDock(int id, bool fill);
    bool closeDock(int id);
    bool isDockOpen(int id) const;
    static QList<int> dockIds();
    static bool isDockAllowed(int id);
    static QString dockTitle(int id);

    void registerDock(KNDockWidget* dock);
    void unregisterDock(KNDockWidget* dock);

public Q_SLOTS:
    void message(KNMessageManager::_Message code, const QVariant& value);

private:
    KNDocksManager();

    QMap<int, KNDockWidget*> docks;
    // The tile last put in hand, which a preview or adjustment dock opened later shows.
    QPointer<KNTilePackageTile> tileInHand;
};
