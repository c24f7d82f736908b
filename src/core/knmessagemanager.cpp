/*
 * Sends messages to listeners through one signal, unless a Hold exists for the code. In that case
 * heldMessages notes just the latest sender and value, and the end of the last Hold sends them
 * once.
 */
#include "knmessagemanager.h"

KNMessageManager::KNMessageManager() = default;

KNMessageManager* KNMessageManager::instance()
{
    static KNMessageManager* bus = new KNMessageManager();
    return bus;
}

bool KNMessageManager::sendMessage(_Message id, QObject* sender, QVariant value, bool ret)
{
    auto held = heldMessages.find(id);
    if (held != heldMessages.end()) {
        held->sent = true;
        held->sender = sender;
        held->value = value;
        return ret;
    }
    lastSender = sender;
    if (id != MSG_NONE)
        Q_EMIT messageSent(id, value);
    return ret;
}

KNMessageManager::Hold::Hold(_Message id)
    : held(id)
{
    ++instance()->heldMessages[id].holds;
}

KNMessageManager::Hold::~Hold()
{
    KNMessageManager* bus = instance();
    auto it = bus->heldMessages.find(held);
    if (it == bus->heldMessages.end() || --it->holds > 0)
        return;
    // The entry is copied and erased before sending; otherwise sendMessage() would find it, note
    // the message again and never emit it.
    const HeldMessage message = *it;
    bus->heldMessages.erase(it);
    if (message.sent)
        bus->sendMessage(held, message.sender.data(), message.value);
}

QObject* KNMessageManager::sender() const
{
    return lastSender;
}

QVariant KNMessageManager::pointerValue(const void* pointer)
{
    return QVariant::fromValue(const_cast<void*>(pointer));
}

void* KNMessageManager::pointerFromValue(const QVariant& value)
{
    return value.value<void*>();
}
