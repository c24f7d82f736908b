/*
 * Counts the passes of a loop, steps its named iterators and fills the "<...>" references of a
 * text from a dataset or from an iterator. The pass counts from 0 after a restart and the dataset
 * page is one more, so pass 0 reads page 1. Changing a setting, restarting and moving on take a
 * fresh revision number, by which a caller can tell that the loop has changed.
 */
#include "kntilepackageloop.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"

#include <QRegularExpression>

namespace {

// A dataset value may hold references again; these caps end a text that never runs out
// of them instead of looping forever.
const int kMaximumReferences = 256;
const int kMaximumTextLength = 65536;
const int kMaximumWidth = 64;

// Unique across loops, so that a new loop at the address of a deleted one looks changed.
quint64 nextRevision()
{
    static quint64 revision = 0;
    return ++revision;
}

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

} // namespace

KNTilePackageLoop::KNTilePackageLoop(KNTilePackage* package, int maxLoop)
    : m_maxLoop(maxLoop)
    , package(package)
    , m_revision(nextRevision())
{
}

int KNTilePackageLoop::maxLoop() const
{
    return m_maxLoop;
}

void KNTilePackageLoop::setMaxLoop(int maxLoop)
{
    m_maxLoop = maxLoop;
    touch();
}

int KNTilePackageLoop::pass() const
{
    return m_pass;
}

QString KNTilePackageLoop::dataset() const
{
    return m_dataset;
}

void KNTilePackageLoop::setDataset(const QString& guid)
{
    m_dataset = guid;
    touch();
}

void KNTilePackageLoop::addIterator(const QString& name, int start, int step)
{
    // The current value begins at the start value, the same state that restart() returns to.
    iterators.insert(name, KNTilePackageLoopIterator{step, start, start});
    touch();
}

void KNTilePackageLoop::restart()
{
    m_pass = 0;
    for (KNTilePackageLoopIterator& iterator : iterators)
        iterator.current = iterator.start;
    touch();
}

int KNTilePackageLoop::next()
{
    // With a maximum of 2 the pass goes 0, 1, 2 and then stays; a call at the end leaves iterators
    // and revision as they are.
    if (m_pass + 1 <= m_maxLoop) {
        for (KNTilePackageLoopIterator& iterator : iterators)
            iterator.current += iterator.step;
        ++m_pass;
        touch();
    }
    return m_pass;
}

bool KNTilePackageLoop::atEnd() const
{
    return m_pass + 1 > m_maxLoop;
}

int KNTilePackageLoop::page() const
{
    return m_pass + 1;
}

int KNTilePackageLoop::currentValue(const QString& name) const
{
    return iterators.value(name).current;
}

// Moves the iterator by delta, not by its own step, and returns the new value. An unknown name
// gives 0 and no new revision.
int KNTilePackageLoop::advance(const QString& name, int delta)
{
    const auto found = iterators.find(name);
    if (found == iterators.end())
        return 0;
    found->current += delta;
    touch();
    return found->current;
}

QString KNTilePackageLoop::substitute(const QString& text)
{
    // Inverted greediness makes the match stop at the first ">", so "<a><b>" is taken as two
    // references and not as one.
    static const QRegularExpression reference(QStringLiteral("<.*>"), QRegularExpression::InvertedGreedinessOption);
    QString result = text;
    // The search starts from the beginning after each replacement, so references inside an
    // inserted value are resolved too.
    for (int count = 0;; ++count) {
        const QRegularExpressionMatch match = reference.match(result);
        if (!match.hasMatch())
            return result;
        // Reached only while a reference is left, so a long text without one is not reported.
        // After 256 replacements a further match ends the work, and the text is returned with its
        // remaining references.
        if (count == kMaximumReferences || result.size() > kMaximumTextLength) {
            logger()->report(KNLogger::RC_FORMULA_ERROR, text.left(kMaximumWidth), nullptr);
            return result;
        }

        const QString content = match.captured().mid(1, match.capturedLength() - 2);
        // "<>" and "<,>" leave no parts, and the reference is replaced by nothing.
        const QStringList parts = content.split(QLatin1Char(','), Qt::SkipEmptyParts);
        QString replacement;
        if (!parts.isEmpty() && parts.first().startsWith(QLatin1Char('%'))) {
            // The key is looked up in lower case without its "%": "<%Name>" asks for "name" on the
            // current page.
            const QString key = parts.first().toLower().mid(1);
            const QStringList values = package ? package->datasetValue(m_dataset, key, page()) : QStringList();
            if (!values.isEmpty())
                replacement = values.first();
        } else if (!parts.isEmpty()) {
            QString name = parts.first();
            int step = 0;
            if (name.contains(QLatin1String("++"))) {
                name.remove(QLatin1String("++"));
                step = 1;
            } else if (name.contains(QLatin1String("--"))) {
                name.remove(QLatin1String("--"));
                step = -1;
            }
            const auto iterator = iterators.find(name);
            if (iterator != iterators.end()) {
                // The old value is written and the step applied afterwards: with n at 7, "<n++,3>"
                // writes "007" and leaves n at 8.
                const int value = iterator->current;
                // The width is a minimum, so longer numbers are not cut. A second part that is no
                // number gives 0, which pads nothing.
                int width = parts.size() > 1 ? parts.at(1).toInt() : 1;
                if (width > kMaximumWidth) {
                    logger()->report(KNLogger::RC_VALUE_OUT_OF_RANGE, match.captured(), nullptr);
                    width = kMaximumWidth;
                }
                iterator->current += step;
                replacement = QString::number(value).rightJustified(width, QLatin1Char('0'));
            }
        }
        // An unknown name or a missing value leaves the replacement empty, so the reference
        // vanishes from the text.
        result.replace(match.capturedStart(), match.capturedLength(), replacement);
    }
}

quint64 KNTilePackageLoop::revision() const
{
    return m_revision;
}

void KNTilePackageLoop::touch()
{
    m_revision = nextRevision();
}
