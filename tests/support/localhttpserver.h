#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A python3 server on a loopback port of its own choosing, started and stopped by a test.
// Every server stops by itself after lifeSeconds, so none outlives a crashed test.
class LocalHttpServer
{
public:
    ~LocalHttpServer();

    // Serves the files of folder as they are.
    bool serveFolder(const QString& folder, int lifeSeconds);
    // Answers like the package server's "download.php" from folder (written by the test):
    //   "?PackageList" -> folder/packages.ini, "?Package=NAME" -> folder/packages/NAME.
    // A missing file answers 404. A file beside the answer named "<answer>.mode" changes it:
    // "short" announces more bytes than it sends, "html" answers an HTML page with status 200.
    // Every request line is appended to folder/requests.log.
    bool serveDownloads(const QString& folder, int lifeSeconds);
    // serveDownloads standing in for the package server: VELMORA_SERVER_URL points at it until stop().
    bool servePackages(const QString& folder, int lifeSeconds);
    // Accepts connections and never answers.
    bool serveSilence(int lifeSeconds);

    void stop();
    quint16 port() const;
    // "http://127.0.0.1:PORT/app_files/"
    QString baseUrl() const;

private:
    bool start(const char* script, const QStringList& arguments);

    QProcess process;
    quint16 m_port = 0;
    bool packageServer = false;
};

// A loopback port with nothing listening on it.
quint16 closedLoopbackPort();
