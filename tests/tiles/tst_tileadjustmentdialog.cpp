/*
 * Tests the dialog that raises or lowers how many pieces of each tile a project has. init installs
 * a fixture package, opens a project on it and sets a dialog runner that answers nested dialogs at
 * once and notes them in a list. The tests then type into the spin boxes, click OK or Cancel and
 * check what was asked, which status texts were sent, what the temporary project file and the logs
 * hold and which counts the tiles ended with. The failure tests block a path on disk first and
 * expect the counts to stay as they were.
 */
#include "tilelistfixture.h"

#include "knadjustmentwidget.h"
#include "knboard.h"
#include "kndialogrunner.h"
#include "knlogdisplaydialog.h"
#include "knlogmanager.h"
#include "knmessagebox.h"
#include "knpackagemanager.h"
#include "knsavestate.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntileadjustmentdialog.h"
#include "kntileadjustmenttreewidget.h"
#include "knvaluestore.h"

#include <QDirIterator>
#include <QDockWidget>
#include <QMainWindow>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include <optional>

using namespace TileListFixture;

class tst_TileAdjustmentDialog : public QObject
{
    Q_OBJECT

private:
    std::optional<VelmoraTestEnvironment> env;
    // Nested dialogs in the order they came up: a message box by its main label's text, another
    // dialog by its class name.
    QStringList shown;
    // The button the runner clicks in a message box. A test changes it before the click that
    // brings the box up; init sets it back to yes.
    int answer = KNMessageBox::MB_YES;

    // Copies the files of one fixture folder, without its subfolders, to where the program looks
    // for packages, then has the packages read again. The scan comes last, as it has to find the
    // copied files. The first file that fails to copy ends it with false.
    bool installPackage(const QString& name) const
    {
        QDirIterator files(VelmoraTestEnvironment::fixturePath(QStringLiteral("packages/") + name), QDir::Files);
        while (files.hasNext()) {
            const QString file = files.next();
            if (!VelmoraTestEnvironment::writeFile(env->path(QStringLiteral("data/packages/%1/%2").arg(name, files.fileName())),
                                                   VelmoraTestEnvironment::readFile(file)))
                return false;
        }
        return KNPackageManager::instance()->InitPackages();
    }

    // The fixture project opened as the program opens one: three wells out of three, six
    // horses raised from five to eight.
    bool openProject()
    {
        return KNRessourceManager::instance()->saveState()->openOrClear(VelmoraTestEnvironment::fixturePath("projects/tilecount.knv"), 0, false);
    }

    QTreeWidgetItem* row(KNTileAdjustmentDialog& dialog, const QString& path) const
    {
        return rowNamed(dialog.tileTree()->tree(), path);
    }

    // Null when column 3 of the row holds plain text and no spin box, which is how an unlimited
    // tile is told from a counted one.
    QSpinBox* spinBox(KNTileAdjustmentDialog& dialog, const QString& path) const
    {
        return qobject_cast<QSpinBox*>(dialog.tileTree()->tree()->itemWidget(row(dialog, path), 3));
    }

    // Both signs are required, bold type and the green background, so a row with just one of them
    // counts as unmarked.
    static bool highlighted(QTreeWidgetItem* item)
    {
        return item->font(1).bold() && item->background(1).color() == QColor(Qt::green);
    }

    // Types the number as a user would, so the box's own input handling takes part. The old text
    // is selected first so that the digits replace it: 4 typed over 3 gives 4 and does not join
    // it.
    static void setValue(QSpinBox* box, int value)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
    }

    // The status texts sent, without the reopen's own "File opened".
    QStringList statusTexts(const BusRecord& bus) const
    {
        QStringList out;
        for (const auto& message : bus.messages)
            if (message.first == KNMessageManager::MSG_STATUS_TEXT && message.second.toString() != QLatin1String("File opened"))
                out << message.second.toString();
        return out;
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        env->useMainLog();
        shown.clear();
        answer = KNMessageBox::MB_YES;
        // Stands in for running a dialog, so no nested dialog waits for input and blocks the test.
        KNDialogRunner::setRunner([this](QDialog* dialog) {
            if (auto* box = qobject_cast<KNMessageBox*>(dialog)) {
                shown << box->findChild<QLabel*>("mainLabel")->text();
                // The buttons of a message box have their number as object name. A box without the
                // wanted answer, such as one that merely reports an error, is closed with OK
                // instead.
                QPushButton* button = box->findChild<QPushButton*>(QString::number(answer));
                if (!button)
                    button = box->findChild<QPushButton*>(QString::number(KNMessageBox::MB_OK));
                button->click();
                return box->result();
            }
            // Other dialogs are not shown; the caller is told at once that they were accepted.
            shown << dialog->metaObject()->className();
            return int(QDialog::Accepted);
        });
        KNRessourceManager::instance()->resetProject();
        QVERIFY(installPackage("tilelist_game"));
        QVERIFY(openProject());
    }

    void cleanup()
    {
        // The runner captures this test object, so it is replaced by an empty one before the next
        // test sets its own.
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
        // Put back while the environment still exists, so that each test starts from the same
        // value.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_SD_RESIZECCANLOST, 0);
        KNRessourceManager::instance()->resetProject();
        KNPackageManager::instance()->clear();
        env.reset();
    }

    void showsPackageCountsAndBoxes()
    {
        // A count of -1 means unlimited. It is set before the dialog is built, because the rows
        // are read right after that: they show the infinity sign and get no spin box.
        tile("road")->setCount(-1);
        KNTileAdjustmentDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Tile count adjustment"));
        const QString infinity(QChar(0x221E));
        QCOMPARE(row(dialog, "Forest/Road")->text(1), infinity);
        QCOMPARE(row(dialog, "Forest/Road")->text(3), infinity);
        QVERIFY(!spinBox(dialog, "Forest/Road"));

        QSpinBox* well = spinBox(dialog, "Forest/Well");
        QCOMPARE(row(dialog, "Forest/Well")->text(1), QStringLiteral("3"));
        // The package's count is the lower limit of the box, so a project can add wells but not go
        // below these three.
        QCOMPARE(well->minimum(), 3);
        QCOMPARE(well->value(), 3);
        QVERIFY(!highlighted(row(dialog, "Forest/Well")));

        // Raised by the project: the package count beside the raised one, marked.
        QCOMPARE(row(dialog, "Forest/Horse")->text(1), QStringLiteral("5"));
        QCOMPARE(spinBox(dialog, "Forest/Horse")->value(), 8);
        QVERIFY(highlighted(row(dialog, "Forest/Horse")));
        // Chain rows keep the list's own texts.
        QCOMPARE(row(dialog, "Forest/Cart/Horse")->text(3), QStringLiteral("2/2"));

        // The mark follows the typed value at once in both directions: 4 differs from the
        // package's 3 and is marked, 3 again is not.
        setValue(well, 4);
        QVERIFY(highlighted(row(dialog, "Forest/Well")));
        setValue(well, 3);
        QVERIFY(!highlighted(row(dialog, "Forest/Well")));
    }

    void cancelAsksOnlyAfterAChange()
    {
        // Nothing was typed here, so Cancel closes this dialog without a question.
        KNTileAdjustmentDialog first;
        first.show();
        QTest::mouseClick(first.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        QCOMPARE(shown, QStringList());
        QCOMPARE(first.result(), int(QDialog::Rejected));

        KNTileAdjustmentDialog second;
        second.show();
        setValue(spinBox(second, "Forest/Well"), 6);
        // No to the question leaves the dialog open with the change in it, so the same dialog can
        // be cancelled a second time with yes.
        answer = KNMessageBox::MB_NO;
        QTest::mouseClick(second.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        QCOMPARE(shown, QStringList({"Something has changed. Do you want to continue?"}));
        QVERIFY(second.isVisible());
        answer = KNMessageBox::MB_YES;
        QTest::mouseClick(second.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        QVERIFY(!second.isVisible());
    }

    void okRebuildsWithTheNewCounts()
    {
        // A saved project: no question about saving first.
        KNSaveState* document = KNRessourceManager::instance()->saveState();
        const QString projectFile = env->path("projects/tilecount.knv");
        document->setFileName(projectFile);
        // The snapshot makes the present content count as saved, so the modified state checked at
        // the end comes from the rebuild.
        document->takeSnapshot();
        KNTileAdjustmentDialog dialog;
        dialog.show();
        setValue(spinBox(dialog, "Forest/Well"), 5);
        // Two of the horses are kept for the cart's chain: nine leave room for the six placed.
        setValue(spinBox(dialog, "Forest/Horse"), 9);
        // Created right before the click, so it holds just the messages that the click causes.
        BusRecord bus;
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);

        QSettings written(env->path("data/temp/temp_board.knv"), QSettings::IniFormat);
        written.beginGroup("Extra_tile_count");
        // The file lists tiles that differ from the package, and with their full count: the well
        // is written as 5, not as the 2 added to its 3.
        QCOMPARE(written.childKeys(), QStringList({"horse", "well"}));
        QCOMPARE(written.value("well").toInt(), 5);
        QCOMPARE(written.value("horse").toInt(), 9);
        QVERIFY2(statusTexts(bus) == QStringList({"Resize ok."}), VelmoraTestEnvironment::readFile(env->path("data/logs/resize.txt")).constData());
        QCOMPARE(tile("well")->count(), 5);
        QCOMPARE(tile("horse")->count(), 9);
        // The size line and the nine tiles placed again.
        QCOMPARE(KNRessourceManager::instance()->board()->signature().size(), 10);
        // The rebuild logged to its own file, emptied first; nothing went wrong there.
        QVERIFY(QFile::exists(env->path("data/logs/resize.txt")));
        // The log file is switched for the rebuild alone; afterwards the main log is in use again.
        QCOMPARE(KNLogManager::instance()->fileName(), env->path("data/logs/main.txt"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The file still holds the old counts: the project must be saved again.
        QVERIFY(document->isModified());
        // The rebuild goes through temp_board.knv, yet the document must keep the project's own
        // name, or the next save would go to the temporary file.
        QCOMPARE(document->fileName(), projectFile);
        QCOMPARE(shown, QStringList({"Modifying items count may result in lost of some tiles. Do you want to continue ?"}));
    }

    void loweringUnderTheUseShowsTheLog()
    {
        KNTileAdjustmentDialog dialog;
        dialog.show();
        // With two horses kept for the cart's chain, five leave three for the six that are placed,
        // so the rebuild cannot put all of them back.
        setValue(spinBox(dialog, "Forest/Horse"), 5);
        BusRecord bus;
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        QSettings written(env->path("data/temp/temp_board.knv"), QSettings::IniFormat);
        written.beginGroup("Extra_tile_count");
        // Five is the package's own count and the well was not touched, so no tile is left to
        // write.
        QCOMPARE(written.childKeys(), QStringList());
        QVERIFY(shown.contains("KNLogDisplayDialog"));
        QVERIFY(VelmoraTestEnvironment::readFile(env->path("data/logs/resize.txt")).contains("Cannot place tile"));
        // Tiles that found no place do not undo the change: the text differs from the plain
        // success and the new count of 5 stays.
        QCOMPARE(statusTexts(bus), QStringList({"Resize ok, but with some errors."}));
        QCOMPARE(tile("horse")->count(), 5);
        QCOMPARE(KNLogManager::instance()->fileName(), env->path("data/logs/main.txt"));
    }

    void noToTheWarningKeepsTheDialogOpen()
    {
        KNTileAdjustmentDialog dialog;
        dialog.show();
        answer = KNMessageBox::MB_NO;
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // The missing file shows that the answer is heeded before the project is written.
        QVERIFY(!QFile::exists(env->path("data/temp/temp_board.knv")));
    }

    void failedSaveKeepsTheDialogOpen()
    {
        // A modified project whose file cannot be written: its folder is a file.
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("blocked"), "not a folder"));
        KNRessourceManager::instance()->saveState()->setFileName(env->path("blocked/tilecount.knv"));
        KNRessourceManager::instance()->saveState()->takeSnapshot();
        // The size is changed after the snapshot, which is what makes the project count as
        // modified.
        KNRessourceManager::instance()->board()->setSize(QSize(7, 4));
        QVERIFY(KNRessourceManager::instance()->saveState()->isModified());
        KNTileAdjustmentDialog dialog;
        dialog.show();
        setValue(spinBox(dialog, "Forest/Well"), 5);
        BusRecord bus;
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        // Just the first two questions and their order are fixed here; what comes up about the
        // failed save itself is left open.
        QCOMPARE(shown.mid(0, 2), QStringList({"Modifying items count may result in lost of some tiles. Do you want to continue ?",
                                               "Content has changed. Save before continue ?"}));
        QVERIFY(dialog.isVisible());
        QVERIFY(!QFile::exists(env->path("data/temp/temp_board.knv")));
        QCOMPARE(statusTexts(bus), QStringList());
        QCOMPARE(tile("well")->count(), 3);
    }

    void unwritableTemporaryFileStops()
    {
        // A folder where the file should be can be neither removed as a file nor written.
        QVERIFY(QDir().mkpath(env->path("data/temp/temp_board.knv/inside")));
        KNTileAdjustmentDialog dialog;
        dialog.show();
        BusRecord bus;
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        // The box names the file and gives the system's reason on the next line.
        QCOMPARE(shown.size(), 1);
        // This is the only box, so the earlier file is removed before the warning about lost tiles
        // is asked.
        const QStringList lines = shown.first().split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), "The earlier temporary file \"" + QDir::toNativeSeparators(env->path("data/temp/temp_board.knv"))
                                    + "\" could not be deleted.");
        QVERIFY(!lines.last().isEmpty());
        QCOMPARE(statusTexts(bus), QStringList());
        QCOMPARE(tile("horse")->count(), 8);
    }

    void failedWriteStopsWithTheDialogOpen()
    {
        // The temporary folder is a file: the project cannot be written there.
        QVERIFY(QDir(env->path("data/temp")).removeRecursively());
        // The folder had to be removed first, since a file cannot take the name of an existing
        // folder.
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/temp"), "not a folder"));
        KNTileAdjustmentDialog dialog;
        dialog.show();
        setValue(spinBox(dialog, "Forest/Well"), 5);
        BusRecord bus;
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        // The warning comes first and is answered with yes; the second box reports the failed
        // write and has to name the file.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(1).contains("temp_board.knv"), qPrintable(shown.at(1)));
        QVERIFY(dialog.isVisible());
        QCOMPARE(statusTexts(bus), QStringList());
        QCOMPARE(tile("well")->count(), 3);
        QCOMPARE(KNLogManager::instance()->fileName(), env->path("data/logs/main.txt"));
    }

    void boxesOfOneTileStayInStep()
    {
        // The same tile listed under a second category.
        KNTilePackageNode* walls = node("walls");
        // Added before the dialog is built, so that its tree has a row for the well in each
        // category.
        walls->addTile(tile("well"));
        KNTileAdjustmentDialog dialog;
        QSpinBox* first = spinBox(dialog, "Forest/Well");
        QSpinBox* second = spinBox(dialog, "Walls/Well");
        // Two separate boxes are needed here: if both paths led to the same one, the comparison
        // below would prove nothing.
        QVERIFY(first && second && first != second);
        setValue(second, 7);
        QCOMPARE(first->value(), 7);
        // Gathers the boxes' values into one store keyed by guid, so both rows of the well end in
        // a single entry. The fallback 0 would show a missing one.
        dialog.tileTree()->collectCounts();
        QCOMPARE(dialog.tileTree()->counts()->value("well", 0).toInt(), 7);
    }

    // Draws the adjustment dock with a tile in hand and the count dialog after a raise;
    // tools/screenshot-adjustment runs it under a real X server.
    void screenshot()
    {
        // Without the variable the pictures go to the environment's own folder, so the test also
        // passes in an ordinary run.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        auto* dock = new QDockWidget(QStringLiteral("Adjustment"), &window);
        dock->setWidget(new KNAdjustmentWidget);
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        window.resize(700, 560);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tile("horse")));
        // Lets the event loop deliver and paint what the message changed before the picture is
        // taken.
        QTest::qWait(50);
        QVERIFY(window.grab().save(folder + "/adjustment.png"));

        KNTileAdjustmentDialog dialog;
        dialog.resize(520, 560);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        setValue(spinBox(dialog, "Forest/Well"), 6);
        QTest::qWait(50);
        QVERIFY(dialog.grab().save(folder + "/tilecount.png"));
    }
};

QTEST_MAIN(tst_TileAdjustmentDialog)
#include "tst_tileadjustmentdialog.moc"
