/*
 * Checks how the report generator parts of a tile package's content are read into a report editor
 * object and what the log says when they are wrong. The shorter tests hand a piece of content text
 * to the fixture, run loadEditorSection on the result and then inspect the models, settings,
 * template, layouts and report lines. The longer ones load a package folder through
 * loadFromDirectory, either straight from the test data or as a copy in which one piece of text
 * was swapped. Two kinds of bad input are kept apart: some values are reported and replaced by a
 * default while loading goes on, others stop the load at their group. Qt Test runs the private
 * slots, and each run gets its own ReaderFixture from init().
 */
#include "readerfixture.h"

#include "knboardminiature.h"
#include "knimagefragment.h"
#include "knitemlist.h"
#include "knrenderedboardbuilder.h"
#include "knreportrichtext.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knreportlayout.h"
#include "knreportsection.h"
#include "knreportsectionbloc.h"
#include "knoutline.h"
#include "kntilepackagereport.h"
#include "knreporttemplate.h"
#include "kntemplatemodel.h"
#include "kntilepackageconfig.h"
#include "kntilepackagereporteditor.h"
#include "kntranslation.h"
#include "knassetcreator.h"
#include "kndropcapprocessor.h"

#include <QDir>

namespace {

// A package with a report controller, as the loader makes for a report generator.
class ReportPackage : public ReaderPackage
{
public:
    // Sets the pointer inherited from the base class during construction, so the controller is
    // already there when fixture->open() and loadEditorSection() get the package. The controller
    // is given this package, so the two belong together from the start.
    ReportPackage() { reportEditorObject = new KNTilePackageReportEditor(this); }
    KNTilePackageReportEditor* report() const { return reportEditor(); }
};

// The order of the groups is part of the test. The entry comes before the models, m2 before m1,
// and the entry names a section S and a bloc s1 that this text never defines. The entry also has
// no guid, c2 is marked default although c1 is first, and the column width of 800 lies above the
// accepted range.
const QByteArray kDefinitions = "[template_entry]\n"
                                "name = First\n"
                                "from_bloc = S, s1\n"
                                "content = one, two\n"
                                "[report_model]\nguid = m2\nname = Second\n"
                                "[report_model]\nguid = m1\nname = First\n"
                                "[report_global]\n"
                                "instantiation_type = Copy_Original\n"
                                "item_list_second_column_width = 800\n"
                                "[template_configuration]\nguid = c1\npage_count = 2\n"
                                "[template_configuration]\nguid = c2\ndefault = true\ninstance_vis = 1, false\n"
                                "[template_rule]\nrule_type = After_PageBreak\nrule_action = 5, add_section, U\n"
                                "[report_layout]\nguid = a4\n"
                                "[report_layout]\nguid = a3\npage_size = 297, 420\npage_dpi = 100\nname = Big\n";

// The log block lines of the report definition readers.
const QStringList kReportLabels{"In block [Template Model]", "In block [Report Global]", "In block [Template Configuration]",
                                "In block [Template Rule]", "In block [Template Entry]", "In block [Outline]",
                                "In block [Drop Cap]", "In block [Effect: Text Mishmash]", "In block [Translation]",
                                "In block [Report Section]", "In block [Report Bloc]", "In block [Report Layout]",
                                "In block [Report categories]", "In block [Asset Creator]"};

// The bloc of that guid in a template section.
KNReportSectionBloc* sectionBloc(KNReportTemplate* reportTemplate, const QString& guid)
{
    // Looks only at blocs that hang on a section of the template. Floating blocs and template
    // blocs are kept elsewhere, so fixtureLoads() uses a null result to prove that "stamp" and
    // "note" did not end up in a section.
    for (KNReportSection* section : reportTemplate->sections()) {
        for (KNReportSectionBloc* bloc : section->blocs()) {
            if (bloc->guid() == guid)
                return bloc;
        }
    }
    // Null is a normal answer: warnings() calls this for every row, including those whose text
    // defines no bloc.
    return nullptr;
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row. The row names are what a failing run prints, so they describe the input and not
// the expected result.
class TestReportDefinitions : public QObject
{
    Q_OBJECT

    ReaderFixture* fixture = nullptr;

    // A copy of a fixture package whose content has the text replaced; empty when the text is
    // missing or the copy cannot be written.
    QString copyFixture(const QString& name, const QString& from, const QString& to) const
    {
        // The destination keeps the package's name under the fixture's own path, while the source
        // is the shared test data, which is only read here.
        const QString copy = fixture->path(name);
        const QString source = VelmoraTestEnvironment::fixturePath("packages/" + name + "/");
        QByteArray content = VelmoraTestEnvironment::readFile(source + "content_1.ini");
        // An empty search text means a plain copy, as the "report without definitions" row needs.
        if (!from.isEmpty()) {
            // A row whose text no longer occurs in the content must fail here. Otherwise the
            // unchanged package would load and the row would seem to test something it does not.
            if (!content.contains(from.toUtf8()))
                return QString();
            // QByteArray::replace changes every occurrence, so the search texts have to be narrow.
            // Many rows end theirs with a newline for that reason: "page=1\n" cannot match the
            // start of a line such as page=10.
            content.replace(from.toUtf8(), to.toUtf8());
        }
        // The description goes along unchanged so that the copy is a package folder that
        // loadFromDirectory() can open. The second write is skipped when the first fails, and
        // either failure gives the empty path that callers check.
        const bool written = VelmoraTestEnvironment::writeFile(copy + "/content_1.ini", content)
                             && VelmoraTestEnvironment::writeFile(copy + "/description.ini",
                                                                  VelmoraTestEnvironment::readFile(source + "description.ini"));
        return written ? copy : QString();
    }

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around every row and not only around every test function,
    // so no row works with the fixture of the row before it.
    void init() { fixture = new ReaderFixture; }
    void cleanup()
    {
        delete fixture;
        fixture = nullptr;
    }

    void readsTheDefinitionsInPasses()
    {
        // Declared before the settings, so it is destroyed after them; the tests that read from
        // text all keep this order.
        ReportPackage package;
        auto settings = fixture->open(package, kDefinitions);
        QVERIFY(settings);
        QVERIFY(package.loadEditorSection(settings.get()));
        KNTilePackageReportEditor* report = package.report();
        // Reading definitions only fills the template and the settings; it leaves no report
        // instance as the current one. fatalErrors() expects the same after a load that failed.
        QVERIFY(!report->currentInstance());
        // The reader has to step out of each group it enters. If it left one open, later reads
        // through the same settings object would look up their keys inside that group.
        QCOMPARE(settings->group(), QString());

        QCOMPARE(report->templateModels().size(), 2);
        // Neither model is marked as default in the text. m2 is the default because it is the
        // first one read, although m1 carries the name "First".
        QVERIFY(report->templateModel("m2")->isDefault());
        QCOMPARE(report->templateModel("m1")->name(), QStringLiteral("First"));

        // The text says Copy_Original, so the word is recognised without regard to capitals.
        QCOMPARE(report->globalSettings()->instantiationType(), int(KNReportGlobalSettings::INSTANTIATION_COPY_ORIGINAL));
        // The 800 in the text is cut down to the upper bound of 500; secondColumnWidth() covers
        // both bounds.
        QCOMPARE(report->globalSettings()->itemListSecondColumnWidth(), 500);

        KNReportTemplate* reportTemplate = report->reportTemplate();
        QCOMPARE(reportTemplate->configurations().size(), 2);
        // c1 is read first, but c2 says default = true, and that decides which configuration is
        // current.
        QCOMPARE(reportTemplate->currentConfiguration()->guid(), QStringLiteral("c2"));
        // Pages are counted from 1 in the text and from 0 in the code: "instance_vis = 1, false"
        // hides index 0. c1 has no such line, and its first page stays visible.
        QVERIFY(!reportTemplate->currentConfiguration()->pageVisibility(0));
        QVERIFY(reportTemplate->configuration("c1")->pageVisibility(0));
        QCOMPARE(reportTemplate->configuration("c1")->pageCount(), 2);
        QCOMPARE(reportTemplate->rulesOfType(KNTemplateRule::AFTER_PAGEBREAK).size(), 1);

        // An entry without guid is still added after its error line.
        QCOMPARE(reportTemplate->entries().size(), 1);
        // from_bloc = S, s1 is split into a section guid and a bloc guid with the blanks removed.
        // Neither is looked up while reading, since no section S exists here and the entry is kept
        // all the same.
        const KNTemplateEntry* entry = reportTemplate->entries().first();
        QCOMPARE(entry->sectionGuid(), QStringLiteral("S"));
        QCOMPARE(entry->blocGuid(), QStringLiteral("s1"));
        QCOMPARE(entry->content(), (QStringList{"one", "two"}));
        // The missing guid of the entry is reported with the same code that stops the load for a
        // model or a layout, so the code alone does not tell whether an error is fatal.
        QVERIFY(fixture->reportLines().join('\n').contains("[E0032]"));

        QCOMPARE(report->layouts().size(), 2);
        // Pixels are millimetres / 25.4 * dpi with the fraction dropped. a4 gives no size or
        // resolution and gets 210 x 297 at 200 dpi: 1653.5 and 2338.6 become 1653 and 2338. a3 has
        // 297 x 420 at 100 dpi: 1169.3 and 1653.5 become 1169 and 1653. Rounding to nearest would
        // give 1654 and 2339 for a4.
        QCOMPARE(report->layout("a4")->pixelSize(), QSize(1653, 2338));
        QCOMPARE(report->layout("a3")->pixelSize(), QSize(1169, 1653));
        QCOMPARE(report->layout("a3")->name(), QStringLiteral("Big"));
    }

    void warnings_data()
    {
        // Each row is one faulty value that must be reported without stopping the load. The guids
        // l, c and b are fixed names: warnings() uses them to find the object the row has made and
        // to check that it holds the defaults.
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QString>("code");
        // Zero, a word and a too large number get the same code, so text that is no number is
        // treated like a number out of range.
        QTest::newRow("dpi zero") << QByteArray("[report_layout]\nguid = l\npage_dpi = 0\n") << "[W0003]";
        QTest::newRow("dpi a word") << QByteArray("[report_layout]\nguid = l\npage_dpi = many\n") << "[W0003]";
        QTest::newRow("dpi too high") << QByteArray("[report_layout]\nguid = l\npage_dpi = 1201\n") << "[W0003]";
        QTest::newRow("page too big") << QByteArray("[report_layout]\nguid = l\npage_size = 90000, 90000\n")
                                      << "[W0003]";
        // A wrong number of items is only a warning for page_size and for a bloc's shadow. For
        // colours, positions and clipping rectangles it is fatal, as the rows of
        // fatalErrors_data() show.
        QTest::newRow("page size of three") << QByteArray("[report_layout]\nguid = l\npage_size = 1, 2, 3\n")
                                            << "[W0005]";
        QTest::newRow("page count too high")
            << QByteArray("[template_configuration]\nguid = c\npage_count = 1000\n") << "[W0003]";
        // Only true and false count as flags here; "yes" is reported and the configuration stays a
        // non-default one.
        QTest::newRow("default neither true nor false")
            << QByteArray("[template_configuration]\nguid = c\ndefault = yes\n") << "[W0002]";
        QTest::newRow("unknown instantiation") << QByteArray("[report_global]\ninstantiation_type = pages\n")
                                               << "[W0002]";
        QTest::newRow("bloc level zero") << QByteArray("[report_global]\ndefault_bloc_level = 0\n") << "[W0003]";
        // The bloc rows need a section in front of them, because a bloc without a current section
        // is itself a fatal error and would hide the warning under test.
        const QByteArray section = "[section]\nguid = s\n";
        QTest::newRow("columns zero") << section + "[bloc]\nguid = b\ncolumns = 0\n" << "[W0003]";
        QTest::newRow("shadow of two") << section + "[bloc]\nguid = b\nshadow = auto_generate, 10\n" << "[W0005]";
        QTest::newRow("unknown bloc type") << section + "[bloc]\nguid = b\ntype = poster\n" << "[W0002]";
        QTest::newRow("floating maybe") << section + "[bloc]\nguid = b\nfloating = maybe\n" << "[W0002]";
        QTest::newRow("outline width 100") << section + "[bloc]\nguid = b\noutline_width = 100\n" << "[W0003]";
    }

    void warnings()
    {
        QFETCH(QByteArray, group);
        QFETCH(QString, code);
        ReportPackage package;
        auto settings = fixture->open(package, group);
        QVERIFY(settings);
        QVERIFY(package.loadEditorSection(settings.get()));
        // The whole report is passed as the failure text, so a wrong or absent code can be
        // diagnosed from the test output alone.
        QVERIFY2(fixture->reportLines().join('\n').contains(code), qPrintable(fixture->reportLines().join('\n')));
        KNTilePackageReportEditor* report = package.report();
        // The lookup is null for rows that define no layout. For the others, 200 dpi and 210 x 297
        // are the defaults: a rejected page_dpi of 1201, for example, is dropped and not cut to
        // the nearest allowed value.
        if (KNReportLayout* layout = report->layout("l")) {
            QCOMPARE(layout->pageDpi(), 200);
            QCOMPARE(layout->pageSize(), QSize(210, 297));
        }
        // A rejected page_count of 1000 leaves 0, and default = yes leaves the flag off.
        if (KNTemplateConfiguration* configuration = report->reportTemplate()->configuration("c")) {
            QCOMPARE(configuration->pageCount(), 0);
            QVERIFY(!configuration->isDefault());
        }
        // These two hold for all rows, because no row gives the global settings a value that is
        // accepted.
        QCOMPARE(report->globalSettings()->instantiationType(), int(KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES));
        QCOMPARE(report->globalSettings()->defaultBlocLevel(), 1);
        // A refused value leaves the bloc with one column, plain text, no floating and an outline
        // width of 2. The shadow row must neither produce a picture nor leave a "shadow" property
        // behind, so the incomplete list is not stored for later use.
        if (KNReportSectionBloc* bloc = sectionBloc(report->reportTemplate(), "b")) {
            QCOMPARE(bloc->columns(), 1);
            QCOMPARE(bloc->type(), int(KNReportSectionBloc::BLOC_TEXT));
            QVERIFY(!bloc->isFloating());
            QVERIFY(!bloc->picture());
            QCOMPARE(bloc->property("shadow"), QVariant());
            QCOMPARE(bloc->textOptions()->width, 2);
        }
    }

    void secondColumnWidth_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("width");
        // The width is forced into 50 to 500: 20 is raised to 50, 800 is lowered to 500 and 320
        // passes unchanged. A word such as abc ends at the lower bound too.
        QTest::newRow("20") << QByteArray("20") << 50;
        QTest::newRow("800") << QByteArray("800") << 500;
        QTest::newRow("abc") << QByteArray("abc") << 50;
        QTest::newRow("320") << QByteArray("320") << 320;
    }

    void secondColumnWidth()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, width);
        ReportPackage package;
        auto settings = fixture->open(package, "[report_global]\nitem_list_second_column_width = " + value + "\n");
        QVERIFY(settings);
        QVERIFY(package.loadEditorSection(settings.get()));
        QCOMPARE(package.report()->globalSettings()->itemListSecondColumnWidth(), width);
        // Unlike the ranges in warnings_data(), this one is corrected silently, so even "abc" must
        // leave the report empty.
        QCOMPARE(fixture->reportLines(), QStringList());
    }

    void fatalErrors_data()
    {
        // Each row holds groups whose last one cannot be accepted. The code column is searched as
        // plain text, so rows for errors without a code give a part of the message instead.
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<QString>("code");
        QTest::newRow("model without guid") << QByteArray("[report_model]\nname = M\n") << "[E0032]";
        // Of the two models with guid m the first is fine; the load fails when the second one
        // repeats its guid.
        QTest::newRow("model guid twice") << QByteArray("[report_model]\nguid = m\n[report_model]\nguid = m\n")
                                          << "[E0031]";
        QTest::newRow("layout without guid") << QByteArray("[report_layout]\nname = L\n") << "[E0032]";
        QTest::newRow("visible page 10") << QByteArray("[template_configuration]\nguid = c\ninstance_vis = 10, true\n")
                                         << "[E0033]";
        QTest::newRow("visible page without flag")
            << QByteArray("[template_configuration]\nguid = c\ninstance_vis = 2\n") << "[E0030]";
        // The action word is compared exactly, so ADD_SECTION is refused. The rule type is more
        // lenient: readsTheDefinitionsInPasses() has After_PageBreak accepted.
        QTest::newRow("action in capitals")
            << QByteArray("[template_rule]\nrule_action = 1, ADD_SECTION, U\n") << "[E0035]";
        // The log line for this case carries a warning code, yet the load still fails. The same
        // happens in brokenVariants_data(), where the line even starts with "Warning".
        QTest::newRow("action id 100") << QByteArray("[template_rule]\nrule_action = 100, add_section, U\n")
                                       << "[W0003]";
        QTest::newRow("section with a bad guid") << QByteArray("[section]\nguid = a b\n") << "Invalid GUID";
        const QByteArray section = "[section]\nguid = s\n";
        // Pages start at 1 in the text, so 0 is out of range just like 10, and a word counts as
        // out of range as well.
        QTest::newRow("bloc page 0") << section + "[bloc]\npage = 0\n" << "[E0033]";
        QTest::newRow("bloc page 10") << section + "[bloc]\npage = 10\n" << "[E0033]";
        QTest::newRow("bloc page x") << section + "[bloc]\npage = x\n" << "[E0033]";
        // Colours take three or four numbers, the fourth being the alpha value, so lists of two
        // and of five both fail.
        QTest::newRow("background of two") << section + "[bloc]\nbackground_color = 255, 0\n" << "[E0030]";
        QTest::newRow("outline colour of five") << section + "[bloc]\noutline_color = 1, 2, 3, 4, 5\n" << "[E0030]";
        // A clipping rectangle is a mode word followed by four numbers. The first row here lacks
        // one number, the second has the right count but a mode that is not known.
        QTest::newRow("clipping of four") << section + "[bloc]\nclipping_rect = local, 0, 0, 10\n" << "[E0030]";
        QTest::newRow("clipping mode") << section + "[bloc]\nclipping_rect = page, 0, 0, 10, 10\n" << "[E0035]";
        QTest::newRow("position of three") << section + "[bloc]\nposition = 1, 2, 3\n" << "[E0030]";
        QTest::newRow("rendering size of one") << section + "[bloc]\nrendering_size = 100\n" << "[E0030]";
        QTest::newRow("rotation type 10") << section + "[bloc]\nrotation_type = 10\n" << "[E0033]";
        QTest::newRow("missing picture") << section + "[bloc]\ntype = image\ncontent = nowhere\n" << "[E0037] bloc";
        // A template bloc needs no section but must have a guid, since templateBloc() finds it by
        // that guid. Blocs inside a section may go without one, as the rows above do.
        QTest::newRow("template without guid") << QByteArray("[bloc]\nis_template = true\n") << "[E0032] bloc";
        QTest::newRow("template guid twice")
            << QByteArray("[bloc]\nguid = t\nis_template = true\n[bloc]\nguid = t\nis_template = true\n") << "[E0031]";
        QTest::newRow("bloc without section") << QByteArray("[bloc]\nguid = lost\n") << "there is no current section";
        QTest::newRow("bloc with a bad guid") << section + "[bloc]\nguid = a b\n" << "Invalid GUID";
    }

    void fatalErrors()
    {
        QFETCH(QByteArray, groups);
        QFETCH(QString, code);
        ReportPackage package;
        // Nothing after the failing group is read.
        auto settings = fixture->open(package, groups + "[report_layout]\nguid = later\n");
        // The text itself can be opened; the failure must come from loadEditorSection() and not
        // from the parser in front of it.
        QVERIFY(settings);
        QVERIFY(!package.loadEditorSection(settings.get()));
        QVERIFY(!package.report()->currentInstance());
        QVERIFY2(fixture->reportLines().join('\n').contains(code), qPrintable(fixture->reportLines().join('\n')));
        // The layout added at the end of each row is well formed, so its absence shows that
        // reading stopped and did not just skip the bad group.
        QVERIFY(!package.report()->layout("later"));
        // The failing object itself must not be kept either. The rows with a bad instance_vis or
        // rule_action would otherwise leave a half-filled configuration or rule in the template.
        QVERIFY(package.report()->reportTemplate()->configurations().isEmpty());
        QVERIFY(package.report()->reportTemplate()->rules().isEmpty());
    }

    void sectionsBindToTheModelReadBefore()
    {
        ReportPackage package;
        // Three sections are placed around two models. A section takes the model most recently
        // read in the text, and one that stands before all models keeps an empty name.
        auto settings = fixture->open(package, "[section]\nguid = early\n"
                                               "[report_model]\nguid = m1\n"
                                               "[section]\nguid = s1\nsection_type = Page_Break\nideal_height = 100000\n"
                                               "[report_model]\nguid = m2\n"
                                               "[section]\nguid = s2\nsection_type = information_only\n"
                                               "size_policy = Fixed\n");
        QVERIFY(settings);
        QVERIFY(package.loadEditorSection(settings.get()));
        KNReportTemplate* reportTemplate = package.report()->reportTemplate();
        QCOMPARE(reportTemplate->sections().size(), 3);
        QCOMPARE(reportTemplate->section("early")->property("report_model").toString(), QString());
        QCOMPARE(reportTemplate->section("s1")->property("report_model").toString(), QStringLiteral("m1"));
        QCOMPARE(reportTemplate->section("s2")->property("report_model").toString(), QStringLiteral("m2"));
        // The last section read stays the current one, and that is the section to which following
        // blocs are added.
        QCOMPARE(reportTemplate->currentSection(), reportTemplate->section("s2"));
        // The words are stored as numbers: Page_Break becomes 2, information_only becomes 1 and
        // the size policy Fixed becomes 1.
        QCOMPARE(reportTemplate->section("s1")->sectionType(), 2);
        // The height of 100000 is refused and leaves 10; this is the one warning the text should
        // cause.
        QCOMPARE(reportTemplate->section("s1")->idealHeight(), 10);
        QCOMPARE(reportTemplate->section("s2")->sectionType(), 1);
        QCOMPARE(reportTemplate->section("s2")->sizePolicy(), 1);
        const QString reports = fixture->reportLines().join('\n');
        // W0003 comes from the height. W0002 would mean that one of the words was not recognised,
        // so its absence shows that mixed capitals such as Page_Break and Fixed are accepted.
        QVERIFY2(reports.contains("[W0003]") && !reports.contains("[W0002]"), qPrintable(reports));
    }

    void editorToolsFlag_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("tools");
        // A layout alone, without any report_global group, must leave the tools on.
        QTest::newRow("no definitions") << QByteArray("[report_layout]\nguid = l\n") << true;
        QTest::newRow("tools turned off") << QByteArray("[report_global]\neditor_tools = FALSE\n") << false;
        QTest::newRow("tools kept on") << QByteArray("[report_global]\neditor_tools = true\n") << true;
    }

    void editorToolsFlag()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, tools);
        ReportPackage package;
        auto settings = fixture->open(package, source);
        QVERIFY(settings);
        // The flag is on before anything is read, so the FALSE row proves that the reader turned
        // it off.
        QVERIFY(package.config()->editorTools());
        QVERIFY(package.loadEditorSection(settings.get()));
        QCOMPARE(package.config()->editorTools(), tools);
        const KNImageFragment* miniBoard = package.report()->miniBoardFragment();
        // The mini board picture depends on the flag: it is there exactly when the tools are on.
        QCOMPARE(bool(miniBoard), tools);
        if (miniBoard) {
            QCOMPARE(miniBoard->guid(), QStringLiteral("{mini_board}"));
            QCOMPARE(miniBoard->size(), QSize(150, 150));
            QVERIFY(miniBoard->isEditable());
        }
        // No row defines a configuration, and none is made up to fill the gap, so code that asks
        // for the current one must expect null.
        QVERIFY(!package.report()->reportTemplate()->currentConfiguration());
    }

    // The report generator fixture read by the loader, as a user's package is.
    void fixtureLoads()
    {
        // Uses the plain package class and not ReportPackage, because here the loader has to
        // create the report editor itself.
        KNTilePackage package;
        QVERIFY(package.loadFromDirectory(VelmoraTestEnvironment::fixturePath("packages/report_generator"), 0, nullptr));
        const QStringList lines = fixture->logLines();
        // The counts are compared as complete log lines including the leading tabs, so a change in
        // the log layout fails here as well as a wrong count.
        for (const QString& line : {"\t\t* 1 Layouts", "\t\t* 2 Models", "\t\t* 2 Template entries",
                                    "\t\t* 1 Template rules", "\t\t* 4 Template sections"})
            QVERIFY2(lines.contains(line), qPrintable(line + " missing in:\n" + lines.join('\n')));
        // The fixture is valid throughout, so a single warning means that a reader has become
        // stricter than the content it should accept.
        QVERIFY2(!lines.join('\n').contains("Warning :"), qPrintable(lines.join('\n')));

        KNTilePackageReportEditor* report = package.reportEditor();
        QVERIFY(report);
        QVERIFY(!report->currentInstance());
        KNReportTemplate* reportTemplate = report->reportTemplate();
        QCOMPARE(reportTemplate->section("cover")->property("report_model").toString(), QString());
        QCOMPARE(reportTemplate->section("S1")->property("report_model").toString(), QStringLiteral("M1"));
        QCOMPARE(reportTemplate->section("S3")->property("report_model").toString(), QStringLiteral("M2"));
        QCOMPARE(reportTemplate->section("S2")->sectionType(), 2);
        QCOMPARE(reportTemplate->section("S3")->sectionType(), 1);
        QCOMPARE(reportTemplate->section("S1")->sizePolicy(), 1);
        QCOMPARE(reportTemplate->section("S1")->idealHeight(), 120);
        QCOMPARE(reportTemplate->currentConfiguration()->guid(), QStringLiteral("short"));
        QCOMPARE(report->globalSettings()->instantiationType(), int(KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES));
        // The same conversion as in readsTheDefinitionsInPasses(), now at half the default
        // resolution: 210 mm at 100 dpi is 826.8, stored as 826.
        QCOMPARE(report->layout("a4")->pixelSize(), QSize(826, 1169));

        // Blocs of a section take the default level of the report-wide settings read before them.
        KNReportSectionBloc* title = sectionBloc(reportTemplate, "title");
        QVERIFY(title);
        QCOMPARE(reportTemplate->section("S1")->blocs().size(), 5);
        QCOMPARE(title->type(), int(KNReportSectionBloc::BLOC_TEXT));
        // No page number in the text can give -1, because page = 0 is refused; it marks a bloc
        // that is not tied to a page.
        QCOMPARE(title->pageIndex(), -1);
        QCOMPARE(title->columns(), 2);
        // The fixture gives only 255,0,0, so the alpha of 255 is filled in by the reader. The
        // outlined bloc below has an alpha of its own, 128.
        QCOMPARE(title->backgroundColor(), QColor(255, 0, 0, 255));
        QCOMPARE(title->property("level").toInt(), 3);
        QCOMPARE(title->property("ideal_width").toInt(), 100);
        // A bloc carries the model of the section it belongs to, here M1 from S1.
        QCOMPARE(title->property("report_model").toString(), QStringLiteral("M1"));
        QCOMPARE(sectionBloc(reportTemplate, "slope")->type(), int(KNReportSectionBloc::BLOC_SLOPPED_TEXT));
        KNReportSectionBloc* outlined = sectionBloc(reportTemplate, "outlined");
        QCOMPARE(outlined->type(), int(KNReportSectionBloc::BLOC_TEXT_OUTLINED));
        QCOMPARE(outlined->textOptions()->color, QColor(0, 0, 255, 128));
        QCOMPARE(outlined->textOptions()->width, 3);

        // A picture bloc shows the package picture; its generated shadow is drawn 10 right and 12 down.
        KNReportSectionBloc* picture = sectionBloc(reportTemplate, "picture");
        QCOMPARE(picture->type(), int(KNReportSectionBloc::BLOC_IMAGE));
        // The variant holds a pointer to a pixmap and not a pixmap, so it has to be taken out as
        // QPixmap*. The value is checked for null first, as the next line uses it.
        QVERIFY(picture->imageVariant().value<QPixmap*>());
        QCOMPARE(picture->imageVariant().value<QPixmap*>()->size(), QPixmap(":/editor_icons/Checklist").size());
        QVERIFY(picture->picture());
        // picture() is the generated shadow, which has the size of the picture it was made from;
        // the shift is kept apart in shadowOffset().
        QCOMPARE(picture->picture()->size(), QPixmap(":/editor_icons/Checklist").size());
        QCOMPARE(picture->shadowOffset(), QPoint(10, 12));
        KNReportSectionBloc* variable = sectionBloc(reportTemplate, "variable");
        QCOMPARE(variable->type(), int(KNReportSectionBloc::BLOC_IMAGE_ADJUSTED));
        // This bloc has no picture after loading, and that is no error for it, whereas an image
        // bloc with unknown content stops the load.
        QCOMPARE(variable->imageVariant(), QVariant());

        KNReportSectionBloc* tiles = sectionBloc(reportTemplate, "tiles");
        QCOMPARE(tiles->type(), int(KNReportSectionBloc::BLOC_IMAGE));
        // Generated pictures are drawn as ordinary image blocs. The word from the file is kept in
        // real_type, which is how later code can tell a tile list from a fixed picture.
        QCOMPARE(tiles->property("real_type").toString(), QStringLiteral("tile_list"));
        // The text says page=1, which is index 0.
        QCOMPARE(tiles->pageIndex(), 0);
        QCOMPARE(tiles->rotationType(), 2);
        QCOMPARE(tiles->opacity(), 1.0f);
        KNReportSectionBloc* board = sectionBloc(reportTemplate, "board");
        QCOMPARE(board->type(), int(KNReportSectionBloc::BLOC_IMAGE_ADJUSTED));
        QCOMPARE(board->property("real_type").toString(), QStringLiteral("board_preview_adjusted"));
        // The fixture line is clipping_rect=local,0,0,100,100. The mode word is split off and
        // stored as the number 1, and the four remaining items stay as strings.
        QCOMPARE(board->property("clipping_rect").toStringList(), (QStringList{"0", "0", "100", "100"}));
        QCOMPARE(board->property("clipping_mode").toInt(), 1);
        QCOMPARE(board->property("rendering_size").toStringList(), (QStringList{"200", "150"}));

        // The floating bloc goes to the report, the template bloc to the registry.
        KNReportSectionBloc* stamp = nullptr;
        // Floating blocs belong to the report object as a whole, so they are searched there and
        // not in its sections.
        for (KNReportSectionBloc* bloc : report->report()->blocs()) {
            if (bloc->guid() == QLatin1String("stamp"))
                stamp = bloc;
        }
        QVERIFY(stamp);
        // position=50,60 is stored as two separate properties, and both are still text at this
        // stage.
        QCOMPARE(stamp->property("position_x").toString(), QStringLiteral("50"));
        QCOMPARE(stamp->property("position_y").toString(), QStringLiteral("60"));
        QVERIFY(!sectionBloc(reportTemplate, "stamp"));
        KNReportSectionBloc* note = report->templateBloc("note");
        QVERIFY(note);
        QVERIFY(note->isFloating());
        QVERIFY(!sectionBloc(reportTemplate, "note"));

        // The entries lay the sections they name out: the title's copy carries the entry's lines.
        reportTemplate->reset();
        reportTemplate->paginate();
        QList<QStringList> copied;
        for (KNReportSection* section : report->report()->sections()) {
            // A list is started for each section before its blocs are visited, so a copied section
            // without blocs would show up as an empty list and break the comparison below.
            copied.append(QStringList());
            for (KNReportSectionBloc* bloc : section->blocs()) {
                copied.last() << bloc->guid();
                // This check runs only when a bloc named title is met; the comparison after the
                // loop makes sure that it was.
                if (bloc->guid() == QLatin1String("title"))
                    QCOMPARE(bloc->property("content").toStringList(), (QStringList{"Welcome", "to the board"}));
            }
        }
        // Two sections are expected, in the order of the entries. The sections cover and S2 are in
        // the template but must not appear, since no entry names them.
        QCOMPARE(copied, (QList<QStringList>{{"title", "slope", "outlined", "picture", "variable"}, {"tiles", "board"}}));

        // Effects, labels, translations and asset creators of the report.
        QCOMPARE(report->outline("gold")->width, 3);
        QCOMPARE(report->outline("gold")->color, QColor(200, 160, 0));
        QCOMPARE(report->dropCap("initial")->lines, 3);
        QCOMPARE(package.effects().size(), 1);
        // The fixture writes the language as FR, and the translation must still be found under fr.
        QCOMPARE(report->translation("fr")->entries("scores", KNTranslation::UI_CATEGORY),
                 QStringList{"Scores du jour"});
        QCOMPARE(report->categories(false), (QList<QPair<QString, QString>>{{"scores", "Scores"}}));
        // The option line is 1,Colour,red: the first item becomes the key and the rest the list
        // stored under it.
        QCOMPARE(report->assetCreator("badge")->creatorOptions().value(1), (QStringList{"Colour", "red"}));

        // Editor tools are on: the reporting tools joined the package and the mini board exists.
        QVERIFY(package.tile("{VLM}editor_internal_tiles_needed"));
        QVERIFY(report->miniBoardFragment());

        // The text editor's picture and bullet, the item list and the miniature's look.
        QCOMPARE(report->textEditorFragments(0xff).size(), 2);
        const KNImageFragment* bullet = report->imageFragment("{INTERNAL}:/Korvane/xy");
        QVERIFY(bullet);
        QCOMPARE(bullet->kind(), int(KNImageFragment::KIND_BULLET));
        QCOMPARE(bullet->bulletIndent(), 20);
        // QSize(-1, -1) is Qt's invalid size and stands for no requested size. The tag then
        // carries only a height, which lets the text engine keep the picture's proportions.
        QCOMPARE(imageFragmentTag(report->imageFragment("{INTERNAL}:/editor_icons/Checklist"), QSize(-1, -1)),
                 QStringLiteral("<img src=\"{INTERNAL}:/editor_icons/Checklist\" height=20>"));
        const KNItemList* itemList = report->renderedBoardBuilder()->itemList();
        QCOMPARE(itemList->options()->perRow(), 3);
        QCOMPARE(itemList->options()->margins(), QMargins(4, 4, 4, 4));
        QCOMPARE(itemList->caption()->prefix(), QStringLiteral("<p style='color:#204080;'>"));
        const KNBoardMiniatureSettings* miniature = report->renderedBoardBuilder()->miniature()->settings();
        QCOMPARE(miniature->offset(), 3);
        QCOMPARE(miniature->scale(), 8);
        QCOMPARE(miniature->colour(), QColor(40, 60, 80, 255));
    }

    // The reporting tools are tiles of the package's generated content, so only a whole load shows them.
    void reportingToolsOnLoad_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("tools");
        // The swap removes one valid setting and puts the flag in its place inside the same group.
        // The instantiation type then falls back to its default, which is the value that was
        // removed, so the flag is the only real difference.
        QTest::newRow("tools turned off") << "report_generator" << "instantiation_type=Stick_To_Pages"
                                          << "editor_tools=False" << false;
        // Empty texts make an unchanged copy. A package with a report but no definitions must get
        // the tools as well.
        QTest::newRow("report without definitions") << "effect_report" << "" << "" << true;
    }

    void reportingToolsOnLoad()
    {
        QFETCH(QString, folder);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, tools);
        const QString copy = copyFixture(folder, from, to);
        // An empty path means that the text was not found or the copy could not be written, and
        // loading it would prove nothing.
        QVERIFY(!copy.isEmpty());
        KNTilePackage package;
        QVERIFY(package.loadFromDirectory(copy, 0, nullptr));
        // All five tiles must come and go together, so each is compared with the flag and not just
        // one as a sample.
        for (const char* tile : {"{VLM}editor_internal_board_rendering_TL", "{VLM}editor_internal_board_rendering_BR",
                                 "{VLM}editor_internal_item_list", "{VLM}editor_internal_board_miniature",
                                 "{VLM}editor_internal_tiles_needed"})
            QCOMPARE(bool(package.tile(tile)), tools);
        // The mini board follows the same flag on a whole load as it does in editorToolsFlag().
        QCOMPARE(bool(package.reportEditor()->miniBoardFragment()), tools);
    }

    // One copy of the fixture per fatal error: the loading stops at the broken group, whose
    // section label, source line and coded line the log shows.
    void brokenVariants_data()
    {
        // from and to describe the change in the fixture, block and message are complete log
        // lines, and quote is the source line expected right after the message. An empty quote
        // leaves that line unchecked.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("quote");

        const QString layout = "In block [Report Layout] -  location : content_1.ini, ln : 90";
        // The number is the line of the group's header in the changed copy, not of the faulty key.
        // Inserting or removing lines in the fixture shifts the numbers of all rows further down.
        const auto bloc = [](int line) {
            return QStringLiteral("In block [Report Bloc] -  location : content_1.ini, ln : %1").arg(line);
        };
        // Removing the guid line leaves the number at 6, because the header stands above the
        // removed line.
        QTest::newRow("model without guid") << "guid=M1\n" << "" << "In block [Template Model] -  location : content_1.ini, ln : 6"
                                            << "\tError : [E0032] GUID - GUID is empty." << "";
        QTest::newRow("model guid twice") << "guid=M2\n" << "guid=M1\n"
                                          << "In block [Template Model] -  location : content_1.ini, ln : 47"
                                          << "\tError : [E0031] GUID - Duplicate GUID." << "";
        QTest::newRow("model with a bad guid")
            << "guid=M1\n" << "guid=M 1\n" << "In block [Template Model] -  location : content_1.ini, ln : 6"
            << "\tError : Invalid GUID \"M 1\" - can contains ONLY letter, numbers or special characters : "
               "'-', '_' or '.'."
            << "";
        QTest::newRow("missing background") << "default_bloc_level=3\n" << "default_background=nowhere\n"
                                            << "In block [Report Global] -  location : content_1.ini, ln : 85"
                                            << "\tError : [E0037] default_background - Ressource is NULL."
                                            << "\tcontent_1.ini, ln 87: \"default_background=nowhere\"";
        const QString configuration = "In block [Template Configuration] -  location : content_1.ini, ln : 96";
        QTest::newRow("configuration without guid")
            << "guid=short\n" << "" << configuration << "\tError : [E0032] template_configuration - GUID is empty." << "";
        QTest::newRow("visible page of one item") << "instance_vis=2,false" << "instance_vis=2" << configuration
                                                  << "\tError : [E0030] instance_vis - Parameters count mismatch."
                                                  << "\tcontent_1.ini, ln 101: \"instance_vis=2\"";
        QTest::newRow("visible page 10") << "instance_vis=2,false" << "instance_vis=10,false" << configuration
                                         << "\tError : [E0033] instance_vis - Out of range."
                                         << "\tcontent_1.ini, ln 101: \"instance_vis=10,false\"";
        // The flag of a page must be a true or false word; anything else is fatal here, while
        // default = yes in a configuration is only a warning.
        QTest::newRow("visible page flag") << "instance_vis=2,false" << "instance_vis=2,hidden" << configuration
                                           << "\tError : [E0035] instance_vis - Invalid argument."
                                           << "\tcontent_1.ini, ln 101: \"instance_vis=2,hidden\"";
        QTest::newRow("entry of three") << "from_bloc=S3,tiles" << "from_bloc=S3,tiles,more"
                                        << "In block [Template Entry] -  location : content_1.ini, ln : 114"
                                        << "\tError : [E0030] from_bloc - Parameters count mismatch."
                                        << "\tcontent_1.ini, ln 117: \"from_bloc=S3,tiles,more\"";
        const QString rule = "In block [Template Rule] -  location : content_1.ini, ln : 119";
        QTest::newRow("rule type") << "rule_type=after_pagebreak" << "rule_type=always" << rule
                                   << "\tError : [E0035] rule_type - Invalid argument."
                                   << "\tcontent_1.ini, ln 120: \"rule_type=always\"";
        QTest::newRow("action of two") << "rule_action=1,add_section,S2" << "rule_action=1,add_section" << rule
                                       << "\tError : [E0030] rule_action - Parameters count mismatch."
                                       << "\tcontent_1.ini, ln 121: \"rule_action=1,add_section\"";
        QTest::newRow("action id 100") << "rule_action=1,add_section,S2" << "rule_action=100,add_section,S2" << rule
                                       << "\tWarning : [W0003] rule_action - Value out of range."
                                       << "\tcontent_1.ini, ln 121: \"rule_action=100,add_section,S2\"";
        QTest::newRow("action word") << "rule_action=1,add_section,S2" << "rule_action=1,Add_Section,S2" << rule
                                     << "\tError : [E0035] rule_action - Invalid argument."
                                     << "\tcontent_1.ini, ln 121: \"rule_action=1,Add_Section,S2\"";
        QTest::newRow("section with a bad guid")
            << "guid=S2\n" << "guid=S 2\n" << "In block [Report Section] -  location : content_1.ini, ln : 51"
            << "\tError : Invalid GUID \"S 2\" - can contains ONLY letter, numbers or special characters : "
               "'-', '_' or '.'."
            << "";
        QTest::newRow("bloc with a bad guid")
            << "guid=title\n" << "guid=ti tle\n" << bloc(15)
            << "\tError : Invalid GUID \"ti tle\" - can contains ONLY letter, numbers or special characters : "
               "'-', '_' or '.'."
            << "";
        QTest::newRow("template guid twice") << "guid=stamp\n" << "guid=note\nis_template=true\n" << bloc(80)
                                             << "\tError : [E0031] guid - Duplicate GUID." << "";
        QTest::newRow("template without guid") << "guid=note\n" << "" << bloc(79)
                                               << "\tError : [E0032] bloc - GUID is empty." << "";
        QTest::newRow("clipping of four") << "clipping_rect=local,0,0,100,100" << "clipping_rect=local,0,0,100" << bloc(66)
                                          << "\tError : [E0030] clipping_rect - Parameters count mismatch."
                                          << "\tcontent_1.ini, ln 69: \"clipping_rect=local,0,0,100\"";
        QTest::newRow("clipping mode") << "clipping_rect=local,0,0,100,100" << "clipping_rect=page,0,0,100,100" << bloc(66)
                                       << "\tError : [E0035] clipping_rect - Invalid argument."
                                       << "\tcontent_1.ini, ln 69: \"clipping_rect=page,0,0,100,100\"";
        QTest::newRow("position of three") << "position=50,60" << "position=50,60,70" << bloc(72)
                                           << "\tError : [E0030] position - Parameters count mismatch."
                                           << "\tcontent_1.ini, ln 77: \"position=50,60,70\"";
        QTest::newRow("rendering size of one") << "rendering_size=200,150" << "rendering_size=200" << bloc(66)
                                               << "\tError : [E0030] rendering_size - Parameters count mismatch."
                                               << "\tcontent_1.ini, ln 70: \"rendering_size=200\"";
        QTest::newRow("rotation type 10") << "rotation_type=center" << "rotation_type=10" << bloc(59)
                                          << "\tError : [E0033] rotation_type - Out of range."
                                          << "\tcontent_1.ini, ln 63: \"rotation_type=10\"";
        QTest::newRow("page 10") << "page=1\n" << "page=10\n" << bloc(59) << "\tError : [E0033] page - Out of range."
                                 << "\tcontent_1.ini, ln 62: \"page=10\"";
        QTest::newRow("background of two") << "background_color=255,0,0" << "background_color=255,0" << bloc(15)
                                           << "\tError : [E0030] background_color - Parameters count mismatch."
                                           << "\tcontent_1.ini, ln 20: \"background_color=255,0\"";
        QTest::newRow("missing picture") << "content={INTERNAL}:/editor_icons/Checklist" << "content=nowhere.png"
                                         << bloc(36) << "\tError : [E0037] bloc - Ressource is NULL." << "";
        // Replacing the first section of the file by a bloc leaves that bloc with nothing to
        // belong to, since no section has been read yet.
        QTest::newRow("bloc before any section") << "[Section]\nguid=cover\nideal_height=40\n" << "[Bloc]\nguid=early\n"
                                                 << bloc(2)
                                                 << "\tError : Error : a bloc id defined, but there is no current "
                                                    "section, ingoring the bloc"
                                                 << "";
        QTest::newRow("layout twice") << "[Template_Configuration]\nguid=short" << "[Report_Layout]\nguid=a4\n\n[Template_Configuration]\nguid=short"
                                      << "In block [Report Layout] -  location : content_1.ini, ln : 96"
                                      << "\tError : [E0031] guid - Duplicate GUID." << "";
        QTest::newRow("translation without language")
            << "language=FR\n" << "" << "In block [Translation] -  location : content_1.ini, ln : 138"
            << "\tError : [E0040] Language - Vital data not found." << "";
        QTest::newRow("category of one value")
            << "ed_category=scores,Scores" << "ed_category=scores"
            << "In block [Report categories] -  location : content_1.ini, ln : 142"
            << "\tError : [E0030] ed_category - Parameters count mismatch."
            << "\tcontent_1.ini, ln 143: \"ed_category=scores\"";
        // The remaining rows cover the groups for effects, texts and asset creators, which lie
        // further down in the fixture than the template.
        const QString outline = "In block [Outline] -  location : content_1.ini, ln : 123";
        QTest::newRow("outline without guid") << "guid=gold\n" << "" << outline
                                              << "\tError : [E0032] GUID - GUID is empty." << "";
        QTest::newRow("outline colour of two") << "color=200,160,0" << "color=200,160" << outline
                                               << "\tError : [E0030] color - Parameters count mismatch."
                                               << "\tcontent_1.ini, ln 126: \"color=200,160\"";
        QTest::newRow("drop cap without guid") << "guid=initial\n" << ""
                                               << "In block [Drop Cap] -  location : content_1.ini, ln : 128"
                                               << "\tError : [E0032] GUID - GUID is empty." << "";
        QTest::newRow("mishmash size of one")
            << "size=300,200" << "size=300" << "In block [Effect: Text Mishmash] -  location : content_1.ini, ln : 133"
            << "\tError : [E0030] size - Parameters count mismatch." << "\tcontent_1.ini, ln 135: \"size=300\"";
        const QString creator = "In block [Asset Creator] -  location : content_1.ini, ln : 145";
        QTest::newRow("creator without guid") << "guid=badge\n" << "" << creator
                                              << "\tError : [E0032] bloc - GUID is empty." << "";
        QTest::newRow("creator option of two") << "creator_option=1,Colour,red" << "creator_option=1,Colour" << creator
                                               << "\tError : [E0030] creator_option - Parameters count mismatch."
                                               << "\tcontent_1.ini, ln 149: \"creator_option=1,Colour\"";
        // A layout without a guid has its own wording, "GUID not found", where the other groups
        // say that the guid is empty.
        QTest::newRow("layout without guid") << "guid=a4\n" << "" << layout
                                             << "\tError : [E0032] Report Editor - GUID not found." << "";
    }

    void brokenVariants()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, block);
        QFETCH(QString, message);
        QFETCH(QString, quote);

        const QString folder = copyFixture("report_generator", from, to);
        QVERIFY(!folder.isEmpty());

        KNTilePackage package;
        // A fatal error in any report group must make the whole package load fail, not only the
        // report part.
        QVERIFY(!package.loadFromDirectory(folder, 0, nullptr));
        const QStringList lines = fixture->logLines();
        // The line is matched as a whole, so the label, the file name and the line number must all
        // be right.
        const int blockAt = lines.indexOf(block);
        QVERIFY2(blockAt >= 0, qPrintable(lines.join('\n')));
        // The search starts at the block line, so the same message logged earlier for another
        // group cannot satisfy the row.
        const int messageAt = lines.indexOf(message, blockAt);
        QVERIFY2(messageAt >= 0, qPrintable(lines.join('\n')));
        // When a quote is given it has to follow the message directly. The check after it cuts
        // each later line at " -  location", with two blanks after the dash, and compares the rest
        // with kReportLabels; any match would mean that another report group was read after the
        // failure.
        if (!quote.isEmpty())
            QCOMPARE(lines.value(messageAt + 1), quote);
        // Nothing after the broken group is read.
        for (int i = messageAt + 1; i < lines.size(); ++i)
            QVERIFY2(!kReportLabels.contains(lines.at(i).section(" -  location", 0, 0)), qPrintable(lines.join('\n')));
    }

    // The reporting tools come from the program itself and must read as package content.
    void reportingToolsContent()
    {
        // The path starts with a colon, so it is read from the resources built into the program
        // and needs no file on disk.
        QFile tools(":/Editor_ressources/editor_ressources/content_100.ini");
        QVERIFY(tools.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(tools.readAll());
        // One group for each of the five tool tiles that reportingToolsOnLoad() looks up by guid.
        QCOMPARE(text.count("[tile]"), 5);
        // The content refers to each picture as {INTERNAL} followed by its resource path. Both
        // halves are checked: the reference must be in the text and the path must load as a
        // picture, since QPixmap reports a wrong path only by being null.
        for (const QString& picture : {":/editor_icons/Top_Left", ":/editor_icons/Bottom_Right", ":/Korvane/xy",
                                       ":/editor_icons/board_miniature", ":/editor_icons/Checklist"}) {
            QVERIFY(text.contains("{INTERNAL}" + picture));
            QVERIFY2(!QPixmap(picture).isNull(), qPrintable(picture));
        }
    }
};

// QTEST_MAIN creates the application object before the tests run, which the pixmaps used here
// need. The moc include after it is required because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(TestReportDefinitions)
#include "tst_reportdefinitions.moc"
