/*
 * Runs small servers on the loopback address for tests, each a Python script given to python3 as a
 * child process. The serve methods pick a script and its arguments; start() launches it and reads
 * the port from the first line it prints, so baseUrl() is of use only after a serve method
 * returned true. stop(), which the destructor calls too, kills the child, and each script also
 * ends by itself after its lifetime in seconds.
 */
#include "localhttpserver.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTcpServer>

namespace {

const int kWaitMs = 15000;

// Port 0 lets the system pick a free port, so servers running side by side do not collide. The
// flush matters: output to a pipe is buffered, and start() would wait for the port in vain.
const char* const kFolderServer = R"(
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

// Logs each GET path to requests.log, then maps the query to packages.ini or a file in packages. A
// neighbouring file ending in .mode changes the answer: "html" sends a web page with status 200,
// even if the file itself is absent; "short" announces 4096 bytes too many and sends half, so a
// 1000-byte file is announced as 5096 bytes and breaks off after 500.
const char* const kDownloadServer = R"(
import http.server, os, sys, threading, urllib.parse
root = sys.argv[1]
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def answer(self, status, data, kind='text/plain'):
        self.send_response(status)
        self.send_header('Content-Type', kind)
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    def do_GET(self):
        with open(os.path.join(root, 'requests.log'), 'a') as log:
            log.write(self.path + '\n')
        parts = urllib.parse.urlsplit(self.path)
        query = parts.query.split('&')[0]
        name = None
        if parts.path.endswith('/download.php') and query == 'PackageList':
            name = 'packages.ini'
        elif parts.path.endswith('/download.php') and query.startswith('Package='):
            package = urllib.parse.unquote(query[len('Package='):])
            if '/' not in package and '\\' not in package and not package.startswith('.'):
                name = os.path.join('packages', package)
        if name is None:
            return self.answer(404, b'not found')
        path = os.path.join(root, name)
        mode = ''
        if os.path.isfile(path + '.mode'):
            with open(path + '.mode') as f:
                mode = f.read().strip()
        if mode == 'html':
            return self.answer(200, b'<html><body><h1>Down for maintenance</h1></body></html>', 'text/html')
        if not os.path.isfile(path):
            return self.answer(404, b'not found')
        with open(path, 'rb') as f:
            data = f.read()
        if mode == 'short':
            self.send_response(200)
            self.send_header('Content-Length', str(len(data) + 4096))
            self.end_headers()
            self.wfile.write(data[:len(data) // 2])
            self.close_connection = True
            return
        self.answer(200, data, 'application/octet-stream')
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
print(server.server_address[1], flush=True)
threading.Timer(float(sys.argv[2]), server.shutdown).start()
server.serve_forever()
)";

// Accepts connections but never reads or answers. Keeping the sockets in held stops Python from
// closing them, so a client sees silence, not a disconnect. The half-second timeout lets the loop
// check its end time.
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

} // namespace

LocalHttpServer::~LocalHttpServer()
{
    stop();
}

bool LocalHttpServer::serveFolder(const QString& folder, int lifeSeconds)
{
    return start(kFolderServer, {folder, QString::number(lifeSeconds)});
}

bool LocalHttpServer::serveDownloads(const QString& folder, int lifeSeconds)
{
    return start(kDownloadServer, {folder, QString::number(lifeSeconds)});
}

bool LocalHttpServer::servePackages(const QString& folder, int lifeSeconds)
{
    if (!serveDownloads(folder, lifeSeconds))
        return false;
    packageServer = true;
    // Set only after the start, since the address contains the port the script reported.
    qputenv("VELMORA_SERVER_URL", baseUrl().toUtf8());
    return true;
}

bool LocalHttpServer::serveSilence(int lifeSeconds)
{
    return start(kSilentServer, {QString::number(lifeSeconds)});
}

bool LocalHttpServer::start(const char* script, const QStringList& arguments)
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
    // Waits for a whole line, because the digits of the port could arrive in pieces.
    while (!process.canReadLine() && timer.elapsed() < kWaitMs)
        process.waitForReadyRead(500);
    // An empty or non-numeric line converts to 0, which is reported as a failed start.
    m_port = quint16(process.readLine().trimmed().toUInt());
    return m_port != 0;
}

void LocalHttpServer::stop()
{
    // Comes before the state check, so the variable is removed even when the server has already
    // ended by itself; an instance that did not set it leaves it alone.
    if (packageServer)
        qunsetenv("VELMORA_SERVER_URL");
    packageServer = false;
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(kWaitMs);
}

quint16 LocalHttpServer::port() const
{
    return m_port;
}

QString LocalHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/app_files/").arg(m_port);
}

// Closing the probe leaves nothing listening on the port the system picked, so connections to it
// are refused until some process takes it. Returns 0 if the probe could not listen.
quint16 closedLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
