/*
 * Steps through HTML text one tag at a time with a single position that moves forward. Both public
 * stepping calls share advance, which skips text and comments, reads the tag's name with word and
 * its attributes with readAttributes, then stops behind the ">". The name, attributes and flags
 * describe the current tag until the next step overwrites them. On the way the reader also notes
 * the first visible character and the element that hides its text, which firstShownPosition relies
 * on.
 */
#include "knhtmltagreader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace {

// The characters of a word as Qt reads them. Qt's reader alone knows every entity it reads,
// numbered ones of the Windows code page included, so it reads the word as an image's name.
QString entitiesRead(const QString& written)
{
    // Without an ampersand there is no entity to read, which spares building a document for most
    // words.
    if (!written.contains(QLatin1Char('&')))
        return written;
    QString quoted = written;
    // An unquoted word may hold a double quote, which would end the src attribute early.
    quoted.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    QTextDocument reader;
    reader.setHtml(QStringLiteral("<img src=\"") + quoted + QStringLiteral("\">"));
    for (auto it = reader.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isImageFormat())
            return format.toImageFormat().name();
    }
    return written;
}

} // namespace

KNHtmlTagReader::KNHtmlTagReader(const QString& html, qsizetype from)
    : m_html(html)
    , m_position(from)
{
}

// Searches from the back, so for <img src=a source=b> the source is b. The pointer leads into the
// current tag's list and is good until the next step clears it.
const KNHtmlTagReader::Attribute* KNHtmlTagReader::lastOf(const QStringList& names) const
{
    for (auto it = m_attributes.crbegin(); it != m_attributes.crend(); ++it) {
        if (names.contains(it->name))
            return &*it;
    }
    return nullptr;
}

QString KNHtmlTagReader::imageSource() const
{
    static const QStringList sourceNames{QStringLiteral("src"), QStringLiteral("source")};
    if (m_tagName != QLatin1String("img"))
        return QString();
    const Attribute* source = lastOf(sourceNames);
    return source ? source->value : QString();
}

QString KNHtmlTagReader::sourceAttribute(const QString& source)
{
    return QStringLiteral(" src=\"") + source.toHtmlEscaped() + QLatin1Char('"');
}

qsizetype KNHtmlTagReader::firstShownPosition(const QString& html)
{
    // Text before a tag is noted before next returns that tag, so a picture counts only when no
    // text came first. In "<p> Hi<img>" the H at 4 is found while moving to the picture, and 4 is
    // returned.
    KNHtmlTagReader reader(html);
    while (reader.m_firstText < 0 && reader.next()) {
        if (reader.m_firstText < 0 && reader.m_hiddenIn.isEmpty() && reader.m_tagName == QLatin1String("img"))
            return reader.m_tagStart;
    }
    return reader.m_firstText;
}

bool KNHtmlTagReader::next()
{
    return advance(false);
}

bool KNHtmlTagReader::nextTag()
{
    return advance(true);
}

bool KNHtmlTagReader::advance(bool closings)
{
    const qsizetype size = m_html.size();
    while (m_position < size) {
        const QChar c = m_html.at(m_position++);
        if (c != QLatin1Char('<')) {
            // Blanks Qt collapses show nothing before the text; a no-break space shows.
            if (m_firstText < 0 && m_hiddenIn.isEmpty() && (!c.isSpace() || c == QChar::Nbsp))
                m_firstText = m_position - 1;
            continue;
        }
        m_tagStart = m_position - 1;
        skipBlanks();
        if (at(QLatin1Char('!'))) {
            ++m_position;
            if (at(QLatin1Char('-')) && at(QLatin1Char('-'), 1)) {
                // The search starts behind the two opening dashes, so they cannot serve as part of
                // the closing ones. A comment that is not closed takes the rest of the text.
                const qsizetype close = m_html.indexOf(QLatin1String("-->"), m_position + 2);
                m_position = close < 0 ? size : close + 3;
            } else {
                skipPast(QLatin1Char('>'));
            }
            continue;
        }
        m_attributes.clear();
        m_selfClosed = false;
        if (at(QLatin1Char('/'))) {
            ++m_position;
            const QString name = word().toLower();
            // This happens even when closing tags are not reported; otherwise next would treat
            // everything after "</style>" as hidden.
            if (name == m_hiddenIn)
                m_hiddenIn.clear();
            skipPast(QLatin1Char('>'));
            if (!closings)
                continue;
            m_tagName = name;
            m_closing = true;
            return true;
        }
        m_closing = false;
        m_tagName = word().toLower();
        // The outermost hiding element is kept: a "<style>" inside a title does not replace it, so
        // the title's own closing tag ends the hiding.
        if (m_hiddenIn.isEmpty()
            && (m_tagName == QLatin1String("style") || m_tagName == QLatin1String("title")
                || m_tagName == QLatin1String("script")))
            m_hiddenIn = m_tagName;
        // Without a blank after its name a tag has no attributes.
        if (m_position < size && m_html.at(m_position).isSpace())
            readAttributes();
        // What Qt did not take as attributes is passed over up to the first ">", quoted or not;
        // a "/" on the way closes the element.
        const qsizetype end = m_html.indexOf(QLatin1Char('>'), m_position);
        // A slash inside an attribute value lies before this stretch: <img src=a/b> is not
        // self-closed, while <br/> and <br /> are.
        m_selfClosed = QStringView(m_html).mid(m_position, (end < 0 ? size : end) - m_position).contains(QLatin1Char('/'));
        m_position = end < 0 ? size : end + 1;
        return true;
    }
    return false;
}

// False past the end of the text, so callers can look ahead without checking the length.
bool KNHtmlTagReader::at(QChar c, qsizetype ahead) const
{
    return m_position + ahead < m_html.size() && m_html.at(m_position + ahead) == c;
}

void KNHtmlTagReader::skipBlanks()
{
    while (m_position < m_html.size() && m_html.at(m_position).isSpace())
        ++m_position;
}

void KNHtmlTagReader::skipPast(QChar c)
{
    const qsizetype found = m_html.indexOf(c, m_position);
    m_position = found < 0 ? m_html.size() : found + 1;
}

// Reads a double-quoted, single-quoted or bare word and leaves the position behind it. A quoted
// word that is not closed runs to the end of the text.
QString KNHtmlTagReader::word()
{
    const qsizetype size = m_html.size();
    if (at(QLatin1Char('"'))) {
        const qsizetype start = ++m_position;
        const qsizetype close = m_html.indexOf(QLatin1Char('"'), start);
        m_position = close < 0 ? size : close + 1;
        return entitiesRead(m_html.mid(start, (close < 0 ? size : close) - start));
    }
    if (at(QLatin1Char('\''))) {
        // A quote after a backslash does not close; both stay in the word.
        const qsizetype start = ++m_position;
        while (m_position < size) {
            // The quote just read is at m_position - 1, so this looks at the character before it.
            // For '' that is the opening quote, which lets an empty word close.
            if (m_html.at(m_position++) == QLatin1Char('\'') && m_html.at(m_position - 2) != QLatin1Char('\\'))
                return m_html.mid(start, m_position - 1 - start);
        }
        return m_html.mid(start);
    }
    const qsizetype start = m_position;
    while (m_position < size) {
        const QChar c = m_html.at(m_position);
        // A slash ends the word only right before ">": <br/> gives "br", but a/b stays whole. The
        // stopping character is not consumed.
        if (c == QLatin1Char('>') || (c == QLatin1Char('/') && at(QLatin1Char('>'), 1)) || c == QLatin1Char('<')
            || c == QLatin1Char('=') || c.isSpace())
            break;
        ++m_position;
    }
    return entitiesRead(m_html.mid(start, m_position - start));
}

void KNHtmlTagReader::readAttributes()
{
    while (m_position < m_html.size()) {
        Attribute attribute;
        attribute.start = m_position;
        skipBlanks();
        if (at(QLatin1Char('>')) || at(QLatin1Char('/')))
            return;
        attribute.name = word().toLower();
        // At a "<" the word is empty and the position stands still, so going on would loop
        // forever.
        if (attribute.name.isEmpty())
            return;
        attribute.end = m_position;
        // A name without "=" gets this value, so it is kept as an attribute.
        attribute.value = QStringLiteral("1");
        skipBlanks();
        if (at(QLatin1Char('='))) {
            ++m_position;
            skipBlanks();
            attribute.value = word();
            attribute.end = m_position;
        } else {
            // The blanks after a name alone go with what follows.
            m_position = attribute.end;
        }
        // Dropping empty values lets lastOf find an earlier filled one: <img src=a src=""> still
        // gives a.
        if (!attribute.value.isEmpty())
            m_attributes.append(attribute);
    }
}
