/*
 * Checks the object that owns the current board, tile package, save state and text item database,
 * and the order in which it announces their replacement on the message bus. init() and cleanup()
 * wrap each test in its own environment. A test that cares about messages calls listen() after its
 * preparations and before the action under test, so heard holds that action's messages alone. The
 * manager, the settings and the bus are reached through instance(), so several tests call
 * resetProject() first instead of relying on the state they find.
 */
#include "knboard.h"
#include "knlogger.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knsettingsmanager.h"
#include "kntextitemdatabase.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "kntilepackagecount.h"
#include "kntilepackagetile.h"
#include "velmoratest.h"

#include <QtTest>

namespace {

// What a bus listener saw of one message, and the objects the manager held at that time.
struct Heard
{
    KNMessageManager::_Message id;
    QObject* sender;
    QString board;
    QString package;
};

} // namespace

class TestRessourceManager : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Messages in order of arrival since the last listen(). Messages sent from within another
    // message's delivery are in here too.
    QList<Heard> heard;
    // Kept so that cleanup() can cut the listener off before the environment goes away.
    QMetaObject::Connection spy;

    void listen()
    {
        heard.clear();
        // The lambda runs inside the send and asks the manager for its board and package at that
        // moment. That is what lets a test tell which messages went out before the objects were
        // exchanged and which after. Being connected this late, it also runs after slots that were
        // connected to the signal earlier.
        spy = connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                      [this](KNMessageManager::_Message id, const QVariant&) {
                          KNRessourceManager* manager = KNRessourceManager::instance();
                          heard << Heard{id, KNMessageManager::instance()->sender(), manager->board()->objectName(),
                                         manager->tilePackage()->objectName()};
                      });
    }

    // Reduces heard to plain numbers, so that a whole sequence can be compared with one QCOMPARE.
    QList<int> heardIds() const
    {
        QList<int> ids;
        for (const Heard& message : heard)
            ids << message.id;
        return ids;
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
    }

    void cleanup()
    {
        // Must come before the environment is reset, so that no message sent during the teardown
        // reaches the lambda. In a test that never called listen(), spy is either empty or already
        // cut, and disconnect() then merely returns false.
        disconnect(spy);
        env.reset();
    }

    void everyOwnedObjectExists()
    {
        KNRessourceManager* manager = KNRessourceManager::instance();
        QCOMPARE(KNRessourceManager::instance(), manager);
        QVERIFY(manager->board());
        QVERIFY(manager->tilePackage());
        QVERIFY(manager->saveState());
        QVERIFY(manager->tileCount());
        QVERIFY(manager->textItemDatabase());
        QVERIFY(manager->logger());
        QVERIFY(!manager->mainWindow());
        QVERIFY(!manager->tilePackage()->config()->isPlaceholder());
    }

    void resetProjectSendsItsMessagesAroundTheNewObjects()
    {
        KNRessourceManager* manager = KNRessourceManager::instance();
        KNSettingsManager* settings = KNSettingsManager::instance();
        // Both settings are moved away from what a new project should have, so that the checks at
        // the end prove a reset and not just an untouched default.
        settings->setAllLevelsLocked(true);
        settings->setValue(KNSettingsManager::levelVisibleId(KNBoard::LEVEL_REPORTING_TOOLS), false);
        // The allocator may hand out the old addresses again: names tell the objects apart.
        manager->board()->setObjectName(QStringLiteral("old board"));
        manager->tilePackage()->setObjectName(QStringLiteral("old package"));

        listen();
        QVERIFY(manager->resetProject());

        QCOMPARE(heardIds(), (QList<int>{KNMessageManager::MSG_CLEAR_CURRENT_TILE, KNMessageManager::MSG_LEVEL_LOCKS_CHANGED,
                                         KNMessageManager::MSG_LEVEL_VISIBILITY_CHANGED, KNMessageManager::MSG_BOARD_RESIZED,
                                         KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS,
                                         KNMessageManager::MSG_BOARD_ITEMS_CHANGED}));
        for (int i = 0; i < heard.size(); ++i) {
            QCOMPARE(heard.at(i).sender, manager);
            // The first three still see the old objects, the last three the new ones.
            QCOMPARE(heard.at(i).board, i < 3 ? QStringLiteral("old board") : QString());
            QCOMPARE(heard.at(i).package, i < 3 ? QStringLiteral("old package") : QString());
        }
        // The new board has no cells until somebody gives it a size.
        QVERIFY(manager->board()->size().isEmpty());

        // A new project unlocks all eleven levels, whereas a fresh KNSettingsManager starts with
        // the first ten locked.
        QCOMPARE(settings->levelLocks(), QList<bool>(11, false));
        // The thirteen visibility ids, level 0 at 450 up to level 12 at 462. The level hidden
        // above has to be among those switched on again.
        for (int id = 450; id <= 462; ++id)
            QVERIFY2(settings->value(id).toBool(), qPrintable(QString::number(id)));
        QVERIFY(!manager->saveState()->isModified());
    }

    void resetPackageMakesAPlaceholderAndSendsNothing()
    {
        KNRessourceManager* manager = KNRessourceManager::instance();
        manager->resetProject();
        QVERIFY(!manager->tilePackage()->config()->isPlaceholder());
        // Remembered to show that resetPackage() swaps the package and leaves the board object in
        // place.
        KNBoard* board = manager->board();

        listen();
        manager->resetPackage();
        QVERIFY(heard.isEmpty());
        QVERIFY(manager->tilePackage()->config()->isPlaceholder());
        QVERIFY(manager->tilePackage()->config()->editorTools());
        QCOMPARE(manager->board(), board);

        // A new document brings a package with its own flags again.
        manager->resetProject();
        QVERIFY(!manager->tilePackage()->config()->isPlaceholder());
    }

    void boardTakesItsGridFromTheCurrentPackage()
    {
        KNRessourceManager* manager = KNRessourceManager::instance();
        manager->resetProject();
        // The board is never told the cell size: it has to ask the manager's current package. With
        // cells of 40 x 30, a 3 x 2 board measures 3 * 40 = 120 by 2 * 30 = 60 pixels, and cell
        // (2, 1) starts at 2 * 40 = 80, 1 * 30 = 30.
        manager->tilePackage()->setGridElementSize(QSize(40, 30));
        QVERIFY(manager->board()->setSize(QSize(3, 2)));
        QCOMPARE(manager->board()->unzoomedPixelSize(), QSize(120, 60));
        QCOMPARE(manager->board()->cellRect(2, 1), QRect(80, 30, 40, 30));
    }

    void textItemDatabaseHearsTheBusFirst()
    {
        KNRessourceManager* manager = KNRessourceManager::instance();
        manager->resetProject();
        KNTilePackageTile tile(manager->tilePackage());

        listen();
        // The database's slot was connected before the lambda of listen(), so it runs first and
        // sends its two messages while MSG_SELECT_TILE is still being delivered. The listener
        // therefore hears the selection last, although it was sent first.
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_SELECT_TILE, this,
                                                  KNMessageManager::pointerValue(&tile));
        // The database answers a tile taken in hand before any later listener hears it.
        QCOMPARE(heardIds(), (QList<int>{KNMessageManager::MSG_CLEAR_CURRENT_TILE,
                                         KNMessageManager::MSG_BOARD_ITEMS_CHANGED, KNMessageManager::MSG_SELECT_TILE}));
        QCOMPARE(heard.first().sender, manager->textItemDatabase());
        QVERIFY(!manager->textItemDatabase()->currentTextTile());
    }
};

QTEST_MAIN(TestRessourceManager)
#include "tst_ressourcemanager.moc"
