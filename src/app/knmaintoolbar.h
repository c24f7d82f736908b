#pragma once

#include <QToolBar>

// The main toolbar. Its actions come with the toolbars of the application shell.
class KNMainToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit KNMainToolbar(QWidget* parent = nullptr);
};
