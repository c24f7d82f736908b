#pragma once

#include <QDialog>
#include <QList>

class KNBoardItem;
class KNBoardWidgetViewport;
class QTabWidget;

// The Inspector: what lies at one point of the board. For now it only keeps the cell and
// the items it was given and tells the text items apart.
class KNWatsThisDlg : public QDialog
{
    Q_OBJECT

public:
    explicit KNWatsThisDlg(KNBoardWidgetViewport* view);

    // Called once, before the dialog runs.
    void setItems(KNBoardItem* cell, const QList<KNBoardItem*>& items);
    QList<KNBoardItem*> textItems() const;
    // Forgets an item deleted while the dialog is open.
    void removeItem(KNBoardItem* item);

private:
    QTabWidget* tabs = nullptr;
    KNBoardItem* cell = nullptr;
    KNBoardWidgetViewport* view;
    QList<KNBoardItem*> items;
    QList<KNBoardItem*> textItemList;
};
