#include "kndropcapprocessor.h"

#include "knfontandcolor.h"
#include "knqressourceprovider.h"
#include "knqtextdocument.h"
#include "kntabledepthguard.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QUrl>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The pictures that mark drop caps, and how they start in a document's html.
const QString kDropCapPicture = QStringLiteral("DROPCAP");
const QString kDropCapMark = QStringLiteral("<img src=\"") + kDropCapPicture;
const int kDropCapObject = 1;
// The blank picture that holds a drop cap's room, and the property that tells whose room it is.
const QString kRoomPicture = QStringLiteral("dropcap-room");
const int kRoomOwner = QTextFormat::UserProperty + 0x4443;
// A letter's room is fitted to its lines in a few rounds at most: a room that grows may move a
// word onto the next line, which may change that line's height.
const int kFitRounds = 3;
// The size of the characters of the line of no height that a room may stand on.
const qreal kNoHeight = 0.01;
// How far past its start a letter is read: a character and the marks that go with it.
const int kLetterReach = 32;

// The outermost frame below the document's root that holds the block; null in the root.
const QTextFrame* outerFrame(const QTextDocument& document, const QTextBlock& block)
{
    const QTextFrame* root = document.rootFrame();
    const QTextFrame* frame = document.frameAt(block.position());
    if (frame == root)
        return nullptr;
    while (frame->parentFrame() != root)
        frame = frame->parentFrame();
    return frame;
}

// Where the line of text that starts at the offset ends in the paragraph: at its line break,
// or at the paragraph's end.
int stretchEnd(const QTextBlock& block, int offset)
{
    const QString text = block.text();
    const qsizetype end = text.indexOf(QChar::LineSeparator, offset);
    return end < 0 ? int(text.size()) : int(end);
}

// The format of the character at the position, found without laying the text out: a cursor
// set outside an edit measures its line.
QTextCharFormat formatAt(QTextDocument* document, int position)
{
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    cursor.endEditBlock();
    return format;
}

} // namespace

QString KNDropCap::html() const
{
    // The letter comes from the text: a "<" or "&" is a character here, not markup.
    return opening() + letter.toUpper().toHtmlEscaped();
}

QString KNDropCap::opening() const
{
    return fontPrefix + QStringLiteral("<font style='font-size:%1px'>").arg(size.height());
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

QString KNDropCapProcessor::unusedName() const
{
    // Each unnamed mark draws its own letter: a name that no drop cap of the text has yet.
    for (;;) {
        const QString name = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(999999));
        if (std::none_of(made.cbegin(), made.cend(), [&](const Made& other) { return other.dropCap->name == name; }))
            return name;
    }
}

void KNDropCapProcessor::process()
{
    apply(std::nullopt);
}

void KNDropCapProcessor::processAbove(qreal height)
{
    apply(height);
}

void KNDropCapProcessor::apply(std::optional<qreal> above)
{
    clear();
    if (!above) {
        makeBetween(0, std::numeric_limits<int>::max(), above);
        return;
    }
    // Bounded, the drop caps are made above the bound only: a change lays the text out down to
    // where it is made. Made, they may move the text below them up above the bound.
    QTextCursor from(document);
    for (int limit = limitBelow(*above); limit > from.position(); limit = limitBelow(*above)) {
        QTextCursor end(document);
        end.beginEditBlock();
        end.setPosition(qMin(limit, document->characterCount() - 1));
        end.endEditBlock();
        if (!makeBetween(from.position(), limit, above) || limit == std::numeric_limits<int>::max())
            return;
        from = end;
    }
}

bool KNDropCapProcessor::makeBetween(int from, int to, std::optional<qreal> above)
{
    // The marks in the document's order, each run of marks side by side one opening.
    QList<QPair<int, int>> runs;
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat() || !format.toImageFormat().name().startsWith(kDropCapPicture))
                continue;
            for (int i = 0; i < fragment.length(); ++i) {
                const int position = fragment.position() + i;
                if (position < from || position >= to)
                    continue;
                if (!runs.isEmpty() && runs.last().first + runs.last().second == position)
                    ++runs.last().second;
                else
                    runs.append({position, 1});
            }
        }
    }
    if (runs.isEmpty())
        return false;
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    document->addResource(QTextDocument::ImageResource, QUrl(kRoomPicture), blank);

    // Marks that open their line of text are made before the text is laid out; the others take
    // the first letter of the line they lie on, which only the layout tells.
    QList<QTextCursor> within;
    {
        QTextCursor edit(document);
        edit.beginEditBlock();
        // From the last to the first, so that each change leaves the places before it as they are.
        for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
            QTextCursor at(document);
            at.setPosition(run->first);
            const bool opens = at.positionInBlock() == 0 || document->characterAt(run->first - 1) == QChar::LineSeparator;
            if (opens) {
                make(at, run->second);
            } else {
                at.setPosition(run->first + run->second, QTextCursor::KeepAnchor);
                within.prepend(at);
            }
        }
        edit.endEditBlock();
    }
    findRooms();
    if (!within.isEmpty())
        makeWithinLines(within, above);
    fit(above);
    return true;
}

void KNDropCapProcessor::make(QTextCursor& at, int marks, QString name)
{
    const QTextBlock block = at.block();
    const int first = at.position();
    const int letterStart = first + marks;
    const int blockEnd = block.position() + block.length() - 1;
    if (marks > 0) {
        name = dropCapName(QStringLiteral("<img src=\"%1\">").arg(formatAt(document, first).toImageFormat().name()));
    }
    // The letter: one character as the cursor moves over it, with its marks, on the line of
    // text. A line that holds no letter after its marks keeps only its words.
    int letterEnd = letterStart;
    QString letter;
    if (letterStart < blockEnd && document->characterAt(letterStart) != QChar::LineSeparator) {
        // Read around the letter only: a line-broken text is one paragraph.
        QTextCursor ahead(document);
        ahead.setPosition(letterStart);
        ahead.setPosition(qMin(blockEnd, letterStart + kLetterReach), QTextCursor::KeepAnchor);
        const QString text = ahead.selectedText();
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        const qsizetype end = characters.toNextBoundary();
        letter = text.left(end < 0 ? text.size() : end);
        for (const QChar end : {QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)}) {
            if (letter.contains(end))
                letter = letter.left(letter.indexOf(end));
        }
        letterEnd = letterStart + int(letter.size());
    }
    at.setPosition(first);
    at.setPosition(letterEnd, QTextCursor::KeepAnchor);
    if (letterEnd == letterStart) {
        at.removeSelectedText();
        return;
    }
    if (name.isEmpty())
        name = unusedName();
    // Each mark gets its own letter and place, in the style its name defines: a package gives
    // one style to many texts, and a text may name one drop cap twice.
    const KNDropCap* defined = dropCap(name);
    auto* own = new KNDropCap;
    if (defined) {
        own->spacing = defined->spacing;
        own->lines = defined->lines;
        own->fontPrefix = defined->fontPrefix;
    }
    own->name = name;
    own->letter = letter;
    // The words after the letter tell the height of its lines.
    QTextCursor words(document);
    const bool more = letterEnd < blockEnd && document->characterAt(letterEnd) != QChar::LineSeparator;
    words.setPosition(more ? letterEnd + 1 : letterEnd);
    indentLines(at, own, qMax(1, own->lines) * lineHeight(block, words.charFormat()));
}

void KNDropCapProcessor::indentLines(QTextCursor& cursor, KNDropCap* dropCap, qreal height)
{
    const QTextBlock block = cursor.block();
    const QTextBlockFormat format = block.blockFormat();
    // Qt floats a picture at the left of the frame that holds its paragraph, beside the
    // paragraph's indent: the room covers the indent, and the letter starts where the text does.
    qreal offset = format.leftMargin() + format.indent() * document->indentWidth();
    qreal marker = 0;
    if (const QTextList* list = block.textList()) {
        offset += list->format().indent() * document->indentWidth();
        marker = markerWidth(block, *list);
    }
    dropCap->size = QSize(0, qMax(1, qRound(height)));
    QTextImageFormat room;
    room.setName(kRoomPicture);
    room.setWidth(roomWidth(*dropCap, offset) + marker);
    room.setHeight(dropCap->size.height());
    const int id = nextId++;
    room.setProperty(kRoomOwner, id);
    cursor.insertImage(room, QTextFrameFormat::FloatLeft);
    // Qt places a floating picture when it meets it while laying out a line, and lays that line
    // out again beside it only where its words overflow: a centred, justified or right-aligned
    // line that fits keeps the whole width and overhangs the room's side. Standing on a line of
    // no height of its own, the room is placed before the letter's lines are laid out, and that
    // line takes the paragraph's first-line indent, which would part the letter from its words.
    // A list item draws its bullet on its first line, and a line height of its own would show.
    const QTextBlockFormat::LineHeightTypes heightType = QTextBlockFormat::LineHeightTypes(format.lineHeightType());
    const bool ownLine = (placedByWidth(block) || format.textIndent() != 0) && !block.textList()
                         && (heightType == QTextBlockFormat::SingleHeight
                             || heightType == QTextBlockFormat::ProportionalHeight);
    if (ownLine) {
        QTextCharFormat noHeight;
        noHeight.setFontPointSize(kNoHeight);
        cursor.insertText(QString(QChar::LineSeparator), noHeight);
    }
    made.append(Made{dropCap, nullptr, ownLine, offset, marker, id});
}

void KNDropCapProcessor::makeWithinLines(QList<QTextCursor>& marks, std::optional<qreal> above)
{
    // The lines the rooms made open, by where their text starts.
    QSet<int> opened;
    for (const Made& room : std::as_const(made))
        opened.insert(positionOf(room) + (room.ownLine ? 2 : 0));
    struct Place
    {
        QTextCursor marks;
        int lineStart;
        bool makes;
    };
    QList<Place> places;
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    const int limit = above ? limitBelow(*above) : std::numeric_limits<int>::max();
    for (const QTextCursor& run : std::as_const(marks)) {
        const QTextBlock block = run.block();
        if (run.selectionStart() >= limit)
            break;
        layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        const QTextLine line = lines ? lines->lineForTextPosition(run.selectionStart() - block.position()) : QTextLine();
        if (!line.isValid())
            continue;
        const int lineStart = block.position() + line.textStart();
        // A line holds one drop cap: the marks of a line that opens one only go.
        const bool makes = !opened.contains(lineStart);
        opened.insert(lineStart);
        places.append(Place{run, lineStart, makes});
    }
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        QTextCursor at = place->marks;
        const int count = at.selectionEnd() - at.selectionStart();
        if (place->makes && place->lineStart == at.selectionStart()) {
            at.setPosition(at.selectionStart());
            make(at, count);
            continue;
        }
        // The letter opens the line before the marks: its name is theirs.
        const QString name = dropCapName(
            QStringLiteral("<img src=\"%1\">").arg(formatAt(document, at.selectionStart()).toImageFormat().name()));
        at.removeSelectedText();
        if (!place->makes)
            continue;
        at.setPosition(place->lineStart);
        make(at, 0, name);
    }
    edit.endEditBlock();
    findRooms();
}

int KNDropCapProcessor::limitBelow(qreal height) const
{
    // The paragraphs and tables of the top level start one below the other: the first that
    // starts at or below the height ends what may lie above it, found laying the text out
    // down to it only.
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextFrame::iterator it = document->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            if (!KNQTextDocument::startsAbove(*document, frame, height))
                return frame->firstPosition() - 1;
        } else if (layout->blockBoundingRect(it.currentBlock()).top() >= height) {
            return it.currentBlock().position();
        }
    }
    return std::numeric_limits<int>::max();
}

void KNDropCapProcessor::fit(std::optional<qreal> above)
{
    for (int round = 0; round < kFitRounds; ++round) {
        // What lies above the bound may change with each round.
        const int limit = above ? limitBelow(*above) : std::numeric_limits<int>::max();
        QList<QPair<int, QTextImageFormat>> changes;
        for (Made& room : made) {
            const int position = positionOf(room);
            if (position < 0)
                continue;
            if (position >= limit)
                break;
            const std::optional<Room> laid = roomOf(room);
            if (!laid)
                continue;
            // The room spans the lines of its letter, from its top down to the foot of the last.
            const qreal height = laid->bottom - laid->rect.top();
            KNDropCap& dropCap = *room.dropCap;
            dropCap.size.setHeight(qMax(1, qRound(height)));
            const qreal width = roomWidth(dropCap, room.offset) + room.marker;
            QTextImageFormat format = formatAt(document, position).toImageFormat();
            if (qAbs(format.width() - width) < 1.0 / 128 && qAbs(format.height() - height) < 1.0 / 128)
                continue;
            format.setWidth(width);
            format.setHeight(height);
            changes.append({position, format});
        }
        if (changes.isEmpty())
            break;
        ++m_refits;
        QTextCursor edit(document);
        edit.beginEditBlock();
        // The object stays the picture's: the cursor's format leaves it out.
        for (const auto& [position, format] : changes) {
            edit.setPosition(position);
            edit.setPosition(position + 1, QTextCursor::KeepAnchor);
            edit.mergeCharFormat(format);
        }
        // Qt lays out again the paragraphs a change reaches and only moves those after them,
        // leaving their floating pictures where they lay: they are laid out again too.
        const int from = changes.first().first;
        document->markContentsDirty(from, document->characterCount() - from);
        edit.endEditBlock();
    }
    const int limit = above ? limitBelow(*above) : std::numeric_limits<int>::max();
    for (const Made& room : std::as_const(made)) {
        if (positionOf(room) >= limit)
            break;
        if (const std::optional<Room> laid = roomOf(room))
            place(room, *laid);
    }
}

void KNDropCapProcessor::place(const Made& room, const Room& laid)
{
    room.dropCap->rect = QRectF(laid.rect.left() + room.offset, laid.rect.top(), room.dropCap->size.width(),
                                laid.firstHeight)
                             .toRect();
}

void KNDropCapProcessor::findRooms()
{
    QHash<int, QTextFrame*> frames;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && format.hasProperty(kRoomOwner))
                frames.insert(format.intProperty(kRoomOwner), qobject_cast<QTextFrame*>(document->objectForFormat(format)));
        }
    }
    for (Made& room : made)
        room.frame = frames.value(room.id);
    std::stable_sort(made.begin(), made.end(),
                     [this](const Made& a, const Made& b) { return positionOf(a) < positionOf(b); });
}

int KNDropCapProcessor::positionOf(const Made& room) const
{
    if (!room.frame)
        return -1;
    const int position = room.frame->firstPosition() - 1;
    if (position < 0 || document->characterAt(position) != QChar::ObjectReplacementCharacter)
        return -1;
    // The cursor's format of a picture leaves out its object, not its owner.
    const QTextCharFormat format = formatAt(document, position);
    return format.isImageFormat() && format.intProperty(kRoomOwner) == room.id && format.hasProperty(kRoomOwner)
               ? position
               : -1;
}

std::optional<KNDropCapProcessor::Room> KNDropCapProcessor::roomOf(const Made& room) const
{
    const int position = positionOf(room);
    if (position < 0)
        return std::nullopt;
    const QTextBlock block = document->findBlock(position);
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    const QRectF blockRect = layout->blockBoundingRect(block);
    const QTextLayout* lines = block.layout();
    const int offset = position - block.position();
    const int first = qMin(offset + (room.ownLine ? 2 : 0), block.length() - 1);
    const QTextLine opening = lines ? lines->lineForTextPosition(first) : QTextLine();
    if (!opening.isValid())
        return std::nullopt;
    Room laid;
    laid.rect = layout->frameBoundingRect(room.frame);
    const int end = stretchEnd(block, first);
    laid.lines = 0;
    QTextLine last;
    QTextLine beside;
    for (int i = opening.lineNumber(); i < lines->lineCount() && laid.lines < room.dropCap->lines; ++i) {
        const QTextLine line = lines->lineAt(i);
        if (line.textStart() > end)
            break;
        last = line;
        ++laid.lines;
        if (blockRect.top() + line.y() < laid.rect.bottom() || !beside.isValid())
            beside = line;
    }
    laid.bottom = blockRect.top() + last.y() + last.height();
    laid.firstHeight = blockRect.top() + opening.y() + opening.height() - laid.rect.top();
    laid.baseline = blockRect.top() + beside.y() + beside.ascent();
    return laid;
}

qreal KNDropCapProcessor::lineHeight(const QTextBlock& block, const QTextCharFormat& format) const
{
    // Qt gives a line of one font its ascent, descent and leading, rounded up to a pixel; a
    // line of other fonts or pictures is fitted once it is laid out.
    const QFont font = format.font().resolve(document->defaultFont());
    const QFontMetricsF metrics(font, document->documentLayout()->paintDevice());
    const qreal exact = metrics.ascent() + metrics.descent() + qMax<qreal>(0, metrics.leading());
    qreal height = std::ceil(std::round(exact * 64) / 64);
    const QTextBlockFormat blockFormat = block.blockFormat();
    if (blockFormat.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        height = height * blockFormat.lineHeight() / 100;
    return height;
}

qreal KNDropCapProcessor::roomWidth(KNDropCap& dropCap, qreal offset)
{
    dropCap.size.setWidth(0);
    const qreal idealWidth = letter(dropCap).document->idealWidth();
    dropCap.size.setWidth(int(idealWidth));
    return offset + idealWidth + dropCap.spacing;
}

qreal KNDropCapProcessor::markerWidth(const QTextBlock& block, const QTextList& list) const
{
    // Qt draws a list item's bullet or number, and a space, before its first line.
    const QFont font = block.charFormat().font().resolve(document->defaultFont());
    const QFontMetricsF metrics(font, document->documentLayout()->paintDevice());
    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    switch (list.format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return metrics.lineSpacing() / 3 + space;
    case QTextListFormat::ListStyleUndefined:
        return 0;
    default:
        return metrics.horizontalAdvance(list.itemText(block)) + space;
    }
}

bool KNDropCapProcessor::placedByWidth(const QTextBlock& block)
{
    if (block.textDirection() == Qt::RightToLeft)
        return true;
    const QTextBlockFormat format = block.blockFormat();
    const Qt::Alignment alignment = format.hasProperty(QTextFormat::BlockAlignment)
                                        ? format.alignment()
                                        : block.document()->defaultTextOption().alignment();
    return (alignment & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)) != 0;
}

void KNDropCapProcessor::paint(QPainter* painter, const QRect& clip)
{
    painter->save();
    if (!clip.isNull())
        painter->setClipRect(clip);
    for (const Made& room : std::as_const(made)) {
        // A room far from the clip draws nothing: texts paged into many columns have many.
        const std::optional<Room> laid = roomOf(room);
        if (!laid)
            continue;
        if (!clip.isNull() && !laid->rect.adjusted(-laid->rect.height(), -laid->rect.height(), laid->rect.height(),
                                                    laid->rect.height())
                                   .intersects(clip))
            continue;
        const Letter& drawn = letter(*room.dropCap);
        // The letter stands on the baseline of its last line, its ink kept within its room as
        // far as it is not taller: the room's foot is that line's, and the border of a cell
        // where that line ends its cell.
        QPointF corner(laid->rect.left() + room.offset, laid->baseline - drawn.baseline);
        const qreal below = corner.y() + drawn.ink.bottom() - laid->rect.bottom();
        if (below > 0)
            corner.ry() -= qMin(below, qMax<qreal>(0, corner.y() + drawn.ink.top() - laid->rect.top()));
        const qreal above = laid->rect.top() - (corner.y() + drawn.ink.top());
        if (above > 0)
            corner.ry() += qMin(above, qMax<qreal>(0, laid->rect.bottom() - (corner.y() + drawn.ink.bottom())));
        place(room, *laid);
        painter->save();
        painter->translate(corner);
        drawn.document->drawContents(painter);
        painter->restore();
    }
    painter->restore();
}

const KNDropCapProcessor::Letter& KNDropCapProcessor::letter(const KNDropCap& dropCap)
{
    Letter& made = letters[dropCap.html()];
    if (!made.document) {
        made.document = std::make_shared<KNQTextDocument>();
        QTextDocument* letter = made.document.get();
        letter->setHtml(dropCap.html());
        // The font opening comes from a package: tables left open in it would nest the letter.
        // The cells the bound leaves still push it out of its lines by their margins: a letter
        // the bound had to cut is drawn alone in the style the opening gives it.
        if (KNTableDepthGuard::limit(letter, QCoreApplication::translate("KNDropCap", "The drop cap \"%1\"")
                                                 .arg(dropCap.name))) {
            letter->clear();
            QTextCursor(letter).insertText(dropCap.letter.toUpper(), openingCharFormat(dropCap.opening()));
        }
        QAbstractTextDocumentLayout* layout = letter->documentLayout();
        bool first = true;
        for (QTextBlock block = letter->begin(); block.isValid(); block = block.next()) {
            const QPointF corner = layout->blockBoundingRect(block).topLeft();
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                if (first) {
                    made.baseline = corner.y() + line.y() + line.ascent();
                    first = false;
                }
                for (const QGlyphRun& run : line.glyphRuns()) {
                    const QList<quint32> glyphs = run.glyphIndexes();
                    const QList<QPointF> origins = run.positions();
                    for (qsizetype g = 0; g < glyphs.size() && g < origins.size(); ++g)
                        made.ink |= run.rawFont().boundingRect(glyphs.at(g)).translated(origins.at(g) + corner);
                }
            }
        }
    }
    return made;
}

KNDropCap* KNDropCapProcessor::dropCap(const QString& name) const
{
    if (provider) {
        const QVariant object = provider->loadObject(kDropCapObject, QUrl(name));
        if (auto* defined = static_cast<KNDropCap*>(object.value<void*>()))
            return defined;
    }
    for (const Made& room : made) {
        if (room.dropCap->name == name)
            return room.dropCap;
    }
    return nullptr;
}

QList<const KNDropCap*> KNDropCapProcessor::dropCaps() const
{
    QList<const KNDropCap*> records;
    for (const Made& room : made)
        records << room.dropCap;
    return records;
}

QRect KNDropCapProcessor::cursorLineRect(const QTextCursor& cursor) const
{
    const QTextBlock block = cursor.block();
    const QRectF corner = document->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(cursor.positionInBlock()) : QTextLine();
    return line.isValid() ? line.naturalTextRect().translated(corner.topLeft()).toRect() : QRect();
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
    for (const Made& room : std::as_const(made))
        delete room.dropCap;
    made.clear();
    letters.clear();
    m_refits = 0;
}

void KNDropCapProcessor::readHtml(QTextDocument& document, const QString& html)
{
    // Only the marks as the editors write them, without entities in their names.
    static const QRegularExpression mark(QStringLiteral("<img src=\"(DROPCAP(?::[^\"&<>]*)?)\">"));
    // A character of no text, read as text of the mark's place with the char format Qt gives
    // the picture but for the picture's name.
    const QChar placeholder(0xE000);
    QStringList names;
    QString read;
    // Style sheets may style pictures otherwise than text.
    const bool styled = !document.defaultStyleSheet().isEmpty() || html.contains(QLatin1String("<style"), Qt::CaseInsensitive)
                        || html.contains(QLatin1String("<link"), Qt::CaseInsensitive);
    if (!styled && !html.contains(placeholder) && html.contains(kDropCapMark)) {
        qsizetype last = 0;
        for (QRegularExpressionMatchIterator it = mark.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            read += QStringView(html).mid(last, match.capturedStart() - last);
            read += placeholder;
            names << match.captured(1);
            last = match.capturedEnd();
        }
        read += QStringView(html).mid(last);
    }
    if (names.isEmpty()) {
        document.setHtml(html);
        return;
    }
    document.setHtml(read);
    QList<QPair<int, QTextCharFormat>> places;
    bool same = true;
    for (QTextBlock block = document.begin(); same && block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); same && !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            for (qsizetype i = text.indexOf(placeholder); i >= 0; i = text.indexOf(placeholder, i + 1))
                places.append({fragment.position() + int(i), fragment.charFormat()});
            // A named anchor goes to the first text after a picture, not to the picture.
            same = !fragment.charFormat().hasProperty(QTextFormat::AnchorName) || !text.contains(placeholder);
        }
    }
    if (!same || places.size() != names.size()) {
        document.setHtml(html);
        return;
    }
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < places.size(); ++i) {
        // As Qt's reading makes the picture of an <img>: its name, its node's char format and
        // an object of its own, in the flow.
        QTextImageFormat format;
        format.setName(names.at(i));
        format.merge(places.at(i).second);
        cursor.setPosition(places.at(i).first);
        cursor.setPosition(places.at(i).first + 1, QTextCursor::KeepAnchor);
        cursor.insertImage(format, QTextFrameFormat::InFlow);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

