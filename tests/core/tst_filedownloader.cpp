/*
 * Runs KNFileDownloader against real HTTP traffic on the loopback address and checks the outcome
 * in its signals, its data and the target file. initTestCase() starts two python servers that the
 * tests share, one serving the fixture folder and one that accepts and stays silent, and finds a
 * port that refuses connections. Tests that await an outcome create their signal spies before
 * calling download(), then wait for downloaded, which also runs the event loop the transfer needs.
 * To make a write fail, one test starts download() of this class in a child process with a file
 * size limit.
 */
#include "knfiledownloader.h"
#include "knlogmanager.h"
#include "knplatform.h"
#include "limitedchild.h"
#include "velmoratest.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QtTest>

#include <cstdio>

namespace {

// Serves a folder over HTTP on 127.0.0.1; stops by itself after argv[2] seconds.
const char* const kHttpServer = R"(
import functools, http.server, sys, threading
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
handler = functools.partial(Quiet, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
print(server.server_address[1], flush=True)
threading.Timer(float(sys.argv[2]), server.shutdown).start()
server.serve_forever()
)";

// Accepts connections and never answers; stops by itself after argv[1] seconds.
const char* const kSilentServer = R"(
import socket, sys, time
s = socket.socket()
s.bind(('127.0.0.1', 0))
s.listen(8)
print(s.getsockname()[1], flush=True)
s.settimeout(0.5)
held = []
end = time.time() + float(sys.argv[1])
while time.time() < end:
    try:
        held.append(s.accept()[0])
    except socket.timeout:
        pass
)";

// Given to each python server as its lifetime, so one left behind by an aborted test run ends by
// itself. The tests that use a server have to be done within this time of its start.
const int kServerLifeSeconds = 120;
// Upper bound for a process to start or stop and for a download to report back. It must stay well
// above the 500 ms transfer timeout set in failureKeepsTarget().
const int kWaitMs = 15000;

// A python server on a free loopback port that it chooses and prints.
class LocalServer
{
public:
    // Ends the server also when a failed check leaves the test function early, as with the local
    // server in failedLastFlushKeepsTarget().
    ~LocalServer() { stop(); }

    // Returns true only once the script has printed its port. Both scripts print after the socket
    // is listening, so a client may connect right away. False means that python3 is absent, did
    // not start or printed no usable port.
    bool start(const char* script, const QStringList& arguments)
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            return false;
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(python, QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + arguments);
        if (!process.waitForStarted(kWaitMs))
            return false;
        QElapsedTimer timer;
        timer.start();
        // Waits for a whole line, because a part of it, such as 54 of 54321, would parse as
        // another port.
        while (!process.canReadLine() && timer.elapsed() < kWaitMs)
            process.waitForReadyRead(500);
        port = quint16(process.readLine().trimmed().toUInt());
        return port != 0;
    }

    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.kill();
        process.waitForFinished(kWaitMs);
    }

    quint16 port = 0;

private:
    QProcess process;
};

// A loopback port with nothing listening on it.
quint16 closedPort()
{
    // Listening on port 0 lets the system pick a free port, and closing the probe makes later
    // connections to it fail. 0 is returned when the probe cannot listen, which initTestCase()
    // treats as an error.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

enum Server { Http, Refused, Silent };

} // namespace

// The macro specialises a Qt template and so has to stand outside the unnamed namespace; the type
// can then be a test data column.
Q_DECLARE_METATYPE(Server)

class TestFileDownloader : public QObject
{
    Q_OBJECT

public:
    // Run in a child whose files cannot grow past a limit: downloads arguments[0] into
    // arguments[1] and prints the outcome.
    Q_INVOKABLE bool download(const QStringList& arguments)
    {
        // Reached by its name, which failedLastFlushKeepsTarget() hands to runWithFileSizeLimit().
        // The result says whether the download succeeded, and the printed line carries the reason
        // back to the parent's run.output.
        KNFileDownloader downloader;
        QSignalSpy done(&downloader, &KNFileDownloader::downloaded);
        downloader.download(QUrl(arguments.value(0)), arguments.value(1));
        const bool finished = done.wait(kWaitMs);
        std::printf("%s\n", finished ? qPrintable(downloader.errorString()) : "no answer");
        return finished && downloader.succeeded();
    }

private:
    QUrl urlOf(Server server, const QString& name) const
    {
        const quint16 port = server == Http ? http.port : server == Silent ? silent.port : refusedPort;
        return QUrl(QStringLiteral("http://127.0.0.1:%1/app_files/%2").arg(port).arg(name));
    }

    // Reads the fixture that the HTTP server delivers for the same name: its root is the server
    // folder, so /app_files/version.txt is server/app_files/version.txt here.
    static QByteArray servedFile(const QString& name)
    {
        return VelmoraTestEnvironment::readFile(VelmoraTestEnvironment::fixturePath("server/app_files/" + name));
    }

    LocalServer http;
    LocalServer silent;
    quint16 refusedPort = 0;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(http.start(kHttpServer, {VelmoraTestEnvironment::fixturePath("server"),
                                          QString::number(kServerLifeSeconds)}),
                 "python3 HTTP server did not start");
        QVERIFY2(silent.start(kSilentServer, {QString::number(kServerLifeSeconds)}),
                 "python3 silent server did not start");
        refusedPort = closedPort();
        QVERIFY(refusedPort != 0);
    }

    void cleanupTestCase()
    {
        http.stop();
        silent.stop();
    }

    void servedFileIsWritten()
    {
        VelmoraTestEnvironment env;
        env.useMainLog();
        // Names only the root of the local server. The body can match the fixture only if
        // serverBaseUrl() turns this into the address of its app_files folder.
        qputenv("VELMORA_SERVER_URL", QStringLiteral("http://127.0.0.1:%1/").arg(http.port).toUtf8());
        const QString target = env.path("data/temp/packages.ini");
        QVERIFY(VelmoraTestEnvironment::writeFile(target, "old list"));

        KNFileDownloader downloader;
        QSignalSpy done(&downloader, &KNFileDownloader::downloaded);
        QSignalSpy outcome(&downloader, &KNFileDownloader::downloadFinished);
        downloader.download(QUrl(KNPlatform::serverBaseUrl() + "packages.ini"), target);
        // The URL is already built, and a timeout in the next line must not leave the variable set
        // for later tests.
        qunsetenv("VELMORA_SERVER_URL");
        QVERIFY(done.wait(kWaitMs));

        // Without this, a missing or empty fixture could match an equally empty download.
        QVERIFY(!servedFile("packages.ini").isEmpty());
        QCOMPARE(VelmoraTestEnvironment::readFile(target), servedFile("packages.ini"));
        QCOMPARE(downloader.data(), servedFile("packages.ini"));
        QVERIFY(downloader.succeeded());
        QCOMPARE(downloader.errorString(), QString());
        QCOMPARE(done.count(), 1);
        QCOMPARE(outcome.count(), 1);
        QCOMPARE(outcome.at(0).at(0).toBool(), true);
    }

    void bodyWithoutTargetStaysInMemory()
    {
        VelmoraTestEnvironment env;
        KNFileDownloader downloader;
        QSignalSpy done(&downloader, &KNFileDownloader::downloaded);
        downloader.download(urlOf(Http, "version.txt"), QString());
        QVERIFY(done.wait(kWaitMs));
        QVERIFY(downloader.succeeded());
        QCOMPARE(downloader.data(), QByteArray("1.4.2\n"));
        QVERIFY(QDir(env.path("data/temp")).isEmpty());
    }

    // Each failure keeps the existing target whole, leaves no data and says why.
    void failureKeepsTarget_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("maximumSize");
        QTest::addColumn<QString>("reason");
        const qint64 unlimited = KNFileDownloader::defaultMaximumSize;
        QTest::newRow("404") << Http << "missing.ini" << unlimited << "HTTP 404";
        QTest::newRow("connection refused") << Refused << "packages.ini" << unlimited << "";
        QTest::newRow("server never answers") << Silent << "packages.ini" << unlimited << "no answer";
        QTest::newRow("body too large") << Http << "packages.ini" << qint64(10) << "larger than 10 bytes";
        QTest::newRow("empty body") << Http << "empty.txt" << unlimited << "empty";
    }

    void failureKeepsTarget()
    {
        QFETCH(Server, server);
        QFETCH(QString, name);
        QFETCH(qint64, maximumSize);
        QFETCH(QString, reason);
        VelmoraTestEnvironment env;
        env.useMainLog();
        const QString target = env.path("data/temp/packages.ini");
        QVERIFY(VelmoraTestEnvironment::writeFile(target, "old list"));

        KNFileDownloader downloader;
        // Half a second, so the row with the silent server ends through the downloader's own
        // timeout long before done.wait() gives up after 15 seconds.
        downloader.setTransferTimeout(500);
        downloader.setMaximumSize(maximumSize);
        QSignalSpy done(&downloader, &KNFileDownloader::downloaded);
        QSignalSpy outcome(&downloader, &KNFileDownloader::downloadFinished);
        QElapsedTimer timer;
        timer.start();
        downloader.download(urlOf(server, name), target);
        QVERIFY(done.wait(kWaitMs));
        QVERIFY(timer.elapsed() < kWaitMs);

        QCOMPARE(done.count(), 1);
        QVERIFY(!downloader.succeeded());
        QVERIFY(!downloader.errorString().isEmpty());
        QVERIFY2(downloader.errorString().contains(reason), qPrintable(downloader.errorString()));
        QCOMPARE(outcome.count(), 1);
        QCOMPARE(outcome.at(0).at(0).toBool(), false);
        QCOMPARE(outcome.at(0).at(1).toString(), downloader.errorString());
        QCOMPARE(downloader.data(), QByteArray());
        QCOMPARE(VelmoraTestEnvironment::readFile(target), QByteArray("old list"));
        QCOMPARE(QDir(env.path("data/temp")).entryList(QDir::Files), QStringList{"packages.ini"});
        QVERIFY(VelmoraTestEnvironment::readFile(env.path("data/logs/main.txt")).contains("failed"));
    }

    // The disk fills up as the last bytes of the body go out.
    void failedLastFlushKeepsTarget()
    {
        VelmoraTestEnvironment env;
        env.useMainLog();
        QByteArray body;
        // One pass adds 44 bytes, so the loop ends after 273 passes with 12012. The limit below of
        // body.size() - 1 is then 12011, and a write can fail only on the very last byte.
        while (body.size() < 12000)
            body += "[package]\nname=\"a package with a long list\"\n";
        QVERIFY(VelmoraTestEnvironment::writeFile(env.path("served/app_files/large.ini"), body));
        // A separate server, because the shared one serves the fixture folder and not this env.
        // Declared after env, it is destroyed and so stopped first.
        LocalServer server;
        QVERIFY2(server.start(kHttpServer, {env.path("served"), QString::number(kServerLifeSeconds)}),
                 "python3 HTTP server did not start");
        const QString target = env.path("data/temp/packages.ini");
        QVERIFY(VelmoraTestEnvironment::writeFile(target, "old list"));

        const QString url = QStringLiteral("http://127.0.0.1:%1/app_files/large.ini").arg(server.port);
        const LimitedRun run = runWithFileSizeLimit(body.size() - 1, "download", {url, target});
        QVERIFY2(run.ran, qPrintable(run.output));
        QVERIFY(!run.succeeded);
        QVERIFY2(run.output.contains("cannot write " + target + ": File too large"), qPrintable(run.output));
        QCOMPARE(VelmoraTestEnvironment::readFile(target), QByteArray("old list"));
        QCOMPARE(QDir(env.path("data/temp")).entryList(QDir::Files), QStringList{"packages.ini"});
        const QString log = env.mainLogText();
        QVERIFY2(log.contains("File too large"), qPrintable(log));

        // With room for the whole body the same download replaces the target.
        QVERIFY(runWithFileSizeLimit(body.size(), "download", {url, target}).succeeded);
        QCOMPARE(VelmoraTestEnvironment::readFile(target), body);
    }

    void destroyedWhileWaiting()
    {
        VelmoraTestEnvironment env;
        const QString target = env.path("data/temp/packages.ini");
        auto* downloader = new KNFileDownloader();
        downloader->download(urlOf(Silent, "packages.ini"), target);
        // Runs the event loop so that the request is under way before the object is deleted; the
        // second wait gives late network events a chance to reach a deleted object, which would
        // show as a crash.
        QTest::qWait(100);
        delete downloader;
        QTest::qWait(100);
        QVERIFY(!QFile::exists(target));
    }

    void saveToFileNeedsPathAndData()
    {
        VelmoraTestEnvironment env;
        KNFileDownloader downloader;
        QVERIFY(!downloader.saveToFile(env.path("data/temp/nothing.ini")));
        QVERIFY(!QFile::exists(env.path("data/temp/nothing.ini")));

        QSignalSpy done(&downloader, &KNFileDownloader::downloaded);
        downloader.download(urlOf(Http, "version.txt"), QString());
        QVERIFY(done.wait(kWaitMs));
        QVERIFY(!downloader.saveToFile(QString()));
        // Succeeds after the refused empty path, so a failed save must leave the data in place.
        QVERIFY(downloader.saveToFile(env.path("data/temp/version.txt")));
        QCOMPARE(VelmoraTestEnvironment::readFile(env.path("data/temp/version.txt")), QByteArray("1.4.2\n"));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestFileDownloader)
#include "tst_filedownloader.moc"
