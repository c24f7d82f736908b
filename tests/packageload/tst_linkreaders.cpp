/*
 * Checks how option, bitmap and chain groups written as ini text become objects of a package, and
 * what is reported when a group is wrong. A test opens its text through the fixture, enters the
 * groups one after another, lets the package's readers take the keys, and then compares the reader
 * results, the package's maps and lists, and the report lines. Tiles for the chain tests are put
 * straight into the package, so those texts hold chain groups alone. The broken cases also look at
 * what is left behind: a refused group must leave the package as it was before.
 */
#include "readerfixture.h"

#include "kntilepackagebitmap.h"
#include "kntilepackagechain.h"
#include "kntilepackageinformation.h"
#include "kntilepackageoption.h"
#include "kntilepackagetile.h"

#include <QImage>
#include <QPixmap>

#include <limits>

namespace {

const QRgb kGreen = qRgb(0, 200, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);

// A picture of one row of pixels.
bool writePicture(const QString& path, const QList<QRgb>& pixels)
{
    // RGB32 has no transparency of its own, so a transparent pixel found later in a loaded bitmap
    // must come from a mask.
    QImage image(int(pixels.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < pixels.size(); ++x)
        image.setPixel(x, 0, pixels.at(x));
    // QImage::save creates no folders, so the path is made first. PNG keeps colours exactly, which
    // matters for masks because they are matched by pixel colour.
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path, "PNG");
}

QList<int> alphas(const KNTilePackageBitmap* bitmap)
{
    // Converting to ARGB32 gives the pixels an alpha channel whatever format the pixmap hands
    // back. The list runs from left to right along the first row, with 0 for transparent and 255
    // for opaque.
    const QImage image = bitmap->pixmap()->toImage().convertToFormat(QImage::Format_ARGB32);
    QList<int> result;
    for (int x = 0; x < image.width(); ++x)
        result << qAlpha(image.pixel(x, 0));
    return result;
}

// Tiles a (count 4), b and c on level 1, d on level 2, u of unlimited count.
void addTiles(ReaderPackage& package)
{
    // The counts are chosen for the chain rules: component chains take their value from the
    // defining tile's count, so a gives 4, and u with -1 stands for a tile without a limit. Tile d
    // is alone on another level, to provoke the level error.
    const struct
    {
        const char* guid;
        int level;
        int count;
    } tiles[] = {{"a", 1, 4}, {"b", 1, 1}, {"c", 1, 1}, {"d", 2, 1}, {"u", 1, -1}};
    // The map key and the tile's own guid come from the same entry, so a lookup by guid and the
    // tile found by it agree.
    for (const auto& entry : tiles) {
        auto* tile = new KNTilePackageTile(&package);
        tile->setParent(&package);
        tile->setGuid(entry.guid);
        tile->setLevel(entry.level);
        tile->setCount(entry.count);
        package.tileMap.insert(entry.guid, tile);
    }
}

// "tile-chained=value", with " component" for component chains, in chain list order.
QStringList chainTexts(const ReaderPackage& package)
{
    QStringList texts;
    // Type 2 is what marks a component chain here. A chain from a to b with value 4 reads "a-b=4
    // component", or plain "a-b=4" for another type, so one string list checks order, ends, value
    // and type at once.
    for (const KNTilePackageChain* chain : package.chainList)
        texts << QStringLiteral("%1-%2=%3%4")
                     .arg(chain->tile()->guid(), chain->chainedTile()->guid())
                     .arg(chain->value())
                     .arg(chain->type() == 2 ? " component" : "");
    return texts;
}

} // namespace

class TestLinkReaders : public QObject
{
    Q_OBJECT

    ReaderFixture* fixture = nullptr;

    // Reads every group of the kind in order; the results, one per group.
    QList<bool> readGroups(ReaderPackage& package, KNTilePackageSettings* settings, const QString& kind)
    {
        // A kind other than "option" and "bitmap" is read as a chain. A failed group does not stop
        // the loop, so a result such as {true, false} also shows which group was refused.
        QList<bool> results;
        for (const QString& group : ReaderFixture::groups(settings, kind)) {
            settings->beginGroup(group);
            if (kind == QLatin1String("option"))
                results << (package.readOption(settings) != nullptr);
            else if (kind == QLatin1String("bitmap"))
                results << package.readBitmap(settings, QString());
            else
                results << package.readChain(settings);
            // The group is left after a refusal too; otherwise the next beginGroup would open a
            // group nested inside this one.
            settings->endGroup();
        }
        return results;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and before each data row, so no row sees files
    // or reports of the one before.
    void init() { fixture = new ReaderFixture; }

    void cleanup()
    {
        delete fixture;
        // The pointer is reset so that nothing keeps pointing at the deleted fixture between two
        // rows.
        fixture = nullptr;
    }

    // Follows one good option group from text to values: keys are found in lower case ("Name"
    // becomes "name"), a value with commas becomes a list, and the place of the group in its file
    // is added.
    void options()
    {
        ReaderPackage package;
        auto settings = fixture->open(package, "[option]\nName = Forest\nguid = forest_opt\ncolor = 1, 2\n"
                                               "data = first\ndata = second\n");
        QVERIFY(settings);
        const QStringList groups = ReaderFixture::groups(settings.get(), "option");
        settings->beginGroup(groups.first());
        KNTilePackageOption* option = package.readOption(settings.get());
        settings->endGroup();
        QVERIFY(option);
        // The returned option must also be registered under its guid, as the very same object.
        QCOMPARE(package.option("forest_opt"), option);
        QCOMPARE(option->guid(), QStringLiteral("forest_opt"));

        const QVariantMap values = option->values();
        QCOMPARE(values.value("guid"), QVariant(QStringLiteral("forest_opt")));
        QCOMPARE(values.value("name"), QVariant(QStringLiteral("Forest")));
        // The parts of the list stay text: "1, 2" gives the strings "1" and "2", without the blank
        // after the comma.
        QCOMPARE(values.value("color"), QVariant(QStringList({"1", "2"})));
        // The number is the line of the group's header, which is the first line of the text here.
        QCOMPARE(values.value("file_location"), QVariant(QStringList({"content_1.ini", "1"})));
        // Repeated keys keep the numbered names the converter gave them.
        QStringList numbered;
        // QVariantMap is walked in key order, so the two repeated keys come out as "first",
        // "second" only if their numbered names sort in file order.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key().endsWith("@data"))
                numbered << it.value().toString();
        }
        QCOMPARE(numbered, QStringList({"first", "second"}));
        // Guid, name, color and file_location make four values, and the two numbered data keys
        // bring them to six. A key lost or added by the reader shows up here.
        QCOMPARE(values.size(), 6);
    }

    void brokenOptions_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<bool>>("results");
        QTest::addColumn<QString>("report");

        // The second group is refused and the first keeps its place, which the test confirms by
        // the name still being "A".
        QTest::newRow("guid used twice")
            << QByteArray("[option]\nguid = o\nname = A\n[option]\nguid = o\nname = B\n") << QList<bool>({true, false})
            << "Error : GUID \"o\" is already used and must be unique!";
        QTest::newRow("empty guid") << QByteArray("[option]\nguid =\nname = A\n") << QList<bool>({false})
                                    << "Error : GUID is empty!";
        // A missing guid key is reported in the same words as an empty one.
        QTest::newRow("no guid") << QByteArray("[option]\nname = A\n") << QList<bool>({false}) << "Error : GUID is empty!";
    }

    void brokenOptions()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<bool>, results);
        QFETCH(QString, report);
        ReaderPackage package;
        auto settings = fixture->open(package, content);
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), "option"), results);
        fixture->checkReports({report});
        // The package holds as many options as groups succeeded: {true, false} leaves one, {false}
        // leaves none.
        QCOMPARE(package.options.size(), int(results.count(true)));
        // The name is compared only in the row that registers "o"; the rows without a guid have no
        // option to look at.
        if (package.option("o"))
            QCOMPARE(package.option("o")->value("name"), QVariant(QStringLiteral("A")));
    }

    void bitmaps()
    {
        ReaderPackage package;
        const QString depot = fixture->path("pkg");
        QVERIFY(writePicture(depot + "/pictures/grass.png", {kGreen, kGreen}));
        // The mask has one red and one black pixel, so each mask colour makes a different half of
        // the two-pixel grass picture transparent, and the two results cannot be mistaken for each
        // other.
        QVERIFY(writePicture(depot + "/mask.png", {kRed, kBlack}));
        package.information()->setDepotPath(depot);
        // The second group spells the file name in other upper and lower case than the file on
        // disk and must still find it. The third gives no mask colour, and the fourth uses the
        // first group's guid again.
        auto settings = fixture->open(package,
                                      "[bitmap]\nguid = grass\nfilename = pictures/grass.png\n"
                                      "[bitmap]\nguid = red_masked\nfilename = Pictures/GRASS.PNG\nmask = mask.png, 255, 0, 0\n"
                                      "[bitmap]\nguid = black_masked\nfilename = pictures/grass.png\nmask = mask.png\n"
                                      "colour = 3\n"
                                      "[bitmap]\nguid = grass\nfilename = mask.png\n");
        QVERIFY(settings);
        // The unknown key in the third group only brings a warning; the group itself still counts
        // as read.
        QCOMPARE(readGroups(package, settings.get(), "bitmap"), QList<bool>({true, true, true, true}));
        // Four groups give three entries because "grass" occurs twice.
        QCOMPARE(package.bitmapMap.keys(), QStringList({"black_masked", "grass", "red_masked"}));

        const KNTilePackageBitmap* red = package.bitmapMap.value("red_masked");
        QCOMPARE(red->guid(), QStringLiteral("red_masked"));
        QCOMPARE(red->maskColour(), QColor(255, 0, 0));
        // The mask colour is red, so the pixel under the red mask pixel turns transparent and the
        // one under black stays opaque.
        QCOMPARE(alphas(red), QList<int>({0, 255}));

        const KNTilePackageBitmap* black = package.bitmapMap.value("black_masked");
        // Without colour numbers after the file name the mask colour is black, and the alphas are
        // the reverse of the red case.
        QCOMPARE(black->maskColour(), QColor(0, 0, 0));
        QCOMPARE(alphas(black), QList<int>({255, 0}));
        fixture->checkReports({"Warning : [W0001] colour - Unknown key.", "content_1.ini, ln 12: \"colour = 3\""});

        // A later group of the same guid replaces the picture; without a mask it stays whole.
        const KNTilePackageBitmap* grass = package.bitmapMap.value("grass");
        QVERIFY(grass->fileName().endsWith("mask.png"));
        QVERIFY(!grass->maskPixmap());
        QCOMPARE(alphas(grass), QList<int>({255, 255}));
    }

    // The reports column lists lines that must appear, the absent column lines that must not. The
    // first two rows mirror each other: a missing file name must not also be reported as an empty
    // guid, nor an empty guid as a missing picture.
    void brokenBitmaps_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<QStringList>("absent");

        QTest::newRow("no file name") << QByteArray("[bitmap]\nguid = b\n")
                                      << QStringList({"Error : [E0037] Bitmap - Ressource is NULL."})
                                      << QStringList({"Error : [E0032] GUID - GUID is empty."});
        QTest::newRow("empty guid") << QByteArray("[bitmap]\nguid =\nfilename = grass.png\n")
                                    << QStringList({"Error : [E0032] GUID - GUID is empty."})
                                    << QStringList({"Error : [E0037] Bitmap - Ressource is NULL."});
        QTest::newRow("invalid guid") << QByteArray("[bitmap]\nguid = a b\nfilename = grass.png\n")
                                      << QStringList({"Error : Invalid GUID \"a b\" - can contains ONLY letter, "
                                                      "numbers or special characters : '-', '_' or '.'."})
                                      << QStringList();
        // The second line quotes the source line at fault, which is the third: header, guid, then
        // filename.
        QTest::newRow("missing file") << QByteArray("[bitmap]\nguid = b\nfilename = none.png\n")
                                      << QStringList({"Error : [E0036] filename - Cannot load ressource.",
                                                      "content_1.ini, ln 3: \"filename = none.png\""})
                                      << QStringList();
        // The filename is good here, so the row shows that a mask that cannot be loaded fails the
        // whole group instead of giving an unmasked bitmap.
        QTest::newRow("missing mask") << QByteArray("[bitmap]\nguid = b\nfilename = grass.png\nmask = none.png, 1\n")
                                      << QStringList({"Error : [E0036] mask - Cannot load ressource."})
                                      << QStringList();

        // The pictures named must stay inside the package's folder.
        const auto refused = [](const char* name, const char* key, const char* value, const char* shown,
                                const char* why) {
            // The group first names a picture that exists and then adds the key under test. In the
            // filename rows the key is therefore given twice, and the refused second one must fail
            // the group in spite of the good first one.
            QTest::newRow(name) << (QByteArray("[bitmap]\nguid = b\nfilename = grass.png\n") + key + " = " + value + "\n")
                                << QStringList({QStringLiteral("Error : [E0036] %1 - Cannot load ressource.").arg(key),
                                                QStringLiteral("Warning : File name \"%1\" refused: %2.").arg(shown, why)})
                                << QStringList();
        };
        const char* leaves = "the name leaves its folder";
        refused("parent folder", "filename", "../outside.png", "../outside.png", leaves);
        // This name enters a sub-folder first, so looking for ".." at the start would not be
        // enough: one step up returns to the package folder, the second leaves it.
        refused("parent through a sub-folder", "filename", "pictures/../../outside.png", "pictures/../../outside.png",
                leaves);
        // A backslash is written doubled in an ini value.
        refused("backslashes", "filename", "..\\\\outside.png", "..\\outside.png", leaves);
        // OUTSIDE is a marker, because the absolute path is known only at run time. The test puts
        // the real path into both the content and the expected reports.
        refused("absolute path", "filename", "OUTSIDE", "OUTSIDE", "absolute paths are not allowed");
        refused("drive letter", "filename", "C:outside.png", "C:outside.png", "drive letters are not allowed");
        // The report shows the file name alone, without the colour numbers that follow it in the
        // value.
        refused("mask outside", "mask", "../outside.png, 1, 2, 3", "../outside.png", leaves);
    }

    void brokenBitmaps()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, reports);
        QFETCH(QStringList, absent);
        ReaderPackage package;
        const QString depot = fixture->path("pkg");
        const QString outside = fixture->path("outside.png");
        QVERIFY(writePicture(depot + "/grass.png", {kGreen}));
        // The outside picture really exists and can be loaded, so a refusal in these rows is due
        // to its name and not to a missing file.
        QVERIFY(writePicture(outside, {kGreen}));
        package.information()->setDepotPath(depot);
        // The marker must be replaced before the text is opened. In rows without the marker both
        // replacements change nothing.
        content.replace("OUTSIDE", outside.toUtf8());
        for (QString& report : reports)
            report.replace("OUTSIDE", outside);

        auto settings = fixture->open(package, content);
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), "bitmap"), QList<bool>({false}));
        // A refused group leaves no half-made bitmap under its guid.
        QVERIFY(package.bitmapMap.isEmpty());
        fixture->checkReports(reports);
        for (const QString& line : absent)
            QVERIFY2(!fixture->reportLines().contains(line), qPrintable(line));
    }

    // Each row is one chain group read into a package that holds the five tiles and no chains. The
    // copies column is the package's own copy count, where 0 means that no count is set at all.
    void chainRules_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("chains");
        QTest::addColumn<QStringList>("reports");

        const QString outOfRange = "Warning : [W0003] Chain : Values - Value out of range.";
        // A new chain starts at 1 and a signed value is applied to that, so "+1" gives 1 + 1 = 2,
        // while a plain "2" sets the value directly.
        QTest::newRow("values 2, +1") << QByteArray("tile_guid = a\nchained_tiles_guid = b, c\nvalues = 2, +1") << 0
                                      << QStringList({"a-b=2", "a-c=2"}) << QStringList();
        // The plain value is multiplied by the copies: 3 x 2 = 6.
        QTest::newRow("three copies") << QByteArray("tile_guid = a\nchained_tiles_guid = b\nvalues = 2") << 3
                                      << QStringList({"a-b=6"}) << QStringList();
        // Only the added part is multiplied by the copies, not the starting 1: 1 + 3 x 2 = 7.
        QTest::newRow("three copies added") << QByteArray("tile_guid = a\nchained_tiles_guid = b\nvalues = +2") << 3
                                            << QStringList({"a-b=7"}) << QStringList();
        // Values beyond the number of chained tiles are ignored, even "x", which is not a number.
        QTest::newRow("extra values") << QByteArray("tile_guid = a\nchained_tiles_guid = b\nvalues = 4, 5, x") << 0
                                      << QStringList({"a-b=4"}) << QStringList();
        // The blank between sign and number is accepted, and the result may go below zero: 1 - 5 =
        // -4.
        QTest::newRow("minus, blank, five") << QByteArray("tile_guid = a\nchained_tiles_guid = b\nvalues = - 5") << 0
                                            << QStringList({"a-b=-4"}) << QStringList();
        // A value out of range costs only its own tile: b and c get no chain, u still gets 3, and
        // the group succeeds with a warning.
        QTest::newRow("0 and 101 skipped, others applied")
            << QByteArray("tile_guid = a\nchained_tiles_guid = b, c, u\nvalues = 0, 101, 3") << 0
            << QStringList({"a-u=3"}) << QStringList({outOfRange});
        // Component chains need no values key; each takes the defining tile's count, which is 4
        // for a.
        QTest::newRow("component") << QByteArray("tile_guid = a\nchained_tiles_guid = b, c\nchain_type = component") << 0
                                   << QStringList({"a-b=4 component", "a-c=4 component"}) << QStringList();
        // An unlimited count of -1 becomes 0 rather than a negative chain value. The capital
        // letter in "Component" makes no difference.
        QTest::newRow("component of unlimited count")
            << QByteArray("tile_guid = u\nchained_tiles_guid = b\nchain_type = Component") << 0
            << QStringList({"u-b=0 component"}) << QStringList();
        // The repeated b is dropped before values are paired with tiles, so the second value goes
        // to c. Pairing by the written position would leave c without a value.
        QTest::newRow("repeated guid") << QByteArray("tile_guid = a\nchained_tiles_guid = b, b, c\nvalues = 2, 3") << 0
                                       << QStringList({"a-b=2", "a-c=3"}) << QStringList();
        // Here the dropped tile takes its value with it: 5 belonged to a, so b still gets 6.
        QTest::newRow("defining tile chained")
            << QByteArray("tile_guid = a\nchained_tiles_guid = a, b\nvalues = 5, 6") << 0 << QStringList({"a-b=6"})
            << QStringList({"Warning : [W0009] Chain - Duplicate GUID."});
        QTest::newRow("heads and tails") << QByteArray("tile_guid = a\nchained_tiles_guid = b\nvalues = 1\n"
                                                       "chain_type = heads_tails")
                                         << 0 << QStringList({"a-b=1"}) << QStringList();
        QTest::newRow("unknown type and key")
            << QByteArray("tile_guid = a\nchained_tiles_guid = b\nvalues = 1\nchain_type = loose\ncolour = 2") << 0
            << QStringList({"a-b=1"})
            << QStringList({"Warning : [W0002] chain_type - Invalid Argument.", "content_1.ini, ln 5: \"chain_type = loose\"",
                            "Warning : [W0006] colour - Unknown parameter.", "content_1.ini, ln 6: \"colour = 2\""});
        // The copy count multiplies a value of at most 100: the product is kept within int.
        QTest::newRow("copies past int") << QByteArray("tile_guid = a\nchained_tiles_guid = b\nvalues = 2")
                                         << std::numeric_limits<int>::max() << QStringList({"a-b=2147483647"})
                                         << QStringList({"Warning : [W0003] Chain : Values (2 gives 4294967294, kept at "
                                                         "2147483647) - Value out of range."});
    }

    void chainRules()
    {
        QFETCH(QByteArray, group);
        QFETCH(int, copies);
        QFETCH(QStringList, chains);
        QFETCH(QStringList, reports);
        ReaderPackage package;
        addTiles(package);
        package.information()->setGuid("pkg");
        // No entry is made for 0, so those rows show the result when the package has no count on
        // record.
        if (copies)
            package.packagesCountMap()->insert("pkg", copies);
        auto settings = fixture->open(package, "[chain]\n" + group + "\n");
        QVERIFY(settings);
        // Whether the group should fail is read from the first expected report. QList::value gives
        // an empty string for an empty list, so a row without reports expects success.
        const bool failed = reports.value(0).startsWith("Error");
        QCOMPARE(readGroups(package, settings.get(), "chain"), QList<bool>({!failed}));
        QCOMPARE(chainTexts(package), chains);
        fixture->checkReports(reports);

        // as_const keeps the loop from detaching the shared list; the chains themselves stay
        // changeable.
        for (KNTilePackageChain* chain : std::as_const(package.chainList)) {
            QCOMPARE(chain->definingTile(), chain->tile());
            QCOMPARE(chain->package(), static_cast<KNTilePackage*>(&package));
            // A chain must be known to both of its ends, exactly once each, and in the list that
            // fits its type.
            for (const KNTilePackageTile* tile : {chain->tile(), chain->chainedTile()}) {
                const auto list = chain->type() == 2 ? tile->componentChains() : tile->chains();
                QCOMPARE(list.count(chain), 1);
            }
            // Making a component chain also turns the defining tile into a component tile, so
            // reading chains changes tiles as well.
            if (chain->type() == 2)
                QCOMPARE(chain->tile()->kind(), int(KNTilePackageTile::TILE_COMPONENT));
        }
    }

    // Later groups, of add-ons for instance, change the chains made earlier.
    void chainUpdates()
    {
        // The third group names the pair the other way round, b to a, and must still find the
        // chain made from a to b. The plain 7 in the last group sets the value whatever the
        // earlier groups left, while +2 makes a new chain to c: 1 + 2 = 3.
        ReaderPackage package;
        addTiles(package);
        package.information()->setGuid("pkg");
        auto settings = fixture->open(package,
                                      "[chain]\ntile_guid = a\nchained_tiles_guid = b\nvalues = 2\n"
                                      "[chain]\ntile_guid = a\nchained_tiles_guid = b\nvalues = +3\n"
                                      "[chain]\ntile_guid = b\nchained_tiles_guid = a\nvalues = * 2\n"
                                      "[chain]\ntile_guid = a\nchained_tiles_guid = b\nvalues = /3\n"
                                      "[chain]\ntile_guid = a\nchained_tiles_guid = b, c\nvalues = 7, +2\n");
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), "chain"), QList<bool>(5, true));
        QCOMPARE(chainTexts(package), QStringList({"a-b=7", "a-c=3"}));
        // The reversed group does not make b the defining tile; the tile that first defined the
        // chain keeps that role.
        QCOMPARE(package.chainList.first()->definingTile(), package.tile("a"));
        QCOMPARE(package.tile("b")->chains().size(), 1);
        // Both chains count towards a: 7 + 3 = 10.
        QCOMPARE(package.tile("a")->chainedCount(), 10);
    }

    void chainProductsStayWithinInt()
    {
        ReaderPackage package;
        addTiles(package);
        package.information()->setGuid("pkg");
        package.packagesCountMap()->insert("pkg", 999998);
        // With 999998 copies the first group gives 99999800. The second multiplies that by 100 x
        // 999998, which is 9999960000040000 and far past int, so the value is held at the limit.
        // The third adds to a value already at the limit and must not wrap round to a negative
        // one.
        auto settings = fixture->open(package,
                                      "[chain]\ntile_guid = a\nchained_tiles_guid = b\nvalues = 100\n"
                                      "[chain]\ntile_guid = a\nchained_tiles_guid = b\nvalues = *100\n"
                                      "[chain]\ntile_guid = a\nchained_tiles_guid = b\nvalues = +100\n");
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), "chain"), QList<bool>(3, true));
        QCOMPARE(chainTexts(package), QStringList({"a-b=2147483647"}));
        fixture->checkReports({"Warning : [W0003] Chain : Values (*100 gives 9999960000040000, kept at 2147483647) - Value "
                      "out of range."});
    }

    // A copy count of 0 set by a caller must not divide by zero.
    void chainDivisionByNoCopies()
    {
        ReaderPackage package;
        addTiles(package);
        package.information()->setGuid("pkg");
        auto settings = fixture->open(package, "[chain]\ntile_guid = a\nchained_tiles_guid = b\nvalues = 6\n"
                                               "[chain]\ntile_guid = a\nchained_tiles_guid = b\nvalues = /2\n");
        QVERIFY(settings);
        // The groups are entered by hand because the copy count has to change between the first
        // and the second.
        const QStringList groups = ReaderFixture::groups(settings.get(), "chain");
        settings->beginGroup(groups.first());
        QVERIFY(package.readChain(settings.get()));
        settings->endGroup();
        package.packagesCountMap()->insert("pkg", 0);
        settings->beginGroup(groups.last());
        // Dividing by 2 x 0 copies is turned down with a warning, not an error: the group still
        // counts as read and the value stays 6.
        QVERIFY(package.readChain(settings.get()));
        settings->endGroup();
        QCOMPARE(chainTexts(package), QStringList({"a-b=6"}));
        fixture->checkReports({"Warning : [W0003] Chain : Values - Value out of range."});
    }

    void brokenChains_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QString>("report");

        // The valid tile c comes before the unknown one, so a reader that made chains while still
        // checking the list would leave one on c.
        QTest::newRow("unknown chained tile") << QByteArray("tile_guid = a\nchained_tiles_guid = c, zz\nvalues = 1, 1")
                                             << "Error : [E0032] Chain : guid - GUID not found.";
        // Tile a is on level 1 and d on level 2, and a chain may not join two levels.
        QTest::newRow("two levels") << QByteArray("tile_guid = a\nchained_tiles_guid = c, d\nvalues = 1, 1")
                                    << "Error : [E0035] Chain : level - Invalid argument.";
        QTest::newRow("no tile guid") << QByteArray("chained_tiles_guid = c\nvalues = 1")
                                      << "Error : [E0032] Chain : guid list - GUID is empty.";
        QTest::newRow("unknown tile") << QByteArray("tile_guid = zz\nchained_tiles_guid = c\nvalues = 1")
                                      << "Error : [E0032] Chain : guid list - GUID not found.";
        // Too few values fail the group, unlike values left over, which are ignored.
        QTest::newRow("too few values") << QByteArray("tile_guid = a\nchained_tiles_guid = b, c\nvalues = 1")
                                        << "Error : [E0033] Chain : list size - Out of range.";
        // The component form must check its tiles before it changes the defining tile's kind,
        // since a has to remain a normal tile.
        QTest::newRow("component of an unknown tile")
            << QByteArray("tile_guid = a\nchained_tiles_guid = zz\nchain_type = component")
            << "Error : [E0032] Chain : guid - GUID not found.";
        QTest::newRow("invalid guid") << QByteArray("tile_guid = a\nchained_tiles_guid = b/c\nvalues = 1")
                                      << "Error : Invalid GUID \"b/c\" - can contains ONLY letter, numbers or special "
                                         "characters : '-', '_' or '.'.";
    }

    // A failed group changes no chain and no tile.
    void brokenChains()
    {
        QFETCH(QByteArray, group);
        QFETCH(QString, report);
        ReaderPackage package;
        addTiles(package);
        // A good group comes first, so the test can see that the broken one neither removes nor
        // alters a chain that already exists.
        auto settings = fixture->open(package,
                                      "[chain]\ntile_guid = a\nchained_tiles_guid = b\nvalues = 5\n[chain]\n" + group + "\n");
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), "chain"), QList<bool>({true, false}));
        fixture->checkReports({report});
        QCOMPARE(chainTexts(package), QStringList({"a-b=5"}));
        QCOMPARE(package.tile("a")->kind(), int(KNTilePackageTile::TILE_NORMAL));
        // Tile c is a valid chained tile in several rows, so a chain made before the error was
        // found would show here.
        QVERIFY(package.tile("c")->chains().isEmpty());
    }
};

// QPixmap needs a running GUI application, which this macro creates. The moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestLinkReaders)
#include "tst_linkreaders.moc"
