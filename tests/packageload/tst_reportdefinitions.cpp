#include "readerfixture.h"

#include "knimagefragment.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knreportlayout.h"
#include "knreportsection.h"
#include "knreporttemplate.h"
#include "kntemplatemodel.h"
#include "kntilepackageconfig.h"
#include "kntilepackagereporteditor.h"

namespace {

// A package with a report controller, as the loader makes for a report generator.
class ReportPackage : public ReaderPackage
{
public:
    ReportPackage() { reportEditorObject = new KNTilePackageReportEditor(this); }
    KNTilePackageReportEditor* report() const { return reportEditor(); }
};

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

} // namespace

class TestReportDefinitions : public QObject
{
    Q_OBJECT

    ReaderFixture* fixture = nullptr;

private Q_SLOTS:
    void init() { fixture = new ReaderFixture; }
    void cleanup()
    {
        delete fixture;
        fixture = nullptr;
    }

    void readsTheDefinitionsInPasses()
    {
        ReportPackage package;
        auto settings = fixture->open(package, kDefinitions);
        QVERIFY(settings);
        QVERIFY(package.loadEditorSection(settings.get()));
        KNTilePackageReportEditor* report = package.report();
        QVERIFY(!report->currentInstance());
        QCOMPARE(settings->group(), QString());

        QCOMPARE(report->templateModels().size(), 2);
        QVERIFY(report->templateModel("m2")->isDefault());
        QCOMPARE(report->templateModel("m1")->name(), QStringLiteral("First"));

        QCOMPARE(report->globalSettings()->instantiationType(), int(KNReportGlobalSettings::INSTANTIATION_COPY_ORIGINAL));
        QCOMPARE(report->globalSettings()->itemListSecondColumnWidth(), 500);

        KNReportTemplate* reportTemplate = report->reportTemplate();
        QCOMPARE(reportTemplate->configurations().size(), 2);
        QCOMPARE(reportTemplate->currentConfiguration()->guid(), QStringLiteral("c2"));
        QVERIFY(!reportTemplate->currentConfiguration()->pageVisibility(0));
        QVERIFY(reportTemplate->configuration("c1")->pageVisibility(0));
        QCOMPARE(reportTemplate->configuration("c1")->pageCount(), 2);
        QCOMPARE(reportTemplate->rulesOfType(KNTemplateRule::AFTER_PAGEBREAK).size(), 1);

        // An entry without guid is still added after its error line.
        QCOMPARE(reportTemplate->entries().size(), 1);
        const KNTemplateEntry* entry = reportTemplate->entries().first();
        QCOMPARE(entry->sectionGuid(), QStringLiteral("S"));
        QCOMPARE(entry->blocGuid(), QStringLiteral("s1"));
        QCOMPARE(entry->content(), (QStringList{"one", "two"}));
        QVERIFY(fixture->reportLines().join('\n').contains("[E0032]"));

        QCOMPARE(report->layouts().size(), 2);
        QCOMPARE(report->layout("a4")->pixelSize(), QSize(1653, 2338));
        QCOMPARE(report->layout("a3")->pixelSize(), QSize(1169, 1653));
        QCOMPARE(report->layout("a3")->name(), QStringLiteral("Big"));
    }

    void warnings_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QString>("code");
        QTest::newRow("dpi zero") << QByteArray("[report_layout]\nguid = l\npage_dpi = 0\n") << "[W0003]";
        QTest::newRow("dpi a word") << QByteArray("[report_layout]\nguid = l\npage_dpi = many\n") << "[W0003]";
        QTest::newRow("dpi too high") << QByteArray("[report_layout]\nguid = l\npage_dpi = 1201\n") << "[W0003]";
        QTest::newRow("page too big") << QByteArray("[report_layout]\nguid = l\npage_size = 90000, 90000\n")
                                      << "[W0003]";
        QTest::newRow("page size of three") << QByteArray("[report_layout]\nguid = l\npage_size = 1, 2, 3\n")
                                            << "[W0005]";
        QTest::newRow("page count too high")
            << QByteArray("[template_configuration]\nguid = c\npage_count = 1000\n") << "[W0003]";
        QTest::newRow("default neither true nor false")
            << QByteArray("[template_configuration]\nguid = c\ndefault = yes\n") << "[W0002]";
        QTest::newRow("unknown instantiation") << QByteArray("[report_global]\ninstantiation_type = pages\n")
                                               << "[W0002]";
        QTest::newRow("bloc level zero") << QByteArray("[report_global]\ndefault_bloc_level = 0\n") << "[W0003]";
    }

    void warnings()
    {
        QFETCH(QByteArray, group);
        QFETCH(QString, code);
        ReportPackage package;
        auto settings = fixture->open(package, group);
        QVERIFY(settings);
        QVERIFY(package.loadEditorSection(settings.get()));
        QVERIFY2(fixture->reportLines().join('\n').contains(code), qPrintable(fixture->reportLines().join('\n')));
        KNTilePackageReportEditor* report = package.report();
        if (KNReportLayout* layout = report->layout("l")) {
            QCOMPARE(layout->pageDpi(), 200);
            QCOMPARE(layout->pageSize(), QSize(210, 297));
        }
        if (KNTemplateConfiguration* configuration = report->reportTemplate()->configuration("c")) {
            QCOMPARE(configuration->pageCount(), 0);
            QVERIFY(!configuration->isDefault());
        }
        QCOMPARE(report->globalSettings()->instantiationType(), int(KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES));
        QCOMPARE(report->globalSettings()->defaultBlocLevel(), 1);
    }

    void fatalErrors_data()
    {
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<QString>("code");
        QTest::newRow("model without guid") << QByteArray("[report_model]\nname = M\n") << "[E0032]";
        QTest::newRow("model guid twice") << QByteArray("[report_model]\nguid = m\n[report_model]\nguid = m\n")
                                          << "[E0031]";
        QTest::newRow("layout without guid") << QByteArray("[report_layout]\nname = L\n") << "[E0032]";
        QTest::newRow("visible page 10") << QByteArray("[template_configuration]\nguid = c\ninstance_vis = 10, true\n")
                                         << "[E0033]";
        QTest::newRow("visible page without flag")
            << QByteArray("[template_configuration]\nguid = c\ninstance_vis = 2\n") << "[E0030]";
        QTest::newRow("action in capitals")
            << QByteArray("[template_rule]\nrule_action = 1, ADD_SECTION, U\n") << "[E0035]";
        QTest::newRow("action id 100") << QByteArray("[template_rule]\nrule_action = 100, add_section, U\n")
                                       << "[W0003]";
    }

    void fatalErrors()
    {
        QFETCH(QByteArray, groups);
        QFETCH(QString, code);
        ReportPackage package;
        // Nothing after the failing group is read.
        auto settings = fixture->open(package, groups + "[report_layout]\nguid = later\n");
        QVERIFY(settings);
        QVERIFY(!package.loadEditorSection(settings.get()));
        QVERIFY(!package.report()->currentInstance());
        QVERIFY2(fixture->reportLines().join('\n').contains(code), qPrintable(fixture->reportLines().join('\n')));
        QVERIFY(!package.report()->layout("later"));
        QVERIFY(package.report()->reportTemplate()->configurations().isEmpty());
        QVERIFY(package.report()->reportTemplate()->rules().isEmpty());
    }

    void sectionsBindToTheModelReadBefore()
    {
        ReportPackage package;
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
        QCOMPARE(reportTemplate->currentSection(), reportTemplate->section("s2"));
        QCOMPARE(reportTemplate->section("s1")->sectionType(), 2);
        QCOMPARE(reportTemplate->section("s1")->idealHeight(), 10);
        QCOMPARE(reportTemplate->section("s2")->sectionType(), 1);
        QCOMPARE(reportTemplate->section("s2")->sizePolicy(), 1);
        const QString reports = fixture->reportLines().join('\n');
        QVERIFY2(reports.contains("[W0003]") && !reports.contains("[W0002]"), qPrintable(reports));
    }

    void editorToolsFlag_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("tools");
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
        QVERIFY(package.config()->editorTools());
        QVERIFY(package.loadEditorSection(settings.get()));
        QCOMPARE(package.config()->editorTools(), tools);
        const KNImageFragment* miniBoard = package.report()->miniBoardFragment();
        QCOMPARE(bool(miniBoard), tools);
        if (miniBoard) {
            QCOMPARE(miniBoard->guid(), QStringLiteral("{mini_board}"));
            QCOMPARE(miniBoard->size(), QSize(150, 150));
            QVERIFY(miniBoard->isEditable());
        }
        QVERIFY(!package.report()->reportTemplate()->currentConfiguration());
    }

    // The reporting tools come from the program itself and must read as package content.
    void reportingToolsContent()
    {
        QFile tools(":/Editor_ressources/editor_ressources/content_100.ini");
        QVERIFY(tools.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(tools.readAll());
        QCOMPARE(text.count("[tile]"), 5);
        for (const QString& picture : {":/editor_icons/Top_Left", ":/editor_icons/Bottom_Right", ":/Korvane/xy",
                                       ":/editor_icons/board_miniature", ":/editor_icons/Checklist"}) {
            QVERIFY(text.contains("{INTERNAL}" + picture));
            QVERIFY2(!QPixmap(picture).isNull(), qPrintable(picture));
        }
    }
};

QTEST_MAIN(TestReportDefinitions)
#include "tst_reportdefinitions.moc"
