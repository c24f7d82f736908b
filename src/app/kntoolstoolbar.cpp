#include "kntoolstoolbar.h"

#include "kndialogrunner.h"
#include "knresizeboarddialog.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"

#include <QAction>
#include <QIcon>

KNToolsToolbar::KNToolsToolbar(QWidget* parent)
    : QToolBar(parent)
{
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
    connect(this, &QToolBar::actionTriggered, this, &KNToolsToolbar::actionTriggered);
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNToolsToolbar::messageReceived);
}

bool KNToolsToolbar::isAvailable(int id)
{
    // The project add-ons and cross-over dialogs are still to come.
    return id == TOOLS_RESIZE_BOARD;
}

void KNToolsToolbar::actionTriggered(QAction* action)
{
    if (action->data().toInt() == TOOLS_RESIZE_BOARD) {
        KNResizeBoardDialog dialog(nullptr);
        KNDialogRunner::exec(&dialog);
    }
}

void KNToolsToolbar::messageReceived(KNMessageManager::_Message code, const QVariant&)
{
    if (code != KNMessageManager::MSG_PROJECT_OPENED)
        return;
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    setEnabled(package && !package->isReportGeneratorOnly() && !package->config()->isPlaceholder());
}
