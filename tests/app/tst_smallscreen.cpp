#include "adminmode.h"
#include "journeyfixture.h"
#include "kndocksmanager.h"
#include "kneditorstatusbar.h"
#include "knstatusfield.h"
#include "knstatusmessagebar.h"

#include <QApplication>
#include <QDockWidget>
#include <QLayout>
#include <QScrollArea>
#include <QScreen>
#include <QSettings>

// The main window on a 1366 x 768 screen, the smallest it is made for. Whatever the session
// shows (a developer's docks, a long message), the window asks for no more room than the
// screen has, so that a maximized window stays maximized with its status bar on the screen.
class TestSmallScreen : public QObject, public JourneyFixture
{
    Q_OBJECT

    // A developer folder with its administrator marker, for the sessions that have one.
    std::optional<AdminMode> developer;

    static QRect room() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The least size the window's layout asks of the window manager.
    QSize leastSize() const
    {
        window->layout()->activate();
        return window->minimumSize().expandedTo(window->minimumSizeHint());
    }

    // Builds the window again as the program's start does, over the stored settings.
    bool startSession()
    {
        delete window;
        KNRessourceManager::instance()->setMainWindow(nullptr);
        KNRessourceManager::instance()->resetProject();
        window = new Korvane;
        window->show();
        return QTest::qWaitForWindowExposed(window);
    }

    // A new project of the sheet game, made from the start page.
    bool openProject()
    {
        gameName = "Sheet Game";
        return pressTile("gettingStartedNewProject") && shown<KNBoardWidget>();
    }

    // Where the window's frame is, for a failure's message.
    QString frameText() const
    {
        const QRect frame = window->frameGeometry();
        return QString("%1 x %2 at %3, %4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y());
    }

    // The window's frame is inside the screen's room.
    void verifyOnScreen() const { QTRY_VERIFY2(room().contains(window->frameGeometry()), qPrintable(frameText())); }

    void verifyMaximizedOnScreen() const
    {
        QTRY_VERIFY(window->isMaximized());
        verifyOnScreen();
    }

private Q_SLOTS:
    void init() { QVERIFY(startEditor({{"sheet_game"}})); }

    void cleanup()
    {
        stopEditor();
        developer.reset();
    }

    // Each case opens a project in a window maximized at start, as the program shows it.
    void leastSizeFitsTheScreen_data()
    {
        QTest::addColumn<bool>("withDeveloperFolder");
        QTest::addColumn<QStringList>("openedDocks");
        QTest::addColumn<QString>("message");
        // The add-ons failure, and a little more.
        const QString longMessage = "The add-ons could not be changed: the project could not be reopened. See the "
                                    "log for the reason and try again.";
        QTest::newRow("developer session") << true << QStringList() << QString();
        QTest::newRow("adjustment and statistics") << true << QStringList{"Adjustment", "Statistics"} << QString();
        QTest::newRow("long message") << false << QStringList() << longMessage;
        QTest::newRow("long message beside every dock")
            << true << QStringList{"Adjustment", "Statistics"} << longMessage;
    }

    void leastSizeFitsTheScreen()
    {
        QFETCH(bool, withDeveloperFolder);
        QFETCH(QStringList, openedDocks);
        QFETCH(QString, message);
        if (withDeveloperFolder)
            developer.emplace();
        QVERIFY(startSession());
        QVERIFY(window->isMaximized());
        QVERIFY(openProject());
        for (const QString& dock : openedDocks)
            QVERIFY2(trigger(dock), qPrintable(dock));
        QCOMPARE(KNDocksManager::instance()->isDockOpen(KNDocksManager::DOCK_INTERNAL_DEBUG), withDeveloperFolder);
        KNEditorStatusBar* status = shown<KNBoardWidget>()->statusBar();
        if (!message.isEmpty()) {
            QCOMPARE(message.size(), 110);
            status->setInfo(1, "Sheet Game - 1.0");
            // Shown while the window is looked at.
            KNSettingsManager::instance()->setValue(KNSettingsManager::SET_STATUSMESSAGETIME, 60000);
            status->showStatusMessage(message);
        }
        QTest::qWait(50);
        const QSize least = leastSize();
        QVERIFY2(least.width() <= 1366 && least.height() <= 738,
                 qPrintable(QString("least size %1 x %2").arg(least.width()).arg(least.height())));
        verifyMaximizedOnScreen();
        // The status bar stays whole on the screen; a message wider than its line is elided,
        // never drawn over the fields beside it.
        QVERIFY(room().contains(QRect(status->mapToGlobal(QPoint()), status->size())));
        auto* messages = qobject_cast<KNStatusMessageBar*>(status->findChild<QStatusBar*>("messageBar"));
        QVERIFY(messages);
        if (!message.isEmpty()) {
            QCOMPARE(messages->currentMessage(), message);
            const QString shown = messages->shownMessage();
            QVERIFY2(shown == message || (shown.endsWith(QChar(0x2026)) && message.startsWith(shown.chopped(1))),
                     qPrintable(shown));
            QVERIFY(messages->geometry().right() < status->findChild<KNStatusField*>("cursorLabel")->geometry().left());
        }

        // A dock short of room scrolls up and down; it is never narrower than its fields, which
        // would be cut at its side.
        for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
            auto* scroller = qobject_cast<QScrollArea*>(dock->widget());
            if (!dock->isVisible() || !scroller || !scroller->widget())
                continue;
            const int needed = scroller->widget()->minimumSizeHint().width();
            QVERIFY2(scroller->minimumSizeHint().width() >= needed && dock->minimumSizeHint().width() >= needed,
                     qPrintable(QString("%1 may be %2 wide, its fields need %3")
                                    .arg(dock->objectName())
                                    .arg(dock->minimumSizeHint().width())
                                    .arg(needed)));
        }
    }

    // A session whose window outgrew the screen (or that ran on a larger screen) stored a
    // 1600 x 1000 window; the next session opens inside the screen, maximized when it was.
    void storedGeometryFitsTheScreen_data()
    {
        QTest::addColumn<bool>("withDeveloperFolder");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal") << false << false;
        QTest::newRow("maximized") << false << true;
        QTest::newRow("developer, normal") << true << false;
        QTest::newRow("developer, maximized") << true << true;
    }

    void storedGeometryFitsTheScreen()
    {
        QFETCH(bool, withDeveloperFolder);
        QFETCH(bool, maximized);
        if (withDeveloperFolder)
            developer.emplace();
        QVERIFY(startSession());
        QVERIFY(openProject());
        window->showNormal();
        window->setGeometry(120, 60, 1600, 1000);
        QTRY_COMPARE(window->size(), QSize(1600, 1000));
        // Leaves without saving the new project, should it ask.
        answers.boxAnswer = KNMessageBox::MB_NO;
        QVERIFY(window->close());
        {
            QSettings layout(env->path("data/ini/main.ini"), QSettings::IniFormat);
            layout.setValue("Main_Application/maximized", maximized);
        }

        QVERIFY(startSession());
        QVERIFY(openProject());
        if (maximized) {
            verifyMaximizedOnScreen();
            window->showNormal();
            QTRY_VERIFY(!window->isMaximized());
        }
        verifyOnScreen();
    }
};

// The tests run on one offscreen screen of 1366 x 768, described in a file of their own.
int main(int argc, char* argv[])
{
    QTemporaryDir screens;
    const QString config = screens.filePath("screens.json");
    if (!VelmoraTestEnvironment::writeFile(
            config, R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1366, "height": 768}]})"))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestSmallScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen.moc"
