/*
 * Finds the program's folders and server address, with environment variables taking precedence,
 * and turns names into paths below a given folder. Folders come back with a trailing slash, so
 * callers can append a name directly. safeJoin() normalizes a name, resolves its parts and then
 * lets findCaseInsensitive() match them against the disk.
 */
#include "knplatform.h"

#include "knlogger.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const char* const kDefaultServerUrl = "https://packages.velmora.app/app_files/";

QString withTrailingSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

bool isLoopbackHost(const QString& host)
{
    // QUrl::host() returns an IPv6 address without its brackets, hence the bare "::1".
    return host == QLatin1String("localhost") || host == QLatin1String("::1")
        || host.startsWith(QLatin1String("127."));
}

// Resolves each component of a relative path, trying a case-insensitive match when
// the exact entry does not exist.
QString findCaseInsensitive(const QString& folder, const QStringList& parts)
{
    QString current = folder;
    for (const QString& part : parts) {
        const QString exact = current + QLatin1Char('/') + part;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        // Hidden and system entries are listed too, so they can also match in another case. If
        // several names differ only in case, the first one listed wins. Once a folder is missing
        // its list is empty, and the remaining parts keep their given spelling.
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot);
        QString match;
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        // Nothing matches: keep the name as given so a caller can still create it.
        current += QLatin1Char('/') + (match.isEmpty() ? part : match);
    }
    return current;
}

KNPlatform::UrlOpener& urlOpener()
{
    // A static inside the function exists from the first call on, whatever the order in which
    // other static objects are set up.
    static KNPlatform::UrlOpener opener;
    return opener;
}

} // namespace

bool KNPlatform::openUrl(const QUrl& url)
{
    // A set opener replaces the desktop completely: its result is returned as it is, and no
    // warning is logged here.
    if (urlOpener())
        return urlOpener()(url);
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened)
        KNLogger().warning(QCoreApplication::translate("KNPlatform", "The desktop could not open %1.")
                               .arg(url.toDisplayString()));
    return opened;
}

void KNPlatform::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

QString KNPlatform::applicationDir()
{
    const QString overridden = qEnvironmentVariable("VELMORA_APP_DIR");
    // cleanPath() removes a trailing slash, so it is added again: "/opt/x/../app" becomes
    // "/opt/app/".
    if (!overridden.isEmpty())
        return withTrailingSlash(QDir::cleanPath(overridden));
    return withTrailingSlash(QCoreApplication::applicationDirPath());
}

QString KNPlatform::normalizeSeparators(const QString& path)
{
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One pass only halves a run of slashes: "a////b" becomes "a//b" and needs a second pass to
    // reach "a/b". The "//" after a URL scheme would shrink as well, so this is for file paths
    // only.
    while (result.contains(QLatin1String("//")))
        result.replace(QLatin1String("//"), QLatin1String("/"));
    return result;
}

QString KNPlatform::appPath(const QString& relative)
{
    QString tail = normalizeSeparators(relative);
    // Leading slashes go because applicationDir() already ends with one; "/data/x" and "data/x"
    // give the same path.
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    return applicationDir() + tail;
}

QString KNPlatform::developerDir()
{
    const QString dir = qEnvironmentVariable("VELMORA_DEVELOPER_DIR");
    // Returns an empty string, not "/", when the variable is unset, so callers can tell that there
    // is no such folder.
    if (dir.isEmpty())
        return QString();
    return withTrailingSlash(QDir::cleanPath(dir));
}

QString KNPlatform::serverBaseUrl()
{
    const QString configured = qEnvironmentVariable("VELMORA_SERVER_URL");
    if (configured.isEmpty())
        return QString::fromLatin1(kDefaultServerUrl);

    const QUrl url(configured);
    const bool secure = url.scheme() == QLatin1String("https");
    const bool localPlain = url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
    // A refused address is logged and replaced by the built-in one, so the caller gets a usable
    // base either way.
    if (!url.isValid() || url.host().isEmpty() || (!secure && !localPlain)) {
        KNLogger().warning(QCoreApplication::translate("KNPlatform",
                                                       "VELMORA_SERVER_URL \"%1\" refused: only https, or http on a "
                                                       "loopback host, is allowed. Using the built-in server address.")
                               .arg(configured));
        return QString::fromLatin1(kDefaultServerUrl);
    }
    QString base = withTrailingSlash(url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment));
    if (!base.endsWith(QLatin1String("/app_files/")))
        base += QLatin1String("app_files/");
    return base;
}

// Returns the joined path, or an empty string for a refused name, with the cause in reason if the
// caller passed one. The file itself need not exist.
QString KNPlatform::safeJoin(const QString& folder, const QString& name, QString* reason)
{
    QString why;
    const QString cleaned = normalizeSeparators(name);
    QStringList parts;
    if (name.trimmed().isEmpty())
        why = QCoreApplication::translate("KNPlatform", "the name is empty");
    else if (name.contains(QChar(0)))
        why = QCoreApplication::translate("KNPlatform", "the name holds a NUL character");
    else if (cleaned.startsWith(QLatin1Char('/')))
        why = QCoreApplication::translate("KNPlatform", "absolute paths are not allowed");
    else if (cleaned.size() >= 2 && cleaned.at(1) == QLatin1Char(':') && cleaned.at(0).isLetter())
        why = QCoreApplication::translate("KNPlatform", "drive letters are not allowed");
    else {
        for (const QString& part : cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (part == QLatin1String("."))
                continue;
            if (part == QLatin1String("..")) {
                // Each ".." cancels the part before it: "a/../b" leaves "b", while the second ".."
                // of "a/../../b" finds nothing to cancel and the name is refused.
                if (parts.isEmpty()) {
                    why = QCoreApplication::translate("KNPlatform", "the name leaves its folder");
                    break;
                }
                parts.removeLast();
                continue;
            }
            parts.append(part);
        }
        // Names such as "." or "a/.." resolve to the folder itself and are refused like an empty
        // name.
        if (why.isEmpty() && parts.isEmpty())
            why = QCoreApplication::translate("KNPlatform", "the name is empty");
    }

    if (!why.isEmpty()) {
        if (reason)
            *reason = why;
        KNLogger().warning(QCoreApplication::translate("KNPlatform", "File name \"%1\" refused: %2.").arg(name, why));
        return QString();
    }
    if (reason)
        reason->clear();

    QString base = normalizeSeparators(folder);
    // findCaseInsensitive() puts a slash before each part, so trailing ones are cut here. The size
    // test keeps a lone "/" from becoming empty.
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return findCaseInsensitive(base, parts);
}
