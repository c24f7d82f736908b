#include "knlonglinewrap.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

const QString kKeeperName = QStringLiteral("KNLongLineWrap");

// Qt breaks a line at a space as well, whatever the line break rules say of what follows it.
bool isBreakableSpace(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

// Calls found (start, end) for each run of the text past the bound where no line may break,
// in order, until it answers false.
template <class Found>
void forEachLongRun(const QString& text, Found found)
{
    if (text.size() <= KNLongLineWrap::kLongestRun)
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        if (at - start > KNLongLineWrap::kLongestRun) {
            qsizetype from = start;
            for (qsizetype i = start; i <= at; ++i) {
                if (i < at && !isBreakableSpace(text.at(i)))
                    continue;
                if (i - from > KNLongLineWrap::kLongestRun && !found(from, i))
                    return;
                from = i + 1;
            }
        }
        start = at;
    }
}

// Follows the document's changes; a child of it, it ends with it.
class Keeper : public QObject
{
public:
    explicit Keeper(QTextDocument* document)
        : QObject(document)
        , document(document)
    {
        setObjectName(kKeeperName);
        connect(document, &QTextDocument::contentsChange, this, &Keeper::changed);
        update(document->begin(), QTextBlock());
    }

private:
    void changed(int position, int, int added)
    {
        // Once wrapping anywhere, any change may have taken away the last long run.
        if (switched)
            update(document->begin(), QTextBlock());
        else
            update(document->findBlock(position), document->findBlock(position + added).next());
    }

    // Looks for a long run in the blocks from first up to end (not included).
    void update(QTextBlock first, const QTextBlock& end)
    {
        QTextOption option = document->defaultTextOption();
        if (switched && option.wrapMode() != QTextOption::WrapAnywhere)
            switched = false;
        if (!switched && option.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere)
            return;
        bool longRun = false;
        for (QTextBlock block = first; block.isValid() && block != end && !longRun; block = block.next())
            longRun = block.length() > KNLongLineWrap::kLongestRun && KNLongLineWrap::holdsLongRun(block.text());
        if (longRun == switched)
            return;
        switched = longRun;
        option.setWrapMode(longRun ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
        document->setDefaultTextOption(option);
    }

    QTextDocument* document;
    // The document wraps anywhere because of a long run.
    bool switched = false;
};

} // namespace

bool KNLongLineWrap::holdsLongRun(const QString& text)
{
    bool held = false;
    forEachLongRun(text, [&held](qsizetype, qsizetype) {
        held = true;
        return false;
    });
    return held;
}

void KNLongLineWrap::breakLongRuns(QTextDocument* document)
{
    if (!document)
        return;
    const QChar breakPoint(0x200b);
    const bool undo = document->isUndoRedoEnabled();
    QTextCursor cursor(document);
    bool editing = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.length() <= kLongestRun)
            continue;
        const QString text = block.text();
        QList<QPair<qsizetype, qsizetype>> runs;
        forEachLongRun(text, [&runs](qsizetype start, qsizetype end) {
            runs.append({start, end});
            return true;
        });
        if (runs.isEmpty())
            continue;
        // A text without such runs is left as it is, its undo steps too.
        if (!editing) {
            editing = true;
            document->setUndoRedoEnabled(false);
            cursor.beginEditBlock();
        }
        // A letter with its marks stays whole: a break point between them would part them.
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
        struct Piece
        {
            qsizetype start;
            qsizetype end;
            QTextCharFormat format;
            QString broken;
        };
        QList<Piece> pieces;
        // Runs and fragments come in order: the fragments before a run hold none of it, and none
        // of those after it, while a fragment may hold the end of one run and the start of the next.
        QTextBlock::iterator next = block.begin();
        for (const auto& run : runs) {
            for (; !next.atEnd(); ++next) {
                const QTextFragment fragment = next.fragment();
                if (fragment.position() - block.position() + fragment.length() > run.first)
                    break;
            }
            for (auto it = next; !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const qsizetype start = fragment.position() - block.position();
                if (start >= run.second)
                    break;
                const qsizetype from = qMax<qsizetype>(run.first, start);
                const qsizetype to = qMin<qsizetype>(run.second, start + fragment.length());
                QString broken;
                broken.reserve(2 * (to - from));
                for (qsizetype i = from; i < to; ++i) {
                    letters.setPosition(i);
                    if (i > run.first && letters.isAtBoundary())
                        broken += breakPoint;
                    broken += text.at(i);
                }
                pieces.append({from, to, fragment.charFormat(), broken});
            }
        }
        // From the last piece back, so that the places of those before it stay.
        for (auto piece = pieces.crbegin(); piece != pieces.crend(); ++piece) {
            cursor.setPosition(block.position() + int(piece->start));
            cursor.setPosition(block.position() + int(piece->end), QTextCursor::KeepAnchor);
            cursor.insertText(piece->broken, piece->format);
        }
    }
    if (!editing)
        return;
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

void KNLongLineWrap::keep(QTextDocument* document)
{
    if (document && !document->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly))
        new Keeper(document);
}
