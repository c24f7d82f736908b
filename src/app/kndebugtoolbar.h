#pragma once

#include <QToolBar>

// The developer toolbar. Its actions come with the toolbars of the application shell.
class KNDebugToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit KNDebugToolbar(QWidget* parent = nullptr);
};
