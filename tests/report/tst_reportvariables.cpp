/*
 * Checks the values that percent and hash tokens give for compositions, tiles, editors, item
 * lists, report pages and blocs. Each test puts the object it needs into the current package of a
 * fresh project and then asks for a token by one of two routes. KNValueResolver gives a list or a
 * string, while percentVariable() gives a single variant. Several rows fix what an unknown name
 * yields, which may be an empty string, an empty list or "0" depending on the token.
 */
#include "../render/definitionline.h"
#include "knitemlist.h"
#include "knrenderedboardbuilder.h"
#include "knreportlayout.h"
#include "knreportsection.h"
#include "knreportsectionbloc.h"
#include "knreporttemplate.h"
#include "kntilepackagecomposition.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"
#include "knvalueresolver.h"
#include "reportproject.h"

#include <QtTest>

using namespace BoardFixture;

namespace {

// Looked up at each call instead of being stored, because the report controller can be detached
// and attached again during a test.
KNTilePackageReportEditor* controller()
{
    return currentPackage()->reportEditor();
}

// Returns the whole list, so that a result of no strings can be told from a result of one empty
// string.
QStringList resolved(const QString& token)
{
    return KNValueResolver(currentPackage()).resolveValue(token, QVariant());
}

// Adds an editor that is given no type; its guid is the name by which tokens refer to it.
KNTilePackageEditorContentEditor* addEditor(const QString& guid, const QString& value)
{
    auto* editor = new KNTilePackageEditorContentEditor(controller());
    editor->setGuid(guid);
    editor->setValue(value);
    controller()->addContentEditor(editor);
    return editor;
}

} // namespace

class TestReportVariables : public QObject
{
    Q_OBJECT

    std::optional<ReportProject> project;

private Q_SLOTS:
    void init()
    {
        project.emplace(QSize(6, 6));
        // A failed check in init() makes Qt Test skip the test function, so no test runs on a
        // project without its board.
        QVERIFY(project->boardReady);
    }

    void cleanup() { project.reset(); }

    // Layer 2 of "pieces" draws a 100 x 50 picture; its rect line (a crop) is not what :rect reads.
    void compositionLayersTellWhereTheyDrew_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("final rect") << "%composition[pieces[2]]:final_rect" << QStringList{"0", "0", "100", "50"};
        // A field after the dot picks one number from x, y, width and height; without it all four
        // come back as strings.
        QTest::newRow("final rect width") << "%composition[pieces[2]]:final_rect.width" << QStringList{"100"};
        QTest::newRow("rect") << "%composition[pieces[2]]:rect" << QStringList{"0", "0", "0", "0"};
        // A missing layer gives one empty string, unlike missing tile data, which gives an empty
        // list.
        QTest::newRow("no such layer") << "%composition[pieces[9]]:rect" << QStringList{""};
        QTest::newRow("this") << "%composition[%this]:rect" << QStringList{""};
    }

    void compositionLayersTellWhereTheyDrew()
    {
        QFETCH(QString, token);
        QFETCH(QStringList, expected);
        QImage red(100, 50, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // Naming the map through PackageUnderTest yields a pointer to a member of KNTilePackage,
        // which can be applied to the current package whatever its actual class is. The
        // composition map below is reached the same way.
        QMap<QString, KNTilePackageBitmap*> KNTilePackage::*bitmaps = &PackageUnderTest::bitmapMap;
        (currentPackage()->*bitmaps).insert("red", packageBitmap(red));
        auto* composition = new KNTilePackageComposition(currentPackage());
        composition->setName("pieces");
        for (const QString& text : {"size, 100, 50", "layer, 2, complex_bitmap, red", "layer, 2, rect, 0, 0, 100, 50"})
            QVERIFY2(composition->parseLine(line(text)), qPrintable(text));
        QMap<QString, KNTilePackageComposition*> KNTilePackage::*compositions = &PackageUnderTest::compositionMap;
        (currentPackage()->*compositions).insert(composition->guid(), composition);
        QPixmap target;
        // Rendering comes before the token is resolved so that final_rect has a drawing to report.
        // The target pixmap itself is not examined.
        composition->render(&target);
        QCOMPARE(resolved(token), expected);
    }

    void tilesGiveTheirDataAndPicture()
    {
        KNTilePackageTile* tile = addTile({"x", KNTilePackageTile::VALIDATION_NONE, QSize(2, 1)});
        tile->setData("price", QStringList{"3", "5"});
        QCOMPARE(resolved("%tile[x]:data[price]"), (QStringList{"3", "5"}));
        QCOMPARE(resolved("%tile[x]:data[other]"), QStringList());
        // The tile covers 2 x 1 cells and its picture is 40 x 20, so a cell counts for 20 pixels
        // each way.
        QCOMPARE(resolved("%tile[x]:bitmap.width"), QStringList{"40"});
        // A picture cannot be returned as text, so the token gives a bitmap name instead. The
        // lookup below, made after the token was resolved, finds the picture of tile "x" under
        // that name.
        QCOMPARE(resolved("%tile[x]:bitmap"), QStringList{"{VLM}selected_tile_bitmap"});
        const KNTilePackageBitmap* selected = currentPackage()->resolveBitmap("{VLM}selected_tile_bitmap", false, nullptr);
        QCOMPARE(selected->pixmap()->size(), QSize(40, 20));
    }

    void editorVariables_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare name") << "1250" << "%price" << "1250";
        QTest::newRow("units") << "1250" << "%editor[price]:digit[0]" << "0";
        // Digits are counted from the right, starting at 0: in 1250, digit 0 is 0, digit 2 is 2
        // and digit 3 is 1. Index 4 is past the value and gives an empty string, not 0.
        QTest::newRow("hundreds") << "1250" << "%editor[price]:digit[2]" << "2";
        QTest::newRow("past the value") << "1250" << "%editor[price]:digit[4]" << "";
        // The field may also stand before the editor's name, and both spellings must agree.
        QTest::newRow("field first") << "1250" << "%digit[3]:price" << "1";
        QTest::newRow("bool") << "1250" << "%editor[price]:bool" << "1";
        // A value made only of blanks counts as false, and !bool turns that into 1.
        QTest::newRow("bool of blanks") << "  " << "%editor[price]:bool" << "0";
        QTest::newRow("not bool of blanks") << "  " << "%editor[price]:!bool" << "1";
        QTest::newRow("index of a text editor") << "1250" << "%editor[price]:index" << "";
        QTest::newRow("unknown editor") << "1250" << "%editor[cost]:value" << "";
    }

    void editorVariables()
    {
        QFETCH(QString, value);
        QFETCH(QString, token);
        QFETCH(QString, expected);
        addEditor("price", value);
        QCOMPARE(currentPackage()->percentVariable(token).toString(), expected);
    }

    void itemListCellBeingDrawn()
    {
        KNTilePackageTile* wall = addTile({"wall"});
        KNItemListLayoutState* state = controller()->renderedBoardBuilder()->itemList()->layoutState();
        // With no tile in the layout state there is no current cell, so even the count is empty
        // rather than 0.
        QCOMPARE(currentPackage()->percentVariable("%item_list[%current]:item.count").toString(), QString());
        state->setTile(wall);
        state->setCount(3);
        QCOMPARE(currentPackage()->percentVariable("%item_list[%current]:item.count").toString(), QStringLiteral("3"));
        QCOMPARE(currentPackage()->percentVariable("%item_list[%current]:item.guid").toString(), QStringLiteral("wall"));
        // Any letter case is kept as written, and only "%current" itself names the cell.
        QCOMPARE(currentPackage()->percentVariable("%item_list[%CURRENT]:item.guid").toString(), QString());
        QCOMPARE(currentPackage()->percentVariable("%item_list[other]:item.count").toString(), QString());
    }

    // Without a layout a report page is 210 x 297 mm at 200 dpi.
    void pageSize_data()
    {
        QTest::addColumn<bool>("layout");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("expected");
        QTest::newRow("width at 300 dpi") << true << "%report:width" << "2480";
        QTest::newRow("report alone") << true << "%report" << "";
        QTest::newRow("constant") << true << "#report_height" << "3507";
        // 210 / 25.4 * 200 is 1653.5 and 297 / 25.4 * 200 is 2338.6; the pixels are cut down to
        // 1653 and 2338, not rounded. At 300 dpi the same sum gives 2480 and 3507.
        QTest::newRow("default width") << false << "%report:width" << "1653";
        QTest::newRow("default height constant") << false << "#report_height" << "2338";
    }

    void pageSize()
    {
        QFETCH(bool, layout);
        QFETCH(QString, token);
        QFETCH(QString, expected);
        if (layout) {
            // Only the resolution is set, so the page keeps its 210 x 297 mm and the rows differ
            // by dpi alone.
            auto* a4 = new KNReportLayout;
            a4->setGuid("a4");
            a4->setPageDpi(300);
            QVERIFY(controller()->addLayout(a4));
        }
        QCOMPARE(KNValueResolver(currentPackage()).resolveString(token, QVariant()), expected);
    }

    void blocWidths()
    {
        auto* section = new KNReportSection;
        controller()->report()->addSection(section);
        auto* title = new KNReportSectionBloc;
        title->setGuid("title");
        title->setProperty("content", QStringList{"A title of some length"});
        section->addBloc(title);
        addEditor("price", "1250");
        const QString width = currentPackage()->percentVariable("%report_bloc[title]:suggested_width").toString();
        // The exact width depends on the font in use, so the test asks only for a plausible
        // minimum and then compares the other spelling against the same string.
        QVERIFY2(width.toInt() > 20, qPrintable(width));
        QCOMPARE(currentPackage()->percentVariable("%suggested_bloc_width:title").toString(), width);
        // Field names are case sensitive: in capitals the field is unknown and gives an empty
        // string.
        QCOMPARE(currentPackage()->percentVariable("%report_bloc[title]:SUGGESTED_WIDTH").toString(), QString());
        // A missing bloc gives "0" in this spelling, so the result can still be used as a number.
        QCOMPARE(currentPackage()->percentVariable("%suggested_bloc_width:missing").toString(), QStringLiteral("0"));
        QVERIFY(currentPackage()->percentVariable("%suggested_width:price").toString().toInt() > 0);
    }

    void unknownNamesGiveNothing()
    {
        QCOMPARE(currentPackage()->percentVariable("%nothing_known").toString(), QString());
        detachReportController();
        // The fallback depends on the controller: with one attached an unknown name is empty,
        // without one it is "0".
        QCOMPARE(currentPackage()->percentVariable("%nothing_known").toString(), QStringLiteral("0"));
        // Restores the state that init() set up, so that cleanup() takes down the project with its
        // controller attached.
        attachReportController();
    }
};

QTEST_MAIN(TestReportVariables)
#include "tst_reportvariables.moc"
