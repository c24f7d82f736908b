#pragma once

#include "../board/boardfixture.h"
#include "reportfixture.h"
#include "velmoratest.h"

// A test's own application folder and an emptied current project whose package has a report
// controller, on a board of the given size; all undone when it ends.
class ReportProject
{
public:
    explicit ReportProject(const QSize& boardSize)
    {
        BoardFixture::resetCurrentProject();
        BoardFixture::currentPackage()->addBuiltInBitmaps();
        attachReportController();
        boardReady = KNRessourceManager::instance()->board()->setSize(boardSize);
    }

    ~ReportProject()
    {
        KNRessourceManager::instance()->board()->clear();
        detachReportController();
        BoardFixture::resetCurrentProject();
    }

    ReportProject(const ReportProject&) = delete;
    ReportProject& operator=(const ReportProject&) = delete;

    QString path(const QString& relative) const { return env.path(relative); }

    bool boardReady = false;

private:
    // First made, last gone: the project's files live in it.
    VelmoraTestEnvironment env;
};
