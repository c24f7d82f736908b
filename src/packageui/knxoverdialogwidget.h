#pragma once

#include <QWidget>

class KNTilePackageInformation;
class QSpinBox;

// The control of one add-on row of the cross-over dialog: how many times the add-on is
// loaded, 0 leaving it out. The dialog reads both members directly.
class KNXOverDialogWidget : public QWidget
{
public:
    explicit KNXOverDialogWidget(KNTilePackageInformation* package);
    ~KNXOverDialogWidget() override;

    QSpinBox* spinBox;
    KNTilePackageInformation* package;
};
