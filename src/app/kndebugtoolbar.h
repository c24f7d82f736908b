#pragma once

#include <QToolBar>

// The developer toolbar (shown only when SET_SHOWDEBUGTOOLBAR is set): quick package loads,
// board sizes, zoom factors and script round trips.
class KNDebugToolbar : public QToolBar
{
    Q_OBJECT

public:
    enum ActionId {
        DBG_HEX_BOARD_20 = 1001,
        DBG_LOAD_PACKAGE = 1002,
        DBG_PACKAGE_AND_BOARD = 1003,
        DBG_PACKAGE2_AND_BOARD = 1004,
        DBG_HEX_ROTATION = 2000,
        DBG_ZOOM_1 = 2001,
        DBG_ZOOM_1_5 = 2002,
        DBG_ZOOM_2 = 2003,
        DBG_ZOOM_3 = 2004,
        DBG_TEST = 2005,
        DBG_SAVE_SCRIPT = 2006,
        DBG_RUN_SCRIPT = 2007
    };

    KNDebugToolbar();

public Q_SLOTS:
    void actionTriggered(QAction* action);
};
