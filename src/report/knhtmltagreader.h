#pragma once

#include <QList>
#include <QString>

// Walks the opening tags of a text as QTextDocument::setHtml reads them, so that a rewrite of
// the text touches exactly the tags that Qt takes and reads their attributes as Qt does: any
// "<" opens a tag, a comment or a close tag hides what it holds, a quoted ">" ends nothing.
class KNHtmlTagReader
{
public:
    // One attribute as Qt keeps it; one with an empty value is no attribute to Qt.
    struct Attribute
    {
        QString name;  // lower case, entities read
        QString value; // entities read, except in single quotes, where Qt keeps them as written
        // Where it is written: from the end of what came before it (blanks included) to its end.
        qsizetype start = 0;
        qsizetype end = 0;
    };

    // Reads from the position on, which must not lie inside a tag or a comment.
    explicit KNHtmlTagReader(const QString& html, qsizetype from = 0);

    // Moves to the next opening tag; false at the end of the text.
    bool next();
    // Moves to the next opening or closing tag, as Qt nests its elements by both.
    bool nextTag();
    // The tag is a closing one ("</td>"): its name is read, it has no attributes.
    bool closing() const { return m_closing; }
    // A "/" stands between the tag's attributes and its ">": Qt closes the element at once.
    bool selfClosed() const { return m_selfClosed; }
    qsizetype tagStart() const { return m_tagStart; }
    // After the tag's ">", or the end of the text where it has none.
    qsizetype tagEnd() const { return m_position; }
    // Lower case.
    QString tagName() const { return m_tagName; }
    const QList<Attribute>& attributes() const { return m_attributes; }
    // The attribute that Qt takes last of the names, the one it keeps; null without one.
    const Attribute* lastOf(const QStringList& names) const;
    // The picture's source as Qt takes it; empty for any other tag.
    QString imageSource() const;

    // The one way a picture's name is written into a tag: " src=\"...\"", which Qt reads back
    // as exactly the name, whatever quotes, ampersands or "<" it holds.
    static QString sourceAttribute(const QString& source);
    // Where the first character that Qt shows is written: the first one of text or a picture,
    // past tags, comments, blanks and what style sheets, titles and scripts hold; -1 where the
    // text shows none.
    static qsizetype firstShownPosition(const QString& html);

private:
    bool at(QChar c, qsizetype ahead = 0) const;
    void skipBlanks();
    void skipPast(QChar c);
    QString word();
    void readAttributes();
    bool advance(bool closings);

    const QString m_html;
    qsizetype m_position = 0;
    qsizetype m_tagStart = 0;
    QString m_tagName;
    bool m_closing = false;
    bool m_selfClosed = false;
    QList<Attribute> m_attributes;
    // The first character of text passed over, -1 before one; an element whose text Qt does
    // not show, while the reader is in it.
    qsizetype m_firstText = -1;
    QString m_hiddenIn;
};
