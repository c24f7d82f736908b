/*
 * Pins down the behaviour of the small record classes that describe a tile package: their
 * defaults, what a reset keeps, lookup fallbacks, sort order, painted pixels and saved settings. A
 * test builds its own records, changes them through setters and compares what the getters return,
 * so no state passes from one test to the next. Slots whose names end in _data fill a table, and
 * Qt Test runs the slot with the matching name once per row. Tests that write files or look at the
 * log create a VelmoraTestEnvironment first and take their paths from it.
 */
#include "kncurrenttiletarget.h"
#include "knlogmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagechain.h"
#include "kntilepackageconfig.h"
#include "kntilepackagedataset.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackagedrawing.h"
#include "kntilepackageinformation.h"
#include "kntilepackagelayername.h"
#include "kntilepackagenode.h"
#include "kntilepackageoption.h"
#include "kntilepackagepresetoption.h"
#include "kntilepackagetile.h"
#include "knxoverpackage.h"
#include "velmoratest.h"

#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QtTest>

namespace {

// The letter O with a stroke, given by code point. informationTexts puts it into a version to see
// where it becomes a plain O and where it stays.
const QChar kSlashedO(0x00D8);

// Returns the path on success and an empty string on failure, so a call can be nested directly in
// load(). QImage picks the format from the file suffix.
QString writePicture(const QString& path, const QImage& image)
{
    return image.save(path) ? path : QString();
}

// Keeps the order of the list. The pointers are dereferenced unchecked, so the list must not hold
// null.
QStringList nodeNames(const QList<KNTilePackageNode*>& nodes)
{
    QStringList names;
    for (const KNTilePackageNode* node : nodes)
        names << node->name();
    return names;
}

// Paints the drawing, blue pen and green fill, into a transparent 40 x 40 picture.
QImage paintedDrawing(KNTilePackageDrawing& drawing)
{
    drawing.setPenColour(Qt::blue);
    drawing.setFillColour(Qt::green);
    QPixmap picture(40, 40);
    // A new QPixmap has undefined content; without this fill the checks for transparent pixels
    // would read garbage.
    picture.fill(Qt::transparent);
    drawing.paintInto(&picture);
    return picture.toImage();
}

} // namespace

// Qt Test finds the tests as private slots. There is no init() or cleanup() here, so a test has to
// create and release whatever it needs by itself.
class TestPackageRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A block nobody has filled must already be usable: type 1, and a software version of 0, which
    // informationSupported expects to count as supported.
    void informationDefaults()
    {
        KNTilePackageInformation block(nullptr);
        QCOMPARE(block.packageType(), 1);
        QCOMPARE(block.version(), QStringLiteral("1.0"));
        QCOMPARE(block.author(), QStringLiteral("Unknown"));
        QCOMPARE(block.maximumInstance(), 999);
        QCOMPARE(block.addonPriority(), 2000000000);
        QCOMPARE(block.softwareVersion(), 0);
        QVERIFY(!block.isMasterSlave());
        QVERIFY(!block.thumbnailPixmap());
        QVERIFY(!block.isAddOn());
    }

    // reset() splits the fields in two. The master/slave flag, guid, package path, parent guids
    // and type survive, while author, version, game name, instance maximum, official flag and
    // thumbnail go back to their defaults.
    void informationResetKeepsIdentity()
    {
        KNTilePackageInformation block(nullptr);
        block.setMasterSlave(true);
        block.setGuid(QStringLiteral("forest"));
        block.setPackagePath(QStringLiteral("/packages/Forest"));
        block.addParentGuid(QStringLiteral("base"));
        block.setPackageType(2);
        block.setAuthor(QStringLiteral("Me"));
        block.setVersion(QStringLiteral("3"));
        block.setGameName(QStringLiteral("Forest"));
        block.setMaximumInstance(4);
        block.setOfficial(true);
        // The test keeps no pointer to this pixmap, so releasing it is left to the block.
        block.setThumbnailPixmap(new QPixmap(4, 4));
        block.reset();
        QVERIFY(block.isMasterSlave());
        QCOMPARE(block.guid(), QStringLiteral("forest"));
        QCOMPARE(block.packagePath(), QStringLiteral("/packages/Forest"));
        QCOMPARE(block.parentGuids(), QStringList{QStringLiteral("base")});
        // Type 2 was set because the default is 1; a reset that touched the type would show here.
        QCOMPARE(block.packageType(), 2);
        QCOMPARE(block.author(), QStringLiteral("Unknown"));
        QCOMPARE(block.version(), QStringLiteral("1.0"));
        QCOMPARE(block.gameName(), QString());
        QCOMPARE(block.maximumInstance(), 999);
        QVERIFY(!block.isOfficial());
        QVERIFY(!block.thumbnailPixmap());
    }

    // The last two rows mark the boundary: 122 passes and 123 does not. Both depend on the build
    // number of the program and have to move with it. The values -1 and 0 stand for packages that
    // set no requirement.
    void informationSupported_data()
    {
        QTest::addColumn<int>("softwareVersion");
        QTest::addColumn<bool>("supported");
        QTest::newRow("any") << -1 << true;
        QTest::newRow("none") << 0 << true;
        QTest::newRow("this build") << 122 << true;
        QTest::newRow("later build") << 123 << false;
    }

    void informationSupported()
    {
        QFETCH(int, softwareVersion);
        QFETCH(bool, supported);
        KNTilePackageInformation block(nullptr);
        block.setSoftwareVersion(softwareVersion);
        QCOMPARE(block.isSupported(), supported);
    }

    // Types 2, 3 and 4 share kind 2, but just 3 and 4 are core generators. Type 2 is also the one
    // row whose instance limit ignores the stored maximum.
    void informationKinds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("coreGenerator");
        QTest::addColumn<int>("instanceLimit");
        QTest::newRow("tiles") << 1 << 1 << false << 7;
        QTest::newRow("report generator") << 2 << 2 << false << 1;
        QTest::newRow("core report generator") << 3 << 2 << true << 7;
        QTest::newRow("core card generator") << 4 << 2 << true << 7;
    }

    void informationKinds()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(bool, coreGenerator);
        QFETCH(int, instanceLimit);
        KNTilePackageInformation block(nullptr);
        block.setPackageType(type);
        // Seven differs from the default 999 and from the fixed limit 1, so the result shows which
        // of them was used.
        block.setMaximumInstance(7);
        QCOMPARE(block.packageKind(), kind);
        QCOMPARE(block.isCoreGenerator(), coreGenerator);
        QCOMPARE(block.instanceLimit(), instanceLimit);
    }

    // The lookup has two steps: the text of the requested language, then the text of the
    // description language. If neither exists the result is empty.
    void informationDescriptions()
    {
        KNTilePackageInformation block(nullptr);
        QCOMPARE(block.description(QStringLiteral("en")), QString());
        block.setDescriptionLanguage(QStringLiteral("en"));
        block.setDescription(QStringLiteral("en"), QStringLiteral("A forest"));
        block.setDescription(QStringLiteral("FR"), QStringLiteral("Une forêt"));
        QCOMPARE(block.description(QStringLiteral("FR")), QStringLiteral("Une forêt"));
        // No German text is stored, so the fallback language "en" answers.
        QCOMPARE(block.description(QStringLiteral("de")), QStringLiteral("A forest"));
        // Nothing is stored for "it", so the fallback fails too. The English and French texts must
        // not be picked in its place.
        block.setDescriptionLanguage(QStringLiteral("it"));
        QCOMPARE(block.description(QStringLiteral("de")), QString());
    }

    // Follows the version through its two sources. An unofficial package shows its own version
    // with the stroked letter made plain, while an official one shows the version taken from the
    // server name.
    void informationTexts()
    {
        KNTilePackageInformation block(nullptr);
        block.setGameName(QStringLiteral("Forest"));
        block.setVersion(QStringLiteral("2.") + kSlashedO);
        QCOMPARE(block.versionText(), QStringLiteral("2.O"));
        QCOMPARE(block.title(), QStringLiteral("Forest - 2.") + kSlashedO);

        // The name carries number and version in brackets, padded with zeros: 0000000042 is read
        // as 42 and 007 as 7.
        block.setServerPackageName(QStringLiteral("[0000000042_007]Forest"));
        QCOMPARE(block.serverNumber(), 42);
        QCOMPARE(block.serverVersion(), 7);
        // The server version is known by now but must not show until the package is marked
        // official.
        QCOMPARE(block.versionText(), QStringLiteral("2.O"));
        block.setOfficial(true);
        // The official text starts with V and the server version 7, and here the stroked letter is
        // kept.
        QCOMPARE(block.versionText(), QStringLiteral("V7.") + kSlashedO);

        // The two file names come from different paths: fileName() is the last part of the package
        // path, packageFileName() the last part of the depot path.
        block.setPackagePath(QStringLiteral("/data/Packages_official/[0000000042_007]Forest.pack"));
        block.setDepotPath(QStringLiteral("/data/temp/unpacked"));
        QCOMPARE(block.fileName(), QStringLiteral("[0000000042_007]Forest.pack"));
        QCOMPARE(block.packageFileName(), QStringLiteral("unpacked"));
    }

    // The guids come back in the order of the list, including that of the block itself. Both
    // blocks live on the stack, so the list must not take ownership of them.
    void informationProjectPackages()
    {
        KNTilePackageInformation main(nullptr);
        KNTilePackageInformation addOn(nullptr);
        main.setGuid(QStringLiteral("base"));
        addOn.setGuid(QStringLiteral("extra"));
        main.setProjectPackages({&main, &addOn});
        QCOMPARE(main.projectPackageGuids(), (QStringList{QStringLiteral("base"), QStringLiteral("extra")}));
    }

    // Looks at what a failed load leaves behind. The second argument of load() chooses the target:
    // false for the picture, true for the mask.
    void bitmapLoad()
    {
        VelmoraTestEnvironment env;
        QImage red(8, 8, QImage::Format_ARGB32);
        red.fill(Qt::red);
        const QString file = writePicture(env.path("red.png"), red);
        QVERIFY(!file.isEmpty());

        KNTilePackageBitmap bitmap;
        QCOMPARE(bitmap.maskColour(), QColor(Qt::white));
        QVERIFY(bitmap.load(file, false));
        QVERIFY(bitmap.pixmap());
        QCOMPARE(bitmap.pixmap()->size(), QSize(8, 8));
        QCOMPARE(bitmap.fileName(), file);

        // A failed load drops the old picture but keeps the file name of the last one that worked,
        // so a name alone does not prove that a pixmap exists.
        QVERIFY(!bitmap.load(env.path("missing.png"), false));
        QVERIFY(!bitmap.pixmap());
        QCOMPARE(bitmap.fileName(), file);
        QVERIFY(!bitmap.load(env.path("missing.png"), true));
        QVERIFY(!bitmap.maskPixmap());
        QCOMPARE(bitmap.maskFileName(), QString());
        // With neither picture nor mask present there is nothing to do, and that counts as
        // success.
        QVERIFY(bitmap.applyMask());
    }

    // The mask colour is left at its default, white. Where the mask is white the picture becomes
    // transparent, and where it is black the picture stays as it was.
    void bitmapMask()
    {
        VelmoraTestEnvironment env;
        QImage red(8, 8, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QImage mask(8, 8, QImage::Format_RGB32);
        mask.fill(Qt::black);
        // Whitens columns 0 to 3. The temporary painter is destroyed at the end of this statement,
        // so painting has finished before the mask is saved below.
        QPainter(&mask).fillRect(0, 0, 4, 8, Qt::white);

        KNTilePackageBitmap bitmap;
        QVERIFY(bitmap.load(writePicture(env.path("red.png"), red), false));
        QVERIFY(bitmap.load(writePicture(env.path("mask.png"), mask), true));
        QCOMPARE(bitmap.maskFileName(), env.path("mask.png"));
        QVERIFY(bitmap.applyMask());
        const QImage result = bitmap.pixmap()->toImage();
        // Column 1 lies in the white half of the mask and column 6 in the black half.
        QCOMPARE(qAlpha(result.pixel(1, 4)), 0);
        QCOMPARE(result.pixel(6, 4), QColor(Qt::red).rgba());
    }

    // The picture must be refused because of its claimed size. The file would fail to load anyway,
    // as it holds 64 bytes instead of 900 million, so the log text is what shows the reason.
    void bitmapOversizedPictureIsRefused()
    {
        VelmoraTestEnvironment env;
        // The log has to be in place before load() runs, or the message would not be caught.
        const QString log = env.useMainLog();
        // A grey map header that claims 30000 x 30000 pixels.
        const QString file = env.path("huge.pgm");
        QVERIFY(VelmoraTestEnvironment::writeFile(file, QByteArray("P5\n30000 30000\n255\n") + QByteArray(64, '\0')));

        KNTilePackageBitmap bitmap;
        QVERIFY(!bitmap.load(file, false));
        QVERIFY(!bitmap.pixmap());
        QVERIFY(VelmoraTestEnvironment::readFile(log).contains("too large"));
    }

    // A shared record may point to a pixmap but must not delete it, neither when the pixmap is
    // replaced nor when the record goes away. The pixmap is on the stack, so deleting it would be
    // undefined behaviour.
    void bitmapSharedPictureIsNotDeleted()
    {
        QPixmap owned(2, 2);
        auto* bitmap = new KNTilePackageBitmap;
        // Set before the first pixmap, so that the record does not treat that pixmap as its own at
        // any moment.
        bitmap->setShared(1);
        bitmap->setPixmap(&owned);
        bitmap->setPixmap(nullptr);
        bitmap->setPixmap(&owned);
        delete bitmap;
        QCOMPARE(owned.size(), QSize(2, 2));
    }

    // Children are ordered by name. Among equal names, nodes keep the order in which they were
    // added, while tiles are ordered by guid.
    void nodeSorting()
    {
        KNTilePackageNode root(nullptr);
        QCOMPARE(root.colour(), QColor(Qt::black));
        QVERIFY(root.isVisible());
        QCOMPARE(root.kind(), 1);

        KNTilePackageNode b(nullptr), a1(nullptr), a2(nullptr);
        b.setName(QStringLiteral("B"));
        a1.setName(QStringLiteral("A"));
        a2.setName(QStringLiteral("A"));
        root.addNode(&b);
        root.addNode(&a1);
        root.addNode(&a2);

        KNTilePackageTile t2(nullptr), t1(nullptr), other(nullptr);
        t2.setName(QStringLiteral("X"));
        t2.setGuid(QStringLiteral("t2"));
        t1.setName(QStringLiteral("X"));
        t1.setGuid(QStringLiteral("t1"));
        other.setName(QStringLiteral("W"));
        other.setGuid(QStringLiteral("t9"));
        // Added in the order t2, t1, so a sort that left equal names in place would fail the
        // comparison of the tiles below.
        root.addTile(&t2);
        root.addTile(&t1);
        root.addTile(&other);

        root.sortChildren();
        QCOMPARE(root.nodes(), (QList<KNTilePackageNode*>{&a1, &a2, &b}));
        QCOMPARE(root.tiles(), (QList<KNTilePackageTile*>{&other, &t1, &t2}));
    }

    void nodeSortingCounterIsNotPadded()
    {
        // Twelve equal names: counters 10 and 11 sort before 2 as texts.
        KNTilePackageNode root(nullptr);
        QList<KNTilePackageNode*> children;
        for (int i = 0; i < 12; ++i) {
            children << new KNTilePackageNode(nullptr);
            children.last()->setName(QStringLiteral("n"));
            // The guid records when the node was added, so the joined guids below show the sorted
            // order as insertion numbers.
            children.last()->setGuid(QString::number(i));
            root.addNode(children.last());
        }
        root.sortChildren();
        QStringList order;
        for (const KNTilePackageNode* node : root.nodes())
            order << node->guid();
        QCOMPARE(order.join(','), QStringLiteral("0,1,10,11,2,3,4,5,6,7,8,9"));
        // Equal names must not make nodes replace one another: twelve went in and twelve have to
        // come out.
        QCOMPARE(nodeNames(root.nodes()).size(), 12);
        // The root does not own its nodes, so the test deletes them. The root still holds the old
        // pointers and must not be used after this.
        qDeleteAll(children);
    }

    // Of the four flags, copyFlags() takes over skipChains and placeholder; editorTools and
    // nodesOnly stay with the target. The source holds the opposite of the defaults, so a copied
    // flag can be told from an untouched one.
    void configCopyFlags()
    {
        KNTilePackageConfig source;
        source.setEditorTools(false);
        source.setSkipChains(true);
        source.setNodesOnly(true);
        source.setPlaceholder(true);

        KNTilePackageConfig target;
        QVERIFY(target.editorTools());
        QVERIFY(!target.skipChains());
        QVERIFY(!target.nodesOnly());
        QVERIFY(!target.isPlaceholder());
        target.copyFlags(source);
        QVERIFY(target.editorTools());
        QVERIFY(target.skipChains());
        QVERIFY(!target.nodesOnly());
        QVERIFY(target.isPlaceholder());
    }

    // Names are matched without regard to case. The unknown name expects 4, the sort set
    // beforehand by layerSort().
    void layerSort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("sort");
        QTest::newRow("none") << "none" << true << 1;
        QTest::newRow("updown_leftright") << "updown_leftright" << true << 2;
        QTest::newRow("mixed case") << "UpDown_RightLeft" << true << 3;
        QTest::newRow("downup_leftright") << "downup_leftright" << true << 4;
        QTest::newRow("downup_rightleft") << "DOWNUP_RIGHTLEFT" << true << 5;
        QTest::newRow("unknown keeps") << "sideways" << false << 4;
    }

    void layerSort()
    {
        QFETCH(QString, text);
        QFETCH(bool, known);
        QFETCH(int, sort);
        KNTilePackageLayerName layer(3);
        // Starts from 4 instead of the default 1, so that a failed setSort() which fell back to
        // the default would be noticed.
        QVERIFY(layer.setSort(QStringLiteral("downup_leftright")));
        QCOMPARE(layer.setSort(text), known);
        QCOMPARE(layer.sort(), sort);
    }

    // reset() rebuilds the name from the number given to the constructor and returns the sort to
    // 1, but it does not switch the layer back to used.
    void layerReset()
    {
        KNTilePackageLayerName layer(7);
        QCOMPARE(layer.name(), QStringLiteral("Layer 7"));
        QVERIFY(layer.isUsed());
        QCOMPARE(layer.sort(), 1);
        layer.setName(QStringLiteral("Roads"));
        layer.setUsed(false);
        layer.setSort(QStringLiteral("updown_leftright"));
        layer.reset();
        QCOMPARE(layer.name(), QStringLiteral("Layer 7"));
        QCOMPARE(layer.sort(), 1);
        QVERIFY(!layer.isUsed());
    }

    // A chain joins two tiles, and otherTile() gives the opposite end from either side. A tile
    // that is not part of the chain yields null, so callers have to check.
    void chainOtherTile()
    {
        KNTilePackageTile a(nullptr), b(nullptr), c(nullptr);
        const KNTilePackageChain chain(nullptr, &a, &b, 3);
        QCOMPARE(chain.type(), 1);
        QCOMPARE(chain.value(), 3);
        QVERIFY(!chain.definingTile());
        QCOMPARE(chain.otherTile(&a), &b);
        QCOMPARE(chain.otherTile(&b), &a);
        QCOMPARE(chain.otherTile(&c), nullptr);
    }

    // Keys come back sorted, not in the order they were set. A missing key gives an invalid
    // QVariant, which differs from a stored empty text.
    void optionValues()
    {
        KNTilePackageOption option;
        option.setValue(QStringLiteral("name"), QStringLiteral("Oak"));
        option.setValue(QStringLiteral("guid"), QStringLiteral("oak"));
        QCOMPARE(option.keys(), (QStringList{QStringLiteral("guid"), QStringLiteral("name")}));
        QCOMPARE(option.value(QStringLiteral("name")).toString(), QStringLiteral("Oak"));
        QVERIFY(!option.value(QStringLiteral("colour")).isValid());
    }

    // Choices are kept by number and listed in that order, whatever the order of the calls.
    // Setting a number again replaces guid and text together, so 3 ends as "c2" with an empty
    // text.
    void presetOptionChoices()
    {
        KNTilePackagePresetOption option;
        QCOMPARE(option.type(), 0);
        option.setChoice(3, QStringLiteral("c"), QStringLiteral("Third"));
        option.setChoice(1, QStringLiteral("a"), QStringLiteral("First"));
        option.setChoice(3, QStringLiteral("c2"), QString());
        const QList<QPair<QString, QString>> expected{{QStringLiteral("a"), QStringLiteral("First")},
                                                      {QStringLiteral("c2"), QString()}};
        QCOMPARE(option.choices(), expected);
        // Number 2 was left out. A gap gives an empty guid and does not appear in choices().
        QCOMPARE(option.guid(2), QString());
        QCOMPARE(option.defaultGuid(), QString());
        // The default is named by its choice number, not by its position in the list, which has
        // just two entries.
        option.setDefaultOption(3);
        QCOMPARE(option.defaultGuid(), QStringLiteral("c2"));
    }

    // The project takes over the preset option and the template it is given. The test deletes just
    // the project; deleting the records here as well would free them twice.
    void defaultProjectOwnsItsRecords()
    {
        auto* defaults = new KNTilePackageDefaultProject;
        QCOMPARE(defaults->boardSize(), QSize(50, 50));
        defaults->addPresetOption(new KNTilePackagePresetOption);
        auto* projectTemplate = new KNTilePackageTemplate;
        projectTemplate->setName(QStringLiteral("Small"));
        defaults->addTemplate(projectTemplate);
        QCOMPARE(defaults->templates().value(0)->name(), QStringLiteral("Small"));
        QCOMPARE(defaults->presetOptions().size(), 1);
        delete defaults;
    }

    // Page -1 holds the defaults. It answers for pages that lack a key but does not count as a
    // page, so pageCount() and lastPage() stay 0 after the first setValue().
    void datasetPages()
    {
        KNTilePackageDataset dataset;
        QCOMPARE(dataset.lastPage(), 0);
        QCOMPARE(dataset.pageCount(), 0);
        dataset.setValue(-1, QStringLiteral("cost"), 5);
        QCOMPARE(dataset.lastPage(), 0);
        QCOMPARE(dataset.pageCount(), 0);
        for (int page = 1; page <= 3; ++page)
            dataset.setValue(page, QStringLiteral("name"), QStringLiteral("page %1").arg(page));
        dataset.setValue(2, QStringLiteral("cost"), 9);
        QCOMPARE(dataset.pageCount(), 3);
        QCOMPARE(dataset.lastPage(), 3);

        QCOMPARE(dataset.value(1, QStringLiteral("cost")).toInt(), 5);
        // Page 7 does not exist, yet it still gets 5 from the default page. Page 2 has its own
        // cost and returns 9.
        QCOMPARE(dataset.value(7, QStringLiteral("cost")).toInt(), 5);
        QCOMPARE(dataset.value(2, QStringLiteral("cost")).toInt(), 9);
        // Keys are case-sensitive, in the default page too.
        QVERIFY(!dataset.value(1, QStringLiteral("Cost")).isValid());

        // The last argument says whether the default page counts: page 1 has no cost of its own,
        // so the answer is false without it and true with it.
        QVERIFY(dataset.contains(2, QStringLiteral("cost"), false));
        QVERIFY(!dataset.contains(1, QStringLiteral("cost"), false));
        QVERIFY(dataset.contains(1, QStringLiteral("cost"), true));
        QVERIFY(!dataset.contains(1, QStringLiteral("missing"), true));
    }

    // A width of -1 means that drawingPaint() does not call setWidth(), which checks that the
    // default width paints an outline.
    void drawingPaint_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("band");
        QTest::newRow("rectangle outline") << 2 << 1 << false;
        QTest::newRow("rectangle band") << 2 << 4 << true;
        QTest::newRow("no width: outline") << 2 << -1 << false;
        QTest::newRow("rounded band") << 1 << 4 << true;
    }

    // Samples the middle of the sides, away from the corners, so the same pixels serve the square
    // and the rounded shape. With width 4 the green band covers columns 2 and 3 and has ended at
    // column 4; with width 1 no green may appear there.
    void drawingPaint()
    {
        QFETCH(int, shape);
        QFETCH(int, width);
        QFETCH(bool, band);
        KNTilePackageDrawing drawing;
        drawing.setShape(shape);
        if (width >= 0)
            drawing.setWidth(width);
        drawing.setRadii(QSize(2, 2));
        const QImage image = paintedDrawing(drawing);
        const QRgb fill = QColor(Qt::green).rgba();
        QCOMPARE(image.pixel(0, 20), QColor(Qt::blue).rgba());
        QCOMPARE(image.pixel(20, 20), QColor(Qt::transparent).rgba());
        QCOMPARE(image.pixel(6, 20), QColor(Qt::transparent).rgba());
        QCOMPARE(image.pixel(2, 20) == fill, band);
        QCOMPARE(image.pixel(3, 20) == fill, band);
        // Row 36 is three pixels in from the bottom edge, row 39, and so mirrors column 3 on the
        // left.
        QCOMPARE(image.pixel(20, 36) == fill, band);
        QCOMPARE(image.pixel(4, 20) == fill, false);
    }

    // A margin adds to the band on its own side: on the left 2 + 4 = 6, so column 5 is green and
    // column 8 is already clear.
    void drawingMarginsShrinkTheInnerShape()
    {
        KNTilePackageDrawing drawing;
        drawing.setShape(2);
        drawing.setWidth(2);
        drawing.setMargins(QMargins(4, 0, 0, 0));
        const QImage image = paintedDrawing(drawing);
        // The left band grows by the margin to six pixels; the right band stays two wide.
        QCOMPARE(image.pixel(5, 20), QColor(Qt::green).rgba());
        QCOMPARE(image.pixel(8, 20), QColor(Qt::transparent).rgba());
        QCOMPARE(image.pixel(38, 20), QColor(Qt::green).rgba());
        QCOMPARE(image.pixel(35, 20), QColor(Qt::transparent).rgba());
    }

    // Fills a record, copies it and saves the copy, so a field lost by the copy constructor would
    // also be missing from the saved group.
    void crossOverGroup()
    {
        VelmoraTestEnvironment env;
        KNTilePackageInformation game(nullptr), first(nullptr), second(nullptr);
        game.setGuid(QStringLiteral("other_game"));
        first.setGuid(QStringLiteral("addon_a"));
        second.setGuid(QStringLiteral("addon_b"));

        KNXOverPackage record;
        QVERIFY(record.groupTiles());
        QVERIFY(!record.package());
        record.setPreGuid(QStringLiteral("x7"));
        record.setPackage(&game);
        record.setAddOnPackages({&first, &second});
        record.setAvailableCategories({QStringLiteral("trees"), QStringLiteral("roads")});
        record.setCategoryColour(QColor(10, 20, 30, 40));
        // The default is true, so false proves that the value was really copied and written.
        record.setGroupTiles(false);

        const KNXOverPackage copy(record);
        QCOMPARE(copy.preGuid(), record.preGuid());
        QCOMPARE(copy.package(), &game);
        QCOMPARE(copy.addOnPackages(), record.addOnPackages());
        QCOMPARE(copy.categoryColour(), QColor(10, 20, 30, 40));

        const QString file = env.path("project.knv");
        {
            // This object ends with the block, and its destructor writes pending changes to the
            // file before the second QSettings reads it.
            QSettings project(file, QSettings::IniFormat);
            copy.saveGroup(&project, 2);
        }
        QSettings project(file, QSettings::IniFormat);
        // The group name ends with the index given to saveGroup().
        project.beginGroup(QStringLiteral("XOverPackages_2"));
        QCOMPARE(project.value("pre_guid").toString(), QStringLiteral("x7"));
        QCOMPARE(project.value("package_guid").toString(), QStringLiteral("other_game"));
        // Packages are saved by guid, not as pointers, and the add-on keys count from 1.
        QCOMPARE(project.value("add_package_guid_1").toString(), QStringLiteral("addon_a"));
        QCOMPARE(project.value("add_package_guid_2").toString(), QStringLiteral("addon_b"));
        QCOMPARE(project.value("available_categories").toStringList(),
                 (QStringList{QStringLiteral("trees"), QStringLiteral("roads")}));
        // The colour is stored as one ARGB number, which keeps the alpha value: 40, 10, 20, 30
        // becomes 0x280A141E.
        QCOMPARE(project.value("category_color").toUInt(), uint(qRgba(10, 20, 30, 40)));
        QCOMPARE(project.value("group_tiles").toBool(), false);
    }

    // Without a tile the guid is empty and the size invalid, so an unset target can be recognised
    // and asked without a null check.
    void currentTileTarget()
    {
        KNCurrentTileTarget target;
        QVERIFY(!target.size().isValid());
        QCOMPARE(target.tileGuid(), QString());
        KNTilePackageTile tile(nullptr);
        tile.setGuid(QStringLiteral("forest_1"));
        target.setTile(&tile);
        target.setSize(QSize(64, 64));
        QCOMPARE(target.tileGuid(), QStringLiteral("forest_1"));
        QCOMPARE(target.size(), QSize(64, 64));
    }
};

// Supplies main() with the application object that QPixmap needs. The moc include has to follow
// the class, because Q_OBJECT is used in a source file.
QTEST_MAIN(TestPackageRecords)
#include "tst_packagerecords.moc"
