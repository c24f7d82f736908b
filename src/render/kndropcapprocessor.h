#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <optional>

class KNQRessourceProvider;
class QPainter;
class QTextBlock;
class QTextDocument;

// One drop cap: its style (spacing, lines, font) and, once a document is processed, its
// letter and place.
class KNDropCap
{
public:
    // The letter in upper case at the pixel size of its lines' total height.
    QString html() const;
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
    // The provider's definition of that name, else the first drop cap of this processor of
    // that name; null when none.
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
    };

    // Applies the drop caps, all of them or those of the paragraphs and tables that start
    // above the height.
    void apply(std::optional<qreal> above);
    // Moves to the start of the visual line, counted from the document's start; false when
    // the document has fewer lines.
    bool moveToLine(QTextCursor& cursor, int line) const;
    // Takes the walker down to the line, from the document's start when it is past it.
    void advanceWalker(int line);
    QString unusedName() const;
    // The position of the first drop-cap picture at or after the position, -1 without one.
    int nextMarkPosition(int from) const;
    // Whether the one character selected is a drop-cap picture.
    bool selectsMark(const QTextCursor& cursor) const;
    std::optional<QRectF> lineRect(const QTextCursor& cursor) const;
    // The top of the outermost paragraph or table that holds the block.
    qreal outerTop(const QTextBlock& block) const;
    // The top of the line at the position, in document coordinates.
    std::optional<qreal> lineTop(int position) const;
    // The first position after the drop cap's spaces at the position.
    int textPosition(int position, const QString& name) const;
    // The letter of a drop cap, made once per processing and bounded before it is laid out.
    QTextDocument& letterDocument(const KNDropCap& dropCap);

    QTextDocument* document;
    KNQRessourceProvider* provider = nullptr;
    QList<KNDropCap*> dropCaps;
    // A cursor gone down from the document's start to a line that no change of the
    // processing in progress comes before: lines are counted down from it. -1 when none.
    QTextCursor walker;
    int walkerLine = -1;
    QHash<QString, std::shared_ptr<QTextDocument>> letters;
    QList<Placement> placements;
};
