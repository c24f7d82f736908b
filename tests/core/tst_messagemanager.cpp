/*
 * Checks the order, return values, sender record and holding of messages sent through the shared
 * KNMessageManager. Receiver objects connect to it and append "name:code" to a journal owned by
 * the test, so the journal shows who heard what and in which order. Delivery is direct:
 * sendMessage() comes back after the slots have run, and a slot may send again in the middle of a
 * delivery. The manager lives on between tests, so receivers must disconnect and the last sender
 * carries over.
 */
#include "knmessagemanager.h"

#include <QtTest>

namespace {

// Records what it hears; optionally re-sends a code from inside its slot.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // The connection is matched by signature text at run time, so both strings must spell the
    // parameter types exactly as declared; a mismatch gives only a run-time warning. The journal
    // is not owned and must outlive the receiver, which is why the tests declare it first.
    explicit Receiver(QString name, QStringList* journal)
        : name(std::move(name)), journal(journal)
    {
        connect(KNMessageManager::instance(), SIGNAL(messageSent(KNMessageManager::_Message, QVariant)), this,
                SLOT(message(KNMessageManager::_Message, QVariant)));
    }
    // Drops all connections from the manager to this object while its members still exist. QObject
    // would do it only in its own destructor, after name is gone.
    ~Receiver() override { KNMessageManager::instance()->disconnect(this); }

    // MSG_NONE turns re-sending off.
    KNMessageManager::_Message resendOn = KNMessageManager::MSG_NONE;
    // Must differ from resendOn: a receiver hears its own messages too, so the same code would
    // call the slot without end.
    KNMessageManager::_Message resendCode = KNMessageManager::MSG_NONE;
    bool skipOwnLevelLocks = false;
    int ownMessagesSkipped = 0;
    QVariant lastValue;

public Q_SLOTS:
    void message(KNMessageManager::_Message id, QVariant value)
    {
        // Has to be asked inside the slot, since sender() holds only the latest sender. Returning
        // here leaves journal and lastValue untouched.
        if (skipOwnLevelLocks && id == KNMessageManager::MSG_LEVEL_LOCKS_CHANGED
            && KNMessageManager::instance()->sender() == this) {
            ++ownMessagesSkipped;
            return;
        }
        // Recorded before the re-send, so the journal lists the outer message ahead of the nested
        // one it causes.
        journal->append(QStringLiteral("%1:%2").arg(name).arg(int(id)));
        lastValue = value;
        if (resendOn != KNMessageManager::MSG_NONE && id == resendOn)
            KNMessageManager::instance()->sendMessage(resendCode, this, QVariant(), true);
    }

private:
    QString name;
    QStringList* journal;
};

} // namespace

class TestMessageManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // MSG_NONE reaches no listener, but it still replaces the recorded sender and returns the last
    // argument.
    void codeZeroOnlyRecordsTheSender()
    {
        QStringList journal;
        Receiver receiver(QStringLiteral("a"), &journal);
        QObject sender;
        QVERIFY(KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_NONE, &sender, QVariant(), true));
        QVERIFY(!KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_NONE, &sender, QVariant(), false));
        QVERIFY(journal.isEmpty());
        QCOMPARE(KNMessageManager::instance()->sender(), &sender);
    }

    // The result is just the value passed in, whether or not somebody listens. A null sender is
    // recorded like any other and replaces the one left by an earlier test.
    void returnsRetWithoutListeners()
    {
        QVERIFY(!KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_REPAINT, nullptr, QVariant(), false));
        QVERIFY(KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_REPAINT, nullptr, QVariant(), true));
        QCOMPARE(KNMessageManager::instance()->sender(), static_cast<QObject*>(nullptr));
    }

    void nestedSendReachesLaterReceiversFirst()
    {
        QStringList journal;
        Receiver first(QStringLiteral("first"), &journal);
        Receiver second(QStringLiteral("second"), &journal);
        first.resendOn = KNMessageManager::MSG_BOARD_CHANGED;
        first.resendCode = KNMessageManager::MSG_BOARD_REPAINT;

        QObject outer;
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, &outer);
        // Code 9 is the outer message and 10 the nested one. The first receiver sends 10 from
        // within its slot for 9, so both receivers get 10 before the outer delivery goes on and
        // brings 9 to the second.
        QCOMPARE(journal, (QStringList{"first:9", "first:10", "second:10", "second:9"}));
        // The innermost send overwrote the last sender.
        QCOMPARE(KNMessageManager::instance()->sender(), &first);
    }

    // The manager delivers a message to its own sender as well; leaving it out is up to the
    // receiver, which compares sender() with itself.
    void receiverSkipsItsOwnMessage()
    {
        QStringList journal;
        Receiver levels(QStringLiteral("levels"), &journal);
        Receiver other(QStringLiteral("other"), &journal);
        levels.skipOwnLevelLocks = true;
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_LEVEL_LOCKS_CHANGED, &levels, 3);
        QCOMPARE(levels.ownMessagesSkipped, 1);
        QCOMPARE(journal, QStringList{"other:12"});
        QCOMPARE(other.lastValue.toInt(), 3);
    }

    // The variant carries a bare address with the type void*, so it keeps nothing alive and the
    // receiver must know the real type. Null makes the round trip too.
    void pointersTravelAsVoidStar()
    {
        QStringList journal;
        Receiver receiver(QStringLiteral("r"), &journal);
        int target = 5;
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_SELECT_TILE, nullptr,
                                                  KNMessageManager::pointerValue(&target));
        QCOMPARE(receiver.lastValue.metaType(), QMetaType::fromType<void*>());
        QCOMPARE(KNMessageManager::pointerFromValue(receiver.lastValue), static_cast<void*>(&target));
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_SELECT_TILE, nullptr,
                                                  KNMessageManager::pointerValue(nullptr));
        QCOMPARE(KNMessageManager::pointerFromValue(receiver.lastValue), static_cast<void*>(nullptr));
    }

    // A held message is sent once, when the last hold ends, with its last sender and value;
    // other messages pass meanwhile, and a hold during which it was not sent sends nothing.
    void heldMessageSentOnceWhenTheLastHoldEnds()
    {
        QStringList journal;
        Receiver receiver(QStringLiteral("a"), &journal);
        KNMessageManager* bus = KNMessageManager::instance();
        const QString items = QStringLiteral("a:%1").arg(int(KNMessageManager::MSG_BOARD_ITEMS_CHANGED));
        const QString changed = QStringLiteral("a:%1").arg(int(KNMessageManager::MSG_BOARD_CHANGED));
        QObject first;
        QObject last;
        {
            const KNMessageManager::Hold outer(KNMessageManager::MSG_BOARD_ITEMS_CHANGED);
            {
                const KNMessageManager::Hold inner(KNMessageManager::MSG_BOARD_ITEMS_CHANGED);
                // While held, a message still returns the value passed in, so the caller can't
                // tell that it was put off.
                QVERIFY(bus->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, &first, 1, true));
                QVERIFY(!bus->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, &first, 2, false));
                bus->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, &first);
            }
            // The inner hold has ended, but the outer one still applies. This send replaces sender
            // and value of the two before it.
            bus->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, &last, 3);
            QCOMPARE(journal, QStringList{changed});
        }
        // Three held sends became one, with value 3 and the sender named last. It comes after the
        // board change, although two of them were made before it.
        QCOMPARE(journal, (QStringList{changed, items}));
        QCOMPARE(receiver.lastValue, QVariant(3));
        QCOMPARE(bus->sender(), &last);

        {
            const KNMessageManager::Hold quiet(KNMessageManager::MSG_BOARD_ITEMS_CHANGED);
        }
        // The quiet hold left nothing behind: the journal grows by this one entry, and the message
        // is delivered at once.
        bus->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, &first, 4);
        QCOMPARE(journal, (QStringList{changed, items, items}));
        QCOMPARE(receiver.lastValue, QVariant(4));
    }

    // A sender gone before the hold ends is not handed to the listeners.
    void heldMessageOutlivesItsSender()
    {
        QStringList journal;
        Receiver receiver(QStringLiteral("a"), &journal);
        {
            const KNMessageManager::Hold hold(KNMessageManager::MSG_BOARD_ITEMS_CHANGED);
            // Declared after the hold and so destroyed before it, which means the message goes out
            // when its sender no longer exists. It is still delivered, with a null sender.
            QObject sender;
            KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, &sender);
        }
        QCOMPARE(journal.size(), 1);
        QCOMPARE(KNMessageManager::instance()->sender(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestMessageManager)
#include "tst_messagemanager.moc"
