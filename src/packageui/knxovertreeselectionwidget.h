#pragma once

#include <QStringList>
#include <QTreeWidget>

class KNTilePackage;
class KNTilePackageNode;

// A check tree of a package's nodes: checking a node checks its ancestors, unchecking it
// unchecks its descendants. It keeps only names and guids, never the package.
class KNXOverTreeSelectionWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit KNXOverTreeSelectionWidget(QWidget* parent = nullptr);

    // Fills the tree from the children of the package's root node; the listed guids start checked.
    void setPackage(KNTilePackage* package, const QStringList& selected);
    // Every checked node, parents before children, siblings in node order.
    QStringList checkedNodeGuids() const;

public Q_SLOTS:
    void itemClicked(QTreeWidgetItem* item, int column);

private:
    void addNode(KNTilePackageNode* node, QTreeWidgetItem* parentItem);
    void checkWithParents(QTreeWidgetItem* item);
    void uncheckWithChildren(QTreeWidgetItem* item);

    QStringList selectedGuids;
    QList<QTreeWidgetItem*> nodeItems;
};
