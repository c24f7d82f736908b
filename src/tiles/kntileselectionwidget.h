#pragma once

#include "knmessagemanager.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QWidget>

class KNTilePackageChain;
class KNTilePackageNode;
class KNTilePackageTile;
class QComboBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class KNTileSelectionWidgetClass;
}

// The tile list: the category tree of the current package with the stock of every tile
// and a child row per chain. A click puts the row's tile in hand.
class KNTileSelectionWidget : public QWidget
{
    Q_OBJECT

public:
    enum Flag {
        TSW_SENDMESSAGES = 1,
        TSW_PLACEMENTTOOLS = 2
    };

    // Item data roles of column 0.
    enum Role {
        ROLE_TILE = 1001,
        ROLE_CHAINED_TILE = 1002,
        ROLE_ROW_KIND = 1003,
        ROLE_CHAIN = 1004
    };

    enum RowKind {
        ROW_TILE = 1000,
        ROW_CHAIN = 1001,
        ROW_NODE = 1002
    };

    explicit KNTileSelectionWidget(QWidget* parent = nullptr, int flags = TSW_SENDMESSAGES | TSW_PLACEMENTTOOLS);
    ~KNTileSelectionWidget() override;

    // Empties and refills the tree from the current package.
    void rebuildTree();

    // Called once for every tile row while the tree is built, after the row is filled and
    // before its chain rows exist.
    virtual void decorateItem(QTreeWidgetItem* item, int rowKind);

    QTreeWidget* tree() const;

public Q_SLOTS:
    void messageReceived(KNMessageManager::_Message code, const QVariant& value);
    void itemClicked(QTreeWidgetItem* item, int column);
    void buttonPressed();
    void displayComboChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void clearRows();
    void buildNode(KNTilePackageNode* node, QTreeWidgetItem* parent);
    void addChainRow(QTreeWidgetItem* tileRow, KNTilePackageTile* tile, KNTilePackageChain* chain);
    void setRowDisplay(QTreeWidgetItem* item, KNTilePackageTile* tile, bool chainRow);
    void refreshTileRow(QTreeWidgetItem* item);
    void refreshChainRow(QTreeWidgetItem* item);
    void refreshTile(KNTilePackageTile* tile, bool withChains);
    void highlightChainedTiles(KNTilePackageTile* tile);
    void stepToValidTile(int direction);
    void setNodesExpanded(bool expand);
    void selectTile(KNTilePackageTile* tile);
    void fillDisplayCombo(QComboBox* combo, int current);
    void readLook();
    const QIcon& icon(const QString& name);
    int thumbnailHeight(KNTilePackageTile* tile, int mode);
    void makeThumbnail(QTreeWidgetItem* item);
    void makeShownThumbnails();
    void makeThumbnails(int count, int milliseconds);

    // What every row refresh reads, looked up once per rebuild or message rather than per row.
    struct Look {
        int tileMode = 1;
        int chainMode = 1;
        bool showGuid = false;
        QColor exhausted;
        QColor chainAvailable;
    };

    Ui::KNTileSelectionWidgetClass* ui;
    int flags;
    Look look;
    QHash<QString, QIcon> icons;
    // Row height of a thumbnail of each size, until its own widget tells.
    QHash<int, int> thumbnailHeights;
    // Rows in a thumbnail display whose picture is still to be made, in the order they were built.
    QList<QTreeWidgetItem*> pendingOrder;
    QHash<QTreeWidgetItem*, int> pendingRows;
    // Expanding every node while the tree is built asks for no thumbnails row by row.
    bool holdThumbnails = false;
    QTimer* thumbnailTimer;
    QList<QTreeWidgetItem*> tileRows;
    QHash<KNTilePackageTile*, QTreeWidgetItem*> rowOfTile;
    QMap<QString, QTreeWidgetItem*> rowOfKey;
    QMetaObject::Connection packageGone;
};
