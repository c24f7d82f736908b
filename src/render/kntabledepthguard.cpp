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

namespace {

struct Piece
{
    QString text;
    QTextCharFormat format;
};

using Paragraph = QList<Piece>;

// The deepest level of the frames under the root (the root being level 0) and, in document
// order, the frames one level past the bound. Walked without recursion: a broken text may
// nest thousands of tables.
int walk(QTextFrame* root, int bound, QList<QTextFrame*>* beyond)
{
    int deepest = 0;
    QList<QPair<QTextFrame*, int>> pending{{root, 0}};
    while (!pending.isEmpty()) {
        const auto [frame, level] = pending.takeLast();
        deepest = qMax(deepest, level);
        if (beyond && level == bound + 1)
            *beyond << frame;
        const QList<QTextFrame*> children = frame->childFrames();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            // A picture of the text may come with a frame that holds no text.
            if ((*it)->lastPosition() >= (*it)->firstPosition())
                pending.append({*it, level + 1});
        }
    }
    return deepest;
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

void report(const QTextDocument* document, const QString& owner, int depth)
{
    // Each layout and paint of a text reads it again: one error per text is enough.
    static QSet<QString> reported;
    const QString key = owner + QLatin1Char('\n') + QString::number(depth) + QLatin1Char('\n')
                        + QString::number(document->characterCount());
    if (reported.contains(key))
        return;
    reported.insert(key);
    const QString who = owner.isEmpty() ? QCoreApplication::translate("KNTableDepthGuard", "A text") : owner;
    KNLogger().error(QCoreApplication::translate("KNTableDepthGuard",
                                                 "%1: the text has tables nested %2 deep, where %3 levels are the "
                                                 "most that can be laid out in time; the deeper tables are shown as "
                                                 "plain paragraphs of their cells' text. Check the text's table tags.")
                         .arg(who)
                         .arg(depth)
                         .arg(KNTableDepthGuard::maximumDepth));
}

} // namespace

int KNTableDepthGuard::depth(const QTextDocument* document)
{
    return walk(document->rootFrame(), maximumDepth, nullptr);
}

bool KNTableDepthGuard::limit(QTextDocument* document, const QString& owner)
{
    QList<QTextFrame*> beyond;
    const int deepest = walk(document->rootFrame(), maximumDepth, &beyond);
    if (beyond.isEmpty())
        return false;
    report(document, owner, deepest);

    const bool undo = document->isUndoRedoEnabled();
    const bool modified = document->isModified();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // From the last frame back, so that the places of the earlier ones stay as they are.
    for (auto it = beyond.crbegin(); it != beyond.crend(); ++it) {
        QTextFrame* frame = *it;
        const QList<Paragraph> paragraphs = paragraphsOf(frame);
        // The frame's start and end marks go with it.
        const int start = frame->firstPosition() - 1;
        cursor.setPosition(start);
        cursor.setPosition(frame->lastPosition() + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        insertParagraphs(&cursor, paragraphs);
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    document->setModified(modified);
    return true;
}
