#include "knreportinstance.h"
#include "knreportsectionbloc.h"
#include "kntemplatemodel.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntileitemlistsettings.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagesettings.h"
#include "reportproject.h"

#include <QDir>
#include <QtTest>

using namespace BoardFixture;

namespace {

KNTilePackageReportEditor* controller()
{
    return currentPackage()->reportEditor();
}

KNTilePackageTile* reportedTile(const QString& guid, const QColor& colour)
{
    KNTilePackageTile* tile = addTile({guid}, colour);
    tile->itemListSettings()->setReportable(true);
    tile->itemListSettings()->setMiniatureBoardItem(true);
    return tile;
}

} // namespace

// The report fixture package read into the current project, its pages built and written out
// as pictures: VELMORA_REPORT_PAGES names a folder to copy them to for a look.
class TestReportFixturePages : public QObject
{
    Q_OBJECT

    std::optional<ReportProject> project;

    bool readFixture()
    {
        const QString converted = project->path("report_generator.ini");
        if (!currentPackage()->convertDirectory(VelmoraTestEnvironment::fixturePath("packages/report_generator"), converted))
            return false;
        KNTilePackageSettings settings(currentPackage(), converted);
        return currentPackage()->loadEditorSection(&settings);
    }

    QStringList writePages(const QString& prefix)
    {
        QStringList written;
        const QString target = qEnvironmentVariable("VELMORA_REPORT_PAGES");
        for (int page = 0; page < controller()->report()->pageCount(); ++page) {
            const QString name = QStringLiteral("%1_page%2.png").arg(prefix).arg(page);
            const QString path = project->path(name);
            if (!controller()->report()->pagePixmap(page)->save(path, "PNG"))
                return {};
            if (!target.isEmpty()) {
                QFile::remove(QDir(target).filePath(name));
                QFile::copy(path, QDir(target).filePath(name));
            }
            written << path;
        }
        return written;
    }

private Q_SLOTS:
    void init()
    {
        project.emplace(QSize(8, 6));
        QVERIFY(project->boardReady);
    }

    void cleanup() { project.reset(); }

    void pagesOfBothModels()
    {
        QVERIFY(readFixture());
        KNTilePackageTile* wall = reportedTile("wall", QColor(120, 90, 60));
        KNTilePackageTile* door = reportedTile("door", QColor(60, 120, 200));
        KNTilePackageTile* needed = addTile({"{VLM}editor_internal_tiles_needed"}, QColor(230, 200, 40));
        for (int col = 0; col < 4; ++col)
            QVERIFY(placeInCell(wall, col, 0));
        QVERIFY(placeInCell(door, 2, 2));
        QVERIFY(placeInCell(needed, 5, 3));
        controller()->contentEditor("stamp")->setVisible(true);
        // As once the project's packages are ready.
        QVERIFY(controller()->initializeInstances());

        for (const char* guid : {"M1", "M2"}) {
            KNReportInstance* instance = controller()->createInstance(controller()->templateModel(guid));
            controller()->buildReportPages(true, false, instance);
            const QStringList pages = writePages(QLatin1String(guid));
            QVERIFY2(!pages.isEmpty(), guid);
            QCOMPARE(controller()->report()->pagePixmap(0)->size(), QSize(826, 1169));
        }
        // The summary shows the board, with the list of needed tiles on it.
        QVERIFY(controller()->tileListBloc()->level() == 9999);
        QVERIFY(controller()->tileListBloc()->imageVariant().toString().contains("door"));
    }

    // The fixture's "DRAFT" stamp is a floating bloc without a page of its own: with
    // watermarks it shows on the first page (the only one a one-page summary has), without
    // them nowhere.
    void theStampShowsWithWatermarksOnly()
    {
        QVERIFY(readFixture());
        QVERIFY(controller()->initializeInstances());
        KNReportInstance* summary = controller()->createInstance(controller()->templateModel("M2"));
        // Dark pixels where the stamp stands, at (40, 40) and 300 wide.
        const auto ink = [this]() {
            const QImage page = controller()->report()->pagePixmap(0)->toImage();
            int dark = 0;
            for (int y = 40; y < 80; ++y) {
                for (int x = 40; x < 340; ++x)
                    dark += qGray(page.pixel(x, y)) < 100 ? 1 : 0;
            }
            return dark;
        };
        controller()->buildReportPages(false, false, summary);
        const int plain = ink();
        controller()->buildReportPages(true, false, summary);
        QVERIFY2(ink() > plain + 20, qPrintable(QStringLiteral("%1 against %2").arg(ink()).arg(plain)));
        writePages(QStringLiteral("stamped"));
    }
};

QTEST_MAIN(TestReportFixturePages)
#include "tst_reportfixturepages.moc"
