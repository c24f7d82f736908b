/*
 * Drives the report gallery and the report package dialog with mouse clicks and key presses, then
 * checks what they show, how they close and what goes out on the message bus. Each test runs in a
 * new environment that init() builds and cleanup() takes down. The gallery tests make their pages
 * with makePages() and call listen() once the dialog is on screen, so the record holds only what
 * the input caused. The selection tests first need openSheetGame(), because the reports on offer
 * depend on the game of the open project.
 */
#include "../board/editorfixture.h"
#include "../packageload/packfixture.h"
#include "../report/reportfixture.h"
#include "knmessagemanager.h"
#include "knpackagemanager.h"
#include "knreporteditorselectiondialog.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knreportthumbnailsdialog.h"
#include "knsavestate.h"
#include "velmoratest.h"

#include <QListWidget>
#include <QPainter>
#include <QtTest>

using Msg = KNMessageManager;

namespace {

// One fixed size and one pixel format let two icons be compared image to image, whatever formats
// their sources have.
QImage iconPicture(const QIcon& icon)
{
    return icon.pixmap(128, 128).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Null when no row or more than one row has exactly this text, so a duplicate is not silently
// taken for the wanted row.
QListWidgetItem* itemNamed(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace

// The report's gallery and the choice of a report package.
class TestReportDialogs : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    DialogAnswers answers;
    // Message code and value in the order heard; it stays empty until a test calls listen().
    QList<QPair<int, QVariant>> heard;

    // Passing this as the context ties the connection to the test object, and cleanup() can then
    // drop it by receiver. Call it after the setup, or the messages of the setup are recorded too.
    void listen()
    {
        connect(Msg::instance(), &Msg::messageSent, this,
                [this](Msg::_Message code, const QVariant& value) { heard.append({int(code), value}); });
    }

    // Four pages, the second hidden; the first and third have a thumbnail of their colour.
    QList<KNReportInstance*> makePages(KNTilePackageReportEditor* controller, int instantiation)
    {
        // The type is set before the first page is made, so that the four pages are created under
        // it.
        controller->globalSettings()->setInstantiationType(instantiation);
        QList<KNReportInstance*> pages;
        for (const QColor& colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor()}) {
            KNReportInstance* page = controller->createInstance(nullptr);
            // The invalid fourth colour stands for a page without a thumbnail, for which the
            // gallery has to show its substitute picture.
            if (colour.isValid()) {
                QPixmap picture(100, 140);
                picture.fill(colour);
                page->setThumbnail(&picture);
            }
            pages << page;
        }
        pages.at(1)->setVisible(false);
        return pages;
    }

    // A project of the sheet game, whose two report packages are installed beside another
    // game's report.
    bool openSheetGame()
    {
        // The packages must lie in the data folder before InitPackages() runs; a copy that fails
        // ends the setup with false.
        for (const QString& name : {"sheet_game", "sheet_report", "sheet_scores", "script_game", "script_report"}) {
            if (!PackFixture::copyPackage(name, env->path("data/packages/" + name)))
                return false;
        }
        const QString project = env->path("sheets.knv");
        // The && chain fixes the order and stops at the first failure: packages are initialised,
        // the project file is written, then it is opened. The project names its game by the guid
        // sheet_game, which must be known by then.
        const bool opened =
            KNPackageManager::instance()->InitPackages()
            && VelmoraTestEnvironment::writeFile(
                project, "[Global]\nguid=BOARDSCRIPTSAV\nreference=Velmora file\nsave_file_version=6\nname=Sheets\n\n"
                         "[Board_configuration]\nboard_size=8, 6\n\n[Packages]\npackage_guid=sheet_game\n")
            && KNRessourceManager::instance()->saveState()->openOrClear(project, 15, false);
        // Boxes shown while opening are forgotten, so that a test compares only those its own
        // dialog caused.
        answers.boxTitles.clear();
        answers.boxTexts.clear();
        return opened;
    }

private Q_SLOTS:
    void init()
    {
        // QtTest calls init() and cleanup() around each data row, so no row sees the packages,
        // answers or messages of the one before.
        env.emplace();
        heard.clear();
        answers = DialogAnswers();
        answers.install();
    }

    void cleanup()
    {
        // The bus connection ends before the controller is detached, so nothing sent during the
        // teardown is recorded. The environment goes last, since the controller lives inside it.
        KNDialogRunner::setRunner({});
        disconnect(Msg::instance(), &Msg::messageSent, this, nullptr);
        detachReportController();
        env.reset();
    }

    void galleryListsTheVisiblePages_data()
    {
        QTest::addColumn<int>("instantiation");
        QTest::addColumn<QStringList>("texts");
        // The numbers count visible pages: with the second of four hidden, the fourth page made is
        // "Page 3".
        QTest::newRow("stick to pages") << int(KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES)
                                        << QStringList{"Page 1", "Page 2", "Page 3"};
        QTest::newRow("copy original") << int(KNReportGlobalSettings::INSTANTIATION_COPY_ORIGINAL)
                                       << QStringList{"", "", ""};
    }

    void galleryListsTheVisiblePages()
    {
        QFETCH(int, instantiation);
        QFETCH(QStringList, texts);
        const QList<KNReportInstance*> pages = makePages(attachReportController(), instantiation);
        KNReportThumbnailsDialog dialog;
        auto* list = dialog.findChild<QListWidget*>("listWidget");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Gallery"));
        QCOMPARE(list->viewMode(), QListView::IconMode);
        QCOMPARE(list->iconSize(), QSize(128, 128));
        QStringList shown;
        QList<void*> instances;
        for (int row = 0; row < list->count(); ++row) {
            shown << list->item(row)->text();
            // The item's data carries the page as a pointer wrapped in a value; unwrapped, it
            // shows that a row stands for the right page and not just for the right text.
            instances << Msg::pointerFromValue(list->item(row)->data(KNReportThumbnailsDialog::INSTANCE_ROLE));
            // Without text the item keeps no room for a line under its picture.
            if (texts.at(row).isEmpty())
                QCOMPARE(list->item(row)->font().pixelSize(), 1);
        }
        QCOMPARE(shown, texts);
        QCOMPARE(instances, (QList<void*>{pages.at(0), pages.at(2), pages.at(3)}));
        // The thumbnail is 100 by 140 and the icon square, so the sides may be margin; the centre,
        // 64 of 128, lies on the page. Row 1 is blue because the green page is hidden.
        QCOMPARE(iconPicture(list->item(0)->icon()).pixelColor(64, 64), QColor(Qt::red));
        QCOMPARE(iconPicture(list->item(1)->icon()).pixelColor(64, 64), QColor(Qt::blue));
        QCOMPARE(iconPicture(list->item(2)->icon()), iconPicture(QIcon(":/Images/no_image")));
    }

    void galleryDoubleClickGoesToThePage()
    {
        const QList<KNReportInstance*> pages =
            makePages(attachReportController(), KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES);
        KNReportThumbnailsDialog dialog;
        auto* list = dialog.findChild<QListWidget*>("listWidget");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        listen();
        // A click alone chooses nothing.
        const QPoint third = list->visualItemRect(list->item(1)).center();
        // Row 1 holds the third page, as the hidden second one has no row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
        QVERIFY(heard.isEmpty());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
        QList<int> codes;
        for (const auto& message : qAsConst(heard))
            codes << message.first;
        // The report may answer with messages of its own; only the two the gallery owes are kept,
        // with their order intact.
        codes.removeIf([](int code) { return code != Msg::MSG_REPORT_GOTO_PAGE && code != Msg::MSG_SHOW_REPORT_TAB; });
        QCOMPARE(codes, (QList<int>{Msg::MSG_REPORT_GOTO_PAGE, Msg::MSG_SHOW_REPORT_TAB}));
        // The bus lets the report hear the page first: what it sends back is recorded before.
        const auto goTo = std::find_if(heard.cbegin(), heard.cend(),
                                       [](const auto& message) { return message.first == Msg::MSG_REPORT_GOTO_PAGE; });
        // The comparison above leaves the test when the page message is missing, so goTo points at
        // a real entry here.
        QCOMPARE(Msg::pointerFromValue(goTo->second), pages.at(2));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void galleryClosedSendsNothing()
    {
        makePages(attachReportController(), KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES);
        KNReportThumbnailsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        listen();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Nothing is filtered here, unlike after the double click: closing with Escape must leave
        // the bus silent.
        QVERIFY(heard.isEmpty());
    }

    void selectionDialogChoosesAReport_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("selected");
        // An empty "selected" means that no package may be returned. With OK and no choice the
        // dialog reports the error and stays open; the other two rows close it.
        QTest::newRow("ok without a choice") << "" << "okButton" << QStringList{"Unable to continue."} << true << "";
        QTest::newRow("chosen, ok") << "Score Sheets" << "okButton" << QStringList() << false << "sheet_scores";
        QTest::newRow("chosen, cancel") << "Score Sheets" << "cancelButton" << QStringList() << false << "";
    }

    void selectionDialogChoosesAReport()
    {
        QFETCH(QString, report);
        QFETCH(QString, button);
        QFETCH(QStringList, errors);
        QFETCH(bool, open);
        QFETCH(QString, selected);
        // The project is opened before the dialog is built, since its game decides which reports
        // the list offers.
        QVERIFY(openSheetGame());

        KNReportEditorSelectionDialog dialog;
        auto* list = dialog.findChild<QListWidget*>("gameListWidget");
        QVERIFY(list);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select a report template"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The other game's report and the game itself are not offered.
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        QCOMPARE(names, (QStringList{"Mission Sheets", "Score Sheets"}));
        // No row may be current at the start, otherwise OK would accept a report nobody picked and
        // the first data row could not reach its error.
        QVERIFY(!list->currentItem());
        if (!report.isEmpty())
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(itemNamed(list, report)).center());
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(answers.boxTitles, errors);
        if (!errors.isEmpty())
            QCOMPARE(answers.boxTexts, QStringList{"Please select a report first."});
        QCOMPARE(dialog.isVisible(), open);
        // The result counts only once the dialog has closed; a closed dialog without an expected
        // package was cancelled.
        if (!open)
            QCOMPARE(dialog.result(), int(selected.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
        // After Cancel this must be null although a row had been clicked.
        QCOMPARE(dialog.selectedPackage(), selected.isEmpty() ? nullptr : KNPackageManager::instance()->packageByGuid(selected));
    }

    // tools/screenshot-report-dialogs runs this under a real X server.
    void screenshot()
    {
        // Without the variable the picture goes to a temporary folder that vanishes with the test,
        // so a normal run leaves no file behind.
        QTemporaryDir dir;
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path());
        QVERIFY(openSheetGame());
        KNReportEditorSelectionDialog dialog;
        auto* list = dialog.findChild<QListWidget*>("gameListWidget");
        list->setCurrentRow(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(100);
        QVERIFY(dialog.grab().save(folder + "/report-selection.png"));
    }
};

// Supplies main(). The moc file is included below because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestReportDialogs)
#include "tst_reportdialogs.moc"
