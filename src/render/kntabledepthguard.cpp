#include "kntabledepthguard.h"

#include "knlogger.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>

namespace {

struct Piece
{
    QString text;
    QTextCharFormat format;
};

using Paragraph = QList<Piece>;

// A table of the text's top level: how deep the frames in it nest (itself being level 1) and
// what its text weighs beyond the weight of 1 that every character has.
struct TopTable
{
    QTextFrame* frame;
    int deepest;
    double cost;
};

// A picture of the text may come with a frame that holds no text: it is no table.
bool holdsText(const QTextFrame* frame)
{
    return frame->lastPosition() >= frame->firstPosition();
}

// The tables of the top level in document order. A frame at level k adds 2^(k-1) for each
// position in it, so that a position under k tables weighs 2^k in all. Walked without
// recursion: a broken text may nest thousands of tables.
QList<TopTable> topTables(const QTextDocument* document)
{
    QList<TopTable> tables;
    const QList<QTextFrame*> top = document->rootFrame()->childFrames();
    for (QTextFrame* table : top) {
        if (!holdsText(table))
            continue;
        TopTable entry{table, 0, 0};
        QList<QPair<QTextFrame*, int>> pending{{table, 1}};
        while (!pending.isEmpty()) {
            const auto [frame, level] = pending.takeLast();
            entry.deepest = qMax(entry.deepest, level);
            // Past the bound the table goes whatever it costs: the weight stops growing there.
            const int weightLevel = qMin(level, KNTableDepthGuard::maximumDepth + 1);
            entry.cost += double(frame->lastPosition() - frame->firstPosition() + 1) * std::ldexp(1.0, weightLevel - 1);
            const QList<QTextFrame*> children = frame->childFrames();
            for (auto it = children.crbegin(); it != children.crend(); ++it) {
                if (holdsText(*it))
                    pending.append({*it, level + 1});
            }
        }
        tables << entry;
    }
    return tables;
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

// Each layout and paint of a text reads it again: one error per text is enough.
bool firstReport(const QTextDocument* document, const QString& owner, const QString& kind)
{
    static QSet<QString> reported;
    const QString key = owner + QLatin1Char('\n') + kind + QLatin1Char('\n') + QString::number(document->characterCount());
    if (reported.contains(key))
        return false;
    reported.insert(key);
    return true;
}

QString who(const QString& owner)
{
    return owner.isEmpty() ? QCoreApplication::translate("KNTableDepthGuard", "A text") : owner;
}

} // namespace

int KNTableDepthGuard::depth(const QTextDocument* document)
{
    int deepest = 0;
    for (const TopTable& table : topTables(document))
        deepest = qMax(deepest, table.deepest);
    return deepest;
}

double KNTableDepthGuard::cost(const QTextDocument* document)
{
    double total = document->characterCount();
    for (const TopTable& table : topTables(document))
        total += table.cost;
    return total;
}

bool KNTableDepthGuard::limit(QTextDocument* document, const QString& owner)
{
    QList<TopTable> tables = topTables(document);
    const double length = document->characterCount();
    double total = length;
    int deepest = 0;
    for (const TopTable& table : tables) {
        total += table.cost;
        deepest = qMax(deepest, table.deepest);
    }
    const double budget = costFactor * length + costAllowance;
    if (deepest <= maximumDepth && total <= budget)
        return false;

    // Too deep tables go whatever they cost, then the costliest others until the text fits.
    QSet<QTextFrame*> flattened;
    for (const TopTable& table : tables) {
        if (table.deepest > maximumDepth) {
            flattened.insert(table.frame);
            total -= table.cost;
        }
    }
    QList<TopTable> byCost;
    for (const TopTable& table : tables) {
        if (!flattened.contains(table.frame))
            byCost << table;
    }
    std::stable_sort(byCost.begin(), byCost.end(), [](const TopTable& a, const TopTable& b) { return a.cost > b.cost; });
    int costly = 0;
    for (const TopTable& table : byCost) {
        if (total <= budget)
            break;
        flattened.insert(table.frame);
        total -= table.cost;
        ++costly;
    }

    if (deepest > maximumDepth && firstReport(document, owner, QStringLiteral("depth"))) {
        KNLogger().error(QCoreApplication::translate("KNTableDepthGuard",
                                                     "%1: the text has tables nested %2 deep, where %3 levels are the "
                                                     "most that can be laid out in time; the tables that hold the deeper "
                                                     "ones are shown as plain paragraphs of their cells' text. Check the "
                                                     "text's table tags.")
                             .arg(who(owner))
                             .arg(deepest)
                             .arg(maximumDepth));
    }
    if (costly > 0 && firstReport(document, owner, QStringLiteral("cost"))) {
        KNLogger().error(QCoreApplication::translate("KNTableDepthGuard",
                                                     "%1: the text holds too much text in tables within tables to be laid "
                                                     "out in time; %n of its tables are shown as plain paragraphs of their "
                                                     "cells' text.",
                                                     nullptr, costly)
                             .arg(who(owner)));
    }

    const bool undo = document->isUndoRedoEnabled();
    const bool modified = document->isModified();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // From the last table back, so that the places of the earlier ones stay as they are.
    for (auto it = tables.crbegin(); it != tables.crend(); ++it) {
        QTextFrame* frame = it->frame;
        if (!flattened.contains(frame))
            continue;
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
