#pragma once

#include "velmoratest.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

// A Qt Test main whose tests run on one offscreen screen of width x height, described in a
// file of its own, at 96 dots an inch. Under another platform (a real X server for the
// screenshot tools) they run on its screens.
#define VELMORA_TEST_MAIN_ON_SCREEN(TestObject, width, height)                                               \
    int main(int argc, char* argv[])                                                                       \
    {                                                                                                      \
        QTemporaryDir screens;                                                                             \
        const QString config = screens.filePath("screens.json");                                          \
        if (!VelmoraTestEnvironment::writeFile(                                                            \
                config, QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, )"  \
                                       R"("height": %2}]})")                                               \
                            .arg(width)                                                                    \
                            .arg(height)                                                                   \
                            .toUtf8()))                                                                    \
            return 1;                                                                                      \
        if (qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").startsWith("offscreen"))                 \
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());                         \
        QApplication application(argc, argv);                                                              \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                         \
        return QTest::qExec(&test, argc, argv);                                                            \
    }
