/*
 * Drives a KNTilePackageReportEditor through its calls and checks the lists and lookups it hands
 * back: models, layouts, content editors, categories, translations, fragments, icons, page items
 * and the signature that tells a changed state. Each test builds its own package and controller on
 * the stack, between an init that makes a fresh environment and a cleanup that drops it, so
 * registered objects do not carry over. A dialog runner takes the place of the user and notes what
 * was asked. Objects made with new are handed over by the add and set calls; where an add is
 * refused the test still holds the object and deletes it.
 */
#include "../package/packageundertest.h"
#include "kndialogrunner.h"
#include "kneditoricon.h"
#include "knimagefragment.h"
#include "knmessagemanager.h"
#include "knreportinstance.h"
#include "knreportlayout.h"
#include "knreportpageitem.h"
#include "knreportsectionbloc.h"
#include "knreporttemplate.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntemplatemodel.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"
#include "kntranslation.h"
#include "knvaluestore.h"
#include "reportfixture.h"
#include "velmoratest.h"

#include <QtTest>

namespace {

// The name is the guid in upper case ("m1" becomes "M1"), so the two cannot be mixed up unnoticed.
// An empty guid gives an empty name as well, which makes the model that addTemplateModel has to
// refuse.
KNTemplateModel* newModel(const QString& guid)
{
    auto* model = new KNTemplateModel;
    model->setGuid(guid);
    model->setName(guid.toUpper());
    return model;
}

KNReportLayout* newLayout(const QString& guid)
{
    auto* layout = new KNReportLayout;
    layout->setGuid(guid);
    return layout;
}

} // namespace

class TestReportController : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Window titles of the dialogs run since init, in order. Empty means that the user was asked
    // nothing.
    QStringList dialogs;

private Q_SLOTS:
    void init()
    {
        // The environment has to stand before the test body builds its package and controller, so
        // it is made here and not in the tests.
        env.emplace();
        dialogs.clear();
        // Nothing is shown and nothing waits: each dialog is answered at once with 0, the value of
        // QDialog::Rejected. A test that leads to a dialog therefore sees the cancelled outcome.
        KNDialogRunner::setRunner([this](QDialog* dialog) {
            dialogs << dialog->windowTitle();
            return 0;
        });
    }

    void cleanup()
    {
        // The lambda from init captures this test object, so it is taken out of the static runner
        // before the environment goes.
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
        env.reset();
    }

    void startsWithTheTileListBlocAndPublishesTheBoard()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        // A controller to which nothing was added already has one bloc in its report. Tests that
        // count blocs have to add this one to their own.
        const QList<KNReportSectionBloc*> blocs = controller.report()->blocs();
        QCOMPARE(blocs.size(), 1);
        QCOMPARE(blocs.first()->guid(), QStringLiteral("{VLM}editor_tile_list_bloc"));
        QVERIFY(blocs.first()->isFloating());
        QVERIFY(!blocs.first()->isVisible());
        QCOMPARE(controller.bloc("{VLM}editor_tile_list_bloc"), blocs.first());
        QVERIFY(controller.report()->renderDelegate());
        // The default instance is kept apart from the list: it exists while instances() is empty
        // and no instance is current.
        QVERIFY(!controller.currentInstance());
        QVERIFY(controller.defaultInstance());
        QVERIFY(controller.instances().isEmpty());
        // The board picture is looked up by its fixed guid in the resource manager's tile package,
        // not through the controller or the local package.
        KNTilePackage* current = KNRessourceManager::instance()->tilePackage();
        KNTilePackageBitmap* rendered = current->resolveBitmap("{VLM}rendered_board", false, nullptr);
        QVERIFY(rendered);
    }

    // With a single model chooseTemplateModel returns null without running a dialog. Null alone
    // therefore does not tell a cancelled choice from one that was not needed; the next test gets
    // null too, but with a dialog noted. Callers have defaultTemplateModel for the single model.
    void oneModelIsTheDefaultAndNeedsNoChoice()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNTemplateModel* only = newModel("m1");
        QVERIFY(controller.addTemplateModel(only));
        QVERIFY(only->isDefault());
        QCOMPARE(controller.defaultTemplateModel(), only);
        QVERIFY(!controller.chooseTemplateModel("Pick one"));
        QVERIFY(dialogs.isEmpty());
    }

    void theFirstRegisteredModelIsTheDefault()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        // Registered against the order of the guids: "zeta" comes first and stays the default,
        // while templateModels() lists "alpha" before it. Default and first in the list are thus
        // two different things.
        KNTemplateModel* later = newModel("zeta");
        KNTemplateModel* earlier = newModel("alpha");
        QVERIFY(controller.addTemplateModel(later));
        QVERIFY(controller.addTemplateModel(earlier));
        QVERIFY(!earlier->isDefault());
        QCOMPARE(controller.defaultTemplateModel(), later);
        QCOMPARE(controller.templateModels(), (QList<KNTemplateModel*>{earlier, later}));
        QCOMPARE(controller.templateModel("alpha"), earlier);

        // A guid already taken and an empty guid are both refused. Lookups go by guid, so neither
        // model could be found reliably. The controller does not take them over, hence the
        // deletes.
        KNTemplateModel* duplicate = newModel("alpha");
        KNTemplateModel* unnamed = newModel(QString());
        QVERIFY(!controller.addTemplateModel(duplicate));
        QVERIFY(!controller.addTemplateModel(unnamed));
        delete duplicate;
        delete unnamed;

        // Two models make it a real choice: the text passed in turns up as the dialog's title, and
        // the runner's 0 leads to null.
        QVERIFY(!controller.chooseTemplateModel("Pick one"));
        QCOMPARE(dialogs, QStringList{"Pick one"});
    }

    // An empty expected layout stands for a null result. The last row holds the rule that is easy
    // to miss: an editor whose value matches no layout gives null and does not fall back to the
    // first layout, as a missing editor does. In the first row "a4" wins because it sorts before
    // "letter", though it is added second.
    void currentLayout_data()
    {
        QTest::addColumn<bool>("withEditor");
        QTest::addColumn<QString>("editorValue");
        QTest::addColumn<QString>("layout");
        QTest::newRow("no layout-list editor: first by guid") << false << "" << "a4";
        QTest::newRow("editor naming a layout") << true << "letter" << "letter";
        QTest::newRow("editor naming no layout") << true << "a3" << "";
    }

    void currentLayout()
    {
        QFETCH(bool, withEditor);
        QFETCH(QString, editorValue);
        QFETCH(QString, layout);
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        QVERIFY(!controller.currentLayout());
        QVERIFY(controller.addLayout(newLayout("letter")));
        QVERIFY(controller.addLayout(newLayout("a4")));
        KNTilePackageEditorContentEditor editor;
        editor.setValue(editorValue);
        // The editor object exists in each row; only attaching it makes its value count.
        if (withEditor)
            controller.setLayoutListEditor(&editor);
        KNReportLayout* current = controller.currentLayout();
        QCOMPARE(current ? current->guid() : QString(), layout);
        // The editor is a local declared after the controller, so it is destroyed first. Detaching
        // it keeps the controller from going down with a pointer to a dead editor.
        controller.setLayoutListEditor(nullptr);
    }

    void bindsTheSpecialEditorsOfTheInstanceModel()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNTemplateModel* first = newModel("m1");
        KNTemplateModel* second = newModel("m2");
        controller.addTemplateModel(first);
        controller.addTemplateModel(second);
        // Guid, type and model are set before the editor is added, so the controller gets it
        // complete. The pointer comes back only for comparing; the controller has the editor from
        // here on.
        auto addEditor = [&](const QString& guid, int type, KNTemplateModel* model) {
            auto* editor = new KNTilePackageEditorContentEditor;
            editor->setGuid(guid);
            editor->setInternalType(type);
            editor->setTemplateModel(model);
            controller.addContentEditor(editor);
            return editor;
        };
        // A decoy: the right type but the other model. Binding by type alone could pick it instead
        // of "layouts-2".
        addEditor("layouts-1", KNTilePackageEditorContentEditor::editor_type_layout_list, first);
        KNTilePackageEditorContentEditor* layouts2 =
            addEditor("layouts-2", KNTilePackageEditorContentEditor::editor_type_layout_list, second);
        KNTilePackageEditorContentEditor* language =
            addEditor("language", KNTilePackageEditorContentEditor::editor_type_language_select, second);
        language->setValue("de");
        KNReportInstance instance(&controller);
        // The model has to be set before the binding, which picks the editors by it. The value of
        // the bound language editor then answers currentLanguage(), and a kind with no editor,
        // such as the background picture, stays null.
        instance.setModel(second);
        controller.bindInternalEditors(&instance);
        QCOMPARE(controller.layoutListEditor(), layouts2);
        QCOMPARE(controller.languageSelectEditor(), language);
        QCOMPARE(controller.currentLanguage(), QStringLiteral("de"));
        QVERIFY(!controller.backgroundPictureEditor());
        // A null model means no filter: the editors of both models are counted, 1 + 2 = 3.
        QCOMPARE(controller.contentEditorsOfModel(nullptr).size(), 3);
        QCOMPARE(controller.contentEditor("language"), language);
    }

    void categories()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        using Pairs = QList<QPair<QString, QString>>;
        // The argument true appends a pair of empty strings after the real categories, and it does
        // so even when there are none.
        QCOMPARE(controller.categories(true), (Pairs{{"", ""}}));
        QVERIFY(controller.categories(false).isEmpty());

        controller.setCategory("people", "People");
        controller.setCategory("places", "Places");
        auto* table = new KNTranslation(KNSettingsManager::instance()->language(false));
        // The first string replaces the category's name, so "Places" reads "Lieux"; the second
        // does not show up in the result. "people" has no entry in the table and keeps the name
        // given to setCategory.
        table->setEntries("places", KNTranslation::UI_CATEGORY, {"Lieux", "unused"});
        // Registered under the language in upper case on purpose: categories() must find the table
        // whatever the case of the code.
        controller.setTranslation(KNSettingsManager::instance()->language(false).toUpper(), table);
        QCOMPARE(controller.categories(true), (Pairs{{"people", "People"}, {"places", "Lieux"}, {"", ""}}));
    }

    void translationsAreKeptInLowerCase()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        auto* french = new KNTranslation("FR");
        controller.setTranslation("FR", french);
        QCOMPARE(controller.translation("fr"), french);
        QCOMPARE(controller.translation("Fr"), french);
        // "FR" and "fr" are one key, so this table takes the place of the first. The test does not
        // touch the old pointer after that.
        auto* replacement = new KNTranslation("fr");
        controller.setTranslation("fr", replacement);
        QCOMPARE(controller.translation("FR"), replacement);
    }

    void reAddedFragmentPassesItsPictureOn()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        auto* registered = new KNImageFragment;
        registered->setGuid("star");
        registered->setPixmap(solid(QSize(4, 4), kRed));
        controller.addImageFragment(registered);
        controller.addTextEditorFragment(registered);

        // Same guid, other size, colour and kind. The controller keeps the object it already has,
        // so pointers held elsewhere, as in the text editor's list, stay valid and show the new
        // picture: 4 x 4 becomes 9 x 7. The kind is not passed on, which is why createdFragments()
        // stays empty. The test does not use this second object after adding it.
        auto* again = new KNImageFragment;
        again->setGuid("star");
        again->setKind(KNImageFragment::KIND_CREATED);
        again->setPixmap(solid(QSize(9, 7), Qt::blue));
        controller.addImageFragment(again);

        QCOMPARE(controller.imageFragment("star"), registered);
        QCOMPARE(registered->pixmap().size(), QSize(9, 7));
        QCOMPARE(registered->pixmap().toImage().pixelColor(3, 3), QColor(Qt::blue));
        QVERIFY(controller.createdFragments().isEmpty());
        QCOMPARE(controller.textEditorFragments(KNImageFragment::KIND_PICTURE), QList<KNImageFragment*>{registered});
        QVERIFY(controller.textEditorFragments(KNImageFragment::KIND_BULLET).isEmpty());
    }

    void editorIconsGetNamesOfTheirOwn()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        // Many icons within one second: the random part of their ids repeats now and then.
        QList<KNEditorIcon*> made;
        for (int i = 0; i < 300; ++i)
            made << controller.createEditorIcon();
        // Icons are found by name, so two with the same name would hide one another. The count and
        // the lookup of each pointer below together show that all 300 names differ.
        QCOMPARE(controller.allEditorIcons().size(), made.size());
        for (KNEditorIcon* icon : qAsConst(made)) {
            QVERIFY(icon->name().startsWith("{VLM}"));
            QCOMPARE(controller.findEditorIcon(icon->name()), icon);
        }
        // The name is copied first, because the icon should not be asked for it once it has been
        // removed. A second removal of the same name reports false.
        const QString removed = made.first()->name();
        QVERIFY(controller.removeEditorIcon(removed));
        QVERIFY(!controller.findEditorIcon(removed));
        QVERIFY(!controller.removeEditorIcon(removed));
    }

    void editableItemsIgnoresItsArgument()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        auto* editable = new KNImageFragment;
        editable->setGuid("editable");
        editable->setEditable(true);
        auto* fixed = new KNImageFragment;
        fixed->setGuid("fixed");
        controller.addImageFragment(editable);
        controller.addImageFragment(fixed);
        // Three cases in a row: an icon with an editable fragment, one with a fixed fragment and
        // one with none. Only the first counts as an editable item, for either argument, while
        // editorIcons(false) lists all three.
        KNEditorIcon* shown = controller.createEditorIcon();
        shown->setFragment(editable);
        controller.createEditorIcon()->setFragment(fixed);
        controller.createEditorIcon();
        QCOMPARE(controller.editableItems(true), QList<KNEditorIcon*>{shown});
        QCOMPARE(controller.editableItems(false), controller.editableItems(true));
        QCOMPARE(controller.editorIcons(false).size(), 3);
    }

    void draggingAPageItem()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        // An item that was not added cannot be dragged, nor can null, and the refusal leaves no
        // dragged item behind.
        KNReportPageItem stranger;
        stranger.setName("stranger");
        QVERIFY(!controller.beginDragPageItem(&stranger));
        QVERIFY(!controller.beginDragPageItem(nullptr));
        QVERIFY(!controller.draggedPageItem());

        KNReportPageItem* item = newPageItem("seal", QPoint(30, 40));
        QVERIFY(controller.addPageItem(item));
        // The tile list bloc plus the bloc of the new item: adding an item puts its bloc into the
        // report.
        QCOMPARE(controller.report()->blocs().size(), 2);
        KNReportPageItem* twin = newPageItem("seal", QPoint(0, 0));
        QVERIFY(!controller.addPageItem(twin));
        // The refused twin still has its bloc, which is reached through the item, so the bloc is
        // deleted first.
        delete twin->bloc();
        delete twin;

        // The bloc is hidden for the length of the drag. Both ways of ending it, below, must show
        // it again.
        QVERIFY(controller.beginDragPageItem(item));
        QVERIFY(!item->bloc()->isVisible());
        item->setPosition(QPoint(300, 5));
        item->updateBloc();
        // dropPageItem calls the move off: the item returns from (300, 5) to (30, 40), where the
        // drag began. As updateBloc had already moved the bloc, its position and its "position_x"
        // property have to be put back too.
        controller.dropPageItem();
        QCOMPARE(item->position(), QPoint(30, 40));
        QCOMPARE(item->bloc()->position(), QPoint(30, 40));
        QCOMPARE(item->bloc()->property("position_x").toString(), QStringLiteral("30"));
        QVERIFY(item->bloc()->isVisible());
        QVERIFY(!controller.draggedPageItem());

        QVERIFY(controller.beginDragPageItem(item));
        item->setPosition(QPoint(100, 100));
        // releasePageItem is the counterpart that keeps the move: the item stays at (100, 100).
        // The point (110, 110) then hits it and (10, 10), above and left of it, does not.
        controller.releasePageItem();
        QCOMPARE(item->position(), QPoint(100, 100));
        QVERIFY(item->bloc()->isVisible());
        QCOMPARE(controller.pageItemsAt(nullptr, QPoint(110, 110)), QList<KNReportPageItem*>{item});
        QVERIFY(controller.pageItemsAt(nullptr, QPoint(10, 10)).isEmpty());
    }

    void pageItemsOfAnInstance()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        KNReportInstance mine(&controller);
        KNReportInstance other(&controller);
        KNReportPageItem* shared = newPageItem("a-shared", QPoint());
        KNReportPageItem* own = newPageItem("b-own", QPoint());
        own->setParentInstance(&mine);
        KNReportPageItem* foreign = newPageItem("c-foreign", QPoint());
        foreign->setParentInstance(&other);
        // Added in reverse, so the expected lists can only come from sorting by name; the prefixes
        // a, b and c fix that order. Null lists all items. An instance gets its own items and
        // those with no parent instance, but not those of another instance.
        for (KNReportPageItem* item : {foreign, own, shared})
            QVERIFY(controller.addPageItem(item));
        QCOMPARE(controller.pageItems(nullptr), (QList<KNReportPageItem*>{shared, own, foreign}));
        QCOMPARE(controller.pageItems(&mine), (QList<KNReportPageItem*>{shared, own}));

        // The item's bloc leaves the report with the item.
        QVERIFY(controller.removePageItem(own));
        QVERIFY(!controller.pageItem("b-own"));
        // Four blocs before the removal, three after: the tile list and the two remaining items.
        QCOMPARE(controller.report()->blocs().size(), 3);
        // Same name as a registered item but another object. Removal must not go by the name
        // alone, or "a-shared" would vanish here.
        KNReportPageItem stranger;
        stranger.setName("a-shared");
        QVERIFY(!controller.removePageItem(&stranger));
        QCOMPARE(controller.pageItems(nullptr).size(), 2);
    }

    void modifiedSignature()
    {
        PackageUnderTest package;
        KNTilePackageReportEditor controller(&package);
        auto* instance = new KNReportInstance(&controller);
        instance->setGuid("{INS_GUID}1");
        // The first two entries of a stored list stay out of the signature; the rest are joined,
        // each followed by a dot, giving "hello.world.". The one-entry list below has nothing left
        // after that and leaves no line.
        instance->setValue("00000003", QStringList{"text", "name", "hello", "world"});
        instance->setValue("00000004", QStringList{"alone"});
        controller.addInstance(instance);
        KNReportPageItem* item = newPageItem("seal", QPoint(10, 20));
        item->setContent("abc");
        controller.addPageItem(item);
        KNEditorIcon* icon = controller.createEditorIcon();
        icon->setScale(150);
        icon->setOffset(7);
        controller.reportTemplate()->setOrder({"a", "b"});

        const QStringList signature = controller.modifiedSignature();
        QVERIFY(signature.contains("{INS_GUID}1|00000003|hello.world."));
        // The instance's own guid is stored as such a list under a reserved key, so it appears by
        // the same rule.
        QVERIFY(signature.contains("{INS_GUID}1|90000001|{INS_GUID}1."));
        QVERIFY(!signature.join('\n').contains("alone"));
        // Position 10 and 20 and the content "abc" are run together in one line, and the icon's
        // scale 150 and offset 7 in another. The template order closes the list.
        QVERIFY(signature.contains("GB_seal|10010.20.0abc"));
        QVERIFY(signature.contains(QString("IF_%1|150.7").arg(icon->name())));
        QCOMPARE(signature.last(), QStringLiteral("TO{a|b}"));

        // Turning the item is enough to change the signature, so comparing two of them shows that
        // something was edited.
        item->setRotation(90);
        QVERIFY(controller.modifiedSignature() != signature);
    }
};

QTEST_MAIN(TestReportController)
#include "tst_reportcontroller.moc"
