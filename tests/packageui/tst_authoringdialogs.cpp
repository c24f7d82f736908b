/*
 * Drives the tile code dialog and the tile machine dialog through simulated clicks and key
 * presses, then compares their labels and result text with expected strings. The table rows name
 * check boxes or give a template with key=value options, and the matching test replays them on a
 * newly built dialog. Template tests go through generate(), which types the source, sets the spin
 * boxes and reads the result box, while the line-end test calls the expansion function directly.
 * Widgets are looked up by object name, so renaming one in a dialog breaks these lookups.
 */
#include "kntilecodedialog.h"
#include "kntilemachinedialog.h"
#include "kntreewidgetoption.h"
#include "laidouttext.h"
#include "velmoratest.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// A failed QVERIFY returns from this helper and marks the test as failed, but the calling test
// function keeps running.
void showAndSettle(QWidget& widget)
{
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}

// A label that is not found yields a text carrying its name, so the comparison fails readably
// instead of dereferencing null.
QString labelText(const QWidget& dialog, const char* name)
{
    const QLabel* label = dialog.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("missing label ") + name;
}

// The key is that of an option row, such as TILES or {1}_S. An unknown key fails the test with the
// key as message.
void setSpin(const KNTileMachineDialog& dialog, const QString& key, int value)
{
    QSpinBox* spin = dialog.findChild<KNTreeWidgetOption*>("optionWidget")->spinBox(key);
    QVERIFY2(spin, qPrintable(key));
    spin->setValue(value);
}

// Types the template, sets the option rows (key=value) and presses the generate button.
QString generate(KNTileMachineDialog& dialog, const QString& source, const QStringList& options)
{
    auto* edit = dialog.findChild<QTextEdit*>("sourceTextEdit");
    edit->setFocus();
    // Without clearing first, a second call on the same dialog would type into the earlier
    // template.
    edit->clear();
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Return is pressed between lines, not after the last one: "a\nb" becomes a, Return, b,
        // and an empty source presses no key.
        if (i > 0)
            QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, lines.at(i));
    }
    // Splits at the equals sign: "{1}_S=40" gives the key {1}_S and the value 40.
    for (const QString& option : options)
        setSpin(dialog, option.section(QLatin1Char('='), 0, 0), option.section(QLatin1Char('='), 1).toInt());
    QTest::mouseClick(dialog.findChild<QToolButton*>("generateButton"), Qt::LeftButton);
    return dialog.findChild<QTextEdit*>("finalTextEdit")->toPlainText();
}

} // namespace

// Qt Test runs init() and cleanup() around each data row as well, so every row gets its own
// environment.
class TestAuthoringDialogs : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init() { env.emplace(); }
    void cleanup() { env.reset(); }

    void tileCodeStartsAtZero()
    {
        // A new dialog has nothing ticked, and both sums show 0 rather than an empty label.
        KNTileCodeDialog dialog;
        showAndSettle(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Visibility codes calculator"));
        QCOMPARE(labelText(dialog, "squareLabel"), QStringLiteral("Code : 0"));
        QCOMPARE(labelText(dialog, "hexLabel"), QStringLiteral("Code : 0"));
        for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    }

    void tileCodeSums_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("square");
        QTest::addColumn<QString>("hexagon");
        // The rows together fix single weights: SquareTop alone ends at 2 in the last row, so the
        // 10 here leaves 8 for SquareBottom.
        QTest::newRow("top and bottom") << QStringList{"SquareTop", "SquareBottom"} << "Code : 10" << "Code : 0";
        QTest::newRow("all square")
            << QStringList{"SquareTop", "SquareLeft", "SquareCenter", "SquareRight", "SquareBottom"} << "Code : 31"
            << "Code : 0";
        QTest::newRow("hexagon centre") << QStringList{"HexCenter"} << "Code : 0" << "Code : 1";
        QTest::newRow("all hexagon")
            << QStringList{"HexTopLeft", "HexTopRight", "HexMiddleLeft", "HexCenter", "HexMiddleRight", "HexBottomLeft",
                           "HexBottomRight"}
            << "Code : 0" << "Code : 127";
        // The two boxes share 66 of the hexagon's 127, while the square sum stays 0 because the
        // two cells are added up separately.
        QTest::newRow("upper left and left") << QStringList{"HexTopLeft", "HexMiddleLeft"} << "Code : 0" << "Code : 66";
        QTest::newRow("both cells") << QStringList{"SquareRight", "HexBottomRight"} << "Code : 4" << "Code : 16";
        // Unticking takes the weight away again: the sum is never a running total.
        QTest::newRow("ticked twice") << QStringList{"SquareLeft", "SquareTop", "SquareLeft"} << "Code : 2" << "Code : 0";
    }

    void tileCodeSums()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QString, square);
        QFETCH(QString, hexagon);
        KNTileCodeDialog dialog;
        showAndSettle(dialog);
        for (const QString& name : ticked) {
            auto* box = dialog.findChild<QCheckBox*>(name);
            // A simulated click needs a box that exists and is visible, so both are checked before
            // clicking.
            QVERIFY2(box && box->isVisible(), qPrintable(name));
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        }
        QCOMPARE(labelText(dialog, "squareLabel"), square);
        QCOMPARE(labelText(dialog, "hexLabel"), hexagon);
    }

    // Every check box lies over its own cell's picture, inside the picture's rectangle.
    void tileCodeBoxesLieOnTheirPictures()
    {
        KNTileCodeDialog dialog;
        showAndSettle(dialog);
        for (const char* cell : {"SquareLabel", "HexLabel"}) {
            const QWidget* picture = dialog.findChild<QWidget*>(cell);
            const QList<QCheckBox*> boxes = picture->findChildren<QCheckBox*>();
            QCOMPARE(boxes.size(), QString(cell) == "SquareLabel" ? 5 : 7);
            // A box's geometry() is relative to its parent, so it can be compared with the
            // picture's rect() because the boxes are children of the picture.
            for (const QCheckBox* box : boxes)
                QVERIFY2(picture->rect().contains(box->geometry()), qPrintable(box->objectName()));
        }
    }

    void tileMachine_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("result");
        // An empty template still makes three copies, each consisting of its line end alone.
        QTest::newRow("empty template") << "" << QStringList{"TILES=3"} << "\r\n\r\n\r\n";
        QTest::newRow("no counter") << "[tile]" << QStringList{"TILES=2"} << "[tile]\r\n[tile]\r\n";
        // The _S option is the first number and _D the minimum number of digits: start 0 with 3
        // digits gives 000, 001, 002.
        QTest::newRow("three digits from 0") << "t{1}" << QStringList{"TILES=3", "{1}_S=0", "{1}_D=3"}
                                            << "t000\r\nt001\r\nt002\r\n";
        // Copy number i, counted from 0, adds i to each counter's start. The second copy therefore
        // has 1+1=2 and 40+1=41, padded to 0041.
        QTest::newRow("counters share the copy index")
            << "{1}-{2}" << QStringList{"TILES=2", "{2}_S=40", "{2}_D=4"} << "1-0040\r\n2-0041\r\n";
        // Replacing {1} first turns {{1}0} into {10}, which is then replaced by its own start, 7.
        // This pins the order in which counters are replaced.
        QTest::newRow("a replacement forms counter 10")
            << "{{1}0}" << QStringList{"TILES=1", "{10}_S=7"} << "7\r\n";
        // {1} gives 1 and {10} gives 05, which join to 105. The closing brace keeps {1} from
        // matching the start of {10}.
        QTest::newRow("{1} leaves {10} alone") << "{1}{10}" << QStringList{"TILES=1", "{10}_S=5", "{10}_D=2"} << "105\r\n";
        QTest::newRow("outside 1 to 10") << "{0}{11}" << QStringList{"TILES=1"} << "{0}{11}\r\n";
        // The template is ini text: what looks like markup is written as typed.
        QTest::newRow("markup") << "name=<b>Tile {1}</b> &amp;" << QStringList{"TILES=2"}
                                << "name=<b>Tile 1</b> &amp;\r\nname=<b>Tile 2</b> &amp;\r\n";
        QTest::newRow("tables left open") << tablesLeftOpen(12, "font={1}") << QStringList{"TILES=1"}
                                          << tablesLeftOpen(12, "font=1") + "\r\n";
    }

    void tileMachine()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, options);
        QFETCH(QString, result);
        KNTileMachineDialog dialog;
        showAndSettle(dialog);
        // The result box shows each CR LF as one line end.
        QCOMPARE(generate(dialog, source, options), QString(result).replace("\r\n", "\n"));
        // Generating must leave the typed template as it was.
        QCOMPARE(dialog.findChild<QTextEdit*>("sourceTextEdit")->toPlainText(), source);
    }

    // Rich text pasted into the template is taken as its characters, and pasted tables are
    // never laid out.
    void tileMachinePastesCharacters()
    {
        KNTileMachineDialog dialog;
        showAndSettle(dialog);
        auto* edit = dialog.findChild<QTextEdit*>("sourceTextEdit");
        QElapsedTimer timer;
        // The measured time covers both the paste and the grab, since drawing the dialog is what
        // forces the text to be laid out.
        timer.start();
        pasteRich(edit, tablesLeftOpen(12, "name=Tile {1}"), "name=Tile {1}");
        dialog.grab();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        // Depth 0 means that no table reached the document, so the speed does not depend on how
        // deep the pasted tables were.
        QCOMPARE(KNTableDepthGuard::depth(edit->document()), 0);
        QCOMPARE(edit->toPlainText(), QStringLiteral("name=Tile {1}"));
    }

    // Every copy ends with CR LF, also an empty one.
    void tileMachineLineEnds()
    {
        // One entry for each of the ten counters; the same list serves as starts and as digits.
        const QList<int> ones(10, 1);
        QCOMPARE(KNTileMachineDialog::expand(QString(), 3, ones, ones), QStringLiteral("\r\n\r\n\r\n"));
        // A line feed inside the template stays a plain line feed; CR LF is added only at the end
        // of a copy.
        QCOMPARE(KNTileMachineDialog::expand("a\nb{1}", 2, ones, ones), QStringLiteral("a\nb1\r\na\nb2\r\n"));
    }

    // 999 copies from 99 run up to 1097; numbers are never cut to their width.
    void tileMachineLongRun()
    {
        KNTileMachineDialog dialog;
        showAndSettle(dialog);
        // The digits stay at their default of 1, and the last copy has the number 99+998=1097.
        const QString text = generate(dialog, "n{1};", {"TILES=999", "{1}_S=99"});
        // The text ends with a line end, which would otherwise add an empty piece to the count.
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 999);
        QCOMPARE(lines.first(), QStringLiteral("n99;"));
        QCOMPARE(lines.last(), QStringLiteral("n1097;"));
    }

    void tileMachineDefaults()
    {
        KNTileMachineDialog dialog;
        const auto* options = dialog.findChild<KNTreeWidgetOption*>("optionWidget");
        QCOMPARE(options->optionKeys().first(), QStringLiteral("TILES"));
        // One row for TILES plus a start and a digits row for each of the ten counters: 1+2*10=21.
        QCOMPARE(options->optionKeys().size(), 21);
        QCOMPARE(options->spinBox("TILES")->value(), 10);
        QCOMPARE(options->spinBox("TILES")->maximum(), 999);
        QCOMPARE(options->spinBox("{10}_D")->value(), 1);
        QCOMPARE(options->spinBox("{10}_S")->minimum(), 0);
        QCOMPARE(options->findOption("{3}_S")->text(0), QStringLiteral("{3} starts at"));
    }

    // Writes pictures of both dialogs; run by tools/screenshot-packagetools under a real X server.
    void screenshot()
    {
        // Without the variable the pictures go to the test's own folder, so an ordinary run needs
        // no setup.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        KNTileCodeDialog codes;
        showAndSettle(codes);
        for (const char* name : {"SquareTop", "SquareRight", "HexTopLeft", "HexMiddleLeft"})
            codes.findChild<QCheckBox*>(name)->setChecked(true);
        // Gives pending repaints time to finish before the picture is taken.
        QTest::qWait(50);
        QVERIFY(codes.grab().save(folder + "/tile-code-dialog.png"));

        KNTileMachineDialog machine;
        showAndSettle(machine);
        generate(machine, "[tile]\nguid=\"TILE{1}\"\nbitmap=\"tile_{2}.png\"", {"TILES=4", "{2}_D=3", "{2}_S=0"});
        QTest::qWait(50);
        QVERIFY(machine.grab().save(folder + "/tile-machine-dialog.png"));
    }
};

QTEST_MAIN(TestAuthoringDialogs)
#include "tst_authoringdialogs.moc"
