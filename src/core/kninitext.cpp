#include "kninitext.h"

#include "knsafesave.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <numeric>
#include <optional>
#include <utility>

namespace {

const char kHex[] = "0123456789ABCDEF";

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isKeyLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-'
        || c == u'.';
}

// The file's text, written through a pointer into a buffer grown ahead of each piece.
class TextOut
{
public:
    // Room for n more bytes at the returned place; advanceTo() then moves past those written.
    char* room(qsizetype n)
    {
        if (m_end - m_at < n) {
            const qsizetype used = this->used();
            m_bytes.resize(std::max(used + n, m_bytes.size() * 2));
            m_at = m_bytes.data() + used;
            m_end = m_bytes.data() + m_bytes.size();
        }
        return m_at;
    }

    void advanceTo(char* at) { m_at = at; }

    void add(char c) { *room(1) = c, ++m_at; }

    void add(const char* text, qsizetype size)
    {
        std::memcpy(room(size), text, size_t(size));
        m_at += size;
    }

    template <qsizetype N>
    void add(const char (&text)[N])
    {
        add(text, N - 1);
    }

    QByteArray take()
    {
        m_bytes.resize(used());
        m_at = m_end = nullptr;
        return std::move(m_bytes);
    }

private:
    qsizetype used() const { return m_at ? m_at - m_bytes.constData() : 0; }

    QByteArray m_bytes;
    char* m_at = nullptr;
    char* m_end = nullptr;
};

// Keys and group names: letters, digits and "_-." as they stand, the group separator as a
// backslash, everything else as %XX or %UXXXX.
void appendKey(TextOut& out, QStringView key)
{
    char* at = out.room(key.size() * 6);
    for (const QChar qc : key) {
        uint c = qc.unicode();
        if (c == u'/') {
            *at++ = '\\';
        } else if (isKeyLetter(char16_t(c))) {
            *at++ = char(c);
        } else if (c <= 0xFF) {
            *at++ = '%';
            *at++ = kHex[c / 16];
            *at++ = kHex[c % 16];
        } else {
            *at++ = '%';
            *at++ = 'U';
            for (int shift = 12; shift >= 0; shift -= 4)
                *at++ = kHex[(c >> shift) & 0xF];
        }
    }
    out.advanceTo(at);
}

// The text QSettings makes of a value before escaping it; appendItem() writes integers,
// booleans, texts and bytes its own quicker way.
QString valueText(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QKeySequence:
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double: {
        QString text = value.toString();
        if (text.contains(QChar::Null))
            return QLatin1String("@String(") + text + QLatin1Char(')');
        if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        const bool dateTime = value.metaType().id() == QMetaType::QDateTime;
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            stream << value;
        }
        return QLatin1String(dateTime ? "@DateTime(" : "@Variant(") + QLatin1String(bytes.constData(), bytes.size())
            + QLatin1Char(')');
    }
    }
}

// Writes one value in QSettings' escaping: C escapes for controls, quotes and backslashes,
// UTF-8 for text (or \x escapes for the bytes of byte arrays and streamed variants), and
// double quotes around a value holding a separator or starting or ending with a blank.
class ValueWriter
{
public:
    // units: the most characters the value will be fed.
    ValueWriter(TextOut& out, bool encoded, qsizetype units)
        : m_out(out)
        , m_encoded(encoded)
    {
        // At most six bytes per character, and the two quotes.
        m_begin = m_at = out.room(units * 6 + 2);
    }

    void feed(QLatin1String text)
    {
        for (const char c : text)
            feed(QChar(uchar(c)));
    }

    void feed(QStringView text)
    {
        for (const QChar c : text)
            feed(c);
    }

    void feed(QChar qc)
    {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=')
            m_quoted = true;
        if (m_escapeHexDigit && isHexDigit(c)) {
            escapeHex(c);
            return;
        }
        m_escapeHexDigit = false;
        switch (c) {
        case u'\0':
            put('\\', '0');
            m_escapeHexDigit = true;
            return;
        case u'\a':
            put('\\', 'a');
            return;
        case u'\b':
            put('\\', 'b');
            return;
        case u'\f':
            put('\\', 'f');
            return;
        case u'\n':
            put('\\', 'n');
            return;
        case u'\r':
            put('\\', 'r');
            return;
        case u'\t':
            put('\\', 't');
            return;
        case u'\v':
            put('\\', 'v');
            return;
        case u'"':
        case u'\\':
            put('\\', char(c));
            return;
        default:
            break;
        }
        if (c <= 0x1F || (c >= 0x7F && !m_encoded)) {
            escapeHex(c);
            m_escapeHexDigit = true;
        } else if (c < 0x7F && m_pending.isNull()) {
            *m_at++ = char(c);
        } else {
            // A surrogate waits in the encoder for what follows: the other half of its pair,
            // or any other character, before which it becomes a replacement character. Until
            // then every plain character goes through the encoder too.
            if (!m_toUtf8)
                m_toUtf8.emplace(QStringEncoder::Utf8);
            const QByteArray bytes = (*m_toUtf8)(QStringView(&qc, 1));
            std::memcpy(m_at, bytes.constData(), size_t(bytes.size()));
            m_at += bytes.size();
            const bool paired = m_pending.isHighSurrogate() && qc.isLowSurrogate();
            m_pending = qc.isSurrogate() && !paired ? qc : QChar();
        }
    }

    void finish()
    {
        const bool blankEdge = m_at > m_begin && (*m_begin == ' ' || m_at[-1] == ' ');
        if (m_quoted || blankEdge) {
            std::memmove(m_begin + 1, m_begin, size_t(m_at - m_begin));
            *m_begin = '"';
            m_at[1] = '"';
            m_at += 2;
        }
        m_out.advanceTo(m_at);
    }

private:
    void put(char a, char b)
    {
        m_at[0] = a;
        m_at[1] = b;
        m_at += 2;
    }

    // "\x" and the code in lower-case hex without leading zeros.
    void escapeHex(char16_t c)
    {
        put('\\', 'x');
        int shift = 12;
        while (shift > 0 && (c >> shift) == 0)
            shift -= 4;
        for (; shift >= 0; shift -= 4)
            *m_at++ = "0123456789abcdef"[(c >> shift) & 0xF];
    }

    TextOut& m_out;
    char* m_begin = nullptr;
    char* m_at = nullptr;
    bool m_encoded;
    bool m_quoted = false;
    bool m_escapeHexDigit = false;
    QChar m_pending;
    // Made at the first character past ASCII.
    std::optional<QStringEncoder> m_toUtf8;
};

// One value or list item, as QSettings turns it into text before escaping it.
template <typename Number>
void appendNumber(TextOut& out, const QVariant& value)
{
    // Digits and a sign: nothing to escape or quote.
    char* at = out.room(24);
    out.advanceTo(std::to_chars(at, at + 24, *static_cast<const Number*>(value.constData())).ptr);
}

void appendItem(TextOut& out, const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
        appendNumber<int>(out, value);
        return;
    case QMetaType::UInt:
        appendNumber<uint>(out, value);
        return;
    case QMetaType::LongLong:
        appendNumber<qlonglong>(out, value);
        return;
    case QMetaType::ULongLong:
        appendNumber<qulonglong>(out, value);
        return;
    case QMetaType::Bool:
        if (*static_cast<const bool*>(value.constData()))
            out.add("true");
        else
            out.add("false");
        return;
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        ValueWriter writer(out, true, text.size() + 9);
        if (text.contains(QChar::Null)) {
            writer.feed(QLatin1String("@String("));
            writer.feed(QStringView(text));
            writer.feed(QLatin1Char(')'));
        } else {
            if (text.startsWith(QLatin1Char('@')))
                writer.feed(QLatin1Char('@'));
            writer.feed(QStringView(text));
        }
        writer.finish();
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        ValueWriter writer(out, false, bytes.size() + 12);
        writer.feed(QLatin1String("@ByteArray("));
        writer.feed(QLatin1String(bytes.constData(), bytes.size()));
        writer.feed(QLatin1Char(')'));
        writer.finish();
        return;
    }
    default: {
        const QString text = valueText(value);
        const bool encoded = !(text.startsWith(QLatin1String("@ByteArray(")) || text.startsWith(QLatin1String("@Variant("))
                               || text.startsWith(QLatin1String("@DateTime(")));
        ValueWriter writer(out, encoded, text.size());
        writer.feed(QStringView(text));
        writer.finish();
    }
    }
}

template <typename List>
void appendList(TextOut& out, const List& items)
{
    // An empty list reads back as an invalid value, whose list is empty too.
    if (items.isEmpty())
        out.add("@Invalid()");
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i != 0)
            out.add(", ");
        appendItem(out, QVariant(items.at(i)));
    }
}

void appendValue(TextOut& out, const QVariant& value)
{
    // A one-item QVariantList is not written as a list: it would read back as a plain text.
    switch (value.metaType().id()) {
    case QMetaType::QStringList:
        appendList(out, *static_cast<const QStringList*>(value.constData()));
        return;
    case QMetaType::QVariantList: {
        const QVariantList& items = *static_cast<const QVariantList*>(value.constData());
        if (items.size() != 1) {
            appendList(out, items);
            return;
        }
        break;
    }
    default:
        break;
    }
    appendItem(out, value);
}

} // namespace

// Groups in name order, each with its keys in name order; keys outside every group go to
// "General". Values come sorted by whole key, so the keys of one group follow each other
// in their own order, while the keys outside groups fall between the groups.
QByteArray KNIniText::text(const Values& entries)
{
    using Iterator = Values::const_iterator;
    struct Run {
        QStringView group;
        Iterator begin;
        Iterator end;
    };
    const auto groupOf = [](QStringView key) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        return slash < 0 ? QStringView() : key.first(slash);
    };
    QList<Run> runs;
    QList<Iterator> general;
    for (auto it = entries.cbegin(); it != entries.cend();) {
        const QStringView group = groupOf(it->first);
        if (group.isNull()) {
            general.append(it++);
            continue;
        }
        const Iterator begin = it;
        while (it != entries.cend() && groupOf(it->first) == group)
            ++it;
        runs.append(Run{group, begin, it});
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.group < b.group; });

    TextOut out;
    const auto writeEntry = [&out](const QPair<QString, QVariant>& entry, qsizetype keyStart) {
        appendKey(out, QStringView(entry.first).mid(keyStart));
        out.add('=');
        appendValue(out, entry.second);
        out.add('\n');
    };
    bool first = general.isEmpty();
    if (!first) {
        out.add("[General]\n");
        for (const Iterator& entry : general)
            writeEntry(*entry, 0);
    }
    for (const Run& run : runs) {
        if (!first)
            out.add('\n');
        first = false;
        TextOut name;
        appendKey(name, run.group);
        const QByteArray escaped = name.take();
        if (escaped.compare("general", Qt::CaseInsensitive) == 0) {
            out.add("[%General]");
        } else {
            out.add('[');
            out.add(escaped.constData(), escaped.size());
            out.add(']');
        }
        out.add('\n');
        for (Iterator entry = run.begin; entry != run.end; ++entry)
            writeEntry(*entry, run.group.size() + 1);
    }
    return out.take();
}

namespace {

// Every collector alive, in any thread: each leaves the list when it goes, in whatever order.
struct Collectors {
    QMutex mutex;
    QList<KNIniText::Collector*> alive;
};

Collectors& collectors()
{
    static Collectors all;
    return all;
}

// A path of the program's resources, which nothing can write, and one of its own for each
// collector: QSettings shares the values of all its objects on one path.
QString collectingPath()
{
    static std::atomic<quint64> count{0};
    return QStringLiteral(":/velmora/collected/%1.ini").arg(++count);
}

// The key setValue() stores: no empty part between separators, none at either end.
QString normalKey(QString key)
{
    const bool normal = !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
        && !key.contains(QLatin1String("//"));
    return normal ? key : key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// Both hold the same value, one as set in memory and one as read back from the file.
bool sameValue(const QVariant& set, const QVariant& read)
{
    if (set.metaType() == read.metaType()) {
        // Pictures (a report page's thumbnail) have no equality of their own: their pixels
        // are compared, in lists one item at a time.
        if (set.typeId() == QMetaType::QPixmap)
            return set.value<QPixmap>().toImage().convertToFormat(QImage::Format_ARGB32)
                == read.value<QPixmap>().toImage().convertToFormat(QImage::Format_ARGB32);
        if (set.typeId() == QMetaType::QVariantList) {
            const QVariantList written = set.toList();
            const QVariantList back = read.toList();
            if (written.size() != back.size())
                return false;
            for (int index = 0; index < written.size(); ++index) {
                if (!sameValue(written.at(index), back.at(index)))
                    return false;
            }
            return true;
        }
        return set == read;
    }
    if (set.typeId() == QMetaType::QVariantList || set.typeId() == QMetaType::QStringList)
        return set.toStringList() == read.toStringList();
    if (set.typeId() == QMetaType::QByteArray)
        return set.toByteArray() == read.toByteArray();
    // A value without a text of its own (a picture) cannot be the same as one of another kind.
    return set.canConvert<QString>() && set.toString() == read.toString();
}

// A value as the log shows it: its text, cut short, or its kind.
QString shown(const QVariant& value)
{
    if (!value.isValid())
        return QCoreApplication::translate("KNIniText", "nothing");
    if (value.typeId() == QMetaType::QByteArray)
        return QCoreApplication::translate("KNIniText", "%1 bytes").arg(value.toByteArray().size());
    QString text;
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList)
        text = value.toStringList().join(QLatin1String(", "));
    else if (value.canConvert<QString>())
        text = value.toString();
    else
        return QCoreApplication::translate("KNIniText", "a %1").arg(QLatin1String(value.typeName()));
    const qsizetype longest = 60;
    return QLatin1Char('"') + (text.size() > longest ? text.left(longest) + QStringLiteral("...") : text)
        + QLatin1Char('"');
}

} // namespace

bool KNIniText::readsBackAs(const QByteArray& text, const Values& values, const QString& path, QString* difference,
                            QString* systemReason)
{
    const auto differs = [difference, systemReason](const QString& what, const QString& reason = QString()) {
        *difference = what;
        *systemReason = reason;
        return false;
    };
    // Created exclusively under a fresh name: it never takes a user's file, and QSettings has
    // nothing of it in its cache. Nothing waits for the disk: the copy is only read.
    const QFileInfo target(path);
    QTemporaryFile copy(target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".check.XXXXXX"));
    if (!copy.open())
        return differs(QCoreApplication::translate("KNIniText", "the copy to read back cannot be created"),
                       copy.errorString());
    if (copy.write(text) != text.size() || !copy.flush())
        return differs(QCoreApplication::translate("KNIniText", "the copy to read back cannot be written"),
                       KNSafeSave::writeFailure(copy));
    copy.close();
    QSettings check(copy.fileName(), QSettings::IniFormat);
    if (check.status() != QSettings::NoError)
        return differs(QCoreApplication::translate("KNIniText", "the text does not read back as an ini file"));
    QStringList keys = check.allKeys();
    std::sort(keys.begin(), keys.end());
    for (qsizetype i = 0; i < std::max(keys.size(), values.size()); ++i) {
        if (i >= keys.size() || (i < values.size() && values.at(i).first < keys.at(i)))
            return differs(QCoreApplication::translate("KNIniText", "the key \"%1\" does not read back")
                               .arg(values.at(i).first));
        if (i >= values.size() || keys.at(i) < values.at(i).first)
            return differs(QCoreApplication::translate("KNIniText", "the key \"%1\" reads back but was not written")
                               .arg(keys.at(i)));
        const QVariant read = check.value(keys.at(i));
        if (sameValue(values.at(i).second, read))
            continue;
        const QString written = shown(values.at(i).second);
        if (shown(read) == written)
            return differs(QCoreApplication::translate("KNIniText", "the key \"%1\" reads back with other content than its %2")
                               .arg(keys.at(i), QLatin1String(values.at(i).second.typeName())));
        return differs(QCoreApplication::translate("KNIniText", "the key \"%1\" reads back as %2 instead of %3")
                           .arg(keys.at(i), shown(read), written));
    }
    return true;
}

// On a path that cannot be written, QSettings keeps what it is given in memory, and neither
// locks nor writes a file when it syncs.
KNIniText::Collector::Collector()
    : m_settings(collectingPath(), QSettings::IniFormat)
{
    Collectors& all = collectors();
    QMutexLocker lock(&all.mutex);
    all.alive.append(this);
}

KNIniText::Collector::~Collector()
{
    Collectors& all = collectors();
    QMutexLocker lock(&all.mutex);
    all.alive.removeOne(this);
}

KNIniText::Collector* KNIniText::Collector::of(const QSettings& settings)
{
    Collectors& all = collectors();
    QMutexLocker lock(&all.mutex);
    for (Collector* collector : qAsConst(all.alive)) {
        if (&collector->m_settings == &settings)
            return collector;
    }
    return nullptr;
}

void KNIniText::Collector::add(QString key, QVariant value)
{
    key = normalKey(std::move(key));
    if (key.isEmpty()) {
        qWarning("KNIniText::Collector::add: a key of separators alone is refused");
        return;
    }
    m_added.append({std::move(key), std::move(value)});
}

KNIniText::Values KNIniText::Collector::take()
{
    // The settings object lists and clears the keys of its open group only.
    while (!m_settings.group().isEmpty())
        m_settings.endGroup();
    QSettings::SettingsMap map;
    for (const QString& key : m_settings.allKeys())
        map.insert(key, m_settings.value(key));
    // QSettings keeps the values of a path it could not write for the next object on it.
    m_settings.clear();

    // Both sorted by key, then merged. As with setValue(), the last value added under a key
    // wins, and an added value replaces a set one.
    QList<qsizetype> order(m_added.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](qsizetype a, qsizetype b) { return m_added.at(a).first < m_added.at(b).first; });
    Values values;
    values.reserve(map.size() + m_added.size());
    auto set = map.cbegin();
    for (qsizetype i = 0; i < order.size(); ++i) {
        QPair<QString, QVariant>& added = m_added[order.at(i)];
        if (i + 1 < order.size() && m_added.at(order.at(i + 1)).first == added.first)
            continue;
        for (; set != map.cend() && set.key() < added.first; ++set)
            values.append({set.key(), set.value()});
        if (set != map.cend() && set.key() == added.first)
            ++set;
        values.append(std::move(added));
    }
    for (; set != map.cend(); ++set)
        values.append({set.key(), set.value()});
    m_added.clear();
    return values;
}

QByteArray KNIniText::Collector::text()
{
    return KNIniText::text(take());
}
