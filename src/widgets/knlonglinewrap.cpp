#include "knlonglinewrap.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace {

const QString kKeeperName = QStringLiteral("KNLongLineWrap");

// Qt breaks a line at a space as well, whatever the line break rules say of what follows it.
bool isBreakableSpace(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

bool longRunBetween(const QString& text, qsizetype from, qsizetype to)
{
    qsizetype start = from;
    for (qsizetype i = from; i < to; ++i) {
        if (isBreakableSpace(text.at(i)))
            start = i + 1;
        else if (i + 1 - start > KNLongLineWrap::kLongestRun)
            return true;
    }
    return false;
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
    if (text.size() <= kLongestRun)
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        if (at - start > kLongestRun && longRunBetween(text, start, at))
            return true;
        start = at;
    }
    return false;
}

void KNLongLineWrap::keep(QTextDocument* document)
{
    if (document && !document->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly))
        new Keeper(document);
}
