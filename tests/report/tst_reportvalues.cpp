/*
 * Checks how a report controller writes its editors into an instance and rebuilds editors, page
 * items and icons from stored entries. An entry is a list whose first string tells its kind and
 * whose second names its target, kept under a numbered key. The tests register editors, blocs and
 * fragments with the controller first, then store or restore, and read the resulting objects back.
 * Page items are also tested alone for their bounds, signature and mirrored picture.
 */
#include "../package/packageundertest.h"
#include "kneditoricon.h"
#include "knimagefragment.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knreportpageitem.h"
#include "knreportsectionbloc.h"
#include "knressourcemanager.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"
#include "knvaluestore.h"
#include "reportfixture.h"
#include "velmoratest.h"

#include <QBuffer>
#include <QtTest>

using Editor = KNTilePackageEditorContentEditor;

namespace {

// Encodes a plain picture as PNG in memory and compresses the result, the form in which a "pixmap"
// entry carries its bytes. Only the size matters to the tests, as bounds are worked out from it.
QByteArray packedPng(const QSize& size)
{
    QPixmap picture(size);
    picture.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // qCompress puts the uncompressed length in front of the data, so the bytes are no longer a
    // readable PNG until qUncompress has undone this.
    return qCompress(bytes, 9);
}

} // namespace

class TestReportValues : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Fetched anew in init() and cleared in cleanup(), so it is valid only while a test runs; the
    // helpers below depend on it.
    KNTilePackageReportEditor* controller = nullptr;

    // Builds an editor and registers it with the controller. The order of these calls matters to
    // the storing test, where entries are expected in the order in which the editors were added.
    Editor* add(const QString& guid, int type, const QStringList& content = {}, const QVariant& value = {})
    {
        auto* editor = new Editor(controller);
        editor->setGuid(guid);
        editor->setType(type);
        editor->setContent(content);
        // An invalid variant means that no value was given, and the editor then keeps whatever
        // setType() and setContent() left in it. The content is set before the value so that a
        // combobox already has its choices.
        if (value.isValid())
            editor->setValue(value);
        controller->addContentEditor(editor);
        return editor;
    }

    // Registers an image bloc under its guid, which is the name that a "global" entry or
    // KNReportPageItem::load() uses to find its template.
    KNReportSectionBloc* addTemplateBloc(const QString& guid)
    {
        auto* bloc = new KNReportSectionBloc;
        bloc->setGuid(guid);
        bloc->setType(KNReportSectionBloc::BLOC_IMAGE);
        controller->registerTemplateBloc(guid, bloc);
        return bloc;
    }

    // A value store holding the entries under consecutive keys.
    static KNValueStore* storeOf(const QList<QVariant>& entries)
    {
        auto* store = new KNValueStore;
        int key = 0;
        for (const QVariant& entry : entries)
            store->insert(QStringLiteral("%1").arg(key++, 8, 10, QLatin1Char('0')), entry);
        return store;
    }

private Q_SLOTS:
    void init()
    {
        // The environment has to exist before the controller is attached; cleanup() takes them
        // down in the opposite order.
        env.emplace();
        controller = attachReportController();
    }

    void cleanup()
    {
        detachReportController();
        controller = nullptr;
        env.reset();
    }

    void composeText_data()
    {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QString>("text");
        QTest::newRow("text, editor, sum") << QStringList{"Hello ", "%hero", "{2+3}"} << "Hello Ann5";
        // The blank in front of the brace is dropped, whereas in the next row the same blank turns
        // the reference into literal text.
        QTest::newRow("blank before a sum") << QStringList{" {2+3}"} << "5";
        QTest::newRow("blank before a reference") << QStringList{" %hero"} << " %hero";
        QTest::newRow("unknown editor") << QStringList{"a", "%nobody", "b"} << "ab";
        // A hidden editor adds nothing, although it has the value "x"; the brackets show that no
        // blank or placeholder is left in its place.
        QTest::newRow("hidden editor") << QStringList{"[", "%hidden", "]"} << "[]";
    }

    void composeText()
    {
        QFETCH(QStringList, tokens);
        QFETCH(QString, text);
        add("hero", Editor::text_editor, {}, "Ann");
        add("hidden", Editor::text_editor, {}, "x")->setVisible(false);
        QCOMPARE(controller->composeText(tokens, true, QVariant()), text);
    }

    void storesEveryEditorUnderConsecutiveKeys()
    {
        Editor* text = add("text", Editor::text_editor, {}, "words");
        // The flag decides whether a text editor is saved: "text" yields a text and a font entry,
        // while "fixed", which lacks it, yields only its visibility.
        text->setFlag(Editor::FLAG_EDITABLE, true);
        text->setFullFont(true);
        add("fixed", Editor::text_editor, {}, "plain");
        add("box", Editor::combobox, {"a", "b"}, "b");
        add("count", Editor::spinbox, {}, "4");
        add("ink", Editor::color_picker, {}, QStringList{"1", "2", "3"});
        Editor* composer = add("db", Editor::spinbox, {}, "9");
        // The internal type does not override a spinbox, which still gives a spin_box entry. The
        // pixmap_selection below with the same internal type gives db_text_composer instead.
        composer->setInternalType(Editor::editor_type_db_text_composer);
        Editor* words = add("words", Editor::pixmap_selection, {}, QStringList{"k1", "k2"});
        words->setInternalType(Editor::editor_type_db_text_composer);
        // A concatenator stores no value of its own, only its visibility, here false.
        add("join", Editor::concatenator, {"x"})->setVisible(false);

        KNReportInstance* instance = controller->createInstance(nullptr);
        // This key lies far beyond the fifteen entries written below, so it disappears only if
        // storing clears the old contents instead of overwriting key by key.
        instance->setValue("00000042", "stale");
        controller->setCurrentInstance(instance);
        controller->storeInstanceValues();
        // Each editor gives its value entries, if it has some, followed by its visibility. The
        // combobox entry carries both the text and the index, "b" and 1.
        const QList<QStringList> expected{
            {"text", "text", "words"},          {"text_full_font", "text", "true"}, {"visibility", "text", "true"},
            {"visibility", "fixed", "true"},    {"combobox", "box", "value_ex", "b", "1"},
            {"visibility", "box", "true"},      {"spin_box", "count", "4"},         {"visibility", "count", "true"},
            {"color_picker", "ink", "1", "2", "3"}, {"visibility", "ink", "true"}, {"spin_box", "db", "9"},
            {"visibility", "db", "true"},       {"db_text_composer", "words", "k1", "k2"},
            {"visibility", "words", "true"},    {"visibility", "join", "false"}};
        QList<QStringList> stored;
        // One key more than expected is read, so a surplus entry at 00000015 would make the
        // comparison fail.
        for (int key = 0; key < expected.size() + 1; ++key) {
            const QVariant value = instance->value(QStringLiteral("%1").arg(key, 8, 10, QLatin1Char('0')));
            if (value.isValid())
                stored << value.toStringList();
        }
        QCOMPARE(stored, expected);
        QVERIFY(!instance->value("00000042").isValid());
    }

    void restoresEditorValues()
    {
        Editor* words = add("words", Editor::text_editor);
        words->setInternalType(Editor::editor_type_db_text_composer);
        Editor* box = add("box", Editor::combobox, {"a", "b", "c"}, "a");
        Editor* count = add("count", Editor::spinbox);
        Editor* ink = add("ink", Editor::color_picker);
        Editor* text = add("text", Editor::text_editor);
        // Valid entries are mixed with ones that must have no effect: an index outside the list,
        // an editor that does not exist and an entry of a single string.
        std::unique_ptr<KNValueStore> store(storeOf({
            QStringList{"db_text_composer", "words", "", "", "a", "", "b"},
            QStringList{"combobox", "box", "id", "-1"},
            QStringList{"combobox", "box", "id", "3"},
            QStringList{"spin_box", "count", "12"},
            QStringList{"color_picker", "ink", "4", "5", "6"},
            QStringList{"text", "text", "hello"},
            QStringList{"text_full_font", "text", "true"},
            QStringList{"visibility", "text", "false"},
            QStringList{"spin_box", "nobody", "1"},
            QStringList{"reserved"},
        }));
        controller->restoreInstanceValues(store.get());
        // The two empty strings before "a" are dropped, but the one between "a" and "b" is part of
        // the value and stays.
        QCOMPARE(words->value().toStringList(), (QStringList{"a", "", "b"}));
        // With three choices the valid indexes are 0 to 2, so both -1 and 3 leave the box on its
        // first choice.
        QCOMPARE(box->value().toString(), QStringLiteral("a"));
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(count->value().toString(), QStringLiteral("12"));
        QCOMPARE(ink->color(), QColor(4, 5, 6));
        QCOMPARE(text->value().toString(), QStringLiteral("hello"));
        QVERIFY(text->fullFont());
        QVERIFY(!text->isVisible());

        // A combobox can be restored from an index, from a text with an index, or from a text
        // alone. Each step picks a different choice from the one before, so an ignored entry would
        // show.
        std::unique_ptr<KNValueStore> forms(storeOf({QStringList{"combobox", "box", "id", "2"}}));
        controller->restoreInstanceValues(forms.get());
        QCOMPARE(box->valueText(QString()), QStringLiteral("c"));
        forms.reset(storeOf({QStringList{"combobox", "box", "value_ex", "b", "1"}}));
        controller->restoreInstanceValues(forms.get());
        QCOMPARE(box->currentIndex(), 1);
        forms.reset(storeOf({QStringList{"combobox", "box", "value", "a"}}));
        controller->restoreInstanceValues(forms.get());
        QCOMPARE(box->currentIndex(), 0);
    }

    void restoresIconsAndPageItems()
    {
        auto* fragment = new KNImageFragment;
        fragment->setGuid("flower");
        controller->addImageFragment(fragment);
        Editor* stamp = add("stamp", Editor::pixmap_selection);
        addTemplateBloc("stamp_bloc");
        KNReportInstance* page = controller->createInstance(nullptr);
        // The picture is raw bytes, which a QStringList cannot hold, so these two entries are
        // lists of variants.
        QList<QVariant> pixmapEntry{"generated_bloc", "item", "pixmap", packedPng(QSize(30, 10))};
        QList<QVariant> brokenPixmap{"generated_bloc", "second", "pixmap", QByteArray("not packed")};
        // The rotation, mirroring, parent and picture of "item" stand before the "global" entry
        // that describes it, and must still reach the item. The order of the entries is therefore
        // part of the test.
        std::unique_ptr<KNValueStore> store(storeOf({
            QStringList{"generated_bloc", "item", "rotation", "45"},
            QStringList{"generated_bloc", "item", "mirroring", "true", "false"},
            QStringList{"generated_bloc", "item", "parent_instance", page->guid()},
            QVariant(pixmapEntry),
            QVariant(brokenPixmap),
            QStringList{"generated_bloc", "item", "global", "pic.png", "stamp_bloc", "stamp", "50", "15", "25"},
            QStringList{"generated_bloc", "second", "global", "other", "unknown_bloc", "missing_editor", "100", "1", "2"},
            QStringList{"generated_bloc", "second", "global", "again", "stamp_bloc", "stamp", "100", "1", "2"},
            QStringList{"generated_bloc", "ghost", "rotation", "10"},
            QStringList{"editable_icon", "icon1", "flower", "stamp", "80", "3"},
            QStringList{"editable_icon", "icon2", "gone", "stamp", "90"},
            QStringList{"editable_icon", "icon3", "{mini_board}", "stamp", "70", "1"},
        }));
        controller->restoreInstanceValues(store.get());

        KNReportPageItem* item = controller->pageItem("item");
        QVERIFY(item);
        QCOMPARE(item->rotation(), 45);
        QVERIFY(item->horizontalMirror());
        QVERIFY(!item->verticalMirror());
        QCOMPARE(item->parentInstance(), page);
        QCOMPARE(item->contentEditor(), stamp);
        // The 30 x 10 picture at 50 percent becomes 15 x 5, placed at 15, 25.
        QCOMPARE(item->bounds(), QRect(15, 25, 15, 5));
        // The description repeats the fields of the "global" entry; the rotation of 45 is not
        // among them.
        QCOMPARE(item->description(), (QStringList{"pic.png", "stamp_bloc", "stamp", "50", "15", "25"}));

        // The first item of a name stays; an editor the package lacks leaves the item without one.
        KNReportPageItem* second = controller->pageItem("second");
        QVERIFY(second);
        QCOMPARE(second->content(), QStringLiteral("other"));
        QVERIFY(!second->contentEditor());
        QVERIFY(!second->templateBloc());
        // Bytes that cannot be unpacked leave the item without a picture, and the item itself is
        // kept.
        QVERIFY(!second->pixmap());

        KNEditorIcon* icon = controller->editorIcon("icon1");
        QVERIFY(icon);
        QCOMPARE(icon->fragment(), fragment);
        QCOMPARE(icon->editorName(), QStringLiteral("stamp"));
        QCOMPARE(icon->scale(), 80);
        QCOMPARE(icon->offset(), 3);
        // An icon whose fragment is unknown is still created, only with a null fragment, so
        // callers have to check for it.
        QVERIFY(controller->editorIcon("icon2"));
        QVERIFY(!controller->editorIcon("icon2")->fragment());
        // The name in braces is not looked up among the added fragments: it selects the
        // controller's mini board fragment and sets type 2.
        QCOMPARE(controller->editorIcon("icon3")->type(), 2);
        QCOMPARE(controller->editorIcon("icon3")->fragment(), controller->miniBoardFragment());
    }

    void itemDescriptionAndBounds()
    {
        KNReportSectionBloc* templateBloc = addTemplateBloc("t");
        add("gen", Editor::pixmap_selection);
        auto* item = new KNReportPageItem;
        item->setName("a");
        // The fields are content, template, editor, scale, x and y. A seventh field gives the
        // rotation, which is 0 when left out.
        QVERIFY(item->load({"ref", "t", "gen", "50", "15", "25"}));
        QCOMPARE(item->rotation(), 0);
        QCOMPARE(item->templateBloc(), templateBloc);
        // Scale and position are known by now, but without a picture there is no size to apply
        // them to.
        QVERIFY(item->bounds().isEmpty());
        QPixmap picture(101, 40);
        picture.fill(Qt::red);
        item->setPixmap(new QPixmap(picture));
        // Half of 101 is 50.5 and the fraction is dropped, giving 50 x 20.
        QCOMPARE(item->bounds(), QRect(15, 25, 50, 20));
        QCOMPARE(item->bloc()->property("position_x").toString(), QStringLiteral("15"));
        // Bounds exist only for an image bloc, so changing the type empties them although the
        // picture is still set.
        item->bloc()->setType(KNReportSectionBloc::BLOC_TEXT);
        QVERIFY(item->bounds().isEmpty());

        // A second item of that name is refused.
        auto* twin = new KNReportPageItem;
        twin->setName("a");
        QVERIFY(!twin->load({"ref", "t", "gen", "100", "0", "0", "30"}));
        // The fields are read even though load() returns false, so a refused item is filled in but
        // not registered.
        QCOMPARE(twin->rotation(), 30);
        // The controller did not take the refused item, so it is deleted here; the first one stays
        // registered and is not.
        delete twin;
        QCOMPARE(controller->pageItem("a"), item);
    }

    void signature()
    {
        KNReportPageItem item;
        item.setScale(100);
        item.setPosition(QPoint(10, 20));
        item.setContent("abc");
        // The scale runs straight into the position: "100" and "10.20.0" give "10010.20.0", and
        // the content follows without a separator.
        QCOMPARE(item.signature(), QStringLiteral("10010.20.0abc"));
        item.setRotation(5);
        QCOMPARE(item.signature(), QStringLiteral("10010.20.5abc"));
    }

    void mirroredPictureIsMadeOncePerChange()
    {
        auto* bloc = new KNReportSectionBloc;
        bloc->setProperty("shadow", "auto_generate");
        KNReportPageItem item;
        item.setBloc(bloc);
        QPixmap picture(4, 2);
        picture.fill(Qt::black);
        item.setPixmap(new QPixmap(picture));
        // Reads the picture pointer afresh at each call, since the bloc may be given another
        // pixmap between two checks.
        auto shown = [bloc]() { return bloc->imageVariant().value<QPixmap*>(); };
        QCOMPARE(shown(), item.pixmap());

        item.setHorizontalMirror(true);
        item.updateBloc();
        QPixmap* mirrored = shown();
        QVERIFY(mirrored != item.pixmap());
        // The cache key identifies the pixmap's contents. It is kept instead of the pointer
        // because a new mirror could be allocated at the address of a deleted one.
        const qint64 firstMirror = mirrored->cacheKey();
        item.updateBloc();
        // Updating with unchanged flags must reuse the mirror already made.
        QCOMPARE(shown()->cacheKey(), firstMirror);
        item.setHorizontalMirror(false);
        item.updateBloc();
        QCOMPARE(shown(), item.pixmap());
        item.setHorizontalMirror(true);
        item.updateBloc();
        // Going back to the plain picture gives up the old mirror, so turning the flag on again
        // makes a new one with a new key.
        QVERIFY(shown()->cacheKey() != firstMirror);
        const qint64 secondMirror = shown()->cacheKey();

        // A new picture under the same flags is mirrored again.
        QPixmap wide(8, 2);
        wide.fill(Qt::white);
        item.setPixmap(new QPixmap(wide));
        // No updateBloc() call is needed here: setPixmap() refreshes the bloc itself, while a
        // changed mirror flag is followed by an explicit update.
        QVERIFY(shown()->cacheKey() != secondMirror);
        QCOMPARE(shown()->size(), QSize(8, 2));
        delete bloc;
    }
};

QTEST_MAIN(TestReportValues)
#include "tst_reportvalues.moc"
