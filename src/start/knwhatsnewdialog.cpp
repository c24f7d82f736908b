/*
 * Shows the news pages of the current language, with buttons to move between them. showNews
 * decides whether to appear, lists the folder and runs the dialog; navigate then changes
 * currentPage and reloads. The position is not stored but looked up from currentPage in pages each
 * time, so both must hold absolute paths in the same form.
 */
#include "knwhatsnewdialog.h"

#include "ui_knwhatsnewdialog.h"

#include "kndialogrunner.h"
#include "knsettingsmanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

QString newsFolder()
{
    return settings()->applicationDir() + QStringLiteral("data/news/%1/").arg(settings()->language(false));
}

} // namespace

KNWhatsNewDialog::KNWhatsNewDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNWhatsNewDialogClass)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/question_mark")));
    setWindowTitle(tr("Last News"));
    ui->textBrowser->zoomIn(4);
    ui->firstButton->setIcon(QIcon(QStringLiteral(":/Korvane/First")));
    ui->previousButton->setIcon(QIcon(QStringLiteral(":/Korvane/previous")));
    ui->nextButton->setIcon(QIcon(QStringLiteral(":/Korvane/next")));
    ui->lastButton->setIcon(QIcon(QStringLiteral(":/Korvane/Last")));
    for (QToolButton* button : {ui->firstButton, ui->previousButton, ui->nextButton, ui->lastButton})
        connect(button, &QToolButton::released, this, &KNWhatsNewDialog::navigate);
}

KNWhatsNewDialog::~KNWhatsNewDialog()
{
    delete ui;
}

// Returns 0 without opening when the caller does not insist, the stamp is unset and this news
// number was already stored as seen.
int KNWhatsNewDialog::showNews(bool always)
{
    const int seen = settings()->value(KNSettingsManager::SET_LASTNEWSSEEN).toInt();
    if (!always && !settings()->hasStamp(KNSettingsManager::STAMP_SHOWLASTWHATSNEW) && seen == NEWS_NUMBER)
        return 0;
    currentPage = QFileInfo(newsFolder() + QString::number(NEWS_NUMBER)).absoluteFilePath();
    pages.clear();
    const QDir folder(newsFolder());
    if (folder.exists()) {
        for (const QFileInfo& page : folder.entryInfoList(QDir::Files, QDir::Name))
            pages << page.absoluteFilePath();
    }
    updateNavigation();
    loadPage();
    const int result = KNDialogRunner::exec(this);
    // Without the tick nothing is stored, so the same news can come up again.
    if (ui->checkBox->isChecked()) {
        settings()->setValue(KNSettingsManager::SET_LASTNEWSSEEN, NEWS_NUMBER);
        settings()->save();
    }
    return result;
}

void KNWhatsNewDialog::loadPage()
{
    ui->textBrowser->clear();
    QFile page(currentPage);
    if (!page.exists()) {
        ui->textBrowser->setHtml(QStringLiteral("<h1>") + currentPage.toHtmlEscaped() + QStringLiteral("</h1>"));
        return;
    }
    if (!page.open(QIODevice::ReadOnly))
        return;
    // Set before the HTML, because relative image names are looked up in these paths.
    ui->textBrowser->setSearchPaths({settings()->applicationDir() + QStringLiteral("data/news/images/")});
    ui->textBrowser->setHtml(QString::fromUtf8(page.readAll()));
}

void KNWhatsNewDialog::updateNavigation()
{
    // indexOf gives -1 for a page not in the list. With three files the label then reads "0 / 3"
    // and next opens the first file; with none, -1 < -1 is false and all four buttons are off.
    const int index = int(pages.indexOf(currentPage));
    const int count = int(pages.size());
    ui->firstButton->setEnabled(index > 0);
    ui->previousButton->setEnabled(index > 0);
    ui->nextButton->setEnabled(index < count - 1);
    ui->lastButton->setEnabled(index < count - 1);
    ui->pageLabel->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(count));
}

void KNWhatsNewDialog::navigate()
{
    const QObject* from = sender();
    const int index = int(pages.indexOf(currentPage));
    const int count = int(pages.size());
    // first() and last() need a list that is not empty, hence the count checks.
    if (from == ui->firstButton && count > 0)
        currentPage = pages.first();
    else if (from == ui->lastButton && count > 0)
        currentPage = pages.last();
    else if (from == ui->nextButton && index < count - 1)
        currentPage = pages.at(index + 1);
    else if (from == ui->previousButton && index > 0)
        currentPage = pages.at(index - 1);
    updateNavigation();
    loadPage();
}
