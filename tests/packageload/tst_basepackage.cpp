/*
 * Checks the writing of a new package folder: KNBasePackage produces content_1.ini,
 * description.ini and content_100.ini, and the tests compare them with golden files or literal
 * text, or load the folder again. The input is the shared settings manager plus a list of picture
 * names, so the settings are filled before the writer runs. The guid in the description depends on
 * the clock, so its form is checked first and a fixed guid then takes its place. The failure tests
 * block a path or limit the file size and look at what is left on disk.
 */
#include "knbasepackage.h"
#include "knlogmanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackageinformation.h"
#include "limitedchild.h"
#include "velmoratest.h"

#include <QImage>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

namespace {

// Translates every text, to show which texts of the package files pass through translation.
class EverythingTranslator : public QTranslator
{
public:
    QString translate(const char*, const char*, const char* = nullptr, int = -1) const override
    {
        return QStringLiteral("TRANSLATED");
    }
    // A QTranslator without a loaded file counts as empty, and installTranslator() returns false
    // for an empty one, so this must say otherwise.
    bool isEmpty() const override { return false; }
};

// The guid for 5 March 2024, 10:00: the base ABCDEFGHIJ, the year 24, the milliseconds since
// midnight 36000000, the day of the year 65 (31 + 29 + 5) and the weekday.
const char* exampleGuid = "ABCDEFGHIJ243600000065Tue";

// Grid type 1 is written as square, 2 is hexagonal. Some numbers are set as text and some as int
// on purpose, since both must come out alike. Each call sets again the values that
// absentSettingsReadAsEmptyAndZero() clears, so the order of the tests does not matter.
void setExampleSettings(int gridType)
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    settings->setValue(KNSettingsManager::SET_AUTHOR_NAME, "Jane Doe");
    settings->setValue(KNSettingsManager::SET_BASE_GUID, "ABCDEFGHIJ");
    settings->setValue(KNSettingsManager::SET_GAME_NAME, "Castle Tiles");
    settings->setValue(KNSettingsManager::SET_GRID_SIZE_WIDTH, "64");
    settings->setValue(KNSettingsManager::SET_GRID_SIZE_HEIGHT, 56);
    settings->setValue(KNSettingsManager::SET_GRID_SIZE_TYPE, gridType);
    settings->setValue(KNSettingsManager::SET_DS_BOARD_SIZE_WIDTH, 30);
    settings->setValue(KNSettingsManager::SET_DS_BOARD_SIZE_HEIGHT, "20");
    settings->setValue(KNSettingsManager::SET_PACKAGE_VERSION, "V1.0");
}

// The written description with its time-made guid checked and replaced by the example's,
// so that the rest can be compared byte for byte.
QByteArray descriptionWithExampleGuid(const QString& folder)
{
    QByteArray text = VelmoraTestEnvironment::readFile(folder + "/description.ini");
    // Captures the two-digit year, the run of milliseconds and day of the year, which has no
    // separator to split it at, and the weekday in English.
    const QRegularExpression guidLine("\nguid = \"ABCDEFGHIJ(\\d\\d)(\\d+)(Mon|Tue|Wed|Thu|Fri|Sat|Sun)\"\n");
    const QRegularExpressionMatch match = guidLine.match(QString::fromUtf8(text));
    // The complaint is returned in place of the description, so the caller's comparison fails and
    // prints the text that was found.
    if (!match.hasMatch() || match.captured(1) != QDate::currentDate().toString("yy"))
        return "guid line missing or malformed:\n" + text;
    return text.replace(match.captured(0).toUtf8(), QByteArray("\nguid = \"") + exampleGuid + "\"\n");
}

// Enough pictures to fill content_1.ini past a few kilobytes.
QStringList manyPictures()
{
    QStringList pictures;
    // Names are enough here: the writer succeeds without the pictures being on disk.
    for (int i = 1; i <= 200; ++i)
        pictures << QStringLiteral("picture_%1.png").arg(i);
    return pictures;
}

} // namespace

class TestBasePackage : public QObject
{
    Q_OBJECT

public:
    // Run in a child whose files cannot grow past a limit: writes a new package into arguments[0].
    Q_INVOKABLE bool createPackage(const QStringList& arguments)
    {
        setExampleSettings(2);
        KNBasePackage package;
        package.setPictureFiles(manyPictures());
        // value(0) yields an empty string for an empty list, where at(0) would assert.
        return package.createPackageFiles(arguments.value(0));
    }

private Q_SLOTS:
    void writesTheExamplePackage()
    {
        VelmoraTestEnvironment env;
        setExampleSettings(2);
        const QString folder = env.path("newpackage");
        QDir().mkpath(folder);
        // A file left from an earlier package is replaced whole.
        VelmoraTestEnvironment::writeFile(folder + "/content_100.ini", QByteArray(500, 'x'));

        // One path uses slashes and the other Windows backslashes; the golden content_1.ini fixes
        // what becomes of both.
        KNBasePackage package;
        package.setPictureFiles({"pictures/a.png", "C:\\work\\b.jpg"});
        QVERIFY(package.createPackageFiles(folder));

        const QString golden = VelmoraTestEnvironment::fixturePath("newpackage/");
        QCOMPARE(VelmoraTestEnvironment::readFile(folder + "/content_1.ini"),
                 VelmoraTestEnvironment::readFile(golden + "content_1.ini"));
        QCOMPARE(descriptionWithExampleGuid(folder), VelmoraTestEnvironment::readFile(golden + "description.ini"));
        QCOMPARE(VelmoraTestEnvironment::readFile(folder + "/content_100.ini"),
                 VelmoraTestEnvironment::readFile(golden + "content_100.ini"));
        // Hidden files are listed too, so that a leftover temporary file would also fail the
        // comparison.
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        QCOMPARE(files, (QStringList{"content_1.ini", "content_100.ini", "description.ini"}));
    }

    void keyNamesAreNeverTranslated()
    {
        VelmoraTestEnvironment env;
        setExampleSettings(2);
        EverythingTranslator translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // Proves that the translator is in force; without this the test would also pass with no
        // translation going on.
        QCOMPARE(QCoreApplication::translate("KNBasePackage", "game_name=\""), QStringLiteral("TRANSLATED"));

        KNBasePackage package;
        package.setPictureFiles({"a.png", "b.jpg"});
        // The result is kept and checked after the translator is removed, because a failing
        // QVERIFY leaves the function at once.
        const bool written = package.createPackageFiles(env.appDir());
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(written);
        QCOMPARE(descriptionWithExampleGuid(env.appDir()),
                 VelmoraTestEnvironment::readFile(VelmoraTestEnvironment::fixturePath("newpackage/description.ini")));
    }

    // With no pictures, content_1.ini still gets its commented sample sections but no active
    // group. The description must end right after the board size, without a line break.
    void squareGridWithoutPictures()
    {
        VelmoraTestEnvironment env;
        setExampleSettings(1);
        KNBasePackage package;
        QVERIFY(package.createPackageFiles(env.appDir()));
        QCOMPARE(VelmoraTestEnvironment::readFile(env.path("content_1.ini")),
                 QByteArray("#[bitmap]\n#[tile]\n\n#[chain]\n#tile_guid=\n#chained_tiles_guid=\n#values=\n"
                            "#chain_type=heads_tails\n"));
        const QByteArray description = VelmoraTestEnvironment::readFile(env.path("description.ini"));
        QVERIFY2(description.contains("\ngrid_type=square\n"), description);
        QVERIFY(description.endsWith("\nboard_size = 30,20"));
    }

    void absentSettingsReadAsEmptyAndZero()
    {
        VelmoraTestEnvironment env;
        setExampleSettings(2);
        KNSettingsManager* settings = KNSettingsManager::instance();
        // An invalid QVariant stands for a setting that was never made. The other half of each
        // size pair stays set, so the expected 0,56 and 30,0 show that a missing number becomes 0
        // without disturbing its neighbour.
        for (int id : {KNSettingsManager::SET_AUTHOR_NAME, KNSettingsManager::SET_GRID_SIZE_WIDTH,
                       KNSettingsManager::SET_GRID_SIZE_TYPE, KNSettingsManager::SET_DS_BOARD_SIZE_HEIGHT})
            settings->setValue(id, QVariant());
        KNBasePackage package;
        QVERIFY(package.writeDescription(env.appDir()));
        const QByteArray description = VelmoraTestEnvironment::readFile(env.path("description.ini"));
        QVERIFY2(description.contains("\nauthor=\"\"\n"), description);
        // A missing grid type falls back to square, although setExampleSettings(2) had chosen
        // hexagonal before.
        QVERIFY2(description.contains("\ngrid_type=square\ngrid_element_size=0,56\n"), description);
        QVERIFY2(description.endsWith("\nboard_size = 30,0"), description);
    }

    void unwritableFolderFailsWithoutFiles()
    {
        VelmoraTestEnvironment env;
        setExampleSettings(1);
        VelmoraTestEnvironment::writeFile(env.path("plainfile"), "not a folder");
        KNBasePackage package;
        // A plain file sits where a parent folder would be needed, so the package folder cannot be
        // created.
        QVERIFY(!package.createPackageFiles(env.path("plainfile/package")));
        QVERIFY(!QFileInfo::exists(env.path("plainfile/package")));
    }

    void stopsAtTheFirstFileThatFails()
    {
        VelmoraTestEnvironment env;
        setExampleSettings(1);
        // A folder in the way of description.ini makes the second file fail.
        QVERIFY(QDir().mkpath(env.path("package/description.ini")));
        KNBasePackage package;
        QVERIFY(!package.createPackageFiles(env.path("package")));
        // The writing order is content_1.ini, description.ini, content_100.ini: the first file
        // stays, and the third must not be started.
        QVERIFY(QFileInfo(env.path("package/content_1.ini")).isFile());
        QVERIFY(QFileInfo(env.path("package/description.ini")).isDir());
        QVERIFY(!QFileInfo::exists(env.path("package/content_100.ini")));
        QCOMPARE(QDir(env.path("package")).entryList(QDir::Files | QDir::Hidden), QStringList{"content_1.ini"});
    }

    // The disk fills up as the last bytes of content_1.ini go out: the earlier file stays
    // and nothing after it is written.
    void failedLastFlushKeepsTheOldFile()
    {
        VelmoraTestEnvironment env;
        env.useMainLog();
        QVERIFY(QDir().mkpath(env.path("reference")));
        // A run without a limit gives the full size of content_1.ini. It uses the same function as
        // the child, so both runs write the same content.
        QVERIFY(createPackage({env.path("reference")}));
        const qint64 size = QFileInfo(env.path("reference/content_1.ini")).size();
        const QString folder = env.path("package");
        const QByteArray previous = "[bitmap]\nfilename=\"old.png\"\nguid=\"Old1\"\n";
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/content_1.ini", previous));

        // One byte less than the full size lets everything but the end of the file through, so the
        // error shows up as late as possible.
        const LimitedRun run = runWithFileSizeLimit(size - 1, "createPackage", {folder});
        QVERIFY2(run.ran, qPrintable(run.output));
        QVERIFY(!run.succeeded);
        // The old content must survive byte for byte, neither cut short nor mixed with new data.
        QCOMPARE(VelmoraTestEnvironment::readFile(folder + "/content_1.ini"), previous);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"content_1.ini"});
        const QString log = env.mainLogText();
        // "File too large" is the system's text for a write beyond the file size limit, so the log
        // must carry the real cause.
        QVERIFY2(log.contains("\tError : Cannot write the package file " + folder + "/content_1.ini: File too large"),
                 qPrintable(log));
    }

    // What the new-package dialog writes must load as it stands.
    void newPackageLoads_data()
    {
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("square, no pictures") << 1 << QStringList();
        QTest::newRow("hexagonal, two pictures") << 2 << QStringList{"a.png", "b.png"};
    }

    void newPackageLoads()
    {
        QFETCH(int, gridType);
        QFETCH(QStringList, pictures);
        VelmoraTestEnvironment env;
        env.useMainLog();
        setExampleSettings(gridType);
        const QString folder = env.path("newpackage");
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : pictures) {
            // The pictures have the grid size of the example settings, 64 by 56.
            QImage picture(64, 56, QImage::Format_ARGB32);
            picture.fill(Qt::darkCyan);
            QVERIFY(picture.save(folder + "/" + name));
        }
        KNBasePackage writer;
        writer.setPictureFiles(pictures);
        QVERIFY(writer.createPackageFiles(folder));

        KNTilePackage package;
        const bool loaded = package.loadFromDirectory(folder, 0, nullptr);
        const QByteArray log = VelmoraTestEnvironment::readFile(env.path("data/logs/main.txt"));
        QVERIFY2(loaded, log);
        // A successful load is not enough: a new package must not cause a warning either.
        QVERIFY2(!log.contains("\tError : ") && !log.contains("\tWarning : "), log);
        // The rest of the guid comes from the time of writing, so only the base is compared.
        QVERIFY(package.information()->guid().startsWith("ABCDEFGHIJ"));
        QCOMPARE(package.information()->gameName(), QStringLiteral("Castle Tiles"));
        QCOMPARE(package.gridType(), gridType);
        QStringList bitmapGuids;
        for (const KNTilePackageBitmap* bitmap : package.bitmaps())
            bitmapGuids << bitmap->guid();
        // Bitmaps are numbered from 1, so two pictures need AutoBitmap1 and AutoBitmap2. Their
        // order in the list does not matter, and without pictures the loop checks nothing.
        for (int i = 1; i <= pictures.size(); ++i)
            QVERIFY2(bitmapGuids.contains(QStringLiteral("AutoBitmap%1").arg(i)), qPrintable(bitmapGuids.join(' ')));
    }

    void makeGuid_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("guid");
        QTest::newRow("example") << QDateTime(QDate(2024, 3, 5), QTime(10, 0)) << exampleGuid;
        // The numbers are not padded: midnight adds a single 0 and 1 January a single 1, giving
        // 23, 0, 1, Sun.
        QTest::newRow("midnight of new year") << QDateTime(QDate(2023, 1, 1), QTime(0, 0)) << "ABCDEFGHIJ2301Sun";
        // The largest values: 86399999 is the last millisecond of a day and 366 the last day of a
        // leap year. The year 2008 keeps its leading zero as 08.
        QTest::newRow("last day of a leap year")
            << QDateTime(QDate(2008, 12, 31), QTime(23, 59, 59, 999)) << "ABCDEFGHIJ0886399999366Wed";
    }

    void makeGuid()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, guid);
        // Under a French default locale the weekday must still come out in English, as Tue and not
        // its French short form.
        QLocale::setDefault(QLocale(QLocale::French));
        QCOMPARE(KNBasePackage::makeGuid("ABCDEFGHIJ", when), guid);
        QLocale::setDefault(QLocale::c());
    }
};

VELMORA_TEST_MAIN(TestBasePackage)
#include "tst_basepackage.moc"
