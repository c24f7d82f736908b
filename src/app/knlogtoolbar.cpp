/*
 * Offers three maintenance commands as buttons. Each button carries its command code as action
 * data, which the one slot reads back and hands to KNGlobalActions.
 */
#include "knlogtoolbar.h"

#include "knglobalactions.h"

#include <QIcon>

KNLogToolbar::KNLogToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("log_toolbar"));
    setWindowTitle(tr("Tools Toolbar"));
    using GA = KNGlobalActions;
    const auto add = [this](const char* text, int code, const char* icon) {
        QAction* action = addAction(QIcon(QStringLiteral(":/Korvane/") + QLatin1String(icon)), QString::fromLatin1(text));
        action->setData(code);
        // Asked once at creation; no message updates these buttons later, so they suit commands
        // whose availability does not change.
        action->setEnabled(GA::isAvailable(code));
    };
    add("Open log", GA::GA_SHOW_LOG, "Log");
    add("Open package folder", GA::GA_OPEN_PACKAGE_FOLDER, "Package");
    add("Reload package manager", GA::GA_RELOAD_PACKAGE_MANAGER, "Refresh");
    connect(this, &QToolBar::actionTriggered, this, &KNLogToolbar::actionTriggered);
}

void KNLogToolbar::actionTriggered(QAction* action)
{
    KNGlobalActions::execute(action->data().toInt(), QVariant());
}
