#pragma once

#include <QIcon>
#include <QList>
#include <QToolBar>
#include <QVariant>

#include "knmessagemanager.h"

class QAction;

// The "Level Toolbar": one checkable button per board level that shows or hides it, and the
// switches of the cell labels. The icons of the level buttons also tell locked levels apart.
class KNLevelstoolbar : public QToolBar
{
    Q_OBJECT

public:
    // The data each action carries; a level button carries LEVEL_BASE + level.
    enum ActionId {
        LEVEL_BASE = 1000,
        LOCK_BASE = 2000,
        DISPLAY_TILE_POSITION = 3000,
        DISPLAY_FILL_INFORMATION = 3001
    };

    KNLevelstoolbar();
    ~KNLevelstoolbar() override;

    void buildLevelIcons();
    void updateEnabledState();

public Q_SLOTS:
    void actionTriggered(QAction* action);
    void messageReceived(KNMessageManager::_Message code, QVariant value);

private:
    QAction* addSwitch(const QString& text, const QString& icon, int id, int settingId);
    // The picture of the level plate with the mark painted on it in pen (black when invalid).
    static QIcon markedLevelIcon(const QString& mark, const QColor& pen);
    bool packageIsPlaceholder() const;

    QList<QIcon> lockedIcons;
    QList<QIcon> plainIcons;
    QList<QAction*> levelActions;
};
