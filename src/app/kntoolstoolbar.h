#pragma once

#include "knmessagemanager.h"

#include <QToolBar>

// The tools toolbar: board size, project add-ons and cross-overs, each opening its dialog.
class KNToolsToolbar : public QToolBar
{
    Q_OBJECT

public:
    enum ActionId {
        TOOLS_RESIZE_BOARD = 1000,
        TOOLS_PROJECT_ADDONS = 1001,
        TOOLS_CROSS_OVERS = 1002
    };

    explicit KNToolsToolbar(QWidget* parent = nullptr);

    // Whether the dialog behind an id exists in this build; the others' buttons stay disabled.
    static bool isAvailable(int id);
    // Runs the dialog behind an id; the menu bar's entries of the same tools use it too.
    static void openTool(int id);

public Q_SLOTS:
    void actionTriggered(QAction* action);
    void messageReceived(KNMessageManager::_Message code, const QVariant& value);
};
