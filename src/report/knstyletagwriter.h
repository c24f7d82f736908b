#pragma once

#include <QList>
#include <QString>

class QFont;
class QTextCharFormat;

// Writes the tags that give each text fragment of a stored report text its bold, italic,
// underline, size, family and colour. It keeps what is open as Qt's HTML reader nests it: a
// closing tag closes what was opened inside it too, and of a size in pixels and one in points
// both open, the unit that came in later wins whatever the values, so a span alone cannot go
// back from one to the other.
class KNStyleTagWriter
{
public:
    // The base font's size, family, colour, bold, italic and underline are the text's before
    // any tag (the report writes the base font before the text); empty for no base font.
    // Without font spans only bold, italic and underline are written, and the base's are not
    // undone.
    KNStyleTagWriter(const QString& baseFont, bool fontSpans);

    // The tags to write before a fragment of this format, in a document of this default font.
    QString tagsFor(const QTextCharFormat& format, const QFont& defaultFont);
    // The text from here to the next line break is a bullet line, which the report makes a
    // table cell (bulletsToTables): the cell closes whatever the line opened.
    void startBulletLine();
    // The tags that close what a bullet line opened, to write before its line break, so that
    // the text after it has the same style with or without the table.
    QString lineEnd();
    // The tags that close bold, italic and underline still open at the end of the text.
    QString closingTags();

private:
    enum Kind { Bold, Italic, Underline, Size, Family, Colour, KindCount };
    struct Tag
    {
        Kind kind;
        QString value;
    };

    // What the text after the tags written so far has: the innermost open tag's, else the base's.
    QString current(Kind kind) const;
    // The value a fragment wants: its own, else the base's, else (after a span of another) the
    // document's default.
    QString wanted(Kind kind, bool own, const QString& value, const QString& fallback) const;
    // Index of the first open size in that unit ("px" or "pt"); -1 for the base's; size() for none.
    qsizetype firstSize(const QString& unit) const;
    qsizetype indexOf(Kind kind) const;
    QString closeDownTo(qsizetype index);
    QString open(Kind kind, const QString& value);

    QList<Tag> m_open;
    // How many tags were open where the bullet line started; -1 outside one.
    qsizetype m_bulletLine = -1;
    QString m_base[KindCount];
    bool m_fontSpans;
};
