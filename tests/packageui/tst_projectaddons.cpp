#include "rebuildfixture.h"

#include "knprojectaddonsdialog.h"
#include "knprojectaddonswidget.h"
#include "kntilepackageinformation.h"
#include "kntoolstoolbar.h"
#include "laidouttext.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

#include <optional>

using namespace RebuildFixture;

namespace {

QListWidget* listOf(KNProjectAddonsDialog& dialog)
{
    return dialog.findChild<QListWidget*>("addOnListWidget");
}

KNProjectAddonsWidget* rowAt(KNProjectAddonsDialog& dialog, int index)
{
    QListWidget* list = listOf(dialog);
    return dynamic_cast<KNProjectAddonsWidget*>(list->itemWidget(list->item(index)));
}

QStringList rowNames(KNProjectAddonsDialog& dialog)
{
    QStringList names;
    for (int i = 0; i < listOf(dialog)->count(); ++i)
        names << rowAt(dialog, i)->findChild<QLabel*>()->text();
    return names;
}

// The count box of the row showing a package, as the user types into it.
void setCount(KNProjectAddonsDialog& dialog, const QString& name, int count)
{
    const int row = rowNames(dialog).indexOf(name);
    QVERIFY(row >= 0);
    QSpinBox* box = rowAt(dialog, row)->findChild<QSpinBox*>();
    QVERIFY(box);
    box->selectAll();
    QTest::keyClicks(box, QString::number(count));
    QCOMPARE(box->value(), count);
}

bool shown(QDialog& dialog)
{
    dialog.show();
    return QTest::qWaitForWindowExposed(&dialog);
}

void pressOk(KNProjectAddonsDialog& dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
}

} // namespace

class ProjectAddonsTest : public QObject
{
    Q_OBJECT

private:
    std::optional<VelmoraTestEnvironment> env;
    Answers answers;

    QString written() const { return env->path("data/temp/temp_board.knv"); }

    QStringList writtenAddOns() const
    {
        QSettings file(written(), QSettings::IniFormat);
        QStringList guids;
        for (const QString& key : fileKeys(written(), "Packages")) {
            if (key.startsWith("add_package_guid_"))
                guids << file.value("Packages/" + key).toString();
        }
        return guids;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(setUp(env, answers));
    }

    void cleanup()
    {
        tearDown(env);
    }

    // The game first, then its add-ons by name: loaded ones with their stored count, the
    // others at 0, report packages only when the project loads them.
    void showsThePackages()
    {
        KNProjectAddonsDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Manage add-ons for the projet."));
        QCOMPARE(rowNames(dialog), (QStringList{"Main Game", "Main Add-on", "Main Extra", "Main Sheets"}));
        QVERIFY(rowAt(dialog, 0)->isMainPackage());
        QCOMPARE(rowAt(dialog, 0)->count(), 1);
        QCOMPARE(rowAt(dialog, 1)->count(), 2);
        QCOMPARE(rowAt(dialog, 2)->count(), 0);
        QCOMPARE(rowAt(dialog, 3)->count(), 1);
        QVERIFY(!rowAt(dialog, 3)->findChild<QSpinBox*>());
    }

    // A package's name is shown as written: one of table tags left open is its characters,
    // and its row sizes and shows at once.
    void namesShownAsWritten()
    {
        const QString name = tablesLeftOpen(12, QStringLiteral("Main Game"));
        KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
        package->information()->setGameName(name);
        QElapsedTimer timer;
        timer.start();
        KNProjectAddonsWidget row(package, true, 1);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        row.grab();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        const QLabel* shown = row.findChild<QLabel*>();
        const LaidOutText laid = laidOut(shown->text(), shown->textFormat());
        QCOMPARE(laid.characters, name);
        QCOMPARE(laid.tableDepth, 0);
    }

    // Ok writes the chosen packages and counts and reopens the project from them.
    void rebuilds_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("guid");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("addOns");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("logShown");
        const QString ok = "Resize ok.";
        const QStringList crossOvers{"xo_other", "xover_addon", "xover_game"};
        QTest::newRow("add-on raised to 3") << "Main Extra" << "xo_main_extra" << 3
            << QStringList{"xo_main_addon", "xo_main_extra", "xo_main_report"}
            << QStringList{"xo_main_addon", "xo_main_extra"} + crossOvers << ok << false;
        QTest::newRow("back to 1") << "Main Add-on" << "xo_main_addon" << 1 << QStringList{"xo_main_addon", "xo_main_report"}
            << crossOvers << ok << false;
        // Its tile on the board cannot be placed again: the log says so.
        QTest::newRow("dropped") << "Main Add-on" << "xo_main_addon" << 0 << QStringList{"xo_main_report"} << crossOvers
            << "Resize ok, but with some errors." << true;
        QTest::newRow("game twice") << "Main Game" << "xo_main" << 2 << QStringList{"xo_main_addon", "xo_main_report"}
            << QStringList{"xo_main", "xo_main_addon"} + crossOvers << ok << false;
    }

    void rebuilds()
    {
        QFETCH(QString, row);
        QFETCH(QString, guid);
        QFETCH(int, count);
        QFETCH(QStringList, addOns);
        QFETCH(QStringList, counts);
        QFETCH(QString, status);
        QFETCH(bool, logShown);
        const QString fileName = document()->fileName();
        const QStringList board = KNRessourceManager::instance()->board()->signature();
        StatusTexts texts;
        KNProjectAddonsDialog dialog(nullptr);
        QVERIFY(shown(dialog));
        setCount(dialog, row, count);
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(texts.texts.last(), status);
        QCOMPARE(answers.dialogs.contains("KNLogDisplayDialog"), logShown);

        QCOMPARE(writtenAddOns(), addOns);
        QCOMPARE(fileKeys(written(), "packages_count"), counts);
        if (count > 1)
            QCOMPARE(QSettings(written(), QSettings::IniFormat).value("packages_count/" + guid).toInt(), count);
        QCOMPARE(projectPackage()->addOnGuids(), addOns);
        QCOMPARE(document()->fileName(), fileName);
        QVERIFY(document()->isModified());
        QCOMPARE(KNLogManager::instance()->fileName(), mainLog(*env));
        if (!logShown)
            QCOMPARE(KNRessourceManager::instance()->board()->signature(), board);
    }

    // The tools toolbar opens both dialogs beside the resize dialog.
    void toolbarOpensTheDialogs()
    {
        KNToolsToolbar toolbar;
        QStringList enabled;
        for (QAction* action : toolbar.actions()) {
            if (!action->isEnabled())
                continue;
            enabled << action->text();
            action->trigger();
        }
        QCOMPARE(enabled, (QStringList{"Resize the board", "Manage add-ons packages", "Manage XOvers"}));
        QCOMPARE(answers.dialogs, (QStringList{"KNResizeBoardDialog", "KNProjectAddonsDialog", "KNXOverDialog"}));
    }

    // No to "Continue ?" leaves the dialog open with the rows as they were set.
    void noKeepsTheDialog()
    {
        StatusTexts texts;
        KNProjectAddonsDialog dialog(nullptr);
        QVERIFY(shown(dialog));
        setCount(dialog, "Main Extra", 2);
        answers.boxAnswer = KNMessageBox::MB_NO;
        pressOk(dialog);
        QVERIFY(dialog.isVisible());
        QCOMPARE(answers.boxTexts.size(), 1);
        QCOMPARE(rowAt(dialog, 2)->count(), 2);
        QVERIFY(texts.texts.isEmpty());
        QCOMPARE(projectPackage()->addOnGuids(), (QStringList{"xo_main_addon", "xo_main_report"}));
    }

    // A save the user asked for that fails, a temporary file that cannot be written and a
    // reopen that fails each stop without an "ok" text, with the main log current again. A
    // temporary file that cannot be written or replaced is reported with the system's reason
    // on the line under the message.
    void failures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");
        QTest::newRow("asked save fails") << "save" << true << QString() << QString();
        QTest::newRow("temporary file unwritable")
            << "write" << true << QString()
            << "The project could not be written to \"%1\". Check that the folder can be written, then try again.";
        QTest::newRow("old temporary file stuck") << "remove" << false << QString()
                                                  << "The earlier temporary file \"%1\" could not be deleted.";
        QTest::newRow("reopen fails") << "reopen" << false
            << "The add-ons could not be changed: the project could not be reopened. See the log for the reason."
            << QString();
    }

    void failures()
    {
        QFETCH(QString, failure);
        QFETCH(bool, stays);
        QFETCH(QString, status);
        QFETCH(QString, box);
        if (failure == "save") {
            // An untitled, changed project whose save dialog is cancelled.
            document()->setFileName(QString());
            KNFileChooser::setChooser([](KNFileChooser::Kind, const QString&, const QString&, const QString&) { return QString(); });
            KNRessourceManager::instance()->board()->clear();
            QVERIFY(document()->isModified());
        } else if (failure == "write") {
            QVERIFY(QDir(env->path("data/temp")).removeRecursively());
            QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/temp"), "not a folder"));
        } else if (failure == "remove") {
            QVERIFY(QDir().mkpath(written() + "/inside"));
        } else {
            // The game's content no longer reads: its node names a parent that is not there.
            QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/packages/xo_main/content_1.ini"),
                                                      "[Node]\nguid=orphan\nname=Orphan\nparent_guid=missing_node\n"));
        }
        StatusTexts texts;
        KNProjectAddonsDialog dialog(nullptr);
        QVERIFY(shown(dialog));
        pressOk(dialog);
        QCOMPARE(dialog.isVisible(), stays);
        QVERIFY(!texts.texts.contains("Resize ok."));
        QVERIFY(!texts.texts.contains("Resize ok, but with some errors."));
        if (!status.isEmpty())
            QCOMPARE(texts.texts.last(), status);
        QCOMPARE(KNLogManager::instance()->fileName(), mainLog(*env));
        QVERIFY(!QApplication::overrideCursor());
        if (failure == "reopen") {
            QVERIFY(answers.dialogs.contains("KNLogDisplayDialog"));
        } else {
            QVERIFY(!answers.dialogs.contains("KNLogDisplayDialog"));
            QVERIFY(!answers.boxTexts.isEmpty());
        }
        if (!box.isEmpty()) {
            const QStringList lines = answers.boxTexts.last().split('\n');
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.first(), box.arg(QDir::toNativeSeparators(written())));
            QVERIFY2(!lines.last().trimmed().isEmpty(), qPrintable(answers.boxTexts.last()));
        }
    }
};

QTEST_MAIN(ProjectAddonsTest)
#include "tst_projectaddons.moc"
