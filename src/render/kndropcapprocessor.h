#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextLayout>
#include <QTextFrame>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class KNQRessourceProvider;
class QPainter;
class QFontMetricsF;
class QTextBlock;
class QTextFragment;
class QTextDocument;
class QTextImageFormat;
class QTextLine;
class QTextList;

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

private:
    // The last html() made, with the opening and letter it was made of. Kept, their texts stay
    // where they are: a string changed since holds its text elsewhere.
    mutable QString madeHtml;
    mutable QString madeFont;
    mutable QString madeLetter;
    mutable int madeHeight = -1;
};

// Makes a drop cap of each DROPCAP picture of a document (optionally "DROPCAP:name"): the
// picture and the letter after it give way to a blank picture that floats at the left of the
// letter's lines, as tall as the lines the letter spans and as wide as the letter, so that Qt
// lays those lines beside it in the one layout it makes of the text anyway, in paragraphs,
// list items and table cells alike, paged or not. The letter is drawn large in that room.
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
    // Makes the drop caps of the document and fits each to the lines its letter spans, as the
    // document lays them out at its page width; the document is left laid out.
    void process();
    // As process, but for the paragraphs and tables of the text that may reach above the
    // height only, so that what lies below is not laid out: the marks below stay as they are.
    void processAbove(qreal height);
    // Draws the letters where the document lays their rooms out now, clipped to the rectangle
    // when it is not null.
    void paint(QPainter* painter, const QRect& clip);
    // Draws the bullet or number of each list item that a letter opens, in the item's indent
    // before the letter, where Qt would draw it after the letter's room: part of the text,
    // drawn with it, before the letters.
    void paintItemMarkers(QPainter* painter, const QRect& clip);
    // The style of that name: the provider's definition, else the first drop cap of this
    // processor of that name; null when none. Each mark draws a drop cap of its own in it.
    KNDropCap* dropCap(const QString& name) const;
    // The height of the room of a drop cap that stands on the laid-out line, 0 without one.
    static qreal roomHeightOn(const QTextBlock& block, const QTextLine& line);
    // Whether the picture of that name is the blank that holds a letter's room, which draws
    // nothing.
    static bool isRoomPicture(const QString& name);
    // Whether the paragraph holds the room of a drop cap.
    static bool holdsRoom(const QTextBlock& block);
    // The drop caps made, in the order of their marks.
    QList<const KNDropCap*> dropCaps() const;
    // The visual line at the cursor, in document coordinates.
    QRect cursorLineRect(const QTextCursor& cursor) const;
    // The name after the colon of the first picture source; empty without one.
    static QString dropCapName(const QString& html);
    // How many times the last processing laid the text out again to fit the drop caps to their
    // lines, where the lines were not those their fonts foretold.
    int refits() const { return m_refits; }
    void clear();

private:
    // A drop cap made: its record and the floating picture that holds its room.
    struct Made
    {
        KNDropCap* dropCap;
        // Where the room floats; its anchor is the character before the frame's first position.
        QPointer<QTextFrame> frame;
        // Whether the room stands on a line of no height of its own before the letter's lines,
        // so that Qt knows of it before it lays out the first of them (see roomFor).
        bool ownLine;
        // From the room's left to where the letter starts: the paragraph's indent.
        qreal offset;
        // Whether the room opens a list item, whose bullet or number Qt would draw right before
        // the item's first line, after the room: the processor draws it before the letter, and
        // the style the item's paragraph gives it, if any, is kept to give back.
        bool item;
        QVariant itemStyle;
        // What its picture's format names its owner by.
        int id;
        // The picture's size, in the whole pixels Qt gives it.
        QSize size = QSize();
        // The letter's format in the text, given back where the letter goes back into it.
        QTextCharFormat letterFormat = QTextCharFormat();
        // Whether a round of fitting has read where the room lies.
        bool fitted = false;
    };
    // The room of a drop cap at the position of the paragraph, not yet in the text.
    Made roomFor(const QTextBlock& block, int position, KNDropCap* dropCap) const;
    // Gives the drop cap its letter's size over lines of the height and puts the room it takes
    // in place of the marks and the letter that the cursor selects.
    void indentLines(QTextCursor& cursor, Made room, qreal height);
    // The height of the lines the text from the position spans, up to as many as given, laid
    // out apart at the width, and how many they are; none where that cannot tell.
    std::optional<qreal> foretoldHeight(const QTextBlock& block, int from, int lines, qreal width, int* spanned) const;
    // Whether the layout would find the words after a letter crowded beside a room of the
    // height, which leaves the given width beside it in a column of the whole width (see
    // roomOf): their first letter would not stand beside it, or a word that a line of the
    // column holds would break beside it. The paragraph lies that far right in the text, where
    // that is known. False where the layout may tell otherwise, as with pictures. Tells whether
    // the first letter alone cannot stand beside the room, when asked.
    bool crowdsItsWords(const QTextBlock& block, int from, qreal height, qreal beside, qreal whole, qreal left = -1,
                        bool* alone = nullptr) const;
    // The same without the test of the first letter alone, which the caller makes.
    bool wordsCrowded(const QTextBlock& block, int from, qreal height, qreal beside, qreal whole, qreal left,
                      bool* alone) const;
    // Whether the letter at the position is wider than the width beside a room, told without
    // laying the text out.
    bool firstLetterCrowds(int from, qreal beside) const;
    // The advance of that letter, and whether it is wider than the width beside a room; -1, which
    // is not, where the layout alone tells, as of a space or a letter and its marks.
    qreal firstLetterAdvance(int from) const;
    static bool crowdsAlone(qreal advance, qreal beside);
    // The width Qt gives the lines of a laid-out paragraph away from floating pictures; -1
    // without lines.
    static qreal laidWidth(const QTextBlock& block);
    // The paragraph's text from the position up to the reach, in its formats, to lay out apart;
    // false where it holds pictures, which the document's layout alone sizes.
    bool apartText(const QTextBlock& block, int from, int reach, QString* text,
                   QList<QTextLayout::FormatRange>* formats) const;
    // That text to lay out apart in the paragraph's options.
    std::unique_ptr<QTextLayout> apartLayout(const QTextBlock& block, const QString& text,
                                             const QList<QTextLayout::FormatRange>& formats) const;
    // The paragraph's piece of text that holds the position; none past its end.
    static QTextFragment fragmentAt(const QTextBlock& block, int position);
    // Whether words follow the letter on its line in a column of the whole width.
    bool wordsFollow(const QTextBlock& block, int from, qreal whole) const;
    // The width that Qt gives the paragraph's lines at the least, where it can be foretold
    // before the text is laid out; -1 otherwise.
    qreal availableWidth(const QTextBlock& block) const;
    // The same for a frame's paragraphs, that at the position for a table's cell.
    qreal frameWidth(const QTextFrame* frame, int position) const;
    // Where a drop cap's room lies now and the lines beside it.
    struct Room
    {
        QRectF rect;
        // The baseline of the last line the letter spans, and the bottom of that line.
        qreal baseline;
        qreal bottom;
        // The height of the first line the letter spans, from the room's top.
        qreal firstHeight;
        // Whether the first of those lines stands beside the room.
        bool aside;
        // Whether the text cannot stand beside the room: Qt sends its first line below the room,
        // or a later line of those the letter spans, or runs a line past its column where a word
        // longer than the column meets the room.
        bool crowded;
        // How many lines the letter spans.
        int lines;
        // Whether the lines before the room moved since it was made, so that its line holds words
        // before it, and Qt floats it beside them: its letter would stand beside another line's.
        bool misplaced;
    };

    void apply(std::optional<qreal> above);
    // Makes and fits the drop caps of the marks from the first position up to the last,
    // excluded; false when there are none.
    bool makeBetween(int from, int to, std::optional<qreal> above);
    // How many of the text's first characters may reach above the height.
    int foretellingReach(qreal height) const;
    // The end of the paragraph or table of the top level that holds the position.
    int outerEnd(int position) const;
    // Makes the drop cap whose marks start at the cursor's position and number as given, named
    // by them or else as given; its letter is the character after them.
    void make(QTextCursor& at, int marks, QString name);
    // Makes, on a laid-out document, the drop caps of the runs of marks that start and end
    // where given, in the document's order, which do not open their line of text: each takes
    // the first letter of the line they lie on, where no other drop cap opens it. Only those
    // above the height when given.
    void makeWithinLines(const QList<QPair<int, int>>& marks, std::optional<qreal> above);
    // Where the first paragraph or table of the top level that starts at or below the height
    // starts: nothing from there on lies above it.
    int limitBelow(qreal height) const;
    // Puts the letters of the drop caps of those indexes back into the text in place of their
    // rooms, and forgets the drop caps.
    void unmake(const QList<qsizetype>& indexes);
    // Writes where the room lies into its drop cap's record.
    void place(const Made& room, const Room& laid);
    // Fits each drop cap made to the lines beside it, laying the text out again where one
    // changes; only those above the height when given.
    void fit(std::optional<qreal> above);
    // Where the room of the drop cap lies in the laid-out document; none where its room is not
    // in the document any more. Whether its words are crowded beside it only when judged: a
    // room drawn or placed needs its place alone.
    std::optional<Room> roomOf(const Made& made, bool judged = true) const;
    // Whether Qt breaks, on a line beside the room, a word that would stand whole on a line of
    // the column: the room leaves too little width beside it.
    static bool breaksAWordBeside(const QTextBlock& block, qreal top, int opening, const Room& laid, const Made& room);
    // Finds where the room of each drop cap floats, and sorts them in the text's order; a room
    // that an edit took away is found no more.
    void findRooms();
    // Where the room's picture is, -1 where it is not in the text any more.
    int positionOf(const Made& room) const;
    // The height of a line of text of the format's font, as Qt lays it out.
    qreal lineHeight(const QTextBlock& block, const QTextCharFormat& format) const;
    // The same of a font, and that height in the paragraph's spacing of lines.
    static qreal fontLineHeight(const QFontMetricsF& metrics);
    static qreal proportional(const QTextBlock& block, qreal height);
    // The usual advance and the line height of a font, kept by the format that gives it: the
    // text's formats are read for each letter, often those of one paragraph again.
    struct Measures
    {
        qreal usualAdvance;
        qreal lineHeight;
    };
    const Measures& measures(int formatIndex, const QTextCharFormat& format) const;
    // The room's width for its drop cap's letter at its size, from the room's left.
    int roomWidth(const Made& room);
    // The picture as wide as the room and of no height on the line the room stands on.
    static QTextImageFormat spacerFormat(int width);
    // Paints each room that lies near the clip where the document lays it out now, clipped to
    // the rectangle when it is not null.
    void paintRooms(QPainter* painter, const QRect& clip, const std::function<void(const Made&, const Room&)>& paintRoom);
    QString unusedName() const;
    // The letter of a drop cap, made once per processing and bounded before it is laid out,
    // and where its ink lies in it.
    struct Letter
    {
        std::shared_ptr<QTextDocument> document;
        QRectF ink;
        // The baseline of its first line.
        qreal baseline = 0;
        // How far right the letter is set in its room: as far as its ink reaches left of where
        // it would be set, as a J's tail does at large sizes, so that the room holds it whole.
        qreal lead() const { return qMax<qreal>(0, -ink.left()); }
    };
    const Letter& letter(const KNDropCap& dropCap);
    // The letters laid out in the program's thread, kept from one processing to the next: a
    // report lays its blocs out again at every change and every look at its page, each time
    // with the same letters. None in other threads.
    static QHash<QString, Letter>* keptLetters();

    // A letter that went back into its text before the text was laid out, as a room would crowd
    // its words at the width foretold for its paragraph: where the laid-out width leaves them
    // room beside it, its drop cap is made after all.
    struct PutBack
    {
        // At the letter, which stays in the text.
        QTextCursor letter;
        int length;
        QString name;
        int lines;
        // What the room takes of the paragraph's width beside the letter's lines.
        qreal inset;
        qreal height;
        // The width foretold for the paragraph, at which its words were found crowded, whether
        // by the first letter alone, and the words from the letter's end to the paragraph's.
        qreal foretold;
        bool alone;
        std::optional<QPair<QString, QList<int>>> words;
        // Until the letters before it are made, its place counted from the end of the text, which
        // their edits leave as it is, the letter unset: a cursor would follow each of those
        // edits, as many as there are letters, and there are as many put back.
        int fromEnd = -1;
    };
    // Sets the letters of those put back while the letters before them were made.
    void placePutBack();
    // A short paragraph's text from the position on, with where each piece of it starts and the
    // format it has, and the paragraph's own format: none for a long one.
    static std::optional<QPair<QString, QList<int>>> wordsFrom(const QTextBlock& block, int from);

    // Of the letters put back, those the text laid out without them leaves room for beside their
    // lines, where the text is laid out above the limit; the others stay in the text for good.
    QList<PutBack> roomyPutBack(int limit);
    // How much the room of a letter put back could narrow and widen the width Qt gives its
    // paragraph in a table's cell, at most.
    QPair<qreal, qreal> widthChange(const QTextBlock& block, int position, const PutBack& back) const;
    // Makes the drop caps of the letters put back after all.
    void remake(const QList<PutBack>& roomy);

    QTextDocument* document;
    KNQRessourceProvider* provider = nullptr;
    QList<Made> made;
    // The names of the drop caps made since the last processing began, those gone since too: a
    // name not among them names none of the drop caps made, and is free for a mark of none.
    QSet<QString> madeNames;
    QList<PutBack> putBack;
    // Whether make() makes the room even where it would crowd its words: the layout has told.
    bool makesAnyway = false;
    QHash<QString, Letter> letters;
    // Where the rooms lay when the letters were last painted, and the text's revision and page
    // size then.
    std::optional<QPair<QPair<int, QSizeF>, QList<std::optional<Room>>>> paintedRooms;
    mutable QHash<int, Measures> measuresByFormat;
    int m_refits = 0;
    int nextId = 0;
};
