/*
 * Checks how a KNReportInstance keeps its data in a value store, where its guid, page guid, model,
 * thumbnail and parent link sit as lists under reserved keys beside the ordinary editor values.
 * The tests set through the methods and read the raw store, or plant raw entries and read through
 * the methods, so the stored form is fixed as well as the behaviour. An instance with a parent
 * uses the parent's store for editor values but its own for the reserved keys. Parent links must
 * not form a loop, whether set directly or rebuilt from stored guids.
 */
#include "../package/packageundertest.h"
#include "knreportinstance.h"
#include "kntemplatemodel.h"
#include "kntilepackagereporteditor.h"
#include "knvaluestore.h"
#include "reportfixture.h"
#include "velmoratest.h"

#include <QtTest>

class TestReportInstance : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init() { env.emplace(); }
    void cleanup() { env.reset(); }

    // clearValues removes keys of exactly eight digits below 90000000 and keeps the rest.
    // "1234567" and "000000001" are small numbers but have seven and nine digits, so they stay;
    // "0000000a" is not a number. The two ends of the cleared range are "00000000" and "89999999",
    // and "90000000" is the first key past it.
    void clearValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("kept");
        for (int reserved = 1; reserved <= 6; ++reserved)
            QTest::addRow("reserved %d", reserved) << QString("9000000%1").arg(reserved) << true;
        QTest::newRow("seven digits") << "1234567" << true;
        QTest::newRow("ends in a letter") << "0000000a" << true;
        QTest::newRow("nine digits") << "000000001" << true;
        QTest::newRow("reserved range") << "90000000" << true;
        QTest::newRow("first editor key") << "00000000" << false;
        QTest::newRow("last editor key") << "89999999" << false;
    }

    void clearValues()
    {
        QFETCH(QString, key);
        QFETCH(bool, kept);
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportInstance instance(&controller);
        // A plain string even under the reserved keys: what is kept depends on the key, not on the
        // form of the value.
        instance.setValue(key, "value");
        instance.clearValues();
        QCOMPARE(instance.keys().contains(key), kept);
    }

    void reservedKeysReadAsLists()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        auto* model = new KNTemplateModel;
        model->setGuid("m1");
        // The instance stores only the model's guid, so the model must be registered with the
        // controller for model() to find it again.
        controller.addTemplateModel(model);
        KNReportInstance instance(&controller);
        QCOMPARE(instance.guid(), QString());
        QVERIFY(!instance.model());
        instance.setGuid("{INS_GUID}101010042");
        instance.setPageGuid("p1");
        instance.setModel(model);
        // The stored form has three entries: "instance", the field's name and the value itself.
        // Readers take the third.
        QCOMPARE(instance.properties()->value("90000001").toStringList(),
                 (QStringList{"instance", "guid", "{INS_GUID}101010042"}));
        QCOMPARE(instance.pageGuid(), QStringLiteral("p1"));
        QCOMPARE(instance.model(), model);

        // Clearing the model keeps the entry and empties its third part; the key does not leave
        // the store.
        instance.setModel(nullptr);
        QCOMPARE(instance.properties()->value("90000003").toStringList(), (QStringList{"instance", "model", ""}));
        QVERIFY(!instance.model());

        // A short stored value reads as empty.
        instance.properties()->insert("90000002", QStringList{"instance"});
        QCOMPARE(instance.pageGuid(), QString());
        // With no page number set the answer is 0.
        QCOMPARE(instance.pageNumber(), 0);
        // A model guid that names no model.
        instance.properties()->insert("90000003", QStringList{"instance", "model", "gone"});
        QVERIFY(!instance.model());
    }

    // The page is scaled to fit a 128 x 128 square with its proportions kept, then centred. For
    // 400 x 100 the factor is 128 / 400 = 0.32, which gives 128 x 32 and a top edge at (128 - 32)
    // / 2 = 48. The tall page is the same turned round. 20 x 10 is enlarged by 6.4 to 128 x 64,
    // with its top at 32.
    void thumbnail_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QRect>("band");
        QTest::newRow("wide page") << QSize(400, 100) << QRect(0, 48, 128, 32);
        QTest::newRow("tall page") << QSize(100, 400) << QRect(48, 0, 32, 128);
        QTest::newRow("small page grows to fit") << QSize(20, 10) << QRect(0, 32, 128, 64);
    }

    void thumbnail()
    {
        QFETCH(QSize, page);
        QFETCH(QRect, band);
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportInstance instance(&controller);
        // Null only as long as no thumbnail was set; setting a null page further down still leaves
        // a picture of 128 x 128.
        QVERIFY(instance.thumbnail().isNull());
        const QPixmap picture = solid(page, kRed);
        instance.setThumbnail(&picture);
        const QImage thumbnail = instance.thumbnail().toImage();
        QCOMPARE(thumbnail.size(), QSize(128, 128));
        // QRect::bottomRight() is the last point inside the rectangle, for the wide page (127,
        // 79), so the corners must already have the page's colour.
        for (const QPoint& point : {band.topLeft(), band.bottomRight(), band.center()})
            QCOMPARE(thumbnail.pixelColor(point), kRed);
        for (const QPoint& point : {band.topLeft() - QPoint(1, 1), band.bottomRight() + QPoint(1, 1)}) {
            if (thumbnail.rect().contains(point))
                QCOMPARE(thumbnail.pixelColor(point).alpha(), 0);
        }
        QCOMPARE(instance.properties()->value("90000004").toList().value(1).toString(), QStringLiteral("pixmap"));

        instance.setThumbnail(nullptr);
        QCOMPARE(instance.thumbnail().size(), QSize(128, 128));
    }

    void thumbnailOfAMalformedValue_data()
    {
        QTest::addColumn<int>("items");
        QTest::newRow("two items") << 2;
        QTest::newRow("four items") << 4;
    }

    void thumbnailOfAMalformedValue()
    {
        QFETCH(int, items);
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportInstance instance(&controller);
        // The picture in third place is valid, so in the row with four items the length alone
        // makes the thumbnail null. With two items the cut leaves the picture out.
        QVariantList value{"instance", "pixmap", QVariant::fromValue(solid(QSize(8, 8), kRed)), "extra"};
        instance.properties()->insert("90000004", value.mid(0, items));
        QVERIFY(instance.thumbnail().isNull());
    }

    void aChildWritesItsParentsValues()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportInstance parent(&controller);
        parent.setGuid("parent");
        KNReportInstance child(&controller);
        child.setGuid("child");
        // The link is stored as the parent's guid, so the parent needs its guid before this call.
        QVERIFY(child.setParentInstance(&parent));
        QCOMPARE(child.properties()->value("90000006").toStringList(),
                 (QStringList{"instance", "parent_instance", "parent"}));
        // The editor value goes to the parent's store and not to the child's own, yet value() and
        // keys() of the child answer as if it were there.
        child.setValue("00000001", "shared");
        QCOMPARE(parent.properties()->value("00000001").toString(), QStringLiteral("shared"));
        QVERIFY(!child.properties()->contains("00000001"));
        QCOMPARE(child.value("00000001").toString(), QStringLiteral("shared"));
        QCOMPARE(child.valueStore(), parent.properties());
        QVERIFY(child.keys().contains("00000001"));

        // Clearing through the child empties the shared store, so the parent loses the value too.
        // The child's reserved entries survive, among them the link itself.
        child.clearValues();
        QVERIFY(!parent.properties()->contains("00000001"));
        QVERIFY(child.properties()->contains("90000006"));

        KNReportInstance fresh(&controller);
        parent.setValue("00000002", "copied");
        // The copy takes in the reserved keys, so the new instance answers with the source's guid
        // "parent". Code that needs a separate instance has to set a new guid afterwards.
        fresh.copyValuesFrom(parent);
        QCOMPARE(fresh.guid(), QStringLiteral("parent"));
        QCOMPARE(fresh.value("00000002").toString(), QStringLiteral("copied"));
    }

    void aParentChainMustEnd()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportInstance first(&controller);
        KNReportInstance second(&controller);
        // Values are sought up the chain of parents, so a loop would never end. An instance as its
        // own parent and a loop over two instances are both refused, and a refused call leaves the
        // parent unset.
        QVERIFY(!first.setParentInstance(&first));
        QVERIFY(second.setParentInstance(&first));
        QVERIFY(!first.setParentInstance(&second));
        QVERIFY(!first.parentInstance());
        first.setValue("00000001", "still answers");
        QCOMPARE(second.value("00000001").toString(), QStringLiteral("still answers"));
    }

    // The two entries are the parent guids stored for "a" and "b" in turn. {"", "a"} makes "a" the
    // parent of "b"; in the other rows the named parent is unknown or closes a loop, and linking
    // reports false.
    void linkingStoredInstances_data()
    {
        QTest::addColumn<QStringList>("parents");
        QTest::addColumn<bool>("linked");
        QTest::newRow("second names the first") << QStringList{"", "a"} << true;
        QTest::newRow("a parent nobody has") << QStringList{"", "zz"} << false;
        QTest::newRow("an instance naming itself") << QStringList{"a", ""} << false;
        QTest::newRow("two naming each other") << QStringList{"b", "a"} << false;
    }

    void linkingStoredInstances()
    {
        QFETCH(QStringList, parents);
        QFETCH(bool, linked);
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        QList<KNValueStore*> stores;
        const QStringList guids{"a", "b"};
        for (int i = 0; i < guids.size(); ++i) {
            auto* store = new KNValueStore;
            // Written straight into the store, past setParentInstance and its check, as stored
            // data would arrive.
            store->insert("90000001", QStringList{"instance", "guid", guids.at(i)});
            store->insert("90000006", QStringList{"instance", "parent_instance", parents.at(i)});
            store->insert("00000001", QString("value of %1").arg(guids.at(i)));
            stores << store;
        }
        controller.restoreInstances(stores);
        QCOMPARE(controller.instances().size(), 2);
        QCOMPARE(controller.currentInstance(), controller.instances().first());
        // Linking is a step after restoring, because a store can name a parent that comes later in
        // the list, as "a" does with "b" in the last row. A failed link does not cost an instance:
        // both are there in each row.
        QCOMPARE(controller.linkParentInstances(), linked);
        // Every value call still ends.
        for (KNReportInstance* instance : controller.instances())
            QVERIFY(instance->value("00000001").toString().startsWith("value of "));
        // The second store holds "value of b" of its own. Reading "value of a" shows that a linked
        // child answers from its parent even so.
        if (linked)
            QCOMPARE(controller.instances().at(1)->value("00000001").toString(), QStringLiteral("value of a"));
    }
};

QTEST_MAIN(TestReportInstance)
#include "tst_reportinstance.moc"
