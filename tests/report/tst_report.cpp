/*
 * Builds small reports in memory, runs pagination, layout or a full render on them, and checks
 * page numbers, sizes, positions and painted pixels. Helpers make sections, picture blocs and page
 * records on the heap, and these are handed on to a report or a section, while the pictures stay
 * on the test's stack and are passed by pointer. Layout tests call paginate first and then lay out
 * a page or a single section. Render tests call renderPages(true) and then read the page pixmaps,
 * the pageRect of a bloc or the calls a delegate recorded.
 */
#include "knreport.h"
#include "knreportpage.h"
#include "knreportsection.h"
#include "knreportsectionbloc.h"
#include "reportfixture.h"
#include "velmoratest.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

namespace {

// The lightness of this blue is (220 + 30) / 2 = 125, well above the limit of 80 that
// renderAFullReport takes for ink, so a blue area cannot pass for text there.
const QColor kBlue(30, 30, 220);

// The section gets its guid and type before the report receives it. Nothing here deletes it: the
// returned pointer is for further setup while the report holds the section. Type 1 is a section
// with content, and the tests pass type 2 for a page break.
KNReportSection* addSection(KNReport& report, const QString& guid, int type = 1)
{
    auto* section = new KNReportSection;
    section->setGuid(guid);
    section->setSectionType(type);
    report.addSection(section);
    return section;
}

// The variant carries the pointer and not a copy of the pixmap, so the picture has to outlive any
// layout or painting of the bloc. The tests declare the picture before the report for that reason.
// Policy 1 keeps the given width, and policy 2 lets the bloc take a share of the spare width in
// its row. The height follows from the picture's proportions, so a square picture gives a square
// bloc.
KNReportSectionBloc* pictureBloc(QPixmap* picture, int width, int policy = 1)
{
    auto* bloc = new KNReportSectionBloc;
    bloc->setType(KNReportSectionBloc::BLOC_IMAGE);
    bloc->setImageVariant(QVariant::fromValue(picture));
    bloc->setWidth(width);
    bloc->setSizePolicy(policy);
    return bloc;
}

// This sets a whole page record and not just the margins of an existing one. A record already held
// for the page is replaced, as pageRecords checks, and the new one has no guid.
void setMargins(KNReport& report, int page, const QMargins& margins)
{
    auto* record = new KNReportPage;
    record->setPageNumber(page);
    record->setMargins(margins);
    report.setPageRecord(record);
}

// A page without a pixmap gives an invalid colour, which matches no expected colour, so the
// comparison in the test fails instead of a null pointer being read. Each call converts the whole
// page to an image, which is fine for a few samples but slow in a loop over pixels.
QColor pixel(KNReport& report, int page, const QPoint& at)
{
    const QPixmap* picture = report.pagePixmap(page);
    return picture ? picture->toImage().pixelColor(at) : QColor();
}

// Records the blocs it is asked about by guid, and paints none of them.
class RecordingDelegate final : public KNTextSectionBlocRenderDelegate
{
public:
    bool renderBloc(QPainter*, QPoint, KNReportSectionBloc* bloc) override
    {
        asked << bloc->guid();
        return false;
    }
    // Guids in the order of the calls, so comparing this list checks the order of painting without
    // looking at pixels.
    QStringList asked;
};

} // namespace

// Qt Test runs the private slots. A slot whose name ends in _data fills the table for the slot of
// the same name, which then runs once for each row and reads its columns with QFETCH.
class TestReport : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    // Runs before each test function and again before each data row, so no row sees the
    // environment of the one before. The reset in cleanup ends the old environment before the next
    // is made.
    void init() { env.emplace(); }
    void cleanup() { env.reset(); }

    void paginate_data()
    {
        QTest::addColumn<bool>("hideLastBreak");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("sectionPages");
        // The sections are A, break, B, break, break, C. A is on page 0, B on page 1, and the two
        // breaks in a row leave page 2 empty and put C on page 3, which makes four pages.
        QTest::newRow("every break shown") << false << 4 << QList<int>{0, 1, 3};
        // With the second of the adjacent breaks hidden, a single break stands between B and C, so
        // C moves up to page 2 and three pages remain.
        QTest::newRow("a hidden break") << true << 3 << QList<int>{0, 1, 2};
    }

    void paginate()
    {
        QFETCH(bool, hideLastBreak);
        QFETCH(int, pages);
        QFETCH(QList<int>, sectionPages);
        QPixmap picture = solid(QSize(10, 10), kRed);
        KNReport report;
        // A report without sections has no page at all, not one blank page.
        QCOMPARE(report.pageCount(), 0);
        QList<KNReportSection*> content;
        for (const QString& guid : {QStringLiteral("A"), QStringLiteral("-"), QStringLiteral("B"), QStringLiteral("-"),
                                    QStringLiteral("-"), QStringLiteral("C")}) {
            KNReportSection* section = addSection(report, guid, guid == QLatin1String("-") ? 2 : 1);
            if (guid != QLatin1String("-")) {
                section->addBloc(pictureBloc(&picture, 10));
                content << section;
            }
        }
        // Index 4 is the second of the two adjacent breaks. It has to be set before paginate,
        // which decides which breaks open a page.
        report.sections().at(4)->setDisplayed(!hideLastBreak);
        report.paginate();
        QCOMPARE(report.pageCount(), pages);
        QList<int> indexes;
        for (KNReportSection* section : content)
            indexes << section->pageIndex();
        QCOMPARE(indexes, sectionPages);
        // The break that opens the last page is not listed among that page's sections.
        QCOMPARE(report.pageSections(sectionPages.last()), QList<KNReportSection*>{content.last()});
        // Page -1 stands for the whole report: the sections of all pages in their order, again
        // without the breaks.
        QCOMPARE(report.pageSections(-1), content);
        if (!hideLastBreak)
            QVERIFY(report.pageSections(2).isEmpty());
    }

    void sectionsShareThePageHeight()
    {
        QPixmap picture = solid(QSize(10, 10), kRed);
        KNReport report;
        report.setPageSize(QSize(1000, 1000));
        // The top and bottom margins take 100 of the 1000 pixels, which leaves 900 for the
        // sections.
        setMargins(report, 0, QMargins(0, 50, 0, 50));
        KNReportSection* fixed = addSection(report, QStringLiteral("fixed"));
        fixed->setSizePolicy(KNReportSection::Fixed);
        fixed->setIdealHeight(200);
        // The square picture makes this bloc 150 high, less than the 200 of its section, so the
        // result shows that a fixed section takes its ideal height and not that of its content.
        fixed->addBloc(pictureBloc(&picture, 150));
        const QList<int> ideals{100, 50};
        QList<KNReportSection*> stretched;
        for (int ideal : ideals) {
            KNReportSection* section = addSection(report, QString::number(ideal));
            section->setSizePolicy(KNReportSection::parseSizePolicy(QStringLiteral("auto_adjust")));
            section->setIdealHeight(ideal);
            // The tallest bloc does not count for a stretched section.
            section->addBloc(pictureBloc(&picture, 400));
            stretched << section;
        }
        report.paginate();
        // The fixed section takes 200 of the 900 pixels and the ideals take 100 + 50. The 550 left
        // over are split equally, not in proportion to the ideals: 100 + 275 = 375 and 50 + 275 =
        // 325.
        report.layoutPageSections(0);
        QCOMPARE(fixed->height(), 200);
        QCOMPARE(stretched.at(0)->height(), 375);
        QCOMPARE(stretched.at(1)->height(), 325);

        // Sections too tall for the page keep their ideal heights.
        fixed->setIdealHeight(950);
        // The page is laid out a second time without a new paginate. The sections had grown to 375
        // and 325, so getting 100 and 50 now shows that layout starts from the ideal heights and
        // not from its last result.
        report.layoutPageSections(0);
        QCOMPARE(stretched.at(0)->height(), 100);
        QCOMPARE(stretched.at(1)->height(), 50);
    }

    void adaptToContentSectionHeight_data()
    {
        QTest::addColumn<int>("blocWidth");
        QTest::addColumn<int>("height");
        // The 10 x 10 picture scaled to a width of 180 is 180 high. The other bloc is 4 high, and
        // the section takes the taller of the two.
        QTest::newRow("taller bloc") << 180 << 180;
        // The blocs are 6 and 4 high, yet the section is 10 high: a section with small content has
        // a least height.
        QTest::newRow("shorter blocs") << 6 << 10;
    }

    void adaptToContentSectionHeight()
    {
        QFETCH(int, blocWidth);
        QFETCH(int, height);
        QPixmap picture = solid(QSize(10, 10), kRed);
        KNReport report;
        report.setPageSize(QSize(1000, 1000));
        // No size policy is set, so this covers the default, under which the content decides the
        // height.
        KNReportSection* section = addSection(report, QStringLiteral("s"));
        section->addBloc(pictureBloc(&picture, blocWidth));
        section->addBloc(pictureBloc(&picture, 4));
        report.paginate();
        report.layoutPageSections(0);
        QCOMPARE(section->height(), height);
    }

    void blocsShareTheRowWidth()
    {
        QPixmap picture = solid(QSize(10, 10), kRed);
        KNReport report;
        report.setPageSize(QSize(1000, 1000));
        // The side margins leave 950 of the 1000 pixels for the row.
        setMargins(report, 0, QMargins(25, 0, 25, 0));
        KNReportSection* section = addSection(report, QStringLiteral("row"));
        KNReportSectionBloc* fixed = pictureBloc(&picture, 300);
        KNReportSectionBloc* first = pictureBloc(&picture, 100, 2);
        KNReportSectionBloc* hidden = pictureBloc(&picture, 150, 2);
        hidden->setVisible(false);
        KNReportSectionBloc* second = pictureBloc(&picture, 200, 2);
        for (KNReportSectionBloc* bloc : {fixed, first, hidden, second})
            section->addBloc(bloc);
        report.paginate();
        // Visible blocs ask for 300 + 100 + 200 = 600 of the 950 pixels. The spare 350 goes in
        // equal parts of 175 to the two visible blocs of policy 2, giving 275 and 375. Had the
        // hidden bloc of policy 2 been counted, the shares would be smaller.
        section->layout();
        QCOMPARE(fixed->size(), QSize(300, 300));
        QCOMPARE(first->size().width(), 275);
        QCOMPARE(second->size().width(), 375);
        // The hidden bloc takes no width, but its height counts.
        hidden->setSize(QSize(600, 0));
        // Under policy 0 the bloc keeps the width it was given by setSize, here 600, and layout
        // fills in the height from the square picture. At 600 it is taller than the other blocs,
        // so it sets the height of the section although it is not shown.
        hidden->setSizePolicy(0);
        section->layout();
        QCOMPARE(hidden->size(), QSize(600, 600));
        QCOMPARE(section->height(), 600);

        QPixmap page(1000, 1000);
        page.fill(Qt::white);
        QPainter painter(&page);
        // Painting is what places the blocs on the page. The row starts at the left margin of 25
        // and at the given y of 40. Each visible bloc then moves the next by its width: 25 + 300 =
        // 325 and 325 + 275 = 600. The hidden bloc lies between the last two and adds nothing to
        // x.
        section->paint(&painter, 40);
        painter.end();
        QCOMPARE(fixed->pageRect().topLeft(), QPoint(25, 40));
        QCOMPARE(first->pageRect().topLeft(), QPoint(325, 40));
        QCOMPARE(second->pageRect().topLeft(), QPoint(325 + 275, 40));
    }

    void emptySectionsLeaveThePage()
    {
        QPixmap picture = solid(QSize(10, 10), kRed);
        KNReport report;
        report.setPageSize(QSize(200, 400));
        KNReportSection* fixed = addSection(report, QStringLiteral("fixed"));
        // This section has no blocs either, but its fixed policy keeps it on the page with its 100
        // pixels.
        fixed->setSizePolicy(KNReportSection::Fixed);
        fixed->setIdealHeight(100);
        KNReportSection* emptyOne = addSection(report, QStringLiteral("empty"));
        // If the empty section stayed on the page with this height, the last section would start
        // at 170 and not at 100.
        emptyOne->setIdealHeight(70);
        auto* text = new KNReportSectionBloc;
        // Three kinds of bloc without content follow: a text bloc with an empty string, a picture
        // bloc whose variant holds a null pointer, and an outlined text. The section leaves the
        // page because all three count as empty. One bloc with content would keep it.
        text->setImageVariant(QString());
        emptyOne->addBloc(text);
        emptyOne->addBloc(pictureBloc(nullptr, 10));
        auto* outlined = new KNReportSectionBloc;
        outlined->setType(KNReportSectionBloc::BLOC_TEXT_OUTLINED);
        emptyOne->addBloc(outlined);
        KNReportSection* last = addSection(report, QStringLiteral("last"));
        KNReportSectionBloc* bloc = pictureBloc(&picture, 20);
        last->addBloc(bloc);

        report.renderPages(true);
        QCOMPARE(report.pageSections(0), (QList<KNReportSection*>{fixed, last}));
        QCOMPARE(bloc->pageRect().topLeft(), QPoint(0, 100));
        // The picture is scaled to 20 x 20 at (0, 100). The first sample lies 5 pixels below its
        // top edge and the second 5 pixels above it, so a shift of the section by more than that
        // shows.
        QCOMPARE(pixel(report, 0, QPoint(5, 105)), kRed);
        QCOMPARE(pixel(report, 0, QPoint(5, 95)), QColor(Qt::white));
    }

    void levelsPaintUnderAndOverSections()
    {
        QPixmap picture = solid(QSize(10, 10), kRed);
        KNReport report;
        report.setPageSize(QSize(100, 100));
        RecordingDelegate delegate;
        report.setRenderDelegate(&delegate);
        // The levels are added out of order, so the expected list can only come from sorting.
        // Levels up to 100 are painted before the sections and 101 after them, which makes 100 the
        // last level under the text.
        for (int level : {100, 5, 101}) {
            KNReportSectionBloc* bloc = pictureBloc(&picture, 10);
            bloc->setGuid(QString::number(level));
            bloc->setLevel(level);
            report.addBloc(bloc);
        }
        // A second bloc of level 5, added last. It must come right after the first one, since
        // blocs of equal level keep the order in which they were added.
        KNReportSectionBloc* equal = pictureBloc(&picture, 10);
        equal->setGuid(QStringLiteral("5 again"));
        equal->setLevel(5);
        report.addBloc(equal);
        KNReportSectionBloc* inRow = pictureBloc(&picture, 10);
        inRow->setGuid(QStringLiteral("row"));
        addSection(report, QStringLiteral("s"))->addBloc(inRow);
        report.renderPages(true);
        QCOMPARE(delegate.asked, (QStringList{QStringLiteral("5"), QStringLiteral("5 again"), QStringLiteral("100"),
                                              QStringLiteral("row"), QStringLiteral("101")}));
    }

    void reportBlocsFollowTheirPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<bool>>("shown");
        // Page numbers count from 0, so 2 is the third page, and -1 puts the bloc on every page.
        QTest::newRow("every page") << -1 << QList<bool>{true, true, true};
        QTest::newRow("third page") << 2 << QList<bool>{false, false, true};
    }

    void reportBlocsFollowTheirPage()
    {
        QFETCH(int, page);
        QFETCH(QList<bool>, shown);
        QPixmap picture = solid(QSize(20, 20), kRed);
        // A background smaller than the page: the rest of the page is white.
        QPixmap background = solid(QSize(50, 50), kBlue);
        KNReport report;
        report.setPageSize(QSize(100, 100));
        report.setBackground(&background);
        addSection(report, QStringLiteral("a"));
        // Two breaks give three pages. The first has a section without blocs and the other two
        // have no content, but all three must still be rendered with the background and the
        // report's blocs.
        addSection(report, QStringLiteral("-"), 2);
        addSection(report, QStringLiteral("-"), 2);
        KNReportSectionBloc* bloc = pictureBloc(&picture, 20);
        // A floating bloc has no row to give it a place or a width, so its offset of (60, 60) and
        // its own width are used.
        bloc->setFloating(true);
        bloc->setOffset(QPoint(60, 60));
        bloc->setPage(page);
        report.addBloc(bloc);
        report.renderPages(true);
        QCOMPARE(report.pageCount(), 3);
        // The background covers 0 to 49 in both directions, so (10, 10) is blue and (90, 10) is
        // white on each page. The bloc starts at (60, 60), outside the background, so (70, 70) is
        // red where it is shown and white elsewhere.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(pixel(report, i, QPoint(10, 10)), kBlue);
            QCOMPARE(pixel(report, i, QPoint(90, 10)), QColor(Qt::white));
            QCOMPARE(pixel(report, i, QPoint(70, 70)), shown.at(i) ? kRed : QColor(Qt::white));
        }
        // A page number on either side of the range gives null. Here -1 does not mean all pages,
        // as it does for pageSections and for the page of a bloc.
        QVERIFY(!report.pagePixmap(-1));
        QVERIFY(!report.pagePixmap(report.pageCount()));
    }

    void pageRecords()
    {
        KNReport report;
        report.setPageSize(QSize(100, 100));
        // A page without a record has zero margins.
        QCOMPARE(report.pageMargins(4), QMargins());
        setMargins(report, 1, QMargins(1, 2, 3, 4));
        auto* record = new KNReportPage;
        record->setPageNumber(1);
        record->setGuid(QStringLiteral("second"));
        record->setMargins(QMargins(5, 6, 7, 8));
        // Replaces the record that setMargins made for page 1. The second call passes the record
        // already held, which must neither list it twice nor destroy it, since the test goes on
        // using the pointer.
        report.setPageRecord(record);
        report.setPageRecord(record);
        // This record keeps its default page number and is added last, yet it is listed first: the
        // records are ordered by page number and not by the time they were set.
        auto* first = new KNReportPage;
        first->setGuid(QStringLiteral("first"));
        report.setPageRecord(first);
        QCOMPARE(report.pageRecords(), (QList<KNReportPage*>{first, record}));
        QCOMPARE(report.pageMargins(1), QMargins(5, 6, 7, 8));
        QCOMPARE(report.pageGuid(1), QStringLiteral("second"));
        QCOMPARE(report.pageGuid(3), QString());
        QCOMPARE(report.pageNumberOfGuid(QStringLiteral("second")), 1);
        // The search is case-sensitive. No match gives 0, which is also the number of the first
        // page, so a caller cannot tell the two apart by the result alone.
        QCOMPARE(report.pageNumberOfGuid(QStringLiteral("Second")), 0);
    }

    void sectionCopy_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("guid");
        // Flag 1 carries the guids of the blocs over to their copies. With 0 the copies have empty
        // guids.
        QTest::newRow("without guids") << 0 << QString();
        QTest::newRow("with guids") << 1 << QStringLiteral("b1");
    }

    void sectionCopy()
    {
        QFETCH(int, flags);
        QFETCH(QString, guid);
        QPixmap picture = solid(QSize(10, 10), kRed);
        KNReport report;
        KNReportSection* source = addSection(report, QStringLiteral("source"));
        source->setIdealHeight(42);
        source->setSizePolicy(KNReportSection::Fixed);
        source->setProperty(QStringLiteral("page_guid"), QStringLiteral("p"));
        KNReportSectionBloc* bloc = pictureBloc(&picture, 33);
        bloc->setGuid(QStringLiteral("b1"));
        source->addBloc(bloc);

        KNReportSection copy;
        // This bloc is there to be replaced. A single bloc after copyFrom shows that the old
        // content was dropped and not added to.
        copy.addBloc(new KNReportSectionBloc);
        copy.copyFrom(source, flags);
        // The section's own guid stays empty with both flags, so the flag concerns the blocs
        // alone.
        QCOMPARE(copy.guid(), QString());
        QCOMPARE(copy.report(), &report);
        QCOMPARE(copy.idealHeight(), 42);
        QCOMPARE(copy.sizePolicy(), int(KNReportSection::Fixed));
        QCOMPARE(copy.property(QStringLiteral("page_guid")), QVariant(QStringLiteral("p")));
        QCOMPARE(copy.blocs().size(), 1);
        KNReportSectionBloc* copied = copy.blocs().first();
        // The blocs are cloned and not shared, and each clone has to point to its new section. A
        // clone still pointing to the source would be laid out against the wrong section.
        QVERIFY(copied != bloc);
        QCOMPARE(copied->width(), 33);
        QCOMPARE(copied->section(), &copy);
        QCOMPARE(copied->guid(), guid);
        // blocByGuid gives null when no bloc has the guid, which is the case for a copy made
        // without guids.
        QCOMPARE(KNReportSection::blocByGuid(copy.blocs(), QStringLiteral("b1")), guid.isEmpty() ? nullptr : copied);
    }

    void sourceSectionStandsIn()
    {
        QPixmap picture = solid(QSize(10, 10), kRed);
        KNReport report;
        report.setPageSize(QSize(100, 200));
        KNReportSection* source = addSection(report, QStringLiteral("source"));
        // The source is hidden, so it takes no room itself and serves just as a model for the
        // section that refers to it.
        source->setDisplayed(false);
        source->setSizePolicy(KNReportSection::Fixed);
        source->setIdealHeight(60);
        KNReportSection* first = addSection(report, QStringLiteral("first"));
        first->setSourceSection(source);
        KNReportSection* after = addSection(report, QStringLiteral("after"));
        KNReportSectionBloc* bloc = pictureBloc(&picture, 10);
        after->addBloc(bloc);
        report.renderPages(true);
        QCOMPARE(report.section(QStringLiteral("first")), first);
        QVERIFY(!first->isEmpty());
        QCOMPARE(first->height(), 60);
        QCOMPARE(bloc->pageRect().topLeft(), QPoint(0, 60));
    }

    // Every bloc type and policy on a few pages, written out to look at.
    void renderAFullReport()
    {
        QPixmap banner = solid(QSize(600, 100), kBlue);
        QPixmap portrait = solid(QSize(100, 160), kRed);
        QPixmap shadow = solid(QSize(100, 160), Qt::darkGray);
        KNReport report;
        report.setPageSize(QSize(600, 800));
        // The margins are set for page 0 alone, so the second page has none.
        setMargins(report, 0, QMargins(20, 30, 20, 30));

        KNReportSection* title = addSection(report, QStringLiteral("title"));
        title->setSizePolicy(KNReportSection::Fixed);
        title->setIdealHeight(60);
        auto* heading = new KNReportSectionBloc;
        heading->setImageVariant(QStringLiteral("<h1>Velmora report</h1>"));
        heading->setWidth(400);
        // Policy 2 lets the heading grow from 400 to the full 560 pixels between the margins, as
        // it is alone in its row.
        heading->setSizePolicy(2);
        title->addBloc(heading);

        KNReportSection* body = addSection(report, QStringLiteral("body"));
        body->setSizePolicy(KNReportSection::AutoAdjust);
        body->setIdealHeight(200);
        auto* columns = new KNReportSectionBloc;
        columns->setColumns(2);
        columns->setWidth(300);
        columns->setImageVariant(QStringLiteral("<p>%1</p>").arg(QStringLiteral("Words flow in two columns. ").repeated(12)));
        body->addBloc(columns);
        KNReportSectionBloc* adjusted = pictureBloc(&banner, 100, 2);
        adjusted->setType(KNReportSectionBloc::BLOC_IMAGE_ADJUSTED);
        body->addBloc(adjusted);

        KNReportSection* slanted = addSection(report, QStringLiteral("slanted"));
        slanted->setIdealHeight(120);
        auto* slopped = new KNReportSectionBloc;
        slopped->setType(KNReportSectionBloc::BLOC_SLOPPED_TEXT);
        slopped->setWidth(500);
        slopped->setSlopes(1, 120, 120);
        slopped->setImageVariant(QStringLiteral("A slanted left edge runs down the whole area. ").repeated(6));
        slanted->addBloc(slopped);

        addSection(report, QStringLiteral("-"), 2);
        KNReportSection* second = addSection(report, QStringLiteral("second"));
        second->addBloc(pictureBloc(&banner, 560));

        // The bloc is repeated on both pages, and its level of 150 puts it over the sections.
        // Rotation type 2 turns it about its centre. Before the turn it covers 440 to 540 across
        // and 600 to 760 down, inside the page of 600 x 800. The second picture is its shadow.
        KNReportSectionBloc* floating = pictureBloc(&portrait, 100);
        floating->setFloating(true);
        floating->setHeight(160);
        floating->setLevel(150);
        floating->setOffset(QPoint(440, 600));
        floating->setRotation(15);
        floating->setRotationType(2);
        floating->setPicture(&shadow);
        floating->setOpacity(0.7f);
        floating->setPage(-1);
        report.addBloc(floating);

        report.renderPages(true);
        QCOMPARE(report.pageCount(), 2);
        const QString folder = env->path(QStringLiteral("pages"));
        // Saving an image does not create missing folders, so the folder has to be made first.
        QVERIFY(QDir().mkpath(folder));
        for (int page = 0; page < report.pageCount(); ++page) {
            const QImage image = report.pagePixmap(page)->toImage();
            QCOMPARE(image.size(), QSize(600, 800));
            QVERIFY(image.save(QStringLiteral("%1/page_%2.png").arg(folder).arg(page)));
        }
        // The text of the title and of the columns is drawn in dark ink.
        const QImage first = report.pagePixmap(0)->toImage();
        // The scan covers the title: x starts at the left margin of 20 and runs over 400 pixels, y
        // starts at the top margin of 30 and runs over the section's 60. It stops at the first
        // dark pixel. No exact position is tested, because that depends on the fonts of the
        // machine.
        bool ink = false;
        for (int x = 20; x < 420 && !ink; ++x) {
            for (int y = 30; y < 90 && !ink; ++y)
                ink = first.pixelColor(x, y).lightness() < 80;
        }
        QVERIFY(ink);
        // When this variable names an existing folder, the pages are saved there as well, so that
        // they can be looked at after the run. Without it nothing more is written.
        const QString keep = qEnvironmentVariable("VELMORA_REPORT_PAGES");
        if (!keep.isEmpty()) {
            for (int page = 0; page < report.pageCount(); ++page)
                report.pagePixmap(page)->save(QStringLiteral("%1/page_%2.png").arg(keep).arg(page));
        }
    }
};

// QTEST_MAIN creates the application object before any test runs, and QPixmap cannot be used
// without one.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
