/*
 * Runs the PDF export of a report on a small project and looks at the written file from outside,
 * with the command-line tools pdfinfo and pdftoppm. A test writes the layout composed by sheets()
 * into a package folder, opens the project on it and exports to a path inside the test
 * environment. Counts, page size and creator come from pdfInfo(), while pdfPage() rasters a page
 * so that its colours can be compared with the pixmap the report holds. The environment and the
 * recorded message boxes are members renewed by init(), so openSheets() has to come first in a
 * test body and makeThreePages() after it.
 */
#include "reportprojectfixture.h"

#include "knfilechooser.h"
#include "knglobalactions.h"
#include "knreport.h"
#include "knreportinstance.h"
#include "knreportpdfexporter.h"
#include "kntilepackagereport.h"

#include <QImage>
#include <QProcess>
#include <QtTest>

#include <optional>

using namespace ReportProject;

namespace {

// Three report pages, each a coloured bloc, the second controlled by a watermark editor.
QByteArray sheets(const QString& instantiation, const QString& pageSize, int dpi)
{
    // The two page breaks give three pages. Blue marks the first, whose bloc prints the hero
    // editor, and red the second, whose bloc hangs on the stamp editor; the third section holds no
    // bloc. The tests search for these two colours, so a change here has to be followed there.
    return QStringLiteral("[Report_Global]\ninstantiation_type=%1\n\n"
                          "[Report_Layout]\nguid=page\nname=Page\npage_size=%2\npage_dpi=%3\n\n"
                          "[report_page]\nguid=p1\npage=1\n\n[report_page]\nguid=p2\npage=2\n\n[report_page]\nguid=p3\npage=3\n\n"
                          "[editor]\nguid=stamp\ntype=Text_Editor\nname=Stamp\neditor_internal_type=editor_type_watermark\n\n"
                          "[editor]\nguid=hero\ntype=Text_Editor\nname=Hero\nis_editable=true\ncontent=Nobody\n\n"
                          "[Section]\nguid=one\nideal_height=40\n\n"
                          "[Bloc]\nguid=name\ntype=text\ncontent=%hero\nbackground_color=0,0,255\nideal_width=200\nminimum_height=40\n\n"
                          "[Section]\nguid=break1\nsection_type=page_break\n\n"
                          "[Section]\nguid=two\nideal_height=40\n\n"
                          "[Bloc]\nguid=watermark\ntype=text\ncontent=Draft\nbackground_color=255,0,0\ndisplay_control=stamp\n"
                          "ideal_width=200\nminimum_height=40\n\n"
                          "[Section]\nguid=break2\nsection_type=page_break\n\n"
                          "[Section]\nguid=three\nideal_height=40\n")
        .arg(instantiation, pageSize)
        .arg(dpi)
        .toUtf8();
}

// Returns what follows the field's name and colon, trimmed: a line "Pages:   3" gives "3". The
// colon belongs to the match, so "Page" does not catch "Pages". A tool that cannot start or takes
// over 30 seconds gives an empty string, as does a field that is not listed.
QString pdfInfo(const QString& path, const QString& field)
{
    QProcess info;
    info.start("pdfinfo", {path});
    if (!info.waitForFinished(30000))
        return QString();
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(field + ":"))
            return line.mid(field.size() + 1).trimmed();
    }
    return QString();
}

// The PDF page drawn at the layout's resolution.
QImage pdfPage(const QString& path, int page, int dpi, const QString& scratch)
{
    // First and last page are the same, and with -singlefile the tool writes to the scratch name
    // plus .png without a page number. A failed run gives a null image.
    QProcess raster;
    raster.start("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                              "-singlefile", path, scratch});
    if (!raster.waitForFinished(30000))
        return QImage();
    return QImage(scratch + ".png").convertToFormat(QImage::Format_RGB32);
}

// Share of pixels that differ clearly between two pictures of one size.
double differing(const QImage& left, const QImage& right)
{
    // Pictures of unlike size count as wholly different. Two null pictures give 0.0 / 0, which is
    // not a number and passes no "less than" check, so a raster that could not be made still fails
    // the test. The limit of 60 is on the sum of the three channels: white against 240,240,240
    // makes 45 and is let through, against 230,230,230 it makes 75 and counts.
    if (left.size() != right.size())
        return 1.0;
    int count = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QColor a = left.pixelColor(x, y);
            const QColor b = right.pixelColor(x, y);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 60)
                ++count;
        }
    }
    return double(count) / (left.width() * left.height());
}

// The channels may be off by less than 40 in sum, which leaves room for colours shifted by drawing
// and rastering. One pixel is enough; a null image has none.
bool hasColour(const QImage& image, const QColor& wanted)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - wanted.red()) + qAbs(c.green() - wanted.green()) + qAbs(c.blue() - wanted.blue()) < 40)
                return true;
        }
    }
    return false;
}

} // namespace

class ReportPdfTest : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Handed to the fixture in init(); the export command test reads the titles and texts of the
    // shown message boxes from it.
    RebuildFixture::Answers answers;

    // The project on sheets of the given kind, with one page per report page.
    void openSheets(const QString& instantiation, const QString& pageSize = "210,297", int dpi = 20)
    {
        // The order matters: the layout file is written, then the packages are set up again, then
        // the project is opened, so that the opened report has this layout.
        const QString folder = env->path("data/packages/state_report/");
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "content_1.ini", sheets(instantiation, pageSize, dpi)));
        QVERIFY(KNPackageManager::instance()->InitPackages());
        QVERIFY(open(writeProject(*env)));
        QVERIFY(controller());
    }

    // Three pages standing for the three report pages; the first is the opened project's.
    void makeThreePages()
    {
        // Fills the list up to three instead of adding a fixed number, then ties the instances to
        // the report pages by position: index 0 gets p1, index 1 the watermarked p2.
        KNTilePackageReportEditor* report = controller();
        const QStringList guids{"p1", "p2", "p3"};
        while (report->instances().size() < guids.size())
            report->createInstance(nullptr);
        for (int i = 0; i < guids.size(); ++i)
            report->instances().at(i)->setPageGuid(guids.at(i));
    }

    QString target() const { return env->path("report.pdf"); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(startTest(env, answers));
    }

    void cleanup()
    {
        // Unset here and not in the test that sets it, because cleanup() also runs after a failed
        // check; otherwise the switch would reach the tests that follow.
        qunsetenv("VELMORA_DEVELOPER_DIR");
        RebuildFixture::tearDown(env);
    }

    void exportsOnePdfPagePerVisiblePage_data()
    {
        QTest::addColumn<int>("hidden");
        QTest::addColumn<QString>("pages");
        QTest::newRow("three visible") << 0 << "3";
        QTest::newRow("one hidden") << 1 << "2";
    }

    void exportsOnePdfPagePerVisiblePage()
    {
        QFETCH(int, hidden);
        QFETCH(QString, pages);
        openSheets("Stick_To_Pages");
        makeThreePages();
        // Index 1 is the middle page, so the first PDF page is still the first report page and the
        // comparison below holds for both rows.
        if (hidden)
            controller()->instances().at(1)->setVisible(false);
        // Opening the project may have built pages already, so the difference counts, not the
        // total.
        const int builds = controller()->pageBuilds();
        QVERIFY(KNReportPDFExporter().exportToPdf(target()));
        QCOMPARE(pdfInfo(target(), "Pages"), pages);
        // Every page comes from one build of the report.
        QCOMPARE(controller()->pageBuilds() - builds, 1);
        QCOMPARE(pdfInfo(target(), "Creator"), QStringLiteral("Velmora"));
        // The first PDF page is the first report page as the page builder drew it.
        const QImage page = pdfPage(target(), 1, 20, env->path("page1"));
        // A width of 210 mm at 20 dpi comes to about 165.4 pixels, which is why raster and pixmap
        // can round to different sizes.
        QImage drawn = controller()->report()->pagePixmap(0)->toImage().convertToFormat(QImage::Format_RGB32);
        // Two blank pictures would match each other, so the blue bloc has to be there before the
        // comparison means something.
        QVERIFY(hasColour(drawn, QColor(0, 0, 255)));
        // The raster of the PDF may round the page a pixel larger.
        drawn = drawn.scaled(page.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY2(differing(page, drawn) < 0.02, qPrintable(QString::number(differing(page, drawn))));
    }

    // In a copy mode every page is built once, from its own values; the page that was
    // current before shows again afterwards.
    void copyModeBuildsEachPageAndComesBack()
    {
        openSheets("Copy_Original");
        KNTilePackageReportEditor* report = controller();
        hero()->setValue(QStringLiteral("Alice"));
        report->storeInstanceValues();
        KNReportInstance* second = report->createInstance(nullptr);
        report->setCurrentInstance(second);
        report->applyCurrentInstance();
        // Bob is put into the editor without a call of storeInstanceValues(). The export has to
        // build the first page with Alice in between, and the checks at the end show that neither
        // value was lost.
        hero()->setValue(QStringLiteral("Bob"));
        const int builds = report->pageBuilds();
        QVERIFY(KNReportPDFExporter().exportToPdf(target()));
        QCOMPARE(pdfInfo(target(), "Pages"), QStringLiteral("2"));
        QCOMPARE(report->pageBuilds() - builds, 2);
        QCOMPARE(report->currentInstance(), second);
        QCOMPARE(hero()->value().toString(), QStringLiteral("Bob"));
        QCOMPARE(heroOn(report->instances().first()), QStringLiteral("Alice"));
    }

    void a5LayoutGivesA5Pages()
    {
        openSheets("Stick_To_Pages", "148,210", 300);
        QVERIFY(KNReportPDFExporter().exportToPdf(target()));
        // At 72 points to the inch, 148 mm are 419.5 points and 210 mm are 595.3, here as whole
        // points.
        QCOMPARE(pdfInfo(target(), "Page size"), QStringLiteral("420 x 595 pts (A5)"));
        // Edge to edge: the page picture fills the PDF page, no margin around it.
        const QImage page = pdfPage(target(), 1, 30, env->path("a5"));
        // The layout has 300 dpi and the raster 30, so the pixmap is shrunk about tenfold before
        // the two are compared.
        QImage drawn = controller()->report()->pagePixmap(0)->toImage().convertToFormat(QImage::Format_RGB32);
        drawn = drawn.scaled(page.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY2(differing(page, drawn) < 0.03, qPrintable(QString::number(differing(page, drawn))));
    }

    void noWatermarkWithTheSwitch()
    {
        // The developer switch is a marker file in the developer folder.
        QTemporaryDir developer;
        VelmoraTestEnvironment::writeFile(
            developer.filePath(KNSettingsManager::stampFileName(KNSettingsManager::STAMP_DISABLEREPORTWATERMARK)), "");
        // Set before the project is opened, so that the report is built with the switch in force.
        qputenv("VELMORA_DEVELOPER_DIR", developer.path().toUtf8());
        openSheets("Stick_To_Pages");
        makeThreePages();
        QVERIFY(KNReportPDFExporter().exportToPdf(target()));
        bool red = false;
        for (int page = 1; page <= 3; ++page)
            red = red || hasColour(pdfPage(target(), page, 20, env->path("page")), QColor(255, 0, 0));
        QVERIFY(!red);
    }

    void missingFolderFailsWithoutFile()
    {
        openSheets("Stick_To_Pages");
        const QString path = env->path("missing/report.pdf");
        QVERIFY(!KNReportPDFExporter().exportToPdf(path));
        QVERIFY(!QFile::exists(path));
        // The listing also catches a partial or temporary file left under another name; a folder
        // that does not exist lists nothing.
        QVERIFY(QDir(env->path("missing")).entryList(QDir::Files).isEmpty());
    }

    // The export command on the Report tab asks for the file and tells how it went: a name
    // without the filter's suffix gets it, and a failure gives the system's reason.
    void exportCommandTellsTheOutcome_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("written") << "report.pdf" << "report.pdf" << QStringList{"Ok!"} << "";
        QTest::newRow("no suffix") << "report" << "report.pdf" << QStringList{"Ok!"} << "";
        // The ending decides, not the presence of a dot: ".v2" still gets ".pdf" added, while
        // ".PDF" in the next row is accepted as it is.
        QTest::newRow("dot in the name") << "report.v2" << "report.v2.pdf" << QStringList{"Ok!"} << "";
        QTest::newRow("capitals") << "report.PDF" << "report.PDF" << QStringList{"Ok!"} << "";
        QTest::newRow("missing folder") << "missing/report.pdf" << "missing/report.pdf" << QStringList{"Error"}
                                        << "No such file or directory";
        QTest::newRow("folder is a file") << "blocker/report.pdf" << "blocker/report.pdf" << QStringList{"Error"}
                                          << "Not a directory";
        QTest::newRow("cancelled") << "" << "" << QStringList{} << "";
    }

    void exportCommandTellsTheOutcome()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QStringList, boxes);
        QFETCH(QString, reason);
        openSheets("Stick_To_Pages");
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("blocker"), "a file, no folder"));
        QStringList captions;
        const QString path = chosen.isEmpty() ? QString() : env->path(chosen);
        // The chooser refers to local variables of this function, so the command has to run before
        // the function returns.
        KNFileChooser::setChooser([&](KNFileChooser::Kind, const QString& caption, const QString&, const QString& filter) {
            captions << caption + "|" + filter;
            return path;
        });
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_CURRENTEDITOR, 1);
        QVERIFY(KNGlobalActions::isAvailable(KNGlobalActions::GA_EXPORT));
        KNGlobalActions::execute(KNGlobalActions::GA_EXPORT);
        // Put back before the outcome is compared, as a failed comparison leaves the function at
        // once.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_CURRENTEDITOR, 0);
        // One question is expected in each row, also when it is cancelled.
        QCOMPARE(captions, QStringList{"Export report as...|PDF file (*.pdf)"});
        QCOMPARE(answers.boxTitles, boxes);
        const bool ok = boxes == QStringList{"Ok!"};
        if (!written.isEmpty())
            QCOMPARE(QFile::exists(env->path(written)), ok);
        // When the suffix was added, nothing may be left under the bare name: "report" gives
        // report.pdf alone.
        if (ok && written != chosen)
            QVERIFY(!QFile::exists(path));
        if (!reason.isEmpty())
            QVERIFY2(answers.boxTexts.value(0).endsWith("then try again.\n" + reason), qPrintable(answers.boxTexts.value(0)));
    }
};

QTEST_MAIN(ReportPdfTest)
#include "tst_reportpdf.moc"
