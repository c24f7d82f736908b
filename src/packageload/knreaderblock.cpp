/*
 * Gives section readers a common way to log and to check values. setReaderBlock ties the log to
 * the open group, and quoteSourceLine uses indexedKey to turn a key into the spelling held by the
 * source-line index before it asks the logger for the line. The index belongs to the settings
 * object and may be absent; keys then pass through unchanged.
 */
#include "knreaderblock.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "kntilepackagesettings.h"

#include <QColor>

namespace {

const int kCounterWidth = 9;
// A report code without a coded line: report() then writes the source line alone.
const int kSourceLineOnly = 9;

bool isNumbered(const QString& key)
{
    // Needs at least one character beyond the nine digits, so at(9) is in range; "000000012" alone
    // is not numbered.
    if (key.size() <= kCounterWidth || key.at(kCounterWidth) != QLatin1Char('@'))
        return false;
    for (int i = 0; i < kCounterWidth; ++i) {
        if (!key.at(i).isDigit())
            return false;
    }
    return true;
}

} // namespace

KNLogger* setReaderBlock(const QString& label, KNTilePackageSettings* group)
{
    KNLogger* logger = KNRessourceManager::instance()->logger();
    logger->setBlock(label, group->value(QStringLiteral("file_location")).toStringList());
    return logger;
}

QString plainKeyName(const QString& key)
{
    return isNumbered(key) ? key.mid(kCounterWidth + 1) : key;
}

QString indexedKey(KNTilePackageSettings* group, const QString& key)
{
    if (!group->sourceLineIndex())
        return key;
    const QStringList location = group->value(QStringLiteral("file_location")).toStringList();
    // Both the file and the header line are needed to form the index key.
    if (location.size() < 2)
        return key;
    const auto lines = group->sourceLineIndex()->groups.constFind(qMakePair(location.at(0), location.at(1).toInt()));
    if (lines == group->sourceLineIndex()->groups.constEnd() || lines->contains(key))
        return key;
    // The index keeps the blanks around a key ("guid = x" is indexed as "guid ").
    const QString counter = key.left(kCounterWidth + 1);
    for (auto it = lines->cbegin(); it != lines->cend(); ++it) {
        if (isNumbered(key) ? it.key().startsWith(counter) : it.key().trimmed() == key)
            return it.key();
    }
    // Without a match the key goes back as it came.
    return key;
}

void quoteSourceLine(KNTilePackageSettings* group, const QString& key)
{
    KNRessourceManager::instance()->logger()->report(kSourceLineOnly, indexedKey(group, key), group);
}

bool readColorItems(const QStringList& items, QColor* color)
{
    if (items.size() != 3 && items.size() != 4)
        return false;
    // A component that is not a number reads as 0; only the item count makes the reading fail, and
    // color is then left untouched.
    const int alpha = items.size() == 4 ? items.at(3).trimmed().toInt() : 255;
    *color = QColor(items.at(0).trimmed().toInt(), items.at(1).trimmed().toInt(), items.at(2).trimmed().toInt(), alpha);
    return true;
}

bool checkNewGuid(KNLogger* log, KNTilePackageSettings* group, const QString& guid, bool known)
{
    if (guid.isEmpty())
        return log->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("GUID"), group);
    if (known)
        return log->report(KNLogger::RC_DUPLICATE_GUID, QStringLiteral("GUID"), group);
    return true;
}
