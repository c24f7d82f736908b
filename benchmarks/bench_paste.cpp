// Times pastes of hostile markdown and HTML, offered without plain text, into a plain text box
// (the text item's) and into the report text editor, each laid out, beside the paste of the
// same text as plain text into the same box. First the texts named in the issue that found
// them (8 KiB for the plain boxes, 64 KiB for the report text editor), then each shape at the
// largest size whose estimated reading is within the bound, then random texts of marks grown
// to the bound, the worst of them beside its characters pasted as plain text. Last, pastes
// into the text box of a text item on the board, timed until the board shows the item's new
// picture. Prints the machine's load before and after; `--text-item` times that last part only.
// `--long-lines` times texts whose runs hold no break point (a list's characters, one letter, a
// line of base64) pasted into every text box of the program, in its window as the user has it,
// beside ordinary words of the same size, and into the text item's box until the board shows it.
// `--after-paste` times what follows such a paste in the main window, beside ordinary words of
// the same size: Ok in the report text editor after three pastes (until the Report tab shows the
// page), opening the editor again, switching to the Report tab, the PDF export, one report bloc
// laid out and painted (beside Qt laying the text out alone), and the Inspector opened on a text
// item of the board that holds the text (its picture made, and the Inspector opened on it).

#include "benchsupport.h"
#include "textboxes.h"
#include "benchproject.h"
#include "knboard.h"
#include "kndocumenttext.h"
#include "knglobalactions.h"
#include "knqtextdocument.h"
#include "knreport.h"
#include "knreportrichtext.h"
#include "kntilepackagereport.h"
#include "knreportpdfexporter.h"
#include "kntilepackagereporteditor.h"
#include "kntreewidgetoption.h"
#include "knboarditem.h"
#include "knboardwidget.h"
#include "knboardwidgetviewport.h"
#include "kndialogrunner.h"
#include "knplainpaste.h"
#include "knplainpasteedit.h"
#include "knpointer.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntexteditionwidget.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagetile.h"
#include "knreporteditortexteditdialog.h"
#include "kntilepackageeditorcontenteditor.h"
#if __has_include("knmarkupcost.h")
#include "knmarkupcost.h"
#define BENCH_HAS_COST 1
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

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

class BenchPackage : public KNTilePackage
{
public:
    using KNTilePackage::m_gridType;
};

struct ItemPaste
{
    QByteArray name;
    QString text;
    bool html;
};

// Texts whose runs hold no break point, at a size in characters, and ordinary words of the
// same size as their floor.
QList<ItemPaste> longLines(qsizetype size)
{
    const auto named = [size](const char* what) { return what + (", " + QByteArray::number(size / 1024) + " KB"); };
    const auto repeated = [size](const QString& unit) { return unit.repeated(std::max<qsizetype>(1, size / unit.size())); };
    const qsizetype items = size / 5;
    return {
        {named("ordinary words"), ordinaryWords(size), false},
        {named("<li>a characters"), repeated(QStringLiteral("<li>a")), false},
        {named("one letter"), QString(size, QLatin1Char('a')), false},
        {named("base64-like line"), base64Like(size), false},
        {named("<ol> + <li>a, unclosed"), "<ol>" + QStringLiteral("<li>a").repeated(items), true},
        {named("a<br>"), QStringLiteral("a<br>").repeated(items), true},
    };
}

// A text box of the program in its window, shown at the size the user first sees it.
TextBox shownBox(const QString& name, KNTilePackageEditorContentEditor* editor)
{
    TextBox box = textBoxNamed(name, editor);
    // The debug pad as wide as the dock it stands in.
    if (name == "debug pad")
        box.window->resize(300, 500);
    box.window->show();
    QCoreApplication::processEvents();
    return box;
}

// The best of kRuns pastes at the end of the box's text, laid out and painted, in
// milliseconds; -1 when the box does not then end with the pasted characters.
double timeShownPaste(const QString& name, KNTilePackageEditorContentEditor* editor, const ItemPaste& paste)
{
    double best = -1;
    for (int run = 0; run < kRuns; ++run) {
        const TextBox box = shownBox(name, editor);
        box.moveToEnd();
        const QString before = box.document()->toPlainText();
        auto* data = new QMimeData;
        if (paste.html)
            data->setHtml(paste.text);
        else
            data->setText(paste.text);
        const QString characters = KNPlainPaste::text(data);
        QGuiApplication::clipboard()->setMimeData(data);
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(box.edit, "paste");
        box.document()->size();
        box.window->repaint();
        QCoreApplication::processEvents();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (box.document()->toPlainText() != before + characters)
            return -1;
        best = best < 0 ? ms : std::min(best, ms);
        if (ms > 1000)
            break;
    }
    return best;
}

bool printLongLinePastes(KNTilePackageEditorContentEditor* editor, const QList<ItemPaste>& pastes)
{
    bool timed = true;
    const QStringList boxes{"report editor", "debug pad", "tile machine source", "tile machine result", "option text"};
    for (const ItemPaste& paste : pastes) {
        std::printf("  %-34s %6.1f KiB %s\n", paste.name.constData(), double(paste.text.size()) / 1024.0,
                    paste.html ? "HTML alone" : "plain text");
        for (const QString& name : boxes) {
            const double ms = timeShownPaste(name, editor, paste);
            timed = timed && ms >= 0;
            std::printf("      %-22s %8.1f ms\n", qPrintable(name), ms);
        }
        std::fflush(stdout);
    }
    return timed;
}

// What follows a paste in the main window, for a text given as three clipboards pasted one
// after the other at the end of the report text editor's story.
struct AfterPaste
{
    QByteArray name;
    QList<ItemPaste> clipboards;

    // What the three pastes bring into a box.
    QString characters() const;
};

QList<AfterPaste> afterPastes(qsizetype size)
{
    const QByteArray at = ", " + (size % 1024 ? QByteArray::number(size / 1000) + " KB" : QByteArray::number(size / 1024) + " KiB");
    const qsizetype third = size / 3;
    const QString items = "<ol>" + QStringLiteral("<li>a").repeated((third - 4) / 5);
    return {
        {"ordinary words" + at, {{"", ordinaryWords(third, 1), false}, {"", ordinaryWords(third, 2), false},
                                 {"", ordinaryWords(third, 3), false}}},
        {"<li>a characters" + at, {{"", items, true}, {"", items, true}, {"", items, true}}},
        {"base64-like line" + at, {{"", base64Like(third, 1), false}, {"", base64Like(third, 2), false},
                                   {"", base64Like(third, 3), false}}},
        {"words, then a run" + at, {{"", ordinaryWords(third, 4), false}, {"", base64Like(third, 5), false},
                                    {"", base64Like(third, 6), false}}},
    };
}

QMimeData* clipboardOf(const ItemPaste& paste)
{
    auto* data = new QMimeData;
    if (paste.html)
        data->setHtml(paste.text);
    else
        data->setText(paste.text);
    return data;
}

QString AfterPaste::characters() const
{
    QString characters;
    for (const ItemPaste& clipboard : clipboards) {
        const std::unique_ptr<QMimeData> data(clipboardOf(clipboard));
        characters += KNPlainPaste::text(data.get());
    }
    return characters;
}

// A text item on the board of a board view shown, in investigation mode, where a click on the
// item opens the Inspector on it.
class BoardTextItem
{
public:
    BoardTextItem()
    {
        KNRessourceManager* resources = KNRessourceManager::instance();
        int KNTilePackage::*grid = &BenchPackage::m_gridType;
        resources->tilePackage()->*grid = 1;
        resources->tilePackage()->setGridElementSize(QSize(50, 50));
        KNSettingsManager::instance()->setAllLevelsLocked(false);
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_WHATTHISRETURNNORMAL, true);
        KNBoard* board = resources->board();
        widget.resize(1366, 700);
        widget.show();
        QCoreApplication::processEvents();
        if (!board->setSize(QSize(10, 10)))
            return;
        KNTilePackageTile* tile = resources->textItemDatabase()->prepareTextTile(nullptr, true);
        centre = board->cell(3, 3, true, false)->zoomedRect().center();
        if (!board->placeTile(tile, centre, KNTilePackageTile::ANGLE_CUSTOM))
            return;
        item = board->itemsAt(centre, KNBoard::FILTER_ITEMS).last();
        view = widget.findChild<KNBoardWidgetViewport*>();
    }

    bool placed() const
    {
        if (!view)
            std::printf("  the text item could not be placed\n");
        return view;
    }

    KNTextItem* text() const
    {
        return KNRessourceManager::instance()->textItemDatabase()->textItem(item->tile());
    }

    // Clicks the item in investigation mode, which the Inspector key turns on and the closed
    // Inspector off; the answer gets the Inspector with its text box laid out in the Text tab as the
    // user sees it.
    bool inspect(const std::function<void(QDialog*, QTextEdit*)>& answer)
    {
        bool inspected = false;
        KNDialogRunner::setRunner([&](QDialog* dialog) {
            dialog->show();
            QCoreApplication::processEvents();
            auto* editor = dialog->findChild<KNTextEditionWidget*>();
            auto* edit = editor ? editor->findChild<QTextEdit*>(QStringLiteral("textEdit")) : nullptr;
            auto* tabs = dialog->findChild<QTabWidget*>();
            inspected = edit && tabs && editor->boardItem() == item;
            if (inspected) {
                tabs->setCurrentWidget(editor);
                QCoreApplication::processEvents();
                edit->document()->size();
                answer(dialog, edit);
            }
            return int(QDialog::Rejected);
        });
        // The item's middle where the view shows it: a long text makes it wider than the view.
        const QPoint at = (item->zoomedRect() & view->rect()).center();
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_TOGGLE_INSPECTOR, nullptr);
        KNPointer::useStandIn(view->mapToGlobal(at), Qt::NoModifier);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
        KNDialogRunner::setRunner({});
        KNPointer::useDesktop();
        return inspected;
    }

    KNBoardWidget widget;
    KNBoardItem* item = nullptr;
    KNBoardWidgetViewport* view = nullptr;
    QPoint centre;
};

// A text item on the board, its Text tab open in the Inspector; each clipboard is pasted over
// the item's text, and the time runs until the view has painted the item's new picture, built
// for the board at the picture scale.
bool printTextItemPastes(const QList<ItemPaste>& pastes)
{
    BoardTextItem board;
    if (!board.placed())
        return false;
    bool timed = true;
    const bool inspected = board.inspect([&](QDialog*, QTextEdit* edit) {
        const KNTextItem* text = board.text();
        // One paste into the item's box, its text item rendered and the board item resized,
        // then the view painted; checks that the item took the characters and shows them.
        const auto paste = [&](const QString& markup, bool html, double* ms) {
            double best = -1;
            for (int run = 0; run < kRuns; ++run) {
                edit->setPlainText(QStringLiteral("Hello World"));
                board.view->repaint();
                QMimeData* data = clipboardOf({"", markup, html});
                const QString characters = KNPlainPaste::text(data);
                QGuiApplication::clipboard()->setMimeData(data);
                edit->selectAll();
                QElapsedTimer timer;
                timer.start();
                edit->paste();
                board.view->repaint();
                const double elapsed = double(timer.nsecsElapsed()) / 1e6;
                const QPixmap* picture = text->bitmap()->pixmap();
                if (text->text() != characters || !picture || board.item->zoomedRect().size() != picture->size())
                    return QSize();
                best = best < 0 ? elapsed : std::min(best, elapsed);
                if (elapsed > 1000)
                    break;
            }
            *ms = best;
            return text->bitmap()->pixmap()->size();
        };
        for (const ItemPaste& wanted : pastes) {
            double clipboard = 0;
            double characters = 0;
            const QSize shown = paste(wanted.text, wanted.html, &clipboard);
            // The same characters offered as plain text: the box keeps them as they are.
            const QSize plainShown = wanted.html ? paste(wanted.text, false, &characters) : shown;
            timed = timed && !shown.isEmpty() && !plainShown.isEmpty();
            std::printf("  %-34s %6.1f KiB  %s %8.1f ms", wanted.name.constData(), double(wanted.text.size()) / 1024.0,
                        wanted.html ? "HTML alone" : "plain text", clipboard);
            if (wanted.html)
                std::printf("  as plain text %8.1f ms", characters);
            std::printf("  picture %5d x %5d", shown.width(), shown.height());
#ifdef BENCH_HAS_COST
            std::printf("  estimate of the item's text %8.1f",
                        KNMarkupCost::estimate(text->text(), Qt::RichText, KNMarkupCost::Styled));
#endif
            std::printf("\n");
            std::fflush(stdout);
        }
    });
    if (!inspected)
        std::printf("  the Inspector did not open on the text item\n");
    return inspected && timed;
}

// A text item on the board given each text: the item's picture made and the board painted,
// then the Inspector opened on it, until its Text tab shows the text laid out.
bool printTextItemReopens(const QList<AfterPaste>& texts)
{
    BoardTextItem board;
    if (!board.placed())
        return false;
    bool timed = true;
    for (const AfterPaste& wanted : texts) {
        const QString characters = wanted.characters();
        const double drawn = bestOf(kRuns, [&] {
            board.text()->setText(QStringLiteral("Hello World"));
            KNRessourceManager::instance()->textItemDatabase()->refreshTextTile(board.item->tile());
            board.view->repaint();
            QElapsedTimer timer;
            timer.start();
            board.text()->setText(characters);
            KNRessourceManager::instance()->textItemDatabase()->refreshTextTile(board.item->tile());
            board.view->repaint();
            return timer.isValid();
        });
        double reopen = 1e9;
        for (int run = 0; run < kRuns && (run == 0 || reopen < 3000); ++run) {
            QElapsedTimer timer;
            timer.start();
            bool shown = false;
            timed = board.inspect([&](QDialog*, QTextEdit* edit) {
                reopen = std::min(reopen, double(timer.nsecsElapsed()) / 1e6);
                shown = edit->toPlainText() == characters;
            }) && shown && timed;
        }
        std::printf("  %-30s drawn on the board %8.1f  Inspector opened on it %8.1f ms  load %.1f\n",
                    wanted.name.constData(), drawn, reopen, machineLoad());
        std::fflush(stdout);
    }
    return timed;
}

bool installReport(const QString& appDir)
{
    const QString game = appDir + "/data/packages/bench_game";
    const QString report = appDir + "/data/packages/bench_report";
    const QByteArray content = "[Report_Global]\ninstantiation_type=Stick_To_Pages\n\n"
                               "[Report_Layout]\nguid=a4\nname=A4\npage_size=210,297\npage_dpi=96\n\n"
                               "[Section]\nguid=story_section\nideal_height=60\n\n"
                               "[Bloc]\nguid=story_text\ntype=text\nideal_width=420\ncontent=%story\n\n"
                               "[editor]\nguid=story\ntype=Text_Editor\nname=Story\nis_editable=true\n"
                               "has_controls=true\ncontent=Once upon a time\n";
    return writeFile(game + "/description.ini", "[Package]\nguid=bench_game\ngame_name=Bench Game\n")
           && writeFile(game + "/content_1.ini", "[Config]\ngrid_type=Square\ngrid_element_size=32,32\n")
           && writeFile(report + "/description.ini", "[Package]\nguid=bench_report\nparent_guid=bench_game\n"
                                                     "game_name=Bench Report\npackage_type=report_generator\n")
           && writeFile(report + "/content_1.ini", content);
}

// Clicks the button and answers the report text editor it opens with the step, and its notice
// with Ok; the step leaves the editor through one of its buttons.
void editWith(QAbstractButton* button, const std::function<void(KNReportEditorTextEditDialog*, QTextEdit*)>& step)
{
    KNDialogRunner::setRunner([&step](QDialog* dialog) {
        auto* editor = qobject_cast<KNReportEditorTextEditDialog*>(dialog);
        if (!editor)
            return int(QDialog::Accepted);
        editor->show();
        step(editor, editor->findChild<QTextEdit*>(QStringLiteral("textEdit")));
        return editor->result();
    });
    button->click();
    QCoreApplication::processEvents();
    KNDialogRunner::setRunner({});
}

template <class T>
T* shownChild(const QWidget* window, const QString& name = QString())
{
    for (T* child : window->findChildren<T*>(name)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

// One report bloc of the text laid out and painted in a column of 420, as the page builder
// does; beside it Qt alone laying out the same stored text unpaged in that column and painting it.
void timeBloc(const QString& stored, double* bloc, double* qtAlone)
{
    KNTilePackageReportEditor* controller = KNRessourceManager::instance()->tilePackage()->reportEditor();
    KNQRessourceProvider* provider = controller->report()->ressourceProvider();
    const QString html = bulletsToTables(stored);
    *bloc = bestOf(kRuns, [&] {
        KNDocumentText text;
        text.setRessourceProvider(provider);
        text.setHtml(html);
        text.setWidth(420);
        text.layout();
        const QSize size = text.columnSize();
        if (size.height() <= 0)
            return false;
        QImage page(420, qMin(size.height(), 2000), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&page);
        text.paint(&painter, Qt::white, false);
        return true;
    });
    *qtAlone = bestOf(kRuns, [&] {
        KNQTextDocument document(provider);
        document.setHtml(html);
        document.setTextWidth(420);
        if (document.size().height() <= 0)
            return false;
        QImage page(420, 2000, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&page);
        document.drawContents(&painter, QRectF(page.rect()));
        return true;
    });
}

// The report of a generated package in the main window, its Report tab shown; for each text,
// the steps that follow its pastes, timed from the click to the window painted.
bool printAfterPastes(const QTemporaryDir& appDir, const QList<AfterPaste>& texts)
{
    const QString project = appDir.filePath(QStringLiteral("projects/bench.knv"));
    if (!installReport(appDir.path()) || !KNPackageManager::instance()->InitPackages()
        || !writeFile(project, "[Global]\nguid=BENCHAFTER\nsave_file_version=6\nname=Bench\n\n[Board_configuration]\n"
                               "board_size=4, 4\n\n[Packages]\npackage_guid=bench_game\nadd_package_guid_1=bench_report\n")) {
        std::printf("  cannot write the report package and project\n");
        return false;
    }
    BenchProject::ShownWindow shownWindow;
    KNGlobalActions::execute(KNGlobalActions::GA_OPEN_PROJECT, project);
    QCoreApplication::processEvents();
    QWidget* window = KNRessourceManager::instance()->mainWindow();
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    KNTilePackageReportEditor* controller = package ? package->reportEditor() : nullptr;
    KNTilePackageEditorContentEditor* story = controller ? controller->contentEditor(QStringLiteral("story")) : nullptr;
    QTabWidget* tabs = nullptr;
    for (QTabWidget* candidate : window ? window->findChildren<QTabWidget*>() : QList<QTabWidget*>()) {
        if (candidate->count() > 1 && candidate->tabText(1) == QLatin1String("Report"))
            tabs = candidate;
    }
    if (!story || !tabs) {
        std::printf("  the project did not open with its report\n");
        return false;
    }
    const auto showReportTab = [&] {
        tabs->setCurrentIndex(1);
        QCoreApplication::processEvents();
        window->repaint();
    };
    showReportTab();
    QToolButton* edit = shownChild<QToolButton>(window, QStringLiteral("editButton"));
    if (!edit) {
        std::printf("  the story has no edit button on the Report tab\n");
        return false;
    }
    const QString exported = appDir.filePath(QStringLiteral("projects/bench.pdf"));
    bool timed = true;
    for (const AfterPaste& text : texts) {
        const QString characters = text.characters();
        // Ok after the three pastes into the emptied story, until the page shows the new text.
        double ok = 1e9;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            bool pasted = false;
            editWith(edit, [&](KNReportEditorTextEditDialog* editor, QTextEdit* box) {
                box->selectAll();
                box->textCursor().removeSelectedText();
                for (const ItemPaste& clipboard : text.clipboards) {
                    QGuiApplication::clipboard()->setMimeData(clipboardOf(clipboard));
                    box->moveCursor(QTextCursor::End);
                    box->paste();
                }
                box->document()->size();
                QCoreApplication::processEvents();
                pasted = box->toPlainText() == characters;
                timer.start();
                editor->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
            });
            window->repaint();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            QTextDocument storedText;
            storedText.setHtml(story->valueText(QString()));
            if (!pasted || storedText.toPlainText() != characters) {
                timed = false;
                break;
            }
            ok = std::min(ok, ms);
            if (ms > 3000)
                break;
        }
        const QString stored = story->valueText(QString());
        // The editor opened again on the stored text, shown and laid out; Cancel closes it.
        double reopen = 1e9;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            bool shown = false;
            timer.start();
            editWith(edit, [&](KNReportEditorTextEditDialog* editor, QTextEdit* box) {
                box->document()->size();
                QCoreApplication::processEvents();
                editor->repaint();
                reopen = std::min(reopen, double(timer.nsecsElapsed()) / 1e6);
                shown = box->toPlainText() == characters;
                editor->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
            });
            if (!shown) {
                timed = false;
                break;
            }
            if (reopen > 3000)
                break;
        }
        // The Report tab shown again from the board's.
        const double tab = bestOf(kRuns, [&] {
            tabs->setCurrentIndex(0);
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            showReportTab();
            return timer.isValid();
        });
        const double pdf = bestOf(kRuns, [&] {
            QFile::remove(exported);
            return KNReportPDFExporter().exportToPdf(exported) && QFileInfo(exported).size() > 0;
        });
        double bloc = 0;
        double qtAlone = 0;
        timeBloc(stored, &bloc, &qtAlone);
        timed = timed && ok < 1e9 && reopen < 1e9 && tab >= 0 && pdf >= 0 && bloc >= 0 && qtAlone >= 0;
        std::printf("  %-30s Ok %8.1f  reopen %8.1f  Report tab %8.1f  PDF %8.1f  bloc %8.1f (Qt alone %8.1f) ms"
                    "  load %.1f\n",
                    text.name.constData(), ok, reopen, tab, pdf, bloc, qtAlone, machineLoad());
        std::fflush(stdout);
    }
    return timed;
}

#ifdef BENCH_HAS_COST
// The shape repeated as often as the estimate of its reading stays within the bound.
QString largestWithin(const QString& head, const QString& unit, Qt::TextFormat format,
                      KNMarkupCost::Reading reading = KNMarkupCost::Unstyled)
{
    int low = 1;
    int high = 1;
    while (KNMarkupCost::readable(head + unit.repeated(high), format, reading) && high < (1 << 22))
        high *= 2;
    while (low + 1 < high) {
        const int middle = (low + high) / 2;
        (KNMarkupCost::readable(head + unit.repeated(middle), format, reading) ? low : high) = middle;
    }
    return head + unit.repeated(low);
}
#endif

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
    const bool onlyTextItem = application.arguments().contains(QStringLiteral("--text-item"));
    const bool onlyLongLines = application.arguments().contains(QStringLiteral("--long-lines"));
    const bool onlyAfterPaste = application.arguments().contains(QStringLiteral("--after-paste"));
    if (onlyAfterPaste) {
        std::printf("after three pastes into the report text editor's story, in the main window (best of %d)\n", kRuns);
        // `--sizes=60,120,240` times those sizes in KB instead, to see how the steps grow.
        QList<AfterPaste> texts;
        for (const QString& argument : application.arguments()) {
            if (argument.startsWith(QLatin1String("--sizes="))) {
                for (const QString& size : argument.mid(8).split(QLatin1Char(',')))
                    texts += afterPastes(size.toInt() * 1000);
            }
        }
        if (texts.isEmpty())
            texts = afterPastes(64 * 1024) + afterPastes(240 * 1000);
        bool afterTimed = printAfterPastes(appDir, texts);
        std::printf("\nthe same texts in a text item on the board (best of %d)\n", kRuns);
        afterTimed = printTextItemReopens(texts) && afterTimed;
        printLoad("after");
        return afterTimed ? 0 : 1;
    }
    bool textItemTimed = true;
    KNTilePackageEditorContentEditor editor;
    editor.setGuid(QStringLiteral("story"));
    editor.setType(KNTilePackageEditorContentEditor::text_editor);
    editor.setContent({QStringLiteral("Once upon a time")});
    const QList<ItemPaste> longLinePastes = longLines(60 * 1024) + longLines(240 * 1024);
    if (onlyLongLines) {
        std::printf("long lines pasted at the end of every text box, laid out and painted (best of %d)\n", kRuns);
        const bool boxesTimed = printLongLinePastes(&editor, longLinePastes);
        std::printf("\nlong lines pasted into a text item on the board, until the board shows it (best of %d)\n",
                    kRuns);
        textItemTimed = printTextItemPastes(longLinePastes);
        printLoad("after");
        return boxesTimed && textItemTimed ? 0 : 1;
    }
    // The slow HTML of the issue, two shapes near the bound and markup typed into the box.
    QList<ItemPaste> itemPastes{
        {"<ul> + <li>a</li> x 5000", "<ul>" + QStringLiteral("<li>a</li>").repeated(5000), true},
        {"<ol> + <li>a</li> x 6000", "<ol>" + QStringLiteral("<li>a</li>").repeated(6000), true},
        {"<ol> + <li>a x 12000, unclosed", "<ol>" + QStringLiteral("<li>a").repeated(12000), true},
        {"a<br> x 12000", QStringLiteral("a<br>").repeated(12000), true},
        {"a row of 6000 cells", "<table><tr>" + QStringLiteral("<td>a</td>").repeated(6000), true},
        {"<b>bold</b> words, 200 lines", QStringLiteral("<b>bold</b> words\n").repeated(200).chopped(1), false},
        {"<li>a</li> x 300", "<ul>" + QStringLiteral("<li>a</li>").repeated(300), false},
    };
#ifdef BENCH_HAS_COST
    // Typed or loaded, the item's text is read as HTML under the item's style sheet: each
    // shape of HTML at the largest size the item reads.
    for (const Shape& shape : shapes()) {
        if (!shape.markdown)
            itemPastes.append(
                {shape.name, largestWithin(shape.head, shape.unit, Qt::RichText, KNMarkupCost::Styled), false});
    }
#endif
    itemPastes += longLinePastes;
    if (onlyTextItem) {
        std::printf("pastes into a text item on the board, until the board shows it (best of %d)\n", kRuns);
        textItemTimed = printTextItemPastes(itemPastes);
        printLoad("after");
        return textItemTimed ? 0 : 1;
    }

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
    std::printf("\nlong lines pasted at the end of every text box, laid out and painted (best of %d)\n", kRuns);
    const bool boxesTimed = printLongLinePastes(&editor, longLinePastes);
    std::printf("\npastes into a text item on the board, until the board shows it (best of %d)\n", kRuns);
    textItemTimed = printTextItemPastes(itemPastes) && boxesTimed;
    printLoad("after");
    return textItemTimed ? 0 : 1;
}
