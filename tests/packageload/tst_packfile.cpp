/*
 * Tests the pack format by writing folders to packs, reading packs back and loading packages from
 * them. In the stream a name starting with "<" is a bare marker, and any other name is followed by
 * the compressed content of that file. Good packs must come back byte for byte, a failed write
 * must leave the earlier pack alone, and malformed packs must be refused without writing outside
 * the destination. Results are judged by the files on disk and the main log. The full-disk tests
 * run pack and unpack in a child process with a file size limit.
 */
#include "knlogger.h"
#include "knlogmanager.h"
#include "knpackage.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackageinformation.h"
#include "kntilepackagenode.h"
#include "limitedchild.h"
#include "packfixture.h"
#include "velmoratest.h"

#include "../package/packageundertest.h"

#include <QImage>
#include <QtTest>

using namespace PackFixture;

namespace {

// name -> content of the regular files directly inside a folder.
QMap<QString, QByteArray> folderFiles(const QString& folder)
{
    // A QMap keeps its keys sorted, so keys() can be compared with a literal list and two folders
    // can be compared with each other, whatever order the listing has.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        files.insert(name, VelmoraTestEnvironment::readFile(dir.filePath(name)));
    return files;
}

// Relies on QDir's default sorting by name, ignoring case, so expected lists have to be written in
// that order.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A small complete pack that other rows cut short. Its last record must stay the "<End of files>"
// marker, because the row without an end marker removes exactly that many bytes.
QByteArray validPack()
{
    return packBytes({marker("<Version 1>"), file("description.ini", "[package]\nguid=p\n"),
                      marker("<End of pre-files>"), file("content_1.ini", QByteArray(2000, 'x')),
                      marker("<End of files>")});
}

} // namespace

class TestPackFile : public QObject
{
    Q_OBJECT

public:
    // Run in a child whose files cannot grow past a limit: packs arguments[0] into arguments[1].
    Q_INVOKABLE bool pack(const QStringList& arguments)
    {
        KNPackage writer;
        return writer.write(arguments.value(0), arguments.value(1));
    }

    // Started by its name from runWithFileSizeLimit, so it has to stay invokable and keep this
    // signature. It takes the pack in arguments[0] and an existing destination folder in
    // arguments[1].
    Q_INVOKABLE bool unpack(const QStringList& arguments)
    {
        KNPackage reader;
        return reader.read(arguments.value(0), false, arguments.value(1), QString(), QString());
    }

private:
    std::optional<VelmoraTestEnvironment> env;
    // Separate from env because the rows for malformed packs need a real path while they are being
    // built, and Qt Test runs _data functions before init has filled env. It lasts as long as the
    // test object, so its content builds up from row to row.
    QTemporaryDir hostileRoot;

    QString work(const QString& relative) const { return env->path(QStringLiteral("work/") + relative); }

    // square_game with a thumbnail named in mixed case, project files, a picture and a
    // sub-folder that packs leave out.
    QString richPackage()
    {
        const QString folder = work("rich");
        // QVERIFY leaves the enclosing function with a plain return, which a function returning
        // QString does not allow. In a void lambda it works: a failure is recorded and ends the
        // preparation, but the folder's path is still returned.
        [&] {
            QVERIFY(copyPackage("square_game", folder));
            QByteArray description = VelmoraTestEnvironment::readFile(folder + "/description.ini");
            // The line goes to the end of the file, so it belongs to whichever section of the
            // fixture comes last.
            QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/description.ini", description + "thumbnail=Thumb.PNG\n"));
            // The unusual size of 6 by 4 lets the round trip tell this picture from the default
            // thumbnail.
            QImage picture(6, 4, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            QVERIFY(picture.save(folder + "/Thumb.PNG", "PNG"));
            QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/Board.knv", "[Global]\nsave_file_version=6\n"));
            // The suffix in capitals makes the difference from Board.knv visible: this file is
            // packed after the pre-files, not among them.
            QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/Upper.KNV", "[Global]\n"));
            QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/extra.txt", "extra"));
            QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/sub/inner.txt", "inside"));
        }();
        return folder;
    }

    // The records of a pack, in order.
    static QStringList recordNames(const QString& packFile)
    {
        QFile input(packFile);
        if (!input.open(QIODevice::ReadOnly))
            return {};
        QDataStream stream(&input);
        QStringList names;
        while (!stream.atEnd()) {
            QString name;
            stream >> name;
            names << name;
            // A marker has no content. Reading a byte array after one would swallow the start of
            // the next name and put the rest of the walk out of step.
            if (!name.startsWith('<')) {
                QByteArray data;
                stream >> data;
            }
        }
        return names;
    }

private Q_SLOTS:
    void init()
    {
        env.emplace().useMainLog();
        KNRessourceManager::instance()->logger()->setBlock(QString(), QStringList(), true);
        // Needed by packages without a thumbnail of their own: their packs receive this picture
        // instead.
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/data/Ressources/Question.png"),
                            env->path("data/Ressources/Question.png")));
    }

    void cleanup()
    {
        env.reset();
    }

    void roundTripKeepsFilesAndPackage()
    {
        const QString folder = richPackage();
        const QString packFile = work("rich.pack");
        KNPackage writer;
        QVERIFY(writer.write(folder, packFile));
        // The pre-files come first: description, thumbnail, project defaults and .knv files. The
        // thumbnail and newProject.ini are stored under lower-case names, while the others keep
        // theirs. The sub-folder leaves no record.
        QCOMPARE(recordNames(packFile),
                 QStringList({"<Version 1>", "description.ini", "thumb.png", "newproject.ini", "Board.knv",
                              "<End of pre-files>", "Upper.KNV", "content_1.ini", "extra.txt", "<End of files>"}));

        KNPackage reader;
        const QString unpacked = work("unpacked");
        QVERIFY(QDir().mkpath(unpacked));
        QVERIFY(reader.read(packFile, false, unpacked, QString(), QString()));
        QCOMPARE(reader.formatVersion(), 1);

        QMap<QString, QByteArray> expected = folderFiles(folder);
        // take() removes the entry with the original spelling and returns its content, which goes
        // back in under the lower-case name. The expected map then differs from the source folder
        // in these two names only.
        for (const QString& name : {QStringLiteral("Thumb.PNG"), QStringLiteral("newProject.ini")})
            expected.insert(name.toLower(), expected.take(name));
        QCOMPARE(folderFiles(unpacked), expected);
        QVERIFY(!QFileInfo::exists(unpacked + "/sub"));

        // Loading the same package from the folder and from the pack must give the same result, so
        // each value from the pack is compared with the folder's instead of a fixed number.
        PackageUnderTest fromFolder;
        PackageUnderTest fromPack;
        QVERIFY(fromFolder.loadFromDirectory(folder, 0, nullptr));
        QVERIFY(fromPack.loadFromPack(packFile, 0, nullptr));
        QCOMPARE(fromPack.tileMap.keys(), fromFolder.tileMap.keys());
        QCOMPARE(fromPack.nodes.keys(), fromFolder.nodes.keys());
        QCOMPARE(fromPack.bitmaps().size(), fromFolder.bitmaps().size());
        QCOMPARE(fromPack.palette, fromFolder.palette);
        QCOMPARE(fromPack.defines, fromFolder.defines);
        QCOMPARE(fromPack.gridElementSize(), fromFolder.gridElementSize());
        QCOMPARE(fromPack.information()->guid(), QStringLiteral("square_game"));
        QCOMPARE(fromPack.information()->gameName(), fromFolder.information()->gameName());
        // description.ini still says "Thumb.PNG" while the pack holds "thumb.png". The size shows
        // that the picture was found despite the different case.
        QCOMPARE(fromPack.information()->thumbnailPixmap()->size(), QSize(6, 4));
        QCOMPARE(fromPack.projectDefaults()->templates().size(), fromFolder.projectDefaults()->templates().size());

        QVERIFY(fromPack.information()->isPack());
        QVERIFY(!fromFolder.information()->isPack());
        // The package is known by its pack file, not by the temporary folder it was loaded from,
        // which no longer exists at this point.
        QCOMPARE(fromPack.information()->packagePath(), QFileInfo(packFile).absoluteFilePath());
        // The unpacked folder is gone once the load returns.
        QVERIFY(!QFileInfo::exists(fromPack.information()->depotPath()));
        QVERIFY(env->mainLogText().contains("Package uncompressed and ready."));
    }

    void partialReads()
    {
        const QString packFile = work("rich.pack");
        KNPackage writer;
        QVERIFY(writer.write(richPackage(), packFile));

        // A header read gives what a folder's header is read from: the pre-files and the ini
        // sources, which may hold the project defaults; no other file after the pre-files.
        KNPackage header;
        // The second argument asks for the header only. content_1.ini comes out although it is
        // stored after the pre-files; extra.txt and Upper.KNV do not.
        QVERIFY(header.read(packFile, true, QString(), QString(), QString()));
        QCOMPARE(entriesOf(header.temporaryPath()),
                 QStringList({"Board.knv", "content_1.ini", "description.ini", "newproject.ini", "thumb.png"}));

        KNPackage one;
        const QString folder = work("one");
        QVERIFY(QDir().mkpath(folder));
        // The fourth argument selects one record and the fifth gives it another name on disk, so
        // Board.knv arrives as copy.knv and nothing else is extracted.
        QVERIFY(one.read(packFile, false, folder, "Board.knv", "copy.knv"));
        QCOMPARE(entriesOf(folder), QStringList({"copy.knv"}));
        QCOMPARE(VelmoraTestEnvironment::readFile(folder + "/copy.knv"), QByteArray("[Global]\nsave_file_version=6\n"));

        // A file that the pack does not hold is a failure, and nothing is extracted.
        KNPackage missing;
        QVERIFY(!missing.read(packFile, false, QString(), "absent.knv", QString()));
        QVERIFY(entriesOf(missing.temporaryPath()).isEmpty());
        QVERIFY(!missing.read(work("nothing.pack"), false, QString(), QString(), QString()));
    }

    void missingPreFilesAreStoredEmpty()
    {
        const QString folder = work("hex_game");
        QVERIFY(copyPackage("hex_game", folder));
        const QString packFile = work("hex.pack");
        KNPackage writer;
        QVERIFY(writer.write(folder, packFile));

        KNPackage reader;
        QVERIFY(reader.read(packFile, false, QString(), QString(), QString()));
        const QMap<QString, QByteArray> files = folderFiles(reader.temporaryPath());
        QCOMPARE(files.keys(), QStringList({"Question.png", "content_1.ini", "description.ini", "newproject.ini"}));
        // value() also gives an empty array for a name that is not there, so this line needs the
        // comparison of the keys above it to prove that the file exists and is empty.
        QVERIFY(files.value("newproject.ini").isEmpty());
        QCOMPARE(files.value("Question.png"), VelmoraTestEnvironment::readFile(env->path("data/Ressources/Question.png")));
    }

    void failedWriteKeepsThePreviousPack()
    {
        const QString packFile = work("game.pack");
        const QString folder = work("square_game");
        QVERIFY(copyPackage("square_game", folder));
        KNPackage writer;
        QVERIFY(writer.write(folder, packFile));
        const QByteArray previous = VelmoraTestEnvironment::readFile(packFile);
        QVERIFY(!previous.isEmpty());

        // The same writer has just succeeded with this target, so the failure comes from the
        // absent source folder alone.
        QVERIFY(!writer.write(work("no_such_folder"), packFile));
        QCOMPARE(VelmoraTestEnvironment::readFile(packFile), previous);

        // A file that opens but cannot be read, whoever runs the test.
        QVERIFY(QFile::link("/proc/self/mem", folder + "/unreadable.png"));
        QVERIFY(!writer.write(folder, packFile));
        QCOMPARE(VelmoraTestEnvironment::readFile(packFile), previous);
        // The listing shows that neither failure leaves a half-written file beside the pack.
        QCOMPARE(entriesOf(work(QString())), QStringList({"game.pack", "square_game"}));
    }

    // The disk fills up as the last bytes of the pack go out.
    void failedLastFlushKeepsThePreviousPack()
    {
        const QString folder = work("square_game");
        QVERIFY(copyPackage("square_game", folder));
        const QString packFile = work("game.pack");
        // The earlier pack is made from a different game, so its bytes cannot be mistaken for
        // those of the new one.
        QVERIFY(makePack("hex_game", packFile, work("older")));
        const QByteArray previous = VelmoraTestEnvironment::readFile(packFile);
        KNPackage writer;
        // A trial write gives the exact size of the finished pack. With the limit one byte lower,
        // everything fits except the last byte, so the error appears only at the very end. The
        // trial file is then removed to keep the listing below exact.
        QVERIFY(writer.write(folder, work("reference.pack")));
        const qint64 size = QFileInfo(work("reference.pack")).size();
        QVERIFY(QFile::remove(work("reference.pack")));

        const LimitedRun run = runWithFileSizeLimit(size - 1, "pack", {folder, packFile});
        // ran tells a child that could not do its work from one whose write failed as intended;
        // without this check, a broken child would pass as a failed write.
        QVERIFY2(run.ran, qPrintable(run.output));
        QVERIFY(!run.succeeded);
        QCOMPARE(VelmoraTestEnvironment::readFile(packFile), previous);
        QCOMPARE(entriesOf(work(QString())), QStringList({"game.pack", "older", "square_game"}));
        const QString log = env->mainLogText();
        QVERIFY2(log.contains("\tError : Cannot write \"" + packFile + "\": File too large."), qPrintable(log));
    }

    // The disk fills up under a file coming out of a pack, whether Qt's buffer holds it until
    // it closes or it goes out at once: the read fails and says why.
    void fullDiskWhileUnpackingSaysWhy_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("in Qt's buffer") << 8000;
        QTest::newRow("past Qt's buffer") << 100000;
    }

    void fullDiskWhileUnpackingSaysWhy()
    {
        QFETCH(int, size);
        const QString packFile = work("full.pack");
        QVERIFY(VelmoraTestEnvironment::writeFile(
            packFile, packBytes({marker("<Version 1>"), file("content_1.ini", QByteArray(size, 'x')),
                                 marker("<End of files>")})));
        const QString destination = work("unpacked");
        QVERIFY(QDir().mkpath(destination));

        // Half of the content fits: 4000 of 8000 bytes, or 50000 of 100000. The pack was written
        // by this process beforehand, so the limit affects only the unpacked file.
        const LimitedRun run = runWithFileSizeLimit(size / 2, "unpack", {packFile, destination});
        QVERIFY2(run.ran, qPrintable(run.output));
        QVERIFY(!run.succeeded);
        const QString log = env->mainLogText();
        QVERIFY2(log.contains("\tError : Cannot write \"" + destination + "/content_1.ini\": File too large."),
                 qPrintable(log));
    }

    void hostilePacksAreRefused_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QByteArray>("bytes");

        const auto pack = [](const Record& hostile) {
            return packBytes({marker("<Version 1>"), hostile, marker("<End of files>")});
        };
        QTest::newRow("parent") << "parent" << pack(file("../evil.txt", "evil"));
        // The absolute path leads into this row's own folder, beside dest, so a file written there
        // would show up when that folder is listed.
        QTest::newRow("absolute") << "absolute" << pack(file(hostileRoot.filePath("absolute/abs.txt"), "evil"));
        // On Linux a backslash is an ordinary character, so this would become one oddly named file
        // inside the destination. The name has to be refused there as well.
        QTest::newRow("backslashes") << "backslashes" << pack(file("a\\..\\b", "evil"));
        QTest::newRow("dot dot") << "dotdot" << pack(file("..", "evil"));
        QTest::newRow("drive") << "drive" << pack(file("c:evil.txt", "evil"));
        QTest::newRow("NUL") << "nul" << pack(file(QStringLiteral("evil.txt") + QChar(0) + "x", "evil"));
        QTest::newRow("empty name") << "empty" << pack(file(QString(""), "evil"));
        // Each record is valid by itself; the pack is refused because the second would replace the
        // first.
        QTest::newRow("twice") << "twice"
                               << packBytes({marker("<Version 1>"), file("a.txt", "first"), file("a.txt", "second"),
                                             marker("<End of files>")});

        // qCompress puts the uncompressed size in front of the data as four bytes, highest first.
        // Changing 00 00 00 01 to 7f ff 00 01 announces almost 2 GiB for a single byte of content.
        QByteArray huge = qCompress(QByteArray("x"));
        huge[0] = char(0x7f);
        huge[1] = char(0xff);
        QTest::newRow("huge size header") << "huge" << pack({"big.txt", huge});
        // The opposite case: the size field is lowered from 100000 to 10, so the data unpacks to
        // far more than announced.
        QByteArray lying = qCompress(QByteArray(100000, 'z'));
        lying[0] = lying[1] = lying[2] = 0;
        lying[3] = 10;
        QTest::newRow("size below content") << "lying" << pack({"lying.txt", lying});
        // Six bytes keep the size field and the two-byte zlib header, so both look right and the
        // error shows only when the stream itself is unpacked.
        QTest::newRow("corrupt zlib")
            << "corrupt" << pack({"corrupt.txt", qCompress(QByteArray("hello")).left(6) + "not a zlib stream"});

        QByteArray pastEnd = packBytes({marker("<Version 1>")});
        // Append keeps the version marker in front; without it, writing would start at the first
        // byte and overwrite the marker.
        QDataStream stream(&pastEnd, QIODevice::WriteOnly | QIODevice::Append);
        // The first number takes the place of the byte array's length, and the second gives it
        // just four bytes of content.
        stream << QStringLiteral("big.txt") << quint32(0x7ffffff0) << quint32(0);
        QTest::newRow("length past end") << "pastend" << pastEnd;
        // 129 bytes whose first record announces 256 MiB: refused without taking that memory.
        QTest::newRow("announces 256 MiB")
            << "announced"
            << VelmoraTestEnvironment::readFile(
                   VelmoraTestEnvironment::fixturePath("fuzz/fuzz_packfile/announces_256_mib.pack"));
        QTest::newRow("truncated") << "truncated" << validPack().left(validPack().size() / 2);
        // QDataStream stores a string as a four-byte length and two bytes per character. The 14
        // characters of "<End of files>" therefore take 4 + 28 = 32 bytes, and the cut removes
        // this marker and nothing else.
        QTest::newRow("no end marker") << "noend" << validPack().left(validPack().size() - 32);
        QByteArray oddName = packBytes({marker("<Version 1>")});
        // String data comes in units of two bytes, so a length of 3 cannot be right. The explicit
        // count of 7 is needed because the literal contains zero bytes, at which append would
        // otherwise stop.
        oddName.append("\x00\x00\x00\x03xyz", 7);
        QTest::newRow("odd name length") << "odd" << oddName;
    }

    void hostilePacksAreRefused()
    {
        QFETCH(QString, row);
        QFETCH(QByteArray, bytes);
        const QString rowFolder = hostileRoot.filePath(row);
        const QString destination = rowFolder + "/dest";
        QVERIFY(QDir().mkpath(destination));
        // The pack lies outside the row's folder, so that folder must contain dest alone after the
        // read. A "../evil.txt" that got out of dest would appear there.
        const QString packFile = hostileRoot.filePath(row + ".pack");
        QVERIFY(VelmoraTestEnvironment::writeFile(packFile, bytes));

        KNPackage reader;
        QVERIFY(!reader.read(packFile, false, destination, QString(), QString()));
        QCOMPARE(entriesOf(rowFolder), QStringList({"dest"}));
        QVERIFY(!entriesOf(destination).contains("a\\..\\b"));
        QVERIFY(!QFileInfo::exists(hostileRoot.filePath("evil.txt")));
        QVERIFY(!env->mainLogText().isEmpty());

        PackageUnderTest package;
        // The same bytes must also fail when a whole package is loaded from them, where the
        // unpacking has no given destination.
        QVERIFY(!package.loadFromPack(packFile, 0, nullptr));
        QVERIFY(env->mainLogText().contains(": cannot uncompress."));
    }

    void validHandMadePackReads()
    {
        const QString packFile = work("valid.pack");
        // Shows that the uncut pack is readable, so the shortened rows above are refused because
        // of the cut and not because of how the pack was built.
        QVERIFY(VelmoraTestEnvironment::writeFile(packFile, validPack()));
        KNPackage reader;
        QVERIFY(reader.read(packFile, false, QString(), QString(), QString()));
        QCOMPARE(folderFiles(reader.temporaryPath()).value("content_1.ini"), QByteArray(2000, 'x'));
    }

    // Records far larger than their packed form come out whole and exact.
    void largeRecordsReadBack_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("repetitive, 5 MiB") << QByteArray(5 * 1024 * 1024, 'r');
        QByteArray mixed;
        // Gives varied but repeatable bytes: for i = 3000 the remainder is 101, and since 3000 is
        // divisible by 3 another 3 is added, giving 104. The product reaches 2375692081, too large
        // for an int but within quint32.
        for (int i = 0; i < 300000; ++i)
            mixed.append(char(quint32(i) * 7919u % 251u + (i % 3 == 0 ? i / 1000 : 0)));
        QTest::newRow("mixed, 300 kB") << mixed;
    }

    void largeRecordsReadBack()
    {
        QFETCH(QByteArray, content);
        const QString packFile = work("large.pack");
        QVERIFY(VelmoraTestEnvironment::writeFile(
            packFile, packBytes({marker("<Version 1>"), file("big.bin", content), marker("<End of files>")})));
        KNPackage reader;
        QVERIFY(reader.read(packFile, false, QString(), QString(), QString()));
        QCOMPARE(folderFiles(reader.temporaryPath()).value("big.bin"), content);
    }

    // The unpack folder of a pack lives only as long as the load: messages about a file of
    // the package name the pack and the file inside it.
    void missingPictureNamesThePack()
    {
        const QString folder = work("pictures");
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/description.ini", "[package]\nguid=pictures\n"));
        // The picture named here is never created, so the load has to report it, and the report is
        // where the temporary folder could slip into a message.
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/content_1.ini",
                                                  "[Tile]\nguid=oak\nbitmap_guid=\"@missing.png\"\n"));
        const QString packFile = QFileInfo(work("pictures.pack")).absoluteFilePath();
        KNPackage writer;
        QVERIFY(writer.write(folder, packFile));
        KNLogManager::instance()->clear();

        PackageUnderTest package;
        package.loadFromPack(packFile, 0, nullptr);
        const QStringList lines = VelmoraTestEnvironment::logLines(env->path("data/logs/main.txt"));
        const QStringList depot = lines.filter("Depot path : ");
        QVERIFY(!depot.isEmpty());
        // The temporary folder's name is known only from the log, as the text between the first
        // two quotation marks of the depot line.
        const QString unpacked = depot.first().section('"', 1, 1);
        QVERIFY(!unpacked.isEmpty());
        QVERIFY(lines.contains("\tError : Can't load bitmap : \"missing.png\"."));
        QVERIFY2(lines.contains("\tInformation : full path is : \"" + packFile + "/missing.png\"."), qPrintable(lines.join('\n')));
        for (const QString& line : lines) {
            // These two messages are about the unpack folder itself and may name it. Every other
            // line has to do without it, since the path is of no use once the load is over.
            if (!line.contains("Depot path : ") && !line.contains("Converting package : "))
                QVERIFY2(!line.contains(unpacked), qPrintable(line));
        }
    }

    void missingPackIsReported()
    {
        PackageUnderTest package;
        // The message is expected to give the absolute path, so the same conversion is applied
        // here before comparing.
        const QString path = QFileInfo(work("absent.pack")).absoluteFilePath();
        QVERIFY(!package.loadFromPack(work("absent.pack"), 0, nullptr));
        QVERIFY(env->mainLogText().contains("\"" + path + "\" doesn't exists!"));
    }
};

VELMORA_TEST_MAIN(TestPackFile)
#include "tst_packfile.moc"
