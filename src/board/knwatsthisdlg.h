#pragma once

#include <QDialog>
#include <QList>

class KNBoardItem;
class KNBoardWidgetViewport;
class QTabWidget;

namespace Ui {
class KNWatsThisDlgClass;
}

// The Inspector: what lies at one point of the board, with a few tools for the item chosen
// in its tree and a "Text" tab for each text item there.
class KNWatsThisDlg : public QDialog
{
    Q_OBJECT

public:
    explicit KNWatsThisDlg(KNBoardWidgetViewport* view);
    ~KNWatsThisDlg() override;

    // Builds the content; called once, before the dialog runs.
    void setItems(KNBoardItem* cell, const QList<KNBoardItem*>& items);
    QList<KNBoardItem*> textItems() const;
    // Forgets an item about to leave the board, here and in the view, and closes its Text tab.
    void removeItem(KNBoardItem* item);

    KNBoardItem* cell() const;
    QList<KNBoardItem*> items() const;

private:
    Ui::KNWatsThisDlgClass* ui;
    QTabWidget* tabs = nullptr;
    KNBoardItem* m_cell = nullptr;
    KNBoardWidgetViewport* view;
    QList<KNBoardItem*> m_items;
    QList<KNBoardItem*> textItemList;
};
