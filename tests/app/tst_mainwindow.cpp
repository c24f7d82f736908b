/*
 * Drives a complete main window through the application's message manager and checks the tabs,
 * docks, menus, dialogs, settings and layout file that follow. A typical case opens the window,
 * sends MSG_PROJECT_LOADING, which builds the editor the first time, describes the package with
 * setProjectKind or report fixtures, and then sends MSG_PROJECT_OPENED or MSG_PROJECT_OPEN_FAILED.
 * Dialogs and file choosers are answered by functions installed in KNDialogRunner and
 * KNFileChooser. The managers and the project document are shared by the whole process and outlive
 * the window, so cleanup and scope guards put their state back, even when a check ends a case
 * early.
 */
#include "adminmode.h"
#include "../reporteditor/reporteditorfixture.h"
#include "../package/packageundertest.h"
#include "knboard.h"
#include "knboardwidget.h"
#include "kneditorstatusbar.h"
#include "kndebugoutput.h"
#include "kndebugwidget.h"
#include "kndialogrunner.h"
#include "kndockwidget.h"
#include "knfilechooser.h"
#include "knsavestate.h"
#include "kndocksmanager.h"
#include "knglobalactions.h"
#include "knlogdisplaydialog.h"
#include "knmaintoolbar.h"
#include "knmenubar.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knpackagemanager.h"
#include "knplatform.h"
#include "knreporteditorcontrolswidget.h"
#include "knreporteditortexteditdialog.h"
#include "kntilepackagetile.h"
#include "kntilepackagereporteditor.h"
#include "knreporteditorwidget.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "kntilepackageinformation.h"
#include "knzoom.h"
#include "kntoggleswitch.h"
#include "kntreewidgetoption.h"
#include "knwhatsnewdialog.h"
#include "korvane.h"
#include "laidouttext.h"
#include "velmoratest.h"

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSettings>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

using Set = KNSettingsManager;

void send(KNMessageManager::_Message code)
{
    KNMessageManager::instance()->sendMessage(code, nullptr);
}

KNTilePackage* package()
{
    return KNRessourceManager::instance()->tilePackage();
}

// What the current package looks like to the window once a project of this kind is open.
void setProjectKind(int packageType, bool reportData)
{
    package()->config()->setPlaceholder(false);
    package()->information()->setPackageType(packageType);
    // Naming a base class member through PackageUnderTest gives a pointer to member of
    // KNTilePackage, so it can be applied to the current package without that object being a
    // PackageUnderTest.
    KNTilePackageReportEditor* KNTilePackage::*report = &PackageUnderTest::reportEditorObject;
    // A report that is already there is kept, and reportData false does not remove one; it only
    // refrains from adding it.
    if (reportData && !(package()->*report))
        package()->*report = new KNTilePackageReportEditor(package());
}

// The ids come in the order of dockIds(), and the expected lists are written in that order because
// QCOMPARE on lists is sensitive to it.
QList<int> openDocks()
{
    QList<int> open;
    for (int id : KNDocksManager::dockIds()) {
        if (KNDocksManager::instance()->isDockOpen(id))
            open << id;
    }
    return open;
}

} // namespace

// Cases share the four members below: init builds the environment, openWindow the window, listen
// the recording, and cleanup takes them down again. A case that opens a second window has to call
// closeWindow first, as openWindow simply overwrites the pointer.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Owned by the case and released by closeWindow. It stays null in a case that opens no window,
    // such as packageFolderGoesToTheDesktop, where deleting null in cleanup does nothing.
    Korvane* window = nullptr;
    // Message codes in the order of arrival, recorded from the call of listen() on.
    QList<int> heard;
    QMetaObject::Connection listener;

    // Searched anew at each call, and null until the first MSG_PROJECT_LOADING has built the
    // editor. The window itself must exist.
    QTabWidget* tabs() const { return window->findChild<QTabWidget*>(); }
    QString layoutFile() const { return env->path("data/ini/main.ini"); }

    void openWindow()
    {
        // There is no call to show(): the window puts itself on the screen, and the next line
        // waits until it is there.
        window = new Korvane;
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void closeWindow()
    {
        // This deletes the window without calling close(), so the questions and the writing that
        // belong to a user's closing are left to the cases that call close() themselves.
        delete window;
        window = nullptr;
        KNRessourceManager::instance()->setMainWindow(nullptr);
    }

    // The dock of that id in the window, null when there is none.
    QDockWidget* dockOf(int id) const
    {
        // Only living children of the window are searched. A closed dock is found until it has
        // really been deleted, which is why callers wait with QTRY_VERIFY before they expect null.
        for (auto* dock : window->findChildren<KNDockWidget*>()) {
            if (dock->dockId() == id)
                return dock;
        }
        return nullptr;
    }

    // The Windows menu's entry of that dock.
    QAction* windowsEntry(int id) const
    {
        // An entry of the Windows menu carries a list of two values, the action code and the dock
        // id, for example {ACT_TOGGLE_DOCK, 4}. Actions without such data give an empty list, so
        // the size is tested before the elements are read.
        for (QAction* entry : window->menuBar()->findChildren<QAction*>()) {
            const QVariantList data = entry->data().toList();
            if (data.size() == 2 && data.at(0).toInt() == KNMenuBar::ACT_TOGGLE_DOCK && data.at(1).toInt() == id)
                return entry;
        }
        return nullptr;
    }

    // What a dock shows: the page of each stack, the rows of each tree and the visible labels.
    static QStringList shownIn(QDockWidget* dock)
    {
        // The result is a flat dump made to be compared with another one: a stack gives "page 0",
        // a tree row its first two columns as "first|second". Pages, rows and labels follow the
        // order of the widget tree, so a dock rebuilt with its parts in another order would
        // compare as different.
        QStringList shown;
        for (auto* stack : dock->findChildren<QStackedWidget*>())
            shown << QStringLiteral("page %1").arg(stack->currentIndex());
        for (auto* tree : dock->findChildren<QTreeWidget*>()) {
            // The iterator also goes down into child rows, not just the top level.
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                shown << (*it)->text(0) + QLatin1Char('|') + (*it)->text(1);
        }
        for (auto* label : dock->findChildren<QLabel*>()) {
            // Visibility is taken relative to the dock, so a label counts even while the dock
            // itself is covered or not on the screen.
            if (label->isVisibleTo(dock))
                shown << label->text();
        }
        return shown;
    }

    // Listens after the window, as the editor's components do.
    void listen()
    {
        // Qt calls the slots of a signal in the order they were connected, so this has to come
        // after openWindow for the window to react first. Call it once per case: a second call
        // would leave the first connection running and record each code twice.
        heard.clear();
        listener = connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                           [this](KNMessageManager::_Message code, const QVariant&) { heard << code; });
    }

private Q_SLOTS:
    void init()
    {
        // The environment comes before the window, whose log and ini files are looked for below
        // its folder.
        env.emplace();
        env->useMainLog();
        // The news were read: the window opens no dialog of its own once shown.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_LASTNEWSSEEN, KNWhatsNewDialog::NEWS_NUMBER);
    }

    void cleanup()
    {
        // The listener goes first, so messages sent during the teardown are not recorded. The
        // environment goes last, after the window that writes into its folder.
        disconnect(listener);
        KNDialogRunner::setRunner({});
        KNPlatform::setUrlOpener({});
        closeWindow();
        env.reset();
    }

    void startsOnTheStartPage()
    {
        openWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Velmora - Version 0.24.0;122"));
        QVERIFY(window->isMaximized());
        // The editor's tabs are not built at start: the central stack holds just the start page
        // until a project loads.
        QVERIFY(!tabs());
        QCOMPARE(window->findChild<QStackedWidget*>()->count(), 1);

        QStringList lines = VelmoraTestEnvironment::logLines(env->path("data/logs/main.txt"));
        // Lines may precede the start-up block, so the search finds its beginning and the rest is
        // compared from there.
        const int first = int(lines.indexOf(QRegularExpression("^In block \\[STARTUP\\].*")));
        QVERIFY2(first >= 0, qPrintable(lines.join('\n')));
        lines = lines.mid(first);
        const QStringList expected = {
            "In block [STARTUP] -  location : Initializing...",
            "\tInformation : Velmora",
            "\tInformation : Version 0.24.0;122",
            "\tInformation : Software directory : " + env->appDir(),
            "\tInformation : OS local : " + QLocale::system().name(),
        };
        QCOMPARE(lines.mid(0, expected.size()), expected);
        QStringList informations;
        for (const QString& line : lines) {
            // The prefix is 15 characters long: a tab, the 11 letters of "Information" and the 3
            // of " : ". Cutting it leaves the bare message.
            if (line.startsWith("\tInformation : "))
                informations << line.mid(15);
        }
        const QStringList steps = {"Settings manager", "Ressource manager", "Shortcuts manager", "Load configuration",
                                   "Reset internal ressources", "Init packages", "WECOME!"};
        // Each step is searched from just after the previous one, so other messages may stand
        // between steps but the order must hold. A missing step gives -1, which is not greater
        // than at and fails too; starting from -1 lets the first step sit at index 0.
        int at = -1;
        for (const QString& step : steps) {
            const int found = int(informations.indexOf(step, at + 1));
            QVERIFY2(found > at, qPrintable(step + "\n" + informations.join('\n')));
            at = found;
        }
        QVERIFY(informations.filter(QRegularExpression("^\\d+ package\\(s\\) loaded\\.$")).size() == 1);
        // Tab messages before the editor exists change nothing.
        send(KNMessageManager::MSG_SWITCH_EDITOR_TAB);
        // Both messages ask for a tab while there is none; the window has to ignore them instead
        // of building the editor early.
        send(KNMessageManager::MSG_SHOW_REPORT_TAB);
        QVERIFY(!tabs());
    }

    void firstLoadOpensTheDocks_data()
    {
        // Read together with the other cases, the ids are 1 item list, 2 adjustment, 3 statistics,
        // 4 preview, 5 report controls and 6 internal debug. So 2 and 3 start closed, and 6 is
        // there for administrators only.
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QList<int>>("docks");
        QTest::newRow("user") << false << QList<int>{1, 4, 5};
        QTest::newRow("administrator") << true << QList<int>{1, 4, 5, 6};
    }

    void firstLoadOpensTheDocks()
    {
        QFETCH(bool, admin);
        QFETCH(QList<int>, docks);
        // The optional keeps administrator mode on until the end of the case when the row asks for
        // it, and does not enter it otherwise. It is entered before the window is opened.
        std::optional<AdminMode> adminMode;
        if (admin)
            adminMode.emplace();
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        QCOMPARE(openDocks(), docks);
        QCOMPARE(tabs()->count(), 2);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("Editor"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("Report"));
        QVERIFY(qobject_cast<KNBoardWidget*>(tabs()->widget(0)));
        QVERIFY(qobject_cast<KNReportEditorWidget*>(tabs()->widget(1)));
        QCOMPARE(window->findChild<QStackedWidget*>()->currentWidget(), tabs());
        QCOMPARE(window->menuBar()->objectName(), QStringLiteral("menu_bar"));
        // Counted after the first load; the second load must leave both numbers as they are, or
        // the editor was built twice.
        const int toolbars = int(window->findChildren<QToolBar*>().size());
        const int tabWidgets = int(window->findChildren<QTabWidget*>().size());
        QVERIFY(window->isMaximized());

        // A second load builds nothing: a dock the user closed stays closed.
        KNDocksManager::instance()->closeDock(KNDocksManager::DOCK_PREVIEW);
        // Moved to the Report tab so that the return to tab 0 on the second load can be seen.
        tabs()->setCurrentIndex(1);
        send(KNMessageManager::MSG_PROJECT_LOADING);
        QCOMPARE(tabs()->currentIndex(), 0);
        QVERIFY(!KNDocksManager::instance()->isDockOpen(KNDocksManager::DOCK_PREVIEW));
        QCOMPARE(int(window->findChildren<QToolBar*>().size()), toolbars);
        QCOMPARE(window->findChildren<QTabWidget*>().size(), tabWidgets);
    }

    // Which tab shows, and whether the tab bar does, after a project opened or failed.
    void tabStates_data()
    {
        // Type 1 has a board, and the tab bar shows only when there is a report beside it. Type 2
        // has no use for the board: it opens on tab 1 with the bar hidden. The -1 of the failed
        // row selects the branch that marks the package as a placeholder.
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("packageType");
        QTest::addColumn<bool>("reportData");
        QTest::addColumn<bool>("tabsShown");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("barShown");
        QTest::newRow("board and report") << int(KNMessageManager::MSG_PROJECT_OPENED) << 1 << true << true << 0 << true;
        QTest::newRow("board only") << int(KNMessageManager::MSG_PROJECT_OPENED) << 1 << false << true << 0 << false;
        QTest::newRow("report only") << int(KNMessageManager::MSG_PROJECT_OPENED) << 2 << true << true << 1 << false;
        QTest::newRow("failed open") << int(KNMessageManager::MSG_PROJECT_OPEN_FAILED) << -1 << false << false << 1 << false;
    }

    void tabStates()
    {
        QFETCH(int, message);
        QFETCH(int, packageType);
        QFETCH(bool, reportData);
        QFETCH(bool, tabsShown);
        QFETCH(int, current);
        QFETCH(bool, barShown);
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        if (packageType > 0)
            setProjectKind(packageType, reportData);
        else
            package()->config()->setPlaceholder(true);
        listen();
        send(KNMessageManager::_Message(message));
        QCOMPARE(tabs()->isVisible(), tabsShown);
        QCOMPARE(tabs()->currentIndex(), current);
        // A tab bar inside a hidden tab widget is not visible, hence both conditions.
        QCOMPARE(tabs()->tabBar()->isVisible(), barShown && tabsShown);
        QCOMPARE(Set::instance()->value(Set::SET_CURRENTEDITOR).toInt(), current);
        // Switching works only while the tab bar shows; the report tab can always be asked for.
        send(KNMessageManager::MSG_SWITCH_EDITOR_TAB);
        // With the bar shown, row "board and report" goes from 0 to 1 - 0 = 1. In "board only" it
        // stays at 0, and in "report only" at 1.
        QCOMPARE(tabs()->currentIndex(), barShown ? 1 - current : current);
        // In "board only" this is the step that matters: tab 1 becomes current although the switch
        // before it was refused.
        send(KNMessageManager::MSG_SHOW_REPORT_TAB);
        QCOMPARE(tabs()->currentIndex(), 1);
    }

    // A failed open leaves nothing to edit: the start page takes the central area, with its
    // new, open and recent entries, and the next project brings the editor and its status
    // bar back.
    void failedOpenShowsTheStartPage()
    {
        openWindow();
        auto* centre = qobject_cast<QStackedWidget*>(window->centralWidget());
        QVERIFY(centre);
        // Before any load the current page is the start page. Its address is kept, so the check
        // after the failed open shows that the same widget came back.
        QWidget* startPage = centre->currentWidget();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        setProjectKind(1, false);
        send(KNMessageManager::MSG_PROJECT_OPENED);
        QCOMPARE(centre->currentWidget(), static_cast<QWidget*>(tabs()));
        package()->config()->setPlaceholder(true);
        send(KNMessageManager::MSG_PROJECT_OPEN_FAILED);
        QCOMPARE(centre->currentWidget(), startPage);
        QVERIFY(startPage->isVisible());

        // The second round starts from the failed state and checks that neither the tabs nor the
        // board's status bar stay hidden.
        send(KNMessageManager::MSG_PROJECT_LOADING);
        setProjectKind(1, false);
        send(KNMessageManager::MSG_PROJECT_OPENED);
        QCOMPARE(centre->currentWidget(), static_cast<QWidget*>(tabs()));
        QVERIFY(tabs()->isVisible());
        QVERIFY(window->findChild<KNBoardWidget*>()->statusBar()->isVisible());
    }

    // main.ini keeps the normal geometry beside the maximized flag; the editor's build
    // restores both, so a window left maximized does not shrink to the normal size.
    void maximizedWindowComesBackMaximized_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("maximized") << true;
        QTest::newRow("normal") << false;
    }

    void maximizedWindowComesBackMaximized()
    {
        QFETCH(bool, maximized);
        openWindow();
        window->showNormal();
        window->setGeometry(40, 40, 700, 500);
        // The window system may deliver the state change later, so the check is repeated until it
        // holds; saving earlier could still catch the maximized state.
        QTRY_VERIFY(!window->isMaximized());
        // saveGeometry also stores whether the window is maximized. Taken from a normal window,
        // the value says "normal", so in the "maximized" row only the separate flag can bring the
        // maximized state back.
        const QByteArray normal = window->saveGeometry();
        closeWindow();
        {
            // The inner scope makes QSettings write its file on destruction, before the next
            // window reads it. The former window is already gone, so it cannot write over these
            // values.
            QSettings layout(layoutFile(), QSettings::IniFormat);
            layout.setValue("Main_Application/geometry", normal);
            layout.setValue("Main_Application/maximized", maximized);
        }
        openWindow();
        // A new window starts maximized in both rows; the stored geometry and flag are applied
        // when the first load builds the editor.
        QVERIFY(window->isMaximized());
        send(KNMessageManager::MSG_PROJECT_LOADING);
        QTRY_COMPARE(window->isMaximized(), maximized);
    }

    // The window hears the project messages first: its tab change reaches the others before
    // they hear that the project opened.
    void reportProjectAnnouncesTheTabFirst()
    {
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        setProjectKind(2, true);
        // Started after the load, so the messages sent while the editor was built are not in the
        // list.
        listen();
        send(KNMessageManager::MSG_PROJECT_OPENED);
        // The tab messages come first, the report view's rendering answering inside them; the
        // project's own message reaches this listener last.
        const QList<int> expected = {KNMessageManager::MSG_REPORT_CLEAR_BOARD_CACHE, KNMessageManager::MSG_REPORT_PAGE_CHANGED,
                                     KNMessageManager::MSG_REPORT_REFRESHED, KNMessageManager::MSG_REPORT_UPDATE,
                                     KNMessageManager::MSG_EDITOR_TAB_CHANGED};
        // The window handles the project message before this listener does, and whatever it sends
        // while doing so is delivered completely first. So the tab messages lead the list although
        // the project message was sent before them. Only the first five and the last are fixed;
        // others may come in between.
        QCOMPARE(heard.mid(0, expected.size()), expected);
        QCOMPARE(heard.last(), int(KNMessageManager::MSG_PROJECT_OPENED));
    }

    void closingBeforeAnyLoadWritesSettingsOnly()
    {
        openWindow();
        QVERIFY(window->close());
        QVERIFY(QFile::exists(env->path("data/ini/global.ini")));
        // Without a load there are no docks and no tabs whose layout could be stored, so main.ini
        // must not appear.
        QVERIFY(!QFile::exists(layoutFile()));
    }

    void layoutIsWrittenAndRestored()
    {
        {
            // Administrator mode ends with this scope, so the window opened after it is an
            // ordinary user's.
            AdminMode admin;
            openWindow();
            send(KNMessageManager::MSG_PROJECT_LOADING);
            KNDocksManager::instance()->closeDock(KNDocksManager::DOCK_ITEM_LIST);
            KNDocksManager::instance()->createDock(KNDocksManager::DOCK_STATISTICS, true);
            // close() is what writes main.ini; closeWindow then only deletes the object.
            QVERIFY(window->close());
            closeWindow();
        }
        QSettings layout(layoutFile(), QSettings::IniFormat);
        QVERIFY(!layout.value("Main_Application/geometry").toByteArray().isEmpty());
        QVERIFY(!layout.value("Main_Application/windowState").toByteArray().isEmpty());
        QCOMPARE(layout.value("Main_Application/maximized").toBool(), true);
        QStringList docks;
        for (int id : KNDocksManager::dockIds())
            docks << layout.value(QString("Dockings/%1").arg(id)).toString();
        // In the order of the ids: 1 was closed above, 2 was not opened, 3 was created above, and
        // 4, 5 and 6 are open from the first load in administrator mode.
        QCOMPARE(docks, QStringList({"false", "false", "true", "true", "true", "true"}));

        // Without administrator mode the statistics dock is not offered, whatever main.ini says.
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        // Dock 1 stays closed as stored. Docks 3 and 6 are stored as open but left out, since they
        // need administrator mode.
        QCOMPARE(openDocks(), QList<int>({4, 5}));
        AdminMode admin;
        // In administrator mode the next window has to open 3 and 6 again, so the ordinary user's
        // session must not have lost the stored choice.
        closeWindow();
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        QCOMPARE(openDocks(), QList<int>({3, 4, 5, 6}));
    }

    // The stored window state knows the docks by name and holds those last seen hidden: a dock
    // closed with its button (so hidden before it went) or hidden by its area. The docks
    // manager decides which docks are open; open, shown and ticked in the Windows menu are
    // one thing, and a dock the manager leaves closed is neither shown nor ticked.
    void storedStateFollowsTheOpenDocks_data()
    {
        QTest::addColumn<bool>("closeWithButton");
        QTest::newRow("closed with their buttons") << true;
        QTest::newRow("hidden") << false;
    }

    void storedStateFollowsTheOpenDocks()
    {
        QFETCH(bool, closeWithButton);
        AdminMode admin;
        const QList<int> hidden = {KNDocksManager::DOCK_REPORT_CONTROLS, KNDocksManager::DOCK_INTERNAL_DEBUG};
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        // Statistics is open and visible when the window state is stored. Its entry in main.ini is
        // changed further down, so the two disagree about it.
        KNDocksManager::instance()->createDock(KNDocksManager::DOCK_STATISTICS, true);
        for (int id : hidden) {
            QDockWidget* dock = dockOf(id);
            QVERIFY(dock);
            if (closeWithButton)
                QTest::mouseClick(dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton")),
                                  Qt::LeftButton);
            else
                dock->hide();
        }
        // A click on the close button takes the dock out of the manager's list, while hide()
        // leaves it there. So the first row ends with 1, 3, 4 and the second keeps 5 and 6 as open
        // but hidden.
        QTRY_COMPARE(openDocks(), closeWithButton ? QList<int>({1, 3, 4}) : QList<int>({1, 3, 4, 5, 6}));
        QTRY_VERIFY(dockOf(KNDocksManager::DOCK_STATISTICS)->isVisible());
        QVERIFY(window->close());
        closeWindow();
        {
            QSettings layout(layoutFile(), QSettings::IniFormat);
            // The stored window state still has dock 3 as shown, while this entry says closed. The
            // checks below expect the entry to win.
            layout.setValue("Dockings/3", false);
        }

        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        // The list is the same for both rows: 5 and 6 are open again after the load, however they
        // were put away, and 3 stays closed.
        QCOMPARE(openDocks(), QList<int>({1, 4, 5, 6}));
        for (int id : KNDocksManager::dockIds()) {
            const bool open = KNDocksManager::instance()->isDockOpen(id);
            QDockWidget* dock = dockOf(id);
            // A closed dock has no widget at all, rather than a hidden one. A dock found by its id
            // therefore has to be open, and the other way round.
            QCOMPARE(bool(dock), open);
            if (dock)
                QTRY_VERIFY2(dock->isVisible(), qPrintable(dock->objectName()));
            // The menu keeps an entry for closed docks too, as that is how they are opened again;
            // only its tick differs.
            QAction* entry = windowsEntry(id);
            QVERIFY(entry);
            QCOMPARE(entry->isChecked(), open);
        }
    }

    // Staying is the answer for "Don't leave", Escape, and "Yes" when the save fails or is
    // cancelled; "No" leaves without saving, "Yes" leaves once the project is saved.
    void modifiedProjectAsksBeforeLeaving_data()
    {
        // An empty press means that no button is clicked and Escape is sent. An empty file leaves
        // the document without a name, so "Yes" has to ask the chooser, which answers with no
        // name. "missing/plan.knv" lies in a folder that is not created, so writing it fails.
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("don't leave") << "Don't leave" << "plan.knv" << false << false;
        QTest::newRow("escape") << "" << "plan.knv" << false << false;
        QTest::newRow("yes, saved") << "Yes" << "plan.knv" << true << true;
        QTest::newRow("yes, no name chosen") << "Yes" << "" << false << false;
        QTest::newRow("yes, save fails") << "Yes" << "missing/plan.knv" << false << false;
        QTest::newRow("no") << "No" << "plan.knv" << true << false;
    }

    void modifiedProjectAsksBeforeLeaving()
    {
        QFETCH(QString, press);
        QFETCH(QString, file);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        KNSaveState* document = KNRessourceManager::instance()->saveState();
        document->setFileName(file.isEmpty() ? QString() : env->path(file));
        // The document belongs to the resource manager and lives on after the case, so its file
        // name is taken back even when a check returns early.
        auto untitled = qScopeGuard([document] { document->setFileName(QString()); });
        KNFileChooser::setChooser([](KNFileChooser::Kind, const QString&, const QString&, const QString&) { return QString(); });
        auto noChooser = qScopeGuard([] { KNFileChooser::setChooser({}); });
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        // Locking a level is the change that makes the project count as modified.
        Set::instance()->setValue(Set::levelLockedId(3), true);
        QStringList asked;
        KNDialogRunner::setRunner([&](QDialog* dialog) {
            asked << dialog->windowTitle();
            const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            for (QPushButton* button : buttons) {
                // Button texts may hold the mnemonic sign, so "&Yes" is compared as "Yes". Hidden
                // buttons are passed over, since a click on one would not be what a user can do.
                if (!press.isEmpty() && !button->isHidden() && button->text().remove(QLatin1Char('&')) == press) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return dialog->result();
                }
            }
            // Reached when no button is to be pressed and also when no button matches, for example
            // in a dialog that follows a failed save. Without it such a dialog would stay
            // unanswered.
            QTest::keyClick(dialog, Qt::Key_Escape);
            return dialog->result();
        });
        QCOMPARE(window->close(), closed);
        // value(0) gives an empty string when no dialog came up, so the comparison fails cleanly.
        // Only the first title is fixed, as the save may show dialogs of its own.
        QCOMPARE(asked.value(0), QStringLiteral("something changed"));
        QCOMPARE(QFile::exists(env->path("plan.knv")), saved);
        QCOMPARE(window->isVisible(), !closed);
        // The general settings are written even when the user stays; the window's layout is
        // written only when it really closes.
        QVERIFY(QFile::exists(env->path("data/ini/global.ini")));
        QCOMPARE(QFile::exists(layoutFile()), closed);
    }

    // An edit on the Report page that stays on that page counts as a change: leaving, Revert
    // and opening another project ask before it is lost, and "No" or "Don't leave" keep it.
    void reportPageEditIsAChange_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("text") << "text";
        QTest::newRow("combo box") << "combo box";
        QTest::newRow("spin box") << "spin box";
        QTest::newRow("colour") << "colour";
        QTest::newRow("visibility") << "visibility";
    }

    void reportPageEditIsAChange()
    {
        QFETCH(QString, control);
        KNSaveState* document = KNRessourceManager::instance()->saveState();
        document->setFileName(env->path("plan.knv"));
        // Runs on early returns too. The window, whose controls show the report, is closed before
        // the report controller is detached.
        auto untitled = qScopeGuard([this, document] {
            document->setFileName(QString());
            closeWindow();
            detachReportController();
        });
        KNFileChooser::setChooser([](KNFileChooser::Kind, const QString&, const QString&, const QString&) { return QString(); });
        auto noChooser = qScopeGuard([] { KNFileChooser::setChooser({}); });
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        setProjectKind(1, false);
        KNTilePackageReportEditor* report = makeReport();
        // The controls tree addresses the editors by position, counted from 1 in the order they
        // are added here: hero, size, count, ink. The keys "2", "3" and "4" used further down
        // depend on this order.
        Editor* hero = addEditor(report, "hero", Editor::text_editor, {}, "Nobody");
        hero->setFlag(Editor::FLAG_EDITABLE, true);
        hero->setFlag(Editor::FLAG_HIDEABLE, true);
        // The value pairs the chosen key with its index in the list: "m" is at 1. The case later
        // selects index 2, which is "l", shown as "Large".
        Editor* size = addEditor(report, "size", Editor::combobox, {"s", "m", "l"}, QStringList{"m", "1"});
        size->setLabels({"Small", "Medium", "Large"});
        // The limits are 1 and 50; both the starting 3 and the 7 set later lie inside them, so the
        // spin box does not clip the edit.
        Editor* count = addEditor(report, "count", Editor::spinbox, {"1", "50"}, "3");
        Editor* ink = addEditor(report, "ink", Editor::color_picker, {"10", "20", "30"});
        send(KNMessageManager::MSG_PROJECT_OPENED);
        // Taken after the report is built and the project opened, so that only the edit made below
        // can count as a change.
        document->takeSnapshot();
        QVERIFY(!document->isModified());

        auto* tree = window->findChild<KNReportEditorControlsWidget*>()->findChild<KNTreeWidgetOption*>("optionTree");
        QVERIFY(tree);
        // This runner plays the user who completes an edit. It is replaced after the edit by one
        // that refuses to lose it.
        KNDialogRunner::setRunner([](QDialog* dialog) {
            if (auto* colours = qobject_cast<QColorDialog*>(dialog)) {
                // The colour goes from 10, 20, 30 (#0a141e) to 1, 2, 3 (#010203), so the
                // comparison of names sees a difference.
                colours->setCurrentColor(QColor(1, 2, 3));
                colours->accept();
            } else if (qobject_cast<KNReportEditorTextEditDialog*>(dialog)) {
                // The dialog is not run modally here, so it is shown by hand before its text field
                // gets the focus and the keys.
                dialog->show();
                auto* edit = dialog->findChild<QTextEdit*>(QStringLiteral("textEdit"));
                edit->setFocus();
                // Ctrl+A selects the old text, so the typed word replaces "Nobody" instead of
                // being added to it.
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, QStringLiteral("Somebody"));
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
            } else {
                dialog->accept();
            }
            return dialog->result();
        });
        // The value is read from the report's editors, not from the controls on the page, so an
        // edit that changed just the control would not pass.
        const auto valueOf = [&]() -> QString {
            if (control == "combo box")
                return size->storedValue().toStringList().join(',');
            if (control == "spin box")
                return count->value().toString();
            if (control == "colour")
                return ink->color().name();
            if (control == "visibility")
                return hero->isVisible() ? "shown" : "hidden";
            return hero->value().toString();
        };
        const QString before = valueOf();
        if (control == "text")
            QTest::mouseClick(tree->findChild<QToolButton*>(QStringLiteral("editButton")), Qt::LeftButton);
        else if (control == "combo box")
            tree->comboBox("2")->setCurrentIndex(2);
        else if (control == "spin box")
            tree->spinBox("3")->setValue(7);
        else if (control == "colour")
            QTest::mouseClick(qobject_cast<QToolButton*>(tree->findOption("4")->option()->control), Qt::LeftButton);
        else
            QTest::mouseClick(tree->findChild<KNToggleSwitch*>(QStringLiteral("hideSwitch")), Qt::LeftButton);
        const QString edited = valueOf();
        QVERIFY2(edited != before, qPrintable(edited));
        // The edit has to be seen at once, while the Report page is still the current one for it
        // and nothing else has been touched.
        QVERIFY(document->isModified());

        QStringList asked;
        KNDialogRunner::setRunner([&asked](QDialog* dialog) {
            asked << dialog->windowTitle();
            // The question on leaving has its own wording for staying; the other two are refused
            // with "No".
            const QString keep = asked.last() == QLatin1String("something changed") ? "Don't leave" : "No";
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (!button->isHidden() && button->text().remove(QLatin1Char('&')) == keep) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    break;
                }
            }
            return dialog->result();
        });
        // Three ways of losing the edit are tried in a row on the same project. Each has to report
        // that it did not happen, and the list of titles shows that each asked once.
        QVERIFY(!document->revert());
        QVERIFY(!document->openOrClear(QString(), KNSaveState::OPEN_ASK_IF_MODIFIED, false));
        QVERIFY(!window->close());
        QCOMPARE(asked, (QStringList{"Revert to last saved version.", "Load another project?", "something changed"}));
        QVERIFY(window->isVisible());
        // The same report object, not an equal one: a reload would have built another.
        QCOMPARE(package()->reportEditor(), report);
        QVERIFY(document->isModified());
        QCOMPARE(valueOf(), edited);
    }

    void reopenedDockShowsWhatItShowed_data()
    {
        // The report controls have three pages, and each of the three setups leads to one of them.
        // Item list and statistics get a report in the project, while preview and adjustment are
        // looked at with a tile in hand.
        QTest::addColumn<int>("dock");
        QTest::addColumn<int>("setup"); // 0 no report, 1 a report add-on installed, 2 a report
        QTest::addColumn<int>("page");  // of the report controls, -1 for another dock
        QTest::addColumn<bool>("inHand"); // a tile is in hand
        const int controls = KNDocksManager::DOCK_REPORT_CONTROLS;
        QTest::newRow("report controls, report")
            << controls << 2 << int(KNReportEditorControlsWidget::PAGE_EDITOR) << false;
        QTest::newRow("report controls, no report package")
            << controls << 0 << int(KNReportEditorControlsWidget::PAGE_NO_PACKAGE) << false;
        QTest::newRow("report controls, report package installed")
            << controls << 1 << int(KNReportEditorControlsWidget::PAGE_NO_REPORT) << false;
        QTest::newRow("item list") << int(KNDocksManager::DOCK_ITEM_LIST) << 2 << -1 << false;
        QTest::newRow("statistics") << int(KNDocksManager::DOCK_STATISTICS) << 2 << -1 << false;
        QTest::newRow("preview, a tile in hand") << int(KNDocksManager::DOCK_PREVIEW) << 0 << -1 << true;
        QTest::newRow("adjustment, a tile in hand") << int(KNDocksManager::DOCK_ADJUSTMENT) << 0 << -1 << true;
    }

    // A dock closed and opened again from the Windows menu while a project is open shows at
    // once what it showed, without waiting for the next project.
    void reopenedDockShowsWhatItShowed()
    {
        QFETCH(int, dock);
        QFETCH(int, setup);
        QFETCH(int, page);
        QFETCH(bool, inHand);
        AdminMode admin;
        // The guid is changed below on a package that outlives the case, so the old one is kept
        // for the guard.
        const QString game = package()->information()->guid();
        auto restore = qScopeGuard([this, game] {
            closeWindow();
            detachReportController();
            package()->information()->setGuid(game);
            KNPackageManager::instance()->clear();
        });
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        setProjectKind(1, false);
        // The project of a game: a closed one leaves no game behind.
        package()->information()->setGuid("reopen_game");
        if (setup == 1) {
            // The add-on names the project's guid as its parent, "reopen_game" in both places.
            // That link makes it a report package for this game.
            QVERIFY(VelmoraTestEnvironment::writeFile(
                env->path("data/packages/reopen_report/description.ini"),
                "[package]\nguid=reopen_report\nparent_guid=reopen_game\ngame_name=Sheets\npackage_type=report_generator\n"));
            // The packages are read again, so that the description written just now is known
            // before the views are refreshed.
            KNPackageManager::instance()->InitPackages();
        }
        if (setup == 2) {
            KNTilePackageReportEditor* report = makeReport();
            addEditor(report, "count", Editor::spinbox, {"1", "50"}, "3");
            addEditor(report, "hero", Editor::text_editor, {}, "Nobody");
        }
        // Sent after the report or the add-on has been set up, so the open docks fill themselves
        // from the finished state.
        send(KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS);
        send(KNMessageManager::MSG_BOARD_ITEMS_CHANGED);
        send(KNMessageManager::MSG_PROJECT_OPENED);
        // Statistics and adjustment are not open after a first load and are created here; the
        // other docks are there already.
        if (!dockOf(dock))
            KNDocksManager::instance()->createDock(dock, true);
        std::unique_ptr<KNTilePackageTile> tile;
        // The message carries a plain pointer, so the tile is held here for as long as the dock is
        // closed, opened and compared.
        if (inHand) {
            tile = std::make_unique<KNTilePackageTile>(package());
            tile->setGuid(QStringLiteral("tile_in_hand"));
            KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_SELECT_TILE, nullptr,
                                                      KNMessageManager::pointerValue(tile.get()));
        }
        const QStringList before = shownIn(dockOf(dock));
        // Checked in both directions: with a tile in hand its name must be in the dump, so the
        // later comparison is not one of two empty docks, and without one it must not be there.
        QCOMPARE(before.join(QLatin1Char(',')).contains(QStringLiteral("tile_in_hand")), inHand);
        if (page >= 0) {
            QCOMPARE(dockOf(dock)->findChild<QStackedWidget*>("pageStack")->currentIndex(), page);
            if (setup == 2)
                QVERIFY(dockOf(dock)->findChild<KNTreeWidgetOption*>("optionTree")->topLevelItemCount() > 0);
        }

        // The entry toggles: the first trigger closes the dock, and the wait lets its deletion
        // happen. The second builds a new dock, which has received none of the earlier messages
        // and must still show the same.
        windowsEntry(dock)->trigger();
        QTRY_VERIFY(!dockOf(dock));
        windowsEntry(dock)->trigger();
        QVERIFY(dockOf(dock));
        QCOMPARE(dockOf(dock)->windowTitle(), KNDocksManager::dockTitle(dock));
        QCOMPARE(shownIn(dockOf(dock)), before);
    }

    void dockClosedByItsTitleBarIsDeleted()
    {
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        auto* dock = window->findChild<QDockWidget*>(QStringLiteral("preview_dock"));
        QVERIFY(dock);
        // QPointer becomes null when the object is deleted, so the wait below tells a deleted dock
        // from a hidden one.
        QPointer<QDockWidget> watched(dock);
        listen();
        auto* closeButton = dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
        QVERIFY(closeButton);
        QTest::mouseClick(closeButton, Qt::LeftButton);
        QTRY_VERIFY(!watched);
        // Exactly one change message for the click. Closing the same dock again is refused below
        // and must not add a second.
        QCOMPARE(heard.count(KNMessageManager::MSG_DOCKS_CHANGED), 1);
        QVERIFY(!KNDocksManager::instance()->isDockOpen(KNDocksManager::DOCK_PREVIEW));
        QVERIFY(!KNDocksManager::instance()->closeDock(KNDocksManager::DOCK_PREVIEW));
        QCOMPARE(heard.count(KNMessageManager::MSG_DOCKS_CHANGED), 1);
    }

    void docksByIdAndTitle()
    {
        AdminMode admin;
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        KNDocksManager* docks = KNDocksManager::instance();
        // Valid ids run from 1 to 6; 0 and 7 test both borders.
        for (int refused : {0, 7, -1, 1001})
            QVERIFY(!docks->createDock(refused, false));
        // A dock that is already open is refused as well, so there is no second dock with the same
        // id.
        QVERIFY(!docks->createDock(KNDocksManager::DOCK_REPORT_CONTROLS, true));

        auto* reportDock = window->findChild<QDockWidget*>(QStringLiteral("report_controls_dock"));
        QCOMPARE(reportDock->windowTitle(), QStringLiteral("Quest Editor"));
        // The title follows the package type: type 4 turns "Quest Editor" into "Card Editor". The
        // dock stays the same object on the same side of the window, so the pointer taken above
        // remains valid.
        setProjectKind(4, true);
        send(KNMessageManager::MSG_PROJECT_OPENED);
        QCOMPARE(reportDock->windowTitle(), QStringLiteral("Card Editor"));
        QCOMPARE(window->dockWidgetArea(reportDock), Qt::RightDockWidgetArea);
        // Closing the project, which sends no project message, leaves no card game behind.
        QVERIFY(KNRessourceManager::instance()->resetProject());
        QCOMPARE(reportDock->windowTitle(), QStringLiteral("Quest Editor"));

        // The debug panel: its eraser empties it, and closing the dock drops it.
        KNDebugWidget* debug = KNDebugOutput::instance()->widget();
        QVERIFY(debug);
        auto* debugDock = window->findChild<QDockWidget*>(QStringLiteral("item_internal_debug"));
        QCOMPARE(debugDock->findChild<KNDebugWidget*>(), debug);
        // Rich text pasted into the panel is taken as its characters: no pasted table is laid out.
        pasteRich(debug->textEdit(), tablesLeftOpen(12, QStringLiteral("trace")), QStringLiteral("trace"));
        QCOMPARE(debug->textEdit()->toPlainText(), QStringLiteral("trace"));
        QCOMPARE(KNTableDepthGuard::depth(debug->textEdit()->document()), 0);
        QTest::mouseClick(debug->findChild<QToolButton*>(), Qt::LeftButton);
        QVERIFY(debug->textEdit()->toPlainText().isEmpty());
        QVERIFY(docks->closeDock(KNDocksManager::DOCK_INTERNAL_DEBUG));
        // The debug output must drop its pointer together with the dock; otherwise the next debug
        // line would go to a deleted widget.
        QVERIFY(!KNDebugOutput::instance()->widget());
    }

    void frenchDockTitles()
    {
        QTranslator french;
        // Built beside the program together with its data folder.
        QVERIFY(french.load(QStringLiteral(VELMORA_BUILD_DIR "/data/translations/French_fr.qm")));
        // Installed before the window is built, since the titles are looked up in the translator
        // when the docks are made.
        QCoreApplication::installTranslator(&french);
        // The guard is declared after the translator and so runs before it is destroyed.
        auto uninstall = qScopeGuard([&french] { QCoreApplication::removeTranslator(&french); });
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        QStringList titles;
        for (const char* name : {"item_list_dock", "preview_dock", "report_controls_dock"})
            titles << window->findChild<QDockWidget*>(QString::fromLatin1(name))->windowTitle();
        QCOMPARE(titles, QStringList({QStringLiteral("Liste des éléments"), QStringLiteral("Aperçu"),
                                      QStringLiteral("Éditeur de quêtes")}));
    }

    void globalActions()
    {
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        Set::instance()->setValue(Set::SET_ZOOM, 1.0f);
        // The steps are uneven: from 1.0 one step in gives 1.5, and two steps out give 1.0 and
        // then 0.75.
        KNGlobalActions::execute(KNGlobalActions::GA_ZOOM_IN);
        QCOMPARE(Set::instance()->value(Set::SET_ZOOM).toFloat(), 1.5f);
        KNGlobalActions::execute(KNGlobalActions::GA_ZOOM_OUT);
        KNGlobalActions::execute(KNGlobalActions::GA_ZOOM_OUT);
        QCOMPARE(Set::instance()->value(Set::SET_ZOOM).toFloat(), 0.75f);
        KNGlobalActions::execute(KNGlobalActions::GA_ZOOM_RESET);
        QCOMPARE(Set::instance()->value(Set::SET_ZOOM).toFloat(), 1.0f);

        QStringList shown;
        // The class name alone tells which dialog was asked for; it is accepted without being
        // shown.
        KNDialogRunner::setRunner([&shown](QDialog* dialog) {
            shown << dialog->metaObject()->className();
            return int(QDialog::Accepted);
        });
        KNGlobalActions::execute(KNGlobalActions::GA_SHOW_LOG);
        QCOMPARE(shown, QStringList({"KNLogDisplayDialog"}));

        // An id that belongs to no action has to be passed over quietly, leaving the window open
        // for the quit that follows.
        KNGlobalActions::execute(999);
        KNGlobalActions::execute(KNGlobalActions::GA_QUIT);
        QVERIFY(!window->isVisible());
    }

    // The document commands reach the project document: each shows its first question or
    // dialog, and a cancel there ends it.
    void documentCommands_data()
    {
        // shown lists the dialogs, message boxes by title and others by class name; chosen lists
        // the captions of the file choosers. "save" expects "Save as..." because the document has
        // no file name, and "revert without file" expects nothing at all.
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("new") << int(KNGlobalActions::GA_NEW_PROJECT) << QStringList{"KNNewFileDialogV2"} << QStringList();
        QTest::newRow("open") << int(KNGlobalActions::GA_OPEN_PROJECT) << QStringList() << QStringList{"Open projet"};
        QTest::newRow("close") << int(KNGlobalActions::GA_CLOSE_PROJECT) << QStringList{"Clear content ?"}
                               << QStringList();
        QTest::newRow("save") << int(KNGlobalActions::GA_SAVE_PROJECT) << QStringList() << QStringList{"Save as..."};
        QTest::newRow("save as") << int(KNGlobalActions::GA_SAVE_PROJECT_AS) << QStringList() << QStringList{"Save as..."};
        QTest::newRow("revert without file") << int(KNGlobalActions::GA_REVERT) << QStringList() << QStringList();
        QTest::newRow("reload packages") << int(KNGlobalActions::GA_RELOAD_PACKAGE_MANAGER)
                                         << QStringList{"Reload the Package Manager?"} << QStringList();
        QTest::newRow("export on the Editor tab") << int(KNGlobalActions::GA_EXPORT) << QStringList{"KNPictureExportDialog"}
                                                  << QStringList();
    }

    void documentCommands()
    {
        QFETCH(int, id);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, chosen);
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        setProjectKind(1, false);
        send(KNMessageManager::MSG_PROJECT_OPENED);
        // An unmodified project raises no question about lost changes, which would otherwise come
        // before the expected dialog.
        KNRessourceManager::instance()->saveState()->takeSnapshot();
        QVERIFY(KNGlobalActions::isAvailable(id));
        QStringList dialogs;
        KNDialogRunner::setRunner([&dialogs](QDialog* dialog) {
            auto* box = qobject_cast<KNMessageBox*>(dialog);
            // Message boxes share one class, so the class name would not tell them apart; their
            // title does.
            dialogs << (box ? dialog->windowTitle() : QString::fromLatin1(dialog->metaObject()->className()));
            if (!box)
                return int(QDialog::Rejected);
            // The buttons are named after their number, so "No" is found whatever its text.
            // Answering through the button lets the box set its own result.
            box->findChild<QPushButton*>(QString::number(KNMessageBox::MB_NO))->click();
            return box->result();
        });
        QStringList captions;
        KNFileChooser::setChooser([&captions](KNFileChooser::Kind, const QString& caption, const QString&, const QString&) {
            captions << caption;
            return QString();
        });
        auto noChooser = qScopeGuard([] { KNFileChooser::setChooser({}); });
        KNGlobalActions::execute(id);
        // Exact lists: a second dialog after the refusal, or a chooser besides the dialog, would
        // fail here.
        QCOMPARE(dialogs, shown);
        QCOMPARE(captions, chosen);
        QVERIFY(window->isVisible());
    }

    // The export follows the tab: the board's picture on the Editor tab, the report's PDF on
    // the Report tab, whose file choice comes first.
    void exportFollowsTheTab()
    {
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        setProjectKind(1, true);
        send(KNMessageManager::MSG_PROJECT_OPENED);
        QAction* button = nullptr;
        // The action is found by its English text, which holds as no translator is installed in
        // this case.
        for (QAction* action : window->findChild<KNMainToolbar*>()->actions()) {
            if (action->text() == QLatin1String("Export"))
                button = action;
        }
        QVERIFY(button);
        // The button has to stay enabled on both tabs, as each has something to export here;
        // setProjectKind gave the project a report.
        QVERIFY(button->isEnabled());
        tabs()->setCurrentIndex(1);
        QVERIFY(button->isEnabled());
        QStringList dialogs;
        KNDialogRunner::setRunner([&dialogs](QDialog* dialog) {
            dialogs << dialog->metaObject()->className();
            return int(QDialog::Rejected);
        });
        QStringList captions;
        KNFileChooser::setChooser([&captions](KNFileChooser::Kind, const QString& caption, const QString&, const QString&) {
            captions << caption;
            return QString();
        });
        auto noChooser = qScopeGuard([] { KNFileChooser::setChooser({}); });
        KNGlobalActions::execute(KNGlobalActions::GA_EXPORT);
        QCOMPARE(captions, QStringList{"Export report as..."});
        // The cancelled file choice ends the export, so no picture dialog may come up on the
        // Report tab.
        QVERIFY(dialogs.isEmpty());
        tabs()->setCurrentIndex(0);
        QVERIFY(button->isEnabled());
    }

    // The package folder reaches the desktop as a local file, "#" and "%" in its path kept.
    void packageFolderGoesToTheDesktop()
    {
        QTemporaryDir base;
        // In a URL "#" starts a fragment and "%" an escape. A path pasted into a URL string would
        // be cut or changed at these signs, so the path read back at the end would differ.
        const QString appDir = base.path() + "/velmora #2 100%/";
        QVERIFY(QDir().mkpath(appDir + "data/packages"));
        const QByteArray previous = qgetenv("VELMORA_APP_DIR");
        qputenv("VELMORA_APP_DIR", appDir.toUtf8());
        QList<QUrl> opened;
        KNPlatform::setUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        KNGlobalActions::execute(KNGlobalActions::GA_OPEN_PACKAGE_FOLDER);
        // Put back before the checks, because a failing QCOMPARE returns at once and would leave
        // the variable changed for the next case.
        qputenv("VELMORA_APP_DIR", previous);
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().isLocalFile());
        QCOMPARE(opened.first().toLocalFile(), appDir + "data/packages/");
    }

    // Draws the window after a project load with a square board; tools/screenshot-mainwindow
    // runs it under a real X server.
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        openWindow();
        send(KNMessageManager::MSG_PROJECT_LOADING);
        setProjectKind(1, true);
        // A pointer to member again, as in setProjectKind, sets the grid type on the current
        // package, here to 1 for the square board.
        int KNTilePackage::*grid = &PackageUnderTest::m_gridType;
        package()->*grid = 1;
        package()->setGridElementSize(QSize(40, 40));
        QVERIFY(KNRessourceManager::instance()->board()->setSize(QSize(30, 20)));
        send(KNMessageManager::MSG_PROJECT_OPENED);
        // The event loop runs for a moment so that the board and the docks are laid out and
        // painted before the picture is taken.
        QTest::qWait(100);
        QVERIFY(window->grab().save(folder + "/mainwindow.png"));
        // A long message, as opening a project with a text item cut gives it, beside the fields.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_STATUSMESSAGETIME, 60000);
        // %n takes the count 143 and %1 the 5461 given to arg. The finished text is then put in
        // place of %1 in "File opened. %1", so the field gets both sentences in one message. The
        // display time set before keeps it there until the grab.
        const QString cut = QCoreApplication::translate(
                                "KNTextItemDatabase", "Text too long, cut after %n line(s): a text item is at most %1 pixels "
                                                      "high. A smaller font or a shorter text shows it whole.",
                                nullptr, 143)
                                .arg(5461);
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_STATUS_TEXT, nullptr,
                                                  QCoreApplication::translate("KNSaveState", "File opened. %1").arg(cut));
        QTest::qWait(100);
        QVERIFY(window->grab().save(folder + "/mainwindow-message.png"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
