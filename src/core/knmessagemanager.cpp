#include "knmessagemanager.h"

KNMessageManager::KNMessageManager() = default;

KNMessageManager* KNMessageManager::instance()
{
    static KNMessageManager* bus = new KNMessageManager();
    return bus;
}

bool KNMessageManager::sendMessage(_Message id, QObject* sender, QVariant value, bool ret)
{
    lastSender = sender;
    if (id != MSG_NONE)
        Q_EMIT messageSent(id, value);
    return ret;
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
