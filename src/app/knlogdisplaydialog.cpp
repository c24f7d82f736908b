/*
 * Fills the log window once, at construction, from a summary that is passed in or read from the
 * log. The scroll to the end waits for the event loop, and the window's geometry goes back to the
 * settings on destruction.
 */
#include "knlogdisplaydialog.h"

#include "knlogger.h"
#include "knpackagemanager.h"
#include "knsettingsmanager.h"
#include "ui_knlogdisplaydialog.h"

#include <QScrollBar>
#include <QTimer>

namespace {

int mainPackageCount()
{
    QList<KNTilePackage*> games;
    KNPackageManager::instance()->games(games, true);
    return games.size();
}

void setCounter(QLabel* label, const char* format, int count, const char* color)
{
    // The counters stay in English whatever the language.
    label->setText(QString::fromLatin1(format).arg(count));
    label->setStyleSheet(QStringLiteral("QLabel { color : %1; }").arg(QLatin1String(color)));
}

} // namespace

KNLogDisplayDialog::KNLogDisplayDialog(QWidget* parent, KNLogSummary* summary)
    : QDialog(parent)
    , ui(new Ui::KNLogDisplayDialogClass)
    , startTimer(new QTimer())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowSystemMenuHint);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Log")));
    setWindowTitle(tr("Display log"));
    ui->textBrowser->setAcceptRichText(true);

    // The summary is copied, so the caller's object need not outlive the constructor.
    const KNLogSummary shown = summary ? *summary : KNLogger().readLog(false);
    ui->textBrowser->setHtml(shown.html);
    setCounter(ui->errorLabel, "Errors : %1", shown.errors, "#FF0000");
    setCounter(ui->warningLabel, "Warnings : %1", shown.warnings, "#FF7F27");
    setCounter(ui->informationLabel, "Informations : %1", shown.informations, "#00A2E8");
    setCounter(ui->packagesLabel, "Packages : %1", mainPackageCount(), "#7F82BB");

    // An empty value, as before the first run, is refused by Qt and the dialog keeps its default
    // size.
    restoreGeometry(KNSettingsManager::instance()->value(KNSettingsManager::SET_LOGDIALOGGEOMETRY).toByteArray());

    startTimer->setSingleShot(true);
    // An interval of 0 fires once the event loop runs; scrolling right here would use a scroll bar
    // whose range is not settled yet.
    startTimer->setInterval(0);
    connect(startTimer, SIGNAL(timeout()), this, SLOT(afterUI()));
    startTimer->start();
}

KNLogDisplayDialog::~KNLogDisplayDialog()
{
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_LOGDIALOGGEOMETRY, saveGeometry());
    // The timer was made without a parent, so nothing else deletes it.
    delete startTimer;
    delete ui;
}

void KNLogDisplayDialog::afterUI()
{
    QScrollBar* bar = ui->textBrowser->verticalScrollBar();
    bar->setValue(bar->maximum());
}
