/*
 * Checks how the sections for text fragments, the item list and the mini board turn into settings
 * that the report controller and its board builder hand out. A test may first put bitmaps or tiles
 * straight into the package maps, because entries refer to them by guid. It then loads one short
 * text and compares the resulting values. The problem tests are table-driven: a row gives an
 * entry, whether the load should still succeed, and the code that must be reported. This separates
 * entries that are skipped with a warning from those that end the reading.
 */
#include "readerfixture.h"

#include "knboardminiature.h"
#include "knimagefragment.h"
#include "knitemlist.h"
#include "knrenderedboardbuilder.h"
#include "knreportrichtext.h"
#include "kntileitemlistsettings.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagetile.h"

#include <QPixmap>

namespace {

// Gives the tests a package with a report controller, short ways to the settings objects behind
// it, and helpers that fill the bitmap and tile maps without reading any section.
class ReportPackage : public ReaderPackage
{
public:
    ReportPackage() { reportEditorObject = new KNTilePackageReportEditor(this); }
    KNTilePackageReportEditor* report() const { return reportEditor(); }
    // The item list belongs to the board builder of the controller, so it can be read before a
    // load as well as after it; numberedFontIsNotRead() relies on that.
    KNItemList* itemList() const { return reportEditor()->renderedBoardBuilder()->itemList(); }
    KNBoardMiniatureSettings* miniature() const { return reportEditor()->renderedBoardBuilder()->miniature()->settings(); }

    // A picture the entries can name.
    void addBitmap(const QString& guid, const QSize& size)
    {
        auto* bitmap = new KNTilePackageBitmap;
        auto* picture = new QPixmap(size);
        // A QPixmap made from a size alone has undefined contents, so it is filled before use.
        picture->fill(Qt::red);
        bitmap->setPixmap(picture);
        bitmap->setGuid(guid);
        // The map key must equal the guid set on the bitmap, since entries name the picture by
        // this guid.
        bitmapMap.insert(guid, bitmap);
    }

    // A tile of that footprint, reportable or not.
    void addTile(const QString& guid, const QSize& cells, bool reportable)
    {
        auto* tile = new KNTilePackageTile(this);
        tile->setParent(this);
        tile->setGuid(guid);
        // The footprint needs one code per cell: a tile of 3 by 2 gets a list of six "1" codes.
        tile->setFootprintFromCodes(cells, QStringList(cells.width() * cells.height(), QStringLiteral("1")));
        // This flag decides whether the tile counts when the "auto" tile ratio is worked out.
        tile->itemListSettings()->setReportable(reportable);
        tileMap.insert(guid, tile);
    }
};

} // namespace

// Each test works on its own package and a new fixture, so neither settings nor reports carry over
// between tests or data rows.
class TestDisplayReaders : public QObject
{
    Q_OBJECT

    ReaderFixture* fixture = nullptr;

    bool load(ReportPackage& package, const QByteArray& content)
    {
        // A text that can't be opened and a section that fails to load both give false; the tests
        // tell such cases apart by the reported code.
        auto settings = fixture->open(package, content);
        return settings && package.loadEditorSection(settings.get());
    }

    QString reportText() const { return fixture->reportLines().join('\n'); }

private Q_SLOTS:
    void init() { fixture = new ReaderFixture; }
    void cleanup()
    {
        delete fixture;
        fixture = nullptr;
    }

    void textEditorFragmentsAreRegisteredAndListedOnce()
    {
        ReportPackage package;
        package.addBitmap("pic", QSize(40, 30));
        package.addBitmap("dot", QSize(8, 8));
        // "pic" is listed in both sections with other values, while "dot" appears once. Repeating
        // a fragment must not make the load fail.
        QVERIFY(load(package, "[text_editor]\n"
                              "image_fragment = pic, Picture, -1, 20, true, false\n"
                              "bullet = dot, Dot, 12, 12, 25\n"
                              "[text_editor]\n"
                              "image_fragment = pic, Again, 10, 10, false, true\n"));
        KNTilePackageReportEditor* report = package.report();
        // Three entries were read, but the repeated "pic" counts once, which leaves one picture
        // and one bullet.
        QCOMPARE(report->textEditorFragments(0xff).size(), 2);
        const KNImageFragment* picture = report->imageFragment("pic");
        QCOMPARE(picture->kind(), int(KNImageFragment::KIND_PICTURE));
        // The first entry wins: the name stays Picture, not Again, and the flags below are also
        // those of the first entry.
        QCOMPARE(picture->name(), QStringLiteral("Picture"));
        // The last two values of an image fragment are its flags, here true for editable and false
        // for the second picture list.
        QVERIFY(picture->isEditable());
        QVERIFY(!picture->isSecondPictureList());
        // The fragment keeps the bitmap at its own size of 40 by 30; the -1 and 20 from the entry
        // matter only when the tag is written.
        QCOMPARE(picture->pixmap().size(), QSize(40, 30));
        // Width -1 is the picture's own: only the height is written.
        QCOMPARE(imageFragmentTag(picture, QSize(-1, -1)), QStringLiteral("<img src=\"pic\" height=20>"));
        const KNImageFragment* bullet = report->imageFragment("dot");
        QCOMPARE(bullet->kind(), int(KNImageFragment::KIND_BULLET));
        // A bullet has five values and the last is its indent, where an image fragment has two
        // flags and so six values in total.
        QCOMPARE(bullet->bulletIndent(), 25);
        // Passing -1 for both sides makes the tag use the size from the entry. It gives 12 by 12,
        // although the bitmap itself is 8 by 8.
        QCOMPARE(imageFragmentTag(bullet, QSize(-1, -1)), QStringLiteral("<img src=\"dot\" width=12 height=12>"));
    }

    void textEditorProblems_data()
    {
        QTest::addColumn<QByteArray>("entry");
        // States the expected result of load(): false where the entry ends the reading, true where
        // it is only reported.
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("code");
        QTest::newRow("bullet of four values") << QByteArray("bullet = dot, Dot, 12, 12\n") << false << "[E0030]";
        QTest::newRow("fragment of five values") << QByteArray("image_fragment = pic, P, 1, 1, true\n") << false << "[E0030]";
        // A width of 0 is refused, although -1 is valid and stands for the picture's own width.
        QTest::newRow("width 0") << QByteArray("image_fragment = pic, P, 0, 1, true, true\n") << false << "[E0033]";
        QTest::newRow("height 10000") << QByteArray("bullet = dot, D, 1, 10000, 5\n") << false << "[E0033]";
        QTest::newRow("unknown picture") << QByteArray("bullet = nothing, D, 1, 1, 5\n") << false << "[E0037]";
        // A flag that can't be read is the mild case in this table: it is reported as a warning
        // and the load still succeeds.
        QTest::newRow("flag neither true nor false")
            << QByteArray("image_fragment = pic, P, 1, 1, yes, false\n") << true << "[W0002]";
    }

    void textEditorProblems()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, read);
        QFETCH(QString, code);
        // Both known pictures are added for each row, so a missing picture can be the cause only
        // in the row that names "nothing".
        ReportPackage package;
        package.addBitmap("pic", QSize(4, 4));
        package.addBitmap("dot", QSize(4, 4));
        QCOMPARE(load(package, "[text_editor]\n" + entry), read);
        QVERIFY2(reportText().contains(code), qPrintable(reportText()));
    }

    void itemListConfiguration()
    {
        ReportPackage package;
        // Sets many keys at once, each to a value that can be recognised in its getter. Mixed case
        // in Adjusted_Grid and Composition shows that these words are matched without regard to
        // case.
        QVERIFY(load(package, "[item_list]\n"
                              "items_sort_by = predefined_value\n"
                              "items_placement = Adjusted_Grid\n"
                              "item_count_per_line = 3\n"
                              "miniature_width = 120\n"
                              "text_spacing = 8\n"
                              "item_max_height = 90\n"
                              "item_rendering = Composition, *first, *second\n"
                              "item_display = image_only\n"
                              "bitmap_rendering = true, rendered_list\n"
                              "back_color = 10, 20, 30\n"
                              "margins = 1, 2, 3, 4\n"
                              "layout_spacing = 6, 7\n"
                              "size = 300, 200\n"
                              "Font = \"<p style='color:#ff0000;'>\"\n"
                              "tile_ratio = 4\n"));
        const KNItemListOptions* options = package.itemList()->options();
        const KNItemListCaption* caption = package.itemList()->caption();
        QCOMPARE(options->sortMode(), int(KNItemListOptions::SORT_PREDEFINED_VALUE));
        QCOMPARE(options->placement(), int(KNItemListOptions::PLACEMENT_ADJUSTED_GRID));
        QCOMPARE(options->perRow(), 3);
        QCOMPARE(caption->cellWidth(), 120);
        QCOMPARE(caption->textSpacing(), 8);
        QCOMPARE(caption->itemMaximumHeight(), 90);
        // The first value, Composition, only names the kind of rendering. The names after it are
        // kept in order, with their asterisks.
        QCOMPARE(caption->compositions(), (QStringList{"*first", "*second"}));
        QCOMPARE(caption->display(), 1);
        // The guid is the second value; the first switches the bitmap rendering on.
        QCOMPARE(options->bitmapGuid(), QStringLiteral("rendered_list"));
        QCOMPARE(options->background(), QColor(10, 20, 30, 255));
        // QMargins takes left, top, right and bottom, so the four values are stored in the order
        // they are written.
        QCOMPARE(options->margins(), QMargins(1, 2, 3, 4));
        QCOMPARE(options->spacing(), QSize(6, 7));
        QCOMPARE(options->size(), QSize(300, 200));
        // The quotes around the value in the text are not part of the stored prefix, while the
        // single quotes inside it stay.
        QCOMPARE(caption->prefix(), QStringLiteral("<p style='color:#ff0000;'>"));
        QCOMPARE(caption->tileRatio(), 4);
    }

    // Numbered "font" keys belong to other sections; the caption keeps its style.
    void numberedFontIsNotRead()
    {
        ReportPackage package;
        // Taken before the load, so the test compares with the actual starting style and doesn't
        // need to know what it is.
        const QString before = package.itemList()->caption()->prefix();
        QVERIFY(load(package, "[item_list]\nfont = <p>\n"));
        QCOMPARE(package.itemList()->caption()->prefix(), before);
    }

    void tileRatioAutoTakesTheLargestReportableSide()
    {
        ReportPackage package;
        package.addTile("wide", QSize(3, 2), true);
        package.addTile("small", QSize(1, 2), true);
        package.addTile("hidden", QSize(5, 5), false);
        QVERIFY(load(package, "[item_list]\ntile_ratio = auto\n"));
        // "wide" offers 3 and "small" 2, so the result is 3. Had the "hidden" tile of 5 by 5 been
        // counted, it would be 5.
        QCOMPARE(package.itemList()->caption()->tileRatio(), 3);
    }

    void itemListProblems_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("code");
        QTest::newRow("per line 1000") << QByteArray("item_count_per_line = 1000\n") << true << "[W0003]";
        QTest::newRow("back colour of five") << QByteArray("back_color = 1, 2, 3, 4, 5\n") << false << "[E0030]";
        // A wrong number of margins is skipped with a warning, while the same mistake in a colour,
        // in the row above, ends the load.
        QTest::newRow("margins of three") << QByteArray("margins = 1, 2, 3\n") << true << "[W0005]";
        QTest::newRow("unknown sort") << QByteArray("items_sort_by = Size\n") << false << "[E0035]";
        QTest::newRow("unknown placement") << QByteArray("items_placement = rows\n") << false << "[E0035]";
        QTest::newRow("rendering of one") << QByteArray("item_rendering = composition\n") << false << "[E0030]";
        QTest::newRow("rendering not composition") << QByteArray("item_rendering = bitmap, *a\n") << false << "[E0035]";
        QTest::newRow("unknown display") << QByteArray("item_display = all\n") << false << "[E0035]";
        // With "true" a guid must follow. Its absence is reported as a bad value, whereas three
        // values are reported as a wrong count.
        QTest::newRow("bitmap true alone") << QByteArray("bitmap_rendering = true\n") << false << "[E0035]";
        QTest::newRow("bitmap of three") << QByteArray("bitmap_rendering = true, a, b\n") << false << "[E0030]";
        QTest::newRow("spacing of one") << QByteArray("layout_spacing = 4\n") << false << "[E0030]";
        // The code here is that of a warning, yet the load must fail, so the code alone doesn't
        // tell whether reading went on.
        QTest::newRow("size 0") << QByteArray("size = 0, 10\n") << false << "[W0003]";
        QTest::newRow("unknown border") << QByteArray("border = none_such\n") << false << "[E0037]";
    }

    void itemListProblems()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, read);
        QFETCH(QString, code);
        ReportPackage package;
        QCOMPARE(load(package, "[item_list]\n" + entry), read);
        QVERIFY2(reportText().contains(code), qPrintable(reportText()));
        // A skipped key keeps the value it had.
        QCOMPARE(package.itemList()->options()->perRow(), 2);
        // Empty margins and two items per line are the starting values. They are checked in every
        // row, which shows that neither the refused 1000 nor the three margins were partly stored.
        QCOMPARE(package.itemList()->options()->margins(), QMargins());
    }

    void miniBoard()
    {
        ReportPackage package;
        QVERIFY(load(package, "[mini_board]\nborder = 3\nratio = 8\nfont = \"<p style='color:#000000;'>\"\ncolor = 1, 2, 3\n"));
        const KNBoardMiniatureSettings* settings = package.miniature();
        // The names differ between text and settings: "border" arrives as the offset and "ratio"
        // as the scale.
        QCOMPARE(settings->offset(), 3);
        QCOMPARE(settings->scale(), 8);
        QCOMPARE(settings->labelPrefix(), QStringLiteral("<p style='color:#000000;'>"));
        QCOMPARE(settings->colour(), QColor(1, 2, 3, 255));
    }

    void miniBoardProblems_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("code");
        // A ratio of 100 and a border of 1000 lie outside the accepted range; they are reported
        // and skipped, so the load still succeeds.
        QTest::newRow("ratio 100") << QByteArray("ratio = 100\n") << true << "[W0003]";
        QTest::newRow("border 1000") << QByteArray("border = 1000\n") << true << "[W0003]";
        QTest::newRow("colour of two") << QByteArray("color = 1, 2\n") << false << "[E0030]";
    }

    void miniBoardProblems()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, read);
        QFETCH(QString, code);
        ReportPackage package;
        QCOMPARE(load(package, "[mini_board]\n" + entry), read);
        QVERIFY2(reportText().contains(code), qPrintable(reportText()));
        // A scale of 5 and an offset of 1 are the starting values, and they must survive each row,
        // including the one where the colour ends the load.
        QCOMPARE(package.miniature()->scale(), 5);
        QCOMPARE(package.miniature()->offset(), 1);
    }
};

// Supplies main() with the GUI application that QPixmap depends on. The moc output has to come
// after the class, as it refers to the full definition.
QTEST_MAIN(TestDisplayReaders)
#include "tst_displayreaders.moc"
