#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class KNQRessourceProvider;
class QPainter;
class QTextDocument;
class QTextLayout;

// One drop cap: its style (spacing, lines, font) and, once a document is processed, its
// letter and place.
class KNDropCap
{
public:
    // The letter in upper case at the pixel size of its lines' total height.
    QString html() const;
    // What html() opens the letter with: the font and the size.
    QString opening() const;
    QRect paintRect() const;
    // Rich-text documents find a drop cap by the guid of the editor that uses it.
    void setEditorGuid(const QString& guid) { name = guid; }

    int spacing = 2;
    int lines = 2;
    int lineIndex = 0;
    QSize size;
    QRect rect;
    QString name;
    QString letter;
    QString fontPrefix = QStringLiteral("<font style='font-family:LongbowBB;font-size:24px'><b>");
};

// Finds the lines of a laid-out document that hold a DROPCAP picture (optionally
// "DROPCAP:name"), takes their first letter out to be drawn large and indents the lines the
// letter spans.
class KNDropCapProcessor
{
public:
    explicit KNDropCapProcessor(QTextDocument* document);
    ~KNDropCapProcessor();
    KNDropCapProcessor(const KNDropCapProcessor&) = delete;
    KNDropCapProcessor& operator=(const KNDropCapProcessor&) = delete;

    void setRessourceProvider(KNQRessourceProvider* provider);
    // Reads the html into the document as QTextDocument::setHtml does. Qt's reading of a
    // picture costs the length of its paragraph, and a line-broken text is one paragraph:
    // the marks are read as placeholder characters and made pictures in one pass after.
    static void readHtml(QTextDocument& document, const QString& html);
    // Applies the drop caps of the document; a paged document is paged again at the end.
    void process();
    // Applies, on an unpaged document, the drop caps of the paragraphs and tables that start
    // above the height; the document stays unpaged until paginate.
    void processAbove(qreal height);
    // Sets the document's page size and moves each letter onto the page of its line.
    void paginate(const QSizeF& pageSize);
    // Where the text of each drop cap placed lies. The places follow the text through later
    // changes of the document, but not back through an undo: a change undone sets them again.
    QList<int> textPositions() const;
    void setTextPositions(const QList<int>& positions);
    // Forgets the drop caps placed whose text lay, at the positions given in the order of
    // textPositions, where the predicate says the text is cut away: no letter is drawn where
    // their text was.
    void forget(const QList<int>& positions, const std::function<bool(int)>& cut);
    // Draws the letters, clipped to the rectangle when it is not null.
    void paint(QPainter* painter, const QRect& clip);
    // The style of that name: the provider's definition, else the first drop cap of this
    // processor of that name; null when none. Each mark draws a drop cap of its own in it.
    KNDropCap* dropCap(const QString& name) const;
    // The visual line at the cursor, in document coordinates.
    QRect cursorLineRect(const QTextCursor& cursor) const;
    // The name after the colon of the first picture source; empty without one.
    static QString dropCapName(const QString& html);
    void indentLines(QTextCursor& cursor, KNDropCap* dropCap);
    void clear();

private:
    // A drop cap placed while the document was unpaged, to be moved onto its page with the
    // line that holds its text.
    struct Placement
    {
        KNDropCap* dropCap;
        std::optional<QRectF> rect;
        int textPosition;
        std::optional<qreal> unpagedTop;
        // The text's place once every drop cap is made.
        QTextCursor text;
        // Where the paragraph lay when the rectangle was taken: the spacers and the drop caps
        // made after it may move the paragraph, in a cell that sits at its middle or bottom.
        std::optional<QPointF> madeAt;
    };

    // A drop cap made in a document that holds only its stretch of text, to be written into the
    // document with the others of its table, or of the text around the tables, at once: each
    // change of a table's cell lays the whole table out again, and each change of a paragraph
    // the whole paragraph, which in a text of line-broken paragraphs is all of it.
    struct Deferred
    {
        struct Edit
        {
            // From the stretch's start.
            int offset;
            // The characters taken out there; none where the spacer goes in.
            int length;
        };
        // The stretch's lines once made: where each starts and how it lies.
        struct Line
        {
            int start;
            int length;
            QRectF rect;
            qreal width;
            bool operator==(const Line& other) const
            {
                return start == other.start && length == other.length && rect == other.rect && width == other.width;
            }
            bool operator!=(const Line& other) const { return !(*this == other); }
        };
        // A stretch of a paragraph between its line breaks (the whole paragraph without any)
        // that the drop cap changes: the changes and the lines they leave. Qt breaks the lines
        // of each stretch on their own.
        struct Paragraph
        {
            QTextBlock block;
            // Its first character, which keeps its place when a spacer goes in before it, and its
            // last, the line break or the paragraph's end.
            QTextCursor start;
            QTextCursor end;
            QList<Edit> edits;
            QList<Line> lines;
            // How much taller the spacers make it, which moves the paragraphs after it in its cell.
            qreal grown;
            // The cells the walk went down into before it, from the drop cap's own: a cell's
            // height is rounded, so what changes above it moves a cell below by whole pixels.
            int cell;
            // How many lines the changes add to it.
            int addedLines;
            // How much wider the changes make its text laid out on one line: a table fits a
            // column no wider than that where its words leave room.
            qreal widened = 0;
            bool holds(int position) const { return position >= start.position() && position <= end.position(); }
        };
        // The first mark of the drop cap's line.
        QTextCursor mark;
        int placement;
        // The drop cap's stretch, then those after it that its letter reaches, in its cell and
        // in the cells below it.
        QList<Paragraph> paragraphs;
        QImage spacer;
        // The first of the drop cap's lines, in its stretch's own place, before the spacers went
        // in, and where its text starts, from the stretch's start.
        QRectF firstLineRect;
        int textOffset;
        // The lines the letter spans, each in its stretch's own place with that stretch's index,
        // and the letter's height.
        QList<QPair<int, QRectF>> spanned;
        int letterHeight;
        // How much taller, and by how many lines longer, the changes make the text.
        qreal grown;
        int addedLines;
        // The drop cap's stretch once its marks and letter are out, before the spacers go in:
        // its lines, and how many more they are than before. None where its text then starts
        // another line than its mark's.
        QList<Line> letterOut = {};
        int letterOutAddedLines = 0;
        const QTextBlock& block() const { return paragraphs.first().block; }
        bool changes(int position) const
        {
            return std::any_of(paragraphs.cbegin(), paragraphs.cend(),
                               [&](const Paragraph& paragraph) { return paragraph.holds(position); });
        }
        bool changes(const QTextBlock& other) const
        {
            return std::any_of(paragraphs.cbegin(), paragraphs.cend(),
                               [&](const Paragraph& paragraph) { return paragraph.block == other; });
        }
    };

    // Applies the drop caps, all of them or those of the paragraphs and tables that start
    // above the height.
    void apply(std::optional<qreal> above);
    // Takes the marks and the letter out of the line that the cursor selects, the walk's line
    // n, and indents the lines the letter spans, for the placement given.
    void placeAt(QTextCursor& cursor, int n, int placement);
    // Indents the lines the letter of the placement spans, from the start of the walk's line n
    // where the cursor is, once its marks and letter are out, and places the letter there.
    void indentFrom(QTextCursor& cursor, int n, int placement);
    // Makes the drop cap of the line that the cursor selects, whose first mark is at the
    // position, in documents of its stretch of text alone and of each stretch after it that the
    // letter reaches, in its cell and in the cells the walk goes down into below it, giving the
    // style its letter and size; false where one of them does not lie there as it lies in the
    // document, or where the letter reaches past its text into a table, or into a cell placed
    // by its height (past its table's last row it stops). Its lines are measured moved down by
    // the height given, that the drop caps made before it above it add.
    bool defer(const QTextCursor& cursor, int mark, KNDropCap& style, Deferred& made, qreal above = 0);
    // The lines of a laid-out paragraph that start in the stretch from the first offset to the
    // last, placed from the stretch's start and its first line: two stretches alike break and
    // place them alike.
    static QList<Deferred::Line> linesOf(const QTextLayout* layout, int from = 0,
                                         int to = std::numeric_limits<int>::max());
    // The stretch's lines as the document lays them now.
    static QList<Deferred::Line> linesOf(const Deferred::Paragraph& paragraph);
    // The top of the stretch's first line in its paragraph, as the document lays it now.
    static qreal stretchTop(const Deferred::Paragraph& paragraph);
    // The height of the lines the letter of the drop cap spans, as the document lays them now
    // with each of their stretches moved down by the shift given for its index.
    int spannedHeight(const Deferred& made, const std::function<qreal(int)>& shift) const;
    // Takes the drop-cap pictures out of the characters from the first, at most as many as
    // given and before the line's end, and tells where each was.
    static QList<int> takeMarksOut(const QTextDocument& document, QTextCursor& cursor, int firstCharacter,
                                   int characters, int lineEnd);
    // Gives the drop cap the size of its letter over lines of that height, and the spacer
    // that makes room for it on each line.
    QImage sizedSpacer(KNDropCap& dropCap, int height);
    // Makes the drop cap of that name for the walk's line n, and its placement.
    int newPlacement(const QString& name, int n);
    // Inserts a spacer at the start of each of the drop cap's lines, which start at the
    // positions given, at once; false, with nothing inserted, where a spacer would send words
    // of its line down onto the next.
    bool insertSpacers(const QList<int>& starts, const QImage& spacer, const KNDropCap& dropCap);
    // Makes the change as one edit and keeps it when it holds; else undoes it and returns false.
    bool keepOrUndo(const std::function<void(QTextCursor&)>& change, const std::function<bool()>& holds);
    // Inserts a spacer of the drop cap's name, at its own size, at the cursor.
    static void insertSpacer(QTextCursor& cursor, const QImage& spacer, const QString& name);
    // Writes the drop caps deferred, with one layout when their table comes out as foreseen,
    // else one by one as the walk would have made them. Returns the walk's count of the line
    // that holds the position given once they are written, or of the last line before it when
    // the walk passes it, as met tells.
    int writeDeferred(int position, bool* met);
    // Writes a batch of drop caps deferred in one table, with one layout when the table comes
    // out as foreseen; else undoes it and returns false. The marks and the letter of the drop
    // cap opened, when given, come out in the same change, its lines foreseen too: its spacers
    // are then to go in as the walk puts them in, with placeOpened.
    bool writeBatch(const QList<Deferred>& batch, const QTextFrame* outer, const Deferred* opened = nullptr);
    // Puts in the spacers of the drop cap whose marks and letter writeBatch took out, on the
    // lines that hold its text now, as the walk would have made it after the batch.
    bool placeOpened(const Deferred& made);
    // Selects the start of the line that the text of the drop cap opened starts, as the walk
    // finds it now from its stop before the batch, and tells its count; -1 where its text does
    // not start a line the walk meets.
    int selectOpenedLine(const Deferred& made, QTextCursor& cursor);
    // Whether writing the drop cap may widen a column of the table it changes: Qt gives a
    // column no more room than its widest paragraph takes on one line, and the spacers widen
    // theirs. Bars keeps that width for each column, and widened how much the drop caps before
    // it in the batch widen each paragraph (by its number). Widest tells whether one of its
    // paragraphs is the widest of such a column already, which taking its letter out narrows.
    bool mayWidenItsColumn(const Deferred& made, QHash<QPair<const QTextTable*, int>, qreal>& bars,
                           QHash<int, qreal>& widened, bool* widest = nullptr) const;
    // Writes the batch, or else its parts, each part made again where those before it left
    // the lines, and in turn those that do not come out as foreseen alone. False when the walk
    // ends on the way.
    bool writeInParts(const QList<Deferred>& batch, const QTextFrame* outer);
    // Makes the drop cap deferred before again, as the walk would defer it now, after the
    // batch given; false where it must be made in turn.
    bool deferAgain(const Deferred& before, const QList<Deferred>& batch, Deferred& made);
    // Makes the drop cap deferred in turn, on the line that holds its mark now; false when the
    // document has fewer lines than the walk counts.
    bool placeInTurn(const Deferred& made);
    // Moves to the start of the visual line, going down from the walker's stop before the batch
    // as the walk goes on from there; false when the document has fewer lines.
    bool moveFromBatchWalker(QTextCursor& cursor, int line);
    // Selects the line that holds the mark of the drop cap deferred, as the walk finds it now
    // from its stop before the batch, and tells its count; kPassed where the walk passes that
    // line, kEnded where the document has fewer lines.
    static constexpr int kPassed = -1;
    static constexpr int kEnded = -2;
    int selectMarkedLine(const Deferred& made, QTextCursor& cursor);
    // The walk's count of the line that holds the position, or of the last line before it
    // when the walk passes that line, as met tells.
    int walkedLine(int position, bool* met = nullptr) const;
    // Whether a drop cap of this paragraph may be deferred: it lies in the text around the
    // tables, or in a cell of tables nested in no other frame.
    bool deferrable(const QTextBlock& block) const;
    // Moves to the start of the visual line, counted from the document's start; false when
    // the document has fewer lines.
    bool moveToLine(QTextCursor& cursor, int line) const;
    // Moves down to the visual line as the walk does, leaving the cursor where it falls on it.
    bool reach(QTextCursor& cursor, int line) const;
    // Where the laid-out line at the cursor starts, and where it ends: at or past the end of
    // its selection to the line's end. None in a paragraph without lines.
    std::optional<QPair<int, int>> lineAround(const QTextCursor& cursor) const;
    // The place the walk reached on the line, before going to its start, while the walk goes
    // on unchanged; null when none.
    const QTextCursor* reachedOn(int line) const;
    // Forgets the places reached and where the walk goes down: the text changed, or the walk
    // starts anew.
    void newWalk() const;
    // Takes the walker down to the line, from the document's start when it is past it.
    void advanceWalker(int line);
    QString unusedName() const;
    // The position of the first drop-cap picture at or after the position, -1 without one.
    int nextMarkPosition(int from) const { return nextMarkPosition(*document, from); }
    static int nextMarkPosition(const QTextDocument& document, int from);
    // Whether the one character selected is a drop-cap picture.
    bool selectsMark(const QTextCursor& cursor) const { return selectsMark(*document, cursor); }
    // The first mark at or after the position, and before the end given, whose picture is
    // wanted; -1 when none.
    static int markAfter(const QTextDocument& document, int from, const std::function<bool(const QString&)>& wanted,
                         int to = std::numeric_limits<int>::max());
    static bool selectsMark(const QTextDocument& document, const QTextCursor& cursor);
    // Whether a drop-cap picture lies on the laid-out line at the cursor.
    static bool holdsMark(const QTextDocument& document, const QTextCursor& cursor);
    std::optional<QRectF> lineRect(const QTextCursor& cursor) const;
    // The paragraph's layout, with its lines.
    const QTextLayout* laidOut(const QTextBlock& block) const;
    // Whether the outermost paragraph or table that holds the block starts above the height.
    bool outerStartsAbove(const QTextBlock& block, qreal height) const;
    // The top of the line at the position, in document coordinates.
    std::optional<qreal> lineTop(int position) const;
    // The corner of the paragraph that holds the position, in the document.
    QPointF paragraphCorner(int position) const;
    // The first position after the drop cap's spaces at the position.
    int textPosition(int position, const QString& name) const;
    // The letter of a drop cap, made once per processing and bounded before it is laid out,
    // and where its ink lies in it.
    struct Letter
    {
        std::shared_ptr<QTextDocument> document;
        QRectF ink;
    };
    const Letter& letter(const KNDropCap& dropCap);

    QTextDocument* document;
    KNQRessourceProvider* provider = nullptr;
    QList<KNDropCap*> dropCaps;
    // A cursor gone down from the document's start to a line that no change of the
    // processing in progress comes before: lines are counted down from it. -1 when none.
    QTextCursor walker;
    int walkerLine = -1;
    QHash<QString, Letter> letters;
    // Where the walk goes down: the x of the text's first position, negative where the text's
    // first paragraph does not run from left to right. Found again after each change.
    mutable std::optional<qreal> openingX;
    // The last lines the walk reached, and the walk that reached them.
    struct Reached
    {
        QTextCursor cursor;
        int line = -1;
        int walk = -1;
    };
    mutable std::array<Reached, 3> reached;
    mutable int walk = 0;
    // Where the lines of the paragraph the walk is in end.
    struct LineEnds
    {
        QTextBlock block;
        int walk = -1;
        QList<int> starts;
        QList<int> ends;
    };
    mutable LineEnds lineEnds;
    QMetaObject::Connection textChanged;
    QList<Placement> placements;
    QList<Deferred> deferred;
    // The outermost frame of the drop caps deferred.
    const QTextFrame* deferredOuter = nullptr;
    // The walker's stop before the drop caps deferred, and its count: no change they make
    // comes before it, and the walk goes on from there once they are written.
    QTextCursor batchWalker;
    int batchWalkerLine = -1;
};
