#pragma once

#include <QMenuBar>

// The editor's menu bar. Its menus come with the menu bar of the application shell.
class KNMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    explicit KNMenuBar(QWidget* parent = nullptr);
};
