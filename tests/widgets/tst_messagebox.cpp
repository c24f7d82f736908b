/*
 * Checks KNMessageBox: which buttons a flag mask gives, what the caller gets back, when an answer
 * is remembered, and how the box sizes and paints itself. A function installed with
 * KNDialogRunner::setRunner() plays the user: it gets the dialog, acts on it and returns its
 * result, so it must be installed before the box is asked. Remembered answers live in the
 * KNSettingsManager singleton that the tests share, so they are wiped before each test. Button
 * flags often appear as plain numbers, and the same numbers are the buttons' object names.
 */
#include "kndialogrunner.h"
#include "knmessagebox.h"
#include "knpicturelabel.h"
#include "knsettingsmanager.h"
#include "laidouttext.h"
#include "velmoratest.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStyleFactory>
#include <QtTest>

class TestMessageBox : public QObject
{
    Q_OBJECT

    int shown = 0;

    // Answers every box by pressing the button of `flag`, or with Escape when flag is 0.
    void answerWith(int flag)
    {
        // The lambda runs later, when the box is asked, so it copies `flag`. Counting in `shown`
        // lets a test tell a box that ran from an answer taken from the settings.
        KNDialogRunner::setRunner([this, flag](QDialog* dialog) {
            ++shown;
            if (flag == 0) {
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else {
                auto* button = dialog->findChild<QPushButton*>(QString::number(flag));
                // isHidden() rather than !isVisible(): children of a dialog that isn't on screen
                // are never visible, but count as hidden only when hidden explicitly.
                if (!button || button->isHidden())
                    qWarning("no visible button %d", flag);
                else
                    button->click();
            }
            return dialog->result();
        });
    }

    // Covers only the ids from SET_SD_INSPECTIONDELETE to SET_SD_RESTOREFONTS; an id outside that
    // range would carry its answer into the next test.
    void clearRememberedAnswers()
    {
        for (int id = KNSettingsManager::SET_SD_INSPECTIONDELETE; id <= KNSettingsManager::SET_SD_RESTOREFONTS; ++id)
            KNSettingsManager::instance()->setValue(id, QVariant());
    }

private Q_SLOTS:
    // Qt Test calls this before each data row too. An answer left behind would make showMessage()
    // return without running a box.
    void init()
    {
        shown = 0;
        clearRememberedAnswers();
    }

    void cleanup()
    {
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
    }

    // The rows fix the priorities. In the middle Yes beats Ok (3 = 1 | 2 shows Yes), on the right
    // No beats Cancel (12 = 4 | 8 shows No), on the left the No variant beats the Ok one (512 |
    // 256). Escape answers with the right button if shown, else with the middle one, else with 0,
    // as for mask 128, which shows only the left button.
    void buttons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("escapeAnswer");
        QTest::newRow("yes cancel") << 9 << "" << "Yes" << "Cancel" << 8;
        QTest::newRow("ok") << 2 << "" << "Ok" << "" << 2;
        QTest::newRow("yes and ok") << 3 << "" << "Yes" << "" << 1;
        QTest::newRow("yes no") << 5 << "" << "Yes" << "No" << 4;
        QTest::newRow("no and cancel") << 12 << "" << "" << "No" << 4;
        QTest::newRow("only don't ask") << 128 << "Yes, and don't ask again." << "" << "" << 0;
        QTest::newRow("no, don't ask before ok") << (1 | 4 | 512 | 256) << "No, and don't ask again." << "Yes"
                                                 << "No" << 4;
        QTest::newRow("ok, don't ask") << (2 | 256) << "Ok, and don't ask again." << "Ok" << "" << 2;
        QTest::newRow("cancel, don't ask") << (8 | 1024) << "Cancel, and don't ask again." << "" << "Cancel" << 8;
        QTest::newRow("none") << 0 << "" << "" << "" << 0;
    }

    void buttons()
    {
        QFETCH(int, buttons);
        QFETCH(QString, left);
        QFETCH(QString, middle);
        QFETCH(QString, right);
        QFETCH(int, escapeAnswer);

        KNMessageBox box(KNMessageBox::MB_ICON_QUESTION, "title", "text", buttons, 0);
        // Left to right: the "don't ask again" button, Yes/Ok, No/Cancel.
        auto* row = box.findChild<QHBoxLayout*>("horizontalLayout_2");
        QVERIFY(row);
        const QStringList expected{left, middle, right};
        for (int position = 0; position < 3; ++position) {
            // The three buttons start at index 1 of the row, hence the offset.
            auto* button = qobject_cast<QPushButton*>(row->itemAt(position + 1)->widget());
            QVERIFY(button);
            QCOMPARE(button->isHidden(), expected.at(position).isEmpty());
            if (!button->isHidden())
                QCOMPARE(button->text(), expected.at(position));
        }

        answerWith(0);
        QCOMPARE(box.ask(), escapeAnswer);
        QCOMPARE(shown, 1);
    }

    // With Yes and Cancel (1 | 8), rejecting the dialog directly must give 8, as Escape does in
    // the "yes cancel" row.
    void escapeAndClosingGiveTheSameAnswer()
    {
        KNMessageBox closed(KNMessageBox::MB_ICON_WARNING, "title", "text", 1 | 8, 0);
        KNDialogRunner::setRunner([](QDialog* dialog) {
            dialog->reject();
            return dialog->result();
        });
        QCOMPARE(closed.ask(), 8);
    }

    // Escape on a box with Yes and No would normally answer 4; the last row expects 128 because
    // closePrompt() sets its own Escape result.
    void closePrompt_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("expected");
        QTest::newRow("save") << 1 << 1;
        QTest::newRow("leave") << 4 << 4;
        QTest::newRow("don't leave") << 128 << 128;
        QTest::newRow("escape") << 0 << 128;
    }

    void closePrompt()
    {
        QFETCH(int, pressed);
        QFETCH(int, expected);
        KNMessageBox box(KNMessageBox::MB_ICON_WARNING, "something changed", "Save your changes before leaving?",
                         1 | 4 | 128, 0);
        box.setButtonText(KNMessageBox::MB_YES_DONT_ASK, "Don't leave");
        // The mask has no button 16, so this call must change nothing; the text checks below
        // confirm it for the other buttons.
        box.setButtonText(16, "ignored");
        // A raw result keeps the flag as pressed: 128 stays 128 instead of being reduced to Yes
        // (1).
        box.setRawResult(true);
        box.setEscapeResult(128);
        QCOMPARE(box.findChild<QPushButton*>("128")->text(), QStringLiteral("Don't leave"));
        QCOMPARE(box.findChild<QPushButton*>("1")->text(), QStringLiteral("Yes"));
        QCOMPARE(box.findChild<QPushButton*>("4")->text(), QStringLiteral("No"));
        answerWith(pressed);
        QCOMPARE(box.ask(), expected);
    }

    // The flag pressed, 512, is what gets stored, while the caller receives plain No (4). Later
    // calls with the same id answer from the store, so `shown` stays at 1 through all three.
    void rememberedAnswerIsStoredInGlobalIni()
    {
        VelmoraTestEnvironment env;
        KNSettingsManager* settings = KNSettingsManager::instance();
        answerWith(KNMessageBox::MB_NO_DONT_ASK);
        const int buttons = KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_NO_DONT_ASK;
        const int id = KNSettingsManager::SET_SD_NEWPACKAGEFILEEXISTS;

        QCOMPARE(KNMessageBox::showMessage(KNMessageBox::MB_ICON_QUESTION, "t", "Replace?", buttons, id),
                 int(KNMessageBox::MB_NO));
        QCOMPARE(shown, 1);
        QCOMPARE(settings->value(id).toInt(), 512);

        QCOMPARE(KNMessageBox::showMessage(KNMessageBox::MB_ICON_QUESTION, "t", "Replace?", buttons, id),
                 int(KNMessageBox::MB_NO));
        QCOMPARE(shown, 1);

        // Through the file: after a save and a load the answer is the text "512".
        QVERIFY(settings->save());
        QSettings ini(env.path("data/ini/global.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value("global/2502").toString(), QStringLiteral("512"));
        // Cleared first, or the last call would pass even if load() brought nothing back.
        settings->setValue(id, QVariant());
        settings->load();
        QCOMPARE(KNMessageBox::showMessage(KNMessageBox::MB_ICON_QUESTION, "t", "Replace?", buttons, id),
                 int(KNMessageBox::MB_NO));
        QCOMPARE(shown, 1);
    }

    // The store is consulted before the box runs and isn't checked against the mask: a stored 128
    // gives Yes (1) although this box offers only Ok.
    void storedAnswerWinsWhateverTheButtons()
    {
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_SD_EXPORTREPLACE, 128);
        answerWith(KNMessageBox::MB_OK);
        QCOMPARE(KNMessageBox::showMessage(0, "t", "x", KNMessageBox::MB_OK, KNSettingsManager::SET_SD_EXPORTREPLACE),
                 int(KNMessageBox::MB_YES));
        QCOMPARE(shown, 0);
    }

    void rawAnswerOfTheLeftButton()
    {
        answerWith(KNMessageBox::MB_YES_DONT_ASK);
        KNMessageBox box(KNMessageBox::MB_ICON_QUESTION, "t", "x", 1 | 4 | 128, 0);
        box.setRawResult(true);
        QCOMPARE(KNMessageBox::askRemembered(&box, 0), 128);
    }

    // Id 0 has no setting behind it: pressing 256 still returns Ok (2), but no answer may appear
    // under 0 or under the cleared ids.
    void dontAskWithoutIdStoresNothing()
    {
        answerWith(KNMessageBox::MB_OK_DONT_ASK);
        QCOMPARE(KNMessageBox::showMessage(4, "t", "x", 2 | 256, 0), int(KNMessageBox::MB_OK));
        QCOMPARE(shown, 1);
        QVERIFY(!KNSettingsManager::instance()->value(0).isValid());
        for (int id = KNSettingsManager::SET_SD_INSPECTIONDELETE; id <= KNSettingsManager::SET_SD_RESTOREFONTS; ++id)
            QVERIFY(!KNSettingsManager::instance()->value(id).isValid());
    }

    // Plain Yes (1) leaves the setting invalid even with a real id, so the second call runs the
    // box again and `shown` reaches 2.
    void plainAnswersAreNotStored()
    {
        answerWith(KNMessageBox::MB_YES);
        const int id = KNSettingsManager::SET_SD_RESIZECCANLOST;
        QCOMPARE(KNMessageBox::showMessage(1, "t", "x", 1 | 4 | 128, id), int(KNMessageBox::MB_YES));
        QCOMPARE(KNMessageBox::showMessage(1, "t", "x", 1 | 4 | 128, id), int(KNMessageBox::MB_YES));
        QCOMPARE(shown, 2);
        QVERIFY(!KNSettingsManager::instance()->value(id).isValid());
    }

    // 0 and 5 lie just outside the kinds with a picture, 1 to 4, and must leave the label
    // unpainted.
    void pictureOfEachKind_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("painted");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("question") << 1 << true;
        QTest::newRow("warning") << 2 << true;
        QTest::newRow("error") << 3 << true;
        QTest::newRow("information") << 4 << true;
        QTest::newRow("unknown") << 5 << false;
    }

    void pictureOfEachKind()
    {
        QFETCH(int, icon);
        QFETCH(bool, painted);
        KNMessageBox box(icon, "t", "x", 2, 0);
        QVERIFY(!box.windowIcon().isNull());
        QCOMPARE(box.minimumSize(), box.maximumSize());
        auto* label = box.findChild<KNPictureLabel*>("iconLabel");
        QVERIFY(label);
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Empty render flags leave out the window background, so any alpha in the middle pixel
        // comes from the label's own painting.
        label->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        QCOMPARE(qAlpha(image.pixel(32, 32)) > 0, painted);
    }

    // The width stays at 440 and only the height follows the text; equal minimum and maximum sizes
    // keep the user from resizing the box.
    void longTextGrowsTheBox()
    {
        KNMessageBox shortBox(KNMessageBox::MB_ICON_ERROR, "t", "Done.", 2, 0);
        QCOMPARE(shortBox.size(), QSize(440, 116));

        const QString text = QString("Every word of this message must stay readable. ").repeated(12);
        KNMessageBox longBox(KNMessageBox::MB_ICON_ERROR, "t", text, 2, 0);
        QCOMPARE(longBox.width(), 440);
        QVERIFY(longBox.height() > 116);
        QCOMPARE(longBox.minimumSize(), longBox.maximumSize());
        longBox.show();
        QVERIFY(QTest::qWaitForWindowExposed(&longBox));
        auto* label = longBox.findChild<QLabel*>("mainLabel");
        // A label lower than its wrapped text needs at this width would cut off lines.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
    }

    // Messages quote names from packages and files: a name of table tags left open is shown
    // as its characters, and the box sizes and shows itself at once.
    void quotedNamesShownAsWritten()
    {
        const QString text = QString("Do you really want to delete \"%1\" ?").arg(tablesLeftOpen(12, "Old tower"));
        QElapsedTimer timer;
        timer.start();
        KNMessageBox box(KNMessageBox::MB_ICON_QUESTION, "t", text, 2, 0);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // grab() forces layout and painting, so the time limit covers them as well.
        box.grab();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        const auto* label = box.findChild<QLabel*>("mainLabel");
        // Laid out in the label's own format: read as rich text, the tags would become nested
        // tables and vanish from the characters.
        const LaidOutText laid = laidOut(label->text(), label->textFormat());
        QCOMPARE(laid.characters, text);
        QCOMPARE(laid.tableDepth, 0);
    }

    // Writes a picture of a question with three buttons and a long text; run by
    // tools/screenshot-widgets under a real X server.
    void screenshot()
    {
        // Fallback folder when the variable isn't set; it is deleted with the picture when the
        // test returns.
        QTemporaryDir dir;
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path());
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        KNMessageBox box(KNMessageBox::MB_ICON_QUESTION, "Replace the package",
                         "A package with this name exists already in the packages folder. Do you want to "
                         "replace it with the new one?",
                         1 | 4 | 512, 0);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::qWait(50);
        QVERIFY(box.grab().save(folder + "/message-box.png"));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
