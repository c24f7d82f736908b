/*
 * Starts the program, runs its event loop and tears it down again. Settings are loaded first,
 * because the choice of language reads them. That choice decides whether translators are
 * installed, which happens before the main window is built, since its constructor already
 * translates texts with tr(). The event loop's exit code is kept through the clean-up and
 * returned.
 */
#include "knlogger.h"
#include "knlogmanager.h"
#include "knplatform.h"
#include "knsettingsmanager.h"
#include "korvane.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    auto* application = new QApplication(argc, argv);
    auto* translator = new QTranslator();
    // The file and colour choosers are Qt's own; their texts come from Qt's translation.
    auto* qtTranslator = new QTranslator();

    KNSettingsManager* settings = KNSettingsManager::instance();
    settings->load();

    KNLogManager::instance()->setFileName(KNPlatform::appPath(QStringLiteral("\\data\\logs\\main.txt")));
    KNLogManager::instance()->clear();

    auto* logger = new KNLogger();
    logger->setBlock(QStringLiteral("[PRE-INITIALIZATION]"), {QStringLiteral("pre-initialization...")});

    QString language = settings->value(KNSettingsManager::SET_APPLANG).toString();
    if (language == QLatin1String("os")) {
        const QString systemName = QLocale::system().name();
        logger->information(QStringLiteral("Language is set-up in OS dependant, OS system name : ") + systemName);
        // Only the part before the underscore is passed on: a system name of "fr_CA" gives "fr".
        language = KNSettingsManager::normalizeLanguage(systemName.split(QLatin1Char('_')).first(), false);
    }
    // Tested after the setting and the system language, so the stamp overrides both.
    if (settings->hasStamp(KNSettingsManager::STAMP_FORCE_LANGUAGE_FRENCH)) {
        logger->information(QStringLiteral("Forced language to French via stamp"));
        language = QStringLiteral("fr");
    }
    logger->information(QStringLiteral("Language is : ") + language);
    // With another language no translator is installed, and tr() returns the source texts.
    if (language == QLatin1String("fr")) {
        logger->information(QStringLiteral("Setup french language"));
        const QString translation = KNPlatform::appPath(QStringLiteral("\\data\\translations\\French_fr.qm"));
        if (!translator->load(translation))
            logger->warning(QStringLiteral("Cannot load the translation file ") + translation);
        // Installed first, so that the program's own texts win where both translate one.
        if (qtTranslator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            application->installTranslator(qtTranslator);
        application->installTranslator(translator);
    }

    auto* window = new Korvane();
    window->show();
    const int exitCode = application->exec();

    // Widgets must be destroyed while the QApplication still exists, so the window goes first and
    // the application last.
    delete window;
    delete logger;
    delete qtTranslator;
    delete translator;
    delete application;
    return exitCode;
}
