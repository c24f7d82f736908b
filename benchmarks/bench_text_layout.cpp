// Times the layout of a long text in a narrow report column (its height searched, drop caps
// looked for, as a report bloc lays out its text) beside the floor of one layout of the same
// text at the column's width.

#include "benchsupport.h"
#include "kndocumenttext.h"
#include "knqtextdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QThread>

#include <cstdio>

namespace {

const int kRuns = 5;

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    useScratchAppDir(appDir);
    QGuiApplication app(argc, argv);

    const QString html = QStringLiteral("a ").repeated(2000);
    bool fine = true;
    // A column the text fits in, and one so narrow that it fills the tallest column allowed.
    for (int width : {60, 20}) {
        int height = 0;
        const double layoutMs = bestOf(kRuns, [&] {
            KNDocumentText text;
            text.setHtml(html);
            text.setColumns(1);
            text.setWidth(width);
            text.layout();
            height = text.columnSize().height();
            return height > 0;
        });
        const double floorMs = bestOf(kRuns, [&] {
            KNQTextDocument document;
            document.setHtml(html);
            document.setPageSize(QSizeF(width, -1));
            return document.documentLayout()->documentSize().height() > 0;
        });
        fine = fine && layoutMs >= 0 && floorMs > 0;
        std::printf("%d characters in a column of %d pixels: layout %.2f ms (column height %d); floor (one layout): "
                    "%.2f ms; ratio %.1f (best of %d, 1 thread of %d)\n",
                    int(html.size()), width, layoutMs, height, floorMs, floorMs > 0 ? layoutMs / floorMs : 0.0, kRuns,
                    QThread::idealThreadCount());
    }
    return fine ? 0 : 1;
}
