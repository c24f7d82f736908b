#include "knqtextdocument.h"

#include "kndropcapprocessor.h"
#include "knlogger.h"
#include "knqressourceprovider.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <limits>
#include <utility>

namespace {

// The path of a built-in resource, empty for any other name.
QString builtInPath(const QUrl& name)
{
    if (name.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + name.path();
    const QString text = name.toString();
    return text.startsWith(QLatin1String(":/")) ? text : QString();
}

} // namespace

KNQTextDocument::KNQTextDocument()
{
    connect(this, &QTextDocument::documentLayoutChanged, this, &KNQTextDocument::handlePictures);
    // Every change of the text, of its formats and of its base ends in contentsChanged; a
    // layout lays the change out between contentsChange and it.
    const auto forget = [this] { pictureNamesValid = false; };
    connect(this, &QTextDocument::contentsChange, this, forget);
    connect(this, &QTextDocument::contentsChanged, this, forget);
    connect(this, &QTextDocument::baseUrlChanged, this, forget);
}

KNQTextDocument::KNQTextDocument(KNQRessourceProvider* provider)
    : KNQTextDocument()
{
    this->provider = provider;
}

void KNQTextDocument::setRessourceProvider(KNQRessourceProvider* provider)
{
    this->provider = provider;
}

void KNQTextDocument::handlePictures()
{
    // Each layout gets Qt's picture handler of its own; the document stands in front of it.
    QAbstractTextDocumentLayout* layout = documentLayout();
    QTextObjectInterface* handler = layout->handlerForObject(QTextFormat::ImageObject);
    if (handler == this)
        return;
    qtPictures = handler;
    if (handler)
        layout->registerHandler(QTextFormat::ImageObject, this);
}

QSizeF KNQTextDocument::intrinsicSize(QTextDocument* document, int position, const QTextFormat& format)
{
    const QString name = format.toImageFormat().name();
    // A letter's room is as large as its format says, in whole pixels, as Qt's picture handler
    // sizes a picture given both sides where no device scales it: the handler is not asked.
    if (KNDropCapProcessor::isRoomPicture(name) && format.hasProperty(QTextFormat::ImageWidth)
        && format.hasProperty(QTextFormat::ImageHeight) && !document->documentLayout()->paintDevice())
        return QSizeF(qRound(format.doubleProperty(QTextFormat::ImageWidth)),
                      qRound(format.doubleProperty(QTextFormat::ImageHeight)));
    const QString* outer = std::exchange(askedPicture, &name);
    const QSizeF size = qtPictures->intrinsicSize(document, position, format);
    askedPicture = outer;
    return size;
}

void KNQTextDocument::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                                 const QTextFormat& format)
{
    const QString name = format.toImageFormat().name();
    // A letter's room is blank: drawing it would only cost the time.
    if (KNDropCapProcessor::isRoomPicture(name))
        return;
    const QString* outer = std::exchange(askedPicture, &name);
    qtPictures->drawObject(painter, rect, document, position, format);
    askedPicture = outer;
}

QUrl KNQTextDocument::urlOfPicture(const QString& name) const
{
    return baseUrl().resolved(QUrl(name.startsWith(QLatin1String(":/")) ? QLatin1String("qrc") + name : name));
}

QString KNQTextDocument::pictureName(const QUrl& url) const
{
    // Qt asks with the URL it makes of the name, which may have lost part of it, and which
    // two names may share ("a b", "a%20b"). The picture Qt is sizing or drawing gives its
    // own; a question from elsewhere gets the first picture of the document with that URL.
    if (askedPicture && urlOfPicture(*askedPicture) == url)
        return *askedPicture;
    if (!pictureNamesValid) {
        pictureNames.clear();
        for (const QTextFormat& format : allFormats()) {
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            const QUrl key = urlOfPicture(name);
            if (!pictureNames.contains(key))
                pictureNames.insert(key, name);
        }
        pictureNamesValid = true;
    }
    return pictureNames.value(url, KNQRessourceProvider::nameOfUrl(url));
}

QVariant KNQTextDocument::loadResource(int type, const QUrl& name)
{
    if (provider) {
        const QVariant supplied = provider->loadResource(
            type, type == ImageResource ? KNQRessourceProvider::urlOfName(pictureName(name)) : name);
        if (!supplied.isNull())
            return supplied;
    }
    const QString path = builtInPath(name);
    if (!path.isEmpty()) {
        if (type == ImageResource)
            return QImage(path);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QVariant(file.readAll()) : QVariant();
    }
    if (type != ImageResource)
        return QVariant();
    // Drop-cap marks name no picture; they are replaced once the text is laid out.
    if (!name.toString().startsWith(QLatin1String("dropcap"), Qt::CaseInsensitive))
        KNLogger().warning(tr("The picture \"%1\" of a text is neither a package picture nor a built-in one: it is "
                              "left out.")
                               .arg(name.toString()));
    // A null answer would let the text layout read the name as a file by itself. Kept as
    // the document's own resource, so that the name is refused once per document.
    QImage nothing(1, 1, QImage::Format_ARGB32);
    nothing.fill(Qt::transparent);
    addResource(type, name, nothing);
    return nothing;
}

bool KNQTextDocument::placedByHeight(const QTextTableCell& cell)
{
    const QTextCharFormat::VerticalAlignment alignment = cell.format().verticalAlignment();
    return alignment != QTextCharFormat::AlignNormal && alignment != QTextCharFormat::AlignTop;
}

qreal KNQTextDocument::cellPadding(const QTextTableFormat& table, const QTextTableCell& cell, QTextFormat::Property side)
{
    const QTextCharFormat format = cell.format();
    return format.hasProperty(side) ? format.doubleProperty(side) : table.cellPadding();
}

qreal KNQTextDocument::rowTop(const QAbstractTextDocumentLayout& layout, const QTextTable* table, int row,
                              bool (*skipped)(const QTextTableCell&))
{
    const QTextTableFormat format = table->format();
    qreal top = std::numeric_limits<qreal>::infinity();
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (cell.row() != row || (skipped && skipped(cell)))
            continue;
        const qreal padding = cellPadding(format, cell, QTextFormat::TableCellTopPadding);
        // The cell's first paragraph, found without a cursor.
        top = qMin(top, layout.blockBoundingRect(table->document()->findBlock(cell.firstPosition())).top() - padding);
    }
    return top - format.border() - format.cellSpacing() - 1;
}

QList<QTextTable*> KNQTextDocument::tablesOf(QTextDocument& document)
{
    QList<QTextTable*> tables;
    QList<QTextFrame*> pending{document.rootFrame()};
    while (!pending.isEmpty()) {
        QTextFrame* frame = pending.takeLast();
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables << table;
        const QList<QTextFrame*> children = frame->childFrames();
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending << *child;
    }
    return tables;
}

namespace {

// The least of what frameTop takes but the frame's own top, which Qt gives once the whole text
// is laid out: the paragraph before the frame and its first row's text are laid out on the way
// down to the frame.
qreal topBeforeFrame(const QTextDocument& document, QTextFrame* frame)
{
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    qreal top = std::numeric_limits<qreal>::infinity();
    // The first row's text, less what may lie above it in its cell and its table.
    if (const auto* table = qobject_cast<const QTextTable*>(frame))
        top = KNQTextDocument::rowTop(*layout, table, 0) - table->format().topMargin();
    const QTextBlock before = document.findBlock(frame->firstPosition()).previous();
    return before.isValid() ? qMin(top, layout->blockBoundingRect(before).bottom()) : qMin<qreal>(top, 0);
}

} // namespace

qreal KNQTextDocument::frameTop(const QTextDocument& document, QTextFrame* frame)
{
    return qMin(document.documentLayout()->frameBoundingRect(frame).top(), topBeforeFrame(document, frame));
}

bool KNQTextDocument::startsAbove(const QTextDocument& document, QTextFrame* frame, qreal height)
{
    return topBeforeFrame(document, frame) < height || document.documentLayout()->frameBoundingRect(frame).top() < height;
}
