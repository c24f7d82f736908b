/*
 * Builds the main toolbar from a table and keeps its buttons in step with the open project. A
 * click takes the command code from the action's data to KNGlobalActions. Messages about projects
 * and tabs go to the message slot, which enables or disables the buttons marked in the table as
 * needing a project.
 */
#include "knmaintoolbar.h"

#include "knglobalactions.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"

#include <QIcon>

KNMainToolbar::KNMainToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("main_toolbar"));
    setWindowTitle(tr("Main Toolbar"));
    using GA = KNGlobalActions;
    struct Button {
        const char* text;
        int code;
        const char* icon;
        bool projectOnly;
    };
    // The order of the rows is the order on screen. A row without a text stands for a separator,
    // and its other members are not read.
    const Button buttons[] = {
        {"New", GA::GA_NEW_PROJECT, "New", false},
        {"Save", GA::GA_SAVE_PROJECT, "Save", true},
        {"Save As", GA::GA_SAVE_PROJECT_AS, "SaveAs", true},
        {"Load", GA::GA_OPEN_PROJECT, "Open", false},
        {"Close", GA::GA_CLOSE_PROJECT, "Close", true},
        {"Export", GA::GA_EXPORT, "Picture", true},
        {nullptr, 0, nullptr, false},
        {"Zoom in", GA::GA_ZOOM_IN, "zoom_in", true},
        {"Original zoom", GA::GA_ZOOM_RESET, "zoom_original", true},
        {"Zoom out", GA::GA_ZOOM_OUT, "zoom_out", true},
    };
    for (const Button& button : buttons) {
        if (!button.text) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(QIcon(QStringLiteral(":/Korvane/") + QLatin1String(button.icon)),
                                    QString::fromLatin1(button.text));
        action->setData(button.code);
        action->setEnabled(GA::isAvailable(button.code));
        if (button.projectOnly)
            projectOnlyActions << action;
    }
    connect(this, &QToolBar::actionTriggered, this, &KNMainToolbar::actionTriggered);
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNMainToolbar::message);
}

void KNMainToolbar::actionTriggered(QAction* action)
{
    KNGlobalActions::execute(action->data().toInt(), QVariant());
}

// Any other message returns at once, before the package is looked at.
void KNMainToolbar::message(KNMessageManager::_Message code, const QVariant&)
{
    // The export follows the tab too: only the board's picture export exists so far.
    if (code != KNMessageManager::MSG_PROJECT_OPENED && code != KNMessageManager::MSG_PROJECT_OPEN_FAILED
        && code != KNMessageManager::MSG_EDITOR_TAB_CHANGED)
        return;
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    // A placeholder package counts as no project, just like no package at all.
    const bool project = package && !package->config()->isPlaceholder();
    // Both conditions must hold. With a project open on a report tab that has no report, Save
    // stays enabled while Export goes off.
    for (QAction* action : projectOnlyActions)
        action->setEnabled(project && KNGlobalActions::isAvailable(action->data().toInt()));
}
