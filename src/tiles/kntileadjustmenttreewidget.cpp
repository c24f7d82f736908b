/*
 * Turns the tile list into a count editor. decorateItem writes the package count in column 1 and
 * gives each limited tile a spin box in column 3, noted in spinRows with its row. A changed box
 * signals the dialog, which calls restyleRow; collectCounts and hasChanges read the boxes through
 * the same map. The map must be empty before the rows die, and collectCounts must run before
 * counts() is read.
 */
#include "kntileadjustmenttreewidget.h"

#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagetile.h"
#include "knvaluestore.h"

#include <QSpinBox>
#include <QTreeWidget>

namespace {

const QChar kInfinity(0x221E);

KNTilePackageTile* tileOf(QTreeWidgetItem* row)
{
    return static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(row->data(0, KNTileSelectionWidget::ROLE_TILE)));
}

} // namespace

KNTileAdjustmentTreeWidget::KNTileAdjustmentTreeWidget(QObject* dialog)
    : KNTileSelectionWidget(nullptr, 0)
    , m_counts(new KNValueStore)
    , dialog(dialog)
{
    // A rebuild empties the tree at once but deletes the boxes later: forget them now, so
    // that no box is read with its deleted row.
    connect(tree()->model(), &QAbstractItemModel::modelAboutToBeReset, this, &KNTileAdjustmentTreeWidget::forgetSpinBoxes);
}

KNTileAdjustmentTreeWidget::~KNTileAdjustmentTreeWidget()
{
    // The tree and its boxes die in the base's destructor, after the members here.
    disconnect(tree()->model(), nullptr, this, nullptr);
    forgetSpinBoxes();
    delete m_counts;
}

void KNTileAdjustmentTreeWidget::forgetSpinBoxes()
{
    // Both links are cut before the box is dropped: a box that outlives its row could otherwise
    // still signal the dialog or run the destroyed handler.
    for (auto it = spinRows.constBegin(); it != spinRows.constEnd(); ++it) {
        it.key()->disconnect(this);
        if (dialog)
            it.key()->disconnect(dialog);
    }
    spinRows.clear();
}

int KNTileAdjustmentTreeWidget::packageCount(KNTilePackageTile* tile)
{
    // The package variables keep the original count under "[ORI]" and the guid once it differs
    // from count(). With 4 stored there and a tile count of 6, the result is 4; without the key it
    // is 6.
    const KNValueStore* variables = KNRessourceManager::instance()->tilePackage()->variables();
    const QString key = QStringLiteral("[ORI]") + tile->guid();
    return variables->contains(key) ? variables->value(key, tile->count()).toInt() : tile->count();
}

void KNTileAdjustmentTreeWidget::decorateItem(QTreeWidgetItem* row, int rowKind)
{
    KNTilePackageTile* tile = tileOf(row);
    if (rowKind != ROW_TILE || !tile)
        return;
    const int original = packageCount(tile);
    row->setText(1, original == -1 ? QString(kInfinity) : QString::number(original));
    row->setText(3, QString());
    int value = -1;
    if (tile->count() == -1) {
        row->setText(3, QString(kInfinity));
    } else {
        auto* spinBox = new QSpinBox;
        spinRows.insert(spinBox, row);
        // Rows and their boxes go with every rebuild of the tree.
        connect(spinBox, &QObject::destroyed, this, [this, spinBox] { spinRows.remove(spinBox); });
        row->setData(0, ROLE_START_COUNT, tile->count());
        if (dialog)
            connect(spinBox, SIGNAL(valueChanged(int)), dialog, SLOT(valueChanged(int)));
        // The range comes before the value: a new QSpinBox ends at 99, so a count of 120 would be
        // cut to 99. The minimum keeps the user from going below the package count. The box is
        // already connected, so these calls run restyleRow too.
        spinBox->setMinimum(original);
        spinBox->setMaximum(9999);
        spinBox->setValue(tile->count());
        tree()->setItemWidget(row, 3, spinBox);
        value = spinBox->value();
    }
    styleRow(row, tile, value);
}

void KNTileAdjustmentTreeWidget::styleRow(QTreeWidgetItem* row, KNTilePackageTile* tile, int value)
{
    const bool changed = value != packageCount(tile);
    QFont font = row->font(1);
    font.setBold(changed);
    row->setFont(1, font);
    row->setBackground(1, QBrush(changed ? Qt::green : Qt::white));
}

void KNTileAdjustmentTreeWidget::restyleRow(QSpinBox* spinBox)
{
    QTreeWidgetItem* row = spinRows.value(spinBox, nullptr);
    KNTilePackageTile* tile = row ? tileOf(row) : nullptr;
    if (!tile)
        return;
    styleRow(row, tile, spinBox->value());
    // A tile listed in two categories has a box in each; they show one count.
    for (auto it = spinRows.constBegin(); it != spinRows.constEnd(); ++it) {
        // Setting another box signals the dialog and comes back here for that box. The test for a
        // different value ends this, as boxes that already agree are left alone.
        if (it.key() != spinBox && tileOf(it.value()) == tile && it.key()->value() != spinBox->value())
            it.key()->setValue(spinBox->value());
    }
}

void KNTileAdjustmentTreeWidget::collectCounts()
{
    m_counts->clear();
    for (auto it = spinRows.constBegin(); it != spinRows.constEnd(); ++it) {
        KNTilePackageTile* tile = tileOf(it.value());
        if (tile && it.key()->value() != it.value()->text(1).toInt())
            m_counts->insert(tile->guid(), it.key()->value());
    }
}

bool KNTileAdjustmentTreeWidget::hasChanges() const
{
    // Compares with the count at decoration, not the package count: a tile raised from 4 to 6
    // earlier and left at 6 is no change here, yet collectCounts still stores its 6.
    for (auto it = spinRows.constBegin(); it != spinRows.constEnd(); ++it) {
        if (it.key()->value() != it.value()->data(0, ROLE_START_COUNT).toInt())
            return true;
    }
    return false;
}

KNValueStore* KNTileAdjustmentTreeWidget::counts() const
{
    return m_counts;
}
