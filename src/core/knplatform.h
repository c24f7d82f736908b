#pragma once

#include <QString>

#include <functional>

class QUrl;

// The one place that knows the program runs on Linux while its files and packages were
// described with Windows paths: application and developer folders, the package server
// address, and the safe joining of file names that come from outside.
class KNPlatform
{
public:
    // The application folder with a trailing "/": VELMORA_APP_DIR when set, else the
    // folder of the executable.
    static QString applicationDir();

    // The application folder followed by a relative run-time path. The path may use
    // backslashes ("\\data\\logs\\main.txt"); they become "/".
    static QString appPath(const QString& relative);

    // The developer folder with a trailing "/" (VELMORA_DEVELOPER_DIR), or "" when unset.
    static QString developerDir();

    // The package server base address, ending with "/app_files/". VELMORA_SERVER_URL
    // overrides the built-in https address; plain http is accepted for loopback hosts only.
    static QString serverBaseUrl();

    // Joins a file name taken from outside data to a folder. The name must be relative
    // and stay inside the folder (no absolute path, drive letter, ".." escape or NUL).
    // When the exact name is missing, an entry that differs only in letter case is used.
    // Returns "" when the name is refused and logs why; reason receives the explanation.
    static QString safeJoin(const QString& folder, const QString& name, QString* reason = nullptr);

    // Turns backslashes into "/" and removes duplicate separators.
    static QString normalizeSeparators(const QString& path);

    // Hands a link, folder or file to the desktop. Every such hand-over goes through here
    // so that tests can see it instead of starting a browser or file manager.
    static bool openUrl(const QUrl& url);
    using UrlOpener = std::function<bool(const QUrl&)>;
    // Replaces the desktop for tests; an empty function restores it.
    static void setUrlOpener(UrlOpener opener);
};
