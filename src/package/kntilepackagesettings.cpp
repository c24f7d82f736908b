/*
 * Loads a merged package source into QSettings with its own ini parser, then answers reads with
 * expanded values. While loading, readIniLine cuts out one logical line, unescapeKey and
 * unescapeValue decode its two halves, and readPackageSource stores the result under section and
 * key. A later read takes the raw value from the option record in force or from the file, passes
 * it to KNValueResolver and remembers the result. What is remembered depends on the option and the
 * loop too, so a change of either has to clear it or show in the loop's revision.
 */
#include "kntilepackagesettings.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagecondition.h"
#include "kntilepackageloop.h"
#include "kntilepackageoption.h"
#include "knvalueresolver.h"

#include <QIODevice>

namespace {

// A merged source holds every ini file of a package; far beyond any real one.
const qint64 kMaximumSourceSize = 256 * 1024 * 1024;

bool isIniSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// One logical line of the ini syntax, from its first non-blank character: a ';' outside
// quotes ends it (the rest is a comment), a quoted part and a backslash-escaped line end
// carry it over line breaks. equalsPos is the first '=' outside quotes, -1 when none.
bool readIniLine(const QByteArray& data, qsizetype& dataPos, qsizetype& lineStart, qsizetype& lineLength,
                 qsizetype& equalsPos)
{
    // For "a=1 ; note", a line break and "b=2", the first call gives "a=1 " with equalsPos 1 and
    // stops at the ';' in position 4. The second starts there, skips the comment and the break,
    // and gives "b=2" with lineStart 11 and equalsPos 12. Positions count from the start of data,
    // not of the line.
    const qsizetype dataLength = data.size();
    bool inQuotes = false;
    equalsPos = -1;
    lineStart = dataPos;
    while (lineStart < dataLength && isIniSpace(data.at(lineStart)))
        ++lineStart;

    qsizetype i = lineStart;
    while (i < dataLength) {
        const char ch = data.at(i++);
        if (ch == '=') {
            if (!inQuotes && equalsPos == -1)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                // The line break stays unread; the next call skips it as leading blank space.
                --i;
                break;
            }
        } else if (ch == '\\') {
            // The character behind a backslash is passed over without being looked at, so an
            // escaped quote does not toggle inQuotes and an escaped ';' starts no comment. A
            // two-character line end counts as one.
            if (i < dataLength) {
                const char escaped = data.at(i++);
                if (i < dataLength) {
                    const char after = data.at(i);
                    if ((escaped == '\n' && after == '\r') || (escaped == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            // A comment at the start of the line is skipped together with the blanks after it, and
            // the search for a line begins anew behind them.
            if (i == lineStart + 1) {
                while (i < dataLength && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < dataLength && isIniSpace(data.at(i)))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                // Left unread, the ';' is the first character the next call sees, which then skips
                // the comment.
                --i;
                break;
            }
        }
    }
    dataPos = i;
    lineLength = i - lineStart;
    // The length is 0 only when nothing but blanks and comments was left, and this ends the
    // caller's loop.
    return lineLength > 0;
}

// Group and key names: "%XX" and "%UXXXX" are characters, a backslash is the group separator.
void unescapeKey(QByteArrayView key, QString& result)
{
    // The name is appended to result, so a section prefix already there is kept. "%41b" adds "Ab"
    // and "%U0041" adds "A".
    const QString decoded = QString::fromUtf8(key);
    const qsizetype size = decoded.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar ch = decoded.at(i);
        if (ch == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != QLatin1Char('%') || i == size - 1) {
            result += ch;
            ++i;
            continue;
        }
        qsizetype firstDigit = i + 1;
        int digits = 2;
        if (decoded.at(i + 1) == QLatin1Char('U')) {
            ++firstDigit;
            digits = 4;
        }
        bool ok = false;
        // With too few characters left, or with digits that are not hexadecimal, ok stays false.
        // Then only the '%' is taken as text and the scan goes on right behind it, so "%zz" stays
        // "%zz".
        const ushort code = firstDigit + digits > size ? 0 : decoded.mid(firstDigit, digits).toUShort(&ok, 16);
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(code);
        i = firstDigit + digits;
    }
}

// Characters before limit are not removed. unescapeValue puts the limit behind the last escape, so
// a trailing blank written as "\x20" survives while a plain one goes.
void chopTrailingSpaces(QString& text, qsizetype limit)
{
    qsizetype n = text.size() - 1;
    while (n >= limit && (text.at(n) == QLatin1Char(' ') || text.at(n) == QLatin1Char('\t')))
        text.truncate(n--);
}

char escapedCharacter(char code)
{
    switch (code) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"': return '"';
    case '?': return '?';
    case '\'': return '\'';
    case '\\': return '\\';
    // 0 says that there is no simple escape and sends the caller on to the hexadecimal, octal and
    // line end cases.
    default: return 0;
    }
}

int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// A value in the ini syntax: quotes, backslash escapes, and commas outside quotes that make
// it a list. Unlike Qt's own ini format, no "@" tag is interpreted: the text stays as written.
QVariant unescapeValue(QByteArrayView value)
{
    // The value a, "b, c" becomes the list of "a" and "b, c", since the second comma stands inside
    // quotes. A comma at the very end adds an empty last item.
    QString text;
    QStringList list;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    const qsizetype size = value.size();

    auto skipSpaces = [&] {
        while (i < size && (value.at(i) == ' ' || value.at(i) == '\t'))
            ++i;
    };

    skipSpaces();
    qsizetype chopLimit = 0;
    while (i < size) {
        const char ch = value.at(i);
        if (ch == '\\') {
            ++i;
            if (i >= size)
                break;
            const char code = value.at(i++);
            if (const char plain = escapedCharacter(code)) {
                text += QLatin1Char(plain);
            } else if (code == 'x' && i < size && hexDigit(value.at(i)) >= 0) {
                uint character = 0;
                // Takes as many hexadecimal digits as follow and keeps the low 16 bits of the
                // number: "\x41" gives 0x41, the letter A.
                while (i < size && hexDigit(value.at(i)) >= 0)
                    character = (character << 4) + uint(hexDigit(value.at(i++)));
                text += QChar(ushort(character));
            } else if (code >= '0' && code <= '7') {
                // For "\101" the number runs 1, then 1 * 8 + 0 = 8, then 8 * 8 + 1 = 65, the
                // letter A.
                uint character = uint(code - '0');
                while (i < size && value.at(i) >= '0' && value.at(i) <= '7')
                    character = (character << 3) + uint(value.at(i++) - '0');
                text += QChar(ushort(character));
            } else if ((code == '\n' || code == '\r') && i < size) {
                // An escaped line end joins two lines and adds nothing to the text.
                const char after = value.at(i);
                if ((after == '\n' || after == '\r') && after != code)
                    ++i;
            }
            chopLimit = text.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            // Blanks between a closing quote and the next comma do not belong to the item.
            if (!inQuotes)
                skipSpaces();
        } else if (ch == ',' && !inQuotes) {
            // An item with a quoted part keeps its trailing blanks, as they may have been written
            // inside the quotes.
            if (!quoted)
                chopTrailingSpaces(text, chopLimit);
            isList = true;
            list << text;
            text.clear();
            quoted = false;
            ++i;
            skipSpaces();
            chopLimit = 0;
        } else {
            // The run begins behind the current character, so a comma inside quotes, which got
            // past the branch above, is taken as text. Decoding the run in one piece keeps the
            // bytes of a UTF-8 character together.
            qsizetype j = i + 1;
            while (j < size && value.at(j) != '\\' && value.at(j) != '"' && value.at(j) != ',')
                ++j;
            text += QString::fromUtf8(value.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted)
        chopTrailingSpaces(text, chopLimit);
    // Even "key=" with nothing behind it gives an empty text in a valid QVariant, which lets
    // KNTilePackageSettings::value tell an empty key from a missing one.
    if (!isList)
        return text;
    list << text;
    return list;
}

bool readPackageSource(QIODevice& device, QSettings::SettingsMap& map)
{
    // Tested before readAll, so that an oversized source is refused without being loaded into
    // memory.
    if (device.size() > kMaximumSourceSize) {
        KNRessourceManager::instance()->logger()->error(
            QObject::tr("Package source too large (%1 bytes).").arg(device.size()));
        return false;
    }
    const QByteArray data = device.readAll();
    // Skips the three bytes of a UTF-8 byte order mark, which would otherwise hide the '[' of a
    // header on the first line.
    qsizetype position = data.startsWith("\xef\xbb\xbf") ? 3 : 0;
    QString section;
    qsizetype lineStart = 0;
    qsizetype lineLength = 0;
    qsizetype equalsPos = -1;
    while (readIniLine(data, position, lineStart, lineLength, equalsPos)) {
        const QByteArrayView line(data.constData() + lineStart, lineLength);
        if (line.startsWith('[')) {
            // A header without its ']' takes the rest of the line as the name.
            const qsizetype close = line.indexOf(']');
            const QByteArrayView name = (close < 0 ? line.sliced(1) : line.sliced(1, close - 1)).trimmed();
            // Keys under "[general]" get no prefix, just like keys before the first header. A
            // section that is to keep the name as a prefix is written with a leading '%', which is
            // dropped here.
            section.clear();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                continue;
            if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else
                unescapeKey(name, section);
            section += QLatin1Char('/');
            continue;
        }
        // A line without '=' outside quotes carries no value and is passed over, as is one with
        // nothing before the '='.
        if (equalsPos < 0)
            continue;
        const QByteArrayView key = line.first(equalsPos - lineStart).trimmed();
        if (key.isEmpty())
            continue;
        QString fullKey = section;
        unescapeKey(key, fullKey);
        // Inserting replaces, so the last of several equal keys in a section wins.
        map.insert(fullKey, unescapeValue(line.sliced(equalsPos - lineStart + 1)));
    }
    return true;
}

// The merged source is only ever read.
bool refuseWriting(QIODevice&, const QSettings::SettingsMap&)
{
    return false;
}

QSettings::Format packageSourceFormat()
{
    // Registered once, on the first call, because QSettings has room for only a limited number of
    // custom formats. Keys of a format registered this way are case-sensitive, which is why
    // keyInAnyCase exists.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), readPackageSource, refuseWriting);
    return format;
}

} // namespace

void addSourceLine(KNSourceLineIndex& index, const QString& file, int groupLine, int line, const QString& key,
                   const QString& rawText)
{
    // The first line of a group creates its entry; a key met again in the same group replaces the
    // earlier line.
    index.groups[qMakePair(file, groupLine)].insert(key, KNSourceLine{line, rawText});
}

KNSourceLine findSourceLine(const KNSourceLineIndex& index, const QString& file, int groupLine, const QString& key)
{
    const auto group = index.groups.constFind(qMakePair(file, groupLine));
    if (group == index.groups.constEnd())
        return KNSourceLine();
    return group->value(key);
}

void clearSourceLines(KNSourceLineIndex& index)
{
    index.groups.clear();
}

// The package has to outlive this object, since the destructor still calls it through clearLoop.
// Starting index from ownIndex works only while ownIndex is declared before index in the class.
KNTilePackageSettings::KNTilePackageSettings(KNTilePackage* package, const QString& convertedFile)
    : QSettings(convertedFile, packageSourceFormat())
    , m_package(package)
    , m_condition(new KNTilePackageCondition(package))
    , ownIndex(new KNSourceLineIndex)
    , index(ownIndex)
{
}

KNTilePackageSettings::~KNTilePackageSettings()
{
    clearLoop();
    delete m_condition;
    // Only the index made by the constructor is deleted; one passed to setSourceLineIndex stays
    // with its owner.
    delete ownIndex;
}

QVariant KNTilePackageSettings::value(const QString& key, const QVariant& defaultValue) const
{
    // A record that exists answers alone: neither the file nor defaultValue is asked for a key it
    // lacks. An option guid unknown to the package falls through to the file.
    if (m_package && !m_currentOption.isEmpty()) {
        if (const KNTilePackageOption* option = m_package->option(m_currentOption))
            return option->value(key);
    }
    // Every value of the file is a text or a list, so an invalid answer means a missing key.
    const QVariant found = QSettings::value(key);
    if (found.isValid())
        return found;
    // Reached only on a miss, so a key spelled exactly as asked wins over one that differs in
    // case.
    const QString actualKey = keyInAnyCase(key);
    if (!actualKey.isEmpty())
        return QSettings::value(actualKey);
    return defaultValue;
}

QString KNTilePackageSettings::stringValue(const QString& key, const QVariant& defaultValue)
{
    const QString fullKey = group() + QLatin1Char('/') + key;
    if (cached(fullKey))
        return lastList.value(0);
    // The default passes through the resolver like a value from the file, so it may be written in
    // the value language as well.
    const QString text = KNValueResolver(m_package).resolveString(value(key, defaultValue).toString(), QVariant());
    remember(fullKey, {text});
    return text;
}

QStringList KNTilePackageSettings::listValue(const QString& key, const QVariant& defaultValue)
{
    const QString fullKey = group() + QLatin1Char('/') + key;
    if (cached(fullKey))
        return lastList;
    const KNValueResolver resolver(m_package);
    QStringList values;
    // A value without commas is stored as a text, which toStringList turns into a single item.
    const QStringList items = value(key, defaultValue).toStringList();
    for (const QString& item : items)
        values += resolver.resolveValue(item, QVariant());
    remember(fullKey, values);
    return values;
}

int KNTilePackageSettings::intValue(const QString& key, const QVariant& defaultValue)
{
    return stringValue(key, defaultValue).toInt();
}

void KNTilePackageSettings::beginGroup(QAnyStringView prefix)
{
    clearCache();
    QSettings::beginGroup(prefix);
}

QString KNTilePackageSettings::currentOption() const
{
    return m_currentOption;
}

void KNTilePackageSettings::setCurrentOption(const QString& guid)
{
    // The same key read from the option must not answer what the file said.
    clearCache();
    m_currentOption = guid;
}

KNTilePackage* KNTilePackageSettings::package() const
{
    return m_package;
}

KNTilePackageLoop* KNTilePackageSettings::loop() const
{
    return m_loop;
}

void KNTilePackageSettings::setLoop(KNTilePackageLoop* loop)
{
    // Handing in the loop already held must not delete it. A different one deletes its predecessor
    // before m_loop is overwritten.
    if (loop != m_loop)
        clearLoop();
    m_loop = loop;
    if (m_package)
        m_package->setCurrentLoop(loop);
    clearCache();
}

void KNTilePackageSettings::clearLoop()
{
    // The package must not keep pointing at a loop deleted here.
    if (m_package && m_package->currentLoopObject() == m_loop)
        m_package->setCurrentLoop(nullptr);
    // The cache has to go with the loop: revisions start from 0 in each loop, so a later loop
    // could show the number remembered from this one.
    delete m_loop;
    m_loop = nullptr;
    clearCache();
}

KNTilePackageCondition* KNTilePackageSettings::condition() const
{
    return m_condition;
}

KNSourceLineIndex* KNTilePackageSettings::sourceLineIndex() const
{
    return index;
}

void KNTilePackageSettings::setSourceLineIndex(KNSourceLineIndex* newIndex)
{
    // A null index switches back to the object's own. One passed in is used without being owned,
    // so it must live as long as it is set here.
    index = newIndex ? newIndex : ownIndex;
}

bool KNTilePackageSettings::cached(const QString& fullKey) const
{
    // An empty lastKey means that nothing is remembered; a real full key contains at least the '/'
    // and cannot be mistaken for it.
    return !lastKey.isEmpty() && fullKey == lastKey && lastLoopRevision == loopRevision();
}

void KNTilePackageSettings::remember(const QString& fullKey, const QStringList& values)
{
    lastKey = fullKey;
    lastList = values;
    lastLoopRevision = loopRevision();
}

void KNTilePackageSettings::clearCache()
{
    lastKey.clear();
    lastList.clear();
}

quint64 KNTilePackageSettings::loopRevision() const
{
    // Asks the package for the loop in force rather than m_loop, so a loop set there by other
    // means counts too. Without a loop the revision is 0.
    const KNTilePackageLoop* current = m_package ? m_package->currentLoopObject() : nullptr;
    return current ? current->revision() : 0;
}

QString KNTilePackageSettings::keyInAnyCase(const QString& key) const
{
    const QString currentGroup = group();
    // The flag is needed beside the group name: indexedGroup starts out empty, which is also the
    // name of the top level, and the first search there would find no index.
    if (!keyIndexValid || currentGroup != indexedGroup) {
        keysByLowerName.clear();
        const QStringList keys = allKeys();
        // Of several keys that differ only in case, the last one that allKeys lists is found.
        for (const QString& name : keys)
            keysByLowerName.insert(name.toLower(), name);
        indexedGroup = currentGroup;
        keyIndexValid = true;
    }
    return keysByLowerName.value(key.toLower());
}
