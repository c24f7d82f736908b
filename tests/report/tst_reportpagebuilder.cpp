/*
 * Builds report pages from templates put together in code and checks which sections and blocs
 * show, where they stand and what is painted. The helpers fill the template of the current
 * package's report editor, then build() has the editor turn it into pages. Sections and their
 * blocs are copied into the report during a build, so a test finds the copies by name afterwards;
 * a floating bloc goes straight into the report and is checked through its own pointer. Everything
 * a test needs must be added before build(), and it all hangs on the project that init() creates
 * anew.
 */
#include "knitemlist.h"
#include "knmessagemanager.h"
#include "knrenderedboardbuilder.h"
#include "knreportinstance.h"
#include "knutils.h"
#include "knreportlayout.h"
#include "knreportpageitem.h"
#include "knreportsection.h"
#include "knreportsectionbloc.h"
#include "knreporttemplate.h"
#include "kntemplatemodel.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"
#include "reportproject.h"

#include <QtTest>

using namespace BoardFixture;

namespace {

using Properties = QList<QPair<QString, QVariant>>;

// Looked up through the current package on each call, so it follows the project of the running
// test and needs one to exist.
KNTilePackageReportEditor* controller()
{
    return currentPackage()->reportEditor();
}

// Makes a text bloc whose guid, name and content are the same word, so that it can be found again
// after a build. The given properties are set last and so replace the defaults: passing content
// "red" overrides the name as content.
KNReportSectionBloc* newBloc(const QString& name, const Properties& properties)
{
    auto* bloc = new KNReportSectionBloc;
    bloc->setGuid(name);
    bloc->setType(KNReportSectionBloc::BLOC_TEXT);
    bloc->setProperty("name", name);
    bloc->setProperty("content", QStringList{name});
    for (const auto& [key, value] : properties)
        bloc->setProperty(key, value);
    return bloc;
}

// A template section; its copy in the report carries the same name.
KNReportSection* addSection(const QString& name, const Properties& properties)
{
    auto* section = new KNReportSection;
    section->setProperty("name", name);
    for (const auto& [key, value] : properties)
        section->setProperty(key, value);
    // The new section becomes the current one, which is where addSectionBloc() puts its blocs
    // until the next section is added.
    controller()->reportTemplate()->setCurrentSection(section);
    return section;
}

// Needs a section added before it. The pointer returned is the template's bloc: type or page may
// still be changed through it before build(), but the results of the build are on the copy that
// builtBloc() finds.
KNReportSectionBloc* addSectionBloc(const QString& name, const Properties& properties)
{
    KNReportSectionBloc* bloc = newBloc(name, properties);
    controller()->reportTemplate()->addBlocToCurrentSection(bloc);
    return bloc;
}

// Puts a floating bloc directly into the report, without a section. The build works on this very
// object, so its offset and visibility can be read from the returned pointer.
KNReportSectionBloc* addReportBloc(const QString& name, const Properties& properties)
{
    KNReportSectionBloc* bloc = newBloc(name, properties);
    bloc->setFloating(true);
    controller()->report()->addBloc(bloc);
    return bloc;
}

// The guid is what display_control and offset_from_editor refer to. It is set, like the type and
// visibility, before the editor is handed to the controller.
KNTilePackageEditorContentEditor* addEditor(const QString& guid, int internalType = 0, bool visible = true)
{
    auto* editor = new KNTilePackageEditorContentEditor(controller());
    editor->setGuid(guid);
    editor->setInternalType(internalType);
    editor->setVisible(visible);
    controller()->addContentEditor(editor);
    return editor;
}

// Sections and blocs name a model by this guid in their report_model property.
KNTemplateModel* addModel(const QString& guid)
{
    auto* model = new KNTemplateModel;
    model->setGuid(guid);
    controller()->addTemplateModel(model);
    return model;
}

// The report's copy of a section, found by name.
KNReportSection* shownSection(const QString& name)
{
    // The first match wins, so a test has to give its sections different names. Null means that
    // the build made no such section.
    for (KNReportSection* section : controller()->report()->sections()) {
        if (section->property("name").toString() == name)
            return section;
    }
    return nullptr;
}

KNReportSectionBloc* builtBloc(const QString& name)
{
    // Floating blocs and blocs within sections are kept in two lists, which are joined here so
    // that a test need not know where its bloc ended up.
    const QList<KNReportSectionBloc*> blocs = controller()->report()->blocs() + controller()->report()->sectionBlocs();
    for (KNReportSectionBloc* bloc : blocs) {
        if (bloc->property("name").toString() == name)
            return bloc;
    }
    return nullptr;
}

// Registers a plain coloured picture under a guid, which an image bloc then names as its content.
// The flat colour lets a test recognise the picture by its pixels.
KNTilePackageBitmap* addPicture(const QString& guid, const QColor& colour, const QSize& size)
{
    auto* bitmap = new KNTilePackageBitmap;
    QPixmap* picture = new QPixmap(size);
    picture->fill(colour);
    bitmap->setPixmap(picture);
    // Naming the map through PackageUnderTest still yields a pointer to a member of KNTilePackage.
    // It can therefore be applied to the current package, which need not be a PackageUnderTest
    // itself.
    QMap<QString, KNTilePackageBitmap*> KNTilePackage::*bitmaps = &PackageUnderTest::bitmapMap;
    (currentPackage()->*bitmaps).insert(guid, bitmap);
    return bitmap;
}

} // namespace

class TestReportPageBuilder : public QObject
{
    Q_OBJECT

    std::optional<ReportProject> project;

    // A null instance builds without naming a page instance. Both flags default to off, so a test
    // turns on just what it examines.
    void build(bool watermarks = false, bool notify = false, KNReportInstance* instance = nullptr)
    {
        controller()->buildReportPages(watermarks, notify, instance);
    }

private Q_SLOTS:
    void init()
    {
        // A fresh project for each test, so editors, models and sections added by one test do not
        // reach the next. The board has to be ready because the preview tests place tiles on it.
        project.emplace(QSize(6, 6));
        QVERIFY(project->boardReady);
        // A small page keeps the builds quick: 50 x 70 mm at 100 dpi.
        auto* layout = new KNReportLayout;
        layout->setGuid("small");
        layout->setPageSize(QSize(50, 70));
        layout->setPageDpi(100);
        QVERIFY(controller()->addLayout(layout));
    }

    void cleanup() { project.reset(); }

    void anInstanceModelHidesTheOtherModels()
    {
        KNTemplateModel* first = addModel("m1");
        addModel("m2");
        // The own section holds three blocs so that the bloc rule is tested apart from the section
        // rule: a bloc of another model, or of none, is hidden even inside a section that shows.
        addSection("own", {{"report_model", "m1"}});
        addSectionBloc("own bloc", {{"report_model", "m1"}});
        addSectionBloc("foreign bloc", {{"report_model", "m2"}});
        addSectionBloc("plain bloc", {});
        addSection("foreign", {{"report_model", "m2"}});
        addSection("plain", {});
        KNReportInstance* instance = controller()->createInstance(first);
        build(false, false, instance);
        QVERIFY(shownSection("own")->isVisible());
        QVERIFY(!shownSection("foreign")->isVisible());
        QVERIFY(!shownSection("plain")->isVisible());
        QVERIFY(builtBloc("own bloc")->isVisible());
        QVERIFY(!builtBloc("foreign bloc")->isVisible());
        QVERIFY(!builtBloc("plain bloc")->isVisible());

        // Without a model nothing is hidden on that ground.
        instance->setModel(nullptr);
        // The lookups below are repeated after this build rather than kept from the first one, as
        // they must reach the blocs and sections now in the report.
        build(false, false, instance);
        for (const char* name : {"own", "foreign", "plain"})
            QVERIFY2(shownSection(name)->isVisible(), name);
        for (const char* name : {"own bloc", "foreign bloc", "plain bloc"})
            QVERIFY2(builtBloc(name)->isVisible(), name);
    }

    // A filled condition decides before the editor is looked at: 0 and below hide, 1 shows. With
    // an empty condition the visibility of the named editor counts, and a name that matches no
    // editor hides nothing.
    void displayControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<bool>("editorVisible");
        QTest::addColumn<bool>("sectionShown");
        QTest::addColumn<bool>("blocShown");
        QTest::newRow("editor shown") << "ed" << "" << true << true << true;
        QTest::newRow("editor hidden") << "ed" << "" << false << false << false;
        // Only sections know the "!" form; a bloc finds no editor of that name.
        QTest::newRow("not, editor hidden") << "!ed" << "" << false << true << true;
        QTest::newRow("not, editor shown") << "!ed" << "" << true << false << true;
        // The test adds a single editor, "ed", so "other" matches none.
        QTest::newRow("no such editor") << "other" << "" << false << true << true;
        QTest::newRow("condition 0 wins") << "ed" << "0" << true << false << false;
        QTest::newRow("condition below 0") << "" << "-3" << true << false << false;
        // The editor is hidden here, so showing can come from the condition alone.
        QTest::newRow("condition 1 wins") << "ed" << "1" << false << true << true;
    }

    void displayControls()
    {
        QFETCH(QString, control);
        QFETCH(QString, condition);
        QFETCH(bool, editorVisible);
        QFETCH(bool, sectionShown);
        QFETCH(bool, blocShown);
        addEditor("ed", 0, editorVisible);
        // Section and bloc get the same two properties, which brings out where their rules differ.
        // The bloc's flag is its own: with "!ed" and a visible editor the section is hidden while
        // its bloc still reports visible.
        const Properties properties{{"display_control", control}, {"display_control_ex", condition}};
        addSection("section", properties);
        addSectionBloc("bloc", properties);
        build();
        QCOMPARE(shownSection("section")->isVisible(), sectionShown);
        QCOMPARE(builtBloc("bloc")->isVisible(), blocShown);
    }

    // Level 1 is the lowest that comes out: no level, 0 and -1 are all raised to it. Text in
    // braces is calculated, so "{2 + 3}" gives 5.
    void levels_data()
    {
        QTest::addColumn<QVariant>("level");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << QVariant() << 1;
        QTest::newRow("0") << QVariant("0") << 1;
        QTest::newRow("-1") << QVariant("-1") << 1;
        QTest::newRow("expression") << QVariant("{2 + 3}") << 5;
    }

    void levels()
    {
        QFETCH(QVariant, level);
        QFETCH(int, expected);
        addSection("section", {});
        // An invalid QVariant leaves the property out entirely, which is a different case from
        // setting it to an empty value.
        addSectionBloc("bloc", level.isValid() ? Properties{{"level", level}} : Properties{});
        build();
        QCOMPARE(builtBloc("bloc")->level(), expected);
    }

    // Widths from expressions stay between 0 and the largest picture side.
    void widthsStayInRange()
    {
        addSection("section", {});
        // The width -40 and the calculated height 0 - 5 = -5 are both raised to 0, which gives the
        // size 0 x 0.
        addSectionBloc("negative", {{"ideal_width", "-40"}, {"minimum_height", "{0 - 5}"}});
        addSectionBloc("huge", {{"ideal_width", "99999999"}});
        build();
        QCOMPARE(builtBloc("negative")->dimensions(), QSize(0, 0));
        // 99999999 is cut down to the limit. Without the cut, one property in a template could ask
        // for a picture of that width.
        QCOMPARE(builtBloc("huge")->dimensions().width(), int(KNUtils::maximumPictureSide));
    }

    // The offset property counts when it has exactly two texts, here 3 and 2 * 2 = 4. With one or
    // three texts the two named editors supply x and y, that is 7 and 9. A named editor that does
    // not exist counts as 0, and with fewer than two names the bloc keeps the offset it had.
    void offsets_data()
    {
        QTest::addColumn<QStringList>("offset");
        QTest::addColumn<QStringList>("fromEditors");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("two texts") << QStringList{"3", "{2 * 2}"} << QStringList{"x", "y"} << QPoint(3, 4);
        QTest::newRow("one text") << QStringList{"3"} << QStringList{"x", "y"} << QPoint(7, 9);
        QTest::newRow("three texts") << QStringList{"3", "4", "5"} << QStringList{"x", "y"} << QPoint(7, 9);
        QTest::newRow("missing editor") << QStringList() << QStringList{"x", "gone"} << QPoint(7, 0);
        QTest::newRow("one editor") << QStringList() << QStringList{"x"} << QPoint(1, 1);
    }

    void offsets()
    {
        QFETCH(QStringList, offset);
        QFETCH(QStringList, fromEditors);
        QFETCH(QPoint, expected);
        addEditor("x")->setValue("7");
        addEditor("y")->setValue("9");
        KNReportSectionBloc* bloc = addReportBloc("floating", {{"offset", offset}, {"offset_from_editor", fromEditors}});
        // A start value that no other row produces, so the row "one editor" can show that the
        // offset was left alone.
        bloc->setOffset(QPoint(1, 1));
        build();
        QCOMPARE(bloc->offset(), expected);
    }

    void imageContent()
    {
        addPicture("red", Qt::red, QSize(10, 10));
        addSection("section", {});
        KNReportSectionBloc* found = addSectionBloc("found", {{"content", QStringList{"red"}}});
        // The type is changed on the template's bloc after it was added, which works because the
        // copy is made later, in build().
        found->setType(KNReportSectionBloc::BLOC_IMAGE);
        KNReportSectionBloc* missing = addSectionBloc("missing", {{"content", QStringList{"nothing"}}});
        missing->setType(KNReportSectionBloc::BLOC_IMAGE_ADJUSTED);
        build();
        // An unknown picture guid leaves the number 0 in the variant instead of a pixmap pointer,
        // so code reading it has to check the pointer first.
        QCOMPARE(builtBloc("missing")->imageVariant(), QVariant(0));
        // The pointer is checked before the next line follows it to read the size.
        QVERIFY(builtBloc("found")->imageVariant().value<QPixmap*>());
        QCOMPARE(builtBloc("found")->imageVariant().value<QPixmap*>()->size(), QSize(10, 10));
    }

    // A watermark shows only when asked for, over everything else of every page (page -1).
    void watermarks()
    {
        addPicture("red", Qt::red, QSize(30, 30));
        addPicture("blue", Qt::blue, QSize(30, 30));
        addEditor("stamp", KNTilePackageEditorContentEditor::editor_type_watermark);
        const Properties place{{"position_x", "20"}, {"position_y", "20"}, {"ideal_width", "30"}, {"minimum_height", "30"}};
        // The cover has the same place as the mark and the high level 200, while the mark has no
        // level set. By level alone blue would lie on top, so red can win only through the
        // treatment of watermarks.
        KNReportSectionBloc* cover = addReportBloc("cover", place + Properties{{"content", QStringList{"blue"}}, {"level", "200"}});
        cover->setType(KNReportSectionBloc::BLOC_IMAGE);
        KNReportSectionBloc* mark = addReportBloc("mark", place + Properties{{"content", QStringList{"red"}}, {"display_control", "stamp"}});
        mark->setType(KNReportSectionBloc::BLOC_IMAGE);
        addSection("section", {});
        addSectionBloc("text", {});

        // The bloc's own flag is false in both builds, with and without the stamp, so whether the
        // watermark was painted has to be read from the page. The pixel at 35 lies midway between
        // 20 and 20 + 30 = 50.
        build(false);
        QVERIFY(!mark->isVisible());
        QCOMPARE(controller()->report()->pagePixmap(0)->toImage().pixelColor(35, 35), QColor(Qt::blue));
        build(true);
        QVERIFY(!mark->isVisible());
        QCOMPARE(controller()->report()->pagePixmap(0)->toImage().pixelColor(35, 35), QColor(Qt::red));
    }

    // Page -1 is every page, for a watermark as for any bloc: a stamp floating over the
    // report, which a template without entries puts on page -1, or one written with
    // "page=all", shows on each page; a stamp in a section shows on that section's page only.
    void watermarkPages_data()
    {
        QTest::addColumn<bool>("floating");
        QTest::addColumn<bool>("allPages");
        QTest::addColumn<QList<int>>("stamped");
        QTest::newRow("floating") << true << false << QList<int>{0, 1, 2};
        QTest::newRow("in the second section") << false << false << QList<int>{1};
        QTest::newRow("in the second section, page=all") << false << true << QList<int>{0, 1, 2};
    }

    void watermarkPages()
    {
        QFETCH(bool, floating);
        QFETCH(bool, allPages);
        QFETCH(QList<int>, stamped);
        addPicture("red", Qt::red, QSize(30, 30));
        addEditor("stamp", KNTilePackageEditorContentEditor::editor_type_watermark);
        const Properties mark{{"position_x", "20"}, {"position_y", "20"}, {"ideal_width", "30"}, {"minimum_height", "30"},
                              {"content", QStringList{"red"}}, {"display_control", "stamp"}};
        for (int page = 0; page < 3; ++page) {
            // A section of type 2 goes between two pages, so the template reads page 0, break 1,
            // page 1, break 2, page 2. The page count checked after the build confirms the split
            // into three.
            if (page > 0)
                addSection(QStringLiteral("break %1").arg(page), {})->setSectionType(2);
            addSection(QStringLiteral("page %1").arg(page), {});
            addSectionBloc(QStringLiteral("text %1").arg(page), {});
            // Added right after the text of page 1, while that section is still the current one,
            // so the mark belongs to the second page.
            if (page == 1 && !floating) {
                KNReportSectionBloc* bloc = addSectionBloc("mark", mark);
                bloc->setType(KNReportSectionBloc::BLOC_IMAGE);
                // Set on the template's bloc before the build; the copy is then expected to carry
                // -1 as well.
                if (allPages)
                    bloc->setPage(-1);
            }
        }
        if (floating)
            addReportBloc("mark", mark)->setType(KNReportSectionBloc::BLOC_IMAGE);

        build(true);
        QCOMPARE(controller()->report()->pageCount(), 3);
        QCOMPARE(builtBloc("mark")->pageIndex(), floating || allPages ? -1 : 1);
        for (int page = 0; page < 3; ++page) {
            // The whole page is searched because the mark's place on it depends on whether it
            // floats or sits in a section. Both loops stop at the first red pixel.
            const QImage picture = controller()->report()->pagePixmap(page)->toImage();
            bool red = false;
            for (int y = 0; y < picture.height() && !red; ++y) {
                for (int x = 0; x < picture.width() && !red; ++x)
                    red = picture.pixelColor(x, y) == QColor(Qt::red);
            }
            // Compares in both directions: a stamp missing from a listed page fails, and so does
            // one on a page that is not listed. The page number is the failure message.
            QVERIFY2(red == stamped.contains(page), qPrintable(QString::number(page)));
        }
    }

    // The tile list needs three things at once: its editor, a board preview in the report and the
    // tiles-needed item on the board. The last three rows take away one of them each, and the list
    // then stays off.
    void tileList_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("item");
        QTest::addColumn<bool>("active");
        QTest::newRow("all three") << true << true << true << true;
        QTest::newRow("no tiles-list editor") << false << true << true << false;
        QTest::newRow("no board preview") << true << false << true << false;
        QTest::newRow("no tiles-needed item") << true << true << false << false;
    }

    void tileList()
    {
        QFETCH(bool, editor);
        QFETCH(bool, preview);
        QFETCH(bool, item);
        QFETCH(bool, active);
        if (editor)
            addEditor("needed", KNTilePackageEditorContentEditor::editor_internal_tiles_list)->setValue("Two walls");
        addSection("section", {});
        // Without real_type the bloc is an ordinary text bloc, so the report has no board preview.
        addSectionBloc("board", preview ? Properties{{"real_type", "board_preview_adjusted"}} : Properties{});
        // The tile itself exists in every row; what the row varies is whether it is placed on the
        // board.
        KNTilePackageTile* needed = addTile({"{VLM}editor_internal_tiles_needed"});
        if (item) {
            QVERIFY(placeInCell(addTile({"wall"}), 0, 0));
            QVERIFY(placeInCell(needed, 2, 3));
        }
        build();
        KNReportSectionBloc* list = controller()->tileListBloc();
        // Level 9999 is what marks the list as active, so the rest of the test applies only then.
        QCOMPARE(list->level() == 9999, active);
        if (!active)
            return;
        KNReportSectionBloc* board = builtBloc("board");
        QVERIFY(board->imageVariant().value<QPixmap*>());
        QCOMPARE(list->pageIndex(), board->pageIndex());
        // The width used when no width editor exists; tileListWidthFromItsEditor() covers the
        // other case.
        QCOMPARE(list->dimensions().width(), 100);
        QCOMPARE(list->imageVariant().toString(), QStringLiteral("Two walls"));
        const QRect cell = KNRessourceManager::instance()->board()->itemsWithTile("{VLM}editor_internal_tiles_needed").first()->zoomedRect();
        // The list lies exactly over the tiles-needed item. Its position adds up the preview
        // bloc's corner on the page, the item's corner on the zoomed board and the corner of the
        // picture within its bloc; leaving one out would shift the list off the item.
        QCOMPARE(list->position(), board->pageRect().topLeft() + cell.topLeft() + board->pictureTopLeft());
    }

    void tileListWidthFromItsEditor()
    {
        addEditor("needed", KNTilePackageEditorContentEditor::editor_internal_tiles_list);
        // The guid of the width editor contains that of the list editor, "needed", so the two have
        // to be renamed together.
        addEditor("{VLM}needed_Width")->setValue("240");
        addSection("section", {});
        addSectionBloc("board", {{"real_type", "board_preview_adjusted"}});
        QVERIFY(placeInCell(addTile({"{VLM}editor_internal_tiles_needed"}), 1, 1));
        build();
        QCOMPARE(controller()->tileListBloc()->dimensions().width(), 240);
    }

    // A page whose model has no item-list-size editor lists its tiles as the list's own
    // configuration says, whatever the page built before it chose.
    void itemListPerRowFollowsThePageModel()
    {
        using Editor = KNTilePackageEditorContentEditor;
        KNTemplateModel* wide = addModel("wide");
        KNTemplateModel* plain = addModel("plain");
        Editor* size = addEditor("per_row", Editor::editor_type_item_list_size);
        // Tied to one model, the editor applies to pages of that model and is passed over for
        // pages of another.
        size->setTemplateModel(wide);
        size->setValue("4");
        addSection("section", {});
        // The options belong to the board builder and outlive a single build. The value 3 set on
        // them must therefore come back after a page that replaced it with 4.
        KNItemListOptions* options = controller()->renderedBoardBuilder()->itemList()->options();
        // As the package's item list configuration sets it.
        options->setPerRow(3);
        KNReportInstance* widePage = controller()->createInstance(wide);
        KNReportInstance* plainPage = controller()->createInstance(plain);
        build(false, false, widePage);
        QCOMPARE(controller()->itemListSizeEditor(), size);
        QCOMPARE(options->perRow(), 4);
        build(false, false, plainPage);
        QVERIFY(!controller()->itemListSizeEditor());
        QCOMPARE(options->perRow(), 3);
        // The editor's value is read again at each build, so 5 must reach the options although the
        // same page was built with 4 before.
        size->setValue("5");
        build(false, false, widePage);
        QCOMPARE(options->perRow(), 5);
    }

    // A page item shows on its parent's pages only, except while it is dragged.
    void pageItemsFollowTheirParent()
    {
        KNReportInstance* shown = controller()->createInstance(nullptr);
        KNReportInstance* other = controller()->createInstance(nullptr);
        auto* item = new KNReportPageItem;
        item->setName("item");
        auto* bloc = new KNReportSectionBloc;
        bloc->setFloating(true);
        // The item steers the visibility of its bloc, so the test reads the bloc's flag after each
        // build. The item is given its bloc and its parent before it is added to the controller.
        item->setBloc(bloc);
        item->setParentInstance(other);
        QVERIFY(controller()->addPageItem(item));
        addSection("section", {});
        build(false, false, shown);
        QVERIFY(!bloc->isVisible());
        build(false, false, other);
        QVERIFY(bloc->isVisible());
        // Dragging lifts the tie to the parent: the bloc stays visible on a page that is not its
        // parent. The release at the end closes the drag that was begun here.
        QVERIFY(controller()->beginDragPageItem(item));
        build(false, false, shown);
        QVERIFY(bloc->isVisible());
        controller()->releasePageItem();
    }

    void notifications_data()
    {
        QTest::addColumn<bool>("notify");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("quiet") << false << QList<int>();
        QTest::newRow("told") << true
                              << QList<int>{KNMessageManager::MSG_REPORT_PAGE_CHANGED, KNMessageManager::MSG_REPORT_REFRESHED};
    }

    void notifications()
    {
        QFETCH(bool, notify);
        QFETCH(QList<int>, expected);
        addSection("section", {});
        addSectionBloc("bloc", {});
        QList<int> heard;
        // Connected after the section and bloc were added, so that messages sent while the
        // template is set up do not enter the record.
        const QMetaObject::Connection listener =
            connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                    [&heard](KNMessageManager::_Message id, QVariant) { heard << int(id); });
        build(false, notify);
        // The listener refers to a local list, so it must be cut off before the test returns.
        disconnect(listener);
        QCOMPARE(heard, expected);
    }

    // Pages come out the size of the current layout, or of the default one without a layout.
    void pageSize()
    {
        addSection("section", {});
        addSectionBloc("bloc", {});
        build();
        // The layout from init() measures 50 x 70 mm at 100 dpi. 50 / 25.4 * 100 = 196.85 and 70 /
        // 25.4 * 100 = 275.59, and both are cut down, not rounded, to 196 x 275.
        QCOMPARE(controller()->report()->pagePixmap(0)->size(), QSize(196, 275));
    }
};

QTEST_MAIN(TestReportPageBuilder)
#include "tst_reportpagebuilder.moc"
