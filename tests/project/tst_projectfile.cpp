/*
 * Checks reading and writing of project files, from whole loads and saves to the functions that
 * peek at a single value. init() gives each test a fresh folder, log and set of installed
 * packages; project files are then copied from fixtures or written by hand. They are read into a
 * KNScript through loadProject() and written with writeProjectFile(), and the tests compare the
 * script, the settings, the log lines and the bytes left on disk. Two public methods run in a
 * child process under a file size limit, which stands in for a full disk.
 */
#include "../../benchmarks/benchsupport.h"
#include "../packageload/packfixture.h"
#include "knboard.h"
#include "knlogcapture.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knmessagemanager.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "knvaluestore.h"
#include "knxoverpackage.h"
#include "limitedchild.h"
#include "velmoratest.h"

#include <QBuffer>
#include <QPixmap>
#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

#include <cstdio>

#include <memory>

namespace {

const QStringList kPackages{"script_game", "script_addon_a", "script_addon_c", "script_report", "script_hex"};

QString projectFixture(const QString& name)
{
    return VelmoraTestEnvironment::fixturePath(QStringLiteral("projects/") + name);
}

// Gives null when the guid is not installed. The tests compare these pointers with those held by a
// script, so they check that the script refers to the installed package itself.
KNTilePackageInformation* installed(const QString& guid)
{
    KNTilePackage* package = KNPackageManager::instance()->packageByGuid(guid);
    return package ? package->information() : nullptr;
}

// Keeps the order of the blocks, so a comparison with the result also checks the order of the
// packages.
QStringList guidsOf(const QList<KNTilePackageInformation*>& blocks)
{
    QStringList guids;
    for (const KNTilePackageInformation* block : blocks)
        guids << block->guid();
    return guids;
}

// Lists only the keys directly in the group, without those of nested groups. A missing file or
// group gives an empty list, and the expected lists in the tests are in alphabetical order.
QStringList keysOf(const QString& path, const QString& group)
{
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(group);
    return file.childKeys();
}

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

// A picture in a file's "Preview" group, stored as the program stores it or as it is.
bool writePreview(const QString& path, const QByteArray& bytes, bool compressed)
{
    QSettings file(path, QSettings::IniFormat);
    file.setValue("Global/guid", "PREVIEW");
    file.setValue("Global/save_file_version", 6);
    file.setValue("Preview/compressed", compressed);
    // qCompress() puts the unpacked size in front of the data; refusesOversizedData() changes that
    // header.
    file.setValue("Preview/pixmap", compressed ? qCompress(bytes, 9) : bytes);
    // Writes the file now, so that status() can report a failed write instead of leaving it to the
    // destructor.
    file.sync();
    return file.status() == QSettings::NoError;
}

// One flat colour is enough, as the tests compare the size of the decoded picture and not its
// pixels.
QByteArray pngOf(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    QString logPath;

    // Reads the log again at each call, so a count takes in whatever the test has logged up to
    // then.
    QStringList logLines() const { return VelmoraTestEnvironment::logLines(logPath); }

    // The fixture copied into the test's folder, so that nothing is ever written beside it.
    QString project(const QString& name) const
    {
        const QString path = env->path(QStringLiteral("projects/") + name);
        VelmoraTestEnvironment::writeFile(path, VelmoraTestEnvironment::readFile(projectFixture(name)));
        return path;
    }

    // The copies have to be in place before InitPackages() looks for packages; the first copy that
    // fails ends the installation with false.
    bool installPackages() const
    {
        for (const QString& name : kPackages) {
            if (!PackFixture::copyPackage(name, env->path(QStringLiteral("data/packages/") + name)))
                return false;
        }
        return KNPackageManager::instance()->InitPackages();
    }

    // The QSettings object is gone when this returns, so the tests see only what the script has
    // taken over from the file.
    bool loadProject(const QString& path, KNScript* script) const
    {
        QSettings file(path, QSettings::IniFormat);
        return script->load(file);
    }

public:
    // Child job: a full project written to a file that may not grow past the test's limit.
    Q_INVOKABLE bool saveProject(const QStringList& arguments)
    {
        KNScript script;
        // A line such as "ln1=place_px, stone, , 0, 0, 0, 0" has 33 characters, so fifty of them
        // come to about 1700 bytes: well past a limit of 200 and far below one of 1 << 20.
        for (int i = 0; i < 50; ++i)
            script.addCommand(KNScript::CMD_PLACE_PX, {"stone", QString(), i, i, 0, 0});
        return script.writeProjectFile(arguments.value(0), true, KNScript::SF_GLOBAL | KNScript::SF_BOARD);
    }

    // Child job: the save's and the rebuild's write of arguments[1] board lines, a fresh file
    // in place of the old one. Prints the reason given for the user, then what it logged (the
    // log file itself cannot grow past the limit either).
    Q_INVOKABLE bool replaceProject(const QStringList& arguments)
    {
        KNScript script;
        // A missing or unreadable count converts to 0 and gives a project without board lines.
        for (int i = 0; i < arguments.value(1).toInt(); ++i)
            script.addCommand(KNScript::CMD_PLACE_PX, {"stone", QString(), i, i, 0, 0});
        QString error;
        // Created before the write, so that the lines logged during it are caught.
        KNLogCapture log;
        const bool written =
            script.writeProjectFile(arguments.value(0), true, KNScript::SF_GLOBAL | KNScript::SF_BOARD, &error);
        // The reason is printed on a line of its own, because the parent splits the output and
        // looks for that whole line.
        std::printf("%s\n%s\n", qPrintable(error), qPrintable(log.lines().join('\n')));
        return written;
    }

private Q_SLOTS:
    // The environment comes first, since the log and the copied packages are placed in its folder.
    // The log is in use before the packages are installed.
    void init()
    {
        env.emplace();
        logPath = env->useMainLog();
        KNRessourceManager::instance()->logger()->setBlock(QString(), QStringList(), true);
        // A fixed zoom, because savesAndReopens() expects 1.0 in the saved "Editor_Status" group.
        settings()->setValue(KNSettingsManager::SET_ZOOM, 1.0f);
        QVERIFY(installPackages());
    }

    // The project is reset before the packages it may refer to are cleared, and the folder with
    // the package files goes last.
    void cleanup()
    {
        KNRessourceManager::instance()->resetProject();
        KNPackageManager::instance()->clear();
        env.reset();
    }

    void loadsTheCurrentVersion()
    {
        KNScript script;
        QVERIFY(loadProject(project("version6.knv"), &script));
        QCOMPARE(script.guid(), QStringLiteral("BOARDSCRIPTSAV"));
        QCOMPARE(script.name(), QStringLiteral("Saved board"));
        QCOMPARE(script.saveFileVersion(), 6);
        QCOMPARE(settings()->value(KNSettingsManager::SET_PROJECTFILEVERSION).toInt(), 6);
        QCOMPARE(script.lastSave(), QDateTime(QDate(2026, 3, 14), QTime(9, 26)));
        QCOMPARE(script.boardSize(), QSize(12, 8));
        QCOMPARE(script.packageInformation(), installed("script_game"));
        // Both add-on keys count, whatever their numbers.
        QCOMPARE(guidsOf(script.addOnPackages()), (QStringList{"script_addon_a", "script_addon_c"}));
        QCOMPARE(installed("script_game")->presetKeys(), (QStringList{"alpha", "beta"}));
        QCOMPARE(installed("script_addon_c")->presetKeys(), (QStringList{"alpha", "beta"}));
        // An add-on is told of the whole project: the game first, then the add-ons in their order,
        // itself included.
        QCOMPARE(guidsOf(installed("script_addon_a")->projectPackages()),
                 (QStringList{"script_game", "script_addon_a", "script_addon_c"}));
        QCOMPARE(script.commandCount(), 4);
        // The command word has become its number, "place" being 1, while the parameters stay text
        // as they stood in the file.
        QCOMPARE(script.command(0), (QVariantList{1, "oak", "", "1", "2", "90", "4"}));
        QCOMPARE(script.command(3), (QVariantList{7, "false"}));
        QCOMPARE(script.extraTileCounts()->value("oak").toInt(), 7);

        // XOverPackages_3 follows no XOverPackages_2: one record.
        QCOMPARE(script.crossOvers().size(), 1);
        const KNXOverPackage* crossOver = script.crossOvers().first();
        QCOMPARE(crossOver->package(), installed("script_hex"));
        QVERIFY(crossOver->groupTiles());
        QCOMPARE(crossOver->preGuid(), QStringLiteral("x1"));
        QCOMPARE(crossOver->availableCategories(), (QStringList{"north", "south"}));
        // The number is 0xFF0000FF, which fromRgba() reads as alpha, red, green and blue: an
        // opaque blue.
        QCOMPARE(crossOver->categoryColour(), QColor::fromRgba(4278190335u));

        // Without a stored picture the script still hands out a pixmap, but a null one, so callers
        // need to test both the pointer and the pixmap.
        QVERIFY(script.preview() && script.preview()->isNull());
    }

    // Only package guids with a plain number of copies reach the file merged into the
    // package sources.
    void writesThePreScript()
    {
        KNScript script;
        QVERIFY(loadProject(project("version6.knv"), &script));
        const QString preScript = env->path("data/temp/pre_script.ini");
        QCOMPARE(script.preScriptPath(), preScript);
        QCOMPARE(keysOf(preScript, "packages_count"), QStringList{"script_game"});
        QCOMPARE(QSettings(preScript, QSettings::IniFormat).value("packages_count/script_game").toInt(), 3);
        // Four entries of the fixture are refused, each with a log line of its own, and
        // script_game with its 3 copies is the one that gets through.
        QCOMPARE(logLines().filter("is not a package count, ignored.").size(), 4);

        // A load rewrites it.
        KNScript second;
        // The second project leaves the group empty, so script_game=3 from the first load must not
        // survive in the file.
        QVERIFY(loadProject(project("version2.knv"), &second));
        QVERIFY(keysOf(preScript, "packages_count").isEmpty());
    }

    void loadsOlderVersions_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("guid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // The expected commands: the number of the command first, then its parameters as text.
        QTest::addColumn<QList<QVariantList>>("lines");
        // Lines of files before version 3 lack the z-order: an empty one is added.
        QTest::newRow("version 2") << "version2.knv" << 2 << "OLDER_2" << "Board" << QSize(6, 5)
                                   << QList<QVariantList>{{1, "oak", "", "1", "1", "0", ""},
                                                          {2, "stone", "", "40", "30", "0", ""}};
        QTest::newRow("version 1") << "version1.knv" << 1 << "OLDEST_1" << "Save" << QSize(5, 4)
                                   << QList<QVariantList>{{1, "oak", "", "0", "0", "0", ""}};
        // The line with the unknown word is skipped and reading goes on, but the first missing
        // number ends the list; two commands are left.
        QTest::newRow("lines up to the first gap") << "lines.knv" << 6 << "LINES" << "Board" << QSize(50, 50)
                                                   << QList<QVariantList>{{1, "oak", "", "1", "1", "0", "0"},
                                                                          {1, "oak", "", "2", "2", "0", "0"}};
    }

    void loadsOlderVersions()
    {
        QFETCH(QString, file);
        QFETCH(int, version);
        QFETCH(QString, guid);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QList<QVariantList>, lines);
        KNScript script;
        QVERIFY(loadProject(project(file), &script));
        QCOMPARE(script.saveFileVersion(), version);
        QCOMPARE(script.guid(), guid);
        QCOMPARE(script.name(), name);
        QCOMPARE(script.boardSize(), size);
        QCOMPARE(script.packageInformation(), installed("script_game"));
        QList<QVariantList> read;
        for (int i = 0; i < script.commandCount(); ++i)
            read << script.command(i);
        // Compares the whole list, so a command too many fails the test as well as a wrong or
        // missing one.
        QCOMPARE(read, lines);
        // An unknown word drops only its own line.
        QCOMPARE(logLines().filter("foo - Unknown command, ignoring").size(), file == "lines.knv" ? 1 : 0);
    }

    void refusesBrokenFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        // One side that is too short is enough to refuse the file, even though the other is 40.
        QTest::newRow("side below 2") << "broken_board_small.knv"
                                      << "board_size is invalid, size is 1 x 40. Size must be at least 2 x 2.";
        // Text that is no number converts to 0, so it ends in the same size check as a board that
        // is too small.
        QTest::newRow("sides that are no numbers") << "broken_board_text.knv"
                                                   << "board_size is invalid, size is 0 x 0. Size must be at least 2 x 2.";
        // The largest side is 999, so 1000 is the first value past it.
        QTest::newRow("side past the largest board")
            << "broken_board_large.knv" << "board_size is invalid, size is 1000 x 40. Size must be at most 999 x 999.";
        QTest::newRow("three values") << "broken_board_values.knv" << "board_size : parameters size mismatch";
        QTest::newRow("no guid") << "broken_no_guid.knv" << "script is invalid (no GUID).";
        QTest::newRow("guid that is no name") << "broken_guid.knv" << "guid is invalid : \"bad guid\".";
        QTest::newRow("game not installed") << "broken_package.knv"
                                            << "Cannot find package with GUID : \"not_installed\"";
        QTest::newRow("add-on not installed") << "broken_addon.knv"
                                              << "Cannot find package with GUID : \"missing_addon\"";
        // From version 3 on a board line has seven tokens, the last being the z-order. Six tokens
        // are accepted only in older files, where an empty z-order is added.
        QTest::newRow("six tokens in version 3") << "broken_line.knv" << "command line is invalid (ln1)";
        QTest::newRow("cross-over game not installed")
            << "broken_xover_package.knv" << "Cannot find package with GUID : \"missing_game\"";
        // A missing add-on of a cross-over has its own wording, which tells it from a missing game
        // in the log.
        QTest::newRow("cross-over add-on not installed")
            << "broken_xover_addon.knv" << "Cannot find package with GUID (used as an add-on) : \"missing_addon\"";
    }

    void refusesBrokenFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        KNScript script;
        QVERIFY(!loadProject(project(file), &script));
        // Looks for a whole log line and not a part of one, so the text has to match to the last
        // character; on failure the full log is shown.
        QVERIFY2(logLines().contains("\tError : " + error), qPrintable(logLines().join('\n')));
        // A refused load leaves the version setting at -1 and not at the version of the file that
        // was refused.
        QCOMPARE(settings()->value(KNSettingsManager::SET_PROJECTFILEVERSION).toInt(), -1);
    }

    void refusesLongLists_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("error");
        QByteArray addOns = "\n[Packages]\npackage_guid=script_game\n";
        // Runs from 1 to MAX_ADDONS + 1, that is 257 keys where 256 are allowed. They all name an
        // installed package, so only their count can be the reason for the refusal.
        for (int i = 1; i <= KNScript::MAX_ADDONS + 1; ++i)
            addOns += QByteArray("add_package_guid_") + QByteArray::number(i) + "=script_addon_a\n";
        QTest::newRow("add-ons") << addOns << "More than 256 add-ons.";
        QByteArray crossOvers = "\n[Packages]\npackage_guid=script_game\n";
        // The groups are numbered 1 to 65 without a gap, because reading stops at the first
        // missing number and would otherwise not reach the limit of 64.
        for (int i = 1; i <= KNScript::MAX_CROSS_OVERS + 1; ++i)
            crossOvers += QByteArray("[XOverPackages_") + QByteArray::number(i) + "]\npackage_guid=script_hex\n";
        QTest::newRow("cross-overs") << crossOvers << "More than 64 cross-overs.";
    }

    void refusesLongLists()
    {
        QFETCH(QByteArray, tail);
        QFETCH(QString, error);
        const QString path = env->path("long.knv");
        // The guid and the version are valid, so the load gets as far as the list in the tail.
        QVERIFY(VelmoraTestEnvironment::writeFile(path, "[Global]\nguid=LONG\nsave_file_version=6\n" + tail));
        KNScript script;
        QVERIFY(!loadProject(path, &script));
        QVERIFY2(logLines().contains("\tError : " + error), qPrintable(logLines().join('\n')));
    }

    // A full save, reopened and run, rebuilds the same board.
    void savesAndReopens()
    {
        KNScript opened;
        QVERIFY(loadProject(project("version6.knv"), &opened));
        // load() only reads the commands; the board is built when they are executed.
        QVERIFY(opened.fullScriptExecution(false));
        KNBoard* board = KNRessourceManager::instance()->board();
        QCOMPARE(board->size(), QSize(12, 8));
        const QStringList signature = board->signature();
        QCOMPARE(signature.size(), 3);
        // This variable must not show up under "Extra_tile_count" in the saved file, where "oak"
        // is expected as the only key.
        KNRessourceManager::instance()->tilePackage()->variables()->insert("[ORI]oak", 2);

        const QString saved = env->path("saved/project.knv");
        QVERIFY(QDir().mkpath(env->path("saved")));
        // This script has loaded nothing, so what it writes with SF_ALL comes from the current
        // project and not from the script that opened the file.
        KNScript writer;
        QVERIFY(writer.writeProjectFile(saved, true, KNScript::SF_ALL));
        QCOMPARE(writer.guid(), QStringLiteral("BOARDSCRIPTSAV"));
        QSettings file(saved, QSettings::IniFormat);
        QCOMPARE(file.value("Global/guid").toString(), QStringLiteral("BOARDSCRIPTSAV"));
        QCOMPARE(file.value("Global/reference").toString(), QStringLiteral("Velmora file"));
        QCOMPARE(file.value("Global/save_file_version").toInt(), 6);
        QCOMPARE(file.value("Global/name").toString(), QStringLiteral("Saved board"));
        QVERIFY(QDateTime::fromString(file.value("Global/last_save").toString(), "MM/dd/yyyy HH:mm").isValid());
        QCOMPARE(file.value("Board_configuration/board_size").toStringList(), (QStringList{"12", "8"}));
        QCOMPARE(file.value("Packages/package_guid").toString(), QStringLiteral("script_game"));
        // The command goes back to the file as the word "place", although the loaded script holds
        // it as the number 1.
        QCOMPARE(file.value("Board/ln1").toStringList(), (QStringList{"place", "oak", "", "1", "2", "90", "4"}));
        QCOMPARE(keysOf(saved, "Extra_tile_count"), QStringList{"oak"});
        QCOMPARE(file.value("XOverPackages_1/package_guid").toString(), QStringLiteral("script_hex"));
        QVERIFY(file.childGroups().contains("Export_Configuration"));
        QCOMPARE(file.value("Editor_Status/zoom").toFloat(), 1.0f);
        QVERIFY(!readProjectPreview(saved).isNull());
        // The project file stands alone in its folder, so the save has left no temporary file
        // behind.
        QCOMPARE(QDir(env->path("saved")).entryList(QDir::Files), QStringList{"project.knv"});

        // Byte for byte what QSettings writes itself for the same save, but for the time.
        const QString direct = env->path("direct.knv");
        {
            // The inner block ends the life of the QSettings object, which writes its pending
            // values to disk before the file is read below.
            QSettings settings(direct, QSettings::IniFormat);
            KNScript script;
            script.save(settings, KNScript::SF_ALL);
        }
        // The save time has minutes in it, so two saves made one after the other can differ in
        // this line alone.
        const auto withoutTime = [](const QString& path) {
            QList<QByteArray> lines = VelmoraTestEnvironment::readFile(path).split('\n');
            lines.removeIf([](const QByteArray& line) { return line.startsWith("last_save="); });
            return lines;
        };
        const QList<QByteArray> written = withoutTime(saved);
        // Two nearly empty files would also be equal; this makes sure that a real project was
        // compared.
        QVERIFY(written.size() > 20);
        QCOMPARE(written, withoutTime(direct));

        // The board has to be emptied first, or the signature compared at the end could still be
        // that of the first project.
        KNRessourceManager::instance()->resetProject();
        KNScript reopened;
        QVERIFY(loadProject(saved, &reopened));
        QVERIFY(reopened.fullScriptExecution(false));
        QCOMPARE(KNRessourceManager::instance()->board()->signature(), signature);
    }

    // The stored preview, drawn near its own size and smoothly shrunk, is the picture of the
    // board at the render zoom shrunk to the preview size: as large, and close pixel by pixel.
    void previewIsTheBoardAtTheRenderZoom()
    {
        KNScript opened;
        QVERIFY(loadProject(project("version6.knv"), &opened));
        QVERIFY(opened.fullScriptExecution(false));
        KNBoard* board = KNRessourceManager::instance()->board();
        // renderPixmap() hands over a pixmap that the caller has to delete.
        const std::unique_ptr<QPixmap> whole(board->renderPixmap(settings()->color(KNSettingsManager::SET_EXPORT_BACKGROUND)));
        QVERIFY(whole);
        const int side = settings()->value(KNSettingsManager::SET_PREVIEWSIZE).toInt();
        // Only the width is set to the preview size and the height follows from the proportions of
        // the board.
        const QPixmap shrunk = whole->scaledToWidth(side, Qt::FastTransformation);
        const QPixmap preview = board->previewPixmap();
        QCOMPARE(preview.width(), shrunk.width());
        // The two heights are rounded on different paths, so one pixel of difference is allowed.
        QVERIFY(qAbs(preview.height() - shrunk.height()) <= 1);
        const double mean = meanColourDifference(preview.toImage(), shrunk.toImage());
        qInfo("preview against the board at the render zoom: mean difference %.2f of 255", mean);
        // The two pictures are scaled in different ways, so they cannot match exactly; a mean of 8
        // out of 255 allows a difference of about 3 percent.
        QVERIFY2(mean < 8.0, qPrintable(QString::number(mean)));
    }

    // Report generators among the add-ons are kept only with their own flag; the numbers
    // are list positions.
    void savesReportAddOnsOnRequest_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("keys");
        const int packages = KNScript::SF_GLOBAL | KNScript::SF_PACKAGES;
        // The report package is second in the list, so keys 1 and 3 are written and 2 is left out;
        // the numbers do not close up.
        QTest::newRow("without report add-ons")
            << packages
            << QStringList{"add_package_1", "add_package_3", "add_package_guid_1", "add_package_guid_3", "package",
                           "package_guid"};
        QTest::newRow("with report add-ons")
            << (packages | KNScript::SF_REPORT_ADDONS)
            << QStringList{"add_package_1",      "add_package_2",      "add_package_3", "add_package_guid_1",
                           "add_package_guid_2", "add_package_guid_3", "package",       "package_guid"};
    }

    void savesReportAddOnsOnRequest()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, keys);
        KNScript script;
        script.setPackageInformation(installed("script_game"));
        // The report generator stands between the two others, so that leaving it out shows as a
        // gap in the numbering.
        script.setAddOnPackages({installed("script_addon_a"), installed("script_report"), installed("script_addon_c")});
        const QString path = env->path("addons.knv");
        QVERIFY(script.writeProjectFile(path, true, flags));
        QCOMPARE(keysOf(path, "Packages"), keys);
        // Holds for both rows: script_addon_c keeps number 3 whether or not the report generator
        // before it is written.
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("Packages/add_package_guid_3").toString(),
                 QStringLiteral("script_addon_c"));
        // Groups whose flags were not given are absent from the file and not merely empty.
        QCOMPARE(QSettings(path, QSettings::IniFormat).childGroups(), (QStringList{"Global", "Packages"}));
    }

    // A replaced file keeps nothing of the project it held; without replace the new groups
    // join the old ones.
    void replacesOrMerges()
    {
        // The steps build on each other: the merge adds "Global" beside "Stale", and the replacing
        // save must then remove "Stale" from that same file.
        const QString path = env->path("merge.knv");
        QVERIFY(VelmoraTestEnvironment::writeFile(path, "[Stale]\nkey=1\n"));
        KNScript script;
        QVERIFY(script.writeProjectFile(path, false, KNScript::SF_GLOBAL));
        QCOMPARE(QSettings(path, QSettings::IniFormat).childGroups(), (QStringList{"Global", "Stale"}));
        QVERIFY(script.writeProjectFile(path, true, KNScript::SF_GLOBAL));
        QCOMPARE(QSettings(path, QSettings::IniFormat).childGroups(), QStringList{"Global"});
    }

    void failedSavesKeepTheOldFile()
    {
        // A folder that is a plain file: nothing can be written, whoever runs the test.
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("plain"), "old"));
        KNScript script;
        QVERIFY(!script.writeProjectFile(env->path("plain/project.knv"), true, KNScript::SF_GLOBAL));
        QCOMPARE(VelmoraTestEnvironment::readFile(env->path("plain")), QByteArray("old"));
        QVERIFY(logLines().filter("\tError : Cannot write project file").size() == 1);

        // A disk that fills up while the new file is written.
        const QString path = env->path("full/project.knv");
        QVERIFY(VelmoraTestEnvironment::writeFile(path, "[Global]\nguid=OLD\n"));
        // The child's project needs about 1700 bytes, so a limit of 200 stops the write part of
        // the way through.
        const LimitedRun run = runWithFileSizeLimit(200, "saveProject", {path});
        // Checked apart from the result, so that a child that did not start is not taken for a
        // save that failed as expected.
        QVERIFY2(run.ran, qPrintable(run.output));
        QVERIFY2(!run.succeeded, qPrintable(run.output));
        QCOMPARE(VelmoraTestEnvironment::readFile(path), QByteArray("[Global]\nguid=OLD\n"));
        QCOMPARE(QDir(env->path("full")).entryList(QDir::Files), QStringList{"project.knv"});
        // The same job with room for a megabyte succeeds, which shows that the limit alone made
        // the first run fail.
        QVERIFY(runWithFileSizeLimit(1 << 20, "saveProject", {path}).succeeded);
        // Commands are counted from 0 and lines from 1, so the fiftieth command is "ln50".
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("Board/ln50").toStringList().value(0),
                 QStringLiteral("place_px"));
    }

    // A disk that fills up under the copy read back, or under the file itself: the user and
    // the log get the system's reason, and the old file stays.
    void fullDiskGivesTheSystemsReason_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("lines");
        // Fifty lines are about 1700 bytes, little enough to wait in the buffer, so the error
        // comes up only when the buffer is flushed.
        QTest::newRow("in Qt's buffer") << qint64(200) << 50;
        // A thousand lines are over 30000 bytes, more than the buffer holds and more than the
        // limit, so a write fails while text is still being handed over.
        QTest::newRow("past Qt's buffer") << qint64(20000) << 1000;
    }

    void fullDiskGivesTheSystemsReason()
    {
        QFETCH(qint64, limit);
        QFETCH(int, lines);
        const QString path = env->path("full/project.knv");
        QVERIFY(VelmoraTestEnvironment::writeFile(path, "[Global]\nguid=OLD\n"));
        const LimitedRun run = runWithFileSizeLimit(limit, "replaceProject", {path, QString::number(lines)});
        QVERIFY2(run.ran, qPrintable(run.output));
        QVERIFY2(!run.succeeded, qPrintable(run.output));
        const QStringList output = run.output.split('\n');
        // The whole line has to be the system's text; this is the reason given for the user, which
        // the child prints first.
        QVERIFY2(output.contains("File too large"), qPrintable(run.output));
        // The log names the file and the step that failed ahead of the same reason.
        QVERIFY2(output.contains("\tError : Cannot write project file \"" + path
                                 + "\": the copy to read back cannot be written: File too large"),
                 qPrintable(run.output));
        QCOMPARE(VelmoraTestEnvironment::readFile(path), QByteArray("[Global]\nguid=OLD\n"));
        // The copy that could not be completed must be gone as well, leaving the old project as
        // the only file.
        QCOMPARE(QDir(env->path("full")).entryList(QDir::Files), QStringList{"project.knv"});
    }

    // A text that does not read back as the project, however it came about, is refused with
    // the reason, names the key in the log, and leaves the old file and nothing else.
    void refusesATextThatDoesNotReadBack_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("logged");
        QTest::newRow("value changed") << true << QByteArray("guid=BOARDSCRIPTSAV") << QByteArray("guid=BOARDSCRIPT")
                                       << "the key \"Global/guid\" reads back as \"BOARDSCRIPT\" instead of \"BOARDSCRIPTSAV\"";
        // The hook removes the whole line with its line break, so the text remains a valid ini
        // file that lacks one key.
        QTest::newRow("line lost") << true << QByteArray("ln2=place_px, stone, , 1, 1, 0, 0\n") << QByteArray()
                                   << "the key \"Board/ln2\" does not read back";
        // Without its closing bracket the group header is a format error, so no single key can be
        // named in the log.
        QTest::newRow("header broken") << true << QByteArray("[Board]") << QByteArray("[Board")
                                       << "the text does not read back as an ini file";
        // Only the last token, the z-order, goes from 0 to 1: a single changed digit has to be
        // noticed in a merging save too.
        QTest::newRow("merged, value changed")
            << false << QByteArray("ln3=place_px, stone, , 2, 2, 0, 0") << QByteArray("ln3=place_px, stone, , 2, 2, 0, 1")
            << "the key \"Board/ln3\" reads back as \"place_px, stone, , 2, 2, 0, 1\" instead of "
               "\"place_px, stone, , 2, 2, 0, 0\"";
    }

    void refusesATextThatDoesNotReadBack()
    {
        QFETCH(bool, replace);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, logged);
        const QString path = env->path("projects/project.knv");
        const QByteArray old = "[Global]\nguid=OLD\nsave_file_version=6\n";
        QVERIFY(VelmoraTestEnvironment::writeFile(path, old));
        // Counts how often the searched text was found. The check for exactly 1 further down shows
        // that the change took effect, and that the save did not fail for another reason.
        int changed = 0;
        setSettingsTextChange([&](QByteArray& text) {
            changed += text.count(from);
            text.replace(from, to);
        });
        // The hook refers to local variables of this function, so it has to be taken back before
        // they go, also when a check returns early.
        const auto restore = qScopeGuard([] { setSettingsTextChange({}); });
        KNScript script;
        // Gives "ln1" to "ln3" with the coordinates 0, 1 and 2, matching the lines that the data
        // rows search for.
        for (int i = 0; i < 3; ++i)
            script.addCommand(KNScript::CMD_PLACE_PX, {"stone", QString(), i, i, 0, 0});
        QString error;
        QVERIFY(!script.writeProjectFile(path, replace, KNScript::SF_GLOBAL | KNScript::SF_BOARD, &error));
        QCOMPARE(changed, 1);
        QCOMPARE(error, QStringLiteral("The text written for the project did not read back the same, so the file was "
                                       "left as it was."));
        QCOMPARE(logLines().filter("\tError : Cannot write project file").size(), 1);
        QVERIFY2(logLines().filter("its text does not read back as written: " + logged + ".").size() == 1,
                 qPrintable(logLines().join('\n')));
        QCOMPARE(VelmoraTestEnvironment::readFile(path), old);
        // Hidden files are listed too, so that a leftover temporary file whose name begins with a
        // dot would also be found.
        QCOMPARE(QDir(env->path("projects")).entryList(QDir::Files | QDir::Hidden), QStringList{"project.knv"});

        // The same save as made replaces the file.
        setSettingsTextChange({});
        QVERIFY(script.writeProjectFile(path, replace, KNScript::SF_GLOBAL | KNScript::SF_BOARD, &error));
        // The tokens are place_px, stone, an empty one, then the coordinates, so index 3 is the
        // first coordinate of the third command, 2.
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("Board/ln3").toStringList().value(3), QStringLiteral("2"));
        QCOMPARE(QDir(env->path("projects")).entryList(QDir::Files | QDir::Hidden), QStringList{"project.knv"});
    }

    void peeks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("packageGuid");
        QTest::addColumn<QDateTime>("lastSave");
        QTest::newRow("version 6") << "version6.knv" << 6 << "script_game" << QDateTime(QDate(2026, 3, 14), QTime(9, 26));
        QTest::newRow("version 2") << "version2.knv" << 2 << "script_game" << QDateTime(QDate(2019, 12, 1), QTime(18, 5));
        QTest::newRow("version 1") << "version1.knv" << 1 << "script_game" << QDateTime(QDate(2015, 7, 22), QTime(8, 0));
        // A load refuses this file because of its guid, but peeking still gives its version and
        // package; only the date comes back empty.
        QTest::newRow("unreadable date") << "broken_guid.knv" << 6 << "script_game" << QDateTime();
        // An empty name makes peeks() ask for a file that does not exist. The version then falls
        // back to 1 and the texts are empty.
        QTest::newRow("missing file") << "" << 1 << "" << QDateTime();
    }

    void peeks()
    {
        QFETCH(QString, file);
        QFETCH(int, version);
        QFETCH(QString, packageGuid);
        QFETCH(QDateTime, lastSave);
        const QString path = file.isEmpty() ? env->path("missing.knv") : project(file);
        QCOMPARE(readProjectFileVersion(path), version);
        QCOMPARE(readProjectPackageGuid(path), packageGuid);
        // The date is returned as text in Qt's own format, and as an empty string when it is
        // missing or unreadable.
        QCOMPARE(readProjectLastSave(path), lastSave.isValid() ? lastSave.toString(Qt::TextDate) : QString());
        QVERIFY(readProjectPreview(path).isNull());
        // Peeking only reads: asking about a missing file must not create it.
        QVERIFY(!QFile::exists(env->path("missing.knv")));
    }

    void peeksPreviews_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QSize>("size");
        const QByteArray png = pngOf(QSize(40, 30));
        QTest::newRow("compressed") << png << true << QSize(40, 30);
        QTest::newRow("as it is") << png << false << QSize(40, 30);
        // Twenty bytes end inside the PNG header, after the width and before the height, so no
        // picture can be decoded and the size is 0 x 0.
        QTest::newRow("damaged") << png.left(20) << false << QSize(0, 0);
    }

    void peeksPreviews()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, compressed);
        QFETCH(QSize, size);
        const QString path = env->path("preview.knv");
        QVERIFY(writePreview(path, bytes, compressed));
        QCOMPARE(readProjectPreview(path).size(), size);
        KNScript script;
        QSettings file(path, QSettings::IniFormat);
        // The result is left unchecked, as the file names no package; the preview has to be there
        // whether or not the rest of the load succeeds.
        script.load(file);
        QCOMPARE(script.preview()->size(), size);
    }

    // The size header of packed data is not trusted to allocate.
    void refusesOversizedData()
    {
        const QString path = env->path("huge.knv");
        // The packed data begins with the unpacked size in four bytes, the highest first. With
        // 0x40 as the first byte it announces at least 0x40000000 bytes for a picture of 4 x 4.
        QByteArray packed = qCompress(pngOf(QSize(4, 4)));
        packed[0] = char(0x40); // announces a gigabyte
        // Writes the other keys with an empty picture. The altered data is stored separately
        // below, because writePreview() would pack it a second time.
        QVERIFY(writePreview(path, QByteArray(), false));
        {
            QSettings file(path, QSettings::IniFormat);
            file.setValue("Preview/compressed", true);
            file.setValue("Preview/pixmap", packed);
        }
        QVERIFY(readProjectPreview(path).isNull());
        QCOMPARE(logLines().filter("is damaged or too large.").size(), 1);

        // A file past the size cap is not read at all.
        const QString big = env->path("big.knv");
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text is valid and says version 6, so the 1 returned below shows that the content was
        // not used.
        QVERIFY(file.write("[Global]\nsave_file_version=6\n") > 0);
        // Extends the file to one byte past the cap without having to write that much data.
        QVERIFY(file.resize(KNScript::MAX_FILE_BYTES + 1));
        file.close();
        QCOMPARE(readProjectFileVersion(big), 1);
        QCOMPARE(logLines().filter("is too large").size(), 1);
    }

    void restoresTheEditorStatus_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restored") << true;
        QTest::newRow("left alone") << false;
    }

    void restoresTheEditorStatus()
    {
        QFETCH(bool, restore);
        settings()->setValue(KNSettingsManager::SET_RESTOREENVIRONEMENTAFTERLOAD, restore);
        // Differs from the position in the fixture, so that a restored position can be told from
        // one left alone.
        settings()->setValue(KNSettingsManager::SET_SCROLLPOSITION, QPoint(1, 1));
        // Created after the settings are changed, so that it records only what
        // restoreEditorStatus() sends.
        QSignalSpy sent(KNMessageManager::instance(), &KNMessageManager::messageSent);
        KNScript script;
        QSettings file(project("version6.knv"), QSettings::IniFormat);
        script.restoreEditorStatus(file);
        // Switched on again before the first check, because a failed check or the early return
        // would skip anything placed further down.
        settings()->setValue(KNSettingsManager::SET_RESTOREENVIRONEMENTAFTERLOAD, true);
        if (!restore) {
            QCOMPARE(sent.size(), 0);
            QCOMPARE(settings()->value(KNSettingsManager::SET_SCROLLPOSITION).toPoint(), QPoint(1, 1));
            return;
        }
        // Exactly two messages, the zoom ahead of the scroll position; the checks by index depend
        // on that order.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).at(0).value<KNMessageManager::_Message>(), KNMessageManager::MSG_BOARD_ZOOM_CHANGED);
        QCOMPARE(sent.at(0).at(1).toFloat(), 1.5f);
        QCOMPARE(sent.at(1).at(0).value<KNMessageManager::_Message>(), KNMessageManager::MSG_RESTORE_BOARD_SCROLL);
        QCOMPARE(settings()->value(KNSettingsManager::SET_SCROLLPOSITION).toPoint(), QPoint(30, 40));
    }

    void copiesPackagesCount()
    {
        const QMap<QString, int> counts{{"script_game", 2}, {"script_addon_a", 5}};
        // The "old" entry has to disappear: the copy replaces the content of the target and does
        // not add to it.
        QMap<QString, int> copy{{"old", 1}};
        copyPackagesCount(copy, counts);
        QCOMPARE(copy, counts);
        const QString path = env->path("counts.knv");
        {
            // The file is complete only once this object is destroyed, hence the inner block
            // before the bytes are read.
            QSettings file(path, QSettings::IniFormat);
            writePackagesCount(counts, file);
        }
        // The keys stand in alphabetical order, script_addon_a first, although the map was filled
        // the other way round.
        QCOMPARE(VelmoraTestEnvironment::readFile(path), QByteArray("[packages_count]\nscript_addon_a=5\nscript_game=2\n"));
    }
};

VELMORA_TEST_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
