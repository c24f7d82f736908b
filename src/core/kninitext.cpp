#include "kninitext.h"

#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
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

// Keys and group names: letters, digits and "_-." as they stand, the group separator as a
// backslash, everything else as %XX or %UXXXX.
void appendKey(QByteArray& out, QStringView key)
{
    for (const QChar qc : key) {
        uint c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if (isKeyLetter(char16_t(c))) {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHex[c / 16];
            out += kHex[c % 16];
        } else {
            char code[4];
            for (int i = 3; i >= 0; --i) {
                code[i] = kHex[c % 16];
                c >>= 4;
            }
            out += "%U";
            out.append(code, 4);
        }
    }
}

QString valueText(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QLatin1String("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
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
    ValueWriter(QByteArray& out, bool encoded, qsizetype units)
        : m_out(out)
        , m_start(out.size())
        , m_encoded(encoded)
    {
        // At most six bytes per character, and the two quotes.
        const qsizetype needed = m_start + units * 6 + 2;
        if (out.capacity() < needed)
            out.reserve(std::max(needed, out.capacity() * 2));
        out.resize(needed);
        m_at = out.data() + m_start;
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
            const QByteArray bytes = m_toUtf8(QStringView(&qc, 1));
            std::memcpy(m_at, bytes.constData(), size_t(bytes.size()));
            m_at += bytes.size();
            const bool paired = m_pending.isHighSurrogate() && qc.isLowSurrogate();
            m_pending = qc.isSurrogate() && !paired ? qc : QChar();
        }
    }

    void finish()
    {
        char* const begin = m_out.data() + m_start;
        const bool blankEdge = m_at > begin && (*begin == ' ' || m_at[-1] == ' ');
        if (m_quoted || blankEdge) {
            std::memmove(begin + 1, begin, size_t(m_at - begin));
            *begin = '"';
            m_at[1] = '"';
            m_at += 2;
        }
        m_out.resize(m_at - m_out.data());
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

    QByteArray& m_out;
    qsizetype m_start;
    char* m_at = nullptr;
    bool m_encoded;
    bool m_quoted = false;
    bool m_escapeHexDigit = false;
    QChar m_pending;
    QStringEncoder m_toUtf8{QStringEncoder::Utf8};
};

// One value or list item, as QSettings turns it into text before escaping it.
void appendItem(QByteArray& out, const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Digits and a sign: nothing to escape or quote.
        out += value.toByteArray();
        return;
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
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

void appendValue(QByteArray& out, const QVariant& value)
{
    // A one-item QVariantList is not written as a list: it would read back as a plain text.
    const int type = value.metaType().id();
    const bool list = type == QMetaType::QStringList
        || (type == QMetaType::QVariantList && static_cast<const QVariantList*>(value.constData())->size() != 1);
    if (!list) {
        appendItem(out, value);
        return;
    }
    if (type == QMetaType::QStringList) {
        const QStringList& items = *static_cast<const QStringList*>(value.constData());
        if (items.isEmpty())
            out += "@Invalid()";
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i != 0)
                out += ", ";
            appendItem(out, QVariant(items.at(i)));
        }
        return;
    }
    const QVariantList& items = *static_cast<const QVariantList*>(value.constData());
    if (items.isEmpty())
        out += "@Invalid()";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i != 0)
            out += ", ";
        appendItem(out, items.at(i));
    }
}

thread_local QByteArray kept;

bool readNothing(QIODevice&, QSettings::SettingsMap&)
{
    return true;
}

bool keepText(QIODevice&, const QSettings::SettingsMap& map)
{
    kept = KNIniText::fromMap(map);
    return true;
}

} // namespace

QByteArray KNIniText::fromMap(const QSettings::SettingsMap& map)
{
    // Groups in name order, each with its keys in name order; keys outside every group go
    // to "General".
    struct Entry {
        QStringView key;
        const QVariant* value;
    };
    QMap<QString, QList<Entry>> groups;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString& whole = it.key();
        const qsizetype slash = whole.indexOf(QLatin1Char('/'));
        const QString group = slash < 0 ? QString() : whole.left(slash);
        const QStringView key = slash < 0 ? QStringView(whole) : QStringView(whole).mid(slash + 1);
        groups[group].append(Entry{key, &it.value()});
    }
    QByteArray out;
    bool first = true;
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        // The keys of one group arrive sorted by the whole key, which is their own order.
        const QList<Entry>& entries = group.value();
        if (!first)
            out += '\n';
        first = false;
        QByteArray name;
        appendKey(name, group.key());
        if (name.isEmpty())
            out += "[General]";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%General]";
        else
            out += '[' + name + ']';
        out += '\n';
        for (const Entry& entry : entries) {
            appendKey(out, entry.key);
            out += '=';
            appendValue(out, *entry.value);
            out += '\n';
        }
    }
    return out;
}

QSettings::Format KNIniText::keepingFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("kept"), readNothing, keepText);
    return format;
}

QByteArray KNIniText::takeKept()
{
    return std::exchange(kept, QByteArray());
}
