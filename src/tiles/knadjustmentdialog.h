#pragma once

#include <QDialog>

class KNAdjustmentWidget;

// A modal host for one tile adjustment panel.
class KNAdjustmentDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNAdjustmentDialog(QWidget* parent = nullptr);

    KNAdjustmentWidget* adjustmentWidget() const;

private:
    KNAdjustmentWidget* widget;
};
