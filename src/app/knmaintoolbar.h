#pragma once

#include "knmessagemanager.h"

#include <QList>
#include <QToolBar>

// The main toolbar: document and zoom commands, handed to KNGlobalActions by their code.
class KNMainToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit KNMainToolbar(QWidget* parent = nullptr);

public Q_SLOTS:
    void actionTriggered(QAction* action);
    void message(KNMessageManager::_Message code, const QVariant& value);

private:
    // The buttons that need a real project, in creation order.
    QList<QAction*> projectOnlyActions;
};
