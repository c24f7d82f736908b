/*
 * Gives a test its own application folder through an environment variable, with helpers to write,
 * read and locate files in it, and can install a translation as the application starts. The
 * constructor saves the variable and points it at a temporary folder, and the destructor puts it
 * back. Both the variable and the log manager are shared by the whole process, so environments
 * that overlap must end in reverse order of creation.
 */
#include "velmoratest.h"

#include "knlogmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// VELMORA_TEST_LANGUAGE=fr (set by tools/screenshot-* --lang fr) shows the program under test
// in that language: Qt's own texts (file dialogs, standard buttons) and the program's
// translation, built beside the program, are installed as main does.
void installTestLanguage()
{
    const QString language = qEnvironmentVariable("VELMORA_TEST_LANGUAGE");
    if (language.isEmpty())
        return;
    const QDir translations(QStringLiteral(VELMORA_BUILD_DIR "/data/translations"));
    const QStringList files = translations.entryList({QStringLiteral("*_%1.qm").arg(language)}, QDir::Files);
    // The application is the parent, so the translators live as long as it does.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // A missing program translation ends the run, while Qt's own texts may be missing below
    // without stopping it.
    if (files.isEmpty() || !translator->load(translations.filePath(files.first()))
        || !QCoreApplication::installTranslator(translator))
        qFatal("No translation for the language \"%s\" in %s", qPrintable(language), qPrintable(translations.path()));
    auto* qtTranslator = new QTranslator(QCoreApplication::instance());
    if (qtTranslator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
    // Installed last, so that the program's own texts win where both translate one.
    QCoreApplication::removeTranslator(translator);
    QCoreApplication::installTranslator(translator);
}

} // namespace

// Runs from the QCoreApplication constructor, so the language variable must be set before the
// application is created.
Q_COREAPP_STARTUP_FUNCTION(installTestLanguage)

VelmoraTestEnvironment::VelmoraTestEnvironment()
    : previousAppDir(qgetenv("VELMORA_APP_DIR"))
    , hadAppDir(qEnvironmentVariableIsSet("VELMORA_APP_DIR"))
{
    const QStringList folders{"ini", "logs", "temp", "translations", "templates", "html", "news", "Ressources",
                              "packages", "Packages_official", "Packages_compressed"};
    for (const QString& folder : folders)
        QDir().mkpath(dir.path() + "/data/" + folder);
    qputenv("VELMORA_APP_DIR", dir.path().toUtf8());
}

VelmoraTestEnvironment::~VelmoraTestEnvironment()
{
    // An unset variable and an empty one both read as empty bytes, so the flag tells which to
    // restore. This runs before the member dir removes its folder.
    if (hadAppDir)
        qputenv("VELMORA_APP_DIR", previousAppDir);
    else
        qunsetenv("VELMORA_APP_DIR");
}

bool VelmoraTestEnvironment::isValid() const
{
    return dir.isValid();
}

QString VelmoraTestEnvironment::appDir() const
{
    return dir.path() + "/";
}

QString VelmoraTestEnvironment::path(const QString& relative) const
{
    return appDir() + relative;
}

QString VelmoraTestEnvironment::fixturePath(const QString& relative)
{
    return QStringLiteral(VELMORA_FIXTURES_DIR "/") + relative;
}

bool VelmoraTestEnvironment::writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A failed write returns -1 and so gives false too.
    return file.write(content) == content.size();
}

QByteArray VelmoraTestEnvironment::readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same result as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString VelmoraTestEnvironment::useMainLog() const
{
    const QString log = path(QStringLiteral("data/logs/main.txt"));
    // The name stays set after this environment ends.
    KNLogManager::instance()->setFileName(log);
    KNLogManager::instance()->clear();
    return log;
}

QStringList VelmoraTestEnvironment::logLines(const QString& path)
{
    QStringList result;
    const QString text = QString::fromUtf8(readFile(path));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        result << line.mid(11);
    return result;
}

QString VelmoraTestEnvironment::mainLogText() const
{
    return QString::fromUtf8(readFile(path(QStringLiteral("data/logs/main.txt"))));
}

QList<QRgb> pixelsOf(const QImage& image)
{
    // Pixel (x, y) lands at index y * width + x: in a picture 10 wide, index 23 is x 3, y 2.
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels << image.pixel(x, y);
    }
    return pixels;
}
