#include "kntabledepthguard.h"

#include "knlogger.h"
#include "kntextbounds.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <cmath>
#include <limits>

namespace {

struct Piece
{
    QString text;
    QTextCharFormat format;
};

using Paragraph = QList<Piece>;

// A table of the text, nested at a level (1 for a table of the top level, 2 for a table in its
// cell...), and how many positions it spans, its nested tables' included.
struct Table
{
    QTextFrame* frame;
    int level;
    double positions;
};

// A picture of the text may come with a frame that holds no text: it is no table.
bool holdsText(const QTextFrame* frame)
{
    return frame->lastPosition() >= frame->firstPosition();
}

// The tables of the text in document order. Walked without recursion: a broken text may nest
// thousands of tables.
QList<Table> tablesOf(const QTextDocument* document)
{
    QList<Table> tables;
    QList<QPair<QTextFrame*, int>> pending;
    const QList<QTextFrame*> top = document->rootFrame()->childFrames();
    for (auto it = top.crbegin(); it != top.crend(); ++it) {
        if (holdsText(*it))
            pending.append({*it, 1});
    }
    while (!pending.isEmpty()) {
        const auto [frame, level] = pending.takeLast();
        tables << Table{frame, level, double(frame->lastPosition() - frame->firstPosition() + 1)};
        const QList<QTextFrame*> children = frame->childFrames();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            if (holdsText(*it))
                pending.append({*it, level + 1});
        }
    }
    return tables;
}

// Past the depth bound a table goes whatever it costs: the weight stops growing there.
constexpr int kWeightLevels = KNTableDepthGuard::maximumDepth + 1;

// What the text under more than freeDepth tables weighs once the tables nested deeper than
// the cap are paragraphs of their cells: a position under k tables weighs 2^k, as Qt lays the
// text of a cell out about twice for each table around it. The tables of the first level past
// freeDepth give their positions that weight, and each deeper table doubles it.
double deepCost(const QList<Table>& tables, int cap)
{
    const int weightCap = qMin(cap, kWeightLevels);
    double total = 0;
    for (const Table& table : tables) {
        if (table.level <= KNTableDepthGuard::freeDepth || table.level > weightCap)
            continue;
        const int doubling = table.level == KNTableDepthGuard::freeDepth + 1 ? table.level : table.level - 1;
        total += table.positions * std::ldexp(1.0, doubling);
    }
    return total;
}

// How many paragraphs of the text lie under each number of tables (the deepest counted
// together), all of them and those that hold text. Each cell holds one at least.
struct Paragraphs
{
    QList<double> all = QList<double>(kWeightLevels + 2, 0);
    QList<double> withText = QList<double>(kWeightLevels + 2, 0);
};

Paragraphs paragraphsUnder(const QTextDocument* document, const QList<Table>& tables)
{
    // Tables nest, so the tables around a paragraph are those that start at or before it less
    // those that end before it.
    QList<int> opened(document->blockCount() + 1, 0);
    for (const Table& table : tables) {
        ++opened[document->findBlock(table.frame->firstPosition()).blockNumber()];
        --opened[document->findBlock(table.frame->lastPosition()).blockNumber() + 1];
    }
    Paragraphs paragraphs;
    int around = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        around += opened.at(block.blockNumber());
        const int level = qMin(around, int(kWeightLevels + 1));
        ++paragraphs.all[level];
        if (block.length() > 1)
            ++paragraphs.withText[level];
    }
    return paragraphs;
}

// What the paragraphs under more than freeDepth tables weigh once the tables nested deeper
// than the cap are paragraphs of their cells: a paragraph under k tables weighs 2^k, as Qt lays
// each paragraph out as a text of its own, about twice for each table around it. Of the tables
// made paragraphs, only the paragraphs that hold text stay.
double paragraphCost(const Paragraphs& paragraphs, int cap)
{
    const int weightCap = qMin(cap, kWeightLevels);
    double total = 0;
    for (int level = KNTableDepthGuard::freeDepth + 1; level < paragraphs.all.size(); ++level) {
        if (level <= cap)
            total += paragraphs.all.at(level) * std::ldexp(1.0, qMin(level, weightCap));
        else if (cap > KNTableDepthGuard::freeDepth)
            total += paragraphs.withText.at(level) * std::ldexp(1.0, cap);
    }
    return total;
}

// The non-empty paragraphs of the frame's cells, nested frames' included, in order.
QList<Paragraph> paragraphsOf(const QTextFrame* frame)
{
    QList<Paragraph> paragraphs;
    const int last = frame->lastPosition();
    for (QTextBlock block = frame->document()->findBlock(frame->firstPosition());
         block.isValid() && block.position() <= last; block = block.next()) {
        Paragraph paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid())
                paragraph << Piece{it.fragment().text(), it.fragment().charFormat()};
        }
        if (!paragraph.isEmpty())
            paragraphs << paragraph;
    }
    return paragraphs;
}

void insertParagraphs(QTextCursor* cursor, const QList<Paragraph>& paragraphs)
{
    // The frame's marks ended the paragraph before it: text before and after the frame in
    // its cell now share one, which the frame's paragraphs and a break keep apart.
    bool afterText = !cursor->atBlockStart();
    for (const Paragraph& paragraph : paragraphs) {
        if (afterText)
            cursor->insertBlock();
        for (const Piece& piece : paragraph) {
            if (!piece.format.isImageFormat()) {
                cursor->insertText(piece.text, piece.format);
                continue;
            }
            for (qsizetype c = 0; c < piece.text.size(); ++c)
                cursor->insertImage(piece.format.toImageFormat());
        }
        afterText = true;
    }
    if (!cursor->atBlockStart() && !cursor->atBlockEnd())
        cursor->insertBlock();
}

} // namespace

int KNTableDepthGuard::depth(const QTextDocument* document)
{
    int deepest = 0;
    for (const Table& table : tablesOf(document))
        deepest = qMax(deepest, table.level);
    return deepest;
}

double KNTableDepthGuard::cost(const QTextDocument* document)
{
    return deepCost(tablesOf(document), std::numeric_limits<int>::max());
}

double KNTableDepthGuard::paragraphCost(const QTextDocument* document)
{
    return ::paragraphCost(paragraphsUnder(document, tablesOf(document)), std::numeric_limits<int>::max());
}

bool KNTableDepthGuard::limit(QTextDocument* document, const QString& owner)
{
    const QList<Table> tables = tablesOf(document);
    int deepest = 0;
    for (const Table& table : tables)
        deepest = qMax(deepest, table.level);
    // The deepest levels go first, each level whole, so that equal tables stay alike and the
    // levels that every text may hold stay as they are.
    int cap = qMin(deepest, int(maximumDepth));
    if (cap > freeDepth) {
        // Most texts have no table that deep, and their paragraphs are not counted.
        const Paragraphs paragraphs = paragraphsUnder(document, tables);
        while (cap > freeDepth
               && (deepCost(tables, cap) > costAllowance || ::paragraphCost(paragraphs, cap) > paragraphAllowance))
            --cap;
    }
    if (cap == deepest)
        return false;

    QList<QTextFrame*> flattened;
    for (const Table& table : tables) {
        if (table.level == cap + 1)
            flattened << table.frame;
    }
    const int costly = cap < qMin(deepest, int(maximumDepth)) ? int(flattened.size()) : 0;

    if (deepest > maximumDepth && KNTextBounds::firstReport(owner, QStringLiteral("depth"), size_t(document->characterCount()))) {
        KNLogger().error(QCoreApplication::translate("KNTableDepthGuard",
                                                     "%1: the text has tables nested %2 deep, where %3 levels are the "
                                                     "most that can be laid out in time; the tables nested deeper are "
                                                     "shown as plain paragraphs of their cells' text. Check the text's "
                                                     "table tags.")
                             .arg(KNTextBounds::ownerName(owner))
                             .arg(deepest)
                             .arg(maximumDepth));
    }
    if (costly > 0 && KNTextBounds::firstReport(owner, QStringLiteral("cost"), size_t(document->characterCount()))) {
        KNLogger().error(QCoreApplication::translate("KNTableDepthGuard",
                                                     "%1: the text holds too much text, or too many cells and paragraphs, in "
                                                     "tables within tables to be laid out in time; %n of its tables are "
                                                     "shown as plain paragraphs of their cells' text.",
                                                     nullptr, costly)
                             .arg(KNTextBounds::ownerName(owner)));
    }

    const bool undo = document->isUndoRedoEnabled();
    const bool modified = document->isModified();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // From the last table back, so that the places of the earlier ones stay as they are.
    for (auto it = flattened.crbegin(); it != flattened.crend(); ++it) {
        QTextFrame* frame = *it;
        const QList<Paragraph> paragraphs = paragraphsOf(frame);
        // The frame's start and end marks go with it.
        cursor.setPosition(frame->firstPosition() - 1);
        cursor.setPosition(frame->lastPosition() + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        insertParagraphs(&cursor, paragraphs);
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    document->setModified(modified);
    return true;
}
