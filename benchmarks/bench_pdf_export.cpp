// Times exporting a generated report of ten pages (one page per report page, A4 at 150 dpi)
// to PDF beside the floor of writing ten page pictures of the same size with QPrinter alone.

#include "kndialogrunner.h"
#include "knpackagemanager.h"
#include "knreport.h"
#include "knreportinstance.h"
#include "knreportpdfexporter.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "kntilepackage.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"

#include "benchsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Sets how many sections are generated, how many report pages main expects before timing, and how
// many pictures it collects for the floor.
const int kPages = 10;
// Used both as the report's page_dpi and as the floor printer's resolution, so the two sides work
// at the same pixel size: 210 mm / 25.4 * 150 is about 1240 pixels wide, 297 mm about 1754 high.
const int kDpi = 150;
const int kRuns = 3;

// Writes a game package and a report package that names it as parent. The writes are chained with
// &&, so the first failure skips the rest and returns false. It has to run before InitPackages,
// and the guids must match those in main's project file.
bool installPackages(const QString& appDir)
{
    const QString game = appDir + "/data/packages/bench_game";
    const QString sheets = appDir + "/data/packages/bench_sheets";
    QByteArray content = QStringLiteral("[Report_Global]\ninstantiation_type=Stick_To_Pages\n\n"
                                        "[Report_Layout]\nguid=a4\nname=A4\npage_size=210,297\npage_dpi=%1\n\n")
                             .arg(kDpi)
                             .toUtf8();
    // Breaks go between pages only: ten page sections get nine breaks, and page 0 has none before
    // it.
    for (int page = 0; page < kPages; ++page) {
        if (page > 0)
            content += QStringLiteral("[Section]\nguid=break_%1\nsection_type=page_break\n\n").arg(page).toUtf8();
        // The first arg fills every %1 with the page number, the second fills %2. The red channel
        // runs from 0 on page 0 to 180 on page 9, within 0 to 255, so each page gets a different
        // background.
        content += QStringLiteral("[Section]\nguid=page_%1\nideal_height=200\n\n"
                                  "[Bloc]\nguid=title_%1\ntype=text\ncontent=Page %1 of the bench report\n"
                                  "background_color=%2,120,200\nideal_width=600\nminimum_height=120\n\n")
                       .arg(page)
                       .arg(page * 20)
                       .toUtf8();
    }
    return writeFile(game + "/description.ini", "[Package]\nguid=bench_game\ngame_name=Bench Game\n")
           && writeFile(game + "/content_1.ini", "[Config]\ngrid_type=Square\ngrid_element_size=32,32\n")
           && writeFile(sheets + "/description.ini", "[Package]\nguid=bench_sheets\nparent_guid=bench_game\n"
                                                     "game_name=Bench Sheets\npackage_type=report_generator\n")
           && writeFile(sheets + "/content_1.ini", content);
}

// Ten pictures of one page size drawn into a PDF by QPrinter alone.
bool printPictures(const QString& path, const QList<QPixmap>& pictures)
{
    QPrinter printer(QPrinter::ScreenResolution);
    // The output format, resolution, page size and margins must be set before the painter begins,
    // since QPrinter refuses such changes while it is active.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(kDpi);
    printer.setPageSize(QPageSize(QSizeF(210, 297), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    // With no margins, pageRect covers the whole sheet, so each picture fills its page.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setOutputFileName(path);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = 0; i < pictures.size(); ++i) {
        // begin() has already opened the first page; calling newPage() for picture 0 too would
        // leave a blank page in front.
        if (i > 0)
            printer.newPage();
        painter.drawPixmap(printer.pageRect(QPrinter::DevicePixel).toRect(), pictures.at(i));
    }
    // Ending the painter finishes the PDF, so this work counts in the floor and a failure here is
    // reported.
    return painter.end();
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this has to be set
    // earlier.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    useScratchAppDir(appDir);
    QApplication application(argc, argv);
    KNDialogRunner::setRunner([](QDialog*) { return 0; });

    const QString project = appDir.filePath(QStringLiteral("bench.knv"));
    // The order matters: packages are on disk before they are scanned, and the project is written
    // before it is opened. Any failed step skips the later ones.
    if (!installPackages(appDir.path()) || !KNPackageManager::instance()->InitPackages()
        || !writeFile(project, "[Global]\nguid=BENCHPDF\nsave_file_version=6\nname=Bench\n\n[Board_configuration]\n"
                               "board_size=4, 4\n\n[Packages]\npackage_guid=bench_game\nadd_package_guid_1=bench_sheets\n")
        || !KNRessourceManager::instance()->saveState()->openOrClear(project, 0, false)) {
        std::fprintf(stderr, "cannot prepare the project in %s\n", qPrintable(appDir.path()));
        return 1;
    }
    KNTilePackageReportEditor* report = KNRessourceManager::instance()->tilePackage()->reportEditor();
    // A different page count would make the comparison with the ten-picture floor meaningless, so
    // nothing is timed then.
    if (!report || report->instances(true).size() != kPages) {
        std::fprintf(stderr, "the report has %lld pages, not %d\n", report ? qint64(report->instances(true).size()) : 0LL,
                     kPages);
        return 1;
    }

    const QString exported = appDir.filePath(QStringLiteral("report.pdf"));
    const double exportTime = bestOf(kRuns, [&] { return KNReportPDFExporter().exportToPdf(exported); });
    QList<QPixmap> pictures;
    for (int page = 0; page < kPages; ++page) {
        // Pictures are gathered outside the timed lambda, which leaves QPrinter's own work as the
        // floor. A null pointer becomes a null pixmap, keeping the list at ten entries.
        const QPixmap* picture = report->report()->pagePixmap(page);
        pictures << (picture ? *picture : QPixmap());
    }
    const double floor = bestOf(kRuns, [&] { return printPictures(appDir.filePath(QStringLiteral("floor.pdf")), pictures); });
    // A negative time marks a failed measurement, and stopping here keeps it out of the ratio.
    if (exportTime < 0 || floor < 0) {
        std::fprintf(stderr, "the export failed\n");
        return 1;
    }
    // A path given on the command line keeps the exported file, to compare two builds' pages.
    if (argc > 1 && !QFile::copy(exported, QString::fromLocal8Bit(argv[1])))
        std::fprintf(stderr, "cannot keep the exported file as %s\n", argv[1]);
    std::printf("PDF export, %d pages of A4 at %d dpi, best of %d runs (ms, 1 thread)\n", kPages, kDpi, kRuns);
    std::printf("  whole export                %9.1f  (%lld bytes)\n", exportTime, QFileInfo(exported).size());
    std::printf("  floor: QPrinter, 10 pictures %8.1f\n", floor);
    std::printf("  ratio to the floor          %9.1f\n", exportTime / floor);
    return 0;
}
