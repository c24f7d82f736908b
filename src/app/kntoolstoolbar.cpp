/*
 * Offers three project tools as toolbar buttons. Each action carries its tool id as data; a click
 * brings that id through actionTriggered to openTool, which runs the matching dialog. Bus messages
 * enable or disable the whole bar when a project is opened.
 */
#include "kntoolstoolbar.h"

#include "kndialogrunner.h"
#include "knprojectaddonsdialog.h"
#include "knresizeboarddialog.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "knxoverdialog.h"

#include <QAction>
#include <QIcon>

KNToolsToolbar::KNToolsToolbar(QWidget* parent)
    : QToolBar(parent)
{
    // QMainWindow::saveState identifies a toolbar by this name, so changing it would lose a saved
    // position.
    setObjectName(QStringLiteral("tool_toolbat"));
    setWindowTitle(tr("Tools Toolbar"));
    const auto add = [this](const QString& text, const QString& tip, int id, const char* icon) {
        auto* action = new QAction(QIcon(QStringLiteral(":/Korvane/") + QLatin1String(icon)), text, this);
        action->setToolTip(tip);
        action->setData(id);
        action->setEnabled(isAvailable(id));
        addAction(action);
    };
    add(tr("Resize the board"), tr("Resize the board"), TOOLS_RESIZE_BOARD, "Resize");
    add(tr("Manage add-ons packages"), tr("Manage add-ons in the project"), TOOLS_PROJECT_ADDONS, "manage_package");
    add(tr("Manage XOvers"), tr("Manage XOvers"), TOOLS_CROSS_OVERS, "import_package");
    // The signal is QToolBar's; the slot of the same name belongs to this class.
    connect(this, &QToolBar::actionTriggered, this, &KNToolsToolbar::actionTriggered);
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNToolsToolbar::messageReceived);
}

bool KNToolsToolbar::isAvailable(int id)
{
    return id == TOOLS_RESIZE_BOARD || id == TOOLS_PROJECT_ADDONS || id == TOOLS_CROSS_OVERS;
}

void KNToolsToolbar::actionTriggered(QAction* action)
{
    openTool(action->data().toInt());
}

void KNToolsToolbar::openTool(int id)
{
    switch (id) {
    case TOOLS_RESIZE_BOARD: {
        // The dialog lives on the stack and is destroyed at the end of the case, after exec
        // returns.
        KNResizeBoardDialog dialog(nullptr);
        KNDialogRunner::exec(&dialog);
        break;
    }
    case TOOLS_PROJECT_ADDONS: {
        KNProjectAddonsDialog dialog(nullptr);
        KNDialogRunner::exec(&dialog);
        break;
    }
    case TOOLS_CROSS_OVERS: {
        KNXOverDialog dialog(nullptr);
        KNDialogRunner::exec(&dialog);
        break;
    }
    default:
        // Disabled until its dialog exists (isAvailable).
        break;
    }
}

void KNToolsToolbar::messageReceived(KNMessageManager::_Message code, const QVariant&)
{
    // Other messages leave the enabled state as it is.
    if (code != KNMessageManager::MSG_PROJECT_OPENED)
        return;
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    // The null test comes first, so a missing package disables the bar without being dereferenced.
    // Enabling the bar does not enable an action that isAvailable turned off.
    setEnabled(package && !package->isReportGeneratorOnly() && !package->config()->isPlaceholder());
}
