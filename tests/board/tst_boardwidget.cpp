#include "boardfixture.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knboardwidget.h"
#include "knboardwidgetviewport.h"
#include "kndialogrunner.h"
#include "knmessagemanager.h"
#include "knpointer.h"
#include "knrotationselectiondialog.h"
#include "kntilepackagechain.h"
#include "laidouttext.h"
#include "velmoratest.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

using namespace BoardFixture;
using Tile = KNTilePackageTile;

namespace {

KNBoard* board()
{
    return KNRessourceManager::instance()->board();
}

void send(KNMessageManager::_Message code, const QVariant& value = QVariant())
{
    KNMessageManager::instance()->sendMessage(code, nullptr, value);
}

void select(Tile* tile)
{
    send(KNMessageManager::MSG_SELECT_TILE, KNMessageManager::pointerValue(tile));
}

int available(Tile* tile)
{
    return KNRessourceManager::instance()->tileCount()->entry(tile, true)->available();
}

// The placed items under a view point, lowest level first.
QList<KNBoardItem*> itemsAt(const QPoint& point)
{
    return board()->itemsAt(point, KNBoard::FILTER_ITEMS);
}

} // namespace

class TestBoardWidget : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    KNBoardWidget* widget = nullptr;

    KNBoardWidgetViewport* view() const { return widget->findChild<KNBoardWidgetViewport*>(); }
    QString field(const char* name) const { return widget->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    QString timedMessage() const { return widget->findChild<QStatusBar*>(QStringLiteral("messageBar"))->currentMessage(); }
    QScrollArea* scrollArea() const { return widget->findChild<QScrollArea*>(); }

    static QPoint centreOf(int col, int row) { return board()->cell(col, row, true, false)->zoomedRect().center(); }

    // The pointer over a view point with these keys held, as the view reads them.
    void pointAt(const QPoint& viewPoint, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        KNPointer::useStandIn(view()->mapToGlobal(viewPoint), keys);
    }

    void click(const QPoint& viewPoint, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        pointAt(viewPoint, keys);
        QTest::mouseClick(view(), button, keys, viewPoint);
    }

    void moveTo(const QPoint& viewPoint)
    {
        pointAt(viewPoint);
        QTest::mouseMove(view(), viewPoint);
    }

    // What the user sees of the view (its paint event, with the pointer where it is).
    QImage shown() const { return view()->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    // Wide enough for the status bar, whose fields would otherwise widen (and so resize) the
    // page as their texts change.
    void openEditor(const QSize& cells, const QSize& window = QSize(1400, 400))
    {
        widget = new KNBoardWidget;
        widget->resize(window);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        QVERIFY(board()->setSize(cells));
    }

    // A tile of level 1 placed through the board itself, as a loaded project would have it.
    KNBoardItem* placed(Tile* tile, int col, int row)
    {
        const int before = int(itemsAt(centreOf(col, row)).size());
        if (!board()->placeTile(tile, centreOf(col, row), tile->initialAngle()))
            return nullptr;
        const QList<KNBoardItem*> items = itemsAt(centreOf(col, row));
        return items.size() > before ? items.last() : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        resetCurrentProject();
        setSetting(KNSettingsManager::SET_STATUSMESSAGETIME, 60000);
        setSetting(KNSettingsManager::SET_PLACEMENTOPACITY, 1.0f);
        setSetting(KNSettingsManager::SET_DRAWINFORECT, false);
        setSetting(KNSettingsManager::SET_DRAWORIENTATIONARROW, false);
        setSetting(KNSettingsManager::SET_EXTRACTFROMSELECTED, false);
        setSetting(KNSettingsManager::SET_ORIENTATIONNEXT, true);
        setSetting(KNSettingsManager::SET_ORIENTATIONREMOVING, true);
        setSetting(KNSettingsManager::SET_OPTIONINSTEADOFROTATION, true);
        setSetting(KNSettingsManager::SET_ROTATIONGUIDERADIUS, 50);
        setSetting(KNSettingsManager::SET_COLORGRID, QColor(Qt::black).rgba());
        setSetting(KNSettingsManager::SET_GRIDONTOP, false);
    }

    void cleanup()
    {
        KNDialogRunner::setRunner({});
        delete widget;
        widget = nullptr;
        KNPointer::useDesktop();
        board()->clear();
        resetCurrentProject();
        env.reset();
    }

    void tileInHandNamedAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        addNamesLikeMarkupRows();
    }

    // The name of the tile taken in hand is shown in the status bar as its author wrote it,
    // at once: read as rich text, 16 table tags left open took minutes to size.
    void tileInHandNamedAsWritten()
    {
        QFETCH(QString, name);
        Tile* tile = addTile({name});
        openEditor(QSize(4, 4));
        QElapsedTimer timer;
        timer.start();
        select(tile);
        QCoreApplication::processEvents();
        widget->grab();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        const auto* shown = widget->findChild<QLabel*>(QStringLiteral("tileLabel"));
        QCOMPARE(shown->text(), name);
        const LaidOutText laid = laidOut(shown->text(), shown->textFormat());
        QCOMPARE(laid.characters, name);
        QCOMPARE(laid.tableDepth, 0);
    }

    // A click places the tile in hand, in placement mode and also in normal mode; a refused
    // placement keeps the tile in hand and the mode.
    void clickPlacesTheTileInHand_data()
    {
        QTest::addColumn<bool>("normalMode");
        QTest::addColumn<bool>("cellTaken");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("modeShown");
        QTest::newRow("placement mode") << false << false << "Tile placed" << "placement mode";
        QTest::newRow("normal mode, tile still in hand") << true << false << "Tile placed" << "normal mode";
        QTest::newRow("cell taken") << false << true << "Cannot place tile" << "placement mode";
    }

    void clickPlacesTheTileInHand()
    {
        QFETCH(bool, normalMode);
        QFETCH(bool, cellTaken);
        QFETCH(QString, message);
        QFETCH(QString, modeShown);
        Tile* blocker = addTile({QStringLiteral("blocker"), Tile::VALIDATION_BOARD_MAP}, Qt::blue);
        Tile* road = addTile({QStringLiteral("road"), Tile::VALIDATION_BOARD_MAP}, Qt::darkGreen);
        openEditor(QSize(10, 10));
        if (cellTaken)
            QVERIFY(placed(blocker, 2, 2));
        select(road);
        if (normalMode)
            send(KNMessageManager::MSG_TOGGLE_PLACEMENT_MODE);

        click(centreOf(2, 2));
        QCOMPARE(timedMessage(), message);
        const QList<KNBoardItem*> items = itemsAt(centreOf(2, 2));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->tile(), cellTaken ? blocker : road);
        QCOMPARE(field("tileLabel"), QStringLiteral("road"));
        send(KNMessageManager::MSG_BOARD_REPAINT);
        QCOMPARE(field("modeLabel"), modeShown);
        // The placed tile is in the board picture, also where the hand is not.
        moveTo(centreOf(7, 7));
        QCOMPARE(shown().pixelColor(centreOf(2, 2)), cellTaken ? QColor(Qt::blue) : QColor(Qt::darkGreen));
    }

    // Ctrl grabs the topmost item of visible, unlocked levels (extracting it through the
    // current chain only with Shift or SET_EXTRACTFROMSELECTED); Shift alone copies it.
    void grabAndCopy_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<bool>("extractSetting");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("extracted");
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << false << "Tile grabbed" << true << false;
        QTest::newRow("ctrl, extracting set") << int(Qt::ControlModifier) << true << "Tile grabbed" << true << true;
        QTest::newRow("ctrl+shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << false << "Tile grabbed" << true << true;
        QTest::newRow("shift") << int(Qt::ShiftModifier) << false << "Tile copied" << false << false;
    }

    void grabAndCopy()
    {
        QFETCH(int, keys);
        QFETCH(bool, extractSetting);
        QFETCH(QString, message);
        QFETCH(bool, taken);
        QFETCH(bool, extracted);
        setSetting(KNSettingsManager::SET_EXTRACTFROMSELECTED, extractSetting);
        Tile* ground = addTile({QStringLiteral("ground"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 1}, Qt::gray);
        Tile* door = addTile({QStringLiteral("door"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 2, 2}, Qt::red);
        Tile* wall = addTile({QStringLiteral("wall"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 2, 5}, Qt::blue);
        Tile* arch = addTile({QStringLiteral("arch"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 2, 5}, Qt::cyan);
        KNTilePackageChain* toWall = addChain(door, wall, 1);
        KNTilePackageChain* toArch = addChain(door, arch, 1);
        openEditor(QSize(10, 10));
        QVERIFY(placed(ground, 3, 3));
        // The first door books the wall chain, the second the arch chain; the next placement
        // would use the arch chain.
        KNBoardItem* first = placed(door, 3, 3);
        QVERIFY(first);
        QVERIFY(placed(door, 5, 5));
        KNRessourceManager::instance()->tileCount()->entry(door, true)->setCurrentChain(toArch);
        KNTilePackageCount* counts = KNRessourceManager::instance()->tileCount();
        QCOMPARE(counts->chainAvailable(toWall), 0);
        QCOMPARE(counts->chainAvailable(toArch), 0);

        click(centreOf(3, 3), Qt::LeftButton, Qt::KeyboardModifiers(keys));
        QCOMPARE(timedMessage(), message);
        QCOMPARE(field("tileLabel"), QStringLiteral("door"));
        QList<KNBoardItem*> left = itemsAt(centreOf(3, 3));
        QCOMPARE(left.size(), taken ? 1 : 2);
        QCOMPARE(left.first()->tile(), ground);
        if (taken) {
            QCOMPARE(counts->chainAvailable(toWall), extracted ? 0 : 1);
            QCOMPARE(counts->chainAvailable(toArch), extracted ? 1 : 0);
        }
        // The taken door follows the pointer: with the keys released it places.
        click(centreOf(7, 7));
        QCOMPARE(itemsAt(centreOf(7, 7)).size(), taken ? 1 : 0);
    }

    void lockedAndHiddenLevelsAreNotHit_data()
    {
        QTest::addColumn<int>("setting");
        QTest::newRow("level 2 locked") << int(KNSettingsManager::SET_LEVELLOCKED);
        QTest::newRow("level 2 hidden") << int(KNSettingsManager::SET_LEVELVISIBLE);
    }

    void lockedAndHiddenLevelsAreNotHit()
    {
        QFETCH(int, setting);
        Tile* ground = addTile({QStringLiteral("ground"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 1}, Qt::gray);
        Tile* door = addTile({QStringLiteral("door"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 2}, Qt::red);
        openEditor(QSize(10, 10));
        QVERIFY(placed(ground, 3, 3));
        QVERIFY(placed(door, 3, 3));
        setSetting(setting + 2, setting == KNSettingsManager::SET_LEVELLOCKED);

        click(centreOf(3, 3), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(field("tileLabel"), QStringLiteral("ground"));
        const QList<KNBoardItem*> left = itemsAt(centreOf(3, 3));
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first()->tile(), door);

        // With the level-1 tile gone too, nothing is under the pointer: nothing happens.
        click(centreOf(3, 3), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(itemsAt(centreOf(3, 3)).size(), 1);
        QCOMPARE(field("tileLabel"), QStringLiteral("ground"));
    }

    void rightClickTurnsAGridTile()
    {
        Tile* road = addTile({QStringLiteral("road")});
        openEditor(QSize(10, 10));
        select(road);
        QVERIFY(field("tileInfoLabel").startsWith(QStringLiteral("0%1").arg(QChar(0x00B0))));
        for (int degrees : {90, 180, 270, 0}) {
            click(centreOf(4, 4), Qt::RightButton);
            QVERIFY2(field("tileInfoLabel").startsWith(QStringLiteral("%1%2  ").arg(degrees).arg(QChar(0x00B0))),
                     qPrintable(field("tileInfoLabel")));
        }
        QVERIFY(itemsAt(centreOf(4, 4)).isEmpty());
    }

    // A tile with one angle takes its next option instead; when that is the tile itself
    // nothing changes.
    void rightClickTakesTheNextOption()
    {
        Tile* plain = addTile({QStringLiteral("plain")});
        Tile* lonely = addTile({QStringLiteral("lonely")});
        Tile* red = addTile({QStringLiteral("red")}, Qt::red);
        for (Tile* tile : {plain, lonely, red})
            tile->setAvailableAngles({Tile::ANGLE_0});
        red->setOriginalTile(plain);
        plain->addOption(red);
        openEditor(QSize(10, 10));

        select(lonely);
        click(centreOf(4, 4), Qt::RightButton);
        QCOMPARE(field("tileLabel"), QStringLiteral("lonely"));

        select(plain);
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            click(centreOf(4, 4), Qt::RightButton);
            seen << field("tileLabel");
        }
        QCOMPARE(seen, QStringList({"red", "plain", "red"}));
        QVERIFY(itemsAt(centreOf(4, 4)).isEmpty());
    }

    // The pointer goes on the guide circle straight above the centre; the angle follows the
    // pointer around the centre; a left click ends the rotation without placing.
    void rotationFollowsThePointer_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<int>("degrees");
        QTest::newRow("right") << QPoint(50, 0) << 90;
        QTest::newRow("below") << QPoint(0, 50) << 180;
        QTest::newRow("left") << QPoint(-50, 0) << 270;
    }

    void rotationFollowsThePointer()
    {
        QFETCH(QPoint, offset);
        QFETCH(int, degrees);
        Tile* bridge = addTile({QStringLiteral("bridge"), Tile::VALIDATION_NONE, QSize(2, 1), {}, 1, -1, false, true});
        openEditor(QSize(10, 10));
        select(bridge);
        const QPoint centre = centreOf(4, 4);
        click(centre, Qt::RightButton);
        QCOMPARE(KNPointer::pos(), view()->mapToGlobal(centre) + QPoint(0, -50));

        moveTo(centre + offset);
        QCOMPARE(field("modeLabel"), QStringLiteral("rotation mode"));
        // The status follows the pointer one paint behind the picture.
        shown();
        shown();
        QVERIFY2(field("tileInfoLabel").startsWith(QStringLiteral("%1%2  FRE").arg(degrees).arg(QChar(0x00B0))),
                 qPrintable(field("tileInfoLabel")));

        click(centre + offset);
        QCOMPARE(KNPointer::pos(), view()->mapToGlobal(centre));
        QVERIFY(itemsAt(centre).isEmpty());
        click(centre);
        const QList<KNBoardItem*> items = itemsAt(centre);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->freeAngle(), degrees);
    }

    void leavingTheViewEndsTheRotation()
    {
        Tile* bridge = addTile({QStringLiteral("bridge"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 1, -1, false, true});
        openEditor(QSize(10, 10));
        select(bridge);
        click(centreOf(4, 4), Qt::RightButton);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view(), &leave);
        QCOMPARE(field("cursorLabel"), QStringLiteral("OUT  "));
        {
            // In French it says what a pointer off the board says.
            QTranslator french;
            QVERIFY(french.load(QStringLiteral(VELMORA_BUILD_DIR "/data/translations/French_fr.qm")));
            QVERIFY(QCoreApplication::installTranslator(&french));
            QApplication::sendEvent(view(), &leave);
            QCoreApplication::removeTranslator(&french);
            QCOMPARE(field("cursorLabel"), QStringLiteral("Hors plateau  "));
        }
        send(KNMessageManager::MSG_BOARD_REPAINT);
        QCOMPARE(field("modeLabel"), QStringLiteral("placement mode"));
        click(centreOf(6, 6));
        QCOMPARE(itemsAt(centreOf(6, 6)).size(), 1);
    }

    void tileFieldShowsAngleSnappingAndStock_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        const QString degree = QString(QChar(0x00B0));
        QTest::newRow("hexagonal, 60, 3 left") << kHex << int(Tile::ANGLE_60) << true << 3 << "60" + degree + "  SNP  3";
        QTest::newRow("square, unlimited") << kSquare << int(Tile::ANGLE_90) << true << -1 << "90" + degree + "  SNP  " + QChar(0x221E);
        QTest::newRow("free, none left") << kSquare << int(Tile::ANGLE_0) << false << 0 << "0" + degree + "  FRE  0";
    }

    void tileFieldShowsAngleSnappingAndStock()
    {
        QFETCH(int, grid);
        QFETCH(int, orientation);
        QFETCH(bool, snap);
        QFETCH(int, count);
        QFETCH(QString, shown);
        setCurrentGrid(grid, grid == kHex ? QSize(26, 30) : QSize(20, 20));
        Tile* tile = addTile({QStringLiteral("pillar"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 1, count, snap});
        tile->setDefaultOrientation(orientation);
        openEditor(QSize(6, 6));
        select(tile);
        QCOMPARE(field("tileInfoLabel"), shown);
        QCOMPARE(field("tileLabel"), QStringLiteral("pillar"));
    }

    // The text database hears every selection first and empties the hand (it may be about
    // to delete a text tile held there), so the previous tile does not stay in hand.
    void unusableTileEndsPlacement()
    {
        Tile* road = addTile({QStringLiteral("road")});
        Tile* broken = addTile({QStringLiteral("broken")});
        broken->setUsable(false);
        openEditor(QSize(10, 10));
        select(road);
        select(broken);
        send(KNMessageManager::MSG_BOARD_REPAINT);
        QCOMPARE(field("modeLabel"), QStringLiteral("normal mode"));
        click(centreOf(3, 3));
        QVERIFY(itemsAt(centreOf(3, 3)).isEmpty());
    }

    // The package of the tile in hand can go before the bus says so (a package load frees it
    // first): the view painted, or told of another change, in between draws and names no tile.
    void handWhosePackageWentBeforeTheClearing()
    {
        Tile* road = addTile({QStringLiteral("road"), Tile::VALIDATION_NONE}, Qt::darkGreen);
        openEditor(QSize(10, 10));
        select(road);
        moveTo(centreOf(3, 3));
        QCOMPARE(shown().pixelColor(centreOf(3, 3)), QColor(Qt::darkGreen));
        QCOMPARE(field("tileLabel"), QStringLiteral("road"));
        KNRessourceManager::instance()->resetPackage();
        QVERIFY(shown().pixelColor(centreOf(3, 3)) != QColor(Qt::darkGreen));
        send(KNMessageManager::MSG_BOARD_REPAINT);
        QCOMPARE(field("tileLabel"), QString());
    }

    // The steps walk through the tiles linked by chains and back; the angle stays with
    // SET_ORIENTATIONNEXT and goes back to the new tile's initial angle without it.
    void nextLinkedTile_data()
    {
        QTest::addColumn<bool>("keepAngle");
        QTest::addColumn<QString>("angleShown");
        QTest::newRow("angle kept") << true << QStringLiteral("90");
        QTest::newRow("angle reset") << false << QStringLiteral("0");
    }

    void nextLinkedTile()
    {
        QFETCH(bool, keepAngle);
        QFETCH(QString, angleShown);
        setSetting(KNSettingsManager::SET_ORIENTATIONNEXT, keepAngle);
        Tile* tower = addTile({QStringLiteral("tower"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 1, 3});
        Tile* left = addTile({QStringLiteral("left"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 1, 3});
        Tile* right = addTile({QStringLiteral("right"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 1, 3});
        addChain(tower, left, 1);
        addChain(tower, right, 1);
        QList<QVariant> shownInList;
        QMetaObject::Connection listener = connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                                                   [&](KNMessageManager::_Message code, const QVariant& value) {
                                                       if (code == KNMessageManager::MSG_SHOW_TILE_IN_LIST)
                                                           shownInList << value;
                                                   });
        openEditor(QSize(10, 10));
        select(tower);
        click(centreOf(4, 4), Qt::RightButton);
        QStringList names;
        for (int i = 0; i < 4; ++i) {
            send(KNMessageManager::MSG_NEXT_LINKED_TILE);
            names << field("tileLabel");
            QVERIFY2(field("tileInfoLabel").startsWith(angleShown + QChar(0x00B0)), qPrintable(field("tileInfoLabel")));
        }
        disconnect(listener);
        QCOMPARE(names, QStringList({"left", "right", "tower", "left"}));
        QCOMPARE(shownInList.size(), 4);
        QCOMPARE(KNMessageManager::pointerFromValue(shownInList.first()), left);

        // A tile without chains stays in hand.
        select(addTile({QStringLiteral("single")}));
        send(KNMessageManager::MSG_NEXT_LINKED_TILE);
        QCOMPARE(field("tileLabel"), QStringLiteral("single"));
    }

    // The R key's dialog with the slider at 45 degrees: the tile in hand shows and is placed at 45.
    void rotationDialogAngleIsKept()
    {
        Tile* bridge = addTile({QStringLiteral("bridge"), Tile::VALIDATION_NONE, QSize(2, 1), {}, 1, -1, false, true});
        openEditor(QSize(10, 10));
        select(bridge);
        QPoint dialogAt;
        KNDialogRunner::setRunner([&dialogAt](QDialog* dialog) {
            dialogAt = dialog->pos();
            dialog->findChild<QSlider*>()->setValue(45);
            QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("customButton")), Qt::LeftButton);
            return dialog->result();
        });
        const QPoint centre = centreOf(4, 4);
        pointAt(centre);
        send(KNMessageManager::MSG_ROTATE_TILE);
        QCOMPARE(dialogAt, view()->mapToGlobal(centre));
        QCOMPARE(KNPointer::pos(), view()->mapToGlobal(centre));
        QCOMPARE(field("tileInfoLabel"), QStringLiteral("45%1  FRE  %2").arg(QChar(0x00B0)).arg(QChar(0x221E)));
        shown();
        click(centre);
        const QList<KNBoardItem*> items = itemsAt(centre);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->angleFlag(), int(Tile::ANGLE_CUSTOM));
        QCOMPARE(items.first()->freeAngle(), 45);
    }

    // A free tile in hand is drawn centred on the pointer at the editor zoom.
    void previewIsCentredAtTheEditorZoom()
    {
        Tile* coin = addTile({QStringLiteral("coin"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 1, -1, false, true}, Qt::darkRed);
        openEditor(QSize(10, 10), QSize(1400, 600));
        send(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, 2.0f);
        QCOMPARE(view()->size(), QSize(400, 400));
        select(coin);
        moveTo(QPoint(100, 100));
        const QImage picture = shown();
        // 20 board pixels at zoom 2: 40 view pixels around (100, 100).
        for (const QPoint& inside : {QPoint(81, 100), QPoint(118, 100), QPoint(100, 81), QPoint(100, 118)})
            QCOMPARE(picture.pixelColor(inside), QColor(Qt::darkRed));
        for (const QPoint& outside : {QPoint(77, 100), QPoint(123, 100), QPoint(100, 77), QPoint(100, 123)})
            QVERIFY(picture.pixelColor(outside) != QColor(Qt::darkRed));
        click(QPoint(100, 100));
        const QList<KNBoardItem*> items = itemsAt(QPoint(100, 100));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->position(), QPoint(50, 50));
    }

    // The frame of a board_map tile is invalid exactly where a click would be refused.
    void placementFrameMatchesThePlacement_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("overdrawn");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("valid");
        QTest::newRow("in stock") << 1 << false << false << true;
        QTest::newRow("no stock left") << 0 << false << false << false;
        QTest::newRow("more placed than in stock") << 1 << true << false << false;
        QTest::newRow("level locked") << -1 << false << true << false;
        QTest::newRow("unlimited") << -1 << false << false << true;
    }

    void placementFrameMatchesThePlacement()
    {
        QFETCH(int, count);
        QFETCH(bool, overdrawn);
        QFETCH(bool, locked);
        QFETCH(bool, valid);
        const QColor validColour(0, 200, 0);
        const QColor invalidColour(220, 0, 0);
        setSetting(KNSettingsManager::SET_DRAWINFORECT, true);
        setSetting(KNSettingsManager::SET_PLACEMENTVALIDCOLOR, validColour.rgba());
        setSetting(KNSettingsManager::SET_PLACEMENTINVALIDCOLOR, invalidColour.rgba());
        Tile* room = addTile({QStringLiteral("room"), Tile::VALIDATION_BOARD_MAP, QSize(1, 1), {}, 1, count}, Qt::gray);
        openEditor(QSize(10, 10));
        if (overdrawn) {
            // A stock lowered below what the board holds already.
            QVERIFY(placed(room, 1, 1));
            room->setCount(0);
            QCOMPARE(available(room), -1);
        }
        setSetting(KNSettingsManager::levelLockedId(1), locked);
        select(room);
        const QRect cell = board()->cell(4, 4, true, false)->zoomedRect();
        moveTo(cell.center());
        QCOMPARE(shown().pixelColor(cell.left(), cell.center().y()), valid ? validColour : invalidColour);
        click(cell.center());
        QCOMPARE(itemsAt(cell.center()).size(), valid ? 1 : 0);
    }

    // A click in investigation mode opens the Inspector beside the cell over the items of
    // visible, unlocked levels, which the view covers in the investigation colour meanwhile.
    void investigationOpensTheInspector()
    {
        setSetting(KNSettingsManager::SET_WHATTHISCOLOR, QColor(Qt::yellow).rgba());
        setSetting(KNSettingsManager::SET_WHATTHISOPACITY, 1.0f);
        setSetting(KNSettingsManager::SET_WHATTHISRETURNNORMAL, true);
        Tile* road = addTile({QStringLiteral("road")}, Qt::darkGreen);
        openEditor(QSize(10, 10));
        QVERIFY(placed(road, 3, 3));
        send(KNMessageManager::MSG_TOGGLE_INSPECTOR);
        QCOMPARE(field("modeLabel"), QStringLiteral("investigation mode"));
        QCOMPARE(view()->cursor().shape(), Qt::WhatsThisCursor);

        QStringList titles;
        QColor covered;
        QPoint dialogAt;
        KNDialogRunner::setRunner([&](QDialog* dialog) {
            titles << dialog->windowTitle();
            dialogAt = dialog->pos();
            covered = shown().pixelColor(centreOf(3, 3));
            return int(QDialog::Rejected);
        });
        click(centreOf(5, 5));
        QVERIFY(titles.isEmpty());
        click(centreOf(3, 3));
        QCOMPARE(titles, QStringList({"Inspector"}));
        QCOMPARE(covered, QColor(Qt::yellow));
        const QRect cell = board()->cell(3, 3, true, false)->zoomedRect();
        QCOMPARE(dialogAt, view()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 5)));
        QCOMPARE(shown().pixelColor(centreOf(3, 3)), QColor(Qt::darkGreen));
        send(KNMessageManager::MSG_BOARD_REPAINT);
        QCOMPARE(field("modeLabel"), QStringLiteral("normal mode"));
    }

    // The board picture is rebuilt on the board's messages, not on a mouse move.
    void boardPictureWaitsForTheBoardMessage()
    {
        openEditor(QSize(10, 10));
        const QPoint onGridLine = board()->cell(1, 1, true, false)->zoomedRect().topLeft() + QPoint(0, 10);
        QCOMPARE(shown().pixelColor(onGridLine), QColor(Qt::black));
        setSetting(KNSettingsManager::SET_COLORGRID, QColor(Qt::magenta).rgba());
        moveTo(centreOf(2, 2));
        QCOMPARE(shown().pixelColor(onGridLine), QColor(Qt::black));
        send(KNMessageManager::MSG_BOARD_CHANGED);
        QCOMPARE(shown().pixelColor(onGridLine), QColor(Qt::magenta));
    }

    // The view shows the board as a fresh paint shows it after every kind of change. A
    // placement or a grab paints the item's area again and nothing else; zoom, level and
    // settings changes rebuild the picture, and no scaled tile picture outlives its zoom.
    void viewPictureFollowsEveryChange()
    {
        setSetting(KNSettingsManager::SET_TILEPICTURESCALE, 2.0f);
        setSetting(KNSettingsManager::SET_SHADOWSVISIBLE, true);
        const auto gradient = [](const QSize& size, const QColor& colour) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            QLinearGradient fill(0, 0, size.width(), size.height());
            fill.setColorAt(0, colour.lighter(150));
            fill.setColorAt(1, colour.darker(150));
            painter.setBrush(fill);
            painter.setPen(QPen(Qt::black, 3));
            painter.drawEllipse(image.rect().adjusted(3, 3, -3, -3));
            return image;
        };
        const QImage groundPicture = gradient(QSize(40, 40), QColor(90, 160, 70));
        const QImage wallPicture = gradient(QSize(80, 40), QColor(190, 80, 50));
        Tile* ground = addTile({QStringLiteral("ground"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 1}, Qt::gray, &groundPicture);
        Tile* wall = addTile({QStringLiteral("wall"), Tile::VALIDATION_NONE, QSize(2, 1), {}, 2}, Qt::red, &wallPicture);
        wall->setShadow(1);
        wall->setShadowSize(5);
        openEditor(QSize(12, 6));
        for (int col = 0; col < 12; col += 2) {
            for (int row = col % 4 / 2; row < 6; row += 2)
                QVERIFY(placed(ground, col, row));
        }
        QVERIFY(placed(wall, 2, 2));
        send(KNMessageManager::MSG_BOARD_CHANGED);

        const auto fresh = [] {
            const QRect area(QPoint(0, 0), board()->pixelSize());
            // Painted as the view paints: into its premultiplied picture, whose blends of
            // translucent tile pixels can differ from an unpremultiplied one by a unit or two.
            QImage picture = KNBoardWidgetViewport::blankBoardImage(area.size());
            {
                QPainter painter(&picture);
                board()->paint(area, &painter, nullptr);
            }
            return picture.convertToFormat(QImage::Format_ARGB32);
        };
        // Without a tile in hand the view shows its board picture alone.
        const auto seen = [this] {
            send(KNMessageManager::MSG_CLEAR_CURRENT_TILE);
            return shown();
        };
        QCOMPARE(seen(), fresh());
        // Its picture is premultiplied, the format scaled tile pictures are kept in.
        QCOMPARE(view()->boardPicture().format(), QImage::Format_ARGB32_Premultiplied);
        const QImage painted = fresh();
        QCOMPARE(view()->boardPicture().copy(painted.rect()).convertToFormat(QImage::Format_ARGB32), painted);

        // A grid colour changed without the board message shows only where a placement
        // painted again: the placed wall's area, its shadow over the wall beside it included.
        const QPoint farGridLine = board()->cell(10, 5, true, false)->zoomedRect().topLeft() + QPoint(0, 10);
        setSetting(KNSettingsManager::SET_COLORGRID, QColor(Qt::magenta).rgba());
        select(wall);
        click(centreOf(3, 3));
        QCOMPARE(timedMessage(), QStringLiteral("Tile placed"));
        QVERIFY(!itemsAt(centreOf(3, 3)).isEmpty());
        KNBoardItem* placedWall = itemsAt(centreOf(3, 3)).last();
        QCOMPARE(placedWall->tile(), wall);
        const QRect touched = placedWall->paintedRect();
        QImage shownNow = seen();
        QCOMPARE(shownNow.copy(touched), fresh().copy(touched));
        QCOMPARE(shownNow.pixelColor(farGridLine), QColor(Qt::black));
        send(KNMessageManager::MSG_BOARD_CHANGED);
        QCOMPARE(seen(), fresh());

        // A grab paints the grabbed item's area again.
        click(centreOf(2, 2), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(timedMessage(), QStringLiteral("Tile grabbed"));
        QCOMPARE(seen(), fresh());

        // A refused placement paints again what its ghost covered and nothing else.
        setSetting(KNSettingsManager::SET_COLORGRID, QColor(Qt::green).rgba());
        setSetting(KNSettingsManager::levelLockedId(2), true);
        const QColor farBefore = seen().pixelColor(farGridLine);
        select(wall);
        click(centreOf(7, 1));
        QCOMPARE(timedMessage(), QStringLiteral("Cannot place tile"));
        const QRect ghost = board()->cell(7, 1, true, false)->zoomedRect() | board()->cell(8, 1, true, false)->zoomedRect();
        shownNow = seen();
        QCOMPARE(shownNow.copy(ghost), fresh().copy(ghost));
        QCOMPARE(shownNow.pixelColor(board()->cell(8, 1, true, false)->zoomedRect().topLeft() + QPoint(0, 10)), QColor(Qt::green));
        QCOMPARE(shownNow.pixelColor(farGridLine), farBefore);
        setSetting(KNSettingsManager::levelLockedId(2), false);
        send(KNMessageManager::MSG_BOARD_CHANGED);
        QCOMPARE(seen(), fresh());

        // A level switch, as the levels toolbar makes it.
        setSetting(KNSettingsManager::levelVisibleId(1), false);
        send(KNMessageManager::MSG_BOARD_CHANGED);
        QCOMPARE(seen(), fresh());
        setSetting(KNSettingsManager::levelVisibleId(1), true);
        send(KNMessageManager::MSG_BOARD_CHANGED);
        QCOMPARE(seen(), fresh());

        // A zoom change, and a placement at a zoom whose scaled pictures are no halving.
        send(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, 1.5f);
        QCOMPARE(seen(), fresh());
        select(wall);
        click(centreOf(7, 1));
        QCOMPARE(seen(), fresh());
        send(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, 1.0f);
        QCOMPARE(seen(), fresh());

        // Settings the board painting reads.
        setSetting(KNSettingsManager::SET_SHADOWSVISIBLE, false);
        setSetting(KNSettingsManager::SET_COLORGRID, QColor(Qt::cyan).rgba());
        send(KNMessageManager::MSG_BOARD_CHANGED);
        QCOMPARE(seen(), fresh());
    }

    void restoringTheScrollPosition()
    {
        openEditor(QSize(90, 40), QSize(1400, 300));
        QScrollBar* horizontal = scrollArea()->horizontalScrollBar();
        QScrollBar* vertical = scrollArea()->verticalScrollBar();
        QVERIFY(horizontal->maximum() > 0);

        setSetting(KNSettingsManager::SET_SCROLLPOSITION, QPoint(5000, 30));
        send(KNMessageManager::MSG_RESTORE_BOARD_SCROLL);
        QCOMPARE(horizontal->value(), horizontal->maximum());
        QCOMPARE(vertical->value(), 30);
        QCOMPARE(setting(KNSettingsManager::SET_SCROLLPOSITION).toPoint(), QPoint(horizontal->maximum(), 30));

        // The position shown already: the stale picture stays, so nothing was rebuilt.
        const QRect cell = board()->cell(30, 5, true, false)->zoomedRect();
        const QPoint onGridLine = cell.topLeft() + QPoint(0, 10);
        QCOMPARE(shown().pixelColor(onGridLine), QColor(Qt::black));
        setSetting(KNSettingsManager::SET_COLORGRID, QColor(Qt::magenta).rgba());
        send(KNMessageManager::MSG_RESTORE_BOARD_SCROLL);
        QCOMPARE(shown().pixelColor(onGridLine), QColor(Qt::black));
        QCOMPARE(setting(KNSettingsManager::SET_SCROLLPOSITION).toPoint(), QPoint(horizontal->maximum(), 30));
        // Scrolling rebuilds it.
        vertical->setValue(40);
        QCOMPARE(shown().pixelColor(onGridLine), QColor(Qt::magenta));
        QCOMPARE(setting(KNSettingsManager::SET_SCROLLPOSITION).toPoint(), QPoint(horizontal->maximum(), 40));
    }

    // Draws the editor page over a square and a hexagonal board with tiles, shadows and a
    // tile in hand; tools/screenshot-board runs it under a real X server.
    void screenshot_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<QString>("file");
        QTest::newRow("square") << kSquare << QSize(40, 40) << "board-square.png";
        QTest::newRow("hexagonal") << kHex << QSize(34, 40) << "board-hexagonal.png";
    }

    void screenshot()
    {
        QFETCH(int, grid);
        QFETCH(QSize, cell);
        QFETCH(QString, file);
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        setCurrentGrid(grid, cell);
        setSetting(KNSettingsManager::SET_COLORGRID, QColor(170, 170, 170).rgba());
        setSetting(KNSettingsManager::SET_PLACEMENTOPACITY, 0.6f);
        setSetting(KNSettingsManager::SET_DRAWINFORECT, true);
        setSetting(KNSettingsManager::SET_SHADOWSVISIBLE, true);
        const auto picture = [&cell](const QSize& cells, const QColor& colour, bool ring) {
            QImage image(cell.width() * cells.width(), cell.height() * cells.height(), QImage::Format_ARGB32);
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, image.width(), image.height());
            gradient.setColorAt(0, colour.lighter(140));
            gradient.setColorAt(1, colour.darker(130));
            painter.fillRect(image.rect(), gradient);
            if (ring) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(Qt::white, 3));
                painter.drawEllipse(image.rect().adjusted(6, 6, -6, -6));
            }
            return image;
        };
        const QImage grass = picture(QSize(1, 1), QColor(90, 160, 70), false);
        const QImage water = picture(QSize(1, 1), QColor(60, 110, 200), false);
        const QImage house = picture(QSize(2, 1), QColor(190, 80, 50), true);
        const QImage tower = picture(QSize(1, 1), QColor(120, 120, 130), true);
        Tile* grassTile = addTile({QStringLiteral("grass"), Tile::VALIDATION_NONE}, Qt::green, &grass);
        Tile* waterTile = addTile({QStringLiteral("water"), Tile::VALIDATION_NONE}, Qt::blue, &water);
        Tile* houseTile = addTile({QStringLiteral("house"), Tile::VALIDATION_BOARD_MAP, QSize(2, 1), {}, 2, 4}, Qt::red, &house);
        Tile* towerTile = addTile({QStringLiteral("tower"), Tile::VALIDATION_BOARD_MAP, QSize(1, 1), {}, 2, 3}, Qt::gray, &tower);
        for (Tile* tile : {houseTile, towerTile})
            tile->setShadow(1);
        openEditor(QSize(14, 9), QSize(1400, 560));
        for (int row = 0; row < 9; ++row) {
            for (int col = 0; col < 14; ++col)
                placed((col + row) % 5 == 0 ? waterTile : grassTile, col, row);
        }
        placed(houseTile, 2, 2);
        placed(towerTile, 6, 3);
        placed(houseTile, 9, 5);
        send(KNMessageManager::MSG_BOARD_CHANGED);
        select(towerTile);
        moveTo(centreOf(4, 6));
        QTest::qWait(50);
        QVERIFY(widget->grab().save(folder + "/" + file));
    }
};

QTEST_MAIN(TestBoardWidget)
#include "tst_boardwidget.moc"
