/*
 * Lists the items at the inspected point in a tree and offers tools and spin boxes for the row
 * clicked last. fillTree hangs a board item's pointer on its row, itemClicked reads it back into
 * item and builds the controls, and buttonPresed and valueChanged act on item, telling the
 * controls apart by object name. The pointer is not owned, so forgetItem has to run before the
 * board item goes away. Deletions and changed values are announced on the bus with
 * MSG_BOARD_CHANGED.
 */
#include "knwatsthiswidget.h"

#include "ui_knwatsthiswidget.h"

#include "knboard.h"
#include "knboarditem.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagelayername.h"
#include "kntilepackagetile.h"
#include "knvisibilitycode.h"
#include "knwatsthisdlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMap>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The board item of an item row; no other row carries data under this role.
const int kItemRole = 1000;

KNBoard* board()
{
    return KNRessourceManager::instance()->board();
}

// Null without a row, and also for group and detail rows: data that was never set converts to a
// null pointer.
KNBoardItem* itemOfRow(QTreeWidgetItem* row)
{
    return row ? static_cast<KNBoardItem*>(row->data(0, kItemRole).value<void*>()) : nullptr;
}

} // namespace

// The widget starts without a parent; the dialog's layout or tab widget adopts it when it is
// added.
KNWatsThisWidget::KNWatsThisWidget(KNWatsThisDlg* dialog)
    : QWidget(nullptr)
    , dialog(dialog)
    , ui(new Ui::KNWatsThisWidgetClass)
{
    ui->setupUi(this);
    ui->treeWidget->header()->hide();
    ui->treeWidget->setColumnCount(2);
    ui->treeWidget->setColumnWidth(0, 160);
    connect(ui->treeWidget, &QTreeWidget::itemClicked, this, &KNWatsThisWidget::itemClicked);
}

KNWatsThisWidget::~KNWatsThisWidget()
{
    delete ui;
}

// Rebuilds the whole tree from the dialog's present cell and items, so it can run again after a
// deletion.
void KNWatsThisWidget::fillTree()
{
    KNTreeWidgetOption* tree = ui->treeWidget;
    tree->clearOptions();
    KNBoardItem* cell = dialog->cell();

    tree->addOption(QStringLiteral("VARIOUS"), KNTreeOption::OPT_GROUP, QStringLiteral("Global"), QVariant());
    // Without a cell the position reads "0, 0" and each visibility row below reads "N/A".
    const QPoint position = cell ? cell->cellPosition() : QPoint();
    tree->addOption(QStringLiteral("TILEPOSITION"), KNTreeOption::OPT_LABEL, QStringLiteral("Tile position"),
                    QStringLiteral("%1, %2").arg(position.x()).arg(position.y()));
    for (int level = 1; level <= 9; ++level) {
        KNVisibilityCode* code = cell ? cell->levelCode(level, false) : nullptr;
        tree->addOption(QStringLiteral("VISIBILITYCODE%1").arg(level), KNTreeOption::OPT_LABEL,
                        tr("Visibility, level %1 ").arg(level),
                        code ? code->toString() : tr("N/A"));
    }
    tree->setCurrentGroup(nullptr);

    // The map sorts by level, whatever order the items come in, and items of one level keep their
    // order: levels 2, 0, 2 give group 0 with one row, then group 2 with two.
    QMap<int, QList<KNBoardItem*>> byLevel;
    for (KNBoardItem* boardItem : dialog->items())
        byLevel[boardItem->level()] << boardItem;
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    for (auto level = byLevel.cbegin(); level != byLevel.cend(); ++level) {
        QString name = tr("Text");
        // Level 0 is headed "Text" without asking the package. Another level that has no layer
        // name, or no package to ask, shows its number alone, as "[3] ".
        if (level.key() != 0) {
            const KNTilePackageLayerName* layer = package ? package->layerName(level.key()) : nullptr;
            name = layer ? layer->name() : QString();
        }
        QTreeWidgetItem* group = tree->addOption(QStringLiteral("LVL"), KNTreeOption::OPT_GROUP_SPANNED,
                                                 QStringLiteral("[%1] ").arg(level.key()) + name, QVariant());
        for (KNBoardItem* boardItem : level.value()) {
            KNTilePackageTile* tile = boardItem->tile();
            const QString guid = tile ? tile->guid() : QString();
            QTreeWidgetItem* row = tree->addOption(QStringLiteral("TILE%1").arg(guid), KNTreeOption::OPT_LABEL,
                                                   tr("Name"), tile ? tile->name() : QString());
            // Stored as void* because itemOfRow reads it back as exactly that type; another
            // pointer type here would come back as null.
            row->setData(0, kItemRole, QVariant::fromValue(static_cast<void*>(boardItem)));
            // The detail rows belong under the item's row. The level's group is set again after
            // them, so that the next item becomes a sibling and not a child of this one.
            tree->setCurrentGroup(row);
            tree->addOption(QStringLiteral("TILELEVEL") + guid, KNTreeOption::OPT_LABEL, tr("Level"),
                            QStringLiteral("%1").arg(tile ? tile->level() : 0));
            tree->addOption(QStringLiteral("TILEGUID") + guid, KNTreeOption::OPT_LABEL, tr("GUID"), guid);
            KNTilePackageTile* tail = boardItem->chainedTile();
            tree->addOption(QStringLiteral("TILETAILS") + guid, KNTreeOption::OPT_LABEL, tr("Tails name"),
                            tail ? tail->name() : QStringLiteral("NONE"));
            tree->setCurrentGroup(group);
        }
        group->setExpanded(true);
    }
}

// A click on a row without an item also counts: it clears item and the board's inspected item, and
// leaves the options empty.
void KNWatsThisWidget::itemClicked(QTreeWidgetItem* row, int)
{
    KNBoardItem* boardItem = itemOfRow(row);
    item = boardItem;
    board()->setInspectedItem(boardItem);
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, this);

    KNTreeWidgetOption* options = ui->optionTreeWidget;
    options->clearOptions();
    if (!boardItem)
        return;
    options->setColumnCount(2);

    auto* panel = new QWidget;
    panel->setFixedWidth(80);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    const QList<QPair<QString, QString>> tools = {{QStringLiteral("DELETE"), QStringLiteral(":/Korvane/Eraser")},
                                                  {QStringLiteral("CUT"), QStringLiteral(":/Korvane/Cut")},
                                                  {QStringLiteral("COPY"), QStringLiteral(":/Korvane/Copy")}};
    for (const auto& tool : tools) {
        auto* button = new QToolButton(panel);
        // The object name is what buttonPresed compares, so these words have to match the ones
        // there.
        button->setObjectName(tool.first);
        button->setToolTip(tool.first);
        button->setIcon(QIcon(tool.second));
        button->setFixedSize(24, 24);
        connect(button, &QToolButton::released, this, &KNWatsThisWidget::buttonPresed);
        layout->addWidget(button);
    }
    layout->addStretch();
    options->addOption(QStringLiteral("TOOLBOARD"), KNTreeOption::OPT_WIDGET, tr("Tools"),
                       QVariant::fromValue(static_cast<QWidget*>(panel)));

    // Adds a spin box row whose key is also the box's object name, by which valueChanged knows
    // what to change.
    const auto addSpin = [this, options](const QString& key, const QString& label, int value, int low, int high) {
        options->addOption(key, KNTreeOption::OPT_SPINBOX, label, {value, low, high});
        QSpinBox* spin = options->spinBox(key);
        spin->setObjectName(key);
        // Connected only after addOption has made the box, so that its first filling does not
        // reach valueChanged as if the user had edited it.
        connect(spin, &QSpinBox::valueChanged, this, &KNWatsThisWidget::valueChanged);
    };
    addSpin(QStringLiteral("ZORDER"), tr("ZOrder"), boardItem->zOrder(), 0, 99);
    const QList<int> limits = boardItem->tile() ? boardItem->tile()->adjustmentLimits() : QList<int>();
    // Limits 0 and 2 bound the horizontal offset, 1 and 3 the vertical one, the first of each pair
    // as a negative bound. With {5, 0, 10, 0} the horizontal box runs from -5 to 10 and the
    // vertical one is left out. An item without a tile has an empty list and gets the ZOrder box
    // alone.
    if (limits.size() == 4) {
        const QPoint offset = boardItem->offset(true, false);
        if (limits.at(1) != 0 || limits.at(3) != 0)
            addSpin(QStringLiteral("TBADJ"), tr("Vertical adj."), offset.y(), -limits.at(1), limits.at(3));
        if (limits.at(0) != 0 || limits.at(2) != 0)
            addSpin(QStringLiteral("LRADJ"), tr("Horizontal adj."), offset.x(), -limits.at(0), limits.at(2));
    }
    options->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    options->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    options->header()->resizeSection(1, 75);
}

void KNWatsThisWidget::buttonPresed()
{
    // The sender is the tool button that was released; a direct call has none and does nothing.
    QObject* button = sender();
    if (!button || !item)
        return;
    // The name is copied now: forgetItem clears the options that hold the button, so the button
    // must not be used after it.
    const QString name = button->objectName();
    KNMessageManager* bus = KNMessageManager::instance();
    if (name == QLatin1String("DELETE")) {
        const QString tileName = item->tile() ? item->tile()->name() : QString();
        // Only a Yes, given now or remembered, deletes: a closed box keeps the item.
        if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_QUESTION, tr("Delete ?"),
                                      tr("Do you really want to delete \"%1\" ?").arg(tileName),
                                      KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_YES_DONT_ASK,
                                      KNSettingsManager::SET_SD_INSPECTIONDELETE)
            != KNMessageBox::MB_YES)
            return;
        // The pointer is set aside because forgetItem clears item. This widget, the dialog and the
        // view let go of the item before the board removes it, and the tree is rebuilt last, from
        // a list that no longer holds it.
        KNBoardItem* deleted = item;
        forgetItem();
        dialog->removeItem(deleted);
        board()->removeItem(deleted, false);
        bus->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, this);
        fillTree();
        return;
    }
    if (name != QLatin1String("CUT") && name != QLatin1String("COPY"))
        return;
    // Copying leaves the item inspected and listed; only cutting takes it out first. The message
    // needs the pointer in both cases, after item may have been cleared.
    KNBoardItem* target = item;
    if (name == QLatin1String("CUT")) {
        // The view deletes the item while it handles the message and repaints meanwhile.
        forgetItem();
        dialog->removeItem(target);
    }
    bus->sendMessage(name == QLatin1String("CUT") ? KNMessageManager::MSG_GRAB_BOARD_ITEM
                                                  : KNMessageManager::MSG_COPY_BOARD_ITEM,
                     dialog, KNMessageManager::pointerValue(target));
    dialog->accept();
}

void KNWatsThisWidget::valueChanged(int value)
{
    QObject* spin = sender();
    if (!item || !spin)
        return;
    const QString name = spin->objectName();
    if (name == QLatin1String("ZORDER")) {
        item->setZOrder(value);
    } else if (name == QLatin1String("LRADJ") || name == QLatin1String("TBADJ")) {
        // The present offset is read first so that the other axis keeps its value: LRADJ set to 4
        // on an offset of (1, 7) gives (4, 7).
        QPoint offset = item->offset(true, false);
        if (name == QLatin1String("LRADJ"))
            offset.setX(value);
        else
            offset.setY(value);
        item->setOffset(offset);
    } else {
        // An unknown name changes nothing, so no message is sent either.
        return;
    }
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, this);
}

// Clears item before the options, so that a signal from a control on its way out finds no item and
// is ignored by valueChanged and buttonPresed. The board's inspected item is reset too, since it
// is the same pointer.
void KNWatsThisWidget::forgetItem()
{
    item = nullptr;
    ui->optionTreeWidget->clearOptions();
    board()->setInspectedItem(nullptr);
}
