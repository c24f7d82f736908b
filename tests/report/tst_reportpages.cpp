/*
 * Steers the pages of a report by sending messages over KNMessageManager and checks the page
 * reached, the editor's value and the messages the report sends in answer. init() attaches a
 * report controller with one editable editor, "name", whose text tells the pages apart.
 * makePages() creates the pages and send() plays the part of the navigation bar. Messages heard
 * and titles of opened dialogs collect in members of the class, so a test clears the record before
 * the step it wants to examine. cleanup() takes the pieces down in the opposite order.
 */
#include "../package/packageundertest.h"
#include "kndialogrunner.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knreportpageitem.h"
#include "knreportsectionbloc.h"
#include "knreportthumbnailsdialog.h"
#include "knvaluestore.h"
#include "knressourcemanager.h"
#include "kntemplatemodel.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"
#include "reportfixture.h"
#include "velmoratest.h"

#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

using Msg = KNMessageManager;
using Editor = KNTilePackageEditorContentEditor;

class TestReportPages : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Obtained from attachReportController() in init() and given up through
    // detachReportController(), so the test class does not delete it.
    KNTilePackageReportEditor* controller = nullptr;
    Editor* name = nullptr;
    // Codes of the messages heard, in order. It grows from one send() to the next until a test
    // clears it.
    QList<int> heard;
    // Titles of the dialogs that were opened, message boxes and others alike.
    QStringList boxTitles;
    // Number of the button to press. It doubles as the object name under which the runner finds
    // that button.
    int boxAnswer = KNMessageBox::MB_YES;
    QMetaObject::Connection listener;

    // Three pages; the editor "name" holds "page N" on page N.
    void makePages(int count)
    {
        // The order matters: the page is made current, the editor is filled and the value is then
        // stored into that page. Without the store the next round would overwrite the text.
        // Indexes start at 0 and texts at 1, so index 1 holds "page 2".
        for (int index = 0; index < count; ++index) {
            controller->setCurrentInstance(controller->createInstance(nullptr));
            name->setValue(QStringLiteral("page %1").arg(index + 1));
            controller->storeInstanceValues();
        }
        // Making a page current does not by itself bring its values into the editors;
        // applyCurrentInstance() does that.
        controller->setCurrentInstance(controller->instances().first());
        controller->applyCurrentInstance();
        heard.clear();
    }

    // The argument false counts hidden pages as well, so the index matches the order in
    // instances(). With true, hidden pages are left out.
    int currentIndex() const { return controller->currentInstanceIndex(false); }

    // Sends as the navigation bar would; the record keeps only what the report sends back
    // (the bus hands the message to the report first, so its own messages come before it).
    void send(Msg::_Message id, const QVariant& value = QVariant())
    {
        Msg::instance()->sendMessage(id, nullptr, value);
        // The last occurrence is dropped, since the sent message is heard after the report's
        // answers. An earlier message with the same code came from the report and stays in the
        // record.
        const int own = heard.lastIndexOf(int(id));
        if (own >= 0)
            heard.removeAt(own);
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        controller = attachReportController();
        name = new Editor(controller);
        name->setGuid("name");
        name->setFlag(Editor::FLAG_EDITABLE, true);
        controller->addContentEditor(name);
        // Default for these tests; those about pages that stick to the layout change it
        // themselves.
        controller->globalSettings()->setInstantiationType(KNReportGlobalSettings::INSTANTIATION_COPY_ORIGINAL);
        heard.clear();
        boxTitles.clear();
        boxAnswer = KNMessageBox::MB_YES;
        // Connected after the controller and editor are set up, so the record starts with the
        // first step of the test.
        listener = connect(Msg::instance(), &Msg::messageSent, this,
                           [this](Msg::_Message code, const QVariant&) { heard.append(int(code)); });
        // Answers dialogs without a user. A message box gets the button numbered boxAnswer, or is
        // rejected if it has no such button; other dialogs are rejected at once. The titles are
        // kept in both cases.
        KNDialogRunner::setRunner([this](QDialog* dialog) {
            if (auto* box = qobject_cast<KNMessageBox*>(dialog)) {
                boxTitles << box->windowTitle();
                if (auto* button = box->findChild<QPushButton*>(QString::number(boxAnswer)))
                    button->click();
                else
                    box->reject();
                return box->result();
            }
            boxTitles << dialog->windowTitle();
            return int(QDialog::Rejected);
        });
    }

    void cleanup()
    {
        // The listener goes first, so messages sent while the report is detached are not recorded.
        // The runner refers to this object and is replaced as well, and the environment is given
        // up last.
        disconnect(listener);
        KNDialogRunner::setRunner({});
        detachReportController();
        controller = nullptr;
        env.reset();
    }

    void navigationMovesAndSendsInOrder()
    {
        makePages(3);
        // There is no page before the first, so the request is dropped without a message.
        send(Msg::MSG_REPORT_PREVIOUS_PAGE);
        QCOMPARE(heard, QList<int>{});
        heard.clear();
        // Typed into the editor but not stored by the test. Its return at the end shows that
        // moving away stores the page.
        name->setValue("edited first");
        send(Msg::MSG_REPORT_NEXT_PAGE);
        // The order is part of the check: controls are rebuilt before the page change is
        // announced, and the report tab is brought up last.
        QCOMPARE(heard, (QList<int>{Msg::MSG_REPORT_REBUILD_CONTROLS, Msg::MSG_REPORT_PAGE_CHANGED,
                                    Msg::MSG_REPORT_EDITABLE_ITEMS_CHANGED, Msg::MSG_REPORT_GENERATED_ITEMS_CHANGED,
                                    Msg::MSG_SHOW_REPORT_TAB}));
        QCOMPARE(currentIndex(), 1);
        QCOMPARE(name->valueText(QString()), QStringLiteral("page 2"));
        send(Msg::MSG_REPORT_LAST_PAGE);
        QCOMPARE(currentIndex(), 2);
        heard.clear();
        // On the last page, going further is dropped silently as well.
        send(Msg::MSG_REPORT_NEXT_PAGE);
        QCOMPARE(heard, QList<int>{});
        send(Msg::MSG_REPORT_FIRST_PAGE);
        QCOMPARE(currentIndex(), 0);
        // The page left was stored before the move.
        QCOMPARE(name->valueText(QString()), QStringLiteral("edited first"));
    }

    void hiddenPagesArePassedOver()
    {
        makePages(3);
        send(Msg::MSG_REPORT_HIDE_PAGE, "1");
        // With index 1 hidden, the next page after 0 is 2, and going back leads straight to 0
        // again.
        send(Msg::MSG_REPORT_NEXT_PAGE);
        QCOMPARE(currentIndex(), 2);
        send(Msg::MSG_REPORT_PREVIOUS_PAGE);
        QCOMPARE(currentIndex(), 0);
        send(Msg::MSG_REPORT_LAST_PAGE);
        QCOMPARE(currentIndex(), 2);
        QCOMPARE(controller->instanceCount(true), 2);
        // Page 2 is the second of the two visible pages, hence index 1 here although its place
        // among all three is 2.
        QCOMPARE(controller->currentInstanceIndex(true), 1);
    }

    void gotoPage()
    {
        makePages(3);
        // The page is passed as a pointer inside the message. The current page and a null pointer
        // both lead to no move and no message.
        send(Msg::MSG_REPORT_GOTO_PAGE, Msg::pointerValue(controller->currentInstance()));
        QCOMPARE(heard, QList<int>{});
        heard.clear();
        send(Msg::MSG_REPORT_GOTO_PAGE, Msg::pointerValue(nullptr));
        QCOMPARE(heard, QList<int>{});
        heard.clear();
        send(Msg::MSG_REPORT_GOTO_PAGE, Msg::pointerValue(controller->instances().at(2)));
        // Going to a page directly sends two messages, where the step to the next page sends five;
        // the report tab is not asked for here.
        QCOMPARE(heard, (QList<int>{Msg::MSG_REPORT_REBUILD_CONTROLS, Msg::MSG_REPORT_PAGE_CHANGED}));
        QCOMPARE(name->valueText(QString()), QStringLiteral("page 3"));
    }

    void deletePage_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one page asks nothing") << 1 << 0 << int(KNMessageBox::MB_YES) << QStringList() << QStringList{"page 1"}
                                               << "page 1";
        QTest::newRow("no keeps it") << 3 << 0 << int(KNMessageBox::MB_NO) << QStringList{"Remove ?"}
                                     << QStringList{"page 1", "page 2", "page 3"} << "page 1";
        // Removing the first page shows the one that followed it; removing the last shows the one
        // before it.
        QTest::newRow("the first of three") << 3 << 0 << int(KNMessageBox::MB_YES) << QStringList{"Remove ?"}
                                            << QStringList{"page 2", "page 3"} << "page 2";
        QTest::newRow("the third of three") << 3 << 2 << int(KNMessageBox::MB_YES) << QStringList{"Remove ?"}
                                            << QStringList{"page 1", "page 2"} << "page 2";
    }

    void deletePage()
    {
        QFETCH(int, pages);
        QFETCH(int, current);
        QFETCH(int, answer);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, left);
        QFETCH(QString, shown);
        makePages(pages);
        send(Msg::MSG_REPORT_GOTO_PAGE, Msg::pointerValue(controller->instances().at(current)));
        // An item of the page goes with it.
        auto* item = new KNReportPageItem;
        item->setName("stamp");
        // The stamp is tied to the page about to be removed, so whether it still exists afterwards
        // shows if the removal took it along.
        item->setParentInstance(controller->currentInstance());
        QVERIFY(controller->addPageItem(item));
        boxAnswer = answer;
        heard.clear();
        send(Msg::MSG_REPORT_DELETE_PAGE);
        QCOMPARE(boxTitles, titles);
        QStringList texts;
        // The third entry of the stored list is the text of the editor. A page without such an
        // entry would add an empty text here instead of failing.
        for (KNReportInstance* instance : controller->instances())
            texts << instance->value("00000000").toStringList().value(2);
        texts.sort();
        QCOMPARE(texts, left);
        QCOMPARE(name->valueText(QString()), shown);
        // Fewer pages left than were made means a removal, and the item, the messages and the page
        // count have to agree on it.
        const bool deleted = left.size() < pages;
        QCOMPARE(controller->pageItem("stamp") == nullptr, deleted);
        if (deleted)
            QCOMPARE(heard, (QList<int>{Msg::MSG_REPORT_REBUILD_CONTROLS, Msg::MSG_REPORT_PAGE_CHANGED}));
        else
            QCOMPARE(heard, QList<int>{});
    }

    void pageOthersDependOnIsKept()
    {
        makePages(2);
        // The current page, the first, becomes the parent of the second, which forbids removing
        // it.
        QVERIFY(controller->instances().at(1)->setParentInstance(controller->instances().at(0)));
        send(Msg::MSG_REPORT_DELETE_PAGE);
        QCOMPARE(controller->instanceCount(false), 2);
        // The usual question is answered with Yes, and then a second box appears because the page
        // is kept.
        QCOMPARE(boxTitles.size(), 2);
        QCOMPARE(controller->instances().at(1)->parentInstance(), controller->instances().at(0));
    }

    void hideAndShowPages()
    {
        makePages(3);
        controller->globalSettings()->setInstantiationType(KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES);
        controller->instances().at(1)->setPageGuid("back");
        // A leading slash refers to a page by its page guid; without one the text is read as an
        // index.
        send(Msg::MSG_REPORT_HIDE_PAGE, "/back");
        QCOMPARE(heard, (QList<int>{Msg::MSG_REPORT_UPDATE, Msg::MSG_REPORT_PAGE_CHANGED}));
        QVERIFY(!controller->instances().at(1)->isVisible());
        QCOMPARE(currentIndex(), 0);
        heard.clear();
        // Hiding a hidden page, naming an unknown guid and giving text that is not a number all
        // change nothing and send nothing.
        send(Msg::MSG_REPORT_HIDE_PAGE, "/back");
        send(Msg::MSG_REPORT_HIDE_PAGE, "/nowhere");
        send(Msg::MSG_REPORT_HIDE_PAGE, "x1");
        QCOMPARE(heard, QList<int>{});

        // Hiding the current page moves to the page before it, the second for the first.
        heard.clear();
        // Leading zeros are accepted, so this is index 1.
        send(Msg::MSG_REPORT_SHOW_PAGE, "001");
        QVERIFY(controller->instances().at(1)->isVisible());
        send(Msg::MSG_REPORT_HIDE_PAGE, "0");
        QCOMPARE(currentIndex(), 1);
        // Without a visible neighbour the first shown page is taken.
        send(Msg::MSG_REPORT_HIDE_PAGE, "1");
        // Pages 0 and 1 are hidden by now, so 2 is the one that remains.
        QCOMPARE(currentIndex(), 2);
        // Hiding the last visible page would leave the report with nothing to show, so page 0 is
        // made visible again and becomes current.
        send(Msg::MSG_REPORT_HIDE_PAGE, "2");
        QCOMPARE(currentIndex(), 0);
        QVERIFY(controller->instances().at(0)->isVisible());
    }

    // Indexes count from 0, so with three pages 2 is the last valid one and 3 finds nothing. Page
    // guids are compared with regard to case.
    void pageReferences_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("index");
        QTest::newRow("plain") << "2" << 2;
        QTest::newRow("leading zeros") << "002" << 2;
        QTest::newRow("past the end") << "3" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("word") << "two" << -1;
        QTest::newRow("page guid") << "/p1" << 1;
        QTest::newRow("page guid of another case") << "/P1" << -1;
    }

    void pageReferences()
    {
        QFETCH(QString, reference);
        QFETCH(int, index);
        makePages(3);
        controller->instances().at(1)->setPageGuid("p1");
        // A reference that finds no page gives a pointer that is not in the list, and indexOf()
        // turns that into -1.
        QCOMPARE(controller->instances().indexOf(KNTilePackageReportEditor::instanceByReference(reference)), index);
    }

    void instancesGetFreeGuids()
    {
        for (int index = 0; index < 5; ++index)
            controller->createInstance(nullptr);
        QSet<QString> guids;
        for (KNReportInstance* instance : controller->instances()) {
            QVERIFY(instance->guid().startsWith("{INS_GUID}"));
            // The prefix "{INS_GUID}" has 10 characters and 9 more follow, which makes 19.
            QCOMPARE(instance->guid().size(), 10 + 6 + 3);
            guids.insert(instance->guid());
        }
        // The set drops duplicates, so five entries mean that five different guids were given out.
        QCOMPARE(guids.size(), 5);
        QCOMPARE(controller->instanceByGuid(controller->instances().at(3)->guid()), controller->instances().at(3));
        QVERIFY(!controller->instanceByGuid("{INS_GUID}none"));
    }

    void newPage()
    {
        auto* model = new KNTemplateModel;
        model->setGuid("only");
        controller->addTemplateModel(model);
        // Creates the first page, which the test then fills before it asks for another.
        QVERIFY(controller->initializeInstances());
        QCOMPARE(controller->instanceCount(false), 1);
        heard.clear();
        name->setValue("first");
        send(Msg::MSG_REPORT_NEW_PAGE);
        QVERIFY(boxTitles.isEmpty());
        QCOMPARE(heard, (QList<int>{Msg::MSG_REPORT_REBUILD_CONTROLS, Msg::MSG_REPORT_PAGE_CHANGED}));
        QCOMPARE(controller->instanceCount(false), 2);
        QCOMPARE(controller->currentInstanceIndex(false), 1);
        // A model exists, yet the new page is created without one and no dialog is opened to
        // choose it.
        QVERIFY(!controller->currentInstance()->model());
        // A new page starts from the package's defaults.
        QCOMPARE(name->valueText(QString()), QString());
        // Going back shows that the first page's text was stored when the new page was made.
        send(Msg::MSG_REPORT_PREVIOUS_PAGE);
        QCOMPARE(name->valueText(QString()), QStringLiteral("first"));
    }

    void galleryGoesToTheDoubleClickedPage()
    {
        makePages(3);
        send(Msg::MSG_REPORT_HIDE_PAGE, "1");
        heard.clear();
        QStringList pages;
        // Replaces the runner from init(), which would reject the gallery. It refers to a local
        // list, so it is meant for this test alone.
        KNDialogRunner::setRunner([&pages](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>("listWidget");
            dialog->show();
            // Mouse events need a window that is really on screen. If it does not appear, the
            // dialog is rejected and the checks below fail instead of the test hanging.
            if (!QTest::qWaitForWindowExposed(dialog))
                return int(QDialog::Rejected);
            // The items have to be laid out before visualItemRect() can give the place to click.
            list->doItemsLayout();
            pages << dialog->windowTitle() << QString::number(list->count());
            // The hidden page is left out of the gallery, so it has two entries and the last of
            // them is the page with index 2.
            const QPoint centre = list->visualItemRect(list->item(list->count() - 1)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
            return dialog->result();
        });
        send(Msg::MSG_REPORT_SHOW_GALLERY);
        QCOMPARE(pages, (QStringList{"Gallery", "2"}));
        QCOMPARE(currentIndex(), 2);
        // The gallery's own request to go to a page stays in the record, since send() removes just
        // the message it sent itself. It stands after the two answers because the report is served
        // first.
        QCOMPARE(heard, (QList<int>{Msg::MSG_REPORT_REBUILD_CONTROLS, Msg::MSG_REPORT_PAGE_CHANGED,
                                    Msg::MSG_REPORT_GOTO_PAGE, Msg::MSG_SHOW_REPORT_TAB}));
    }

    // tools/screenshot-report-gallery runs this under a real X server.
    void screenshot()
    {
        QTemporaryDir dir;
        // Without the variable the picture goes into a temporary folder, which is deleted when the
        // test ends.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path());
        makePages(4);
        controller->globalSettings()->setInstantiationType(KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES);
        const QList<QColor> colours{QColor(200, 80, 60), QColor(60, 140, 200), QColor(90, 170, 90), QColor(220, 190, 60)};
        // Three of the four pages get a thumbnail; the fourth is left without one, so the picture
        // also shows how the gallery draws such a page.
        for (int index = 0; index < 3; ++index) {
            QPixmap page(210, 297);
            page.fill(Qt::white);
            QPainter painter(&page);
            painter.fillRect(QRect(20, 20, 170, 90), colours.at(index));
            painter.fillRect(QRect(20, 130, 170, 10), Qt::gray);
            painter.fillRect(QRect(20, 150, 120, 10), Qt::gray);
            // Painting has to be finished before the pixmap is handed on.
            painter.end();
            controller->instances().at(index)->setThumbnail(&page);
        }
        KNDialogRunner::setRunner({});
        KNReportThumbnailsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Gives the window a moment to paint its contents before it is captured.
        QTest::qWait(100);
        QVERIFY(dialog.grab().save(folder + "/report-gallery.png"));
    }

    void pageDisplayEditorsShowTheirPages()
    {
        makePages(2);
        auto* display = new Editor(controller);
        display->setGuid("display");
        display->setInternalType(Editor::editor_type_page_display);
        // The value refers to a page, here index 1, and the editor's visibility decides whether
        // that page shows. It takes effect when the project is reported as opened.
        display->setValue("1");
        display->setVisible(false);
        controller->addContentEditor(display);
        send(Msg::MSG_PROJECT_OPENED);
        QVERIFY(!controller->instances().at(1)->isVisible());
        QCOMPARE(heard, (QList<int>{Msg::MSG_REPORT_PAGE_CHANGED}));
    }

    void linkingParentsRefusesCycles()
    {
        makePages(2);
        KNReportInstance* first = controller->instances().at(0);
        KNReportInstance* second = controller->instances().at(1);
        // Parents are written straight into the properties, third entry being the parent's guid,
        // which makes a loop possible: first points to second and second to first. Linking must
        // refuse it, since following parents would not come to an end.
        first->properties()->insert(KNReportInstance::KEY_PARENT_INSTANCE, QStringList{"", "", second->guid()});
        second->properties()->insert(KNReportInstance::KEY_PARENT_INSTANCE, QStringList{"", "", first->guid()});
        QVERIFY(!controller->linkParentInstances());
        // An empty list means no parent. With the loop broken, the same call succeeds and turns
        // the remaining guid into a pointer to the second page.
        second->properties()->insert(KNReportInstance::KEY_PARENT_INSTANCE, QStringList{});
        QVERIFY(controller->linkParentInstances());
        QCOMPARE(first->parentInstance(), second);
    }
};

QTEST_MAIN(TestReportPages)
#include "tst_reportpages.moc"
