#pragma once

#include <QDialog>

class KNAdjustmentWidget;

namespace Ui {
class KNAdjustmentDialogClass;
}

// A modal host for one tile adjustment panel.
class KNAdjustmentDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNAdjustmentDialog(QWidget* parent = nullptr);
    ~KNAdjustmentDialog() override;

    KNAdjustmentWidget* adjustmentWidget() const;

private:
    Ui::KNAdjustmentDialogClass* ui;
};
