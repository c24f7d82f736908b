/*
 * Swaps the report package of a project through KNReportLoader and checks what is asked, what is
 * written and what state the project is in afterwards. A test writes a project file, opens it,
 * sets how the dialogs are to be answered and then calls the loader. A swap leaves a temporary
 * project file holding the new package list, so the presence and contents of that file show how
 * far the loader got. The dialogs are answered through the shared answers record, which also keeps
 * the titles and texts that the tests compare.
 */
#include "reportprojectfixture.h"

#include "knreportinstance.h"
#include "knreportloader.h"
#include "kntilepackageinformation.h"

#include <QListWidget>
#include <QtTest>

#include <optional>

using namespace ReportProject;
using RebuildFixture::document;

namespace {

// Title shared by two boxes: the question before a report is removed and the offer to save
// changes. A list holding it twice therefore means that both were asked.
const QString kRemoveQuestion = QStringLiteral("Continue ?");

// Null when no package of that guid is installed.
KNTilePackageInformation* installedInformation(const QString& guid)
{
    KNTilePackage* installed = KNPackageManager::instance()->packageByGuid(guid);
    return installed ? installed->information() : nullptr;
}

} // namespace

class ReportLoaderTest : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    RebuildFixture::Answers answers;

    QString temporary() const { return env->path("data/temp/temp_board.knv"); }

    // Reads the add-on guids back from the temporary project as an INI file. A missing file gives
    // an empty list too, so an empty result alone does not tell whether a swap took place.
    QStringList writtenAddOns() const
    {
        QSettings file(temporary(), QSettings::IniFormat);
        file.beginGroup("Packages");
        QStringList guids;
        for (const QString& key : file.childKeys()) {
            if (key.startsWith("add_package_guid_"))
                guids << file.value(key).toString();
        }
        return guids;
    }

    bool logShown() const { return answers.dialogs.contains("KNLogDisplayDialog"); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(startTest(env, answers));
    }

    void cleanup() { RebuildFixture::tearDown(env); }

    void removingWithoutReportAsksThenDoesNothing()
    {
        // An empty add-on list gives a project without a report. The question is still put, but
        // nothing follows it: no temporary file and no modified mark.
        const QString path = writeProject(*env, {});
        QVERIFY(open(path));
        KNReportLoader().removeReport();
        QCOMPARE(answers.boxTitles, QStringList{kRemoveQuestion});
        QVERIFY(!QFile::exists(temporary()));
        QVERIFY(!document()->isModified());
    }

    void removingAnsweredNoKeepsReport()
    {
        QVERIFY(open(writeProject(*env)));
        // The answer must be set before the call, as the box is answered while removeReport()
        // runs.
        answers.boxAnswer = KNMessageBox::MB_NO;
        KNReportLoader().removeReport();
        QVERIFY(!QFile::exists(temporary()));
        QVERIFY(controller());
    }

    // The reopened project drops its report state (or its report), keeps its file name and
    // counts as modified, since its own file still lists the old packages.
    void swapsReportPackage_data()
    {
        QTest::addColumn<QStringList>("addOns");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<bool>("reported");
        QTest::newRow("remove") << QStringList{"state_report"} << false << QStringList{} << false;
        QTest::newRow("add") << QStringList{} << true << QStringList{"state_report"} << true;
        // A package already in the list is written once, not twice, yet the report is still built
        // afresh.
        QTest::newRow("add one already listed") << QStringList{"state_report"} << true << QStringList{"state_report"} << true;
    }

    void swapsReportPackage()
    {
        QFETCH(QStringList, addOns);
        QFETCH(bool, add);
        QFETCH(QStringList, written);
        QFETCH(bool, reported);
        const QString path = writeProject(*env, addOns);
        QVERIFY(open(path));
        // Taken before the swap, since controller() afterwards speaks of the rebuilt project.
        const bool edited = controller();
        if (edited)
            hero()->setValue(QStringLiteral("Alice"));
        if (add)
            KNReportLoader().loadReport(installedInformation("state_report"), true);
        else
            KNReportLoader().removeReport();

        QCOMPARE(writtenAddOns(), written);
        QCOMPARE(bool(controller()), reported);
        if (reported) {
            // The rebuilt report starts again with one page, and the value typed before the swap
            // is not carried over into it.
            QCOMPARE(controller()->instances().size(), 1);
            QVERIFY(heroOn(controller()->instances().first()) != QStringLiteral("Alice"));
        }
        // The swap goes through the temporary file, yet the document must keep the path of the
        // project itself, or the next save would land in the wrong place.
        QCOMPARE(document()->fileName(), path);
        QVERIFY(document()->isModified());
        // The edit on the report page is a change, so the rebuild offers to save it first;
        // a project without a report has nothing to save.
        QStringList asked = add ? QStringList{} : QStringList{kRemoveQuestion};
        if (edited)
            asked << kRemoveQuestion;
        // Removing gives two boxes (removal and saving), adding over a listed report gives one,
        // and adding to a project without a report gives none.
        QCOMPARE(answers.boxTitles, asked);
        QVERIFY(!logShown());
        QCOMPARE(KNLogManager::instance()->fileName(), RebuildFixture::mainLog(*env));
    }

    // The report chosen in the chooser is added; a cancelled chooser changes nothing.
    void chosenReportIsAdded_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void chosenReportIsAdded()
    {
        QFETCH(bool, accept);
        QVERIFY(open(writeProject(*env, {})));
        QStringList offered;
        // Stands in for the user in the chooser, keyed by the dialog's class name. It holds locals
        // by reference, so it must not be called after this test has returned.
        answers.handlers["KNReportEditorSelectionDialog"] = [&](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>();
            for (int row = 0; list && row < list->count(); ++row) {
                offered << list->item(row)->text();
                if (list->item(row)->text().contains("State Sheets"))
                    list->setCurrentRow(row);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>(accept ? "okButton" : "cancelButton"), Qt::LeftButton);
            return dialog->result();
        };
        answers.install();
        KNReportLoader().chooseReport();
        // Holds for both rows, because the names are gathered before a button is clicked.
        QVERIFY2(offered.join('|').contains("State Sheets"), qPrintable(offered.join('|')));
        QCOMPARE(bool(controller()), accept);
        QCOMPARE(QFile::exists(temporary()), accept);
    }

    // A remembered Yes to the save question saves silently before adding a report only.
    void rememberedSaveAnswerOnlyForAdding_data()
    {
        QTest::addColumn<bool>("add");
        QTest::newRow("adding saves") << true;
        QTest::newRow("removing asks") << false;
    }

    void rememberedSaveAnswerOnlyForAdding()
    {
        QFETCH(bool, add);
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_SD_REPORTADDSAVEBEFORE, KNMessageBox::MB_YES_DONT_ASK);
        const QString path = writeProject(*env, add ? QStringList{} : QStringList{"state_report"});
        QVERIFY(open(path));
        document()->markModified();
        const QByteArray before = VelmoraTestEnvironment::readFile(path);
        // Were the box shown after all, No would leave the file as it was and the comparison of
        // its bytes would fail.
        answers.boxAnswer = KNMessageBox::MB_NO;
        if (add) {
            KNReportLoader().loadReport(installedInformation("state_report"), true);
            QCOMPARE(answers.boxTitles, QStringList{});
            QVERIFY(VelmoraTestEnvironment::readFile(path) != before);
            QVERIFY(controller());
        } else {
            answers.boxAnswer = KNMessageBox::MB_YES;
            KNReportLoader().loadReport(installedInformation("state_report"), false);
            // Calling loadReport() directly passes by the removal question that removeReport()
            // asks, so the save question is the single box here, in spite of the remembered Yes.
            QCOMPARE(answers.boxTexts, QStringList{"Content has changed. Save before continue ?"});
        }
    }

    // The user wanted the work on disk first: without it nothing is swapped.
    void failedSaveStopsSwap()
    {
        QVERIFY(open(writeProject(*env)));
        // The folder is not created by this test, so that writing the project there fails. Yes
        // answers both the removal question and the offer to save.
        document()->setFileName(env->path("missing/project.knv"));
        document()->markModified();
        answers.boxAnswer = KNMessageBox::MB_YES;
        KNReportLoader().removeReport();
        QVERIFY(!QFile::exists(temporary()));
        QVERIFY(controller());
    }

    // A board item whose tile came with the removed report is skipped, which the log shows.
    void rebuildLogShownOnlyWithWarnings_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<bool>("shown");
        QTest::newRow("information only") << "field" << false;
        QTest::newRow("a skipped line") << "report_tile" << true;
    }

    void rebuildLogShownOnlyWithWarnings()
    {
        QFETCH(QString, tile);
        QFETCH(bool, shown);
        // A report package that brings a tile of its own: once it is removed, the rebuilt board
        // can no longer place report_tile, while field does not depend on it.
        const QString folder = env->path("data/packages/tile_report/");
        VelmoraTestEnvironment::writeFile(folder + "description.ini", "[Package]\nguid=tile_report\nparent_guid=xo_main\n"
                                                                      "package_type=report_generator\n");
        VelmoraTestEnvironment::writeFile(folder + "content_1.ini",
                                          "[global_tile]\nbitmap_guid=\"{INTERNAL}:/Korvane/borders\"\ntile_size=1,1\n\n"
                                          "[Tile]\nguid=report_tile\nname=Report tile\ncategory=land\nlevel=1\ncount=inf\n");
        // The packages are read again so that the one just written is known before a project
        // naming it is opened.
        QVERIFY(KNPackageManager::instance()->InitPackages());
        const QByteArray board = "[Board]\nln1=place, " + tile.toUtf8() + ", , 1, 1, 0, 1\n";
        QVERIFY(open(writeProject(*env, {"tile_report"}, board)));
        // The item must be on the board before the swap, or a missing warning would prove nothing.
        QCOMPARE(KNRessourceManager::instance()->board()->itemsWithTile(tile).size(), 1);
        KNReportLoader().removeReport();
        QVERIFY(!controller());
        QCOMPARE(logShown(), shown);
        QCOMPARE(KNLogManager::instance()->fileName(), RebuildFixture::mainLog(*env));
    }
};

QTEST_MAIN(ReportLoaderTest)
#include "tst_reportloader.moc"
