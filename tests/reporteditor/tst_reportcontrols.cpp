/*
 * Drives the report controls panel through its widgets and the message bus, and checks the rows it
 * shows, the values it writes and the messages it sends. A test usually fills a report, makes the
 * panel and sends MSG_PROJECT_OPENED, on which the panel builds its rows; so editors, items and
 * icons have to be in the report before that message. Widgets are then found by object name or row
 * key and changed. A BusRecord made after the opening holds just the messages of the change. The
 * settings, the package and the dialog runner are global, so init() and cleanup() bring them to a
 * known state around each test.
 */
#include "reporteditorfixture.h"

#include "heavytexts.h"
#include "kndialogrunner.h"
#include "kneditoricon.h"
#include "knimagefragment.h"
#include "knpackagemanager.h"
#include "knreportdatabase.h"
#include "knreporteditorcontrolswidget.h"
#include "knreporteditorwidget.h"
#include "kntilepackageinformation.h"
#include "kntreewidgetoption.h"
#include "knvaluestore.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QToolButton>
#include <QtTest>

// The report controls panel: its pages and refresh switch, the rows of the current page,
// the generated items and the inline items.
class TestReportControls : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Borrowed from the current package: it ends when the controller is detached or the project
    // closed, and the pointer is set to null at both places.
    KNTilePackageReportEditor* controller = nullptr;
    // Set by makeFullReport(), so it can be used just in tests that call that first.
    Editor* stamp = nullptr;
    // The guid the package had before the test. Some tests change it to play another game, and
    // cleanup() puts it back.
    QString gameGuid;

    // Categories b "Beta" and a "Alpha", editors of every control type, a child, a text
    // database and a generator of at most two items with vertical mirroring and rotation.
    void makeFullReport()
    {
        controller = makeReport();
        // Beta is added before Alpha, so a test can tell sorted rows from rows in the order of
        // adding.
        controller->setCategory("b", "Beta");
        controller->setCategory("a", "Alpha");
        auto add = [this](const QString& guid, const QString& label, int type, const QString& category) {
            Editor* editor = addEditor(controller, guid, type);
            editor->setName(label);
            editor->setCategory(category);
            return editor;
        };
        Editor* count = add("count", "Count", Editor::spinbox, "a");
        count->setContent({"1", "50"});
        count->setValue("3");
        // Together with the board flag below, this makes a change of "count" send three messages;
        // the other editors send one.
        count->setForceRefreshFragments({"f1"});
        count->setFlag(Editor::FLAG_REFRESH_BOARD, true);
        Editor* size = add("size", "Size", Editor::combobox, "a");
        size->setContent({"s", "m", "l"});
        size->setLabels({"Small", "Medium", "Large"});
        size->setValue(QStringList{"m", "1"});
        add("picture", "Picture", Editor::pixmap_selection, "a");
        add("child", "Child", Editor::spinbox, "a")->setParentName("count");
        // Hangs two levels below "count". The panel shows the children of an editor but not their
        // children, so this one must get no row.
        add("grandchild", "Grandchild", Editor::spinbox, "a")->setParentName("child");
        add("ink", "Ink", Editor::color_picker, "b")->setContent({"10", "20", "30"});
        Editor* hero = add("hero", "Hero", Editor::text_editor, "b");
        hero->setFlag(Editor::FLAG_EDITABLE, true);
        hero->setFlag(Editor::FLAG_HIDEABLE, true);
        // Has no category and so stands at the top level. Its label falls between "Alpha" and
        // "Beta", which shows that such rows are sorted in among the categories.
        add("loose", "Andante", Editor::spinbox, QString());
        Editor* texts = add("texts", "Texts", Editor::text_editor, "b");
        texts->setInternalType(Editor::editor_type_db_text_composer);
        texts->setSource("lore");
        // "k2" is missing from the table below, so the composer holds a key it cannot show.
        texts->setValue(QStringList{"k1", "k2"});
        stamp = add("stamp", "Stamp", Editor::combobox, "b");
        stamp->setInternalType(Editor::editor_type_bloc_generator);
        stamp->setContent({"red", "blue"});
        stamp->setLabels({"Red", "Blue"});
        // Two items at most, so a test reaches the limit by adding a second one.
        stamp->setMaxGeneration(2);
        stamp->setMirroring(false, true);
        stamp->setRotation(true, 0, 90);
        add("stampchild", "Under the stamp", Editor::spinbox, "b")->setParentName("stamp");

        auto* table = new KNValueStore;
        table->insert("k1", QStringList{"Title", "The first text"});
        // A record of one field has a title but no text and is not offered for adding.
        table->insert("solo", QStringList{"Single"});
        table->insert("k3", QStringList{"Another", "The third text"});
        controller->textDatabase("lore", true)->addTable(table, "en", true);
    }

    // A picture placed in the texts of the editors "Beta" and "Alpha"; gives Beta's icon.
    KNEditorIcon* placeIcons()
    {
        auto* fragment = new KNImageFragment;
        fragment->setGuid("pic");
        fragment->setName("Shield");
        fragment->setSize(QSize(120, 80));
        fragment->setEditable(true);
        fragment->setPixmap(solid(QSize(120, 80), kRed));
        controller->addImageFragment(fragment);
        KNEditorIcon* first = nullptr;
        // Beta's editor comes first, so the icon returned belongs to the group that is sorted
        // last.
        for (const QString& guid : {QStringLiteral("outro"), QStringLiteral("intro")}) {
            Editor* editor = addEditor(controller, guid, Editor::text_editor);
            editor->setName(guid == QLatin1String("intro") ? "Alpha" : "Beta");
            KNEditorIcon* icon = controller->createEditorIcon();
            icon->setFragment(controller->imageFragment("pic"));
            // The icon names its editor by guid here. Other tests change this to the editor's
            // name.
            icon->setEditorName(guid);
            // The tag holds the icon's size as it is now, width=120 height=80, so a later change
            // of scale has to rewrite this stored text.
            editor->setValue(QStringLiteral("Text ") + icon->imgTag(QSize(-1, -1)));
            if (!first)
                first = icon;
        }
        return first;
    }

    static KNTreeWidgetOption* treeOf(KNReportEditorControlsWidget& panel)
    {
        // Found by object name, as the panel has a second tree of the same type for the inline
        // items.
        return panel.findChild<KNTreeWidgetOption*>("optionTree");
    }

    static QStringList labelsUnder(QTreeWidgetItem* row)
    {
        QStringList labels;
        for (int i = 0; i < row->childCount(); ++i)
            labels << row->child(i)->text(0);
        return labels;
    }

    static QStringList topLabels(QTreeWidget* tree)
    {
        QStringList labels;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            labels << tree->topLevelItem(i)->text(0);
        return labels;
    }

    static QList<int> only(const QList<int>& codes, const QList<int>& wanted)
    {
        QList<int> kept;
        for (int code : codes) {
            if (wanted.contains(code))
                kept << code;
        }
        return kept;
    }

    static void clickEraser(QToolButton* eraser)
    {
        QTest::mouseClick(eraser, Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        // emplace() also ends an environment left from before, so each test starts with a new one.
        env.emplace();
        // Settings are shared by the whole process. The zoom and the tab are fixed here so that no
        // test depends on the one before it.
        setReportZoom(1.0f);
        showReportTab(false);
        // Read once the environment stands, before a test can change it.
        gameGuid = KNRessourceManager::instance()->tilePackage()->information()->guid();
    }

    void cleanup()
    {
        // Runners set by the tests may hold references to their local variables, so the runner
        // goes before anything else can open a dialog.
        KNDialogRunner::setRunner({});
        detachReportController();
        controller = nullptr;
        KNRessourceManager::instance()->tilePackage()->information()->setGuid(gameGuid);
        // The packages found in the environment's folder are dropped before the environment itself
        // goes.
        KNPackageManager::instance()->clear();
        env.reset();
    }

    void emptyUntilAProjectOpens()
    {
        KNReportEditorControlsWidget panel;
        // No message has been sent yet, so the panel has not looked at a project.
        QCOMPARE(panel.findChild<QStackedWidget*>("pageStack")->currentIndex(), int(KNReportEditorControlsWidget::PAGE_EMPTY));
        // The title the tab is built with. It changes to "Inline Items" once a number of items is
        // set.
        QCOMPARE(panel.findChild<QTabWidget*>("tabWidget")->tabText(1), QStringLiteral("Embedded Items"));
    }

    void pageShownWhenAProjectOpens_data()
    {
        QTest::addColumn<int>("setup");    // 0 no report, 1 a report add-on installed, 2 a report
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("updates");
        QTest::newRow("no report package") << 0 << int(KNReportEditorControlsWidget::PAGE_NO_PACKAGE) << 0;
        QTest::newRow("report package installed") << 1 << int(KNReportEditorControlsWidget::PAGE_NO_REPORT) << 0;
        QTest::newRow("report") << 2 << int(KNReportEditorControlsWidget::PAGE_EDITOR) << 2;
    }

    void pageShownWhenAProjectOpens()
    {
        QFETCH(int, setup);
        QFETCH(int, page);
        QFETCH(int, updates);
        if (setup == 1) {
            // The add-on below names "panel_game" as its parent. The current package has to carry
            // that guid, or the add-on would count for another game.
            KNRessourceManager::instance()->tilePackage()->information()->setGuid("panel_game");
            QVERIFY(VelmoraTestEnvironment::writeFile(
                env->path("data/packages/panel_report/description.ini"),
                "[package]\nguid=panel_report\nparent_guid=panel_game\ngame_name=Sheets\npackage_type=report_generator\n"));
            // The folder is read on this call, so the description has to be written first.
            KNPackageManager::instance()->InitPackages();
        }
        if (setup == 2)
            makeFullReport();
        KNReportEditorControlsWidget panel;
        // Moves away from the first tab, so that the check for tab 0 below shows that opening a
        // project goes back to it.
        panel.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(2);
        // The first rendering comes before the rows exist, the second after them.
        QList<int> rowsAtUpdate;
        // Counts the rows at the moment each update is sent, which the finished panel could not
        // tell any more.
        auto watch = connect(Msg::instance(), &Msg::messageSent, this, [&](Msg::_Message code, const QVariant&) {
            if (code == Msg::MSG_REPORT_UPDATE)
                rowsAtUpdate << treeOf(panel)->topLevelItemCount();
        });
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        // The lambda refers to local variables while its context is the test object, which lives
        // on; without this a later message would reach variables that are gone.
        disconnect(watch);
        auto* stack = panel.findChild<QStackedWidget*>("pageStack");
        QCOMPARE(stack->currentIndex(), page);
        QCOMPARE(rowsAtUpdate.size(), updates);
        if (updates) {
            // No rows yet at the first update, but some at the last. Without a report no update is
            // sent and there is nothing to check.
            QCOMPARE(rowsAtUpdate.first(), 0);
            QVERIFY(rowsAtUpdate.last() > 0);
        }
        auto* tabs = panel.findChild<QTabWidget*>("tabWidget");
        QCOMPARE(tabs->currentIndex(), 0);
        // A template without entries has only its "Page" tab to show.
        QVERIFY(!tabs->tabBar()->isVisibleTo(&panel));
        auto* start = stack->currentWidget()->findChild<QPushButton*>("startButton");
        // The button stands just on the page shown when a report add-on is installed but the
        // project has no report.
        QCOMPARE(start != nullptr, setup == 1);
        if (start) {
            // "Start" offers the game's reports to choose from; cancelled, nothing changes.
            QStringList dialogs;
            // Takes the place of showing the dialog: it notes the class and answers as if the user
            // had cancelled, so the test does not wait for input.
            KNDialogRunner::setRunner([&](QDialog* dialog) {
                dialogs << QString::fromLatin1(dialog->metaObject()->className());
                return int(QDialog::Rejected);
            });
            QTest::mouseClick(start, Qt::LeftButton);
            KNDialogRunner::setRunner({});
            QCOMPARE(dialogs, QStringList{"KNReportEditorSelectionDialog"});
            QCOMPARE(stack->currentIndex(), page);
        }
    }

    // Closing the project deletes the package and its report controller: the rows built for
    // it go with it, so none of their buttons reaches a deleted editor.
    void closingTheProjectDropsTheRows()
    {
        makeFullReport();
        KNReportEditorControlsWidget panel;
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        auto* stack = panel.findChild<QStackedWidget*>("pageStack");
        QCOMPARE(stack->currentIndex(), int(KNReportEditorControlsWidget::PAGE_EDITOR));
        QVERIFY(treeOf(panel)->topLevelItemCount() > 0);

        // Cleared before the reset, which deletes the controller along with the package.
        controller = nullptr;
        QVERIFY(KNRessourceManager::instance()->resetProject());
        QCOMPARE(treeOf(panel)->topLevelItemCount(), 0);
        // The rows and the page both go without a new MSG_PROJECT_OPENED: closing is enough.
        QCOMPARE(stack->currentIndex(), int(KNReportEditorControlsWidget::PAGE_EMPTY));
        // A package view refresh of a game's project without report leaves its page alone...
        KNRessourceManager::instance()->tilePackage()->information()->setGuid(QStringLiteral("game"));
        // Set by hand, to have a page on show that a refresh could wrongly replace.
        stack->setCurrentIndex(KNReportEditorControlsWidget::PAGE_NO_PACKAGE);
        Msg::instance()->sendMessage(Msg::MSG_REFRESH_PACKAGE_VIEWS, nullptr);
        QCOMPARE(stack->currentIndex(), int(KNReportEditorControlsWidget::PAGE_NO_PACKAGE));
        // ...but once it is closed, the page about the game's report packages goes.
        QVERIFY(KNRessourceManager::instance()->resetProject());
        QCOMPARE(stack->currentIndex(), int(KNReportEditorControlsWidget::PAGE_EMPTY));
    }

    // Rebuilding the rows lets go of the special editors of the page shown before; the
    // controller binds those of the next page when it renders it.
    void rebuildingTheRowsForgetsTheSpecialEditors()
    {
        // Gives each special editor a guid made of its type number, which keeps the five guids
        // distinct.
        controller = makeReport();
        for (int type : {Editor::editor_type_item_list_border, Editor::editor_type_item_list_size,
                         Editor::editor_type_background_picture, Editor::editor_type_layout_list,
                         Editor::editor_type_language_select})
            addEditor(controller, QString::number(type), Editor::spinbox)->setInternalType(type);
        controller->bindInternalEditors();
        auto bound = [this]() {
            return QList<Editor*>{controller->itemListBorderEditor(), controller->itemListSizeEditor(),
                                  controller->backgroundPictureEditor(), controller->layoutListEditor(),
                                  controller->languageSelectEditor()};
        };
        // The five are bound before the rebuild, so the nulls at the end are the work of the
        // rebuild and not of a missing binding.
        QVERIFY(!bound().contains(nullptr));
        KNReportEditorControlsWidget panel;
        // The rebuild message works by itself; the panel does not need a project to have been
        // opened through it.
        Msg::instance()->sendMessage(Msg::MSG_REPORT_REBUILD_CONTROLS, nullptr);
        QCOMPARE(bound(), QList<Editor*>(5, nullptr));
    }

    // With the switch on, requests go out as messages at once. With it off they are held back, and
    // the red style shows that the page is out of date until a refresh is done.
    void autoRefreshHoldsRequestsBack()
    {
        makeReport();
        KNReportEditorControlsWidget panel;
        panel.show();
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        auto* check = panel.findChild<QCheckBox*>("autoRefresh");
        BusRecord bus;
        panel.requestRefresh(true);
        panel.requestRefresh(false);
        panel.postForceRefreshFragments({});
        panel.postForceRefreshFragments({"f1"});
        // The four calls give four messages: true sends the cache message and the update, false
        // the update alone, the empty list nothing, and the list with "f1" the last one.
        QCOMPARE(bus.codes, (QList<int>{Msg::MSG_REPORT_CLEAR_BOARD_CACHE, Msg::MSG_REPORT_UPDATE, Msg::MSG_REPORT_UPDATE,
                                        Msg::MSG_REPORT_FORCE_REFRESH_FRAGMENTS}));
        QCOMPARE(bus.values.last().toStringList(), QStringList{"f1"});

        bus.clear();
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(!check->isChecked());
        // postMessage() is subject to the switch as well: nothing reaches the bus, and the request
        // shows as the red style instead.
        panel.postMessage(Msg::MSG_REPORT_UPDATE, QVariant());
        QVERIFY(bus.codes.isEmpty());
        QVERIFY(check->styleSheet().contains("red"));

        QTest::mouseClick(panel.findChild<QToolButton*>("refreshButton"), Qt::LeftButton);
        // The refresh button works while the switch is off and clears the board cache before the
        // update, so that the update does not draw from an old one.
        QCOMPARE(bus.codes, (QList<int>{Msg::MSG_REPORT_CLEAR_BOARD_CACHE, Msg::MSG_REPORT_UPDATE}));
        Msg::instance()->sendMessage(Msg::MSG_REPORT_REFRESHED, nullptr);
        // The style goes back on MSG_REPORT_REFRESHED, the sign that the page has been drawn.
        QVERIFY(check->styleSheet().contains("black"));

        bus.clear();
        QTest::mouseClick(check, Qt::LeftButton);
        // Switching back on refreshes at once, in the same order as the button, even though
        // nothing is waiting here.
        QCOMPARE(bus.codes, (QList<int>{Msg::MSG_REPORT_CLEAR_BOARD_CACHE, Msg::MSG_REPORT_UPDATE}));
    }

    void aDragDisablesTheRows()
    {
        makeReport();
        KNReportEditorControlsWidget panel;
        // The whole tree is disabled during a drag and not row by row, so the end message has one
        // state to restore.
        Msg::instance()->sendMessage(Msg::MSG_REPORT_ITEM_DRAG_STARTED, nullptr);
        QVERIFY(!treeOf(panel)->isEnabled());
        Msg::instance()->sendMessage(Msg::MSG_REPORT_ITEM_DRAG_ENDED, nullptr);
        QVERIFY(treeOf(panel)->isEnabled());
    }

    void inlineItemsTabText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "Inline Items";
        // A count below zero is treated as none, and no number in brackets appears.
        QTest::newRow("negative") << -1 << "Inline Items";
        QTest::newRow("two") << 2 << "Inline Items (2)";
    }

    void inlineItemsTabText()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        KNReportEditorControlsWidget panel;
        panel.setEditableItemCount(count);
        QCOMPARE(panel.findChild<QTabWidget*>("tabWidget")->tabText(1), text);
    }

    void rowsFollowCategoriesAndParents()
    {
        makeFullReport();
        KNReportEditorControlsWidget panel;
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        KNTreeWidgetOption* tree = treeOf(panel);
        // Category rows have keys of their own, "CAT_" and a number, apart from the plain numbers
        // of the editor rows.
        QCOMPARE(tree->findOption("CAT_1")->text(0), QStringLiteral("Alpha"));
        QCOMPARE(tree->findOption("CAT_2")->text(0), QStringLiteral("Beta"));
        QCOMPARE(topLabels(tree), (QStringList{"Alpha", "Andante", "Beta"}));
        QCOMPARE(labelsUnder(tree->findOption("CAT_1")), (QStringList{"Count", "Size"}));
        // The rows are sorted by label, although "ink" was added before "hero" and "stamp"
        // before... its neighbours' order plays no part.
        QCOMPARE(labelsUnder(tree->findOption("CAT_2")), (QStringList{"Hero", "Ink", "Stamp", "Texts"}));
        // Rows take running numbers; the picture editor has no row and takes none.
        QCOMPARE(tree->findOption("1")->text(0), QStringLiteral("Count"));
        QCOMPARE(tree->findOption("2")->text(0), QStringLiteral("Size"));
        // Ink is the third row by number but the second by label in its category: numbers follow
        // the order of adding, not the sorting. "picture" and the children come between "size" and
        // "ink" and take no number there.
        QCOMPARE(tree->findOption("3")->text(0), QStringLiteral("Ink"));
        QTreeWidgetItem* count = tree->findOption("1");
        QCOMPARE(labelsUnder(count), QStringList{"Child"});
        QVERIFY(!tree->optionKeys().isEmpty());
        // Looks through the whole tree and not just the top, since a wrongly added grandchild
        // would hang deep in it.
        for (KNtreeOptionWidgetItem* row : tree->allItems())
            QVERIFY(row->text(0) != QStringLiteral("Grandchild") && row->text(0) != QStringLiteral("Picture"));

        // The stored entry is shown without being stored again.
        QComboBox* size = tree->comboBox("2");
        QCOMPARE(size->currentText(), QStringLiteral("Medium"));
        // Filling a combo box sends change signals. If they were taken for a choice of the user,
        // the stored pair could be overwritten while the row is built.
        QCOMPARE(controller->contentEditor("size")->storedValue().toStringList(), (QStringList{"m", "1"}));
    }

    void controlsWriteTheirEditors()
    {
        makeFullReport();
        KNReportEditorControlsWidget panel;
        panel.show();
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        KNTreeWidgetOption* tree = treeOf(panel);
        BusRecord bus;
        // Key "1" is the row of "count". The change signal of the box runs the same path as typing
        // a number.
        tree->spinBox("1")->setValue(7);
        QCOMPARE(controller->contentEditor("count")->value().toString(), QStringLiteral("7"));
        // The fragments and the board cache are dealt with before the update, so the drawing it
        // causes sees both.
        QCOMPARE(bus.codes, (QList<int>{Msg::MSG_REPORT_FORCE_REFRESH_FRAGMENTS, Msg::MSG_REPORT_CLEAR_BOARD_CACHE,
                                        Msg::MSG_REPORT_UPDATE}));
        QCOMPARE(bus.values.first().toStringList(), QStringList{"f1"});

        bus.clear();
        // The entry is looked up by its text, so the test does not rest on the order the combo box
        // shows.
        tree->comboBox("2")->setCurrentIndex(tree->comboBox("2")->findText("Large"));
        // The content and its index are stored together: "l" is entry 2 of "s", "m", "l".
        QCOMPARE(controller->contentEditor("size")->storedValue().toStringList(), (QStringList{"l", "2"}));
        // "size" names no fragments and lacks the board flag, so the update is the one message.
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_UPDATE});

        // A colour renders at once, auto-refresh or not.
        panel.findChild<QCheckBox*>("autoRefresh")->setChecked(false);
        bus.clear();
        // Plays the user in the colour dialog: picks a colour, accepts and reports the dialog as
        // accepted.
        KNDialogRunner::setRunner([](QDialog* dialog) {
            auto* colours = qobject_cast<QColorDialog*>(dialog);
            colours->setCurrentColor(QColor(1, 2, 3));
            colours->accept();
            return int(QDialog::Accepted);
        });
        auto* swatch = tree->findOption("3")->option()->control;
        QTest::mouseClick(qobject_cast<QToolButton*>(swatch), Qt::LeftButton);
        QCOMPARE(controller->contentEditor("ink")->color(), QColor(1, 2, 3));
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_UPDATE});
    }

    // The value of the composer is an ordered list of keys. Its row has a child for each key with
    // a record, an eraser on each child, and a box and a button to add another.
    void textComposer()
    {
        makeFullReport();
        KNReportEditorControlsWidget panel;
        panel.show();
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        KNTreeWidgetOption* tree = treeOf(panel);
        Editor* texts = controller->contentEditor("texts");
        KNtreeOptionWidgetItem* row = nullptr;
        // Searched by label, which spares the test from knowing the running number of the row.
        for (KNtreeOptionWidgetItem* candidate : tree->allItems()) {
            if (candidate->text(0) == QStringLiteral("Texts"))
                row = candidate;
        }
        QVERIFY(row);
        // k2 has no entry: it shows no row but keeps its number.
        QCOMPARE(labelsUnder(row), QStringList{"1. Title"});
        auto* combo = row->option()->control->findChild<QComboBox*>("fragmentBox");
        QStringList offered;
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        // Records of two fields are offered by title, in sorted order. "solo" has one field and is
        // left out; "k1" is offered although it is in use.
        QCOMPARE(offered, (QStringList{"Another", "Title"}));

        BusRecord bus;
        // The key of a child row is made of the editor's guid, the fragment's key and the position
        // counted from 0.
        clickEraser(tree->toolButton("texts|k1|0"));
        QCOMPARE(texts->value().toStringList(), QStringList{"k2"});
        // "k2" is still in the value but has no record, so no row is left.
        QVERIFY(labelsUnder(row).isEmpty());
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_UPDATE});

        combo->setCurrentIndex(combo->findText("Another"));
        QTest::mouseClick(row->option()->control->findChild<QToolButton*>("addFragment"), Qt::LeftButton);
        QCOMPARE(texts->value().toStringList(), (QStringList{"k2", "k3"}));
        // "k3" was added behind "k2" and is number 2, although it is the one row shown.
        QCOMPARE(labelsUnder(row), QStringList{"2. Another"});
        // An empty string stands for no keys at all. Adding to it has to give a list of the new
        // key alone, without an empty key in front.
        texts->setValue(QString());
        QTest::mouseClick(row->option()->control->findChild<QToolButton*>("addFragment"), Qt::LeftButton);
        QCOMPARE(texts->value().toStringList(), QStringList{"k3"});
    }

    void aFragmentNameHoldingTheSeparator()
    {
        makeFullReport();
        auto* table = new KNValueStore;
        table->insert("a|b", QStringList{"Piped", "text"});
        table->insert("k1", QStringList{"Title", "text"});
        controller->textDatabase("lore", false)->addTable(table, "en", true);
        // Set before the project is opened, so the rows are built from these keys.
        controller->contentEditor("texts")->setValue(QStringList{"a|b", "k1"});
        KNReportEditorControlsWidget panel;
        panel.show();
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        // The fragment is called "a|b", so the key has four parts at the bars. The name is what
        // lies between the first and the last bar; taking the second part alone would look for "a"
        // and erase nothing.
        clickEraser(treeOf(panel)->toolButton("texts|a|b|0"));
        QCOMPARE(controller->contentEditor("texts")->value().toStringList(), QStringList{"k1"});
    }

    void generatedItemRows()
    {
        makeFullReport();
        KNReportPageItem* first = addPageItem(controller, "it1", QPoint(10, 20), stamp);
        // "blue" is entry 1 of the generator's content, which is what its combo box has to show
        // below.
        first->setContent("blue");
        KNReportEditorControlsWidget panel;
        panel.show();
        // Switched off to show that the rows of generated items send their updates all the same.
        panel.findChild<QCheckBox*>("autoRefresh")->setChecked(false);
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        KNTreeWidgetOption* tree = treeOf(panel);
        QTreeWidgetItem* itemRow = tree->findOption("GENERATED_1");
        QVERIFY(itemRow);
        QCOMPARE(labelsUnder(itemRow),
                 (QStringList{"Content", "Mirroring", "Rotation", "Scale", "X Position", "Y Position"}));
        // The generator allows vertical mirroring alone, so there is no horizontal row.
        QCOMPARE(labelsUnder(tree->findOption("MIRRORING_SEPARATOR")), QStringList{"Vertical"});
        // The upper bound given to setRotation() becomes that of the box.
        QCOMPARE(tree->spinBox("GENERATED_1_ROTATION")->maximum(), 90);
        QCOMPARE(tree->comboBox("GENERATED_1_COMBO_CONTENT")->currentIndex(), 1);
        // Building the row and setting its combo box must not write to the item.
        QCOMPARE(first->content(), QStringLiteral("blue"));
        // An editor hung under the generator stays there through every rebuild.
        QVERIFY(labelsUnder(itemRow->parent()).contains("Under the stamp"));

        BusRecord bus;
        tree->spinBox("GENERATED_1_SPIN_X")->setValue(120);
        // Just x changes; the y of 20 is kept.
        QCOMPARE(first->position(), QPoint(120, 20));
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_UPDATE});
        // The update was sent and not held back, so nothing is marked as waiting.
        QVERIFY(!panel.findChild<QCheckBox*>("autoRefresh")->styleSheet().contains("red"));

        // The widget of the generator's row is fetched by the key of that row. It is used again
        // after the item rows are rebuilt, since the generator's own row stays.
        auto* generator = tree->widget(static_cast<KNtreeOptionWidgetItem*>(itemRow->parent())->option()->optionKey);
        // One item of two at most: there is room for another.
        QVERIFY(generator->findChild<QToolButton*>("generateButton")->isEnabled());
        addPageItem(controller, "it2", QPoint(0, 0), stamp)->setContent("red");
        // The item was added behind the panel's back, so the panel has to be told before it can
        // show the row and disable the button.
        Msg::instance()->sendMessage(Msg::MSG_REPORT_GENERATED_ITEMS_CHANGED, nullptr);
        QVERIFY(!generator->findChild<QToolButton*>("generateButton")->isEnabled());
        QVERIFY(labelsUnder(tree->findOption("GENERATED_1")->parent()).contains("Under the stamp"));

        bus.clear();
        // The row is looked up again by key, because the rebuild may have replaced the one found
        // earlier.
        clickEraser(tree->findOption("GENERATED_1")->option()->control->findChild<QToolButton*>());
        QVERIFY(!controller->pageItem("it1"));
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_UPDATE});
        // The item rows are numbered anew after the removal: "it2", with the content "red", moves
        // up to number 1, and number 2 is gone.
        QCOMPARE(tree->comboBox("GENERATED_1_COMBO_CONTENT")->currentText(), QStringLiteral("Red"));
        QVERIFY(!tree->findOption("GENERATED_2"));
        QVERIFY(generator->findChild<QToolButton*>("generateButton")->isEnabled());
    }

    void anUnknownContentIsKept()
    {
        makeFullReport();
        KNReportPageItem* item = addPageItem(controller, "it1", QPoint(10, 20), stamp);
        item->setContent("green");
        KNReportEditorControlsWidget panel;
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        // "green" is not among the generator's entries, so none is selected. Selecting the first
        // instead would change the item to "red" without anyone having asked for it.
        QCOMPARE(treeOf(panel)->comboBox("GENERATED_1_COMBO_CONTENT")->currentIndex(), -1);
        QCOMPARE(item->content(), QStringLiteral("green"));
    }

    void hoveringHighlightsTheItemRow()
    {
        makeFullReport();
        KNReportPageItem* first = addPageItem(controller, "it1", QPoint(10, 20), stamp);
        KNReportPageItem* second = addPageItem(controller, "it2", QPoint(90, 20), stamp);
        KNReportEditorControlsWidget panel;
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        KNTreeWidgetOption* tree = treeOf(panel);
        // Finds the row afresh at each call and asks for both marks, bold and orange, so a
        // half-removed highlight counts as none.
        auto isHighlighted = [tree](const QString& key) {
            QTreeWidgetItem* row = tree->findOption(key);
            return row->font(0).bold() && row->foreground(0).color() == QColor(255, 127, 39);
        };
        Msg::instance()->sendMessage(Msg::MSG_REPORT_ITEM_HOVERED, nullptr, Msg::pointerValue(first));
        QVERIFY(isHighlighted("GENERATED_1"));
        Msg::instance()->sendMessage(Msg::MSG_REPORT_ITEM_HOVERED, nullptr, Msg::pointerValue(second));
        // One row at a time is marked: the mark moves on when another item is hovered.
        QVERIFY(!isHighlighted("GENERATED_1"));
        QVERIFY(isHighlighted("GENERATED_2"));
        // A null pointer says that the mouse is over no item.
        Msg::instance()->sendMessage(Msg::MSG_REPORT_ITEM_HOVERED, nullptr, Msg::pointerValue(nullptr));
        QVERIFY(!isHighlighted("GENERATED_2"));
    }

    void inlineItemsByEditor()
    {
        makeFullReport();
        KNEditorIcon* betaIcon = placeIcons();
        Editor* beta = controller->contentEditor("outro");
        KNReportEditorControlsWidget panel;
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        // One icon in each of the two editors gives the count of two.
        QCOMPARE(panel.findChild<QTabWidget*>("tabWidget")->tabText(1), QStringLiteral("Inline Items (2)"));
        auto* items = panel.findChild<KNTreeWidgetOption*>("treeWidget");
        // The groups carry the names of the editors and are sorted, although Beta's icon was made
        // first.
        QCOMPARE(topLabels(items), (QStringList{"Alpha", "Beta"}));
        QCOMPARE(labelsUnder(items->topLevelItem(1)), QStringList{"Shield"});

        BusRecord bus;
        // The boxes of an icon are named by a letter, a colon and the icon's name: "S" for the
        // scale and "O" for the offset.
        QSpinBox* scale = items->findChild<QSpinBox*>("S:" + betaIcon->name());
        scale->setValue(150);
        QCOMPARE(betaIcon->scale(), 150);
        // 120 * 150 / 100 = 180 and 80 * 150 / 100 = 120. The stored text has to follow the icon,
        // as the size is written in its tag.
        QVERIFY2(beta->value().toString().contains("width=180 height=120"), qPrintable(beta->value().toString()));
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_UPDATE});
    }

    void anIconNamingItsEditorByNameFindsIt_data()
    {
        QTest::addColumn<bool>("sharedName");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("its own name") << false << QStringList{"Alpha", "Beta"};
        // With both editors called "Beta" the tree has a single group of that name.
        QTest::newRow("a name two editors share") << true << QStringList{"Beta"};
    }

    // An icon that names its editor by the editor's name rather than its guid, as the text
    // editor has registered them, shows under its editor, and its spin boxes change that
    // editor's text and no other.
    void anIconNamingItsEditorByNameFindsIt()
    {
        QFETCH(bool, sharedName);
        QFETCH(QStringList, groups);
        makeFullReport();
        KNEditorIcon* betaIcon = placeIcons();
        Editor* beta = controller->contentEditor("outro");
        Editor* alpha = controller->contentEditor("intro");
        // Replaces the guid "outro" by the name "Beta". When the other editor has that name too,
        // the name cannot tell them apart, and the text that holds the picture has to.
        betaIcon->setEditorName(beta->name());
        if (sharedName)
            alpha->setName(beta->name());
        // Kept to show that the other editor's text is left alone, also when it shares the name.
        const QString alphaText = alpha->value().toString();
        KNReportEditorControlsWidget panel;
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        auto* items = panel.findChild<KNTreeWidgetOption*>("treeWidget");
        QCOMPARE(topLabels(items), groups);

        BusRecord bus;
        items->findChild<QSpinBox*>("S:" + betaIcon->name())->setValue(150);
        QVERIFY2(beta->value().toString().contains("width=180 height=120"), qPrintable(beta->value().toString()));
        QCOMPARE(alpha->value().toString(), alphaText);
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_UPDATE});
    }

    // Icons are named in project files; one that names its editor by the editor's name is found
    // in that editor's text however its name is written there, and its Scale box resizes it.
    void iconsOfAnyNameAreFoundInTheirEditorsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written"); // the text as stored, %1 the icon's tag
        // An ampersand is written as an entity in the tag, so the plain name does not occur in the
        // stored text.
        QTest::newRow("an ampersand") << "R&D" << "Named %1";
        QTest::newRow("a quote") << "say \"hi\"" << "Named %1";
        QTest::newRow("a less-than sign") << "a<b" << "Named %1";
        QTest::newRow("an apostrophe") << "it's" << "Named %1";
        // Read as a URL, the source would lose what follows the hash, as its fragment; the
        // question mark in the next row would begin a query.
        QTest::newRow("a hash") << "card #1" << "Named %1";
        QTest::newRow("a question mark") << "why?" << "Named %1";
        // Decoded as a URL escape, "%41" would become "A" and the name "aA" would match no icon.
        QTest::newRow("an escape") << "a%41" << "Named %1";
        // The ampersand is not escaped here. The row has no %1, so its text is stored as it
        // stands.
        QTest::newRow("an ampersand written by hand") << "R&D" << "Named <img src='ed_icon:R&D' width=120 height=80>";
    }

    void iconsOfAnyNameAreFoundInTheirEditorsText()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        makeFullReport();
        placeIcons();
        Editor* beta = controller->contentEditor("outro");
        auto* icon = new KNEditorIcon;
        // The name is set before the icon is registered, so that the controller can know it by
        // this name.
        icon->setName(name);
        icon->setFragment(controller->imageFragment("pic"));
        icon->setEditorName(beta->name());
        controller->setEditorIcon(icon);
        // Joined, not given to arg(): a name may hold "%41".
        const qsizetype at = written.indexOf("%1");
        // The text is put together from what stands before the mark, the tag, and what follows the
        // two characters of "%1".
        beta->setValue(at < 0 ? written : written.left(at) + icon->imgTag(QSize(-1, -1)) + written.mid(at + 2));
        KNReportEditorControlsWidget panel;
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        auto* items = panel.findChild<KNTreeWidgetOption*>("treeWidget");
        QCOMPARE(topLabels(items), (QStringList{"Alpha", "Beta"}));
        // Both icons belong to this editor: the one from placeIcons() names it by guid, the new
        // one by name. The first is listed although its tag is no longer in the text.
        QCOMPARE(labelsUnder(items->topLevelItem(1)), (QStringList{"Shield", "Shield"}));

        BusRecord bus;
        items->findChild<QSpinBox*>("S:" + name)->setValue(150);
        QTextDocument stored;
        // The text is read back as html, since the same name can be written in more than one way;
        // what counts is what a reader of the text gets.
        stored.setHtml(beta->value().toString());
        // The picture is one character in the plain text, so this also shows that no piece of a
        // tag was left as text.
        QCOMPARE(stored.toPlainText(), QStringLiteral("Named ") + QChar::ObjectReplacementCharacter);
        QTextCursor last(&stored);
        last.movePosition(QTextCursor::End);
        // The format at the cursor is that of the character before it, here the picture.
        const QTextImageFormat shown = last.charFormat().toImageFormat();
        QCOMPARE(shown.name(), "ed_icon:" + name);
        QCOMPARE(QSizeF(shown.width(), shown.height()), QSizeF(180, 120));
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_UPDATE});
    }

    void changingAnIconKeepsTheRestOfTheText_data()
    {
        QTest::addColumn<QString>("stored"); // %1 is the icon's name
        QTest::addColumn<int>("offset");     // the icon's offset before the change
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        // A table shows whether the change goes through a document and back, which would rewrite
        // its tags; the rows expect the same characters outside the icon's own tags.
        const QString table = QStringLiteral("<table border=1><tr><td>A1</td><td>B1</td></tr>"
                                             "<tr><td>A2</td><td>B2</td></tr></table>");
        QTest::newRow("a 2 x 2 table") << table + "Text <img src=\"ed_icon:%1\" width=120 height=80>" << 0 << "S"
                                       << 150 << table + "Text <img src=\"ed_icon:%1\" width=180 height=120>";
        // A new offset puts a spacer of that width straight before the icon, and the size of the
        // icon stays.
        QTest::newRow("a 2 x 2 table, offset") << "Text <img src=\"ed_icon:%1\" width=120 height=80>" + table << 0 << "O"
                                               << 9
                                               << "Text <img src=\"ed_spacer:%1\" height=1 width=9><img src=\"ed_icon:%1\" "
                                                  "width=120 height=80>"
                + table;
        // The icon takes the place of the word "core" inside the nested tables. At 50 percent it
        // becomes 60 x 40.
        QTest::newRow("in tables too deep to lay out")
            << tablesNested(12).replace("core", "<img src=\"ed_icon:%1\" width=120 height=80>") << 0 << "S" << 50
            << tablesNested(12).replace("core", "<img src=\"ed_icon:%1\" width=60 height=40>");
        QTest::newRow("in tables too deep to lay out, offset")
            << tablesNested(12).replace("core", "<img src=\"ed_icon:%1\" width=120 height=80>") << 0 << "O" << 4
            << tablesNested(12).replace("core", "<img src=\"ed_spacer:%1\" height=1 width=4><img src=\"ed_icon:%1\" "
                                                "width=120 height=80>");
        QTest::newRow("an offset adds its spacer")
            << "<p align=center>A <img src=\"ed_icon:%1\" width=120 height=80> B</p>" << 0 << "O" << 7
            << "<p align=center>A <img src=\"ed_spacer:%1\" height=1 width=7><img src=\"ed_icon:%1\" width=120 "
               "height=80> B</p>";
        // An offset of 0 takes the spacer out rather than leave one of width 0.
        QTest::newRow("no offset, no spacer")
            << "A<img src=\"ed_spacer:%1\" height=1 width=5><img src=\"ed_icon:%1\" width=120 height=80>B" << 5
            << "O" << 0 << "A<img src=\"ed_icon:%1\" width=120 height=80>B";
        // Capitals, single quotes, blanks around the equals sign and any order of attributes are
        // accepted. The old sizes go, the new ones follow the source, and the style stays. The
        // second tag had no size and gets one; the icon "other" is not touched.
        QTest::newRow("written by hand, twice, beside another picture")
            << "<IMG HEIGHT=80 src='ed_icon:%1' Width = \"120\" style=\"vertical-align:middle\"> and "
               "<img src=\"ed_icon:%1\"><img src=\"ed_icon:other\" width=120 height=80>"
            << 0 << "S" << 200
            << "<IMG src='ed_icon:%1' width=240 height=160 style=\"vertical-align:middle\"> and "
               "<img src=\"ed_icon:%1\" width=240 height=160><img src=\"ed_icon:other\" width=120 height=80>";
        // Tags inside a comment or an attribute value are not pictures, so just the last one
        // changes.
        QTest::newRow("in a comment or a title, left as it is")
            << "<!-- <img src=\"ed_icon:%1\" width=120 height=80> --><a title=\"<img src='ed_icon:%1'>\">x</a>"
               "<img src=\"ed_icon:%1\" width=120 height=80>"
            << 0 << "S" << 150
            << "<!-- <img src=\"ed_icon:%1\" width=120 height=80> --><a title=\"<img src='ed_icon:%1'>\">x</a>"
               "<img src=\"ed_icon:%1\" width=180 height=120>";
    }

    // The spin boxes of an icon change its pictures' sizes and spacers in the stored text and
    // nothing else, however the text was written and whatever it holds.
    void changingAnIconKeepsTheRestOfTheText()
    {
        QFETCH(QString, stored);
        QFETCH(int, offset);
        QFETCH(QString, control);
        QFETCH(int, value);
        QFETCH(QString, expected);
        makeFullReport();
        KNEditorIcon* icon = placeIcons();
        Editor* beta = controller->contentEditor("outro");
        // Set before the panel builds its boxes, which start from it. The row that goes from 5 to
        // 0 needs this: a box already at 0 would send no change.
        icon->setOffset(offset);
        // arg() fills in each %1 of the row, so one name serves the icon and its spacer.
        beta->setValue(stored.arg(icon->name()));
        KNReportEditorControlsWidget panel;
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        auto* items = panel.findChild<KNTreeWidgetOption*>("treeWidget");

        BusRecord bus;
        items->findChild<QSpinBox*>(control + ":" + icon->name())->setValue(value);
        // Compares the whole text, character by character, so a change outside the icon's tags
        // fails too.
        QCOMPARE(beta->value().toString(), expected.arg(icon->name()));
        // One message is expected also where two tags and a spacer are rewritten.
        QCOMPARE(bus.codes, QList<int>{Msg::MSG_REPORT_UPDATE});
    }

    // tools/screenshot-report runs this under a real X server.
    void screenshot()
    {
        QTemporaryDir dir;
        // Without the variable the pictures go to the temporary folder, which is deleted with
        // "dir", so a normal run leaves nothing behind.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path());
        makeFullReport();
        addPageItem(controller, "it1", QPoint(20, 30), stamp)->setContent("blue");
        placeIcons();
        showReportTab(true);
        // Half size: the whole width of the page fits beside the dock.
        setReportZoom(0.5f);
        QWidget window;
        // The layout hands its widgets to the window as children, so the ones made with new go
        // when the window does.
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(new KNReportEditorWidget, 1);
        auto* panel = new KNReportEditorControlsWidget;
        auto* dock = new QDockWidget(panel->windowTitle());
        dock->setWidget(panel);
        dock->setMinimumWidth(380);
        layout->addWidget(dock);
        window.resize(1000, 640);
        window.show();
        // The pictures are taken from the window as it is laid out on the screen, so it has to be
        // shown first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        // Lets the event loop run, so that postponed layout and painting are done before the
        // picture is taken.
        QTest::qWait(50);
        QVERIFY(window.grab().save(folder + "/report-tab.png"));
        panel->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(1);
        QTest::qWait(50);
        QVERIFY(dock->grab().save(folder + "/report-inline-items.png"));
    }
};

QTEST_MAIN(TestReportControls)
#include "tst_reportcontrols.moc"
