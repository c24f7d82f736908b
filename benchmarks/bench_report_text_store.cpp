// Times storing an edited report text (documentToHtml, as the text editor's Ok does) and the
// report's reading of what was stored (the report font, then the text, read as HTML), for a
// pasted listing whose fragments alternate colour and size, and for a red listing whose words
// alternate bold (the red stays open), at 1x and 4x the fragments, beside a floor: reading the
// same characters written plainly. Checks that every letter reads back as the document showed
// it.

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

// A listing of fragments over the report font as the text editor shows it, a line every
// eight fragments: they alternate a colour and a size, or all red they alternate bold.
void fillListing(QTextDocument& document, int fragments, bool keptColour)
{
    QTextCursor cursor(&document);
    QTextCharFormat first = openingCharFormat(kReportFont);
    QTextCharFormat second = first;
    first.setForeground(QColor(200, 0, 0));
    if (keptColour) {
        second = first;
        second.setFontWeight(QFont::Bold);
    } else {
        second.setProperty(QTextFormat::FontPixelSize, 20);
    }
    for (int i = 0; i < fragments; ++i) {
        cursor.insertText(QStringLiteral("item%1 ").arg(i), i % 2 ? second : first);
        if (i % 8 == 7)
            cursor.insertText(QString(QChar::LineSeparator), i % 2 ? second : first);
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
    qsizetype storedSize = 0;
};

bool timeListing(int fragments, bool keptColour, Times& best)
{
    KNQTextDocument shown;
    fillListing(shown, fragments, keptColour);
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
        best.storedSize = stored.size();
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
    for (bool keptColour : {false, true}) {
        std::printf(keptColour ? "red, alternating bold\n" : "alternating colour and size\n");
        for (int fragments : {5000, 20000}) {
            Times best;
            if (!timeListing(fragments, keptColour, best))
                return 1;
            std::printf("  %5d fragments: stored %8.1f ms, read by the report %8.1f ms, together %8.1f ms;"
                        " plain floor %7.1f ms; %lld characters stored\n",
                        fragments, double(best.store) / 1e6, double(best.read) / 1e6,
                        double(best.store + best.read) / 1e6, double(best.floor) / 1e6,
                        static_cast<long long>(best.storedSize));
        }
    }
    std::printf("load after: %s\n", qPrintable(loadAverage()));
    return 0;
}
