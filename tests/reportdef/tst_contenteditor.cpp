/*
 * Tests the content editors of a report package: the text each gives for its type, content, value
 * and language, the widgets it fills and the page items it generates. Report holds a package and
 * its controller; add() fills an editor and registers it there, and the controller's lookup by
 * guid is what lets one editor name another as "%guid". The drop-cap test goes a step further and
 * draws the rich text, with EditorDropCaps answering from the same controller, so that two
 * spellings of a text are compared as pictures. Tests that need a controller make their own
 * Report, so a guid has to be unique just within one test.
 */
#include "../package/packageundertest.h"
#include "kndocumenttext.h"
#include "kndropcapprocessor.h"
#include "knfilechooser.h"
#include "knqressourceprovider.h"
#include "knreportdatabase.h"
#include "knreportinstance.h"
#include "knreportpageitem.h"
#include "knreportsectionbloc.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"
#include "kntranslation.h"
#include "knvaluestore.h"
#include "velmoratest.h"

#include <QComboBox>
#include <QPainter>
#include <QSpinBox>
#include <QtTest>

using Editor = KNTilePackageEditorContentEditor;

namespace {

// A report controller of its own package, with editors made the way the reader makes them.
struct Report
{
    // Members are built in the order they are declared, and the controller's initializer takes the
    // package's address, so the package has to come first. Destruction runs the other way and ends
    // the controller while its package still exists.
    PackageUnderTest package;
    KNTilePackageReportEditor controller{&package};

    // The editor is filled before the controller gets it, so its guid is in place when it is
    // registered and other editors can refer to it from then on.
    Editor* add(const QString& guid, int type, const QStringList& content = {}, const QVariant& value = {})
    {
        auto* editor = new Editor(&controller);
        editor->setGuid(guid);
        editor->setType(type);
        editor->setContent(content);
        // An invalid variant, the default, means that no value was given: setValue() is not called
        // and the editor falls back on its content. An empty string is a valid variant and would
        // be set.
        if (value.isValid())
            editor->setValue(value);
        controller.addContentEditor(editor);
        return editor;
    }
};

// Answers the drop-cap lookup of rich text as the package's provider does: with the drop cap
// of the editor whose guid the text names.
class EditorDropCaps final : public KNQRessourceProvider
{
public:
    explicit EditorDropCaps(KNTilePackageReportEditor* controller)
        : controller(controller)
    {
    }

    // The texts drawn here need nothing but the drop cap, so requests for resources get an invalid
    // variant.
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
    QVariant loadObject(int type, const QUrl& name) override
    {
        // The name is read as an editor's guid, and just for object type 1. Another type, an
        // unknown guid and an editor without a drop cap all end in the invalid variant below.
        const Editor* editor = type == 1 ? controller->contentEditor(name.toString()) : nullptr;
        KNDropCap* dropCap = editor ? editor->dropCap() : nullptr;
        // The cast fixes the type the variant stores: the receiver has to ask for a void pointer
        // and cast it back to KNDropCap. The drop cap is lent, not handed over.
        return dropCap ? QVariant::fromValue(static_cast<void*>(dropCap)) : QVariant();
    }

private:
    // Borrowed, so the provider must not outlive the controller. The test declares it after its
    // Report, which destroys it first.
    KNTilePackageReportEditor* controller;
};

// The big letters are purple.
bool isPurple(QRgb pixel)
{
    // The drop cap's colour #a000a0 is (160, 0, 160) and passes. Black fails on red, white on
    // green, and a pixel blended half with white, about (207, 127, 207), fails on green as well,
    // so mostly solid parts of the letter are counted.
    return qRed(pixel) > 120 && qBlue(pixel) > 120 && qGreen(pixel) < 70;
}

// The text as a report bloc 300 pixels wide draws it.
QImage drawn(const QString& html, KNQRessourceProvider* provider)
{
    KNDocumentText text;
    text.setRessourceProvider(provider);
    text.setWidth(300);
    text.setHtml(html);
    // The picture below takes its size from columnSize(), so the width and the html have to be set
    // and laid out before it.
    text.layout();
    // A text without extent would give a null image, on which a painter cannot begin; the size is
    // therefore at least 1 x 1.
    QImage picture(text.columnSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // A new QImage holds undefined pixels. Without the fill, two drawings of the same text could
    // differ in their background.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    text.paint(&painter, Qt::white, false);
    return picture;
}

} // namespace

class TestContentEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The content's first entry is the default text: "first" is shown until setValue() gives
    // "typed", which then wins over it.
    void newEditorIsAVisibleTextEditor()
    {
        Report report;
        Editor* editor = report.add("t", Editor::text_editor);
        QCOMPARE(editor->valueText(QString()), QString());
        QVERIFY(editor->isVisible());
        QVERIFY(!editor->hasControls());
        editor->setContent({"first", "second"});
        QCOMPARE(editor->valueText(QString()), QStringLiteral("first"));
        editor->setValue("typed");
        QCOMPARE(editor->valueText(QString()), QStringLiteral("typed"));
    }

    // Package authors open their default texts with a paragraph: the drop cap takes the first
    // letter of the text all the same, drawn as for the text written without the tags that
    // open it.
    void dropCapTakesTheFirstLetterWhateverTagsOpenTheText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("plain"); // the same text without the tags that open it
        const QString story = QStringLiteral("Oceans open the sheet where the rivers end");
        // Both columns are equal, so this row shows that the drawing itself works before the other
        // rows add tags.
        QTest::newRow("plain text") << story << story;
        QTest::newRow("a paragraph") << "<p>" + story + "</p>" << story;
        // Just the tags before the first letter are dropped from the plain text. The second
        // paragraph keeps its own, so the break between the two is compared as well.
        QTest::newRow("two paragraphs") << "<p>" + story + "</p><p>Then the hills</p>"
                                        << story + "<p>Then the hills</p>";
        QTest::newRow("a division") << "<div>" + story + "</div>" << story;
        // The bold tag stays in the plain text because it formats the first word; the paragraph
        // around it is what goes.
        QTest::newRow("bold in a paragraph") << "<p><b>Oceans</b> open the sheet</p>" << "<b>Oceans</b> open the sheet";
        // Line breaks, blanks and a comment stand before the paragraph, and more blanks after it:
        // none of them may be taken for the first letter.
        QTest::newRow("blanks and a comment first") << "\n  <!-- intro --> <p align=left>\n  " + story + "</p>" << story;
        // The eight characters of the entity are one letter, so the drop cap has to take them
        // whole.
        QTest::newRow("an entity first") << "<p>&Eacute;tude of the sheet</p>" << "&Eacute;tude of the sheet";
        // The title and the style sheet hold letters too, ahead of the body. The drop cap belongs
        // to the "O" of the story, not to the "S" of "Sheet" or the "p" of the style rule.
        QTest::newRow("a page of html as Qt writes it")
            << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\"><html><head><meta name=\"qrichtext\" content=\"1\" />"
               "<title>Sheet</title><style type=\"text/css\">p, li { white-space: pre-wrap; }</style></head>"
               "<body><p style=\"margin-top:0px;\">" + story + "</p></body></html>"
            << story;
    }

    // Compares pictures and not html, since the two texts differ in their tags but must look the
    // same.
    void dropCapTakesTheFirstLetterWhateverTagsOpenTheText()
    {
        QFETCH(QString, value);
        QFETCH(QString, plain);
        Report report;
        auto* dropCap = new KNDropCap;
        dropCap->fontPrefix = QStringLiteral("<font style='color:#a000a0'><b>");
        report.controller.setDropCap(dropCap, "big");
        Editor* opening = report.add("opening", Editor::text_editor, {}, value);
        Editor* written = report.add("written", Editor::text_editor, {}, plain);
        opening->setDropCap("big");
        written->setDropCap("big");
        EditorDropCaps provider(&report.controller);
        // The same texts but for the editor each names.
        const QString shown = opening->valueText(QString());
        const QImage picture = drawn(shown, &provider);
        // Each text names its own editor after "DROPCAP:". The replacement makes both ask for the
        // drop cap of "opening", which leaves the opening tags as the difference under test.
        const QImage expected = drawn(written->valueText(QString()).replace("DROPCAP:written", "DROPCAP:opening"), &provider);
        // Compared apart from the pixels, so that a failure prints both sizes instead of a bare
        // false.
        QCOMPARE(picture.size(), expected.size());
        QVERIFY2(picture == expected, qPrintable(shown));
        int purple = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                purple += isPurple(picture.pixel(x, y));
        }
        // Two pictures without a drop cap would be equal too; the purple pixels show that the
        // letter was really drawn with the drop cap's font.
        QVERIFY2(purple > 20, qPrintable(shown));
    }

    // A combobox value is either a pair of content and index or the content alone. value() gives
    // the content, storedValue() the pair as it was set.
    void comboboxValuesAndEntries()
    {
        Report report;
        Editor* box = report.add("box", Editor::combobox, {"a", "b", "c"});
        box->setLabels({"A", "B"});
        box->setValue(QStringList{"c", "2"});
        QCOMPARE(box->value().toString(), QStringLiteral("c"));
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(box->storedValue().toStringList(), (QStringList{"c", "2"}));
        // No index is given here, so it is found from the place of "b" in the content, and the
        // label is then the one at that index.
        box->setValue("b");
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(box->currentLabel(), QStringLiteral("B"));

        QComboBox combo;
        box->fillComboBox(&combo);
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(0), QStringLiteral("A"));
        QCOMPARE(combo.itemText(1), QStringLiteral("B"));
        // There are three entries but two labels, so the entry "c" gets a made-up label.
        QCOMPARE(combo.itemText(2), QStringLiteral("Choice 1"));
        // The item data has the same form of content and index that setValue() takes, so a chosen
        // entry can be stored as it is.
        QCOMPARE(combo.itemData(0).toStringList(), (QStringList{"a", "0"}));
        QCOMPARE(combo.itemData(1).toStringList(), (QStringList{"b", "1"}));
        QCOMPARE(combo.itemData(2).toStringList(), (QStringList{"c", "2"}));

        // What setValue cannot read chooses nothing.
        box->setValue(QVariant());
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->valueText(QString()), QString());
        // An empty list has no first entry to read and must count as nothing chosen.
        box->setValue(QStringList());
        QCOMPARE(box->currentIndex(), -1);
    }

    void comboboxEntriesSorted()
    {
        Report report;
        Editor* box = report.add("box", Editor::combobox, {"x", "y", "z"});
        box->setLabels({"Beta", "Alpha", "Gamma"});
        // Mode 2 sorts the labels downward: Gamma, Beta, Alpha.
        box->setSortContent(2);
        QComboBox combo;
        box->fillComboBox(&combo);
        QCOMPARE(combo.itemText(0), QStringLiteral("Gamma"));
        // "z" is shown first but keeps index 2, its place in the unsorted content, so a stored
        // value does not depend on the sorting.
        QCOMPARE(combo.itemData(0).toStringList(), (QStringList{"z", "2"}));
        QCOMPARE(combo.itemText(2), QStringLiteral("Alpha"));
    }

    void datasetFollowsItsCombobox_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("index 1") << 1 << "medium";
        // A valid index for the four sizes of the box, but one past the end of the three words,
        // which gives an empty text.
        QTest::newRow("index 3") << 3 << "";
        QTest::newRow("index -1") << -1 << "";
    }

    void datasetFollowsItsCombobox()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        Report report;
        Editor* box = report.add("box", Editor::combobox, {"s", "m", "l", "xl"});
        // The value "%box" makes this editor follow the other one: it gives its own entry at the
        // index chosen there, so index 1 gives "medium".
        Editor* words = report.add("words", Editor::combobox, {"small", "medium", "large"}, "%box");
        // "?" is not in the content of the box, so the index can come from the second element of
        // the pair alone.
        box->setValue(QStringList{"?", QString::number(index)});
        QCOMPARE(words->valueText(QString()), text);
    }

    void concatenator()
    {
        Report report;
        Editor* greeting = report.add("greeting", Editor::concatenator, {"Hi", "%hero", "!"});
        // No editor "hero" exists yet, and a reference to nothing adds nothing: "Hi" + "" + "!".
        QCOMPARE(greeting->valueText(QString()), QStringLiteral("Hi!"));
        report.add("hero", Editor::text_editor, {}, "Ann");
        // References are looked up when the text is asked for, so an editor added later is found.
        // The parts are joined without blanks.
        QCOMPARE(greeting->valueText(QString()), QStringLiteral("HiAnn!"));
        greeting->setVisible(false);
        QCOMPARE(greeting->valueText(QString()), QString());
    }

    void translatedContentAndTexts()
    {
        Report report;
        Editor* greeting = report.add("greeting", Editor::concatenator, {"Hi", "!"});
        greeting->setPreContent("<");
        auto* french = new KNTranslation("fr");
        french->setEntries("greeting", KNTranslation::CONTENT, {"Salut", " !"});
        french->setEntries("greeting", KNTranslation::PRE_CONTENT, {"«"});
        // Registered as "FR" and asked for as "fr" below: the case of the language does not
        // matter.
        report.controller.setTranslation("FR", french);
        QCOMPARE(greeting->formattedText("fr"), QStringLiteral("«Salut !"));
        // There is no translation for "de", so the editor's own content and leading text are used.
        QCOMPARE(greeting->formattedText("de"), QStringLiteral("<Hi!"));
    }

    void colour()
    {
        Report report;
        Editor* ink = report.add("ink", Editor::color_picker, {}, QStringList{"10", "20", "30"});
        QCOMPARE(ink->valueText(QString()), QStringLiteral("10, 20, 30"));
        // Three components leave the alpha at 255.
        QCOMPARE(ink->color(), QColor(10, 20, 30, 255));
        ink->setColor(QColor(1, 2, 3));
        // The colour is stored as three strings, without its alpha.
        QCOMPARE(ink->value().toStringList(), (QStringList{"1", "2", "3"}));

        // Two components are no colour: the text falls back to black, written without blanks, and
        // color() is invalid.
        Editor* bare = report.add("bare", Editor::color_picker, {"1", "2"});
        QCOMPARE(bare->valueText(QString()), QStringLiteral("0,0,0"));
        QVERIFY(!bare->color().isValid());
        // Three numbers make a colour just in a color picker; the type decides, not the content.
        QVERIFY(!report.add("text", Editor::text_editor, {"1", "2", "3"})->color().isValid());
    }

    void spinBoxBounds_data()
    {
        QTest::addColumn<QStringList>("content");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        // A minimum above the maximum is dropped, and the range is then the same 1 to 100 as
        // without content.
        QTest::newRow("reversed") << QStringList{"5", "3"} << 1 << 100;
        // Each bound is cut to 9999 on its side.
        QTest::newRow("too wide") << QStringList{"-20000", "20000"} << -9999 << 9999;
        QTest::newRow("no content") << QStringList() << 1 << 100;
        QTest::newRow("plain") << QStringList{"-3", "12"} << -3 << 12;
    }

    void spinBoxBounds()
    {
        QFETCH(QStringList, content);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        Report report;
        Editor* count = report.add("count", Editor::spinbox, content, "7");
        QSpinBox box;
        count->setupSpinBox(&box);
        QCOMPARE(box.minimum(), minimum);
        QCOMPARE(box.maximum(), maximum);
        // 7 lies within the range of each row, so the box shows it unchanged.
        QCOMPARE(box.value(), qBound(minimum, 7, maximum));
        QCOMPARE(count->valueText(QString()), QStringLiteral("7"));
    }

    void formattedAndDisplayedText()
    {
        Report report;
        report.add("face", Editor::text_editor, {}, "<i>");
        Editor* title = report.add("title", Editor::text_editor, {}, "news");
        title->setFont("%face");
        title->setPreContent("[");
        title->setPostContent("]");
        title->setContentFormatting(1);
        QCOMPARE(title->font(), QStringLiteral("<i>"));
        // font() follows the reference to the text of "face", while fontText() keeps it as
        // written.
        QCOMPARE(title->fontText(), QStringLiteral("%face"));
        // The parts come in the order font, leading text, value, trailing text. Formatting 1 puts
        // the value in capitals.
        QCOMPARE(title->formattedText(QString()), QStringLiteral("<i>[NEWS]"));
        // With an empty value this setting drops the whole text; the font and the brackets would
        // otherwise remain as "<i>[]".
        title->setNullIf(1);
        title->setValue(QString());
        QCOMPARE(title->formattedText(QString()), QString());

        title->setValue("on");
        // The expression is worked out as a number: 1-1 is 0 and hides the text, 1+2 is 3 and
        // shows it.
        title->setDisplayControlEx("{1-1}");
        QCOMPARE(title->displayText(QString()), QString());
        title->setDisplayControlEx("{1+2}");
        QCOMPARE(title->displayText(QString()), QStringLiteral("<i>[ON]"));
        title->setFont("%nobody");
        // A reference that names no editor is kept as it was written.
        QCOMPARE(title->font(), QStringLiteral("%nobody"));
    }

    void boardMarginsEditor()
    {
        Report report;
        Editor* margins = report.add("margins", Editor::spinbox);
        // Set before the internal type on purpose: the checks below expect the type to win over
        // this flag.
        margins->setFlag(Editor::FLAG_EDITABLE, true);
        margins->setInternalType(Editor::editor_type_board_margins);
        QVERIFY(margins->isHideable());
        QVERIFY(margins->hasControls());
        QVERIFY(!margins->isEditable());
    }

    void databaseTextComposer()
    {
        Report report;
        auto* english = new KNValueStore;
        english->insert("sword", QStringList{"Sword", "a sharp blade"});
        english->insert("stub", QStringList{"only one"});
        english->insert("bow", QStringList{"Bow", "a bow"});
        report.controller.textDatabase("weapons", true)->addTable(english, "en", false);
        Editor* composer = report.add("c", Editor::text_editor, {}, QStringList{"sword", "stub", "bow"});
        composer->setInternalType(Editor::editor_type_db_text_composer);
        composer->setSource("weapons");
        composer->setSeparator(" / ");
        // Each key gives the second field of its record. "stub" has one field and adds an empty
        // text but keeps its place, hence two separators in a row.
        QCOMPARE(composer->valueText("en"), QStringLiteral("a sharp blade /  / a bow"));
        composer->setValue(QStringList{QString()});
        QCOMPARE(composer->valueText("en"), QString());
        // No database of this name exists, so the known key "sword" finds nothing.
        composer->setSource("armour");
        composer->setValue(QStringList{"sword"});
        QCOMPARE(composer->valueText("en"), QString());
    }

    void copyLeavesTheOwnFieldsAlone()
    {
        Report report;
        Editor* source = report.add("src", Editor::combobox, {"a", "b"}, QStringList{"b", "1"});
        source->setBackgroundColor(Qt::red);
        source->setAssetCreators({"maker"});
        source->setFullFont(true);
        source->setRotation(true, 10, 20);
        // Made without a controller, so the owner checked below can come from copyFrom() alone.
        Editor copy(nullptr);
        copy.copyFrom(source);
        QCOMPARE(copy.guid(), QStringLiteral("src"));
        QCOMPARE(copy.value().toString(), QStringLiteral("b"));
        QCOMPARE(copy.owner(), &report.controller);
        QCOMPARE(copy.rotationMinimum(), 10);
        QVERIFY(copy.flag(Editor::FLAG_ROTATION));
        QCOMPARE(copy.backgroundColor(), QColor(Qt::white));
        QVERIFY(copy.assetCreatorGuids().isEmpty());
        QVERIFY(!copy.fullFont());
        // The copied value is "b", index 1 in the source, but the copy has no current index.
        QCOMPARE(copy.currentIndex(), -1);
    }

    void rotationBoundsAreClamped()
    {
        Editor editor;
        editor.setRotation(true, -20, 500);
        QCOMPARE(editor.rotationMinimum(), 0);
        QCOMPARE(editor.rotationMaximum(), 360);
    }

    // Editors that name each other give empty texts instead of overflowing the stack.
    void referencesInACycleGiveEmptyTexts()
    {
        Report report;
        Editor* ping = report.add("ping", Editor::concatenator, {"a", "%pong"});
        Editor* pong = report.add("pong", Editor::concatenator, {"b", "%ping"});
        // "a" is followed by the text of pong, which gives "b" and then meets ping again. That
        // second visit gives an empty text, so the result is "ab".
        QCOMPARE(ping->valueText(QString()), QStringLiteral("ab"));
        QCOMPARE(pong->valueText(QString()), QStringLiteral("ba"));

        Editor* selfFont = report.add("self", Editor::text_editor, {}, "x");
        selfFont->setFont("%self");
        // The font is the editor's own text "x", put before the value "x".
        QCOMPARE(selfFont->formattedText(QString()), QStringLiteral("xx"));

        Editor* echo = report.add("echo", Editor::text_editor, {"%echo"});
        QCOMPARE(echo->valueText(QString()), QString());

        // A chain longer than the limit is cut off rather than followed.
        for (int index = 0; index < 40; ++index)
            report.add(QStringLiteral("link%1").arg(index), Editor::text_editor,
                       {QStringLiteral("%link%1").arg(index + 1)});
        // The content of link0 is "%link1", that of link39 "%link40": arg() fills in the %1 and
        // leaves the leading percent sign. The chain thus ends at this editor.
        report.add("link40", Editor::text_editor, {}, "end");
        // From link30 the end is 10 references away and is reached. From link0 it is 40 away, past
        // the limit, and the text is empty.
        QCOMPARE(report.controller.contentEditor("link30")->valueText(QString()), QStringLiteral("end"));
        QCOMPARE(report.controller.contentEditor("link0")->valueText(QString()), QString());
    }

    void generateBlocNamesItemsInTurn()
    {
        VelmoraTestEnvironment env;
        Report report;
        auto* templateBloc = new KNReportSectionBloc;
        templateBloc->setGuid("stamp_bloc");
        templateBloc->setType(KNReportSectionBloc::BLOC_IMAGE);
        report.controller.registerTemplateBloc("stamp_bloc", templateBloc);
        Editor* stamp = report.add("stamp", Editor::pixmap_selection);
        stamp->setInternalType(Editor::editor_type_bloc_generator);
        stamp->setSource("stamp_bloc");

        const QString picture = env.path("stamp.png");
        QPixmap pixmap(12, 8);
        pixmap.fill(Qt::blue);
        QVERIFY(pixmap.save(picture));
        QStringList starts;
        QStringList filters;
        QString answer = picture;
        // The chooser answers in place of a file dialog. It holds the local lists and "answer" by
        // reference, so changing "answer" steers later calls, and it has to be taken out before
        // the test returns.
        KNFileChooser::setChooser([&](KNFileChooser::Kind, const QString&, const QString& start, const QString& filter) {
            starts << start;
            filters << filter;
            return answer;
        });
        KNReportPageItem* first = stamp->generateBloc();
        KNReportPageItem* second = stamp->generateBloc();
        QVERIFY(first && second);
        // The name is the generator's guid, "_gb_" and a number of five digits.
        QCOMPARE(first->name(), QStringLiteral("stamp_gb_00001"));
        QVERIFY(report.controller.removePageItem(first));
        KNReportPageItem* third = stamp->generateBloc();
        QVERIFY(third);
        // Items 1 and 2 existed and 1 was removed, so the lowest free number is 1 again. The
        // fourth item then finds 1 and 2 taken and gets 3.
        QCOMPARE(third->name(), QStringLiteral("stamp_gb_00001"));
        KNReportPageItem* fourth = stamp->generateBloc();
        QCOMPARE(fourth->name(), QStringLiteral("stamp_gb_00003"));
        QCOMPARE(fourth->content(), picture);
        QCOMPARE(fourth->bounds().size(), QSize(12, 8));
        // Four items were generated and one removed.
        QCOMPARE(stamp->generatedItems(nullptr).size(), 3);
        // The first choice starts at home, the next where the last picture was.
        QCOMPARE(starts.first(), QDir::homePath());
        QCOMPARE(starts.last(), QFileInfo(picture).absolutePath());
        QCOMPARE(filters.first(), QStringLiteral("Image files (*.png)"));

        // An empty answer is a cancelled dialog: no item is made.
        answer = QString();
        QVERIFY(!stamp->generateBloc());
        answer = env.path("missing.png");
        QVERIFY(!stamp->generateBloc());
        // Neither the cancelled choice nor the unreadable file left an item behind.
        QCOMPARE(stamp->generatedItems(nullptr).size(), 3);

        // Without content a picture generator has nothing to place.
        Editor* fixed = report.add("fixed", Editor::text_editor);
        fixed->setInternalType(Editor::editor_type_bloc_generator);
        fixed->setSource("stamp_bloc");
        QVERIFY(!fixed->generateBloc());
        // Removes the lambda, whose references end with this function.
        KNFileChooser::setChooser({});
    }
};

// Makes a QApplication, which the pixmaps and widgets of these tests need.
QTEST_MAIN(TestContentEditor)
#include "tst_contenteditor.moc"
