/*
 * Checks how a package turns a textual reference into a bitmap, composition, dataset value or
 * define, and what it logs when that fails. The start of a bitmap reference chooses the route: a
 * plain guid is looked up among the registered bitmaps, "@" names a file in the package folder,
 * "{INTERNAL}" a built-in resource or a package file, and "*" a composition. Tests fill a
 * PackageUnderTest, resolve a reference and compare the result with the package's maps and the
 * main log. init() builds a new environment with its log and pictures before each test, and
 * cleanup() removes it.
 */
#include "knlogmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "kntilepackagedataset.h"
#include "kntilepackageinformation.h"
#include "kntilepackageressourceprovider.h"
#include "packageundertest.h"
#include "velmoratest.h"

#include <QDir>
#include <QPixmap>
#include <QtTest>

namespace {

// QImage::save() does not create folders, so the path is made first. A false result covers a
// failure of either step.
bool writePicture(const QString& path, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path);
}

} // namespace

// The environment is optional so that it can be built and destroyed around a test while the test
// object itself lives on.
class TestPackageReferences : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // The package folder inside the environment, set by init(). Tests pass it on as a depot path.
    QString depot;

    // Registers the composition under its bare name, without the star that references put in front
    // of it.
    void addComposition(PackageUnderTest& package, const QString& name)
    {
        auto* composition = new KNTilePackageComposition(&package);
        composition->setName(name);
        package.compositionMap.insert(name, composition);
    }

private Q_SLOTS:
    // Runs before each test and also before each row of a data table.
    void init()
    {
        // The log starts empty here, which the tests that count messages rely on.
        env.emplace().useMainLog();
        // A package folder with a picture, and one beside it that no package name may reach.
        depot = env->path("packages/forest");
        QVERIFY(writePicture(depot + QStringLiteral("/tiles/grass.png"), QSize(8, 6)));
        // This file must really exist; otherwise a reference that leaves the folder would fail
        // just because nothing is there.
        QVERIFY(writePicture(env->path("packages/secret.png"), QSize(2, 2)));
    }

    // Qt Test calls this even when the test has failed, so an environment does not leak into the
    // next one.
    void cleanup()
    {
        env.reset();
    }

    // A plain guid must match exactly, including case. An empty reference finds nothing.
    void bitmapGuid()
    {
        PackageUnderTest package;
        auto* bitmap = new KNTilePackageBitmap;
        package.setBitmap(QStringLiteral("grass"), bitmap);
        QCOMPARE(package.resolveBitmap(QStringLiteral("grass"), true, nullptr), bitmap);
        QVERIFY(!package.resolveBitmap(QStringLiteral("Grass"), true, nullptr));
        QVERIFY(!package.resolveBitmap(QString(), false, nullptr));
    }

    // The text after "{INTERNAL}" becomes the guid. The second call must return the same record,
    // so the resource is registered once and not loaded again.
    void internalResourcePicture()
    {
        PackageUnderTest package;
        KNTilePackageBitmap* die = package.resolveBitmap(QStringLiteral("{INTERNAL}:/Korvane/die"), false, nullptr);
        QVERIFY(die);
        QVERIFY(!die->pixmap()->isNull());
        QCOMPARE(die->guid(), QStringLiteral(":/Korvane/die"));
        QCOMPARE(package.resolveBitmap(QStringLiteral("{INTERNAL}:/Korvane/die"), false, nullptr), die);
    }

    // The record is stored under the name without its prefix, relative to the depot folder, and
    // not under the full path.
    void packageFileRelativeToTheDepotPath()
    {
        PackageUnderTest package;
        KNTilePackageInformation source(&package);
        source.setDepotPath(depot);
        KNTilePackageBitmap* grass = package.resolveBitmap(QStringLiteral("@tiles/grass.png"), false, &source);
        QVERIFY(grass);
        QCOMPARE(grass->pixmap()->size(), QSize(8, 6));
        QCOMPARE(grass->fileName(), QStringLiteral("tiles/grass.png"));
        QCOMPARE(package.bitmapMap.value(QStringLiteral("tiles/grass.png")), grass);
        // The same file, by the same name or one that differs in case, gives the same record.
        QCOMPARE(package.resolveBitmap(QStringLiteral("@tiles/grass.png"), false, &source), grass);
        QCOMPARE(package.resolveBitmap(QStringLiteral("@TILES/Grass.PNG"), false, &source), grass);

        // Without a source block the package's own information block locates the file.
        PackageUnderTest own;
        own.information()->setDepotPath(depot);
        // After "{INTERNAL}" a name that does not start with ":/" is treated as a package file,
        // just like one after "@".
        QVERIFY(own.resolveBitmap(QStringLiteral("{INTERNAL}tiles/grass.png"), false, nullptr));
        QCOMPARE(env->mainLogText(), QString());
    }

    // The first row fails because the file is missing; the others must be refused because of the
    // name alone. In "tiles/../../secret.png" the first ".." cancels "tiles" and the second leaves
    // the folder. A backslash counts as a separator too.
    void refusedOrMissingFiles_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("refused");
        QTest::newRow("missing file") << "@tiles/missing.png" << false;
        QTest::newRow("leaves the folder") << "@../secret.png" << true;
        QTest::newRow("leaves the folder, internal") << "{INTERNAL}tiles/../../secret.png" << true;
        QTest::newRow("absolute path") << QStringLiteral("@") + QDir::rootPath() + QStringLiteral("etc/hostname") << true;
        QTest::newRow("backslash escape") << "@..\\secret.png" << true;
        QTest::newRow("empty name") << "@" << true;
    }

    void refusedOrMissingFiles()
    {
        QFETCH(QString, reference);
        QFETCH(bool, refused);
        PackageUnderTest package;
        KNTilePackageInformation source(&package);
        source.setDepotPath(depot);
        // The second attempt shows that a failure is not remembered: nothing enters the map and
        // the error is logged again, hence the counts of 2 below.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QVERIFY(!package.resolveBitmap(reference, false, &source));
            QVERIFY(package.bitmapMap.isEmpty());
        }
        // Cuts off the prefix, one character for "@" or ten for "{INTERNAL}", because the log
        // shows the bare name.
        const QString name = reference.mid(reference.startsWith(QLatin1Char('@')) ? 1 : 10);
        const QString log = env->mainLogText();
        QCOMPARE(log.count(QStringLiteral("Error : Can't load bitmap : \"") + name + QStringLiteral("\".")), 2);
        QCOMPARE(log.count(QStringLiteral("refused")), refused ? 2 : 0);
        // The full path is logged for a missing file, but not for a refused name.
        QCOMPARE(log.count(QStringLiteral("full path is : \"")), refused ? 0 : 2);
    }

    // Neither a source block nor the package's own block has a depot path, so the picture is not
    // found although init() wrote it.
    void fileWithoutADepotFolderIsNotLoaded()
    {
        PackageUnderTest package;
        QVERIFY(!package.resolveBitmap(QStringLiteral("@tiles/grass.png"), false, nullptr));
        QVERIFY(env->mainLogText().contains(QStringLiteral("Can't load bitmap : \"tiles/grass.png\".")));
    }

    // The second argument allows rendering. With false an existing record may still be found, but
    // a new one is not made.
    void compositionPictures()
    {
        PackageUnderTest package;
        addComposition(package, QStringLiteral("cmp_tower"));

        // Before the compositions are finalised nothing is registered and nothing is added.
        QVERIFY(!package.resolveBitmap(QStringLiteral("*cmp_tower"), false, nullptr));
        QVERIFY(package.bitmapMap.isEmpty());

        KNTilePackageBitmap* rendered = package.resolveBitmap(QStringLiteral("*cmp_tower"), true, nullptr);
        QVERIFY(rendered);
        QCOMPARE(package.bitmapMap.keys(), QStringList{QStringLiteral("cmp_tower")});
        // The record made by the call before is now registered, so it is found without rendering.
        QCOMPARE(package.resolveBitmap(QStringLiteral("*cmp_tower"), false, nullptr), rendered);

        // Text after the colon becomes the guid of a separate bitmap of the same composition. If
        // it is empty, as in "*cmp_tower:", the composition's own name is used.
        KNTilePackageBitmap* named = package.resolveBitmap(QStringLiteral("*cmp_tower:tower_small"), true, nullptr);
        QVERIFY(named && named != rendered);
        QCOMPARE(named->guid(), QStringLiteral("tower_small"));
        QCOMPARE(package.resolveBitmap(QStringLiteral("*cmp_tower:"), true, nullptr), rendered);

        for (bool render : {false, true}) {
            QVERIFY(!package.resolveBitmap(QStringLiteral("*cmp_unknown"), render, nullptr));
            QVERIFY(!package.resolveBitmap(QStringLiteral("*"), render, nullptr));
        }
        // Just cmp_tower and tower_small remain: failed lookups must leave no empty records in the
        // map.
        QCOMPARE(package.bitmapMap.size(), 2);
    }

    // One leading star is removed and the rest has to match exactly. A colon suffix is not split
    // off here, unlike in resolveBitmap().
    void compositionLookup()
    {
        PackageUnderTest package;
        addComposition(package, QStringLiteral("cmp_tower"));
        KNTilePackageComposition* tower = package.compositionMap.value(QStringLiteral("cmp_tower"));
        QCOMPARE(package.composition(QStringLiteral("cmp_tower")), tower);
        QCOMPARE(package.composition(QStringLiteral("*cmp_tower")), tower);
        QVERIFY(!package.composition(QStringLiteral("**cmp_tower")));
        QVERIFY(!package.composition(QStringLiteral("*cmp_tower:small")));
        QVERIFY(!package.composition(QStringLiteral("CMP_TOWER")));
    }

    // Values come back as a list of texts whatever was stored: the number 12 gives one item, "12",
    // and a missing value an empty list.
    void datasetValue_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("value");
        QTest::newRow("default page answers for page 5") << "cities" << "capital" << 5 << QStringList{"Paris"};
        QTest::newRow("own page first") << "cities" << "capital" << 2 << QStringList{"Rome"};
        QTest::newRow("list value") << "cities" << "rivers" << 2 << QStringList{"Tiber", "Aniene"};
        QTest::newRow("number value") << "cities" << "size" << 2 << QStringList{"12"};
        QTest::newRow("missing key") << "cities" << "mayor" << 5 << QStringList();
        QTest::newRow("missing set") << "towns" << "capital" << 5 << QStringList();
    }

    void datasetValue()
    {
        QFETCH(QString, set);
        QFETCH(QString, key);
        QFETCH(int, page);
        QFETCH(QStringList, value);
        PackageUnderTest package;
        auto* cities = new KNTilePackageDataset;
        // Page -1 is the default page. Page 5 is not filled, so its capital is Paris, while page 2
        // has its own and answers Rome.
        cities->setValue(-1, QStringLiteral("capital"), QStringLiteral("Paris"));
        cities->setValue(2, QStringLiteral("capital"), QStringLiteral("Rome"));
        cities->setValue(2, QStringLiteral("rivers"), QStringList{QStringLiteral("Tiber"), QStringLiteral("Aniene")});
        cities->setValue(2, QStringLiteral("size"), 12);
        package.datasets.insert(QStringLiteral("cities"), cities);

        QCOMPARE(package.datasetValue(set, key, page), value);
        const QString warning = QStringLiteral("Warning : [W0011] Dataset (Set: %1; Key: %2; Page: %3) - Value not found.")
                                    .arg(set, key)
                                    .arg(page);
        QCOMPARE(env->mainLogText().count(warning), value.isEmpty() ? 1 : 0);
        // Counts the code without the rest of the message, so a second warning with different
        // wording would be caught as well.
        QCOMPARE(env->mainLogText().count(QStringLiteral("W0011")), value.isEmpty() ? 1 : 0);
    }

    // An index picks a character from a single text and an item from a list, counting from 0. One
    // that is no number acts as 0, so colours[x] gives "red", and one out of range gives an
    // invalid value without a warning. Just a missing define is logged.
    void defineValue_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("logged");
        QTest::newRow("whole text define") << "letters" << QVariant(QStringList{"ABC"}) << false;
        QTest::newRow("with &") << "&colours" << QVariant(QStringList{"red", "green", "blue"}) << false;
        QTest::newRow("character of a text") << "letters[1]" << QVariant(QStringLiteral("B")) << false;
        QTest::newRow("first character") << "&letters[ 0 ]" << QVariant(QStringLiteral("A")) << false;
        QTest::newRow("past the text") << "letters[3]" << QVariant() << false;
        QTest::newRow("negative index") << "letters[-1]" << QVariant() << false;
        QTest::newRow("item of a list") << "colours[2]" << QVariant(QStringLiteral("blue")) << false;
        QTest::newRow("past the list") << "colours[3]" << QVariant() << false;
        // The index is itself a define: "one" holds "1", which selects "green".
        QTest::newRow("index from a define") << "colours[&one]" << QVariant(QStringLiteral("green")) << false;
        QTest::newRow("not a number") << "colours[x]" << QVariant(QStringLiteral("red")) << false;
        QTest::newRow("guid list") << "guids[1]" << QVariant(QStringLiteral("b")) << false;
        QTest::newRow("missing define") << "&missing" << QVariant() << true;
        QTest::newRow("missing indexed define") << "missing[0]" << QVariant() << true;
    }

    void defineValue()
    {
        QFETCH(QString, reference);
        QFETCH(QVariant, value);
        QFETCH(bool, logged);
        PackageUnderTest package;
        package.setDefine(QStringLiteral("letters"), QStringLiteral("ABC"));
        package.setDefine(QStringLiteral("colours"), QStringList{QStringLiteral("red"), QStringLiteral("green"),
                                                                 QStringLiteral("blue")});
        package.setDefine(QStringLiteral("one"), QStringLiteral("1"));
        package.setDefine(QStringLiteral("guids"), QVariantList{QStringLiteral("a"), QStringLiteral("b")});

        QCOMPARE(package.defineValue(reference), value);
        // The warning leaves out a leading "&" but keeps the index, so "missing[0]" is reported in
        // full.
        const QString name = reference.startsWith(QLatin1Char('&')) ? reference.mid(1) : reference;
        QCOMPARE(env->mainLogText().count(QStringLiteral("[W0013]")), logged ? 1 : 0);
        if (logged)
            QVERIFY2(env->mainLogText().contains(QStringLiteral("Warning : [W0013] ") + name + QStringLiteral(" - Define not found.")),
                     qPrintable(env->mainLogText()));
    }

    // The provider serves package bitmaps to Qt's rich text. Type 2 is
    // QTextDocument::ImageResource; type 1, HTML, must give nothing even when the name exists.
    void ressourceProviderAnswersImages()
    {
        PackageUnderTest package;
        auto* picture = new KNTilePackageBitmap;
        // The record is not marked as shared and the test keeps no pointer, so the pixmap is left
        // to the record.
        picture->setPixmap(new QPixmap(7, 3));
        package.setBitmap(QStringLiteral("grass"), picture);
        KNQRessourceProvider* provider = package.ressourceProvider();
        QCOMPARE(provider->loadResource(2, QUrl(QStringLiteral("grass"))).value<QPixmap>().size(), QSize(7, 3));
        QVERIFY(!provider->loadResource(1, QUrl(QStringLiteral("grass"))).isValid());
        QVERIFY(!provider->loadResource(2, QUrl(QStringLiteral("unknown"))).isValid());
        QVERIFY(!provider->loadObject(1, QUrl(QStringLiteral("editor"))).isValid());
        QCOMPARE(provider->filterText(QStringLiteral("text"), nullptr), QStringLiteral("text"));
    }
};

// Supplies main() and the application object, without which the pixmaps in these tests could not
// be created.
QTEST_MAIN(TestPackageReferences)
#include "tst_packagereferences.moc"
