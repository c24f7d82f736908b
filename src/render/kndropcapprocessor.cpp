#include "kndropcapprocessor.h"

#include "knfontandcolor.h"
#include "knqressourceprovider.h"
#include "knqtextdocument.h"
#include "kntabledepthguard.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>
#include <QtMath>
#include <QUrl>

#include <algorithm>

namespace {

// The pictures that mark drop caps, and how they start in a document's html.
const QString kDropCapPicture = QStringLiteral("DROPCAP");
const QString kDropCapMark = QStringLiteral("<img src=\"") + kDropCapPicture;
const int kDropCapObject = 1;

// The stretch of the paragraph between line breaks that holds the offset: the offsets of its
// first character and of its last, the line break or the paragraph's end.
QPair<int, int> stretchAround(const QTextBlock& block, int offset)
{
    // Read around the offset only: a line-broken text is one paragraph.
    const QTextDocument* document = block.document();
    const int at = block.position();
    const int length = block.length() - 1;
    int from = qBound(0, offset, length);
    while (from > 0 && document->characterAt(at + from - 1) != QChar::LineSeparator)
        --from;
    int to = qBound(0, offset, length);
    while (to < length && document->characterAt(at + to) != QChar::LineSeparator)
        ++to;
    return qMakePair(from, to);
}

// Within a change, a cursor set or moved does not measure its line, as only the moves up and
// down need: the text is laid out once, as the change ends. Where a line-broken text is one
// paragraph, measuring a line shapes it anew.
class QuietChange
{
public:
    explicit QuietChange(QTextDocument* document)
        : cursor(document)
    {
        cursor.beginEditBlock();
    }
    ~QuietChange() { cursor.endEditBlock(); }
    QuietChange(const QuietChange&) = delete;
    QuietChange& operator=(const QuietChange&) = delete;

private:
    QTextCursor cursor;
};

QTextCursor cursorAt(QTextDocument* document, int position, bool keepOnInsert)
{
    const QuietChange quiet(document);
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setKeepPositionOnInsert(keepOnInsert);
    return cursor;
}

// Whether no character of the text runs from right to left: the walk goes down such lines, and
// the lines beside them, otherwise than a stretch made apart shows.
bool leftToRight(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
            return true;
        default:
            return false;
        }
    });
}

// The offset of the last character of the stretch, in a document that holds only it: its line
// break or its end.
int stretchEnd(const QTextBlock& paragraph)
{
    const QString text = paragraph.text();
    return text.endsWith(QChar::LineSeparator) ? int(text.size()) - 1 : int(text.size());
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
    // Each change of the text may move its lines: the walk finds them anew.
    if (document)
        textChanged = QObject::connect(document, &QTextDocument::contentsChange, [this] { newWalk(); });
}

KNDropCapProcessor::~KNDropCapProcessor()
{
    QObject::disconnect(textChanged);
    clear();
}

void KNDropCapProcessor::setRessourceProvider(KNQRessourceProvider* provider)
{
    this->provider = provider;
}

const QTextCursor* KNDropCapProcessor::reachedOn(int line) const
{
    const Reached& place = reached[size_t(line) % reached.size()];
    return line >= 0 && place.line == line && place.walk == walk ? &place.cursor : nullptr;
}

void KNDropCapProcessor::newWalk() const
{
    ++walk;
    openingX.reset();
}

bool KNDropCapProcessor::moveToLine(QTextCursor& cursor, int line) const
{
    const bool reached = reach(cursor, line);
    cursor.movePosition(QTextCursor::StartOfLine);
    return reached;
}

bool KNDropCapProcessor::reach(QTextCursor& cursor, int line) const
{
    // Lines are counted down from the document's start, where the cursor takes the place
    // across the lines that it keeps while it goes down; the walker went part of the way.
    // While the walk goes on unchanged, the next line is one move down from the last.
    bool reached = true;
    if (const QTextCursor* on = reachedOn(line)) {
        cursor = *on;
    } else if (const QTextCursor* above = reachedOn(line - 1)) {
        cursor = *above;
        reached = cursor.movePosition(QTextCursor::Down);
    } else if (walkerLine >= 0 && line >= walkerLine) {
        cursor = walker;
        if (line > walkerLine)
            reached = cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, line - walkerLine);
    } else {
        cursor.movePosition(QTextCursor::Start);
        if (line > 0)
            reached = cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, line);
    }
    if (reached)
        this->reached[size_t(line) % this->reached.size()] = Reached{cursor, line, walk};
    return reached;
}

std::optional<QPair<int, int>> KNDropCapProcessor::lineAround(const QTextCursor& cursor) const
{
    const QTextBlock block = cursor.block();
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return std::nullopt;
    // The paragraph's lines are kept while the walk goes on unchanged: finding a line of a
    // paragraph goes through the lines before it.
    if (lineEnds.block != block || lineEnds.walk != walk) {
        lineEnds = LineEnds{block, walk, {}, {}};
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lineEnds.starts << line.textStart();
            lineEnds.ends << line.textStart() + line.textLength();
        }
    }
    // The first line that ends past the offset holds it; the last one holds the paragraph's end.
    const int offset = cursor.positionInBlock();
    const qsizetype holder = qMin(qsizetype(std::upper_bound(lineEnds.ends.cbegin(), lineEnds.ends.cend(), offset)
                                            - lineEnds.ends.cbegin()),
                                  lineEnds.ends.size() - 1);
    return qMakePair(block.position() + lineEnds.starts.at(holder), block.position() + lineEnds.ends.at(holder));
}

void KNDropCapProcessor::advanceWalker(int line)
{
    if (line < 0 || line == walkerLine)
        return;
    if (const QTextCursor* on = reachedOn(line)) {
        walker = *on;
        walkerLine = line;
        return;
    }
    if (walkerLine < 0 || line < walkerLine) {
        newWalk();
        walker = QTextCursor(document);
        walker.setVisualNavigation(true);
        walker.movePosition(QTextCursor::Start);
        walkerLine = 0;
    }
    if (line > walkerLine && !walker.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, line - walkerLine)) {
        newWalk();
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
    // A paragraph made apart lies as in the document unless floating frames narrow its lines.
    bool floats = false;
    QList<QTextFrame*> frames{document->rootFrame()};
    while (!frames.isEmpty() && !floats) {
        QTextFrame* frame = frames.takeLast();
        floats = frame->frameFormat().position() != QTextFrameFormat::InFlow;
        frames << frame->childFrames();
    }
    QTextCursor cursor(document);
    cursor.setVisualNavigation(true);
    newWalk();
    walkerLine = -1;
    batchWalkerLine = -1;
    const auto selectLine = [&](int n) {
        if (!moveToLine(cursor, n))
            return false;
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        return true;
    };
    // Writes the drop caps deferred and finds the line of the mark again in the walk's new
    // count, as it lies once they are written.
    const auto write = [&](int& n) {
        if (deferred.isEmpty())
            return true;
        QTextCursor at(document);
        at.setPosition(mark);
        bool met = false;
        n = writeDeferred(mark, &met);
        mark = at.position();
        advanceWalker(n - 2);
        selectLine(n);
        return met;
    };
    // The drop caps waiting in the text around the tables move the lines below them down.
    const auto grownAbove = [&] {
        qreal grown = 0;
        for (const Deferred& waiting : std::as_const(deferred))
            grown += deferredOuter == document->rootFrame() ? waiting.grown : 0;
        return grown;
    };
    // A paragraph's answer holds for all its lines while the walk goes on unchanged.
    struct Answer
    {
        QTextBlock block;
        int walk;
        qreal grown;
        bool above;
    };
    std::optional<Answer> answered;
    const auto startsAbove = [&](const QTextBlock& block) {
        const qreal grown = grownAbove();
        if (!answered || answered->block != block || answered->walk != walk || answered->grown != grown)
            answered = Answer{block, walk, grown, outerStartsAbove(block, *above - grown)};
        return answered->above;
    };
    for (int n = 0; mark >= 0; ++n) {
        // The changes for line n come after the start of line n - 1 and leave the lines
        // before that as they are.
        advanceWalker(n - 2);
        // The cursor goes to the start of a line that holds the mark only: going there measures
        // the line, which a line-broken text shapes anew.
        QTextCursor reached = cursor;
        if (!reach(reached, n))
            break;
        const std::optional<QPair<int, int>> line = lineAround(reached);
        if (!line) {
            cursor = reached;
            cursor.movePosition(QTextCursor::StartOfLine);
        }
        const int lineStart = line ? line->first : cursor.position();
        if (mark < lineStart)
            mark = nextMarkPosition(lineStart);
        // Bounded, the walk stops as soon as no drop cap ahead can lie above the bound, rather
        // than at the next mark: going down to it would lay out all the text on the way. What
        // it meets after a paragraph of the top level lies below that paragraph's top.
        if (above && mark >= 0 && document->frameAt(reached.block().position()) == document->rootFrame()
            && !startsAbove(reached.block()))
            break;
        // Only a line that holds the mark is selected to its end: finding the end reads the
        // whole paragraph, which in a line-broken text is all of it.
        if (mark < 0 || (line && mark >= line->second))
            continue;
        if (line) {
            cursor = reached;
            cursor.movePosition(QTextCursor::StartOfLine);
        }
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        const bool marked = mark < cursor.selectionEnd();
        QString lineHtml = marked ? cursor.selection().toHtml() : QString();
        if (!lineHtml.contains(kDropCapMark))
            continue;
        // The drop caps deferred are written before the walk leaves their table or comes back
        // to one of their paragraphs.
        const QTextFrame* outer = document->frameAt(cursor.block().position());
        while (outer && outer->parentFrame() && outer->parentFrame() != document->rootFrame())
            outer = outer->parentFrame();
        const bool again = std::any_of(deferred.cbegin(), deferred.cend(),
                                       [&](const Deferred& made) { return made.changes(cursor.selectionStart()); });
        // Writing them may move the mark to another line.
        // The walk may now pass the mark's line, which it then leaves as it is.
        const auto written = [&] {
            const bool met = write(n);
            lineHtml = cursor.selection().toHtml();
            return met;
        };
        if (!deferred.isEmpty() && (outer != deferredOuter || again) && !written())
            continue;
        const QTextBlock block = cursor.block();
        // Asked only when bounded: placing a table lays out what the edits left pending, and
        // the walk down the lines then takes another way through the cells.
        if (above && !startsAbove(cursor.block()))
            break;

        QString name = dropCapName(lineHtml);
        if (name.isEmpty())
            name = unusedName();
        if (!floats && deferrable(block)) {
            // The walk's count of the table's first line stays while its drop caps wait.
            if (deferred.isEmpty()) {
                batchWalker = walker;
                batchWalkerLine = walkerLine >= 0 && walker.position() < cursor.selectionStart() ? walkerLine : -1;
                deferredOuter = walkedLine(mark) == n ? outer : nullptr;
            }
            const KNDropCap* defined = dropCap(name);
            KNDropCap style = defined ? *defined : KNDropCap();
            style.name = name;
            // The drop caps waiting before it add lines to the walk's count.
            int linesAbove = 0;
            for (const Deferred& waiting : std::as_const(deferred))
                linesAbove += waiting.addedLines;
            Deferred made;
            if (deferredOuter == outer && defer(cursor, mark, style, made, grownAbove())) {
                made.placement = newPlacement(name, n + linesAbove);
                KNDropCap* target = placements.at(made.placement).dropCap;
                target->letter = style.letter;
                target->size = style.size;
                deferred << made;
                mark = nextMarkPosition(cursor.selectionEnd());
                continue;
            }
        }
        if (!deferred.isEmpty()) {
            if (!written())
                continue;
            if (!dropCapName(lineHtml).isEmpty())
                name = dropCapName(lineHtml);
        }
        placeAt(cursor, n, newPlacement(name, n));
        if (!moveToLine(cursor, n))
            break;
        mark = nextMarkPosition(cursor.position());
        // Where the cursor goes across the lines follows the first line, which a drop cap on
        // the first two lines may change.
        if (n < 2) {
            newWalk();
            walkerLine = -1;
        }
    }
    writeDeferred(-1, nullptr);
    walker = QTextCursor();
    walkerLine = -1;
    // A letter follows its paragraph where its spacers or the drop caps made after it moved the
    // paragraph.
    for (Placement& placement : placements) {
        placement.textPosition = textPosition(placement.textPosition, placement.dropCap->name);
        if (placement.rect && placement.madeAt)
            placement.rect->translate(paragraphCorner(placement.textPosition) - *placement.madeAt);
        placement.unpagedTop = lineTop(placement.textPosition);
        placement.text = QTextCursor(document);
        placement.text.setPosition(placement.textPosition);
        placement.dropCap->rect = placement.rect ? placement.rect->toRect() : QRect();
    }
}

void KNDropCapProcessor::placeAt(QTextCursor& cursor, int n, int placement)
{
    newWalk();
    // Each change lays the text out at once, a table as a whole. A line that opens its
    // paragraph still opens it once the marks are out: the letter is taken in the same change.
    const QTextBlock block = cursor.block();
    const bool opens = cursor.selectionStart() == block.position();
    QTextCursor change(document);
    if (opens)
        change.beginEditBlock();
    takeMarksOut(*document, cursor, cursor.selectionStart(), cursor.selectedText().length(), cursor.selectionEnd());
    if (opens)
        cursor.setPosition(block.position());
    else
        moveToLine(cursor, n);
    // A line left empty has no letter: the next character would be the paragraph's end,
    // or a table cell's, where one character selects whole cells.
    QString letter;
    const QTextBlock holder = cursor.block();
    if (cursor.position() < holder.position() + holder.length() - 1) {
        // One character as the cursor moves over it: a letter with its marks.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, holder.text());
        characters.setPosition(cursor.position() - holder.position());
        const int end = characters.toNextBoundary();
        cursor.setPosition(end < 0 ? holder.position() + holder.length() - 1 : holder.position() + end,
                           QTextCursor::KeepAnchor);
        letter = cursor.selectedText();
        cursor.removeSelectedText();
    }
    if (opens)
        change.endEditBlock();
    cursor.movePosition(QTextCursor::StartOfLine);
    placements[placement].dropCap->letter = letter;
    indentFrom(cursor, n, placement);
}

void KNDropCapProcessor::indentFrom(QTextCursor& cursor, int n, int placement)
{
    Placement& placed = placements[placement];
    KNDropCap* target = placed.dropCap;
    target->lineIndex = n;
    // Until the spaces are in, the position is that of the text.
    placed.rect = lineRect(cursor);
    placed.madeAt = paragraphCorner(cursor.position());
    placed.textPosition = cursor.position();
    indentLines(cursor, target);
}

bool KNDropCapProcessor::deferrable(const QTextBlock& block) const
{
    const QTextFrame* frame = document->frameAt(block.position());
    if (frame == document->rootFrame())
        return true;
    if (!qobject_cast<const QTextTable*>(frame))
        return false;
    for (; frame && frame != document->rootFrame(); frame = frame->parentFrame()) {
        const auto* table = qobject_cast<const QTextTable*>(frame);
        if (!table)
            return false;
    }
    return true;
}

namespace {

// A document of one paragraph taken out of another, which reads its pictures from that one.
class ParagraphApart : public QTextDocument
{
public:
    explicit ParagraphApart(const QTextDocument* from)
        : from(from)
    {
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override { return from->resource(type, name); }

private:
    const QTextDocument* from;
};


} // namespace

QList<KNDropCapProcessor::Deferred::Line> KNDropCapProcessor::linesOf(const QTextLayout* layout, int from, int to)
{
    QList<Deferred::Line> lines;
    qreal top = 0;
    for (int i = 0; layout && i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (line.textStart() < from || line.textStart() > to)
            continue;
        if (lines.isEmpty())
            top = line.y();
        lines << Deferred::Line{line.textStart() - from, line.textLength(), line.naturalTextRect().translated(0, -top),
                                line.width()};
    }
    return lines;
}

QList<KNDropCapProcessor::Deferred::Line> KNDropCapProcessor::linesOf(const Deferred::Paragraph& paragraph)
{
    const int at = paragraph.block.position();
    return linesOf(paragraph.block.layout(), paragraph.start.position() - at, paragraph.end.position() - at);
}

qreal KNDropCapProcessor::stretchTop(const Deferred::Paragraph& paragraph)
{
    const QTextLayout* layout = paragraph.block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(paragraph.start.position() - paragraph.block.position())
                                  : QTextLine();
    return line.isValid() ? line.y() : 0;
}

QList<int> KNDropCapProcessor::takeMarksOut(const QTextDocument& document, QTextCursor& cursor, int firstCharacter,
                                            int characters, int lineEnd)
{
    // Each mark taken out shortens the line: a character past its end may be a table cell's
    // end, and one character there selects whole cells.
    QList<int> taken;
    for (int i = 0; i < characters && firstCharacter + i < lineEnd; ++i) {
        cursor.setPosition(firstCharacter + i);
        cursor.setPosition(firstCharacter + i + 1, QTextCursor::KeepAnchor);
        if (selectsMark(document, cursor)) {
            cursor.removeSelectedText();
            taken << firstCharacter + i;
            --lineEnd;
        }
    }
    return taken;
}

QImage KNDropCapProcessor::sizedSpacer(KNDropCap& dropCap, int height)
{
    dropCap.size = QSize(0, height);
    const qreal idealWidth = letter(dropCap).document->idealWidth();
    dropCap.size = QSize(int(idealWidth), height);
    QImage spacer(int(idealWidth + dropCap.spacing), 2, QImage::Format_ARGB32);
    spacer.fill(Qt::transparent);
    return spacer;
}

void KNDropCapProcessor::insertSpacer(QTextCursor& cursor, const QImage& spacer, const QString& name)
{
    // The text keeps one picture per name, which a later drop cap of the name replaces. A
    // spacer laid out from the picture would take the new size only where its lines happen to
    // be laid out again: each spacer carries its own size instead.
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), spacer);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(spacer.width());
    format.setHeight(spacer.height());
    cursor.insertImage(format);
}

int KNDropCapProcessor::newPlacement(const QString& name, int n)
{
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
    own->lineIndex = n;
    dropCaps << own;
    placements << Placement{own, std::nullopt, -1, std::nullopt};
    return int(placements.size()) - 1;
}

int KNDropCapProcessor::spannedHeight(const Deferred& made, const std::function<qreal(int)>& shift) const
{
    int total = 0;
    for (const auto& [index, rect] : made.spanned) {
        const Deferred::Paragraph& stretch = made.paragraphs.at(index);
        const QPointF corner = document->documentLayout()->blockBoundingRect(stretch.block).topLeft()
                               + QPointF(0, stretchTop(stretch) + shift(index));
        total += rect.translated(corner).toRect().height();
    }
    return total;
}

bool KNDropCapProcessor::defer(const QTextCursor& cursor, int mark, KNDropCap& style, Deferred& made, qreal above)
{
    const QTextBlock block = cursor.block();
    const QTextLayout* lines = laidOut(block);
    if (!lines || lines->lineCount() == 0)
        return false;
    const QTextLine markedLine = lines->lineForTextPosition(cursor.selectionStart() - block.position());
    if (!markedLine.isValid())
        return false;
    KNDropCap* target = &style;
    const QTextFrame* frame = document->frameAt(block.position());
    const auto* table = qobject_cast<const QTextTable*>(frame);
    // Qt widens a cell's line to a word longer than it, and fits its table's columns to the
    // words of their cells: a stretch of a cell made apart lies as in its cell only where each
    // line ends between words, and holds them within its width.
    const auto fitsItsLines = [&](const QTextBlock& paragraph) {
        if (!table)
            return true;
        const QTextLayout* layout = paragraph.layout();
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph.text());
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.naturalTextWidth() > line.width())
                return false;
            breaks.setPosition(line.textStart() + line.textLength());
            if (i + 1 < layout->lineCount() && !breaks.isAtBoundary())
                return false;
        }
        return true;
    };

    // A stretch of a paragraph of the document alone, which must break and place its lines as
    // there. Past a line break, a stretch does not start its paragraph, whose direction comes
    // from all its text.
    const auto apartOf = [&](const QTextBlock& source, int from, int to) -> std::unique_ptr<ParagraphApart> {
        const QTextLayout* sourceLines = laidOut(source);
        if (!sourceLines || sourceLines->lineCount() == 0)
            return nullptr;
        auto apart = std::make_unique<ParagraphApart>(document);
        apart->setDocumentMargin(0);
        apart->setDefaultFont(document->defaultFont());
        apart->setDefaultTextOption(document->defaultTextOption());
        apart->setUseDesignMetrics(document->useDesignMetrics());
        apart->setIndentWidth(document->indentWidth());
        QTextBlockFormat format = source.blockFormat();
        apart->setTextWidth(sourceLines->lineAt(0).width() + format.textIndent() + format.leftMargin()
                            + format.rightMargin() + format.indent() * document->indentWidth());
        const int length = source.length() - 1;
        const bool whole = from == 0 && to >= length;
        if (!whole) {
            if (from > 0)
                format.setTextIndent(0);
            format.setLayoutDirection(source.textDirection());
        }
        const int copied = qMin(to + 1, length) - from;
        QTextCursor stretch = cursorAt(document, source.position() + from, false);
        {
            const QuietChange quiet(document);
            stretch.setPosition(source.position() + from + copied, QTextCursor::KeepAnchor);
        }
        const QString text = stretch.selectedText();
        if (source.textDirection() != Qt::LeftToRight || !leftToRight(text))
            return nullptr;
        {
            QTextCursor copy(apart.get());
            // A whole paragraph's text comes with the format of a plain one: its own is set after.
            copy.insertFragment(stretch.selection());
            copy.setBlockFormat(format);
            copy.setBlockCharFormat(source.charFormat());
        }
        const QTextBlock paragraph = apart->begin();
        apart->documentLayout()->blockBoundingRect(paragraph);
        if (apart->blockCount() != 1 || paragraph.text() != text
            || linesOf(paragraph.layout(), 0, stretchEnd(paragraph)) != linesOf(sourceLines, from, to)
            || !fitsItsLines(paragraph))
            return nullptr;
        return apart;
    };
    const auto heightOf = [](const QTextDocument& apart) {
        return apart.documentLayout()->blockBoundingRect(apart.begin()).height();
    };
    // The stretch's lines, without the empty one that its line break makes at its end alone.
    const auto shownLines = [](const QTextBlock& paragraph) {
        return int(linesOf(paragraph.layout(), 0, stretchEnd(paragraph)).size());
    };
    const auto stretchOf = [&](const QTextBlock& source, int from, int to, int cell) {
        return Deferred::Paragraph{source,
                                   cursorAt(document, source.position() + from, true),
                                   cursorAt(document, source.position() + to, false),
                                   {},
                                   {},
                                   0,
                                   cell,
                                   0};
    };
    const QPair<int, int> stretch = stretchAround(block, markedLine.textStart());
    std::unique_ptr<ParagraphApart> apart = apartOf(block, stretch.first, stretch.second);
    if (!apart)
        return false;
    QTextBlock paragraph = apart->begin();
    const int first = markedLine.lineNumber() - lines->lineForTextPosition(stretch.first).lineNumber();
    const qreal openingHeight = heightOf(*apart);
    const auto onOneLine = [](const QTextDocument& apart) { return apart.begin().layout()->maximumWidth(); };
    const qreal openingWidth = onOneLine(*apart);
    const int openingLines = shownLines(paragraph);

    made = Deferred{cursorAt(document, mark, true), -1, {stretchOf(block, stretch.first, stretch.second, 0)}, QImage(), QRectF(), 0, {}, 0, 0, 0};
    QTextCursor edit(apart.get());
    // The walk goes down at the x of the document's first position and finds each line where
    // that x falls on it. Where it falls on the next line, as at the left of a right-to-left
    // line or beside a spacer alone on its line, the walk skips a line: such a paragraph is
    // made in the document.
    const QTextBlock opening = document->begin();
    if (!openingX) {
        const bool laidOut = opening.layout() && opening.layout()->lineCount() > 0;
        openingX = laidOut && opening.textDirection() == Qt::LeftToRight ? opening.layout()->lineAt(0).cursorToX(0) : -1;
    }
    if (*openingX < 0)
        return false;
    const qreal walkX = *openingX;
    // The text's first line sets that x: a drop cap there must leave it.
    const bool opensText = block == opening && stretch.first == 0;
    const auto walkStaysOn = [&](const QTextLayout* layout, int low, int high) {
        const int last = qMin(layout->lineCount() - 1, high);
        for (int line = qMax(0, low); line <= last; ++line) {
            const int at = layout->lineAt(line).xToCursor(walkX);
            if (layout->lineForTextPosition(at).lineNumber() != line)
                return false;
        }
        return true;
    };
    const auto walkStays = [&] { return walkStaysOn(paragraph.layout(), first - 2, first + style.lines); };
    if (!walkStays())
        return false;
    const auto lineStart = [&](int line) {
        const QTextLayout* layout = paragraph.layout();
        return line < shownLines(paragraph) ? layout->lineAt(line).textStart() : -1;
    };
    const QTextLine marked = paragraph.layout()->lineAt(first);
    QList<int> taken;
    {
        // The marks are found by their places alone.
        const QuietChange quiet(apart.get());
        taken = takeMarksOut(*apart, edit, marked.textStart(), marked.textLength(), marked.textStart() + marked.textLength());
    }
    for (int at : taken)
        made.paragraphs.first().edits << Deferred::Edit{at, 1};
    int start = lineStart(first);
    if (start < 0 || !walkStays())
        return false;
    QString letter;
    if (start < paragraph.length() - 1) {
        const QuietChange quiet(apart.get());
        edit.setPosition(start);
        edit.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        letter = edit.selectedText();
        // A letter that is the line break would join the stretch to the next one.
        if (letter.contains(QChar::LineSeparator))
            return false;
        made.paragraphs.first().edits << Deferred::Edit{start, edit.selectionEnd() - edit.selectionStart()};
        edit.removeSelectedText();
    }
    if (!walkStays() || !fitsItsLines(paragraph))
        return false;
    // The letter may reach past its stretch into the next ones, which the walk goes down into
    // line by line: the spacers must leave as many lines above each of them.
    const int ownLines = qMin(target->lines, shownLines(paragraph) - first);
    if (ownLines < 1)
        return false;
    // Taking the mark and the letter out may change the stretch's height, and so move the
    // stretches after it.
    const qreal madeHeight = heightOf(*apart);
    // The text starts the line that holds the letter's place once the letter is out, which may
    // be the line before.
    const QTextLine holder = paragraph.layout()->lineForTextPosition(start);
    if (!holder.isValid())
        return false;
    const qreal apartTop = paragraph.layout()->lineAt(0).y();
    made.firstLineRect = holder.naturalTextRect().translated(0, -apartTop);
    made.textOffset = holder.textStart();
    // Where the text starts the line the mark was on, the walk goes on from there once the
    // marks and the letter are out.
    if (holder.lineNumber() == first) {
        made.letterOut = linesOf(paragraph.layout(), 0, stretchEnd(paragraph));
        made.letterOutAddedLines = int(made.letterOut.size()) - openingLines;
    }

    // The letter's size, from the lines it spans as they lie in the document now.
    for (int j = 0; j < ownLines; ++j)
        made.spanned << qMakePair(0, paragraph.layout()->lineAt(first + j).naturalTextRect().translated(0, -apartTop));
    std::vector<std::unique_ptr<ParagraphApart>> following;
    // Each stretch's height and lines before the spacers go in.
    QList<qreal> heights{madeHeight};
    QList<qreal> widths{openingWidth};
    QList<int> lineCounts{openingLines};
    for (int remaining = target->lines - ownLines; remaining > 0;) {
        const Deferred::Paragraph& previous = made.paragraphs.last();
        const QTextBlock last = previous.block;
        QTextBlock next = last;
        int nextFrom = previous.end.position() - last.position() + 1;
        int cell = previous.cell;
        // Whether the next stretch opens a cell that sits in its middle or at its bottom.
        bool placedByHeight = false;
        // Past a line break the letter reaches into the next stretch of the paragraph. Past a
        // cell's last line the walk goes down into the cell below it in the same column, whose
        // lines the letter then spans where they lie at the top of that cell.
        // Past the last row it goes out of the table, where the letter stops.
        if (nextFrom >= last.length()) {
            nextFrom = 0;
            next = last.next();
            if (table) {
                const QTextTableCell lastCell = table->cellAt(last.position());
                if (lastCell.lastPosition() == last.position() + last.length() - 1) {
                    const int row = lastCell.row() + lastCell.rowSpan();
                    if (row >= table->rows())
                        break;
                    const QTextTableCell below = table->cellAt(row, lastCell.column());
                    placedByHeight = KNQTextDocument::placedByHeight(below);
                    next = document->findBlock(below.firstPosition());
                    ++cell;
                }
            }
        }
        if (!next.isValid() || document->frameAt(next.position()) != frame)
            return false;
        const int nextTo = stretchAround(next, nextFrom).second;
        std::unique_ptr<ParagraphApart> nextApart = apartOf(next, nextFrom, nextTo);
        if (!nextApart)
            return false;
        const QTextLayout* layout = nextApart->begin().layout();
        const int nextLines = shownLines(nextApart->begin());
        int reached = qMin(remaining, nextLines);
        // The letter stops above a line that opens another drop cap.
        bool stops = false;
        QTextCursor line(nextApart.get());
        for (int j = 0; j < reached && !stops; ++j) {
            line.setPosition(layout->lineAt(j).textStart());
            stops = holdsMark(*nextApart, line);
            if (stops)
                reached = j;
        }
        if (reached == 0)
            break;
        // Where the lines of a cell placed by its height lie hangs on all its row, which the
        // other drop caps of the batch may change: a letter that spans them is made in turn.
        // One that stops above the drop cap opening such a cell spans none of its lines.
        if (placedByHeight)
            return false;
        if (!walkStaysOn(layout, 0, reached))
            return false;
        made.paragraphs << stretchOf(next, nextFrom, nextTo, cell);
        const qreal nextTop = layout->lineAt(0).y();
        for (int j = 0; j < reached; ++j)
            made.spanned << qMakePair(int(made.paragraphs.size()) - 1, layout->lineAt(j).naturalTextRect().translated(0, -nextTop));
        heights << heightOf(*nextApart);
        widths << onOneLine(*nextApart);
        lineCounts << nextLines;
        following.push_back(std::move(nextApart));
        remaining = stops ? 0 : remaining - reached;
    }
    // Its lines are measured once the letter is out, before any spacer goes in.
    made.letterHeight = spannedHeight(made, [&](int index) {
        return above + (index > 0 && made.paragraphs.at(index).cell == 0 ? madeHeight - openingHeight : 0);
    });
    target->letter = letter;
    made.spacer = sizedSpacer(*target, made.letterHeight);
    // The spacers go in one by one, each at the start of the letter's next line as the lines
    // lie once the ones before it are in: where a spacer wraps a line, the next one goes onto
    // the line it made.
    const int spans = int(heights.size());
    const auto spanning = [&](int index) -> ParagraphApart& {
        return index == 0 ? *apart : *following.at(size_t(index) - 1);
    };
    for (int j = 0; j < int(made.spanned.size()); ++j) {
        int index = 0;
        int line = first + j;
        while (index < spans && line >= shownLines(spanning(index).begin()))
            line -= shownLines(spanning(index++).begin());
        if (index == spans)
            return false;
        const QTextLayout* layout = spanning(index).begin().layout();
        const int at = layout->lineAt(line).textStart();
        {
            const QuietChange quiet(&spanning(index));
            QTextCursor spacer(&spanning(index));
            spacer.setPosition(at);
            insertSpacer(spacer, made.spacer, target->name);
        }
        made.paragraphs[index].edits << Deferred::Edit{at, 0};
        if (index == 0 ? !walkStays() : !walkStaysOn(layout, 0, line + 1))
            return false;
    }
    // A mark left in the stretch is a drop cap of its own, which the walk meets on a line that
    // the ones before it move.
    if (nextMarkPosition(*apart, 0) >= 0)
        return false;
    if (opensText && paragraph.layout()->lineAt(0).cursorToX(0) != walkX)
        return false;
    made.grown = madeHeight - openingHeight;
    for (int index = 0; index < spans; ++index) {
        Deferred::Paragraph& stretch = made.paragraphs[index];
        const QTextBlock madeApart = spanning(index).begin();
        if (!fitsItsLines(madeApart))
            return false;
        stretch.lines = linesOf(madeApart.layout(), 0, stretchEnd(madeApart));
        stretch.grown = heightOf(spanning(index)) - heights.at(index);
        stretch.widened = onOneLine(spanning(index)) - widths.at(index);
        stretch.addedLines = int(stretch.lines.size()) - lineCounts.at(index);
        made.grown += stretch.grown;
        made.addedLines += stretch.addedLines;
    }
    return true;
}

int KNDropCapProcessor::writeDeferred(int position, bool* met)
{
    if (deferred.isEmpty())
        return -1;
    QTextCursor at(document);
    at.setPosition(qMax(0, position));
    const QList<Deferred> written = std::exchange(deferred, {});
    const QTextFrame* outer = std::exchange(deferredOuter, nullptr);
    newWalk();
    walkerLine = -1;
    writeInParts(written, outer);
    // The walk goes on from its stop before the drop caps written.
    newWalk();
    walker = batchWalker;
    walkerLine = batchWalkerLine;
    return position < 0 ? -1 : walkedLine(at.position(), met);
}

bool KNDropCapProcessor::writeInParts(const QList<Deferred>& batch, const QTextFrame* outer)
{
    // The drop caps from the next one on, made apart where their lines lie now: any write
    // moves lines, and they are made again after it, as the walk would make them.
    QList<Deferred> fresh = batch;
    qsizetype next = 0;
    const auto makeInTurn = [&] {
        fresh.clear();
        return placeInTurn(batch.at(next++));
    };
    // How many to write at once: all of them first, then, once they do not come out as
    // foreseen, one, then twice as many at each write that does. A failing write is searched
    // by halves: failing tells how many from the next one on hold one that fails.
    qsizetype take = batch.size();
    qsizetype failing = 0;
    bool searched = false;
    // A drop cap that fails right after one made in turn is made in turn too, and more after
    // each such one, as where each spacer of a column widens it again.
    int streak = 0;
    int inTurn = 0;
    while (next < batch.size()) {
        if (inTurn > 0 || failing == 1) {
            inTurn = qMax(0, inTurn - 1);
            failing = 0;
            take = 1;
            if (!makeInTurn())
                return false;
            continue;
        }
        qsizetype wanted = qMin(take, batch.size() - next);
        if (failing > 0)
            wanted = qMin(wanted, failing - 1);
        // Outside a search the batch stops before a drop cap that may widen a column, made
        // apart where the lines lie now: it is made in turn, at the widths the ones before it
        // leave.
        QHash<QPair<const QTextTable*, int>, qreal> bars;
        QHash<int, qreal> widened;
        // Whether the last one weighed is the widest of its column already.
        bool widest = false;
        const auto widens = [&](const Deferred& made) {
            return failing == 0 && mayWidenItsColumn(made, bars, widened, &widest);
        };
        // How many come before the first that may widen a column.
        qsizetype calm = 0;
        bool widening = false;
        while (calm < qMin(wanted, fresh.size()) && !widening) {
            widening = widens(fresh.at(calm));
            if (!widening)
                ++calm;
        }
        for (Deferred made; !widening && fresh.size() < wanted && deferAgain(batch.at(next + fresh.size()), fresh, made);) {
            widening = widens(made);
            fresh << made;
            if (!widening)
                ++calm;
        }
        if (widening && calm == 0) {
            take = batch.size();
            if (!makeInTurn())
                return false;
            continue;
        }
        if (widening) {
            // The marks and the letter of the one that widens come out with the batch: the walk
            // then measures its lines as they lie, and the spacers that widen go in apart.
            wanted = calm;
            if (!widest && !fresh.at(calm).letterOut.isEmpty() && writeBatch(fresh.mid(0, calm), outer, &fresh.at(calm))) {
                const Deferred opened = fresh.at(calm);
                next += calm + 1;
                fresh.clear();
                take = batch.size();
                streak = 0;
                if (!placeOpened(opened))
                    return false;
                continue;
            }
        }
        if (fresh.isEmpty()) {
            failing = 0;
            take = 1;
            if (!makeInTurn())
                return false;
            continue;
        }
        const qsizetype size = qMin(wanted, fresh.size());
        if (writeBatch(fresh.mid(0, size), outer)) {
            next += size;
            fresh.clear();
            failing = failing > 0 ? failing - size : 0;
            take = widening ? batch.size() : size * 2;
            streak = 0;
            continue;
        }
        // Nothing was written: the drop caps made apart still hold.
        if (size > 1) {
            failing = size;
            take = searched ? size / 2 : 1;
            searched = true;
            continue;
        }
        const bool follows = take == 1 && failing == 0 && next > 0;
        streak = follows ? streak + 1 : 0;
        inTurn = follows ? (1 << qMin(streak, 6)) - 1 : 0;
        failing = 0;
        take = 1;
        if (!makeInTurn())
            return false;
    }
    return true;
}

bool KNDropCapProcessor::mayWidenItsColumn(const Deferred& made, QHash<QPair<const QTextTable*, int>, qreal>& bars,
                                           QHash<int, qreal>& widened, bool* widest) const
{
    if (widest)
        *widest = false;
    const auto margins = [&](const QTextBlock& paragraph) {
        const QTextBlockFormat format = paragraph.blockFormat();
        return format.leftMargin() + format.rightMargin() + format.indent() * document->indentWidth();
    };
    const auto onOneLine = [&](const QTextBlock& paragraph) {
        const QTextLayout* layout = paragraph.layout();
        return (layout ? layout->maximumWidth() : 0) + widened.value(paragraph.blockNumber()) + margins(paragraph);
    };
    bool widens = false;
    for (const Deferred::Paragraph& changed : made.paragraphs) {
        const QTextBlock paragraph = changed.block;
        const auto* table = qobject_cast<const QTextTable*>(document->frameAt(paragraph.position()));
        const QTextLayout* layout = paragraph.layout();
        const QTextTableCell cell = table ? table->cellAt(paragraph.position()) : QTextTableCell();
        if (!table || !layout || layout->lineCount() == 0 || cell.columnSpan() > 1) {
            widened[paragraph.blockNumber()] += changed.widened;
            continue;
        }
        const QPair<const QTextTable*, int> column(table, cell.column());
        auto bar = bars.find(column);
        // The paragraphs of tables nested in the column's cells are left out: a bar below Qt's
        // only makes a drop cap suspected where it widens nothing, and made in turn.
        if (bar == bars.end()) {
            qreal longest = 0;
            for (int row = 0; row < table->rows(); ++row) {
                const QTextTableCell other = table->cellAt(row, cell.column());
                if (other.row() != row || other.columnSpan() > 1)
                    continue;
                for (QTextFrame::iterator it = other.begin(); !it.atEnd(); ++it) {
                    if (it.currentBlock().isValid())
                        longest = qMax(longest, onOneLine(it.currentBlock()));
                }
            }
            bar = bars.insert(column, longest);
        }
        // A column is as wide as its widest paragraph on one line only where the table has room
        // to spare: a narrower one takes no more room for a wider paragraph.
        const qreal room = layout->lineAt(0).width() + paragraph.blockFormat().textIndent() + margins(paragraph);
        const bool fitted = room + 1 >= *bar;
        const qreal now = onOneLine(paragraph);
        if (widest && fitted && now >= *bar)
            *widest = true;
        widened[paragraph.blockNumber()] += changed.widened;
        const qreal wanted = now + changed.widened;
        widens = widens || (fitted && wanted > *bar);
        *bar = qMax(*bar, wanted);
    }
    return widens;
}

bool KNDropCapProcessor::moveFromBatchWalker(QTextCursor& cursor, int line)
{
    newWalk();
    walker = batchWalker;
    walkerLine = batchWalkerLine;
    advanceWalker(line - 2);
    cursor = QTextCursor(document);
    cursor.setVisualNavigation(true);
    return moveToLine(cursor, line);
}

int KNDropCapProcessor::selectMarkedLine(const Deferred& made, QTextCursor& cursor)
{
    bool onTheWalk = false;
    const int line = walkedLine(made.mark.position(), &onTheWalk);
    if (!onTheWalk)
        return kPassed;
    if (!moveFromBatchWalker(cursor, line))
        return kEnded;
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    return line;
}

bool KNDropCapProcessor::deferAgain(const Deferred& before, const QList<Deferred>& batch, Deferred& made)
{
    QTextCursor cursor;
    const int position = before.mark.position();
    if (selectMarkedLine(before, cursor) < 0 || nextMarkPosition(cursor.selectionStart()) != position
        || std::any_of(batch.cbegin(), batch.cend(), [&](const Deferred& one) { return one.changes(cursor.selectionStart()); }))
        return false;
    KNDropCap* target = placements.at(before.placement).dropCap;
    KNDropCap style = *target;
    if (!defer(cursor, position, style, made))
        return false;
    made.placement = before.placement;
    target->letter = style.letter;
    target->size = style.size;
    return true;
}

bool KNDropCapProcessor::placeInTurn(const Deferred& made)
{
    // Made as the walk would have made it: on the line that holds its mark once the ones
    // before it are made.
    QTextCursor cursor;
    const int line = selectMarkedLine(made, cursor);
    if (line == kPassed)
        return true;
    if (line == kEnded)
        return false;
    placeAt(cursor, line, made.placement);
    return true;
}

int KNDropCapProcessor::selectOpenedLine(const Deferred& made, QTextCursor& cursor)
{
    const int text = made.paragraphs.first().start.position() + made.textOffset;
    bool onTheWalk = false;
    const int line = walkedLine(text, &onTheWalk);
    return moveFromBatchWalker(cursor, line) && onTheWalk && cursor.position() == text ? line : -1;
}

bool KNDropCapProcessor::placeOpened(const Deferred& made)
{
    // As placing it in turn goes on once its marks and letter are out.
    QTextCursor cursor;
    const int line = selectOpenedLine(made, cursor);
    if (line < 0)
        return false;
    indentFrom(cursor, line, made.placement);
    return true;
}

bool KNDropCapProcessor::writeBatch(const QList<Deferred>& written, const QTextFrame* outer, const Deferred* opened)
{
    // The walk counts the lines of the table's or the text's other paragraphs as they lie now:
    // the spacers must leave them as they are, widths of the columns included. A paragraph they
    // change keeps its direction, and the lines of its stretches they leave alone. One that Qt
    // had not laid out yet, below the walk, may be laid out by the change.
    struct Shape
    {
        int lines;
        qreal width;
        Qt::LayoutDirection direction;
        bool operator==(const Shape& other) const
        {
            return lines <= 0 || (lines == other.lines && width == other.width && direction == other.direction);
        }
    };
    QHash<int, int> addedLines;
    for (const Deferred& made : written) {
        for (const Deferred::Paragraph& changed : made.paragraphs)
            addedLines[changed.block.blockNumber()] += changed.addedLines;
    }
    if (opened)
        addedLines[opened->block().blockNumber()] += opened->letterOutAddedLines;
    const auto shapes = [&](bool afterwards) {
        QList<Shape> shapes;
        const QTextBlock last = document->findBlock(outer->lastPosition());
        for (QTextBlock block = document->findBlock(outer->firstPosition()); block.isValid(); block = block.next()) {
            const auto added = addedLines.constFind(block.blockNumber());
            const QTextLayout* lines = block.layout();
            const int count = lines ? lines->lineCount() : -1;
            if (added == addedLines.constEnd())
                shapes << Shape{count, lines && count > 0 ? lines->lineAt(0).width() : -1.0, Qt::LeftToRight};
            else
                shapes << Shape{afterwards ? count : count + *added, 0, block.textDirection()};
            if (block == last)
                break;
        }
        return shapes;
    };
    const QList<Shape> before = shapes(false);
    const auto write = [&](QTextCursor& edit) {
        for (const Deferred& made : written) {
            const KNDropCap* target = placements.at(made.placement).dropCap;
            for (const Deferred::Paragraph& changed : made.paragraphs) {
                // The stretch's start stays before the spacer that goes in there.
                for (const Deferred::Edit& change : changed.edits) {
                    edit.setPosition(changed.start.position() + change.offset);
                    if (change.length == 0) {
                        insertSpacer(edit, made.spacer, target->name);
                    } else {
                        edit.setPosition(changed.start.position() + change.offset + change.length,
                                         QTextCursor::KeepAnchor);
                        edit.removeSelectedText();
                    }
                }
            }
        }
        if (!opened)
            return;
        const Deferred::Paragraph& changed = opened->paragraphs.first();
        for (const Deferred::Edit& change : changed.edits) {
            if (change.length == 0)
                break;
            edit.setPosition(changed.start.position() + change.offset);
            edit.setPosition(changed.start.position() + change.offset + change.length, QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        }
    };
    // Each stretch must come out as made apart, and each letter as tall as its lines lie now,
    // where the drop caps before it were written, before its own spacers moved them.
    const auto foreseen = [&] {
        bool same = before == shapes(true);
        for (const Deferred& made : written) {
            const bool lines = std::all_of(made.paragraphs.cbegin(), made.paragraphs.cend(),
                                           [](const Deferred::Paragraph& changed) {
                                               return linesOf(changed) == changed.lines;
                                           });
            const auto spacersAbove = [&made](int index) {
                qreal added = 0;
                for (int above = 0; above < index; ++above) {
                    if (made.paragraphs.at(above).cell == made.paragraphs.at(index).cell)
                        added += made.paragraphs.at(above).grown;
                }
                return -added;
            };
            same = same && lines && spannedHeight(made, spacersAbove) == made.letterHeight;
        }
        // The drop cap opened must lie as made apart, its text starting the line that the walk
        // finds it on.
        if (same && opened) {
            QTextCursor start;
            same = linesOf(opened->paragraphs.first()) == opened->letterOut && selectOpenedLine(*opened, start) >= 0;
        }
        return same;
    };
    if (!keepOrUndo(write, foreseen))
        return false;
    for (const Deferred& made : written) {
        Placement& placed = placements[made.placement];
        const Deferred::Paragraph& opening = made.paragraphs.first();
        const QPointF corner = document->documentLayout()->blockBoundingRect(made.block()).topLeft();
        placed.rect = made.firstLineRect.translated(corner + QPointF(0, stretchTop(opening)));
        placed.textPosition = opening.start.position() + made.textOffset;
        placed.madeAt = corner;
    }
    return true;
}

bool KNDropCapProcessor::keepOrUndo(const std::function<void(QTextCursor&)>& change, const std::function<bool()>& holds)
{
    // Only this change may be undone: the drop caps made before it stay whatever happens.
    const bool undoable = document->isUndoRedoEnabled();
    document->clearUndoRedoStacks();
    document->setUndoRedoEnabled(true);
    {
        QTextCursor edit(document);
        edit.beginEditBlock();
        change(edit);
        edit.endEditBlock();
    }
    newWalk();
    const bool kept = holds();
    if (!kept) {
        while (document->isUndoAvailable())
            document->undo();
    }
    document->clearUndoRedoStacks();
    document->setUndoRedoEnabled(undoable);
    return kept;
}

int KNDropCapProcessor::walkedLine(int position, bool* met) const
{
    if (met)
        *met = false;
    // The walk goes down keeping its place across the lines, from its stop before the drop
    // caps deferred, or from the document's start: a change of the lines it passed since would
    // count them otherwise.
    QTextCursor cursor(document);
    cursor.setVisualNavigation(true);
    int line = 0;
    if (batchWalkerLine >= 0) {
        cursor = batchWalker;
        line = batchWalkerLine;
    } else {
        cursor.movePosition(QTextCursor::Start);
    }
    const QTextBlock target = document->findBlock(position);
    if (!target.layout())
        return -1;
    const int targetLine = target.layout()->lineForTextPosition(position - target.position()).lineNumber();
    for (;; ++line) {
        const QTextBlock block = cursor.block();
        if (block == target) {
            const int at = block.layout()->lineForTextPosition(cursor.position() - block.position()).lineNumber();
            if (at == targetLine) {
                if (met)
                    *met = true;
                return line;
            }
            if (at > targetLine)
                return line - 1;
        } else if (block.position() > target.position()) {
            return line - 1;
        }
        const int from = cursor.position();
        if (!cursor.movePosition(QTextCursor::Down) || cursor.position() <= from)
            return line;
    }
}

void KNDropCapProcessor::paginate(const QSizeF& pageSize)
{
    // Setting the same size again would lay the whole document out again.
    if (document->pageSize() != pageSize)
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
    // Each placement has the drop cap of the same index.
    for (qsizetype i = qMin(placements.size(), positions.size()) - 1; i >= 0; --i) {
        if (!cut(positions.at(i)))
            continue;
        placements.removeAt(i);
        delete dropCaps.takeAt(i);
    }
}

void KNDropCapProcessor::setTextPositions(const QList<int>& positions)
{
    for (int i = 0; i < placements.size() && i < positions.size(); ++i)
        placements[i].text.setPosition(positions.at(i));
}

bool KNDropCapProcessor::outerStartsAbove(const QTextBlock& block, qreal height) const
{
    const QTextFrame* root = document->rootFrame();
    QTextFrame* frame = document->frameAt(block.position());
    if (frame == root)
        return document->documentLayout()->blockBoundingRect(block).top() < height;
    while (frame->parentFrame() != root)
        frame = frame->parentFrame();
    return KNQTextDocument::startsAbove(*document, frame, height);
}

QPointF KNDropCapProcessor::paragraphCorner(int position) const
{
    return document->documentLayout()->blockBoundingRect(document->findBlock(position)).topLeft();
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
    const QuietChange quiet(document);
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

bool KNDropCapProcessor::selectsMark(const QTextDocument& document, const QTextCursor& cursor)
{
    const int at = cursor.selectionStart();
    if (document.characterAt(at) != QChar::ObjectReplacementCharacter)
        return false;
    const QTextBlock block = document.findBlock(at);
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

bool KNDropCapProcessor::holdsMark(const QTextDocument& document, const QTextCursor& cursor)
{
    const QTextBlock block = cursor.block();
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(cursor.positionInBlock()) : QTextLine();
    if (!line.isValid())
        return false;
    const int from = block.position() + line.textStart();
    return markAfter(document, from, [](const QString&) { return true; }, from + line.textLength()) >= 0;
}

int KNDropCapProcessor::nextMarkPosition(const QTextDocument& document, int from)
{
    return markAfter(document, from, [](const QString&) { return true; });
}

int KNDropCapProcessor::markAfter(const QTextDocument& document, int from,
                                  const std::function<bool(const QString&)>& wanted, int to)
{
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() >= to)
                break;
            if (fragment.position() + fragment.length() <= from || !fragment.charFormat().isImageFormat())
                continue;
            const QString picture = fragment.charFormat().toImageFormat().name();
            if (picture.startsWith(kDropCapPicture) && wanted(picture))
                return qMax(from, fragment.position());
        }
    }
    return -1;
}

void KNDropCapProcessor::indentLines(QTextCursor& cursor, KNDropCap* dropCap)
{
    // A letter stops above a line that opens another drop cap: that drop cap takes the first
    // character of its line as its letter, and its own letter goes where this one would reach.
    // It stops at the end of the text, and of its table or of the text around it, too: it
    // would cross the table's border.
    int total = 0;
    int spanned = 0;
    // Where each line starts before the spacers go in, while the lines are found one after
    // the other.
    QList<int> starts;
    const QTextFrame* frame = nullptr;
    for (int j = 0; j < dropCap->lines; ++j) {
        const bool reached = moveToLine(cursor, dropCap->lineIndex + j);
        if (j == 0)
            frame = document->frameAt(cursor.position());
        else if (!reached || document->frameAt(cursor.position()) != frame || holdsMark(*document, cursor))
            break;
        total += cursorLineRect(cursor).height();
        ++spanned;
        if (reached && starts.size() == j && (starts.isEmpty() || cursor.position() > starts.last()))
            starts << cursor.position();
    }

    const QImage space = sizedSpacer(*dropCap, total);
    if (spanned > 1 && starts.size() == spanned && insertSpacers(starts, space, *dropCap))
        return;
    for (int j = 0; j < spanned; ++j) {
        moveToLine(cursor, dropCap->lineIndex + j);
        insertSpacer(cursor, space, dropCap->name);
    }
}

bool KNDropCapProcessor::insertSpacers(const QList<int>& starts, const QImage& spacer, const KNDropCap& dropCap)
{
    // Each spacer goes at the start of its line as the lines lie once the ones before it are
    // in. A spacer only widens its line, which may then send words down: where none does, each
    // line starts where it started, after the spacers above it, and all go in at once. Each
    // change lays its table out again.
    const auto insert = [&](QTextCursor& edit) {
        for (int j = 0; j < starts.size(); ++j) {
            edit.setPosition(starts.at(j) + j);
            insertSpacer(edit, spacer, dropCap.name);
        }
    };
    const auto eachStartsItsLine = [&] {
        QTextCursor line(document);
        line.setVisualNavigation(true);
        for (int j = 0; j < starts.size(); ++j) {
            if (!moveToLine(line, dropCap.lineIndex + j) || line.position() != starts.at(j) + j)
                return false;
        }
        return true;
    };
    return keepOrUndo(insert, eachStartsItsLine);
}

void KNDropCapProcessor::paint(QPainter* painter, const QRect& clip)
{
    painter->save();
    if (!clip.isNull())
        painter->setClipRect(clip);
    for (const KNDropCap* own : std::as_const(dropCaps)) {
        const Letter& drawn = letter(*own);
        QTextDocument& letter = *drawn.document;
        // The letter's ink stays within the height of its lines, as far as it is not taller:
        // the margin and the room under the baseline would push its foot past the last line,
        // over a cell's border where that line ends its cell.
        const int lift = qBound(0, qCeil(drawn.ink.bottom()) - own->size.height(), qMax(0, qFloor(drawn.ink.top())));
        const QPoint corner = own->paintRect().topLeft() - QPoint(0, lift);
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
        for (QTextBlock block = letter->begin(); block.isValid(); block = block.next()) {
            const QPointF corner = layout->blockBoundingRect(block).topLeft();
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                for (const QGlyphRun& run : block.layout()->lineAt(i).glyphRuns()) {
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
    const QTextLayout* layout = laidOut(block);
    if (!layout)
        return std::nullopt;
    const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
    if (!line.isValid())
        return std::nullopt;
    const QPointF corner = document->documentLayout()->blockBoundingRect(block).topLeft();
    return line.naturalTextRect().translated(corner);
}

const QTextLayout* KNDropCapProcessor::laidOut(const QTextBlock& block) const
{
    const QTextLayout* layout = block.layout();
    // Qt lays a change's paragraphs out and only moves the later ones: one that the layout had
    // not reached before the change is left without lines, although the text counts as laid
    // out. Laid out, every paragraph has a line.
    if (layout && layout->lineCount() == 0) {
        newWalk();
        document->markContentsDirty(block.position(), block.length());
        document->documentLayout()->blockBoundingRect(block);
    }
    return layout;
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
    newWalk();
    placements.clear();
    deferred.clear();
    qDeleteAll(dropCaps);
    dropCaps.clear();
    letters.clear();
}
