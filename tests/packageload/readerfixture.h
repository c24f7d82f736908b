#pragma once

#include "knlogger.h"
#include "knlogmanager.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagesettings.h"
#include "velmoratest.h"

#include <QtTest>

#include <memory>

// Opens the tables that the section readers fill.
class ReaderPackage : public KNTilePackage
{
public:
    using KNTilePackage::bitmapMap;
    using KNTilePackage::chainList;
    using KNTilePackage::datasets;
    using KNTilePackage::drawings;
    using KNTilePackage::nodes;
    using KNTilePackage::options;
    using KNTilePackage::sourceLines;
    using KNTilePackage::tileMap;
};

// A test's own application folder and log, and package folders written, converted and
// opened the way the loader does, so that readers quote the package's own source lines.
class ReaderFixture
{
public:
    ReaderFixture()
    {
        logPath = env.useMainLog();
        KNRessourceManager::instance()->logger()->setBlock(QString(), QStringList(), true);
    }

    QString path(const QString& relative) const { return env.path(QStringLiteral("work/") + relative); }

    // Writes content_1.ini (and a description) into the folder, converts it and opens the
    // result; null when that fails.
    std::unique_ptr<KNTilePackageSettings> open(ReaderPackage& package, const QByteArray& content,
                                                const QString& folderName = QStringLiteral("pkg"))
    {
        const QString folder = path(folderName);
        if (!VelmoraTestEnvironment::writeFile(folder + "/content_1.ini", content)
            || !VelmoraTestEnvironment::writeFile(folder + "/description.ini", "[package]\nguid = pkg\n"))
            return nullptr;
        const QString converted = path(folderName + ".converted.ini");
        if (!package.convertDirectory(folder, converted))
            return nullptr;
        auto settings = std::make_unique<KNTilePackageSettings>(&package, converted);
        settings->setSourceLineIndex(package.sourceLines);
        KNLogManager::instance()->clear();
        return settings;
    }

    // The converted names of the groups of one kind, in source order.
    static QStringList groups(KNTilePackageSettings* settings, const QString& kind)
    {
        QStringList names;
        const QStringList all = settings->childGroups();
        for (const QString& name : all) {
            if (name.endsWith(QLatin1Char('@') + kind))
                names << name;
        }
        names.sort();
        return names;
    }

    // The log lines without their time stamps.
    QStringList logLines() const { return VelmoraTestEnvironment::logLines(logPath); }

    // The lines of errors and warnings and the source lines they quote.
    QStringList reportLines() const
    {
        QStringList result;
        for (const QString& line : logLines()) {
            if (line.startsWith(QLatin1Char('\t')))
                result << line.mid(1);
        }
        return result;
    }

    // Checks the reports of a failed group: the coded lines and the source lines they quote.
    void checkReports(const QStringList& expected) const
    {
        const QStringList lines = reportLines();
        for (const QString& line : expected)
            QVERIFY2(lines.contains(line), qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(line, lines.join('\n'))));
    }

private:
    VelmoraTestEnvironment env;
    QString logPath;
};
