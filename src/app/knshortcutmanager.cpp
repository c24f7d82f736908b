/*
 * Looks up the shortcut that fired and forwards it to the bus, the global actions or both.
 */
#include "knshortcutmanager.h"

#include "knglobalactions.h"

KNShortcutManager* KNShortcutManager::instance()
{
    static KNShortcutManager* manager = new KNShortcutManager;
    return manager;
}

void KNShortcutManager::registerShortcuts(Korvane*)
{
}

void KNShortcutManager::activated()
{
    // Null when activated() is called directly and not through a signal.
    QObject* shortcut = sender();
    if (!shortcut)
        return;
    if (messageShortcuts.contains(shortcut))
        KNMessageManager::instance()->sendMessage(messageShortcuts.value(shortcut), this);
    if (actionShortcuts.contains(shortcut))
        KNGlobalActions::execute(actionShortcuts.value(shortcut));
}
