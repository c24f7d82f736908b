#include "adminmode.h"
#include "journeyfixture.h"
#include "kndocksmanager.h"
#include "kneditorstatusbar.h"
#include "knfullpackagemanagmentdialog.h"
#include "knstatusfield.h"
#include "knstatusmessagebar.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "screentestmain.h"

#include <QApplication>
#include <QDockWidget>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <QToolTip>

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
            // The mouse over a message shown cut reads it whole.
            QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), messages->mapToGlobal(QPoint(4, 4)));
            QCoreApplication::sendEvent(messages, &help);
            QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), shown == message ? QString() : message);
            QToolTip::hideText();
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

    // A project holding a text item too long to show whole says so when it opens, after
    // "File opened": the message takes the room the status bar's fields do not need, and the
    // mouse over it reads it whole where it is shown cut.
    void openingAProjectWithACutTextItemSaysSo()
    {
        QVERIFY(startSession());
        QVERIFY(window->isMaximized());
        QVERIFY(openProject());
        auto* createText = shown<QToolButton>("toolButtonCreateText");
        QVERIFY(createText);
        QTest::mouseClick(createText, Qt::LeftButton);
        clickCell(3, 3);
        KNTextItemDatabase* texts = KNRessourceManager::instance()->textItemDatabase();
        QCOMPARE(texts->placedTextTiles().size(), 1);
        KNTilePackageTile* tile = texts->placedTextTiles().first();
        texts->textItem(tile)->setText(QStringLiteral("a line of the story\n").repeated(400));
        texts->refreshTextTile(tile);
        chosenFile = env->path("projects/long.knv");
        QVERIFY(QDir().mkpath(env->path("projects")));
        QVERIFY(trigger("Save &As"));
        // Read while the window is looked at.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_STATUSMESSAGETIME, 60000);
        reopenFromRecent();
        if (QTest::currentTestFailed())
            return;
        KNEditorStatusBar* status = shown<KNBoardWidget>()->statusBar();
        auto* messages = qobject_cast<KNStatusMessageBar*>(status->findChild<QStatusBar*>("messageBar"));
        QVERIFY(messages);
        const QString opened = QCoreApplication::translate("KNSaveState", "File opened. %1").arg(QString());
        const QString cut = QCoreApplication::translate("KNTextItemDatabase", "Text too long, cut after %n line(s): a "
                                                        "text item is at most %1 pixels high. A smaller font or a "
                                                        "shorter text shows it whole.", nullptr, 0).section(' ', 0, 3);
        QVERIFY2(messages->currentMessage().startsWith(opened + cut), qPrintable(messages->currentMessage()));
        QTest::qWait(50);
        const QString shown = messages->shownMessage();
        QVERIFY2(shown.startsWith(opened + cut), qPrintable(shown));
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), messages->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(messages, &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(),
                 shown == messages->currentMessage() ? QString() : messages->currentMessage());
        QToolTip::hideText();
        QVERIFY(leastSize().width() <= 1366);
        verifyMaximizedOnScreen();
    }

    // The Preview's content grows after the dock is shown: a tile with a long guid. The dock
    // follows its content's least width, so that the picture's frame and the two buttons
    // beside the guid stay whole; a content wider than the dock may take scrolls sideways.
    void dockFollowsItsContent_data()
    {
        QTest::addColumn<int>("repeats");
        QTest::addColumn<bool>("whole");
        QTest::newRow("long guid") << 2 << true;
        QTest::newRow("wider than the window's room") << 30 << false;
    }

    void dockFollowsItsContent()
    {
        QFETCH(int, repeats);
        QFETCH(bool, whole);
        QVERIFY(startSession());
        QVERIFY(openProject());
        auto* dock = window->findChild<QDockWidget*>("preview_dock");
        QVERIFY(dock);
        auto* scroller = qobject_cast<QScrollArea*>(dock->widget());
        QVERIFY(scroller && scroller->widget());
        QWidget* content = scroller->widget();
        auto* guid = content->findChild<QLabel*>("guidLabel");
        QVERIFY(guid);
        QTRY_VERIFY(dock->isVisible());
        QTest::qWait(50);
        const int leastBefore = dock->minimumSizeHint().width();

        guid->setText(QString("stone_bridge_over_the_mill_race_").repeated(repeats));
        // The content's layout takes the new text in when its layout request comes.
        QCoreApplication::processEvents();
        const int needed = content->minimumSizeHint().width();
        QVERIFY2(needed > leastBefore, qPrintable(QString("%1, %2").arg(needed).arg(leastBefore)));
        if (whole) {
            QTRY_VERIFY2(dock->minimumSizeHint().width() >= needed,
                         qPrintable(QString("the dock may be %1 wide, its content needs %2")
                                        .arg(dock->minimumSizeHint().width())
                                        .arg(needed)));
            QTRY_VERIFY2(content->width() <= scroller->viewport()->width(),
                         qPrintable(QString("content %1 wide in a view of %2")
                                        .arg(content->width())
                                        .arg(scroller->viewport()->width())));
        } else {
            QScrollBar* sideways = scroller->horizontalScrollBar();
            QTRY_VERIFY2(sideways->isVisible(), "the content's right part cannot be reached");
            QCOMPARE(sideways->maximum(), content->width() - scroller->viewport()->width());
        }
        QVERIFY(leastSize().width() <= 1366);
        verifyMaximizedOnScreen();

        guid->clear();
        QTRY_COMPARE(dock->minimumSizeHint().width(), leastBefore);
    }

    // A window at its normal size in the screen's lower right corner, as small as the session
    // lets it be. Its least size grows: a developer session's docks over the stored layout of
    // an ordinary one, or a longer guid in the Preview. Qt grows the window in place, past the
    // screen's edge; it must stay inside the screen.
    void grownWindowStaysOnScreen_data()
    {
        QTest::addColumn<bool>("restartAsDeveloper");
        QTest::newRow("developer session") << true;
        QTest::newRow("long guid in the Preview") << false;
    }

    void grownWindowStaysOnScreen()
    {
        QFETCH(bool, restartAsDeveloper);
        QVERIFY(startSession());
        QVERIFY(openProject());
        window->showNormal();
        QTRY_VERIFY(!window->isMaximized());
        QTest::qWait(50);
        const QSize least = leastSize();
        window->resize(least);
        QTRY_COMPARE(window->size(), least);
        window->move(window->pos() + room().bottomRight() - window->frameGeometry().bottomRight());
        QTRY_COMPARE(window->frameGeometry().bottomRight(), room().bottomRight());
        const QSize grown = least + QSize(1, 1);
        if (restartAsDeveloper) {
            answers.boxAnswer = KNMessageBox::MB_NO;
            QVERIFY(window->close());
            developer.emplace();
            QVERIFY(startSession());
            QVERIFY(openProject());
        } else {
            auto* guid = window->findChild<QLabel*>("guidLabel");
            QVERIFY(guid);
            guid->setText(QString("stone_bridge_over_the_mill_race_").repeated(2));
        }
        QTRY_VERIFY2(leastSize().width() >= grown.width() || leastSize().height() >= grown.height(),
                     qPrintable(QString("least size %1 x %2").arg(leastSize().width()).arg(leastSize().height())));
        QVERIFY(!window->isMaximized());
        verifyOnScreen();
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

    // The maintainer's package table of a developer session, 1536 wide where a screen has the
    // room, opens inside this one: its frame with the title bar's buttons, and every button
    // below the table, are whole on the screen.
    void fullPackageManagementFitsTheScreen()
    {
        developer.emplace();
        KNFullPackageManagmentDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect frame = dialog.frameGeometry();
        QVERIFY2(room().contains(frame), qPrintable(QString("%1 x %2 at %3, %4")
                                                        .arg(frame.width())
                                                        .arg(frame.height())
                                                        .arg(frame.x())
                                                        .arg(frame.y())));
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 4);
        for (QPushButton* button : buttons) {
            QVERIFY(button->isVisible());
            QVERIFY2(room().contains(QRect(button->mapToGlobal(QPoint()), button->size())),
                     qPrintable(button->objectName()));
            QVERIFY2(button->width() >= button->minimumSizeHint().width(), qPrintable(button->objectName()));
        }
    }
};

// The tests run on one offscreen screen of 1366 x 768.
VELMORA_TEST_MAIN_ON_SCREEN(TestSmallScreen, 1366, 768)

#include "tst_smallscreen.moc"
