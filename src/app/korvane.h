#pragma once

#include <QMainWindow>

namespace Ui {
class KorvaneClass;
}

// The main window. For now it shows an empty central area; the start page, the editor
// tabs, docks, menus and toolbars are added as the application shell grows.
class Korvane : public QMainWindow
{
    Q_OBJECT

public:
    explicit Korvane(QWidget* parent = nullptr);
    ~Korvane() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::KorvaneClass* ui;
};
