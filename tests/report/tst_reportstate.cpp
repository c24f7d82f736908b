/*
 * Checks that a report's state survives being written to INI files and read back: instances,
 * editor icons, page items, the template order and the values of an older report group. The
 * round-trip tests write a project, open it, change the report through controller(), save the
 * document and open the project again. The other tests use a bare INI file or handwritten groups,
 * so they cover saving or loading alone. groupKeys and fileValue look at the stored entries
 * directly, while the reloaded objects show what the reader made of them. init and cleanup set up
 * and tear down env around a test, so files under it belong to that test.
 */
#include "reportprojectfixture.h"

#include "kneditoricon.h"
#include "knimagefragment.h"
#include "knreportinstance.h"
#include "knreportpageitem.h"
#include "knreporttemplate.h"
#include "knscript.h"
#include "knvaluestore.h"
#include "reportfixture.h"

#include <QSettings>
#include <QtTest>

#include <optional>

using namespace ReportProject;

namespace {

// Collects the direct keys of one group; keys in subgroups are left out, because childKeys does
// not descend. Sorting makes the result independent of file order, and as the numbers are padded
// to eight digits, text order is also numeric order.
QStringList groupKeys(const QString& path, const QString& group)
{
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(group);
    QStringList keys = file.childKeys();
    keys.sort();
    return keys;
}

QVariant fileValue(const QString& path, const QString& key)
{
    return QSettings(path, QSettings::IniFormat).value(key);
}

// The name is set before the item is handed to the report, and tests later look the item up by
// that name. The returned pointer lets the caller go on changing the item after it was added.
KNReportPageItem* addItem(KNTilePackageReportEditor* report, const QString& name)
{
    auto* item = new KNReportPageItem;
    item->setName(name);
    report->addPageItem(item);
    return item;
}

} // namespace

class ReportStateTest : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    RebuildFixture::Answers answers;

private Q_SLOTS:
    // A failed QVERIFY in init makes QtTest skip the test function, so the tests can use env
    // without checking it.
    void init()
    {
        QVERIFY(startTest(env, answers));
    }

    void cleanup() { RebuildFixture::tearDown(env); }

    // A child page keeps no values of its own; both pages show the parent's after a reload,
    // and the icon and page item entries are numbered above the instances' reserved keys.
    void savesInstancesIconsAndItems()
    {
        const QString path = writeProject(*env);
        QVERIFY(open(path));
        KNTilePackageReportEditor* report = controller();
        QVERIFY(report && hero());
        KNReportInstance* first = report->currentInstance();
        QVERIFY(first);
        hero()->setValue(QStringLiteral("Alice"));
        KNReportInstance* second = report->createInstance(nullptr);
        // The link to first is what lets the second page show "Alice" without storing it. The
        // value was set while first was the current instance.
        QVERIFY(second->setParentInstance(first));
        auto* icon = new KNEditorIcon;
        icon->setName(QStringLiteral("crest"));
        icon->setEditorName(QStringLiteral("hero"));
        icon->setScale(150);
        icon->setOffset(-3);
        report->setEditorIcon(icon);
        addItem(report, QStringLiteral("a_plain"));
        KNReportPageItem* pictured = addItem(report, QStringLiteral("b_pictured"));
        pictured->setParentInstance(second);
        pictured->setRotation(90);
        pictured->setPixmap(new QPixmap(solid(QSize(4, 3), kRed)));
        QVERIFY(RebuildFixture::document()->save(false));

        // Keys starting with 9000000 leave one digit free, 90000001 to 90000009, so an entry for
        // the hero value under a lower number would fail here.
        for (const QString& key : groupKeys(path, "Instance_2"))
            QVERIFY2(key.startsWith("9000000"), qPrintable(key));
        // An entry is a comma-separated list, and its third field holds the parent's guid.
        // value(2) gives an empty string for a shorter list, so a missing entry fails the
        // comparison instead of asserting.
        QCOMPARE(fileValue(path, "Instance_2/90000006").toStringList().value(2), first->guid());
        QCOMPARE(fileValue(path, "Instance_2/90000005").toStringList(), QStringList({"instance", "visibility", "true"}));
        // Numbering runs on across groups: the instance keys checked above reach 90000006, the
        // icon takes 90000007 and the page items start at 90000008.
        QCOMPARE(groupKeys(path, "Instance_Fragments"), QStringList{"90000007"});
        QCOMPARE(fileValue(path, "Instance_Fragments/90000007").toStringList(),
                 QStringList({"editable_icon", "crest", "", "hero", "150", "-3"}));
        // The plain item writes three entries, the pictured one parent, global, rotation,
        // mirroring and picture.
        QCOMPARE(groupKeys(path, "Instance_GeneratedBlocs"),
                 QStringList({"90000008", "90000009", "90000010", "90000011", "90000012", "90000013", "90000014", "90000015"}));
        QCOMPARE(fileValue(path, "Instance_GeneratedBlocs/90000008").toStringList().mid(0, 3),
                 QStringList({"generated_bloc", "a_plain", "global"}));
        QCOMPARE(fileValue(path, "Instance_GeneratedBlocs/90000011").toStringList(),
                 QStringList({"generated_bloc", "b_pictured", "parent_instance", second->guid()}));
        // The plain item uses 90000008 to 90000010. The pictured one then has its parent at
        // 90000011, global at 90000012 and rotation at 90000013, which leaves 90000014 and
        // 90000015 for mirroring and picture.
        QCOMPARE(fileValue(path, "Instance_GeneratedBlocs/90000013").toStringList(),
                 QStringList({"generated_bloc", "b_pictured", "rotation", "90"}));

        // The second open loads new objects, so the controller is fetched again and the parent is
        // compared with the reloaded instance, not with the earlier pointer second.
        QVERIFY(open(path));
        report = controller();
        QCOMPARE(report->instances().size(), 2);
        QCOMPARE(heroOn(report->instances().at(1)), QStringLiteral("Alice"));
        QCOMPARE(heroOn(report->instances().at(0)), QStringLiteral("Alice"));
        QVERIFY(report->editorIcon(QStringLiteral("crest")));
        QCOMPARE(report->editorIcon(QStringLiteral("crest"))->scale(), 150);
        KNReportPageItem* item = report->pageItem(QStringLiteral("b_pictured"));
        QVERIFY(item && item->pixmap());
        QCOMPARE(item->pixmap()->size(), QSize(4, 3));
        QCOMPARE(item->rotation(), 90);
        QCOMPARE(item->parentInstance(), report->instances().at(1));
    }

    void savesOneIconWithoutInstances()
    {
        KNTilePackageReportEditor* report = attachReportController();
        auto* icon = new KNEditorIcon;
        icon->setName(QStringLiteral("map"));
        icon->setType(KNEditorIcon::TYPE_BOARD_MINIATURE);
        report->setEditorIcon(icon);
        const QString path = env->path("state.ini");
        {
            // The block ends the life of the QSettings object, whose destructor writes pending
            // changes to state.ini before the checks read the file.
            QSettings file(path, QSettings::IniFormat);
            report->save(file);
        }
        detachReportController();
        // With no instance there are no reserved keys to stay above, so the numbering starts at
        // 00000001.
        QCOMPARE(groupKeys(path, "Instance_Fragments"), QStringList{"00000001"});
        QCOMPARE(fileValue(path, "Instance_Fragments/00000001").toStringList().mid(0, 3),
                 QStringList({"editable_icon", "map", "{mini_board}"}));
        QVERIFY(groupKeys(path, "Instance_1").isEmpty());
        QVERIFY(groupKeys(path, "Instance_GeneratedBlocs").isEmpty());
    }

    void keepsTemplateOrder()
    {
        const QString path = writeProject(*env);
        QVERIFY(open(path));
        // Two breaks in a row stand for an empty page, so the reader must not merge or drop
        // repeated entries.
        const QStringList order{"entry_a", "{PG_Break}", "{PG_Break}", "entry_b"};
        controller()->reportTemplate()->setOrder(order);
        QVERIFY(RebuildFixture::document()->save(false));
        QVERIFY(open(path));
        QCOMPARE(controller()->reportTemplate()->order(), order);
    }

    // Numbered groups end at the first gap and at their cap.
    void readsInstanceGroupsUpToGapOrCap_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<bool>("warned");
        // Group 2 is missing, so reading stops after group 1 and group 3 is not loaded. A gap is a
        // normal end and logs no warning.
        QTest::newRow("1 and 3") << QList<int>{1, 3} << 1 << false;
        QList<int> many;
        for (int n = 1; n <= KNScript::MAX_REPORT_INSTANCES + 2; ++n)
            many << n;
        QTest::newRow("past the cap") << many << KNScript::MAX_REPORT_INSTANCES << true;
    }

    void readsInstanceGroupsUpToGapOrCap()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(int, loaded);
        QFETCH(bool, warned);
        QByteArray groups;
        // Both %1 markers take the same number: n = 3 gives the group [Instance_3] with the guid
        // {INS_GUID}3. QSettings reads the unquoted commas as a string list.
        for (int n : numbers)
            groups += QStringLiteral("[Instance_%1]\n90000001=instance, guid, {INS_GUID}%1\n\n").arg(n).toUtf8();
        QVERIFY(open(writeProject(*env, {"state_report"}, groups)));
        QCOMPARE(controller()->instances().size(), loaded);
        QCOMPARE(env->mainLogText().contains(QStringLiteral("groups \"Instance_N\"")), warned);
    }

    void readsOlderReportGroupWithSubgroups()
    {
        const QString path = env->path("old.knv");
        // In the INI format a backslash in a key separates groups, so sub\key in the file comes
        // back as sub/key.
        VelmoraTestEnvironment::writeFile(path, "[Report]\nplain=1\nsub\\key=2\n\n[Instance_Template]\ntemplate_order=a, b\n");
        QSettings file(path, QSettings::IniFormat);
        KNScript script;
        QVERIFY(script.loadReport(file));
        QStringList keys = script.reportValues()->keys();
        keys.sort();
        QCOMPARE(keys, QStringList({"plain", "sub/key"}));
        QCOMPARE(script.reportValues()->value("sub/key").toString(), QStringLiteral("2"));
        QCOMPARE(script.templateValues()->value("template_order").toStringList(), QStringList({"a", "b"}));
        // A configuration that was not stored stays an invalid QVariant, which differs from a
        // stored empty name.
        QVERIFY(!script.templateValues()->value("current_configuration").isValid());
    }
};

QTEST_MAIN(ReportStateTest)
#include "tst_reportstate.moc"
