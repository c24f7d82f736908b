#pragma once

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QList>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

class KNQRessourceProvider;
class QTextTable;
class QTextTableCell;

// A rich-text document that takes its pictures from the package's resource provider. Names
// the provider does not know may only be built-in resources (":/..."): a document never
// reads a local file that a package's text names. Without a provider it serves as the
// plain document of the text engines.
class KNQTextDocument : public QTextDocument, private QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    KNQTextDocument();
    explicit KNQTextDocument(KNQRessourceProvider* provider);

    void setRessourceProvider(KNQRessourceProvider* provider);

    // Where a laid-out frame starts, or a little above: not below the end of the paragraph
    // before it, nor, for a table, below its first row's text less the room above that text.
    // Qt gives a table whose first row holds a cell at its bottom the top of that cell's text.
    static qreal frameTop(const QTextDocument& document, QTextFrame* frame);
    // Whether frameTop is above the height, found without laying the text out past the frame
    // where the paragraph before it or its first row's text already starts above.
    static bool startsAbove(const QTextDocument& document, QTextFrame* frame, qreal height);
    // Whether the cell's text sits in its middle or at its bottom, placed by the height of the
    // rows it spans, which hangs on everything in them.
    static bool placedByHeight(const QTextTableCell& cell);
    // A cell's padding on the side, its own or else its table's.
    static qreal cellPadding(const QTextTableFormat& table, const QTextTableCell& cell, QTextFormat::Property side);
    // The top of a row's first lines, less the padding, border and spacing above them, read from
    // the cells that start in the row, but those skipped; infinite when there are none, as where
    // cells above span all its columns.
    static qreal rowTop(const QAbstractTextDocumentLayout& layout, const QTextTable* table, int row,
                        bool (*skipped)(const QTextTableCell&) = nullptr);
    // The tables of the document, in its order.
    static QList<QTextTable*> tablesOf(QTextDocument& document);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    // The document's pictures are sized and drawn through Qt's own handler, told which
    // picture it asks for.
    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;
    void handlePictures();
    // The URL Qt asks with for a picture of that name.
    QUrl urlOfPicture(const QString& name) const;
    // The name of the document's picture that Qt asks for by the URL.
    QString pictureName(const QUrl& url) const;

    KNQRessourceProvider* provider = nullptr;
    QTextObjectInterface* qtPictures = nullptr;
    // The picture Qt is sizing or drawing, null outside.
    const QString* askedPicture = nullptr;
    // The first name of each URL among the document's pictures, made again after a change.
    mutable QHash<QUrl, QString> pictureNames;
    mutable bool pictureNamesValid = false;
};
