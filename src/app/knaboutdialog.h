#pragma once

#include <QDialog>

class QPixmap;

namespace Ui {
class KNAboutDialogClass;
}

// The about box: product name, logo and version; fixed size.
class KNAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNAboutDialog(QWidget* parent = nullptr);
    ~KNAboutDialog() override;

private:
    Ui::KNAboutDialogClass* ui;
    QPixmap* logo;
};
