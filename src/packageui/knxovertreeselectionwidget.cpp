/*
 * Shows a package's nodes as a tree of check boxes and returns the guids of the checked ones.
 * setPackage() rebuilds the tree recursively, clicks pass a state up or down the branch, and
 * checkedNodeGuids() walks a flat list of the items.
 */
#include "knxovertreeselectionwidget.h"

#include "kntilepackage.h"
#include "kntilepackagenode.h"

#include <QHeaderView>

namespace {

const int kGuidRole = 3001;

} // namespace

KNXOverTreeSelectionWidget::KNXOverTreeSelectionWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    header()->setStretchLastSection(true);
    connect(this, SIGNAL(itemClicked(QTreeWidgetItem*,int)), this, SLOT(itemClicked(QTreeWidgetItem*,int)));
}

void KNXOverTreeSelectionWidget::setPackage(KNTilePackage* package, const QStringList& selected)
{
    selectedGuids = selected;
    clear();
    // clear() deletes the items, so the pointers kept here must go with them.
    nodeItems.clear();
    if (!package || !package->rootNode())
        return;
    const QList<KNTilePackageNode*> children = package->rootNode()->nodes();
    for (KNTilePackageNode* child : children)
        addNode(child, nullptr);
}

void KNXOverTreeSelectionWidget::addNode(KNTilePackageNode* node, QTreeWidgetItem* parentItem)
{
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem;
    item->setText(0, node->name());
    item->setData(0, kGuidRole, node->guid());
    item->setCheckState(0, selectedGuids.contains(node->guid()) ? Qt::Checked : Qt::Unchecked);
    // Appended before the children are visited, which puts parents ahead of their descendants in
    // checkedNodeGuids().
    nodeItems.append(item);
    if (!parentItem)
        addTopLevelItem(item);
    const QList<KNTilePackageNode*> children = node->nodes();
    for (KNTilePackageNode* child : children)
        addNode(child, item);
    // Expanding works through the view, so the item must already belong to the tree.
    item->setExpanded(true);
}

void KNXOverTreeSelectionWidget::itemClicked(QTreeWidgetItem* item, int)
{
    // Qt has already toggled the box when this arrives. A click on the text alone applies the
    // unchanged state again.
    if (item->checkState(0) == Qt::Checked)
        checkWithParents(item);
    else
        uncheckWithChildren(item);
}

void KNXOverTreeSelectionWidget::checkWithParents(QTreeWidgetItem* item)
{
    for (; item; item = item->parent())
        item->setCheckState(0, Qt::Checked);
}

void KNXOverTreeSelectionWidget::uncheckWithChildren(QTreeWidgetItem* item)
{
    item->setCheckState(0, Qt::Unchecked);
    for (int i = 0; i < item->childCount(); ++i)
        uncheckWithChildren(item->child(i));
}

QStringList KNXOverTreeSelectionWidget::checkedNodeGuids() const
{
    QStringList guids;
    for (const QTreeWidgetItem* item : nodeItems) {
        if (item->checkState(0) != Qt::Unchecked)
            guids << item->data(0, kGuidRole).toString();
    }
    return guids;
}
