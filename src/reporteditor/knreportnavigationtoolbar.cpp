/*
 * Turns clicks on the report's page buttons into application messages and keeps the buttons and
 * the page label in step with the report. It changes no pages itself: a click only sends a
 * message, and the toolbar refreshes when a page change is reported back. Project messages
 * additionally decide whether the toolbar as a whole and its button for new pages are usable.
 */
#include "knreportnavigationtoolbar.h"

#include "knreportglobalsettings.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "kntilepackagereporteditor.h"

#include <QIcon>
#include <QLabel>

namespace {

KNTilePackageReportEditor* currentController()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

bool hasInstantiation(KNTilePackageReportEditor* controller, int type)
{
    // Without a controller the answer is false for every type, so callers that negate it must test
    // the controller themselves.
    return controller && controller->globalSettings()->instantiationType() == type;
}

} // namespace

KNReportNavigationToolbar::KNReportNavigationToolbar(QWidget* parent)
    : QToolBar(parent)
{
    // Not "main_toolbar": the window layout restores toolbars by name, and two toolbars of
    // one name trade places when the layout file is read back.
    setObjectName(QStringLiteral("report_navigation_toolbar"));
    setWindowTitle(tr("Main Toolbar"));
    // Builds a button whose data holds its navigation code, which actionTriggered() reads back.
    // The order of the calls is the order on the toolbar, so the label added between two of them
    // sits between the arrows.
    auto make = [this](const char* text, int code, const char* icon) {
        QAction* action = addAction(QIcon(QStringLiteral(":/Korvane/") + QLatin1String(icon)), QString::fromLatin1(text));
        action->setData(code);
        actionList << action;
        return action;
    };
    newAction = make("New", NAV_NEW, "Copy");
    deleteAction = make("Delete", NAV_DELETE, "Trash");
    galleryAction = make("Gallery", NAV_GALLERY, "gallery2");
    addSeparator();
    previousAction = make("Previous", NAV_PREVIOUS, "previous");
    pageLabel = new QLabel(QStringLiteral("1 / 1"), this);
    pageLabel->setObjectName(QStringLiteral("pageLabel"));
    pageLabel->setContentsMargins(6, 0, 6, 0);
    addWidget(pageLabel);
    nextAction = make("Next", NAV_NEXT, "next");

    connect(this, &QToolBar::actionTriggered, this, &KNReportNavigationToolbar::actionTriggered);
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNReportNavigationToolbar::message);
}

void KNReportNavigationToolbar::actionTriggered(QAction* action)
{
    KNMessageManager::_Message code = KNMessageManager::MSG_NONE;
    switch (action->data().toInt()) {
    case NAV_NEW: code = KNMessageManager::MSG_REPORT_NEW_PAGE; break;
    case NAV_DELETE: code = KNMessageManager::MSG_REPORT_DELETE_PAGE; break;
    case NAV_GALLERY: code = KNMessageManager::MSG_REPORT_SHOW_GALLERY; break;
    case NAV_PREVIOUS: code = KNMessageManager::MSG_REPORT_PREVIOUS_PAGE; break;
    case NAV_NEXT: code = KNMessageManager::MSG_REPORT_NEXT_PAGE; break;
    // An action with an unknown code sends nothing.
    default: return;
    }
    KNMessageManager::instance()->sendMessage(code, this, QVariant());
}

void KNReportNavigationToolbar::refreshNavigation()
{
    KNTilePackageReportEditor* controller = currentController();
    // Indices count from 0 and the label from 1: index 0 of 3 pages shows "1 / 3" with only the
    // next arrow enabled, index 2 shows "3 / 3" with only the previous one. Without a controller
    // the fallbacks give "1 / 1" and both arrows off.
    const int current = controller ? controller->currentInstanceIndex(true) : 0;
    const int count = controller ? controller->instanceCount(true) : 1;
    pageLabel->setText(QStringLiteral("%1 / %2").arg(current + 1).arg(count));
    nextAction->setEnabled(current < count - 1);
    previousAction->setEnabled(current > 0);
    galleryAction->setEnabled(controller != nullptr);
    // The last remaining page can't be deleted, nor any page while the instantiation sticks to
    // pages.
    deleteAction->setEnabled(controller && !hasInstantiation(controller, KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES)
                             && count >= 2);
}

void KNReportNavigationToolbar::message(KNMessageManager::_Message code, const QVariant&)
{
    if (code == KNMessageManager::MSG_REPORT_PAGE_CHANGED)
        refreshNavigation();
    // Closing the project drops the report and its pages and sends no project message.
    if (code == KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS && !currentController()) {
        // refreshNavigation() doesn't touch this button, so it is switched off separately.
        newAction->setEnabled(false);
        refreshNavigation();
        return;
    }
    if (code != KNMessageManager::MSG_PROJECT_OPENED && code != KNMessageManager::MSG_PROJECT_OPEN_FAILED)
        return;
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    // A placeholder package disables the whole toolbar; the next opened or failed project with
    // another package, or with none, enables it again below.
    if (package && package->config()->isPlaceholder()) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    pageLabel->setText(QStringLiteral("1 / 1"));
    KNTilePackageReportEditor* controller = currentController();
    const bool copies = hasInstantiation(controller, KNReportGlobalSettings::INSTANTIATION_COPY_ORIGINAL);
    // New pages can be added only where the report copies its original; without a controller this
    // is false too.
    newAction->setEnabled(copies);
    deleteAction->setEnabled(copies);
    refreshNavigation();
}
