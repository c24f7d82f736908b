#include "journeyfixture.h"
#include "knpackage.h"
#include "knpackagedownloaddialog.h"
#include "knpackagedownloadpckdialog.h"
#include "localhttpserver.h"
#include "waitfor.h"

#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

const int kServerLifeSeconds = 300;

enum Column { COL_NAME = 1, COL_SERVER = 6, COL_LOCAL = 7, COL_STATUS = 8 };

QString packName(int version)
{
    return QStringLiteral("[0000000011_00%1]Harbour.pack").arg(version);
}

} // namespace

// Games from the package server, as a user gets them: the download manager of the real main
// window against a local server, a project on the game, and the game's next release.
class TestJourneyServer : public QObject, public JourneyFixture
{
    Q_OBJECT

    QTemporaryDir served;
    LocalHttpServer server;
    // The download manager's rows as "name S L status", and the installation steps, as shown.
    QStringList listed;
    QStringList listedAfter;
    QStringList steps;
    // The board items of the saved project.
    QStringList placed;
    // Whether the server offers the game's next release.
    bool updating = false;
    // Where pictures of the steps go; empty outside the screenshot run.
    QString picturePrefix;

    // Draws the widget once pending events ran, or at once (while it still waits) when told.
    void picture(QWidget* widget, const QString& step, bool atOnce = false)
    {
        if (picturePrefix.isEmpty())
            return;
        if (!atOnce)
            QTest::qWait(150);
        if (!widget->grab().save(picturePrefix + step + ".png"))
            qWarning("cannot save the picture of %s", qPrintable(step));
    }

    // Puts release `version` of the game on the server: its pack and a catalogue naming it.
    bool publish(int version)
    {
        const QString catalogue = QStringLiteral("; The package list of the journey's server.\n"
                                                 "[config]\nversion=%1\n\n"
                                                 "[1]\nguid=harbour\ngame_name=Harbour\nauthor=Velmora tests\n"
                                                 "server_package_name=%2\n")
                                      .arg(version)
                                      .arg(packName(version));
        QDir packs(served.filePath("packages"));
        if (!packs.removeRecursively() || !QDir().mkpath(packs.path()))
            return false;
        const QString fixture =
            VelmoraTestEnvironment::fixturePath(QStringLiteral("journeyserver/harbour_v%1").arg(version));
        return KNPackage().write(fixture, packs.filePath(packName(version)))
               && VelmoraTestEnvironment::writeFile(served.filePath("packages.ini"), catalogue.toUtf8());
    }

    static QTableWidget* tableOf(QDialog* dialog) { return dialog->findChild<QTableWidget*>("tableWidget"); }

    static QStringList rowsOf(QTableWidget* table)
    {
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            auto* button = qobject_cast<QPushButton*>(table->cellWidget(row, COL_STATUS));
            const QString status = button ? "[" + button->text() + "]" : table->item(row, COL_STATUS)->text();
            rows << QStringList{table->item(row, COL_NAME)->text(), table->item(row, COL_SERVER)->text(),
                                table->item(row, COL_LOCAL)->text(), status}
                        .join(' ');
        }
        return rows;
    }

    // The download manager: waits for the list, presses the game's Get or Update button and
    // leaves once the table shows the result.
    int useDownloadManager(KNPackageDownloadDialog* dialog)
    {
        dialog->resize(900, 300);
        dialog->show();
        auto* pages = dialog->findChild<QStackedWidget*>("stackedWidget");
        if (!waitFor([pages] { return pages->currentIndex() == 1; }))
            qWarning("the package list did not arrive");
        QTableWidget* table = tableOf(dialog);
        listed = rowsOf(table);
        picture(dialog, updating ? "06-update-offered" : "01-catalogue");
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, COL_NAME)->text() == gameName) {
                if (auto* button = qobject_cast<QPushButton*>(table->cellWidget(row, COL_STATUS)))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        listedAfter = rowsOf(table);
        picture(dialog, updating ? "09-updated-list" : "04-in-library");
        QTest::keyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    }

    // The installation: waits until it ends, keeps what each step shows and closes it.
    int watchInstallation(KNPackageDownloadPCKDialog* dialog)
    {
        dialog->show();
        // The reply cannot arrive before events run: the first step still waits.
        picture(dialog, updating ? "07-updating" : "02-downloading", true);
        auto* ok = dialog->findChild<QPushButton*>("okButton");
        if (!waitFor([ok] { return ok->isEnabled() && ok->text() == QLatin1String("Ok"); }))
            qWarning("the installation did not end");
        steps.clear();
        for (const char* name : {"label", "label_2", "label2b", "label_3", "label_4"}) {
            auto* step = dialog->findChild<QLabel*>(name);
            if (step->isVisible())
                steps << step->text();
        }
        picture(dialog, updating ? "08-update-installed" : "03-downloaded");
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog->result();
    }

    int runDialog(QDialog* dialog)
    {
        if (auto* manager = qobject_cast<KNPackageDownloadDialog*>(dialog))
            return useDownloadManager(manager);
        if (auto* installation = qobject_cast<KNPackageDownloadPCKDialog*>(dialog))
            return watchInstallation(installation);
        return int(QDialog::Rejected);
    }

    // The names of the tiles the tile list offers.
    QStringList tilesOffered() const
    {
        auto* list = shown<KNTileSelectionWidget>();
        QStringList names;
        if (!list)
            return names;
        for (QTreeWidgetItemIterator it(list->tree()); *it; ++it) {
            if ((*it)->childCount() == 0)
                names << (*it)->text(0);
        }
        names.sort();
        return names;
    }

    QString official(const QString& name) const { return env->path("data/Packages_official/" + name); }

    // Gets the first release from the start page and saves a project of three tiles on it.
    void getGameAndMakeProject()
    {
        // The start page has no menu yet: its tile opens the download manager.
        QVERIFY(pressTile("gettingStartedDownloadPackage"));
        JOURNEY_COMPARE_TEXT(listed, QStringList{"Harbour 1 N/A [Get]"});
        JOURNEY_COMPARE_TEXT(steps, (QStringList{"Downloading package", "Checking package", "Moving to directory",
                                     "Relaunching manager"}));
        JOURNEY_COMPARE_TEXT(listedAfter, QStringList{"Harbour 1 1 In library"});
        QVERIFY(QFile::exists(official(packName(1))));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));

        QVERIFY(pressTile("gettingStartedNewProject"));
        QVERIFY(answers.dialogs.contains("KNNewFileDialogV2"));
        QVERIFY(view());
        QCOMPARE(tilesOffered(), (QStringList{"Boat", "Quay"}));
        QVERIFY(pickTile("Quay"));
        clickCell(2, 2);
        clickCell(3, 2);
        QVERIFY(pickTile("Boat"));
        clickCell(3, 2);
        placed = boardItems();
        QCOMPARE(placed.size(), 3);
        chosenFile = env->path("projects/harbour.knv");
        QVERIFY(QDir().mkpath(env->path("projects")));
        QVERIFY(trigger("Save &As"));
        QVERIFY(!document()->isModified());
        picture(window, "05-project");
    }

    // Reopens the project from the recent list and finds the tiles it was saved with.
    void reopenProject()
    {
        reopenFromRecent();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(boardItems(), placed);
        QVERIFY(!document()->isModified());
    }

    // Gets the game, makes a project on it, takes the game's next release while the project
    // is open and reopens the project.
    void serverJourney()
    {
        getGameAndMakeProject();
        if (QTest::currentTestFailed())
            return;

        QVERIFY(publish(2));
        updating = true;
        QVERIFY(trigger("Download packages"));
        JOURNEY_COMPARE_TEXT(listed, QStringList{"Harbour 2 1 [Update]"});
        JOURNEY_COMPARE_TEXT(steps, (QStringList{"Downloading package", "Checking package", "Removing old package",
                                     "Moving to directory", "Relaunching manager"}));
        JOURNEY_COMPARE_TEXT(listedAfter, QStringList{"Harbour 2 2 In library"});
        QVERIFY(!QFile::exists(official(packName(1))));
        QCOMPARE(VelmoraTestEnvironment::readFile(official(packName(2))),
                 VelmoraTestEnvironment::readFile(served.filePath("packages/" + packName(2))));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));

        reopenProject();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(tilesOffered(), (QStringList{"Boat", "Lighthouse", "Quay"}));
        picture(window, "10-reopened");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(served.isValid());
        QVERIFY2(server.servePackages(served.path(), kServerLifeSeconds), "python3 HTTP server did not start");
    }

    void cleanupTestCase() { server.stop(); }

    void init()
    {
        QVERIFY(publish(1));
        gameName = "Harbour";
        updating = false;
        picturePrefix.clear();
        placed.clear();
        listed.clear();
        listedAfter.clear();
        steps.clear();
        otherDialog = [this](QDialog* dialog) { return runDialog(dialog); };
        // No game installed: the first comes from the server.
        QVERIFY(startEditor({}));
    }

    void cleanup() { stopEditor(); }

    void journey() { serverJourney(); }

    // A next release that never arrives whole leaves the first one installed, and the
    // project opens on it as it was saved.
    void failedUpdateKeepsTheProject_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("logged");
        QTest::newRow("pack missing") << "missing" << "Downloading package failed: the server answered HTTP 404.";
        QTest::newRow("maintenance page") << "html" << "Checking package failed: ";
    }

    void failedUpdateKeepsTheProject()
    {
        QFETCH(QString, fault);
        QFETCH(QString, logged);
        getGameAndMakeProject();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(publish(2));
        const QString pack = served.filePath("packages/" + packName(2));
        QVERIFY(fault == "missing" ? QFile::remove(pack) : VelmoraTestEnvironment::writeFile(pack + ".mode", "html"));
        updating = true;
        QVERIFY(trigger("Download packages"));
        JOURNEY_COMPARE_TEXT(listed, QStringList{"Harbour 2 1 [Update]"});
        JOURNEY_COMPARE_TEXT(listedAfter, QStringList{"Harbour 2 1 [Update]"});
        QVERIFY2(env->mainLogText().contains(logged), qPrintable(env->mainLogText()));
        QCOMPARE(QDir(official(QString())).entryList(QDir::Files), QStringList{packName(1)});

        reopenProject();
        QCOMPARE(tilesOffered(), (QStringList{"Boat", "Quay"}));
    }

    // tools/screenshot-journey runs this under a real X server: the download manager and
    // the window at each step.
    void screenshot()
    {
        picturePrefix = screenshotPrefix("server", env->appDir());
        serverJourney();
    }
};

QTEST_MAIN(TestJourneyServer)
#include "tst_journey_server.moc"
