#include "knmessagemanager.h"

#include <QtTest>

namespace {

// Records what it hears; optionally re-sends a code from inside its slot.
class Receiver : public QObject
{
    Q_OBJECT
public:
    explicit Receiver(QString name, QStringList* journal)
        : name(std::move(name)), journal(journal)
    {
        connect(KNMessageManager::instance(), SIGNAL(messageSent(KNMessageManager::_Message, QVariant)), this,
                SLOT(message(KNMessageManager::_Message, QVariant)));
    }
    ~Receiver() override { KNMessageManager::instance()->disconnect(this); }

    KNMessageManager::_Message resendOn = KNMessageManager::MSG_NONE;
    KNMessageManager::_Message resendCode = KNMessageManager::MSG_NONE;
    bool skipOwnLevelLocks = false;
    int ownMessagesSkipped = 0;
    QVariant lastValue;

public Q_SLOTS:
    void message(KNMessageManager::_Message id, QVariant value)
    {
        if (skipOwnLevelLocks && id == KNMessageManager::MSG_LEVEL_LOCKS_CHANGED
            && KNMessageManager::instance()->sender() == this) {
            ++ownMessagesSkipped;
            return;
        }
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
        QCOMPARE(journal, (QStringList{"first:9", "first:10", "second:10", "second:9"}));
        // The innermost send overwrote the last sender.
        QCOMPARE(KNMessageManager::instance()->sender(), &first);
    }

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
};

QTEST_GUILESS_MAIN(TestMessageManager)
#include "tst_messagemanager.moc"
