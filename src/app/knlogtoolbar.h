#pragma once

#include <QToolBar>

// The log toolbar: the log, the package folder and a reload of the package manager.
class KNLogToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit KNLogToolbar(QWidget* parent = nullptr);

public Q_SLOTS:
    void actionTriggered(QAction* action);
};
