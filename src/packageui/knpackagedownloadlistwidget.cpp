/*
 * Fills the table that compares the server's packages with the installed ones and carries out the
 * actions of its row buttons. loadList() parses a list file into serverList, and refresh() turns
 * it into rows whose name items hold raw pointers to the server block and the installed block. A
 * button carries its row number as object name; its slot reads it back through senderRow(),
 * fetches the pointer and opens the download dialog or deletes the package file. Both actions end
 * in refresh(), because row numbers and pointers describe only the table as last built.
 */
#include "knpackagedownloadlistwidget.h"

#include "kndialogrunner.h"
#include "knlogger.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knpackagedownloadpckdialog.h"
#include "knpackagemanager.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knserverpackagelist.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "knversion.h"
#include "ui_knpackagedownloadlistwidget.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>

namespace {

// The order is shared by position with the header labels and with fixedWidths in resizeEvent(), so
// a new column needs a place in all three. COL_NAME to COL_VERSION must stay adjacent because
// refresh() colours them as one range.
enum Column {
    COL_ICON,
    COL_NAME,
    COL_AUTHOR,
    COL_TYPE,
    COL_VERSION,
    COL_BUILD,
    COL_SERVER,
    COL_LOCAL,
    COL_STATUS,
    COL_REMOVE,
    COLUMN_COUNT
};

// The first three colours paint whole descriptive rows; the others paint single cells: build
// support, version comparison and the missing main package.
const QColor kCardGeneratorRow(240, 155, 89);
const QColor kReportAddOnRow(127, 130, 187);
const QColor kAddOnRow(227, 226, 231);
const QColor kSupported(0, 255, 0);
const QColor kUnsupported(255, 0, 0);
const QColor kSameVersion(130, 201, 114);
const QColor kOtherVersion(240, 134, 80);
const QColor kNotInstalled(255, 254, 145);
const QColor kMainPackageMissing(217, 161, 54);

// The build number that packages may require at most, as the column header shows it.
QString buildNumberText()
{
    // Without a semicolon lastIndexOf() returns -1, so mid(0) yields the whole text. With one,
    // only the part after the last remains: "a;b;42" gives "42".
    const QString version = QStringLiteral(VELMORA_VERSION_TEXT);
    return version.mid(version.lastIndexOf(QLatin1Char(';')) + 1);
}

// The installed package of a server number; a block without a server name has number 0,
// which would otherwise match any unofficial package.
KNTilePackage* installedByNumber(const KNTilePackageInformation* block)
{
    const int number = block->serverNumber();
    return number == 0 ? nullptr : KNPackageManager::instance()->packageByNumber(number);
}

// Leaving out Qt::ItemIsEditable, which a new item has by default, keeps the user from typing into
// the cells.
QTableWidgetItem* newItem(const QString& text = QString())
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem* centredItem(const QString& text, const QColor& background)
{
    QTableWidgetItem* item = newItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(background);
    return item;
}

} // namespace

KNPackageDownloadListWidget::KNPackageDownloadListWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::KNPackageDoanloadListWidgetClass)
    , serverList(new KNServerPackageList)
{
    ui->setupUi(this);
    QTableWidget* table = ui->tableWidget;
    table->setColumnCount(COLUMN_COUNT);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The narrowest columns are about 24 pixels and the shared ones can shrink to 1; a style's
    // larger default minimum would override those widths.
    table->horizontalHeader()->setMinimumSectionSize(1);
    for (int column = 0; column < COLUMN_COUNT; ++column)
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    // The last column takes up the pixel that resizeEvent() loses when it halves an odd remainder.
    table->horizontalHeader()->setStretchLastSection(true);
    table->setHorizontalHeaderLabels({QStringLiteral(" "), tr("Game name"), tr("Author"), tr("T"), tr("version"),
                                      buildNumberText(), QStringLiteral("S"), QStringLiteral("L"), tr("Status"),
                                      QStringLiteral(" ")});
}

KNPackageDownloadListWidget::~KNPackageDownloadListWidget()
{
    delete serverList;
    delete ui;
}

// The list is loaded first because the release stored in the settings comes from it. A failed save
// is only logged and the table is still filled, so the release may then be missing from the
// settings file while the list is in use.
void KNPackageDownloadListWidget::loadList(const QString& path)
{
    listPath = path;
    serverList->load(path);
    KNSettingsManager* settings = KNSettingsManager::instance();
    settings->setValue(KNSettingsManager::SET_PACKAGELISTRELEASE, serverList->release());
    if (!settings->save())
        KNRessourceManager::instance()->logger()->warning(tr("The package list release could not be saved."));
    // Removed only after load(): in the other order, a path naming this very file would leave
    // nothing to read.
    QFile::remove(KNPlatform::appPath(QStringLiteral("/data/temp/packages.ini")));
    refresh();
}

int KNPackageDownloadListWidget::release() const
{
    return serverList->release();
}

// Rebuilds the table in two passes: first a flat list of row and game pairs, then one table row
// per pair. A game with two add-ons A and B gives (G, G), (A, G) and (B, G), so each row can check
// its game as well as itself.
void KNPackageDownloadListWidget::refresh()
{
    QTableWidget* table = ui->tableWidget;
    // Dropping the rows also drops their cell widgets. Otherwise an old Update button would stay
    // on top of a status text set later in the same cell.
    table->setRowCount(0);

    const bool showDebug = KNSettingsManager::instance()->hasStamp(KNSettingsManager::STAMP_PACKAGELISTDEBUG);
    QList<KNServerPackageEntry*> entries;
    serverList->entriesByName(entries);
    QList<QPair<KNTilePackageInformation*, KNTilePackageInformation*>> rows; // (row block, game block)
    for (const KNServerPackageEntry* entry : std::as_const(entries)) {
        // Skipping a debug game skips its add-ons with it, since they are appended further down in
        // the same pass.
        if (entry->information->isDebugPackage() && !showDebug)
            continue;
        rows.append(qMakePair(entry->information, entry->information));
        for (KNTilePackageInformation* addOn : entry->addOns)
            rows.append(qMakePair(addOn, entry->information));
    }
    // The rows must exist before setItem() is called; QTableWidget does not accept items outside
    // its current size.
    table->setRowCount(int(rows.size()));

    for (int row = 0; row < rows.size(); ++row) {
        KNTilePackageInformation* block = rows.at(row).first;
        KNTilePackageInformation* game = rows.at(row).second;
        // Comparing pointers is enough, because a game was paired with itself above.
        const bool gameRow = block == game;
        KNTilePackage* installed = installedByNumber(block);
        const KNTilePackage* installedGame = installedByNumber(game);
        KNTilePackageInformation* installedBlock = installed ? installed->information() : nullptr;

        QColor rowColour = Qt::white;
        // Type 4 is tested first, so its colour wins over the add-on colours, on a game row as
        // well.
        if (block->packageType() == 4)
            rowColour = kCardGeneratorRow;
        else if (!gameRow)
            rowColour = block->packageKind() == 2 ? kReportAddOnRow : kAddOnRow;
        // An add-on counts as supported only if its game is supported too.
        const bool supported = block->isSupported() && game->isSupported();
        // Any difference counts, not only a higher number on the server: installed 7 against
        // listed 5 is still another version and leads to the Update button.
        const bool sameVersion = installedBlock && installedBlock->serverVersion() == block->serverVersion();
        const QColor versionColour = !installedBlock ? kNotInstalled : sameVersion ? kSameVersion : kOtherVersion;

        QTableWidgetItem* icon = newItem();
        if (gameRow)
            icon->setIcon(QIcon(QStringLiteral(":/Korvane/Package")));
        icon->setBackground(Qt::white);
        table->setItem(row, COL_ICON, icon);

        QTableWidgetItem* name = newItem(block->gameName());
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        // Both pointers are borrowed. The slots cast them back to KNTilePackageInformation*, so
        // exactly that type must be stored here, and the table has to be refilled when the blocks
        // behind them are replaced.
        name->setData(ROLE_SERVER_PACKAGE, KNMessageManager::pointerValue(block));
        name->setData(ROLE_INSTALLED_PACKAGE, KNMessageManager::pointerValue(installedBlock));
        table->setItem(row, COL_NAME, name);
        table->setItem(row, COL_AUTHOR, newItem(block->author()));
        QTableWidgetItem* type = newItem();
        if (block->packageType() == 4)
            type->setIcon(QIcon(QStringLiteral(":/Korvane/cards")));
        else if (block->packageKind() == 2)
            type->setIcon(QIcon(QStringLiteral(":/Korvane/Log")));
        table->setItem(row, COL_TYPE, type);
        table->setItem(row, COL_VERSION, newItem(block->versionText()));
        // This loop comes after the setItem() calls because item() returns null for a cell that
        // has no item yet.
        for (int column = COL_NAME; column <= COL_VERSION; ++column)
            table->item(row, column)->setBackground(rowColour);

        const int build = block->softwareVersion();
        table->setItem(row, COL_BUILD, centredItem(build == 0 ? tr("N/A") : QString::number(build),
                                                   supported ? kSupported : kUnsupported));
        table->setItem(row, COL_SERVER, centredItem(QString::number(block->serverVersion()), versionColour));
        table->setItem(row, COL_LOCAL,
                       centredItem(installedBlock ? QString::number(installedBlock->serverVersion()) : tr("N/A"),
                                   versionColour));

        // Both helpers capture row and bold by reference and are used only within this pass of the
        // loop.
        auto statusText = [&](const QString& text, const QColor& background) {
            QTableWidgetItem* status = centredItem(text, background);
            status->setFont(bold);
            table->setItem(row, COL_STATUS, status);
        };
        auto rowButton = [&](int column, const QString& text, const char* slot) {
            auto* button = new QPushButton(text);
            // The row number travels as the object name, which senderRow() parses. It stays right
            // only while rows are not moved, inserted or sorted without a refresh().
            button->setObjectName(QString::number(row));
            connect(button, SIGNAL(released()), this, slot);
            table->setCellWidget(row, column, button);
            return button;
        };
        // The first matching case decides. Lack of support hides the other states; next, an add-on
        // whose game is not installed gets "!Main pck!" instead of a button. Otherwise local 3
        // against server 4 offers Update, no local copy offers Get, and equal versions show "In
        // library".
        if (!supported)
            statusText(tr("!Version!"), kUnsupported);
        else if (gameRow || installedGame) {
            if (installedBlock && !sameVersion)
                rowButton(COL_STATUS, tr("Update"), SLOT(updatePackage()));
            else if (!installedBlock)
                rowButton(COL_STATUS, tr("Get"), SLOT(getPackage()));
            else
                statusText(tr("In library"), versionColour);
        } else {
            statusText(tr("!Main pck!"), kMainPackageMissing);
        }

        // Independent of the status, so an installed package can also be removed when it is
        // unsupported or its game is missing.
        if (installedBlock)
            rowButton(COL_REMOVE, QString(), SLOT(removePackage()))->setIcon(QIcon(QStringLiteral(":/Korvane/Eraser")));
        else
            table->setItem(row, COL_REMOVE, newItem());
    }
    // Applies the column widths to the new content, as no resize of the widget itself need follow
    // a refill. The null event is allowed because the handler does not read it.
    resizeEvent(nullptr);
}

void KNPackageDownloadListWidget::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    // 404 is the sum of the fixed columns; name and author share the rest.
    const int fixedWidths[COLUMN_COUNT] = {25, 0, 0, 25, 100, 60, 35, 35, 100, 24};
    QTableWidget* table = ui->tableWidget;
    // A viewport of 1004 pixels leaves 600, so name and author get 300 each. Below 406 the
    // division gives 0 or less, and qMax() keeps both columns at 1 pixel.
    const int shared = qMax(1, (table->viewport()->width() - 404) / 2);
    for (int column = 0; column < COLUMN_COUNT; ++column)
        table->setColumnWidth(column, column == COL_NAME || column == COL_AUTHOR ? shared : fixedWidths[column]);
}

// Meaningful only inside a slot run by a row button. Called directly there is no sender, and the
// -1 makes item() return null, which the callers treat as nothing to do.
int KNPackageDownloadListWidget::senderRow() const
{
    return sender() ? sender()->objectName().toInt() : -1;
}

void KNPackageDownloadListWidget::getPackage()
{
    openPackageDialog(senderRow(), false);
}

void KNPackageDownloadListWidget::updatePackage()
{
    openPackageDialog(senderRow(), true);
}

// A row outside the table has no name item, so the call ends without opening a dialog.
void KNPackageDownloadListWidget::openPackageDialog(int row, bool update)
{
    const QTableWidgetItem* name = ui->tableWidget->item(row, COL_NAME);
    auto* block = name ? static_cast<KNTilePackageInformation*>(
                             KNMessageManager::pointerFromValue(name->data(ROLE_SERVER_PACKAGE)))
                       : nullptr;
    if (!block)
        return;
    KNPackageDownloadPCKDialog dialog(block, update);
    KNDialogRunner::exec(&dialog);
    // Done whatever the dialog returned: its exit code does not tell whether a package was
    // installed.
    refresh();
}

void KNPackageDownloadListWidget::removePackage()
{
    const QTableWidgetItem* name = ui->tableWidget->item(senderRow(), COL_NAME);
    const auto* installed = name ? static_cast<KNTilePackageInformation*>(
                                       KNMessageManager::pointerFromValue(name->data(ROLE_INSTALLED_PACKAGE)))
                                 : nullptr;
    if (!installed)
        return;
    // Only an explicit Yes goes on; another answer leaves the file and the table untouched.
    if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Sure ?"), tr("Do you want to remove this package?"),
                                  KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0)
        != KNMessageBox::MB_YES)
        return;
    if (QFile::remove(installed->packagePath()))
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_INFORMATION, tr("Ok"), tr("Package removed."),
                                  KNMessageBox::MB_OK, 0);
    else
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Error"), tr("Impossible to delete the package."),
                                  KNMessageBox::MB_OK, 0);
    // The rescan runs after a failed deletion too, so the list follows what is really on disk. It
    // must come before the message and refresh(), which would otherwise work from the old package
    // list. The installed pointer is not used from here on.
    KNPackageManager::instance()->InitPackages();
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_INSTALLED_PACKAGES_CHANGED, this, QVariant(), true);
    refresh();
}
