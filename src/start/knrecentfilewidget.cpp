/*
 * Presents one row of the recent projects table, either as a project or as a donation banner. The
 * constructor prepares both uses; setFile() then fills in a project, checking that the file exists
 * before reading its package, version and save time, while setDonation() turns the row into a
 * banner for good. A timer redraws the banner's text, picture and colour from then on. The random
 * choices go through one static draw function shared by the rows, and a pin change goes to the
 * recent list, refreshes the table and is announced by message.
 */
#include "knrecentfilewidget.h"

#include "knmessagemanager.h"
#include "knpackagemanager.h"
#include "knplatform.h"
#include "knrecentfiles.h"
#include "knrecentfiletablewidget.h"
#include "knsettingsmanager.h"
#include "knscript.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "ui_knrecentfilewidget.h"

#include <QCursor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QRandomGenerator64>
#include <QSettings>

namespace {

// Milliseconds, so the banner changes every two minutes.
const int kBannerInterval = 120000;
const int kBannerCount = 100;
const int kCoffeePictures = 10;
const int kCardGeneratorType = 4;

const QColor kBannerColours[] = {
    QColor(232, 198, 208), QColor(232, 212, 196), QColor(235, 200, 176), QColor(213, 197, 217),
    QColor(201, 213, 197), QColor(197, 213, 223), QColor(232, 217, 169), QColor(217, 181, 165),
    QColor(220, 205, 183), QColor(210, 200, 215), QColor(229, 205, 184), QColor(198, 214, 208)};

KNRecentFileWidget::Draw& currentDraw()
{
    // Empty until setDraw() is called; draw() then uses the random generator.
    static KNRecentFileWidget::Draw draw;
    return draw;
}

} // namespace

KNRecentFileWidget::KNRecentFileWidget(QWidget* table)
    : QWidget(table)
    , ui(new Ui::KNRecentFileWidgetClass)
    , table(table)
{
    ui->setupUi(this);
    setCursor(Qt::PointingHandCursor);
    question = QPixmap(QStringLiteral(":/Korvane/Question"));
    ui->pinButton->setIcon(QIcon(QStringLiteral(":/Korvane/Pin")));
    ui->pinButton->setCheckable(true);
    connect(ui->pinButton, &QToolButton::released, this, &KNRecentFileWidget::pinProject);
    ui->donateLabel->hide();
    loadDonationStrings();
}

KNRecentFileWidget::~KNRecentFileWidget()
{
    delete ui;
}

void KNRecentFileWidget::loadDonationStrings()
{
    const QString language = KNSettingsManager::instance()->language(false);
    QSettings strings(KNPlatform::appPath(QStringLiteral("data/Ressources/donation_strings_") + language + ".ini"),
                      QSettings::IniFormat);
    for (const QString& group : {QStringLiteral("title"), QStringLiteral("subtitle")}) {
        QStringList& texts = group == QLatin1String("title") ? titles : subtitles;
        strings.beginGroup(group);
        // Keys run from "000001" to "000100". A missing key still adds an empty string, which
        // keeps titles and subtitles the same length, so that one index picks a matching pair.
        for (int n = 1; n <= kBannerCount; ++n)
            texts << strings.value(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'))).toString();
        strings.endGroup();
    }
    ui->donateLabel->setText(tr("THE COFFEE FUND IS RIGHT THIS WAY >> "));
}

void KNRecentFileWidget::setFile(const QString& path)
{
    filePath = path;
    ui->nameOfTheFileLabel->setText(QFileInfo(path).fileName());
    // A missing project keeps its row and path, and returns before the readers below try to open
    // the file.
    if (fileMissing()) {
        ui->fileErrorLabel->setPixmap(QPixmap(QStringLiteral(":/Korvane/Disk Error 24")));
        ui->fileErrorLabel->show();
        ui->specificIconLabel->hide();
        ui->fileGeneralInfos->setText(path + tr(" - File not found"));
        ui->packagePictureLabel->setPixmap(&question);
        return;
    }
    ui->fileErrorLabel->hide();
    // A package that is not installed gives no information, and setPackage() then shows the
    // question mark.
    setPackage(KNPackageManager::instance()->packageByGuid(readProjectPackageGuid(path)));
    ui->fileGeneralInfos->setText(path + QStringLiteral(" - ") + tr("Version : %1 - ").arg(readProjectFileVersion(path))
                                  + tr("Last saved : %1").arg(QLocale().toString(readProjectLastSaveTime(path), QLocale::ShortFormat)));
}

void KNRecentFileWidget::setPackage(KNTilePackage* package)
{
    KNTilePackageInformation* information = package ? package->information() : nullptr;
    if (!information) {
        ui->packagePictureLabel->setPixmap(&question);
        ui->specificIconLabel->hide();
        return;
    }
    thumbnail = information->thumbnailPixmap() ? *information->thumbnailPixmap() : QPixmap();
    // The label receives the address of a member, not of a local, so the picture lives as long as
    // the row.
    ui->packagePictureLabel->setPixmap(&thumbnail);
    if (information->packageType() == kCardGeneratorType) {
        ui->specificIconLabel->setPixmap(QPixmap(QStringLiteral(":/Korvane/Cards24")));
        ui->specificIconLabel->show();
    } else {
        ui->specificIconLabel->hide();
    }
}

void KNRecentFileWidget::setPinChecked(bool checked)
{
    ui->pinButton->setChecked(checked);
}

void KNRecentFileWidget::setDonation()
{
    // A second run would enlarge the fonts again and connect the timer twice.
    if (donation)
        return;
    const QPixmap cursor(KNPlatform::appPath(QStringLiteral("data/Ressources/Coffee.cur")));
    if (cursor.isNull())
        setCursor(Qt::ArrowCursor);
    else
        setCursor(QCursor(cursor));
    donation = true;
    ui->donateLabel->show();
    ui->fileErrorLabel->hide();
    ui->specificIconLabel->hide();

    QFont name = ui->nameOfTheFileLabel->font();
    name.setPointSizeF(name.pointSizeF() * 1.6);
    ui->nameOfTheFileLabel->setFont(name);
    QFont info = ui->fileGeneralInfos->font();
    info.setPointSizeF(info.pointSizeF() * 1.25);
    info.setItalic(true);
    info.setBold(true);
    ui->fileGeneralInfos->setFont(info);
    ui->donateLabel->setFont(info);
    // The larger fonts no longer fit on one line beside the label's usual width.
    ui->fileGeneralInfos->setWordWrap(true);
    // Widens the label to its text in the new font, plus 4 pixels, and never narrows it. The text
    // was already set by the constructor through loadDonationStrings().
    ui->donateLabel->setMaximumWidth(
        qMax(ui->donateLabel->maximumWidth(), QFontMetrics(info).horizontalAdvance(ui->donateLabel->text()) + 4));

    // Called directly because the timer first fires only after a full interval.
    setDonnationLabels();
    bannerTimer.setInterval(kBannerInterval);
    connect(&bannerTimer, &QTimer::timeout, this, &KNRecentFileWidget::setDonnationLabels);
    bannerTimer.start();
}

QString KNRecentFileWidget::path() const
{
    return filePath;
}

bool KNRecentFileWidget::isDonation() const
{
    return donation;
}

bool KNRecentFileWidget::fileMissing() const
{
    return !QFileInfo::exists(filePath);
}

int KNRecentFileWidget::draw(int lowest, int highest)
{
    if (currentDraw())
        return qBound(lowest, currentDraw()(lowest, highest), highest);
    // bounded() excludes its upper limit, hence the 1: draw(0, 4) gives 0 to 4. The 64-bit sum
    // cannot overflow even for the largest int.
    return int(QRandomGenerator64::global()->bounded(qint64(lowest), qint64(highest) + 1));
}

void KNRecentFileWidget::setDraw(const Draw& draw)
{
    currentDraw() = draw;
}

void KNRecentFileWidget::setDonnationLabels()
{
    // One index serves both lists, so a title stays with its own subtitle.
    const int index = draw(0, int(subtitles.size()) - 1);
    ui->nameOfTheFileLabel->setText(titles.value(index));
    ui->fileGeneralInfos->setText(subtitles.value(index));
    // Padded to two digits, giving coffee01.png to coffee10.png.
    const int number = draw(1, kCoffeePictures);
    coffee = QPixmap(QStringLiteral(":/Coffee/Icons/coffee%1.png").arg(number, 2, 10, QLatin1Char('0')));
    ui->packagePictureLabel->setPixmap(&coffee);
    ui->pinButton->hide();
    // paintEvent() fills the row with this colour, so the update() below is needed to show it.
    background = kBannerColours[draw(0, int(std::size(kBannerColours)) - 1)];
    update();
}

void KNRecentFileWidget::pinProject()
{
    // A click flips the check state before released is emitted, so isChecked() is already the new
    // pin.
    KNRecentFiles().setPinned(filePath, ui->pinButton->isChecked());
    // The refresh replaces this row too; the table deletes it once this slot has returned.
    if (auto* owner = qobject_cast<KNRecentFileTableWidget*>(table))
        owner->refresh();
    // The start page and the File menu list the projects in this order too.
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_RECENT_FILES_CHANGED, this);
}

void KNRecentFileWidget::paintEvent(QPaintEvent* event)
{
    // Project rows keep the default painting; the banner colour is used by the donation row alone.
    if (!donation) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), background);
}
