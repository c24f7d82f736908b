#include "kndropcapprocessor.h"

#include "knfontandcolor.h"
#include "knqressourceprovider.h"
#include "knqtextdocument.h"
#include "kntextbounds.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QThread>
#include <QUrl>
#include <QtMath>

#include <algorithm>
#include <atomic>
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
// How much more than the lines before its last the text of a drop cap must take, at the usual
// width of its characters, to be taken as reaching its last line unseen.
const qreal kSurelyFilled = 1.25;
// How many times the characters that columns could show are taken in to make the drop caps
// that lie above their foot.
const qreal kForetoldColumns = 4;
// How far past its start a letter is read: a character and the marks that go with it.
const int kLetterReach = 32;
// How many times the text is laid out again to make the drop caps of marks within their lines,
// and the longest paragraph laid out again for them.
const int kWithinLinesWaves = 8;
const int kWaveParagraph = 2000;
// The most characters of a word that a line beside a room may break and a column still hold.
const int kLongestWord = 1000;
// How many letters the program's thread keeps laid out from one processing to the next.
const qsizetype kKeptLetters = 512;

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

// Whether the picture of the format is a drop cap's mark, or the room or spacer of a letter.
bool isLetterPicture(const QTextCharFormat& format)
{
    if (!format.isImageFormat())
        return false;
    const QString name = format.toImageFormat().name();
    return name == kRoomPicture || name.startsWith(kDropCapPicture);
}

// Where the text from the offset ends in the paragraph once it has broken as many lines as
// given, the line break that ends the last of them excluded: at the paragraph's end, or before
// a line that another letter opens, where that comes first.
int linesEnd(const QTextBlock& block, int offset, int lines)
{
    // Read from the offset only: a line-broken text is one paragraph.
    int breaks = 0;
    bool afterBreak = false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        if (start + fragment.length() <= offset)
            continue;
        // The room of a letter made within the text opens a line where no break goes before it.
        const QTextCharFormat format = fragment.charFormat();
        if ((afterBreak && isLetterPicture(format))
            || (start > offset && format.isImageFormat()
                && KNDropCapProcessor::isRoomPicture(format.toImageFormat().name())))
            return start - 1;
        const QString text = fragment.text();
        for (qsizetype i = qMax(0, offset - start); i < text.size(); ++i) {
            afterBreak = text.at(i) == QChar::LineSeparator;
            if (afterBreak && ++breaks >= lines)
                return start + int(i);
        }
    }
    return block.length() - 1;
}

// The width of the text between the offsets over the lines, from the first on, that hold it.
qreal piecesWidth(const QList<QTextLine>& lines, int from, int to)
{
    qreal width = 0;
    for (const QTextLine& piece : lines) {
        const int first = qMax(from, piece.textStart());
        const int last = qMin(to, piece.textStart() + piece.textLength());
        if (first >= to)
            break;
        if (last > first)
            width += piece.cursorToX(last) - piece.cursorToX(first);
    }
    return width;
}

// The paragraph's text between the offsets in it, read from the pieces that hold it only.
QString textOf(const QTextBlock& block, int from, int to)
{
    QString text;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        const int first = qMax(start, from);
        const int last = qMin(start + fragment.length(), to);
        if (start >= to)
            break;
        if (first < last)
            text += QStringView(fragment.text()).mid(first - start, last - first);
    }
    return text;
}

// Whether a line may start at the offset in the paragraph, or Qt starts it within a word too
// long for its line. Read around the offset only: a line-broken text is one paragraph.
bool breaksAt(const QTextBlock& block, int offset)
{
    const int from = qMax(0, offset - kLetterReach);
    const QString text = textOf(block, from, qMin(block.length() - 1, offset + kLetterReach));
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    breaks.setPosition(offset - from);
    return breaks.isAtBoundary();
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
    // Looked up for each measure of the room and each drawing of the letter.
    const auto same = [](const QString& kept, const QString& now) {
        return kept.constData() == now.constData() && kept.size() == now.size();
    };
    if (madeHeight == size.height() && same(madeFont, fontPrefix) && same(madeLetter, letter))
        return madeHtml;
    // The letter comes from the text: a "<" or "&" is a character here, not markup.
    madeHtml = opening() + letter.toUpper().toHtmlEscaped();
    madeFont = fontPrefix;
    madeLetter = letter;
    madeHeight = size.height();
    return madeHtml;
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
        if (!madeNames.contains(name))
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
    // The edits that make the drop caps are never undone: kept for it, they would cost each one.
    const bool undoable = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    const auto restore = qScopeGuard([&] { document->setUndoRedoEnabled(undoable); });
    if (!above) {
        makeBetween(0, std::numeric_limits<int>::max(), above);
        return;
    }
    // Bounded, the drop caps are made in the first characters of the text, which may reach
    // above the bound, and those after them as far as the text shown turns out to reach.
    int from = 0;
    for (int to = outerEnd(foretellingReach(*above));;) {
        QTextCursor end(document);
        end.beginEditBlock();
        end.setPosition(qMin(to, document->characterCount() - 1));
        end.endEditBlock();
        const bool made = makeBetween(from, to, above);
        if (to >= document->characterCount() || (!made && from == 0))
            return;
        const int limit = limitBelow(*above);
        if (limit <= end.position())
            return;
        from = end.position();
        to = limit == std::numeric_limits<int>::max() ? limit : outerEnd(qMax(limit, 2 * from));
    }
}

int KNDropCapProcessor::outerEnd(int position) const
{
    // Qt lays a paragraph or a table out whole: their drop caps are made at once.
    if (position >= document->characterCount())
        return std::numeric_limits<int>::max();
    const QTextBlock block = document->findBlock(position);
    const QTextFrame* outer = outerFrame(*document, block);
    return outer ? outer->lastPosition() + 1 : block.position() + block.length();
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
    if (document->resource(QTextDocument::ImageResource, QUrl(kRoomPicture)).isNull()) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        document->addResource(QTextDocument::ImageResource, QUrl(kRoomPicture), blank);
    }

    // Marks that open their line of text are made at once, the text not laid out meanwhile: each
    // change would lay it out again down to where it is made. The other marks take the first
    // letter of the line they lie on, which only the layout tells.
    // Each run within its line, counted from the end of the text until the runs before it are
    // made, as the letters put back meanwhile.
    QList<QPair<int, int>> within;
    const bool layoutEnabled = document->isLayoutEnabled();
    document->setLayoutEnabled(false);
    {
        QTextCursor edit(document);
        edit.beginEditBlock();
        // From the last to the first, so that each change leaves the places before it as they are.
        for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
            QTextCursor at(document);
            at.setPosition(run->first);
            const bool opens = at.positionInBlock() == 0 || document->characterAt(run->first - 1) == QChar::LineSeparator;
            if (opens) {
                make(at, run->second, QString());
            } else {
                const int count = document->characterCount();
                within.prepend({count - run->first, count - run->first - run->second});
            }
        }
        edit.endEditBlock();
    }
    document->setLayoutEnabled(layoutEnabled);
    const int count = document->characterCount();
    for (QPair<int, int>& run : within)
        run = {count - run.first, count - run.second};
    placePutBack();
    findRooms();
    if (!within.isEmpty())
        makeWithinLines(within, above);
    fit(above);
    // Qt shapes a paragraph's text again to draw it, unless its layout keeps the glyphs: those
    // beside a room hold more pieces than most.
    for (const Made& room : std::as_const(made)) {
        const int position = positionOf(room);
        if (position >= 0)
            document->findBlock(position).layout()->setCacheEnabled(true);
    }
    return true;
}

int KNDropCapProcessor::foretellingReach(qreal height) const
{
    // The characters of lines of the usual size as tall as the bound, several times over.
    const QFontMetricsF metrics(document->defaultFont());
    const qreal width = qMax<qreal>(document->pageSize().width(), 100);
    const qreal lines = height / qMax<qreal>(1, metrics.height());
    return int(qMin<qreal>(std::numeric_limits<int>::max() / 2,
                           kForetoldColumns * lines * width / qMax<qreal>(1, metrics.averageCharWidth()) + 1000));
}

void KNDropCapProcessor::make(QTextCursor& at, int marks, QString name)
{
    const QTextBlock block = at.block();
    const int first = at.position();
    const int letterStart = first + marks;
    const int blockEnd = block.position() + block.length() - 1;
    if (marks > 0)
        name = dropCapName(QStringLiteral("<img src=\"%1\">").arg(formatAt(document, first).toImageFormat().name()));
    // The letter: one character as the cursor moves over it, with its marks, on the line of
    // text. A line that holds no letter after its marks keeps only its words.
    int letterEnd = letterStart;
    QString letter;
    if (letterStart < blockEnd && document->characterAt(letterStart) != QChar::LineSeparator) {
        // Read around the letter only: a line-broken text is one paragraph.
        const QString text = textOf(block, letterStart - block.position(),
                                    qMin(blockEnd, letterStart + kLetterReach) - block.position());
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        const qsizetype end = characters.toNextBoundary();
        letter = text.left(end < 0 ? text.size() : end);
        for (const QChar stop : {QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)}) {
            if (letter.contains(stop))
                letter = letter.left(letter.indexOf(stop));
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
    Made room = roomFor(block, first, own);
    room.letterFormat = formatAt(document, letterStart);
    // The words after the letter tell the height of its lines: laid out apart beside the room
    // where the width of the paragraph is foretold, so that its lines are known before the text
    // is laid out; each line of the size of their font otherwise.
    QTextCursor words(document);
    const bool more = letterEnd < blockEnd && document->characterAt(letterEnd) != QChar::LineSeparator;
    words.setPosition(more ? letterEnd + 1 : letterEnd);
    qreal height = qMax(1, own->lines) * lineHeight(block, words.charFormat());
    const qreal width = availableWidth(block);
    for (int round = 0; width > 0 && round < kFitRounds; ++round) {
        own->size.setHeight(qMax(1, qRound(height)));
        int lines = 0;
        const std::optional<qreal> foretold =
            foretoldHeight(block, letterEnd, own->lines, width + room.offset - roomWidth(room), &lines);
        if (!foretold || qRound(*foretold) == own->size.height())
            break;
        height = *foretold;
        // A shorter letter leaves its lines more room: a text on one line stays on it.
        if (lines == 1)
            break;
    }
    // A room that would crowd the words after its letter at the width foretold goes back into
    // the text at once: laid out with it, the text would be laid out again without it, and Qt
    // lays out a narrow cell whose words cannot stand beside a room at length.
    const qreal inset = width > 0 ? roomWidth(room) - room.offset : 0;
    bool alone = false;
    if (!makesAnyway && width > 0 && crowdsItsWords(block, letterEnd, qRound(height), width - inset, width, -1, &alone)) {
        const int lines = qMax(1, own->lines);
        delete own;
        std::optional<QPair<QString, QList<int>>> words = wordsFrom(block, letterEnd);
        at.setPosition(first);
        at.setPosition(letterStart, QTextCursor::KeepAnchor);
        at.removeSelectedText();
        putBack.append(PutBack{QTextCursor(), letterEnd - letterStart, name, lines, inset, height, width, alone, words,
                               document->characterCount() - first});
        return;
    }
    indentLines(at, room, height);
}

bool KNDropCapProcessor::crowdsItsWords(const QTextBlock& block, int from, qreal height, qreal beside, qreal whole,
                                        qreal left, bool* alone) const
{
    if (alone)
        *alone = false;
    if (!wordsFollow(block, from, whole))
        return false;
    if (firstLetterCrowds(from, beside)) {
        if (alone)
            *alone = true;
        return true;
    }
    return wordsCrowded(block, from, height, beside, whole, left, alone);
}

bool KNDropCapProcessor::wordsFollow(const QTextBlock& block, int from, qreal whole) const
{
    // The letter ends its line, its paragraph or its cell, or the column has no width.
    const int blockEnd = block.position() + block.length() - 1;
    return from < blockEnd && document->characterAt(from) != QChar::LineSeparator && whole > 0;
}

bool KNDropCapProcessor::wordsCrowded(const QTextBlock& block, int from, qreal height, qreal beside, qreal whole,
                                      qreal left, bool* alone) const
{
    if (alone)
        *alone = false;
    if (!wordsFollow(block, from, whole))
        return false;
    const int blockEnd = block.position() + block.length() - 1;
    // Read as far as the lines beside the room and a word that a line of the column holds can
    // reach at two thirds of the usual width of their characters; where narrower ones run
    // further, the layout tells. A line-broken text is one paragraph.
    const QTextFragment opening = fragmentAt(block, from);
    if (!opening.isValid())
        return false;
    const Measures& measured = measures(opening.charFormatIndex(), opening.charFormat());
    const qreal usual = qMax<qreal>(1, measured.usualAdvance);
    const qreal besideLines = std::ceil(height / qMax<qreal>(1, proportional(block, measured.lineHeight)));
    const int reach =
        int(qMin<qreal>(blockEnd, from + (besideLines * qMax<qreal>(0, beside) + whole) / (usual * 2 / 3) + 2));
    QString text;
    QList<QTextLayout::FormatRange> formats;
    if (!apartText(block, from, reach, &text, &formats))
        return false;
    // Words short against the width beside the room stand beside it without being laid out:
    // the layout tells of the few whose letters are far wider than usual.
    if (beside >= 2 * usual) {
        qsizetype longest = 0;
        qsizetype word = 0;
        for (const QChar character : std::as_const(text)) {
            word = character.isSpace() ? 0 : word + 1;
            longest = qMax(longest, word);
        }
        if (longest * 1.5 * usual < beside)
            return false;
    }
    const std::unique_ptr<QTextLayout> apart = apartLayout(block, text, formats);
    // The lines beside the room, and those after them that a word broken beside it runs into.
    QList<QTextLine> lines;
    int besideCount = 0;
    apart->beginLayout();
    qreal y = 0;
    int wordsEnd = 0;
    for (;;) {
        const bool aside = y < height;
        if (!aside && int(lines.size()) > besideCount + 2)
            break;
        QTextLine line = apart->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(aside ? beside : whole);
        line.setPosition(QPointF(0, y));
        y += line.height();
        lines << line;
        if (aside)
            besideCount = int(lines.size());
        wordsEnd = line.textStart() + line.textLength();
        if (!aside && line.naturalTextWidth() <= whole)
            break;
    }
    apart->endLayout();
    // The text read ends before the lines that tell: the layout tells.
    if (lines.isEmpty() || (wordsEnd >= text.size() && reach < blockEnd && int(lines.size()) <= besideCount))
        return false;
    // As roomOf tells a crowded letter, where it surely would; where it may not, it tells. A word
    // broken beside the room is measured from where its line breaks it, against the whole width
    // where a line of the paragraph lies below the room, and against that less the paragraph's
    // place in the text where none does, which is known once the text is laid out.
    const bool below = int(lines.size()) > besideCount;
    const qreal limit = below ? whole : whole - left;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (int i = 0; i < besideCount; ++i) {
        const QTextLine& line = lines.at(i);
        // Qt sends the first line below a room that not even its first letter stands beside,
        // and a later one too, whose lines after it the layout tells.
        if (line.naturalTextWidth() > beside) {
            if (alone)
                *alone = i == 0;
            return i == 0;
        }
        const int end = line.textStart() + line.textLength();
        if (i + 1 >= int(lines.size()) || end >= text.size() || end <= line.textStart())
            continue;
        breaks.setPosition(end);
        if (breaks.isAtBoundary())
            continue;
        const int wordStart = qMax(int(breaks.toPreviousBoundary()), 0);
        breaks.setPosition(end);
        int wordEnd = int(breaks.toNextBoundary());
        if (wordEnd < 0)
            wordEnd = int(text.size());
        // A word that may run past the text read: the layout tells.
        if (wordEnd >= text.size() && reach < blockEnd)
            return false;
        if (!below && left < 0)
            return false;
        while (wordEnd > end && text.at(wordEnd - 1).isSpace())
            --wordEnd;
        const qreal width = piecesWidth(lines.mid(i), wordStart, wordEnd);
        if (width <= limit)
            return true;
        if (width <= limit + 1)
            return false;
    }
    return false;
}

bool KNDropCapProcessor::firstLetterCrowds(int from, qreal beside) const
{
    return crowdsAlone(firstLetterAdvance(from), beside);
}

bool KNDropCapProcessor::crowdsAlone(qreal advance, qreal beside)
{
    // Not even the first letter stands beside the room: Qt sends the first line below it.
    return advance >= 0 && advance > beside + 0.5;
}

qreal KNDropCapProcessor::firstLetterAdvance(int from) const
{
    const QChar first = document->characterAt(from);
    if (first.isSpace() || first.isSurrogate() || first.isMark() || document->characterAt(from + 1).isMark()
        || first == QChar::ObjectReplacementCharacter)
        return -1;
    return QFontMetricsF(formatAt(document, from).font().resolve(document->defaultFont())).horizontalAdvance(first);
}

qreal KNDropCapProcessor::laidWidth(const QTextBlock& block)
{
    block.document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* lines = block.layout();
    qreal width = -1;
    for (int i = 0; lines && i < lines->lineCount(); ++i)
        width = qMax(width, lines->lineAt(i).width() + (i == 0 ? block.blockFormat().textIndent() : 0));
    return width;
}

QPair<qreal, qreal> KNDropCapProcessor::widthChange(const QTextBlock& block, int position, const PutBack& back) const
{
    // The least width of a column is that of the widest word of its cells, and its most that of
    // their longest lines: the room takes the letter from its word and line, and counts as wide
    // as itself on a line of its own.
    // A paragraph of the text around the tables has the width of the page.
    if (document->frameAt(position) == document->rootFrame())
        return {0, 0};
    // Read from the paragraph's pieces: a cursor moved on a laid-out text looks its line up.
    const int offset = position - block.position();
    const QString letter = textOf(block, offset, offset + back.length);
    const QFontMetricsF metrics(formatAt(document, position).font().resolve(document->defaultFont()));
    const qreal narrower = metrics.horizontalAdvance(letter) + 1;
    // The column is at least as wide as the widest word of the paragraph, as Qt fits a column
    // to its cells' words however they break in it: as wide as the longest words, at least.
    qreal widest = 0;
    if (block.length() <= kLongestWord) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                continue;
            const QString text = fragment.text();
            qsizetype start = 0;
            QStringView longest;
            for (qsizetype i = 0; i <= text.size(); ++i) {
                if (i < text.size() && !text.at(i).isSpace())
                    continue;
                if (i - start > longest.size())
                    longest = QStringView(text).mid(start, i - start);
                start = i + 1;
            }
            if (!longest.isEmpty())
                widest = qMax(widest, QFontMetricsF(fragment.charFormat().font().resolve(document->defaultFont()))
                                          .horizontalAdvance(longest.toString()));
        }
    }
    return {narrower, qMax<qreal>(0, back.inset - widest) + 1};
}

QList<KNDropCapProcessor::PutBack> KNDropCapProcessor::roomyPutBack(int limit)
{
    QList<PutBack> roomy;
    for (const PutBack& back : std::as_const(putBack)) {
        const int position = back.letter.position();
        const QTextBlock block = back.letter.block();
        // Only where the text is laid out: a table that starts above the limit is laid out whole.
        const QTextFrame* outer = outerFrame(*document, block);
        if (position >= limit && (!outer || outer->firstPosition() >= limit))
            continue;
        const qreal whole = laidWidth(block);
        if (whole <= 0)
            continue;
        const int from = position + back.length;
        // The room changes the widths Qt gives a cell's columns: the letter leaves its word and
        // the room counts as wide as it is. The letter stays in the text only where its words are
        // crowded at every width the room could give its paragraph.
        const qreal left = document->documentLayout()->blockBoundingRect(block).left();
        bool alone = false;
        const qreal advance = firstLetterAdvance(from);
        // Laid out at the width foretold, the same words beside the same height are crowded as
        // they were found to be before: a verdict of crowded words does not hang on where the
        // paragraph lies.
        const bool asForetold = whole == back.foretold && back.words && wordsFrom(block, from) == back.words;
        const auto crowdsAt = [&](qreal width) {
            alone = crowdsAlone(advance, width - back.inset);
            if (alone)
                return true;
            qreal height = back.height;
            int lines = 0;
            if (const std::optional<qreal> foretold = foretoldHeight(block, from, back.lines, width - back.inset, &lines))
                height = *foretold;
            if (asForetold && width == back.foretold && qRound(height) == qRound(back.height)) {
                alone = back.alone;
                return true;
            }
            return wordsCrowded(block, from, qRound(height), width - back.inset, width, left, &alone);
        };
        // A first letter that cannot stand beside the room at the widest cannot at any narrower.
        const QPair<qreal, qreal> slack = widthChange(block, position, back);
        if (!crowdsAt(whole + slack.second) || (!alone && (!crowdsAt(whole) || !crowdsAt(whole - slack.first))))
            roomy << back;
    }
    putBack.clear();
    return roomy;
}

std::optional<QPair<QString, QList<int>>> KNDropCapProcessor::wordsFrom(const QTextBlock& block, int from)
{
    if (block.length() > kLongestWord)
        return std::nullopt;
    QPair<QString, QList<int>> words;
    words.second << block.blockFormatIndex();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int end = fragment.position() + fragment.length();
        if (end <= from)
            continue;
        const int start = qMax(from, fragment.position());
        words.first += QStringView(fragment.text()).mid(start - fragment.position());
        words.second << start - from << fragment.charFormatIndex();
    }
    return words;
}

void KNDropCapProcessor::remake(const QList<PutBack>& roomy)
{
    // From the last to the first, so that each room made leaves the places before it as they are.
    makesAnyway = true;
    for (auto back = roomy.crbegin(); back != roomy.crend(); ++back) {
        QTextCursor at(document);
        at.setPosition(back->letter.position());
        make(at, 0, back->name);
    }
    makesAnyway = false;
    findRooms();
}

KNDropCapProcessor::Made KNDropCapProcessor::roomFor(const QTextBlock& block, int position, KNDropCap* dropCap) const
{
    const QTextBlockFormat format = block.blockFormat();
    // Qt places a floating picture when it meets it while laying out a line, and lays that line
    // out again beside it only where its words overflow: a centred, justified or right-aligned
    // line that fits keeps the whole width and overhangs the room's side. Standing on a line of
    // no height of its own, the room is placed before the letter's lines are laid out, and that
    // line takes the paragraph's first-line indent, which would part the letter from its words.
    // A table fits a column to its cells' words on one line, pictures that float left out: a
    // picture as wide as the room and of no height on that line makes the room count. A line
    // height of its own would show.
    const QTextBlockFormat::LineHeightTypes heightType = QTextBlockFormat::LineHeightTypes(format.lineHeightType());
    const bool ownLine = heightType == QTextBlockFormat::SingleHeight || heightType == QTextBlockFormat::ProportionalHeight;
    // Qt floats a picture at the left of the frame that holds its paragraph, beside the
    // paragraph's indent: the room covers the indent, and the letter starts where the text does.
    qreal offset = format.leftMargin() + format.indent() * document->indentWidth();
    const QTextList* list = block.textList();
    if (list)
        offset += list->format().indent() * document->indentWidth();
    const bool item = list && position == block.position();
    return Made{dropCap, nullptr, ownLine, offset, item, item ? format.property(QTextFormat::ListStyle) : QVariant(), -1};
}

void KNDropCapProcessor::indentLines(QTextCursor& cursor, Made room, qreal height)
{
    KNDropCap* dropCap = room.dropCap;
    dropCap->size = QSize(0, qMax(1, qRound(height)));
    room.id = nextId++;
    const int width = roomWidth(room);
    if (room.item) {
        QTextBlockFormat unmarked;
        unmarked.setProperty(QTextFormat::ListStyle, int(QTextListFormat::ListStyleUndefined));
        cursor.mergeBlockFormat(unmarked);
    }
    if (room.ownLine)
        cursor.insertImage(spacerFormat(width - qFloor(room.offset)));
    QTextImageFormat picture;
    picture.setName(kRoomPicture);
    picture.setWidth(width);
    picture.setHeight(dropCap->size.height());
    picture.setProperty(kRoomOwner, room.id);
    room.size = QSize(width, dropCap->size.height());
    cursor.insertImage(picture, QTextFrameFormat::FloatLeft);
    if (room.ownLine) {
        QTextCharFormat noHeight;
        noHeight.setFontPointSize(kNoHeight);
        cursor.insertText(QString(QChar::LineSeparator), noHeight);
    }
    made.append(room);
    madeNames.insert(dropCap->name);
}

QTextImageFormat KNDropCapProcessor::spacerFormat(int width)
{
    QTextImageFormat spacer;
    spacer.setName(kRoomPicture);
    spacer.setWidth(qMax(0, width));
    spacer.setHeight(0);
    return spacer;
}

void KNDropCapProcessor::makeWithinLines(const QList<QPair<int, int>>& marks, std::optional<qreal> above)
{
    // Each run takes the first letter of its line as the text lies with the rooms made before
    // it, which move the lines after them: in waves, each the first run of every paragraph left,
    // the text laid out again between them. A paragraph of more runs than waves has the rest
    // made in the last, and a long one all of them in the first: laid out again for each, it
    // would cost far more than the text without its marks.
    struct Run
    {
        QTextCursor start;
        int length;
    };
    QList<Run> left;
    for (const auto& [start, end] : marks) {
        QTextCursor at(document);
        at.setPosition(start);
        left.append(Run{at, end - start});
    }
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (int wave = 0; !left.isEmpty(); ++wave) {
        // The lines the rooms made open, by where their text starts.
        QSet<int> opened;
        for (const Made& room : std::as_const(made))
            opened.insert(positionOf(room) + (room.ownLine ? 2 : 0));
        struct Place
        {
            int start;
            int end;
            int lineStart;
            bool makes;
        };
        QList<Place> places;
        QList<Run> later;
        QSet<int> moved;
        const bool last = wave + 1 >= kWithinLinesWaves;
        const int limit = above ? limitBelow(*above) : std::numeric_limits<int>::max();
        for (const Run& run : std::as_const(left)) {
            const int start = run.start.position();
            if (start >= limit)
                break;
            const QTextBlock block = document->findBlock(start);
            if (!last && block.length() <= kWaveParagraph && moved.contains(block.blockNumber())) {
                later.append(run);
                continue;
            }
            layout->blockBoundingRect(block);
            const QTextLayout* lines = block.layout();
            const QTextLine line = lines ? lines->lineForTextPosition(start - block.position()) : QTextLine();
            if (!line.isValid())
                continue;
            const int lineStart = block.position() + line.textStart();
            // A line holds one drop cap: the marks of a line that opens one only go, and those of
            // a line that Qt starts within a word, whose letter the word keeps.
            const bool makes = !opened.contains(lineStart) && breaksAt(block, line.textStart());
            opened.insert(lineStart);
            places.append(Place{start, start + run.length, lineStart, makes});
            if (makes)
                moved.insert(block.blockNumber());
        }
        left = later;
        // From the last to the first: each edit lies past the marks of the places before it, which
        // keep their places. A cursor over marks that end their line would also take in the room
        // made right after them for the next line's letter, and take it away with them.
        QTextCursor edit(document);
        edit.beginEditBlock();
        for (auto place = places.rbegin(); place != places.rend(); ++place) {
            QTextCursor at(document);
            at.setPosition(place->start);
            const int count = place->end - place->start;
            if (place->makes && place->lineStart == place->start) {
                make(at, count, QString());
                continue;
            }
            // The letter opens the line before the marks: its name is theirs.
            const QString name = dropCapName(
                QStringLiteral("<img src=\"%1\">").arg(formatAt(document, place->start).toImageFormat().name()));
            at.setPosition(place->end, QTextCursor::KeepAnchor);
            at.removeSelectedText();
            if (!place->makes)
                continue;
            at.setPosition(place->lineStart);
            make(at, 0, name);
        }
        edit.endEditBlock();
        placePutBack();
        findRooms();
    }
}

void KNDropCapProcessor::placePutBack()
{
    for (PutBack& back : putBack) {
        if (back.fromEnd < 0)
            continue;
        back.letter = QTextCursor(document);
        back.letter.setPosition(document->characterCount() - back.fromEnd);
        back.fromEnd = -1;
    }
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
    // Where the rooms lie as the last round read them, placed as they are where it changed none.
    QList<QPair<const Made*, Room>> read;
    bool settled = false;
    // Whether the tables of the top level have no cell that spans rows, so that a row's height
    // moves only what lies below it.
    QHash<const QTextTable*, bool> unspanned;
    const auto column = [&](int position) -> std::optional<QPair<QPair<const QTextTable*, int>, int>> {
        const auto* table = qobject_cast<const QTextTable*>(document->frameAt(position));
        if (!table || table->parentFrame() != document->rootFrame())
            return std::nullopt;
        auto known = unspanned.constFind(table);
        if (known == unspanned.constEnd()) {
            bool none = true;
            for (int row = 0; none && row < table->rows(); ++row) {
                for (int column = 0; none && column < table->columns(); ++column)
                    none = table->cellAt(row, column).rowSpan() == 1;
            }
            known = unspanned.insert(table, none);
        }
        const QTextTableCell cell = table->cellAt(position);
        if (!*known || !cell.isValid() || cell.columnSpan() != 1)
            return std::nullopt;
        return qMakePair(qMakePair(table, cell.column()), cell.row());
    };
    // A last round once the others are spent only puts back the letters whose rooms stand beside
    // the words of the line before theirs.
    for (int round = 0; round <= kFitRounds; ++round) {
        const bool last = round == kFitRounds;
        // What lies above the bound may change with each round.
        const int limit = above ? limitBelow(*above) : std::numeric_limits<int>::max();
        QList<QPair<int, QTextImageFormat>> changes;
        QList<qsizetype> crowded;
        // The widest room's spacer in each column of a table of the top level, of the rows that
        // start above the bound.
        QHash<QPair<const QTextTable*, int>, int> widestShown;
        // The first row of each such table that starts at or below the bound.
        QHash<const QTextTable*, int> firstHidden;
        read.clear();
        for (Made& room : made) {
            const int position = positionOf(room);
            if (position < 0)
                continue;
            if (position >= limit)
                break;
            // The last round puts back misplaced rooms only, which are told without judging.
            const std::optional<Room> laid = roomOf(room, !last);
            if (!laid)
                continue;
            read.append({&room, *laid});
            if (last) {
                if (laid->misplaced)
                    crowded << qsizetype(&room - made.data());
                continue;
            }
            const bool firstFitting = !room.fitted;
            room.fitted = true;
            // A letter whose words cannot stand beside it goes back into its text.
            if (laid->crowded) {
                crowded << qsizetype(&room - made.data());
                continue;
            }
            if (!laid->aside)
                continue;
            // The room spans the lines of its letter, from its top down to the foot of the last.
            const qreal height = laid->bottom - laid->rect.top();
            KNDropCap& dropCap = *room.dropCap;
            const QSize drawn = dropCap.size;
            dropCap.size.setHeight(qMax(1, qRound(height)));
            // A room's width counts in its column's, which moves the lines of every cell of the
            // column: past its first fitting, a room only widens, so that the table settles.
            const int width = firstFitting ? roomWidth(room) : qMax(room.size.width(), roomWidth(room));
            // Where the rows of a table of the top level start at or below the bound, no column
            // shows them, and a row's height moves only the rows below it: a room there that
            // narrows, as wide as a room of its column above the bound or less, moves nothing
            // that shows. It stays as it is, and the text is not laid out again for it.
            const auto where = above && room.ownLine ? column(position) : std::nullopt;
            const auto hiddenFrom = [&] {
                // The rows of a table with no cell that spans rows start one below the other.
                const QTextTable* table = where->first.first;
                auto known = firstHidden.constFind(table);
                if (known == firstHidden.constEnd()) {
                    int low = 0;
                    int high = table->rows();
                    while (low < high) {
                        const int row = (low + high) / 2;
                        if (KNQTextDocument::rowTop(*document->documentLayout(), table, row) < *above)
                            low = row + 1;
                        else
                            high = row;
                    }
                    known = firstHidden.insert(table, low);
                }
                return *known;
            };
            const bool shown = !where || where->second < hiddenFrom();
            if (where && shown) {
                int& widest = widestShown[where->first];
                widest = qMax(widest, width - qFloor(room.offset));
            }
            if (room.size == QSize(width, dropCap.size.height()))
                continue;
            if (!shown && width <= room.size.width() && room.size.width() - qFloor(room.offset) <= widestShown.value(where->first, -1)) {
                dropCap.size = drawn;
                continue;
            }
            room.size = QSize(width, dropCap.size.height());
            QTextImageFormat format = formatAt(document, position).toImageFormat();
            format.setWidth(width);
            format.setHeight(dropCap.size.height());
            changes.append({position, format});
            if (room.ownLine)
                changes.append({position - 1, spacerFormat(width - qFloor(room.offset))});
        }
        // The letters put back before the text was laid out that its laid-out widths give room.
        const QList<PutBack> roomy = round == 0 ? roomyPutBack(limit) : QList<PutBack>();
        settled = changes.isEmpty() && crowded.isEmpty() && roomy.isEmpty();
        if (settled)
            break;
        ++m_refits;
        QTextCursor edit(document);
        edit.beginEditBlock();
        if (!crowded.isEmpty()) {
            const int first = positionOf(made.at(crowded.first()));
            if (changes.isEmpty() || first < changes.first().first)
                changes.prepend({first, QTextImageFormat()});
        }
        // The object stays the picture's: the cursor's format leaves it out.
        for (const auto& [position, format] : changes) {
            if (!format.isValid())
                continue;
            edit.setPosition(position);
            edit.setPosition(position + 1, QTextCursor::KeepAnchor);
            edit.mergeCharFormat(format);
        }
        unmake(crowded);
        if (!roomy.isEmpty())
            remake(roomy);
        // Qt lays out again the paragraphs a change reaches and only moves those after them,
        // leaving their floating pictures where they lay: those of the text around the tables
        // are laid out again too. Qt lays out what is marked at once, with the paragraphs down
        // to it: the old places of all those pictures are forgotten first, or a paragraph
        // between would be laid out beside one. A table moves its cells' pictures with it.
        // From the first change: a picture changed, or a letter whose drop cap is made after all.
        const int from = roomy.isEmpty() || (!changes.isEmpty() && changes.first().first < roomy.first().letter.position())
                             ? changes.first().first
                             : roomy.first().letter.position();
        QList<QTextBlock> later;
        for (const Made& room : std::as_const(made)) {
            const int position = positionOf(room);
            if (position <= from || position >= limit || document->frameAt(position) != document->rootFrame())
                continue;
            room.frame->setLayoutData(nullptr);
            const QTextBlock block = document->findBlock(position);
            if (later.isEmpty() || later.last() != block)
                later << block;
        }
        // Qt knows where the rooms made in an edit float once the edit ends, and lays out at once
        // what is marked: where rooms were made, the text is laid out after the edit.
        const auto layOutLater = [&] {
            for (const QTextBlock& block : std::as_const(later))
                document->markContentsDirty(block.position(), block.length());
        };
        if (roomy.isEmpty())
            layOutLater();
        edit.endEditBlock();
        if (!roomy.isEmpty())
            layOutLater();
    }
    if (settled) {
        for (const auto& [room, laid] : std::as_const(read))
            place(*room, laid);
        return;
    }
    const int limit = above ? limitBelow(*above) : std::numeric_limits<int>::max();
    for (const Made& room : std::as_const(made)) {
        if (positionOf(room) >= limit)
            break;
        if (const std::optional<Room> laid = roomOf(room, false))
            place(room, *laid);
    }
}

qreal KNDropCapProcessor::roomHeightOn(const QTextBlock& block, const QTextLine& line)
{
    // A room stands at the start of its line, after the picture of no height that may go before it.
    const int from = block.position() + line.textStart();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() > from + 1)
            break;
        if (fragment.position() + fragment.length() <= from)
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat() && format.hasProperty(kRoomOwner))
            return qRound(format.toImageFormat().height());
    }
    return 0;
}

bool KNDropCapProcessor::isRoomPicture(const QString& name)
{
    return name == kRoomPicture;
}

bool KNDropCapProcessor::holdsRoom(const QTextBlock& block)
{
    if (!block.text().contains(QChar::ObjectReplacementCharacter))
        return false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isImageFormat() && format.hasProperty(kRoomOwner))
            return true;
    }
    return false;
}

void KNDropCapProcessor::unmake(const QList<qsizetype>& indexes)
{
    // From the last to the first, so that each change leaves the places before it as they are.
    for (auto index = indexes.crbegin(); index != indexes.crend(); ++index) {
        const Made& room = made.at(*index);
        const int position = positionOf(room);
        if (position >= 0) {
            // Qt keeps a floating picture's place among its frame's floats after the picture is
            // gone, and lays the lines there out beside it: forgotten, the place is passed over.
            room.frame->setLayoutData(nullptr);
            QTextCursor at(document);
            at.setPosition(position - (room.ownLine ? 1 : 0));
            at.setPosition(position + (room.ownLine ? 2 : 1), QTextCursor::KeepAnchor);
            at.insertText(room.dropCap->letter, room.letterFormat);
            if (room.item) {
                QTextBlockFormat format = at.blockFormat();
                if (room.itemStyle.isValid())
                    format.setProperty(QTextFormat::ListStyle, room.itemStyle);
                else
                    format.clearProperty(QTextFormat::ListStyle);
                at.setBlockFormat(format);
            }
        }
        delete room.dropCap;
        made.removeAt(*index);
    }
    paintedRooms.reset();
}

void KNDropCapProcessor::place(const Made& room, const Room& laid)
{
    room.dropCap->rect = QRectF(laid.rect.left() + room.offset, laid.rect.top(), room.dropCap->size.width(),
                                laid.firstHeight)
                             .toRect();
}

void KNDropCapProcessor::findRooms()
{
    QHash<int, QPair<QTextFrame*, int>> frames;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && format.hasProperty(kRoomOwner))
                frames.insert(format.intProperty(kRoomOwner),
                              {qobject_cast<QTextFrame*>(document->objectForFormat(format)), it.fragment().position()});
        }
    }
    QList<QPair<int, Made>> placed;
    for (Made& room : made) {
        const QPair<QTextFrame*, int> found = frames.value(room.id, {nullptr, -1});
        room.frame = found.first;
        placed.append({found.second, room});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const QPair<int, Made>& a, const QPair<int, Made>& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < placed.size(); ++i)
        made[i] = placed.at(i).second;
}

int KNDropCapProcessor::positionOf(const Made& room) const
{
    // Qt keeps a picture's frame as long as the document does, its place gone with its picture.
    if (!room.frame)
        return -1;
    const int position = room.frame->firstPosition() - 1;
    return position >= 0 && document->characterAt(position) == QChar::ObjectReplacementCharacter ? position : -1;
}

std::optional<KNDropCapProcessor::Room> KNDropCapProcessor::roomOf(const Made& room, bool judged) const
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
    // Qt floats the room at the left of the paragraph's frame, on the line that holds it, or the
    // one after it where that line is full. Its own rectangle Qt gives once the whole text is
    // laid out, which a text in fixed columns is not, below its foot.
    const QTextLine holder = lines->lineForTextPosition(offset);
    Room laid;
    // Where the lines before the room moved since it was made, its line holds words before it:
    // Qt floats the room below that line, beside the letter's first line, where the words and
    // the room do not fit on it side by side; where they do, the room stands on that line, which
    // Qt lays out again beside it.
    const bool drifted = holder.isValid() && holder.textStart() < offset - (room.ownLine ? 1 : 0);
    const bool below = drifted && holder.naturalTextWidth() + room.size.width() > holder.width()
                       && opening.x() >= room.size.width() - 0.5;
    laid.rect = QRectF(blockRect.left(),
                       blockRect.top() + (holder.isValid() ? holder.y() + (below ? holder.height() : 0) : opening.y()),
                       room.size.width(), room.size.height());
    const int end = linesEnd(block, first, room.dropCap->lines);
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
    // Qt sends the first line below the room where not even its first word fits beside it, as
    // in a column narrower than the letter and a word: the letter then stands alone above it.
    laid.aside = blockRect.top() + opening.y() < laid.rect.bottom();
    // Qt floats a room right of the rooms and pictures floating left that its place meets, such
    // as a letter's above that still reaches down: the lines beside it start at its right.
    if (laid.aside && opening.x() - room.size.width() > 0.5)
        laid.rect.moveLeft(blockRect.left() + opening.x() - room.size.width());
    // A text of no width has no column to be crowded in. The line the room stands on is laid out
    // at the whole width of the column, before Qt knows of the room.
    const bool wrapped = judged && document->pageSize().width() > 0;
    laid.crowded = wrapped && !laid.aside;
    laid.misplaced = drifted && (!below || !room.ownLine);
    laid.crowded = laid.crowded || (wrapped && laid.misplaced);
    const qreal edge = wrapped && room.ownLine && holder.isValid() ? holder.x() + holder.width() + 0.5 : -1;
    for (int i = opening.lineNumber(); edge > 0 && i < lines->lineCount() && i <= opening.lineNumber() + room.dropCap->lines;
         ++i) {
        const QTextLine line = lines->lineAt(i);
        if (line.textStart() > end)
            break;
        laid.crowded = laid.crowded || line.x() + line.naturalTextWidth() > edge;
    }
    laid.crowded = laid.crowded || (wrapped && breaksAWordBeside(block, blockRect.top(), opening.lineNumber(), laid, room));
    // Qt sends a later line below the room too where not even its first letter or picture fits
    // beside it, as after a letter that its line holds with spaces or a line break only: the
    // words then stand below a blank, and the letter, fitted to the lines it should span, would
    // grow down to them and its room widen its column each round.
    for (int i = opening.lineNumber() + 1; wrapped && laid.aside && !laid.crowded && i <= last.lineNumber(); ++i) {
        const QTextLine line = lines->lineAt(i);
        if (blockRect.top() + line.y() < laid.rect.bottom() - 0.5)
            continue;
        // The marks, rooms and spacers of other letters are not the text's own pictures.
        const int start = line.textStart();
        const int at = block.position() + start;
        const bool picture =
            document->characterAt(at) == QChar::ObjectReplacementCharacter && !isLetterPicture(formatAt(document, at));
        const qreal advance =
            picture ? line.cursorToX(lines->nextCursorPosition(start)) - line.cursorToX(start) : firstLetterAdvance(at);
        laid.crowded = crowdsAlone(advance, opening.width());
        break;
    }
    laid.bottom = blockRect.top() + last.y() + last.height();
    laid.firstHeight = blockRect.top() + opening.y() + opening.height() - laid.rect.top();
    laid.baseline = blockRect.top() + beside.y() + beside.ascent();
    return laid;
}

bool KNDropCapProcessor::breaksAWordBeside(const QTextBlock& block, qreal top, int opening, const Room& laid,
                                           const Made& room)
{
    const QTextLayout* lines = block.layout();
    // Where the paragraph's lines start away from the room, and how far they reach.
    qreal left = laid.rect.left() + room.offset;
    for (int i = opening; i < lines->lineCount(); ++i) {
        if (top + lines->lineAt(i).y() >= laid.rect.bottom()) {
            left = lines->lineAt(i).x();
            break;
        }
    }
    // The places to break a line are read from the lines beside the room on, and as far past
    // them as a word could run and still fit in a line: a paragraph holding a whole text's
    // line-broken lines would otherwise be read whole for each of its rooms.
    int besideEnd = lines->lineAt(opening).textStart();
    for (int i = opening; i < lines->lineCount() && top + lines->lineAt(i).y() < laid.rect.bottom(); ++i)
        besideEnd = lines->lineAt(i).textStart() + lines->lineAt(i).textLength();
    const int from = lines->lineAt(opening).textStart();
    // Read once a line beside the room ends within the paragraph.
    QString text;
    std::optional<QTextBoundaryFinder> finder;
    for (int i = opening; i + 1 < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        if (top + line.y() >= laid.rect.bottom())
            break;
        const int end = line.textStart() + line.textLength() - from;
        if (end <= line.textStart() - from)
            continue;
        if (!finder) {
            text = textOf(block, from, besideEnd + kLongestWord);
            finder.emplace(QTextBoundaryFinder::Line, text);
        }
        QTextBoundaryFinder& breaks = *finder;
        breaks.setPosition(end);
        if (breaks.isAtBoundary())
            continue;
        // Qt breaks a word that the room leaves no width for; one wider than the column it breaks
        // anyway.
        const int wordStart = qMax(int(breaks.toPreviousBoundary()), 0) + from;
        breaks.setPosition(end);
        int wordEnd = int(breaks.toNextBoundary());
        if (wordEnd < 0)
            wordEnd = int(text.size());
        while (wordEnd > end && text.at(wordEnd - 1).isSpace())
            --wordEnd;
        wordEnd += from;
        QList<QTextLine> pieces;
        for (int j = i; j < lines->lineCount() && lines->lineAt(j).textStart() < wordEnd; ++j)
            pieces << lines->lineAt(j);
        const qreal width = piecesWidth(pieces, wordStart, wordEnd);
        if (width <= line.x() + line.width() - left + 0.5)
            return true;
    }
    return false;
}

std::optional<qreal> KNDropCapProcessor::foretoldHeight(const QTextBlock& block, int from, int lines, qreal width,
                                                        int* spanned) const
{
    if (width <= 0)
        return std::nullopt;
    const int end = block.position() + linesEnd(block, from - block.position(), lines);
    // A text of one font that its characters' usual width puts well past the lines before the
    // last the letter spans reaches that one, each line as high as its font: no need to lay it
    // out apart, and neither where it breaks as many lines as the letter spans. Laid out in the
    // document, a text that does not is fitted again.
    qreal filled = 0;
    qreal height = -1;
    int breaks = 0;
    int reach = end;
    const qreal enough = (lines - 1) * width * kSurelyFilled;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int first = qMax(fragment.position(), from);
        const int last = qMin(fragment.position() + fragment.length(), end);
        if (fragment.position() >= end)
            break;
        if (first >= last)
            continue;
        const QTextCharFormat format = fragment.charFormat();
        const Measures* measured = format.isImageFormat() ? nullptr : &measures(fragment.charFormatIndex(), format);
        const qreal fragmentHeight = measured ? proportional(block, measured->lineHeight) : -2;
        if (height == -1)
            height = fragmentHeight;
        else if (height != fragmentHeight)
            height = -2;
        if (measured)
            filled += (last - first) * measured->usualAdvance;
        breaks += int(QStringView(fragment.text()).mid(first - fragment.position(), last - first).count(QChar::LineSeparator));
        if (filled > enough + width) {
            reach = last;
            break;
        }
    }
    if (height > 0 && ((filled > enough && breaks == 0) || breaks >= lines - 1)) {
        *spanned = lines;
        return lines * height;
    }
    QString text;
    QList<QTextLayout::FormatRange> formats;
    if (!apartText(block, from, reach, &text, &formats))
        return std::nullopt;
    const std::unique_ptr<QTextLayout> apart = apartLayout(block, text, formats);
    apart->beginLayout();
    height = 0;
    int count = 0;
    for (; count < lines; ++count) {
        QTextLine line = apart->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        height += line.height();
    }
    apart->endLayout();
    // The text read may end before its lines do.
    if (count < lines && reach < end)
        return std::nullopt;
    *spanned = count;
    return height;
}

QTextFragment KNDropCapProcessor::fragmentAt(const QTextBlock& block, int position)
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position))
            return fragment;
    }
    return QTextFragment();
}

bool KNDropCapProcessor::apartText(const QTextBlock& block, int from, int reach, QString* text,
                                   QList<QTextLayout::FormatRange>* formats) const
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() >= reach)
            break;
        const int first = qMax(fragment.position(), from);
        const int last = qMin(fragment.position() + fragment.length(), reach);
        if (first >= last)
            continue;
        formats->append({int(text->size()), last - first, fragment.charFormat()});
        *text += QStringView(fragment.text()).mid(first - fragment.position(), last - first);
    }
    // Pictures and the letter's own line alone are sized by the document's layout only.
    return !text->isEmpty() && !text->contains(QChar::ObjectReplacementCharacter);
}

std::unique_ptr<QTextLayout> KNDropCapProcessor::apartLayout(const QTextBlock& block, const QString& text,
                                                             const QList<QTextLayout::FormatRange>& formats) const
{
    auto apart = std::make_unique<QTextLayout>(text, document->defaultFont());
    apart->setFormats(formats);
    // Its lines are measured once laid out: kept, the shaped glyphs spare shaping them again.
    apart->setCacheEnabled(true);
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(block.textDirection());
    option.setTabs(block.blockFormat().tabPositions());
    // Stretched as the paragraph's lines are, whose pieces of words the layout measures so.
    option.setAlignment(block.blockFormat().alignment());
    apart->setTextOption(option);
    return apart;
}

qreal KNDropCapProcessor::availableWidth(const QTextBlock& block) const
{
    const QTextBlockFormat format = block.blockFormat();
    qreal margins = format.leftMargin() + format.rightMargin() + format.indent() * document->indentWidth();
    if (const QTextList* list = block.textList())
        margins += list->format().indent() * document->indentWidth();
    const qreal width = frameWidth(document->frameAt(block.position()), block.position());
    return width > 0 ? width - margins : -1;
}

qreal KNDropCapProcessor::frameWidth(const QTextFrame* frame, int position) const
{
    const QTextFrame* root = document->rootFrame();
    if (frame == root) {
        const qreal page = document->pageSize().width();
        const QTextFrameFormat format = root->frameFormat();
        return page > 0 ? page - format.leftMargin() - format.rightMargin() - 2 * (format.border() + format.padding())
                        : -1;
    }
    const auto* table = qobject_cast<const QTextTable*>(frame);
    if (!table)
        return -1;
    // Qt gives each column of a table at least its share of the room, or what its cells hold on
    // one line where that is less: the line of a drop cap holds the room and its words.
    const qreal around = frameWidth(frame->parentFrame(), frame->firstPosition() - 1);
    if (around <= 0)
        return -1;
    const QTextTableFormat format = table->format();
    qreal width = around - format.leftMargin() - format.rightMargin() - 2 * (format.border() + format.padding());
    if (format.width().type() == QTextLength::FixedLength)
        width = format.width().rawValue();
    else if (format.width().type() == QTextLength::PercentageLength)
        width = width * format.width().rawValue() / 100;
    const int columns = table->columns();
    const QTextTableCell cell = table->cellAt(position);
    if (columns <= 0 || !cell.isValid())
        return -1;
    width -= (columns + 1) * format.cellSpacing() + 2 * columns * format.border();
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    qreal share = 0;
    for (int column = cell.column(); column < cell.column() + cell.columnSpan(); ++column) {
        const QTextLength length = constraints.value(column);
        if (length.type() == QTextLength::FixedLength)
            share += length.rawValue();
        else if (length.type() == QTextLength::PercentageLength)
            share += width * length.rawValue() / 100;
        else
            share += width / columns;
    }
    return share - KNQTextDocument::cellPadding(format, cell, QTextFormat::TableCellLeftPadding)
           - KNQTextDocument::cellPadding(format, cell, QTextFormat::TableCellRightPadding);
}

qreal KNDropCapProcessor::lineHeight(const QTextBlock& block, const QTextCharFormat& format) const
{
    return proportional(block, fontLineHeight(QFontMetricsF(format.font().resolve(document->defaultFont()))));
}

qreal KNDropCapProcessor::fontLineHeight(const QFontMetricsF& metrics)
{
    // Qt gives a line of one font its ascent, descent and leading, rounded up to a pixel; a
    // line of other fonts or pictures is fitted once it is laid out. Asked before the text is
    // laid out, which the document's layout would do at once: the metrics of the screen, which
    // every text of ours is laid out for.
    const qreal exact = metrics.ascent() + metrics.descent() + qMax<qreal>(0, metrics.leading());
    return std::ceil(std::round(exact * 64) / 64);
}

qreal KNDropCapProcessor::proportional(const QTextBlock& block, qreal height)
{
    const QTextBlockFormat blockFormat = block.blockFormat();
    if (blockFormat.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        return height * blockFormat.lineHeight() / 100;
    return height;
}

const KNDropCapProcessor::Measures& KNDropCapProcessor::measures(int formatIndex, const QTextCharFormat& format) const
{
    auto known = measuresByFormat.constFind(formatIndex);
    if (known == measuresByFormat.constEnd()) {
        const QFontMetricsF metrics(format.font().resolve(document->defaultFont()));
        known = measuresByFormat.insert(formatIndex, Measures{metrics.averageCharWidth(), fontLineHeight(metrics)});
    }
    return *known;
}

int KNDropCapProcessor::roomWidth(const Made& room)
{
    // Qt sizes pictures to whole pixels: the room is rounded up, clear of the letter.
    KNDropCap& dropCap = *room.dropCap;
    dropCap.size.setWidth(0);
    const Letter& drawn = letter(dropCap);
    const qreal idealWidth = drawn.document->idealWidth() + drawn.lead();
    dropCap.size.setWidth(int(idealWidth));
    return qCeil(room.offset + idealWidth + dropCap.spacing);
}

void KNDropCapProcessor::paint(QPainter* painter, const QRect& clip)
{
    paintRooms(painter, clip, [&](const Made& room, const Room& laid) {
        const Letter& drawn = letter(*room.dropCap);
        // The letter stands on the baseline of its last line, its ink kept within its room as
        // far as it is not taller: the room's foot is that line's, and the border of a cell
        // where that line ends its cell.
        QPointF corner(laid.rect.left() + room.offset + drawn.lead(), laid.baseline - drawn.baseline);
        const qreal below = corner.y() + drawn.ink.bottom() - laid.rect.bottom();
        if (below > 0)
            corner.ry() -= qMin(below, qMax<qreal>(0, corner.y() + drawn.ink.top() - laid.rect.top()));
        const qreal above = laid.rect.top() - (corner.y() + drawn.ink.top());
        if (above > 0)
            corner.ry() += qMin(above, qMax<qreal>(0, laid.rect.bottom() - (corner.y() + drawn.ink.bottom())));
        place(room, laid);
        painter->save();
        painter->translate(corner);
        drawn.document->drawContents(painter);
        painter->restore();
    });
}

void KNDropCapProcessor::paintItemMarkers(QPainter* painter, const QRect& clip)
{
    if (std::none_of(made.cbegin(), made.cend(), [](const Made& room) { return room.item; }))
        return;
    paintRooms(painter, clip, [&](const Made& room, const Room& laid) {
        if (!room.item)
            return;
        const QTextBlock block = document->findBlock(positionOf(room));
        const QTextList* list = block.textList();
        if (!list)
            return;
        // As Qt draws a list item's bullet or number before its first line, that line starting
        // where the letter does.
        const int style = room.itemStyle.isValid() ? room.itemStyle.toInt() : int(list->format().style());
        QFont font = block.charFormat().font();
        if (QPaintDevice* device = document->documentLayout()->paintDevice())
            font = QFont(font, device);
        const QFontMetrics metrics(font);
        QString number;
        QSizeF size;
        switch (style) {
        case QTextListFormat::ListDisc:
        case QTextListFormat::ListCircle:
        case QTextListFormat::ListSquare:
            size = QSizeF(metrics.lineSpacing() / 3, metrics.lineSpacing() / 3);
            break;
        case QTextListFormat::ListStyleUndefined:
            return;
        default:
            number = list->itemText(block);
            size = QSizeF(metrics.horizontalAdvance(number), metrics.height());
        }
        const QPoint start = QPointF(laid.rect.left() + room.offset, laid.rect.top()).toPoint();
        QRectF marker(start, size);
        marker.translate(-metrics.horizontalAdvance(QLatin1Char(' ')) - size.width(),
                         metrics.height() / 2 - size.height() / 2);
        const QBrush text = QPalette().text();
        const QBrush foreground = block.charFormat().foreground();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(foreground.style() == Qt::NoBrush ? text : foreground, 0));
        switch (style) {
        case QTextListFormat::ListSquare:
            painter->fillRect(marker, text);
            break;
        case QTextListFormat::ListCircle:
            painter->setPen(QPen(text, 0));
            painter->drawEllipse(marker.translated(0.5, 0.5));
            break;
        case QTextListFormat::ListDisc:
            painter->setBrush(text);
            painter->setPen(Qt::NoPen);
            painter->drawEllipse(marker);
            break;
        default: {
            QTextLayout layout(number, font, document->documentLayout()->paintDevice());
            QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
            option.setTextDirection(block.textDirection());
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            if (line.isValid())
                line.setLeadingIncluded(true);
            layout.endLayout();
            layout.draw(painter, QPointF(marker.left(), start.y()));
        }
        }
        painter->restore();
    });
}

void KNDropCapProcessor::paintRooms(QPainter* painter, const QRect& clip,
                                    const std::function<void(const Made&, const Room&)>& paintRoom)
{
    painter->save();
    if (!clip.isNull())
        painter->setClipRect(clip);
    // Each column of a text is painted apart, the text laid out as it was for the one before.
    const auto laidOut = qMakePair(document->revision(), document->pageSize());
    if (!paintedRooms || paintedRooms->first != laidOut) {
        QList<std::optional<Room>> rooms;
        for (const Made& room : std::as_const(made))
            rooms << roomOf(room, false);
        paintedRooms = qMakePair(laidOut, rooms);
    }
    for (qsizetype i = 0; i < made.size(); ++i) {
        // A room far from the clip draws nothing: texts paged into many columns have many.
        const std::optional<Room>& laid = paintedRooms->second.at(i);
        if (!laid)
            continue;
        const qreal reach = laid->rect.height();
        if (clip.isNull() || laid->rect.adjusted(-reach, -reach, reach, reach).intersects(clip))
            paintRoom(made.at(i), *laid);
    }
    painter->restore();
}

QHash<QString, KNDropCapProcessor::Letter>* KNDropCapProcessor::keptLetters()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread())
        return nullptr;
    // Fonts are added in any thread, packages loading theirs, and told of as they are: counted
    // there, the letters laid out before are dropped here before the next is looked up.
    static std::atomic<int> fontChanges{0};
    // Deleted with the application, whose fonts they hold.
    struct Kept
    {
        QHash<QString, Letter> letters;
        // The application's font, which gives what a letter's opening leaves unsaid, and the
        // fonts' changes, as they were when the letters were laid out.
        QFont font;
        int fontChanges;
    };
    static Kept* kept = nullptr;
    if (!kept) {
        kept = new Kept{{}, QGuiApplication::font(), fontChanges.load()};
        QObject::connect(application, &QGuiApplication::fontDatabaseChanged, application, [] { ++fontChanges; },
                         Qt::DirectConnection);
        qAddPostRoutine([] {
            delete kept;
            kept = nullptr;
        });
    }
    if (kept->font != QGuiApplication::font() || kept->fontChanges != fontChanges.load()) {
        kept->letters.clear();
        kept->font = QGuiApplication::font();
        kept->fontChanges = fontChanges.load();
    }
    return &kept->letters;
}

const KNDropCapProcessor::Letter& KNDropCapProcessor::letter(const KNDropCap& dropCap)
{
    const QString html = dropCap.html();
    Letter& made = letters[html];
    if (made.document)
        return made;
    QHash<QString, Letter>* kept = keptLetters();
    if (kept) {
        const auto known = kept->constFind(html);
        if (known != kept->constEnd()) {
            made = *known;
            return made;
        }
    }
    made.document = std::make_shared<KNQTextDocument>();
    QTextDocument* letter = made.document.get();
    // The font opening comes from a package: tables left open in it would nest the letter,
    // and its numbers may be past a page. The cells the bound leaves still push it out of its
    // lines by their margins: a letter the bound had to change is drawn alone in the style
    // the opening gives it.
    const QString owner = QCoreApplication::translate("KNDropCap", "The drop cap \"%1\"").arg(dropCap.name);
    const QString bounded = KNTextBounds::markup(html, owner);
    letter->setHtml(bounded);
    bool keeps = kept && bounded == html;
    if (KNTextBounds::limit(letter, owner)) {
        keeps = false;
        letter->clear();
        QTextCursor(letter).insertText(dropCap.letter.toUpper(), openingCharFormat(dropCap.opening()));
    }
    // A letter is measured here and drawn many times: its shaped glyphs are kept.
    for (QTextBlock block = letter->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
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
    // Only the letters the bounds left as they are: one they changed is told of each time.
    if (keeps) {
        if (kept->size() >= kKeptLetters)
            kept->clear();
        kept->insert(html, made);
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
    if (!madeNames.contains(name))
        return nullptr;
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
    paintedRooms.reset();
    for (const Made& room : std::as_const(made))
        delete room.dropCap;
    made.clear();
    madeNames.clear();
    putBack.clear();
    letters.clear();
    // A text read anew numbers its formats anew.
    measuresByFormat.clear();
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

