#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextTable>
#include <QVector>

class QAbstractTextDocumentLayout;
class QTextDocument;

// Cuts what starts at or below the height in a table that crosses it, at every level inside
// it: a table as long as the text would otherwise be paged whole. Paging moves lines down only,
// with the header rows that the columns give (see KNHeaderRows::rowsFor), so nothing that
// starts there reaches a column; but what lies above hangs on it in places, which the cut keeps:
// - the widths of a table's columns hang on all its rows: the tables that cross the height
//   keep the widths they had;
// - a row's height hangs on all its cells, and its bottom border, the rows after it and the
//   cells that sit in its middle or at its bottom follow that height: what a cell loses
//   becomes empty lines as tall as it was, down to a column below the height, where nothing
//   shows in a column any more; only the cells beside one in the middle or at the bottom keep
//   their whole height;
// - a paragraph that starts above the height keeps its lines down to the first that starts at
//   or below it, which stays its last, so that the lines above keep their alignment; one with
//   a drop cap's room stays whole, as its letter is drawn by the lines beside it;
// - header rows are headers only above other rows, and a cell spans rows after its own: the
//   rows below the height are emptied rather than removed as far as a header or a cell needs
//   them;
// - a cell in the middle or at the bottom of its rows is placed by the paged height of its
//   rows, which hangs on everything in them, and Qt pages such rows apart otherwise: the rows
//   it spans above the height stay whole, unless it lies far enough below the height to stay
//   there however they are paged, and its rows end above the height or with the first row
//   below it, whose cells keep their heights once cut.
// What starts above the height must lie exactly where it lay and every row keep its height, or
// end a column below the height or further where it did, or the cut is undone.
class KNTableCut
{
public:
    // Removes what starts at or below the height in the unpaged layout, which no column
    // reaches once the text is paged at the page height: the paragraphs and tables of the top
    // level, then what lies below it in the table that crosses it. The header rows given follow
    // their tables where a cut is undone.
    static void cutBelow(QTextDocument& document, qreal height, qreal pageHeight,
                         QHash<const QTextTable*, int>& headerRows);

private:
    // A cut that shortens paragraphs, or one that keeps every paragraph above the height whole.
    KNTableCut(QTextDocument& document, qreal height, qreal pageHeight,
               const QHash<const QTextTable*, int>& headerRows, bool shortens);

    // Applies the cut measured; false when it was undone.
    bool apply();

    struct Crossing
    {
        QPointer<QTextTable> table;
        QVector<QTextLength> widths;
        // The first row below the height, emptied with those after it up to the first row
        // removed.
        int firstBelow;
        int removedFrom;
        // Where the first row below the height starts, or where the table ends without one.
        qreal edge;
    };

    // What a cell loses from its first paragraph or table at or below the height on: the range
    // cut, then the empty lines that take its place. A paragraph keeps an empty first line as
    // tall as its own, as Qt moves a row whose first lines miss the page to the next; a line
    // after it, or after the table, ends where the cell's text ended.
    struct Tail
    {
        QTextCursor spacer;
        bool afterFrame;
        // Whether the paragraph keeps its first line, and its own format.
        bool keepsLine;
        qreal top;
        // How far below the top the spacer starts: below the line the paragraph keeps, or, in
        // a frame's place, below the margin of the paragraph before it.
        qreal firstLine;
        qreal target;
        qreal topMargin;
        // Where the cell's first paragraph starts, and its top.
        QTextCursor cellStart;
        qreal cellTop;

        // The spacer's height before it is sized: from the line kept down to the cell's end.
        qreal firstHeight() const { return target - top - firstLine; }
    };

    // Qt shortens a cell that spans rows by a row for each of its rows removed, but removes it
    // only when it spans one row: a cell spanning rows that all go would stay, spanning rows
    // that are gone. Such cells are split into single rows first.
    static void removeRowsFrom(QTextTable* table, int row);
    static QTextBlockFormat spacerFormat(qreal lineHeight);
    // Where a paragraph starts, which stays before a spacer inserted there.
    static QTextCursor startOf(const QTextBlock& block);
    qreal topOf(const QTextBlock& block) const;
    // Whether a cell in the middle or at the bottom of its rows lies below the height however
    // Qt pages it, cut or not. Paging puts its rows lower and ends them lower, but may make the
    // cell taller, which lifts it within its rows: by a gap at each page foot that its lines
    // cross, at most one for each line, or for each of the two lines that the cut leaves it. A
    // line moves to the next page where it does not fit, leaving less than its height, and the
    // margins of the frames around it and the header rows of its tables open the next page;
    // Qt's rounded division moves rows a little further.
    bool liesBelow(QTextTable* table, const QTextTableCell& cell) const;
    // Whether a cell of those rows of the table holds a table. The cut takes away a table's rows
    // below the height, which shortens the rows around it and lifts a cell in their middle or
    // at their bottom, however far below the height it lay.
    static bool holdTables(QTextTable* table, int from, int to);
    // Where a table's rows above the height end: the top of its first row below it, or its
    // bottom. The row's top is read from its cells at the top where it has any: a cell in the
    // middle or at the bottom moves with what it holds, which the cut changes below the height.
    qreal edgeOf(QTextTable* table, int firstBelow) const;
    // The cells that start in the rows from first up to last, excluded.
    static QList<QTextTableCell> cellsStarting(QTextTable* table, int first, int last);
    // Finds, before anything changes, the tables that cross the height, what to cut of each
    // and where everything above the height lies.
    void measureTables(QTextTable* outer);
    // Whether a cell in the middle or at the bottom of rows that the cell lies in hangs on their
    // height, which the cell then keeps whole.
    bool holdsHeight(const QTextTable* table, const QTextTableCell& cell) const;
    // The first line of the paragraph that shows: a drop cap's room stands on a line of no
    // height before it.
    static int firstShownLine(const QTextBlock& block);
    // The line of a paragraph starting above the height that the cut keeps as its last: the
    // first that starts at or below the height, where more lines follow it; -1 where the
    // paragraph stays whole.
    int lastLineKept(const QTextBlock& block, qreal top) const;
    // Keeps where the cell's lines above the height lie, and cuts what starts below it.
    void measureCell(const QTextTableCell& cell, bool holdsHeight, QList<QTextTable*>* crossingTables);
    // Cuts the cell from the paragraph on, which keeps an empty first line as tall as its own,
    // or from the end of the line given, which keeps the lines up to it with their text and
    // format: Qt drops a row to the next page by where the first line of each of its cells
    // lies, and an empty line of a fixed height lies lower than a tall line of text, such as
    // one beside a drop cap. A line's height leaves out the spaces it ends with, unless it ends
    // its paragraph: they go with the rest, or a line of small text or pictures would grow to
    // their height.
    void cutBlock(const QTextBlock& block, const QTextTableCell& cell, bool holdsHeight, int keptLine = -1);
    // A space that Qt lets a line end with and leaves out of its height: not a line break.
    static bool endsLineAsSpace(QChar character);
    void cutFrom(int position, bool afterFrame, qreal top, qreal firstLine, qreal topMargin, const QTextTableCell& cell,
                 bool holdsHeight, bool keepsLine = false);
    // The width of a laid-out paragraph's lines, which its cell gives them.
    qreal lineWidth(const QTextBlock& block) const;
    // Each column's width as laid out, read from a cell of its own; none when a column has no
    // such cell, which the check after the cut then answers for.
    QVector<QTextLength> columnWidths(QTextTable* table) const;
    // Whether everything that started above the height lies where it lay, and every table
    // that crosses the height ends its rows above it where they ended.
    bool unchanged() const;

    QTextDocument& document;
    QAbstractTextDocumentLayout& layout;
    const qreal height;
    const qreal pageHeight;
    // A column below the height: what starts there shows in no column, however it is paged.
    const qreal reach;
    // The header rows that the tables will have when the text is paged.
    const QHash<const QTextTable*, int>& headerRows;
    const bool shortens;
    QList<Crossing> crossings;
    QList<Tail> tails;
    QList<QTextCursor> emptied;
    // The paragraphs above the height, followed by where they start: an empty paragraph right
    // before a table cut away ends with the table's start, and the text after it takes its place.
    QList<QPair<QTextCursor, QRectF>> blocks;
    // The paragraphs the cut shortens, followed by where they start, how wide they are and
    // where each line kept lies and how tall it is.
    struct Shortened
    {
        QTextCursor place;
        QPointF topLeft;
        qreal width;
        QList<QPointF> lines;
    };
    QList<Shortened> shortened;
    QList<QPair<QPointer<QTextFrame>, QRectF>> above;
    // The first paragraphs of the cells in the middle or at the bottom of their rows that lie
    // far enough below the height to be cut, followed by their tops: the cut must not lift them.
    QList<QPair<QTextCursor, qreal>> lowered;
    // The rows of each table that such a cell spans.
    QSet<QPair<const QTextTable*, int>> heldRows;
};
