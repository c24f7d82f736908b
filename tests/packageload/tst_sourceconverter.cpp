/*
 * Checks how KNTilePackage merges the ini sources of a package into one converted ini file, and
 * how the source-line index built on the way lets a log message quote the author's original line.
 * A test writes sources below work/, runs convertDirectory() or convertFiles() on a
 * ConvertedPackage, then compares the output byte for byte and reads the log. convertDirectory()
 * finds the files itself, while convertFiles() takes a list. init() gives each test its own
 * environment and log, so neither files nor messages carry over.
 */
#include "knlogger.h"
#include "knlogmanager.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagesettings.h"
#include "limitedchild.h"
#include "velmoratest.h"

#include <QtTest>

namespace {

// Opens the members that the converter reads and fills.
class ConvertedPackage : public KNTilePackage
{
public:
    using KNTilePackage::extraSourceFile;
    using KNTilePackage::sourceLines;
};

// Relative to the fixture folder. Two tests read this sample, so an edit there shifts the golden
// file as well as the numbers and line positions that reportQuotesSourceLine_data() expects.
const char* sampleFolder = "packages/converter_sample";

} // namespace

class TestSourceConverter : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Set by init(), so logLines() has nothing to read before that.
    QString logPath;

    // The log lines without their time stamps.
    QStringList logLines() const { return VelmoraTestEnvironment::logLines(logPath); }

    // An empty argument gives the work folder itself, which init() creates and the last check of
    // the flush test lists.
    QString tempPath(const QString& relative) const { return env->path(QStringLiteral("work/") + relative); }

    // Returns void because QVERIFY2 leaves the function with a bare return when it fails. That
    // return ends write() and not the calling test, which is already marked as failed by then.
    static void write(const QString& path, const QByteArray& content)
    {
        QVERIFY2(VelmoraTestEnvironment::writeFile(path, content), qPrintable(path));
    }

public:
    // Run in a child whose files cannot grow past a limit: converts arguments[0] into arguments[1].
    Q_INVOKABLE bool convert(const QStringList& arguments)
    {
        // runWithFileSizeLimit() calls this method by its name. It is invokable but no private
        // slot, so Qt Test does not run it as a test of its own.
        ConvertedPackage package;
        return package.convertDirectory(arguments.value(0), arguments.value(1));
    }

private Q_SLOTS:
    void init()
    {
        // emplace() destroys an environment that is still there before it builds the new one, so
        // the log path has to be fetched again for each test.
        logPath = env.emplace().useMainLog();
        QVERIFY(QDir().mkpath(tempPath(QString())));
        // Every test starts with its own block state.
        KNRessourceManager::instance()->logger()->setBlock(QString(), QStringList(), true);
    }

    void cleanup()
    {
        env.reset();
    }

    // Walks one small package through the whole conversion: first the output bytes, then the
    // index, then the complete log.
    void workedExample()
    {
        const QString folder = tempPath("oak");
        write(folder + "/content_1.ini",
              "# oak tiles\n[Tile]\nguid=oak_1\ndataset = trees  big\nname = Old   oak\n");
        write(folder + "/description.ini", "[package]\nguid=\"oak\"\n");
        const QString output = tempPath("converted.ini");

        ConvertedPackage package;
        QVERIFY(package.convertDirectory(folder, output));

        // One counter runs through numbered headers, repeatable keys and end-of-file markers, and
        // goes on from file to file: tile is 1, dataset 2, the two markers 3 and 4. The numbers
        // keep repeated names apart, which an ini reader would otherwise merge. The header
        // [package] and keys such as guid stay without one. file_location holds the header's line
        // in its source, here 2 because a comment precedes it.
        const QByteArray expected = "[000000001@tile]\r\n"
                                    "file_location=\"content_1.ini\",2\r\n"
                                    "guid=oak_1\r\n"
                                    "000000002@dataset = trees big\r\n"
                                    "name = Old   oak\r\n"
                                    "[000000003@end_of_file]\r\n"
                                    "file="
                                    + folder.toUtf8() + "/content_1.ini\r\n"
                                    + "[package]\r\n"
                                      "file_location=\"description.ini\",1\r\n"
                                      "guid=\"oak\"\r\n"
                                      "[000000004@end_of_file]\r\n"
                                      "file="
                                    + folder.toUtf8() + "/description.ini\r\n";
        QCOMPARE(VelmoraTestEnvironment::readFile(output), expected);

        const KNSourceLineIndex& index = *package.sourceLines;
        QCOMPARE(findSourceLine(index, "content_1.ini", 2, "guid").line, 3);
        QCOMPARE(findSourceLine(index, "content_1.ini", 2, "000000002@dataset").line, 4);
        // The index keeps the text as written, with two blanks, although the output has only one.
        QCOMPARE(findSourceLine(index, "content_1.ini", 2, "000000002@dataset").rawText,
                 QStringLiteral("dataset = trees  big"));
        const KNSourceLine name = findSourceLine(index, "content_1.ini", 2, "name");
        QCOMPARE(name.line, 5);
        QCOMPARE(name.rawText, QStringLiteral("name = Old   oak"));
        QCOMPARE(findSourceLine(index, "description.ini", 1, "guid").line, 2);

        QCOMPARE(logLines(), QStringList({"In block [GLOBAL] -  location : Converting package",
                                          "\tInformation : Converting package : \"" + folder + "\"",
                                          "\tInformation : Package conversion ok."}));
    }

    // The converted column leaves out the closing end_of_file section, which convertsLines()
    // appends. The file name f.ini in the rows must match the one that test writes.
    void convertsLines_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("converted");

        QTest::newRow("known header in any case and between blanks")
            << QByteArray("[TILE]\n  [Tile]  \n")
            << QByteArray("[000000001@tile]\r\nfile_location=\"f.ini\",1\r\n"
                          "[000000002@tile]\r\nfile_location=\"f.ini\",2\r\n");
        // Only an exact [tile] gets a number. Text after the bracket or blanks inside it make it
        // an ordinary header, though file_location is still added.
        QTest::newRow("other headers are lower-cased, not numbered")
            << QByteArray("[Config]\n[tile] ;x\n[ tile ]\n")
            << QByteArray("[config]\r\nfile_location=\"f.ini\",1\r\n[tile] ;x\r\nfile_location=\"f.ini\",2\r\n"
                          "[ tile ]\r\nfile_location=\"f.ini\",3\r\n");
        // These headers become a numbered general one, and an extra line ahead of file_location
        // keeps what was special about them.
        QTest::newRow("special headers")
            << QByteArray("[end_loop]\n[Global_Tile]\n[global_tile_reset]\n[default_script]\n")
            << QByteArray("[000000001@loop]\r\nauto_type=end_loop\r\nfile_location=\"f.ini\",1\r\n"
                          "[000000002@tile]\r\ntile_type=global\r\nfile_location=\"f.ini\",2\r\n"
                          "[000000003@tile]\r\ntile_type=global_reset\r\nfile_location=\"f.ini\",3\r\n"
                          "[000000004@script]\r\ndefault=true\r\nfile_location=\"f.ini\",4\r\n");
        // <path> stands for the full source path, which is known only when convertsLines() runs
        // and fills it in.
        QTest::newRow("conditions headers name their file")
            << QByteArray("[conditions]\n[END_CONDITIONS]\n")
            << QByteArray("[000000001@conditions]\r\nfile=<path>\r\nfile_location=\"f.ini\",1\r\n"
                          "[000000002@end_conditions]\r\nfile=<path>\r\nfile_location=\"f.ini\",2\r\n");
        // Keys are matched by how they begin, so dataset_size and layer_3 are numbered with their
        // full names kept. The font line also shows that leading blanks go and runs of blanks
        // shrink to one.
        QTest::newRow("repeatable keys keep their further letters")
            << QByteArray("dataset_size=1\ndatabase=1\nconditions=1\n  font   = a  b\nlayer_3=x\n")
            << QByteArray("000000001@dataset_size=1\r\n000000002@database=1\r\n000000003@conditions=1\r\n"
                          "000000004@font = a b\r\n000000005@layer_3=x\r\n");
        QTest::newRow("repeatable keys are case-sensitive")
            << QByteArray("Dataset=1\nFONT=2\n") << QByteArray("Dataset=1\r\nFONT=2\r\n");
        QTest::newRow("prefixes are tested in order")
            << QByteArray("pre_content=a\ncontent_formatting=b\ndb_entry=c\nui_labels=d\n")
            << QByteArray("000000001@pre_content=a\r\n000000002@content_formatting=b\r\n000000003@db_entry=c\r\n"
                          "000000004@ui_labels=d\r\n");
        // The header is the second line of the output but the fourth of the source, and
        // file_location must give the source line. A # after a value does not start a comment.
        QTest::newRow("comments dropped, line numbers still count them")
            << QByteArray("# note\n   # indented note\nx=1 # kept\n[tile]\n")
            << QByteArray("x=1 # kept\r\n[000000001@tile]\r\nfile_location=\"f.ini\",4\r\n");
        // Lines without a number keep their blanks. The CR of a CR LF source line is removed
        // before the new line end is written, so it is not doubled.
        QTest::newRow("blank and plain lines are kept raw")
            << QByteArray("\n  a  =  b  \nno equals\r\n") << QByteArray("\r\n  a  =  b  \r\nno equals\r\n");
        // The byte-order mark has to go first, or the line would not begin with a bracket and the
        // header would be missed.
        QTest::newRow("byte-order mark and CR LF")
            << QByteArray("\xef\xbb\xbf[tile]\r\nname=Forêt\r\n")
            << QByteArray("[000000001@tile]\r\nfile_location=\"f.ini\",1\r\nname=Forêt\r\n");
        // The length of 16 is needed because the text contains zero bytes; without it QByteArray
        // would stop at the first one, after three bytes.
        QTest::newRow("UTF-16 with its byte-order mark")
            << QByteArray("\xff\xfe[\0t\0i\0l\0e\0]\0\n\0", 16)
            << QByteArray("[000000001@tile]\r\nfile_location=\"f.ini\",1\r\n");
        QTest::newRow("no final line break") << QByteArray("a=1") << QByteArray("a=1\r\n");
        // Even an empty source leaves its end_of_file section in the output.
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        // Read in several pieces, the lines cut across them come out whole.
        QTest::newRow("longer than one read") << QByteArray("key=value\n").repeated(30000)
                                              << QByteArray("key=value\r\n").repeated(30000);
    }

    void convertsLines()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, converted);
        const QString file = tempPath("f.ini");
        write(file, source);
        const QString output = tempPath("out.ini");

        ConvertedPackage package;
        QVERIFY(package.convertFiles({file}, output));
        // Each @ in the expected text marks one number used, so the closing section takes the
        // next. Two tile headers give 2 + 1, written as 000000003. A row with an @ elsewhere in
        // its text would upset this count.
        const QByteArray counter = QByteArray::number(converted.count("@") + 1);
        // replace() changes the array it is called on, hence the copy of the fetched value.
        const QByteArray expected = QByteArray(converted).replace("<path>", file.toUtf8()) + "["
                                    + counter.rightJustified(9, '0') + "@end_of_file]\r\nfile=" + file.toUtf8()
                                    + "\r\n";
        QCOMPARE(VelmoraTestEnvironment::readFile(output), expected);
        QVERIFY(logLines().contains("\tInformation : Converting from multiples files."));
    }

    // A header the ini reader cannot name loses its section: the converter says where.
    void unclosedHeaderIsReported_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no closing bracket") << QByteArray("[tile]\nguid=a\n\n[tile\nguid=b\n") << "line 4 : the section header \"[tile\"";
        QTest::newRow("text after the bracket") << QByteArray("# x\n[tile] ;x\n") << "line 2 : the section header \"[tile] ;x\"";
    }

    void unclosedHeaderIsReported()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, warning);
        const QString file = tempPath("f.ini");
        write(file, source);
        ConvertedPackage package;
        // A header without its closing bracket is only a warning; the conversion itself still
        // succeeds.
        QVERIFY(package.convertFiles({file}, tempPath("out.ini")));
        // Comparing the whole filtered list also proves that there is just one warning.
        QCOMPARE(logLines().filter("Warning"),
                 QStringList{"\tWarning : \"f.ini\", " + warning + " does not end with \"]\", the section is ignored."});
    }

    // The whole sample package: gaps in the content numbers, content_1000.ini left out,
    // repeated groups, CR LF and a byte-order mark in one file, the newProject file last.
    void samplePackageMatchesGolden()
    {
        const QString folder = VelmoraTestEnvironment::fixturePath(sampleFolder);
        const QString output = tempPath("converted.ini");
        ConvertedPackage package;
        QVERIFY2(package.convertDirectory(folder, output), qPrintable(logLines().join("\n")));
        // The end_of_file sections hold absolute paths, so the folder is replaced to let the
        // golden file match wherever the fixtures lie.
        const QByteArray actual = VelmoraTestEnvironment::readFile(output).replace(folder.toUtf8(), "<folder>");
        QCOMPARE(actual, VelmoraTestEnvironment::readFile(VelmoraTestEnvironment::fixturePath("converted/converter_sample.ini")));
    }

    // A coded message quotes the offending line through the group's file_location and the
    // package's source-line index.
    void reportQuotesSourceLine_data()
    {
        // group and key are names in the converted file, numbers included. coded is the message,
        // which shows the key without its number, and quoted is the source line as the author
        // wrote it.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("coded");
        QTest::addColumn<QString>("quoted");

        QTest::newRow("numbered key") << "000000001@tile" << "000000002@dataset"
                                      << "[E0035] dataset - Invalid argument." << "content_1.ini, ln 4: \"dataset = trees  big\"";
        QTest::newRow("key written with blanks") << "000000001@tile" << "name"
                                                 << "[E0035] name - Invalid argument." << "content_1.ini, ln 5: \"name = Old   oak\"";
        // The quote keeps the three leading blanks that the conversion removed from the key.
        QTest::newRow("longer numbered key") << "000000001@tile" << "000000003@font_size"
                                             << "[E0035] font_size - Invalid argument."
                                             << "content_1.ini, ln 6: \"   font_size = 12\"";
        QTest::newRow("file with byte-order mark") << "000000020@node" << "name" << "[E0035] name - Invalid argument."
                                                   << "content_3.ini, ln 8: \"name=Forêt\"";
        QTest::newRow("repeated key of description.ini")
            << "package" << "000000026@www_link" << "[E0035] www_link - Invalid argument."
            << "description.ini, ln 5: \"www_link=https://example.org/b\"";
    }

    void reportQuotesSourceLine()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, coded);
        QFETCH(QString, quoted);

        const QString output = tempPath("converted.ini");
        ConvertedPackage package;
        QVERIFY(package.convertDirectory(VelmoraTestEnvironment::fixturePath(sampleFolder), output));
        // Drops the messages of the conversion, so that the lines checked below come from the
        // report.
        KNLogManager::instance()->clear();

        KNTilePackageSettings settings(&package, output);
        // The settings read the converted file, which no longer has the original text. The index
        // supplies it, and the opened group supplies the file_location to search with, so both
        // must be in place before report().
        settings.setSourceLineIndex(package.sourceLines);
        settings.beginGroup(group);
        // Guards against a changed sample: if the numbering has moved, the failure lists the keys
        // that are really there.
        QVERIFY2(settings.childKeys().contains(key), qPrintable(settings.childKeys().join(", ")));
        QVERIFY(!KNRessourceManager::instance()->logger()->report(KNLogger::RC_INVALID_ARGUMENT, key, &settings));
        const QStringList lines = logLines();
        QVERIFY2(lines.contains("\tError : " + coded), qPrintable(lines.join("\n")));
        QVERIFY2(lines.contains("\t" + quoted), qPrintable(lines.join("\n")));
    }

    // Packages are authored on systems that ignore letter case in file names.
    void findsFilesInAnyLetterCase()
    {
        const QString folder = tempPath("mixed");
        write(folder + "/Content_2.INI", "a=2\n");
        write(folder + "/content_1.ini", "a=1\n");
        // Needs a file system that tells the two names apart. The lower-case spelling wins, so
        // "wrong" must not reach the output.
        write(folder + "/CONTENT_1.INI", "a=wrong\n");
        write(folder + "/DESCRIPTION.ini", "d=1\n");
        write(folder + "/newproject.INI", "n=1\n");
        const QString output = tempPath("converted.ini");

        ConvertedPackage package;
        QVERIFY(package.convertDirectory(folder, output));
        // Content files come first by number, then the description, then the newproject file. The
        // paths keep the letter case found on disk, not the one searched for.
        const QByteArray expected = "a=1\r\n[000000001@end_of_file]\r\nfile=<folder>/content_1.ini\r\n"
                                    "a=2\r\n[000000002@end_of_file]\r\nfile=<folder>/Content_2.INI\r\n"
                                    "d=1\r\n[000000003@end_of_file]\r\nfile=<folder>/DESCRIPTION.ini\r\n"
                                    "n=1\r\n[000000004@end_of_file]\r\nfile=<folder>/newproject.INI\r\n";
        QCOMPARE(VelmoraTestEnvironment::readFile(output).replace(folder.toUtf8(), "<folder>"), expected);
        QCOMPARE(findSourceLine(*package.sourceLines, "Content_2.INI", 0, "a").line, 1);
    }

    // The extra source file comes first in both modes; each conversion starts afresh.
    void extraSourceFileAndRepeatedConversion()
    {
        const QString extra = tempPath("pre_script.ini");
        write(extra, "[packages_count]\nbase=2\n");
        const QString listed = tempPath("generated.ini");
        write(listed, "[tile]\nguid=g\n");
        const QString folder = tempPath("package");
        write(folder + "/description.ini", "[package]\nname=x\n");
        const QString output = tempPath("converted.ini");

        // The same object serves both conversions, and extraSourceFile stays set for the second.
        ConvertedPackage package;
        package.extraSourceFile = extra;
        QVERIFY(package.convertDirectory(folder, output));
        QVERIFY(VelmoraTestEnvironment::readFile(output).startsWith(
            "[packages_count]\r\nfile_location=\"pre_script.ini\",1\r\nbase=2\r\n[000000001@end_of_file]\r\n"));

        QVERIFY(package.convertFiles({listed}, output));
        // The numbers start at 1 again, and nothing from the folder converted before is left in
        // the output.
        const QByteArray expected = "[packages_count]\r\nfile_location=\"pre_script.ini\",1\r\nbase=2\r\n"
                                    "[000000001@end_of_file]\r\nfile="
                                    + extra.toUtf8() + "\r\n[000000002@tile]\r\nfile_location=\"generated.ini\",1\r\n"
                                    + "guid=g\r\n[000000003@end_of_file]\r\nfile=" + listed.toUtf8() + "\r\n";
        QCOMPARE(VelmoraTestEnvironment::readFile(output), expected);
        QCOMPARE(findSourceLine(*package.sourceLines, "generated.ini", 1, "guid").line, 2);
        QCOMPARE(findSourceLine(*package.sourceLines, "description.ini", 1, "name").line, 0);
    }

    // missing names the file that failures() does not create. @FOLDER@ is filled in there too,
    // since the temporary folder differs from run to run.
    void failures_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("listMode");
        QTest::addColumn<QString>("message");

        QTest::newRow("no description") << "description.ini" << false
                                        << "\tError : cannot source ini file (\"@FOLDER@/description.ini\".";
        QTest::newRow("listed file missing") << "gone.ini" << true
                                             << "\tError : cannot source ini file (\"@FOLDER@/gone.ini\".";
        QTest::newRow("extra source file missing")
            << "pre_script.ini" << false << "\tError : cannot source ini file (\"@FOLDER@/pre_script.ini\".";
    }

    // A failed conversion reports the file and leaves the earlier output untouched.
    void failures()
    {
        QFETCH(QString, missing);
        QFETCH(bool, listMode);
        QFETCH(QString, message);

        const QString folder = tempPath("package");
        write(folder + "/content_1.ini", "[tile]\n");
        if (missing != "description.ini")
            write(folder + "/description.ini", "[package]\n");
        const QString output = tempPath("converted.ini");
        // Stands in for the result of an earlier conversion, which must survive the failure byte
        // for byte.
        write(output, "earlier");

        ConvertedPackage package;
        // Set to a path where nothing was written, so the very first source cannot be opened.
        if (missing == "pre_script.ini")
            package.extraSourceFile = folder + "/pre_script.ini";
        // In list mode the missing file comes second, so the conversion fails after it has already
        // taken in a good one.
        const bool converted = listMode ? package.convertFiles({folder + "/content_1.ini", folder + "/" + missing}, output)
                                        : package.convertDirectory(folder, output);
        QVERIFY(!converted);
        QVERIFY2(logLines().contains(message.replace("@FOLDER@", folder)), qPrintable(logLines().join("\n")));
        QVERIFY(!logLines().contains("\tInformation : Package conversion ok."));
        QCOMPARE(VelmoraTestEnvironment::readFile(output), QByteArray("earlier"));
    }

    void unwritableOutput()
    {
        const QString file = tempPath("f.ini");
        write(file, "a=1\n");
        // The parent folders do not exist, and the converter reports this instead of creating
        // them.
        const QString output = tempPath("missing/folder/out.ini");
        ConvertedPackage package;
        QVERIFY(!package.convertFiles({file}, output));
        QVERIFY(logLines().contains("\tError : cannot open destination file (\"" + output + "\"."));
    }

    // The disk fills up as the last converted bytes go out.
    void failedLastFlushKeepsTheEarlierOutput()
    {
        const QString folder = tempPath("oak");
        QByteArray tiles;
        for (int i = 0; i < 100; ++i)
            tiles += "[Tile]\nguid=oak_" + QByteArray::number(i) + "\nname=Old oak\n";
        write(folder + "/content_1.ini", tiles);
        write(folder + "/description.ini", "[package]\nguid=\"oak\"\n");
        // A first run without a limit shows how large the output gets. The output names its
        // sources but not itself, so out.ini would have the same size as reference.ini.
        QVERIFY(convert({folder, tempPath("reference.ini")}));
        const qint64 size = QFileInfo(tempPath("reference.ini")).size();
        const QString output = tempPath("out.ini");
        write(output, "earlier");

        // One byte less than needed lets the conversion get to its end and fail only on the last
        // write. The limit applies to a whole process, so the work is done in a child and the test
        // can go on writing.
        const LimitedRun run = runWithFileSizeLimit(size - 1, "convert", {folder, output});
        // Checked first, so that a child that never got going is not taken for a conversion that
        // failed as expected.
        QVERIFY2(run.ran, qPrintable(run.output));
        QVERIFY(!run.succeeded);
        QCOMPARE(VelmoraTestEnvironment::readFile(output), QByteArray("earlier"));
        QVERIFY2(logLines().contains("\tError : cannot write destination file (\"" + output + "\"): File too large"),
                 qPrintable(logLines().join("\n")));
        // No temporary output may stay behind. The sources are in the oak subfolder and so are not
        // listed here.
        QCOMPARE(QDir(tempPath(QString())).entryList(QDir::Files), QStringList({"out.ini", "reference.ini"}));
    }

    // Oversized sources end the conversion with a coded error instead of exhausting memory.
    void sizeCaps_data()
    {
        // With an empty line, size is the file length in bytes; otherwise it is how many times the
        // line is written.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("message");

        QTest::newRow("file past 64 MiB") << qint64(64 * 1024 * 1024 + 1) << QByteArray()
                                          << "\tError : [E0033] \"content_1.ini\" is larger than 64 MiB - Out of range.";
        // 2000001 line breaks take about 2 MB, far below the 64 MiB limit, so only the line limit
        // can end this conversion.
        QTest::newRow("past two million lines")
            << qint64(2000001) << QByteArray("\n")
            << "\tError : [E0033] package sources longer than 2000000 lines - Out of range.";
    }

    void sizeCaps()
    {
        QFETCH(qint64, size);
        QFETCH(QByteArray, line);
        QFETCH(QString, message);

        const QString folder = tempPath("big");
        write(folder + "/description.ini", "[package]\n");
        QFile big(folder + "/content_1.ini");
        QVERIFY(big.open(QIODevice::WriteOnly));
        if (line.isEmpty())
            QVERIFY(big.resize(size)); // sparse: no disk space is spent
        else
            QCOMPARE(big.write(line.repeated(int(size))), size * line.size());
        // Closing writes out what is still buffered, so the converter sees the file at its full
        // length.
        big.close();

        ConvertedPackage package;
        QVERIFY(!package.convertDirectory(folder, tempPath("out.ini")));
        QVERIFY2(logLines().contains(message), qPrintable(logLines().join("\n")));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included below it for its
// slots and convert() to be found.
VELMORA_TEST_MAIN(TestSourceConverter)
#include "tst_sourceconverter.moc"
