/*
 * Checks the log display dialog from the outside: a case points the log manager at a log inside
 * its own test environment, builds the dialog and reads labels, text, scroll position or size back
 * through the widget tree. The widgets are found by object name, so names such as "errorLabel" and
 * "textBrowser" are part of what the cases depend on. Text and counters are read from a dialog
 * that was not shown, while the scroll position and the remembered size need one that was shown
 * and settled. The dialog's geometry travels through the shared settings manager, which is why it
 * is emptied before each case.
 */
#include "knlogdisplaydialog.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knsettingsmanager.h"
#include "velmoratest.h"

#include <QLabel>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QtTest>

// Shows the dialog without a modal loop, as exec would, and lets its start-up timer run.
static void showAndSettle(KNLogDisplayDialog& dialog)
{
    dialog.show();
    // A failed check in a helper returns from the helper alone: the case is marked as failed, but
    // its following lines still run.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(20);
}

static QString labelText(const KNLogDisplayDialog& dialog, const char* name)
{
    const QLabel* label = dialog.findChild<QLabel*>(name);
    // A wrong object name comes back as text, such as "missing label errorLabel", so the
    // comparison fails with the name in its message instead of crashing on a null label.
    return label ? label->text() : QStringLiteral("missing label ") + name;
}

static QTextBrowser* browser(const KNLogDisplayDialog& dialog)
{
    return dialog.findChild<QTextBrowser*>("textBrowser");
}

// Qt Test runs init before each case and calls a case once per row when a slot of the same name
// ending in _data exists.
class TestLogDisplayDialog : public QObject
{
    Q_OBJECT

    // Makes a copy of the fixture log the current log file.
    void useFixtureLog(VelmoraTestEnvironment& env)
    {
        // A copy is used because opensOnTheEndOfTheLog appends lines to the current log; the
        // fixture itself stays as it is.
        const QString path = env.path("data/logs/main.txt");
        QVERIFY(VelmoraTestEnvironment::writeFile(
            path, VelmoraTestEnvironment::readFile(VelmoraTestEnvironment::fixturePath("logs/package_test.txt"))));
        QVERIFY(KNLogManager::instance()->setFileName(path));
    }

private Q_SLOTS:
    void init()
    {
        // Without this the size left by remembersItsGeometry could carry over, and its own first
        // check expects the default 1124 x 570.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_LOGDIALOGGEOMETRY, QByteArray());
    }

    void showsTheCurrentLogEscapedWithItsCounters()
    {
        VelmoraTestEnvironment env;
        useFixtureLog(env);
        KNLogDisplayDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Display log"));
        QVERIFY(!dialog.windowIcon().pixmap(32).isNull());
        QCOMPARE(labelText(dialog, "errorLabel"), QStringLiteral("Errors : 3"));
        QCOMPARE(labelText(dialog, "warningLabel"), QStringLiteral("Warnings : 4"));
        QCOMPARE(labelText(dialog, "informationLabel"), QStringLiteral("Informations : 26"));
        QCOMPARE(labelText(dialog, "packagesLabel"), QStringLiteral("Packages : 0"));
        QCOMPARE(dialog.findChild<QLabel*>("warningLabel")->styleSheet(), QStringLiteral("QLabel { color : #FF7F27; }"));

        // Markup inside log lines is shown as text, never interpreted.
        const QString text = browser(dialog)->toPlainText();
        // Had the line been inserted as HTML, the <b> tags would be gone from the plain text and
        // this search would fail.
        QVERIFY2(text.contains("guid=\"wall_<north>\" & name=\"Wall <b>north</b>\""), qPrintable(text));
        QVERIFY2(text.contains("tile_guid=\"tower<script>alert(1)</script>\""), qPrintable(text));
        QVERIFY(text.contains("[14:02:05] In block [PRE-INITIALIZATION]"));
        QVERIFY(text.contains("Package test finished with errors"));
        // Plain text carries no colour, so the red of the error lines can only be seen in the
        // HTML.
        QVERIFY(browser(dialog)->toHtml().contains("color:#ff0000"));
    }

    void summaryWinsOverTheCurrentLog()
    {
        VelmoraTestEnvironment env;
        useFixtureLog(env);
        KNLogSummary summary;
        // The fixture log holds 3 errors, 4 warnings and 26 informations; figures that differ from
        // these show which source the labels used.
        summary.errors = 7;
        summary.warnings = 0;
        summary.informations = 12;
        summary.otherLines = 99;
        // Unlike the log's lines, the summary's html is taken as markup: the font tag must not
        // show up in the plain text.
        summary.html = "<font color=\"#ff0000\">only the test log</font>";
        KNLogDisplayDialog dialog(nullptr, &summary);
        QCOMPARE(browser(dialog)->toPlainText(), QStringLiteral("only the test log"));
        QCOMPARE(labelText(dialog, "errorLabel"), QStringLiteral("Errors : 7"));
        QCOMPARE(labelText(dialog, "warningLabel"), QStringLiteral("Warnings : 0"));
        QCOMPARE(labelText(dialog, "informationLabel"), QStringLiteral("Informations : 12"));
    }

    void missingLogShowsNothing()
    {
        VelmoraTestEnvironment env;
        // Nothing is written at this path, so the dialog has no log to read and its counters must
        // be 0.
        KNLogManager::instance()->setFileName(env.path("data/logs/none.txt"));
        KNLogDisplayDialog dialog(nullptr);
        QVERIFY(browser(dialog)->toPlainText().isEmpty());
        QCOMPARE(labelText(dialog, "errorLabel"), QStringLiteral("Errors : 0"));
        QCOMPARE(labelText(dialog, "warningLabel"), QStringLiteral("Warnings : 0"));
        QCOMPARE(labelText(dialog, "informationLabel"), QStringLiteral("Informations : 0"));
    }

    void opensOnTheEndOfTheLog_data()
    {
        QTest::addColumn<int>("extraLines");
        QTest::newRow("fixture log") << 0;
        // A long main log is laid out in steps; the end must still be in view.
        QTest::newRow("long log") << 20000;
    }

    void opensOnTheEndOfTheLog()
    {
        QFETCH(int, extraLines);
        VelmoraTestEnvironment env;
        useFixtureLog(env);
        for (int i = 0; i < extraLines; ++i)
            KNLogger().information(QStringLiteral("line %1").arg(i));
        KNLogDisplayDialog dialog(nullptr);
        showAndSettle(dialog);
        QTextBrowser* text = browser(dialog);
        const QScrollBar* bar = text->verticalScrollBar();
        // Without a scroll range the next comparison would hold trivially, as 0 equals 0.
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        const QString lastLine = extraLines ? QStringLiteral("line %1").arg(extraLines - 1)
                                            : QStringLiteral("Package test finished with errors");
        // Ten pixels above the lower edge of the viewport falls on the last line when the end is
        // in view.
        const QPoint bottom(10, text->viewport()->height() - 10);
        QTextCursor cursor = text->cursorForPosition(bottom);
        cursor.select(QTextCursor::LineUnderCursor);
        // endsWith leaves room for whatever stands before the message on its line.
        QVERIFY2(cursor.selectedText().trimmed().endsWith(lastLine), qPrintable(cursor.selectedText()));
    }

    void remembersItsGeometry()
    {
        VelmoraTestEnvironment env;
        useFixtureLog(env);
        {
            KNLogDisplayDialog dialog(nullptr);
            showAndSettle(dialog);
            QCOMPARE(dialog.size(), QSize(1124, 570));
            // The inner scope destroys this dialog, after which its geometry has to be in the
            // settings.
            dialog.setGeometry(40, 50, 700, 420);
            QTest::qWait(20);
        }
        KNSettingsManager* settings = KNSettingsManager::instance();
        QVERIFY(!settings->value(KNSettingsManager::SET_LOGDIALOGGEOMETRY).toByteArray().isEmpty());
        {
            KNLogDisplayDialog dialog(nullptr);
            QCOMPARE(dialog.size(), QSize(700, 420));
        }

        // Through global.ini, as after a restart.
        QVERIFY(settings->save());
        // Emptied between save and load, so the 700 x 420 checked below can only come from the
        // file.
        settings->setValue(KNSettingsManager::SET_LOGDIALOGGEOMETRY, QByteArray());
        settings->load();
        KNLogDisplayDialog dialog(nullptr);
        QCOMPARE(dialog.size(), QSize(700, 420));
    }

    // Writes a picture of the dialog on the fixture log; run by tools/screenshot-logdialog
    // under a real X server.
    void screenshot()
    {
        VelmoraTestEnvironment env;
        useFixtureLog(env);
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env.appDir());
        // Fusion is part of Qt Widgets, so the picture does not vary with the desktop's own style.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        KNLogDisplayDialog dialog(nullptr);
        showAndSettle(dialog);
        QTest::qWait(50);
        QVERIFY(dialog.grab().save(folder + "/log-display-dialog.png"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc file has to be included after it.
QTEST_MAIN(TestLogDisplayDialog)
#include "tst_logdisplaydialog.moc"
