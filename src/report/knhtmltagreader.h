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

    explicit KNHtmlTagReader(const QString& html);

    // Moves to the next opening tag; false at the end of the text.
    bool next();
    qsizetype tagStart() const { return m_tagStart; }
    // After the tag's ">", or the end of the text where it has none.
    qsizetype tagEnd() const { return m_position; }
    // Lower case.
    QString tagName() const { return m_tagName; }
    const QList<Attribute>& attributes() const { return m_attributes; }
    // The attribute that Qt takes last of the names, the one it keeps; null without one.
    const Attribute* lastOf(const QStringList& names) const;

private:
    bool at(QChar c, qsizetype ahead = 0) const;
    void skipBlanks();
    void skipPast(QChar c);
    QString word();
    void readAttributes();

    const QString m_html;
    qsizetype m_position = 0;
    qsizetype m_tagStart = 0;
    QString m_tagName;
    QList<Attribute> m_attributes;
};
