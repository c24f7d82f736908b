/*
 * Runs the built program as a child process and judges its start-up by the text of its log file.
 * Each test makes its own environment, passes a locale and optional stored settings to runProgram,
 * and checks the log text that comes back. A failed start comes back as an empty string and an
 * early exit as a marked log, so both show up in the tests' own checks. The language tests pair a
 * system locale with a stored choice to pin which one decides.
 */
#include "../packageload/packfixture.h"
#include "velmoratest.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// Starts the real program in a private application folder, waits for its start-up log
// and stops it.
class TestStartup : public QObject
{
    Q_OBJECT

    // The log once it holds the awaited text (or after a bounded wait).
    QString runProgram(VelmoraTestEnvironment& env, const QByteArray& lcAll, const QByteArray& globalIni,
                       const QString& awaited = QStringLiteral("Language is : "))
    {
        if (!globalIni.isEmpty())
            VelmoraTestEnvironment::writeFile(env.path("data/ini/global.ini"), globalIni);
        const QString logPath = env.path("data/logs/main.txt");
        // This stale line lacks the awaited texts, so the old file cannot end the wait below, and
        // logsTheCurrentRunOnly can check that it is gone.
        VelmoraTestEnvironment::writeFile(logPath, "[00:00:00] line of an earlier run\r\n");

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELMORA_APP_DIR", env.appDir());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // LC_ALL outranks LANG and the other LC_ variables inherited from the machine, so the
        // locale comes from the test.
        environment.insert("LC_ALL", QString::fromUtf8(lcAll));
        environment.insert("LANG", QString::fromUtf8(lcAll));
        environment.remove("VELMORA_DEVELOPER_DIR");
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELMORA_BUILD_DIR "/velmora"), {});
        if (!program.waitForStarted(10000))
            return QString();

        QString log;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            log = QString::fromUtf8(VelmoraTestEnvironment::readFile(logPath));
            // The text alone is not enough: the process must still be running too. The state stays
            // current because qWait below runs the event loop.
            if (log.contains(awaited) && program.state() == QProcess::Running)
                break;
            QTest::qWait(50);
        }
        // Wait for the window to exist before stopping, so that nothing is cut short.
        QTest::qWait(200);
        // Taken before terminate(), since afterwards a stopped process would say nothing about an
        // early exit.
        const bool stillRunning = program.state() == QProcess::Running;
        program.terminate();
        if (!program.waitForFinished(5000)) {
            program.kill();
            program.waitForFinished(5000);
        }
        // reachesTheStartPage looks for this prefix. It also breaks the time stamp pattern that
        // logsTheCurrentRunOnly expects at the start of the first line.
        return stillRunning ? log : QStringLiteral("program ended early:\n") + log;
    }

private Q_SLOTS:
    // The program gets through its start-up to the start page with the installed game.
    void reachesTheStartPage()
    {
        VelmoraTestEnvironment env;
        QVERIFY(PackFixture::copyPackage("sheet_game", env.path("data/packages/sheet_game")));
        const QString log = runProgram(env, "en_GB.UTF-8", "[global]\n22=eng\n", QStringLiteral("WECOME!"));
        QVERIFY2(!log.startsWith("program ended early"), qPrintable(log));
        const int startUp = log.indexOf("In block [STARTUP]");
        QVERIFY2(startUp > 0, qPrintable(log));
        // Only the part from the STARTUP block on is searched, so equal text logged before it
        // cannot satisfy or fail the checks.
        const QString block = log.mid(startUp);
        QVERIFY2(block.contains("\tInformation : 1 package(s) loaded.\r\n"), qPrintable(log));
        QVERIFY2(block.contains("\tInformation : WECOME!\r\n"), qPrintable(log));
        QVERIFY2(!block.contains("[E0"), qPrintable(log));
    }

    void logsTheCurrentRunOnly()
    {
        VelmoraTestEnvironment env;
        const QString log = runProgram(env, "de_DE.UTF-8", QByteArray());
        QVERIFY2(!log.contains("earlier run"), qPrintable(log));
        const QStringList lines = log.split("\r\n", Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 3, qPrintable(log));
        for (const QString& line : lines)
            QVERIFY2(QRegularExpression("^\\[\\d\\d:\\d\\d:\\d\\d\\] ").match(line).hasMatch(), qPrintable(line));
        // The stamp "[hh:mm:ss] " takes 11 characters, so mid(11) leaves the message alone.
        QCOMPARE(lines.at(0).mid(11), QStringLiteral("In block [PRE-INITIALIZATION] -  location : pre-initialization..."));
        // With no stored settings written, the system locale is consulted, and de_DE ends up as
        // eng.
        QCOMPARE(lines.at(1).mid(11),
                 QStringLiteral("\tInformation : Language is set-up in OS dependant, OS system name : de_DE"));
        QCOMPARE(lines.at(2).mid(11), QStringLiteral("\tInformation : Language is : eng"));
        QVERIFY(!log.contains("Setup french language"));
    }

    void frenchSystemSetsUpFrench()
    {
        VelmoraTestEnvironment env;
        const QString log = runProgram(env, "fr_FR.UTF-8", "[global]\n22=os\n");
        QVERIFY2(log.contains("\tInformation : Language is set-up in OS dependant, OS system name : fr_FR\r\n"), qPrintable(log));
        QVERIFY2(log.contains("\tInformation : Language is : fr\r\n"), qPrintable(log));
        QVERIFY2(log.contains("\tInformation : Setup french language\r\n"), qPrintable(log));
    }

    void storedLanguageWins()
    {
        VelmoraTestEnvironment env;
        // The same French locale as above, but the stored eng must keep the system from being
        // asked at all.
        const QString log = runProgram(env, "fr_FR.UTF-8", "[global]\n22=eng\n");
        QVERIFY2(log.contains("\tInformation : Language is : eng\r\n"), qPrintable(log));
        QVERIFY(!log.contains("OS dependant"));
        QVERIFY(!log.contains("Setup french language"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
