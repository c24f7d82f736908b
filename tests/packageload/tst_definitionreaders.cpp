/*
 * Loads report definitions from short section texts written inside the tests, then checks what the
 * package holds or which error stopped the reading. A test builds a local ReportPackage, hands it
 * to load() with a text, and queries the report controller and the lines the fixture collected.
 * Some tests also count warnings, which tells a value accepted in silence from one that was
 * reported. fatalErrors() runs once for each row of its table and expects the load to fail with an
 * exact message. Language and current package are reached through shared instances, so a test that
 * switches the language sets it again before its end.
 */
#include "readerfixture.h"

#include "knassetcreator.h"
#include "kndropcapprocessor.h"
#include "kneffect.h"
#include "knoutline.h"
#include "knsettingsmanager.h"
#include "kntextmishmasheffect.h"
#include "kntilepackagebitmap.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"
#include "kntranslation.h"

namespace {

// A package with a report controller, as the loader makes for a report generator.
class ReportPackage : public ReaderPackage
{
public:
    // The controller has to exist before load() runs, because the tests read the results back
    // through report().
    ReportPackage() { reportEditorObject = new KNTilePackageReportEditor(this); }
    KNTilePackageReportEditor* report() const { return reportEditor(); }
    // Gives nullptr for a guid that no effect was stored under, so a missing effect shows up as a
    // null pointer and not as a new map entry.
    KNEffect* effect(const QString& guid) const { return effectMap.value(guid, nullptr); }
};

} // namespace

// Translations, category labels, text effects and asset creators of a report package.
class TestDefinitionReaders : public QObject
{
    Q_OBJECT

    ReaderFixture* fixture = nullptr;

    // Reads the source's report definitions; the result of the reading.
    bool load(ReportPackage& package, const QByteArray& source)
    {
        // If the text can't be opened, the && stops before settings.get() is used and the result
        // is false. The settings object dies when this function returns, so later checks see only
        // what the package itself has stored.
        auto settings = fixture->open(package, source);
        return settings && package.loadEditorSection(settings.get());
    }

    // Joined into one string, so that a check can search or count a code across all reports and
    // print the whole text when it fails.
    QString reports() const { return fixture->reportLines().join('\n'); }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. A new fixture keeps the
    // reports of one run out of the warning counts of the next.
    void init() { fixture = new ReaderFixture; }
    void cleanup()
    {
        // Runs after the test function has returned, also when a failed check ended it early. The
        // local package is therefore destroyed before the fixture it was opened with.
        delete fixture;
        fixture = nullptr;
    }

    void translations()
    {
        ReportPackage package;
        // In an entry the first value is the key and the rest are its texts: "content = E, a, b"
        // stores a and b under E. The two groups write the language as FR and fr and use different
        // section names, yet both must end in one translation.
        QVERIFY(load(package, "[translation]\nlanguage = FR\nui_name = E\ncontent = E, a, b\n"
                              "other = E, x\n"
                              "[ui_translation]\nlanguage = fr\nui_labels = E, Nom, Prix\npre_content = E, avant\n"
                              "content = F, c\n"));
        const QString lines = reports();
        QVERIFY2(lines.contains("[W0005] ui_name"), qPrintable(lines));
        // The one warning is for ui_name, which has a key but no text. The unknown key "other"
        // therefore has to pass without a warning.
        QCOMPARE(lines.count("[W0"), 1);
        const KNTranslation* french = package.report()->translation("fr");
        QVERIFY(french);
        // The spelling of the first group is kept, although the lookup above used "fr" and the
        // second group wrote it that way too.
        QCOMPARE(french->language(), QStringLiteral("FR"));
        QCOMPARE(package.report()->translation("FR"), french);
        QCOMPARE(french->entries("E", KNTranslation::CONTENT), (QStringList{"a", "b"}));
        QCOMPARE(french->entries("E", KNTranslation::PRE_CONTENT), QStringList{"avant"});
        QCOMPARE(french->entries("E", KNTranslation::UI_LABELS), (QStringList{"Nom", "Prix"}));
        // The entry reported above was skipped, so asking for it gives an empty list and not a
        // list with one empty text.
        QCOMPARE(french->entries("E", KNTranslation::UI_NAME), QStringList());
        QCOMPARE(french->entries("F", KNTranslation::CONTENT), QStringList{"c"});
        // Unlike the language, the entry key is case-sensitive: "e" doesn't find what was stored
        // under "E".
        QCOMPARE(french->entries("e", KNTranslation::CONTENT), QStringList());
    }

    // An editor shows its translated name and labels in the application's language only.
    void translatedEditor()
    {
        ReportPackage package;
        QVERIFY(load(package, "[editor]\nguid = hero\nname = Hero\n"
                              "[translation]\nlanguage = FR\nui_name = hero, Heros\nui_labels = hero, Nom\n"));
        const KNTilePackageEditorContentEditor* editor = package.report()->contentEditor("hero");
        QVERIFY(editor);
        QCOMPARE(editor->displayName(), QStringLiteral("Hero"));
        // The language changes after the load, so the editor must look up its name at each call
        // and not fix it while reading.
        KNSettingsManager::instance()->setLanguage("fr");
        QCOMPARE(editor->displayName(), QStringLiteral("Heros"));
        QCOMPARE(editor->labels(), QStringList{"Nom"});
        // The settings manager is shared, so the language has to be put back. There is no
        // translation for "eng" here, which also shows the fallback to the name from the editor's
        // own section.
        KNSettingsManager::instance()->setLanguage("eng");
        QCOMPARE(editor->displayName(), QStringLiteral("Hero"));
    }

    void categories()
    {
        ReportPackage package;
        // Key b is given twice. The second label, Butter, replaces Bread and the repeat is
        // reported as a warning, not as an error that ends the load.
        QVERIFY(load(package, "[editor_category]\ned_category = b, Bread\ned_category = a, Apples\n"
                              "ed_category = b, Butter\n"
                              "[category_translation]\nlanguage = FR\nui_category = a, Pommes\n"));
        QVERIFY2(reports().contains("[W0009] ed_category"), qPrintable(reports()));
        // Key a comes first although b was written before it, so the result doesn't follow the
        // order in the text.
        QCOMPARE(package.report()->categories(false),
                 (QList<QPair<QString, QString>>{{"a", "Apples"}, {"b", "Butter"}}));
        // The labels follow the application language.
        KNSettingsManager::instance()->setLanguage("fr");
        // Only a has a French label; b falls back to Butter. Pommes still stands before Butter, so
        // the order doesn't follow the labels shown.
        QCOMPARE(package.report()->categories(false),
                 (QList<QPair<QString, QString>>{{"a", "Pommes"}, {"b", "Butter"}}));
        KNSettingsManager::instance()->setLanguage("eng");

        ReportPackage empty;
        // A section without entries is valid: the load succeeds and the list is simply empty.
        QVERIFY(load(empty, "[editor_category]\n"));
        QVERIFY(empty.report()->categories(false).isEmpty());
    }

    void outlinesAndDropCaps()
    {
        ReportPackage package;
        // The widths probe both ends of the range: 0 and 100 are refused with a warning, while 99
        // is accepted.
        QVERIFY(load(package, "[outline]\nguid = thin\nwidth = 0\ncolor = 10, 20, 30\n"
                              "[outline]\nguid = wide\nwidth = 100\n"
                              "[outline]\nguid = soft\nwidth = 99\ncolor = 1, 2, 3, 4\n"
                              "[drop_cap]\nguid = big\nheight = x\nspacing = 5\n"
                              "font = <font style='font-size:40px'>\n"));
        QCOMPARE(reports().count("[W0003] width"), 2);
        KNTilePackageReportEditor* report = package.report();
        // A refused width leaves the outline usable with a width of 2, and the other keys of its
        // section, such as the colour, are still read.
        QCOMPARE(report->outline("thin")->width, 2);
        // Three colour values give an opaque colour with alpha 255; a fourth value, as in "soft"
        // below, sets the alpha.
        QCOMPARE(report->outline("thin")->color, QColor(10, 20, 30, 255));
        QCOMPARE(report->outline("wide")->width, 2);
        QCOMPARE(report->outline("soft")->width, 99);
        QCOMPARE(report->outline("soft")->color, QColor(1, 2, 3, 4));
        const KNDropCap* dropCap = report->dropCap("big");
        QVERIFY(dropCap);
        // The height "x" isn't a number. It yields 0 and doesn't stop the load, so spacing and
        // font are still read.
        QCOMPARE(dropCap->lines, 0);
        QCOMPARE(dropCap->spacing, 5);
        // The value contains a second equals sign and quotes; it must arrive whole, cut only at
        // the first equals sign.
        QCOMPARE(dropCap->fontPrefix, QStringLiteral("<font style='font-size:40px'>"));
    }

    void textMishmash()
    {
        ReportPackage package;
        QVERIFY(load(package, "[textmishmash]\nguid = words\nsize = 300, 200\ntop_margin = 4\n"
                              "content = first\ncontent = second\noffset = 2, 3\n"
                              "[textmishmash]\nguid = huge\nsize = 100000, 100000\n"));
        QVERIFY2(reports().contains("[W0003] size"), qPrintable(reports()));
        KNEffect* words = package.effect("words");
        QVERIFY(words);
        QCOMPARE(words->generator()->size(), QSize(300, 200));
        // The huge size is refused with the warning checked above and the load goes on. The
        // generator then reports 1052 by 909, not the size asked for.
        QCOMPARE(package.effect("huge")->generator()->size(), QSize(1052, 909));
        // Usable as a bitmap of the current package at once, through its placeholder.
        KNTilePackageBitmap* bitmap = KNRessourceManager::instance()->tilePackage()->resolveBitmap("words", false, nullptr);
        // The lookup goes through the resource manager's current package and not through the local
        // variable, so it works only while the package under test is the current one.
        QVERIFY(bitmap);
        QVERIFY(bitmap->pixmap());
        // The generator is 300 by 200, so a pixmap of 100 by 100 shows that the placeholder was
        // returned and not the finished effect.
        QCOMPARE(bitmap->pixmap()->size(), QSize(100, 100));
    }

    void assetCreators()
    {
        ReportPackage package;
        // The key is spelled GUID, guid and Guid on purpose, since key case must not matter here.
        // "stamp" is defined twice with different contents to show which definition remains.
        QVERIFY(load(package, "[asset_creator]\nGUID = plain\n"
                              "[asset_creator]\nguid = stamp\nName = First\nbloc = ignored\n"
                              "[asset_creator]\nGuid = stamp\nName = Stamp\nSize = 64, 32\nicon = {INTERNAL}:/Korvane/xy\n"
                              "render = *frame\nasset_internal_guid = inner\n"
                              "creator_option = 1, Colour, red\ncreator_option = 2, Size, big\n"
                              "creator_option = 1, Colour, blue\n"
                              "[asset_creator]\nguid = words\nsize = tall, wide\n"
                              "[asset_creator]\nguid = huge\nsize = 100000, 100000\n"));
        KNTilePackageReportEditor* report = package.report();
        // Five groups give four creators, because the second "stamp" takes the place of the first.
        // For outlines, drop caps and text effects a repeated guid is an error instead.
        QCOMPARE(report->assetCreators().size(), 4);
        const KNAssetCreator* plain = report->assetCreator("plain");
        QCOMPARE(plain->name(), QStringLiteral("Please add a name, it's better!"));
        // Without a size key both sides are -1, which differs from the 0 by 0 that unreadable
        // numbers give below.
        QCOMPARE(plain->size(), QSize(-1, -1));
        QVERIFY(plain->creatorOptions().isEmpty());
        const KNAssetCreator* stamp = report->assetCreator("stamp");
        QCOMPARE(stamp->name(), QStringLiteral("Stamp"));
        QCOMPARE(stamp->size(), QSize(64, 32));
        QCOMPARE(stamp->icon(), QStringLiteral("{INTERNAL}:/Korvane/xy"));
        QCOMPARE(stamp->render(), QStringLiteral("*frame"));
        QCOMPARE(stamp->assetInternalGuid(), QStringLiteral("inner"));
        // Options are stored under their first value. Option 1 is given as red and later as blue,
        // so the later one wins while option 2 is untouched.
        QCOMPARE(stamp->creatorOptions().value(1), (QStringList{"Colour", "blue"}));
        QCOMPARE(stamp->creatorOptions().value(2), (QStringList{"Size", "big"}));
        // Words in place of numbers turn into 0 without a warning. The oversized "huge" is refused
        // instead and keeps -1 by -1, like a creator with no size.
        QCOMPARE(report->assetCreator("words")->size(), QSize(0, 0));
        QCOMPARE(report->assetCreator("huge")->size(), QSize(-1, -1));
        // The single warning belongs to the size of "huge". The repeated guid, the repeated option
        // and the "bloc" key must not add one.
        QCOMPARE(reports().count("[W0"), 1);
        QVERIFY2(reports().contains("[W0003] size"), qPrintable(reports()));
    }

    void fatalErrors_data()
    {
        // Each row holds a complete text and the full message it must cause. The message has to
        // match in every character, as fatalErrors() compares it with a whole log line.
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<QString>("message");
        QTest::newRow("translation without language")
            << QByteArray("[translation]\nui_name = E, Nom\n") << "[E0040] Language - Vital data not found.";
        // A category takes exactly two values, key and label, so one value and three values are
        // both tried.
        QTest::newRow("category of one value") << QByteArray("[editor_category]\ned_category = a\n")
                                               << "[E0030] ed_category - Parameters count mismatch.";
        QTest::newRow("category of three values") << QByteArray("[editor_category]\ned_category = a, b, c\n")
                                                  << "[E0030] ed_category - Parameters count mismatch.";
        QTest::newRow("outline without guid") << QByteArray("[outline]\nwidth = 3\n") << "[E0032] GUID - GUID is empty.";
        QTest::newRow("outline guid twice") << QByteArray("[outline]\nguid = o\n[outline]\nguid = o\n")
                                            << "[E0031] GUID - Duplicate GUID.";
        // Colours of three and four values are accepted in outlinesAndDropCaps(); two is the count
        // just below that range.
        QTest::newRow("outline colour of two") << QByteArray("[outline]\nguid = o\ncolor = 1, 2\n")
                                               << "[E0030] color - Parameters count mismatch.";
        QTest::newRow("drop cap without guid") << QByteArray("[drop_cap]\nheight = 3\n") << "[E0032] GUID - GUID is empty.";
        QTest::newRow("drop cap guid twice") << QByteArray("[drop_cap]\nguid = d\n[drop_cap]\nguid = d\n")
                                             << "[E0031] GUID - Duplicate GUID.";
        QTest::newRow("mishmash size of one") << QByteArray("[textmishmash]\nguid = t\nsize = 300\n")
                                              << "[E0030] size - Parameters count mismatch.";
        QTest::newRow("mishmash offset of three") << QByteArray("[textmishmash]\nguid = t\noffset = 1, 2, 3\n")
                                                  << "[E0030] offset - Parameters count mismatch.";
        QTest::newRow("mishmash without guid") << QByteArray("[textmishmash]\ntop_margin = 3\n")
                                               << "[E0032] GUID - GUID is empty.";
        QTest::newRow("mishmash guid twice") << QByteArray("[textmishmash]\nguid = t\n[textmishmash]\nguid = t\n")
                                             << "[E0031] GUID - Duplicate GUID.";
        QTest::newRow("creator size of one") << QByteArray("[asset_creator]\nguid = a\nsize = 3\n")
                                             << "[E0030] size - Parameters count mismatch.";
        QTest::newRow("creator size of three") << QByteArray("[asset_creator]\nguid = a\nsize = 3, 4, 5\n")
                                               << "[E0030] size - Parameters count mismatch.";
        QTest::newRow("creator option of two") << QByteArray("[asset_creator]\nguid = a\ncreator_option = 1, x\n")
                                               << "[E0030] creator_option - Parameters count mismatch.";
        // The message for this section names "bloc" where the others name GUID, so the expected
        // text differs from the rows above.
        QTest::newRow("creator without guid") << QByteArray("[asset_creator]\nname = A\nsize = 3, 4\n")
                                              << "[E0032] bloc - GUID is empty.";
    }

    void fatalErrors()
    {
        QFETCH(QByteArray, groups);
        QFETCH(QString, message);
        ReportPackage package;
        // The load must return false; a message in the log alone isn't enough.
        QVERIFY(!load(package, groups));
        // contains() on a string list compares whole entries, so the leading tab and the "Error :
        // " prefix are part of what is checked.
        QVERIFY2(fixture->logLines().contains("\tError : " + message), qPrintable(fixture->logLines().join('\n')));
        // After a failed load the controller must still answer these calls, and both must give
        // null.
        QVERIFY(!package.report()->currentInstance());
        QVERIFY(!package.report()->miniBoardFragment());
    }
};

// The tests create pixmaps, which need the GUI application object that this macro sets up. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDefinitionReaders)
#include "tst_definitionreaders.moc"
