/*
 * Runs the compress and uncompress commands from the choice of files to the last message box, with
 * the answers scripted in advance. A test prepares folders or packs under work/, sets up Choices
 * and Dialogs, runs the command, then compares its result, the questions asked, the boxes shown
 * and the files on disk. Choices and Dialogs have to exist before the command starts, because it
 * takes its answers from them in the order it asks. The test environment is rebuilt for each data
 * row, so no files pass from one to the next.
 */
#include "commandfixture.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knpackage.h"
#include "knpackagemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "packfixture.h"
#include "velmoratest.h"

#include <QtTest>

using namespace CommandFixture;
using namespace PackFixture;

namespace {

// Hidden and system entries are listed too, so that a dot file, a leftover or a dangling link
// makes a comparison fail. The sort is case-sensitive, which is why "Question.png" comes before
// "content_1.ini" and ".hidden" before "old.txt" in the expected lists. A folder that does not
// exist gives an empty list, just like an empty one.
QStringList entriesOf(const QString& folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

const QString kFilter = QStringLiteral("Package files (*.pack)");

} // namespace

// The helpers read env, which is filled between init and cleanup only. Qt Test calls a _data
// function before init, so the rows hold plain names or flags, and the paths are built inside the
// tests.
class TestPackCommands : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

    QString work(const QString& relative) const { return env->path(QStringLiteral("work/") + relative); }

    // Gives an empty string instead of a path when packing fails, so a caller can check the result
    // before using it. The working folder for the packing lies beside work/, which keeps listings
    // of work/ free of it.
    QString gamePack()
    {
        const QString packFile = work("game.pack");
        return makePack("square_game", packFile, env->path("packing")) ? packFile : QString();
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        QVERIFY(QDir().mkpath(work(QString())));
        // Packs made from square_game are expected to contain Question.png, so the picture has to
        // be in the environment's data folder before a pack is written.
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/data/Ressources/Question.png"),
                            env->path("data/Ressources/Question.png")));
        env->useMainLog();
        KNSettingsManager* settings = KNSettingsManager::instance();
        // Blanks the remembered paths, since the expected questions with an empty start path rely
        // on it. The loop covers every id from the first to the last constant, so the settings for
        // these paths must stay consecutive in the enum.
        for (int id = KNSettingsManager::SET_LASTPACKFILE; id <= KNSettingsManager::SET_LASTUNPACKDIR; ++id)
            settings->setValue(id, QVariant());
    }

    void cleanup()
    {
        env.reset();
    }

    void compressWritesThePack()
    {
        const QString source = work("square_game");
        QVERIFY(copyPackage("square_game", source));
        const QString packFile = work("out.pack");
        // Stored first so that the question for the pack name has a start path to offer; the
        // folder question has none, and the two expected strings below show the difference.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_LASTPACKFILE, work("before.pack"));

        Choices choices({source, packFile});
        Dialogs dialogs({KNMessageBox::MB_OK});
        QVERIFY(KNPackage().compressPackage());

        QCOMPARE(choices.asked, (QStringList{"0|Select project (pakcage) directory||",
                                              "2|Select package name|" + work("before.pack") + "|" + kFilter}));
        QCOMPARE(dialogs.titles(), QStringList{"We are ok!"});
        QCOMPARE(dialogs.shown.first().text, QStringLiteral("Package compressed!"));
        // Both answers are remembered for next time, and before.pack gives way to the new pack.
        KNSettingsManager* settings = KNSettingsManager::instance();
        QCOMPARE(settings->value(KNSettingsManager::SET_LASTPACKSOURCEDIR).toString(), source);
        QCOMPARE(settings->value(KNSettingsManager::SET_LASTPACKFILE).toString(), packFile);

        KNPackage reader;
        // With an empty destination the files land in the reader's own temporary folder, so the
        // source folder is not touched by the comparison.
        QVERIFY(reader.read(packFile, false, QString(), QString(), QString()));
        QCOMPARE(VelmoraTestEnvironment::readFile(reader.temporaryPath() + "/content_1.ini"),
                 VelmoraTestEnvironment::readFile(source + "/content_1.ini"));
    }

    // Whatever suffix the name is typed with, the pack gets a name that the package folder
    // lists and installs: the scan takes names ending in ".pack" exactly.
    void compressAddsTheSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "castle" << "castle.pack";
        QTest::newRow("suffix") << "castle.pack" << "castle.pack";
        // The suffix is recognised in any case but written in lower case, so "castle.PACK" ends up
        // as "castle.pack" and not as "castle.PACK.pack".
        QTest::newRow("suffix in capitals") << "castle.PACK" << "castle.pack";
        QTest::newRow("suffix in mixed case") << "castle.Pack" << "castle.pack";
        // ".v2" is not the pack suffix, so it stays part of the name and ".pack" is added after
        // it.
        QTest::newRow("dot in the name") << "castle.v2" << "castle.v2.pack";
    }

    void compressAddsTheSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const QString source = work("square_game");
        QVERIFY(copyPackage("square_game", source));
        // This is the folder that InitPackages scans, so the pack is written to the place where
        // the second half of the test has to find it.
        const QString folder = env->path("data/packages/");
        QVERIFY(QDir().mkpath(folder));
        Choices choices({source, folder + typed});
        Dialogs dialogs({KNMessageBox::MB_OK});
        QVERIFY(KNPackage().compressPackage());
        QCOMPARE(dialogs.titles(), QStringList{"We are ok!"});
        // Comparing the whole listing also shows that no second spelling and no temporary file is
        // left beside the pack.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{written});
        QVERIFY(KNPackageManager::instance()->InitPackages());
        KNTilePackage* installed = KNPackageManager::instance()->packageByGuid("square_game");
        QVERIFY(installed);
        QCOMPARE(installed->information()->packagePath(), folder + written);
        // The manager is a singleton, so the package loaded from this row's folder is dropped
        // before the environment goes away.
        KNPackageManager::instance()->clear();
    }

    void compressReplacesAnExistingPack()
    {
        const QString source = work("square_game");
        QVERIFY(copyPackage("square_game", source));
        const QString packFile = work("out.pack");
        QVERIFY(VelmoraTestEnvironment::writeFile(packFile, "an older pack"));
        Choices choices({source, packFile});
        // One scripted answer is enough: the only box is the closing success message, so the
        // command itself asks nothing before it replaces the file.
        Dialogs dialogs({KNMessageBox::MB_OK});
        QVERIFY(KNPackage().compressPackage());
        QCOMPARE(dialogs.titles(), QStringList{"We are ok!"});
        KNPackage reader;
        QVERIFY(reader.read(packFile, false, QString(), QString(), QString()));
    }

    // A pack saved into the folder it packs holds neither itself nor its half-written copy.
    void packSavedInItsOwnFolder()
    {
        const QString source = work("square_game");
        QVERIFY(copyPackage("square_game", source));
        const QString packFile = source + "/game.pack";
        // The first run creates game.pack inside the source folder. The second run therefore meets
        // it both as a file it must leave out and as the file it must replace.
        for (int run = 0; run < 2; ++run) {
            Choices choices({source, packFile});
            Dialogs dialogs({KNMessageBox::MB_OK});
            QVERIFY(KNPackage().compressPackage());
        }
        KNPackage reader;
        QVERIFY(reader.read(packFile, false, QString(), QString(), QString()));
        QCOMPARE(entriesOf(reader.temporaryPath()),
                 (QStringList{"Question.png", "content_1.ini", "description.ini", "newproject.ini"}));
    }

    void compressFailures_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "missing" << "Error while compressing the package!";
        // Here a directory already has the name out.pack. The folder is not removed to make room,
        // which the isDir check in the test confirms.
        QTest::newRow("folder in the way of the pack") << "in the way" << "Unable to replace the file";
        // The system's reason comes under the message.
        QTest::newRow("pack folder is a file") << "blocked" << "Error while compressing the package!\nNot a directory";
    }

    void compressFailures()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        const QString source = work("square_game");
        // In the blocked case "blocker" is a regular file, so no out.pack can be created beneath
        // it and the system reports "Not a directory".
        const QString packFile = situation == "blocked" ? work("blocker/out.pack") : work("out.pack");
        // In the missing case the source folder is simply never created, but the command is still
        // given its path.
        if (situation != "missing")
            QVERIFY(copyPackage("square_game", source));
        if (situation == "in the way")
            QVERIFY(QDir().mkpath(packFile));
        if (situation == "blocked")
            QVERIFY(VelmoraTestEnvironment::writeFile(work("blocker"), "a file, no folder"));
        Choices choices({source, packFile});
        Dialogs dialogs({KNMessageBox::MB_OK});
        QVERIFY(!KNPackage().compressPackage());
        QCOMPARE(dialogs.titles(), QStringList{"Error"});
        QCOMPARE(dialogs.shown.first().text, message);
        QCOMPARE(QFileInfo(packFile).isDir(), situation == "in the way");
        QVERIFY(!QFileInfo(packFile).isFile());
    }

    // A failed compression keeps the pack it was to replace.
    void failedCompressionKeepsThePreviousPack()
    {
        const QString source = work("square_game");
        QVERIFY(copyPackage("square_game", source));
        // On Linux /proc/self/mem can be opened, but reading from its start fails because nothing
        // is mapped at address 0. Removing read permission would not do, since root could still
        // read the file.
        QVERIFY(QFile::link("/proc/self/mem", source + "/unreadable.png"));
        const QString packFile = work("out.pack");
        QVERIFY(VelmoraTestEnvironment::writeFile(packFile, "the previous pack"));
        Choices choices({source, packFile});
        Dialogs dialogs({KNMessageBox::MB_OK});
        QVERIFY(!KNPackage().compressPackage());
        QCOMPARE(dialogs.shown.first().text, QStringLiteral("Error while compressing the package!"));
        QCOMPARE(VelmoraTestEnvironment::readFile(packFile), QByteArray("the previous pack"));
    }

    void cancelledChoicesDoNothing_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::addColumn<QStringList>("choices");
        // An empty string stands for a cancelled choice. Each list ends with one, so its length is
        // also the number of questions the command may ask.
        QTest::newRow("compress, no folder") << true << QStringList{""};
        QTest::newRow("compress, no pack") << true << QStringList{"somewhere", ""};
        QTest::newRow("uncompress, no pack") << false << QStringList{""};
        QTest::newRow("uncompress, no folder") << false << QStringList{"some.pack", ""};
    }

    void cancelledChoicesDoNothing()
    {
        QFETCH(bool, compress);
        QFETCH(QStringList, choices);
        Choices answers(choices);
        // No answers are scripted, because cancelling is not an error and must bring up no message
        // box. "somewhere" and "some.pack" do not exist either, yet nothing is reported when the
        // second choice is cancelled.
        Dialogs dialogs;
        QVERIFY(!(compress ? KNPackage().compressPackage() : KNPackage().uncompressPackage()));
        QCOMPARE(answers.asked.size(), choices.size());
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(entriesOf(work(QString())), QStringList());
    }

    void uncompressIntoAnEmptyFolder_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("delete the pack") << int(KNMessageBox::MB_YES);
        QTest::newRow("keep the pack") << int(KNMessageBox::MB_NO);
    }

    void uncompressIntoAnEmptyFolder()
    {
        QFETCH(int, answer);
        const QString packFile = gamePack();
        QVERIFY(!packFile.isEmpty());
        const QString destination = work("unpacked");
        // The sub-folder with its file has to survive and must not count as content: the first box
        // shown is already the closing one, not a warning about a folder that is not empty.
        QVERIFY(QDir().mkpath(destination + "/sub"));
        QVERIFY(VelmoraTestEnvironment::writeFile(destination + "/sub/keep.txt", "kept"));

        Choices choices({packFile, destination});
        Dialogs dialogs({answer});
        // Only a Yes changes the installed files, so only then does the caller rescan.
        QCOMPARE(KNPackage().uncompressPackage(), answer == KNMessageBox::MB_YES);

        QCOMPARE(choices.asked, (QStringList{"1|Select package||" + kFilter, "0|Select destination directory||"}));
        // A folder that holds only sub-folders is not asked about.
        QCOMPARE(dialogs.titles(), QStringList{"We are ok!"});
        QCOMPARE(dialogs.shown.first().text,
                 QStringLiteral("Package uncompressed.\nDo you want to delete the original package?"));
        // The pack is deleted on Yes alone, in step with the return value above.
        QCOMPARE(QFileInfo::exists(packFile), answer != KNMessageBox::MB_YES);
        QCOMPARE(entriesOf(destination),
                 (QStringList{"Question.png", "content_1.ini", "description.ini", "newproject.ini", "sub"}));
        QCOMPARE(VelmoraTestEnvironment::readFile(destination + "/sub/keep.txt"), QByteArray("kept"));
        KNSettingsManager* settings = KNSettingsManager::instance();
        QCOMPARE(settings->value(KNSettingsManager::SET_LASTUNPACKFILE).toString(), packFile);
        QCOMPARE(settings->value(KNSettingsManager::SET_LASTUNPACKDIR).toString(), destination);
    }

    void uncompressIntoAFolderWithFiles_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("continue") << int(KNMessageBox::MB_OK);
        QTest::newRow("cancel") << int(KNMessageBox::MB_CANCEL);
    }

    void uncompressIntoAFolderWithFiles()
    {
        QFETCH(int, answer);
        const QString packFile = gamePack();
        const QString destination = work("unpacked");
        // A plain file, a hidden file and a file in a sub-folder. The first two are removed when
        // the user continues; the third is kept in both rows.
        QVERIFY(VelmoraTestEnvironment::writeFile(destination + "/old.txt", "old"));
        QVERIFY(VelmoraTestEnvironment::writeFile(destination + "/.hidden", "old"));
        QVERIFY(VelmoraTestEnvironment::writeFile(destination + "/sub/keep.txt", "kept"));

        Choices choices({packFile, destination});
        // The second answer belongs to the question about deleting the pack. It is used only after
        // OK, since Cancel ends the command at the first box.
        Dialogs dialogs({answer, KNMessageBox::MB_NO});
        // False in both rows for different reasons: Cancel stops before unpacking, while OK
        // followed by No unpacks but keeps the pack.
        QVERIFY(!KNPackage().uncompressPackage());

        QCOMPARE(dialogs.shown.first().title, QStringLiteral("Destination folder not empty!"));
        QCOMPARE(dialogs.shown.first().text,
                 QStringLiteral("The destination folder is not empty.\nIf you continue, the directory will be "
                                "emptied before continuing."));
        if (answer == KNMessageBox::MB_CANCEL) {
            QCOMPARE(dialogs.titles(), QStringList{"Destination folder not empty!"});
            QCOMPARE(entriesOf(destination), (QStringList{".hidden", "old.txt", "sub"}));
        } else {
            QCOMPARE(dialogs.titles(), (QStringList{"Destination folder not empty!", "We are ok!"}));
            QCOMPARE(entriesOf(destination),
                     (QStringList{"Question.png", "content_1.ini", "description.ini", "newproject.ini", "sub"}));
        }
        QVERIFY(QFileInfo::exists(destination + "/sub/keep.txt"));
        QVERIFY(QFileInfo::exists(packFile));
    }

    // Unpacking a pack into its own folder empties the folder but keeps the pack.
    void packInItsOwnDestination()
    {
        const QString destination = work("here");
        const QString packFile = destination + "/game.pack";
        QVERIFY(QDir().mkpath(destination));
        QVERIFY(makePack("square_game", packFile, env->path("packing")));
        Choices choices({packFile, destination});
        // One answer suffices: the pack itself does not count as content of the destination, so
        // the first question is already whether to delete it. After Yes it is gone, and the
        // listing below holds the unpacked files alone.
        Dialogs dialogs({KNMessageBox::MB_YES});
        QVERIFY(KNPackage().uncompressPackage());
        QCOMPARE(dialogs.titles(), QStringList{"We are ok!"});
        QCOMPARE(entriesOf(destination),
                 (QStringList{"Question.png", "content_1.ini", "description.ini", "newproject.ini"}));
    }

    void hostilePackIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The tested record follows a valid description.ini, so the refusal has to work even when
        // an acceptable file has come before it.
        const auto pack = [](const Record& hostile) {
            return packBytes({marker("<Version 1>"), file("description.ini", "[package]\n"), hostile,
                              marker("<End of files>")});
        };
        QTest::newRow("parent folder") << pack(file("../evil.txt", "evil"));
        QTest::newRow("sub-folder") << pack(file("sub/evil.txt", "evil"));
        // The pack lies in the destination, so extracting this record would overwrite the very
        // file being read.
        QTest::newRow("its own name") << pack(file("hostile.pack", "evil"));
        // Cut to 120 bytes, the pack stops before its closing marker is complete.
        QTest::newRow("truncated") << pack(file("content_1.ini", QByteArray(5000, 'x'))).left(120);
    }

    void hostilePackIsRefused()
    {
        QFETCH(QByteArray, bytes);
        const QString destination = work("dest");
        const QString packFile = destination + "/hostile.pack";
        QVERIFY(VelmoraTestEnvironment::writeFile(packFile, bytes));
        // With this folder present, "sub/evil.txt" could be created without making a directory
        // first, so its absence shows that the name itself was refused.
        QVERIFY(QDir().mkpath(destination + "/sub"));

        Choices choices({packFile, destination});
        Dialogs dialogs({KNMessageBox::MB_OK});
        QVERIFY(!KNPackage().uncompressPackage());

        QCOMPARE(dialogs.titles(), QStringList{"Error"});
        QCOMPARE(dialogs.shown.first().text, QStringLiteral("Error while uncompressing the package!"));
        // "../evil.txt" would land in work/ beside dest, so the listing of work/ shows whether it
        // got out.
        QCOMPARE(entriesOf(work(QString())), QStringList{"dest"});
        // Matters most for the record that bears the pack's own name: the file must still hold the
        // original bytes.
        QCOMPARE(VelmoraTestEnvironment::readFile(packFile), bytes);
        QCOMPARE(entriesOf(destination + "/sub"), QStringList());
        QVERIFY(!QFileInfo::exists(destination + "/evil.txt"));
        // Why is in the main log.
        QVERIFY(!VelmoraTestEnvironment::readFile(env->path("data/logs/main.txt")).isEmpty());
    }

    // A link in the destination would lead an unpacked file out of it.
    void linksInTheDestinationAreNeverFollowed()
    {
        const QString packFile = gamePack();
        const QString outside = env->path("outside");
        QVERIFY(QDir().mkpath(outside));
        const QString destination = work("dest");
        QVERIFY(QDir().mkpath(destination));
        // The target written.ini does not exist. Opening the link for writing would create it in
        // the outside folder, so a single entry there is enough to show that the link was
        // followed.
        QVERIFY(QFile::link(outside + "/written.ini", destination + "/content_1.ini"));

        KNPackage reader;
        // A direct read does not clear the destination, so it meets the link and has to fail.
        QVERIFY(!reader.read(packFile, false, destination, QString(), QString()));
        QCOMPARE(entriesOf(outside), QStringList());

        // The command empties links with the other files first.
        Choices choices({packFile, destination});
        // OK allows the folder to be emptied, which removes the link itself and not its target. No
        // then keeps the pack, hence the false result although the unpacking succeeded.
        Dialogs dialogs({KNMessageBox::MB_OK, KNMessageBox::MB_NO});
        QVERIFY(!KNPackage().uncompressPackage());
        QCOMPARE(dialogs.titles(), (QStringList{"Destination folder not empty!", "We are ok!"}));
        QVERIFY(!QFileInfo(destination + "/content_1.ini").isSymLink());
        QCOMPARE(entriesOf(outside), QStringList());
    }
};

QTEST_MAIN(TestPackCommands)
#include "tst_packcommands.moc"
