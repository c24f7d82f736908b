#include "kndropcapprocessor.h"

#include "knqressourceprovider.h"
#include "knqtextdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QUrl>

namespace {

// The pictures that mark drop caps, and how they start in a document's html.
const QString kDropCapPicture = QStringLiteral("DROPCAP");
const QString kDropCapMark = QStringLiteral("<img src=\"") + kDropCapPicture;
const int kDropCapObject = 1;

} // namespace

QString KNDropCap::html() const
{
    return fontPrefix + QStringLiteral("<font style='font-size:%1px'>").arg(size.height()) + letter.toUpper();
}

QRect KNDropCap::paintRect() const
{
    return QRect(rect.topLeft(), QSize(rect.width(), size.height()));
}

KNDropCapProcessor::KNDropCapProcessor(QTextDocument* document)
    : document(document)
{
}

KNDropCapProcessor::~KNDropCapProcessor()
{
    clear();
}

void KNDropCapProcessor::setRessourceProvider(KNQRessourceProvider* provider)
{
    this->provider = provider;
}

bool KNDropCapProcessor::moveToLine(QTextCursor& cursor, int line) const
{
    cursor.movePosition(QTextCursor::Start);
    const bool reached = line == 0 || cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, line);
    cursor.movePosition(QTextCursor::StartOfLine);
    return reached;
}

QString KNDropCapProcessor::unusedName() const
{
    // Unnamed drop caps get a number no other drop cap of the document has.
    for (;;) {
        const QString name = QString::number(QRandomGenerator::global()->bounded(999999));
        const bool taken = std::any_of(dropCaps.cbegin(), dropCaps.cend(),
                                       [&](const KNDropCap* dropCap) { return dropCap->name == name; });
        if (!taken)
            return name;
    }
}

void KNDropCapProcessor::process()
{
    clear();
    document->documentLayout();
    // Lines hold a mark only where a drop-cap picture is: the walk skips the others without
    // writing them out, and ends when no picture lies ahead (lines only go forward).
    int mark = nextMarkPosition(0);
    if (mark < 0)
        return;
    QTextCursor cursor(document);
    cursor.setVisualNavigation(true);
    // The walker steps down one visual line at a time from the document's start, as finding
    // each line from the start would, without walking the lines before it again. A drop cap
    // changes the document, so after one the walker finds its line from the start again.
    QTextCursor walker(document);
    walker.setVisualNavigation(true);
    walker.movePosition(QTextCursor::Start);
    for (int n = 0; mark >= 0; ++n) {
        if (n > 0 && !walker.movePosition(QTextCursor::Down))
            break;
        cursor = walker;
        cursor.movePosition(QTextCursor::StartOfLine);
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        if (mark < cursor.selectionStart())
            mark = nextMarkPosition(cursor.selectionStart());
        if (mark < 0 || mark >= cursor.selectionEnd())
            continue;
        const QString lineHtml = cursor.selection().toHtml();
        if (!lineHtml.contains(kDropCapMark))
            continue;

        const int lineStart = cursor.selectionStart();
        const int characters = cursor.selectedText().length();
        for (int i = 0; i < characters; ++i) {
            if (lineStart + i + 1 >= document->characterCount())
                break;
            cursor.setPosition(lineStart + i);
            cursor.setPosition(lineStart + i + 1, QTextCursor::KeepAnchor);
            if (cursor.selection().toHtml().contains(kDropCapMark))
                cursor.removeSelectedText();
        }

        moveToLine(cursor, n);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        const QString letter = cursor.selectedText();
        cursor.removeSelectedText();
        cursor.movePosition(QTextCursor::StartOfLine);

        QString name = dropCapName(lineHtml);
        if (name.isEmpty())
            name = unusedName();
        auto* created = new KNDropCap;
        created->name = name;
        dropCaps << created;

        KNDropCap* target = dropCap(name);
        target->letter = letter;
        target->rect = cursorLineRect(cursor);
        target->lineIndex = n;
        target->name = name;
        indentLines(cursor, target);
        mark = nextMarkPosition(0);
        walker.movePosition(QTextCursor::Start);
        if (n > 0 && !walker.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, n))
            break;
    }
}

int KNDropCapProcessor::nextMarkPosition(int from) const
{
    for (QTextBlock block = document->findBlock(from); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= from || !fragment.charFormat().isImageFormat())
                continue;
            if (fragment.charFormat().toImageFormat().name().startsWith(kDropCapPicture))
                return qMax(from, fragment.position());
        }
    }
    return -1;
}

void KNDropCapProcessor::indentLines(QTextCursor& cursor, KNDropCap* dropCap)
{
    int total = 0;
    for (int j = 0; j < dropCap->lines; ++j) {
        moveToLine(cursor, dropCap->lineIndex + j);
        total += cursorLineRect(cursor).height();
    }

    dropCap->size = QSize(0, total);
    KNQTextDocument letter;
    letter.setHtml(dropCap->html());
    const qreal idealWidth = letter.idealWidth();
    dropCap->size = QSize(int(idealWidth), total);

    QImage space(int(idealWidth + dropCap->spacing), 2, QImage::Format_ARGB32);
    space.fill(Qt::transparent);
    for (int j = 0; j < dropCap->lines; ++j) {
        moveToLine(cursor, dropCap->lineIndex + j);
        cursor.insertImage(space, dropCap->name);
    }
}

void KNDropCapProcessor::paint(QPainter* painter, const QRect& clip)
{
    painter->save();
    if (!clip.isNull())
        painter->setClipRect(clip);
    for (const KNDropCap* own : std::as_const(dropCaps)) {
        const KNDropCap* record = dropCap(own->name);
        if (!record)
            continue;
        painter->save();
        KNQTextDocument letter;
        letter.setHtml(record->html());
        painter->translate(record->paintRect().topLeft());
        letter.drawContents(painter);
        painter->restore();
    }
    painter->restore();
}

KNDropCap* KNDropCapProcessor::dropCap(const QString& name) const
{
    if (provider) {
        const QVariant object = provider->loadObject(kDropCapObject, QUrl(name));
        if (auto* defined = static_cast<KNDropCap*>(object.value<void*>()))
            return defined;
    }
    for (KNDropCap* own : dropCaps) {
        if (own->name == name)
            return own;
    }
    return nullptr;
}

QRect KNDropCapProcessor::cursorLineRect(const QTextCursor& cursor) const
{
    const QTextBlock block = cursor.block();
    const QTextLayout* layout = block.layout();
    if (!layout)
        return QRect();
    const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
    if (!line.isValid())
        return QRect();
    const QPointF corner = document->documentLayout()->blockBoundingRect(block).topLeft();
    return line.naturalTextRect().translated(corner).toRect();
}

QString KNDropCapProcessor::dropCapName(const QString& html)
{
    const QString opening = QStringLiteral("<img src=\"");
    const int start = html.indexOf(opening);
    if (start < 0)
        return QString();
    const int from = start + opening.size();
    const int end = html.indexOf(QLatin1Char('"'), from);
    const QStringList parts = html.mid(from, end < 0 ? -1 : end - from).split(QLatin1Char(':'));
    return parts.size() >= 2 ? parts.at(1) : QString();
}

void KNDropCapProcessor::clear()
{
    qDeleteAll(dropCaps);
    dropCaps.clear();
}
