/*
 * Drives KNResizeBoardDialog as a user would and checks what becomes of the board, the prompts,
 * the logs and the status bar. init() opens an editor on a fresh project and hooks the dialog
 * runner and the file chooser, so that message boxes are answered by the test and their titles
 * recorded. A test then places tiles, calls resize() to type the values and press Ok, and mostly
 * compares layout() with an expected list. Whether takeSnapshot() was called after the last
 * placement decides if the project counts as modified, and so if the dialog has to save first.
 */
#include "boardfixture.h"
#include "editorfixture.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knboardwidget.h"
#include "knfilechooser.h"
#include "knlogger.h"
#include "knmessagemanager.h"
#include "knresizeboarddialog.h"
#include "knsavestate.h"
#include "kntreewidgetoption.h"
#include "velmoratest.h"

#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

using namespace BoardFixture;
using Tile = KNTilePackageTile;
using Set = KNSettingsManager;

namespace {

KNSaveState* document()
{
    return KNRessourceManager::instance()->saveState();
}

// What lies on the board, cell by cell: "guid@col,row" for each item, in reading order.
QStringList layout()
{
    QStringList found;
    const QSize size = board()->size();
    for (int row = 0; row < size.height(); ++row) {
        for (int col = 0; col < size.width(); ++col) {
            // Looking up one point in each cell finds a one-cell tile once. Rows are the outer
            // loop, so expected lists go by row first: road@11,0 comes before road@5,6.
            for (KNBoardItem* item : board()->itemsAt(centreOf(col, row), KNBoard::FILTER_ITEMS))
                found << QStringLiteral("%1@%2,%3").arg(item->tile()->guid()).arg(col).arg(row);
        }
    }
    return found;
}

} // namespace

class TestResizeBoard : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    KNBoardWidget* editor = nullptr;
    DialogAnswers answers;
    Tile* road = nullptr;
    Tile* tower = nullptr;
    QStringList chooserCaptions;

    QString statusText() const { return editor->findChild<QStatusBar*>(QStringLiteral("messageBar"))->currentMessage(); }
    QString resizeLog() const { return QString::fromUtf8(VelmoraTestEnvironment::readFile(env->path("data/logs/resize.txt"))); }

    // A failing QVERIFY leaves just this helper; the calling test is marked as failed but runs on.
    void place(Tile* tile, int col, int row) { QVERIFY(board()->placeTile(tile, centreOf(col, row), tile->initialAngle())); }

    // Types the values into the dialog's spin boxes as a user would and presses Ok.
    static void resize(KNResizeBoardDialog& dialog, const QSize& size, const QPoint& translation = QPoint())
    {
        auto* options = dialog.findChild<KNTreeWidgetOption*>(QStringLiteral("treeOptionWidget"));
        const QList<QPair<QString, int>> values = {{"NEW_WIDTH", size.width()}, {"NEW_HEIGHT", size.height()},
                                                   {"TRANSLATE_X", translation.x()}, {"TRANSLATE_Y", translation.y()}};
        for (const auto& value : values) {
            QSpinBox* spin = options->spinBox(value.first);
            // Selecting the old text makes the typed digits replace it, and reading the value back
            // shows that the spin box accepted it within its range.
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, QString::number(value.second));
            QCOMPARE(spin->value(), value.second);
        }
        // The boxes are answered while the click is being handled, so the resize is finished or
        // refused when this returns.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        env->useMainLog();
        resetCurrentProject();
        // Long enough that a status message is still showing when statusText() reads it.
        setSetting(Set::SET_STATUSMESSAGETIME, 60000);
        road = addTile({QStringLiteral("road")});
        tower = addTile({QStringLiteral("tower"), KNTilePackageTile::VALIDATION_NONE, QSize(1, 1), {}, 3});
        editor = openEditor();
        QVERIFY(editor);
        answers = DialogAnswers();
        answers.install();
        chooserCaptions.clear();
        // The chooser hands back no file name, which stands for a user cancelling the save dialog.
        KNFileChooser::setChooser([this](KNFileChooser::Kind, const QString& caption, const QString&, const QString&) {
            chooserCaptions << caption;
            return QString();
        });
        // Clears the remembered answers to both questions, so each is put to the user again unless
        // a test stores a Yes.
        setSetting(Set::SET_SD_RESIZECCANLOST, 0);
        setSetting(Set::SET_SD_RESIZESAVEBEFORE, 0);
        document()->takeSnapshot();
    }

    void cleanup()
    {
        // The hooks use members of this object, so they go first. The editor goes before the board
        // is cleared under it, and the file name is dropped because cancelledSaveKeepsTheBoard()
        // needs a project that still has to ask for one.
        KNDialogRunner::setRunner({});
        KNFileChooser::setChooser({});
        delete editor;
        editor = nullptr;
        board()->clear();
        document()->setFileName(QString());
        resetCurrentProject();
        env.reset();
    }

    void optionsShowTheBoard()
    {
        KNResizeBoardDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Resize the board"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("currentSizeLabel"))->text(), QStringLiteral("Current size : 10 x 10"));
        auto* options = dialog.findChild<KNTreeWidgetOption*>(QStringLiteral("treeOptionWidget"));
        for (const char* key : {"NEW_SIZE", "NEW_WIDTH", "NEW_HEIGHT", "TRANSLATION", "TRANSLATE_X", "TRANSLATE_Y"})
            QVERIFY2(options->findOption(QString::fromLatin1(key)), key);
        QCOMPARE(options->topLevelItem(0)->text(0), QStringLiteral("New Size"));
        QCOMPARE(options->topLevelItem(1)->text(0), QStringLiteral("Items Translation"));
        QVERIFY(options->topLevelItem(0)->isExpanded() && options->topLevelItem(1)->isExpanded());
        QCOMPARE(options->spinBox("NEW_WIDTH")->minimum(), 2);
        QCOMPARE(options->spinBox("NEW_HEIGHT")->maximum(), 999);
        QCOMPARE(options->spinBox("TRANSLATE_X")->minimum(), -999);
        QCOMPARE(options->spinBox("TRANSLATE_Y")->maximum(), 999);
    }

    // The same size without a translation closes the dialog, asking nothing, touching nothing.
    void sameSizeClosesUnasked()
    {
        place(road, 2, 2);
        // A rebuild would create new items, so finding the same pointer afterwards shows that the
        // board was left alone. No snapshot follows the placement: even a modified project must
        // not bring up a question here.
        KNBoardItem* before = board()->itemsAt(centreOf(2, 2), KNBoard::FILTER_ITEMS).value(0);
        KNResizeBoardDialog dialog(nullptr);
        dialog.show();
        resize(dialog, QSize(10, 10));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(answers.boxTitles.isEmpty());
        QCOMPARE(board()->itemsAt(centreOf(2, 2), KNBoard::FILTER_ITEMS).value(0), before);
    }

    // The board is rebuilt from its script with the items moved and what falls off logged in
    // resize.txt; the log dialog opens only when something was lost.
    void rebuild_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("translation");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("lost");
        QTest::addColumn<QString>("status");
        // The tiles start at (0, 0), (9, 0) and (3, 6). One column right puts the second at column
        // 10 of a board that ends at 9, so it is lost.
        QTest::newRow("one column right") << QSize(10, 10) << QPoint(1, 0) << QStringList{"road@1,0", "road@4,6"} << 1
                                          << "Resize ok, but with some errors.";
        // Column 9 and row 6 both lie outside 5 x 5, which costs two tiles.
        QTest::newRow("shrunk to 5 x 5") << QSize(5, 5) << QPoint() << QStringList{"road@0,0"} << 2
                                         << "Resize ok, but with some errors.";
        // 9 + 2 = 11 is the last of 12 columns, so nothing is lost.
        QTest::newRow("grown, moved right") << QSize(12, 14) << QPoint(2, 0) << QStringList{"road@2,0", "road@11,0", "road@5,6"}
                                         << 0 << "Resize ok.";
    }

    void rebuild()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, translation);
        QFETCH(QStringList, after);
        QFETCH(int, lost);
        QFETCH(QString, status);
        place(road, 0, 0);
        place(road, 9, 0);
        place(road, 3, 6);
        // Without this the project would count as modified, and the save question would join the
        // one title expected below.
        document()->takeSnapshot();
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, nullptr, 2.0f);
        // Makes sure the zoom really was 2, or the later check for 1 would prove nothing.
        QCOMPARE(setting(Set::SET_ZOOM).toFloat(), 2.0f);

        KNResizeBoardDialog dialog(nullptr);
        dialog.show();
        resize(dialog, size, translation);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(answers.boxTitles, QStringList{"Continue ?"});
        QCOMPARE(board()->size(), size);
        QCOMPARE(layout(), after);
        QCOMPARE(setting(Set::SET_ZOOM).toFloat(), 1.0f);
        QCOMPARE(statusText(), status);
        QCOMPARE(answers.dialogs, lost ? QStringList{"KNLogDisplayDialog"} : QStringList());
        QCOMPARE(resizeLog().count(QStringLiteral("Line is skipped.")), lost);
        // Lost tiles must not stay booked: after the first row's resize, two of the three roads
        // count as used.
        QCOMPARE(KNRessourceManager::instance()->tileCount()->entry(road, true)->used(false), int(after.size()));

        // The main log takes the lines again.
        KNRessourceManager::instance()->logger()->information(QStringLiteral("after the resize"));
        QVERIFY(env->mainLogText().contains(QStringLiteral("after the resize")));
        QVERIFY(!resizeLog().contains(QStringLiteral("after the resize")));
    }

    // Every locked level, shadows included, is locked again and keeps its items.
    void lockedLevelsStayLocked()
    {
        // Placed before the lock, since a locked level refuses tiles. The rebuild has to get the
        // tower back onto level 3 in spite of the lock and leave the level locked, or the layout
        // or the final loop would fail.
        place(tower, 4, 4);
        KNSettingsManager* settings = KNSettingsManager::instance();
        settings->setValue(Set::levelLockedId(3), true);
        settings->setValue(Set::levelLockedId(KNBoard::LEVEL_SHADOWS), true);
        document()->takeSnapshot();
        KNResizeBoardDialog dialog(nullptr);
        dialog.show();
        resize(dialog, QSize(8, 8));
        QCOMPARE(layout(), QStringList{"tower@4,4"});
        // Going through every level up to LEVEL_REPORTING_TOOLS also catches one that was locked
        // without having been so before.
        for (int level = 0; level <= KNBoard::LEVEL_REPORTING_TOOLS; ++level)
            QCOMPARE(settings->value(Set::levelLockedId(level)).toBool(), level == 3 || level == KNBoard::LEVEL_SHADOWS);
    }

    // Declining to risk lost tiles, or closing the box, leaves the board and the dialog as they were.
    void onlyYesGoesOn_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(KNMessageBox::MB_NO);
        QTest::newRow("closed") << int(KNMessageBox::MB_CANCEL);
    }

    void onlyYesGoesOn()
    {
        QFETCH(int, answer);
        place(road, 9, 9);
        document()->takeSnapshot();
        answers.boxAnswer = answer;
        answers.otherDialog = nullptr;
        // Replaces the runner from init(), because closing a box takes the Escape key rather than
        // a button. Buttons are found by object name, which is the number of the answer.
        KNDialogRunner::setRunner([this](QDialog* dialog) {
            if (auto* box = qobject_cast<KNMessageBox*>(dialog)) {
                answers.boxTitles << box->windowTitle();
                if (answers.boxAnswer == KNMessageBox::MB_CANCEL)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->findChild<QPushButton*>(QString::number(answers.boxAnswer))->click();
                return box->result();
            }
            return int(QDialog::Rejected);
        });
        KNResizeBoardDialog dialog(nullptr);
        dialog.show();
        resize(dialog, QSize(5, 5));
        QCOMPARE(answers.boxTitles, QStringList{"Continue ?"});
        QVERIFY(dialog.isVisible());
        QCOMPARE(board()->size(), QSize(10, 10));
        QCOMPARE(layout(), QStringList{"road@9,9"});
    }

    // A modified project is saved first: unasked with a remembered Yes; a cancelled save keeps the board.
    void modifiedProjectIsSavedFirst()
    {
        const QString file = env->path("plan.knv");
        // Both answers are remembered as Yes, so no box may open; with a file name set, the save
        // needs no chooser either.
        setSetting(Set::SET_SD_RESIZECCANLOST, int(KNMessageBox::MB_YES_DONT_ASK));
        setSetting(Set::SET_SD_RESIZESAVEBEFORE, int(KNMessageBox::MB_YES_DONT_ASK));
        setSetting(Set::SET_PROJECTFILEVERSION, KNSaveState::saveFileVersion());
        document()->setFileName(file);
        place(road, 1, 1);
        QVERIFY(document()->isModified());

        KNResizeBoardDialog dialog(nullptr);
        dialog.show();
        resize(dialog, QSize(6, 6));
        QVERIFY(answers.boxTitles.isEmpty());
        QVERIFY(QFile::exists(file));
        QVERIFY(QString::fromUtf8(VelmoraTestEnvironment::readFile(file)).contains(QStringLiteral("road")));
        QCOMPARE(board()->size(), QSize(6, 6));
        QCOMPARE(layout(), QStringList{"road@1,1"});
    }

    void cancelledSaveKeepsTheBoard()
    {
        // Just the question about lost tiles is remembered. The one box expected below is
        // therefore the question about saving, though it has the same title.
        setSetting(Set::SET_SD_RESIZECCANLOST, int(KNMessageBox::MB_YES_DONT_ASK));
        place(road, 8, 8);
        QVERIFY(document()->isModified());
        KNResizeBoardDialog dialog(nullptr);
        dialog.show();
        resize(dialog, QSize(5, 5));
        QCOMPARE(answers.boxTitles, QStringList{"Continue ?"});
        QCOMPARE(chooserCaptions, QStringList{"Save as..."});
        QVERIFY(dialog.isVisible());
        QCOMPARE(board()->size(), QSize(10, 10));
        QCOMPARE(layout(), QStringList{"road@8,8"});
        // A cancelled save may not mark the project as saved.
        QVERIFY(document()->isModified());
    }

    // Draws the dialog; tools/screenshot-inspector runs it under a real X server.
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        KNResizeBoardDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A folder that can't be written to makes save() return false and fails the test.
        QVERIFY(dialog.grab().save(folder + QStringLiteral("/resize-board.png")));
    }
};

QTEST_MAIN(TestResizeBoard)
#include "tst_resizeboard.moc"
