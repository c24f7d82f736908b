/*
 * Drives the package tester from the file choice to the final dialog without a user. Choices
 * supplies the path that would be picked and records what was asked, while Dialogs answers the
 * boxes and records what they showed. Each test prepares a package under the environment, calls
 * testPackage and compares its result, the dialogs and the two log files. Several tests also check
 * that the open project's package and the main log come through a run untouched.
 */
#include "commandfixture.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knpackage.h"
#include "knpackagetester.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "packfixture.h"
#include "velmoratest.h"

#include <QStyleFactory>
#include <QtTest>

using namespace CommandFixture;

class TestPackageTester : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

    QString mainLog() const { return QString::fromUtf8(VelmoraTestEnvironment::readFile(env->path("data/logs/main.txt"))); }
    // The tester writes to this file instead of main.txt. Both helpers read from disk at each
    // call, so they show the state at that moment.
    QString testLog() const
    {
        return QString::fromUtf8(VelmoraTestEnvironment::readFile(env->path("data/logs/testpck.txt")));
    }

    // The fixture package as a folder, or packed, ready to be chosen.
    QString packagePath(const QString& fixture, bool folder)
    {
        const QString copy = env->path("work/") + fixture;
        if (folder)
            return PackFixture::copyPackage(fixture, copy) ? copy : QString();
        const QString packFile = env->path("packs/") + fixture + ".pack";
        // The && makes the target folder before the pack is written into it. If either step fails,
        // the result is an empty string, which a test can check before it goes on.
        return QDir().mkpath(env->path("packs")) && PackFixture::makePack(fixture, packFile, env->path("packing")) ? packFile : QString();
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        // QFile::copy neither creates folders nor overwrites, so this relies on a fresh
        // environment that has the Ressources folder but not yet the picture.
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/data/Ressources/Question.png"),
                            env->path("data/Ressources/Question.png")));
        env->useMainLog();
        // This line is the marker by which mainLogIsCurrentAgainAfterwards proves that the main
        // log was not emptied.
        KNLogger().information("before the test");
        // A successful choice is remembered in these settings, so they are reset to keep one
        // test's path from becoming the start of the next.
        for (int id : {KNSettingsManager::SET_LASTTESTDIR, KNSettingsManager::SET_LASTTESTPACK})
            KNSettingsManager::instance()->setValue(id, QVariant());
    }

    void cleanup()
    {
        env.reset();
    }

    void packageWithoutErrorsIsWellDone_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("warnings");
        // Its only tile has no footprint, and no bitmap: its picture is made transparent.
        QTest::newRow("folder, log not wanted") << "square_game" << true << int(KNMessageBox::MB_NO) << 2;
        QTest::newRow("pack, log wanted") << "square_game" << false << int(KNMessageBox::MB_YES) << 2;
        // Warnings alone never count as a failed test.
        QTest::newRow("warnings only") << "tester_warnings" << true << int(KNMessageBox::MB_YES) << 2;
        QTest::newRow("no warning") << "hex_game" << true << int(KNMessageBox::MB_YES) << 0;
    }

    void packageWithoutErrorsIsWellDone()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, folder);
        QFETCH(int, answer);
        QFETCH(int, warnings);
        const QString path = packagePath(fixture, folder);
        QVERIFY(!path.isEmpty());
        // A start value different from the chosen path lets the test tell two things apart: the
        // chooser opens at "earlier", and afterwards the setting holds the new path.
        KNSettingsManager::instance()->setValue(folder ? KNSettingsManager::SET_LASTTESTDIR
                                                       : KNSettingsManager::SET_LASTTESTPACK,
                                                env->path("earlier"));
        // Kept to check at the end that the project still has this very object and not the
        // tester's scratch package.
        KNTilePackage* current = KNRessourceManager::instance()->tilePackage();

        // Both helpers must be in place before testPackage runs, because it asks for the path and
        // shows its dialogs within the call.
        Choices choices({path});
        Dialogs dialogs({answer});
        QVERIFY(KNPackageTester().testPackage(folder));

        // The recorded request holds the title, the start folder and the file filter. A folder
        // request has no filter, so its text ends with the bar.
        const QString question = folder ? "0|Select package directory|%1|" : "1|Select package|%1|Package files (*.pack)";
        QCOMPARE(choices.asked, QStringList{question.arg(env->path("earlier"))});
        QCOMPARE(KNSettingsManager::instance()
                     ->value(folder ? KNSettingsManager::SET_LASTTESTDIR : KNSettingsManager::SET_LASTTESTPACK)
                     .toString(),
                 path);
        QVERIFY(dialogs.shown.size() >= 1);
        QCOMPARE(dialogs.shown.first().title, QStringLiteral("Well done!"));
        // Warnings are counted after the question, so that nothing the log holds goes unseen.
        const QString counted = warnings ? QStringLiteral("\n\nWarnings: %1 (listed in the log).").arg(warnings) : QString();
        QCOMPARE(dialogs.shown.first().text, "No errors found in the package!\nDisplay the log?" + counted);
        // Yes opens the log as a second dialog, while No ends the run after the first.
        if (answer == KNMessageBox::MB_YES) {
            QCOMPARE(dialogs.titles(), (QStringList{"Well done!", "Display log"}));
            QCOMPARE(dialogs.shown.last().errors, QStringLiteral("Errors : 0"));
            QVERIFY(dialogs.shown.last().text.contains((folder ? "Folder : " : "Package : ") + path));
        } else {
            QCOMPARE(dialogs.titles(), QStringList{"Well done!"});
        }
        if (answer == KNMessageBox::MB_YES)
            QCOMPARE(dialogs.shown.last().warnings, QStringLiteral("Warnings : %1").arg(warnings));

        // The test wrote its own log, and the scratch package left the project's alone.
        QVERIFY(testLog().contains("In block Checking package.\r\n"));
        QVERIFY(testLog().contains("Package ready."));
        QVERIFY(!mainLog().contains("Package ready."));
        QCOMPARE(KNRessourceManager::instance()->tilePackage(), current);
    }

    void brokenPackageShowsTheLog_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("errorLine");
        // Markup of the package is shown as text.
        const QString refused = "Invalid GUID \"<script>towers</script>\"";
        QTest::newRow("folder") << "tester_broken" << true << refused;
        QTest::newRow("pack") << "tester_broken" << false << refused;
        QTest::newRow("refused guid") << "broken_guid" << true << "Error preloading the package.";
        // The empty fixture name makes the test body use a path that is never created.
        QTest::newRow("missing folder") << "" << true << "doesn't exists!";
        // Read whole, but refused where a project load finishes the package.
        const QString chains = "Tile \"oak\" : the chain total is negative!";
        QTest::newRow("refused chain, folder") << "refused_chain" << true << chains;
        QTest::newRow("refused chain, pack") << "refused_chain" << false << chains;
    }

    void brokenPackageShowsTheLog()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, folder);
        QFETCH(QString, errorLine);
        const QString path = fixture.isEmpty() ? env->path("work/none") : packagePath(fixture, folder);
        QVERIFY(!path.isEmpty());
        KNTilePackage* current = KNRessourceManager::instance()->tilePackage();

        Choices choices({path});
        // No answer is scripted, since a failed check asks nothing.
        Dialogs dialogs;
        QVERIFY(!KNPackageTester().testPackage(folder));

        // No question: the log opens at once, with its counters.
        QCOMPARE(dialogs.titles(), QStringList{"Display log"});
        const Shown& log = dialogs.shown.first();
        // The number of errors differs between the fixtures, so this only demands that the counter
        // is there and is not zero.
        QVERIFY2(log.errors != "Errors : 0" && log.errors.startsWith("Errors : "), qPrintable(log.errors));
        QVERIFY2(log.text.contains(errorLine), qPrintable(log.text));
        QVERIFY(log.text.contains("Checking package."));
        QVERIFY(testLog().contains(errorLine));
        QVERIFY(!mainLog().contains(errorLine));
        // The checks ran on the scratch package, not on the open project's.
        QCOMPARE(KNRessourceManager::instance()->tilePackage(), current);
        // No project was loaded in this test, so any tile here would have come from the checked
        // package.
        QVERIFY(current->tiles().isEmpty());
    }

    // The tile pictures are made as a project load makes them, on the checked package's own
    // grid whatever the open project's is: a picture past the size caps refuses the package.
    void picturesAreCheckedOnThePackageGrid_data()
    {
        // A project cell of 0 means that the project's grid is left as it is.
        QTest::addColumn<int>("packageCell");
        QTest::addColumn<int>("projectCell");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("refused");
        // The tile is 20 cells wide: 20000 pixels on cells of 1000, 400 on cells of 20.
        QTest::newRow("too wide, no project") << 1000 << 0 << true << true;
        QTest::newRow("too wide, pack") << 1000 << 0 << false << true;
        // On the project's cells of 20 the picture would be 400 pixels wide and pass, so the
        // refusal shows that the package's own 1000 was used.
        QTest::newRow("too wide, small project grid") << 1000 << 20 << true << true;
        // The reverse case: on the project's cells of 1000 the picture would reach 20000 pixels
        // and be refused, but on the package's 20 it fits.
        QTest::newRow("fits, large project grid") << 20 << 1000 << true << false;
    }

    void picturesAreCheckedOnThePackageGrid()
    {
        QFETCH(int, packageCell);
        QFETCH(int, projectCell);
        QFETCH(bool, folder);
        QFETCH(bool, refused);
        const QString source = env->path("work/wide");
        QVERIFY(VelmoraTestEnvironment::writeFile(source + "/description.ini", "[package]\nguid=wide\n"));
        // Written by hand because the cell size changes with the row. Both %1 marks are filled by
        // the single arg() call, so the cells are square.
        QVERIFY(VelmoraTestEnvironment::writeFile(
            source + "/content_1.ini",
            QStringLiteral("[config]\ngrid_type=square\ngrid_element_size=%1,%1\n\n[tile]\nguid=wide\ntile_size=20,1\n")
                .arg(packageCell)
                .toUtf8()));
        const QString path = folder ? source : env->path("wide.pack");
        // The source folder is packed only for the pack rows; for a folder the first operand
        // already ends the test.
        QVERIFY(folder || KNPackage().write(source, path));
        KNTilePackage* current = KNRessourceManager::instance()->tilePackage();
        if (projectCell)
            current->setGridElementSize(QSize(projectCell, projectCell));
        // Read back instead of taken from projectCell, because with 0 the grid keeps whatever size
        // it had.
        const QSize projectGrid = current->gridElementSize();

        Choices choices({path});
        Dialogs dialogs({KNMessageBox::MB_NO});
        QCOMPARE(KNPackageTester().testPackage(folder), !refused);
        // A refused package goes straight to the log, so the scripted No is used only when the
        // package passes.
        QCOMPARE(dialogs.titles(), QStringList{refused ? "Display log" : "Well done!"});
        const QString log = testLog();
        QCOMPARE(log.contains("Tile \"wide\" : precache failed!"), refused);
        QCOMPARE(log.contains("Error when precaching."), refused);
        if (!refused)
            QVERIFY2(log.contains(QStringLiteral("Tile size = %1 x %1").arg(packageCell)), qPrintable(log));
        // The open project keeps its grid and its package.
        QCOMPARE(KNRessourceManager::instance()->tilePackage(), current);
        QCOMPARE(current->gridElementSize(), projectGrid);
        QVERIFY(current->tiles().isEmpty());
    }

    // A section lost to a header without its bracket is in the checker's log, and so is
    // what it held.
    void unclosedHeaderIsInTheLog()
    {
        const QString folder = env->path("work/unclosed");
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/description.ini", "[Package]\nguid=unclosed\n"));
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/content_1.ini",
                                                  "[config]\ngrid_element_size=10,10\n\n[Tile]\nguid=kept\n\n"
                                                  "[Tile\nguid=lost\n"));
        Choices choices({folder});
        Dialogs dialogs({KNMessageBox::MB_YES});
        KNPackageTester().testPackage(true);
        QCOMPARE(dialogs.titles(), (QStringList{"Well done!", "Display log"}));
        // With the grid below its smallest size, and the kept tile without footprint or
        // bitmap: four warnings, which the verdict counts.
        QVERIFY2(dialogs.shown.first().text.endsWith("\n\nWarnings: 4 (listed in the log)."),
                 qPrintable(dialogs.shown.first().text));
        QCOMPARE(dialogs.shown.last().warnings, QStringLiteral("Warnings : 4"));
        QVERIFY2(dialogs.shown.last().text.contains(
                     "\"content_1.ini\", line 7 : the section header \"[Tile\" does not end with \"]\""),
                 qPrintable(dialogs.shown.last().text));
        QVERIFY2(dialogs.shown.last().text.contains("Tile \"kept\" (\"content_1.ini\", line 4) has no footprint"),
                 qPrintable(dialogs.shown.last().text));
    }

    void mainLogIsCurrentAgainAfterwards_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("clean") << "square_game";
        QTest::newRow("broken") << "tester_broken";
    }

    void mainLogIsCurrentAgainAfterwards()
    {
        QFETCH(QString, fixture);
        const QString path = packagePath(fixture, true);
        {
            // The inner block ends the scripted choices and dialogs before the log is looked at.
            Choices choices({path});
            Dialogs dialogs({KNMessageBox::MB_NO});
            KNPackageTester().testPackage(true);
        }
        // The canonical form resolves links and relative parts, so the comparison holds however
        // the manager spells the path.
        QCOMPARE(QFileInfo(KNLogManager::instance()->fileName()).canonicalFilePath(),
                 QFileInfo(env->path("data/logs/main.txt")).canonicalFilePath());
        KNLogger().information("after the test");
        // The main log was not emptied: the line before the test is still there.
        const QStringList lines = mainLog().split("\r\n", Qt::SkipEmptyParts);
        // The empty piece after the last line end is skipped, so two means exactly the marker from
        // init and the line just written. Anything the tester had put into the main log would
        // raise the count.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).endsWith("before the test"));
        QVERIFY(lines.at(1).endsWith("after the test"));
        QVERIFY(!testLog().contains("after the test"));
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("folder") << true;
        QTest::newRow("pack") << false;
    }

    void cancelChangesNothing()
    {
        QFETCH(bool, folder);
        const int id = folder ? KNSettingsManager::SET_LASTTESTDIR : KNSettingsManager::SET_LASTTESTPACK;
        KNSettingsManager::instance()->setValue(id, env->path("earlier"));
        // An empty string is what a file dialog returns when the user cancels it.
        Choices choices({QString()});
        Dialogs dialogs;
        QVERIFY(!KNPackageTester().testPackage(folder));
        QCOMPARE(choices.asked.size(), 1);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(KNSettingsManager::instance()->value(id).toString(), env->path("earlier"));
        // Cancelling has to take effect before the test log is opened. The environment is new for
        // each test, so the file cannot be a leftover.
        QVERIFY(!QFileInfo::exists(env->path("data/logs/testpck.txt")));
        QVERIFY(KNLogManager::instance()->fileName().endsWith("data/logs/main.txt"));
    }

    // Writes a picture of the log dialog on the broken fixture's test log; run by
    // tools/screenshot-packagetester under a real X server.
    void screenshot()
    {
        // Without the variable the picture goes to the environment's own application folder, so an
        // ordinary test run can execute this too.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        Choices choices({packagePath("tester_broken", false)});
        bool saved = false;
        // Replaces the scripted answers by a runner that really shows the dialog. The broken
        // fixture opens only the log, so the runner is called for that one dialog.
        KNDialogRunner::setRunner([&](QDialog* dialog) {
            dialog->show();
            // If the window never appears within the waiting time, saved stays false and the check
            // after the run fails.
            if (QTest::qWaitForWindowExposed(dialog)) {
                // qWait keeps handling events, which gives the dialog time to finish painting
                // before it is grabbed.
                QTest::qWait(100);
                saved = dialog->grab().save(folder + "/package-tester-log.png");
            }
            return int(QDialog::Accepted);
        });
        KNPackageTester().testPackage(false);
        // The runner refers to the local variables folder and saved, so it must be replaced before
        // this method returns.
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
        QVERIFY(saved);
        // The copy fails if the target already exists. That is accepted when the variable is unset
        // or empty, but a run with a chosen folder needs one without an earlier log text.
        QVERIFY(QFile::copy(env->path("data/logs/testpck.txt"), folder + "/package-tester-log.txt")
                || qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT_DIR"));
    }
};

QTEST_MAIN(TestPackageTester)
#include "tst_packagetester.moc"
