/*
 * Offers the package tools as buttons that share one slot, buttonPressed(), which tells them apart
 * by comparing the sender with each button. Tools that may have changed packages end in
 * packagesChanged(), which rescans if asked and then sends the change message.
 */
#include "knpackmanagmentdialog.h"

#include "kndialogrunner.h"
#include "knfullpackagemanagmentdialog.h"
#include "knmessagemanager.h"
#include "knnewpackagedialog.h"
#include "knpackage.h"
#include "knpackagemanager.h"
#include "knpackagetester.h"
#include "knplatform.h"
#include "ui_knpackmanagmentdialog.h"

#include <QPixmap>
#include <QUrl>

KNPackManagmentDialog::KNPackManagmentDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNPackManagmentDialogClass)
    , picture(new QPixmap(QStringLiteral(":/Korvane/manage_package")))
{
    ui->setupUi(this);
    setWindowTitle(tr("Package Managment"));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/manage_package")));
    ui->pictureLabel->setPixmap(picture);
    // A new button needs an entry here and a branch in buttonPressed(); without the branch,
    // pressing it does nothing.
    for (QPushButton* button : {ui->newPackageButon, ui->compressPackageButton, ui->uncompressPackageButton,
                                ui->checkPackageFolderButton, ui->checkPackageFileButton, ui->openPackageFolderButton,
                                ui->fullPackageManagmentButton})
        connect(button, SIGNAL(released()), this, SLOT(buttonPressed()));
}

KNPackManagmentDialog::~KNPackManagmentDialog()
{
    delete ui;
    delete picture;
}

void KNPackManagmentDialog::packagesChanged(bool rescan)
{
    // The rescan comes before the message, so that receivers asking the manager find the new list.
    if (rescan)
        KNPackageManager::instance()->InitPackages();
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_INSTALLED_PACKAGES_CHANGED, this);
}

void KNPackManagmentDialog::buttonPressed()
{
    // Called directly, the slot has no sender; the null matches no button and nothing happens.
    const QObject* button = sender();
    if (button == ui->fullPackageManagmentButton) {
        KNFullPackageManagmentDialog table(nullptr);
        KNDialogRunner::exec(&table);
        // The table may have changed the official packs; the caller decides about a rescan.
        packagesChanged(false);
    } else if (button == ui->openPackageFolderButton) {
        KNPlatform::openUrl(QUrl::fromLocalFile(KNPlatform::appPath(QStringLiteral("data/packages/"))));
    } else if (button == ui->compressPackageButton) {
        KNPackage package;
        // A false result skips both the rescan and the message.
        if (package.compressPackage())
            packagesChanged(true);
    } else if (button == ui->uncompressPackageButton) {
        KNPackage package;
        if (package.uncompressPackage())
            packagesChanged(true);
    } else if (button == ui->newPackageButon) {
        KNNewPackageDialog dialog(nullptr);
        KNDialogRunner::exec(&dialog);
        // Runs however the dialog was closed, as its result is not looked at.
        packagesChanged(true);
    } else if (button == ui->checkPackageFileButton) {
        KNPackageTester().testPackage(false);
    } else if (button == ui->checkPackageFolderButton) {
        KNPackageTester().testPackage(true);
    }
}
