#pragma once

#include <QDialog>

class KNTileAdjustmentTreeWidget;

namespace Ui {
class KNTileAdjustmentDialogClass;
}

// Sets how many copies of each tile the project may use, from the package count upward, and
// rebuilds the project under the new counts.
class KNTileAdjustmentDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNTileAdjustmentDialog(QWidget* parent = nullptr);
    ~KNTileAdjustmentDialog() override;

    KNTileAdjustmentTreeWidget* tileTree() const;

public Q_SLOTS:
    void Ok();
    void cancel();
    void valueChanged(int value);

private:
    Ui::KNTileAdjustmentDialogClass* ui;
    KNTileAdjustmentTreeWidget* tree;
};
