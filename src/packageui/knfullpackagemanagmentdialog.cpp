/*
 * Shows the package catalogue of the developer folder as a table and lets the user edit versions
 * and debug flags, pack the packages and copy an HTML list of them. No catalogue object is kept:
 * each action opens the ini file anew, and the table cells and widget names carry the state in
 * between. The constructor fills them from the file; the version and compress buttons read the
 * selected rows back from them. Compressing reads the folders of installed packages and writes to
 * data/Packages_official. The HTML list is built from the catalogue and the installed packages,
 * not from the table.
 */
#include "knfullpackagemanagmentdialog.h"

#include "kndialogrunner.h"

#include "knlogger.h"
#include "knmessagebox.h"
#include "knpackage.h"
#include "knpackagemanager.h"
#include "knpackageversion.h"
#include "knplatform.h"
#include "knsafesave.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "ui_knfullpackagemanagmentdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QMap>
#include <QPixmap>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>

namespace {

// changeVersion() and compress() read number, name, version and file back from these columns, so
// the table is also their input. COLUMN_COUNT must stay one above the last column.
enum Column {
    COL_DEBUG = 0,
    COL_NUMBER = 1,
    COL_GAME_NAME = 2,
    COL_NAME = 3,
    COL_VERSION = 4,
    COL_FILE = 5,
    COL_GUID = 6,
    COL_OPEN = 7,
    COLUMN_COUNT = 8
};

// The folder is joined without a separator, so developerDir() has to end with one. An empty result
// means there is no catalogue, and the callers test for it before opening QSettings.
QString cataloguePath()
{
    const QString developer = KNPlatform::developerDir();
    return developer.isEmpty() ? QString() : developer + QStringLiteral("server/packages_list.ini");
}

// The "config" group, in any letter case, is not treated as a package: fillTable() and
// catalogueHtml() both pass over it.
bool isConfigGroup(const QString& group)
{
    return group.compare(QLatin1String("config"), Qt::CaseInsensitive) == 0;
}

// The catalogue's groups in the table's order; none without a developer folder.
QStringList catalogueGroups(QSettings& catalogue)
{
    QStringList groups = catalogue.childGroups();
    // This is text order, in which "10" comes before "9"; group numbers follow their value only
    // when written with the same number of digits.
    groups.sort(Qt::CaseSensitive);
    return groups;
}

// Null when no package of that guid is found. fillTable() then shows the guid in red with its open
// button disabled, and catalogueHtml() leaves the package out.
KNTilePackageInformation* installedInformation(const QString& guid)
{
    // An empty guid must not match a package by accident.
    KNTilePackage* package = guid.isEmpty() ? nullptr : KNPackageManager::instance()->packageByGuid(guid);
    return package ? package->information() : nullptr;
}

// Restores the cursor on every way out, before any box is shown.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        // Qt keeps override cursors on a stack, so each set needs exactly one restore. The flag
        // lets the destructor run after an explicit restore() without popping a cursor that
        // someone else has set.
        if (active)
            QApplication::restoreOverrideCursor();
        active = false;
    }

private:
    bool active = true;
};

// The address as decimal digits: unique among living objects, but different from run to run. It
// only goes into the sort keys of catalogueHtml(), not into the HTML.
QString objectKey(const void* object)
{
    return QString::number(reinterpret_cast<quintptr>(object));
}

// The tag is left open after the width so that a caller can add attributes; each caller has to
// append the closing ">".
QString thumbnailImage(const QString& file, int width)
{
    return QStringLiteral("<img src=\"") + QLatin1String(KNFullPackageManagmentDialog::thumbnailBase) + file
        + QStringLiteral("\" width=%1").arg(width);
}

// A package without a picture is passed over, and a failed save is only logged, so the HTML list
// is produced in any case. Entries come from the catalogue, so the developer folder is known to be
// set when this runs.
void saveThumbnail(const KNTilePackageInformation* game, const QString& fileName)
{
    const QPixmap* thumbnail = game->thumbnailPixmap();
    if (!thumbnail || thumbnail->isNull())
        return;
    const QString folder = KNPlatform::developerDir() + QStringLiteral("server/thumbnails");
    QString error;
    if (!QDir().mkpath(folder)
        || !KNSafeSave::savePicture(folder + QLatin1Char('/') + fileName, thumbnail->toImage(), nullptr, -1, &error))
        KNLogger().warning(KNFullPackageManagmentDialog::tr("The thumbnail %1 could not be saved: %2").arg(fileName, error));
}

} // namespace

const char* const KNFullPackageManagmentDialog::thumbnailBase = "https://www.velmora.app/thumbs/";

KNFullPackageManagmentDialog::KNFullPackageManagmentDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNFullPackageManagmentDialogClass)
    , statusBar(new QStatusBar)
{
    ui->setupUi(this);
    // 1536 wide and at least 700 high where the screen has the room; on a smaller screen the
    // table scrolls, so that the title bar's buttons and the version buttons stay on it.
    QSize room = KNDialogRunner::roomFor(this);
    // Taken as it is, an empty room would bring the limits below down to zero. With a room of 1280
    // by 650, the width is fixed at 1280 and the minimum height is 650.
    if (room.isEmpty())
        room = QSize(1536, 700);
    setFixedWidth(qMin(1536, room.width()));
    setMinimumHeight(qMin(700, room.height()));
    fillTable();
    connect(ui->upgradeButton, SIGNAL(released()), this, SLOT(upgradeVersion()));
    connect(ui->downgradeButton, SIGNAL(released()), this, SLOT(downgradeVersion()));
    connect(ui->compressButton, SIGNAL(released()), this, SLOT(compress()));
    connect(ui->createWWWListButton, SIGNAL(released()), this, SLOT(wwwList()));
    setWindowTitle(tr("Full packages managment"));
    ui->HLayout->addWidget(statusBar);
}

KNFullPackageManagmentDialog::~KNFullPackageManagmentDialog()
{
    // Only the form object needs deleting: the widgets, the status bar in the layout included, are
    // children of the dialog and go with it.
    delete ui;
}

void KNFullPackageManagmentDialog::fillTable()
{
    QTableWidget* table = ui->tableWidget;
    table->clear();
    table->setColumnCount(COLUMN_COUNT);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setColumnWidth(COL_DEBUG, 80);
    table->setColumnWidth(COL_GAME_NAME, 318);
    table->setColumnWidth(COL_NAME, 398);
    table->setColumnWidth(COL_GUID, 350);
    table->setColumnWidth(COL_OPEN, 32);

    const QString path = cataloguePath();
    if (path.isEmpty()) {
        table->setRowCount(0);
        return;
    }
    QSettings catalogue(path, QSettings::IniFormat);
    const QStringList groups = catalogueGroups(catalogue);
    table->setRowCount(groups.size());
    for (int row = 0; row < groups.size(); ++row) {
        const QString& group = groups.at(row);
        // The row stays in the table without items, so row numbers and positions in the group list
        // keep matching.
        if (isConfigGroup(group))
            continue;
        catalogue.beginGroup(group);
        const QString guid = catalogue.value(QStringLiteral("guid")).toString();
        // Splits the stored package name into the bare name and the version number shown in two
        // columns. changeVersion() joins them again with versionedPackageName() when it writes the
        // key.
        const KNPackageVersion version(catalogue.value(QStringLiteral("server_package_name")).toString());
        const KNTilePackageInformation* installed = installedInformation(guid);
        const QString file = installed ? installed->fileName() : QString();

        auto* debug = new QCheckBox(tr("debug"));
        debug->setChecked(catalogue.value(QStringLiteral("debug_package")).toBool());
        // The object name carries the catalogue group to checkStateChanged(), which has no other
        // link to the row.
        debug->setObjectName(group);
        // The item under the checkbox is what selectedRows() looks for; without it the version and
        // compress buttons would pass over the row.
        table->setItem(row, COL_DEBUG, new QTableWidgetItem(QStringLiteral("x")));
        table->setCellWidget(row, COL_DEBUG, debug);
        // Connected only after setChecked(), so that filling the table does not write each flag
        // straight back to the catalogue.
        connect(debug, SIGNAL(stateChanged(int)), this, SLOT(checkStateChanged(int)));

        table->setItem(row, COL_NUMBER, new QTableWidgetItem(group));
        table->setItem(row, COL_GAME_NAME, new QTableWidgetItem(catalogue.value(QStringLiteral("game_name")).toString()));
        table->setItem(row, COL_NAME, new QTableWidgetItem(version.name));
        table->setItem(row, COL_VERSION, new QTableWidgetItem(QString::number(version.version)));
        table->setItem(row, COL_FILE, new QTableWidgetItem(file));
        auto* guidItem = new QTableWidgetItem(guid);
        guidItem->setBackground(QBrush(installed ? Qt::green : Qt::red, Qt::SolidPattern));
        table->setItem(row, COL_GUID, guidItem);

        // Without an installed package there is no source folder to open.
        auto* open = new QToolButton;
        open->setIcon(QIcon(QStringLiteral(":/Korvane/Open")));
        // openPath() reads the package's folder name back from here; it is empty when the package
        // is not installed.
        open->setObjectName(file);
        open->setEnabled(installed);
        table->setItem(row, COL_OPEN, new QTableWidgetItem(QStringLiteral("x")));
        table->setCellWidget(row, COL_OPEN, open);
        connect(open, SIGNAL(released()), this, SLOT(openPath()));
        catalogue.endGroup();
    }
}

bool KNFullPackageManagmentDialog::saveCatalogue(QSettings& catalogue)
{
    // Writes now rather than when the object is destroyed, because the status tells of a failed
    // write only after the attempt.
    catalogue.sync();
    if (catalogue.status() == QSettings::NoError)
        return true;
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error"),
                              tr("The package catalogue %1 could not be written.\n"
                                 "Check that the file is not read-only and that the disk has room.")
                                  .arg(QDir::toNativeSeparators(catalogue.fileName())),
                              KNMessageBox::MB_OK, 0);
    return false;
}

void KNFullPackageManagmentDialog::checkStateChanged(int)
{
    // sender() is set only while a signal is being delivered, so this works as a slot and does
    // nothing when called directly.
    auto* box = qobject_cast<QCheckBox*>(sender());
    const QString path = cataloguePath();
    if (!box || path.isEmpty())
        return;
    QSettings catalogue(path, QSettings::IniFormat);
    // Makes sync() fail rather than write in place when the file can't be replaced in one step, so
    // a broken write does not leave half a catalogue.
    catalogue.setAtomicSyncRequired(true);
    catalogue.beginGroup(box->objectName());
    catalogue.setValue(QStringLiteral("debug_package"), box->isChecked());
    catalogue.endGroup();
    saveCatalogue(catalogue);
}

void KNFullPackageManagmentDialog::openPath()
{
    const QObject* button = sender();
    const QString developer = KNPlatform::developerDir();
    if (!button || button->objectName().isEmpty() || developer.isEmpty())
        return;
    // An empty result means the name was not accepted as a path under the developer folder, and
    // nothing is opened.
    const QString folder = KNPlatform::safeJoin(developer, button->objectName());
    if (!folder.isEmpty())
        KNPlatform::openUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
}

QList<int> KNFullPackageManagmentDialog::selectedRows() const
{
    // One per selected row: the debug column's item, which the "config" row has not.
    QList<int> rows;
    for (const QTableWidgetItem* item : ui->tableWidget->selectedItems()) {
        if (item->column() == COL_DEBUG)
            rows << item->row();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void KNFullPackageManagmentDialog::upgradeVersion()
{
    changeVersion(true);
}

void KNFullPackageManagmentDialog::downgradeVersion()
{
    changeVersion(false);
}

void KNFullPackageManagmentDialog::changeVersion(bool up)
{
    const QString path = cataloguePath();
    if (path.isEmpty())
        return;
    WaitCursor wait;
    QTableWidget* table = ui->tableWidget;
    QSettings catalogue(path, QSettings::IniFormat);
    catalogue.setAtomicSyncRequired(true);
    for (int row : selectedRows()) {
        // The version never goes below 1: from 12, down gives 11, but from 1 it gives max(1, 0),
        // which is 1 again.
        const int version = up ? table->item(row, COL_VERSION)->text().toInt() + 1
                               : qMax(1, table->item(row, COL_VERSION)->text().toInt() - 1);
        const int number = table->item(row, COL_NUMBER)->text().toInt();
        catalogue.beginGroup(packageNumberText(number));
        catalogue.setValue(QStringLiteral("server_package_name"),
                           versionedPackageName(table->item(row, COL_NAME)->text(), number, version));
        catalogue.endGroup();
        // Keeps the cell in step with the catalogue, since the next click computes the new version
        // from this text.
        table->item(row, COL_VERSION)->setText(QString::number(version));
    }
    // saveCatalogue() may show an error box, which should not appear under a wait cursor.
    wait.restore();
    saveCatalogue(catalogue);
}

void KNFullPackageManagmentDialog::compress()
{
    WaitCursor wait;
    QTableWidget* table = ui->tableWidget;
    const QString official = KNPlatform::appPath(QStringLiteral("data/Packages_official"));
    // The cursor is restored before the box opens. The callers return right after this, so rows
    // packed earlier stay packed and later ones are not started.
    auto fail = [&wait](const QString& text) {
        wait.restore();
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error"), text, KNMessageBox::MB_OK, 0);
    };

    for (int row : selectedRows()) {
        const QString number = table->item(row, COL_NUMBER)->text();
        const QString name = table->item(row, COL_NAME)->text();
        const QString file = table->item(row, COL_FILE)->text();
        const int version = table->item(row, COL_VERSION)->text().toInt();

        // The source is the installed package's folder in the developer folder; a row
        // without an installed package has none.
        const QString developer = KNPlatform::developerDir();
        const QString source = file.isEmpty() || developer.isEmpty() ? QString() : KNPlatform::safeJoin(developer, file);
        if (source.isEmpty()) {
            fail(tr("The package \"%1\" is not installed, so it has no folder to compress.").arg(name));
            return;
        }
        // Number "0042", version 7 and name "Castle" give "[0042_007]Castle". The name is appended
        // after the arg() calls, so a "%1" inside it is not taken for a placeholder.
        const QString targetName =
            QStringLiteral("[%1_%2]").arg(number).arg(version, 3, 10, QLatin1Char('0')) + name;
        const QString target = QDir().mkpath(official) ? KNPlatform::safeJoin(official, targetName) : QString();

        // The new pack replaces its file only once written whole; the other versions of the
        // package go only after that, so a failed pack leaves the published files alone.
        KNPackage package;
        if (target.isEmpty() || !package.write(source, target)) {
            fail(tr("Error while compressing the package!"));
            return;
        }
        // Number and name are escaped to match literally, and both ends are anchored: for
        // "[0042_007]Castle" it finds "[0042_006]Castle" but not "[0042_006]Castle2".
        const QRegularExpression otherVersion(QStringLiteral("^\\[") + QRegularExpression::escape(number)
                                              + QStringLiteral("_\\d+\\]") + QRegularExpression::escape(name)
                                              + QLatin1Char('$'));
        const QDir folder(official);
        for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            // The pattern matches the new pack as well, so it has to be excluded by name or it
            // would be removed right after being written.
            if (entry != targetName && otherVersion.match(entry).hasMatch() && !QFile::remove(folder.filePath(entry)))
                KNLogger().warning(tr("The earlier package %1 could not be removed.").arg(entry));
        }
        statusBar->showMessage(tr("Compress : ") + source + tr(" to ") + target);
    }
    wait.restore();
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_INFORMATION, tr("Ok"), tr("Package compression ok!"),
                              KNMessageBox::MB_OK, 0);
}

QString KNFullPackageManagmentDialog::catalogueHtml()
{
    // Each game, then its add-ons by name: "[" sorts before "_", and the address keeps two
    // packages of the same name apart.
    QMap<QString, KNTilePackageInformation*> entries;
    const QString path = cataloguePath();
    if (!path.isEmpty()) {
        QSettings catalogue(path, QSettings::IniFormat);
        for (const QString& group : catalogueGroups(catalogue)) {
            if (isConfigGroup(group))
                continue;
            KNTilePackageInformation* package = installedInformation(catalogue.value(group + QStringLiteral("/guid")).toString());
            if (!package)
                continue;
            // A game stands for itself, while an add-on is listed once under each of its parent
            // games that is installed. An add-on with no installed parent does not appear.
            const QStringList games = package->isAddOn() ? package->parentGuids() : QStringList{package->guid()};
            for (const QString& gameGuid : games) {
                KNTilePackageInformation* game = installedInformation(gameGuid);
                if (!game)
                    continue;
                const QString gameKey = game->gameName() + QLatin1Char('_') + objectKey(game);
                // Inserted for add-ons too, so a game gets its heading even when only its add-on
                // is in the catalogue. Repeating the insert is harmless, as the key and value are
                // the same.
                entries.insert(gameKey + QStringLiteral("[0]"), game);
                if (package != game)
                    entries.insert(gameKey + QLatin1Char('_') + package->gameName() + QLatin1Char('_') + objectKey(package),
                                   package);
            }
        }
    }

    QString html = QStringLiteral("<table width=510 align=center>\n");
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const KNTilePackageInformation* package = it.value();
        const QString name = package->gameName().toHtmlEscaped();
        // Only game keys can end this way: the key of an add-on ends with the digits of its
        // address.
        if (it.key().endsWith(QLatin1String("[0]"))) {
            const QString file = package->fileName() + QStringLiteral(".jpg");
            html += QStringLiteral("<tr><td height=15></td><td colspan=2></td></tr>");
            html += QStringLiteral("<tr><td colspan=2>");
            // The picture is saved under the plain file name, while the address in the HTML needs
            // it percent-encoded: "My Game.jpg" becomes "My%20Game.jpg".
            saveThumbnail(package, file);
            html += thumbnailImage(QString::fromLatin1(QUrl::toPercentEncoding(file)), 500) + QStringLiteral(" align=middle>");
            if (package->packageType() == 1) {
                html += QStringLiteral("<br><i>* Corebox</i>");
            } else {
                html += QStringLiteral("<br><i>* ");
                if (package->packageType() == 4)
                    html += thumbnailImage(QStringLiteral("cards24.png"), 24) + QStringLiteral("> ");
                html += name + QStringLiteral("</i>");
            }
        } else {
            html += QStringLiteral("<tr><td width=30></td><td><font style=\"font-size:24px\"><b>");
            if (package->packageKind() == 2)
                html += thumbnailImage(QStringLiteral("algebra.png"), 24) + QStringLiteral("> ");
            html += name + QStringLiteral("</font>");
        }
        html += QStringLiteral("</td></tr>\n");
    }
    html += QStringLiteral("</table>\n\n\n\nCSS:\ntable{\nborder-collapse: collapse;\n}\n\ntable, td, th{\nborder: none;\n}\n");
    return html;
}

// Does more than fill the clipboard: building the list also writes the thumbnail files of the
// listed games into the developer folder.
void KNFullPackageManagmentDialog::wwwList()
{
    QGuiApplication::clipboard()->setText(catalogueHtml());
}
