/*
 * Drives the document through opening, upgrading, reverting, creating a project and rescanning
 * packages, and checks what a user would notice: message boxes, status texts, the recent list, the
 * files on disk and the board. Before a test, init builds an environment with one installed
 * package, empties the document and puts recorders in place of the dialogs, the file chooser and
 * the message listener. The test then prepares a project file, calls the document and compares the
 * recorders with the expected row. The managers, the settings and the document are reached through
 * singletons, so the resets in init and cleanup keep one test's state out of the next. Tests that
 * start from an open project use a helper that empties the recorders after opening it.
 */
#include "../board/editorfixture.h"
#include "../packageload/packfixture.h"
#include "hangguard.h"
#include "hugenumbers.h"
#include "knfilechooser.h"
#include "knlogdisplaydialog.h"
#include "knmessagemanager.h"
#include "knnewfiledialogv2.h"
#include "knpackagemanager.h"
#include "knrecentfiles.h"
#include "knsavestate.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "kntilepackagebitmap.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "velmoratest.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

using Set = KNSettingsManager;
using Msg = KNMessageManager;

namespace {

KNSaveState* document()
{
    return KNRessourceManager::instance()->saveState();
}

void setSetting(int id, const QVariant& value)
{
    KNSettingsManager::instance()->setValue(id, value);
}

QVariant setting(int id)
{
    return KNSettingsManager::instance()->value(id);
}

// The resource manager has a package object even when no game is loaded, so the tests ask its
// config for the flag instead of testing a pointer for null.
bool placeholderPackage()
{
    return KNRessourceManager::instance()->tilePackage()->config()->isPlaceholder();
}

// Keeps the order of the list: failedOpenEmptiesTheProject relies on the file added last coming
// first.
QStringList recentPaths()
{
    QStringList paths;
    for (const KNRecentFileEntry& entry : KNRecentFiles().files(true, true))
        paths << entry.path;
    return paths;
}

// The board's items, one line each, without the size line.
QStringList boardItems()
{
    // The size is the first entry of the signature, so an empty result means a board without
    // items, whatever its size.
    return board()->signature().mid(1);
}

} // namespace

// Qt Test calls the private slots, and feeds a slot the rows of the slot with the same name plus
// _data. init and cleanup run around each row, not just around each function, so no row can build
// on what an earlier one left behind.
class TestProjectOpen : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Holds the replies to give and the record of what was shown: a test sets boxAnswer before the
    // call and reads boxTitles, boxTexts and dialogs after it. It is replaced and installed again
    // wherever the record has to start empty.
    DialogAnswers answers;
    // The path the file chooser hands back; left empty, it plays a user who cancels the chooser.
    QString chosen;
    QStringList chooserCaptions;
    // The messages the document sent, and every status text whoever sent it.
    QList<int> documentMessages;
    QStringList statusTexts;
    // Separates a failed open (1) from a cancelled or refused one (0), since openOrClear returns
    // false for both.
    int openFailures = 0;

    // The fixture copied into the test's folder, so that upgrades and saves never touch it.
    QString project(const QString& fixture, const QString& name = QString())
    {
        // Without a name the copy keeps the fixture's own. A second name lets one fixture serve as
        // two different files, such as open_plan.knv and other.knv.
        const QString path = env->path(QStringLiteral("projects/") + (name.isEmpty() ? fixture : name));
        VelmoraTestEnvironment::writeFile(
            path, VelmoraTestEnvironment::readFile(VelmoraTestEnvironment::fixturePath("projects/" + fixture)));
        return path;
    }

    // The installed game's content gains a fatal error after the rescan.
    bool damageGame() const
    {
        // Call it after InitPackages: the manager has already listed script_game and still offers
        // it, so the duplicate guid in the replaced content file comes to light only when the
        // package is loaded.
        return VelmoraTestEnvironment::writeFile(
            env->path("data/packages/script_game/content_1.ini"),
            VelmoraTestEnvironment::readFile(
                VelmoraTestEnvironment::fixturePath("packages/broken_palette_duplicate/content_1.ini")));
    }

    // A project opened as the Open command does; its messages are forgotten.
    bool openTitled(const QString& path)
    {
        const bool opened = document()->openOrClear(path, 15, false);
        // Emptied after the open, so that later comparisons see just the step under test.
        // openFailures is not set back here; init does that.
        documentMessages.clear();
        statusTexts.clear();
        answers = DialogAnswers();
        answers.install();
        return opened;
    }

private Q_SLOTS:
    // The order matters: the environment must exist before a path is asked of it, and the package
    // must lie in its folder before InitPackages looks for packages. The message listener is
    // connected last, so nothing the resets send gets recorded.
    void init()
    {
        env.emplace();
        // Tests read the main log back from the environment, as data/logs/main.txt or through
        // mainLogText.
        env->useMainLog();
        QVERIFY(PackFixture::copyPackage("script_game", env->path("data/packages/script_game")));
        QVERIFY(KNPackageManager::instance()->InitPackages());
        KNRessourceManager::instance()->resetProject();
        KNRessourceManager::instance()->resetPackage();
        document()->reset();
        document()->takeSnapshot();
        // Starts from a value that no test expects, so reading 6 after an open proves that the
        // open stored the file's version.
        setSetting(Set::SET_PROJECTFILEVERSION, -1);
        setSetting(Set::SET_SD_RECENTREMOVEINVALID, 0);
        KNRecentFiles().write({});
        answers = DialogAnswers();
        answers.install();
        chosen.clear();
        chooserCaptions.clear();
        // The lambda reads the member when the chooser is called, not now, so a test can still set
        // the path after init.
        KNFileChooser::setChooser([this](KNFileChooser::Kind, const QString& caption, const QString&, const QString&) {
            chooserCaptions << caption;
            return chosen;
        });
        documentMessages.clear();
        statusTexts.clear();
        openFailures = 0;
        connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                [this](Msg::_Message code, const QVariant& value) {
                    // The signal carries messages of all senders, so the document's own are picked
                    // out by comparing the sender. Counting the others too would upset the exact
                    // sequence that openLoadsTheProject compares.
                    if (KNMessageManager::instance()->sender() == document())
                        documentMessages << code;
                    if (code == Msg::MSG_STATUS_TEXT)
                        statusTexts << value.toString();
                    if (code == Msg::MSG_PROJECT_OPEN_FAILED)
                        ++openFailures;
                });
    }

    // Runs after a failed comparison as well, so a broken test does not spoil the next one. The
    // environment goes last, once the document, the resources and the packages that came from its
    // folder have been let go.
    void cleanup()
    {
        // The test object lives through all rows. Without this, each init would add one more
        // connection, and from the second row on every message would be recorded twice.
        disconnect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, nullptr);
        KNDialogRunner::setRunner({});
        KNFileChooser::setChooser({});
        document()->reset();
        KNRessourceManager::instance()->resetProject();
        KNPackageManager::instance()->clear();
        env.reset();
    }

    // The Open command's flags: the file becomes the document's, joins the recent list and
    // the document says what it does in order.
    void openLoadsTheProject()
    {
        const QString file = project("open_plan.knv");
        QVERIFY(document()->openOrClear(file, 15, false));
        QCOMPARE(document()->fileName(), file);
        QCOMPARE(recentPaths(), QStringList{file});
        QCOMPARE(board()->size(), QSize(8, 6));
        QCOMPARE(boardItems().size(), 3);
        QVERIFY(!placeholderPackage());
        QVERIFY(!document()->isModified());
        QCOMPARE(setting(Set::SET_PROJECTFILEVERSION).toInt(), 6);
        // The folder of the opened file is stored, not the path of the file itself.
        QCOMPARE(setting(Set::SET_LASTPROJECTDIR).toString(), env->path("projects"));
        QCOMPARE(statusTexts, QStringList{"File opened"});
        QVERIFY(answers.boxTitles.isEmpty());
        // Compared as a whole list, so an extra, missing or reordered message fails the test.
        // MSG_RECENT_FILES_CHANGED is expected twice, and MSG_PROJECT_OPENED last, when the file
        // name and the recent list have already been announced.
        QCOMPARE(documentMessages,
                 (QList<int>{Msg::MSG_PROJECT_LOADING, Msg::MSG_BOARD_ZOOM_CHANGED, Msg::MSG_REPORT_ZOOM_CHANGED,
                             Msg::MSG_CLEAR_CURRENT_TILE, Msg::MSG_LEVEL_LOCKS_CHANGED, Msg::MSG_LEVEL_VISIBILITY_CHANGED,
                             Msg::MSG_RECENT_FILES_CHANGED, Msg::MSG_STATUS_TEXT, Msg::MSG_FILE_NAME_CHANGED,
                             Msg::MSG_RECENT_FILES_CHANGED, Msg::MSG_PROJECT_OPENED}));
        // The recent list reached global.ini.
        QVERIFY(VelmoraTestEnvironment::readFile(env->path("data/ini/global.ini")).contains("open_plan.knv"));
    }

    void aTextOfHugeNumbersOpens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bounded");
        // One row for each shape: its markup goes into the project, and its bounded text is what
        // the log must contain after the open.
        for (const HugeNumber& shape : hugeNumbers())
            QTest::newRow(qPrintable(shape.name)) << shape.html << shape.bounded;
    }

    // A project that places a text whose markup holds numbers past a page opens at once, as
    // from the recent list, its text drawn within the picture caps; the log says what was
    // bounded.
    void aTextOfHugeNumbersOpens()
    {
        QFETCH(QString, text);
        QFETCH(QString, bounded);
        const QString file = project("open_plan.knv", "huge_numbers.knv");
        {
            // The block ends before the open because QSettings may hold its changes back until it
            // is destroyed; opened earlier, the file could still lack the two lines.
            QSettings written(file, QSettings::IniFormat);
            written.setValue("Board/ln4", QStringList{"prepare_text", "text", encodeScriptText(text)});
            // Only the placing line adds an item to the board: the 3 items of the fixture become
            // the 4 checked below. The line before it just prepares the text.
            written.setValue("Board/ln5", QStringList{"place_text", "TEXT_TILE", "", "300", "200", "0", "1"});
        }
        {
            // The guard lives as long as this block, so it watches the open alone and not the
            // checks after it.
            const HangGuard guard(QStringLiteral("opening the project"));
            QVERIFY(document()->openOrClear(file, KNSaveState::OPEN_ADD_RECENT | KNSaveState::OPEN_SET_FILE_NAME, false));
        }
        const QList<KNTilePackageTile*> texts = KNRessourceManager::instance()->textItemDatabase()->placedTextTiles();
        QCOMPARE(texts.size(), 1);
        const KNTextItem* item = KNRessourceManager::instance()->textItemDatabase()->textItem(texts.first());
        // The bounding must not touch the stored text: the item still holds the markup exactly as
        // the project gave it, and just the drawing is limited.
        QCOMPARE(item->text(), text);
        const QPixmap* picture = item->bitmap()->pixmap();
        QVERIFY(picture && picture->width() > 0 && picture->height() > 0);
        QCOMPARE(boardItems().size(), 4);
        const QString log = env->mainLogText();
        QVERIFY2(log.contains(QStringLiteral("A text item of the board: the text's markup holds numbers past what a page can hold")),
                 qPrintable(log));
        QVERIFY2(log.contains(bounded), qPrintable(log));
    }

    // Without flag 2 the document keeps its name (rebuilds); an empty path asks for a file.
    void openFlags()
    {
        const QString file = project("open_plan.knv");
        document()->setFileName(env->path("kept.knv"));
        // With no flags set the project is loaded, but neither the document's name nor the recent
        // list changes.
        QVERIFY(document()->openOrClear(file, 0, true));
        QCOMPARE(document()->fileName(), env->path("kept.knv"));
        QVERIFY(recentPaths().isEmpty());

        chosen = file;
        // The chooser's answer takes the place of the empty path and then becomes the document's
        // name, just like a path that was passed in.
        QVERIFY(document()->openOrClear(QString(), 15, false));
        QCOMPARE(chooserCaptions, QStringList{"Open projet"});
        QCOMPARE(document()->fileName(), file);
    }

    // A file without a version is copied aside to the next free number, converted and opened.
    void olderFileIsUpgradedFirst()
    {
        const QString file = project("version1.knv", "plan.knv");
        // Read before the open, because the conversion rewrites the file in place and the backup
        // is to match these bytes.
        const QByteArray original = VelmoraTestEnvironment::readFile(file);
        setSetting(Set::SET_SD_FILEBACKEDUP, int(KNMessageBox::MB_OK_DONT_ASK));
        QVERIFY(document()->openOrClear(file, 15, false));
        QCOMPARE(answers.boxTitles, QStringList{"File backed-up and upgraded!"});
        // The backup's name is the whole file name plus the number: plan.knv gives
        // plan.knv.bck_00001.knv.
        QCOMPARE(VelmoraTestEnvironment::readFile(file + ".bck_00001.knv"), original);
        QCOMPARE(board()->size(), QSize(5, 4));
        QCOMPARE(boardItems().size(), 1);
        // Without a version key the file still reads as version 1: every open converts it again.
        QCOMPARE(readProjectFileVersion(file), 1);

        // The second open finds number 00001 taken and uses 00002. That copy holds the file as the
        // first conversion left it, while 00001 must keep the original bytes and not be
        // overwritten.
        const QByteArray converted = VelmoraTestEnvironment::readFile(file);
        QVERIFY(document()->openOrClear(file, 15, false));
        QCOMPARE(VelmoraTestEnvironment::readFile(file + ".bck_00002.knv"), converted);
        QCOMPARE(VelmoraTestEnvironment::readFile(file + ".bck_00001.knv"), original);
    }

    // Every failure after the package was dropped: boxes, the offer to drop a listed file,
    // the status text, then an empty, untitled project and MSG_PROJECT_OPEN_FAILED.
    void failedOpenEmptiesTheProject_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("status");
        QTest::newRow("script load") << "broken_package.knv"
                                     << QStringList{"Error while loading save file.", "Remove ?"}
                                     << "Error while loading file.";
        // Not the name of a fixture but a key the test looks for: it then copies a sound project
        // and breaks the installed package instead. The load gets further than in the row above,
        // hence the other status text.
        QTest::newRow("script execution") << "damaged package"
                                          << QStringList{"Error while loading save file.", "Remove ?"}
                                          << "Error while loading file (script error).";
    }

    void failedOpenEmptiesTheProject()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, boxes);
        QFETCH(QString, status);
        const QString titled = project("open_plan.knv");
        // Opened first so that there is a name, a board and a package to lose; starting from an
        // empty document, the checks below would pass without anything being emptied.
        QVERIFY(openTitled(titled));
        QString file;
        if (fixture == "damaged package") {
            // Installed, but its content is gone by the time the script loads it.
            file = project("open_plan.knv", "other.knv");
            // Not earlier, because the project opened above needs the intact package.
            QVERIFY(damageGame());
        } else {
            file = project(fixture);
        }
        // The offer to remove a file is made only for a listed one, so the file has to be in the
        // list for the second box to appear. The answer No then leaves it there, which the last
        // check confirms.
        document()->addRecentFile(file);
        answers.boxAnswer = KNMessageBox::MB_NO;

        QVERIFY(!document()->openOrClear(file, 15, false));
        QCOMPARE(answers.boxTitles, boxes);
        QCOMPARE(statusTexts, status.isEmpty() ? QStringList() : QStringList{status});
        QCOMPARE(openFailures, 1);
        QVERIFY(!documentMessages.contains(Msg::MSG_PROJECT_OPENED));
        // The failure must be the document's last message, so nothing else may follow it once the
        // project has been emptied.
        QCOMPARE(documentMessages.last(), int(Msg::MSG_PROJECT_OPEN_FAILED));
        QVERIFY(placeholderPackage());
        QVERIFY(boardItems().isEmpty());
        // A later save must ask for a name rather than overwrite the previous project.
        QCOMPARE(document()->fileName(true), QStringLiteral("Not a file."));
        QVERIFY(!document()->isModified());
        QCOMPARE(recentPaths().first(), file);
    }

    // A file that is missing, or that is no project file, is turned down before the open
    // project is dropped: nothing is converted, backed up or written, the user is told why
    // and may drop the file from the recent list. So is a project whose board size makes no
    // board, in any version: its load would refuse it after the conversion.
    void fileThatIsNoProjectIsLeftAlone_data()
    {
        // The kind says how the test makes the file. The content matters for "written" alone; the
        // other rows leave it empty.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QString unreadable = "The file is invalid or corrupted.\nIt cannot be read as a project file; it was "
                                   "left as it is.";
        const QString corrupted = "The file is invalid or corrupted.\n";
        const QString notTwoNumbers = corrupted + "The board size must be two numbers, a width and a height.";
        QTest::newRow("deleted") << "deleted" << QByteArray() << "The file was not found.";
        QTest::newRow("garbage") << "garbage" << QByteArray() << unreadable;
        QTest::newRow("truncated") << "truncated" << QByteArray() << unreadable;
        QTest::newRow("empty") << "empty" << QByteArray() << unreadable;
        QTest::newRow("folder") << "folder" << QByteArray() << unreadable;
        QTest::newRow("old version without board")
            << "written" << QByteArray("[Global]\nlast_save=07/22/2015 08:00\n") << unreadable;
        // A guid alone does not make a project: without its board size the file is neither
        // copied aside nor converted.
        QTest::newRow("version 1, guid but no board")
            << "written" << QByteArray("[Save]\nguid=OLDEST_1\npackage_guid=script_game\nln1=place, oak, , 0, 0, 0\n")
            << unreadable;
        QTest::newRow("version 2, guid but no board")
            << "written"
            << QByteArray("[Global]\nguid=OLDER_2\nsave_file_version=2\n\n[Packages]\npackage_guid=script_game\n\n"
                          "[Board]\nln1=place, oak, , 1, 1, 0\n")
            << unreadable;
        QTest::newRow("version 6, guid but no board")
            << "written" << QByteArray("[Global]\nguid=PLAN\nsave_file_version=6\n\n[Packages]\npackage_guid=script_game\n")
            << unreadable;
        // An empty board size is not the same as a missing one: with the key present the file
        // counts as a project, so the reason speaks of the two numbers and not of an unreadable
        // file.
        QTest::newRow("version 1, empty board")
            << "written"
            << QByteArray("[Save]\nguid=OLDEST_1\nboard_size=\npackage_guid=script_game\nln1=place, oak, , 0, 0, 0\n")
            << notTwoNumbers;
        QTest::newRow("version 2, empty board")
            << "written"
            << QByteArray("[Global]\nguid=OLDER_2\nsave_file_version=2\n\n[Board_configuration]\nboard_size=\n\n"
                          "[Packages]\npackage_guid=script_game\n\n[Board]\nln1=place, oak, , 1, 1, 0\n")
            << notTwoNumbers;
        // One entry where two are needed. The key is written with capitals here and must still be
        // found, otherwise the reason would be the one for a file without a board.
        QTest::newRow("version 5, one number")
            << "written"
            << QByteArray("[Global]\nguid=OLDER_5\nsave_file_version=5\n\n[Board_configuration]\nBoard_Size=12\n\n"
                          "[Packages]\npackage_guid=script_game\n")
            << notTwoNumbers;
        // There are two entries, so the count is right, but neither word is a number. Both sides
        // read as 0, and the refusal comes from the lower limit: 0 x 0 is less than 2 x 2.
        QTest::newRow("version 1, sides that are no numbers")
            << "written" << QByteArray("[Save]\nguid=OLDEST_1\nboard_size=wide, high\npackage_guid=script_game\n")
            << corrupted + "The board is 0 x 0 cells; it must be at least 2 x 2.";
        // The load reads a board size in any of the groups: a good one does not hide a bad one.
        QTest::newRow("version 2, a good board and an empty one")
            << "written"
            << QByteArray("[Global]\nguid=OLDER_2\nsave_file_version=2\nboard_size=\n\n[Board_configuration]\n"
                          "board_size=4, 4\n\n[Packages]\npackage_guid=script_game\n")
            << notTwoNumbers;
        QTest::newRow("version 6, empty board")
            << "written"
            << QByteArray("[Global]\nguid=PLAN\nsave_file_version=6\n\n[Board_configuration]\nboard_size=\n\n"
                          "[Packages]\npackage_guid=script_game\n")
            << notTwoNumbers;
        // Everything but the board size is sound and the package is installed, so these rows can
        // fail for the board size alone.
        const auto version6 = [](const QByteArray& board) {
            return "[Global]\nguid=GAME\nsave_file_version=6\n\n[Board_configuration]\nboard_size=" + board
                + "\n\n[Packages]\npackage_guid=script_game\n";
        };
        // The largest value of a signed 32-bit int still reads as a number, but width times height
        // would overflow. The sides themselves have to be held against the limit of 999.
        QTest::newRow("board far too large")
            << "written" << version6("2147483647, 2147483647")
            << corrupted + "The board is 2147483647 x 2147483647 cells; it can be at most 999 x 999.";
        // Each side is checked by itself: 40 is within the limits, but the width of 1 is below 2.
        QTest::newRow("board too small") << "written" << version6("1, 40")
                                         << corrupted + "The board is 1 x 40 cells; it must be at least 2 x 2.";
        // Exactly two numbers are asked for; a third is not quietly dropped to leave 6 x 5.
        QTest::newRow("board of three numbers") << "written" << version6("6, 5, 4") << notTwoNumbers;
    }

    void fileThatIsNoProjectIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString titled = project("open_plan.knv");
        QVERIFY(openTitled(titled));
        const QStringList items = boardItems();
        const QString file = env->path("projects/bad.knv");
        const QByteArray whole = VelmoraTestEnvironment::readFile(titled);
        // The garbage is passed with its length because it contains zero bytes, where a plain C
        // string would end. The truncated file stops after the first two letters of "guid", so
        // that key is never complete. "deleted" has no branch: the file is simply not created.
        if (kind == "garbage")
            QVERIFY(VelmoraTestEnvironment::writeFile(file, QByteArray("\x89PNG\r\n\x1a\n\0\0\xff\xfe[[=\n\x01", 16)));
        else if (kind == "truncated")
            QVERIFY(VelmoraTestEnvironment::writeFile(file, whole.left(whole.indexOf("guid") + 2)));
        else if (kind == "empty")
            QVERIFY(VelmoraTestEnvironment::writeFile(file, QByteArray()));
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(file));
        else if (kind == "written")
            QVERIFY(VelmoraTestEnvironment::writeFile(file, content));
        const QByteArray before = kind == "folder" || kind == "deleted" ? QByteArray() : VelmoraTestEnvironment::readFile(file);
        // Listed and answered with Yes, so the offer appears and the file must be gone from the
        // list afterwards.
        document()->addRecentFile(file);
        answers.boxAnswer = KNMessageBox::MB_YES;

        QVERIFY(!document()->openOrClear(file, 15, false));

        QCOMPARE(answers.boxTitles, (QStringList{"Error while loading save file.", "Remove ?"}));
        QCOMPARE(answers.boxTexts.first(), reason + "\n" + QDir::toNativeSeparators(file));
        QVERIFY(!recentPaths().contains(file));
        // Neither converted nor copied aside.
        QCOMPARE(QFileInfo::exists(file), kind != "deleted");
        if (kind != "folder" && kind != "deleted")
            QCOMPARE(VelmoraTestEnvironment::readFile(file), before);
        // A backup has ".bck_" in its name, as in plan.knv.bck_00001.knv, so an empty listing
        // shows that none was made.
        QVERIFY(QDir(env->path("projects")).entryList({"*.bck_*"}).isEmpty());
        // The open project stays as it was.
        QCOMPARE(openFailures, 0);
        // Unlike in failedOpenEmptiesTheProject, the refusal comes before anything is dropped:
        // name, items, package and file version must still be those of the first project.
        QCOMPARE(document()->fileName(), titled);
        QCOMPARE(boardItems(), items);
        QVERIFY(!placeholderPackage());
        QCOMPARE(setting(Set::SET_PROJECTFILEVERSION).toInt(), 6);
        // If the open put up a wait cursor, it must be taken back when the file is refused, or it
        // would stay for the whole application.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A package that is not installed is named as the file names it (its guid only when the
    // file gives no name), and a package whose load is refused is named with the first error
    // of the log, offering the log.
    void failingPackageIsNamed_data()
    {
        QTest::addColumn<QByteArray>("board");
        QTest::addColumn<QByteArray>("packages");
        QTest::addColumn<int>("answer");
        // The %1 is filled with the path of the project, known only once the test has its folder.
        // The text for a refused package has no %1 and passes through unchanged.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("dialogs");
        const QString corrupted = "The file is invalid or corrupted.\n";
        const QString refused = "Error while executing script.\nThe package \"Refused Chain\" could not be loaded.\n"
                                "Tile \"oak\" : the chain total is negative!\n\nDisplay the log?";
        QTest::newRow("not installed, no name") << QByteArray("4, 4") << QByteArray("package_guid=not_installed\n")
                                                << int(KNMessageBox::MB_NO)
                                                << corrupted + "The package \"not_installed\" it needs is not installed.\n%1"
                                                << QStringList();
        QTest::newRow("not installed, named by the file")
            << QByteArray("4, 4") << QByteArray("package=Lost Castle.pack\npackage_guid=LOSTCASTLE2015\n")
            << int(KNMessageBox::MB_NO) << corrupted + "The package \"Lost Castle.pack\" it needs is not installed.\n%1"
            << QStringList();
        // The main package is installed, so the add-on is what stops the load. Its name and guid
        // belong together by their number, 1 here, although one key is in capitals and the other
        // is not.
        QTest::newRow("add-on not installed, named by the file")
            << QByteArray("4, 4")
            << QByteArray("package=script_game\npackage_guid=script_game\nADD_PACKAGE_1=Towers\nadd_package_guid_1=TOWERS01\n")
            << int(KNMessageBox::MB_NO) << corrupted + "The package \"Towers\" it needs is not installed.\n%1"
            << QStringList();
        QTest::newRow("refused, log not wanted") << QByteArray("4, 4") << QByteArray("package_guid=refused_chain\n")
                                                 << int(KNMessageBox::MB_NO) << refused << QStringList();
        // The same box as in the row above; the answer decides only whether the log dialog opens
        // after it.
        QTest::newRow("refused, log wanted") << QByteArray("4, 4") << QByteArray("package_guid=refused_chain\n")
                                             << int(KNMessageBox::MB_YES) << refused << QStringList{"KNLogDisplayDialog"};
    }

    void failingPackageIsNamed()
    {
        QFETCH(QByteArray, board);
        QFETCH(QByteArray, packages);
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(QStringList, dialogs);
        // init installs script_game alone, so this package is added here, and the second
        // InitPackages makes the manager list it.
        QVERIFY(PackFixture::copyPackage("refused_chain", env->path("data/packages/refused_chain")));
        QVERIFY(KNPackageManager::instance()->InitPackages());
        const QString file = env->path("projects/game.knv");
        QVERIFY(VelmoraTestEnvironment::writeFile(file, "[Global]\nguid=GAME\nsave_file_version=6\n\n"
                                                        "[Board_configuration]\nboard_size=" + board + "\n\n"
                                                        "[Packages]\n" + packages));
        answers.boxAnswer = answer;

        QVERIFY(!document()->openOrClear(file, 15, false));

        QCOMPARE(answers.boxTitles.first(), QStringLiteral("Error while loading save file."));
        QCOMPARE(answers.boxTexts.first(), text.arg(QDir::toNativeSeparators(file)));
        QCOMPARE(answers.dialogs, dialogs);
        QCOMPARE(openFailures, 1);
        QVERIFY(placeholderPackage());
        // Only a package that is installed gets as far as the check of its chains, so the rows
        // with missing packages leave nothing of this kind to look for.
        if (packages.contains("refused_chain"))
            QVERIFY(VelmoraTestEnvironment::readFile(env->path("data/logs/main.txt")).contains("Error when checking chains."));
    }

    // "Yes" on the offer drops the file from the recent list; an unlisted file is not offered.
    void offerRemoveRecentFile_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("stays");
        // The answer is Yes although no box is expected: were one shown by mistake, its text would
        // be recorded and the empty list would not match.
        QTest::newRow("unlisted") << false << int(KNMessageBox::MB_YES) << QString() << QStringList() << false;
        QTest::newRow("No") << true << int(KNMessageBox::MB_NO) << QString()
                            << QStringList{"Remove the file from the recent projects list ?"} << true;
        // A reason takes the place of the standard question instead of being added to it.
        QTest::newRow("Yes with a reason") << true << int(KNMessageBox::MB_YES) << "The file is gone."
                                           << QStringList{"The file is gone."} << false;
    }

    void offerRemoveRecentFile()
    {
        QFETCH(bool, listed);
        QFETCH(int, answer);
        QFETCH(QString, reason);
        QFETCH(QStringList, texts);
        QFETCH(bool, stays);
        const QString file = env->path("gone.knv");
        // A second entry that must survive in each row, to show that just the named file is
        // removed and not the whole list.
        document()->addRecentFile(env->path("other.knv"));
        if (listed)
            document()->addRecentFile(file);
        // Forgets what adding the files sent, so that a change message found below can only come
        // from the offer.
        documentMessages.clear();
        answers.boxAnswer = answer;
        document()->offerRemoveRecentFile(file, reason);
        QCOMPARE(answers.boxTexts, texts);
        QCOMPARE(recentPaths().contains(file), stays);
        QVERIFY(recentPaths().contains(env->path("other.knv")));
        // The list on disk follows at once, not only when the program closes.
        const QString stored = VelmoraTestEnvironment::readFile(env->path("data/ini/global.ini"));
        QCOMPARE(stored.contains(file), stays);
        QVERIFY(stored.contains(env->path("other.knv")));
        // Sent only if something was removed. In the unlisted row the file is absent too, but it
        // never was in the list, so no message is due.
        QCOMPARE(documentMessages.contains(Msg::MSG_RECENT_FILES_CHANGED), listed && !stays);
    }

    // A cancelled open changes nothing and is no failure.
    void cancelledOpenKeepsTheProject_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QStringList>("boxes");
        // The two ways to back out: saying No to losing the changes, or, with nothing to lose and
        // therefore no question, leaving the chooser empty.
        QTest::newRow("modified, No") << true << QStringList{"Load another project?"};
        QTest::newRow("no file chosen") << false << QStringList();
    }

    void cancelledOpenKeepsTheProject()
    {
        QFETCH(bool, modified);
        QFETCH(QStringList, boxes);
        const QString file = project("open_plan.knv");
        QVERIFY(openTitled(file));
        if (modified)
            QVERIFY(board()->setSize(QSize(9, 9)));
        // Taken after the resize, so the unsaved size of 9 x 9 has to survive the cancelled open
        // too.
        const QStringList before = board()->signature();
        answers.boxAnswer = KNMessageBox::MB_NO;
        QVERIFY(!document()->openOrClear(modified ? project("open_plan.knv", "second.knv") : QString(), 15, false));
        QCOMPARE(answers.boxTitles, boxes);
        QCOMPARE(board()->signature(), before);
        QCOMPARE(document()->fileName(), file);
        QCOMPARE(setting(Set::SET_PROJECTFILEVERSION).toInt(), 6);
        QVERIFY(!placeholderPackage());
        QCOMPARE(openFailures, 0);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Revert: nothing without a file; asks only when modified; Yes reloads the saved state.
    void revert()
    {
        // Neither a reload nor a question makes sense without a file name, so the call just
        // returns false.
        QVERIFY(!document()->revert());
        QVERIFY(answers.boxTitles.isEmpty());

        const QString file = project("open_plan.knv");
        QVERIFY(openTitled(file));
        // The state to come back to, taken before the resize; comparing with it at the end shows
        // that the file was really read again.
        const QStringList saved = board()->signature();
        QVERIFY(board()->setSize(QSize(9, 9)));
        answers.boxAnswer = KNMessageBox::MB_NO;
        QVERIFY(!document()->revert());
        QCOMPARE(answers.boxTitles, QStringList{"Revert to last saved version."});
        // No must keep the changes, so the project still counts as modified; the second try with
        // Yes depends on that to be asked again.
        QVERIFY(document()->isModified());

        answers.boxAnswer = KNMessageBox::MB_YES;
        QVERIFY(document()->revert());
        QCOMPARE(board()->signature(), saved);
        QCOMPARE(document()->fileName(), file);
        QVERIFY(!document()->isModified());
    }

    // A new project opens the dialog's file untitled; a failed open answers false and says
    // that the game could not be loaded, naming it with the log's first error: the file is
    // the dialog's own, not a save of the user's.
    void newProject_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("cancelled") << false << false << false << QStringList();
        QTest::newRow("opened") << true << false << true << QStringList();
        // The expected boxes are flattened to title, text, title, text. The adjacent literals join
        // into one text, so this row stands for a single box.
        QTest::newRow("failed open") << true << true << false
                                     << QStringList{"The new project could not be created.",
                                                    "The game \"Script Game\" could not be loaded.\n"
                                                    "GUID (\"red\") is already used. The GUID MUST BE unique.\n\n"
                                                    "Display the log?"};
    }

    void newProject()
    {
        QFETCH(bool, accept);
        QFETCH(bool, damaged);
        QFETCH(bool, result);
        QFETCH(QStringList, boxes);
        // Plays the user in the new-project dialog and turns away any other one, here the log
        // display. It refers to the row's local variables, so it must not be called after this
        // function returns.
        answers.otherDialog = [&](QDialog* dialog) {
            auto* newFile = qobject_cast<KNNewFileDialogV2*>(dialog);
            if (!newFile || !accept)
                return int(QDialog::Rejected);
            if (!newFile->buildNewProject(KNPackageManager::instance()->packageByGuid("script_game"), QSize(7, 5), false))
                return int(QDialog::Rejected);
            // The damage comes after the project file was built, because building needs the sound
            // package; just the open that follows the dialog is to fail.
            if (damaged)
                damageGame();
            return int(QDialog::Accepted);
        };
        answers.boxAnswer = KNMessageBox::MB_YES;
        // Gives the document a name to lose: without it, a cancelled dialog and an accepted one
        // would both end untitled and could not be told apart.
        document()->setFileName(env->path("earlier.knv"));
        QCOMPARE(document()->newProject(), result);
        // The game that could not be loaded offers the log, which Yes opens.
        QCOMPARE(answers.dialogs, damaged ? QStringList({"KNNewFileDialogV2", "KNLogDisplayDialog"})
                                          : QStringList{"KNNewFileDialogV2"});
        // A cancelled dialog leaves the document alone; otherwise the project is untitled.
        QCOMPARE(document()->hasFileName(), !accept);
        // The size of 7 x 5 may appear only when the open succeeded, so the check also fails if a
        // cancelled or failed run leaves such a board.
        QCOMPARE(board()->size() == QSize(7, 5), result);
        QCOMPARE(openFailures, damaged ? 1 : 0);
        QStringList shown;
        for (int i = 0; i < answers.boxTitles.size(); ++i)
            shown << answers.boxTitles.at(i) << answers.boxTexts.at(i);
        QCOMPARE(shown, boxes);
    }

    // The rescan closes the project first; a refused close keeps everything.
    void reloadPackageManager_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("closed");
        QTest::newRow("No") << int(KNMessageBox::MB_NO) << QStringList{"Reload the Package Manager?"} << false;
        QTest::newRow("Yes") << int(KNMessageBox::MB_YES)
                             << QStringList{"Reload the Package Manager?", "Clear content ?"} << true;
    }

    void reloadPackageManager()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(bool, closed);
        const QString file = project("open_plan.knv");
        QVERIFY(openTitled(file));
        // Copied after the scan in init, so the manager can know this package only if the rescan
        // really ran.
        QVERIFY(PackFixture::copyPackage("square_game", env->path("data/packages/square_game")));
        answers.boxAnswer = answer;
        document()->reloadPackageManager();
        QCOMPARE(answers.boxTitles, boxes);
        QCOMPARE(document()->hasFileName(), !closed);
        // A refused close must also stop the rescan: with No the new package stays unknown and the
        // project keeps its name.
        QCOMPARE(KNPackageManager::instance()->packageByGuid("square_game") != nullptr, closed);
        QVERIFY(answers.dialogs.isEmpty());
    }
};

// Supplies main() with the application object that pixmaps and the override cursor need. The moc
// output is included after it because a class with Q_OBJECT is defined in a .cpp file here.
QTEST_MAIN(TestProjectOpen)
#include "tst_projectopen.moc"
