#include "knheaderrows.h"

#include "knqtextdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

KNHeaderRows::KNHeaderRows(QTextDocument& document, qreal below)
    : margin(document.documentMargin())
{
    // Where the cut takes the text away at the latest: from the first paragraph of the top
    // level that starts below, which Qt lays the text out down to only.
    int cutFrom = std::numeric_limits<int>::max();
    for (QTextFrame::iterator it = document.rootFrame()->begin(); qIsFinite(below) && !it.atEnd(); ++it) {
        if (!it.currentFrame() && document.documentLayout()->blockBoundingRect(it.currentBlock()).top() >= below) {
            cutFrom = it.currentBlock().position();
            break;
        }
    }
    for (QTextTable* table : KNQTextDocument::tablesOf(document)) {
        // Qt keeps one row at least out of the header rows.
        const int headerRows = qMin(table->format().headerRowCount(), table->rows() - 1);
        if (headerRows <= 0)
            continue;
        // A table after a paragraph of the top level that starts below is cut away unmeasured.
        if (table->firstPosition() > cutFrom)
            continue;
        // The header rows reach from the top of their first row, above the first text in its
        // cells by their padding at least, down to the top of the next row, below the last text
        // of every cell within them by its padding, the row's borders and the table's spacing.
        // Qt rounds each cell's height, by half a pixel at most.
        const QAbstractTextDocumentLayout* layout = document.documentLayout();
        const QTextTableFormat format = table->format();
        qreal top = std::numeric_limits<qreal>::infinity();
        qreal bottom = -std::numeric_limits<qreal>::infinity();
        for (int row = 0; row < headerRows; ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column || row + cell.rowSpan() > headerRows)
                    continue;
                // A negative margin draws a paragraph up, above its cell's top at times.
                bool drawnUp = false;
                qreal cellTop = std::numeric_limits<qreal>::infinity();
                const qreal topPadding = KNQTextDocument::cellPadding(format, cell, QTextFormat::TableCellTopPadding);
                const qreal bottomPadding = KNQTextDocument::cellPadding(format, cell, QTextFormat::TableCellBottomPadding);
                for (QTextBlock block = document.findBlock(cell.firstPosition());
                     block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
                    const QRectF rect = layout->blockBoundingRect(block);
                    drawnUp = drawnUp || block.blockFormat().topMargin() < 0;
                    cellTop = qMin(cellTop, rect.top() - topPadding);
                    bottom = qMax(bottom, rect.bottom() + bottomPadding - 0.5);
                }
                if (row == 0 && !drawnUp)
                    top = qMin(top, cellTop);
            }
        }
        if (bottom <= top)
            continue;
        // A row moved to the next column starts below the table's margin, border and padding
        // and its own spacing and border, and keeps as much clear above the column's foot.
        qreal kept = 2 * (format.topMargin() + format.border() + format.padding());
        if (!format.borderCollapse()) {
            bottom += 2 * format.border() + qRound(format.cellSpacing());
            kept += 2 * (qRound(format.cellSpacing()) + format.border());
        }
        tables << Table{table, format.headerRowCount(), bottom - top + kept};
    }
}

QHash<const QTextTable*, int> KNHeaderRows::rowsFor(qreal height) const
{
    // Where a row moved to the next column would start at the bottom margin, no row shows.
    // Qt pages header rows twice as tall as a column wrongly: the table ends above its start,
    // and what follows it moves up. Without them, paging moves lines down only.
    const qreal room = height - 2 * margin;
    QHash<const QTextTable*, int> rows;
    for (const Table& one : tables)
        rows.insert(one.table, one.height >= room ? 0 : one.headerRows);
    return rows;
}

void KNHeaderRows::give(QTextDocument& document, const QHash<const QTextTable*, int>& rows)
{
    // Only the tables still in the document are looked at: a cut may have taken some away.
    for (QTextTable* table : KNQTextDocument::tablesOf(document)) {
        const auto given = rows.constFind(table);
        if (given == rows.constEnd())
            continue;
        QTextTableFormat format = table->format();
        if (format.headerRowCount() == *given)
            continue;
        format.setHeaderRowCount(*given);
        table->setFormat(format);
    }
}
