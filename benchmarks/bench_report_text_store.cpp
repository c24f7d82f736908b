// Times storing an edited report text (documentToHtml, as the text editor's Ok does) and the
// report's reading of what was stored (the report font, then the text, read as HTML), for a
// pasted listing whose fragments alternate colour and size, at 1x and 4x the fragments, beside
// a floor: reading the same characters written plainly. Checks that every letter reads back
// as the document showed it.

#include "knfontandcolor.h"
#include "knqtextdocument.h"
#include "knreportrichtext.h"
#include "shownruns.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>

namespace {

const int kRuns = 3;
const QString kReportFont = QStringLiteral("<font style=\"font-size:14px;color:rgb(10,20,30);\">");

// A listing of fragments that alternate a colour and a size, a line every eight fragments,
// over the report font as the text editor shows it.
void fillListing(QTextDocument& document, int fragments)
{
    QTextCursor cursor(&document);
    QTextCharFormat coloured = openingCharFormat(kReportFont);
    QTextCharFormat sized = coloured;
    coloured.setForeground(QColor(200, 0, 0));
    sized.setProperty(QTextFormat::FontPixelSize, 20);
    for (int i = 0; i < fragments; ++i) {
        cursor.insertText(QStringLiteral("item%1 ").arg(i), i % 2 ? sized : coloured);
        if (i % 8 == 7)
            cursor.insertText(QString(QChar::LineSeparator), i % 2 ? sized : coloured);
    }
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QStringLiteral("unknown");
}

struct Times
{
    qint64 store = -1;
    qint64 read = -1;
    qint64 floor = -1;
};

bool timeListing(int fragments, Times& best)
{
    KNQTextDocument shown;
    fillListing(shown, fragments);
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QString stored = documentToHtml(&shown, DTH_ICON_ATTRIBUTES, QSize(-1, -1), QString(), kReportFont);
        const qint64 store = timer.nsecsElapsed();
        timer.restart();
        KNQTextDocument report;
        report.setHtml(kReportFont + stored);
        const qint64 read = timer.nsecsElapsed();
        const QString plain = shown.toPlainText().toHtmlEscaped().replace(QChar::LineSeparator, QLatin1String("<br>"));
        timer.restart();
        KNQTextDocument floor;
        floor.setHtml(kReportFont + plain);
        const qint64 floorTime = timer.nsecsElapsed();
        if (run == 0 && shownRuns(&report, Qt::black) != shownRuns(&shown, Qt::black)) {
            std::printf("  %d fragments: the stored text does not read back as shown\n", fragments);
            return false;
        }
        best.store = best.store < 0 ? store : std::min(best.store, store);
        best.read = best.read < 0 ? read : std::min(best.read, read);
        best.floor = best.floor < 0 ? floorTime : std::min(best.floor, floorTime);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::printf("report text store and read back (best of %d, 1 thread), load %s\n", kRuns,
                qPrintable(loadAverage()));
    for (int fragments : {5000, 20000}) {
        Times best;
        if (!timeListing(fragments, best))
            return 1;
        std::printf("  %5d fragments: stored %8.1f ms, read by the report %8.1f ms, together %8.1f ms;"
                    " plain floor %7.1f ms\n",
                    fragments, double(best.store) / 1e6, double(best.read) / 1e6,
                    double(best.store + best.read) / 1e6, double(best.floor) / 1e6);
    }
    std::printf("load after: %s\n", qPrintable(loadAverage()));
    return 0;
}
