#pragma once

#include <QToolBar>

// The tools toolbar. Its actions come with the toolbars of the application shell.
class KNToolsToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit KNToolsToolbar(QWidget* parent = nullptr);
};
