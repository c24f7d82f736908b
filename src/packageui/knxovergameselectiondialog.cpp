/*
 * Lets the user pick one game from the list of an embedded KNNewFileWidget. A double click and the
 * Ok button both lead to the same end: the package pointer is read from the list item, kept, and
 * the dialog accepted. Callers read selectedPackage() after an accepted run.
 */
#include "knxovergameselectiondialog.h"

#include "ui_knxovergameselectiondialog.h"

#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knnewfilewidget.h"

#include <QListWidget>

namespace {

// Must be the role under which the game list stores each item's package pointer.
const int kPackageRole = 3001;

KNTilePackage* packageOf(const QListWidgetItem* item)
{
    // A null item, as currentItem() gives with nothing selected, yields null, which both slots
    // take as no choice.
    return item ? static_cast<KNTilePackage*>(KNMessageManager::pointerFromValue(item->data(kPackageRole))) : nullptr;
}

} // namespace

KNXOverGameSelectionDialog::KNXOverGameSelectionDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNXOverGameSelectionDialogClass)
{
    ui->setupUi(this);
    newFileWidget = new KNNewFileWidget(this);
    newFileWidget->fillGameList();
    newFileWidget->hideAddOnAndTemplateLists();
    ui->verticalLayout->addWidget(newFileWidget);
    connect(newFileWidget->gameListWidget(), &QListWidget::itemDoubleClicked, this,
            &KNXOverGameSelectionDialog::itemDoubleClicked);
    connect(ui->cancelButton, &QPushButton::released, this, &QDialog::reject);
    // This is the class's own done() without arguments, not QDialog::done(int), so Ok closes the
    // dialog only with a game selected.
    connect(ui->okButton, &QPushButton::released, this, &KNXOverGameSelectionDialog::done);
}

KNXOverGameSelectionDialog::~KNXOverGameSelectionDialog()
{
    delete ui;
}

KNTilePackage* KNXOverGameSelectionDialog::selectedPackage() const
{
    return m_selectedPackage;
}

void KNXOverGameSelectionDialog::itemDoubleClicked(QListWidgetItem* item)
{
    if (KNTilePackage* package = packageOf(item)) {
        m_selectedPackage = package;
        accept();
    }
}

void KNXOverGameSelectionDialog::done()
{
    if (KNTilePackage* package = packageOf(newFileWidget->gameListWidget()->currentItem())) {
        m_selectedPackage = package;
        accept();
        return;
    }
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Unable to continue."), tr("Please select a game first."),
                              KNMessageBox::MB_OK, 0);
}
