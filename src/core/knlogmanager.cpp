/*
 * Each line goes either to the capture of the calling thread or, with a time stamp, to the end of
 * the current file. Until setFileName() has given a path, uncaptured lines are dropped and log()
 * returns false.
 */
#include "knlogmanager.h"

#include "knlogcapture.h"
#include "knsettingsmanager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTime>

KNLogManager* KNLogManager::instance()
{
    // Never deleted, so destructors that run at program exit can still log.
    static KNLogManager* manager = new KNLogManager();
    return manager;
}

bool KNLogManager::log(const QString& text, bool ret)
{
    // A kept line has no stamp yet; it gets the time at which it is finally written.
    if (KNLogCapture* capture = KNLogCapture::current()) {
        capture->keep(text);
        return ret;
    }
    QFile file(currentFileName);
    if (currentFileName.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;

    const QTime now = QTime::currentTime();
    const QString line = QStringLiteral("[%1:%2:%3] ")
                             .arg(now.hour(), 2, 10, QLatin1Char('0'))
                             .arg(now.minute(), 2, 10, QLatin1Char('0'))
                             .arg(now.second(), 2, 10, QLatin1Char('0'))
        + text;

    if (KNSettingsManager::instance()->hasStamp(KNSettingsManager::STAMP_LOGGERINDEBUG))
        qDebug().noquote() << line;

    QTextStream stream(&file);
    stream << line << "\r\n";
    stream.flush();
    file.close();
    return ret;
}

bool KNLogManager::clear()
{
    QFile file(currentFileName);
    if (currentFileName.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.close();
    return true;
}

// The path is taken over in any case. False only says that no readable file is there yet; log()
// creates it with its first line.
bool KNLogManager::setFileName(const QString& path)
{
    currentFileName = path;
    // A missing logs folder would silently swallow every line of the run.
    if (!path.isEmpty())
        QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

QString KNLogManager::fileName() const
{
    return currentFileName;
}
