/*
 * Feeds small ini texts to the package readers for the ressources and complex_border groups and
 * checks what comes out: the result of each group, the bitmap map, the fonts registered with the
 * application, the stored borders and the reported lines. A test opens its text through the
 * fixture, which yields settings with readable groups, then reads those groups in order and
 * compares the outcome. Most tests pair a table of rows with one body, and a fresh folder of
 * sample files is written before each row. The last test goes through a whole directory load
 * instead, where the two group kinds work together with a bitmap group.
 */
#include "readerfixture.h"

#include "kncomplexborder.h"
#include "kncomplexborderside.h"
#include "knutils.h"
#include "kntilepackagebitmap.h"
#include "kntilepackageinformation.h"

#include <QFontDatabase>
#include <QImage>
#include <QPixmap>

namespace {

// A plain picture of that size and colour.
bool writePicture(const QString& path, const QSize& size, QRgb colour, const char* format = "PNG")
{
    // RGB32 has no alpha channel, so the picture is opaque whatever alpha the colour carries.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // QImage::save does not create folders, so the parent path is made first; this is what lets
    // init write into the package folder and its sub-folder. A failure of either step gives false.
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path, format);
}

// The built-in font written out as a package file.
bool writeFont(const QString& path)
{
    // The font comes from the resources built into the test program. If it can't be opened,
    // nothing is written and the result is false, which stops the QVERIFY in init.
    QFile font(QStringLiteral(":/font/keystroke"));
    return font.open(QIODevice::ReadOnly) && VelmoraTestEnvironment::writeFile(path, font.readAll());
}

// Fonts registered with the application so far; ids are handed out in order.
int applicationFontCount()
{
    // Qt offers no count of application fonts, so ids are probed one by one; an id that is not in
    // use gives an empty family list. Callers compare the count before and after a read, so fonts
    // registered earlier don't disturb a test.
    int count = 0;
    // The loop goes on past an empty id instead of stopping there, so a gap left by a removed font
    // doesn't hide later ones. Ids from 256 on are not seen.
    for (int id = 0; id < 256; ++id) {
        if (!QFontDatabase::applicationFontFamilies(id).isEmpty())
            ++count;
    }
    return count;
}

// Bitmaps loaded from package files, by file name.
QStringList fileBitmaps(const ReaderPackage& package)
{
    QStringList names;
    // Iterating the map yields its values, not its keys. Entries without a file name are skipped,
    // so bitmaps that don't come from a file stay out of the comparison.
    for (const KNTilePackageBitmap* bitmap : package.bitmapMap) {
        if (!bitmap->fileName().isEmpty())
            names << bitmap->fileName();
    }
    // Sorted so that expected lists can be written in plain name order, independent of the keys
    // the bitmaps are stored under.
    names.sort();
    return names;
}

} // namespace

// Qt Test calls init before and cleanup after each data row, so rows share neither fixture nor
// files. A _data slot runs before init, which is why rows that need a folder path carry a marker
// such as <outside> or <depot>, replaced later in the test body.
class TestResourceReaders : public QObject
{
    Q_OBJECT

    ReaderFixture* fixture = nullptr;
    // Set by init from the fixture's path; tests also use it to build the full file names expected
    // in reports.
    QString depot;

    // Reads every group of the kind in order; the results, one per group.
    QList<bool> readGroups(ReaderPackage& package, KNTilePackageSettings* settings, const QString& kind)
    {
        // A failed group doesn't end the loop, so a list such as {true, false} shows that the
        // second group was still tried and which one failed.
        QList<bool> results;
        for (const QString& group : ReaderFixture::groups(settings, kind)) {
            settings->beginGroup(group);
            // The readers work on the group that is currently open, so each call must sit between
            // beginGroup and endGroup. A kind other than "ressources" goes to the border reader.
            results << (kind == QLatin1String("ressources") ? package.readRessources(settings)
                                                            : package.readComplexBorder(settings));
            settings->endGroup();
        }
        return results;
    }

    // The folder beside the package folder.
    QString outsideFolder() const { return QFileInfo(depot).absolutePath(); }

    // The package folder with its depot path set, then the content converted and opened.
    std::unique_ptr<KNTilePackageSettings> open(ReaderPackage& package, const QByteArray& content)
    {
        package.information()->setDepotPath(depot);
        // The depot path has to be in place before groups are read, since file references are
        // resolved against that folder. Callers check the returned pointer before they use it.
        return fixture->open(package, content);
    }

private Q_SLOTS:
    void init()
    {
        // The fixture comes first because it supplies the path under which the files below are
        // written.
        fixture = new ReaderFixture;
        depot = fixture->path("pkg");
        QVERIFY(writePicture(depot + "/grass.png", QSize(4, 2), qRgb(0, 200, 0)));
        QVERIFY(writePicture(depot + "/wall.bmp", QSize(3, 3), qRgb(90, 90, 90), "BMP"));
        // A second dot in the name keeps this picture out of the automatic preload: the preload
        // rows expect only grass.png and wall.bmp.
        QVERIFY(writePicture(depot + "/grass.v2.png", QSize(2, 2), qRgb(0, 100, 0)));
        // Lies in a sub-folder, which the automatic preload doesn't enter; it has to be named to
        // be loaded.
        QVERIFY(writePicture(depot + "/pictures/deep.png", QSize(2, 2), qRgb(0, 0, 200)));
        QVERIFY(writeFont(depot + "/keys.ttf"));
        // An existing, readable file that is no font, for the row that gets past the file lookup
        // but fails when the font is registered.
        QVERIFY(VelmoraTestEnvironment::writeFile(depot + "/notes.txt", "not a picture"));
        // Beside the package folder: never reachable from its data.
        QVERIFY(writePicture(outsideFolder() + "/outside.png", QSize(2, 2), qRgb(255, 0, 0)));
        QVERIFY(writeFont(outsideFolder() + "/outside.ttf"));
    }

    void cleanup()
    {
        // Runs after a failed check too, since QVERIFY and QCOMPARE just return from the test. The
        // packages are locals of the test bodies, so they are already gone when the fixture is
        // deleted.
        delete fixture;
        fixture = nullptr;
    }

    // The value holds two flags, pictures first and fonts second. An empty report means that the
    // row must produce no report lines at all.
    void preload_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("bitmaps");
        QTest::addColumn<int>("fonts");
        QTest::addColumn<QString>("report");

        QTest::newRow("pictures only") << QByteArray("true, false") << true << QStringList({"grass.png", "wall.bmp"}) << 0
                                       << QString();
        // The flags are matched without regard to case.
        QTest::newRow("fonts only") << QByteArray("FALSE, True") << true << QStringList() << 1 << QString();
        QTest::newRow("both") << QByteArray("true, true") << true << QStringList({"grass.png", "wall.bmp"}) << 1
                              << QString();
        // One bad flag drops the whole key: the valid "true" for fonts has no effect either, so no
        // font is added. It is only a warning, and the group still succeeds.
        QTest::newRow("not a flag") << QByteArray("yes, true") << true << QStringList() << 0
                                    << "Warning : [W0002] automatic_preload - Invalid Argument.";
        // A wrong number of items is an error, unlike a bad flag, and fails the group.
        QTest::newRow("one item") << QByteArray("true") << false << QStringList() << 0
                                  << "Error : [E0030] automatic_preload - Parameters count mismatch.";
    }

    void preload()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, result);
        QFETCH(QStringList, bitmaps);
        QFETCH(int, fonts);
        QFETCH(QString, report);

        ReaderPackage package;
        auto settings = open(package, "[ressources]\nautomatic_preload = " + value + "\n");
        QVERIFY(settings);
        // Taken before the groups are read, because reading is what registers the fonts.
        const int fontsBefore = applicationFontCount();
        QCOMPARE(readGroups(package, settings.get(), "ressources"), QList<bool>({result}));
        QCOMPARE(fileBitmaps(package), bitmaps);
        QCOMPARE(applicationFontCount() - fontsBefore, fonts);
        if (!report.isEmpty())
            fixture->checkReports({report, "content_1.ini, ln 2: \"automatic_preload = " + QString::fromLatin1(value) + "\""});
        else
            QVERIFY2(fixture->reportLines().isEmpty(), qPrintable(fixture->reportLines().join('\n')));
    }

    void damagedPicture()
    {
        // The suffix makes it a candidate for the preload, while the content can't be decoded.
        QVERIFY(VelmoraTestEnvironment::writeFile(depot + "/broken.png", "not a png"));
        ReaderPackage package;
        auto settings = open(package, "[ressources]\nint_picture = @broken.png\nint_picture = @grass.png\n"
                                      "[ressources]\nautomatic_preload = true, false\n");
        QVERIFY(settings);
        // Named, a damaged picture only loses its key; preloaded, it fails the group.
        QCOMPARE(readGroups(package, settings.get(), "ressources"), QList<bool>({true, false}));
        fixture->checkReports({"Warning : [W0014] int_picture - Ressource is NULL", "content_1.ini, ln 2: \"int_picture = @broken.png\"",
                      "Warning : [W0014] " + depot + "/broken.png - Ressource is NULL",
                      "content_1.ini, ln 5: \"automatic_preload = true, false\""});
        // The good picture is kept although a damaged one was met in both groups; the damaged one
        // leaves no entry behind.
        QVERIFY(package.bitmapMap.contains("grass.png"));
        QVERIFY(!package.bitmapMap.contains("broken.png"));
    }

    // The start of a reference selects its source: "@" a file of the package, "{INTERNAL}" a
    // built-in picture, and a bare word the guid of a bitmap. An empty bitmap column means that
    // nothing may be loaded.
    void namedPictures_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("bitmap");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("package file") << "@grass.png" << "grass.png" << QString();
        // The file on disk is pictures/deep.png, so the lookup ignores case, but the map key keeps
        // the spelling of the reference.
        QTest::newRow("sub-folder, other case") << "@Pictures/DEEP.png" << "Pictures/DEEP.png" << QString();
        QTest::newRow("built-in") << "{INTERNAL}:/Korvane/die" << ":/Korvane/die" << QString();
        QTest::newRow("leaves the folder") << "@../outside.png" << QString()
                                           << "Warning : File name \"../outside.png\" refused: the name leaves its folder.";
        QTest::newRow("absolute") << "@<outside>/outside.png" << QString()
                                  << "Warning : File name \"<outside>/outside.png\" refused: absolute paths are not allowed.";
        QTest::newRow("internal, leaves the folder")
            << "{INTERNAL}../outside.png" << QString()
            << "Warning : File name \"../outside.png\" refused: the name leaves its folder.";
        // No refusal text here: the name is acceptable and the file just doesn't exist, so only
        // the general warning is expected.
        QTest::newRow("missing") << "@none.png" << QString() << QString();
        QTest::newRow("unknown guid") << "no_such_bitmap" << QString() << QString();
    }

    void namedPictures()
    {
        QFETCH(QString, reference);
        QFETCH(QString, bitmap);
        QFETCH(QString, refusal);
        // Done here because the folder is known only once init has run. Both strings need it, as
        // the refusal quotes the name from the reference.
        reference.replace("<outside>", outsideFolder());
        refusal.replace("<outside>", outsideFolder());

        ReaderPackage package;
        auto settings = open(package, "[ressources]\nint_picture = " + reference.toUtf8() + "\n");
        QVERIFY(settings);
        // Holds for the good and the bad references alike: a picture that can't be found costs its
        // key, not the group.
        QCOMPARE(readGroups(package, settings.get(), "ressources"), QList<bool>({true}));
        if (!bitmap.isEmpty()) {
            // Must come before the next check, which dereferences the map value; an absent key
            // would give a null pointer there.
            QVERIFY(package.bitmapMap.contains(bitmap));
            QVERIFY(!package.bitmapMap.value(bitmap)->pixmap()->isNull());
            QVERIFY2(fixture->reportLines().isEmpty(), qPrintable(fixture->reportLines().join('\n')));
            return;
        }
        QVERIFY(fileBitmaps(package).isEmpty());
        fixture->checkReports({"Warning : [W0014] int_picture - Ressource is NULL",
                      "content_1.ini, ln 2: \"int_picture = " + reference + "\""});
        // The reason for a refusal is looked up in the full log, where it is indented by a tab,
        // apart from the general warning and quoted line checked above.
        if (!refusal.isEmpty())
            QVERIFY2(fixture->logLines().contains("\t" + refusal), qPrintable(fixture->logLines().join('\n')));
    }

    // A font is given by its bare file name, without "@". The quoted column tells whether the test
    // also expects the ini line to be quoted after the report.
    void fonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("quoted");

        QTest::newRow("font file") << "keys.ttf" << 1 << QString() << false;
        QTest::newRow("other case") << "KEYS.TTF" << 1 << QString() << false;
        QTest::newRow("missing") << "none.ttf" << 0 << "Warning : [W0014] font - Ressource is NULL" << true;
        QTest::newRow("leaves the folder") << "../outside.ttf" << 0 << "Warning : [W0014] font - Ressource is NULL" << true;
        QTest::newRow("absolute") << "<outside>/outside.ttf" << 0 << "Warning : [W0014] font - Ressource is NULL" << true;
        // The file is found, so the message gives its full path instead of the key, and this row
        // asks for no quoted line.
        QTest::newRow("not a font") << "notes.txt" << 0 << "Warning : [W0013] The font \"<depot>/notes.txt\" can't be loaded - "
                                    << false;
        QTest::newRow("past the size cap") << "huge.ttf" << 0 << "Warning : [W0003] font - Value out of range." << true;
    }

    void fonts()
    {
        QFETCH(QString, name);
        QFETCH(int, added);
        QFETCH(QString, report);
        QFETCH(bool, quoted);
        name.replace("<outside>", outsideFolder());
        report.replace("<depot>", depot);
        // Sparse: the size is all that counts.
        QFile huge(depot + "/huge.ttf");
        // 64 * 1024 * 1024 + 1 is 67108865 bytes, one more than 64 MiB, which is enough to be
        // reported as out of range. The file is made for each row, but only one row names it.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(64) * 1024 * 1024 + 1));
        huge.close();

        ReaderPackage package;
        auto settings = open(package, "[ressources]\nfont = " + name.toUtf8() + "\n");
        QVERIFY(settings);
        const int fontsBefore = applicationFontCount();
        // No font problem in the table fails the group; each ends in a warning and an unchanged
        // font count.
        QCOMPARE(readGroups(package, settings.get(), "ressources"), QList<bool>({true}));
        QCOMPARE(applicationFontCount() - fontsBefore, added);
        if (report.isEmpty()) {
            QVERIFY2(fixture->reportLines().isEmpty(), qPrintable(fixture->reportLines().join('\n')));
            return;
        }
        fixture->checkReports({report});
        if (quoted)
            fixture->checkReports({"content_1.ini, ln 2: \"font = " + name + "\""});
    }

    // An oversized picture is an error in all three ways of reaching it, whereas a missing one
    // only costs its key.
    void tooLargePicture_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("reports");

        QTest::newRow("named") << QByteArray("[ressources]\nint_picture = @huge.png\n") << "ressources"
                               << QStringList({"Error : [E0033] int_picture - Out of range.",
                                               "content_1.ini, ln 2: \"int_picture = @huge.png\""});
        QTest::newRow("preloaded") << QByteArray("[ressources]\nautomatic_preload = true, false\n") << "ressources"
                                   << QStringList({"Error : [E0033] <depot>/huge.png - Out of range.",
                                                   "content_1.ini, ln 2: \"automatic_preload = true, false\""});
        QTest::newRow("border side") << QByteArray("[complex_border]\nguid = frame\n"
                                                   "margin_fill = border_top, content_pixmap, @huge.png, repeat_center\n")
                                     << "complex_border"
                                     << QStringList({"Error : [E0033] margin_fill - Out of range.",
                                                     "content_1.ini, ln 3: \"margin_fill = border_top, content_pixmap, "
                                                     "@huge.png, repeat_center\""});
    }

    void tooLargePicture()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QFETCH(QStringList, reports);
        // The preloaded row reports the full path of the picture, which depends on the folder made
        // by init.
        reports.replaceInStrings("<depot>", depot);

        // Only the header is read: the picture is refused before it is decoded.
        QVERIFY(writePicture(depot + "/huge.png", QSize(KNUtils::maximumPictureSide + 1, 1), qRgb(1, 2, 3)));
        ReaderPackage package;
        auto settings = open(package, content);
        QVERIFY(settings);
        // Each row holds a single group, so one false is the whole result.
        QCOMPARE(readGroups(package, settings.get(), kind), QList<bool>({false}));
        fixture->checkReports(reports);
        QVERIFY(!package.bitmapMap.contains("huge.png"));
        // The border's guid was read before the bad side, yet the failed group must not leave a
        // border behind.
        QVERIFY(!package.complexBorder("frame"));
    }

    void complexBorder()
    {
        QVERIFY(writePicture(depot + "/top.png", QSize(5, 2), qRgb(10, 20, 30)));
        ReaderPackage package;
        // Mixed case in "Guid", "Border_Top" and "CONTENT_PIXMAP" checks that keys and values are
        // matched without regard to case. The left side is given twice, first with grass.png and
        // then with wall.bmp.
        auto settings = open(package, "[complex_border]\nGuid = frame\nmargins = 1, 2, 3, 4\nfill_color = 0, 0, 0\n"
                                      "margin_fill = Border_Top, CONTENT_PIXMAP, @top.png, Repeat_Center\n"
                                      "margin_fill = border_left, content_pixmap, @grass.png, repeat_center\n"
                                      "margin_fill = border_right, content_pixmap, @grass.png, repeat_center\n"
                                      "margin_fill = border_bottom, content_pixmap, @wall.bmp, repeat_center\n"
                                      "margin_fill = border_left, content_pixmap, @wall.bmp, repeat_center\n"
                                      "[complex_border]\nguid = tinted\nfill_color = 10, 20, 30, 40\n");
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), "complex_border"), QList<bool>({true, true}));
        QVERIFY2(fixture->reportLines().isEmpty(), qPrintable(fixture->reportLines().join('\n')));

        const KNComplexBorder* frame = package.complexBorder("frame");
        QVERIFY(frame);
        QCOMPARE(frame->guid(), QStringLiteral("frame"));
        QCOMPARE(frame->margins(), QMargins(1, 2, 3, 4));
        // Three colour items give an opaque colour; the fourth item, as in the tinted border
        // below, is the alpha value.
        QCOMPARE(frame->fillColor(), QColor(0, 0, 0, 255));
        // Five margin_fill lines end up as four sides, because the second border_left replaces the
        // first. The keys are the side codes in ascending order.
        QCOMPARE(frame->sides().keys(), QList<int>({1, 2, 3, 4}));
        // The left side expects wall.bmp, the picture of the later of its two lines.
        const struct
        {
            int side;
            const char* file;
        } expected[] = {{KNComplexBorder::SIDE_LEFT, "wall.bmp"},
                        {KNComplexBorder::SIDE_RIGHT, "grass.png"},
                        {KNComplexBorder::SIDE_TOP, "top.png"},
                        {KNComplexBorder::SIDE_BOTTOM, "wall.bmp"}};
        for (const auto& entry : expected) {
            const KNComplexBorderSide* side = frame->side(entry.side);
            QCOMPARE(side->sideCode, entry.side);
            QCOMPARE(side->contentKind, int(KNComplexBorderSide::CONTENT_PIXMAP));
            QCOMPARE(side->repeatMode, int(KNComplexBorderSide::REPEAT_CENTER));
            // Compares pointers, not pixels: a side refers to the very pixmap held by the
            // package's bitmap and has no copy. That bitmap must therefore outlive the border's
            // use of it.
            QCOMPARE(side->picture.value<QPixmap*>(), package.bitmapMap.value(entry.file)->pixmap());
        }

        const KNComplexBorder* tinted = package.complexBorder("tinted");
        QVERIFY(tinted);
        QCOMPARE(tinted->fillColor(), QColor(10, 20, 30, 40));
        // Margins that are not given stay at zero, and a border without any margin_fill is still
        // valid.
        QCOMPARE(tinted->margins(), QMargins());
        QVERIFY(tinted->sides().isEmpty());
    }

    void badBorderSides_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("report");

        // Shared by the three rows in which one of the words is unknown. They are warnings, so the
        // group goes on.
        const QString invalid = "Warning : [W0002] margin_fill - Invalid Argument.";
        // A wrong item count is only a warning for margin_fill, while margins and fill_color treat
        // it as an error that fails the group.
        QTest::newRow("three items") << QByteArray("border_top, content_pixmap, @grass.png")
                                     << "Warning : [W0005] margin_fill - Parameters count mismatch.";
        QTest::newRow("unknown side") << QByteArray("border_middle, content_pixmap, @grass.png, repeat_center") << invalid;
        QTest::newRow("unknown kind") << QByteArray("border_top, content_text, @grass.png, repeat_center") << invalid;
        QTest::newRow("unknown mode") << QByteArray("border_top, content_pixmap, @grass.png, stretch") << invalid;
        QTest::newRow("missing picture") << QByteArray("border_top, content_pixmap, @none.png, repeat_center")
                                         << "Warning : [W0014] margin_fill - Ressource is NULL";
        QTest::newRow("picture outside") << QByteArray("border_top, content_pixmap, @../outside.png, repeat_center")
                                         << "Warning : [W0014] margin_fill - Ressource is NULL";
        // The picture is checked before the mode.
        QTest::newRow("missing picture, unknown mode") << QByteArray("border_top, content_pixmap, @none.png, stretch")
                                                       << "Warning : [W0014] margin_fill - Ressource is NULL";
    }

    void badBorderSides()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, report);

        ReaderPackage package;
        // The bad line is followed by a good one for the left side, which shows that reading goes
        // on with the next key.
        auto settings = open(package, "[complex_border]\nguid = frame\nmargin_fill = " + line
                                          + "\nmargin_fill = border_left, content_pixmap, @grass.png, repeat_center\n");
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), "complex_border"), QList<bool>({true}));
        fixture->checkReports({report, "content_1.ini, ln 3: \"margin_fill = " + QString::fromLatin1(line) + "\""});
        // One coded line only: each check ends the key.
        QCOMPARE(fixture->reportLines().filter(QRegularExpression("\\[[EW]0")).size(), 1);
        const KNComplexBorder* frame = package.complexBorder("frame");
        QVERIFY(frame);
        // The left side alone is left, so the bad line has added no half-filled side.
        QCOMPARE(frame->sides().keys(), QList<int>({KNComplexBorder::SIDE_LEFT}));
    }

    void brokenBorders_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<bool>>("results");
        QTest::addColumn<QStringList>("reports");

        QTest::newRow("guid used twice")
            << QByteArray("[complex_border]\nguid = frame\nmargins = 1, 1, 1, 1\n"
                          "[complex_border]\nguid = frame\nmargins = 2, 2, 2, 2\n")
            << QList<bool>({true, false})
            << QStringList({"Error : [E0031] guid - Duplicate GUID.", "content_1.ini, ln 5: \"guid = frame\""});
        // There is no guid line to point at, so no quoted line is expected.
        QTest::newRow("no guid") << QByteArray("[complex_border]\nmargins = 1, 1, 1, 1\n") << QList<bool>({false})
                                 << QStringList({"Error : [E0032] GUID - GUID is empty."});
        QTest::newRow("invalid guid")
            << QByteArray("[complex_border]\nguid = bad frame\n") << QList<bool>({false})
            << QStringList({"Error : Invalid GUID \"bad frame\" - can contains ONLY letter, numbers or special "
                            "characters : '-', '_' or '.'.",
                            "content_1.ini, ln 2: \"guid = bad frame\""});
        QTest::newRow("three margins")
            << QByteArray("[complex_border]\nguid = frame\nmargins = 1, 2, 3\n") << QList<bool>({false})
            << QStringList({"Error : [E0030] margins - Parameters count mismatch.", "content_1.ini, ln 3: \"margins = 1, 2, 3\""});
        // A single negative item is enough to fail the group; the other three margins are valid.
        QTest::newRow("negative margin")
            << QByteArray("[complex_border]\nguid = frame\nmargins = 1, -2, 3, 4\n") << QList<bool>({false})
            << QStringList({"Error : [E0033] margins - Out of range.", "content_1.ini, ln 3: \"margins = 1, -2, 3, 4\""});
        QTest::newRow("huge margin")
            << QByteArray("[complex_border]\nguid = frame\nmargins = 1, 2, 3, 999999\n") << QList<bool>({false})
            << QStringList({"Error : [E0033] margins - Out of range."});
        QTest::newRow("two colour items")
            << QByteArray("[complex_border]\nguid = frame\nfill_color = 1, 2\n") << QList<bool>({false})
            << QStringList({"Error : [E0030] fill_color - Parameters count mismatch.",
                            "content_1.ini, ln 3: \"fill_color = 1, 2\""});
    }

    void brokenBorders()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<bool>, results);
        QFETCH(QStringList, reports);

        ReaderPackage package;
        auto settings = open(package, content);
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), "complex_border"), results);
        fixture->checkReports(reports);
        // A failed group leaves the first record of its guid alone.
        const KNComplexBorder* frame = package.complexBorder("frame");
        // Only the duplicate row starts with a successful group, so only there may the border
        // exist. Its margins must still be 1, not the 2 of the rejected second group.
        QCOMPARE(frame != nullptr, results.first());
        if (frame)
            QCOMPARE(frame->margins(), QMargins(1, 1, 1, 1));
    }

    void wholePackageLoad()
    {
        // This test calls neither open nor readGroups: the ini files lie in the package folder
        // itself, and loadFromDirectory finds and reads them.
        QVERIFY(VelmoraTestEnvironment::writeFile(depot + "/description.ini", "[package]\nguid = res_game\n"));
        QVERIFY(VelmoraTestEnvironment::writeFile(
            depot + "/content_1.ini",
            "[ressources]\nautomatic_preload = true, true\nint_picture = @pictures/deep.png\nfont = keys.ttf\n"
            "[complex_border]\nguid = frame\nmargins = 2, 2, 2, 2\nfill_color = 255, 255, 255\n"
            "margin_fill = border_top, content_pixmap, @grass.png, repeat_center\n"
            "margin_fill = border_bottom, content_pixmap, @pictures/deep.png, repeat_center\n"
            // Read after the resources: the bitmap group finds the preloaded picture.
            "[bitmap]\nguid = lawn\nfilename = grass.png\n"));
        // Needed because the load below registers the fonts itself.
        const int fontsBefore = applicationFontCount();

        ReaderPackage package;
        QVERIFY2(package.loadFromDirectory(depot, 0, nullptr), qPrintable(fixture->logLines().join('\n')));
        const QStringList files = fileBitmaps(package);
        // Checks for presence instead of an exact list, since a preloaded file may also be named
        // by a key, as deep.png and grass.png are by others here.
        for (const QString& name : {"grass.png", "wall.bmp", "pictures/deep.png"})
            QVERIFY2(files.contains(name), qPrintable(files.join(',')));
        QVERIFY(!files.contains("grass.v2.png"));
        QVERIFY(package.bitmapMap.contains("lawn"));
        // Only growth is checked: keys.ttf is reached both by the preload and by the font key, so
        // an exact number would depend on how the two are combined.
        QVERIFY(applicationFontCount() > fontsBefore);

        const KNComplexBorder* frame = package.complexBorder("frame");
        QVERIFY(frame);
        QCOMPARE(frame->fillColor(), QColor(Qt::white));
        QCOMPARE(frame->margins(), QMargins(2, 2, 2, 2));
        QCOMPARE(frame->sides().keys(), QList<int>({KNComplexBorder::SIDE_TOP, KNComplexBorder::SIDE_BOTTOM}));
        // The side uses the same pixmap that the preload put into the map, so the file isn't held
        // a second time for the border.
        QCOMPARE(frame->side(KNComplexBorder::SIDE_TOP)->picture.value<QPixmap*>(),
                 package.bitmapMap.value("grass.png")->pixmap());
        // 2 by 2 is the size init gave pictures/deep.png, which shows that the side got the
        // picture from the sub-folder.
        QCOMPARE(frame->side(KNComplexBorder::SIDE_BOTTOM)->picture.value<QPixmap*>()->size(), QSize(2, 2));

        // A failing border group ends the load and leaves the package empty.
        QVERIFY(VelmoraTestEnvironment::writeFile(depot + "/content_2.ini", "[complex_border]\nmargins = 1, 2, 3, 4\n"));
        // The same package object is loaded again. content_1.ini is unchanged and still good, so
        // the failure comes from the added content_2.ini.
        QVERIFY(!package.loadFromDirectory(depot, 0, nullptr));
        // The frame border came from the good file, yet it must be gone too: a failed load keeps
        // neither the earlier content nor the part read before the error.
        QVERIFY(!package.complexBorder("frame"));
        QVERIFY(fileBitmaps(package).isEmpty());
        const QStringList lines = fixture->logLines();
        QVERIFY2(lines.contains("In block [Complex border] -  location : content_2.ini, ln : 1"), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("\tError : [E0032] GUID - GUID is empty."));
    }
};

// Supplies a main with an application object, which pixmaps and the font database need. The moc
// include after it is required because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestResourceReaders)
#include "tst_resourcereaders.moc"
