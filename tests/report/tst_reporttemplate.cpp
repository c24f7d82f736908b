/*
 * Tests how a report template turns an ordered list of entry guids and page breaks into report
 * sections, and how configurations change breaks, page visibility and the current instance. A
 * typical test builds a controller on a package, fills its template with fillTemplate, sets an
 * order, paginates, and compares the report's sections as text from describe. The configuration
 * tests apply page counts and visibility flags and then look at the order, the instances or the
 * messages recorded in sent. When an order is set matters, because applying a configuration
 * adjusts the breaks of the order present at that moment.
 */
#include "../package/packageundertest.h"
#include "knmessagemanager.h"
#include "knreportinstance.h"
#include "knreportpage.h"
#include "knressourcemanager.h"
#include "knreportsection.h"
#include "knreportsectionbloc.h"
#include "knreporttemplate.h"
#include "kntemplatemodel.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"
#include "knvaluestore.h"
#include "reportfixture.h"
#include "velmoratest.h"

#include <QSettings>
#include <QtTest>

namespace {

// Stands between entry guids in an order and moves what follows to the next page.
const QString kBreak = QStringLiteral("{PG_Break}");

// Template sections S (blocs s1, s2), T (bloc t1) and U (bloc u1); entries A and B fill
// S's blocs, C fills T's.
void fillTemplate(KNReportTemplate* reportTemplate)
{
    const QList<QPair<QString, QStringList>> sections{{"S", {"s1", "s2"}}, {"T", {"t1"}}, {"U", {"u1"}}};
    for (const auto& definition : sections) {
        auto* section = new KNReportSection;
        section->setGuid(definition.first);
        // The section has to be current before its blocs are added, since addBlocToCurrentSection
        // has no other target and returns false without one.
        reportTemplate->setCurrentSection(section);
        for (const QString& blocGuid : definition.second) {
            auto* bloc = new KNReportSectionBloc;
            bloc->setGuid(blocGuid);
            bloc->setProperty("content", QStringList{"from " + blocGuid});
            // QVERIFY returns from this helper alone: after a failure the calling test still runs
            // on, with a half-filled template.
            QVERIFY(reportTemplate->addBlocToCurrentSection(bloc));
        }
    }
    // D and E are the edge cases: D names a real bloc but has no text, and E names a bloc that S
    // does not have.
    const QList<QStringList> entries{{"A", "S", "s1", "a line"}, {"B", "S", "s2", "b line"}, {"C", "T", "t1", "c line"},
                                     {"D", "S", "s1", ""}, {"E", "S", "missing", "e line"}};
    for (const QStringList& row : entries) {
        auto* entry = new KNTemplateEntry;
        entry->setGuid(row.at(0));
        entry->setSectionGuid(row.at(1));
        entry->setBlocGuid(row.at(2));
        // D never gets a setContent call, so its content stays unset. A list holding one empty
        // string would be content, and would replace the text of s1.
        if (!row.at(3).isEmpty())
            entry->setContent({row.at(3)});
        reportTemplate->addEntry(entry);
    }
}

KNTemplateConfiguration* addConfiguration(KNReportTemplate* reportTemplate, const QString& guid, int pageCount,
                                          bool isDefault = false)
{
    auto* configuration = new KNTemplateConfiguration;
    configuration->setGuid(guid);
    configuration->setPageCount(pageCount);
    configuration->setDefault(isDefault);
    reportTemplate->addConfiguration(configuration);
    return configuration;
}

// "guid@page: bloc=content lines; ..." for every section of the report.
QStringList describe(KNReport* report)
{
    QStringList lines;
    for (KNReportSection* section : report->sections()) {
        QStringList blocs;
        for (KNReportSectionBloc* bloc : section->blocs())
            blocs << bloc->guid() + "=" + bloc->property("content").toStringList().join('+');
        // A line starts with the page index and leaves out the section's guid: a copy of S on page
        // 0 with just A placed in it reads "0: s1=a line; s2=". Several content lines of one bloc
        // are joined with a plus sign.
        lines << QString("%1: %2").arg(section->pageIndex()).arg(blocs.join("; "));
    }
    return lines;
}

} // namespace

class TestReportTemplate : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Message ids in the order they arrived since init, so tests can check that a message was sent
    // and which one came next.
    QList<int> sent;
    QMetaObject::Connection listener;

private Q_SLOTS:
    void init()
    {
        env.emplace();
        sent.clear();
        listener = connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                           [this](KNMessageManager::_Message id, const QVariant&) { sent << int(id); });
    }

    void cleanup()
    {
        // The listener goes first, so messages sent during teardown are not recorded and the next
        // init does not add a second listener beside this one. The package is reset while the
        // environment still exists.
        disconnect(listener);
        KNRessourceManager::instance()->resetPackage();
        env.reset();
    }

    void paginate_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("sections");
        // A and B fill different blocs of S, so they share one section on page 0. The break ends
        // that section, and C opens a copy of T on page 1.
        QTest::newRow("two entries of one section, then a break")
            << QStringList{"A", "B", kBreak, "C"}
            << QStringList{"0: s1=a line; s2=b line", "1: t1=c line"};
        // The break forces a second copy of S although the entry is the same. In a copy filled by
        // an entry, the untouched bloc s2 is emptied and does not show "from s2".
        QTest::newRow("one entry twice around a break")
            << QStringList{"A", kBreak, "A"} << QStringList{"0: s1=a line; s2=", "1: s1=a line; s2="};
        QTest::newRow("an entry without lines keeps the template content")
            << QStringList{"D"} << QStringList{"0: s1=from s1; s2=from s2"};
        // A opens a copy of S, and E ends it because its bloc is missing. B then needs a new copy,
        // the unknown guid ends that one too, and the last B opens a third. All three stay on page
        // 0, since no break occurs.
        QTest::newRow("a missing bloc or entry ends the run")
            << QStringList{"A", "E", "B", "nobody", "B"}
            << QStringList{"0: s1=a line; s2=", "0: s1=; s2=b line", "0: s1=; s2=b line"};
        // With entries defined, an empty order gives an empty report. Copying the template
        // sections happens when the template has no entries at all, as the next test shows.
        QTest::newRow("empty order") << QStringList{} << QStringList{};
    }

    void paginate()
    {
        QFETCH(QStringList, order);
        QFETCH(QStringList, sections);
        // The package is declared before the controller that points to it, so it is destroyed
        // after it.
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportTemplate* reportTemplate = controller.reportTemplate();
        fillTemplate(reportTemplate);
        reportTemplate->setOrder(order);
        reportTemplate->buildReportSections();
        QCOMPARE(describe(controller.report()), sections);
        // The template itself is left as it was.
        QCOMPARE(reportTemplate->section("S")->blocs().first()->property("content").toStringList(),
                 QStringList{"from s1"});
    }

    void withoutEntriesTheSectionsAreCopied()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        auto* section = new KNReportSection;
        section->setGuid("S");
        controller.reportTemplate()->setCurrentSection(section);
        auto* bloc = new KNReportSectionBloc;
        bloc->setGuid("s1");
        controller.reportTemplate()->addBlocToCurrentSection(bloc);
        controller.reportTemplate()->buildReportSections();
        QCOMPARE(controller.report()->sections().size(), 1);
        // The copied bloc loses its guid, as the copies made by rules do. Copies made for entries
        // keep theirs.
        QCOMPARE(controller.report()->sections().first()->blocs().first()->guid(), QString());
    }

    void blocsNeedACurrentSection()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        // The bloc can live on the stack because the template refuses it; the blocs it accepts in
        // the other tests come from new.
        KNReportSectionBloc bloc;
        QVERIFY(!controller.reportTemplate()->addBlocToCurrentSection(&bloc));
    }

    void rulesAfterAPageBreakRunInActionOrder()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportTemplate* reportTemplate = controller.reportTemplate();
        fillTemplate(reportTemplate);
        auto* rule = new KNTemplateRule;
        rule->setType(KNTemplateRule::AFTER_PAGEBREAK);
        // The numbers set the sequence, not the order of the calls: action 2 adds T before action
        // 5 adds U. Action 7 names a section the template lacks and adds nothing.
        rule->setAction(5, KNTemplateRuleAction::ADD_SECTION, "U");
        rule->setAction(2, KNTemplateRuleAction::ADD_SECTION, "T");
        rule->setAction(7, KNTemplateRuleAction::ADD_SECTION, "nowhere");
        reportTemplate->addRule(rule);
        // This rule gets no type, so it must not run at the break: no extra copy of S may show up
        // on page 1.
        auto* other = new KNTemplateRule;
        other->setAction(1, KNTemplateRuleAction::ADD_SECTION, "S");
        reportTemplate->addRule(other);
        reportTemplate->setOrder({"A", kBreak, "C"});
        reportTemplate->paginate();
        // Rule copies carry no bloc guids; the entry's copy follows them.
        QCOMPARE(describe(controller.report()),
                 (QStringList{"0: s1=a line; s2=", "1: =from t1", "1: =from u1", "1: t1=c line"}));
        QCOMPARE(reportTemplate->rulesOfType(KNTemplateRule::AFTER_PAGEBREAK), QList<KNTemplateRule*>{rule});
        // Type 0 works as no filter, so it returns the page break rule along with the untyped one.
        QCOMPARE(reportTemplate->rulesOfType(0).size(), 2);
    }

    void hiddenFirstPageMovesTheStart()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportTemplate* reportTemplate = controller.reportTemplate();
        fillTemplate(reportTemplate);
        KNTemplateConfiguration* configuration = addConfiguration(reportTemplate, "c", 0);
        // With page 0 hidden, pagination starts at page 1, the first visible one. The break then
        // adds one, so C lands on page 2 even though that page is hidden too.
        configuration->setPageVisible(0, false);
        configuration->setPageVisible(1, true);
        configuration->setPageVisible(2, false);
        reportTemplate->applyConfiguration(configuration);
        // The order is set after the configuration is applied, because applying one with page
        // count 0 removes the breaks from the order.
        reportTemplate->setOrder({"A", kBreak, "C"});
        reportTemplate->paginate();
        QCOMPARE(controller.report()->sections().at(0)->pageIndex(), 1);
        QCOMPARE(controller.report()->sections().at(1)->pageIndex(), 2);
    }

    void adjustPageBreaks_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QStringList>("adjusted");
        QTest::addColumn<bool>("announced");
        // Three pages need two breaks. One is there, so one is appended at the end, which leaves
        // the third page empty.
        QTest::newRow("three pages, one break") << QStringList{"A", kBreak, "C"} << 3
                                                << QStringList{"A", kBreak, "C", kBreak} << true;
        QTest::newRow("one page") << QStringList{kBreak, "A", kBreak} << 1 << QStringList{"A"} << true;
        // Two pages need one break out of three. The surplus goes from the front, so the break
        // after A survives and the leading one is dropped.
        QTest::newRow("two pages keep the last break") << QStringList{kBreak, "A", kBreak, kBreak} << 2
                                                       << QStringList{"A", kBreak} << true;
        QTest::newRow("matching count") << QStringList{"A", kBreak, "B"} << 2 << QStringList{"A", kBreak, "B"}
                                        << false;
        // A count of 0 is handled like one page: no break is left.
        QTest::newRow("no page count") << QStringList{"A", kBreak} << 0 << QStringList{"A"} << true;
    }

    void adjustPageBreaks()
    {
        QFETCH(QStringList, order);
        QFETCH(int, pageCount);
        QFETCH(QStringList, adjusted);
        QFETCH(bool, announced);
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportTemplate* reportTemplate = controller.reportTemplate();
        reportTemplate->setOrder(order);
        KNTemplateConfiguration* configuration = addConfiguration(reportTemplate, "c", pageCount);
        QVERIFY(reportTemplate->applyConfiguration(configuration));
        QCOMPARE(reportTemplate->order(), adjusted);
        // sent is not cleared after setOrder, so the row with a matching count also shows that
        // setOrder does not announce a template change by itself.
        QCOMPARE(sent.contains(KNMessageManager::MSG_REPORT_TEMPLATE_CHANGED), announced);
        const int editable = sent.indexOf(KNMessageManager::MSG_REPORT_EDITABLE_ITEMS_CHANGED);
        QVERIFY(editable >= 0);
        // The generated items message must directly follow the first editable items message,
        // whether or not the order changed. value() returns 0 past the end of the list, so a
        // missing message fails the check without an out-of-range access.
        QCOMPARE(sent.value(editable + 1), int(KNMessageManager::MSG_REPORT_GENERATED_ITEMS_CHANGED));
    }

    void configurations()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportTemplate* reportTemplate = controller.reportTemplate();
        fillTemplate(reportTemplate);
        reportTemplate->selectDefaultConfiguration();
        QVERIFY(!reportTemplate->currentConfiguration());

        KNTemplateConfiguration* first = addConfiguration(reportTemplate, "first", 2);
        addConfiguration(reportTemplate, "second", 3);
        reportTemplate->setOrder({"C", "A"});
        // No configuration is marked as default, so the first one added is chosen. Selecting it
        // this way leaves the order alone: "first" asks for two pages, yet no break is added.
        reportTemplate->selectDefaultConfiguration();
        QCOMPARE(reportTemplate->currentConfiguration(), first);
        QCOMPARE(reportTemplate->order(), (QStringList{"C", "A"}));

        // Restoring clears the current configuration, even though two exist, and resets the order
        // to the sequence in which the entries were added.
        reportTemplate->restoreDefaultConfiguration();
        QVERIFY(!reportTemplate->currentConfiguration());
        QCOMPARE(reportTemplate->order(), (QStringList{"A", "B", "C", "D", "E"}));

        // Applying by name does adjust the breaks: three pages give two of them. The unknown name
        // tried next returns false and leaves "second" current.
        QVERIFY(reportTemplate->applyConfigurationNamed("second"));
        QCOMPARE(reportTemplate->order().count(kBreak), 2);
        QVERIFY(!reportTemplate->applyConfigurationNamed("third"));
        QCOMPARE(reportTemplate->currentConfiguration()->guid(), QStringLiteral("second"));

        // The default mark wins over position, so reset picks this configuration although it was
        // added last.
        KNTemplateConfiguration* marked = addConfiguration(reportTemplate, "marked", 1, true);
        reportTemplate->reset();
        QCOMPARE(reportTemplate->currentConfiguration(), marked);
    }

    void visibilityFollowsTheConfiguration()
    {
        // Instances find their page in the report of the project's package.
        KNTilePackageReportEditor& controller = *controllerOfCurrentPackage();
        KNReportTemplate* reportTemplate = controller.reportTemplate();
        auto* page = new KNReportPage;
        page->setGuid("page-1");
        page->setPageNumber(1);
        // The page record links the guid "page-1" to page number 1. An instance without a page
        // guid counts as being on page 0.
        controller.report()->setPageRecord(page);
        auto* onFirst = new KNReportInstance(&controller);
        auto* onSecond = new KNReportInstance(&controller);
        onSecond->setPageGuid("page-1");
        controller.addInstance(onFirst);
        controller.addInstance(onSecond);
        QCOMPARE(onSecond->pageNumber(), 1);
        QCOMPARE(onFirst->pageNumber(), 0);
        KNTemplateConfiguration* configuration = addConfiguration(reportTemplate, "c", 0);
        configuration->setPageVisible(0, false);
        reportTemplate->applyConfiguration(configuration);
        QVERIFY(!onFirst->isVisible());
        QVERIFY(onSecond->isVisible());
        QCOMPARE(controller.currentInstance(), onSecond);

        // Both pages are now hidden, so the first instance is shown again and becomes current,
        // which keeps one instance visible. The configuration was changed in place, so
        // applyVisibility is called to bring the instances in line.
        configuration->setPageVisible(1, false);
        reportTemplate->applyVisibility();
        QVERIFY(onFirst->isVisible());
        QCOMPARE(controller.currentInstance(), onFirst);
    }

    void signature_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QStringList>("signature");
        // The TO part is present even for an empty order, while the CC part appears when a
        // configuration is current.
        QTest::newRow("empty order") << QStringList{} << "" << QStringList{"TO{}"};
        QTest::newRow("order and configuration") << QStringList{"A", kBreak, "B"} << "cfg"
                                                 << QStringList{"TO{A|{PG_Break}|B}", "CC{cfg}"};
    }

    void signature()
    {
        QFETCH(QStringList, order);
        QFETCH(QString, configuration);
        QFETCH(QStringList, signature);
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportTemplate* reportTemplate = controller.reportTemplate();
        if (!configuration.isEmpty())
            reportTemplate->applyConfiguration(addConfiguration(reportTemplate, configuration, 0));
        // Set after the configuration, whose page count of 0 would otherwise strip the break from
        // the order and from the signature.
        reportTemplate->setOrder(order);
        QCOMPARE(reportTemplate->signature(), signature);
    }

    void savesTheOrderAndConfiguration()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportTemplate* reportTemplate = controller.reportTemplate();
        reportTemplate->applyConfiguration(addConfiguration(reportTemplate, "cfg", 2));
        reportTemplate->setOrder({"A", kBreak, "B"});
        const QString file = env->path("project.knv");
        {
            // The inner block destroys this QSettings object, which writes the changes out before
            // written opens the file.
            QSettings project(file, QSettings::IniFormat);
            controller.save(project);
        }
        QSettings written(file, QSettings::IniFormat);
        // The report has no instances, icons or page items, so the template group is the sole
        // group in the file.
        QCOMPARE(written.childGroups(), QStringList{"Instance_Template"});
        QCOMPARE(written.value("Instance_Template/template_order").toStringList(),
                 (QStringList{"A", kBreak, "B"}));
        QCOMPARE(written.value("Instance_Template/current_configuration").toString(), QStringLiteral("cfg"));
    }

private:
    static KNTilePackageReportEditor* controllerOfCurrentPackage()
    {
        KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
        auto* controller = new KNTilePackageReportEditor(package);
        // The member is named through PackageUnderTest, but the pointer has the type of a
        // KNTilePackage member. It can therefore be applied to the project's own package, which
        // need not be a PackageUnderTest. The controller has to be stored there because instances
        // look up their page through that package.
        KNTilePackageReportEditor* KNTilePackage::*editor = &PackageUnderTest::reportEditorObject;
        package->*editor = controller;
        return controller;
    }
};

QTEST_MAIN(TestReportTemplate)
#include "tst_reporttemplate.moc"
