/*
 * Drives the package list dialog and its installation dialog against a local HTTP server, then
 * checks what the user sees, what ends up on disk, what is logged and which requests were made.
 * One server and its served folder last for the whole run, while init() empties that folder and
 * builds a new environment for each test row. Dialogs that would wait for a user are handed to
 * runDialog(), which operates them and records their steps and texts for the test to compare. A
 * test therefore prepares served files, installed packages and stamps first, then calls
 * InitPackages() where packages are installed, and opens the list dialog last.
 */
#include "kndialogrunner.h"
#include "knlogmanager.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knpackage.h"
#include "knpackagedownloaddialog.h"
#include "knpackagedownloadpckdialog.h"
#include "knpackageloader.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "localhttpserver.h"
#include "velmoratest.h"
#include "waitfor.h"

#include <QDataStream>
#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTableWidget>
#include <QtTest>

namespace {

// The server is started once with this value, so it has to cover the whole run and not a single
// test.
const int kServerLifeSeconds = 300;
// Upper limit for the QTRY macros. They go on as soon as their condition holds, so a generous
// value costs time only when a test fails.
const int kWaitMs = 20000;

// The digits after the underscore agree with the package version: 002 goes with forest_v2 and 001
// with forest_v1. The names differ, so an update has to remove the old file as well as add the new
// one.
const QString kForest = QStringLiteral("[0000000001_002]Forest.pack");
const QString kOldForest = QStringLiteral("[0000000001_001]Forest.pack");
const QString kCave = QStringLiteral("[0000000007_001]Cave.pack");

// Rows of the fixture list, in the order the table shows them.
enum Row { ESCAPE, FOREST, RIVER, LAKE, MOUNTAIN, SNOW, SEA, CAVE };

QString fixture(const QString& relative)
{
    return VelmoraTestEnvironment::fixturePath(QStringLiteral("downloadserver/") + relative);
}

// Writes a fixture folder as a single pack. The target's parent folder is created first, as it
// need not exist yet in a freshly emptied served folder or a new environment.
bool packFixture(const QString& folder, const QString& packFile)
{
    QDir().mkpath(QFileInfo(packFile).absolutePath());
    return KNPackage().write(fixture(QStringLiteral("packages/") + folder), packFile);
}

// Copies only the files directly inside the folder; subfolders are left out and do not make it
// return false. QFile::copy() does not overwrite, so a file already present at the destination
// ends the copy with false.
bool copyFolder(const QString& source, const QString& destination)
{
    QDir().mkpath(destination);
    for (const QString& name : QDir(source).entryList(QDir::Files)) {
        if (!QFile::copy(source + "/" + name, destination + "/" + name))
            return false;
    }
    return true;
}

// Every file and folder under a folder, relative to it.
QStringList treeOf(const QString& folder)
{
    QStringList entries;
    // Hidden entries are included so that a leftover dot file also shows up when two listings are
    // compared.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so the list is sorted to make listings from before and after
    // an action comparable with QCOMPARE. They hold names only: a file whose content changed goes
    // unnoticed.
    entries.sort();
    return entries;
}

// What a step's picture shows, told by its colours: the green check, the red cross or the
// sand of the hourglass.
QString pictureShown(QWidget* label)
{
    // Grabbing the widget tests what is really painted, whichever way the dialog sets its picture.
    const QImage image = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int green = 0, red = 0, sand = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each pixel counts for one colour at most, and greys or white count for none. For
            // example (220, 170, 60) is neither green nor red, as 220 is not above 170 + 80, and
            // so counts as sand. The red test has to come before the sand test: (250, 140, 50)
            // meets both and must count as red.
            if (c.green() > c.red() + 60 && c.green() > c.blue() + 40)
                ++green;
            else if (c.red() > c.green() + 80 && c.red() > c.blue() + 80)
                ++red;
            else if (c.red() > 180 && c.green() > 130 && c.blue() < 110)
                ++sand;
        }
    }
    // The limits keep a few stray edge pixels from deciding the result. Green is asked first and
    // red second, so 41 green pixels give "done" whatever else the picture holds, and sand matters
    // only when neither of the others is strong enough.
    if (green > 40)
        return QStringLiteral("done");
    if (red > 40)
        return QStringLiteral("failed");
    return sand > 20 ? QStringLiteral("waiting") : QStringLiteral("none");
}

// The visible steps of an installation dialog as "text: picture".
QStringList stepsShown(QDialog* dialog)
{
    // Object names of each step's text and of its picture, from top to bottom. label2b is the
    // removal of an old package and sits between checking and moving, which is the order
    // fiveSteps() expects.
    const QList<QPair<const char*, const char*>> rows{{"label", "labelWait1"},
                                                      {"label_2", "labelWait2"},
                                                      {"label2b", "labelWait2b"},
                                                      {"label_3", "labelWait3"},
                                                      {"label_4", "labelWait4"}};
    QStringList steps;
    for (const auto& row : rows) {
        auto* text = dialog->findChild<QLabel*>(row.first);
        // A child of a hidden dialog is not visible either, so the steps have to be read while the
        // dialog is still open.
        if (text->isVisible())
            steps << text->text() + ": " + pictureShown(dialog->findChild<QWidget*>(row.second));
    }
    return steps;
}

// Expected steps of an installation with no older copy to remove. It needs one picture word for
// each step, in the order shown.
QStringList fourSteps(const QStringList& pictures)
{
    return {"Downloading package: " + pictures.at(0), "Checking package: " + pictures.at(1),
            "Moving to directory: " + pictures.at(2), "Relaunching manager: " + pictures.at(3)};
}

// Expected steps of an update, where the picture at index 2 belongs to the removal. With done,
// done, failed, none, none, fourSteps() receives done, done, none, none, and "Removing old
// package: failed" is then inserted at index 2.
QStringList fiveSteps(const QStringList& pictures)
{
    QStringList steps = fourSteps({pictures.at(0), pictures.at(1), pictures.at(3), pictures.at(4)});
    steps.insert(2, "Removing old package: " + pictures.at(2));
    return steps;
}

} // namespace

// QTest runs the private slots: initTestCase() and cleanupTestCase() once, init() and cleanup()
// around every test and every data row. The members below carry state between these slots, the
// runner and the test.
class TestPackageDownload : public QObject
{
    Q_OBJECT

    QTemporaryDir served;
    // Declared after the served folder, so it is destroyed before that folder is deleted.
    LocalHttpServer server;
    // Optional, so that init() can build a new environment for each row and cleanup() can end it
    // at a chosen moment.
    std::optional<VelmoraTestEnvironment> env;
    std::optional<QTemporaryDir> developer;
    QMetaObject::Connection listener;
    // Counts the MSG_INSTALLED_PACKAGES_CHANGED messages since init().
    int installedMessages = 0;

    // What the installation dialogs and message boxes showed.
    QList<QStringList> installations;
    // One "title: text" entry for each message box, in the order they appeared.
    QStringList boxes;
    // Answers for the coming message boxes, taken from the front. Once the list is used up, a box
    // is answered No.
    QList<int> boxAnswers;
    // Set by the close attempt that runDialog() makes in the middle of an installation.
    bool closedWhileInstalling = false;
    // Where the finished installation dialog is drawn, when set.
    QString installationPicture;

    // Without a name it gives the folder itself, with a trailing slash.
    QString official(const QString& name = QString()) const
    {
        return env->path("data/Packages_official/") + name;
    }

    QString servedPack(const QString& name) const
    {
        return served.filePath("packages/" + name);
    }

    // Writes a file beside the served one, with ".mode" added to its name, that asks for a faulty
    // answer such as "short" or "html". It has to exist before the dialog sends its request.
    bool serveMode(const QString& name, const QByteArray& mode)
    {
        return VelmoraTestEnvironment::writeFile(served.filePath(name + ".mode"), mode);
    }

    // The log lies in the served folder, which init() empties, so it holds only the requests of
    // the current row, oldest first.
    QStringList requests() const
    {
        return QString::fromUtf8(VelmoraTestEnvironment::readFile(served.filePath("requests.log")))
            .split('\n', Qt::SkipEmptyParts);
    }

    // A failing QVERIFY leaves only this helper: the test is marked as failed, but its body goes
    // on.
    void setStamp(int stamp)
    {
        QVERIFY(VelmoraTestEnvironment::writeFile(developer->filePath(KNSettingsManager::stampFileName(stamp)), ""));
    }

    // Answers the installation dialog once it has finished and the message boxes in order.
    int runDialog(QDialog* dialog)
    {
        // The installation dialog and message boxes arrive through the same runner, and the cast
        // tells them apart. Both are operated here without an event loop of their own, and the
        // caller gets the dialog's result as if a user had answered.
        if (auto* installation = qobject_cast<KNPackageDownloadPCKDialog*>(dialog)) {
            installation->show();
            auto* ok = installation->findChild<QPushButton*>("okButton");
            // Escape never closes it.
            QTest::keyClick(installation, Qt::Key_Escape);
            if (!installation->isVisible())
                qWarning("Escape closed the installation dialog");
            // Nor does the window manager while it installs.
            auto closer = connect(KNMessageManager::instance(), &KNMessageManager::messageSent, installation,
                                  [this, installation](KNMessageManager::_Message id) {
                                      // Other messages may pass during an installation; only the
                                      // change of installed packages is taken as the moment to try
                                      // closing.
                                      if (id != KNMessageManager::MSG_INSTALLED_PACKAGES_CHANGED)
                                          return;
                                      // close() is what a window manager's close button leads to.
                                      // The dialog is expected to ignore it at this point and stay
                                      // visible.
                                      installation->close();
                                      closedWhileInstalling = !installation->isVisible();
                                  });
            // Both conditions are needed, as the button counts as finished only when it is enabled
            // and reads "Ok". If the wait runs out, the steps are recorded as they stand and the
            // comparison in the test shows the difference.
            waitFor([ok] { return ok->isEnabled() && ok->text() == QLatin1String("Ok"); });
            // Disconnected before the click on Ok, so that a later message cannot trigger another
            // close attempt.
            disconnect(closer);
            // Recorded before the click below, because the labels stop being visible once the
            // dialog closes.
            installations << stepsShown(installation);
            if (!installationPicture.isEmpty() && !installation->grab().save(installationPicture))
                qWarning("cannot save %s", qPrintable(installationPicture));
            QTest::mouseClick(ok, Qt::LeftButton);
            return installation->result();
        }
        boxes << dialog->windowTitle() + ": " + dialog->findChild<QLabel*>("mainLabel")->text();
        // No is the default, so a question that a test did not expect never confirms anything.
        const int answer = boxAnswers.isEmpty() ? KNMessageBox::MB_NO : boxAnswers.takeFirst();
        // The buttons of a message box carry the number of their answer as object name. If there
        // is no such button, nothing is clicked and the dialog's current result is returned.
        if (auto* button = dialog->findChild<QPushButton*>(QString::number(answer)))
            button->click();
        return dialog->result();
    }

    // Returns without waiting for the list, so the caller can still examine the loading page.
    std::unique_ptr<KNPackageDownloadDialog> openDialog()
    {
        auto dialog = std::make_unique<KNPackageDownloadDialog>();
        dialog->show();
        return dialog;
    }

    static QTableWidget* tableOf(QDialog* dialog)
    {
        return dialog->findChild<QTableWidget*>("tableWidget");
    }

    // Page 0 holds the loading or error text and page 1 the table, so the current index tells
    // whether the list has arrived.
    static QStackedWidget* pagesOf(QDialog* dialog)
    {
        return dialog->findChild<QStackedWidget*>("stackedWidget");
    }

    // Brackets mark a button, so "[Get]" can be pressed while "In library" is plain text in the
    // cell.
    static QString statusOf(QTableWidget* table, int row)
    {
        if (auto* button = qobject_cast<QPushButton*>(table->cellWidget(row, 8)))
            return "[" + button->text() + "]";
        return table->item(row, 8)->text();
    }

    // The click runs the whole installation or removal, including its dialogs through runDialog(),
    // so its results can be checked as soon as this returns. Column 8 holds Get or Update, column
    // 9 the eraser.
    static void press(QTableWidget* table, int row, int column)
    {
        auto* button = qobject_cast<QPushButton*>(table->cellWidget(row, column));
        QVERIFY2(button, qPrintable(QStringLiteral("no button in row %1, column %2").arg(row).arg(column)));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The list dialog with the fixture list, once its table shows.
    std::unique_ptr<KNPackageDownloadDialog> listedDialog()
    {
        // Served files, stamps and installed packages have to be in place before this call. A list
        // that does not arrive only gives a warning here, and the checks of the test then fail on
        // the table.
        auto dialog = openDialog();
        if (!waitFor([&] { return pagesOf(dialog.get())->currentIndex() == 1; }))
            qWarning("the package list did not arrive");
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(served.isValid());
        // When a check fails here, QTest skips the tests instead of letting each of them wait for
        // a server that is not there.
        QVERIFY2(server.servePackages(served.path(), kServerLifeSeconds), "python3 HTTP server did not start");
    }

    void cleanupTestCase() { server.stop(); }

    void init()
    {
        env.emplace().useMainLog();
        developer.emplace();
        // Points the program at this row's developer folder, where setStamp() puts its files.
        // cleanup() removes the variable again so that it does not outlast the folder.
        qputenv("VELMORA_DEVELOPER_DIR", developer->path().toUtf8());
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/data/Ressources/Question.png"),
                            env->path("data/Ressources/Question.png")));
        // The folder is emptied rather than replaced, because the running server was started on
        // this path. This also drops the request log, the mode files and the packs of the row
        // before.
        for (const QString& entry : QDir(served.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            const QString path = served.filePath(entry);
            QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
        }
        QVERIFY(QFile::copy(fixture("packages.ini"), served.filePath("packages.ini")));
        QVERIFY(QDir().mkpath(served.filePath("packages")));

        installedMessages = 0;
        installations.clear();
        boxes.clear();
        boxAnswers.clear();
        closedWhileInstalling = false;
        // The connection is kept so that cleanup() can cut it. This object lives through all
        // tests, so otherwise every init() would add another counter and the second row would
        // count each message twice.
        listener = connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                           [this](KNMessageManager::_Message id) {
                               if (id == KNMessageManager::MSG_INSTALLED_PACKAGES_CHANGED)
                                   ++installedMessages;
                           });
        KNDialogRunner::setRunner([this](QDialog* dialog) { return runDialog(dialog); });
        // Differs from the 7 in the fixture list, so a test can tell a release that was taken over
        // from one that was kept.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_PACKAGELISTRELEASE, 5);
    }

    void cleanup()
    {
        // The runner goes first, so that nothing in the rest of the cleanup reaches runDialog().
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
        disconnect(listener);
        // The manager forgets its packages while their files still exist; the environment holding
        // them ends last.
        KNPackageManager::instance()->clear();
        qunsetenv("VELMORA_DEVELOPER_DIR");
        developer.reset();
        env.reset();
    }

    void listShowsTheServerPackages_data()
    {
        QTest::addColumn<bool>("debugStamp");
        QTest::addColumn<bool>("localList");
        QTest::newRow("served list") << false << false;
        QTest::newRow("debug packages shown") << true << false;
        QTest::newRow("developer's list") << false << true;
    }

    void listShowsTheServerPackages()
    {
        QFETCH(bool, debugStamp);
        QFETCH(bool, localList);
        // Lake is installed as version 3 while the server offers 2, and Cave as the same version
        // the server has. Together with the packages that are not installed, this covers the three
        // version colours.
        QVERIFY(packFixture("lake_v3", official("[0000000006_003]Lake.pack")));
        QVERIFY(packFixture("cave", official(kCave)));
        KNPackageManager::instance()->InitPackages();
        // A log left from an earlier list. It has to be gone as soon as the dialog is open, which
        // is checked before the table arrives.
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/temp/packages_log.ini"), "[old]\n"));
        if (debugStamp)
            setStamp(KNSettingsManager::STAMP_PACKAGELISTDEBUG);
        if (localList) {
            setStamp(KNSettingsManager::STAMP_LOCALPACKAGEINIFILE);
            QVERIFY(QDir().mkpath(developer->filePath("server")));
            // Moved rather than copied, so the server has no list to give and the table can only
            // come from the developer folder.
            QVERIFY(QFile::rename(served.filePath("packages.ini"), developer->filePath("server/packages.ini")));
        }

        auto dialog = openDialog();
        QCOMPARE(dialog->findChild<QLabel*>("label")->text(), QStringLiteral("Loading package list, please wait..."));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Package download manager"));
        QVERIFY(!QFile::exists(env->path("data/temp/packages_log.ini")));
        QTRY_COMPARE_WITH_TIMEOUT(pagesOf(dialog.get())->currentIndex(), 1, kWaitMs);

        QCOMPARE(dialog->windowTitle(), QStringLiteral("Package download manager (server list release : 7)"));
        QCOMPARE(KNSettingsManager::instance()->value(KNSettingsManager::SET_PACKAGELISTRELEASE).toInt(), 7);
        // Reads the settings file separately from the manager, which proves that the new release
        // was written to disk and not only kept in memory.
        QSettings saved(env->path("data/ini/global.ini"), QSettings::IniFormat);
        QCOMPARE(saved.value("global/2601").toInt(), 7);
        QVERIFY(!QFile::exists(env->path("data/temp/packages.ini")));
        // The server is asked exactly when the list is not local.
        QCOMPARE(requests().isEmpty(), localList);

        // Name, column 5 and its colour, S, L and their colour, status, eraser.
        struct Expected
        {
            QString name, build;
            QColor buildColour;
            QString server, local;
            QColor versionColour;
            QString status;
            bool eraser;
        };
        const QColor green(0, 255, 0), red(255, 0, 0), yellow(255, 254, 145), orange(240, 134, 80);
        // Column 5 is judged against the 122 in its header: 100 and 122 are green, 200 and also -1
        // are red, and N/A is green. Versions are yellow when nothing is installed, orange when
        // they differ, even with a newer local one as for Lake, and a softer green when equal.
        // River and Cave show "!Main pck!" because the game they belong to is not installed.
        QList<Expected> rows{{"Escape", "N/A", green, "1", "N/A", yellow, "[Get]", false},
                             {"Forest", "N/A", green, "2", "N/A", yellow, "[Get]", false},
                             {"River", "100", green, "1", "N/A", yellow, "!Main pck!", false},
                             {"Lake", "122", green, "2", "3", orange, "[Update]", true},
                             {"Mountain", "200", red, "1", "N/A", yellow, "!Version!", false},
                             {"Snow", "-1", red, "1", "N/A", yellow, "!Version!", false},
                             {"Sea", "N/A", green, "1", "N/A", yellow, "[Get]", false},
                             {"Cave", "N/A", green, "1", "1", QColor(130, 201, 114), "!Main pck!", true}};
        // The debug package appears after River, at index 3, and moves every later row down by
        // one.
        if (debugStamp)
            rows.insert(3, {"Hidden Game", "N/A", green, "1", "N/A", yellow, "[Get]", false});

        QTableWidget* table = tableOf(dialog.get());
        QCOMPARE(table->rowCount(), rows.size());
        for (int row = 0; row < rows.size(); ++row) {
            const Expected& expected = rows.at(row);
            QCOMPARE(table->item(row, 1)->text(), expected.name);
            QVERIFY(table->item(row, 1)->font().bold());
            QCOMPARE(table->item(row, 5)->text(), expected.build);
            QCOMPARE(table->item(row, 5)->background().color(), expected.buildColour);
            QCOMPARE(table->item(row, 6)->text(), expected.server);
            QCOMPARE(table->item(row, 7)->text(), expected.local);
            QCOMPARE(table->item(row, 6)->background().color(), expected.versionColour);
            QCOMPARE(table->item(row, 7)->background().color(), expected.versionColour);
            QCOMPARE(statusOf(table, row), expected.status);
            QCOMPARE(qobject_cast<QPushButton*>(table->cellWidget(row, 9)) != nullptr, expected.eraser);
            QVERIFY(!(table->item(row, 1)->flags() & Qt::ItemIsEditable));
        }
        // The Row values fit the table without the debug package. With it, Mountain moves from 4
        // to 5 and Cave from 7 to 8, while Forest and River lie above the insertion and keep
        // theirs.
        const int mountain = debugStamp ? MOUNTAIN + 1 : MOUNTAIN;
        const int cave = debugStamp ? CAVE + 1 : CAVE;
        QCOMPARE(table->item(mountain, 8)->background().color(), QColor(255, 0, 0));
        QCOMPARE(table->item(cave, 8)->background().color(), QColor(217, 161, 54));
        QCOMPARE(table->item(cave, 2)->background().color(), QColor(127, 130, 187));
        QVERIFY(!table->item(cave, 3)->icon().isNull());
        QVERIFY(!table->item(FOREST, 0)->icon().isNull());
        QVERIFY(table->item(RIVER, 0)->icon().isNull());
        QCOMPARE(table->horizontalHeaderItem(5)->text(), QStringLiteral("122"));
    }

    void failedListKeepsTheRelease_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("cause");
        QTest::newRow("not found") << "missing" << "HTTP 404";
        QTest::newRow("cut short") << "short" << "";
        QTest::newRow("past its cap") << "huge" << "larger than";
    }

    void failedListKeepsTheRelease()
    {
        QFETCH(QString, situation);
        QFETCH(QString, cause);
        if (situation == "missing")
            QVERIFY(QFile::remove(served.filePath("packages.ini")));
        else if (situation == "short")
            QVERIFY(serveMode("packages.ini", "short"));
        else {
            // The list starts with a valid release 9 and is filled up with semicolons, which begin
            // a comment in an ini file. If it were accepted despite its size, the stored release
            // would change from 5 to 9.
            QByteArray list = "[config]\nversion=9\n";
            list += QByteArray(17 * 1024 * 1024, ';');
            QVERIFY(VelmoraTestEnvironment::writeFile(served.filePath("packages.ini"), list));
        }
        // Compared at the end to show that the failed download leaves no partial file behind.
        const QStringList before = treeOf(env->appDir());

        auto dialog = openDialog();
        auto* label = dialog->findChild<QLabel*>("label");
        QTRY_VERIFY_WITH_TIMEOUT(label->text().startsWith("The package list could not be downloaded: "), kWaitMs);
        QVERIFY(label->text().contains(cause));
        // The error replaces the loading text on the same page, and the table page is never
        // opened.
        QCOMPARE(pagesOf(dialog.get())->currentIndex(), 0);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Package download manager"));
        QCOMPARE(KNSettingsManager::instance()->value(KNSettingsManager::SET_PACKAGELISTRELEASE).toInt(), 5);
        const QString log = env->mainLogText();
        QVERIFY2(log.contains("download.php?PackageList failed: ") && log.contains(cause), qPrintable(log));
        QCOMPARE(treeOf(env->appDir()), before);
    }

    void getInstallsThePackage()
    {
        QVERIFY(packFixture("forest_v2", servedPack(kForest)));
        auto dialog = listedDialog();
        QTableWidget* table = tableOf(dialog.get());
        press(table, FOREST, 8);

        QCOMPARE(installations.size(), 1);
        QCOMPARE(installations.first(), fourSteps({"done", "done", "done", "done"}));
        QVERIFY(!closedWhileInstalling);
        QCOMPARE(installedMessages, 1);
        // The brackets of the file name are percent-encoded in the query: %5B is "[" and %5D is
        // "]". The list request came earlier, so the package request is the last one.
        QCOMPARE(requests().last(), "/app_files/download.php?Package=%5B0000000001_002%5DForest.pack");
        // Compares the contents, since the right name alone would not show a damaged file.
        QCOMPARE(VelmoraTestEnvironment::readFile(official(kForest)),
                 VelmoraTestEnvironment::readFile(servedPack(kForest)));
        // The pack has to be the only entry, with no temporary or partial file beside it.
        QCOMPARE(treeOf(official()), QStringList{kForest});
        QVERIFY(!QFile::exists(env->path("data/temp/temp_package.temp")));

        // The table shows the new state: the game is in the library and its add-on can come.
        QCOMPARE(statusOf(table, FOREST), QStringLiteral("In library"));
        QCOMPARE(table->item(FOREST, 7)->text(), QStringLiteral("2"));
        QCOMPARE(statusOf(table, RIVER), QStringLiteral("[Get]"));

        KNTilePackage current;
        // Loading the game by its guid and finding a tile shows that the installed pack is usable
        // and not merely present.
        QVERIFY(KNPackageLoader().loadMainPackage("forest.game", &current));
        QVERIFY(current.tile("pine"));
    }

    void noLogStampMarksBothRequests()
    {
        // Set before the dialog opens, because the list request already has to carry the mark.
        setStamp(KNSettingsManager::STAMP_NOLOGONDOWNLOAD);
        QVERIFY(packFixture("forest_v2", servedPack(kForest)));
        auto dialog = listedDialog();
        press(tableOf(dialog.get()), FOREST, 8);
        // The whole log is compared, so this also fixes the order and rules out any additional
        // request.
        QCOMPARE(requests(), (QStringList{"/app_files/download.php?PackageList&NoLog",
                                          "/app_files/download.php?Package=%5B0000000001_002%5DForest.pack&NoLog"}));
        QCOMPARE(installations.first(), fourSteps({"done", "done", "done", "done"}));
    }

    void updateReplacesTheOldVersion_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("registeredVersion");
        QTest::addColumn<QString>("logged");
        QTest::newRow("replaced") << "pack" << fiveSteps({"done", "done", "done", "done", "done"}) << 2 << "";
        // The removal has already succeeded when the move fails, yet version 1 has to be
        // registered at its old path again and the tree unchanged. The dialog must therefore put
        // the old copy back.
        QTest::newRow("moving fails") << "in the way" << fiveSteps({"done", "done", "done", "failed", "none"}) << 1
                                      << "Moving to directory failed: ";
        // An old copy that is an unpacked folder is not removed. The update stops at that step, so
        // the new pack is never moved in beside it.
        QTest::newRow("old copy is a folder") << "folder" << fiveSteps({"done", "done", "failed", "none", "none"})
                                              << 1 << "Removing old package failed: ";
    }

    void updateReplacesTheOldVersion()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, steps);
        QFETCH(int, registeredVersion);
        QFETCH(QString, logged);
        QVERIFY(packFixture("forest_v2", servedPack(kForest)));
        QString oldCopy = official(kOldForest);
        if (situation == "folder") {
            oldCopy = env->path("data/packages/forest_v1");
            QVERIFY(copyFolder(fixture("packages/forest_v1"), oldCopy));
        } else {
            QVERIFY(packFixture("forest_v1", oldCopy));
        }
        // A folder that already has the new pack's file name blocks the move into place.
        if (situation == "in the way")
            QVERIFY(QDir().mkpath(official(kForest)));
        // Called once the old copy is in place, so that the manager registers version 1 and the
        // row offers an update.
        KNPackageManager::instance()->InitPackages();

        auto dialog = listedDialog();
        // Taken after the list has arrived, because showing it saves the release and may itself
        // add or remove files. From here on only the installation can change the tree.
        const QStringList before = treeOf(env->appDir());
        QTableWidget* table = tableOf(dialog.get());
        QCOMPARE(statusOf(table, FOREST), QStringLiteral("[Update]"));
        press(table, FOREST, 8);

        QCOMPARE(installations.first(), steps);
        const KNTilePackage* forest = KNPackageManager::instance()->packageByGuid("forest.game");
        QVERIFY(forest);
        QCOMPARE(forest->information()->serverVersion(), registeredVersion);
        if (registeredVersion == 2) {
            QVERIFY(!QFile::exists(oldCopy));
            QCOMPARE(forest->information()->packagePath(), official(kForest));
            QCOMPARE(statusOf(table, FOREST), QStringLiteral("In library"));
        } else {
            QCOMPARE(forest->information()->packagePath(), oldCopy);
            QCOMPARE(treeOf(env->appDir()), before);
            QCOMPARE(statusOf(table, FOREST), QStringLiteral("[Update]"));
            QVERIFY(env->mainLogText().contains(logged));
        }
        QVERIFY(!QFile::exists(env->path("data/temp/temp_package.temp")));
    }

    void failedInstallationChangesNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("logged");
        const QStringList download = fourSteps({"failed", "none", "none", "none"});
        const QStringList check = fourSteps({"done", "failed", "none", "none"});
        // Nothing is placed in the served folder for this row, so the server answers 404.
        QTest::newRow("not found") << "missing" << int(FOREST) << download
                                   << "Downloading package failed: the server answered HTTP 404.";
        QTest::newRow("cut short") << "short" << int(FOREST) << download << "Downloading package failed: ";
        // The page arrives completely, so the download counts as done and only the check can
        // notice that it is no package.
        QTest::newRow("html page") << "html" << int(FOREST) << check
                                   << "Checking package failed: the received file does not load as a package.";
        QTest::newRow("pack escaping its folder") << "evil" << int(FOREST) << check << "Checking package failed: ";
        // This name comes from the list itself and would lead out of the target folder. It fails
        // in the first step, before a request for it is sent.
        QTest::newRow("name escaping the folder")
            << "" << int(ESCAPE) << download
            << "Downloading package failed: refused package name \"[0000000009_001]../../x.pack\"";
        // The pack is valid and gets as far as its final place, but the relaunched manager does
        // not find the expected package. The unchanged tree shows that the moved file is taken
        // away again.
        QTest::newRow("pack names itself otherwise") << "other name" << int(FOREST)
                                                     << fourSteps({"done", "done", "done", "failed"})
                                                     << "Relaunching manager failed: ";
    }

    void failedInstallationChangesNothing()
    {
        QFETCH(QString, situation);
        QFETCH(int, row);
        QFETCH(QStringList, steps);
        QFETCH(QString, logged);
        // An installed package that has nothing to do with the failure. It has to be registered
        // still at the end, also after the manager was relaunched.
        QVERIFY(packFixture("cave", official(kCave)));
        KNPackageManager::instance()->InitPackages();
        if (situation == "short" || situation == "html") {
            QVERIFY(packFixture("forest_v2", servedPack(kForest)));
            QVERIFY(serveMode("packages/" + kForest, situation.toLatin1()));
        } else if (situation == "evil") {
            // Written by hand, because packFixture() packs files found inside a folder and so
            // gives no entry whose path leads out of it.
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            // Fixes the stream format, so that the bytes do not depend on the Qt version the test
            // is built with.
            stream.setVersion(QDataStream::Qt_6_4);
            // A version mark, one entry made of a relative path and its compressed content, then
            // the two end marks. The path starts with "..", so unpacking it as it stands would
            // write beside the target folder.
            stream << QStringLiteral("<Version 1>") << QStringLiteral("../evil") << qCompress("gotcha")
                   << QStringLiteral("<End of pre-files>") << QStringLiteral("<End of files>");
            QVERIFY(VelmoraTestEnvironment::writeFile(servedPack(kForest), bytes));
        } else if (situation == "other name") {
            // Version 1 is served under the file name of version 2, so it loads without trouble
            // and the mismatch shows only after the move.
            QVERIFY(packFixture("forest_v1", servedPack(kForest)));
        }
        auto dialog = listedDialog();
        // Taken after the list has arrived, so that the files belonging to the list do not count
        // as a change.
        const QStringList before = treeOf(env->appDir());
        QTableWidget* table = tableOf(dialog.get());
        press(table, row, 8);

        QCOMPARE(installations.first(), steps);
        QVERIFY(env->mainLogText().contains(logged));
        QCOMPARE(treeOf(env->appDir()), before);
        QCOMPARE(statusOf(table, row), QStringLiteral("[Get]"));
        QVERIFY(KNPackageManager::instance()->packageByGuid("cave.addon"));
        if (situation.isEmpty()) {
            // The refused name must not reach the server. The list request passes this check, as
            // it contains "PackageList" and not "Package=".
            for (const QString& request : requests())
                QVERIFY2(!request.contains("Package="), qPrintable(request));
        }
    }

    void eraserRemovesThePackage_data()
    {
        QTest::addColumn<bool>("packed");
        QTest::addColumn<QString>("box");
        QTest::newRow("pack") << true << "Ok: Package removed.";
        QTest::newRow("folder") << false << "Error: Impossible to delete the package.";
    }

    void eraserRemovesThePackage()
    {
        QFETCH(bool, packed);
        QFETCH(QString, box);
        const QString copy = packed ? official(kCave) : env->path("data/packages/cave");
        QVERIFY(packed ? packFixture("cave", copy) : copyFolder(fixture("packages/cave"), copy));
        KNPackageManager::instance()->InitPackages();

        auto dialog = listedDialog();
        QTableWidget* table = tableOf(dialog.get());
        // Yes answers the question, and Ok closes the box that then reports the result.
        boxAnswers = {KNMessageBox::MB_YES, KNMessageBox::MB_OK};
        press(table, CAVE, 9);

        QCOMPARE(boxes, (QStringList{"Sure ?: Do you want to remove this package?", box}));
        // The pack file is gone, whereas a package installed as a folder stays and the user gets
        // the error box.
        QCOMPARE(QFileInfo::exists(copy), !packed);
        // The message is sent once in both rows, also when nothing could be deleted.
        QCOMPARE(installedMessages, 1);
        // The row follows what is really on disk: the eraser disappears with the pack but stays
        // for the folder that is still there.
        QCOMPARE(qobject_cast<QPushButton*>(table->cellWidget(CAVE, 9)) != nullptr, !packed);
        QCOMPARE(table->item(CAVE, 7)->text(), packed ? QStringLiteral("N/A") : QStringLiteral("1"));
    }

    void eraserAskedNoKeepsThePackage()
    {
        QVERIFY(packFixture("cave", official(kCave)));
        KNPackageManager::instance()->InitPackages();
        auto dialog = listedDialog();
        boxAnswers = {KNMessageBox::MB_NO};
        press(tableOf(dialog.get()), CAVE, 9);
        // Only the question appeared; a second entry would mean that a removal was attempted and
        // its result reported.
        QCOMPARE(boxes.size(), 1);
        QVERIFY(QFile::exists(official(kCave)));
        QCOMPARE(installedMessages, 0);
    }

    void installableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("official") << kForest << true;
        QTest::newRow("no pack ending") << "[0000000001_002]Forest" << false;
        // The ending is compared with regard to case, so ".PACK" is refused.
        QTest::newRow("upper-case ending") << "[0000000001_002]Forest.PACK" << false;
        QTest::newRow("separator") << "sub/Forest.pack" << false;
        // A backslash is refused on every platform, also where it is an ordinary character in file
        // names.
        QTest::newRow("backslash") << "..\\Forest.pack" << false;
        // Two dots in a row are enough for a refusal, even with no separator beside them.
        QTest::newRow("dots") << "Forest..pack" << false;
        // Assembled with QChar(0), because a plain literal would end at the NUL. QString keeps the
        // character in the middle, so the name still ends in ".pack" and has to be refused for the
        // NUL itself.
        QTest::newRow("nul") << QString("Forest") + QChar(0) + ".pack" << false;
    }

    void installableNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QString reason;
        QCOMPARE(KNPackageDownloadPCKDialog::isInstallableName(name, &reason), accepted);
        // A reason is given exactly when the name is refused.
        QCOMPARE(reason.isEmpty(), accepted);
    }

    // Draws the list while it loads and once shown, and an update in progress; run by
    // tools/screenshot-download under a real X server.
    void screenshot()
    {
        // Without the variable the pictures go into this row's own environment, so the test also
        // runs as part of the normal suite.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        // A fixed style keeps the pictures independent of the desktop they are drawn on.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        // The old version is installed and the new one served, so pressing Forest below runs an
        // update with all five steps.
        QVERIFY(packFixture("forest_v1", official(kOldForest)));
        QVERIFY(packFixture("forest_v2", servedPack(kForest)));
        QVERIFY(packFixture("cave", official(kCave)));
        QVERIFY(packFixture("lake_v3", official("[0000000006_003]Lake.pack")));
        KNPackageManager::instance()->InitPackages();

        auto dialog = openDialog();
        // The window has to be exposed before it is drawn, and the picture is taken at once, while
        // the list is still loading.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(dialog->grab().save(folder + "/download-loading.png"));
        QTRY_COMPARE_WITH_TIMEOUT(pagesOf(dialog.get())->currentIndex(), 1, kWaitMs);
        // Gives the newly filled table time to lay itself out and paint.
        QTest::qWait(100);
        QVERIFY(dialog->grab().save(folder + "/download-list.png"));

        // Has to be set before the press, because runDialog() draws the dialog while the click is
        // still being handled.
        installationPicture = folder + "/download-installation.png";
        press(tableOf(dialog.get()), FOREST, 8);
        // The step names may be in another language here; every step ends done.
        QCOMPARE(installations.first().size(), 5);
        for (const QString& step : installations.first())
            QVERIFY2(step.endsWith(": done"), qPrintable(step));
        QVERIFY(QFile::exists(installationPicture));
        QTest::qWait(100);
        QVERIFY(dialog->grab().save(folder + "/download-list-after.png"));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below,
// where the class is already known.
QTEST_MAIN(TestPackageDownload)
#include "tst_packagedownload.moc"
