#pragma once

#include <QFont>
#include <QList>
#include <QString>

class QTextCharFormat;

// Writes the tags that give each text fragment of a stored report text its weight, italic,
// lines (under, over, through), size, family, colour, highlight, raising or lowering, capitals
// and spacing. It keeps at most one tag of each kind open, above the base font, and closes
// what a fragment no longer wants (a closing tag closes what was opened inside it too, as
// Qt's HTML reader nests them), so the tags open stay few and each fragment costs the same
// however long the text. A size opened on the base's wins over it in either unit; under a
// base sized by an HTML size step, which wins over any size in pixels or points below it,
// sizes are written as steps too.
class KNStyleTagWriter
{
public:
    // The base font's size, family, colour, weight, italic and lines are the text's before any
    // tag (the report writes the base font before the text); empty for no base font. Without
    // font spans no size, family or colour is written; the other looks are (and undone where
    // the base has them). With stepsAsSizes a size step is written as the size it gives in the
    // report, for a document whose default font is not the report's, where the step would
    // give another.
    KNStyleTagWriter(const QString& baseFont, bool fontSpans, bool stepsAsSizes = false);

    // The tags to write before a fragment of this format.
    QString tagsFor(const QTextCharFormat& format);
    // The text from here to the next line break is a bullet line, which the report makes a
    // table cell (bulletsToTables): no tag may reach into the cell or out of it. Gives the
    // tags that close what is open, to write before the line starts.
    QString startBulletLine();
    // The tags that close what a bullet line opened, to write before its line break, so that
    // the text after it has the same style with or without the table.
    QString lineEnd();
    // The tags that close what is still open at the end of the text, but for sizes, families
    // and colours, whose spans the stored text leaves open.
    QString closingTags();
    // The tags that close everything open, before a paragraph of a look of its own.
    QString closeAll();

private:
    enum Kind { Weight, Italic, Lines, Size, Family, Colour, Highlight, Position, Capitals, Spacing, KindCount };
    struct Tag
    {
        Kind kind;
        QString value;
        QString closing;
    };

    // The size a fragment has of its own, as written; empty for none.
    QString sizeOf(const QTextCharFormat& format) const;
    // The value of each kind but size, family and colour, as the format has it.
    static void readLooks(const QTextCharFormat& format, QString (&values)[KindCount]);
    qsizetype indexOf(Kind kind) const;
    QString closeDownTo(qsizetype index);
    QString open(Kind kind, const QString& value);

    QList<Tag> m_open;
    // Between a bullet and the end of its line.
    bool m_bulletLine = false;
    QString m_base[KindCount];
    bool m_fontSpans;
    bool m_stepsAsSizes;
    // The base is sized by an HTML size step.
    bool m_sizeSteps = false;
    // The report reads its texts in documents of the application's default font, from which
    // size steps take their sizes.
    QFont m_reportDefault;
};
