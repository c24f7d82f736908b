/*
 * Runs one job of the test program again in a child process of the same executable, under a cap on
 * file size. The parent passes the job's name and arguments through two environment variables and
 * turns the exit code into a LimitedRun. In the child, asked() sees the first variable, and run()
 * calls the named method and returns the code the parent reads.
 */
#include "limitedchild.h"

#include "knlogmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

const char* const kJobVariable = "VELMORA_LIMITED_JOB";
const char* const kArgumentsVariable = "VELMORA_LIMITED_ARGUMENTS";
const int kChildMs = 60000;
const int kSucceeded = 0;
const int kFailed = 1;
// Kept apart from kFailed, so a misspelt job name leaves ran false instead of passing for a job
// that answered false.
const int kNoSuchJob = 2;

} // namespace

LimitedRun runWithFileSizeLimit(qint64 limit, const char* job, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kJobVariable), QString::fromLatin1(job));
    // run() splits at the same newline, so an argument holding one would arrive as two, and an
    // empty list arrives as one empty string.
    environment.insert(QString::fromLatin1(kArgumentsVariable), arguments.join(QLatin1Char('\n')));
    // The system's reasons in one language, whatever the machine speaks.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Between fork and exec: both survive exec, and only async-signal-safe calls are made.
    child.setChildProcessModifier([limit] {
        const rlimit bound{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_FSIZE, &bound);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, nullptr);
    });
    child.start(QCoreApplication::applicationFilePath(), QStringList());

    LimitedRun run;
    const bool ended = child.waitForFinished(kChildMs) && child.exitStatus() == QProcess::NormalExit;
    if (!ended)
        child.kill();
    run.output = QString::fromUtf8(child.readAll());
    // A job that answers false exits with 1: ran is true, succeeded false. A crash, a timeout or
    // exit code 2 leaves both false.
    run.ran = ended && (child.exitCode() == kSucceeded || child.exitCode() == kFailed);
    run.succeeded = run.ran && child.exitCode() == kSucceeded;
    return run;
}

bool LimitedChild::asked()
{
    return qEnvironmentVariableIsSet(kJobVariable);
}

int LimitedChild::run(QObject* testObject)
{
    // The test reads what the job logs in the main log of the shared application folder.
    const QString appDir = qEnvironmentVariable("VELMORA_APP_DIR");
    if (!appDir.isEmpty())
        KNLogManager::instance()->setFileName(QDir(appDir).filePath(QStringLiteral("data/logs/main.txt")));

    const QByteArray job = qgetenv(kJobVariable);
    const QStringList arguments = qEnvironmentVariable(kArgumentsVariable).split(QLatin1Char('\n'));
    bool succeeded = false;
    // The direct call has filled succeeded by the time it returns; false here means no invokable
    // method matched the name and signature.
    if (!QMetaObject::invokeMethod(testObject, job.constData(), Qt::DirectConnection, Q_RETURN_ARG(bool, succeeded),
                                   Q_ARG(QStringList, arguments))) {
        std::fprintf(stderr, "no job %s\n", job.constData());
        return kNoSuchJob;
    }
    std::fflush(stdout);
    return succeeded ? kSucceeded : kFailed;
}
