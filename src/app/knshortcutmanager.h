#pragma once

#include "knmessagemanager.h"

#include <QMap>
#include <QObject>

class Korvane;

// Maps a shortcut object to a bus message or a global action. Every key of the program is
// the shortcut of a menu action, so nothing is registered here and the route stays idle.
class KNShortcutManager : public QObject
{
    Q_OBJECT

public:
    static KNShortcutManager* instance();

    void registerShortcuts(Korvane* window);

public Q_SLOTS:
    void activated();

private:
    KNShortcutManager() = default;

    QMap<QObject*, KNMessageManager::_Message> messageShortcuts;
    QMap<QObject*, int> actionShortcuts;
};
