#pragma once

#include <QDialog>

class QPixmap;

namespace Ui {
class KNPackManagmentDialogClass;
}

// The launcher of the package author's tools: new package, pack and unpack, package
// checks, the installed package folder and the maintainer's table. Whatever changes the
// installed packages rescans them and tells the rest of the program.
class KNPackManagmentDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNPackManagmentDialog(QWidget* parent = nullptr);
    ~KNPackManagmentDialog() override;

public Q_SLOTS:
    void buttonPressed();

private:
    void packagesChanged(bool rescan);

    Ui::KNPackManagmentDialogClass* ui;
    QPixmap* picture;
};
