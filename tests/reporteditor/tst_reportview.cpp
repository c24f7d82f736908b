/*
 * Checks the Report tab through the messages its parts exchange: rendering the page, dragging and
 * hovering items, zoom, navigation and the bloc buttons. Most tests build a report with
 * makeReport(), create the widget, send a message or an input event, and compare the codes a
 * BusRecord heard with an exact list. Those lists depend on which widgets exist, since a view
 * answers an update with further messages while a lone page display does not. init() sets a zoom
 * of 100% and makes the Report tab current, without which nothing is rendered.
 */
#include "reporteditorfixture.h"
#include "knreporteditorcontrolswidget.h"
#include "knreporteditorcustomdisplaywidget.h"
#include "knreporteditorcustomeditorwidget.h"
#include "knreporteditorwidget.h"
#include "knreportnavigationtoolbar.h"
#include "kndialogrunner.h"
#include "knmaintoolbar.h"
#include "knreporteditortexteditdialog.h"
#include "knreportstatusbar.h"
#include "kntilepackageconfig.h"
#include "kntilepackageinformation.h"
#include "kntoggleswitch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QToolButton>
#include <QtTest>

// The report tab: its view, page display, status bar and navigation toolbar.
class TestReportView : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

    // Shown and rendered once, as when the Report tab becomes current.
    static bool showRendered(KNReportEditorWidget& view)
    {
        // The update message does the rendering, so a test that needs a page to click on must come
        // through here. False means that the window never appeared; the report is then not
        // rendered.
        view.resize(400, 300);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return false;
        Msg::instance()->sendMessage(Msg::MSG_REPORT_UPDATE, nullptr);
        return true;
    }

    static KNReportEditorCustomDisplayWidget* displayOf(KNReportEditorWidget& view)
    {
        return view.findChild<KNReportEditorCustomDisplayWidget*>();
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        // Zoom and current tab are shared state that the widgets read, so each test starts from
        // the same values and changes them itself where it needs others.
        setReportZoom(1.0f);
        showReportTab(true);
    }

    void cleanup()
    {
        KNDialogRunner::setRunner({});
        detachReportController();
        // One test marks the package as a placeholder; the flag is taken back here so that it does
        // not reach the next one.
        KNRessourceManager::instance()->tilePackage()->config()->setPlaceholder(false);
        env.reset();
    }

    void rendersOnlyWhileTheReportTabIsCurrent()
    {
        KNTilePackageReportEditor* controller = makeReport();
        // Heard before the view, so that what the view answers comes after what it heard.
        BusRecord bus;
        KNReportEditorWidget view;

        // With another tab current the update is heard but not answered: no page changed, no
        // refresh, no picture and no busy cursor left behind.
        showReportTab(false);
        Msg::instance()->sendMessage(Msg::MSG_REPORT_UPDATE, nullptr);
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_UPDATE});
        QVERIFY(!controller->report()->pagePixmap(0));
        QVERIFY(!QApplication::overrideCursor());

        bus.clear();
        showReportTab(true);
        // Clearing the board cache does not render by itself, even with the tab current; it takes
        // an update to do that.
        Msg::instance()->sendMessage(Msg::MSG_REPORT_CLEAR_BOARD_CACHE, nullptr);
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_CLEAR_BOARD_CACHE});
        QVERIFY(!controller->report()->pagePixmap(0));

        bus.clear();
        setReportZoom(1.5f);
        Msg::instance()->sendMessage(Msg::MSG_REPORT_UPDATE, nullptr);
        QCOMPARE(bus.codes, (QList<int>{Msg::MSG_REPORT_UPDATE, Msg::MSG_REPORT_PAGE_CHANGED, Msg::MSG_REPORT_REFRESHED}));
        QVERIFY(controller->report()->pagePixmap(0));
        const QSize page = controller->report()->pagePixmap(0)->size();
        // The page picture keeps its own size and only the display grows with the zoom. Fractions
        // are cut: at 150% a side of 101 would give 151.
        QCOMPARE(displayOf(view)->size(), QSize(int(page.width() * 1.5f), int(page.height() * 1.5f)));
        // The override cursor is global to the application, so one left set after rendering would
        // stay over the other windows too.
        QVERIFY(!QApplication::overrideCursor());
    }

    void withoutReportNothingHappens()
    {
        KNReportEditorWidget view;
        BusRecord bus;
        Msg::instance()->sendMessage(Msg::MSG_REPORT_CLEAR_BOARD_CACHE, nullptr);
        Msg::instance()->sendMessage(Msg::MSG_REPORT_UPDATE, nullptr);
        // The record holds just the two messages sent here: without a report the view has no page
        // change or refresh to announce.
        QCOMPARE(bus.codes, (QList<int>{Msg::MSG_REPORT_CLEAR_BOARD_CACHE, Msg::MSG_REPORT_UPDATE}));
        QVERIFY(!QApplication::overrideCursor());
    }

    void widgetPointsMapToPagePoints_data()
    {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<QPoint>("widget");
        QTest::addColumn<QPoint>("page");
        // Fractions are cut and not rounded: 101 / 2 is 50.5 and gives 50, and 10 / 0.75 is 13.33
        // and gives 13.
        QTest::newRow("200%") << 2.0f << QPoint(101, 51) << QPoint(50, 25);
        QTest::newRow("75%") << 0.75f << QPoint(10, 10) << QPoint(13, 13);
        QTest::newRow("100%") << 1.0f << QPoint(7, 9) << QPoint(7, 9);
    }

    void widgetPointsMapToPagePoints()
    {
        QFETCH(float, zoom);
        QFETCH(QPoint, widget);
        QFETCH(QPoint, page);
        setReportZoom(zoom);
        QCOMPARE(KNReportEditorCustomDisplayWidget::pagePoint(widget), page);
    }

    void draggingAnItem_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("left click keeps") << int(Qt::LeftButton) << false << QPoint(50, 20);
        QTest::newRow("right click puts back") << int(Qt::RightButton) << false << QPoint(20, 10);
        // The button is 0 here because the drag ends by leaving the display and no click follows.
        QTest::newRow("leaving puts back") << 0 << true << QPoint(20, 10);
    }

    void draggingAnItem()
    {
        QFETCH(int, button);
        QFETCH(bool, leave);
        QFETCH(QPoint, expected);
        KNTilePackageReportEditor* controller = makeReport();
        // The numbers hang together: the item starts at 20, 10 and is taken at 25, 15, so the
        // pointer holds it 5, 5 from its corner. With the pointer at 55, 25 the corner must be at
        // 50, 20.
        KNReportPageItem* item = addPageItem(controller, "seal", QPoint(20, 10));
        BusRecord bus;
        KNReportEditorWidget view;
        QVERIFY(showRendered(view));
        KNReportEditorCustomDisplayWidget* display = displayOf(view);
        bus.clear();

        // A press beside the item takes nothing.
        QTest::mouseClick(display, Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
        QVERIFY(bus.codes.isEmpty());

        QTest::mouseClick(display, Qt::LeftButton, Qt::NoModifier, QPoint(25, 15));
        // Taking the item renders the page again before the start of the drag is announced: the
        // first three codes are the update and the answers of the view.
        QCOMPARE(bus.codes, (QList<int>{Msg::MSG_REPORT_UPDATE, Msg::MSG_REPORT_PAGE_CHANGED, Msg::MSG_REPORT_REFRESHED,
                                        Msg::MSG_REPORT_ITEM_DRAG_STARTED}));
        QCOMPARE(controller->draggedPageItem(), item);
        QCOMPARE(display->cursor().shape(), Qt::SizeAllCursor);

        bus.clear();
        // Two steps: a move to where the last test left the mouse would not be delivered.
        QTest::mouseMove(display, QPoint(40, 30));
        QTest::mouseMove(display, QPoint(55, 25));
        // Moves reach the display through the event loop, so the position is polled until it
        // arrives.
        QTRY_COMPARE(item->position(), QPoint(50, 20));
        // Moving sends nothing; the page is not rendered again for each step of the mouse.
        QVERIFY(bus.codes.isEmpty());
        // Forces a paint while the item is in hand, so that drawing a dragged item is run as well.
        display->grab();

        if (leave) {
            // Sent directly to the display, so the result does not depend on where the real
            // pointer is.
            QEvent event(QEvent::Leave);
            QApplication::sendEvent(display, &event);
        } else {
            QTest::mouseClick(display, Qt::MouseButton(button), Qt::NoModifier, QPoint(55, 25));
        }
        QCOMPARE(item->position(), expected);
        QVERIFY(!controller->draggedPageItem());
        // The item is put back into the page by the same update and answers as at the start, then
        // the end of the drag is announced.
        QList<int> expectedCodes{Msg::MSG_REPORT_UPDATE, Msg::MSG_REPORT_PAGE_CHANGED, Msg::MSG_REPORT_REFRESHED,
                                 Msg::MSG_REPORT_ITEM_DRAG_ENDED};
        if (leave) {
            // Leaving also ends the hovering, and that comes first: a hover message with a null
            // item.
            expectedCodes.prepend(Msg::MSG_REPORT_ITEM_HOVERED);
            QVERIFY(!Msg::pointerFromValue(bus.values.first()));
        }
        QCOMPARE(bus.codes, expectedCodes);
        QCOMPARE(display->cursor().shape(), Qt::ArrowCursor);
    }

    void hoveringNamesTheItem()
    {
        KNTilePackageReportEditor* controller = makeReport();
        KNReportPageItem* item = addPageItem(controller, "seal", QPoint(20, 10));
        KNReportEditorWidget view;
        QVERIFY(showRendered(view));
        auto* hover = view.findChild<QLabel*>("hoverLabel");
        BusRecord bus;
        QTest::mouseMove(displayOf(view), QPoint(30, 20));
        QTRY_COMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_ITEM_HOVERED});
        // The message carries the item as a plain pointer, hence the cast for the comparison.
        QCOMPARE(Msg::pointerFromValue(bus.values.first()), static_cast<void*>(item));
        QCOMPARE(hover->text(), QStringLiteral("Generated bloc"));
        QTest::mouseMove(displayOf(view), QPoint(150, 80));
        // Off the item the name must go; a label that kept it would claim an item that is no
        // longer under the mouse.
        QTRY_COMPARE(hover->text(), QString());
    }

    void aDragBeforeAnyRenderingDrawsNoItem()
    {
        KNTilePackageReportEditor* controller = makeReport();
        KNReportPageItem* item = addPageItem(controller, "seal", QPoint(20, 10));
        auto* display = new KNReportEditorCustomDisplayWidget;
        // The display has no parent, so the scoped pointer deletes it, also when a check leaves
        // the test early.
        QScopedPointer<QWidget> owner(display);
        display->resize(200, 100);
        // The page exists without the item, but the display never sized itself on it: it has
        // no overlay to draw the item into.
        controller->beginDragPageItem(item);
        controller->report()->renderPages(true);
        const QImage shown = display->grab().toImage();
        // The point lies within the item at 20, 10; white shows that the page was drawn there
        // without it.
        QCOMPARE(shown.pixelColor(30, 20), QColor(Qt::white));
        controller->releasePageItem();
    }

    void aTabChangeEndsADrag()
    {
        KNTilePackageReportEditor* controller = makeReport();
        KNReportPageItem* item = addPageItem(controller, "seal", QPoint(20, 10));
        BusRecord bus;
        KNReportEditorCustomDisplayWidget display;
        // The first tab change comes with no drag under way and must pass without an answer.
        Msg::instance()->sendMessage(Msg::MSG_EDITOR_TAB_CHANGED, nullptr);
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_EDITOR_TAB_CHANGED});
        controller->beginDragPageItem(item);
        item->setPosition(QPoint(90, 90));
        bus.clear();
        Msg::instance()->sendMessage(Msg::MSG_EDITOR_TAB_CHANGED, nullptr);
        QCOMPARE(item->position(), QPoint(20, 10));
        // The position is restored before the update goes out, then the end is announced. No page
        // change or refresh follows the update, as only the display exists here and not the whole
        // view.
        QCOMPARE(bus.codes, (QList<int>{Msg::MSG_EDITOR_TAB_CHANGED, Msg::MSG_REPORT_UPDATE, Msg::MSG_REPORT_ITEM_DRAG_ENDED}));
    }

    void zoomEntriesStoreTheirFactor()
    {
        KNReportStatusBar bar;
        auto* zoom = bar.findChild<QComboBox*>("reportZoomBox");
        QCOMPARE(zoom->currentText(), QStringLiteral("100%"));
        BusRecord bus;
        // Choosing an entry stores the factor and not the percentage: "150%" becomes 1.5, in the
        // settings and in the message alike.
        zoom->setCurrentIndex(zoom->findText("150%"));
        QCOMPARE(KNSettingsManager::instance()->value(KNSettingsManager::SET_REPORTZOOM).toFloat(), 1.5f);
        QCOMPARE(bus.codes.first(), int(Msg::MSG_REPORT_ZOOM_CHANGED));
        QCOMPARE(bus.values.first().toFloat(), 1.5f);

        // A zoom that is no step shows no entry and leaves the stored zoom alone.
        setReportZoom(1.2f);
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        // Index -1 is a change of the combo box too; if it were stored like a choice, the 1.2 of
        // the project would be lost.
        QCOMPARE(zoom->currentIndex(), -1);
        QCOMPARE(KNSettingsManager::instance()->value(KNSettingsManager::SET_REPORTZOOM).toFloat(), 1.2f);
    }

    void navigationFollowsThePages_data()
    {
        QTest::addColumn<int>("instantiation");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("currentHidden");
        QTest::addColumn<QString>("label");
        // One character for each action in this order: its letter when enabled, X for Next, and a
        // dot when disabled.
        QTest::addColumn<QString>("enabled");     // New, Delete, Gallery, Previous, Next
        QTest::newRow("one page") << 1 << 1 << 0 << false << "1 / 1" << "N.G..";
        QTest::newRow("copies, second of three") << 1 << 3 << 1 << false << "2 / 3" << "NDGPX";
        // Pages that stick to the board pages can be neither added nor deleted by hand, while
        // going through them still works.
        QTest::newRow("stuck to pages") << 2 << 3 << 1 << false << "2 / 3" << "..GPX";
        QTest::newRow("none") << 0 << 2 << 0 << false << "1 / 2" << ".DG.X";
        // A hidden page has no number and is not counted: three pages with the last one hidden and
        // current give "0 / 2".
        QTest::newRow("current hidden") << 1 << 3 << 2 << true << "0 / 2" << "NDG.X";
    }

    void navigationFollowsThePages()
    {
        QFETCH(int, instantiation);
        QFETCH(int, pages);
        QFETCH(int, current);
        QFETCH(bool, currentHidden);
        QFETCH(QString, label);
        QFETCH(QString, enabled);
        KNTilePackageReportEditor* controller = makeReport(instantiation);
        // makeReport() has already made the first page, so the loop starts at 1 and adds the
        // others.
        for (int page = 1; page < pages; ++page)
            controller->createInstance(nullptr);
        KNReportInstance* shown = controller->instances().at(current);
        shown->setVisible(!currentHidden);
        controller->setCurrentInstance(shown);
        KNReportNavigationToolbar toolbar;
        // The toolbar is created after the report is complete, and the message makes it read the
        // state.
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        QVERIFY(toolbar.isEnabled());
        QCOMPARE(toolbar.findChild<QLabel*>("pageLabel")->text(), label);
        QString seen;
        const QStringList names{"New", "Delete", "Gallery", "Previous", "Next"};
        for (const QString& name : names) {
            for (QAction* action : toolbar.actions()) {
                // Each name adds one character, so the length of "seen" is the index of the
                // current name and picks its letter.
                if (action->text() == name)
                    seen += action->isEnabled() ? QString(QStringLiteral("NDGPX").at(seen.size())) : QStringLiteral(".");
            }
        }
        QCOMPARE(seen, enabled);
    }

    void navigationWithoutReportOrPackage()
    {
        KNReportNavigationToolbar toolbar;
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        QVERIFY(toolbar.isEnabled());
        // The label falls back to "1 / 1" without a report, so the text alone does not tell that
        // there is one; the disabled actions do.
        QCOMPARE(toolbar.findChild<QLabel*>("pageLabel")->text(), QStringLiteral("1 / 1"));
        for (QAction* action : toolbar.actions()) {
            // Actions that carry data are those that send a page message; separators and other
            // entries of the toolbar are left out.
            if (!action->isSeparator() && action->data().isValid())
                QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
        }

        // A placeholder package counts as no package at all, and then the whole toolbar is
        // disabled, not just its actions.
        KNRessourceManager::instance()->tilePackage()->config()->setPlaceholder(true);
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPEN_FAILED, nullptr);
        QVERIFY(!toolbar.isEnabled());
    }

    void closingTheProjectEmptiesTheReportTab_data()
    {
        QTest::addColumn<int>("instantiation");
        QTest::addColumn<int>("pages");
        QTest::addColumn<float>("zoom");
        QTest::newRow("one page") << 1 << 1 << 1.0f;
        QTest::newRow("copies, last of three, zoomed in") << 1 << 3 << 2.0f;
        QTest::newRow("stuck to pages, last of two") << 2 << 2 << 1.0f;
    }

    // Closing the project sends no project message: the Report tab shows at once what it shows
    // without a report, no page to see or scroll over, no game and no pages to go through.
    void closingTheProjectEmptiesTheReportTab()
    {
        QFETCH(int, instantiation);
        QFETCH(int, pages);
        QFETCH(float, zoom);
        setReportZoom(zoom);
        KNTilePackageReportEditor* controller = makeReport(instantiation);
        // Each new page becomes the current one, so the last is shown: with three pages the label
        // reads "3 / 3".
        for (int page = 1; page < pages; ++page)
            controller->setCurrentInstance(controller->createInstance(nullptr));
        KNTilePackageInformation* information = KNRessourceManager::instance()->tilePackage()->information();
        information->setGuid(QStringLiteral("sheet_game"));
        information->setGameName(QStringLiteral("Sheets"));
        information->setVersion(QStringLiteral("2.1"));
        KNReportEditorWidget view;
        KNReportNavigationToolbar toolbar;
        Msg::instance()->sendMessage(Msg::MSG_REFRESH_PACKAGE_VIEWS, nullptr);
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        QVERIFY(showRendered(view));
        auto* game = view.findChild<QLabel*>("packageLabel");
        auto* hover = view.findChild<QLabel*>("hoverLabel");
        auto* pageLabel = toolbar.findChild<QLabel*>("pageLabel");
        // Some value other than null is enough for the hover label to show its text, so the
        // controller stands in for an item here.
        Msg::instance()->sendMessage(Msg::MSG_REPORT_ITEM_HOVERED, nullptr, Msg::pointerValue(controller));
        // The labels are checked while full; otherwise finding them empty after the reset would
        // prove nothing.
        QCOMPARE(game->text(), QStringLiteral("Sheets - 2.1"));
        QCOMPARE(hover->text(), QStringLiteral("Generated bloc"));
        QCOMPARE(pageLabel->text(), QStringLiteral("%1 / %1").arg(pages));
        QVERIFY(!displayOf(view)->size().isEmpty());

        QVERIFY(KNRessourceManager::instance()->resetProject());
        // An empty size takes away the scroll range along with the page, which matters most for
        // the row zoomed to 200%.
        QCOMPARE(displayOf(view)->size(), QSize(0, 0));
        QCOMPARE(game->text(), QString());
        QCOMPARE(hover->text(), QString());
        QCOMPARE(pageLabel->text(), QStringLiteral("1 / 1"));
        for (QAction* action : toolbar.actions()) {
            if (action->data().isValid())
                QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
        }
    }

    void navigationActionsSendTheirMessages()
    {
        KNReportNavigationToolbar toolbar;
        BusRecord bus;
        for (QAction* action : toolbar.actions()) {
            // A triggered action must send exactly its own message. No project message came
            // before, so the actions are in the state the constructor gave them.
            if (action->data().isValid())
                action->trigger();
        }
        QCOMPARE(bus.codes, (QList<int>{Msg::MSG_REPORT_NEW_PAGE, Msg::MSG_REPORT_DELETE_PAGE, Msg::MSG_REPORT_SHOW_GALLERY,
                                        Msg::MSG_REPORT_PREVIOUS_PAGE, Msg::MSG_REPORT_NEXT_PAGE}));
    }

    void aRestoredLayoutKeepsEachToolbarInItsPlace()
    {
        QMainWindow first;
        auto* main = new KNMainToolbar(&first);
        auto* navigation = new KNReportNavigationToolbar(&first);
        first.addToolBar(Qt::BottomToolBarArea, main);
        first.addToolBar(Qt::TopToolBarArea, navigation);
        // Qt stores the toolbars of a window under their object names, so the two classes need
        // different names that are set on construction.
        const QByteArray state = first.saveState();

        QMainWindow second;
        main = new KNMainToolbar(&second);
        navigation = new KNReportNavigationToolbar(&second);
        // Without an area a toolbar lands at the top, so the main toolbar can reach the bottom
        // only through the restored state.
        second.addToolBar(main);
        second.addToolBar(navigation);
        QVERIFY(second.restoreState(state));
        QCOMPARE(second.toolBarArea(main), Qt::BottomToolBarArea);
        QCOMPARE(second.toolBarArea(navigation), Qt::TopToolBarArea);
    }

    void editingABloc_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<int>>("sent");
        // Accepting sends the update alone: no view exists here that would render and answer it.
        QTest::newRow("accepted") << int(QDialog::Accepted) << QList<int>{Msg::MSG_REPORT_UPDATE};
        QTest::newRow("cancelled") << int(QDialog::Rejected) << QList<int>{};
    }

    void editingABloc()
    {
        QFETCH(int, answer);
        QFETCH(QList<int>, sent);
        KNTilePackageReportEditor* controller = makeReport();
        Editor* hero = addEditor(controller, "hero", Editor::text_editor);
        hero->setFlag(Editor::FLAG_EDITABLE, true);
        QStringList shown;
        // The answer goes to the text dialog only and without opening it; another dialog would be
        // noted and rejected.
        KNDialogRunner::setRunner([&](QDialog* dialog) {
            shown << dialog->metaObject()->className();
            return qobject_cast<KNReportEditorTextEditDialog*>(dialog) ? answer : int(QDialog::Rejected);
        });
        KNReportEditorControlsWidget panel;
        KNReportEditorCustomEditorWidget buttons(&panel, hero);
        buttons.show();
        // Editable but not hideable: the Edit button alone.
        QVERIFY(!buttons.findChild<KNToggleSwitch*>());
        BusRecord bus;
        QTest::mouseClick(buttons.findChild<QToolButton*>("editButton"), Qt::LeftButton);
        QVERIFY(shown.contains("KNReportEditorTextEditDialog"));
        QCOMPARE(bus.codes, sent);
    }

    void hidingAPageDisplayBloc_data()
    {
        QTest::addColumn<bool>("autoRefresh");
        QTest::addColumn<QList<int>>("sent");
        // Hiding the page comes before the update, so that the rendering already leaves the page
        // out.
        QTest::newRow("auto-refresh") << true << QList<int>{Msg::MSG_REPORT_HIDE_PAGE, Msg::MSG_REPORT_UPDATE};
        QTest::newRow("held back") << false << QList<int>{};
    }

    void hidingAPageDisplayBloc()
    {
        QFETCH(bool, autoRefresh);
        QFETCH(QList<int>, sent);
        KNTilePackageReportEditor* controller = makeReport();
        Editor* pageShown = addEditor(controller, "shown", Editor::text_editor);
        // The internal type is what links the bloc to a page: its switch announces a hidden page
        // besides the plain update.
        pageShown->setInternalType(Editor::editor_type_page_display);
        pageShown->setFlag(Editor::FLAG_HIDEABLE, true);
        KNReportEditorControlsWidget panel;
        auto* check = panel.findChild<QCheckBox*>("autoRefresh");
        check->setChecked(autoRefresh);
        KNReportEditorCustomEditorWidget buttons(&panel, pageShown);
        buttons.show();
        auto* toggle = buttons.findChild<KNToggleSwitch*>();
        QVERIFY(toggle && toggle->isChecked());
        QVERIFY(!buttons.findChild<QToolButton*>("editButton"));
        BusRecord bus;
        QTest::mouseClick(toggle, Qt::LeftButton);
        // The bloc changes at once in both rows; auto-refresh decides only whether the messages go
        // out.
        QVERIFY(!pageShown->isVisible());
        // What the report answers to them is its own affair.
        QList<int> posted;
        for (int code : qAsConst(bus.codes)) {
            if (code == Msg::MSG_REPORT_HIDE_PAGE || code == Msg::MSG_REPORT_SHOW_PAGE || code == Msg::MSG_REPORT_UPDATE)
                posted << code;
        }
        QCOMPARE(posted, sent);
        // The red box tells the user that a change waits which the shown report does not contain
        // yet.
        QCOMPARE(check->styleSheet().contains("red"), !autoRefresh);
    }
};

QTEST_MAIN(TestReportView)
#include "tst_reportview.moc"
