/*
 * Shows a text in a generated form for editing: setTexts fills it before the dialog runs,
 * plainText reads the result afterwards.
 */
#include "kntreeoptiontexteditdialog.h"

#include "ui_kntreeoptiontexteditdialog.h"

KNTreeOptionTextEditDialog::KNTreeOptionTextEditDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNTreeOptionTextEditDialogClass)
{
    ui->setupUi(this);
}

KNTreeOptionTextEditDialog::~KNTreeOptionTextEditDialog()
{
    // The form object has no Qt parent to delete it; its widgets belong to the dialog.
    delete ui;
}

void KNTreeOptionTextEditDialog::setTexts(const QString& title, const QString& label, const QString& text)
{
    setWindowTitle(title);
    ui->textLabel->setText(label);
    ui->plainTextEdit->setPlainText(text);
}

QString KNTreeOptionTextEditDialog::plainText() const
{
    return ui->plainTextEdit->toPlainText();
}
