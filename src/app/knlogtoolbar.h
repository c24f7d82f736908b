#pragma once

#include <QToolBar>

// The log toolbar. Its actions come with the toolbars of the application shell.
class KNLogToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit KNLogToolbar(QWidget* parent = nullptr);
};
