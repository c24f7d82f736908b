#pragma once

#include <QHash>
#include <QList>

#include <limits>

class QTextDocument;
class QTextTable;

// A table's header rows repeat at the top of each column that the table goes on in, below
// the column's margin. Where they leave no room for a row below them, Qt draws the header
// rows alone in every later column and never the rows; where they are taller than a
// column, it also draws them over the rows, and header rows twice as tall as a column send
// the rows after them up over the rows above. In columns of a fixed height, a table whose
// header rows surely fill a column's room is laid out without header rows, all its rows
// alike.
class KNHeaderRows
{
public:
    // Measures the header rows of the document's tables in its unpaged layout, before
    // anything is cut from it, but those of tables the cut at that height takes away.
    explicit KNHeaderRows(QTextDocument& document, qreal below = std::numeric_limits<qreal>::infinity());
    // The header rows of each table measured in columns of the height: none where they
    // surely fill a column's room, its own otherwise.
    QHash<const QTextTable*, int> rowsFor(qreal height) const;
    // Gives each table of the document that is still in it the header rows given.
    static void give(QTextDocument& document, const QHash<const QTextTable*, int>& rows);

private:
    qreal margin;
    struct Table
    {
        QTextTable* table;
        int headerRows;
        // How much of a column's room the header rows take at least, with what the table
        // keeps clear above and below a row that they repeat over.
        qreal height;
    };
    QList<Table> tables;
};
