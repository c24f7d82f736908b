/*
 * Drives the Inspector dialog and the text edition widget as a user would, with clicks and keys,
 * and checks what arrives on the board, in the text database and on the message bus. init() builds
 * a fresh environment, project, square grid and editor for each test, and cleanup() takes them
 * down in reverse dependency order. Tests either build a dialog or widget directly through
 * inspector() and editorOf(), or click the view and work the dialog from the otherDialog callback.
 * The recorded message codes show how many repaints and changes an action caused.
 */
#include "boardfixture.h"
#include "editorfixture.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knboardwidget.h"
#include "knboardwidgetviewport.h"
#include "knmessagemanager.h"
#include "knpointer.h"
#include "knstatusmessagebar.h"
#include "kntexteditionwidget.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "kntilepackagebitmap.h"
#include "kntreewidgetoption.h"
#include "knutils.h"
#include "knwatsthisdlg.h"
#include "knwatsthiswidget.h"
#include "laidouttext.h"
#include "velmoratest.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace BoardFixture;
using Tile = KNTilePackageTile;
using Set = KNSettingsManager;
using Bus = KNMessageManager;

namespace {

KNTextItemDatabase* database()
{
    return KNRessourceManager::instance()->textItemDatabase();
}

// Converted to ARGB32 here and in renderedLike(), because two QImages of different formats compare
// unequal even when their pixels look the same.
QImage pictureOf(KNBoardItem* item)
{
    return database()->textItem(item->tile())->bitmap()->pixmap()->toImage().convertToFormat(QImage::Format_ARGB32);
}

// The picture the database draws for the item's text changed as given.
QImage renderedLike(KNBoardItem* item, const std::function<void(KNTextItem*)>& change)
{
    // The change is made on a copy, so the item's stored text and picture stay as they are and can
    // be compared with the result. The rendered pixmap belongs to the caller, hence the
    // unique_ptr.
    KNTextItem copy;
    copy.copyFrom(database()->textItem(item->tile()));
    change(&copy);
    std::unique_ptr<QPixmap> picture(database()->renderTextItem(&copy));
    return picture->toImage().convertToFormat(QImage::Format_ARGB32);
}

// Clicks a row of an option tree where a user would: on its label.
void clickRow(KNTreeWidgetOption* tree, QTreeWidgetItem* row)
{
    // Scrolling comes first: visualItemRect() is in viewport coordinates, and a click on a row
    // outside the visible part would miss it.
    tree->scrollToItem(row);
    const QRect place = tree->visualItemRect(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(place.left() + 20, place.center().y()));
}

QString labelText(KNTreeWidgetOption* tree, const QString& key)
{
    // A missing label gives a readable marker, so the comparison fails with a message where
    // reading the text would crash.
    QLabel* label = tree->label(key);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TestInspector : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Owned by the test: made in init() and deleted in cleanup(), before the board is cleared.
    KNBoardWidget* editor = nullptr;
    DialogAnswers answers;
    // Message codes in the order they were sent since the last clear(). Tests that count an
    // action's messages clear it just before the action.
    QList<int> heard;

    KNBoardWidgetViewport* view() const { return editor->findChild<KNBoardWidgetViewport*>(); }
    QString modeName() const { return editor->findChild<QLabel*>(QStringLiteral("modeLabel"))->text(); }
    int heardCount(Bus::_Message code) const { return int(heard.count(int(code))); }

    // Returns null when the placement is refused, and also when the number of items at the cell's
    // centre has not grown. Otherwise the last item found there is taken as the new one, so a cell
    // may already hold others.
    KNBoardItem* placed(Tile* tile, int col, int row)
    {
        const int before = int(board()->itemsAt(centreOf(col, row), KNBoard::FILTER_ITEMS).size());
        if (!board()->placeTile(tile, centreOf(col, row), tile->initialAngle()))
            return nullptr;
        const QList<KNBoardItem*> items = board()->itemsAt(centreOf(col, row), KNBoard::FILTER_ITEMS);
        return items.size() > before ? items.last() : nullptr;
    }

    // A placed text item with the default style and the given text, centred on the cell.
    KNBoardItem* placedText(const QString& text, int col, int row)
    {
        // The order matters: the text is set, the tile's picture is refreshed from it, and then
        // the tile is placed, so the item goes down with the picture of this text.
        Tile* tile = database()->prepareTextTile(nullptr, true);
        database()->textItem(tile)->setText(text);
        database()->refreshTextTile(tile);
        return placed(tile, col, row);
    }

    // A text edition widget shown on the item, as the Inspector makes it.
    std::unique_ptr<KNTextEditionWidget> editorOf(KNBoardItem* item)
    {
        // Null if the window is not exposed in time, so callers check the result. The widget ends
        // with the calling test's scope, before cleanup() clears the board that holds its item.
        auto widget = std::make_unique<KNTextEditionWidget>(nullptr);
        widget->resize(689, 260);
        widget->setBoardItem(item);
        widget->show();
        if (!QTest::qWaitForWindowExposed(widget.get()))
            return nullptr;
        return widget;
    }

    // The trees are told apart by object name: the style options of a text widget, the dialog's
    // list of cell and items, and the dialog's tools for the chosen item.
    static KNTreeWidgetOption* options(QWidget* widget) { return widget->findChild<KNTreeWidgetOption*>(QStringLiteral("optionWidget")); }
    static KNTreeWidgetOption* itemTree(QWidget* dialog) { return dialog->findChild<KNTreeWidgetOption*>(QStringLiteral("treeWidget")); }
    static KNTreeWidgetOption* toolTree(QWidget* dialog) { return dialog->findChild<KNTreeWidgetOption*>(QStringLiteral("optionTreeWidget")); }

    // The item row ("Name") of the inspected item with that tile.
    static QTreeWidgetItem* nameRow(QWidget* dialog, const QString& guid)
    {
        // Item rows are keyed by "TILE" and the guid, as in "TILEroad". The result is null once
        // the item's row is gone, which the delete test relies on.
        KNtreeOptionWidgetItem* row = itemTree(dialog)->findOption(QStringLiteral("TILE") + guid);
        return row;
    }

    // An Inspector on the cell, shown as the view shows it.
    std::unique_ptr<KNWatsThisDlg> inspector(int col, int row)
    {
        // Shown without exec(), so the test keeps control and can click in it. The items handed
        // over are those at the cell's centre, as placed() finds them, with FILTER_TILES_ONLY
        // added.
        auto dialog = std::make_unique<KNWatsThisDlg>(view());
        dialog->setItems(board()->cell(col, row, false, false),
                         board()->itemsAt(centreOf(col, row), KNBoard::FILTER_ITEMS | KNBoard::FILTER_TILES_ONLY));
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return nullptr;
        return dialog;
    }

private Q_SLOTS:
    // The environment comes first because the project, grid and settings are set up inside it, and
    // the editor opens after them. The bus is connected last, so messages sent while the editor
    // opens are not recorded.
    void init()
    {
        env.emplace();
        resetCurrentProject();
        setCurrentGrid(kSquare, QSize(40, 40));
        setSetting(Set::SET_KEEPCENTERTEXTEDIT, true);
        setSetting(Set::SET_WHATTHISRETURNNORMAL, true);
        // Starts with no remembered answer, so deleting asks. Tests that want no question store
        // MB_YES_DONT_ASK here instead.
        setSetting(Set::SET_SD_INSPECTIONDELETE, 0);
        editor = openEditor();
        QVERIFY(editor);
        answers = DialogAnswers();
        answers.install();
        heard.clear();
        connect(Bus::instance(), &Bus::messageSent, this, [this](Bus::_Message code, const QVariant&) { heard << int(code); });
    }

    // Disconnecting first keeps the teardown's own messages out of the record. The editor goes
    // before the board it shows, the current tile is cleared before the database, and the
    // environment goes last because the steps above still use it.
    void cleanup()
    {
        disconnect(Bus::instance(), &Bus::messageSent, this, nullptr);
        KNDialogRunner::setRunner({});
        KNPointer::useDesktop();
        delete editor;
        editor = nullptr;
        Bus::instance()->sendMessage(Bus::MSG_CLEAR_CURRENT_TILE, nullptr);
        board()->clear();
        database()->clear();
        resetCurrentProject();
        env.reset();
    }

    // Loading fills the controls and changes nothing.
    void loadingChangesNothing()
    {
        KNBoardItem* item = placedText(QStringLiteral("Hello"), 4, 4);
        const QImage before = pictureOf(item);
        // Placing the text may have sent messages of its own; from here on, those heard come from
        // loading the widget.
        heard.clear();
        auto widget = editorOf(item);
        QVERIFY(widget);
        QCOMPARE(heardCount(Bus::MSG_BOARD_REPAINT), 0);
        QCOMPARE(pictureOf(item), before);
        QCOMPARE(widget->findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("Hello"));
        // A size missing from the list shows as the edit text.
        QCOMPARE(options(widget.get())->comboBox("FONTSIZE")->currentText(), QStringLiteral("32"));
        // The default text style is italic and not bold. Other tests build on this: a click on
        // Bold switches it on, while a click on Italic switches it off.
        QVERIFY(options(widget.get())->checkBox("FONTITALIC")->isChecked());
        QVERIFY(!options(widget.get())->checkBox("FONTBOLD")->isChecked());
    }

    // A text item keeps plain text: rich text pasted into it is taken as its characters, and
    // pasted tables are never laid out (12 levels left open took about a second, 16 minutes).
    void pastedRichTextTakenAsCharacters()
    {
        KNBoardItem* item = placedText(QStringLiteral("Hello"), 4, 4);
        auto widget = editorOf(item);
        QVERIFY(widget);
        auto* edit = widget->findChild<QTextEdit*>(QStringLiteral("textEdit"));
        edit->selectAll();
        QElapsedTimer timer;
        timer.start();
        pasteRich(edit, tablesLeftOpen(12, QStringLiteral("Welcome")), QStringLiteral("Welcome"));
        // Grabbing the widget forces the layout and painting to happen now, inside the measured
        // time; otherwise the cost of a nested table could fall after the timer is read.
        widget->grab();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        // Depth 0 means that no table reached the document at all, not just that it was laid out
        // quickly.
        QCOMPARE(KNTableDepthGuard::depth(edit->document()), 0);
        QCOMPARE(edit->toPlainText(), QStringLiteral("Welcome"));
        QCOMPARE(database()->textItem(item->tile())->text(), QStringLiteral("Welcome"));
    }

    // A click on Bold renders the text in bold and asks for one repaint.
    void boldClicked()
    {
        KNBoardItem* item = placedText(QStringLiteral("Hello"), 4, 4);
        auto widget = editorOf(item);
        QVERIFY(widget);
        heard.clear();
        QAbstractButton* bold = options(widget.get())->checkBox("FONTBOLD");
        QTest::mouseClick(bold, Qt::LeftButton, Qt::NoModifier, QPoint(bold->width() / 2, bold->height() / 2));
        QCOMPARE(heardCount(Bus::MSG_BOARD_REPAINT), 1);
        QVERIFY(database()->textItem(item->tile())->font().bold());
        // Compared twice: rendering the stored text unchanged shows that the picture is up to
        // date, and rendering it with bold set explicitly shows that the picture is the bold one.
        QCOMPARE(pictureOf(item), renderedLike(item, [](KNTextItem*) {}));
        QCOMPARE(pictureOf(item), renderedLike(item, [](KNTextItem* text) {
            QFont font = text->font();
            font.setBold(true);
            text->setFont(font);
        }));
    }

    // Each typed character renders the text again and resizes the item: around its centre,
    // or from its top-left corner without SET_KEEPCENTERTEXTEDIT.
    void typingResizesTheItem_data()
    {
        QTest::addColumn<bool>("keepCentre");
        QTest::newRow("centred") << true;
        QTest::newRow("top-left kept") << false;
    }

    void typingResizesTheItem()
    {
        QFETCH(bool, keepCentre);
        setSetting(Set::SET_KEEPCENTERTEXTEDIT, keepCentre);
        KNBoardItem* item = placedText(QStringLiteral("Hi"), 4, 4);
        auto widget = editorOf(item);
        QVERIFY(widget);
        auto* text = widget->findChild<QTextEdit*>(QStringLiteral("textEdit"));
        text->moveCursor(QTextCursor::End);
        // Carries the rectangle from one key to the next, so each W must widen the item beyond the
        // step before it, not just beyond the start.
        QRect previous = item->zoomedRect();
        for (const QString& typed : {QStringLiteral("W"), QStringLiteral("W"), QStringLiteral("W")}) {
            heard.clear();
            QTest::keyClicks(text, typed);
            const QRect now = item->zoomedRect();
            QVERIFY2(now.width() > previous.width(), qPrintable(QStringLiteral("%1 -> %2").arg(previous.width()).arg(now.width())));
            // The grid is at zoom 1 here, so the item's rectangle and its picture have the same
            // size in pixels.
            QCOMPARE(now.size(), pictureOf(item).size());
            // A growth by whole pixels cannot always be split evenly between left and right, so
            // the centre may shift by one. The top-left corner has no such rounding and must match
            // exactly.
            if (keepCentre)
                QVERIFY(qAbs(now.center().x() - previous.center().x()) <= 1);
            else
                QCOMPARE(now.topLeft(), previous.topLeft());
            QCOMPARE(heardCount(Bus::MSG_BOARD_REPAINT), 1);
            previous = now;
        }
        QCOMPARE(database()->textItem(item->tile())->text(), QStringLiteral("HiWWW"));
        // A second line grows it down.
        QTest::keyClick(text, Qt::Key_Return);
        // The height is compared with the rectangle after the last W, which still had one line.
        QTest::keyClicks(text, QStringLiteral("W"));
        QCOMPARE(database()->textItem(item->tile())->text(), QStringLiteral("HiWWW\nW"));
        QVERIFY(item->zoomedRect().height() > previous.height());
    }

    // The size box takes pixel sizes up to 255.
    void fontSize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("pixels");
        QTest::newRow("100") << "100" << "100" << 100;
        // The digits arrive one by one: 3 and 30 are accepted, but a third would make 300, above
        // 255, and is refused. The box and the font stay at 30.
        QTest::newRow("above 255") << "300" << "30" << 30;
        QTest::newRow("255") << "255" << "255" << 255;
    }

    void fontSize()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, pixels);
        KNBoardItem* item = placedText(QStringLiteral("Size"), 4, 4);
        auto widget = editorOf(item);
        QVERIFY(widget);
        QComboBox* size = options(widget.get())->comboBox("FONTSIZE");
        size->setFocus();
        // Selecting and deleting the old size first makes the typed digits the whole entry, not an
        // addition to the 32 already there.
        size->lineEdit()->selectAll();
        QTest::keyClick(size, Qt::Key_Delete);
        QTest::keyClicks(size, typed);
        QCOMPARE(size->currentText(), shown);
        QCOMPARE(database()->textItem(item->tile())->font().pixelSize(), pixels);
        QVERIFY(pictureOf(item).height() >= pixels);
    }

    // A text pasted too long for a picture stays on the board, cut after its last whole line
    // at the cap, and the editor's status bar says so and why; the text itself is kept whole.
    void aLongPasteIsCutAndSaidSo()
    {
        // Tile pictures are built at the program's own scale, larger than the text's picture.
        setSetting(Set::SET_TILEPICTURESCALE, 3.0f);
        // Placed as the view places a free-rotation tile: at its free angle.
        Tile* tile = database()->prepareTextTile(nullptr, true);
        QVERIFY(board()->placeTile(tile, centreOf(4, 4), Tile::ANGLE_CUSTOM));
        KNBoardItem* item = board()->itemsAt(centreOf(4, 4), KNBoard::FILTER_ITEMS).last();
        auto widget = editorOf(item);
        QVERIFY(widget);
        auto* edit = widget->findChild<QTextEdit*>(QStringLiteral("textEdit"));
        edit->selectAll();
        // 25 characters with the line break, 600 times: 15000 characters in 600 lines, far taller
        // than one picture may be.
        const QString text = QStringLiteral("- a point of the *story*\n").repeated(600);
        QGuiApplication::clipboard()->setText(text);
        edit->paste();
        // The stored text is compared in full: the cut affects the picture and not the text, so a
        // later edit can still bring the rest back.
        QCOMPARE(database()->textItem(item->tile())->text(), text);
        const QSize shown = item->zoomedRect().size();
        // The divisor 3 is the tile picture scale set above: a picture drawn three times as large
        // must still fit the maximum side. The cut falls after a whole line, so the height may end
        // a little below the cap, but by less than 100.
        QVERIFY2(shown.height() > KNUtils::maximumPictureSide / 3 - 100 && shown.height() <= KNUtils::maximumPictureSide / 3,
                 qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
        QCOMPARE(shown, pictureOf(item).size());
        const auto* messages = editor->findChild<KNStatusMessageBar*>(QStringLiteral("messageBar"));
        QVERIFY(messages->currentMessage().startsWith(QLatin1String("Text too long, cut after ")));
        QVERIFY(messages->shownMessage().startsWith(QLatin1String("Text too long, cut after ")));
        // The board draws it: the view shows its letters where it lies.
        Bus::instance()->sendMessage(Bus::MSG_BOARD_CHANGED, nullptr);
        const QImage shot = view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int letters = 0;
        // Counts the pixels that have exactly the colour of the letters. Smoothed edge pixels are
        // mixed with the background and do not count, so the test asks for a number of matches and
        // not for a shape.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                letters += QColor(shot.pixel(x, y)) == QColor(50, 130, 246);
        QVERIFY2(letters > 200, qPrintable(QString::number(letters)));
    }

    // The text is edited as it is written: a change of style keeps its markup.
    void markupSurvivesAStyleChange()
    {
        KNBoardItem* item = placedText(QStringLiteral("<b>a</b>"), 4, 4);
        auto widget = editorOf(item);
        QVERIFY(widget);
        // The tags show as typed characters, which means the editor holds the source of the text
        // and not a formatted version of it.
        QCOMPARE(widget->findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("<b>a</b>"));
        QAbstractButton* italic = options(widget.get())->checkBox("FONTITALIC");
        QTest::mouseClick(italic, Qt::LeftButton, Qt::NoModifier, QPoint(italic->width() / 2, italic->height() / 2));
        // The default style is italic, so the click has to turn it off.
        QVERIFY(!database()->textItem(item->tile())->font().italic());
        QCOMPARE(database()->textItem(item->tile())->text(), QStringLiteral("<b>a</b>"));
    }

    // Text items get a tab each after the property page; without them the page stands alone.
    void tabsFollowTheTextItems()
    {
        Tile* road = addTile({QStringLiteral("road")});
        QVERIFY(placed(road, 2, 2));
        QVERIFY(placedText(QStringLiteral("one"), 5, 5));
        // Both texts stand in one cell, so the Inspector for that cell must offer two tabs with
        // the same title.
        QVERIFY(placedText(QStringLiteral("two"), 5, 5));

        auto plain = inspector(2, 2);
        QVERIFY(plain);
        // With no text item in the cell there is no tab widget at all, not one with a single tab.
        QVERIFY(!plain->findChild<QTabWidget*>());
        QVERIFY(plain->findChild<KNWatsThisWidget*>()->isVisible());
        QCOMPARE(plain->windowTitle(), QStringLiteral("Inspector"));

        auto texts = inspector(5, 5);
        QVERIFY(texts);
        QTabBar* bar = texts->findChild<QTabWidget*>()->tabBar();
        QStringList titles;
        for (int i = 0; i < bar->count(); ++i)
            titles << bar->tabText(i);
        QCOMPARE(titles, QStringList({"Items", "Text", "Text"}));
        QCOMPARE(texts->findChildren<KNTextEditionWidget*>().size(), 2);
    }

    // The tree shows the cell and each item; what is missing reads N/A or NONE.
    void treeShowsTheCellAndItsItems()
    {
        Tile* road = addTile({QStringLiteral("road"), KNTilePackageTile::VALIDATION_BOARD_MAP});
        QVERIFY(placed(road, 3, 2));
        auto dialog = inspector(3, 2);
        QVERIFY(dialog);
        KNTreeWidgetOption* tree = itemTree(dialog.get());
        // Keys of cell rows stand alone, while those of item rows end in the tile's guid, so
        // several items can have the same kinds of rows in one tree.
        QCOMPARE(labelText(tree, "TILEPOSITION"), QStringLiteral("3, 2"));
        QVERIFY(labelText(tree, "VISIBILITYCODE1") != QStringLiteral("N/A"));
        QCOMPARE(labelText(tree, "VISIBILITYCODE2"), QStringLiteral("N/A"));
        QCOMPARE(labelText(tree, "TILEroad"), QStringLiteral("road"));
        QCOMPARE(labelText(tree, "TILELEVELroad"), QStringLiteral("1"));
        QCOMPARE(labelText(tree, "TILEGUIDroad"), QStringLiteral("road"));
        QCOMPARE(labelText(tree, "TILETAILSroad"), QStringLiteral("NONE"));
        QVERIFY(tree->findOption("LVL")->isExpanded());
    }

    // A click on an item row brings its tools and frames it; a click on its Level row
    // takes both away.
    void rowClicksChooseTheItem()
    {
        Tile* road = addTile({QStringLiteral("road")});
        KNBoardItem* item = placed(road, 3, 2);
        QVERIFY(item);
        auto dialog = inspector(3, 2);
        QVERIFY(dialog);
        KNTreeWidgetOption* tree = itemTree(dialog.get());
        clickRow(tree, nameRow(dialog.get(), "road"));
        QCOMPARE(board()->inspectedItem(), item);
        // The tool tree is filled by the click. This tile has no adjustment limits, so the button
        // row and the order row are all it gets.
        QCOMPARE(toolTree(dialog.get())->optionKeys(), QStringList({"TOOLBOARD", "ZORDER"}));
        QCOMPARE(toolTree(dialog.get())->spinBox("ZORDER")->maximum(), 99);

        // The Level row is a child of the item row. While its parent is collapsed it has no place
        // on screen, and the click would find nothing.
        tree->expandItem(nameRow(dialog.get(), "road"));
        clickRow(tree, tree->findOption("TILELEVELroad"));
        QCOMPARE(board()->inspectedItem(), nullptr);
        QVERIFY(toolTree(dialog.get())->optionKeys().isEmpty());
    }

    // Adjustment rows follow the tile's limits (left, up, right, down).
    void adjustmentRows_data()
    {
        QTest::addColumn<QList<int>>("limits");
        QTest::addColumn<QStringList>("rows");
        // Minimum and maximum of the third row, held in x and y. A null point means that there is
        // no such row and ends the test early.
        QTest::addColumn<QPoint>("range");
        QTest::newRow("none") << QList<int>{0, 0, 0, 0} << QStringList{"TOOLBOARD", "ZORDER"} << QPoint();
        QTest::newRow("left and right") << QList<int>{5, 0, 5, 0} << QStringList{"TOOLBOARD", "ZORDER", "LRADJ"} << QPoint(-5, 5);
        QTest::newRow("up and down") << QList<int>{0, 3, 0, 4} << QStringList{"TOOLBOARD", "ZORDER", "TBADJ"} << QPoint(-3, 4);
        // The third row here is TBADJ, so the range comes from up 2 and down 4, giving -2 to 4.
        // The left and right limits, 1 and 3, show in the presence of LRADJ.
        QTest::newRow("both") << QList<int>{1, 2, 3, 4} << QStringList{"TOOLBOARD", "ZORDER", "TBADJ", "LRADJ"} << QPoint(-2, 4);
    }

    void adjustmentRows()
    {
        QFETCH(QList<int>, limits);
        QFETCH(QStringList, rows);
        QFETCH(QPoint, range);
        Tile* road = addTile({QStringLiteral("road")});
        // The limits are set before the tile is placed and inspected, since the rows are built
        // from them when the item is clicked.
        QVERIFY(road->setAdjustmentValues(limits));
        KNBoardItem* item = placed(road, 3, 2);
        auto dialog = inspector(3, 2);
        QVERIFY(dialog);
        clickRow(itemTree(dialog.get()), nameRow(dialog.get(), "road"));
        KNTreeWidgetOption* tools = toolTree(dialog.get());
        QCOMPARE(tools->optionKeys(), rows);
        if (range.isNull())
            return;
        QSpinBox* spin = tools->spinBox(rows.at(2));
        QCOMPARE(QPoint(spin->minimum(), spin->maximum()), range);
        // Every value offered is stored.
        heard.clear();
        spin->setFocus();
        spin->selectAll();
        // The minimum is typed over the selected value and read back from the matching axis of the
        // offset: -5 in x for the row "left and right", -3 in y for "up and down".
        QTest::keyClicks(spin, QString::number(range.x()));
        const QPoint offset = item->offset(true, false);
        QCOMPARE(rows.at(2) == "LRADJ" ? offset.x() : offset.y(), range.x());
        // At least one, not exactly one: a number is typed key by key and may pass through more
        // than one value.
        QVERIFY(heardCount(Bus::MSG_BOARD_CHANGED) >= 1);
    }

    // "No" keeps the item; "Yes, and don't ask again." deletes it now and the next one unasked.
    void deleteAsksOnce()
    {
        Tile* road = addTile({QStringLiteral("road")});
        Tile* tower = addTile({QStringLiteral("tower"), KNTilePackageTile::VALIDATION_NONE, QSize(1, 1), {}, 3});
        KNBoardItem* item = placed(road, 3, 2);
        QVERIFY(placed(tower, 3, 2));
        auto dialog = inspector(3, 2);
        QVERIFY(dialog);
        clickRow(itemTree(dialog.get()), nameRow(dialog.get(), "road"));
        QToolButton* erase = toolTree(dialog.get())->findChild<QToolButton*>(QStringLiteral("DELETE"));

        // "No" must leave the item, its frame and its tools alone; the same button is clicked
        // again below.
        answers.boxAnswer = KNMessageBox::MB_NO;
        QTest::mouseClick(erase, Qt::LeftButton);
        QCOMPARE(answers.boxTitles, QStringList{"Delete ?"});
        QCOMPARE(answers.boxTexts, QStringList{"Do you really want to delete \"road\" ?"});
        QCOMPARE(board()->itemsAt(centreOf(3, 2), KNBoard::FILTER_ITEMS).size(), 2);
        QCOMPARE(board()->inspectedItem(), item);

        answers.boxAnswer = KNMessageBox::MB_YES_DONT_ASK;
        QTest::mouseClick(erase, Qt::LeftButton);
        QCOMPARE(answers.boxTitles.size(), 2);
        // The tower in the same cell is left. The road's row, tools and frame must go together, or
        // they would refer to a deleted item.
        QCOMPARE(board()->itemsAt(centreOf(3, 2), KNBoard::FILTER_ITEMS).size(), 1);
        QVERIFY(!nameRow(dialog.get(), "road"));
        QVERIFY(toolTree(dialog.get())->optionKeys().isEmpty());
        QCOMPARE(board()->inspectedItem(), nullptr);
        // The stale tools are gone with the tree rows; nothing acts on the deleted item.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The button is looked up anew, because the earlier one belonged to the tools of the
        // deleted road and must not be used after the deferred deletes have run.
        clickRow(itemTree(dialog.get()), nameRow(dialog.get(), "tower"));
        QTest::mouseClick(toolTree(dialog.get())->findChild<QToolButton*>(QStringLiteral("DELETE")), Qt::LeftButton);
        // Still two questions: the remembered answer deletes the tower without a third.
        QCOMPARE(answers.boxTitles.size(), 2);
        QVERIFY(board()->itemsAt(centreOf(3, 2), KNBoard::FILTER_ITEMS).isEmpty());
    }

    // Deleting a text item closes its Text tab.
    void deletingATextClosesItsTab()
    {
        setSetting(Set::SET_SD_INSPECTIONDELETE, int(KNMessageBox::MB_YES_DONT_ASK));
        QVERIFY(placedText(QStringLiteral("one"), 5, 5));
        QVERIFY(placedText(QStringLiteral("two"), 5, 5));
        auto dialog = inspector(5, 5);
        QVERIFY(dialog);
        auto* tabs = dialog->findChild<QTabWidget*>();
        KNTreeWidgetOption* tree = itemTree(dialog.get());
        // Reached by position under the level row, since the guid of a text tile is not known to
        // the test.
        QTreeWidgetItem* first = tree->findOption("LVL")->child(0);
        // Column 0 of an item row keeps the board item's address under role 1000. It is read
        // before the delete and afterwards compared as an address, not dereferenced.
        auto* firstItem = static_cast<KNBoardItem*>(first->data(0, 1000).value<void*>());
        clickRow(tree, first);
        QTest::mouseClick(toolTree(dialog.get())->findChild<QToolButton*>(QStringLiteral("DELETE")), Qt::LeftButton);
        QVERIFY(answers.boxTitles.isEmpty());
        // Three tabs before, "Items" and two texts, and two now. The editor that stays must be the
        // one for the other text.
        QCOMPARE(tabs->count(), 2);
        const auto editors = dialog->findChildren<KNTextEditionWidget*>();
        QCOMPARE(editors.size(), 1);
        QVERIFY(editors.first()->boardItem() != firstItem);
        QCOMPARE(tree->findOption("LVL")->childCount(), 1);
    }

    // CUT and COPY close the Inspector and leave the tile in hand in placement mode.
    void cutAndCopyTakeTheItem_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("left");
        QTest::newRow("CUT") << "CUT" << 0;
        QTest::newRow("COPY") << "COPY" << 1;
    }

    void cutAndCopyTakeTheItem()
    {
        QFETCH(QString, tool);
        QFETCH(int, left);
        Tile* road = addTile({QStringLiteral("road")});
        QVERIFY(placed(road, 3, 2));
        // Puts the view in inspection mode, so that the click below opens the dialog instead of
        // placing or choosing something.
        Bus::instance()->sendMessage(Bus::MSG_TOGGLE_INSPECTOR, nullptr);
        // Starts at a value that is neither Accepted nor Rejected, so the check below fails if the
        // dialog never came up.
        int result = -1;
        // Stands in for running the dialog: it picks the item, presses the tool and passes on the
        // result the dialog set for itself.
        answers.otherDialog = [&](QDialog* dialog) {
            clickRow(itemTree(dialog), nameRow(dialog, "road"));
            QTest::mouseClick(toolTree(dialog)->findChild<QToolButton*>(tool), Qt::LeftButton);
            result = dialog->result();
            return result;
        };
        KNPointer::useStandIn(view()->mapToGlobal(centreOf(3, 2)), Qt::NoModifier);
        QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, centreOf(3, 2));
        QCOMPARE(answers.dialogs, QStringList{"KNWatsThisDlg"});
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(board()->itemsAt(centreOf(3, 2), KNBoard::FILTER_ITEMS).size(), left);
        QCOMPARE(modeName(), QStringLiteral("placement mode"));
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("tileLabel"))->text(), QStringLiteral("road"));
    }

    // Cutting a text item hands the text over and leaves nothing pointing at it.
    void cuttingAText()
    {
        QVERIFY(placedText(QStringLiteral("moved"), 4, 4));
        Bus::instance()->sendMessage(Bus::MSG_TOGGLE_INSPECTOR, nullptr);
        answers.otherDialog = [&](QDialog* dialog) {
            KNTreeWidgetOption* tree = itemTree(dialog);
            clickRow(tree, tree->findOption("LVL")->child(0));
            QTest::mouseClick(toolTree(dialog)->findChild<QToolButton*>(QStringLiteral("CUT")), Qt::LeftButton);
            return dialog->result();
        };
        KNPointer::useStandIn(view()->mapToGlobal(centreOf(4, 4)), Qt::NoModifier);
        QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, centreOf(4, 4));
        QVERIFY(board()->itemsAt(centreOf(4, 4), KNBoard::FILTER_ITEMS).isEmpty());
        QCOMPARE(modeName(), QStringLiteral("placement mode"));
        // The cut text must still exist in the database as the current one, ready to be placed
        // again with its wording, although its board item is gone.
        KNTilePackageTile* current = database()->currentTextTile();
        QVERIFY(current);
        QCOMPARE(database()->textItem(current)->text(), QStringLiteral("moved"));
    }

    // A text held in hand while another text is deleted in the Inspector: the deleted text
    // takes the held one's place in the database, so the hand lets go of it and the next
    // move and click on the board place nothing.
    void deletingATextWhileHoldingAnother()
    {
        // Skips the question, so the delete inside the callback needs no message box answer.
        setSetting(Set::SET_SD_INSPECTIONDELETE, int(KNMessageBox::MB_YES_DONT_ASK));
        QVERIFY(placedText(QStringLiteral("placed"), 4, 4));
        Bus::instance()->sendMessage(Bus::MSG_ADD_TEXT_TILE, nullptr);
        // The text in hand is a new one with the default wording, which tells it apart from the
        // one on the board.
        QCOMPARE(database()->textItem(database()->currentTextTile())->text(), QStringLiteral("Hello World"));
        QCOMPARE(modeName(), QStringLiteral("placement mode"));
        Bus::instance()->sendMessage(Bus::MSG_TOGGLE_INSPECTOR, nullptr);
        answers.otherDialog = [&](QDialog* dialog) {
            KNTreeWidgetOption* tree = itemTree(dialog);
            clickRow(tree, tree->findOption("LVL")->child(0));
            QTest::mouseClick(toolTree(dialog)->findChild<QToolButton*>(QStringLiteral("DELETE")), Qt::LeftButton);
            // Reports a plain close, unlike CUT and COPY, so that nothing is taken in hand through
            // the dialog's result.
            return int(QDialog::Rejected);
        };
        KNPointer::useStandIn(view()->mapToGlobal(centreOf(4, 4)), Qt::NoModifier);
        QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, centreOf(4, 4));
        QCOMPARE(answers.dialogs, QStringList{"KNWatsThisDlg"});
        QVERIFY(board()->itemsAt(centreOf(4, 4), KNBoard::FILTER_ITEMS).isEmpty());
        // Exactly once over the whole test: the record has not been cleared since init(), so
        // neither adding the text nor opening the Inspector may send it.
        QCOMPARE(heardCount(Bus::MSG_CLEAR_CURRENT_TILE), 1);

        KNPointer::useStandIn(view()->mapToGlobal(centreOf(2, 2)), Qt::NoModifier);
        QTest::mouseMove(view(), centreOf(2, 2));
        // Forces the view to paint after the move, which is when a tile still held would be drawn,
        // before the click tries to place it.
        view()->grab();
        QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, centreOf(2, 2));
        QVERIFY(board()->itemsAt(centreOf(2, 2), KNBoard::FILTER_ITEMS).isEmpty());
        QCOMPARE(modeName(), QStringLiteral("normal mode"));
        // The deleted text is the one the next add-text hands out.
        Bus::instance()->sendMessage(Bus::MSG_ADD_TEXT_TILE, nullptr);
        // The default "Hello World" here would mean that a new text had been made and the deleted
        // one not handed out again.
        QCOMPARE(database()->textItem(database()->currentTextTile())->text(), QStringLiteral("placed"));
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("tileLabel"))->text(), QStringLiteral("Text tile"));
    }

    // Draws the Inspector on a text item; tools/screenshot-inspector runs it under Xvfb.
    void screenshot()
    {
        // Without the variable, the pictures go to the test environment's own directory and the
        // test still checks that they can be saved.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        Tile* road = addTile({QStringLiteral("road")});
        // Left and right limits give the road an adjustment row, so the picture of the tools shows
        // one.
        QVERIFY(road->setAdjustmentValues({5, 0, 5, 0}));
        QVERIFY(placed(road, 4, 4));
        QVERIFY(placedText(QStringLiteral("Bridge"), 4, 4));
        auto dialog = inspector(4, 4);
        QVERIFY(dialog);
        clickRow(itemTree(dialog.get()), nameRow(dialog.get(), "road"));
        QVERIFY(dialog->grab().save(folder + QStringLiteral("/inspector-items.png")));
        auto* tabs = dialog->findChild<QTabWidget*>();
        // Tab 0 holds the items, and the single text of this cell is tab 1.
        tabs->setCurrentIndex(1);
        QVERIFY(dialog->grab().save(folder + QStringLiteral("/inspector-text.png")));
    }
};

QTEST_MAIN(TestInspector)
#include "tst_inspector.moc"
