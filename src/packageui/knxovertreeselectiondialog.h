#pragma once

#include <QDialog>
#include <QStringList>

class KNTilePackage;
class KNXOverTreeSelectionWidget;

// "Select nodes": the node tree of a cross-over package with Ok and Cancel.
class KNXOverTreeSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNXOverTreeSelectionDialog(QWidget* parent = nullptr);

    // The package may be deleted right after the call.
    void setPackage(KNTilePackage* package, const QStringList& selected);
    KNXOverTreeSelectionWidget* treeWidget() const;

private:
    KNXOverTreeSelectionWidget* tree;
};
