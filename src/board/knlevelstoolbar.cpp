/*
 * Shows one checkable button per board level, with switches for the cell labels, and keeps them in
 * step with the stored settings and the loaded package. A click runs actionTriggered, which stores
 * the new state and then announces it on the message bus. Messages come back through
 * messageReceived, which refreshes icons, check marks, names or enabled states. Level numbers
 * serve as indexes into the icon and action lists, so the icons must be built before the buttons,
 * and the lists must keep level order.
 */
#include "knlevelstoolbar.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>

#include "knboard.h"
#include "knplaintext.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "kntilepackageinformation.h"
#include "kntilepackagelayername.h"

namespace {

const int kLevelCount = 13;
const int kFirstPackageLevel = 1;
const int kLastPackageLevel = 9;
const int kCardGeneratorType = 4;
const QColor kLockedDigitColor(235, 81, 34);

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

KNTilePackage* package()
{
    return KNRessourceManager::instance()->tilePackage();
}

bool isPackageLevel(int level)
{
    return level >= kFirstPackageLevel && level <= kLastPackageLevel;
}

QString levelText(int level)
{
    switch (level) {
    case KNBoard::LEVEL_GRID: return KNLevelstoolbar::tr("Grid level");
    case KNBoard::LEVEL_TEXT: return KNLevelstoolbar::tr("Text Level");
    case KNBoard::LEVEL_SHADOWS: return KNLevelstoolbar::tr("Shadows");
    case KNBoard::LEVEL_REPORTING_TOOLS: return KNLevelstoolbar::tr("Reporting tools");
    default:
        // Package levels read one more than their number until the package names them.
        return QStringLiteral("Level %1").arg(level + 1);
    }
}

} // namespace

KNLevelstoolbar::KNLevelstoolbar()
    : QToolBar(nullptr)
{
    setObjectName(QStringLiteral("levels_toolbar"));
    buildLevelIcons();
    setWindowTitle(tr("Level Toolbar"));

    addSwitch(tr("Display tile position"), QStringLiteral(":/Korvane/xy"), DISPLAY_TILE_POSITION,
              KNSettingsManager::SET_DISPLAYTILEPOSITION);
    // The fill switch is offered only when positions were shown as the toolbar was built.
    if (settings()->value(KNSettingsManager::SET_DISPLAYTILEPOSITION).toBool())
        addSwitch(tr("Display fill information"), QStringLiteral(":/Korvane/borders"), DISPLAY_FILL_INFORMATION,
                  KNSettingsManager::SET_DISPLAYFILLINFORMATION);

    for (int level = 0; level < kLevelCount; ++level) {
        QAction* action = addAction(plainIcons.at(level), levelText(level));
        action->setData(LEVEL_BASE + level);
        action->setCheckable(true);
        // Level buttons start checked; their stored visibility is read when another sender
        // announces MSG_LEVEL_VISIBILITY_CHANGED.
        action->setChecked(true);
        levelActions << action;
    }

    connect(this, &QToolBar::actionTriggered, this, &KNLevelstoolbar::actionTriggered);
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNLevelstoolbar::messageReceived);
}

KNLevelstoolbar::~KNLevelstoolbar() = default;

// setChecked does not emit triggered, so loading the stored state here writes no setting and sends
// no message.
QAction* KNLevelstoolbar::addSwitch(const QString& text, const QString& icon, int id, int settingId)
{
    QAction* action = addAction(QIcon(icon), text);
    action->setData(id);
    action->setCheckable(true);
    action->setChecked(settings()->value(settingId).toBool());
    return action;
}

QIcon KNLevelstoolbar::markedLevelIcon(const QString& mark, const QColor& pen)
{
    QPixmap plate(QStringLiteral(":/Korvane/Level"));
    QPainter painter(&plate);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(80);
    painter.setFont(font);
    if (pen.isValid())
        painter.setPen(pen);
    painter.drawText(plate.rect(), Qt::AlignCenter, mark);
    // Painting must end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(plate);
}

// Clearing first lets the method run again without shifting the index of a level. The first pass
// paints plain marks, the second the same marks in the locked colour: level 3 gets a "3" in both
// lists. The grid and text pictures ignore the pen, so those two levels look the same locked or
// not.
void KNLevelstoolbar::buildLevelIcons()
{
    plainIcons.clear();
    lockedIcons.clear();
    for (int pass = 0; pass < 2; ++pass) {
        const QColor pen = pass == 0 ? QColor() : kLockedDigitColor;
        QList<QIcon>& icons = pass == 0 ? plainIcons : lockedIcons;
        for (int level = 0; level < kLevelCount; ++level) {
            if (level == KNBoard::LEVEL_GRID)
                icons << QIcon(QStringLiteral(":/Korvane/Grid"));
            else if (level == KNBoard::LEVEL_TEXT)
                icons << QIcon(QStringLiteral(":/Korvane/Tag"));
            else if (level == KNBoard::LEVEL_SHADOWS)
                icons << markedLevelIcon(QStringLiteral("S"), pen);
            else if (level == KNBoard::LEVEL_REPORTING_TOOLS)
                icons << markedLevelIcon(QStringLiteral("U"), pen);
            else
                icons << markedLevelIcon(QString::number(level), pen);
        }
    }
}

// A checkable action has already toggled when it is triggered, so isChecked() is the new state.
// Each branch stores it before sending, so that a receiver reading the settings finds the new
// value.
void KNLevelstoolbar::actionTriggered(QAction* action)
{
    KNMessageManager* bus = KNMessageManager::instance();
    const int id = action->data().toInt();
    // A level button's data is 1000 plus its level, so 1003 stands for level 3. The upper bound
    // keeps the switch ids 3000 and 3001 out of this branch.
    if (id >= LEVEL_BASE && id < LOCK_BASE) {
        const int level = id - LEVEL_BASE;
        settings()->setValue(KNSettingsManager::levelVisibleId(level), action->isChecked());
        bus->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, this);
        bus->sendMessage(KNMessageManager::MSG_LEVEL_VISIBILITY_CHANGED, this, level);
    }
    if (id == DISPLAY_TILE_POSITION) {
        settings()->setValue(KNSettingsManager::SET_DISPLAYTILEPOSITION, action->isChecked());
        bus->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, this);
    }
    if (id == DISPLAY_FILL_INFORMATION) {
        settings()->setValue(KNSettingsManager::SET_DISPLAYFILLINFORMATION, action->isChecked());
        bus->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, this);
    }
}

void KNLevelstoolbar::messageReceived(KNMessageManager::_Message code, QVariant value)
{
    Q_UNUSED(value)
    const bool ownMessage = KNMessageManager::instance()->sender() == this;
    switch (code) {
    case KNMessageManager::MSG_LEVEL_LOCKS_CHANGED:
        if (ownMessage)
            return;
        for (int level = 0; level < levelActions.size(); ++level) {
            const bool locked = settings()->value(KNSettingsManager::levelLockedId(level)).toBool();
            levelActions.at(level)->setIcon(locked ? lockedIcons.at(level) : plainIcons.at(level));
        }
        break;
    // A visibility message from this toolbar is skipped, because the clicked button already shows
    // the new state. For other senders the check marks are read again from the settings;
    // setChecked does not emit triggered, so nothing is sent in reply.
    case KNMessageManager::MSG_LEVEL_VISIBILITY_CHANGED:
        if (ownMessage)
            return;
        for (int level = 0; level < levelActions.size(); ++level)
            levelActions.at(level)->setChecked(settings()->value(KNSettingsManager::levelVisibleId(level)).toBool());
        break;
    case KNMessageManager::MSG_PACKAGE_LOADED:
        for (int level = kFirstPackageLevel; level <= kLastPackageLevel; ++level) {
            // A level without a layer entry keeps its current text and visibility.
            const KNTilePackageLayerName* layer = package()->layerName(level);
            if (!layer)
                continue;
            levelActions.at(level)->setVisible(layer->isUsed());
            levelActions.at(level)->setText(layer->name());
            levelActions.at(level)->setToolTip(KNPlainText::tip(layer->name()));
        }
        break;
    case KNMessageManager::MSG_PROJECT_OPENED: {
        setEnabled(!packageIsPlaceholder());
        const bool reportsOnly = package()->isReportGeneratorOnly();
        for (int level = 0; level < levelActions.size(); ++level) {
            levelActions.at(level)->setEnabled(!reportsOnly);
            // In this class only MSG_PACKAGE_LOADED makes a hidden level button visible again.
            if (reportsOnly && isPackageLevel(level))
                levelActions.at(level)->setVisible(false);
        }
        updateEnabledState();
        break;
    }
    case KNMessageManager::MSG_PROJECT_OPEN_FAILED:
        setEnabled(!packageIsPlaceholder());
        break;
    default:
        break;
    }
}

// A package of the card generator type disables the whole bar and leaves the single buttons as
// they are. Otherwise the bar is enabled and the level buttons follow the placeholder state.
void KNLevelstoolbar::updateEnabledState()
{
    const KNTilePackageInformation* information = package()->information();
    if (information && information->packageType() == kCardGeneratorType) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    const bool placeholder = packageIsPlaceholder();
    for (QAction* action : std::as_const(levelActions))
        action->setEnabled(!placeholder);
    // Set after the loop, which would otherwise overwrite it: this button depends on the package
    // having a report editor, not on the placeholder state.
    levelActions.at(KNBoard::LEVEL_REPORTING_TOOLS)->setEnabled(package()->reportEditor() != nullptr);
}

// A package without a configuration does not count as a placeholder.
bool KNLevelstoolbar::packageIsPlaceholder() const
{
    return package()->config() && package()->config()->isPlaceholder();
}
