#pragma once

#include "knmessagemanager.h"

#include <QList>
#include <QToolBar>

class QLabel;

// Adds, deletes and browses the visible pages of the current report.
class KNReportNavigationToolbar : public QToolBar
{
    Q_OBJECT

public:
    enum ActionId { NAV_NEW = 1000, NAV_PREVIOUS = 1001, NAV_NEXT = 1002, NAV_DELETE = 1003, NAV_GALLERY = 1004 };

    explicit KNReportNavigationToolbar(QWidget* parent = nullptr);

    // The page label and the enabled state of Next, Previous, Gallery and Delete.
    void refreshNavigation();

public Q_SLOTS:
    void actionTriggered(QAction* action);
    void message(KNMessageManager::_Message code, const QVariant& value);

private:
    QAction* newAction;
    QAction* deleteAction;
    QAction* galleryAction;
    QAction* previousAction;
    QAction* nextAction;
    QList<QAction*> actionList;
    QLabel* pageLabel;
};
