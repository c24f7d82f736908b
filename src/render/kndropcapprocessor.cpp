#include "kndropcapprocessor.h"

#include "knqressourceprovider.h"
#include "knqtextdocument.h"
#include "kntabledepthguard.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>

namespace {

// The pictures that mark drop caps, and how they start in a document's html.
const QString kDropCapPicture = QStringLiteral("DROPCAP");
const QString kDropCapMark = QStringLiteral("<img src=\"") + kDropCapPicture;
const int kDropCapObject = 1;

} // namespace

QString KNDropCap::html() const
{
    // The letter comes from the text: a "<" or "&" is a character here, not markup.
    return fontPrefix + QStringLiteral("<font style='font-size:%1px'>").arg(size.height())
           + letter.toUpper().toHtmlEscaped();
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
    // Lines are counted down from the document's start, where the cursor takes the place
    // across the lines that it keeps while it goes down; the walker went part of the way.
    bool reached = true;
    if (walkerLine >= 0 && line >= walkerLine) {
        cursor = walker;
        if (line > walkerLine)
            reached = cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, line - walkerLine);
    } else {
        cursor.movePosition(QTextCursor::Start);
        if (line > 0)
            reached = cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, line);
    }
    cursor.movePosition(QTextCursor::StartOfLine);
    return reached;
}

void KNDropCapProcessor::advanceWalker(int line)
{
    if (line < 0 || line == walkerLine)
        return;
    if (walkerLine < 0 || line < walkerLine) {
        walker = QTextCursor(document);
        walker.setVisualNavigation(true);
        walker.movePosition(QTextCursor::Start);
        walkerLine = 0;
    }
    if (line > walkerLine && !walker.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, line - walkerLine)) {
        walkerLine = -1;
        return;
    }
    walkerLine = line;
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
    // A change to a paged document lays out again every page after it, and each drop cap
    // changes the text a few times. The drop caps are made with the document unpaged, where a
    // change lays out little more than its paragraph, and moved onto their pages at the end:
    // pages move lines down without wrapping them otherwise.
    const QSizeF pageSize = document->pageSize();
    const bool paged = pageSize.height() > 0 && nextMarkPosition(0) >= 0;
    if (paged)
        document->setPageSize(QSizeF(pageSize.width(), -1));
    apply(std::nullopt);
    if (paged)
        paginate(pageSize);
}

void KNDropCapProcessor::processAbove(qreal height)
{
    apply(height);
}

void KNDropCapProcessor::apply(std::optional<qreal> above)
{
    clear();
    // Lines hold a mark only where a drop-cap picture is: the walk skips the others without
    // writing them out, and ends when no picture lies ahead. Each line is found from the one
    // before it, which no change of a later line moves.
    int mark = nextMarkPosition(0);
    document->documentLayout();
    if (mark < 0)
        return;
    QTextCursor cursor(document);
    cursor.setVisualNavigation(true);
    walkerLine = -1;
    for (int n = 0; mark >= 0; ++n) {
        // The changes for line n come after the start of line n - 1 and leave the lines
        // before that as they are.
        advanceWalker(n - 2);
        if (!moveToLine(cursor, n))
            break;
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        if (mark < cursor.selectionStart())
            mark = nextMarkPosition(cursor.selectionStart());
        const bool marked = mark >= 0 && mark < cursor.selectionEnd();
        const QString lineHtml = marked ? cursor.selection().toHtml() : QString();
        if (!lineHtml.contains(kDropCapMark))
            continue;
        // Asked only when bounded: placing a table lays out what the edits left pending, and
        // the walk down the lines then takes another way through the cells.
        if (above && outerTop(cursor.block()) >= *above)
            break;

        const int firstCharacter = cursor.selectionStart();
        const int characters = cursor.selectedText().length();
        // Each mark taken out shortens the line: a character past its end may be a table
        // cell's end, and one character there selects whole cells.
        int lineEnd = cursor.selectionEnd();
        for (int i = 0; i < characters && firstCharacter + i < lineEnd; ++i) {
            cursor.setPosition(firstCharacter + i);
            cursor.setPosition(firstCharacter + i + 1, QTextCursor::KeepAnchor);
            if (selectsMark(cursor)) {
                cursor.removeSelectedText();
                --lineEnd;
            }
        }

        moveToLine(cursor, n);
        // A line left empty has no letter: the next character would be the paragraph's end,
        // or a table cell's, where one character selects whole cells.
        QString letter;
        if (cursor.position() < cursor.block().position() + cursor.block().length() - 1) {
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            letter = cursor.selectedText();
            cursor.removeSelectedText();
        }
        cursor.movePosition(QTextCursor::StartOfLine);

        QString name = dropCapName(lineHtml);
        if (name.isEmpty())
            name = unusedName();
        auto* created = new KNDropCap;
        created->name = name;
        dropCaps << created;

        KNDropCap* target = dropCap(name);
        target->letter = letter;
        // Until the spaces are in, the position is that of the text.
        placements << Placement{target, lineRect(cursor), cursor.position(), std::nullopt};
        target->lineIndex = n;
        target->name = name;
        indentLines(cursor, target);
        if (!moveToLine(cursor, n))
            break;
        mark = nextMarkPosition(cursor.position());
        // Where the cursor goes across the lines follows the first line, which a drop cap on
        // the first two lines may change.
        if (n < 2)
            walkerLine = -1;
    }
    walker = QTextCursor();
    walkerLine = -1;
    // No later change comes before a drop cap's line: the lines are where the layout leaves
    // them.
    for (Placement& placement : placements) {
        placement.textPosition = textPosition(placement.textPosition, placement.dropCap->name);
        placement.unpagedTop = lineTop(placement.textPosition);
        placement.text = QTextCursor(document);
        placement.text.setPosition(placement.textPosition);
        placement.dropCap->rect = placement.rect ? placement.rect->toRect() : QRect();
    }
}

void KNDropCapProcessor::paginate(const QSizeF& pageSize)
{
    document->setPageSize(pageSize);
    // A letter keeps its place beside the line of its text. When a page break parts that line
    // from the line of the spaces before it, the letter goes onto the text's page.
    for (const Placement& placement : std::as_const(placements)) {
        std::optional<QRectF> rect = placement.rect;
        const std::optional<qreal> pagedTop = lineTop(placement.text.position());
        if (rect && pagedTop && placement.unpagedTop)
            rect->translate(0, *pagedTop - *placement.unpagedTop);
        placement.dropCap->rect = rect ? rect->toRect() : QRect();
    }
}

QList<int> KNDropCapProcessor::textPositions() const
{
    QList<int> positions;
    for (const Placement& placement : placements)
        positions << placement.text.position();
    return positions;
}

void KNDropCapProcessor::forget(const QList<int>& positions, const std::function<bool(int)>& cut)
{
    // Each placement was made with the drop cap of the same index, which a later drop cap of
    // the same name may have taken as its own.
    for (qsizetype i = qMin(placements.size(), positions.size()) - 1; i >= 0; --i) {
        if (i >= dropCaps.size() || !cut(positions.at(i)))
            continue;
        placements.removeAt(i);
        KNDropCap* own = dropCaps.at(i);
        const bool used = std::any_of(placements.cbegin(), placements.cend(),
                                      [own](const Placement& placement) { return placement.dropCap == own; });
        if (!used)
            delete dropCaps.takeAt(i);
    }
}

void KNDropCapProcessor::setTextPositions(const QList<int>& positions)
{
    for (int i = 0; i < placements.size() && i < positions.size(); ++i)
        placements[i].text.setPosition(positions.at(i));
}

qreal KNDropCapProcessor::outerTop(const QTextBlock& block) const
{
    const QTextFrame* root = document->rootFrame();
    QTextFrame* frame = document->frameAt(block.position());
    if (frame == root)
        return document->documentLayout()->blockBoundingRect(block).top();
    while (frame->parentFrame() != root)
        frame = frame->parentFrame();
    return KNQTextDocument::frameTop(*document, frame);
}

std::optional<qreal> KNDropCapProcessor::lineTop(int position) const
{
    QTextCursor cursor(document);
    cursor.setPosition(qBound(0, position, document->characterCount() - 1));
    const std::optional<QRectF> rect = lineRect(cursor);
    return rect ? std::optional<qreal>(rect->top()) : std::nullopt;
}

int KNDropCapProcessor::textPosition(int position, const QString& name) const
{
    QTextCursor cursor(document);
    while (document->characterAt(position) == QChar::ObjectReplacementCharacter) {
        cursor.setPosition(position + 1);
        const QTextCharFormat format = cursor.charFormat();
        if (!format.isImageFormat() || format.toImageFormat().name() != name)
            break;
        ++position;
    }
    return position;
}

bool KNDropCapProcessor::selectsMark(const QTextCursor& cursor) const
{
    const int at = cursor.selectionStart();
    if (document->characterAt(at) != QChar::ObjectReplacementCharacter)
        return false;
    const QTextBlock block = document->findBlock(at);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (at < fragment.position() || at >= fragment.position() + fragment.length())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        return format.isImageFormat() && format.hasProperty(QTextFormat::ImageName)
               && format.toImageFormat().name().startsWith(kDropCapPicture);
    }
    return false;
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
    const qreal idealWidth = letterDocument(*dropCap).idealWidth();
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
        QTextDocument& letter = letterDocument(*record);
        const QPoint corner = record->paintRect().topLeft();
        // A letter draws within its laid-out box, give or take the overhang of a glyph: a
        // column far from it gets nothing of it. Texts paged into many columns have many.
        if (!clip.isNull()) {
            const QSizeF size = letter.size();
            const qreal reach = size.height();
            if (!QRectF(corner, size).adjusted(-reach, -reach, reach, reach).intersects(clip))
                continue;
        }
        painter->save();
        painter->translate(corner);
        letter.drawContents(painter);
        painter->restore();
    }
    painter->restore();
}

QTextDocument& KNDropCapProcessor::letterDocument(const KNDropCap& dropCap)
{
    std::shared_ptr<QTextDocument>& letter = letters[dropCap.html()];
    if (!letter) {
        letter = std::make_shared<KNQTextDocument>();
        letter->setHtml(dropCap.html());
        // The font opening comes from a package: tables left open in it would nest the letter.
        KNTableDepthGuard::limit(letter.get(),
                                 QCoreApplication::translate("KNDropCap", "The drop cap \"%1\"").arg(dropCap.name));
    }
    return *letter;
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
    const std::optional<QRectF> rect = lineRect(cursor);
    return rect ? rect->toRect() : QRect();
}

std::optional<QRectF> KNDropCapProcessor::lineRect(const QTextCursor& cursor) const
{
    const QTextBlock block = cursor.block();
    const QTextLayout* layout = block.layout();
    if (!layout)
        return std::nullopt;
    const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
    if (!line.isValid())
        return std::nullopt;
    const QPointF corner = document->documentLayout()->blockBoundingRect(block).topLeft();
    return line.naturalTextRect().translated(corner);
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
    // The places point at the drop caps.
    placements.clear();
    qDeleteAll(dropCaps);
    dropCaps.clear();
    letters.clear();
}
