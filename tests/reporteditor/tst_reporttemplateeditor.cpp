/*
 * Checks that the template tab and the report template stay in step: the rows follow the stored
 * order, and dragging, choosing a configuration or restoring the default writes back to it. init()
 * fills the template before it builds the panel, then looks up the widgets the tests work on. Most
 * tests start with openProject(), which sets an order and clears the record of messages, then act
 * on the list, the combo box or the button. Questions the editor asks are answered by a runner
 * that presses the button held in "answer" and notes the text.
 */
#include "../report/reportfixture.h"
#include "kndialogrunner.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knreporteditorcontrolswidget.h"
#include "knreporttemplate.h"
#include "knreporttemplateeditorwidget.h"
#include "velmoratest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using Msg = KNMessageManager;

namespace {

// Stands in an order among the entry guids and is shown as the row "Page Break".
const QString kBreak = QStringLiteral("{PG_Break}");

QImage iconPicture(const QIcon& icon)
{
    return icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Makes every tab page on the way to the widget current, so that it can be seen and used.
void reveal(QWidget* widget)
{
    // A tab page sits in the stack inside its QTabWidget, so the tab widget is the grandparent of
    // the page. The walk goes on up to the window, and nested tab widgets are each switched on the
    // way.
    for (QWidget* child = widget; child && child->parentWidget(); child = child->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget()))
            tabs->setCurrentWidget(child);
    }
}

} // namespace

// The template tab of the report controls, on a template with a fixed entry ("cover") and two
// movable ones ("a", "b"), two configurations ("one" the default, "two" with two pages).
class TestReportTemplateEditor : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Optional, so that it can be built after the template is filled and destroyed before the
    // controller is detached.
    std::optional<KNReportEditorControlsWidget> panel;
    // This pointer and those below are borrowed from the controller, the template and the panel;
    // init() sets them anew, and they hold only until cleanup().
    KNReportTemplate* reportTemplate = nullptr;
    KNTemplateConfiguration* one = nullptr;
    KNTemplateConfiguration* two = nullptr;
    KNReportTemplateEditorWidget* editor = nullptr;
    QListWidget* list = nullptr;
    QComboBox* combo = nullptr;
    QList<int> heard;
    QStringList questions;
    // Code of the button to press in a message box; a code without a button, such as 0, closes the
    // box instead.
    int answer = KNMessageBox::MB_YES;

    void addEntry(const QString& guid, const QString& name, bool movable)
    {
        auto* entry = new KNTemplateEntry;
        entry->setGuid(guid);
        entry->setName(name);
        entry->setMovable(movable);
        reportTemplate->addEntry(entry);
    }

    KNTemplateConfiguration* addConfiguration(const QString& guid, const QString& name, int pages, bool isDefault)
    {
        auto* configuration = new KNTemplateConfiguration;
        configuration->setGuid(guid);
        configuration->setName(name);
        configuration->setPageCount(pages);
        configuration->setDefault(isDefault);
        reportTemplate->addConfiguration(configuration);
        return configuration;
    }

    // The project's state as a loaded project leaves it, then the message that shows it.
    void openProject(const QStringList& order)
    {
        // Applying a configuration can change the order: with two pages it adds a missing break.
        // The order is therefore set again afterwards, so that the message finds exactly the one
        // the test gave, even one the configuration would not produce.
        reportTemplate->setOrder(order);
        reportTemplate->applyConfiguration(two);
        reportTemplate->setOrder(order);
        Msg::instance()->sendMessage(Msg::MSG_PROJECT_OPENED, nullptr);
        // The panel itself renders the opened report: only what follows counts.
        heard.clear();
    }

    QStringList rowTexts() const
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }

    // Null when the panel has no box with this label, so callers check the result first.
    QCheckBox* autoRefresh() const
    {
        for (QCheckBox* box : panel->findChildren<QCheckBox*>()) {
            if (box->text() == QLatin1String("Auto-refresh report"))
                return box;
        }
        return nullptr;
    }

    // What the list does when a dragged row is dropped above another one (a drag cannot run
    // on the offscreen platform).
    void dropRowAbove(int from, int to)
    {
        // A failed check leaves only this helper, not the calling test, though QtTest still
        // records the failure.
        QVERIFY(list->item(from)->flags() & Qt::ItemIsDragEnabled);
        // The target is counted before the move: 3 to 2 turns cover, a, break, b into cover, a, b,
        // break. Qt refuses a move to the row itself or the one right after it, as nothing would
        // change.
        QVERIFY(list->model()->moveRow(QModelIndex(), from, QModelIndex(), to));
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        KNTilePackageReportEditor* controller = attachReportController();
        reportTemplate = controller->reportTemplate();
        // The order of these calls matters: restoring the default is expected to give cover, a, b.
        addEntry("cover", "Cover", false);
        addEntry("a", "Alpha", true);
        addEntry("b", "Beta", true);
        one = addConfiguration("one", "One page", 1, true);
        two = addConfiguration("two", "Two pages", 2, false);
        panel.emplace();
        editor = panel->findChild<KNReportTemplateEditorWidget*>();
        QVERIFY(editor);
        list = editor->findChild<QListWidget*>("filterListWidget");
        combo = editor->findChild<QComboBox*>("templateCombo");
        panel->resize(400, 500);
        panel->show();
        // The editor may sit on a tab page that is not current, where it would be hidden and get
        // no clicks or keys.
        reveal(editor);
        QVERIFY(QTest::qWaitForWindowExposed(&*panel));
        heard.clear();
        questions.clear();
        answer = KNMessageBox::MB_YES;
        // Connected after the panel is on screen, so that messages from building and showing it
        // are not recorded.
        connect(Msg::instance(), &Msg::messageSent, this, [this](Msg::_Message code, const QVariant&) { heard << int(code); });
        KNDialogRunner::setRunner([this](QDialog* dialog) {
            auto* box = qobject_cast<KNMessageBox*>(dialog);
            // A dialog that is no message box is noted by its title and rejected, so an unexpected
            // one shows up in "questions" and does not block the run.
            if (!box) {
                questions << dialog->windowTitle();
                return int(QDialog::Rejected);
            }
            questions << box->windowTitle() + ": " + box->findChild<QLabel*>("mainLabel")->text();
            // The buttons of the box carry their code as object name. Clicking one sets the result
            // returned below; without a match the box is rejected, as when the user closes it.
            if (auto* button = box->findChild<QPushButton*>(QString::number(answer)))
                button->click();
            else
                box->reject();
            return box->result();
        });
    }

    void cleanup()
    {
        // The panel is destroyed while the controller and its template still exist, because it
        // works on them; the environment goes last.
        KNDialogRunner::setRunner({});
        disconnect(Msg::instance(), &Msg::messageSent, this, nullptr);
        panel.reset();
        detachReportController();
        env.reset();
    }

    void rowsShowTheOrder()
    {
        openProject({"cover", "a", kBreak, "b", "gone"});
        // "gone" has no entry in the template, so its row shows the guid itself.
        QCOMPARE(rowTexts(), (QStringList{"Cover", "Alpha", "Page Break", "Beta", "gone"}));
        QCOMPARE(editor->blocOrder(), (QStringList{"cover", "a", kBreak, "b", "gone"}));
        QCOMPARE(list->item(2)->foreground().color(), QColor(Qt::red));
        // No brush means that the row keeps the colour of the palette; only the break is painted
        // red.
        QCOMPARE(list->item(1)->foreground().style(), Qt::NoBrush);
        const QImage handle = iconPicture(QIcon(":/Korvane/Resize_24"));
        const QImage lock = iconPicture(QIcon(":/Korvane/lock_closed_32"));
        // Missing or identical pictures would let the icon comparisons below pass without proving
        // anything.
        QVERIFY(!handle.isNull() && !lock.isNull() && handle != lock);
        QCOMPARE(iconPicture(list->item(0)->icon()), lock);
        for (int row : {1, 2, 3, 4})
            QCOMPARE(iconPicture(list->item(row)->icon()), handle);
        QVERIFY(!(list->item(0)->flags() & Qt::ItemIsDragEnabled));
        // A row the template no longer knows still moves and keeps its place in the order.
        QVERIFY(list->item(4)->flags() & Qt::ItemIsDragEnabled);
    }

    void draggingARowStoresTheOrder_data()
    {
        QTest::addColumn<bool>("autoRefreshOn");
        QTest::newRow("auto-refresh on") << true;
        QTest::newRow("auto-refresh off") << false;
    }

    void draggingARowStoresTheOrder()
    {
        QFETCH(bool, autoRefreshOn);
        openProject({"cover", "a", kBreak, "b"});
        QCheckBox* box = autoRefresh();
        QVERIFY(box);
        box->setChecked(autoRefreshOn);
        // Switching the box may send messages of its own; only those of the drop are to be judged.
        heard.clear();
        dropRowAbove(3, 2);
        QCOMPARE(reportTemplate->order(), (QStringList{"cover", "a", "b", kBreak}));
        QCOMPARE(rowTexts(), (QStringList{"Cover", "Alpha", "Beta", "Page Break"}));
        // The order is stored in both cases. With auto-refresh off the update is held back, and
        // the box turns red to show it.
        QCOMPARE(heard.contains(Msg::MSG_REPORT_UPDATE), autoRefreshOn);
        QCOMPARE(box->styleSheet().contains("red"), !autoRefreshOn);
    }

    void aFixedRowCannotBePickedUp()
    {
        openProject({"cover", "a", kBreak, "b"});
        QVERIFY(!(list->item(0)->flags() & Qt::ItemIsDragEnabled));
        // Other rows can still be put above it.
        dropRowAbove(1, 0);
        // Fixed means that the row cannot be dragged, not that its position is: Alpha dropped
        // above it moves Cover to second place.
        QCOMPARE(reportTemplate->order(), (QStringList{"a", "cover", kBreak, "b"}));
    }

    void openingAProjectKeepsItsOrderAndConfiguration()
    {
        // An order the configuration would not make (it wants a page break): applying the
        // configuration again would change it.
        openProject({"b", "cover", "a"});
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("Two pages"));
        QCOMPARE(reportTemplate->currentConfiguration(), two);
        QCOMPARE(reportTemplate->order(), (QStringList{"b", "cover", "a"}));
        QCOMPARE(rowTexts(), (QStringList{"Beta", "Cover", "Alpha"}));

        // Choosing the other configuration applies it: one page has no break.
        combo->setFocus();
        // "One page" was added first and sits above "Two pages", so Up selects it. The order had
        // no break to lose and stays b, cover, a.
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(combo->currentText(), QStringLiteral("One page"));
        QCOMPARE(reportTemplate->currentConfiguration(), one);
        QCOMPARE(reportTemplate->order(), (QStringList{"b", "cover", "a"}));
        QCOMPARE(rowTexts(), (QStringList{"Beta", "Cover", "Alpha"}));
        QVERIFY(heard.contains(Msg::MSG_REPORT_UPDATE));
        // Back to two pages: the break the configuration wants is added.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(reportTemplate->currentConfiguration(), two);
        // Two pages need one break. The order has none, so it is added at the end and the entries
        // keep their places.
        QCOMPARE(reportTemplate->order(), (QStringList{"b", "cover", "a", kBreak}));
        QCOMPARE(rowTexts(), (QStringList{"Beta", "Cover", "Alpha", "Page Break"}));
    }

    void restoringTheDefaultAsksFirst_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("configuration");
        QTest::newRow("no") << int(KNMessageBox::MB_NO) << QStringList{"b", kBreak, "a", "cover"} << "Two pages";
        // Closing the question is no consent to throw the order away.
        QTest::newRow("closed") << 0 << QStringList{"b", kBreak, "a", "cover"} << "Two pages";
        // The default configuration has one page, hence an order without a break, with the entries
        // as they were added.
        QTest::newRow("yes") << int(KNMessageBox::MB_YES) << QStringList{"cover", "a", "b"} << "One page";
    }

    void restoringTheDefaultAsksFirst()
    {
        QFETCH(int, reply);
        QFETCH(QStringList, order);
        QFETCH(QString, configuration);
        openProject({"b", kBreak, "a", "cover"});
        answer = reply;
        QTest::mouseClick(editor->findChild<QToolButton*>("restoreDefaultConfiguration"), Qt::LeftButton);
        QCOMPARE(questions, QStringList{"Are you sure ?: Do you want to restore the default template ?"});
        QCOMPARE(reportTemplate->order(), order);
        // The template and the rows of the editor must agree, after a refusal as well as after a
        // reset.
        QCOMPARE(editor->blocOrder(), order);
        QCOMPARE(combo->currentText(), configuration);
        QCOMPARE(reportTemplate->currentConfiguration()->name(), configuration);
        QCOMPARE(heard.contains(Msg::MSG_REPORT_UPDATE), reply == KNMessageBox::MB_YES);
    }

    // tools/screenshot-report-dialogs runs this under a real X server.
    void screenshot()
    {
        QTemporaryDir dir;
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path());
        openProject({"cover", "a", kBreak, "b", "gone"});
        // A selected row and the unknown entry "gone" are part of the picture on purpose, so that
        // their looks can be judged too.
        list->setCurrentRow(3);
        QTest::qWait(100);
        QVERIFY(panel->grab().save(folder + "/report-template.png"));
    }
};

QTEST_MAIN(TestReportTemplateEditor)
#include "tst_reporttemplateeditor.moc"
