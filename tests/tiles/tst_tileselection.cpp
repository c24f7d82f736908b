/*
 * Tests the tree from which the user picks tiles: its categories, the tile rows with their stock,
 * and under them the rows of chained tiles. A test loads a fixture package, may take tiles or
 * change settings, and then calls makeList, since the tree is built from the state at that moment.
 * It acts by clicks, keys or messages on the program's message bus and compares the rows, written
 * out as text lines, with the messages a BusRecord caught and the current tile kept in the
 * settings. Further tests cover the display with pictures, where rows get their thumbnails in view
 * first and later in idle time.
 */
#include "tilelistfixture.h"

#include "knsettingsmanager.h"
#include "kntextitemdatabase.h"
#include "laidouttext.h"
#include "kntilepackageconfig.h"
#include "kntilepackagetileimage.h"
#include "knpreviewtilewidget.h"
#include "knrotationselectiondialog.h"
#include "kntileselectionwidget.h"
#include "ttileselectionthumbnailwidget.h"

#include <QComboBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>
#include <optional>

using namespace TileListFixture;

namespace {

// Text colour of the stock of a tile with no piece left.
const QColor kExhausted(237, 28, 36);
// Text colour of a chain row whose chained tiles can still be supplied.
const QColor kChainAvailable(255, 127, 39);

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

// A row as the user reads it: name, level and stock, children indented.
void describe(QTreeWidget* tree, QTreeWidgetItem* item, const QString& indent, QStringList& lines)
{
    QString name = item->text(0);
    // In the display with pictures the name sits in a label of the row's widget, not in the item's
    // text. Such a row begins with the picture's width, as in "[48] Well | 1 | 0/3/3", so one
    // comparison covers both display and size.
    if (auto* thumbnail = qobject_cast<TTileSelectionThumbnailWidget*>(tree->itemWidget(item, 0)))
        name = QStringLiteral("[%1] ").arg(thumbnail->findChild<QWidget*>(QStringLiteral("thumbnail"))->width())
               + thumbnail->findChild<QLabel*>()->text();
    QString line = indent + name;
    // A row without stock text, such as a category, is written as its name alone.
    if (!item->text(3).isEmpty())
        line += QStringLiteral(" | %1 | %2").arg(item->text(1), item->text(3));
    lines << line;
    for (int i = 0; i < item->childCount(); ++i)
        describe(tree, item->child(i), indent + "  ", lines);
}

QStringList rows(QTreeWidget* tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        describe(tree, tree->topLevelItem(i), QString(), lines);
    return lines;
}

// Counts the tile rows it is asked to decorate and what they hold at that moment.
class RecordingList : public KNTileSelectionWidget
{
public:
    // Without flags the list neither sends messages nor offers the placement tools.
    RecordingList()
        : KNTileSelectionWidget(nullptr, 0)
    {
    }

    // Notes the state of the row at the moment of the call, so the test can tell what was filled
    // in before it: the stock text is there, the chain rows are not.
    void decorateItem(QTreeWidgetItem* item, int rowKind) override
    {
        auto* t = static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(item->data(0, ROLE_TILE)));
        calls << QStringLiteral("%1 %2 %3 children=%4").arg(t ? t->guid() : "?").arg(rowKind).arg(item->text(3)).arg(item->childCount());
        // A marker that shows later whether a refresh of the counts overwrites what a subclass put
        // in this column.
        item->setText(1, QStringLiteral("decorated"));
    }

    QStringList calls;
};

} // namespace

class tst_TileSelection : public QObject
{
    Q_OBJECT

private:
    std::optional<VelmoraTestEnvironment> env;
    // Built by makeList and not by init, because the package and the settings have to be in place
    // first.
    std::unique_ptr<KNTileSelectionWidget> list;

    QTreeWidget* tree() const
    {
        return list->tree();
    }

    // The default flags, 3, switch on both the messages and the placement tools. The window is
    // shown and exposed before the tree is built, so rows have real positions for clicks and for
    // the choice of the thumbnails to make first. A second call replaces the earlier list.
    void makeList(int flags = 3)
    {
        list = std::make_unique<KNTileSelectionWidget>(nullptr, flags);
        list->resize(400, 600);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        list->rebuildTree();
    }

    // Finds a row by the names on its path and opens its parent, since a row inside a closed
    // parent has no place on screen to click. The result is null when the path leads nowhere.
    QTreeWidgetItem* row(const QString& path) const
    {
        QTreeWidgetItem* item = rowNamed(tree(), path);
        if (item && item->parent())
            item->parent()->setExpanded(true);
        return item;
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        env->useMainLog();
        KNRessourceManager::instance()->resetProject();
    }

    void cleanup()
    {
        // The list goes first, while the package whose tiles its rows point to still exists.
        list.reset();
        // The value 1 is the display as text, the state the other tests expect at their start.
        settings()->setValue(KNSettingsManager::SET_TILELISTDISPLAY, 1);
        settings()->setValue(KNSettingsManager::SET_TILELISTSUBDISPLAY, 1);
        KNRessourceManager::instance()->resetProject();
        env.reset();
    }

    void listsCategoriesTilesAndChains()
    {
        QVERIFY(loadGame());
        // A hidden category is left out together with its tiles, so neither it nor its vault
        // appears below.
        node("secret")->setVisible(false);
        take("path", 2);
        take("well", 3);
        makeList();

        QCOMPARE(list->findChild<QStackedWidget*>("stackedWidget")->currentIndex(), 0);
        // Stock reads as taken, left and total: with all three wells taken, Well shows 3/0/3. An
        // unlimited tile has no number left to give, so Path with two taken shows 2/∞.
        const QStringList expected({
            "Forest",
            "  Cart | 1 | 0/4/4",
            "    Horse |  | 2/2",
            "    Road |  | ∞",
            "    Back tiles, level 1 |  | 1/1",
            "  Horse | 1 | 0/5/5",
            "    Cart |  | 2/2",
            "    Back tiles, level 1 |  | 3/3",
            "  Path | 1 | 2/∞",
            "  Road | 1 | 0/∞",
            "    Cart |  | 1/1",
            "  Well | 1 | 3/0/3",
            "Walls",
            "  Gate | 1 | 0/3/3",
            "    Wall |  | 6/6",
            "  Wall | 1 | 0/6/6",
            "    Gate |  | 6/6",
        });
        QVERIFY2(rows(tree()) == expected, qPrintable(rows(tree()).join('\n')));
        QVERIFY(rowNamed(tree(), "Forest")->isExpanded());
        QCOMPARE(rowNamed(tree(), "Forest")->font(0).bold(), true);
        // All three wells are taken, so the stock turns red; the horses, none of them taken, stay
        // black.
        QCOMPARE(row("Forest/Well")->foreground(3).color(), kExhausted);
        QCOMPARE(row("Forest/Horse")->foreground(3).color(), QColor(Qt::black));
        // A limited chain that can be supplied is orange, while the unlimited road next to it
        // stays black.
        QCOMPARE(row("Forest/Cart/Horse")->foreground(3).color(), kChainAvailable);
        QCOMPARE(row("Forest/Cart/Road")->foreground(3).color(), QColor(Qt::black));
        QCOMPARE(row("Walls/Wall/Gate")->foreground(3).color(), kChainAvailable);
        // The chain the next cart takes is marked; a component chain shows the die.
        QVERIFY(!row("Forest/Cart/Horse")->icon(4).isNull());
        QVERIFY(row("Forest/Cart/Road")->icon(4).isNull());
        QVERIFY(!row("Walls/Wall/Gate")->icon(2).isNull());
    }

    void emptyPackageShowsTheNotice()
    {
        QVERIFY(loadPackage("tilelist_empty"));
        makeList();
        auto* pages = list->findChild<QStackedWidget*>("stackedWidget");
        // The list and the notice are two pages of one stack, so the notice takes the place of the
        // tree.
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("page_2"));
        QCOMPARE(list->findChild<QLabel*>("label")->text(), QStringLiteral("No items were found! Check your packages..."));
        QVERIFY(list->findChild<QLabel*>("label")->isVisible());
    }

    void categoryClickEmptiesTheHand()
    {
        QVERIFY(loadGame());
        makeList();
        // Taking the cart marks the tile its current chain needs, the horse, by background and
        // icon. The test needs these marks to see them go.
        clickRow(tree(), row("Forest/Cart"));
        QCOMPARE(row("Forest/Horse")->background(3).color(), settings()->color(KNSettingsManager::SET_SELECTIONLINKCOLOR));
        QVERIFY(!row("Forest/Horse")->icon(4).isNull());

        BusRecord bus;
        clickRow(tree(), rowNamed(tree(), "Walls"));
        // The click on a category sends a selection with no tile, and the stored current tile
        // becomes null as well.
        QCOMPARE(bus.selections(), QStringList({"null"}));
        QCOMPARE(KNMessageManager::pointerFromValue(settings()->value(KNSettingsManager::SET_CURRENTTILE)), nullptr);
        // Tiles that were not marked are checked along with the horse, so a mark that merely moved
        // would be found.
        for (const char* path : {"Forest/Cart", "Forest/Horse", "Forest/Road", "Forest/Well", "Walls/Gate", "Walls/Wall"}) {
            QCOMPARE(row(path)->background(3).color(), QColor(Qt::white));
            QVERIFY(row(path)->icon(4).isNull());
        }
    }

    void controlClickOnTileOrCategoryDoesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("tile") << "Forest/Well";
        QTest::newRow("category") << "Forest";
    }

    void controlClickOnTileOrCategoryDoesNothing()
    {
        QFETCH(QString, path);
        QVERIFY(loadGame());
        makeList();
        BusRecord bus;
        clickRow(tree(), row(path), Qt::ControlModifier);
        // No message at all may be sent, not just no selection, as Control has a meaning for chain
        // rows alone.
        QCOMPARE(bus.codes(), QList<int>());
    }

    void controlClickOnChainMovesTheCurrentChain()
    {
        QVERIFY(loadGame());
        makeList();
        BusRecord bus;
        // The cart starts with the horse as its current chain; this click makes the road the
        // current one.
        clickRow(tree(), row("Forest/Cart/Road"), Qt::ControlModifier);

        QVERIFY(row("Forest/Cart/Horse")->icon(4).isNull());
        QVERIFY(!row("Forest/Cart/Road")->icon(4).isNull());
        QVERIFY(bus.codes().contains(KNMessageManager::MSG_TILE_COUNTS_CHANGED));
        // The click selects the owner of the chain, the cart, and not the road whose name the row
        // shows.
        QCOMPARE(bus.selections(), QStringList({"cart"}));
        QCOMPARE(KNMessageManager::pointerFromValue(settings()->value(KNSettingsManager::SET_CURRENTTILE)), tile("cart"));
        // The road row now carries the mark of the tile the next cart takes with it.
        QVERIFY(!row("Forest/Road")->icon(4).isNull());
        QVERIFY(row("Forest/Horse")->icon(4).isNull());
    }

    void componentChainClickTakesTheOwner()
    {
        QVERIFY(loadGame());
        makeList();
        BusRecord bus;
        clickRow(tree(), row("Walls/Wall/Gate"), Qt::ControlModifier);
        // The row is named after the gate but belongs to the wall, so the wall is the tile taken.
        QCOMPARE(bus.selections(), QStringList({"wall"}));
    }

    void withoutMessagesAClickOnlyStoresTheTile()
    {
        QVERIFY(loadGame());
        // This list has the tools but not the messages. The click still stores the current tile
        // and colours the linked rows; just the bus stays silent.
        makeList(KNTileSelectionWidget::TSW_PLACEMENTTOOLS);
        BusRecord bus;
        clickRow(tree(), row("Forest/Cart"));
        QCOMPARE(bus.codes(), QList<int>());
        QCOMPARE(KNMessageManager::pointerFromValue(settings()->value(KNSettingsManager::SET_CURRENTTILE)), tile("cart"));
        QCOMPARE(row("Forest/Horse")->background(3).color(), settings()->color(KNSettingsManager::SET_SELECTIONLINKCOLOR));
    }

    void placementToolsFollowFlagsAndChains()
    {
        QVERIFY(loadGame());
        makeList(KNTileSelectionWidget::TSW_SENDMESSAGES);
        // isHidden is asked here because it tells a button hidden on purpose from one that is not
        // visible for other reasons.
        QVERIFY(list->findChild<QToolButton*>("toolButtonExtractFromSelected")->isHidden());
        QVERIFY(list->findChild<QToolButton*>("toolButtonCreateText")->isHidden());

        makeList();
        auto* extract = list->findChild<QToolButton*>("toolButtonExtractFromSelected");
        QVERIFY(extract->isVisible());
        QTest::mouseClick(extract, Qt::LeftButton);
        QCOMPARE(settings()->value(KNSettingsManager::SET_EXTRACTFROMSELECTED).toBool(), true);
        package()->config()->setSkipChains(true);
        // The changed package setting reaches the buttons when the tree is built again. A package
        // that skips chains has no use for the extract button.
        list->rebuildTree();
        QVERIFY(!extract->isVisible());
    }

    void createTextTakesTheTextTile()
    {
        QVERIFY(loadGame());
        makeList();
        BusRecord bus;
        QTest::mouseClick(list->findChild<QToolButton*>("toolButtonCreateText"), Qt::LeftButton);
        QCOMPARE(bus.selections().size(), 1);
        auto* text = static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(settings()->value(KNSettingsManager::SET_CURRENTTILE)));
        QVERIFY(text);
        // The database returns the same pointer that the button stored, so both sides work with
        // one text tile.
        QCOMPARE(text, KNRessourceManager::instance()->textItemDatabase()->prepareTextTile(nullptr, false));
    }

    void expandAndCollapseLeaveTileRowsAlone()
    {
        QVERIFY(loadGame());
        makeList();
        QTreeWidgetItem* cart = row("Forest/Cart");
        // The cart is opened first because the buttons must act on categories alone: after closing
        // and opening all of them its own state has to be unchanged.
        cart->setExpanded(true);
        QTest::mouseClick(list->findChild<QToolButton*>("toolButtonCollapse"), Qt::LeftButton);
        QVERIFY(!rowNamed(tree(), "Forest")->isExpanded());
        QVERIFY(!rowNamed(tree(), "Walls")->isExpanded());
        QTest::mouseClick(list->findChild<QToolButton*>("toolButtonExpand"), Qt::LeftButton);
        QVERIFY(rowNamed(tree(), "Forest")->isExpanded());
        QVERIFY(cart->isExpanded());
    }

    void validTileStep_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reached");
        // The package has A with 2 pieces, B with 0 and C without limit. Forwards from A passes
        // over B to C, forwards from C wraps round to A, and backwards from A wraps to C. An empty
        // result means that no step is taken.
        QTest::newRow("forwards skips B") << "All/A" << int(KNMessageManager::MSG_NEXT_VALID_TILE) << "c";
        QTest::newRow("forwards wraps") << "All/C" << int(KNMessageManager::MSG_NEXT_VALID_TILE) << "a";
        QTest::newRow("backwards wraps") << "All/A" << int(KNMessageManager::MSG_PREVIOUS_VALID_TILE) << "c";
        QTest::newRow("from a row without stock") << "All/B" << int(KNMessageManager::MSG_PREVIOUS_VALID_TILE) << "a";
        QTest::newRow("category current") << "All" << int(KNMessageManager::MSG_NEXT_VALID_TILE) << "";
    }

    void validTileStep()
    {
        QFETCH(QString, start);
        QFETCH(int, code);
        QFETCH(QString, reached);
        QVERIFY(loadPackage("tilelist_steps"));
        makeList();
        // The starting row is made current before the recording begins, so the one selection
        // expected is that of the step.
        tree()->setCurrentItem(row(start));
        BusRecord bus;
        send(KNMessageManager::_Message(code));
        if (reached.isEmpty()) {
            QCOMPARE(bus.selections(), QStringList());
            QCOMPARE(tree()->currentItem(), row(start));
        } else {
            QCOMPARE(bus.selections(), QStringList({reached}));
            // The row names of this package are its guids in capitals, so "c" has to end on the
            // row "C".
            QCOMPARE(tree()->currentItem()->text(0), reached.toUpper());
        }
    }

    void validTileStepStopsWithoutOtherStock()
    {
        QVERIFY(loadPackage("tilelist_steps"));
        // Both pieces of A are taken, B has none and C is set to 0, so no row has stock. The
        // search has to end after one round and stay where it was, in both directions.
        take("a", 2);
        tile("c")->setCount(0);
        makeList();
        tree()->setCurrentItem(row("All/A"));
        BusRecord bus;
        send(KNMessageManager::MSG_NEXT_VALID_TILE);
        send(KNMessageManager::MSG_PREVIOUS_VALID_TILE);
        QCOMPARE(bus.selections(), QStringList());
        QCOMPARE(tree()->currentItem(), row("All/A"));
    }

    void chainRowCurrentStepsNowhere()
    {
        QVERIFY(loadGame());
        makeList();
        // A chain row is no starting point for a step, although it shows the name of a tile with
        // stock.
        tree()->setCurrentItem(row("Forest/Cart/Horse"));
        BusRecord bus;
        send(KNMessageManager::MSG_NEXT_VALID_TILE);
        QCOMPARE(bus.selections(), QStringList());
    }

    void showTileInListMakesItCurrent()
    {
        QVERIFY(loadGame());
        makeList();
        BusRecord bus;
        // The row becomes current without a selection message, so showing a tile does not change
        // what the user has in hand.
        send(KNMessageManager::MSG_SHOW_TILE_IN_LIST, pointer(tile("gate")));
        QCOMPARE(tree()->currentItem(), row("Walls/Gate"));
        QCOMPARE(bus.selections(), QStringList());
    }

    void countChangesRefreshOnlyTheNamedTiles_data()
    {
        QTest::addColumn<bool>("asList");
        QTest::newRow("one pointer") << false;
        QTest::newRow("list with a null") << true;
    }

    void countChangesRefreshOnlyTheNamedTiles()
    {
        QFETCH(bool, asList);
        QVERIFY(loadGame());
        makeList();
        // Counts changed behind the list's back: only the named tile shows it.
        tile("well")->setCount(7);
        tile("horse")->setCount(9);
        // The counter is emptied and built again to take in the new counts; the list is told
        // nothing yet.
        KNRessourceManager::instance()->tileCount()->clear();
        KNRessourceManager::instance()->tileCount()->build();
        // A message may carry one tile or a list of them. The null entry has to be passed over
        // without keeping the horse after it from being refreshed.
        const QVariant value = asList ? QVariant(QVariantList{pointer(nullptr), pointer(tile("horse"))}) : pointer(tile("horse"));
        send(KNMessageManager::MSG_TILE_COUNTS_CHANGED, value);
        QCOMPARE(row("Forest/Horse")->text(3), QStringLiteral("0/9/9"));
        QCOMPARE(row("Forest/Cart/Horse")->text(3), QStringLiteral("2/2"));
        // The well already has 7, but it was not named, so its row keeps the old text.
        QCOMPARE(row("Forest/Well")->text(3), QStringLiteral("0/3/3"));
    }

    void decorateItemRunsOncePerTileRow()
    {
        QVERIFY(loadGame());
        RecordingList recording;
        recording.rebuildTree();
        // Eight rows are expected because the vault's category is not hidden in this test. The
        // texts show the order of the work: stock first, then this call, then the chain rows,
        // hence children=0 even for the cart.
        QVERIFY2(recording.calls.size() == 8, qPrintable(recording.calls.join('\n')));
        QCOMPARE(recording.calls, QStringList({"cart 1000 0/4/4 children=0", "horse 1000 0/5/5 children=0",
                                               "path 1000 0/∞ children=0", "road 1000 0/∞ children=0",
                                               "well 1000 0/3/3 children=0", "vault 1000 0/1/1 children=0",
                                               "gate 1000 0/3/3 children=0", "wall 1000 0/6/6 children=0"}));
        // A later refresh rewrites the counts but decorates nothing again.
        send(KNMessageManager::MSG_TILE_COUNTS_CHANGED, pointer(tile("well")));
        QCOMPARE(recording.calls.size(), 8);
        QCOMPARE(rowNamed(recording.tree(), "Forest/Cart")->text(1), QStringLiteral("decorated"));
        QVERIFY(recording.findChild<QToolButton*>("toolButtonCreateText")->isHidden());
    }

    void displayChoiceIsStoredAndRebuilds()
    {
        QVERIFY(loadGame());
        node("secret")->setVisible(false);
        makeList();
        tree()->setCurrentItem(row("Forest/Well"));
        auto* combo = list->findChild<QComboBox*>("itemCombo");
        // Each entry carries its size in pixels as item data, so the entry at index 5 stands for
        // 92.
        QCOMPARE(combo->count(), 7);
        QCOMPARE(combo->itemText(5), QStringLiteral("Icons (92 x 92)"));
        QCOMPARE(combo->itemData(5).toInt(), 92);
        combo->setCurrentIndex(combo->findText("Icons (64 x 64)"));

        // A new QSettings reads the file itself, which shows that the choice was written at once
        // and not just kept in memory.
        QSettings file(env->path("data/ini/global.ini"), QSettings::IniFormat);
        QCOMPARE(file.value("global/2700").toInt(), 64);
        // The rebuild replaces the items, so the well that was current before is not current any
        // more.
        QCOMPARE(tree()->currentItem(), nullptr);
        const QStringList lines = rows(tree());
        QVERIFY2(lines.contains("  [64] Well | 1 | 0/3/3"), qPrintable(lines.join('\n')));
        // Chain rows have a size of their own: they stay text when the tiles change to 64 and get
        // pictures through the second combo box below.
        QVERIFY2(lines.contains("    Horse |  | 2/2"), qPrintable(lines.join('\n')));

        auto* sub = list->findChild<QComboBox*>("Sub");
        sub->setCurrentIndex(sub->findData(16));
        QCOMPARE(QSettings(env->path("data/ini/global.ini"), QSettings::IniFormat).value("global/2701").toInt(), 16);
        QVERIFY(rows(tree()).contains("    [16] Horse |  | 2/2"));
    }

    void storedDisplayOutsideTheList_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("row");
        // A size the combo box does not offer is used as it stands if it is reasonable, 50 for
        // example. One far too large or negative gives text rows. In all three cases the combo box
        // has no entry to select, so its index is -1.
        QTest::newRow("50 pixels") << 50 << "  [50] Well | 1 | 0/3/3";
        QTest::newRow("huge reads as text") << 100000 << "  Well | 1 | 0/3/3";
        QTest::newRow("negative reads as text") << -4 << "  Well | 1 | 0/3/3";
    }

    void storedDisplayOutsideTheList()
    {
        QFETCH(int, stored);
        // This local text hides the method row for the rest of the function.
        QFETCH(QString, row);
        settings()->setValue(KNSettingsManager::SET_TILELISTDISPLAY, stored);
        QVERIFY(loadGame());
        makeList();
        QCOMPARE(list->findChild<QComboBox*>("itemCombo")->currentIndex(), -1);
        QVERIFY2(rows(tree()).contains(row), qPrintable(rows(tree()).join('\n')));
        settings()->setValue(KNSettingsManager::SET_TILELISTDISPLAY, 1);
    }

    void showGuidNamesTheTileInTheTip()
    {
        settings()->setValue(KNSettingsManager::SET_SELECTIONTREESHOWGUID, true);
        QVERIFY(loadGame());
        makeList();
        // The tip is compared as laid-out characters, not as raw text, because the tip may be
        // written as markup. A chain row names the chained tile, here the road, not the cart that
        // owns it.
        QCOMPARE(laidOut(row("Forest/Well")->toolTip(0)).characters, QStringLiteral("well"));
        QCOMPARE(laidOut(row("Forest/Cart/Road")->toolTip(0)).characters, QStringLiteral("road"));
        settings()->setValue(KNSettingsManager::SET_SELECTIONTREESHOWGUID, false);
        // The tips are made while the tree is built, so the setting is switched off before a
        // rebuild.
        list->rebuildTree();
        QCOMPARE(row("Forest/Well")->toolTip(0), QString());
    }

    void guidsShownAsWritten_data()
    {
        QTest::addColumn<QString>("guid");
        addNamesLikeMarkupRows();
    }

    // A generated tile's guid is not checked, so it may be any text: the row's tip and the
    // preview show it as written, at once.
    void guidsShownAsWritten()
    {
        QFETCH(QString, guid);
        settings()->setValue(KNSettingsManager::SET_SELECTIONTREESHOWGUID, true);
        QVERIFY(loadGame());
        KNTilePackageTile* well = tile("well");
        // Set before the list is built, so that tree and preview both meet the unusual text.
        well->setGuid(guid);
        KNPreviewTileWidget preview;
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));

        QElapsedTimer timer;
        // The time covers building the rows, selecting the tile and painting the preview, as
        // markup that is expensive to lay out could show up in any of them.
        timer.start();
        makeList();
        send(KNMessageManager::MSG_SELECT_TILE, pointer(well));
        preview.grab();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        const LaidOutText tip = laidOut(row("Forest/Well")->toolTip(0));
        QCOMPARE(tip.characters, guid);
        // A depth of 0 means that no table tag in the guid was taken for markup.
        QCOMPARE(tip.tableDepth, 0);
        const auto* label = preview.findChild<QLabel*>(QStringLiteral("guidLabel"));
        // The format goes with the text, since a label set to plain text shows its tags as
        // characters.
        const LaidOutText shown = laidOut(label->text(), label->textFormat());
        QCOMPARE(shown.characters, guid);
        QCOMPARE(shown.tableDepth, 0);
        settings()->setValue(KNSettingsManager::SET_SELECTIONTREESHOWGUID, false);
    }

    void columnOneFitsThreeDigitCounts()
    {
        QVERIFY(loadGame());
        makeList();
        QCOMPARE(tree()->columnCount(), 5);
        QVERIFY(tree()->isHeaderHidden());
        // The column gets its width during layout, which may come after the resize, so the
        // comparison below is repeated until it holds.
        list->resize(420, 600);
        QTRY_COMPARE(tree()->columnWidth(1), tree()->fontMetrics().horizontalAdvance(QStringLiteral("999 / 999")));
    }

    // A list far longer than the window: the rows in view have their pictures as soon as they
    // are scrolled to, the others come while the window is idle, and the rows are the same
    // whatever the display.
    void thumbnailsOfRowsScrolledIntoView()
    {
        QByteArray content = "[Config]\nGrid_Type=Square\ngrid_element_size=32,32\n\n"
                             "[Node]\nguid=first\nname=First\n\n[Node]\nguid=second\nname=Second\n\n"
                             "[global_tile]\nbitmap_guid=\"{INTERNAL}:/Korvane/borders\"\ntile_size=1,1\nlevel=1\n\n";
        // Even numbers go to the first category and odd ones to the second, with counts from 1 to
        // 3: tile 4 is in the first with 1 + 4 % 3 = 2 pieces.
        for (int t = 0; t < 300; ++t)
            content += QStringLiteral("[Tile]\nguid=t%1\nname=Tile %1\ncategory=%2\ncount=%3\n\n")
                           .arg(t)
                           .arg(t % 2 ? "second" : "first")
                           .arg(1 + t % 3)
                           .toUtf8();
        // The package lists tiles by name: "Tile 98" ends the first category, "Tile 99" the second.
        content += "[Chain]\ntile_guid=t98\nchained_tiles_guid=t99\nvalues=1\n\n";
        const QString folder = env->path("long_list");
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/description.ini",
                                                  "[Package]\nGuid=long_list\ngame_name=Long List\nversion=1.0\n"));
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/content_1.ini", content));
        QVERIFY(package()->loadFromDirectory(folder, 0, nullptr) && package()->finalize());
        KNRessourceManager::instance()->tileCount()->build();

        makeList();
        // The rows in text display are the yardstick for the same list with pictures.
        const QStringList textRows = rows(tree());
        QVERIFY(textRows.size() > 300);
        settings()->setValue(KNSettingsManager::SET_TILELISTDISPLAY, 48);
        settings()->setValue(KNSettingsManager::SET_TILELISTSUBDISPLAY, 48);
        list->rebuildTree();

        const auto thumbnail = [this](QTreeWidgetItem* item) {
            return qobject_cast<TTileSelectionThumbnailWidget*>(tree()->itemWidget(item, 0));
        };
        QTreeWidgetItem* firstNode = rowNamed(tree(), "First");
        QTreeWidgetItem* secondNode = rowNamed(tree(), "Second");
        QTreeWidgetItem* first = firstNode->child(0);
        QTreeWidgetItem* chained = firstNode->child(firstNode->childCount() - 1)->child(0);
        QTreeWidgetItem* last = secondNode->child(secondNode->childCount() - 1);
        // The event loop has not run since the rebuild, so nothing was added in idle time: the
        // first row has its picture already, the last row and the chain row in the closed parent
        // do not.
        QVERIFY(thumbnail(first));
        QVERIFY(!thumbnail(last));
        QVERIFY(chained && !thumbnail(chained));
        tree()->scrollToBottom();
        QVERIFY(tree()->visualItemRect(last).intersects(tree()->viewport()->rect()));
        int shown = 0;
        // Walks upwards from the last row until a row lies above the visible area. Each row on the
        // way must have its picture right after the scroll, before any idle time.
        for (QTreeWidgetItem* item = last; item && tree()->visualItemRect(item).bottom() >= 0; item = tree()->itemAbove(item)) {
            QVERIFY2(thumbnail(item), qPrintable(item->text(0)));
            ++shown;
        }
        // Keeps the loop from passing with next to nothing looked at.
        QVERIFY(shown >= 5);
        QCOMPARE(thumbnail(last)->findChild<QLabel*>()->text(), QStringLiteral("Tile 99"));

        // Now the event loop runs and the remaining pictures arrive. The two category rows never
        // get one, hence the 2 taken off.
        QTRY_COMPARE(rows(tree()).filter("[48] ").size(), textRows.size() - 2);
        QStringList pictureRows = rows(tree());
        // With the size marks removed the lines must equal those of the text display, so pictures
        // change neither names nor stock nor order.
        pictureRows.replaceInStrings("[48] ", QString());
        QCOMPARE(pictureRows, textRows);
        QCOMPARE(thumbnail(chained)->findChild<QLabel*>()->text(), QStringLiteral("Tile 99"));
    }

    // A tile's name is shown as written beside its picture: one of table tags left open is its
    // characters, and the list sizes and shows the row at once.
    void thumbnailNamesShownAsWritten()
    {
        const QString name = tablesLeftOpen(12, QStringLiteral("Old tower"));
        const QString folder = env->path("open_tables");
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/description.ini",
                                                  "[Package]\nGuid=open_tables\ngame_name=Open Tables\nversion=1.0\n"));
        QVERIFY(VelmoraTestEnvironment::writeFile(
            folder + "/content_1.ini",
            "[Config]\nGrid_Type=Square\ngrid_element_size=32,32\n\n[Node]\nguid=first\nname=First\n\n"
            "[Tile]\nguid=tower\nname=" + name.toUtf8() + "\ncategory=first\ncount=1\n"
            "bitmap_guid=\"{INTERNAL}:/Korvane/borders\"\ntile_size=1,1\nlevel=1\n"));
        QVERIFY(package()->loadFromDirectory(folder, 0, nullptr) && package()->finalize());
        KNRessourceManager::instance()->tileCount()->build();
        settings()->setValue(KNSettingsManager::SET_TILELISTDISPLAY, 48);

        QElapsedTimer timer;
        timer.start();
        makeList();
        QTreeWidgetItem* node = row(QStringLiteral("First"));
        QVERIFY(node && node->childCount() == 1);
        node->setExpanded(true);
        QTreeWidgetItem* item = node->child(0);
        // The picture may come in idle time after the build, so the row is asked repeatedly until
        // it has its widget.
        QTRY_VERIFY(qobject_cast<TTileSelectionThumbnailWidget*>(tree()->itemWidget(item, 0)));
        auto* thumbnail = qobject_cast<TTileSelectionThumbnailWidget*>(tree()->itemWidget(item, 0));
        // Forces layout and painting inside the measured time, where a name read as nested tables
        // would cost the most.
        list->grab();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        const QLabel* shown = thumbnail->findChild<QLabel*>();
        const LaidOutText laid = laidOut(shown->text(), shown->textFormat());
        QCOMPARE(laid.characters, name);
        QCOMPARE(laid.tableDepth, 0);
    }

    // What a thumbnail shows can go before the list hears of it: a package load frees the
    // package and announces the new one later, an adjusted tile rebuilds its picture and then
    // says so. The list painted in between shows only what is still there.
    void thumbnailsPaintedBeforeTheListHears_data()
    {
        QTest::addColumn<bool>("packageGoes");
        QTest::newRow("package freed") << true;
        QTest::newRow("tile picture rebuilt") << false;
    }

    void thumbnailsPaintedBeforeTheListHears()
    {
        QFETCH(bool, packageGoes);
        QVERIFY(loadGame());
        settings()->setValue(KNSettingsManager::SET_TILELISTDISPLAY, 48);
        makeList();
        const QStringList before = rows(tree());
        // Makes sure that the well really has a thumbnail before what it shows is taken away.
        QVERIFY2(before.contains("  [48] Well | 1 | 0/3/3"), qPrintable(before.join('\n')));
        if (packageGoes) {
            KNRessourceManager::instance()->resetPackage();
        } else {
            QImage red(32, 32, QImage::Format_ARGB32);
            red.fill(Qt::red);
            // The picture is replaced directly on the tile and the test sends no message, so the
            // list has not been told when it is painted.
            tile("well")->image(KNTilePackageTile::ANGLE_0)->setPictureImage(red);
        }
        // Painting is the critical step: the thumbnails are drawn although what they were made
        // from is gone or replaced.
        QVERIFY(!list->grab().isNull());
        // A freed package leaves no rows behind, while a rebuilt picture leaves the rows as they
        // were.
        QCOMPARE(rows(tree()), packageGoes ? QStringList() : before);
    }

    void refreshMessageRebuilds()
    {
        // No package is loaded yet, so the list starts on the page with the notice.
        makeList();
        QCOMPARE(list->findChild<QStackedWidget*>("stackedWidget")->currentIndex(), 1);
        QVERIFY(loadPackage("tilelist_steps"));
        // Loading alone is not relied on to fill the list; this message makes it build the rows
        // and return to the page with the tree.
        send(KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS);
        QCOMPARE(rows(tree()), QStringList({"All", "  A | 1 | 0/2/2", "  B | 1 | 0/0/0", "  C | 1 | 0/∞"}));
        QCOMPARE(list->findChild<QStackedWidget*>("stackedWidget")->currentIndex(), 0);
    }

    // Draws the item list and preview docks with a tile in hand, and the rotation dialog of
    // a freely rotating tile; tools/screenshot-tilelist runs it under a real X server.
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        QVERIFY(loadGame());
        node("secret")->setVisible(false);
        take("path", 2);
        take("well", 3);
        take("cart", 1);
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        auto* listDock = new QDockWidget(QStringLiteral("Item List"), &window);
        auto* tiles = new KNTileSelectionWidget(nullptr, 3);
        listDock->setWidget(tiles);
        window.addDockWidget(Qt::LeftDockWidgetArea, listDock);
        auto* previewDock = new QDockWidget(QStringLiteral("Preview"), &window);
        previewDock->setWidget(new KNPreviewTileWidget);
        window.addDockWidget(Qt::RightDockWidgetArea, previewDock);
        window.resize(760, 620);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The tree is filled by hand here, as this list is not made by makeList. Rows are opened
        // only after that, since a rebuild would replace them.
        tiles->rebuildTree();
        rowNamed(tiles->tree(), "Forest/Cart")->setExpanded(true);
        rowNamed(tiles->tree(), "Walls/Wall")->setExpanded(true);
        // A real click, so that the preview in the other dock receives the selected tile too.
        clickRow(tiles->tree(), rowNamed(tiles->tree(), "Forest/Cart"));
        QTest::qWait(50);
        QVERIFY(window.grab().save(folder + "/tilelist.png"));

        // Free rotation is switched on before the dialog is made, as that is what gives it the
        // slider.
        tile("wall")->setFreeRotation(true);
        KNRotationSelectionDialog dialog(tile("wall"), 4);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(folder + "/rotation.png"));
    }
};

QTEST_MAIN(tst_TileSelection)
#include "tst_tileselection.moc"
