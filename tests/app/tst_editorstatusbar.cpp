#include "knboardwidget.h"
#include "kneditorstatusbar.h"
#include "knmessagemanager.h"
#include "knreportstatusbar.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knsettingsmanager.h"
#include "knstatusfield.h"
#include "knstatusmessagebar.h"
#include "laidouttext.h"
#include "velmoratest.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTranslator>
#include <QtTest>

namespace {

using Bus = KNMessageManager;
using Set = KNSettingsManager;

QImage pictureOf(const QLabel* label)
{
    return label->pixmap().toImage();
}

} // namespace

class TestEditorStatusBar : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    std::optional<KNBoardWidget> board;
    QList<QPair<int, QVariant>> heard;
    QMetaObject::Connection listener;

    KNEditorStatusBar* bar() const { return board->statusBar(); }
    QComboBox* zoomBox() const { return bar()->findChild<QComboBox*>("zoomBox"); }
    QLabel* label(const char* name) const { return bar()->findChild<QLabel*>(name); }

    // The fields as the editor fills them with a project of the sheet game open; cleanup
    // forgets the project's file.
    void fillFields()
    {
        KNRessourceManager::instance()->saveState()->setFileName("/tmp/walk/projects/castle.knv");
        const QList<QPair<int, QString>> texts{
            {0, "OUT"}, {5, "placement mode"}, {2, "Field"}, {3, QString("0%1  SNP  %2").arg(QChar(0xb0)).arg(QChar(0x221e))},
            {1, "Sheet Game - 1.0"}};
        for (const auto& text : texts)
            bar()->setInfo(text.first, text.second);
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        heard.clear();
        Set::instance()->setValue(Set::SET_ZOOM, 2.0f);
        board.emplace();
        board->resize(1600, 400);
        board->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*board));
        listener = connect(Bus::instance(), &Bus::messageSent, this,
                           [this](Bus::_Message code, const QVariant& value) { heard.append({code, value}); });
    }

    void cleanup()
    {
        KNRessourceManager::instance()->saveState()->setFileName(QString());
        disconnect(listener);
        board.reset();
        env.reset();
    }

    void zoomItemsAndChoice()
    {
        QStringList items;
        for (int i = 0; i < zoomBox()->count(); ++i)
            items << zoomBox()->itemText(i);
        QCOMPARE(items, QStringList({"50%", "75%", "100%", "150%", "200%", "250%", "350%"}));
        // Building the bar announced nothing and shows 100% whatever the stored zoom.
        QCOMPARE(zoomBox()->currentText(), QStringLiteral("100%"));
        QVERIFY(heard.isEmpty());

        // Choosing 150% with the keyboard stores and announces it.
        zoomBox()->setFocus();
        QTest::keyClick(zoomBox(), Qt::Key_Down);
        QCOMPARE(zoomBox()->currentText(), QStringLiteral("150%"));
        QCOMPARE(Set::instance()->value(Set::SET_ZOOM).toFloat(), 1.5f);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard.first().first, int(Bus::MSG_BOARD_ZOOM_CHANGED));
        QCOMPARE(heard.first().second.toFloat(), 1.5f);
    }

    void zoomFollowsTheBus_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("sends");
        // A step moves the selector, which stores and repeats the factor.
        QTest::newRow("a step") << 2.5f << "250%" << 2;
        // 3 is none of the steps: no item, and the bar announces no zoom of its own.
        QTest::newRow("no step") << 3.0f << "" << 1;
    }

    void zoomFollowsTheBus()
    {
        QFETCH(float, factor);
        QFETCH(QString, shown);
        QFETCH(int, sends);
        Bus::instance()->sendMessage(Bus::MSG_BOARD_ZOOM_CHANGED, nullptr, factor);
        QCOMPARE(zoomBox()->currentText(), shown);
        int zoomMessages = 0;
        for (const auto& message : heard) {
            if (message.first != Bus::MSG_BOARD_ZOOM_CHANGED)
                continue;
            ++zoomMessages;
            QCOMPARE(message.second.toFloat(), factor);
        }
        QCOMPARE(zoomMessages, sends);
    }

    void infoFields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("cursor") << 0 << "cursorLabel";
        QTest::newRow("package") << 1 << "packageLabel";
        QTest::newRow("tile") << 2 << "tileLabel";
        QTest::newRow("tile state") << 3 << "tileInfoLabel";
        QTest::newRow("mode") << 5 << "modeLabel";
    }

    void infoFields()
    {
        QFETCH(int, field);
        QFETCH(QString, name);
        bar()->setInfo(field, "shown");
        QCOMPARE(label(name.toLatin1())->text(), QStringLiteral("shown"));
        bar()->setInfo(6, "nowhere");
        bar()->setInfo(-1, "nowhere");
        QStringList texts;
        for (QLabel* each : bar()->findChildren<QLabel*>())
            texts << each->text();
        QVERIFY(!texts.contains("nowhere"));
        bar()->clear();
        QCOMPARE(label(name.toLatin1())->text(), QString());
    }

    void namesShownAsWritten_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const QList<QPair<const char*, QString>> texts = namesLikeMarkup();
        const QList<QPair<int, const char*>> fields{
            {0, "cursorLabel"}, {1, "packageLabel"}, {2, "tileLabel"}, {3, "tileInfoLabel"}, {5, "modeLabel"}};
        for (const auto& text : texts) {
            for (const auto& field : fields)
                QTest::addRow("%s, %s", field.second, text.first) << field.first << field.second << text.second;
        }
    }

    // Names from packages are shown as written: a tile named with table tags left open is
    // its characters, and the bar sizes and draws it at once. Read as rich text, 16 open
    // tables took minutes; "<b>x</b>" lost its tags.
    void namesShownAsWritten()
    {
        QFETCH(int, field);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QElapsedTimer timer;
        timer.start();
        bar()->setInfo(field, text);
        QCoreApplication::processEvents();
        bar()->grab();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        const QLabel* shown = label(name.toLatin1());
        const LaidOutText laid = laidOut(shown->text(), shown->textFormat());
        QCOMPARE(laid.characters, text);
        QCOMPARE(laid.tableDepth, 0);
    }

    void indicatorShowsTheResizePicture()
    {
        QLabel* indicator = label("indicatorLabel");
        bar()->setInfo(4, "Y");
        QCOMPARE(pictureOf(indicator), QPixmap(":/Korvane/Resize_16").toImage());
        bar()->setInfo(4, QString());
        QVERIFY(indicator->pixmap().isNull());
        bar()->setInfo(4, "Y");
        Bus::instance()->sendMessage(Bus::MSG_PROJECT_OPEN_FAILED, nullptr);
        QVERIFY(indicator->pixmap().isNull());
    }

    void fileLabel()
    {
        QCOMPARE(label("fileLabel")->text(), QStringLiteral("Not a file"));
        QCOMPARE(label("fileLabel")->width(), 250);
        Bus::instance()->sendMessage(Bus::MSG_FILE_NAME_CHANGED, nullptr);
        QCOMPARE(label("fileLabel")->text(), QStringLiteral("Not a file"));
        bar()->clear();
        QCOMPARE(label("fileLabel")->text(), QStringLiteral("Not a file"));

        // A long path keeps its start and its file name; the middle gives way.
        KNSaveState* document = KNRessourceManager::instance()->saveState();
        const QString path = "/home/someone/" + QString("very long folder name/").repeated(8) + "plan.knv";
        document->setFileName(path);
        auto untitled = qScopeGuard([document] { document->setFileName(QString()); });
        QCOMPARE(label("fileLabel")->text(), path);
        const auto* field = qobject_cast<KNStatusField*>(label("fileLabel"));
        QVERIFY(field);
        const QString shown = field->shownText();
        QVERIFY2(shown.startsWith("/home/") && shown.endsWith("plan.knv") && shown.contains(QChar(0x2026)),
                 qPrintable(shown));
        QVERIFY(field->fontMetrics().horizontalAdvance(shown) <= field->width());
        document->setFileName(QString());
        QCOMPARE(label("fileLabel")->text(), QStringLiteral("Not a file"));
    }

    // Both status bars show the project's file through one field: after a load under the same
    // name (a reopening, a rebuild after add-ons), which announces no new name, and with one
    // text while there is no file, in English and in French.
    void fileLabelAfterReopening_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<bool>("french");
        QTest::addColumn<QString>("noFile");
        QTest::newRow("editor") << false << false << "Not a file";
        QTest::newRow("report") << true << false << "Not a file";
        QTest::newRow("editor, French") << false << true << "Aucun fichier";
        QTest::newRow("report, French") << true << true << "Aucun fichier";
    }

    void fileLabelAfterReopening()
    {
        QFETCH(bool, report);
        QFETCH(bool, french);
        QFETCH(QString, noFile);
        QTranslator translator;
        if (french) {
            QVERIFY(translator.load(QStringLiteral(VELMORA_BUILD_DIR "/data/translations/French_fr.qm")));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        auto english = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        // Built in the language chosen, as the program builds them.
        std::optional<KNReportStatusBar> reportBar;
        std::optional<KNBoardWidget> editor;
        QStatusBar* shownBar = nullptr;
        if (report)
            shownBar = &reportBar.emplace();
        else
            shownBar = editor.emplace().statusBar();
        const auto fileText = [shownBar] { return shownBar->findChild<QLabel*>("fileLabel")->text(); };
        QCOMPARE(fileText(), noFile);

        KNSaveState* document = KNRessourceManager::instance()->saveState();
        document->setFileName(env->path("plan.knv"));
        auto untitled = qScopeGuard([document] { document->setFileName(QString()); });
        QCOMPARE(fileText(), env->path("plan.knv"));
        Bus::instance()->sendMessage(Bus::MSG_PROJECT_LOADING, nullptr);
        QCOMPARE(fileText(), noFile);
        Bus::instance()->sendMessage(Bus::MSG_PROJECT_OPENED, nullptr);
        QCOMPARE(fileText(), env->path("plan.knv"));

        document->setFileName(QString());
        QCOMPARE(fileText(), noFile);
        Bus::instance()->sendMessage(Bus::MSG_PROJECT_LOADING, nullptr);
        Bus::instance()->sendMessage(Bus::MSG_PROJECT_OPENED, nullptr);
        QCOMPARE(fileText(), noFile);
        Bus::instance()->sendMessage(Bus::MSG_PROJECT_OPEN_FAILED, nullptr);
        QCOMPARE(fileText(), noFile);
    }

    // The message line takes the free room between the zoom and the fields, so a message is
    // read whole; the widgets keep their order.
    void messagesHaveRoom()
    {
        auto* messages = bar()->findChild<QStatusBar*>("messageBar");
        const QString text = "Cannot place the tile: its level is locked.";
        bar()->showStatusMessage(text);
        QTRY_VERIFY(messages->width() > messages->fontMetrics().horizontalAdvance(text) + 20);
        QVERIFY(zoomBox()->geometry().right() < messages->geometry().left());
        QVERIFY(messages->geometry().right() < label("cursorLabel")->geometry().left());
    }

    // In the editor beside its docks on a 1366 x 768 screen, the fields' free room gives way
    // before any of their texts does: short texts stay whole beside a message.
    void shortTextsStayWholeBesideAMessage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("message");
        QTest::newRow("maximized beside the docks") << 1040 << "File Saved";
        QTest::newRow("long message") << 1040 << "Impossible de poser la tuile";
        QTest::newRow("wide") << 1600 << "Tile placed";
    }

    void shortTextsStayWholeBesideAMessage()
    {
        QFETCH(int, width);
        QFETCH(QString, message);
        board->resize(width, 400);
        fillFields();
        bar()->showStatusMessage(message);
        QTest::qWait(50);
        // A long path gives way in its middle, keeping the file's name.
        QTRY_VERIFY(qobject_cast<KNStatusField*>(label("fileLabel"))->shownText().endsWith("/castle.knv"));
        for (auto* field : bar()->findChildren<KNStatusField*>()) {
            if (!field->text().isEmpty() && field->objectName() != "fileLabel")
                QTRY_VERIFY2(field->shownText() == field->text(),
                             qPrintable(QString("%1 shows \"%2\" of \"%3\" in %4 pixels")
                                            .arg(field->objectName(), field->shownText(), field->text())
                                            .arg(field->width())));
        }
        auto* messages = bar()->findChild<QStatusBar*>("messageBar");
        QVERIFY(messages->width() - 18 >= messages->fontMetrics().horizontalAdvance(message));
    }

    // A message longer than the line's usual room takes the room the fields do not need, so
    // that it is read whole where the bar has the room; where it has not, every field gives
    // up all it can before the message is cut, and the tool tip reads it whole.
    void aLongMessageTakesTheFreeRoom_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("whole");
        const QString cut = "Text too long, cut after 143 line(s): a text item is at most 5461 pixels high. A smaller "
                            "font or a shorter text shows it whole.";
        QTest::newRow("60 letters, 1366 pixels") << 1366 << "The add-ons could not be changed: see the log for why."
                                                 << true;
        QTest::newRow("a cut text item, 1366 pixels") << 1366 << cut << false;
        QTest::newRow("a cut text item, 1800 pixels") << 1800 << cut << true;
    }

    void aLongMessageTakesTheFreeRoom()
    {
        QFETCH(int, width);
        QFETCH(QString, message);
        QFETCH(bool, whole);
        board->resize(width, 400);
        fillFields();
        bar()->showStatusMessage(message);
        auto* messages = qobject_cast<KNStatusMessageBar*>(bar()->findChild<QStatusBar*>("messageBar"));
        // Laid out again once the message is in.
        QTest::qWait(50);
        QCOMPARE(messages->shownMessage() == message, whole);
        if (whole)
            return;
        // The fields keep the room their texts need, no more.
        for (auto* field : bar()->findChildren<KNStatusField*>()) {
            const int needed = qMax(field->minimumSizeHint().width(), QLabel(field->text()).sizeHint().width());
            QVERIFY2(field->width() <= needed, qPrintable(QString("%1 keeps %2 pixels, it needs %3")
                                                              .arg(field->objectName())
                                                              .arg(field->width())
                                                              .arg(needed)));
        }
        QVERIFY(messages->shownMessage().startsWith("Text too long, cut after 143 line(s): a text item is at most"));
    }

    void timedMessages()
    {
        Set::instance()->setValue(Set::SET_STATUSMESSAGETIME, 150);
        auto* messages = bar()->findChild<QStatusBar*>("messageBar");
        bar()->showStatusMessage("first");
        bar()->showStatusMessage("second");
        QCOMPARE(messages->currentMessage(), QStringLiteral("second"));
        QTRY_COMPARE_WITH_TIMEOUT(messages->currentMessage(), QString(), 2000);
        // A long message, that says what and why, stays as long as it takes to read it.
        const QString reason = QStringLiteral("Text too long, cut after 143 line(s): a text item is at most 5461 pixels "
                                              "high. A smaller font or a shorter text shows it whole.");
        bar()->showStatusMessage(reason);
        QTest::qWait(1000);
        QCOMPARE(messages->currentMessage(), reason);
    }
};

QTEST_MAIN(TestEditorStatusBar)
#include "tst_editorstatusbar.moc"
