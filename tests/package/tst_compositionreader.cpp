/*
 * Reads the composition groups of a sample package one at a time through readComposition() and
 * checks what they leave behind: compositions and bitmaps in the package, drawn pictures and log
 * lines. initTestCase() reads the sample once, and the test functions then look at the same
 * package, results and log. Qt Test runs them in the order they are declared, and
 * savedInAdministratorMode() has to stay last, because it clears the results and reads more
 * compositions into the shared package.
 */
#include "knlogger.h"
#include "knlogmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "kntilepackagecompositionlayer.h"
#include "kntilepackagesettings.h"
#include "packageundertest.h"
#include "velmoratest.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

// Opens sourceLines as well, which readPackage() hands to the settings once the folder is
// converted.
class ReadPackage : public PackageUnderTest
{
public:
    using KNTilePackage::sourceLines;
};

QColor pixel(const QPixmap* picture, int x, int y)
{
    return picture->toImage().pixelColor(x, y);
}

} // namespace

class TestCompositionReader : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Made in initTestCase() and deleted in cleanupTestCase(), so whatever one test adds to it is
    // seen by the tests after it.
    ReadPackage* package = nullptr;
    // Group name -> result of the reader, in group order.
    QList<QPair<QString, bool>> results;

    // Converts the package folder and reads every composition group of it into the package.
    void readPackage(const QString& folder)
    {
        const QString converted = env->path("converted.ini");
        // A failed QVERIFY here returns from this helper only. The calling test goes on, with
        // nothing added to the results.
        QVERIFY(package->convertDirectory(folder, converted));
        KNTilePackageSettings settings(package, converted);
        settings.setSourceLineIndex(package->sourceLines);
        for (const QString& group : settings.childGroups()) {
            // A converted group is named after its section type, which follows the @, so sections
            // of other types are passed over.
            if (!group.endsWith(QLatin1String("@composition")))
                continue;
            settings.beginGroup(group);
            results.append({group, package->readComposition(&settings)});
            // The group has to be left before the next one is entered, or the next name would be
            // looked up inside this one.
            settings.endGroup();
        }
    }

    void addBitmap(const QString& guid, const QSize& size)
    {
        auto* bitmap = new KNTilePackageBitmap;
        bitmap->setGuid(guid);
        // A QPixmap made from a size alone has undefined contents. The grey fill gives pictures()
        // a known colour to look for.
        bitmap->setPixmap(new QPixmap(size));
        bitmap->pixmap()->fill(Qt::gray);
        package->setBitmap(guid, bitmap);
    }

    KNTilePackageComposition* composition(const QString& guid) const
    {
        return package->compositionMap.value(guid, nullptr);
    }

    // Null stands both for a guid without a bitmap and for a bitmap without a picture.
    QPixmap* picture(const QString& guid) const
    {
        KNTilePackageBitmap* bitmap = package->bitmapMap.value(guid, nullptr);
        return bitmap ? bitmap->pixmap() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The log has to be on before the sample is read, because loggedLines() and
        // onlyBadLinesAreLogged() search what that reading wrote.
        env.emplace().useMainLog();
        // A value set in the caller's shell could turn administrator mode on, and then "save"
        // would not be the ordinary line that fieldsAndLayers() expects.
        qunsetenv("VELMORA_DEVELOPER_DIR");

        package = new ReadPackage;
        // The compositions refer to these two bitmaps, so they have to exist before the reading.
        // The guid "wall" also serves the row in which a composition is refused because a bitmap
        // already has its guid.
        addBitmap(QStringLiteral("wall"), QSize(20, 10));
        addBitmap(QStringLiteral("tower"), QSize(30, 30));
        package->defines.insert(QStringLiteral("sign_name"), QStringList{"cmp_sign"});
        readPackage(VelmoraTestEnvironment::fixturePath(QStringLiteral("packages/composition_sample")));
    }

    void cleanupTestCase()
    {
        delete package;
        env.reset();
    }

    void groupResults()
    {
        QList<bool> read;
        for (const auto& result : std::as_const(results))
            read << result.second;
        // Twelve groups are read and the last six are refused. The map below holds just the six
        // accepted ones, listed alphabetically.
        QCOMPARE(read, (QList<bool>{true, true, true, true, true, true, false, false, false, false, false, false}));
        QCOMPARE(package->compositionMap.keys(), (QStringList{"cmp_bad_lines", "cmp_counted", "cmp_dynamic", "cmp_sign",
                                                              "cmp_wall", "cmp_warned"}));
        for (const QString& guid : package->compositionMap.keys())
            QCOMPARE(package->bitmapMap.value(guid)->guid(), guid);
        // Two bitmaps from initTestCase() and one for each of the six accepted compositions make
        // 8, so a refused group leaves no bitmap behind.
        QCOMPARE(package->bitmapMap.size(), 8);
    }

    void fieldsAndLayers()
    {
        KNTilePackageComposition* sign = composition(QStringLiteral("cmp_sign"));
        QVERIFY(sign);
        QCOMPARE(sign->layers().keys(), (QList<int>{1, 2}));
        QCOMPARE(sign->layer(2, false)->displayCondition, QStringLiteral("{1}"));
        QCOMPARE(sign->layer(1, false)->type, 5);
        QCOMPARE(variantToColor(sign->layer(1, false)->property(QStringLiteral("brush"))), QColor(200, 0, 0));
        QCOMPARE(sign->layer(2, false)->type, 16);
        QCOMPARE(sign->layer(2, false)->property(QStringLiteral("text")), QVariant("STOP"));
        // A setting line is kept as its key followed by its values, so "size = 100, 40" becomes
        // three strings.
        QCOMPARE(sign->settingLines(), (QList<QStringList>{{"size", "100", "40"}}));
        QVERIFY(!sign->isDynamic());

        KNTilePackageComposition* dynamic = composition(QStringLiteral("cmp_dynamic"));
        QVERIFY(dynamic->isDynamic());
        QCOMPARE(dynamic->reportUpdates(), (QMap<int, QString>{{1, "{1}"}}));
        // Values keep their spelling. is_dynamic is accepted as TRUE here, while the same spelling
        // after report_update brings warning W0002 in loggedLines().
        QCOMPARE(dynamic->settingLines(), (QList<QStringList>{{"auto_rendering", "report_update", "true"},
                                                              {"is_dynamic", "TRUE"},
                                                              {"size", "10", "10"}}));

        // A warned auto_rendering key is dropped whole.
        for (const QString& guid : {QStringLiteral("cmp_warned"), QStringLiteral("cmp_counted")}) {
            QVERIFY(composition(guid)->reportUpdates().isEmpty());
            for (const QStringList& line : composition(guid)->settingLines())
                QVERIFY(line.first() != QLatin1String("auto_rendering"));
        }

        // Outside administrator mode "save" is an ordinary line.
        KNTilePackageComposition* bad = composition(QStringLiteral("cmp_bad_lines"));
        QVERIFY(bad->savePath().isEmpty());
        QVERIFY(bad->settingLines().contains(QStringList{"save", "out.png"}));
        // Layers whose lines fail while drawing are still kept, so all seven numbers are present.
        QCOMPARE(bad->layers().keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    }

    void pictures()
    {
        QPixmap* sign = picture(QStringLiteral("cmp_sign"));
        QCOMPARE(sign->size(), QSize(100, 40));
        // This is the last pixel of a 100 by 40 picture, so layer 1's fill must reach the far
        // corner.
        QCOMPARE(pixel(sign, 99, 39), QColor(200, 0, 0));

        // The first bitmap line of the lowest-numbered layer that has one gives the size.
        QPixmap* wall = picture(QStringLiteral("cmp_wall"));
        // The size is that of the wall bitmap. The tower, drawn later by layer 5, is 30 by 30 and
        // does not enlarge the picture.
        QCOMPARE(wall->size(), QSize(20, 10));
        // Layer 5 draws the grey tower bitmap over layer 3's fill.
        QCOMPARE(pixel(wall, 0, 0), QColor(Qt::gray));

        QCOMPARE(picture(QStringLiteral("cmp_counted"))->size(), QSize(6, 6));
        QCOMPARE(pixel(picture(QStringLiteral("cmp_counted")), 5, 5), QColor(10, 20, 30));

        // A dynamic composition waits for the package's finalisation behind a placeholder.
        const QImage placeholder = QPixmap(QStringLiteral(":/Korvane/help_faq")).toImage();
        // Two null images compare equal, so without this check a missing resource could let the
        // comparison below pass and prove nothing.
        QVERIFY(!placeholder.isNull());
        QCOMPARE(picture(QStringLiteral("cmp_dynamic"))->toImage(), placeholder);

        // A failing line stops its layer there: layer 1 is drawn opaque, layer 7 still draws.
        QPixmap* bad = picture(QStringLiteral("cmp_bad_lines"));
        QCOMPARE(bad->size(), QSize(30, 20));
        QCOMPARE(pixel(bad, 5, 5), QColor(0, 255, 0));
        QCOMPARE(pixel(bad, 25, 15), QColor(200, 0, 0));
    }

    // The message must occur somewhere in a log line. The source, when given, must end the line
    // after it, and an empty source leaves that second check out.
    void loggedLines_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("source");
        QTest::newRow("opacity out of range") << "Error : [E0033] layer - Out of range." << "\"layer = 1, opacity, 150\"";
        QTest::newRow("unknown keyword") << "Error : [E0035] layer - Invalid argument." << "\"layer = 2, shade, 3\"";
        QTest::newRow("composition code") << "Error : [E0030] layer - Parameters count mismatch."
                                          << "\"layer = 3, pen_width, 1, 2\"";
        QTest::newRow("short rectangle") << "Error : rect, four values expected: x, y, width, height." << "";
        QTest::newRow("mask") << "Error : Can't load mask : \"nothing\"." << "";
        QTest::newRow("unknown bitmap") << "Error : [E0037] layer - Ressource is NULL." << "\"layer = 6, bitmap, nothing\"";
        QTest::newRow("auto rendering value") << "Warning : [W0002] auto_rendering - Invalid Argument."
                                              << "\"auto_rendering = report_update, TRUE\"";
        QTest::newRow("auto rendering count") << "Warning : [W0005] auto_rendering - Parameters count mismatch."
                                              << "\"auto_rendering = report_update, true, now\"";
        QTest::newRow("duplicate guid") << "Error : Invalid GUID (\"cmp_sign\"), must be unique. Warning : compositions are "
                                           "sharing GUID with bitmaps!"
                                        << "";
        QTest::newRow("bitmap guid") << "Error : Invalid GUID (\"wall\"), must be unique." << "";
        QTest::newRow("dynamic flag") << "Error : [E0035] is_dynamic - Invalid argument." << "\"is_dynamic = maybe\"";
        QTest::newRow("layer number") << "Error : layer, invalid layer value. Must > 0, value is : 0" << "";
        QTest::newRow("no guid") << "Error : GUID is empty!" << "";
        QTest::newRow("refused guid") << "Error : Invalid GUID \"bad guid\"" << "";
        // The position names the package's own file and line, not the converted file that the
        // reader works on.
        QTest::newRow("block") << "In block [COMPOSITION] -  location : content_2.ini, ln : 11" << "";
    }

    void loggedLines()
    {
        QFETCH(QString, message);
        QFETCH(QString, source);
        const QStringList lines = env->mainLogText().split(QLatin1Char('\n'));
        int at = -1;
        // Stops at the first line that holds the message, and at stays -1 when there is none.
        for (int i = 0; i < lines.size() && at < 0; ++i) {
            if (lines.at(i).contains(message))
                at = i;
        }
        QVERIFY2(at >= 0, qPrintable(env->mainLogText()));
        // The message may be on the last log line, so the index is checked before the next line is
        // read.
        if (!source.isEmpty())
            QVERIFY2(at + 1 < lines.size() && lines.at(at + 1).trimmed().endsWith(source), qPrintable(lines.mid(at, 2).join("\n")));
    }

    // Drawing stopped early in a layer is reported once per bad line, and good lines are silent.
    void onlyBadLinesAreLogged()
    {
        const QString log = env->mainLogText();
        // The tab in front matters: the duplicate guid message has "Warning : " in its middle,
        // which must not be counted. The 12 errors are the error rows of loggedLines_data(), and
        // the two warnings are its auto_rendering rows.
        QCOMPARE(log.count(QStringLiteral("\tError : ")), 12);
        QCOMPARE(log.count(QStringLiteral("\tWarning : ")), 2);
    }

    void savedInAdministratorMode()
    {
        // Administrator mode is set up by an empty stamp_adminmode file in the folder that
        // VELMORA_DEVELOPER_DIR names. The folder lies inside the test environment, so a picture
        // saved one level above it would still land there.
        const QTemporaryDir developer(env->path("developer_XXXXXX"));
        QVERIFY(VelmoraTestEnvironment::writeFile(developer.filePath(QStringLiteral("stamp_adminmode")), QByteArray()));
        const QString folder = env->path("saving");
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + QStringLiteral("/description.ini"), "guid=saving\n"));
        // &sign_name refers to the define added in initTestCase(), whose value is cmp_sign. With
        // ".png" joined to it, the file name becomes cmp_sign.png.
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + QStringLiteral("/content_1.ini"),
                                                  "[composition]\nguid = cmp_saved\nsize = 4, 3\nsave = &sign_name, .png\n"
                                                  "[composition]\nguid = cmp_escape\nsize = 4, 3\nsave = ../escape.png\n"));
        qputenv("VELMORA_DEVELOPER_DIR", developer.path().toUtf8());
        results.clear();
        readPackage(folder);
        // Unset before the checks below, since a failing check returns at once and would leave the
        // mode on.
        qunsetenv("VELMORA_DEVELOPER_DIR");

        QCOMPARE(results.size(), 2);
        // A refused save path does not fail its group: cmp_escape is read as well, just not saved.
        QVERIFY(results.at(0).second && results.at(1).second);
        // savePath() keeps the parts as written. The define is put in only for the file name.
        QCOMPARE(composition(QStringLiteral("cmp_saved"))->savePath(), (QStringList{"&sign_name", ".png"}));
        QCOMPARE(QImage(developer.filePath(QStringLiteral("cmp_sign.png"))).size(), QSize(4, 3));
        QVERIFY(!QFile::exists(developer.filePath(QStringLiteral("../escape.png"))));
        QVERIFY2(env->mainLogText().contains(QStringLiteral("is not saved to \"../escape.png\"")), qPrintable(env->mainLogText()));
    }
};

// QPixmap needs a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestCompositionReader)
#include "tst_compositionreader.moc"
