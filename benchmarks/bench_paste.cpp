// Times pastes of hostile markdown and HTML, offered without plain text, into a plain text box
// (the text item's) and into the report text editor, each laid out, beside the paste of the
// same text as plain text into the same box. First the texts named in the issue that found
// them (8 KiB for the plain boxes, 64 KiB for the report text editor), then each shape at the
// largest size whose estimated reading is within the bound, then random texts of marks grown
// to the bound, the worst of them beside its characters pasted as plain text. Prints the
// machine's load before and after.

#include "benchsupport.h"
#include "knplainpasteedit.h"
#include "knreporteditortexteditdialog.h"
#include "kntilepackageeditorcontenteditor.h"
#if __has_include("knmarkupcost.h")
#include "knmarkupcost.h"
#define BENCH_HAS_COST 1
#endif

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>

namespace {

const int kRuns = 3;
const QString kMarkdown = QStringLiteral("text/markdown");
const QString kHtml = QStringLiteral("text/html");

struct Shape
{
    const char* name;
    QString head; // written once before the repeated unit
    QString unit;
    bool markdown;
};

QList<Shape> shapes()
{
    const QString table = QStringLiteral("| a | b | c |\n|---|---|---|\n");
    return {
        {"md table rows", table, QStringLiteral("| a | b | c |\n"), true},
        {"md `* [` lines", {}, QStringLiteral("* [\n"), true},
        {"md `` `a ``", {}, QStringLiteral("`a "), true},
        {"md ~a", {}, QStringLiteral("~a"), true},
        {"md [*", {}, QStringLiteral("[*"), true},
        {"md *a", {}, QStringLiteral("*a"), true},
        {"md *a* ", {}, QStringLiteral("*a* "), true},
        {"md soft lines", {}, QStringLiteral("a\n"), true},
        {"md e-mails", {}, QStringLiteral("a@b.c "), true},
        {"md links", {}, QStringLiteral("[a](b) "), true},
        {"md pictures", {}, QStringLiteral("![a](x) "), true},
        {"md table of pictures", QStringLiteral("| p |\n|---|\n"), QStringLiteral("| ![a](x) |\n"), true},
        {"md bars, no table", {}, QStringLiteral("|*a*\n"), true},
        {"md loose list", {}, QStringLiteral("* a\n\n"), true},
        {"md quote lines", {}, QStringLiteral("> a\n"), true},
        {"md inline HTML", {}, QStringLiteral("a <b>b</b> c\n"), true},
        {"md nested HTML", QStringLiteral("<div>\n"), QStringLiteral("<b>"), true},
        {"md tight list, long items", {}, QStringLiteral("* a *b* c `d` [e](f) g\n"), true},
        {"html nested <b>", {}, QStringLiteral("<b>"), false},
        {"html nested <div>", {}, QStringLiteral("<div>"), false},
        {"html nested lists", {}, QStringLiteral("<ul><li>"), false},
        {"html nested tables", {}, QStringLiteral("<table><tr><td>"), false},
        {"html nested quotes", {}, QStringLiteral("<blockquote>"), false},
        {"html pictures", {}, QStringLiteral("<img src=x>"), false},
        {"html font sizes", {}, QStringLiteral("<font size=3>"), false},
        {"html list items", QStringLiteral("<ul>"), QStringLiteral("<li>a</li>"), false},
        {"html ordered items", QStringLiteral("<ol>"), QStringLiteral("<li>a</li>"), false},
        {"html unclosed items", QStringLiteral("<ol>"), QStringLiteral("<li>a"), false},
        {"html lists of one item", {}, QStringLiteral("<ul><li>a</li></ul>"), false},
        {"html items with a list", QStringLiteral("<ul>"), QStringLiteral("<li>a<ul><li>b</ul>"), false},
        {"html cells in a row", QStringLiteral("<table><tr>"), QStringLiteral("<td>a</td>"), false},
        {"html head cells in a row", QStringLiteral("<table><tr>"), QStringLiteral("<th>a</th>"), false},
        {"html unclosed cells", QStringLiteral("<table><tr>"), QStringLiteral("<td>a"), false},
        {"html table rows", QStringLiteral("<table>"), QStringLiteral("<tr><td>a</td></tr>"), false},
        {"html unclosed rows", QStringLiteral("<table>"), QStringLiteral("<tr><td>a"), false},
        {"html rows of 4 cells", QStringLiteral("<table>"), QStringLiteral("<tr><td>a<td>b<td>c<td>d"), false},
        {"html tables of one cell", {}, QStringLiteral("<table><tr><td>a</td></tr></table>"), false},
        {"html line breaks", {}, QStringLiteral("a<br>"), false},
        {"html breaks alone", {}, QStringLiteral("<br>"), false},
        {"html paragraphs", {}, QStringLiteral("<p>a"), false},
        {"html divisions", {}, QStringLiteral("<div>a</div>"), false},
        {"html items of breaks", QStringLiteral("<ul>"), QStringLiteral("<li>a<br>b"), false},
        {"html items of pictures", QStringLiteral("<ul>"), QStringLiteral("<li><img src=x>"), false},
        {"html cells of pictures", QStringLiteral("<table><tr>"), QStringLiteral("<td><img src=x>"), false},
        {"html pictures and breaks", {}, QStringLiteral("<img src=x><br>"), false},
        {"html paragraphs of pictures", {}, QStringLiteral("<p><img src=x>"), false},
    };
}

QString textOf(const Shape& shape, int repeats)
{
    return shape.head + shape.unit.repeated(repeats);
}

int repeatsFor(const Shape& shape, qsizetype bytes)
{
    return int(std::max<qsizetype>(1, (bytes - shape.head.size()) / shape.unit.size()));
}

// The best of kRuns pastes into a fresh box, laid out, in milliseconds; `characters` gets the
// size of the text that the box then holds, so that the paste is seen to have happened.
template <class MakeBox>
double timePaste(MakeBox makeBox, const QString& text, const QString& format, qsizetype* characters)
{
    double best = -1;
    for (int run = 0; run < kRuns; ++run) {
        auto box = makeBox();
        QTextEdit* edit = box.second;
        auto* data = new QMimeData;
        if (format.isEmpty())
            data->setText(text);
        else
            data->setData(format, text.toUtf8());
        QGuiApplication::clipboard()->setMimeData(data);
        QElapsedTimer timer;
        timer.start();
        edit->paste();
        edit->document()->size();
        QCoreApplication::processEvents();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        *characters = edit->document()->characterCount();
        best = best < 0 ? ms : std::min(best, ms);
        // A paste of seconds is timed once.
        if (ms > 1000)
            break;
    }
    return best;
}

struct Boxes
{
    KNTilePackageEditorContentEditor* editor;

    std::pair<std::shared_ptr<QWidget>, QTextEdit*> plain() const
    {
        auto edit = std::make_shared<KNPlainPasteTextEdit>();
        edit->setAcceptRichText(false);
        edit->resize(600, 400);
        edit->show();
        return {edit, edit.get()};
    }

    std::pair<std::shared_ptr<QWidget>, QTextEdit*> report() const
    {
        auto dialog = std::make_shared<KNReportEditorTextEditDialog>(editor);
        dialog->show();
        auto* edit = dialog->findChild<QTextEdit*>(QStringLiteral("textEdit"));
        edit->moveCursor(QTextCursor::End);
        return {dialog, edit};
    }
};

void printRow(const char* name, qsizetype bytes, const Boxes& boxes, const QString& text, const QString& format,
              bool plainBox, bool reportBox)
{
    qsizetype held = 0;
    std::printf("  %-28s %6.1f KiB", name, double(bytes) / 1024.0);
    if (plainBox) {
        const double plain = timePaste([&] { return boxes.plain(); }, text, format, &held);
        std::printf("  plain box %8.1f ms (%7lld chars)", plain, qlonglong(held));
    }
    if (reportBox) {
        const double report = timePaste([&] { return boxes.report(); }, text, format, &held);
        std::printf("  report editor %8.1f ms (%7lld chars)", report, qlonglong(held));
    }
#ifdef BENCH_HAS_COST
    std::printf("  estimate %8.1f", KNMarkupCost::estimate(text, format == kMarkdown ? Qt::MarkdownText : Qt::RichText));
#endif
    std::printf("\n");
    std::fflush(stdout);
}

void printLoad(const char* when)
{
    std::printf("machine load %s: %.2f\n", when, machineLoad());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    useScratchAppDir(appDir);
    QApplication application(argc, argv);
    // The editor's opening notice is not shown: the dialog is only built and shown.
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));
    printLoad("before");

    KNTilePackageEditorContentEditor editor;
    editor.setGuid(QStringLiteral("story"));
    editor.setType(KNTilePackageEditorContentEditor::text_editor);
    editor.setContent({QStringLiteral("Once upon a time")});
    const Boxes boxes{&editor};

    std::printf("pastes of the sizes that were slow (best of %d; markdown or HTML alone, then as plain text)\n", kRuns);
    for (const Shape& shape : shapes()) {
        const QString format = shape.markdown ? kMarkdown : kHtml;
        const QString small = textOf(shape, repeatsFor(shape, 8 * 1024));
        const QString large = textOf(shape, repeatsFor(shape, 64 * 1024));
        printRow(shape.name, small.size(), boxes, small, format, true, false);
        printRow(shape.name, large.size(), boxes, large, format, false, true);
    }
    {
        const Shape table = shapes().constFirst();
        const QString large = textOf(table, repeatsFor(table, 64 * 1024));
        printRow("plain text of the table", large.size(), boxes, large, QString(), true, true);
    }

#ifdef BENCH_HAS_COST
    const auto largestWithin = [](const QString& head, const QString& unit, Qt::TextFormat format) {
        int low = 1;
        int high = 1;
        while (KNMarkupCost::readable(head + unit.repeated(high), format) && high < (1 << 22))
            high *= 2;
        while (low + 1 < high) {
            const int middle = (low + high) / 2;
            (KNMarkupCost::readable(head + unit.repeated(middle), format) ? low : high) = middle;
        }
        return head + unit.repeated(low);
    };
    std::printf("\neach shape at the largest size read (estimate within %.0f)\n", KNMarkupCost::bound);
    for (const Shape& shape : shapes()) {
        const QString format = shape.markdown ? kMarkdown : kHtml;
        const QString text = largestWithin(shape.head, shape.unit, shape.markdown ? Qt::MarkdownText : Qt::RichText);
        printRow(shape.name, text.size(), boxes, text, format, true, true);
    }

    // Random texts of marks, each repeated up to the bound: the worst of them is printed.
    const QStringList tokens{"*", "**", "_", "~", "~~", "`", "[", "]", "(", ")", "![", "<b>", "</b>", "<div>", "|",
                             "a", "word", " ", " ", "\n", "\n", "\n\n", "* ", "1. ", "2. ", "> ", "# ", "@", "a@b.c",
                             ":", "http://a", "\\", "&amp;", "&#1;", "|---|", "    ", "```", "- ", "+ ", "1) ", "<p>",
                             "</p>", "<ul>", "<li>", "<blockquote>", "<font size=3>", "<span style=\"color:red\">",
                             "<img src=x>", "<table><tr><td>", "<br>", "<ol>", "</ol>", "</li>", "<td>", "</td>",
                             "<th>", "<tr>", "</tr>", "</table>", "<div>", "</div>"};
    QRandomGenerator random(111);
    const int kSamples = 300;
    double worstPlain = 0;
    double worstReport = 0;
    QString worstPlainUnit;
    QString worstReportUnit;
    QString worstPlainText;
    QString worstReportText;
    for (int sample = 0; sample < kSamples; ++sample) {
        QString unit;
        const int count = 2 + int(random.bounded(12));
        for (int i = 0; i < count; ++i)
            unit += tokens.at(int(random.bounded(tokens.size())));
        const bool markdown = random.bounded(4) != 0;
        const QString text = largestWithin(QString(), unit, markdown ? Qt::MarkdownText : Qt::RichText);
        const QString format = markdown ? kMarkdown : kHtml;
        qsizetype held = 0;
        const double plain = timePaste([&] { return boxes.plain(); }, text, format, &held);
        const double report = timePaste([&] { return boxes.report(); }, text, format, &held);
        if (plain > worstPlain) {
            worstPlain = plain;
            worstPlainUnit = (markdown ? "md " : "html ") + unit;
            worstPlainText = text;
        }
        if (report > worstReport) {
            worstReport = report;
            worstReportUnit = (markdown ? "md " : "html ") + unit;
            worstReportText = text;
        }
    }
    const auto shown = [](QString unit) { return unit.replace('\n', "\\n").toUtf8(); };
    // The same characters pasted as plain text: what the box spends on them whatever their markup.
    qsizetype held = 0;
    const double plainAsText = timePaste([&] { return boxes.plain(); }, worstPlainText, QString(), &held);
    const double reportAsText = timePaste([&] { return boxes.report(); }, worstReportText, QString(), &held);
    std::printf("\n%d random texts of marks at the bound, the worst paste (then its characters as plain text):\n",
                kSamples);
    std::printf("  plain box     %8.1f ms (%8.1f ms)  unit \"%s\"\n", worstPlain, plainAsText,
                shown(worstPlainUnit).constData());
    std::printf("  report editor %8.1f ms (%8.1f ms)  unit \"%s\"\n", worstReport, reportAsText,
                shown(worstReportUnit).constData());
#endif
    printLoad("after");
    return 0;
}
