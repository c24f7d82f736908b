// Times texts whose markup holds numbers past a page (the short texts of tests/support/
// hugenumbers.h) on the program's paths: laid out and painted as a report bloc in searched
// columns, drawn as a text item of the board, and laid out as a slanted text. Each beside the
// floor of the same text with its numbers written small; the goal is 300 ms at most. Then texts
// as authors write them laid out and painted as report blocs (to compare with a build without
// the bounds), and what the bounds cost there: each read with its bounds beside Qt's reading
// alone. Prints the machine's load before and after. "--shape NAME" times that shape alone (a
// build without the bounds never ends on most: run it under a time limit), "--ordinary" the
// texts as authors write them alone.

#include "benchsupport.h"
#include "hugenumbers.h"
#include "kndocumenttext.h"
#include "knressourcemanager.h"
#include "knsloppedtext.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "ordinarytexts.h"
#include "paintedblock.h"
#if __has_include("kntextbounds.h")
#include "kntextbounds.h"
#define BENCH_HAS_BOUNDS 1
#endif

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <memory>

namespace {

const int kRuns = 5;
const double kGoalMs = 300;

// The slanted text warns at each of its fonts of no size, with small numbers as with large.
void quietQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The same text with every number of five digits or more written as 4.
QString withSmallNumbers(const QString& html)
{
    static const QRegularExpression large(QStringLiteral("\\d{5,}"));
    return QString(html).replace(large, QStringLiteral("4"));
}

bool blocShown(const QString& html)
{
    QSize column;
    const QPixmap page = paintedBlockPixmap(html, 450, 2, -1, &column);
    return !page.isNull() && column.height() > 0;
}

bool itemShown(const QString& html)
{
    KNTextItem item;
    item.setText(html);
    const std::unique_ptr<QPixmap> picture(KNRessourceManager::instance()->textItemDatabase()->renderTextItem(&item));
    return picture && !picture->isNull();
}

bool slantedShown(const QString& html)
{
    QImage canvas(400, 400, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    KNCorneredText text;
    text.setSize(canvas.size());
    text.setSlope(1, 40);
    text.setText(html);
    text.render(&painter);
    return true;
}

void timeShape(const HugeNumber& shape)
{
    const QString small = withSmallNumbers(shape.html);
    const struct
    {
        const char* path;
        bool (*job)(const QString&);
    } paths[] = {{"report bloc", blocShown}, {"text item", itemShown}, {"slanted text", slantedShown}};
    for (const auto& path : paths) {
        const double ms = bestOf(kRuns, [&] { return path.job(shape.html); });
        const double floor = bestOf(kRuns, [&] { return path.job(small); });
        std::printf("%-24s %-14s %9.2f ms  floor (numbers small) %8.2f ms  %s\n", qPrintable(shape.name), path.path, ms,
                    floor, ms <= kGoalMs ? "within 300 ms" : "PAST 300 ms");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir appDir;
    useScratchAppDir(appDir);
    qInstallMessageHandler(quietQtWarnings);
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype only = arguments.indexOf(QStringLiteral("--shape"));
    const QString shapeName = only >= 0 ? arguments.value(only + 1) : QString();
    const bool ordinaryOnly = arguments.contains(QStringLiteral("--ordinary"));
    std::printf("load before %.2f\n", machineLoad());

    for (const HugeNumber& shape : hugeNumbers()) {
        if (!ordinaryOnly && (shapeName.isEmpty() || shape.name == shapeName))
            timeShape(shape);
    }

    if (shapeName.isEmpty()) {
        QStringList texts;
        for (quint32 seed = 1; seed <= 200; ++seed)
            texts << ordinaryText(seed);
        // Each bloc laid out and painted, its pictures checked.
        const double blocs = bestOf(kRuns, [&] {
            bool shown = true;
            for (const QString& html : texts)
                shown = blocShown(html) && shown;
            return shown;
        });
        std::printf("200 ordinary texts laid out and painted as blocs: %.2f ms\n", blocs);
#ifdef BENCH_HAS_BOUNDS
        const double bounded = bestOf(kRuns, [&] {
            for (const QString& html : texts) {
                QTextDocument document;
                KNTextBounds::read(&document, html, QStringLiteral("Ordinary"));
            }
            return true;
        });
        const double read = bestOf(kRuns, [&] {
            for (const QString& html : texts) {
                QTextDocument document;
                document.setHtml(html);
            }
            return true;
        });
        std::printf("the same read with their bounds %.2f ms, Qt's reading alone %.2f ms (the bounds %.2f ms)\n", bounded,
                    read, bounded - read);
#endif
    }
    std::printf("load after %.2f\n", machineLoad());
    return 0;
}
