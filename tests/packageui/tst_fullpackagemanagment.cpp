/*
 * Drives the package managment dialog with simulated clicks and checks what it leaves behind: the
 * table on screen, the catalogue ini in the developer folder, the packs in data/Packages_official,
 * the clipboard and the saved thumbnails. Around each test, init builds a fresh environment and
 * then a developer folder on top of it, and cleanup takes them down in reverse. A test puts its
 * extra files in place first and then builds its own dialog. Compress tests go through
 * compressRows, which selects rows and returns the message boxes that came up.
 */
#include "../packageload/commandfixture.h"
#include "knfullpackagemanagmentdialog.h"
#include "knpackage.h"
#include "knplatform.h"
#include "packagetoolsfixture.h"
#include "screentestmain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>

using namespace CommandFixture;
using namespace PackageToolsFixture;

namespace {

// Row indexes in the order the fixture catalogue fills the table, so reordering that catalogue
// breaks the tests that use them. ROW_CONFIG takes up a row but has no items, so it cannot be
// passed to selectRow, which needs an item in column 1.
enum FixtureRow {
    ROW_ALPHA_GAME = 0,     // version 7
    ROW_RIVERS = 1,         // version 1, debug
    ROW_MISSING = 2,        // version 999, not installed
    ROW_BETA = 3,
    ROW_REPORTS = 4,
    ROW_ORPHAN = 5,
    ROW_CONFIG = 6
};

// Looks the table up by object name. Callers use the result without a null check, so renaming the
// widget in the dialog breaks them all.
QTableWidget* tableOf(const KNFullPackageManagmentDialog& dialog)
{
    return dialog.findChild<QTableWidget*>("tableWidget");
}

QString cell(const KNFullPackageManagmentDialog& dialog, int row, int column)
{
    const QTableWidgetItem* item = tableOf(dialog)->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

void selectRow(const KNFullPackageManagmentDialog& dialog, int row, Qt::KeyboardModifiers modifiers = {})
{
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the table. Column 1 is a plain text cell, while columns 0 and 7 carry widgets.
    QTableWidget* table = tableOf(dialog);
    const QRect rect = table->visualItemRect(table->item(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, rect.center());
}

void click(const KNFullPackageManagmentDialog& dialog, const char* button)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
}

// Selects the rows (Ctrl held from the second on), presses Compress and answers every box
// with Ok; returns the boxes shown.
QList<Shown> compressRows(KNFullPackageManagmentDialog& dialog, const QList<int>& rows)
{
    // Clicks need an exposed window. If it never appears, the empty list makes the callers' check
    // for one box fail.
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return {};
    // The table selects its first row when it takes the focus.
    tableOf(dialog)->clearSelection();
    // With no rows given the selection stays empty, which compressWithoutSelection relies on.
    for (int i = 0; i < rows.size(); ++i)
        selectRow(dialog, rows.at(i), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    // Must exist before the click, since it supplies the answers to the boxes that the click
    // brings up. The second answer lets an unexpected second box be recorded, so that a size check
    // of 1 reports it.
    Dialogs dialogs({KNMessageBox::MB_OK, KNMessageBox::MB_OK});
    click(dialog, "compressButton");
    return dialogs.shown;
}

// Pack names start with the catalogue number and the version, the latter padded to three digits:
// number 0000000001 in version 7 is "[0000000001_007]Alpha Game.pack".
QString officialPack(const VelmoraTestEnvironment& env, const QString& name)
{
    return env.path("data/Packages_official/" + name);
}

} // namespace

class TestFullPackageManagment : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Built from env, so it is created after it and reset before it.
    std::optional<DeveloperFolder> developer;

    QString catalogue() const { return developer->path("server/packages_list.ini"); }

private Q_SLOTS:
    // If populate fails, Qt Test skips the test function, so no test runs on a half-filled folder.
    void init()
    {
        env.emplace();
        env->useMainLog();
        developer.emplace(*env);
        QVERIFY(developer->populate(*env));
    }

    void cleanup()
    {
        // openPackageFolder installs an opener that refers to a local variable of the test. It is
        // dropped here, where it also happens after a failed check, so no later test can call it.
        KNPlatform::setUrlOpener(KNPlatform::UrlOpener());
        developer.reset();
        // The manager is a singleton that outlives the test, so it is emptied to keep this test's
        // packages out of the next one.
        KNPackageManager::instance()->clear();
        env.reset();
    }

    void tableShowsTheCatalogue()
    {
        KNFullPackageManagmentDialog dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Full packages managment"));
        QCOMPARE(dialog.width(), 1536);
        QTableWidget* table = tableOf(dialog);
        QCOMPARE(table->rowCount(), 7);
        QCOMPARE(table->columnCount(), 8);

        // Columns 0 and 7 hold an item with the text "x" in addition to the check box and the
        // button read through cellWidget below.
        const QStringList alpha{"x", "0000000001", "Alpha Game", "Alpha Game.pack", "7", "alpha game", "alphagame", "x"};
        for (int column = 0; column < 8; ++column)
            QCOMPARE(cell(dialog, ROW_ALPHA_GAME, column), alpha.at(column));
        // The version comes from the catalogue and is shown even when nothing is installed. The
        // folder is unknown then, and its cell is empty text.
        QCOMPARE(cell(dialog, ROW_MISSING, 4), QStringLiteral("999"));
        QCOMPARE(cell(dialog, ROW_MISSING, 5), QString());

        // Installed packages show their guid on green, the others on red.
        QCOMPARE(table->item(ROW_ALPHA_GAME, 6)->background().color(), QColor(Qt::green));
        QCOMPARE(table->item(ROW_RIVERS, 6)->background().color(), QColor(Qt::green));
        QCOMPARE(table->item(ROW_MISSING, 6)->background().color(), QColor(Qt::red));

        auto* debug = qobject_cast<QCheckBox*>(table->cellWidget(ROW_RIVERS, 0));
        QVERIFY(debug && debug->isChecked());
        QCOMPARE(debug->text(), QStringLiteral("debug"));
        QVERIFY(!qobject_cast<QCheckBox*>(table->cellWidget(ROW_ALPHA_GAME, 0))->isChecked());
        // The button in column 7 opens the package folder, so it is disabled for a row without
        // one.
        QVERIFY(table->cellWidget(ROW_ALPHA_GAME, 7)->isEnabled());
        QVERIFY(!table->cellWidget(ROW_MISSING, 7)->isEnabled());

        // The config row is counted in the 7 rows but stays bare. Code that walks the table has to
        // expect null items and null widgets here.
        for (int column = 0; column < 8; ++column) {
            QVERIFY(!table->item(ROW_CONFIG, column));
            QVERIFY(!table->cellWidget(ROW_CONFIG, column));
        }
    }

    void noDeveloperFolderGivesAnEmptyTable()
    {
        // Unset before the dialog is built, because the rows are already counted right after
        // construction, without show().
        qunsetenv("VELMORA_DEVELOPER_DIR");
        KNFullPackageManagmentDialog dialog;
        QCOMPARE(tableOf(dialog)->rowCount(), 0);
    }

    void debugFlagIsWritten()
    {
        KNFullPackageManagmentDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* debug = qobject_cast<QCheckBox*>(tableOf(dialog)->cellWidget(ROW_ALPHA_GAME, 0));
        // A check box reacts only on its indicator and label, not over its whole widget. In a wide
        // cell the centre could miss both, so the click lands 8 pixels from the left edge.
        QTest::mouseClick(debug, Qt::LeftButton, {}, QPoint(8, debug->height() / 2));
        // Read back while the dialog is still open: the click itself stores the flag, with no save
        // step. After the second click a removed key would also read as false.
        QCOMPARE(QSettings(catalogue(), QSettings::IniFormat).value("0000000001/debug_package").toBool(), true);
        QTest::mouseClick(debug, Qt::LeftButton, {}, QPoint(8, debug->height() / 2));
        QCOMPARE(QSettings(catalogue(), QSettings::IniFormat).value("0000000001/debug_package").toBool(), false);
    }

    void versions_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("serverName");
        // The column is declared as int and Qt Test compares the types of streamed data, so the
        // enum values are cast.
        QTest::newRow("down from 7") << int(ROW_ALPHA_GAME) << "downgradeButton" << "6"
                                     << "[0000000001_006]Alpha Game.pack";
        // Version 1 is the lower bound: the button leaves both the cell and the stored name as
        // they are.
        QTest::newRow("down from 1 stays 1") << int(ROW_RIVERS) << "downgradeButton" << "1"
                                             << "[0000000002_001]Rivers.pack";
        // Three digits are a minimum width: 999 + 1 gives "_1000", not a truncated number.
        QTest::newRow("up from 999") << int(ROW_MISSING) << "upgradeButton" << "1000" << "[0000000003_1000]Missing.pack";
    }

    void versions()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(QString, version);
        QFETCH(QString, serverName);
        KNFullPackageManagmentDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        selectRow(dialog, row);
        click(dialog, qPrintable(button));
        QCOMPARE(cell(dialog, row, 4), version);
        // The number shown in column 1 is also the group name in the catalogue, such as
        // "0000000001" for ROW_ALPHA_GAME.
        const QString group = cell(dialog, row, 1);
        QSettings stored(catalogue(), QSettings::IniFormat);
        QCOMPARE(stored.value(group + "/server_package_name").toString(), serverName);
        // The other rows keep their versions.
        QCOMPARE(stored.value("0000000004/server_package_name").toString(), QStringLiteral("[0000000004_002]Beta.pack"));
    }

    // The pack of version 7 replaces the earlier versions of its number and nothing else.
    void compressPacksTheOfficialFile()
    {
        // Only the first of these may disappear: it has number 1 and an older version. The second
        // has the same pack name under number 9, and the third has no number at all.
        for (const char* name : {"[0000000001_005]Alpha Game.pack", "[0000000009_001]Alpha Game.pack", "other.pack"})
            QVERIFY(VelmoraTestEnvironment::writeFile(officialPack(*env, name), "an older pack"));
        KNFullPackageManagmentDialog dialog;
        const QList<Shown> shown = compressRows(dialog, {ROW_ALPHA_GAME, ROW_BETA});
        // Two packs, one box: success is reported once for the whole selection.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("Ok"));
        QCOMPARE(shown.first().text, QStringLiteral("Package compression ok!"));

        // Sorted explicitly to compare in a fixed order; "[" sorts before the lower-case "o" of
        // other.pack.
        QStringList files = QDir(env->path("data/Packages_official")).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, (QStringList{"[0000000001_007]Alpha Game.pack", "[0000000004_002]Beta.pack",
                                     "[0000000009_001]Alpha Game.pack", "other.pack"}));
        // Reads the new pack back and compares its description with the source folder's, which
        // shows that the right folder was packed.
        KNPackage reader;
        QVERIFY(reader.read(officialPack(*env, "[0000000001_007]Alpha Game.pack"), false, QString(), QString(), QString()));
        QCOMPARE(VelmoraTestEnvironment::readFile(reader.temporaryPath() + "/description.ini"),
                 VelmoraTestEnvironment::readFile(developer->path("alpha game/description.ini")));
        // The status bar keeps the message of the last row packed, here Beta.
        QCOMPARE(dialog.findChild<QStatusBar*>()->currentMessage(),
                 "Compress : " + developer->path("beta_cards") + " to " + officialPack(*env, "[0000000004_002]Beta.pack"));
    }

    // A failed pack shows the error, keeps the published versions and stops there.
    void failedPackDeletesNothing()
    {
        QVERIFY(VelmoraTestEnvironment::writeFile(officialPack(*env, "[0000000001_005]Alpha Game.pack"), "published"));
        // This link can be opened, but reading from its start fails, even for root, where removing
        // file permissions would not help. The packing therefore breaks while it reads the folder.
        QVERIFY(QFile::link("/proc/self/mem", developer->path("alpha game/unreadable.png")));
        KNFullPackageManagmentDialog dialog;
        const QList<Shown> shown = compressRows(dialog, {ROW_ALPHA_GAME, ROW_BETA});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("Error"));
        QCOMPARE(shown.first().text, QStringLiteral("Error while compressing the package!"));
        // One entry proves two things: no partial version 7 is left behind, and Beta, which comes
        // after the failing row, was not packed.
        QCOMPARE(QDir(env->path("data/Packages_official")).entryList(QDir::Files),
                 QStringList{"[0000000001_005]Alpha Game.pack"});
        QCOMPARE(VelmoraTestEnvironment::readFile(officialPack(*env, "[0000000001_005]Alpha Game.pack")),
                 QByteArray("published"));
        // An override cursor left over from the error path would stay on the whole application.
        QVERIFY(!QApplication::overrideCursor());
    }

    // A row that no installed package carries has no source folder: neither packed nor opened.
    void rowWithoutInstalledPackage()
    {
        KNFullPackageManagmentDialog dialog;
        const QList<Shown> shown = compressRows(dialog, {ROW_MISSING});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("Error"));
        // The message names the pack, so the user can tell which selected row failed.
        QVERIFY(shown.first().text.contains("Missing.pack"));
        QVERIFY(QDir(env->path("data/Packages_official")).entryList(QDir::Files).isEmpty());
    }

    void compressWithoutSelection()
    {
        KNFullPackageManagmentDialog dialog;
        // An empty selection counts as success: the Ok box appears, but no file is written.
        const QList<Shown> shown = compressRows(dialog, {});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("Ok"));
        QCOMPARE(shown.first().text, QStringLiteral("Package compression ok!"));
        QVERIFY(QDir(env->path("data/Packages_official")).entryList(QDir::Files).isEmpty());
    }

    void openPackageFolder()
    {
        QList<QUrl> opened;
        KNPlatform::setUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        KNFullPackageManagmentDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(tableOf(dialog)->cellWidget(ROW_ALPHA_GAME, 7), Qt::LeftButton);
        // The trailing slash is part of the expected address; a URL without it would not compare
        // equal.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(developer->path("alpha game/"))});
    }

    // Each installed game once with its add-ons by name, names escaped, file names encoded;
    // the games' thumbnails are saved for the web site.
    void wwwList()
    {
        KNFullPackageManagmentDialog dialog;
        dialog.show();
        // Emptied first, so that text left by something else cannot pass for the dialog's output.
        QGuiApplication::clipboard()->clear();
        click(dialog, "createWWWListButton");
        const QString expected = QString::fromUtf8(
            VelmoraTestEnvironment::readFile(VelmoraTestEnvironment::fixturePath("packagetools/catalogue.html")));
        // The fixture holds {thumbs} where the page has the thumbnail address. replace() changes
        // its string in place, hence the copy of the const text.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString(expected).replace("{thumbs}", QLatin1String(KNFullPackageManagmentDialog::thumbnailBase)));
        // Thumbnails are named after the package folder ("alpha game", "beta_cards"), not after
        // the title or the guid.
        const QImage thumbnail(developer->path("server/thumbnails/alpha game.jpg"));
        QCOMPARE(thumbnail.size(), QSize(40, 30));
        QVERIFY(QFileInfo::exists(developer->path("server/thumbnails/beta_cards.jpg")));
    }

    void wwwListWithoutCatalogue()
    {
        QVERIFY(QFile::remove(catalogue()));
        // Called without a dialog. With no catalogue the result is still an empty table followed
        // by the style block.
        QCOMPARE(KNFullPackageManagmentDialog::catalogueHtml(),
                 QStringLiteral("<table width=510 align=center>\n</table>\n\n\n\nCSS:\ntable{\nborder-collapse: collapse;\n}"
                                "\n\ntable, td, th{\nborder: none;\n}\n"));
    }

    // Writes a picture of the table; run by tools/screenshot-packagetools under a real X server.
    void screenshot()
    {
        const QString out = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        // A fixed style keeps the picture independent of the desktop's own. It applies to the
        // whole application from here on, but this is the last test of the class.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        KNFullPackageManagmentDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        selectRow(dialog, ROW_BETA);
        // Gives the window time to repaint the new selection before it is grabbed.
        QTest::qWait(50);
        QVERIFY(dialog.grab().save(out + "/full-package-managment.png"));
        // The whole screen, the window manager's frame included, to see that it fits.
        QVERIFY(dialog.screen()->grabWindow(0).save(out + "/full-package-managment-screen.png"));
    }
};

// The tests run on one offscreen screen of 1920 x 1080, where the table has the room of its
// full width.
VELMORA_TEST_MAIN_ON_SCREEN(TestFullPackageManagment, 1920, 1080)

#include "tst_fullpackagemanagment.moc"
