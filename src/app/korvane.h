#pragma once

#include "knmessagemanager.h"

#include <QMainWindow>

class KNWelcomePage;
class QStackedWidget;
class QTabWidget;
class QTimer;

namespace Ui {
class KorvaneClass;
}

// The main window. It starts on the start page; the editor (the "Editor" and "Report"
// tabs with their docks, toolbars and menu bar) is built when the first project starts
// loading, and its layout is kept in main.ini.
class Korvane : public QMainWindow
{
    Q_OBJECT

public:
    explicit Korvane(QWidget* parent = nullptr);
    ~Korvane() override;

    // Builds the editor the first time; later calls make the "Editor" tab current.
    void buildEditorUi();

public Q_SLOTS:
    void afterUI();
    void currentTabChanged(int index);
    void message(KNMessageManager::_Message code, const QVariant& value);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showProjectTabs();
    // Brings the window back inside the screen when its least size grew.
    void keepGrownWindowOnScreen();
    // Writes the window and dock layout; false (and logged) when the file was not written.
    bool saveLayout();

    Ui::KorvaneClass* ui;
    QTimer* afterUiTimer = nullptr;
    QTabWidget* tabWidget = nullptr;
    QStackedWidget* centralStack = nullptr;
    bool editorBuilt = false;
    KNWelcomePage* welcomePage = nullptr;
    // The least size last seen, to tell when it grows.
    QSize knownLeastSize;
};
