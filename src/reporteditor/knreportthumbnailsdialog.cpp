/*
 * Fills an icon list with the report's visible pages when the dialog is built, and turns a double
 * click into a jump to the chosen page. Each item carries its report instance as a pointer, which
 * itemDoubleClicked() reads back and sends with the message. The list is a snapshot taken in the
 * constructor, so the instances must live as long as the dialog can be clicked. Without a package
 * or report editor the gallery stays empty.
 */
#include "knreportthumbnailsdialog.h"

#include "knmessagemanager.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagereporteditor.h"
#include "ui_knreportthumbnailsdialog.h"

KNReportThumbnailsDialog::KNReportThumbnailsDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNReportThumbnailsDialogClass)
{
    ui->setupUi(this);
    setWindowTitle(tr("Gallery"));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/gallery2")));
    ui->listWidget->setViewMode(QListView::IconMode);
    ui->listWidget->setIconSize(QSize(128, 128));
    ui->listWidget->setResizeMode(QListView::Adjust);
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    KNTilePackageReportEditor* controller = package ? package->reportEditor() : nullptr;
    if (controller) {
        const bool numbered =
            controller->globalSettings()->instantiationType() == KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES;
        int position = 0;
        for (KNReportInstance* instance : controller->instances(true)) {
            // A page never shown has no thumbnail yet.
            const QIcon icon = instance->thumbnail().isNull() ? QIcon(QStringLiteral(":/Images/no_image"))
                                                              : QIcon(instance->thumbnail());
            auto* item = new QListWidgetItem(icon, QString(), ui->listWidget);
            ++position;
            if (numbered) {
                // Numbers follow the order of the listed pages and start at 1, so three pages read
                // Page 1 to Page 3.
                item->setText(tr("Page %1").arg(position));
            } else {
                QFont font = item->font();
                // An item without a number still has a text line; the one-pixel font keeps it from
                // taking up room under the picture.
                font.setPixelSize(1);
                item->setFont(font);
            }
            item->setData(INSTANCE_ROLE, KNMessageManager::pointerValue(instance));
        }
    }
    connect(ui->listWidget, &QListWidget::itemDoubleClicked, this, &KNReportThumbnailsDialog::itemDoubleClicked);
}

KNReportThumbnailsDialog::~KNReportThumbnailsDialog()
{
    delete ui;
}

void KNReportThumbnailsDialog::itemDoubleClicked(QListWidgetItem* item)
{
    const QVariant instance = item ? item->data(INSTANCE_ROLE) : QVariant();
    if (!KNMessageManager::pointerFromValue(instance))
        return;
    // The page is requested before the report tab is shown, and the dialog closes last.
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_REPORT_GOTO_PAGE, this, instance);
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_SHOW_REPORT_TAB, this, QVariant());
    accept();
}
