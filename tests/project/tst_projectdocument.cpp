/*
 * Checks how the project document is saved, backed up, closed and replaced by a new project. The
 * tests work on the program's shared save state, board and settings, so init() brings these to a
 * known start and cleanup() empties them again. Dialogs and the file chooser are answered from the
 * fixture's fields, and the boxes and status messages that come up are gathered there for
 * comparison. A typical test places a road so that the document differs from its snapshot, acts on
 * it, then compares files, settings and messages.
 */
#include "../board/boardfixture.h"
#include "../board/editorfixture.h"
#include "knfilechooser.h"
#include "knmessagemanager.h"
#include "knrecentfiles.h"
#include "knsavestate.h"
#include "knscript.h"
#include "velmoratest.h"

#include <QFile>
#include <QScopeGuard>
#include <QtTest>

using namespace BoardFixture;
using Set = KNSettingsManager;

namespace {

KNSaveState* document()
{
    return KNRessourceManager::instance()->saveState();
}

} // namespace

class TestProjectDocument : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    DialogAnswers answers;
    // Returned by the file chooser set in init(), so a test has to fill it before it calls
    // saveAs().
    QString chosen;
    QStringList statusTexts;

    // A failed QVERIFY here returns from this helper only: the test is marked as failed, but the
    // calling function runs on.
    void placeRoad(int col, int row)
    {
        QVERIFY(board()->placeTile(KNRessourceManager::instance()->tilePackage()->tile(QStringLiteral("road")),
                                   centreOf(col, row), 1));
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        resetCurrentProject();
        addTile({QStringLiteral("road")});
        QVERIFY(board()->setSize(QSize(6, 6)));
        // With 0 no answer is remembered and the backup box appears; olderFileIsBackedUp() sets
        // another value to skip it.
        setSetting(Set::SET_SD_FILEBACKEDUP, 0);
        // At the current version a save makes no backup, so only the test that lowers this number
        // meets one.
        setSetting(Set::SET_PROJECTFILEVERSION, KNSaveState::saveFileVersion());
        // Taken after the board has its size, so that a road placed later is a difference from the
        // snapshot and the document counts as modified.
        document()->takeSnapshot();
        answers = DialogAnswers();
        answers.install();
        KNFileChooser::setChooser([this](KNFileChooser::Kind, const QString&, const QString&, const QString&) { return chosen; });
        statusTexts.clear();
        connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                [this](KNMessageManager::_Message code, const QVariant& value) {
                    if (code == KNMessageManager::MSG_STATUS_TEXT)
                        statusTexts << value.toString();
                });
    }

    void cleanup()
    {
        // The same test object receives the messages in every test. Without this, the next init()
        // would connect a second time and each status text would be listed twice.
        disconnect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, nullptr);
        KNDialogRunner::setRunner({});
        KNFileChooser::setChooser({});
        board()->clear();
        document()->setFileName(QString());
        resetCurrentProject();
        env.reset();
    }

    // "Save as..." adds ".knv" unless the name's last suffix is that, in any case; a dot
    // elsewhere in the name is part of the name.
    void saveAsNamesTheFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no suffix") << "plan" << "plan.knv";
        QTest::newRow("knv") << "plan.knv" << "plan.knv";
        QTest::newRow("dot in the name") << "hexagone.v3.knv" << "hexagone.v3.knv";
        QTest::newRow("dot, no suffix") << "hexagone.v2" << "hexagone.v2.knv";
        QTest::newRow("capitals") << "plan.KNV" << "plan.KNV";
        QTest::newRow("knv inside") << "plan.knv.draft" << "plan.knv.draft.knv";
    }

    void saveAsNamesTheFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        placeRoad(2, 3);
        QVERIFY(document()->isModified());
        chosen = env->path(typed);
        QVERIFY(document()->saveAs());
        QCOMPARE(document()->fileName(), env->path(saved));
        QVERIFY(QFile::exists(env->path(saved)));
        QVERIFY(KNRecentFiles().contains(env->path(saved)));
        QVERIFY(!document()->isModified());
        QCOMPARE(statusTexts, QStringList{"File Saved"});
        // chopped(1) drops the last character of the folder's path, so the setting is expected
        // without the closing slash.
        QCOMPARE(setting(Set::SET_LASTSAVEDIR).toString(), env->path("").chopped(1));
        // Saving again without changes writes the file again.
        QFile::remove(env->path(saved));
        // The document is unmodified by now, so a save that skipped unchanged projects would leave
        // the removed file missing.
        QVERIFY(document()->save(true));
        QVERIFY(QFile::exists(env->path(saved)));
    }

    // A failed save says so, with the reason, and changes nothing: still modified, same
    // version, the file in the way as it was.
    void failedSaveKeepsTheState_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<bool>("textChanged");
        QTest::addColumn<QString>("reason");
        // "blocker" is written as a plain file, so no path below it can be opened.
        QTest::newRow("folder is a file") << "blocker/plan.knv" << "blocker" << false << "Not a directory";
        QTest::newRow("text does not read back")
            << "plan.knv" << "plan.knv" << true
            << "The text written for the project did not read back the same, so the file was left as it was.";
    }

    void failedSaveKeepsTheState()
    {
        QFETCH(QString, target);
        QFETCH(QString, inTheWay);
        QFETCH(bool, textChanged);
        QFETCH(QString, reason);
        const QByteArray old = "[Global]\nguid=OLD\n";
        VelmoraTestEnvironment::writeFile(env->path(inTheWay), old);
        // Adds a key "ln0" that the project does not hold to the text about to be written, so
        // reading it back gives a difference.
        if (textChanged)
            setSettingsTextChange([](QByteArray& text) { text.replace("[Board]\n", "[Board]\nln0=road\n"); });
        // The change stays set until it is taken back, and a failed QVERIFY leaves the function
        // early; the guard clears it on either way out.
        const auto restore = qScopeGuard([] { setSettingsTextChange({}); });
        placeRoad(1, 1);
        document()->setFileName(env->path(target));
        QVERIFY(!document()->save(true));
        QCOMPARE(answers.boxTexts, QStringList{"Unable to open the destination file.\n" + reason});
        QVERIFY(document()->isModified());
        QCOMPARE(setting(Set::SET_PROJECTFILEVERSION).toInt(), KNSaveState::saveFileVersion());
        QVERIFY(statusTexts.isEmpty());
        QCOMPARE(VelmoraTestEnvironment::readFile(env->path(inTheWay)), old);
    }

    // A file of an older format is copied aside first, to the next free number; a
    // remembered answer skips the box but not the copy.
    void olderFileIsBackedUp_data()
    {
        QTest::addColumn<int>("remembered");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("asked") << 0 << QStringList{"File backed-up!"};
        QTest::newRow("remembered") << int(KNMessageBox::MB_OK_DONT_ASK) << QStringList();
    }

    // Number 00001 is taken beforehand, so the copy of the old file has to go to
    // "plan.knv.bck_00002.knv" and the earlier backup has to keep its content.
    void olderFileIsBackedUp()
    {
        QFETCH(int, remembered);
        QFETCH(QStringList, boxes);
        const QString file = env->path("plan.knv");
        const QByteArray old("[Global]\nguid=old\n");
        VelmoraTestEnvironment::writeFile(file, old);
        VelmoraTestEnvironment::writeFile(file + ".bck_00001.knv", "earlier backup");
        setSetting(Set::SET_SD_FILEBACKEDUP, remembered);
        // Any number below saveFileVersion() makes the file count as older; after the save the
        // setting must have moved from 5 to the current version.
        setSetting(Set::SET_PROJECTFILEVERSION, 5);
        document()->setFileName(file);
        QVERIFY(document()->save(true));
        QCOMPARE(answers.boxTitles, boxes);
        QCOMPARE(VelmoraTestEnvironment::readFile(file + ".bck_00001.knv"), QByteArray("earlier backup"));
        QCOMPARE(VelmoraTestEnvironment::readFile(file + ".bck_00002.knv"), old);
        QVERIFY(VelmoraTestEnvironment::readFile(file) != old);
        QCOMPARE(setting(Set::SET_PROJECTFILEVERSION).toInt(), KNSaveState::saveFileVersion());
    }

    // Closing asks even when nothing changed; No keeps everything.
    void closeProjectAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("No") << int(KNMessageBox::MB_NO) << false;
        QTest::newRow("Yes") << int(KNMessageBox::MB_YES) << true;
    }

    void closeProjectAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        placeRoad(2, 2);
        document()->setFileName(env->path("plan.knv"));
        // The snapshot is taken after the road is placed, so the question asked below cannot come
        // from unsaved changes.
        document()->takeSnapshot();
        QVERIFY(!document()->isModified());
        answers.boxAnswer = answer;
        QCOMPARE(document()->closeProject(), closed);
        QCOMPARE(answers.boxTitles, QStringList{"Clear content ?"});
        // Once closed, the document has no file name, and fileName(true) gives a text to display
        // instead of an empty one.
        QCOMPARE(document()->fileName(true), closed ? QStringLiteral("Not a file.") : env->path("plan.knv"));
        QCOMPARE(statusTexts, closed ? QStringList{"Project Closed"} : QStringList());
        QCOMPARE(board()->size().isEmpty(), closed);
    }

    // A document that never recorded a state (the program's first project) has no work to
    // lose: a new project starts without the "modified" question.
    void firstProjectStartsWithoutAsking()
    {
        // A separate document on which takeSnapshot() was not called, unlike the shared one
        // prepared in init(). The road on the board must not make it modified.
        KNSaveState fresh;
        placeRoad(2, 2);
        QVERIFY(!fresh.isModified());
        QVERIFY(!fresh.newProject());
        QCOMPARE(answers.boxTitles, QStringList());
        // The new-file dialog was reached without a message box before it, although newProject()
        // returned false.
        QCOMPARE(answers.dialogs, QStringList{"KNNewFileDialogV2"});
        fresh.markModified();
        QVERIFY(fresh.isModified());
    }
};

QTEST_MAIN(TestProjectDocument)
#include "tst_projectdocument.moc"
