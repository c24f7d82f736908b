/*
 * Checks how values entered for an asset creator become an image fragment, its stored properties
 * and the defines of the package. make() takes the way through the dialog, while the rebuilding
 * tests hand a value store straight to buildImageFragment(). The controller comes from build()
 * once the environment exists and is given up by tearDown() before the environment goes. Message
 * boxes are answered by a runner that keeps their texts in boxes.
 */
#include "../reporteditor/texteditfixture.h"

#include "knassetcreatordialog.h"
#include "kndialogrunner.h"
#include "kneditoricon.h"
#include "knglobalmanager.h"
#include "kntilepackagebitmap.h"
#include "knmessagebox.h"
#include "kntreewidgetoption.h"
#include "knvaluestore.h"
#include "velmoratest.h"

#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace TextEditFixture;

class TestAssetCreator : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Set by build() in init() and not to be used after tearDown().
    KNTilePackageReportEditor* controller = nullptr;
    QStringList boxes;

    // The fragment the dialog made after setting every spin box to its value, or null.
    KNImageFragment* make(KNAssetCreator* creator, int value, int* rows = nullptr)
    {
        KNAssetCreatorDialog dialog(creator);
        auto* tree = dialog.findChild<KNTreeWidgetOption*>("optionTree");
        if (rows)
            *rows = tree->topLevelItemCount();
        // All the boxes get the same number, so two options both store 3 when the value is 3.
        for (QSpinBox* box : tree->findChildren<QSpinBox*>())
            box->setValue(value);
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        // A refused dialog may have no editor icon, so this return has to come before the icon is
        // asked for its fragment.
        if (dialog.result() != QDialog::Accepted)
            return nullptr;
        // The fragment is used after the dialog is destroyed; the controller finds the same object
        // by its guid.
        return dialog.editorIcon()->fragment();
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        controller = build();
        boxes.clear();
        KNDialogRunner::setRunner([this](QDialog* dialog) {
            // Expects a label named mainLabel in whatever dialog is run, as message boxes have.
            boxes << dialog->findChild<QLabel*>("mainLabel")->text();
            return int(KNMessageBox::MB_OK);
        });
    }

    void cleanup()
    {
        // The runner holds a pointer to this test object, so it is removed before the rest is
        // taken down.
        KNDialogRunner::setRunner({});
        tearDown();
        env.reset();
    }

    void storedValues_data()
    {
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("a text editor gets no row") << QStringList{"title", "badge_title"} << 1
                                                 << QStringList{"count|badge_count|3"};
        // Options 1 and 3 are stored as value_1 and value_2: numbers follow the rows shown and not
        // the option numbers. Each entry holds the editor, the define and the value.
        QTest::newRow("options 1 and 3, numbered without gap")
            << QStringList{"level", "badge_level"} << 2 << QStringList{"count|badge_count|3", "level|badge_level|3"};
        QTest::newRow("a missing editor gets no row") << QStringList{"nobody", "badge_none"} << 1
                                                    << QStringList{"count|badge_count|3"};
    }

    void storedValues()
    {
        QFETCH(QStringList, second);
        QFETCH(int, rows);
        QFETCH(QStringList, values);
        KNAssetCreator* creator = addCreator(controller, "stamp", QSize(-1, -1), {{1, {"count", "badge_count"}}, {3, second}});
        int shown = 0;
        KNImageFragment* fragment = make(creator, 3, &shown);
        QVERIFY(fragment);
        QCOMPARE(shown, rows);
        QStringList stored;
        // Stops at the first number that is not there, so a gap in the numbering would show as a
        // list that is too short.
        for (int n = 1; fragment->properties()->contains(QStringLiteral("value_%1").arg(n)); ++n)
            stored << fragment->properties()->value(QStringLiteral("value_%1").arg(n)).toStringList().join('|');
        QCOMPARE(stored, values);
        // Four keys are kept besides the values. Counting them all catches a value stored behind a
        // gap, which the loop above would not reach.
        QCOMPARE(fragment->properties()->keys().size(), values.size() + 4);
        QCOMPARE(fragment->properties()->value("creator_guid").toString(), QStringLiteral("stamp"));
        // The reference to the composition carries a leading "*", unlike the plain name given to
        // setComposition().
        QCOMPARE(fragment->properties()->value("composer_guid").toString(), QStringLiteral("*cmp_badge"));
        QCOMPARE(fragment->internalGuid(), QStringLiteral("badge_asset"));
        // Accepting the dialog also writes the value into the package, as text.
        QCOMPARE(package()->defineValue(QStringLiteral("badge_count")).toString(), QStringLiteral("3"));
    }

    void fragmentSize_data()
    {
        QTest::addColumn<QSize>("creatorSize");
        QTest::addColumn<QSize>("size");
        QTest::newRow("the creator's size") << QSize(80, 60) << QSize(80, 60);
        // A size of -1 x -1 means that the creator sets none, so the fragment takes the 40 x 30 of
        // its picture.
        QTest::newRow("the picture's size") << QSize(-1, -1) << QSize(40, 30);
    }

    void fragmentSize()
    {
        QFETCH(QSize, creatorSize);
        QFETCH(QSize, size);
        KNImageFragment* fragment = make(addCreator(controller, "stamp", creatorSize, {}), 1);
        QVERIFY(fragment);
        QCOMPARE(fragment->size(), size);
        // The picture keeps 40 x 30 in both rows: the creator's size changes what size() answers
        // but does not scale the picture.
        QCOMPARE(fragment->pixmap().size(), QSize(40, 30));
        QCOMPARE(fragment->kind(), int(KNImageFragment::KIND_CREATED));
        QCOMPARE(controller->imageFragment(fragment->guid()), fragment);
    }

    void rebuildingKeepsTheRegisteredFragment()
    {
        KNImageFragment* fragment = make(controller->assetCreator("badge"), 5);
        QVERIFY(fragment);
        // A new picture size and an overwritten define make the rebuild visible: the picture has
        // to become 20 x 10 and the define has to return from 1 to 5.
        setComposition(QStringLiteral("cmp_badge"), QSize(20, 10));
        KNValueStore properties;
        // A copy, so that the store handed in is not the one the fragment itself holds.
        properties.copyFrom(*fragment->properties());
        package()->setDefine(QStringLiteral("badge_count"), QStringLiteral("1"));
        // Compares pointers: the fragment already registered under this guid is updated in place,
        // so holders of the pointer see the new picture.
        QCOMPARE(buildImageFragment(&properties), fragment);
        QCOMPARE(controller->imageFragment(fragment->guid()), fragment);
        QCOMPARE(fragment->pixmap().size(), QSize(20, 10));
        QCOMPARE(package()->defineValue(QStringLiteral("badge_count")).toString(), QStringLiteral("5"));
    }

    void unbuildableProperties_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("no fragment guid") << "fragment_guid" << QVariant();
        QTest::newRow("unknown composition") << "composer_guid" << QVariant("*nothing");
        QTest::newRow("unknown creator") << "creator_guid" << QVariant("nobody");
        // The third string, the number to set, is missing here, and that has to stop the whole
        // build.
        QTest::newRow("a value of two strings") << "value_1" << QVariant(QStringList{"count", "badge_count"});
    }

    void unbuildableProperties()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        KNValueStore properties;
        properties.insert("value_1", QStringList{"count", "badge_count", "2"});
        properties.insert("fragment_guid", "{VLM}made");
        properties.insert("composer_guid", "*cmp_badge");
        properties.insert("creator_guid", "badge");
        // An invalid value stands for a missing key; any other replaces the good one. Just one
        // property is wrong in each row.
        if (value.isValid())
            properties.insert(key, value);
        else
            properties.remove(key);
        QVERIFY(!buildImageFragment(&properties));
        // A failed build must not leave a fragment registered under the guid either.
        QVERIFY(!controller->imageFragment("{VLM}made"));
    }

    void aPictureThatCannotBeMadeIsNotHandedOver()
    {
        KNAssetCreator* creator = addCreator(controller, "stamp", QSize(-1, -1), {});
        // No composition has this name, so the picture cannot be rendered. The dialog is built by
        // hand because its state after the click is what counts.
        creator->setRender(QStringLiteral("*nothing"));
        KNAssetCreatorDialog dialog(creator);
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.editorIcon());
        QVERIFY(controller->allEditorIcons().isEmpty());
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains("could not be made"), qPrintable(boxes.first()));
    }

    void iconPixmap()
    {
        KNAssetCreator* creator = controller->assetCreator("badge");
        creator->setIcon(QStringLiteral("badge_icon"));
        // The guid is set but no bitmap has it yet, so the default picture is used.
        QCOMPARE(creator->iconPixmap(), KNGlobalManager::instance()->defaultPicture());

        auto* bitmap = new KNTilePackageBitmap;
        bitmap->setGuid(QStringLiteral("badge_icon"));
        bitmap->setPixmap(new QPixmap(solid(QSize(24, 24), kRed)));
        // The member is named through PackageUnderTest, yet the pointer has the type
        // KNTilePackage::*, so it can be applied to the real package without a cast.
        QMap<QString, KNTilePackageBitmap*> KNTilePackage::*bitmaps = &PackageUnderTest::bitmapMap;
        (package()->*bitmaps).insert(bitmap->guid(), bitmap);
        QCOMPARE(creator->iconPixmap(), bitmap->pixmap());
        // take() removes the entry before the bitmap is deleted, so the map is not left with a
        // dangling pointer.
        delete (package()->*bitmaps).take(bitmap->guid());
    }
};

QTEST_MAIN(TestAssetCreator)
#include "tst_assetcreator.moc"
