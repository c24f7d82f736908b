// Times the layout of a long text in a narrow report column (its height searched, drop caps
// looked for, as a report bloc lays out its text) beside the floor of one layout of the same
// text at the column's width.
// Then package texts that once froze the program, laid out and painted as a report bloc does
// in fixed columns, beside the floor of one unpaged layout of the same text at the column's
// width: many drop caps among short paragraphs, drop caps among tables, nested tables in
// columns lower than a line, and the same with one line lower than the columns. The goal is
// at most 10 times the floor. Then each seed of the rich text fuzz target run as the fuzz
// target runs it; the goal is under a second each. Then tables nested far deeper than a text
// may nest, beside the same text cut to that depth, and texts whose tables cost too much,
// beside the same job on their words. Then slanted and cornered texts beside the floor of one
// layout of all their tokens in one measuring document. At the end, texts with drop caps beside
// the same texts without them, sheets of tables nested in cells beside one Qt paged layout of
// each, and a hostile text of drop caps in tables left open beside one layout of a plain text of
// its size. Then texts of 1,000 to 4,000 distinct package pictures
// laid out and painted with the package's provider, beside the same texts with their pictures
// given to the document beforehand, so that it looks none up. "--drop-caps" times the drop
// caps only, "--pictures" the pictures only.

#include "benchsupport.h"
#include "fuzzsupport.h"
#include "heavytexts.h"
#include "kndocumenttext.h"
#include "knqtextdocument.h"
#include "knsloppedtext.h"
#include "kntilepackage.h"
#include "kntilepackageressourceprovider.h"
#include "kntabledepthguard.h"
#include "paintedblock.h"
#include "richtextinput.h"
#include "sheetshapes.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>
#include <functional>

namespace {

const int kRuns = 5;
const double kGoal = 10;
const double kSeedGoalMs = 1000;

// The best time of a few runs of a block reading, laying out and painting the text on a pixmap,
// as the report paints its pages.
double blockMs(const QString& html, int columns, int width, int fixedHeight, int runs)
{
    return bestOf(runs, [&] {
        QSize column;
        paintedBlockPixmap(html, width, columns, fixedHeight, &column);
        return column.height() > 0;
    });
}

// The words of the text, a line each, without tables.
QString wordsOf(const QString& html)
{
    KNQTextDocument read;
    read.setHtml(html);
    return read.toPlainText().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// Texts whose tables cost too much to lay out as tables (too deep, or much text a few levels
// down) and long tables in fixed columns, laid out and painted as a block does, beside the
// same job on a plain text of the same words. The goal is at most 10 times that floor.
bool timeCostlyTables()
{
    struct Shape
    {
        const char* name;
        QString html;
        int columns;
        int width;
        int fixedHeight;
    };
    const Shape shapes[] = {
        {"a table holding tables 20 deep, 4 fixed columns of 131 x 70", wordsInNestedTables(20, 15000), 4, 600, 70},
        {"tables 11 deep, 2 columns of 137, searched height", wordsInNestedTables(11, 16000), 2, 299, -1},
        {"tables 12 deep, 1 column of 500, searched height", wordsInNestedTables(12, 17000), 1, 500, -1},
        {"misspelt table closings, 1 column of 500, searched height", misspeltTableClosings(), 1, 500, -1},
        {"words 6 levels down, 1 column of 500, searched height", wordsInNestedTables(6, 15000), 1, 500, -1},
        {"one-letter cells 6 levels down, 1 column of 500, searched height", lettersInNestedTables(6, 1000), 1, 500, -1},
        {"a long table 3 levels down, 4 fixed columns of 131 x 70", rowsInNestedTables(3, 15000), 4, 600, 70},
        {"a long table, 4 fixed columns of 131 x 70", rowsInNestedTables(1, 15000), 4, 600, 70},
        {"spans, middle and bottom cells, drop caps under a header, 2 fixed columns of 237 x 30", spannedReport(12000), 2, 500, 30},
        {"drop caps and tables last in cells under two header rows, 3 fixed columns of 183 x 40", headedReport(12000), 3, 600, 40},
        {"drop caps and tables last in cells under two header rows, 1 column of 500, searched height", headedReport(12000), 1, 500, -1},
        {"rows whose first cell sits in its middle beside a long one, 3 columns of 83, searched height", middleCellsBesideLongOnes(12000), 3, 300, -1},
        {"drop caps of aligned paragraphs in cells at their middle and bottom, 2 fixed columns of 237 x 30", alignedDropCapReport(12000), 2, 500, 30},
        {"drop caps of aligned paragraphs in cells at their middle and bottom, 1 column of 500, searched height", alignedDropCapReport(12000), 1, 500, -1},
        {"drop caps of short paragraphs reaching into the next, 2 fixed columns of 237 x 30", shortDropCapParagraphs(12000), 2, 500, 30},
        {"drop caps of short paragraphs reaching into the next, 1 column of 500, searched height", shortDropCapParagraphs(12000), 1, 500, -1},
        {"drop caps last in their cells reaching into the cell below, 2 fixed columns of 237 x 30", dropCapsLastInTheirCells(12000), 2, 500, 30},
        {"drop caps last in their cells reaching into the cell below, 1 column of 500, searched height", dropCapsLastInTheirCells(12000), 1, 500, -1},
        {"drop caps of one name opening every row, 2 fixed columns of 237 x 30", namedDropCapRows(16000), 2, 500, 30},
        {"drop caps of one name opening every row, 1 column of 500, searched height", namedDropCapRows(16000), 1, 500, -1},
    };
    bool fine = true;
    for (const Shape& shape : shapes) {
        const QString words = wordsOf(shape.html);
        const auto job = [&](const QString& html) {
            return blockMs(html, shape.columns, shape.width, shape.fixedHeight, kRuns);
        };
        const double tablesMs = job(shape.html);
        const double wordsMs = job(words);
        fine = fine && tablesMs >= 0 && wordsMs > 0;
        std::printf("%s (%d characters): layout and paint %.2f ms; floor (the same job on its %d characters of words): "
                    "%.2f ms; ratio %.1f, goal at most %.0f (best of %d, 1 thread of %d, load %.2f)\n",
                    shape.name, int(shape.html.size()), tablesMs, int(words.size()), wordsMs,
                    wordsMs > 0 ? tablesMs / wordsMs : 0.0, kGoal, kRuns, QThread::idealThreadCount(), machineLoad());
    }
    return fine;
}

HeavyTextBlock withALowLine(HeavyTextBlock block)
{
    block.html += QStringLiteral("<p style='font-size:1px'>.</p>");
    block.columns = 2;
    return block;
}

// The column settings of report blocs that the long texts are timed in.
struct Setting
{
    const char* name;
    int columns;
    int width;
    int fixedHeight;
};
const Setting settings[] = {{"1 column of 500, searched height", 1, 500, -1},
                            {"3 fixed columns of 200 x 300", 3, 650, 300}};

bool timeSloppedTexts();
bool timeSheetShapes();
bool timeDropCapTexts();
bool timeDropCapGrowth();
bool timeNestedTables();
bool timePictureLookup();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    useScratchAppDir(appDir);
    QGuiApplication app(argc, argv);
    // Fuzz seeds give fonts of no size, and Qt warns at each.
    qInstallMessageHandler(quietQtWarnings);
    if (app.arguments().contains(QStringLiteral("--drop-caps")))
        return timeDropCapTexts() ? 0 : 1;
    if (app.arguments().contains(QStringLiteral("--pictures")))
        return timePictureLookup() ? 0 : 1;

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
    for (const HeavyTextBlock& block : {dropCapReport(), tableReport(), nestedTables(), withALowLine(nestedTables())}) {
        const auto layOut = [&](KNDocumentText& text) {
            text.setHtml(block.html);
            text.setColumns(block.columns);
            text.setWidth(block.width);
            text.setFixedHeight(block.fixedHeight);
            text.layout();
        };
        KNDocumentText measure;
        layOut(measure);
        const QSize column = measure.columnSize();

        QPixmap image(block.width, block.fixedHeight);
        const double shownMs = bestOf(kRuns, [&] {
            KNDocumentText text;
            layOut(text);
            image.fill(Qt::white);
            QPainter painter(&image);
            text.paint(&painter, Qt::white, false);
            return text.columnSize() == column;
        });
        const double floorMs = bestOf(kRuns, [&] {
            KNQTextDocument document;
            document.setHtml(block.html);
            document.setPageSize(QSizeF(column.width(), -1));
            return document.documentLayout()->documentSize().height() > 0;
        });
        fine = fine && shownMs >= 0 && floorMs > 0;
        std::printf("%d characters, %d columns of %d x %d pixels: layout and paint %.2f ms; floor (one unpaged "
                    "layout): %.2f ms; ratio %.1f, goal at most %.0f (best of %d, 1 thread of %d, load %.2f)\n",
                    int(block.html.size()), block.columns, column.width(), column.height(), shownMs, floorMs,
                    floorMs > 0 ? shownMs / floorMs : 0.0, kGoal, kRuns, QThread::idealThreadCount(), machineLoad());
    }

    RichTextInputProvider provider;
    QImage canvas(400, 400, QImage::Format_ARGB32_Premultiplied);
    const QDir seeds(QStringLiteral(VELMORA_FUZZ_SEEDS "/fuzz_richtext"));
    const QStringList names = seeds.entryList(QDir::Files, QDir::Name);
    fine = fine && !names.isEmpty();
    for (const QString& name : names) {
        QFile file(seeds.filePath(name));
        const QByteArray input = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const double ms = bestOf(kRuns, [&] {
            runRichTextInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()), &provider,
                             &canvas);
            return true;
        });
        std::printf("fuzz_richtext seed %s (%d bytes): %.2f ms, goal under %.0f ms (best of %d, 1 thread of %d, load %.2f)\n",
                    qPrintable(name), int(input.size()), ms, kSeedGoalMs, kRuns, QThread::idealThreadCount(), machineLoad());
    }
    // Tables nested 30 deep, flattened past the depth a text may nest, beside the same text
    // cut to that depth; then a package text whose misspelt closings nest it 17 deep.
    QPixmap page(500, 700);
    const auto laidOutAndPainted = [&](const QString& html) {
        KNDocumentText text;
        text.setHtml(html);
        text.setWidth(500);
        text.setFixedHeight(700);
        text.layout();
        page.fill(Qt::white);
        QPainter painter(&page);
        text.paint(&painter, Qt::white, false);
        return text.columnSize().height() == 700;
    };
    const double deepMs = bestOf(kRuns, [&] { return laidOutAndPainted(tablesNested(30)); });
    const double cutMs = bestOf(kRuns, [&] { return laidOutAndPainted(tablesNested(KNTableDepthGuard::maximumDepth)); });
    const double misspeltMs = bestOf(kRuns, [&] { return laidOutAndPainted(misspeltTableClosings()); });
    fine = fine && deepMs >= 0 && cutMs > 0 && misspeltMs >= 0;
    std::printf("Tables nested 30 deep: layout and paint %.2f ms; floor (the text cut to %d levels): %.2f ms; ratio %.1f, "
                "goal at most %.0f. Misspelt table closings (%d characters, 17 levels): %.2f ms (best of %d, 1 thread of "
                "%d, load %.2f)\n",
                deepMs, KNTableDepthGuard::maximumDepth, cutMs, cutMs > 0 ? deepMs / cutMs : 0.0, kGoal,
                int(misspeltTableClosings().size()), misspeltMs, kRuns, QThread::idealThreadCount(), machineLoad());
    fine = timeCostlyTables() && fine;
    fine = timeSloppedTexts() && fine;
    fine = timeSheetShapes() && fine;
    fine = timeDropCapTexts() && fine;
    fine = timePictureLookup() && fine;
    return fine ? 0 : 1;
}

namespace {

// Slanted and cornered texts, laid out and painted: words that read as table tags; many short
// words on long lines in tiny to small fonts; leaning italic letters among 1 px words, whose
// lines narrow as some words are added; then each rich text fuzz seed as the fuzz target draws
// its cornered text. The floor is one layout of all the text's tokens joined (each word once,
// with its font opening) in one measuring document; the goal is at most 10 times that.
bool timeSloppedTexts()
{
    struct Case
    {
        QString name;
        RichTextInput input;
    };
    const auto generated = [](const QString& name, const QString& html, int slopeMode, const QSize& corner) {
        Case one{name, RichTextInput()};
        one.input.width = 765;
        one.input.fixedHeight = 500;
        one.input.slopeMode = slopeMode;
        one.input.slopeAmount = slopeMode ? 120 : 0;
        one.input.corner = corner;
        one.input.html = html;
        return one;
    };
    const QString tableWord = QStringLiteral("&lt;table&gt;&lt;tr&gt;&lt;td&gt;x ");
    QList<Case> cases{generated(QStringLiteral("16 words of escaped table tags, cornered"), tableWord.repeated(16), 0,
                                QSize(100, 40)),
                      generated(QStringLiteral("14 words of escaped table tags, slanted"), tableWord.repeated(14), 1,
                                QSize())};
    for (int pixels : {1, 4, 13})
        cases << generated(QStringLiteral("2000 one-letter words at %1 px, cornered").arg(pixels),
                           QStringLiteral("<span style='font-size:%1px'>").arg(pixels)
                               + QStringLiteral("a ").repeated(2000) + QStringLiteral("</span>"),
                           0, QSize(100, 40));
    QString leaning;
    for (int word = 0; word < 700; ++word)
        leaning += word % 3 ? QStringLiteral("<span style='font-size:1px'>y</span> ")
                            : QStringLiteral("<span style='font-size:31px; font-style:italic'>f</span> ");
    cases << generated(QStringLiteral("700 words, an italic f at 31 px among 1 px words, cornered"), leaning, 0,
                       QSize(100, 40))
          << generated(QStringLiteral("700 words, an italic f at 31 px among 1 px words, slanted"), leaning, 2,
                       QSize());
    const QDir seeds(QStringLiteral(VELMORA_FUZZ_SEEDS "/fuzz_richtext"));
    for (const QString& name : seeds.entryList(QDir::Files, QDir::Name)) {
        QFile file(seeds.filePath(name));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        Case seed{QStringLiteral("fuzz_richtext seed ") + name, RichTextInput()};
        if (seed.input.read(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())))
            cases << seed;
    }

    RichTextInputProvider provider;
    QImage canvas(800, 600, QImage::Format_ARGB32_Premultiplied);
    bool fine = true;
    for (const Case& one : cases) {
        int height = 0;
        const double drawnMs = bestOf(kRuns, [&] {
            KNCorneredText text;
            one.input.setUp(&text, &provider);
            canvas.fill(Qt::white);
            QPainter painter(&canvas);
            text.render(&painter);
            height = text.height();
            return height > 0;
        });
        KNCorneredText text;
        one.input.setUp(&text, &provider);
        const QStringList tokens = text.tokenize(one.input.html);
        const double floorMs = bestOf(kRuns, [&] {
            KNSloppedTextDocument document(one.input.pictures ? &provider : nullptr);
            document.setHtml(tokens.join(QLatin1Char(' ')));
            return document.size().width() > 0;
        });
        fine = fine && drawnMs >= 0 && floorMs > 0;
        std::printf("%s (%d characters, %d tokens, %d pixels wide): layout and paint %.2f ms (height %d); floor (one "
                    "layout of all its tokens): %.2f ms; ratio %.1f, goal at most %.0f (best of %d, 1 thread of %d, "
                    "load %.2f)\n",
                    qPrintable(one.name), int(one.input.html.size()), int(tokens.size()), one.input.width, drawnMs,
                    height, floorMs, floorMs > 0 ? drawnMs / floorMs : 0.0, kGoal, kRuns, QThread::idealThreadCount(),
                    machineLoad());
    }
    return fine;
}

} // namespace

namespace {

// Sheets of tables 2 to 8 deep holding 0.5 to 16 KB of text, then long texts holding one deep
// sheet, each read, laid out and painted as a report bloc does, in one column of 500 with its
// height searched and in three fixed columns of 200 x 300, beside the same job on the text's
// words without tables. The goal is under a second for each sheet, and at most twice the
// floor for a long text.
bool timeSheetShapes()
{
    const int runs = 3;
    const auto job = [&](const QString& html, const Setting& setting) {
        return blockMs(html, setting.columns, setting.width, setting.fixedHeight, runs);
    };
    struct Text
    {
        QString name;
        QString html;
        double goalMs;
        double goalRatio;
    };
    QList<Text> texts;
    for (SheetShape shape : {SheetShape::Rows, SheetShape::Boxes, SheetShape::Paragraphs}) {
        const QList<int> sizes = shape == SheetShape::Rows ? QList<int>{512, 2048, 4096, 8192, 16384} : QList<int>{2048, 16384};
        for (int depth = 2; depth <= 8; ++depth) {
            for (int characters : sizes)
                texts << Text{QStringLiteral("%1, %2 deep, %3 characters").arg(sheetShapeName(shape)).arg(depth).arg(characters),
                              sheet(shape, depth, characters), 1000, 0};
        }
    }
    texts << Text{QStringLiteral("sixteen sheets of rows, 4 deep, 1 KB each"), sheets(SheetShape::Rows, 4, 16384, 16), 1000, 0};
    texts << Text{QStringLiteral("a sheet of rows 7 deep, 4 KB, then 100 KB of paragraphs"),
                  sheet(SheetShape::Rows, 7, 4096) + plainParagraphs(100000), 0, 2};
    texts << Text{QStringLiteral("100 KB of paragraphs, then a sheet of rows 7 deep, 4 KB"),
                  plainParagraphs(100000) + sheet(SheetShape::Rows, 7, 4096), 0, 2};
    texts << Text{QStringLiteral("100 KB of paragraphs, then a table of paragraphs 8 deep, 8 KB"),
                  plainParagraphs(100000) + sheet(SheetShape::Paragraphs, 8, 8192), 0, 2};
    texts << Text{QStringLiteral("100 KB of paragraphs around a sheet of rows 4 deep, 8 KB"),
                  plainParagraphs(50000) + sheet(SheetShape::Rows, 4, 8192) + plainParagraphs(50000, 1), 0, 2};
    bool fine = true;
    for (const Text& text : texts) {
        const QString words = wordsOf(text.html);
        for (const Setting& setting : settings) {
            const double ms = job(text.html, setting);
            const double floorMs = job(words, setting);
            fine = fine && ms >= 0 && floorMs > 0;
            const QString goal = text.goalMs > 0 ? QStringLiteral("goal under %1 ms").arg(text.goalMs)
                                                 : QStringLiteral("goal at most %1 x the floor").arg(text.goalRatio);
            std::printf("%s (%d characters), %s: read, laid out and painted in %.2f ms; floor (the same job on its words): "
                        "%.2f ms; ratio %.1f, %s (best of %d, 1 thread of %d, load %.2f)\n",
                        qPrintable(text.name), int(text.html.size()), setting.name, ms, floorMs,
                        floorMs > 0 ? ms / floorMs : 0.0, qPrintable(goal), runs, QThread::idealThreadCount(), machineLoad());
        }
    }
    return fine;
}

} // namespace

namespace {

// Report texts of paragraphs parted by line breaks, as the report text editor stores them, and
// of paragraphs of their own, one in five opened by a drop cap, 60 and 240 of them, read, laid
// out and painted as a report bloc does, in one column with its height searched and in three
// fixed columns, beside the same job on the same text without its drop caps: the goal is at
// most 4 times that, at either length. Then report sheets whose cells open with drop caps, of 3
// and 12 KB, beside the same sheets without them: the same goal. Then drop caps in tables left
// open, beside one layout of a plain text of its size: the goal is at most 100 times that.
// Line-broken texts, texts of lists and sheets of tables nested in cells, their paragraphs, items
// and cells opened by drop caps, at 1, 2, 4 and 8 times a length, read, laid out and painted as a
// report bloc does, with their height searched in one column of 300 and in two fixed columns of
// 500 x 300, beside the same job on the same text without its drop caps: the goal is at most 1.5
// times that at every length, 2 at worst in fixed columns, whose time does not grow with the
// text that fixed columns do not show. Then fuzzed texts of tables nested 53 deep in two
// columns 30 pixels high, with and without a drop cap, beside one unpaged layout of the text, its
// tables cut to the depth a text may nest, at the column's width: the goal is at most 5 times that;
// and chains of narrow tables nested 4 to 8 deep in columns 30 and 60 pixels high, beside one
// unpaged layout.
bool timeDropCapGrowth()
{
    const int runs = 5;
    bool fine = true;
    const struct
    {
        const char* name;
        std::function<QString(int)> make;
    } families[] = {{"line-broken paragraphs", [](int times) { return lineBrokenDropCapText(60 * times); }},
                    {"paragraphs and list items, pictures between", [](int times) { return listDropCapText(3000 * times); }},
                    {"a sheet of cells holding tables", [](int times) { return nestedDropCapTables(3000 * times); }},
                    {"a sheet of short paragraphs in cells", [](int times) { return shortDropCapParagraphs(3000 * times); }}};
    const Setting growthSettings[] = {{"1 column of 300, searched height", 1, 300, -1},
                                      {"2 fixed columns of 500 x 300", 2, 500, 300}};
    for (const auto& family : families) {
        for (const Setting& setting : growthSettings) {
            double withAtOnce = 0;
            for (int times : {1, 2, 4, 8}) {
                const QString with = family.make(times);
                QString without = with;
                without.remove(QRegularExpression(QStringLiteral("<img src=\"DROPCAP[^\"]*\">")));
                fine = fine && without != with
                       && paintedBlock(with, setting.width, setting.columns, setting.fixedHeight)
                              != paintedBlock(without, setting.width, setting.columns, setting.fixedHeight);
                const double withMs = blockMs(with, setting.columns, setting.width, setting.fixedHeight, runs);
                const double withoutMs = blockMs(without, setting.columns, setting.width, setting.fixedHeight, runs);
                fine = fine && withMs >= 0 && withoutMs > 0;
                if (times == 1)
                    withAtOnce = withMs;
                std::printf("%s at %dx (%d characters, %d drop caps), %s: read, laid out and painted in %.2f ms; "
                            "without the drop caps: %.2f ms; ratio %.2f, goal at most 1.5%s; %.1f x the time at 1x "
                            "(best of %d, 1 thread of %d, load %.2f)\n",
                            family.name, times, int(with.size()), int(with.count(QStringLiteral("DROPCAP"))), setting.name,
                            withMs, withoutMs, withoutMs > 0 ? withMs / withoutMs : 0.0,
                            setting.fixedHeight > 0 ? ", 2 at worst, no more than at 1x" : "",
                            withAtOnce > 0 ? withMs / withAtOnce : 0.0, runs, QThread::idealThreadCount(), machineLoad());
            }
        }
    }
    const int columnWidth = (500 - 25) / 2;
    for (unsigned seed : {0u, 1u, 2u, 3u, 4u}) {
        for (bool dropCap : {true, false}) {
            const QString html = fuzzedNestedTables(seed, 53, 220, dropCap);
            const double shownMs = blockMs(html, 2, 500, 30, runs);
            const double floorMs = bestOf(runs, [&] {
                KNQTextDocument document;
                document.setHtml(html);
                KNTableDepthGuard::limit(&document, QString());
                document.setPageSize(QSizeF(columnWidth, -1));
                return document.documentLayout()->documentSize().height() > 0;
            });
            fine = fine && shownMs >= 0 && floorMs > 0;
            std::printf("fuzzed tables 53 deep, 220 cells, seed %u (%d characters)%s, 2 fixed columns of %d x 30: read, "
                        "laid out and painted in %.2f ms; floor (one unpaged layout, tables cut to their depth): %.2f ms; "
                        "ratio %.1f, goal at most 5 (best of %d, 1 thread of %d, load %.2f)\n",
                        seed, int(html.size()), dropCap ? ", a drop cap" : "", columnWidth, shownMs, floorMs,
                        floorMs > 0 ? shownMs / floorMs : 0.0, runs, QThread::idealThreadCount(), machineLoad());
        }
    }
    // Narrow tables nested in each other's cells, in columns far lower than their rows.
    for (int depth : {4, 6, 8}) {
        for (int height : {30, 60}) {
            for (bool dropCap : {true, false}) {
                const QString html = nestedTableChain(depth, dropCap);
                const double shownMs = blockMs(html, 2, 500, height, runs);
                const double floorMs = bestOf(runs, [&] {
                    KNQTextDocument document;
                    document.setHtml(html);
                    document.setPageSize(QSizeF(columnWidth, -1));
                    return document.documentLayout()->documentSize().height() > 0;
                });
                fine = fine && shownMs >= 0 && floorMs > 0;
                std::printf("tables nested %d deep in each other's cells (%d characters)%s, 2 fixed columns of %d x %d: "
                            "read, laid out and painted in %.2f ms; floor (one unpaged layout): %.2f ms; ratio %.1f, "
                            "goal at most 5 (best of %d, 1 thread of %d, load %.2f)\n",
                            depth, int(html.size()), dropCap ? ", a drop cap" : "", columnWidth, height, shownMs, floorMs,
                            floorMs > 0 ? shownMs / floorMs : 0.0, runs, QThread::idealThreadCount(), machineLoad());
            }
        }
    }
    return fine;
}

// Sheets of tables nested in each other's cells, without drop caps, of shapes drawn from seeds of
// their own: 11.7 KB in two columns of 137 with their height searched, and 15 KB in fixed columns,
// read, laid out and painted as a report bloc does, beside one Qt paged layout of the same text
// at the size of the block's columns. The goal is at most 2.5 times that where the height is
// searched; in fixed columns, the time of the build before the table cut shortened paragraphs.
bool timeNestedTables()
{
    const int runs = 5;
    const Setting nestedSettings[] = {{"2 columns of 137, searched height", 2, 299, -1},
                                      {"2 fixed columns of 237 x 300", 2, 500, 300},
                                      {"3 fixed columns of 183 x 60", 3, 600, 60}};
    bool fine = true;
    for (const Setting& setting : nestedSettings) {
        const int characters = setting.fixedHeight < 0 ? 11700 : 15000;
        for (unsigned seed : {0u, 1u, 2u, 3u}) {
            const QString html = tablesInCells(seed, characters);
            QSize column;
            const double shownMs = bestOf(runs, [&] {
                paintedBlockPixmap(html, setting.width, setting.columns, setting.fixedHeight, &column);
                return column.height() > 0;
            });
            const double pagedMs = bestOf(runs, [&] {
                KNQTextDocument document;
                document.setHtml(html);
                KNTableDepthGuard::limit(&document, QString());
                document.setPageSize(QSizeF(column));
                return document.pageCount() > 0;
            });
            fine = fine && shownMs >= 0 && pagedMs > 0;
            std::printf("tables nested in cells, seed %u (%d characters), %s: read, laid out and painted in %.2f ms "
                        "(columns %d high); one Qt paged layout of it at that size: %.2f ms; ratio %.2f%s (best of %d, "
                        "1 thread of %d, load %.2f)\n",
                        seed, int(html.size()), setting.name, shownMs, column.height(), pagedMs,
                        pagedMs > 0 ? shownMs / pagedMs : 0.0, setting.fixedHeight < 0 ? ", goal at most 2.5" : "", runs,
                        QThread::idealThreadCount(), machineLoad());
        }
    }
    return fine;
}

bool timeDropCapTexts()
{
    const int runs = 5;
    bool fine = true;
    for (bool ownParagraphs : {false, true}) {
        for (const Setting& setting : settings) {
            double withAt60 = 0;
            for (int paragraphs : {60, 240}) {
                const QString with = lineBrokenDropCapText(paragraphs, true, ownParagraphs);
                const QString without = lineBrokenDropCapText(paragraphs, false, ownParagraphs);
                // The letters must be drawn: the text with drop caps paints otherwise.
                fine = fine && paintedBlock(with, setting.width, setting.columns, setting.fixedHeight)
                                   != paintedBlock(without, setting.width, setting.columns, setting.fixedHeight);
                const double withMs = blockMs(with, setting.columns, setting.width, setting.fixedHeight, runs);
                const double withoutMs = blockMs(without, setting.columns, setting.width, setting.fixedHeight, runs);
                fine = fine && withMs >= 0 && withoutMs > 0;
                std::printf("%d %s, one in five opened by a drop cap, %s: read, laid out and painted in %.2f ms; "
                            "without the drop caps: %.2f ms; ratio %.1f, goal at most 4%s (best of %d, 1 thread of %d, load %.2f)\n",
                            paragraphs, ownParagraphs ? "paragraphs" : "line-broken paragraphs", setting.name, withMs,
                            withoutMs, withoutMs > 0 ? withMs / withoutMs : 0.0,
                            withAt60 > 0 ? qPrintable(QStringLiteral("; %1 x the time of 60").arg(withMs / withAt60, 0, 'f', 1))
                                         : "",
                            runs, QThread::idealThreadCount(), machineLoad());
                withAt60 = withMs;
            }
        }
    }
    // Report sheets whose cells open with drop caps, of 3 and 12 KB, beside the same sheets
    // without their drop caps.
    const struct
    {
        const char* name;
        QString (*make)(int);
    } sheets[] = {{"a sheet of spanned rows under a header", spannedReport},
                  {"a sheet under two header rows, tables last in cells", headedReport},
                  {"a sheet of aligned paragraphs in cells at their middle and bottom", alignedDropCapReport},
                  {"a sheet of drop caps last in their cells", dropCapsLastInTheirCells},
                  {"a sheet of named drop caps", namedDropCapRows},
                  {"a sheet of short paragraphs under drop caps", shortDropCapParagraphs}};
    for (const auto& sheet : sheets) {
        for (const Setting& setting : settings) {
            double withAt3 = 0;
            for (int characters : {3000, 12000}) {
                const QString with = sheet.make(characters);
                QString without = with;
                without.remove(QRegularExpression(QStringLiteral("<img src=\"DROPCAP[^\"]*\">")));
                fine = fine && without != with;
                const double withMs = blockMs(with, setting.columns, setting.width, setting.fixedHeight, runs);
                const double withoutMs = blockMs(without, setting.columns, setting.width, setting.fixedHeight, runs);
                fine = fine && withMs >= 0 && withoutMs > 0;
                std::printf("%s, %d characters, %s: read, laid out and painted in %.2f ms; without the drop caps: "
                            "%.2f ms; ratio %.1f, goal at most 4%s (best of %d, 1 thread of %d, load %.2f)\n",
                            sheet.name, int(with.size()), setting.name, withMs, withoutMs,
                            withoutMs > 0 ? withMs / withoutMs : 0.0,
                            withAt3 > 0 ? qPrintable(QStringLiteral("; %1 x the time of 3 KB").arg(withMs / withAt3, 0, 'f', 1))
                                        : "",
                            runs, QThread::idealThreadCount(), machineLoad());
                withAt3 = withMs;
            }
        }
    }
    fine = timeDropCapGrowth() && fine;
    fine = timeNestedTables() && fine;
    for (int width : {625, 300}) {
        const QString hostile = dropCapsInUnclosedTables();
        const double hostileMs = blockMs(hostile, 2, width, -1, runs);
        const QString plain = sheetWords(int(hostile.size()));
        const int columnWidth = (width - 25) / 2;
        const double floorMs = bestOf(runs, [&] {
            KNQTextDocument document;
            document.setHtml(plain);
            document.setPageSize(QSizeF(columnWidth, -1));
            return document.documentLayout()->documentSize().height() > 0;
        });
        fine = fine && hostileMs >= 0 && floorMs > 0;
        std::printf("17 drop caps in 5 tables left open, with spans (%d characters), 2 columns of %d, searched height: "
                    "read, laid out and painted in %.2f ms; floor (one layout of a plain text of its size): %.2f ms; "
                    "ratio %.1f, goal at most 100 (best of %d, 1 thread of %d, load %.2f)\n",
                    int(hostile.size()), columnWidth, hostileMs, floorMs, floorMs > 0 ? hostileMs / floorMs : 0.0, runs,
                    QThread::idealThreadCount(), machineLoad());
    }
    return fine;
}

} // namespace

namespace {

// Texts of 1,000, 2,000 and 4,000 distinct pictures of the package, read, laid out at the
// width of a report column and painted with the package's provider, as a report bloc shows
// them; beside the same job on a document given every picture beforehand, which asks no one.
// With ten pictures a paragraph, the time per picture should not grow with their number. In
// one paragraph, Qt shapes the paragraph again for each of its lines, which the floor shows.
bool timePictureLookup()
{
    const int width = 500;
    const QSize pictureSize(8, 8);
    KNTilePackage package;
    QPixmap picture(pictureSize);
    picture.fill(Qt::red);
    bool fine = true;
    for (int perParagraph : {10, 0}) {
        const int runs = perParagraph ? 5 : 3;
        for (int count : {1000, 2000, 4000}) {
            QString html;
            for (int i = 0; i < count; ++i) {
                const QString name = QStringLiteral("picture_%1").arg(i);
                package.setInternalBitmap(name, new QPixmap(picture));
                const bool opens = perParagraph && i % perParagraph == 0;
                html += QStringLiteral("%1<img src=\"%2\"> ").arg(opens ? QStringLiteral("<p>") : QString(), name);
            }
            QImage page;
            const auto shown = [&](KNQTextDocument& document) {
                document.setHtml(html);
                document.setPageSize(QSizeF(width, -1));
                page = QImage(document.documentLayout()->documentSize().toSize(), QImage::Format_RGB32);
                page.fill(Qt::white);
                QPainter painter(&page);
                document.drawContents(&painter);
                return true;
            };
            // Every picture was found and drawn whole.
            const auto drawn = [&] {
                qint64 red = 0;
                for (int y = 0; y < page.height(); ++y) {
                    const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
                    red += std::count(line, line + page.width(), qRgb(255, 0, 0));
                }
                return red == qint64(count) * pictureSize.width() * pictureSize.height();
            };
            const double withMs = bestOf(runs, [&] {
                KNQTextDocument document(package.ressourceProvider());
                return shown(document);
            }, drawn);
            const double givenMs = bestOf(runs, [&] {
                KNQTextDocument document;
                for (int i = 0; i < count; ++i)
                    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture_%1").arg(i)), picture);
                return shown(document);
            }, drawn);
            fine = fine && withMs >= 0 && givenMs > 0;
            std::printf("%d distinct pictures, %s, a column of %d: read, laid out and painted with the package's "
                        "provider in %.2f ms (%.1f us a picture); floor (the pictures given to the document, no "
                        "provider): %.2f ms (%.1f us a picture); ratio %.1f (best of %d, 1 thread of %d, load %.2f)\n",
                        count, perParagraph ? "ten a paragraph" : "in one paragraph", width, withMs,
                        withMs * 1000 / count, givenMs, givenMs * 1000 / count, givenMs > 0 ? withMs / givenMs : 0.0,
                        runs, QThread::idealThreadCount(), machineLoad());
        }
    }
    return fine;
}

} // namespace
