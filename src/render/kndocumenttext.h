#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class KNDropCapProcessor;
class KNQRessourceProvider;
class KNQTextDocument;
class QColor;
class QPainter;

class QTextDocument;
class QTextFrame;
class QTextTable;

// Rich text in columns of equal width side by side: the columns are the pages of a
// paginated document whose page width is the column width.
class KNDocumentText
{
public:
    KNDocumentText();
    ~KNDocumentText();

    void setHtml(const QString& html);
    // At least 1.
    void setColumns(int columns);
    void setWidth(int width);
    // -1 searches the smallest height, in steps of 10 pixels, at which the text fills the
    // columns.
    void setFixedHeight(int height);
    void setRessourceProvider(KNQRessourceProvider* provider);
    // When valid, each column's picture is drawn scaled to this size.
    void setTargetSize(const QSize& size);
    // Who the text belongs to, as errors about the text name it ("Report bloc \"title\"").
    void setOwner(const QString& owner);
    QSize columnSize() const;

    void layout();
    // Paints the columns with the painter's origin at the block's top-left corner.
    void paint(QPainter* painter, const QColor& background, bool throughPixmap);

private:
    void forgetSearched();
    // The smallest height, in steps of 10 pixels, at which the laid-out document fills the
    // columns, each line whole in its column; the tallest allowed, with a logged error, when
    // none does, which found tells.
    int searchedHeight(QTextDocument& document, bool* found) const;
    // The first step of height after the miss that fits, found as if every step above a
    // fitting one fitted; 0 when none up to the tallest allowed does.
    static int firstStep(int miss, const std::function<bool(int)>& fits);
    // A line of the laid-out text in document coordinates, and the room that the frames and
    // tables around it keep above it on a page it is moved to and below it at a page's foot.
    struct Line
    {
        qreal top;
        qreal height;
        qreal topRoom;
        qreal bottomRoom;
        // The height of the header rows that Qt repeats above the line on a page it is moved to.
        qreal headerRoom;
        // Its place among the lines in the document's order, and the table that holds it, or
        // the root frame.
        int index;
        const QTextFrame* table;
        // Whether the line is the first of a table's cell, where the cell's content starts.
        bool startsCell;
        // Its block's number, and its place among the block's lines.
        int block;
        int lineInBlock;
    };
    // Every line of the laid-out text, from the top down.
    static QList<Line> linesOf(const QTextDocument& document);
    // About how high the lines take once paged at the height, each table keeping the extra
    // room given below its lines: what the search tries first. Gives where each line lies, in
    // the document's order, when asked.
    static qreal pagedHeight(const QList<Line>& lines, qreal margin, qreal pageHeight,
                             const QHash<const QTextFrame*, qreal>& extra, QList<qreal>* tops = nullptr);
    // Sets the extra room of the table of the first line that the document, paged at the
    // height, placed otherwise than predicted, so that the prediction places it as Qt did.
    static void learnRoom(const QTextDocument& document, const QList<Line>& lines, qreal margin, qreal pageHeight,
                          QHash<const QTextFrame*, qreal>& extra);
    // Whether the document, paged at the height, shows a line ending below the columns, read
    // where the prediction puts the first such line: laying the text out only down to it.
    bool linePastColumns(const QTextDocument& document, const QList<Line>& lines, qreal margin, qreal pageHeight,
                         const QHash<const QTextFrame*, qreal>& extra) const;
    // The height of the tallest line of the laid-out text.
    static qreal tallestLine(const QTextDocument& document);
    // Whether each line of the paged text lies whole on its page, laying the text out down to
    // the first that does not only.
    static bool linesWhole(const QTextDocument& document);
    // Whether a column of the height holds one line of the unpaged text at least; true for a
    // text without lines.
    static bool holdsALine(QTextDocument& document, int height);
    // How much laying the text out costs, each block's characters weighed by the factor once
    // for each table around it.
    static qreal nestedWeight(const QTextDocument& document, qreal perTable);
    // The parts of the unpaged text that columns of the height show one after the other, each
    // ending where no line runs over it if a line ends in the column, else at the column's foot.
    // The height of the line's text, without a room beside it.
    static qreal shownLineHeight(const QTextDocument& document, const Line& line);
    // How many tables hold the line.
    static int tablesAround(const Line& line);
    static QList<QRectF> slices(const QTextDocument& document, const QList<Line>& lines, int columns, int height);
    // A text read as the painting and the search read it, and its drop caps, none made yet.
    struct Read {
        std::unique_ptr<KNQTextDocument> document;
        std::unique_ptr<KNDropCapProcessor> dropCaps;
    };
    Read readText(int width) const;
    // Reads the text anew at the width it was read at.
    void readAgain(Read& text) const;
    // Where a paragraph far below the height is first cut: the place foretold, and where the
    // paragraph holding it starts and ends.
    struct Cut {
        qint64 place;
        int start;
        int end;
        // Whether a cut there lies in the paragraph and takes more of it away than it keeps.
        bool worth(qint64 at) const { return at < end && 2 * at < qint64(end) + start; }
    };
    // The place foretold from the characters that lines of the text's usual size hold, as far
    // as they fill the height twice and a thousand characters more; none where that place is
    // past the text or in a table.
    static std::optional<Cut> foretoldCut(const QTextDocument& document, qreal height);
    // The lines a cut keeps below the height: as many as the tallest drop cap spans, of those
    // made and of the marks left, and two more. Marks tells whether marks are left.
    static int linesKeptBelow(const QTextDocument& document, const KNDropCapProcessor& dropCaps, bool* marks);
    // Removes the text from a place in a paragraph of the top level far below the height on:
    // a long paragraph, such as the one a line-broken text is, would be laid out whole however
    // little of it columns show. Paging only moves lines down, and the rooms of drop caps only
    // make more lines, so that what follows that place reaches no column, and the lines above
    // it lay out as they did but the last few: the place keeps as many lines below the height
    // as the tallest drop cap spans, and two more. The place is read from the lines where the
    // drop caps were made, else foretold before the text is laid out.
    static void shortenBelow(QTextDocument& document, qreal height, const KNDropCapProcessor& dropCaps);
    // Shortens the text just read as shortenBelow does and makes its drop caps above the height.
    // Where marks are left, the drop caps are made on the text cut at the place foretold, which
    // is then laid out once, and the cut checked on those lines; where it falls short, the text
    // is read anew and cut further.
    void shortenAndMakeDropCaps(Read& text, qreal height) const;

    int width;
    int columns;
    int columnWidth;
    int gap;
    int fixedHeight;
    QSize m_columnSize;
    QSize targetSize;
    QString html;
    QString sourceHtml;
    QString owner;
    KNQRessourceProvider* provider;
    // The text as the height search left it, drop caps made, painted as it is: reading and
    // laying it out again would cost as much as the search's last tries. Any setting changed
    // drops it.
    std::unique_ptr<KNQTextDocument> searched;
    std::unique_ptr<KNDropCapProcessor> searchedDropCaps;
    // The text that no height holds, read and bounded by the search, and its drop caps: the
    // first painting cuts it rather than reading it again.
    std::unique_ptr<KNQTextDocument> unheld;
    std::unique_ptr<KNDropCapProcessor> unheldDropCaps;
};
