/*
 * Shows an HTML page from the data/html folder modally and turns the answer into 0 or 1.
 * execPage() first asks the settings whether the page is switched off, then loads the file for the
 * current language and runs the dialog. It also keeps the setting's id in the dialog, because
 * done(), reached from the OK button, needs it to save the check box.
 */
#include "knwarningdialog.h"

#include "ui_knwarningdialog.h"

#include "kndialogrunner.h"
#include "knplatform.h"
#include "knsettingsmanager.h"

#include <QFile>
#include <QIcon>
#include <QUrl>

KNWarningDialog::KNWarningDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNXOverWarningDialogClass)
{
    ui->setupUi(this);
    setWindowTitle(tr("Please read carefully before proceeding!"));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Warning")));
    connect(ui->cancelButton, &QPushButton::released, this, &QDialog::reject);
    connect(ui->okButton, &QPushButton::released, this, &KNWarningDialog::done);
    // Links leave through the platform layer, which decides what the desktop may open.
    ui->htmlBrowser->setOpenLinks(false);
    connect(ui->htmlBrowser, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { KNPlatform::openUrl(url); });
}

KNWarningDialog::~KNWarningDialog()
{
    delete ui;
}

void KNWarningDialog::setOkOnly()
{
    ui->cancelButton->hide();
    ui->okButton->setText(tr("OK"));
}

void KNWarningDialog::setSearchPath(const QString& folder)
{
    ui->htmlBrowser->setSearchPaths(QStringList{folder});
}

int KNWarningDialog::execPage(const QString& page, int neverShowId)
{
    this->neverShowId = neverShowId;
    KNSettingsManager* settings = KNSettingsManager::instance();
    // A page that is switched off counts as accepted, so the caller goes on as after OK.
    if (settings->value(neverShowId).toBool())
        return 1;
    const QString folder = KNPlatform::appPath(QStringLiteral("data/html"));
    // Without a folder of its own, the page finds its pictures beside it ("images/...").
    if (ui->htmlBrowser->searchPaths().isEmpty())
        ui->htmlBrowser->setSearchPaths(QStringList{folder});
    // A missing page shows an empty browser; the buttons still work.
    QFile file(folder + QStringLiteral("/%1_%2.html").arg(page, settings->language(false)));
    QByteArray html;
    if (file.open(QIODevice::ReadOnly))
        html = file.readAll();
    ui->htmlBrowser->setHtml(QString::fromUtf8(html));
    return KNDialogRunner::exec(this);
}

void KNWarningDialog::done()
{
    // The box is saved on OK alone; a page that is refused comes back next time even with the box
    // ticked.
    KNSettingsManager::instance()->setValue(neverShowId, ui->neverShowCheckbox->isChecked());
    accept();
}
