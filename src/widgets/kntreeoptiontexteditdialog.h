#pragma once

#include <QDialog>

namespace Ui {
class KNTreeOptionTextEditDialogClass;
}

// The plain-text editor opened by the text rows of the option tree.
class KNTreeOptionTextEditDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNTreeOptionTextEditDialog(QWidget* parent = nullptr);
    ~KNTreeOptionTextEditDialog() override;

    void setTexts(const QString& title, const QString& label, const QString& text);
    QString plainText() const;

private:
    Ui::KNTreeOptionTextEditDialogClass* ui;
};
