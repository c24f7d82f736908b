#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QTextBlock;
class QTextDocument;
class QTextFrame;

// What a reader sees of a rich text: its letters and pictures in order, each with every look
// the report prints (weight, slant, lines through and under it, size, the font that draws it,
// colour, highlight, raised or lowered, capitals, spacing) and the looks of its paragraph
// (alignment, margins and indents, line spacing, list and number, table, direction, breaks,
// rules). Paragraphs and line breaks alike end lines; a bullet's one-row table reads as the
// line it stands for, so a text reads alike before and after its bullets become tables. Two
// texts are compared look by look, to know what one would lose against the other.
class KNTextLooks
{
public:
    enum Look {
        Words,
        Pictures,
        Weight,
        Italic,
        Underline,
        Overline,
        StrikeOut,
        Size,
        Family,
        Colour,
        Highlight,
        Position,
        Capitals,
        Spacing,
        Alignment,
        Margins,
        LineSpacing,
        Lists,
        Tables,
        Direction,
        Breaks,
        Rules,
        LookCount
    };

    // Text without a colour of its own is drawn in the plain colour.
    explicit KNTextLooks(QTextDocument* document, const QColor& plain = QColor(Qt::black));

    // The looks in which the other text reads otherwise, in the order of Look. Past the first
    // letter where the two differ, only Words.
    QList<Look> differences(const KNTextLooks& other) const;
    // A run a line, "«letters» look=value ...": for a test's message.
    QString text() const;
    // The look as the user names it, translated: "tables", "strike-outs", ...
    static QString name(Look look);

private:
    struct Run
    {
        QString text;
        // The value of each look; empty where the run has no such look (a line's end has
        // only those of its paragraph).
        QStringList values;
    };

    void readFrame(QTextFrame* frame);
    void readBlock(const QTextBlock& block, bool afterFrame = false);
    bool readBulletTable(QTextFrame* frame);
    void append(const QString& text, const QStringList& values);
    QStringList blockValues(const QTextBlock& block) const;

    QList<Run> m_runs;
    QColor m_plain;
    // A block's looks, to the end of the line that ends it.
    QStringList m_blockValues;
    // Blanks after a bullet are not shown: the bullet's cell keeps its words apart.
    bool m_afterBullet = false;
    int m_tableDepth = 0;
};
