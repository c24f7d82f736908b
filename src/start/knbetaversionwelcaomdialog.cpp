/*
 * Shows a local HTML page and leaves the user two buttons to end it, one accepting and one
 * rejecting the dialog. The Escape key and the close event are swallowed, since QDialog would
 * otherwise treat them as a rejection.
 */
#include "knbetaversionwelcaomdialog.h"

#include "ui_knbetaversionwelcaomdialog.h"

#include "knsettingsmanager.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>

KNBetaVersionWelcaomDialog::KNBetaVersionWelcaomDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNBetaVersionWelcaomDialogClass)
{
    ui->setupUi(this);
    setWindowTitle(tr("What's new?"));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/die")));
    QFile page(KNSettingsManager::instance()->applicationDir() + QStringLiteral("data/beta/beta.html"));
    // If the page cannot be opened, the browser keeps the form's content and the buttons work as
    // usual.
    if (page.open(QIODevice::ReadOnly))
        ui->textBrowser->setHtml(QString::fromUtf8(page.readAll()));
    // CustomizeWindowHint turns off the default title bar hints, so a title is asked for but no
    // close button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    connect(ui->pushButton, &QPushButton::released, this, &KNBetaVersionWelcaomDialog::betaAccepted);
    connect(ui->pushButton_2, &QPushButton::released, this, &KNBetaVersionWelcaomDialog::betaRejected);
}

KNBetaVersionWelcaomDialog::~KNBetaVersionWelcaomDialog()
{
    delete ui;
}

void KNBetaVersionWelcaomDialog::betaAccepted()
{
    accept();
}

void KNBetaVersionWelcaomDialog::betaRejected()
{
    reject();
}

void KNBetaVersionWelcaomDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    // Other keys keep their QDialog meaning, such as Enter for a default button.
    QDialog::keyPressEvent(event);
}

void KNBetaVersionWelcaomDialog::closeEvent(QCloseEvent* event)
{
    // Window managers may keep a close button despite the hints: only the two answers end it.
    event->ignore();
}
