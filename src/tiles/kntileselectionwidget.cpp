/*
 * Lists the tile package as a tree: category rows, tile rows with level and stock, and chain rows
 * below their tile. rebuildTree clears the rows, reads the settings into look and walks the nodes;
 * later count messages rewrite single rows found through rowOfKey. Thumbnails are made late:
 * setRowDisplay queues a row, and it gets its widget when it comes into view or when the zero
 * timer finds the window idle. Rows hold raw pointers into the package and are cleared when it is
 * destroyed. A choice goes to the settings and, if flags ask for it, to the message bus.
 */
#include "kntileselectionwidget.h"

#include "ui_kntileselectionwidget.h"

#include "knplaintext.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntextitemdatabase.h"
#include "kntilepackage.h"
#include "kntilepackagechain.h"
#include "kntilepackageconfig.h"
#include "kntilepackagecount.h"
#include "kntilepackagenode.h"
#include "kntilepackagetile.h"
#include "ttileselectionthumbnailwidget.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTimer>

#include <limits>

namespace {

const QChar kInfinity(0x221E);

// Thumbnails made with the rows beyond those in view, so that the next rows a user scrolls or
// expands to are there at once; the others are made while the window is idle.
const int kThumbnailsAtOnce = 64;
// How long one idle round of making thumbnails may hold the window.
const int kThumbnailSliceMs = 10;

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

void* pointerOf(QTreeWidgetItem* item, int role)
{
    return KNMessageManager::pointerFromValue(item->data(0, role));
}

KNTilePackageTile* tileOf(QTreeWidgetItem* item, int role = KNTileSelectionWidget::ROLE_TILE)
{
    return static_cast<KNTilePackageTile*>(pointerOf(item, role));
}

int rowKind(QTreeWidgetItem* item)
{
    return item->data(0, KNTileSelectionWidget::ROLE_ROW_KIND).toInt();
}

// A thumbnail size from global.ini, which may have been edited by hand: sizes beyond the
// largest entry would allocate a huge picture per row, so they show the text instead.
int displayMode(int id)
{
    const int mode = settings()->value(id).toInt();
    // A stored 500, 0 or a word that is no number gives 1, the text mode. A stored 20 passes,
    // although the combos do not offer it.
    return mode >= 2 && mode <= 256 ? mode : 1;
}

KNTilePackageCountEntry* stockOf(KNTilePackageTile* tile)
{
    return KNRessourceManager::instance()->tileCount()->entry(tile, true);
}

void centre(QTreeWidgetItem* item, Qt::Alignment vertical)
{
    // Column 0 holds the name or thumbnail and keeps its alignment. An item counts only the
    // columns it has data for, so callers fill in texts and icons first.
    for (int column = 1; column < item->columnCount(); ++column)
        item->setTextAlignment(column, Qt::AlignHCenter | vertical);
}

} // namespace

KNTileSelectionWidget::KNTileSelectionWidget(QWidget* parent, int flags)
    : QWidget(parent)
    , ui(new Ui::KNTileSelectionWidgetClass)
    , flags(flags)
    , thumbnailTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("tile_selection_widget"));
    ui->setupUi(this);

    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNTileSelectionWidget::messageReceived);
    connect(ui->tileListTreeWidget, &QTreeWidget::itemClicked, this, &KNTileSelectionWidget::itemClicked);

    thumbnailTimer->setSingleShot(true);
    // An interval of 0 fires once the event loop has handled what is waiting, so thumbnails give
    // way to input and painting. Being single shot, the timer runs again only if makeThumbnails
    // restarts it.
    thumbnailTimer->setInterval(0);
    connect(thumbnailTimer, &QTimer::timeout, this, [this] { makeThumbnails(std::numeric_limits<int>::max(), kThumbnailSliceMs); });
    // Scrolling, expanding and collapsing each bring other rows into view, and these need their
    // thumbnails before the idle rounds reach them.
    connect(ui->tileListTreeWidget->verticalScrollBar(), &QScrollBar::valueChanged, this, &KNTileSelectionWidget::makeShownThumbnails);
    connect(ui->tileListTreeWidget, &QTreeWidget::itemExpanded, this, &KNTileSelectionWidget::makeShownThumbnails);
    connect(ui->tileListTreeWidget, &QTreeWidget::itemCollapsed, this, &KNTileSelectionWidget::makeShownThumbnails);

    ui->toolButtonExpand->setIcon(QIcon(QStringLiteral(":/Korvane/zoom_in")));
    ui->toolButtonCollapse->setIcon(QIcon(QStringLiteral(":/Korvane/zoom_out")));
    if (flags & TSW_PLACEMENTTOOLS) {
        ui->toolButtonExtractFromSelected->setIcon(QIcon(QStringLiteral(":/Korvane/from_key")));
        ui->toolButtonExtractFromSelected->setChecked(settings()->value(KNSettingsManager::SET_EXTRACTFROMSELECTED).toBool());
        ui->toolButtonCreateText->setIcon(QIcon(QStringLiteral(":/Korvane/tag_new")));
    } else {
        ui->toolButtonExtractFromSelected->hide();
        ui->toolButtonCreateText->hide();
    }
    for (QToolButton* button : {ui->toolButtonExtractFromSelected, ui->toolButtonCollapse, ui->toolButtonExpand, ui->toolButtonCreateText})
        connect(button, &QToolButton::released, this, &KNTileSelectionWidget::buttonPressed);

    ui->iconLabel->setPixmap(QPixmap(QStringLiteral(":/Korvane/Information")));

    fillDisplayCombo(ui->itemCombo, settings()->value(KNSettingsManager::SET_TILELISTDISPLAY).toInt());
    fillDisplayCombo(ui->subItemCombo, settings()->value(KNSettingsManager::SET_TILELISTSUBDISPLAY).toInt());
    // displayComboChanged tells the two combos apart by this name.
    ui->subItemCombo->setObjectName(QStringLiteral("Sub"));
    // Connected only now, so that the initial choice rebuilds nothing.
    connect(ui->itemCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &KNTileSelectionWidget::displayComboChanged);
    connect(ui->subItemCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &KNTileSelectionWidget::displayComboChanged);
}

KNTileSelectionWidget::~KNTileSelectionWidget()
{
    delete ui;
}

void KNTileSelectionWidget::fillDisplayCombo(QComboBox* combo, int current)
{
    combo->addItem(tr("Text Only"), 1);
    for (int size : {16, 32, 48, 64, 92, 128})
        combo->addItem(tr("Icons (%1 x %1)").arg(size), size);
    // A stored size missing from the list, such as 20, makes findData return -1 and leaves the
    // combo without a choice.
    combo->setCurrentIndex(combo->findData(current));
}

QTreeWidget* KNTileSelectionWidget::tree() const
{
    return ui->tileListTreeWidget;
}

// Hook for subclasses. buildNode calls it for tile rows, but not for category or chain rows.
void KNTileSelectionWidget::decorateItem(QTreeWidgetItem*, int)
{
}

// Also runs when the package is destroyed, so nothing here may look into a tile.
void KNTileSelectionWidget::clearRows()
{
    thumbnailTimer->stop();
    // The queues are emptied before the tree: clearing it can move the scroll bar, and
    // makeShownThumbnails must then find nothing waiting.
    pendingRows.clear();
    pendingOrder.clear();
    ui->tileListTreeWidget->clear();
    tileRows.clear();
    rowOfKey.clear();
    rowOfTile.clear();
}

// Copies the settings the rows need, so that a long build does not look them up per row. It must
// run before rows are refreshed, since they take sizes and colours from look.
void KNTileSelectionWidget::readLook()
{
    look.tileMode = displayMode(KNSettingsManager::SET_TILELISTDISPLAY);
    look.chainMode = displayMode(KNSettingsManager::SET_TILELISTSUBDISPLAY);
    look.showGuid = settings()->value(KNSettingsManager::SET_SELECTIONTREESHOWGUID).toBool();
    look.exhausted = settings()->color(KNSettingsManager::SET_COUNTEXHAUSTEDCOLOR);
    look.chainAvailable = settings()->color(KNSettingsManager::SET_COUNTAVAILABLECOLOR);
}

// An icon made from a file reads and decodes the file: every row shares one.
const QIcon& KNTileSelectionWidget::icon(const QString& name)
{
    auto it = icons.find(name);
    if (it == icons.end())
        it = icons.insert(name, QIcon(name));
    return *it;
}

void KNTileSelectionWidget::rebuildTree()
{
    KNTileSelectionTreeWidget* treeWidget = ui->tileListTreeWidget;
    clearRows();
    treeWidget->setupColumns();
    treeWidget->setColumnCount(2);
    treeWidget->setupColumns();
    readLook();
    // Heights are measured again for the new rows, as the old ones came from tiles of the earlier
    // build.
    thumbnailHeights.clear();
    // Expanding categories below signals makeShownThumbnails for each; held back, it does nothing
    // until the tree is complete and the rows in view are final.
    holdThumbnails = true;

    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    // The rows point into the package: they go with it, before anything can paint or click
    // them, whatever the messages that follow.
    disconnect(packageGone);
    // The link to the previous package is already cut, so its late destruction cannot clear the
    // rows of the new one.
    if (package)
        packageGone = connect(package, &QObject::destroyed, this, &KNTileSelectionWidget::clearRows);
    if (package && package->rootNode())
        buildNode(package->rootNode(), nullptr);

    if (settings()->value(KNSettingsManager::SET_SELECTIONTREEEXPANDSTART).toBool())
        setNodesExpanded(true);
    holdThumbnails = false;
    // The hold must be off by now, or the rows in view would be skipped. This call has no time
    // limit; the idle rounds take what it leaves.
    makeThumbnails(kThumbnailsAtOnce, std::numeric_limits<int>::max());
    if (flags & TSW_PLACEMENTTOOLS)
        ui->toolButtonExtractFromSelected->setVisible(!(package && package->config()->skipChains()));
    // Without a package, a root node or a visible row, the stack shows its second page instead of
    // an empty tree.
    ui->stackedWidget->setCurrentIndex(treeWidget->topLevelItemCount() == 0 ? 1 : 0);
}

// Adds the visible content of one node below parent, or at the top level when parent is null, and
// calls itself for subcategories. These come before the node's own tiles.
void KNTileSelectionWidget::buildNode(KNTilePackageNode* node, QTreeWidgetItem* parent)
{
    QTreeWidget* treeWidget = ui->tileListTreeWidget;
    const auto add = [&](QTreeWidgetItem* item) {
        if (parent)
            parent->addChild(item);
        else
            treeWidget->addTopLevelItem(item);
    };

    for (KNTilePackageNode* subNode : node->nodes()) {
        // Skipping the node here drops its whole branch, including visible nodes inside it.
        if (!subNode->isVisible())
            continue;
        auto* item = new QTreeWidgetItem(0);
        item->setData(0, ROLE_ROW_KIND, ROW_NODE);
        item->setIcon(2, icon(subNode->kind() == 1 ? QStringLiteral(":/Korvane/Open") : QStringLiteral(":/Korvane/import_package")));
        item->setText(0, subNode->name());
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        item->setForeground(0, QBrush(subNode->colour()));
        // The row joins the tree before the recursion, so that rows added below it belong to the
        // tree at once.
        add(item);
        buildNode(subNode, item);
    }
    // Subcategories were tested by the loop above, so this matters for the root: a hidden root
    // still lists its visible subcategories, but not its own tiles.
    if (!node->isVisible())
        return;

    for (KNTilePackageTile* tile : node->tiles()) {
        if (!tile->displayable())
            continue;
        auto* item = new QTreeWidgetItem(0);
        rowOfKey.insert(tile->guid(), item);
        rowOfTile.insert(tile, item);
        item->setData(0, ROLE_TILE, KNMessageManager::pointerValue(tile));
        item->setData(0, ROLE_CHAINED_TILE, KNMessageManager::pointerValue(nullptr));
        item->setData(0, ROLE_ROW_KIND, ROW_TILE);
        item->setData(0, ROLE_CHAIN, KNMessageManager::pointerValue(nullptr));
        // The row must be in the tree before decorateItem, because a widget can be set only on a
        // row the tree holds.
        add(item);
        refreshTileRow(item);
        // Comes after refreshTileRow, so an override can replace the level and stock text just
        // written to columns 1 and 3.
        decorateItem(item, ROW_TILE);
        for (KNTilePackageChain* chain : tile->componentChains())
            addChainRow(item, tile, chain);
        for (KNTilePackageChain* chain : tile->chains())
            addChainRow(item, tile, chain);
        item->setExpanded(false);
        // Keeps tile rows in build order, which is the order stepToValidTile follows.
        tileRows << item;
    }
}

void KNTileSelectionWidget::addChainRow(QTreeWidgetItem* tileRow, KNTilePackageTile* tile, KNTilePackageChain* chain)
{
    KNTilePackageTile* other = chain->otherTile(tile);
    auto* item = new QTreeWidgetItem(0);
    const QString guid = other ? other->guid() : QString();
    int n = 0;
    // Keys a chain row by the guid of the tile it leads to and the first free number. If three
    // chains lead to tile T, their rows become T_0, T_1 and T_2. refreshTile counts up the same
    // way and stops at the first missing number, so the numbering must have no gaps.
    while (rowOfKey.contains(guid + QStringLiteral("_%1").arg(n)))
        ++n;
    rowOfKey.insert(guid + QStringLiteral("_%1").arg(n), item);
    item->setData(0, ROLE_TILE, KNMessageManager::pointerValue(tile));
    item->setData(0, ROLE_CHAINED_TILE, KNMessageManager::pointerValue(other));
    item->setData(0, ROLE_ROW_KIND, ROW_CHAIN);
    item->setData(0, ROLE_CHAIN, KNMessageManager::pointerValue(chain));
    tileRow->addChild(item);
    refreshChainRow(item);
}

void KNTileSelectionWidget::setRowDisplay(QTreeWidgetItem* item, KNTilePackageTile* tile, bool chainRow)
{
    // A chain row shows the tile at its other end and has its own size setting.
    const int mode = chainRow ? look.chainMode : look.tileMode;
    // Package authors look tiles up by guid: with "Show GUID" on, the row's tip names it. A
    // generated tile's guid is not checked, so it may be any text.
    item->setToolTip(0, look.showGuid ? KNPlainText::tip(tile->guid()) : QString());
    if (mode == 1) {
        item->setText(0, tile->name());
        return;
    }
    // A row already showing its thumbnail gets a new one at once; the others wait until they
    // come into view or the window is idle, and keep the height their thumbnail will have.
    const bool waiting = pendingRows.contains(item);
    // Whether the row was waiting is read before this insert, as afterwards it always counts as
    // waiting. For a waiting row the insert just updates the size.
    pendingRows.insert(item, mode);
    if (!waiting && item->treeWidget() && ui->tileListTreeWidget->itemWidget(item, 0)) {
        makeThumbnail(item);
        return;
    }
    // A waiting row already has its place in the order and must not be queued twice.
    if (!waiting)
        pendingOrder.append(item);
    item->setSizeHint(0, QSize(256, thumbnailHeight(tile, mode)));
}

int KNTileSelectionWidget::thumbnailHeight(KNTilePackageTile* tile, int mode)
{
    auto it = thumbnailHeights.find(mode);
    if (it == thumbnailHeights.end()) {
        // One sample widget per size is measured and its height is used for the other rows of that
        // size, which spares the build a widget per row. makeThumbnail later sets the height of
        // the real one.
        const TTileSelectionThumbnailWidget sample(this, tile, mode);
        it = thumbnailHeights.insert(mode, sample.sizeHint().height());
    }
    return *it;
}

void KNTileSelectionWidget::makeThumbnail(QTreeWidgetItem* item)
{
    // Taking the row out marks it as done. It may still stand in pendingOrder, where
    // makeThumbnails passes over it. A row that was not waiting yields 0 and is left alone below.
    const int mode = pendingRows.take(item);
    KNTilePackageTile* tile = tileOf(item, rowKind(item) == ROW_CHAIN ? ROLE_CHAINED_TILE : ROLE_TILE);
    if (!tile || mode < 2)
        return;
    auto* thumbnail = new TTileSelectionThumbnailWidget(this, tile, mode);
    thumbnail->setToolTip(item->toolTip(0));
    // The tree takes ownership of the widget and drops the one the row had before.
    ui->tileListTreeWidget->setItemWidget(item, 0, thumbnail);
    item->setSizeHint(0, QSize(256, thumbnail->sizeHint().height()));
}

// The rows in view get their thumbnails first, before the view paints them.
void KNTileSelectionWidget::makeShownThumbnails()
{
    // Also stops the walk over the visible rows on each scroll step once no thumbnail is missing.
    if (pendingRows.isEmpty() || holdThumbnails)
        return;
    QTreeWidget* treeWidget = ui->tileListTreeWidget;
    const int bottom = treeWidget->viewport()->height();
    // Rows are collected first and changed afterwards: a new thumbnail can alter a row's height
    // and move the rows below it during the walk.
    QList<QTreeWidgetItem*> shown;
    // In an empty tree itemAt returns null and the loop does not run.
    for (QTreeWidgetItem* item = treeWidget->itemAt(0, 0); item; item = treeWidget->itemBelow(item)) {
        if (treeWidget->visualItemRect(item).top() >= bottom)
            break;
        if (pendingRows.contains(item))
            shown << item;
    }
    for (QTreeWidgetItem* item : qAsConst(shown))
        makeThumbnail(item);
}

// The rows in view, then waiting rows in the order they were built, as many as the count and
// the time allow; what is left waits for the next idle moment.
void KNTileSelectionWidget::makeThumbnails(int count, int milliseconds)
{
    makeShownThumbnails();
    QElapsedTimer clock;
    clock.start();
    // The clock is read between thumbnails, so a round may overrun its time by the last one made.
    while (count > 0 && !pendingOrder.isEmpty() && clock.elapsed() < milliseconds) {
        QTreeWidgetItem* item = pendingOrder.takeFirst();
        // Rows already made as visible ones do not use up the count. With 500 waiting rows, 30 of
        // them in view, and a count of 64, a round without a time limit makes 94 and leaves 406.
        if (pendingRows.contains(item)) {
            makeThumbnail(item);
            --count;
        }
    }
    // Once no row is waiting the timer stays off, so an idle window does no work.
    if (!pendingRows.isEmpty())
        thumbnailTimer->start();
}

void KNTileSelectionWidget::refreshTileRow(QTreeWidgetItem* item)
{
    KNTilePackageTile* tile = tileOf(item);
    if (!tile)
        return;
    setRowDisplay(item, tile, false);
    KNTilePackageCountEntry* entry = stockOf(tile);
    // An unlimited tile (-1) shows used and the infinity sign. A limited one shows used, available
    // and total: 3 used, 5 available and a count of 8 give "3/5/8", in the exhausted colour when
    // nothing is available.
    if (tile->count() == -1) {
        item->setText(3, QStringLiteral("%1/%2").arg(entry->used(false)).arg(kInfinity));
    } else {
        const int available = entry->available();
        item->setText(3, QStringLiteral("%1/%2/%3").arg(entry->used(false)).arg(available).arg(tile->count()));
        item->setForeground(3, QBrush(available != 0 ? QColor(Qt::black) : look.exhausted));
    }
    item->setText(1, QString::number(tile->level()));
    QFont bold = item->font(2);
    bold.setBold(true);
    item->setFont(2, bold);
    item->setIcon(2, icon(tile->linkedTileCount() < 2 ? QStringLiteral(":/Korvane/Transparent") : QStringLiteral(":/Korvane/Resize")));
    centre(item, Qt::AlignVCenter);
}

void KNTileSelectionWidget::refreshChainRow(QTreeWidgetItem* item)
{
    KNTilePackageTile* tile = tileOf(item);
    KNTilePackageTile* other = tileOf(item, ROLE_CHAINED_TILE);
    auto* chain = static_cast<KNTilePackageChain*>(pointerOf(item, ROLE_CHAIN));
    // A chain without another tile keeps its row, but the row stays blank.
    if (!tile || !other || !chain)
        return;
    setRowDisplay(item, other, true);
    QColor colour = Qt::black;
    QString text(kInfinity);
    const bool component = chain->type() == 2;
    // An unlimited tile at the other end leaves the infinity sign, except in a component chain
    // (type 2), which shows numbers in either case: 1 available of a value of 2 gives "1/2".
    if (other->count() != -1 || component) {
        const int available = KNRessourceManager::instance()->tileCount()->chainAvailable(chain);
        text = QStringLiteral("%1/%2").arg(available).arg(chain->value());
        colour = available != 0 ? look.chainAvailable : look.exhausted;
    }
    if (!component && other->kind() == 4)
        item->setIcon(2, icon(QStringLiteral(":/Korvane/Computer")));
    item->setText(3, text);
    if (component)
        item->setIcon(2, icon(QStringLiteral(":/Korvane/die")));
    else
        item->setIcon(4, stockOf(tile)->currentChain() == chain ? icon(QStringLiteral(":/Korvane/Current")) : QIcon());
    centre(item, Qt::Alignment());
    item->setForeground(3, QBrush(colour));
}

void KNTileSelectionWidget::refreshTile(KNTilePackageTile* tile, bool withChains)
{
    const QString guid = tile->guid();
    if (QTreeWidgetItem* item = rowOfKey.value(guid, nullptr))
        refreshTileRow(item);
    if (!withChains)
        return;
    // Updates the chain rows that lead to this tile, wherever they stand, and not those below its
    // own row: addChainRow keyed them with this guid. Their stock text depends on this tile, so it
    // changes with it.
    for (int n = 0;; ++n) {
        QTreeWidgetItem* item = rowOfKey.value(guid + QStringLiteral("_%1").arg(n), nullptr);
        if (!item)
            break;
        refreshChainRow(item);
    }
}

void KNTileSelectionWidget::highlightChainedTiles(KNTilePackageTile* tile)
{
    const QList<KNTilePackageTile*> chained = tile ? tile->chainedTiles() : QList<KNTilePackageTile*>();
    KNTilePackageChain* current = tile && !tile->chains().isEmpty() ? stockOf(tile)->currentChain() : nullptr;
    const QBrush link(settings()->color(KNSettingsManager::SET_SELECTIONLINKCOLOR));
    // Goes through all tile rows and not just the chained ones, so marks of the previous selection
    // are wiped. A null tile therefore clears every mark.
    for (auto it = rowOfTile.constBegin(); it != rowOfTile.constEnd(); ++it) {
        QTreeWidgetItem* item = it.value();
        item->setBackground(3, chained.contains(it.key()) ? link : QBrush(Qt::white));
        item->setTextAlignment(4, Qt::AlignHCenter);
        // Marks the tile at the far end of the current chain, if there is one.
        item->setIcon(4, current && current->otherTile(tile) == it.key() ? icon(QStringLiteral(":/Korvane/previous")) : QIcon());
    }
}

void KNTileSelectionWidget::selectTile(KNTilePackageTile* tile)
{
    // The setting is written before the message goes out, so a receiver that reads it finds the
    // new tile. A null tile is passed on the same way.
    settings()->setValue(KNSettingsManager::SET_CURRENTTILE, KNMessageManager::pointerValue(tile));
    if (flags & TSW_SENDMESSAGES)
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_SELECT_TILE, this, KNMessageManager::pointerValue(tile));
}

void KNTileSelectionWidget::itemClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    // On a chain row this is the tile above it, so a plain click there selects the owner and not
    // the tile the chain leads to.
    KNTilePackageTile* tile = tileOf(item);
    KNTilePackageTile* other = tileOf(item, ROLE_CHAINED_TILE);
    // With Ctrl held, a chain row makes its chain the current one for the owner and then selects
    // as usual. On other rows a Ctrl click does nothing.
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        if (rowKind(item) != ROW_CHAIN || !tile || !other)
            return;
        if (KNTilePackageChain* chain = tile->chainTo(other))
            stockOf(tile)->setCurrentChain(chain);
    }
    // Must follow the change of chain above, or the mark would still point along the old one.
    highlightChainedTiles(tile);
    KNTilePackageTile* option = tile ? tile->currentOption(settings()->value(KNSettingsManager::SET_OPTIONRESETOPTIONWHENSELECTING).toBool()) : nullptr;
    selectTile(option);
}

void KNTileSelectionWidget::stepToValidTile(int direction)
{
    QTreeWidget* treeWidget = ui->tileListTreeWidget;
    QTreeWidgetItem* start = treeWidget->currentItem();
    const int startIndex = start ? int(tileRows.indexOf(start)) : -1;
    // Stepping needs a tile row as its start: with no current row, or with a category or chain
    // row, nothing happens.
    if (startIndex < 0)
        return;
    const int last = int(tileRows.size()) - 1;
    int index = startIndex;
    QTreeWidgetItem* found = nullptr;
    while (!found) {
        // Walks round the list in both directions. With five rows and a start at 3, a step of 1
        // tries 4, 0, 1 and 2, then meets 3 and gives up. The direction must be 1 or -1, since a
        // longer step could jump over the start and never end.
        index += direction;
        if (index > last)
            index = 0;
        else if (index < 0)
            index = last;
        if (index == startIndex)
            return;
        KNTilePackageTile* tile = tileOf(tileRows.at(index));
        if (tile && stockOf(tile)->available() > 0)
            found = tileRows.at(index);
    }
    treeWidget->scrollToItem(found);
    treeWidget->setCurrentItem(found);
    // Setting the current row does not count as a click, so the choice has to be announced here.
    selectTile(tileOf(found));
}

void KNTileSelectionWidget::setNodesExpanded(bool expand)
{
    QTreeWidget* treeWidget = ui->tileListTreeWidget;
    // rebuildTree calls this while it holds thumbnails back itself, so the earlier state is
    // restored and not simply switched off. In that case the last call here returns at once.
    const bool held = holdThumbnails;
    holdThumbnails = true;
    QList<QTreeWidgetItem*> pending;
    // Rows are pushed in reverse and taken from the end, so the tree is walked from top to bottom.
    for (int i = treeWidget->topLevelItemCount() - 1; i >= 0; --i)
        pending << treeWidget->topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeLast();
        // Tile rows keep their state; their chain rows are neither opened nor closed by the
        // buttons.
        if (rowKind(item) == ROW_NODE)
            item->setExpanded(expand);
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending << item->child(i);
    }
    holdThumbnails = held;
    makeShownThumbnails();
}

void KNTileSelectionWidget::messageReceived(KNMessageManager::_Message code, const QVariant& value)
{
    switch (code) {
    case KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS:
        rebuildTree();
        break;
    case KNMessageManager::MSG_SHOW_TILE_IN_LIST: {
        auto* tile = static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(value));
        // Looks the row up by guid, which finds tile rows, as chain rows have a number added to
        // their key. A tile without a row leaves the view as it is.
        QTreeWidgetItem* item = tile ? rowOfKey.value(tile->guid(), nullptr) : nullptr;
        if (item) {
            ui->tileListTreeWidget->scrollToItem(item);
            ui->tileListTreeWidget->setCurrentItem(item);
        }
        break;
    }
    case KNMessageManager::MSG_TILE_COUNTS_CHANGED: {
        // Painting is off while many rows change, so one repaint covers them. The switch back on
        // must be reached on every path through this case.
        setUpdatesEnabled(false);
        readLook();
        // The message carries either a list of tiles or a single one; a single one is wrapped so
        // that one loop serves both. Null entries are skipped.
        const QVariantList tiles = value.userType() == QMetaType::QVariantList ? value.toList() : QVariantList{value};
        for (const QVariant& entry : tiles) {
            if (auto* tile = static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(entry)))
                refreshTile(tile, true);
        }
        setUpdatesEnabled(true);
        break;
    }
    case KNMessageManager::MSG_NEXT_VALID_TILE:
        stepToValidTile(1);
        break;
    case KNMessageManager::MSG_PREVIOUS_VALID_TILE:
        stepToValidTile(-1);
        break;
    default:
        break;
    }
}

void KNTileSelectionWidget::buttonPressed()
{
    QObject* button = sender();
    if (button == ui->toolButtonCreateText) {
        selectTile(KNRessourceManager::instance()->textItemDatabase()->prepareTextTile(nullptr, true));
    } else if (button == ui->toolButtonExtractFromSelected) {
        settings()->setValue(KNSettingsManager::SET_EXTRACTFROMSELECTED, ui->toolButtonExtractFromSelected->isChecked());
    } else if (button == ui->toolButtonExpand) {
        setNodesExpanded(true);
    } else if (button == ui->toolButtonCollapse) {
        setNodesExpanded(false);
    }
}

void KNTileSelectionWidget::displayComboChanged(int)
{
    // Without a sender, as in a direct call, the size of the tile rows is the one stored.
    if (sender() && sender()->objectName() == QLatin1String("Sub"))
        settings()->setValue(KNSettingsManager::SET_TILELISTSUBDISPLAY, ui->subItemCombo->currentData().toInt());
    else
        settings()->setValue(KNSettingsManager::SET_TILELISTDISPLAY, ui->itemCombo->currentData().toInt());
    settings()->save();
    // The setting has to be stored first, since the rebuild reads it back through readLook. The
    // rebuild makes new rows, so categories opened by hand do not stay open.
    rebuildTree();
}

void KNTileSelectionWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QTreeWidget* treeWidget = ui->tileListTreeWidget;
    // Measures a sample text so that column 1 follows the font in use.
    treeWidget->setColumnWidth(1, treeWidget->fontMetrics().horizontalAdvance(QStringLiteral("999 / 999")));
}
