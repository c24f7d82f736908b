/*
 * Checks what KNLogger and KNLogManager write to the log file and how the log is read back as
 * HTML. Messages pass from a KNLogger, or straight from a test, through the one shared
 * KNLogManager into the file at logPath, and the tests compare that file's text. Because the
 * manager outlives a single test, init() has to select a new log each time. A test that redirects
 * the manager to another file therefore doesn't need to restore it.
 */
#include "knlogger.h"
#include "knlogmanager.h"
#include "kntilepackagesettings.h"
#include "velmoratest.h"

#include <QRegularExpression>
#include <QtTest>

class TestLogger : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Set by init(). It keeps naming the main log even after a test has pointed the manager at
    // another file.
    QString logPath;

    // The lines of the log without their time stamps.
    QStringList lines() const { return VelmoraTestEnvironment::logLines(logPath); }

private Q_SLOTS:
    // QtTest calls this before each test function and also before each data row, so every row of
    // codedMessages() starts with an empty log. That is why the tests can compare the whole log
    // and not only its end.
    void init()
    {
        logPath = env.emplace().useMainLog();
    }

    // Runs after a failed test as well, so the environment is gone before the next one is built.
    void cleanup()
    {
        env.reset();
    }

    // log() hands back its second argument, true by default, once the line is written. A false
    // result therefore doesn't by itself mean that writing failed.
    void lineFormat()
    {
        QVERIFY(KNLogManager::instance()->log(QStringLiteral("abc")));
        QVERIFY(!KNLogManager::instance()->log(QStringLiteral("two\nlines"), false));
        const QByteArray content = VelmoraTestEnvironment::readFile(logPath);
        // Compares the raw bytes, as lines() would hide the time stamps. One call gets one stamp
        // and one closing CR LF; the line feed inside the message stays as it is and gets no stamp
        // of its own.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] abc\\r\\n\\[\\d\\d:\\d\\d:\\d\\d\\] two\\nlines\\r\\n$"))
                     .match(QString::fromUtf8(content))
                     .hasMatch(),
                 content.constData());
        QVERIFY(KNLogManager::instance()->clear());
        QCOMPARE(QFileInfo(logPath).size(), 0);
    }

    // setFileName() tells whether the file already exists, but takes the new name in either case.
    // The first log() then creates both folder and file, so the same call returns true afterwards.
    void missingFileIsCreatedWithItsFolder()
    {
        const QString path = env->path("data/other/resize.txt");
        QVERIFY(!KNLogManager::instance()->setFileName(path));
        QCOMPARE(KNLogManager::instance()->fileName(), path);
        QVERIFY(KNLogManager::instance()->log(QStringLiteral("x")));
        QVERIFY(QFile::exists(path));
        QVERIFY(KNLogManager::instance()->setFileName(path));

        // A log path that can never be opened loses the line and says so.
        QVERIFY(QDir().mkpath(env->path("data/blocked.txt")));
        // A folder now has the name of the log file, so opening it for writing fails for any user.
        // A write-protected file would still open for root.
        KNLogManager::instance()->setFileName(env->path("data/blocked.txt"));
        // Passing true shows that a failed write overrides the requested return value.
        QVERIFY(!KNLogManager::instance()->log(QStringLiteral("lost"), true));
        QVERIFY(!KNLogManager::instance()->clear());
    }

    // setBlock() only remembers the block. Its header is written just before the next error,
    // warning or information, and not again for further messages in that block.
    void blockHeaderOncePerBlock()
    {
        KNLogger logger;
        logger.setBlock(QStringLiteral("[TILE]"), {QStringLiteral("content_1.ini"), QStringLiteral("12")});
        logger.error(QStringLiteral("one"));
        logger.error(QStringLiteral("two"));
        // Block and location are the same as before, but with true as the last argument the header
        // is due again.
        logger.setBlock(QStringLiteral("[TILE]"), {QStringLiteral("content_1.ini"), QStringLiteral("12")}, true);
        logger.warning(QStringLiteral("three"));
        // Without a line number the header ends after the file name. The empty second entry in the
        // next setBlock() call has the same effect.
        logger.setBlock(QStringLiteral("[TILE]"), {QStringLiteral("content_1.ini")});
        logger.information(QStringLiteral("four"));
        logger.setBlock(QStringLiteral("[GLOBAL]"), {QStringLiteral("content_2.ini"), QString()});
        // A plain log() neither writes the waiting header nor uses it up: "plain" comes first, and
        // the [GLOBAL] header still precedes "five".
        logger.log(QStringLiteral("plain"));
        logger.information(QStringLiteral("five"));
        QCOMPARE(lines(), (QStringList{
                              "In block [TILE] -  location : content_1.ini, ln : 12",
                              "\tError : one",
                              "\tError : two",
                              "In block [TILE] -  location : content_1.ini, ln : 12",
                              "\tWarning : three",
                              "In block [TILE] -  location : content_1.ini",
                              "\tInformation : four",
                              "plain",
                              "In block [GLOBAL] -  location : content_2.ini",
                              "\tInformation : five",
                          }));
    }

    void neverSetBlockPrintsNoHeader()
    {
        KNLogger logger;
        logger.error(QStringLiteral("alone"));
        QCOMPARE(lines(), QStringList{"\tError : alone"});
    }

    // Text up to and including the first @ is dropped, so "5@abc" gives "abc", while text without
    // an @ is used whole. A code without a message of its own leaves the line ending in " - ", and
    // one without a tag leaves two spaces after the colon.
    void codedMessages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("define tag only") << 1014 << "5@abc" << "\tWarning : [W0013] abc - ";
        QTest::newRow("plain error") << 21 << "x" << "\tError :  x - ";
        QTest::newRow("invalid argument") << 6 << "000000002@dataset" << "\tError : [E0035] dataset - Invalid argument.";
        // With no text the separator goes too, so the tag is followed directly by the message.
        QTest::newRow("empty text") << 6 << "" << "\tError : [E0035]Invalid argument.";
        QTest::newRow("detail after first @") << 1001 << "a@b@c" << "\tWarning : [W0001] b@c - Unknown key.";
        QTest::newRow("no @") << 2 << "guid" << "\tError : [E0031] guid - Duplicate GUID.";
        QTest::newRow("guid not found") << 16 << "" << "\tError : [E0032]GUID not found.";
        QTest::newRow("null warning") << 1015 << "k" << "\tWarning : [W0014] k - Ressource is NULL";
        QTest::newRow("information") << 2000 << "1@note" << "\tInformation :  note - ";
        // This code and the unknown one write no line at all; an empty expected text stands for
        // that.
        QTest::newRow("silent code") << 12 << "k" << "";
        QTest::newRow("unknown code") << 500 << "k" << "";
    }

    void codedMessages()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        KNLogger logger;
        QVERIFY(!logger.report(code, text, nullptr, false));
        QVERIFY(logger.report(code, text, nullptr, true));
        // report() is called twice, once for each return value, so each line is expected twice.
        // Codes that write nothing must still return the value passed in.
        const QStringList wanted = expected.isEmpty() ? QStringList() : QStringList{expected, expected};
        QCOMPARE(lines(), wanted);
    }

    void sourceLineOfCodedMessage()
    {
        const QString converted = env->path("data/temp/converted.ini");
        QVERIFY(VelmoraTestEnvironment::writeFile(
            converted, "[000000001_tile]\r\nfile_location=content_1.ini, 12\r\n000000002@guid=abc\r\n"));
        KNTilePackageSettings group(nullptr, converted);
        group.beginGroup(QStringLiteral("000000001_tile"));
        addSourceLine(*group.sourceLineIndex(), QStringLiteral("content_1.ini"), 12, 14, QStringLiteral("000000002@guid"),
                      QStringLiteral("guid = abc"));

        KNLogger logger;
        logger.report(KNLogger::RC_INVALID_ARGUMENT, QStringLiteral("000000002@guid"), &group);
        // Code 12 has no message, yet the source line is still written, without a message line
        // above it.
        logger.report(12, QStringLiteral("000000002@guid"), &group);
        // This key isn't in the index, so only the message appears.
        logger.report(KNLogger::RC_UNKNOWN_KEY, QStringLiteral("000000009@other"), &group);
        QCOMPARE(lines(), (QStringList{
                              "\tError : [E0035] guid - Invalid argument.",
                              "\tcontent_1.ini, ln 14: \"guid = abc\"",
                              "\tcontent_1.ini, ln 14: \"guid = abc\"",
                              "\tWarning : [W0001] other - Unknown key.",
                          }));
    }

    // Group g has a file_location without a line number and group h has none at all. Neither may
    // produce a source line.
    void shortFileLocationWritesNoSourceLine()
    {
        const QString converted = env->path("data/temp/converted.ini");
        QVERIFY(VelmoraTestEnvironment::writeFile(converted, "[g]\r\nfile_location=content_1.ini\r\n"
                                                             "[h]\r\nk=1\r\n"));
        KNTilePackageSettings group(nullptr, converted);
        addSourceLine(*group.sourceLineIndex(), QStringLiteral("content_1.ini"), 0, 3, QStringLiteral("k"),
                      QStringLiteral("k = 1"));
        KNLogger logger;
        group.beginGroup(QStringLiteral("g"));
        logger.report(12, QStringLiteral("k"), &group);
        group.endGroup();
        group.beginGroup(QStringLiteral("h"));
        logger.report(12, QStringLiteral("k"), &group);
        QCOMPARE(lines(), QStringList());
    }

    void readLogCountsAndEscapes()
    {
        // Written by hand rather than logged, so that the time stamps are known and can be
        // compared.
        QVERIFY(VelmoraTestEnvironment::writeFile(
            logPath, "[10:00:00] In block [TILE]\r\n"
                     "[10:00:01] \tError : bad <tag> & \"quote\"\r\n"
                     "[10:00:02] \tWarning : [W0001] k - Unknown key.\r\n"
                     "[10:00:03] \tInformation : fine\r\n"
                     "[10:00:04] plain <b>bold</b>\r\n"));
        const KNLogSummary summary = KNLogger().readLog(false);
        QCOMPARE(summary.errors, 1);
        QCOMPARE(summary.warnings, 1);
        QCOMPARE(summary.informations, 1);
        // The block header and the plain line; whatever is not an error, warning or information
        // counts here.
        QCOMPARE(summary.otherLines, 2);
        // The tab that starts a message line becomes eight non-breaking spaces, since HTML would
        // collapse it.
        const QString nbsp = QString("&nbsp;").repeated(8);
        QVERIFY(summary.html.startsWith("<font size=\"+2\"><br>[10:00:00] In block [TILE]"));
        // An error is bold through to its line end, whereas a warning or information has only its
        // label in bold.
        QVERIFY(summary.html.contains("<font color=\"#ff0000\">[10:00:01]<b> " + nbsp
                                      + "Error : bad &lt;tag&gt; &amp; &quot;quote&quot;\r\n</b></font>"));
        QVERIFY(summary.html.contains("<font color=\"#FF7F27\">[10:00:02] " + nbsp + "<b>Warning :</b> [W0001]"));
        QVERIFY(summary.html.contains("<font color=\"#00A2E8\">[10:00:03] " + nbsp + "<b>Information :</b> fine"));
        QVERIFY(summary.html.contains("plain &lt;b&gt;bold&lt;/b&gt;"));

        // With true the order is reversed, so the last line of the file comes first.
        const KNLogSummary newest = KNLogger().readLog(true);
        QVERIFY(newest.html.startsWith("<font size=\"+2\">[10:00:04] plain"));

        // For a missing file even the opening font tag is left out, so callers can test the HTML
        // for being empty.
        KNLogManager::instance()->setFileName(env->path("data/logs/none.txt"));
        const KNLogSummary empty = KNLogger().readLog(false);
        QCOMPARE(empty.errors + empty.warnings + empty.informations + empty.otherLines, 0);
        QVERIFY(empty.html.isEmpty());
    }
};

// Nothing here needs a GUI, so a QCoreApplication is enough. The moc file has to be included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
