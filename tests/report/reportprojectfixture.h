#pragma once

#include "../packageui/rebuildfixture.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"

// A project on the xo_main game with the state_report sheets as its report add-on, opened
// as the user opens a project file.
namespace ReportProject {

inline const QByteArray kProjectHead("[Global]\nguid=STATEPROJECT\nreference=Velmora file\nsave_file_version=6\n"
                                     "name=State board\n\n[Board_configuration]\nboard_size=6, 4\n\n");

inline bool installPackages(const VelmoraTestEnvironment& env)
{
    return RebuildFixture::installFixturePackages(env, {"xo_main", "state_report", "xo_main_report"});
}

// A test's start: its own application folder with the main log, the dialogs answered and
// the packages installed.
inline bool startTest(std::optional<VelmoraTestEnvironment>& env, RebuildFixture::Answers& answers)
{
    env.emplace();
    env->useMainLog();
    answers = RebuildFixture::Answers();
    answers.install();
    return installPackages(*env);
}

// project.knv listing the given add-ons, followed by the extra groups.
inline QString writeProject(const VelmoraTestEnvironment& env, const QStringList& addOns = {"state_report"},
                            const QByteArray& extra = {})
{
    QByteArray text = kProjectHead + "[Packages]\npackage_guid=xo_main\n";
    for (int i = 0; i < addOns.size(); ++i)
        text += QStringLiteral("add_package_guid_%1=%2\n").arg(i + 1).arg(addOns.at(i)).toUtf8();
    const QString path = env.path("project.knv");
    VelmoraTestEnvironment::writeFile(path, text + "\n" + extra);
    return path;
}

inline bool open(const QString& path)
{
    return KNRessourceManager::instance()->saveState()->openOrClear(path, KNSaveState::OPEN_SET_FILE_NAME, false);
}

inline KNTilePackageReportEditor* controller()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

inline KNTilePackageEditorContentEditor* hero()
{
    return controller() ? controller()->contentEditor(QStringLiteral("hero")) : nullptr;
}

// The hero's name as the page of the instance shows it.
inline QString heroOn(KNReportInstance* instance)
{
    controller()->setCurrentInstance(instance);
    controller()->applyCurrentInstance();
    return hero()->value().toString();
}

} // namespace ReportProject
