#pragma once

#include <QDialog>

namespace Ui {
class KNProjectAddonsDialogClass;
}

// Changes which add-ons of its game the open project loads and how many times each package
// is loaded; Ok rebuilds the project on the new package set.
class KNProjectAddonsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNProjectAddonsDialog(QWidget* parent = nullptr);
    ~KNProjectAddonsDialog() override;

public Q_SLOTS:
    void ok();
    void cancel();

private:
    Ui::KNProjectAddonsDialogClass* ui;
};
