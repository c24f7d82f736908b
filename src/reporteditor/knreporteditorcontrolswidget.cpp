/*
 * Runs the side panel of the quest report: a stack of pages for editing, for a missing report
 * package, for a report not yet chosen, and an empty one. Messages from KNMessageManager drive it,
 * and message() picks the page and rebuilds or clears the rows. Changes made in the panel go out
 * through postMessage, which sends them at once or, with auto-refresh off, drops them and turns
 * the check box red; refreshSlot then brings the report up to date. Rows are built for the current
 * report controller, so they have to be cleared when that controller goes.
 */
#include "knreporteditorcontrolswidget.h"

#include "knpackagemanager.h"
#include "knreporteditableitemswidget.h"
#include "knreportglobalsettings.h"
#include "knreportloader.h"
#include "knreporttemplate.h"
#include "knreporttemplateeditorwidget.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "kntilepackageinformation.h"
#include "kntilepackagereporteditor.h"
#include "kntreewidgetoption.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kBlackText = QStringLiteral("QCheckBox { color: black }");
const QString kRedText = QStringLiteral("QCheckBox { color: red }");

} // namespace

KNReportEditorControlsWidget::KNReportEditorControlsWidget()
{
    setWindowTitle(tr("Quest report"));
    auto* layout = new QVBoxLayout(this);
    pages = new QStackedWidget;
    pages->setObjectName(QStringLiteral("pageStack"));
    layout->addWidget(pages);

    editorPage = new QWidget(this);
    auto* editorLayout = new QVBoxLayout(editorPage);
    pages->addWidget(editorPage);

    optionTree = new KNTreeWidgetOption;
    optionTree->setObjectName(QStringLiteral("optionTree"));
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    editorLayout->addWidget(tabWidget);
    editableItems = new KNReportEditableItemsWidget(this);
    templateEditor = new KNReportTemplateEditorWidget(this);
    tabWidget->addTab(optionTree, QStringLiteral("Page"));
    tabWidget->addTab(editableItems, tr("Embedded Items"));
    tabWidget->addTab(templateEditor, QStringLiteral("Template"));

    auto* refreshRow = new QHBoxLayout;
    editorLayout->addLayout(refreshRow);
    autoRefresh = new QCheckBox(tr("Auto-refresh report"));
    autoRefresh->setObjectName(QStringLiteral("autoRefresh"));
    // Set before the connection is made, so that the start state does not trigger a refresh.
    autoRefresh->setChecked(true);
    // stateChanged: Qt 6.4 has no checkStateChanged.
    connect(autoRefresh, &QCheckBox::stateChanged, this, &KNReportEditorControlsWidget::autoRefeshCheckStateChanged);
    refreshRow->addWidget(autoRefresh);
    refreshRow->addStretch();
    auto* refreshButton = new QToolButton(this);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    refreshButton->setIcon(QIcon(QStringLiteral(":/Korvane/Refresh_24")));
    refreshButton->setFixedSize(32, 32);
    refreshButton->setToolTip(tr("Refresh report (F5)"));
    connect(refreshButton, &QToolButton::released, this, &KNReportEditorControlsWidget::refreshSlot);
    refreshRow->addWidget(refreshButton);

    optionTree->header()->hide();
    optionTree->setColumnCount(2);
    optionTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    optionTree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    KNTilePackageReportEditor* report = controller();
    optionTree->setColumnWidth(1, report ? report->globalSettings()->itemListSecondColumnWidth() : 150);
    optionTree->header()->setStretchLastSection(false);

    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNReportEditorControlsWidget::message);
    connect(optionTree, &KNTreeWidgetOption::colorChanged, this, &KNReportEditorControlsWidget::colorChanged);

    noPackagePage = messagePage(QStringLiteral(":/Korvane/Warning"),
                                tr("No report package found in the add-ons.\nPlease use the download manager or try to "
                                   "find a report package compatible with your game."));
    noPackagePage->setObjectName(QStringLiteral("noPackagePage"));
    pages->addWidget(noPackagePage);
    noReportPage = messagePage(QStringLiteral(":/Korvane/Information"),
                               tr("No report loaded. Just select your report type and start editing.\nPlease note that "
                                  "the project will be reloaded, consider saving your work first."));
    noReportPage->setObjectName(QStringLiteral("noReportPage"));
    auto* start = new QPushButton(tr("Start"));
    start->setObjectName(QStringLiteral("startButton"));
    connect(start, &QPushButton::released, this, &KNReportEditorControlsWidget::chooseReportPackage);
    // The page's layout holds the picture row at 0, the text at 1 and a stretch at 2, so inserting
    // at 2 puts the button right below the text.
    static_cast<QVBoxLayout*>(noReportPage->layout())->insertWidget(2, start);
    pages->addWidget(noReportPage);
    // The blank page comes last. Pages are numbered in the order they were added, so the PAGE_
    // constants have to follow the same order: editor, no package, no report, empty.
    pages->addWidget(new QWidget);
    pages->setCurrentIndex(PAGE_EMPTY);
}

KNReportEditorControlsWidget::~KNReportEditorControlsWidget() = default;

QWidget* KNReportEditorControlsWidget::messagePage(const QString& picture, const QString& text)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* pictureRow = new QHBoxLayout;
    auto* pictureLabel = new QLabel;
    pictureLabel->setPixmap(QPixmap(picture));
    pictureRow->addStretch();
    pictureRow->addWidget(pictureLabel);
    pictureRow->addStretch();
    layout->addLayout(pictureRow);
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch();
    return page;
}

bool KNReportEditorControlsWidget::gameOpen()
{
    // The package stays a placeholder from the start of a load until the project opened, and
    // a closed project leaves an empty package of no game.
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package && !package->config()->isPlaceholder() && package->information()
           && !package->information()->guid().isEmpty();
}

// Null when there is no package or the package has no report. Callers fetch it again for each use
// and test it, as closing the project deletes the controller.
KNTilePackageReportEditor* KNReportEditorControlsWidget::controller()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

void KNReportEditorControlsWidget::sendNow(KNMessageManager::_Message code, const QVariant& value)
{
    KNMessageManager::instance()->sendMessage(code, this, value);
}

void KNReportEditorControlsWidget::message(KNMessageManager::_Message code, const QVariant& value)
{
    switch (code) {
    case KNMessageManager::MSG_PROJECT_LOADING:
        clearControls();
        pages->setCurrentIndex(PAGE_EMPTY);
        break;
    case KNMessageManager::MSG_PROJECT_OPENED:
        projectOpened();
        break;
    case KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS:
        // Closing the project deletes the package with its report controller and sends no
        // project message: rows built for that controller must not outlive it, and a page
        // about the closed game's report packages no longer holds.
        if (pages->currentIndex() != PAGE_EMPTY && !controller() && !gameOpen()) {
            // A package without a report controller but with an open game keeps its page, since
            // the offer to choose a report still holds.
            clearControls();
            editableItems->clear();
            pages->setCurrentIndex(PAGE_EMPTY);
        }
        break;
    case KNMessageManager::MSG_REPORT_EDITABLE_ITEMS_CHANGED:
        editableItems->refreshEditableItemList();
        break;
    case KNMessageManager::MSG_REPORT_GENERATED_ITEMS_CHANGED:
        refreshGeneratedItems();
        break;
    case KNMessageManager::MSG_REPORT_ITEM_DRAG_STARTED:
        // Off during a drag, so that no option can be edited while an item is moving; it is
        // enabled again after the item rows were refreshed.
        optionTree->setEnabled(false);
        break;
    case KNMessageManager::MSG_REPORT_ITEM_DRAG_ENDED:
        refreshGeneratedItems();
        optionTree->setEnabled(true);
        break;
    case KNMessageManager::MSG_REPORT_ITEM_HOVERED:
        highlightPageItem(static_cast<KNReportPageItem*>(KNMessageManager::pointerFromValue(value)));
        break;
    case KNMessageManager::MSG_REPORT_REBUILD_CONTROLS:
        refreshPageOptions();
        break;
    case KNMessageManager::MSG_REPORT_REFRESHED:
        // The report is up to date again, which takes back the red set by postMessage.
        autoRefresh->setStyleSheet(kBlackText);
        break;
    // The panel's own messages, such as MSG_REPORT_UPDATE and MSG_REPORT_CLEAR_BOARD_CACHE, have
    // no case here, so sending one from a handler starts no loop.
    default:
        break;
    }
}

// Whatever remembers rows is emptied along with the tree itself, so nothing here refers to a row
// that is gone.
void KNReportEditorControlsWidget::clearControls()
{
    generatorRows.clear();
    textFragmentRows.clear();
    itemRows.clear();
    optionTree->clearOptions();
    highlightedItem = nullptr;
}

// Serves a panel that did not get MSG_PROJECT_OPENED because the project was already open: it does
// the same work after showing the project in the template editor.
void KNReportEditorControlsWidget::showOpenProject()
{
    // The package stays a placeholder from the start of a load until the project opened.
    if (!gameOpen())
        return;
    templateEditor->showProject();
    projectOpened();
}

void KNReportEditorControlsWidget::projectOpened()
{
    showPanelPage();
    refreshGeneratedItems();
    // With the tab bar hidden below, the user could not leave another tab, so the first one is
    // selected.
    tabWidget->setCurrentIndex(0);
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    KNTilePackageReportEditor* report = controller();
    tabWidget->tabBar()->setVisible(package && package->hasReportData() && report
                                    && report->reportTemplate()->hasEntries());
}

void KNReportEditorControlsWidget::showPanelPage()
{
    if (controller()) {
        pages->setCurrentIndex(PAGE_EDITOR);
        // Sent directly, so the first update does not depend on the auto-refresh box.
        sendNow(KNMessageManager::MSG_REPORT_UPDATE);
    } else {
        QList<KNTilePackage*> reports;
        // Without a controller, the report add-ons found for this package decide the page: none
        // gives the download hint, at least one offers the start button.
        KNPackageManager::instance()->addOns(reports, KNRessourceManager::instance()->tilePackage(),
                                             KNPackageManager::ADDON_REPORT_GENERATOR);
        pages->setCurrentIndex(reports.isEmpty() ? PAGE_NO_PACKAGE : PAGE_NO_REPORT);
    }
    refreshPageOptions();
}

// With auto-refresh off the message is dropped, not queued, so catching up later relies on
// refreshSlot clearing the cache and updating the report.
void KNReportEditorControlsWidget::postMessage(int code, const QVariant& value)
{
    if (autoRefresh->isChecked())
        sendNow(KNMessageManager::_Message(code), value);
    else
        autoRefresh->setStyleSheet(kRedText);
}

// The cache is cleared before the update, or the report could be drawn again from old board
// pictures.
void KNReportEditorControlsWidget::requestRefresh(bool clearBoardCache)
{
    if (clearBoardCache)
        postMessage(KNMessageManager::MSG_REPORT_CLEAR_BOARD_CACHE, QVariant());
    postMessage(KNMessageManager::MSG_REPORT_UPDATE, QVariant());
}

// An empty list is no change: it sends nothing and does not turn the check box red.
void KNReportEditorControlsWidget::postForceRefreshFragments(const QStringList& fragments)
{
    if (!fragments.isEmpty())
        postMessage(KNMessageManager::MSG_REPORT_FORCE_REFRESH_FRAGMENTS, fragments);
}

// Bypasses postMessage, so it works with auto-refresh off. The cache is cleared as well, because
// the changes dropped meanwhile may have concerned the board.
void KNReportEditorControlsWidget::refreshSlot()
{
    sendNow(KNMessageManager::MSG_REPORT_CLEAR_BOARD_CACHE);
    sendNow(KNMessageManager::MSG_REPORT_UPDATE);
}

void KNReportEditorControlsWidget::autoRefeshCheckStateChanged(int state)
{
    // Catches up on what was dropped while the box was off; unchecking it needs no action.
    if (state == Qt::Checked)
        refreshSlot();
}

void KNReportEditorControlsWidget::chooseReportPackage()
{
    KNReportLoader().chooseReport();
}

void KNReportEditorControlsWidget::setEditableItemCount(int count)
{
    // Three icons give "Inline Items (3)", none the bare title.
    const QString text = count > 0 ? tr("Inline Items") + QStringLiteral(" (%1)").arg(count) : tr("Inline Items");
    tabWidget->setTabText(tabWidget->indexOf(editableItems), text);
}
