/*
 * Checks how the editor section of a tile package is turned into report editors, pages, text
 * databases and drop cap links, and which lines are reported when a group cannot be read. INI-like
 * text goes through load(), which opens it with the shared fixture and hands the settings to the
 * package; the tests then query the package's report editor for the outcome. One test reads a
 * fixture file from disk, while the others build small groups inline, two of them from data
 * tables. The fixture is rebuilt around each test run, and it collects the error and warning lines
 * that expectReports() searches.
 */
#include "readerfixture.h"

#include "kndropcapprocessor.h"
#include "knreportdatabase.h"
#include "knreportpage.h"
#include "kntemplatemodel.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"
#include "knvaluestore.h"

#include <QFile>

using Editor = KNTilePackageEditorContentEditor;

namespace {

// Installs a report editor on construction, so a test can load a section straight away, and makes
// reportEditor() reachable under a public name.
class ReportPackage : public ReaderPackage
{
public:
    ReportPackage() { reportEditorObject = new KNTilePackageReportEditor(this); }
    KNTilePackageReportEditor* report() const { return reportEditor(); }
};

// An unreadable file gives an empty array and no message of its own, so the problem shows up in
// the caller's checks.
QByteArray fixtureContent()
{
    QFile file(VelmoraTestEnvironment::fixturePath("packages/report_editors/content_1.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the order of the list, so comparing the result checks the order of the editors as well as
// their presence.
QStringList guids(const QList<Editor*>& editors)
{
    QStringList list;
    for (const Editor* editor : editors)
        list << editor->guid();
    return list;
}

} // namespace

// Qt Test runs the private slots as tests; a slot named with the suffix _data fills the table for
// the test of the same name, which then runs once per row.
class TestReportReaders : public QObject
{
    Q_OBJECT

    ReaderFixture* fixture = nullptr;

    // Reads the groups into a new report package; the package is kept for the checks.
    // Every text is part of some error or warning line.
    void expectReports(const QStringList& texts) const
    {
        // The lines are joined so that a text may match anywhere in the output, in whatever order
        // the lines came. A failing QVERIFY2 marks the test as failed but returns only from this
        // helper, so the calling test goes on to its next statement.
        const QString lines = fixture->reportLines().join('\n');
        for (const QString& text : texts)
            QVERIFY2(lines.contains(text), qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(text, lines)));
    }

    // Gives false both when the content cannot be opened and when the section is refused. A test
    // that expects a refusal therefore also looks at the reported lines to see that the intended
    // problem caused it.
    bool load(ReportPackage& package, const QByteArray& content)
    {
        // The settings object is held here for the whole read and released on return, so checks
        // made after load() work only with what the package has taken over.
        auto settings = fixture->open(package, content);
        return settings && package.loadEditorSection(settings.get());
    }

private Q_SLOTS:
    // Runs before each test function and again before each data row, so a row starts with a
    // fixture of its own. The packages are locals of the test functions and are gone before
    // cleanup() deletes the fixture.
    void init() { fixture = new ReaderFixture; }
    void cleanup()
    {
        delete fixture;
        fixture = nullptr;
    }

    void readsTheFixturePackage()
    {
        ReportPackage package;
        QVERIFY(load(package, fixtureContent()));
        KNTilePackageReportEditor* report = package.report();
        // The null model does not narrow the list to editors without a model: hero is listed
        // although its model is main. Generated editors come before the one they belong to, such
        // as the four margin sides before margins.
        const QList<Editor*> editors = report->contentEditorsOfModel(nullptr);
        QCOMPARE(guids(editors),
                 (QStringList{"hero", "size_word", "size", "size_follow", "greeting", "count", "ink", "stamp",
                              "{VLM}_BOARD_MARGINS_Left", "{VLM}_BOARD_MARGINS_Right", "{VLM}_BOARD_MARGINS_Top",
                              "{VLM}_BOARD_MARGINS_Bottom", "margins", "{VLM}tiles_Width", "tiles", "weapon_text",
                              "title", "ping", "pong"}));
        KNTemplateModel* main = report->templateModel("main");
        QCOMPARE(report->contentEditor("hero")->model(), main);

        Editor* hero = report->contentEditor("hero");
        QCOMPARE(hero->type(), int(Editor::text_editor));
        QVERIFY(hero->isEditable());
        QCOMPARE(hero->valueText(QString()), QStringLiteral("Nobody"));

        Editor* size = report->contentEditor("size");
        QCOMPARE(size->value().toString(), QStringLiteral("l"));
        QCOMPARE(size->currentIndex(), 2);
        Editor* word = report->contentEditor("size_word");
        QVERIFY(!word->hasControls());
        // value() keeps the reference as written, while valueText() resolves it through the size
        // editor when asked. That is why the text turns from large to medium after size is set to
        // m, without word being touched; the check for large has to come before that change.
        QCOMPARE(word->value().toString(), QStringLiteral("%size"));
        QCOMPARE(word->valueText(QString()), QStringLiteral("large"));
        size->setValue("m");
        QCOMPARE(word->valueText(QString()), QStringLiteral("medium"));
        Editor* follow = report->contentEditor("size_follow");
        QVERIFY(!follow->hasControls());
        // This text also depends on size, which is m by now.
        QCOMPARE(follow->valueText(QString()), QStringLiteral("normal"));

        Editor* greeting = report->contentEditor("greeting");
        QVERIFY(!greeting->isEditable());
        // The expected text embeds Nobody, the text of hero checked above, with no space added
        // between the pieces.
        QCOMPARE(greeting->valueText(QString()), QStringLiteral("HiNobody!"));

        QCOMPARE(report->contentEditor("count")->valueText(QString()), QStringLiteral("7"));
        QCOMPARE(report->contentEditor("ink")->color(), QColor(10, 20, 30));

        Editor* stamp = report->contentEditor("stamp");
        QCOMPARE(stamp->rotationMinimum(), 0);
        QCOMPARE(stamp->rotationMaximum(), 360);
        QVERIFY(stamp->flag(Editor::FLAG_ROTATION));
        QVERIFY(stamp->flag(Editor::FLAG_MIRROR_HORIZONTAL));
        QVERIFY(!stamp->flag(Editor::FLAG_MIRROR_VERTICAL));
        QCOMPARE(stamp->maxGeneration(), 3);
        QCOMPARE(stamp->source(), QStringLiteral("stamp_bloc"));

        // The side editors are found under generated guids that start with {VLM}; parentName()
        // leads back to the editor they belong to. Their limits are kept as two strings in the
        // content list, lowest first.
        Editor* left = report->contentEditor("{VLM}_BOARD_MARGINS_Left");
        QCOMPARE(left->parentName(), QStringLiteral("margins"));
        QCOMPARE(left->contentList(), (QStringList{"0", "100"}));
        QVERIFY(left->flag(Editor::FLAG_REFRESH_BOARD));
        QCOMPARE(left->name(), QStringLiteral("Left"));
        Editor* width = report->contentEditor("{VLM}tiles_Width");
        QCOMPARE(width->contentList(), (QStringList{"10", "10000"}));
        QCOMPARE(width->type(), int(Editor::spinbox));
        Editor* tiles = report->contentEditor("tiles");
        QVERIFY(tiles->hasControls() && tiles->isHideable() && !tiles->isEditable());

        QCOMPARE(report->contentEditor("weapon_text")->valueText("en"), QStringLiteral("a sharp blade/a long bow"));
        // The French table has no row for bow, so the part after the slash is empty, but the slash
        // itself stays.
        QCOMPARE(report->contentEditor("weapon_text")->valueText("fr"), QStringLiteral("une lame/"));
        Editor* title = report->contentEditor("title");
        QCOMPARE(title->sortContent(), 2);
        // While there is no text, the display text is empty too, without a pair of bold tags
        // around nothing. Once a value is set, news comes out in capitals and in bold.
        QCOMPARE(title->displayText(QString()), QString());
        title->setValue("news");
        QCOMPARE(title->displayText(QString()), QStringLiteral("<b>NEWS</b>"));

        // The editors that name each other load; their texts are empty.
        QCOMPARE(report->contentEditor("ping")->valueText(QString()), QString());
        // One editor of the pair is asked for its value text and the other for its display text,
        // so both ways of resolving must come to an end on a circular reference.
        QCOMPARE(report->contentEditor("pong")->displayText(QString()), QString());

        QList<KNReportPage*> pages = report->report()->pageRecords();
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.first()->guid(), QStringLiteral("cover"));
        // QMargins takes left, top, right, bottom, so 20 is the top margin and 30 the right one.
        QCOMPARE(pages.first()->margins(), QMargins(10, 20, 30, 40));
        QCOMPARE(pages.last()->pageNumber(), 8);
        QCOMPARE(pages.last()->margins(), QMargins());

        KNReportDatabase* weapons = report->textDatabase("weapons", false);
        QVERIFY(weapons);
        // Sorted because the order of the keys is not part of what is checked. The result lacks
        // bow, although bow has an English row below: keys() does not gather the rows of every
        // language.
        QStringList keys = weapons->keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"axe", "sword"}));
        // The language is matched without regard to case, so EN finds the English table. The row
        // key is matched exactly, which is why Sword with a capital finds nothing further down.
        QCOMPARE(weapons->value("sword", "EN").toStringList(), (QStringList{"Sword", "a sharp blade"}));
        // German has no row of its own here and gets the French one.
        QCOMPARE(weapons->value("sword", "de").toStringList(), (QStringList{"Epee", "une lame"}));
        QCOMPARE(weapons->value("bow", "en").toStringList(), (QStringList{"Bow", "a long bow"}));
        // The French table, read last, is the one to fall back to.
        QVERIFY(!weapons->value("bow", "fr").isValid());
        QVERIFY(!weapons->value("Sword", "en").isValid());
        // The fallback is a single step: the French table has no bow, and the search does not go
        // on to the English table, which has one.
        QVERIFY(!weapons->value("bow", "de").isValid());
    }

    void editorKeys_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("expected");
        // The expected text is the flag followed by the bounds, so this row reads as flag off with
        // bounds 0 to 360.
        QTest::newRow("rotation false") << QByteArray("rotation = FALSE\n") << "rotation" << "0 0..360";
        // With a single bound given, 90 becomes the minimum and the maximum reads 0, not the 360
        // seen when the bounds are left alone.
        QTest::newRow("rotation two items") << QByteArray("rotation = true, 90\n") << "rotation" << "1 90..0";
        // Each bound is pulled into 0 to 360 on its own: -20 becomes 0 and 500 becomes 360.
        QTest::newRow("rotation bounds clamped") << QByteArray("rotation = true, -20, 500\n") << "rotation" << "1 0..360";
        // An unknown first word leaves the flag off and also drops the bounds that follow, so 1
        // and 2 do not appear.
        QTest::newRow("rotation unknown word") << QByteArray("rotation = maybe, 1, 2\n") << "rotation" << "0 0..360";
        // The unknown first word cancels the whole line; the valid true after it has no effect
        // either.
        QTest::newRow("mirroring unknown word") << QByteArray("mirroring = yes, true\n") << "mirroring" << "0 0";
        QTest::newRow("mirroring") << QByteArray("mirroring = FALSE, True\n") << "mirroring" << "0 1";
        // The default is an index counted from 0, so 2 selects c. Expected texts for this probe
        // are the value, a space and the current index.
        QTest::newRow("default 2 picks the third")
            << QByteArray("type = combobox\ncontent = a, b, c\ndefault_value = 2\n") << "value" << "c 2";
        QTest::newRow("no default picks the first") << QByteArray("type = combobox\ncontent = a, b, c\n") << "value"
                                                    << "a 0";
        // An index past the end is no error: the value is empty and the index is -1, hence the
        // leading space in the expected text.
        QTest::newRow("default 7 picks none")
            << QByteArray("type = combobox\ncontent = a, b, c\ndefault_value = 7\n") << "value" << " -1";
        // A reference is stored as it stands, percent sign included, and selects no entry.
        QTest::newRow("default reference")
            << QByteArray("type = combobox\ncontent = a, b\ndefault_value = %other\n") << "value" << "%other -1";
        // The value is taken over by name, but the index stays -1 even though b is the second
        // entry of the content.
        QTest::newRow("named default before the type")
            << QByteArray("type = combobox\ncontent = a, b\ndefault_nammed_value = b\n") << "value" << "b -1";
        QTest::newRow("sort ascending") << QByteArray("sort_content = ascending\n") << "sort" << "1";
        QTest::newRow("sort unknown") << QByteArray("sort_content = random\n") << "sort" << "0";
        QTest::newRow("background") << QByteArray("editor_background_color = 1, 2, 3\n") << "background" << "#010203";
        QTest::newRow("flag words in any case") << QByteArray("Is_Visible = FALSE\nhas_controls = True\n") << "flags"
                                                << "visible 0 controls 1";
        // Only the words true and false count, in any case; no is not read as false, so the editor
        // stays visible.
        QTest::newRow("flag of another word") << QByteArray("is_visible = no\n") << "flags" << "visible 1 controls 0";
    }

    void editorKeys()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QString, probe);
        QFETCH(QString, expected);
        ReportPackage package;
        // The row's keys are appended to a group that already has its guid, so a row only needs
        // the keys it is about.
        QVERIFY(load(package, "[editor]\nguid = e\n" + keys));
        const Editor* editor = package.report()->contentEditor("e");
        QVERIFY(editor);
        QString actual;
        // Each probe builds its text in the layout used by its rows. A probe without a branch here
        // would leave the text empty and fail the comparison, so a new probe name needs its own
        // branch.
        if (probe == "rotation")
            actual = QStringLiteral("%1 %2..%3")
                         .arg(int(editor->flag(Editor::FLAG_ROTATION)))
                         .arg(editor->rotationMinimum())
                         .arg(editor->rotationMaximum());
        else if (probe == "mirroring")
            actual = QStringLiteral("%1 %2")
                         .arg(int(editor->flag(Editor::FLAG_MIRROR_HORIZONTAL)))
                         .arg(int(editor->flag(Editor::FLAG_MIRROR_VERTICAL)));
        else if (probe == "value")
            actual = editor->value().toString() + ' ' + QString::number(editor->currentIndex());
        else if (probe == "sort")
            actual = QString::number(editor->sortContent());
        else if (probe == "background")
            actual = editor->backgroundColor().name();
        else if (probe == "flags")
            actual = QStringLiteral("visible %1 controls %2").arg(int(editor->isVisible())).arg(int(editor->hasControls()));
        QCOMPARE(actual, expected);
    }

    void failingGroups_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        // The second text checks that the offending line itself is quoted in the report, next to
        // the error code.
        QTest::newRow("rotation true alone")
            << QByteArray("[editor]\nguid = e\nrotation = true\n")
            << QStringList{"[E0030] rotation - Parameters count mismatch.", "rotation = true"};
        QTest::newRow("mirroring of one item")
            << QByteArray("[editor]\nguid = e\nmirroring = true\n")
            << QStringList{"[E0030] mirroring - Parameters count mismatch."};
        QTest::newRow("background of two") << QByteArray("[editor]\nguid = e\neditor_background_color = 1, 2\n")
                                           << QStringList{"[E0030] editor_background_color - Parameters count mismatch."};
        QTest::newRow("no guid") << QByteArray("[editor]\nname = nameless\n")
                                 << QStringList{"[E0032] Report Editor - GUID not found."};
        // The first group is valid by itself; the repeated guid still makes the whole section
        // fail.
        QTest::newRow("second guid") << QByteArray("[editor]\nguid = e\n[editor]\nguid = e\n")
                                     << QStringList{"[E0031] guid - Duplicate GUID."};
        QTest::newRow("dataset of one item")
            << QByteArray("[editor]\nguid = e\ntype = combobox\ncontent = a, b\ndataset = lonely\n")
            << QStringList{"[E0030] dataset - Parameters count mismatch."};
        // This problem is reported without an error code, so only its caption is looked for;
        // plainErrorHoldsOnlyItsText() checks the exact form.
        QTest::newRow("combobox_dataset without reference")
            << QByteArray("[editor]\nguid = e\ntype = combobox_dataset\ncontent = a\ndefault_value = 0\n")
            << QStringList{"Report Editor"};
        QTest::newRow("composer without database")
            << QByteArray("[editor]\nguid = e\neditor_internal_type = editor_type_db_text_composer\ndb_source = none\n")
            << QStringList{"[E0042] Report Editor - Database not found."};
        // This row and the next one probe both ends of the page range: 0 and 10 are refused, while
        // the fixture package loads a page with number 8.
        QTest::newRow("page 0") << QByteArray("[report_page]\nguid = p\npage = 0\n")
                                << QStringList{"[E0033] page - Out of range."};
        QTest::newRow("page 10") << QByteArray("[report_page]\nguid = p\npage = 10\n")
                                 << QStringList{"[E0033] page - Out of range."};
        QTest::newRow("three margins") << QByteArray("[report_page]\nguid = p\nmargins = 1, 2, 3\n")
                                       << QStringList{"[E0030] margins - Parameters count mismatch."};
        // A missing guid has the same code for editors, pages and databases, but the caption and
        // the wording differ, so the texts cannot be shared between these rows.
        QTest::newRow("page without guid") << QByteArray("[report_page]\npage = 2\n")
                                           << QStringList{"[E0032] report_page - GUID is empty."};
        QTest::newRow("database without language") << QByteArray("[report_database]\nguid = d\ndb_entry = a, b\n")
                                                   << QStringList{"[E0038] language - Value is NULL."};
        QTest::newRow("database without guid") << QByteArray("[report_database]\nlanguage = en\n")
                                               << QStringList{"[E0032] GUID - GUID is empty."};
    }

    // Each fatal problem stops the editor section with its error line.
    void failingGroups()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        ReportPackage package;
        QVERIFY(!load(package, content));
        expectReports(lines);
        // A failed section leaves no current editor, page or database behind, even where the
        // failing group was itself a page or a database.
        QVERIFY(!package.report()->currentInstance());
        QVERIFY(package.report()->report()->pageRecords().isEmpty());
        QVERIFY(package.report()->textDatabases().isEmpty());
    }

    void plainErrorHoldsOnlyItsText()
    {
        ReportPackage package;
        QVERIFY(!load(package, "[editor]\nguid = e\ntype = combobox_dataset\ncontent = a\n"));
        const QStringList lines = fixture->reportLines();
        // Exactly one line: the problem is reported once and brings no follow-up error with it.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains("Report Editor"));
        QVERIFY(!lines.first().contains("[E"));
        QVERIFY(!package.report()->contentEditor("e"));
    }

    void warningsGoOn()
    {
        ReportPackage package;
        // Four unknown words are not needed to show the rule: slider, never and often each give a
        // warning, and reading continues into the database group after them.
        QVERIFY(load(package, "[editor]\nguid = e\ntype = slider\nnull_if = never\n"
                              "[report_database]\nguid = d\nlanguage = en\ndefault_database = often\nrow = k, v\n"));
        expectReports({"[W0002] type - Invalid Argument.", "[W0002] null_if - Invalid Argument.",
                               "[W0002] default_database - Invalid Argument."});
        // The unknown type leaves the editor a text editor.
        QCOMPARE(package.report()->contentEditor("e")->type(), int(Editor::text_editor));
        // The first item of a row is its key and the rest are its values, so k gives the list with
        // v alone.
        QCOMPARE(package.report()->textDatabase("d", false)->value("k", "en").toStringList(), QStringList{"v"});
    }

    void databaseTablesPerLanguage()
    {
        ReportPackage package;
        // EN and en name the same language, so the second group replaces the table of the first
        // instead of adding to it: sword is gone afterwards. A key such as other also makes a row,
        // here one with the key solo and no values.
        QVERIFY(load(package, "[report_database]\nguid = d\nlanguage = EN\nrow = sword, Sword, a sharp blade\n"
                              "[report_database]\nguid = d\nlanguage = en\nrow = axe, Axe\nother = solo\n"));
        KNReportDatabase* database = package.report()->textDatabase("d", false);
        QStringList keys = database->keys();
        keys.sort();
        // file_location and the reserved keys are never rows.
        QCOMPARE(keys, (QStringList{"axe", "solo"}));
        // A missing row would give an empty list too; it is the check of the keys above that shows
        // solo is there.
        QCOMPARE(database->value("solo", "en").toStringList(), QStringList());
        QVERIFY(!database->value("sword", "en").isValid());
    }

    void dropCapLearnsItsEditor()
    {
        ReportPackage package;
        auto* dropCap = new KNDropCap;
        package.report()->setDropCap(dropCap, "big");
        // The drop cap has to be registered under big before this call, because reading the editor
        // is what writes the guid letter into its name.
        QVERIFY(load(package, "[editor]\nguid = letter\ndrop_cap = big\ncontent = text\n"));
        QCOMPARE(dropCap->name, QStringLiteral("letter"));
        package.report()->contentEditor("letter")->setValue("Once");
        // The image tag carries the editor's guid and is put in front of the text, which stays
        // whole: the first letter of Once is not removed.
        QCOMPARE(package.report()->contentEditor("letter")->valueText(QString()),
                 QStringLiteral("<img src=\"DROPCAP:letter\">Once"));
    }

    void editorsTakeTheModelOfTheMoment()
    {
        ReportPackage package;
        QVERIFY(load(package, "[editor]\nguid = before\n[report_model]\nguid = m1\n[editor]\nguid = one\n"
                              "[report_model]\nguid = m2\n[editor]\nguid = two\n"));
        KNTilePackageReportEditor* report = package.report();
        // This editor is read before any model group, and once loading is done it answers with m2,
        // the last model, not with m1, the first one after it. The other two keep the model that
        // was current when they were read.
        QCOMPARE(report->contentEditor("before")->model(), report->templateModel("m2"));
        QCOMPARE(report->contentEditor("one")->model(), report->templateModel("m1"));
        QCOMPARE(report->contentEditor("two")->model(), report->templateModel("m2"));
    }
};

// Supplies main() and runs the class. The test class is declared in a source file, so the
// generated moc code has to be included after it.
QTEST_MAIN(TestReportReaders)
#include "tst_reportreaders.moc"
