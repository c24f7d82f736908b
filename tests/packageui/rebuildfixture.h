#pragma once

#include "knboard.h"
#include "kndialogrunner.h"
#include "knfilechooser.h"
#include "knlogmanager.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagenode.h"
#include "velmoratest.h"

#include "../board/editorfixture.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <optional>

// An open project (tests/fixtures/projects/xover_project.knv) on the xo_* and xover_* fixture
// packages, and what a user sees of the dialogs and boxes a rebuild shows.
namespace RebuildFixture {

// Copies fixture packages into the test's package folder and has the package manager find them.
inline bool installFixturePackages(const VelmoraTestEnvironment& env, const QStringList& names)
{
    for (const QString& name : names) {
        const QDir source(VelmoraTestEnvironment::fixturePath("packages/" + name));
        const QString target = env.path("data/packages/" + name);
        if (!QDir().mkpath(target))
            return false;
        for (const QString& file : source.entryList(QDir::Files)) {
            if (!QFile::copy(source.filePath(file), target + "/" + file))
                return false;
        }
    }
    return KNPackageManager::instance()->InitPackages();
}

inline bool installPackages(const VelmoraTestEnvironment& env)
{
    return installFixturePackages(env, {"xo_main", "xo_main_addon", "xo_main_extra", "xo_main_report", "xo_main_report_off",
                                        "xo_other", "xo_broken", "xover_game", "xover_addon"});
}

// The fixture project copied to project.knv and opened as the user opens a project file.
inline bool openProject(const VelmoraTestEnvironment& env)
{
    const QString path = env.path("project.knv");
    if (!QFile::copy(VelmoraTestEnvironment::fixturePath("projects/xover_project.knv"), path))
        return false;
    return KNRessourceManager::instance()->saveState()->openOrClear(path, KNSaveState::OPEN_SET_FILE_NAME, false);
}

inline KNSaveState* document()
{
    return KNRessourceManager::instance()->saveState();
}

inline KNTilePackage* projectPackage()
{
    return KNRessourceManager::instance()->tilePackage();
}

inline KNTilePackageNode* findNode(KNTilePackageNode* node, const QString& guid)
{
    if (!node)
        return nullptr;
    if (node->guid() == guid)
        return node;
    for (KNTilePackageNode* child : node->nodes()) {
        if (KNTilePackageNode* found = findNode(child, guid))
            return found;
    }
    return nullptr;
}

inline QStringList fileKeys(const QString& path, const QString& group)
{
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(group);
    return file.childKeys();
}

// Answers every modal dialog as the board tests do, other dialogs through the handler of
// their class (else rejected).
struct Answers : DialogAnswers
{
    QMap<QString, std::function<int(QDialog*)>> handlers;

    void install()
    {
        otherDialog = [this](QDialog* dialog) {
            const auto handler = handlers.value(QString::fromLatin1(dialog->metaObject()->className()));
            return handler ? handler(dialog) : int(QDialog::Rejected);
        };
        DialogAnswers::install();
    }
};

// The status texts sent on the bus while it lives.
struct StatusTexts : QObject
{
    QStringList texts;
    StatusTexts()
    {
        connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                [this](KNMessageManager::_Message code, const QVariant& value) {
                    if (code == KNMessageManager::MSG_STATUS_TEXT)
                        texts << value.toString();
                });
    }
};

// A test's start: its own application folder with the main log, the dialogs answered,
// the packages installed and the project open.
inline bool setUp(std::optional<VelmoraTestEnvironment>& env, Answers& answers)
{
    env.emplace();
    env->useMainLog();
    answers = Answers();
    answers.install();
    return installPackages(*env) && openProject(*env);
}

inline void tearDown(std::optional<VelmoraTestEnvironment>& env)
{
    KNDialogRunner::setRunner({});
    KNFileChooser::setChooser({});
    KNRessourceManager::instance()->resetProject();
    env.reset();
}

inline QString mainLog(const VelmoraTestEnvironment& env)
{
    return env.path("data/logs/main.txt");
}

} // namespace RebuildFixture
