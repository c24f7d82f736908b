#pragma once

#include <QWidget>

class KNBoardItem;
class KNWatsThisDlg;
class QTreeWidgetItem;

namespace Ui {
class KNWatsThisWidgetClass;
}

// The Inspector's property page: a tree of the cell and the items under the press, and
// tools for the item whose row was clicked.
class KNWatsThisWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNWatsThisWidget(KNWatsThisDlg* dialog);
    ~KNWatsThisWidget() override;

    // Rebuilds the tree from the dialog's cell and items.
    void fillTree();

public Q_SLOTS:
    void itemClicked(QTreeWidgetItem* row, int column);
    // The DELETE, CUT and COPY tools.
    void buttonPresed();
    // The ZORDER, TBADJ and LRADJ spin boxes.
    void valueChanged(int value);

private:
    // Nothing may act on an item that left the board: no current item, no tools, no frame.
    void forgetItem();

    KNWatsThisDlg* dialog;
    KNBoardItem* item = nullptr;
    Ui::KNWatsThisWidgetClass* ui;
};
