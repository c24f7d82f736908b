/*
 * Checks how tile groups of a package's content files turn into tile objects, and what the main
 * log says about values that are refused. A test builds a TileReaderPackage, prepares the options,
 * bitmaps or defines it needs, then hands content text to a helper that writes it to disk,
 * converts it and reads the tile groups in sorted order. Tests of options and chains add a second
 * stage: the first read fills a content writer, the writer is closed, and its file is read into
 * the same package. The environment holding the files and the log is rebuilt for each test row, so
 * the assertions can count messages.
 */
#include "kncontentwriter.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knressourcemanager.h"
#include "kntileitemlistsettings.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagedrawing.h"
#include "kntilepackageinformation.h"
#include "kntilepackageoption.h"
#include "kntilepackagesettings.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "velmoratest.h"

#include <QPixmap>
#include <QtTest>

#include <limits>

using Tile = KNTilePackageTile;

namespace {

// Opens the members that the tile reader reads and fills.
class TileReaderPackage : public KNTilePackage
{
public:
    using KNTilePackage::bitmapMap;
    using KNTilePackage::contentWriter;
    using KNTilePackage::defaultOptionList;
    using KNTilePackage::defines;
    using KNTilePackage::drawings;
    using KNTilePackage::loadingGeneratedContent;
    using KNTilePackage::m_gridType;
    using KNTilePackage::options;
    using KNTilePackage::packagesCount;
    using KNTilePackage::palette;
    using KNTilePackage::perPixelLevels;
    using KNTilePackage::sourceLines;
    using KNTilePackage::tileMap;

    // The guid goes in twice, as the object's own guid and as a plain value under the key "guid".
    // The caller's values are set after it, and the option is registered under the same guid that
    // an option_list names.
    void addOption(const QString& guid, const QVariantMap& values)
    {
        auto* option = new KNTilePackageOption;
        option->setGuid(guid);
        option->setValue(QStringLiteral("guid"), guid);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            option->setValue(it.key(), it.value());
        options.insert(guid, option);
    }

    // The pixmap is just a 10 by 10 placeholder: the tests compare the bitmap pointer found in
    // bitmapMap and do not look at its pixels.
    void addBitmap(const QString& guid)
    {
        auto* bitmap = new KNTilePackageBitmap;
        bitmap->setGuid(guid);
        bitmap->setPixmap(new QPixmap(10, 10));
        bitmapMap.insert(guid, bitmap);
    }
};

// The guid here is the same "tiles" that countRules puts in packagesCount, so keep the two in
// step.
const char* kDescription = "[package]\nguid=tiles\nname=Tiles\n";

// The codes come back as one flat list, row after row from the top, so a footprint of 2 by 3 cells
// gives six entries.
QList<int> codesOf(Tile* tile)
{
    return tile->image(Tile::ANGLE_0)->codes();
}

} // namespace

// Qt Test runs each private slot as a test, feeds it the rows of the slot with the same name plus
// _data, and calls init before and cleanup after each row. The helpers stay outside the slots
// section so that they are not run as tests.
class TestTileReader : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Shared by readTiles and openWriter and not reset between rows, so each call gets a number of
    // its own and two reads within one test cannot write to the same path.
    int folderCount = 0;

    // Reads every tile group of a converted source in order, as the dispatcher's tile pass
    // does; false at the first group that fails.
    static bool readConverted(TileReaderPackage& package, const QString& convertedFile)
    {
        // The settings object needs the package's source lines as well as the converted file,
        // because messages quote the line of the original content file and not that of the
        // converted one.
        KNTilePackageSettings settings(&package, convertedFile);
        settings.setSourceLineIndex(package.sourceLines);
        // One template serves the whole pass. A global tile group changes it and later tiles start
        // from it, so creating it inside the loop would lose those values between groups.
        Tile templateTile(&package);
        QStringList groups = settings.childGroups();
        // The order of reading matters: from_guid and if_guid look for tiles read earlier, and a
        // global tile affects the tiles after it.
        std::sort(groups.begin(), groups.end());
        for (const QString& name : std::as_const(groups)) {
            if (!name.endsWith(QLatin1String("@tile")))
                continue;
            settings.beginGroup(name);
            // A group whose conditions are not met counts as a success, so it is skipped without
            // ending the pass. The result is kept in a variable so that endGroup runs before the
            // early return as well.
            const bool ok = !package.tileConditionsMet(&settings) || package.readTile(&settings, &templateTile);
            settings.endGroup();
            if (!ok)
                return false;
        }
        return true;
    }

    // A package folder holding the content as its only content file, converted and read.
    bool readTiles(TileReaderPackage& package, const QByteArray& content)
    {
        // The converted file is named after the folder but lies beside it, so it is not among the
        // files of the directory being converted. The steps below stop at the first failure, which
        // means false can come from writing, converting or reading.
        const QString folder = env->path(QStringLiteral("work/package_%1").arg(++folderCount));
        const QString converted = folder + QStringLiteral(".converted.ini");
        if (!VelmoraTestEnvironment::writeFile(folder + "/description.ini", kDescription)
            || !VelmoraTestEnvironment::writeFile(folder + "/content_1.ini", content)
            || !package.convertDirectory(folder, converted))
            return false;
        return readConverted(package, converted);
    }

    // Reads generated content back the way the loader's second stage does.
    bool readGenerated(TileReaderPackage& package, const QString& generatedFile)
    {
        // The flag covers both conversion and reading, and since the result is stored first, it is
        // cleared on failure too. The package keeps the tiles of the first stage, which is how a
        // generated from_guid finds its source tile. Close the writer before calling this, or the
        // file may be incomplete.
        const QString converted = generatedFile + QStringLiteral(".converted.ini");
        package.loadingGeneratedContent = true;
        const bool ok = package.convertFiles({generatedFile}, converted) && readConverted(package, converted);
        package.loadingGeneratedContent = false;
        return ok;
    }

    // Must run before readTiles, since the groups are written while the tiles are being read. An
    // empty string means that the file could not be opened.
    QString openWriter(TileReaderPackage& package)
    {
        const QString path = env->path(QStringLiteral("data/temp/generated_%1.ini").arg(++folderCount));
        package.contentWriter = new KNContentWriter;
        if (!package.contentWriter->open(path))
            return QString();
        return path;
    }

private Q_SLOTS:
    // Emplacing a new environment gives each row its own directory and main log. Without that,
    // checks such as "no Warning in the log" would see messages from earlier rows.
    void init()
    {
        env.emplace().useMainLog();
        KNRessourceManager::instance()->logger()->setBlock(QString(), QStringList(), true);
    }

    // Qt Test calls this after a failed row as well, so the environment does not outlive the row
    // that used it.
    void cleanup()
    {
        env.reset();
    }

    // An expected count of -1 is what "inf" reads as. An empty warning column demands a log
    // without any warning, not merely that the warning goes unchecked.
    void countRules_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("packageCopies");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("warning");

        // The text ends inside group t, so a row appends its own count line and that line applies
        // to the copy, which starts from the base's count.
        const QByteArray base2 = "[tile]\nguid=base\ncount=2\n[tile]\nguid=t\nfrom_guid=base\n";
        // An odd count, so that dividing by 2 shows what happens to the remainder.
        const QByteArray base5 = "[tile]\nguid=base\ncount=5\n[tile]\nguid=t\nfrom_guid=base\n";
        QTest::newRow("inf") << QByteArray("[tile]\nguid=t\ncount=inf\n") << 1 << -1 << QString();
        QTest::newRow("plain") << QByteArray("[tile]\nguid=t\ncount= 7\n") << 1 << 7 << QString();
        QTest::newRow("add to a copy") << base2 + "count=+3\n" << 1 << 5 << QString();
        // 2 - 9 is -7, which is raised to 0.
        QTest::newRow("subtract below 0") << base2 + "count=-9\n" << 1 << 0 << QString();
        // 2 - 3 is exactly -1, the value that stands for an infinite count. It has to become 0, or
        // taking tiles away would make the supply endless.
        QTest::newRow("subtract to -1 stays finite") << base2 + "count=-3\n" << 1 << 0 << QString();
        QTest::newRow("multiply") << base2 + "count=*3\n" << 1 << 6 << QString();
        // Integer division: 5 / 2 gives 2 and the remainder is dropped.
        QTest::newRow("divide") << base5 + "count=/2\n" << 1 << 2 << QString();
        // The operation is refused with a warning and the copied count of 5 stays.
        QTest::newRow("divide by 0 keeps") << base5 + "count=/0\n" << 1 << 5 << QString("[W0003] count - ");
        // The refused value leaves the tile at -1, the count of a tile that sets none.
        QTest::newRow("above 9999 keeps") << QByteArray("[tile]\nguid=t\ncount=12000\n") << 1 << -1
                                          << QString("[W0003] count - Value out of range.");
        // The same 12000 as in the row above passes once the tile is marked as generated, and
        // without a warning.
        QTest::newRow("generated takes any")
            << QByteArray("[tile]\nguid=t\nauto_type=velmora_generated\ncount=12000\n") << 1 << 12000 << QString();
        // Three copies of the package multiply the tile's count: 4 * 3 = 12.
        QTest::newRow("package copies") << QByteArray("[tile]\nguid=t\ncount=4\n") << 3 << 12 << QString();
        // Twelve is (2 + 2) * 3. Adding 2 to a base already multiplied to 6 would give 8, so the
        // row shows that the added part is multiplied too.
        QTest::newRow("package copies on an addition") << base2 + "count=+2\n" << 3 << 12 << QString();
        // 2000000000 * 3 is 6000000000, beyond the int maximum of 2147483647. The product has to
        // be limited and not wrap round to some unrelated, possibly negative, count.
        QTest::newRow("copies overflow clamps")
            << QByteArray("[tile]\nguid=t\nauto_type=velmora_generated\ncount=2000000000\n") << 3
            << std::numeric_limits<int>::max() << QString("[W0003] count - ");
        // Each operand fits in an int, but their sum of 4000000000 does not. Both tiles carry the
        // generated mark because either number alone is above the limit of 9999.
        QTest::newRow("sum overflow clamps")
            << QByteArray("[tile]\nguid=base\nauto_type=velmora_generated\ncount=2000000000\n"
                          "[tile]\nguid=t\nauto_type=velmora_generated\nfrom_guid=base\ncount=+2000000000\n")
            << 1 << std::numeric_limits<int>::max() << QString("[W0003] count - ");
    }

    void countRules()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, packageCopies);
        QFETCH(int, expected);
        QFETCH(QString, warning);

        // The copies are looked up by the package's guid, so the guid and the number of copies are
        // both set before any tile is read.
        TileReaderPackage package;
        package.information()->setGuid(QStringLiteral("tiles"));
        package.packagesCount->insert(QStringLiteral("tiles"), packageCopies);
        // Every tile gets a footprint, so that the only warnings are the count's.
        QVERIFY(readTiles(package, "[global_tile]\ntile_size=1,1\n\n" + content));
        // Stops the test here if the tile is missing, since the next line dereferences the
        // pointer.
        QVERIFY(package.tile("t"));
        QCOMPARE(package.tile("t")->count(), expected);
        if (warning.isEmpty())
            QVERIFY2(!env->mainLogText().contains("Warning"), qPrintable(env->mainLogText()));
        else
            QVERIFY2(env->mainLogText().contains(warning), qPrintable(env->mainLogText()));
    }

    // The codes column lists width times height entries, row by row. As in countRules, an empty
    // warning means that the log must hold no warning.
    void footprints_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("warning");

        // tile_size gives no codes of its own: all 2 * 3 = 6 cells get code 1.
        QTest::newRow("tile_size") << QByteArray("tile_size=2,3\n") << QSize(2, 3) << QList<int>(6, 1) << QString();
        // The factor works in both directions: 3 by 2 cells become 6 by 4. The first source row 5,
        // 6, 7 turns into 5, 5, 6, 6, 7, 7 and appears twice before the row of 8, 9, 10 does the
        // same.
        QTest::newRow("mul 2 widens every cell")
            << QByteArray("tile_ln = mul, 2\ntile_ln = 1, 5, 6, 7\ntile_ln = 2, 8, 9, 10\n") << QSize(6, 4)
            << QList<int>{5, 5, 6, 6, 7, 7, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 8, 8, 9, 9, 10, 10} << QString();
        QTest::newRow("lines sorted by number") << QByteArray("tile_ln = 3, 8, 9\ntile_ln = 1, 5, 6\n") << QSize(2, 2)
                                                << QList<int>{5, 6, 8, 9} << QString();
        // Lines marked "a" have no number to sort by and keep the order in which they are written.
        QTest::newRow("a lines") << QByteArray("tile_ln = a, 1, 2\ntile_ln = a, 3, 4\n") << QSize(2, 2)
                                 << QList<int>{1, 2, 3, 4} << QString();
        // A refused factor is dropped with a warning and the cells keep their plain size, unlike a
        // factor that is too large, which makes the group fail in brokenGroupsFail.
        QTest::newRow("mul 0 warns") << QByteArray("tile_ln = mul, 0\ntile_ln = 1, 3, 4\n") << QSize(2, 1)
                                     << QList<int>{3, 4} << QString("[W0003] tile_ln - Value out of range.");
        QTest::newRow("negative mul warns") << QByteArray("tile_ln = mul, -2\ntile_ln = 1, 3, 4\n") << QSize(2, 1)
                                            << QList<int>{3, 4} << QString("[W0003] tile_ln - Value out of range.");
        // The number after "x" is how often the row is repeated and the rest are its cells: two
        // rows of 4, 4, 4 make 3 by 2.
        QTest::newRow("x lines") << QByteArray("tile_ln = x, 2, 4, 4, 4\n") << QSize(3, 2) << QList<int>(6, 4)
                                 << QString();
        QTest::newRow("x line of another length")
            << QByteArray("tile_ln = x, 1, 7\ntile_ln = 2, 5, 6\n") << QSize(1, 2) << QList<int>{7, 5}
            << QString("[W0005] tile_ln - ");
        // Only the number before the dot counts, so "3.ab" is 3. Codes may have more than one
        // digit, as 16 shows.
        QTest::newRow("codes with letters") << QByteArray("tile_ln = 1, 3.ab, 16\n") << QSize(2, 1)
                                            << QList<int>{3, 16} << QString();
        // The 5 by 5 cells are discarded entirely once a tile_ln is present: what remains is one
        // cell with code 2.
        QTest::newRow("lines replace tile_size") << QByteArray("tile_size=5,5\ntile_ln = 1, 2\n") << QSize(1, 1)
                                                 << QList<int>{2} << QString();
        // Rows count from 0, so the odd ones are the second and the fourth. Their last cells, at
        // positions 5 and 11 of the twelve, get code 0, while the size stays 3 by 4.
        QTest::newRow("remove_last_hex") << QByteArray("tile_size=3,4\nremove_last_hex=odd\n") << QSize(3, 4)
                                         << QList<int>{1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0} << QString();
    }

    void footprints()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QSize, size);
        QFETCH(QList<int>, codes);
        QFETCH(QString, warning);

        TileReaderPackage package;
        QVERIFY(readTiles(package, "[tile]\nguid=t\n" + keys));
        Tile* tile = package.tile("t");
        QVERIFY(tile);
        QCOMPARE(tile->image(Tile::ANGLE_0)->sizeInCells(), size);
        QCOMPARE(codesOf(tile), codes);
        if (warning.isEmpty())
            QVERIFY2(!env->mainLogText().contains("Warning"), qPrintable(env->mainLogText()));
        else
            QVERIFY2(env->mainLogText().contains(warning), qPrintable(env->mainLogText()));
    }

    // A tile without cells is listed and placed, yet draws nothing: the log names it and
    // where it is written. Tiles that take their footprint elsewhere are left alone.
    void tileWithoutFootprintWarns_data()
    {
        // The unsized column names the tiles that must be reported, in the order of the source. An
        // empty list demands that no such warning is logged.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("unsized");

        QTest::newRow("no size line") << QByteArray("# first\n[tile]\nguid=t\nname=T\n") << QStringList{"t"};
        // The copy inherits the lack of a footprint and is reported in its own right, with its own
        // line number, while the sized tile a is not mentioned.
        QTest::newRow("copy of an unsized tile")
            << QByteArray("[tile]\nguid=a\ntile_size=1,1\n\n[tile]\nguid=b\n\n[tile]\nguid=t\nfrom_guid=b\n")
            << QStringList{"b", "t"};
        QTest::newRow("tile_size") << QByteArray("[tile]\nguid=t\ntile_size=2,1\n") << QStringList();
        QTest::newRow("tile_ln") << QByteArray("[tile]\nguid=t\ntile_ln = 1, 1, 1\n") << QStringList();
        QTest::newRow("copy of a sized tile")
            << QByteArray("[tile]\nguid=a\ntile_size=1,2\n\n[tile]\nguid=t\nfrom_guid=a\n") << QStringList();
        QTest::newRow("sized by the global tile")
            << QByteArray("[global_tile]\ntile_size=1,1\n\n[tile]\nguid=t\n") << QStringList();
        QTest::newRow("free form") << QByteArray("[tile]\nguid=t\nfree_form=true\n") << QStringList();
        QTest::newRow("item list group") << QByteArray("[tile]\nguid=t\nitem_list_group=g\n") << QStringList();
    }

    void tileWithoutFootprintWarns()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, unsized);

        TileReaderPackage package;
        QVERIFY(readTiles(package, content));
        const QString log = env->mainLogText();
        // Comparing the number of warnings catches both a sized tile reported by mistake and an
        // unsized one reported twice. The loop below only proves that the expected ones are
        // present.
        QCOMPARE(log.count("has no footprint"), unsized.size());
        // The header line of each unsized tile in the source, counted from 1.
        const QStringList lines = QString::fromUtf8(content).split('\n');
        for (const QString& guid : unsized) {
            const int header = int(lines.indexOf("guid=" + guid));
            QVERIFY(header > 0);
            const QString warning = QStringLiteral("Warning : Tile \"%1\" (\"content_1.ini\", line %2) has no footprint, "
                                                   "neither tile_size nor tile_ln: it draws nothing.")
                                        .arg(guid)
                                        .arg(header);
            QVERIFY2(log.contains(warning), qPrintable(log));
        }
    }

    // The quoted column holds the source line that the log must cite, and is empty where a row
    // does not check it. The absent column lists guids that must not be found in the package after
    // the failure.
    void brokenGroupsFail_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QStringList>("absent");

        QTest::newRow("adjustment_values with three items")
            << QByteArray("[tile]\nguid=t\nadjustment_values = 1, 2, 3\n")
            << "[E0030] adjustment_values - Parameters count mismatch."
            << "content_1.ini, ln 3: \"adjustment_values = 1, 2, 3\"" << QStringList{"t"};
        QTest::newRow("unknown drawing") << QByteArray("[tile]\nguid=t\ndrawing = nowhere\n")
                                         << "[E0032] drawing - GUID not found."
                                         << "content_1.ini, ln 3: \"drawing = nowhere\"" << QStringList{"t"};
        // Base "a" and suffix "b" join to "ab", which the first group already uses. A composed
        // guid may not land on an existing tile, whereas a plain guid key reopens it, as
        // existingTilesAndIfGuid shows. Nothing is listed as absent because the first "ab" was
        // read properly.
        QTest::newRow("guid of another tile")
            << QByteArray("[tile]\nguid=ab\n\n[tile]\nguid_base=a\nguid_suffix=b\nname=Second\n")
            << "[E0039]Ptr are differents." << QString() << QStringList();
        // With no suffix, nothing sets the option's guid apart from that of tile a, and the group
        // ends in the same error as the row above.
        QTest::newRow("auto_option without suffix")
            << QByteArray("[tile]\nguid=a\n[tile]\nauto_option=a\n") << "[E0039]Ptr are differents." << QString()
            << QStringList();
        QTest::newRow("cell lines of two lengths") << QByteArray("[tile]\nguid=t\ntile_ln=1,1,1\ntile_ln=2,1\n")
                                                   << "[E0030] tile_ln - Parameters count mismatch."
                                                   << "content_1.ini, ln 4: \"tile_ln=2,1\"" << QStringList{"t"};
        QTest::newRow("tile_size with one item") << QByteArray("[tile]\nguid=t\ntile_size=2\n")
                                                 << "[E0030] tile_size - Parameters count mismatch."
                                                 << "content_1.ini, ln 3: \"tile_size=2\"" << QStringList{"t"};
        QTest::newRow("empty name") << QByteArray("[tile]\nguid=t\nname=\n") << "[E0038] name - Value is NULL."
                                    << "content_1.ini, ln 3: \"name=\"" << QStringList{"t"};
        // No guid is listed as absent here, since the group never gets one that could be looked
        // up.
        QTest::newRow("empty guid") << QByteArray("[tile]\nguid=\nname=x\n") << "[E0032] guid - GUID is empty."
                                    << "content_1.ini, ln 2: \"guid=\"" << QStringList();
        QTest::newRow("missing from_guid") << QByteArray("[tile]\nguid=t\nfrom_guid=nowhere\n")
                                           << "[E0032] from_guid - GUID not found." << QString() << QStringList{"t"};
        // The test registers "red" beforehand, so "nowhere" alone causes the failure: one unknown
        // name is enough to reject the list.
        QTest::newRow("unknown option in option_list") << QByteArray("[tile]\nguid=t\noption_list=red, nowhere\n")
                                                       << "[E0037] option_list - Ressource is NULL." << QString()
                                                       << QStringList{"t"};
        // The message has a warning code, yet the group fails and the tile is not kept.
        QTest::newRow("auto_chain with three items")
            << QByteArray("[tile]\nguid=t\nauto_chain = other, 1, 2\n") << "[W0005] auto_chain - Parameters count mismatch."
            << "content_1.ini, ln 3: \"auto_chain = other, 1, 2\"" << QStringList{"t"};
        // The doubled backslash puts a backslash and an n in the file, not a real line break, so
        // "[tile]" stays inside the quoted value and does not open a second group.
        QTest::newRow("auto_chain value the chain reader cannot read")
            << QByteArray("[tile]\nguid=t\nauto_chain = other, \"2\\n[tile]\"\n")
            << "[E0035] auto_chain - Invalid argument." << QString() << QStringList{"t"};
        QTest::newRow("unknown bitmap") << QByteArray("[tile]\nguid=t\nbitmap_guid=nothing\n")
                                        << "[E0037] bitmap_guid - Ressource is NULL." << QString() << QStringList{"t"};
        QTest::newRow("tile_size past the cap") << QByteArray("[tile]\nguid=t\ntile_size=65,1\n")
                                                << "[E0033] tile_size - Out of range." << QString() << QStringList{"t"};
        QTest::newRow("mul past the cap") << QByteArray("[tile]\nguid=t\ntile_ln=mul,65\ntile_ln=1,1\n")
                                          << "[E0033] tile_ln - Out of range." << QString() << QStringList{"t"};
        QTest::newRow("x line count past the cap") << QByteArray("[tile]\nguid=t\ntile_ln=x,100,1\n")
                                                   << "[E0033] tile_ln - Out of range." << QString()
                                                   << QStringList{"t"};
        // Neither number is too large by itself, but two cells widened by 40 make 80, so the limit
        // has to be checked on the result as well as on the factor.
        QTest::newRow("widened footprint past the cap")
            << QByteArray("[tile]\nguid=t\ntile_ln=mul,40\ntile_ln=1,1,1\n") << "[E0033] tile_ln - Out of range."
            << QString() << QStringList{"t"};
        // The test defines "names" as a single text, which cannot take a further guid the way a
        // list can.
        QTest::newRow("guid_list on a text define") << QByteArray("[tile]\nguid=t\nguid_list=names\n")
                                                    << "[E0035] guid_list - Invalid argument." << QString()
                                                    << QStringList();
    }

    void brokenGroupsFail()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(QString, quoted);
        QFETCH(QStringList, absent);

        TileReaderPackage package;
        package.addOption(QStringLiteral("red"), {});
        package.defines.insert(QStringLiteral("names"), QStringLiteral("a single text"));
        // All rows expect the read to return false. The checks after it make sure that it failed
        // for the intended reason and in a tile group of content_1.ini.
        QVERIFY(!readTiles(package, content));
        const QString log = env->mainLogText();
        QVERIFY2(log.contains("In block [TILE] -  location : content_1.ini"), qPrintable(log));
        QVERIFY2(log.contains(message), qPrintable(log));
        if (!quoted.isEmpty())
            QVERIFY2(log.contains(quoted), qPrintable(log));
        // A failed group must not leave a half-filled tile behind in the package.
        for (const QString& guid : absent)
            QVERIFY(!package.tile(guid));
    }

    // Mixes good and bad values in one tile to show that a bad value costs a warning and leaves
    // the property as it was, while the remaining keys are still read.
    void propertiesAndWarnings()
    {
        TileReaderPackage package;
        package.palette.insert(QStringLiteral("leaf"), QColor(1, 2, 3));
        auto* drawing = new KNTilePackageDrawing;
        package.drawings.insert(QStringLiteral("frame"), drawing);
        package.addBitmap(QStringLiteral("bark"));

        QVERIFY(readTiles(package, "[tile]\n"
                                   "guid=t\n"
                                   "name=Oak\n"
                                   "name_suffix=_tree\n"
                                   "alpha=0\n"
                                   "palette_guid=leaf\n"
                                   "drawing=frame\n"
                                   "bitmap_guid=bark\n"
                                   "rect=1,2,3,4\n"
                                   "offset=5,6\n"
                                   "adjustment_values=null\n"
                                   "miniature_board_color=none\n"
                                   "available_angles=0, 45\n"
                                   "validation_type=PER_PIXEL\n"
                                   "level=3\n"
                                   "mirror=hv\n"
                                   "shadow=simple, 7\n"
                                   "usable_displayable=maybe\n"
                                   "misspelt_key=1\n"
                                   "[tile]\n"
                                   "guid=u\n"
                                   "miniature_board_color=10, 20, 30\n"
                                   "available_angles=free\n"
                                   "item_list_group=t\n"));
        Tile* tile = package.tile("t");
        QVERIFY(tile);
        QCOMPARE(tile->name(), QStringLiteral("Oak_tree"));
        // An alpha of 0 is out of range, so the tile keeps 100, the value a tile has when it sets
        // none.
        QCOMPARE(tile->alpha(), 100);
        QCOMPARE(tile->colour(), QColor(1, 2, 3));
        QCOMPARE(tile->drawing(), drawing);
        QCOMPARE(tile->bitmap(), package.bitmapMap.value("bark"));
        QCOMPARE(tile->image(Tile::ANGLE_0)->sourceRect(), QRect(1, 2, 3, 4));
        QCOMPARE(tile->image(Tile::ANGLE_0)->offset(), QPoint(5, 6));
        // "null" is accepted in place of the four numbers and stands for four zeros.
        QCOMPARE(tile->adjustmentValues(), QList<int>({0, 0, 0, 0}));
        QVERIFY(!tile->itemListSettings()->hasMiniatureColour());
        // The list is not refused as a whole: 45 is dropped with one warning and 0 stays.
        QCOMPARE(tile->availableAngleList(), QList<int>{Tile::ANGLE_0});
        QCOMPARE(tile->validationType(), int(Tile::VALIDATION_PER_PIXEL));
        // Per-pixel validation also marks the tile's level in the package. The level key comes
        // after validation_type in the group, so the mark has to reflect the final level 3.
        QVERIFY(package.perPixelLevels.value(3));
        QCOMPARE(tile->mirror(), Tile::MIRROR_HORIZONTAL | Tile::MIRROR_VERTICAL);
        // "simple, 7" carries two values: the kind of shadow, stored as 1, and its size.
        QCOMPARE(tile->shadow(), 1);
        QCOMPARE(tile->shadowSize(), 7);
        // "maybe" is not understood, so the tile stays usable.
        QVERIFY(tile->isUsable());

        const QString log = env->mainLogText();
        QVERIFY2(log.contains("[W0003] alpha - Value out of range."), qPrintable(log));
        QCOMPARE(log.count("[W0002] available_angles - Invalid Argument."), 1);
        QVERIFY2(log.contains("[W0002] usable_displayable - Invalid Argument."), qPrintable(log));
        QCOMPARE(log.count("[W0006] misspelt_key - Unknown parameter."), 1);
        // Both "none" in the first tile and the three numbers in the second are valid, so the key
        // must not show up in any message.
        QVERIFY2(!log.contains("miniature_board_color"), qPrintable(log));

        Tile* grouped = package.tile("u");
        QVERIFY(grouped);
        // Three components are enough: the missing fourth is filled in as 255, fully opaque.
        QCOMPARE(grouped->itemListSettings()->miniatureColour(), QColor(10, 20, 30, 255));
        QVERIFY(grouped->isFreeRotation());
        QVERIFY(!grouped->snapGrid());
        // Tile u has no validation_type and no usable_displayable key. Its validation, snapping
        // and visibility follow from the keys it does have, free angles and an item list group.
        QCOMPARE(grouped->validationType(), int(Tile::VALIDATION_PER_PIXEL));
        QVERIFY(!grouped->isUsable());
        QVERIFY(!grouped->displayable());
    }

    // "All" depends on the grid: with grid type 2 it expands to the six multiples of 60 degrees
    // from 0 to 300. The grid type is set before reading, and the capital letter in the value is
    // accepted.
    void allAnglesFollowThePackageGrid()
    {
        TileReaderPackage package;
        package.m_gridType = 2;
        QVERIFY(readTiles(package, "[tile]\nguid=t\navailable_angles=All\n"));
        QCOMPARE(package.tile("t")->availableAngleList(),
                 QList<int>({Tile::ANGLE_0, Tile::ANGLE_60, Tile::ANGLE_120, Tile::ANGLE_180, Tile::ANGLE_240,
                             Tile::ANGLE_300}));
    }

    void existingTilesAndIfGuid()
    {
        TileReaderPackage package;
        // The second group is skipped because "missing" does not exist. The third has no guid key
        // and changes the tile that if_guid names. The fourth reuses guid a, which updates the
        // tile and does not replace it.
        QVERIFY(readTiles(package, "[tile]\nguid=a\nalpha=40\nlevel=2\n"
                                   "[tile]\nif_guid=missing\nguid=skipped\n"
                                   "[tile]\nif_guid=a\nalpha=60\n"
                                   "[tile]\nguid=a\nname=Renamed\n"));
        QVERIFY(!package.tile("skipped"));
        QCOMPARE(package.tileMap.size(), 1);
        Tile* tile = package.tile("a");
        QCOMPARE(tile->alpha(), 60);
        // Only the first group sets the level, so finding 2 here proves that the later groups
        // worked on the same tile and reset nothing.
        QCOMPARE(tile->level(), 2);
        QCOMPARE(tile->name(), QStringLiteral("Renamed"));
        QVERIFY2(!env->mainLogText().contains("Error"), qPrintable(env->mainLogText()));
    }

    void globalTemplates()
    {
        TileReaderPackage package;
        // Tile c comes after the reset and must get the plain defaults again: alpha 100 and count
        // -1.
        QVERIFY(readTiles(package, "[global_tile]\nalpha=50\ncount=3\n"
                                   "[tile]\nguid=a\n"
                                   "[tile]\nguid=b\n"
                                   "[global_tile_reset]\n"
                                   "[tile]\nguid=c\n"));
        QCOMPARE(package.tile("a")->alpha(), 50);
        QCOMPARE(package.tile("b")->alpha(), 50);
        QCOMPARE(package.tile("b")->count(), 3);
        QCOMPARE(package.tile("c")->alpha(), 100);
        QCOMPARE(package.tile("c")->count(), -1);
        // The three ordinary tiles only: global groups change the template and are not entered in
        // the map.
        QCOMPARE(package.tileMap.size(), 3);
    }

    // Covers both stages: reading a tile with an option_list only writes a group for each option,
    // and the option tiles come into being when that file is read back.
    void optionTilesFromOptionLists()
    {
        TileReaderPackage package;
        package.addOption(QStringLiteral("red"), {{QStringLiteral("guid_suffix"), QStringLiteral("_red")},
                                                  {QStringLiteral("name_suffix"), QStringLiteral(" (red)")},
                                                  {QStringLiteral("alpha"), QStringLiteral("50")}});
        package.addOption(QStringLiteral("blue"), {{QStringLiteral("guid_suffix"), QStringLiteral("_blue")}});
        const QString generated = openWriter(package);
        QVERIFY(!generated.isEmpty());

        // Tile t2's own list replaces the global one and does not add to it, so it gets blue but
        // not red. Tile t3 follows the reset and gets no options.
        QVERIFY(readTiles(package, "[global_tile]\noption_list = red, blue\n"
                                   "[tile]\nguid=t1\nname=One\n"
                                   "[tile]\nguid=t2\nname=Two\noption_list = blue\n"
                                   "[global_tile_reset]\n"
                                   "[tile]\nguid=t3\n"));
        QVERIFY(package.contentWriter->close());
        const QString text = QString::fromUtf8(VelmoraTestEnvironment::readFile(generated));
        // The generated groups follow the order of the tiles and, within a tile, the order of its
        // option list.
        QCOMPARE(text,
                 QStringLiteral("[tile]\nguid_base=\"t1\"\noption_guid=\"t1\"\nfrom_guid=\"t1\"\nfrom_option=\"red\"\n\n"
                                "[tile]\nguid_base=\"t1\"\noption_guid=\"t1\"\nfrom_guid=\"t1\"\nfrom_option=\"blue\"\n\n"
                                "[tile]\nguid_base=\"t2\"\noption_guid=\"t2\"\nfrom_guid=\"t2\"\nfrom_option=\"blue\"\n\n"));

        QVERIFY(readGenerated(package, generated));
        Tile* one = package.tile("t1");
        Tile* red = package.tile("t1_red");
        QVERIFY(red);
        QCOMPARE(red->name(), QStringLiteral("One (red)"));
        QCOMPARE(red->alpha(), 50);
        QCOMPARE(red->originalTile(), one);
        QVERIFY(!red->displayable());
        // The original lists its options in the order of the option_list, red before blue.
        QCOMPARE(one->options(), QList<Tile*>({red, package.tile("t1_blue")}));
        QCOMPARE(package.tile("t2")->options(), QList<Tile*>{package.tile("t2_blue")});
        // The blue option has a suffix for the guid but none for the name, so the name is copied
        // unchanged.
        QCOMPARE(package.tile("t2_blue")->name(), QStringLiteral("Two"));
        QVERIFY(package.tile("t3")->options().isEmpty());
        // Three tiles from the content plus t1_red, t1_blue and t2_blue.
        QCOMPARE(package.tileMap.size(), 6);
    }

    // The first stage succeeds, because it only writes the request. The clash shows in the second,
    // where the option tile would have the same guid as its original.
    void optionWithoutSuffixFailsWhenReadBack()
    {
        TileReaderPackage package;
        package.addOption(QStringLiteral("plain"), {{QStringLiteral("alpha"), QStringLiteral("20")}});
        const QString generated = openWriter(package);
        QVERIFY(readTiles(package, "[tile]\nguid=t\noption_list=plain\n"));
        QVERIFY(package.contentWriter->close());
        QVERIFY(!readGenerated(package, generated));
        QVERIFY2(env->mainLogText().contains("[E0039]Ptr are differents."), qPrintable(env->mainLogText()));
        // The option's alpha of 20 must not have reached the original tile through the shared
        // guid.
        QCOMPARE(package.tile("t")->alpha(), 100);
    }

    void chainsAndGuidLists()
    {
        TileReaderPackage package;
        const QString generated = openWriter(package);
        QVERIFY(readTiles(package, "[tile]\nguid=a\nguid_list=trees\nauto_chain = other, 2\n"
                                   "auto_chain = Component, part\nauto_chain = other2, - 1\n"
                                   "[tile]\nguid=b\n"
                                   "[global_tile]\nalpha=20\n"
                                   "[global_tile_reset]\n"
                                   "[tile]\nguid=c\n"));
        QVERIFY(package.contentWriter->close());
        // Component chains are written after the others, so "part" comes last although its line
        // stands second. The value "- 1" is passed on with its space, as it was written.
        QCOMPARE(QString::fromUtf8(VelmoraTestEnvironment::readFile(generated)),
                 QStringLiteral("[chain]\ntile_guid=\"a\"\nchained_tiles_guid=\"other\"\nvalues=2\n\n"
                                "[chain]\ntile_guid=\"a\"\nchained_tiles_guid=\"other2\"\nvalues=- 1\n\n"
                                "[chain]\ntile_guid=\"a\"\nchained_tiles_guid=\"part\"\nchain_type=component\n\n"));
        // Tile b names no list and still joins, so a guid_list carries on to the tiles that
        // follow. Tile c, read after the global groups, is no longer added.
        QCOMPARE(package.defines.value("trees"), QVariant(QVariantList{"a", "b"}));
    }

    void backgroundCompanion()
    {
        TileReaderPackage package;
        package.addBitmap(QStringLiteral("shade"));
        // Every guid of this second but nine is taken: the companion must not replace any. (With
        // one left free, the reader's bounded draws would miss it in one run of 150.)
        auto* placeholder = new Tile(&package);
        // A companion's guid ends in nine digits, and the map is filled with those that combine
        // the current time with three more. If the clock moves on before the read, the new
        // second's guids are simply all free and the checks still hold.
        const QString second = QTime::currentTime().toString(QStringLiteral("HHmmss"));
        for (int i = 0; i < 999; ++i) {
            // Leaves 000, 111 and so on up to 888 free, nine in all, and takes the other 990. The
            // number is padded to three digits to match the form of a real guid.
            if (i % 111 != 0)
                package.tileMap.insert(QStringLiteral("{VLM}%1%2").arg(second).arg(i, 3, 10, QLatin1Char('0')),
                                       placeholder);
        }
        const int taken = int(package.tileMap.size());

        QVERIFY(readTiles(package, "[tile]\nguid=t\nalpha=80\nbackground=shade\n"));
        Tile* tile = package.tile("t");
        Tile* companion = tile->companionTile();
        QVERIFY(companion);
        QVERIFY(QRegularExpression(QStringLiteral("^\\{VLM\\}\\d{9}$")).match(companion->guid()).hasMatch());
        QCOMPARE(package.tile(companion->guid()), companion);
        // Exactly two more entries, the tile and its companion. A companion that took over an
        // occupied guid would raise the size by one only.
        QCOMPARE(int(package.tileMap.size()), taken + 2);
        // The companion has an alpha of its own, 50, and does not take over the 80 of its tile.
        QCOMPARE(companion->alpha(), 50);
        QCOMPARE(companion->bitmap(), package.bitmapMap.value("shade"));
        QVERIFY(!companion->displayable());
        QVERIFY(!companion->isUsable());
        QCOMPARE(companion->parent(), &package);
        // All 990 entries point to the same placeholder, so they must leave the map before it is
        // deleted, or the package would be left with dangling pointers. The loop header has no
        // increment because erase already returns the next position.
        for (auto it = package.tileMap.begin(); it != package.tileMap.end();)
            it = it.value() == placeholder ? package.tileMap.erase(it) : std::next(it);
        delete placeholder;
    }

    void generatedBackTiles()
    {
        TileReaderPackage package;
        // The built-in borders picture, which the back tiles name.
        package.addBitmap(QStringLiteral(":/Korvane/borders"));
        // This writer belongs to the test and is not the package's contentWriter: the back tiles
        // are written directly, with no content read first.
        KNContentWriter writer;
        const QString generated = env->path("data/temp/back_tiles.ini");
        QVERIFY(writer.open(generated));
        writer.writeBackTiles();
        QVERIFY(writer.close());

        QVERIFY(readGenerated(package, generated));
        // The package started without tiles, so the nine back tiles are all it may hold.
        QCOMPARE(package.tileMap.size(), 9);
        for (int level = 1; level <= 9; ++level) {
            Tile* tile = package.tile(QStringLiteral("{VLM}back_cards_level_%1").arg(level));
            QVERIFY(tile);
            QCOMPARE(tile->name(), QStringLiteral("Back tiles, level %1").arg(level));
            QCOMPARE(tile->level(), level);
            QCOMPARE(tile->count(), 0);
            QCOMPARE(tile->kind(), int(Tile::TILE_GENERATED));
            QCOMPARE(tile->image(Tile::ANGLE_0)->sizeInCells(), QSize(1, 1));
            // Back tiles are usable but not displayed, which shows that the two flags are set
            // independently of each other.
            QVERIFY(!tile->displayable());
            QVERIFY(tile->isUsable());
            QCOMPARE(tile->bitmap(), package.bitmapMap.value(":/Korvane/borders"));
        }
        QVERIFY2(!env->mainLogText().contains("Error"), qPrintable(env->mainLogText()));
    }
};

// Provides main with the application object that QPixmap needs. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestTileReader)
#include "tst_tilereader.moc"
