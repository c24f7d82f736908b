#include "heavytexts.h"
#include "kndocumenttext.h"
#include "kndropcapprocessor.h"
#include "knfontandcolor.h"
#include "knheaderrows.h"
#include "knqtextdocument.h"
#include "kntablecut.h"
#include "kntabledepthguard.h"
#include "knutils.h"
#include "laidouttext.h"
#include "paintedblock.h"
#include "sanitizerslowdown.h"
#include "sheetshapes.h"
#include "textfixture.h"
#include "velmoratest.h"

#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

const QColor kRed(220, 30, 30);
const QColor kBlue(30, 30, 220);

// The columns of a block of the given settings after its layout.
QSize laidOut(const QString& html, int width, int columns, int fixedHeight)
{
    KNDocumentText text;
    text.setHtml(html);
    text.setColumns(columns);
    text.setWidth(width);
    text.setFixedHeight(fixedHeight);
    text.layout();
    return text.columnSize();
}

// A block drawing the provider's pictures, laid out at a fixed height.
void setUp(KNDocumentText& text, PictureProvider* provider, const QString& html, int width, int height)
{
    text.setRessourceProvider(provider);
    text.setHtml(html);
    text.setWidth(width);
    text.setFixedHeight(height);
}

// The requests for pictures that one unpaged layout of the text at the width makes.
int requestsInOneLayout(KNQTextDocument& document, PictureProvider& provider, const QString& html, qreal width)
{
    document.setHtml(html);
    document.setPageSize(QSizeF(width, -1));
    provider.requests = 0;
    document.documentLayout()->documentSize();
    return provider.requests;
}

// A column of the width, 300 unless given, and of the height, painted; counts the requests for
// pictures that painting makes.
QImage paintedColumn(PictureProvider& provider, const QString& html, int height, int* requests, int width = 300)
{
    KNDocumentText text;
    setUp(text, &provider, html, width, height);
    text.layout();
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    provider.requests = 0;
    text.paint(&painter, Qt::white, false);
    *requests = provider.requests;
    return image;
}

QByteArray pixelDigest(const QImage& image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4));
    return hash.result().toHex().left(16);
}

// The best of a few runs of a job, in milliseconds.
double bestMs(const std::function<void()>& job)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        job();
        best = qMin(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// The first line of the paged document that runs over the foot of its page, empty when none.
QString lineCutByAColumn(const QTextDocument& document)
{
    const qreal height = document.pageSize().height();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const qreal top = document.documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            const qreal lineTop = top + line.y();
            if (line.textLength() > 0 && lineTop + line.height() > (int(lineTop / height) + 1) * height)
                return QStringLiteral("line %1 of block %2 runs from %3 to %4")
                    .arg(i)
                    .arg(block.blockNumber())
                    .arg(lineTop)
                    .arg(lineTop + line.height());
        }
    }
    return QString();
}

// What the columns of the whole text paged show: read through the table bound, its drop caps
// made, header rows that fill a column's room laid out as plain rows, paged at the column height
// without any cut.
QImage pagedWhole(const QString& html, int width, int columns, int height, KNQRessourceProvider* provider = nullptr)
{
    const int columnWidth = (width - (columns - 1) * 25) / columns;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    KNQTextDocument document(provider);
    document.setHtml(html);
    KNTableDepthGuard::limit(&document, QString());
    document.setPageSize(QSizeF(columnWidth, -1));
    KNDropCapProcessor dropCaps(&document);
    dropCaps.setRessourceProvider(provider);
    dropCaps.process();
    document.documentLayout()->documentSize();
    bool lines = false;
    bool fits = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            lines = true;
            const qreal lineHeight = block.layout()->lineAt(i).height();
            fits = fits || (lineHeight > 0 && qFloor(lineHeight) <= height);
        }
    }
    // Columns lower than every line show their background; a drop cap's room stands on a line
    // of no height.
    if (lines && !fits)
        return image;
    KNHeaderRows::give(document, KNHeaderRows(document).rowsFor(height));
    document.setPageSize(QSizeF(columnWidth, height));
    QPainter painter(&image);
    for (int i = 0; i < qMin(columns, document.pageCount()); ++i) {
        const QRect page(0, i * height, columnWidth, height);
        painter.save();
        painter.translate(QPoint(i * (columnWidth + 25), 0) - page.topLeft());
        document.drawContents(&painter, page);
        dropCaps.paintItemMarkers(&painter, page);
        dropCaps.paint(&painter, page);
        painter.restore();
    }
    return image;
}

// What the cut gets wrong in a column of the text: a picture other than the whole text paged, or
// more requests for pictures than in a column of its match, a text alike that the cut takes
// apart as it should. Empty when nothing.
QString cutUnlikeItsMatch(PictureProvider& provider, const QString& html, const QString& match, int height,
                          int width = 300)
{
    int requests = 0;
    int matched = 0;
    const QImage painted = paintedColumn(provider, html, height, &requests, width);
    paintedColumn(provider, match, height, &matched, width);
    if (painted != pagedWhole(html, width, 1, height, &provider))
        return QStringLiteral("not the whole text paged at %1").arg(height);
    if (requests > matched)
        return QStringLiteral("%1 requests, %2 for its match, at %3").arg(requests).arg(matched).arg(height);
    return QString();
}

// A rich text from the fixtures, by its name.
QString fixture(const char* name)
{
    return QString::fromUtf8(VelmoraTestEnvironment::readFile(
        VelmoraTestEnvironment::fixturePath(QStringLiteral("richtext/%1.html").arg(QLatin1String(name)))));
}

// A paragraph's worth of words that wraps in every column tried.
const QString kStory = QStringLiteral("once upon a time there was a king who had three daughters and a garden of golden "
                                      "apples that a bird came to steal every night");

// A package that defines one drop cap, found by its name as the text's pictures name it.
class DropCapProvider final : public KNQRessourceProvider
{
public:
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
    QVariant loadObject(int type, const QUrl& name) override
    {
        if (type != 1 || name.toString() != dropCap.name)
            return QVariant();
        return QVariant::fromValue(static_cast<void*>(&dropCap));
    }

    KNDropCap dropCap;
};

// A package whose texts all name one drop-cap style, as the editors of a sheet that share one
// definition: every name is answered with that definition, or with a copy of its own.
class SharedDropCapProvider final : public KNQRessourceProvider
{
public:
    explicit SharedDropCapProvider(bool copies)
        : copies(copies)
    {
        style.name = QStringLiteral("shared");
        style.lines = 3;
        style.spacing = 6;
    }
    ~SharedDropCapProvider() { qDeleteAll(own); }

    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
    QVariant loadObject(int type, const QUrl& name) override
    {
        if (type != 1)
            return QVariant();
        KNDropCap* answer = &style;
        if (copies) {
            KNDropCap*& copy = own[name.toString()];
            if (!copy)
                copy = new KNDropCap(style);
            answer = copy;
        }
        return QVariant::fromValue(static_cast<void*>(answer));
    }

    KNDropCap style;

private:
    const bool copies;
    QHash<QString, KNDropCap*> own;
};

// Twelve one-line rows, each the text of its own editor.
QString sheetOfRows(const QString& mark)
{
    QString rows;
    for (int row = 1; row <= 12; ++row)
        rows += QStringLiteral("<tr><td><img src=\"%1\">Row %2 of the sheet</td><td>east</td></tr>")
                    .arg(mark.contains(QLatin1String("%1")) ? mark.arg(row) : mark)
                    .arg(row);
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">%1</table>").arg(rows);
}

// The letters of the processed document alone, drawn on a transparent picture of its size.
QImage lettersOnly(QTextDocument& document, KNDropCapProcessor& dropCaps)
{
    QImage image(document.size().toSize() + QSize(40, 40), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    dropCaps.paint(&painter, QRect());
    return image;
}

// A format's every property, the objects it refers to told by what they are rather than by
// their index, which follows the order the reading made them in.
QString formatDump(const QTextDocument& document, const QTextFormat& format)
{
    const QMap<int, QVariant> properties = format.properties();
    QStringList parts;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        QString value;
        if (it.key() == QTextFormat::ObjectIndex) {
            const QTextObject* object = document.object(it.value().toInt());
            value = object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("none");
            if (const auto* frame = qobject_cast<const QTextFrame*>(object))
                value += QStringLiteral("@%1-%2 ").arg(frame->firstPosition()).arg(frame->lastPosition())
                         + formatDump(document, frame->frameFormat());
            else if (object)
                value += QLatin1Char(' ') + formatDump(document, object->format());
        } else {
            QDebug(&value).nospace() << it.value();
        }
        parts << QStringLiteral("%1=%2").arg(it.key()).arg(value);
    }
    return QStringLiteral("%1{%2}").arg(format.type()).arg(parts.join(QStringLiteral("; ")));
}

void dumpFrame(const QTextDocument& document, const QTextFrame* frame, QStringList& dump)
{
    dump << QStringLiteral("frame %1 %2-%3 %4")
                .arg(QString::fromLatin1(frame->metaObject()->className()))
                .arg(frame->firstPosition())
                .arg(frame->lastPosition())
                .arg(formatDump(document, frame->frameFormat()));
    for (const QTextFrame* child : frame->childFrames())
        dumpFrame(document, child, dump);
}

// Everything a document holds: its frames and tables, each block's text and formats, each
// fragment's text and char format.
QStringList documentDump(const QTextDocument& document)
{
    QStringList dump;
    dumpFrame(document, document.rootFrame(), dump);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        dump << QStringLiteral("block %1 %2 %3 %4")
                    .arg(block.position())
                    .arg(block.text(), formatDump(document, block.blockFormat()),
                         formatDump(document, block.charFormat()));
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            dump << QStringLiteral("  fragment %1 %2 %3")
                        .arg(it.fragment().position())
                        .arg(it.fragment().text(), formatDump(document, it.fragment().charFormat()));
    }
    dump << QStringLiteral("characters %1 modified %2 undo %3")
                .arg(document.characterCount())
                .arg(document.isModified())
                .arg(document.isUndoAvailable());
    return dump;
}

// The document laid out at the width, its drop caps made, painted.
QImage paintedWithDropCaps(QTextDocument& document, PictureProvider& provider, int width)
{
    document.setPageSize(QSizeF(width, -1));
    KNDropCapProcessor dropCaps(&document);
    dropCaps.setRessourceProvider(&provider);
    dropCaps.process();
    QImage image(QSize(width, qCeil(document.size().height())) + QSize(40, 40), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    dropCaps.paintItemMarkers(&painter, QRect());
    dropCaps.paint(&painter, QRect());
    return image;
}

// A line of the laid-out document that shows, in document coordinates: where its box starts,
// which a centred line's text does not, and where its text lies.
struct ShownLine
{
    QRectF box;
    QRectF text;
    qreal height;
};

QList<ShownLine> shownLines(const QTextDocument& document)
{
    QList<ShownLine> shown;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QPointF corner = document.documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; block.layout() && i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            if (line.height() > 0 && line.naturalTextWidth() > 0)
                shown.append({line.rect().translated(corner), line.naturalTextRect().translated(corner), line.height()});
        }
    }
    return shown;
}

// What is wrong with the drop caps of the processed document as it is laid out now: a mark
// without its letter, a letter drawn outside its room or over a word or another letter, a line
// that enters a letter's room, a letter not as tall as the lines beside it or beside other lines
// than the ones expected (the number of lines of each letter in order, when given). Empty when
// nothing.
QString dropCapFaults(QTextDocument& document, KNDropCapProcessor& dropCaps, int marks, const QList<int>& spans = {})
{
    QStringList faults;
    const QList<const KNDropCap*> made = dropCaps.dropCaps();
    if (made.size() != marks)
        faults << QStringLiteral("%1 letters for %2 marks").arg(made.size()).arg(marks);
    const QSize size = document.size().toSize() + QSize(40, 40);
    QImage letters(size, QImage::Format_ARGB32);
    letters.fill(Qt::transparent);
    {
        QPainter painter(&letters);
        dropCaps.paint(&painter, QRect());
    }
    QImage words(size, QImage::Format_ARGB32);
    words.fill(Qt::transparent);
    {
        QPainter painter(&words);
        document.drawContents(&painter);
        dropCaps.paintItemMarkers(&painter, QRect());
    }
    QList<QRect> boxes;
    for (const KNDropCap* dropCap : made)
        boxes << dropCap->paintRect();
    for (int y = 0; y < size.height() && faults.size() < 8; ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (qAlpha(letters.pixel(x, y)) < 128)
                continue;
            if (qAlpha(words.pixel(x, y)) >= 128) {
                faults << QStringLiteral("a letter over a word at %1,%2").arg(x).arg(y);
                break;
            }
            if (std::none_of(boxes.cbegin(), boxes.cend(),
                             [&](const QRect& box) { return box.adjusted(-1, -1, 1, 1).contains(x, y); })) {
                faults << QStringLiteral("a letter drawn out of its room at %1,%2").arg(x).arg(y);
                break;
            }
        }
    }
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        for (qsizetype j = i + 1; j < boxes.size(); ++j) {
            if (boxes.at(i).adjusted(1, 1, -1, -1).intersects(boxes.at(j).adjusted(1, 1, -1, -1)))
                faults << QStringLiteral("letters %1 and %2 overlap").arg(i).arg(j);
        }
    }
    const QList<ShownLine> lines = shownLines(document);
    // No line runs past the text's right edge, beside a letter or not.
    const qreal right = document.pageSize().width() - document.documentMargin();
    for (const ShownLine& line : lines) {
        if (line.text.right() > right + 1)
            faults << QStringLiteral("a line at %1,%2 runs to %3, past %4").arg(line.text.left()).arg(line.text.top()).arg(line.text.right()).arg(right);
    }
    for (qsizetype i = 0; i < made.size(); ++i) {
        const KNDropCap* dropCap = made.at(i);
        const QRect box = dropCap->paintRect();
        if (dropCap->letter.isEmpty() || box.isEmpty())
            faults << QStringLiteral("letter %1 \"%2\" has no room").arg(i).arg(dropCap->letter);
        int beside = 0;
        // From the top of the first of those lines to the foot of the last, which lines spaced
        // further apart than their height leave between them.
        qreal top = 0;
        qreal bottom = 0;
        for (const ShownLine& line : lines) {
            if (line.box.top() >= box.top() + box.height() || line.box.bottom() <= box.top())
                continue;
            if (line.text.intersects(QRectF(box)))
                faults << QStringLiteral("a line at %1,%2 enters the room of letter %3").arg(line.text.left()).arg(line.text.top()).arg(i);
            // The lines that start right of the letter, at its spacing, and a list item's number.
            if (line.box.left() >= box.right() && line.box.left() <= box.right() + dropCap->spacing + qMax(40, box.width())
                && line.box.top() >= box.top() - 0.5) {
                top = beside == 0 ? line.box.top() : qMin(top, line.box.top());
                bottom = beside == 0 ? line.box.top() + line.height : qMax(bottom, line.box.top() + line.height);
                ++beside;
            }
        }
        const qreal height = bottom - top;
        if (beside == 0)
            faults << QStringLiteral("letter %1 \"%2\" beside no line").arg(i).arg(dropCap->letter);
        else if (qAbs(height - dropCap->size.height()) > 1)
            faults << QStringLiteral("letter %1 %2 pixels tall beside lines of %3").arg(i).arg(dropCap->size.height()).arg(height);
        if (i < spans.size() && beside != spans.at(i))
            faults << QStringLiteral("letter %1 beside %2 lines, not %3").arg(i).arg(beside).arg(spans.at(i));
    }
    return faults.join(QStringLiteral("; "));
}

// The text without its drop-cap marks.
QString withoutMarks(const QString& html)
{
    static const QRegularExpression mark(QStringLiteral("<img src=\"DROPCAP[^\"]*\">"));
    return QString(html).remove(mark);
}

// Each paragraph's text and where its lines break and stand, in document coordinates.
QStringList lineBreaks(const QTextDocument& document)
{
    QStringList breaks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QPointF corner = document.documentLayout()->blockBoundingRect(block).topLeft();
        breaks << block.text();
        for (int i = 0; block.layout() && i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            breaks << QStringLiteral("  %1+%2 at %3,%4 width %5")
                          .arg(line.textStart())
                          .arg(line.textLength())
                          .arg(corner.x() + line.x())
                          .arg(corner.y() + line.y())
                          .arg(line.width());
        }
    }
    return breaks;
}

// A text read as a block reads it and its drop caps made unpaged at the width, in a package
// that gives the drop cap "tale" a style of four lines.
struct TaleText
{
    TaleText(const QString& html, int width)
        : document(&provider)
        , dropCaps(&document)
    {
        provider.dropCap.name = QStringLiteral("tale");
        provider.dropCap.lines = 4;
        KNDropCapProcessor::readHtml(document, html);
        document.setPageSize(QSizeF(width, -1));
        dropCaps.setRessourceProvider(&provider);
        dropCaps.process();
    }

    DropCapProvider provider;
    KNQTextDocument document;
    KNDropCapProcessor dropCaps;
};

// A story of three lines opening with the drop cap named "title".
const QString kDropCapStory = QStringLiteral("<img src=\"DROPCAP:title\">Once upon a time<br>there was<br>a king");

QString lines(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("line %1").arg(i);
    return words.join(QStringLiteral("<br>"));
}

} // namespace

class TestDocumentText : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env.emplace().useMainLog();
        useBundledFont(16);
    }

    void cleanup() { env.reset(); }

    void columnSizes_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("fixedHeight");
        QTest::addColumn<QSize>("size");
        QTest::newRow("two columns, fixed height") << 2 << 300 << QSize(237, 300);
        QTest::newRow("three columns, fixed height") << 3 << 300 << QSize(150, 300);
        QTest::newRow("no columns are one") << 0 << 300 << QSize(500, 300);
        QTest::newRow("negative columns are one") << -4 << 300 << QSize(500, 300);
        QTest::newRow("fixed height of 0 lays out nothing") << 2 << 0 << QSize(237, 0);
        QTest::newRow("columns of no width lay out nothing") << 40 << -1 << QSize(0, 0);
    }

    void columnSizes()
    {
        QFETCH(int, columns);
        QFETCH(int, fixedHeight);
        QFETCH(QSize, size);
        QCOMPARE(laidOut(lines(30), 500, columns, fixedHeight), size);
    }

    // The searched height is the first step of 10 at which the text takes no more pages than
    // there are columns, each line whole: one step less takes more, or cuts a line.
    void heightSearch_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("one column") << 1 << 12;
        QTest::newRow("two columns") << 2 << 30;
        QTest::newRow("more columns than lines") << 6 << 2;
    }

    void heightSearch()
    {
        QFETCH(int, columns);
        QFETCH(int, lineCount);
        const QSize size = laidOut(lines(lineCount), 600, columns, -1);
        QVERIFY(size.height() >= 10 && size.height() % 10 == 0);
        KNQTextDocument document;
        document.setHtml(lines(lineCount));
        document.setPageSize(QSizeF(size));
        QVERIFY(document.pageCount() <= columns);
        if (size.height() > 10) {
            document.setPageSize(QSizeF(size.width(), size.height() - 10));
            QVERIFY(document.pageCount() > columns || !lineCutByAColumn(document).isEmpty());
        }
    }

    // A text that never fits stops at the picture cap, with a logged error, told once for the
    // text in its columns however often it is laid out again; in other columns, once more.
    void heightSearchStopsAtTheCap()
    {
        const QString html = QStringLiteral("<img src=\":/none\" height=\"20000\">");
        const QSize size = laidOut(html, 100, 1, -1);
        QVERIFY(size.height() <= 16384);
        QVERIFY2(env->mainLogText().contains(QStringLiteral("does not fit")), qPrintable(env->mainLogText()));
        QCOMPARE(laidOut(html, 100, 1, -1), size);
        QCOMPARE(env->mainLogText().count(QStringLiteral("does not fit")), 1);
        laidOut(html, 120, 1, -1);
        QCOMPARE(env->mainLogText().count(QStringLiteral("does not fit")), 2);
    }

    // The height found (or fixed) and the pixels painted for texts of every shape: wrapped, in
    // columns, centred, in a table, with one or two drop caps, long in a narrow column.
    void heightAndPixels_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("digest");
        QTest::addColumn<int>("fixedHeight");
        const QString dropCap = QStringLiteral("<p><img src=\"DROPCAP:title\">%1</p>").arg(kStory);
        QTest::newRow("lines, one column") << lines(12) << 300 << 1 << 240 << QByteArray("029eacfb7e539117") << -1;
        QTest::newRow("lines, two columns") << lines(30) << 600 << 2 << 300 << QByteArray("2ebebc82fcb698c5") << -1;
        QTest::newRow("wrapped, three columns") << kStory + kStory << 400 << 3 << 180 << QByteArray("19ad15316874d3a8") << -1;
        QTest::newRow("drop cap") << dropCap << 200 << 1 << 160 << QByteArray("d4ab847e8f83a7d8") << -1;
        QTest::newRow("drop cap, two columns") << dropCap + dropCap << 300 << 2 << 220 << QByteArray("4825b9a937f8786b") << -1;
        QTest::newRow("drop cap, centred")
            << QStringLiteral("<p align=\"center\"><img src=\"DROPCAP\">%1</p>").arg(kStory) << 180 << 1 << 180 << QByteArray("3d1ed97af38ae2e0") << -1;
        QTest::newRow("drop caps after a table")
            << QStringLiteral("<table border=\"1\"><tr><td>one two three</td><td>four five six seven</td></tr></table>")
                   + dropCap + QStringLiteral("<p>between</p>") + dropCap
            << 160 << 1 << 530 << QByteArray("f0676713f01b1e63") << -1;
        QTest::newRow("right aligned")
            << QStringLiteral("<p align=\"right\"><img src=\"DROPCAP\">%1</p><p align=right>%1</p>").arg(kStory) << 150 << 1
            << 400 << QByteArray("d923be0ceec2a541") << -1;
        QTest::newRow("drop caps in a list") << "<ul><li>" + kStory + "</li><li><img src=\"DROPCAP\">" + kStory + "</li></ul>"
                                             << 220 << 1 << 340 << QByteArray("01af9ff53a0b9e7f") << -1;
        QTest::newRow("drop caps in table cells, two columns")
            << "<table><tr><td><img src=\"DROPCAP\">" + kStory + "</td><td>" + kStory
                   + "</td></tr><tr><td>x</td><td><img src=\"DROPCAP:b\">" + kStory + "</td></tr></table>" + dropCap
            << 300 << 2 << 570 << QByteArray("08242ce77b6f0deb") << -1;
        // A letter in columns too narrow for it and its words goes back into its text.
        QTest::newRow("large letters, three columns") << "<p style='font-size:40px'>" + kStory + "</p>" + dropCap << 250 << 3
                                                      << 1070 << QByteArray("17f2388659d4aa60") << -1;
        QTest::newRow("five columns") << lines(50) + dropCap << 900 << 5 << 250 << QByteArray("07e6782c77186922") << -1;
        // A picture taller than the column gets a column that holds it whole, rather than the
        // first height at which it overflows its page and the rest still fits.
        QTest::newRow("picture taller than a column") << "<img src=\":/none\" height=\"500\">" + kStory << 100 << 2 << 510
                                                      << QByteArray("f630ea0722e32bee") << -1;
        QTest::newRow("long text, narrow column") << QStringLiteral("a ").repeated(300) << 40 << 1 << 2860 << QByteArray("b7ca5c2951c59d90") << -1;
        // Drop caps on later columns of a fixed height, a letter running over the foot of one
        // column onto the next: placed as when each was made on its page, each with its letter.
        QTest::newRow("one name twice, over a column's foot")
            << dropCap + QStringLiteral("<p>between</p>") + dropCap << 900 << 6 << 110 << QByteArray("f240ea1b3d691308") << 110;
        QTest::newRow("short paragraphs")
            << QStringLiteral("<p><img src=\"DROPCAP:1\">Tale 1 of the mill by the river</p>")
                   + QStringLiteral("<p><img src=\"DROPCAP\">Another tale of the road and the hills</p>"
                                    "<p>A plain paragraph between them</p>")
                         .repeated(4)
            << 600 << 4 << 90 << QByteArray("087ff5b20ff51e05") << 90;
    }

    void heightAndPixels()
    {
        QFETCH(QString, html);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, height);
        QFETCH(QByteArray, digest);
        QFETCH(int, fixedHeight);
        const QImage image = paintedBlock(html, width, columns, fixedHeight);
        QCOMPARE(image.height(), height);
        QCOMPARE(pixelDigest(image), digest);
    }

    // Texts that took many seconds: many drop caps, tables, tables paged into columns lower
    // than a line, and the same with one line lower than the columns. Laid out and painted in
    // their fixed columns, each costs at most ten times one unpaged layout of the same text.
    void heavyTextsStayQuick_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("drop caps among many paragraphs") << 0;
        QTest::newRow("drop caps among tables") << 1;
        QTest::newRow("tables in columns lower than a line") << 2;
        QTest::newRow("tables and one low line in two columns") << 3;
    }

    void heavyTextsStayQuick()
    {
        QFETCH(int, shape);
        HeavyTextBlock heavy = shape == 0 ? dropCapReport() : shape == 1 ? tableReport() : nestedTables();
        if (shape == 3) {
            heavy.html += QStringLiteral("<p style='font-size:1px'>.</p>");
            heavy.columns = 2;
        }
        QImage image(heavy.width, heavy.fixedHeight, QImage::Format_ARGB32);
        const double shownMs = bestMs([&] {
            KNDocumentText text;
            text.setHtml(heavy.html);
            text.setColumns(heavy.columns);
            text.setWidth(heavy.width);
            text.setFixedHeight(heavy.fixedHeight);
            text.layout();
            image.fill(Qt::white);
            QPainter painter(&image);
            text.paint(&painter, Qt::white, true);
        });
        const int columnWidth = (heavy.width - (heavy.columns - 1) * 25) / heavy.columns;
        const double onceMs = bestMs([&] {
            KNQTextDocument document;
            document.setHtml(heavy.html);
            document.setPageSize(QSizeF(columnWidth, -1));
            document.documentLayout()->documentSize();
        });
        QVERIFY2(shownMs < 10 * qMax(onceMs, 1.0),
                 qPrintable(QStringLiteral("%1 ms, one unpaged layout %2 ms").arg(shownMs).arg(onceMs)));
    }

    // Texts whose tables cost too much, deep tables past the bound, and long tables in fixed
    // columns cost about what the same job costs on their words without tables, or no more
    // than the tables the bound keeps.
    void tablesCostAboutAsMuchAsTheirWords_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("fixedHeight");
        QTest::newRow("a table holding tables 20 deep, fixed columns") << wordsInNestedTables(20, 15000) << 4 << 600 << 70;
        QTest::newRow("tables 11 deep, searched height") << wordsInNestedTables(11, 16000) << 2 << 299 << -1;
        QTest::newRow("words 6 levels down, searched height") << wordsInNestedTables(6, 12000) << 1 << 500 << -1;
        QTest::newRow("misspelt table closings, searched height") << misspeltTableClosings() << 1 << 500 << -1;
        QTest::newRow("a long table three levels down, fixed columns") << rowsInNestedTables(3, 15000) << 4 << 600 << 70;
        QTest::newRow("spans, middle cells and drop caps in low columns") << spannedReport(12000) << 2 << 500 << 30;
    }

    void tablesCostAboutAsMuchAsTheirWords()
    {
        QFETCH(QString, html);
        QFETCH(int, columns);
        QFETCH(int, width);
        QFETCH(int, fixedHeight);
        KNQTextDocument read;
        read.setHtml(html);
        const QString words = read.toPlainText().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        const auto job = [&](const QString& text) {
            return bestMs([&] {
                const QImage image = paintedBlock(text, width, columns, fixedHeight);
                QVERIFY(!image.isNull());
            });
        };
        const double tablesMs = job(html);
        const double wordsMs = job(words);
        // The tables kept within the bound cost what they cost however short the rest of the
        // text: a second on a quiet machine at most, twice that on a loaded one.
        QVERIFY2(tablesMs < qMax(10 * qMax(wordsMs, 1.0), 2000.0 * kSanitizerSlowdown),
                 qPrintable(QStringLiteral("%1 ms, the same job on the words %2 ms").arg(tablesMs).arg(wordsMs)));
    }

    // The cut below fixed columns holds, and the text is paged without what lies below them,
    // where a cell below the columns spans rows, and where a cell in the first row below them
    // sits in its middle beside a taller cell: a picture in the last row is asked for by the
    // layouts before the cut only.
    void cutHoldsBesideSpansAndMiddleCells_data()
    {
        QTest::addColumn<QString>("rows");
        const QString story = kStory.left(90);
        const QString first = QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(story, story.left(20));
        QTest::newRow("a cell spanning rows below the columns")
            << first + QStringLiteral("<tr><td>north</td><td>south</td></tr><tr><td rowspan=\"2\">%1</td><td>road</td></tr>"
                                      "<tr><td>east</td></tr>")
                           .arg(story.left(30));
        QTest::newRow("a cell in its middle beside a taller one")
            << first + QStringLiteral("<tr><td valign=\"middle\">%1</td><td>%2</td></tr>").arg(story.left(30), story);
        QTest::newRow("a paragraph of one line, with its margin, alone in a cell below the columns")
            << first + QStringLiteral("<tr><td><p>north</p></td><td>road</td></tr>");
    }

    // What lies below the columns is taken away before it is laid out: a table after a long
    // text, whatever it holds, costs the columns nothing.
    void tableFarBelowTheColumnsIsNotLaidOut()
    {
        QString paragraphs;
        for (int i = 0; i < 400; ++i)
            paragraphs += QStringLiteral("<p>line %1</p>").arg(i);
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        const QString plain = QStringLiteral("<table border=\"1\"><tr><td><img src=\"counted\"></td></tr></table>");
        const QString dropCap = QStringLiteral("<p><img src=\"DROPCAP\">Once upon a time</p>");
        const QString above = QStringLiteral("<table border=\"1\"><tr><td>north</td><td>south</td></tr></table>");
        // Header rows too, which Qt repeats on each page; a drop cap after the table, which the
        // walk for drop caps would go down to through it; a table above the columns, whose own
        // top Qt gives once the whole text is laid out.
        const QList<QPair<QString, QString>> texts{
            {QString(), plain},
            {QString(), QStringLiteral("<table border=\"1\"><thead><tr><td><img src=\"counted\"></td></tr></thead>"
                                       "<tr><td>north</td></tr><tr><td>south</td></tr></table>")},
            {QString(), plain + dropCap},
            {above, plain},
        };
        for (const auto& text : texts) {
            for (int height : {30, 60, 200}) {
                const QString shown = text.first + paragraphs;
                int requests = 0;
                const QImage painted = paintedColumn(provider, shown + text.second, height, &requests);
                QVERIFY2(requests == 0, qPrintable(QStringLiteral("%1 requests at %2").arg(requests).arg(height)));
                int alone = 0;
                QCOMPARE(pixelDigest(painted), pixelDigest(paintedColumn(provider, shown, height, &alone)));
            }
        }
    }

    // A long paragraph below fixed columns is cut before its drop caps are made, and laid out
    // with their rooms only, where the same text without its marks is laid out once: a picture
    // in its first line is asked for once more at most, as the rooms are sized to their lines.
    // The columns show what the text uncut shows.
    void cutParagraphIsLaidOutOnceWithItsRooms()
    {
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(12, 12), kRed);
        QString marked = QStringLiteral("<img src=\"counted\"> the riders set out");
        QString plain = marked;
        for (int i = 0; i < 600; ++i) {
            const QString words = QStringLiteral("Line %1 of the long road to the hills").arg(i);
            marked += QStringLiteral("<br>") + (i % 5 == 0 ? QStringLiteral("<img src=\"DROPCAP\">") : QString()) + words;
            plain += QStringLiteral("<br>") + words;
        }
        for (int height : {40, 120, 300}) {
            int requests = 0;
            int plainRequests = 0;
            const QImage painted = paintedColumn(provider, marked, height, &requests);
            paintedColumn(provider, plain, height, &plainRequests);
            QVERIFY2(requests <= plainRequests + 1,
                     qPrintable(QStringLiteral("%1 requests, %2 without the marks, at %3").arg(requests).arg(plainRequests).arg(height)));
            QVERIFY2(painted == pagedWhole(marked, 300, 1, height, &provider), qPrintable(QString::number(height)));
            // In letters far smaller than the text's own, the place foretold falls short: the
            // text is read anew and cut further down.
            const QString small = QStringLiteral("<p style=\"font-size:3px\">%1</p>").arg(marked);
            QVERIFY2(paintedColumn(provider, small, height, &requests) == pagedWhole(small, 300, 1, height, &provider),
                     qPrintable(QString::number(height)));
        }
    }

    void cutHoldsBesideSpansAndMiddleCells()
    {
        QFETCH(QString, rows);
        const QString html = QStringLiteral("<table border=\"3\" cellpadding=\"4\" cellspacing=\"2\">%1"
                                            "<tr><td>end</td><td><img src=\"counted\"></td></tr></table>")
                                 .arg(rows);
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        for (int height : {20, 30, 45, 60}) {
            int requests = 0;
            paintedColumn(provider, html, height, &requests);
            QVERIFY2(requests <= 3, qPrintable(QStringLiteral("%1 requests at %2").arg(requests).arg(height)));
        }
    }

    // A report text whose cells at the bottom of their rows start in the first row below the
    // columns and span rows that the cut empties: they rise with those rows, and only their
    // heights must stay. The cut holds as where they sit at the top of their rows.
    void cutHoldsOverRowsItEmpties()
    {
        const QString html = fixture("bottom_cells_over_rows_the_cut_empties");
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        const QString atTop = QString(html).remove(QStringLiteral(" valign=\"bottom\""));
        for (int height : {20, 30, 40, 60, 80}) {
            const QString unlike = cutUnlikeItsMatch(provider, html, atTop, height, 600);
            QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
        }
    }

    // A cell at the bottom or in the middle of a long row lies far below the columns however the
    // row is paged: the row is cut below them as it is beside a cell at its top, and shows what
    // the whole text paged shows. So does a cell that spans its row and the long one after it,
    // the first below the columns, whose cells keep their heights once cut.
    void cellsFarBelowTheColumnsLetTheirRowBeCut_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("a long row") << QStringLiteral("<table border=\"3\" cellpadding=\"4\" cellspacing=\"2\"><tr>"
                                                      "<td%1>%2</td><td>%3</td></tr><tr><td>end</td><td>south</td></tr></table>");
        QTest::newRow("a span over a long row below the columns, under a header")
            << QStringLiteral("<table border=\"3\" cellpadding=\"4\" cellspacing=\"2\"><thead><tr><th>north</th>"
                              "<th>south</th></tr></thead><tr><td rowspan=\"2\"%1>%2</td><td>road</td></tr><tr><td>%3</td></tr>"
                              "<tr><td>end</td><td>south</td></tr></table>");
        QTest::newRow("a span from the first row below the columns over a long row")
            << QStringLiteral("<table border=\"3\" cellpadding=\"4\" cellspacing=\"2\"><tr><td>north</td><td>south</td></tr>"
                              "<tr><td rowspan=\"2\"%1>%2</td><td>road</td></tr><tr><td>%3</td></tr>"
                              "<tr><td>end</td><td>south</td></tr></table>");
    }

    void cellsFarBelowTheColumnsLetTheirRowBeCut()
    {
        QFETCH(QString, table);
        const QString story = kStory.left(90);
        const QString tall = QStringLiteral("<p>%1 <img src=\"counted\"></p>").arg(story).repeated(6);
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        for (const QString& alignment : {QStringLiteral(" valign=\"bottom\""), QStringLiteral(" valign=\"middle\"")}) {
            for (int height : {20, 30, 45, 60}) {
                const QString unlike = cutUnlikeItsMatch(provider, table.arg(alignment, story.left(12), tall),
                                                         table.arg(QString(), story.left(12), tall), height);
                QVERIFY2(unlike.isEmpty(), qPrintable(alignment.trimmed() + QStringLiteral(", ") + unlike));
            }
        }
    }

    // A table whose row reaches far past the columns stays long once cut: a cell at the bottom
    // of its row keeps the row whole. Qt lays a paged text out in steps, and lays every table
    // out again where a step ends past a long one; the columns are paged once all the same.
    // The table above it, which the cut leaves as it is, is laid out no more often than above
    // a short one.
    void tablesReachingFarPastTheColumnsArePagedOnce_data()
    {
        QTest::addColumn<QString>("head");
        QTest::newRow("a cell at the bottom of a long row") << QString();
        QTest::newRow("under header rows") << QStringLiteral("<thead><tr><th>north</th><th>south</th></tr></thead>");
    }

    void tablesReachingFarPastTheColumnsArePagedOnce()
    {
        QFETCH(QString, head);
        const QString table = QStringLiteral("<table border=\"1\"><tr><td><img src=\"counted\"></td></tr></table>"
                                             "<table border=\"1\">%1<tr><td valign=\"bottom\">%2</td><td>east</td></tr>"
                                             "<tr><td>end</td><td>west</td></tr></table>");
        const QString story = kStory + QLatin1Char(' ');
        const QString html = table.arg(head, story.repeated(40));
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        for (int height : {45, 60, 80}) {
            const QString unlike = cutUnlikeItsMatch(provider, html, table.arg(head, story.repeated(2)), height);
            QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
        }
    }

    // A report text whose rows open with drop caps, beside rows kept whole by cells at their
    // bottom or middle: Qt drops a row to the next page where the first lines of its cells
    // start past the page's foot, and stretches the row above it down to there, which moves
    // the cells at its bottom. The cut keeps the first line of the row below the columns as it
    // lies: an empty line of a fixed height lies lower than a tall line beside a drop cap.
    void rowBelowTheColumnsIsDroppedAsInTheWholeText()
    {
        const QString html = fixture("drop_caps_beside_whole_rows");
        QStringList differing;
        for (int columns : {1, 2, 3}) {
            for (int width : {300, 600}) {
                for (int height : {31, 45, 60, 100}) {
                    if (paintedBlock(html, width, columns, height) != pagedWhole(html, width, columns, height))
                        differing << QStringLiteral("%1 x %2 at %3").arg(columns).arg(width).arg(height);
                }
            }
        }
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QStringLiteral(", "))));
    }

    // A report text's first row: a cell in its middle, far below columns lower than a line,
    // beside a cell whose table crosses them. The cut takes that table's rows below the
    // columns away, which shortens the row and would lift the middle cell into the columns:
    // the row is kept whole, and Qt drops it past the first column as in the whole text.
    void rowWhoseTableIsCutKeepsItsMiddleCellBelow()
    {
        const QString html = fixture("middle_cell_beside_a_crossing_table");
        QVERIFY(paintedBlock(html, 300, 2, 18) == pagedWhole(html, 300, 2, 18));
    }

    // An empty line opens a cell before a table: Qt hides it in the table's border, a little
    // above the table. Where the columns end between the two, the cut takes the table away and
    // keeps the line, as it does where they end at the line: the table's last row is not laid
    // out in the columns.
    void cutHoldsBelowTheLineBeforeATable()
    {
        const QString html = QStringLiteral("<table border=\"1\" cellpadding=\"1\" cellspacing=\"4\"><tr><td>%1</td>"
                                            "<td>north</td></tr><tr><td><table border=\"2\" cellpadding=\"3\" "
                                            "cellspacing=\"2\">%2</table></td><td>south</td></tr></table>")
                                 .arg(kStory.left(40), QStringLiteral("<tr><td>row</td></tr>").repeated(20)
                                                             + QStringLiteral("<tr><td><img src=\"counted\"></td></tr>"));
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        KNQTextDocument document(&provider);
        document.setHtml(html);
        document.setPageSize(QSizeF(300, -1));
        QTextFrame* outer = document.rootFrame()->childFrames().value(0);
        QVERIFY(outer && outer->childFrames().size() == 1);
        QTextFrame* inner = outer->childFrames().constFirst();
        const qreal line = document.documentLayout()->blockBoundingRect(document.findBlock(inner->firstPosition() - 1)).top();
        const int foot = qFloor(KNQTextDocument::frameTop(document, inner));
        QVERIFY2(line < foot, qPrintable(QStringLiteral("the line at %1, the table at %2").arg(line).arg(foot)));
        int requests = 0;
        const QImage painted = paintedColumn(provider, html, foot, &requests);
        QVERIFY(painted == pagedWhole(html, 300, 1, foot, &provider));
        // A pixel lower, the cut takes the line too.
        int lower = 0;
        paintedColumn(provider, html, qFloor(line), &lower);
        QVERIFY2(requests <= lower, qPrintable(QStringLiteral("%1 requests, %2 a pixel lower").arg(requests).arg(lower)));
    }

    // What a cell loses below the columns becomes an empty line as tall as it was, down to where
    // the cell ended, or to a column below the columns' foot where it reached further: nothing
    // below that shows however Qt pages the rows, and Qt would page a long row again at every
    // foot it runs over. The row after it starts there.
    void cutCellsEndAColumnBelowTheColumns_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<bool>("reachesFar");
        QTest::newRow("a cell ending far below the columns") << 60 << true;
        QTest::newRow("a cell ending within a column below them") << 9 << false;
    }

    void cutCellsEndAColumnBelowTheColumns()
    {
        QFETCH(int, lineCount);
        QFETCH(bool, reachesFar);
        const qreal height = 100;
        const qreal pageHeight = 120;
        KNQTextDocument document;
        document.setHtml(QStringLiteral("<table border=\"1\" cellpadding=\"2\"><tr><td>%1</td><td>north</td></tr>"
                                        "<tr><td>south</td><td>east</td></tr><tr><td>west</td><td>end</td></tr></table>")
                             .arg(lines(lineCount)));
        document.setPageSize(QSizeF(300, -1));
        QTextTable* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
        QVERIFY(table);
        const auto rowBelow = [&] {
            return document.documentLayout()->blockBoundingRect(table->cellAt(1, 0).firstCursorPosition().block()).top();
        };
        const qreal before = rowBelow();
        QVERIFY2(reachesFar ? before > height + 2 * pageHeight : before > height && before < height + pageHeight - 10,
                 qPrintable(QString::number(before)));
        QHash<const QTextTable*, int> headerRows;
        KNTableCut::cutBelow(document, height, pageHeight, headerRows);
        QCOMPARE(table->rows(), 2);
        const qreal after = rowBelow();
        if (reachesFar)
            QVERIFY2(after >= height + pageHeight && after < height + pageHeight + 10, qPrintable(QString::number(after)));
        else
            QCOMPARE(after, before);
    }

    // A cell cut a column below the columns' foot in a table without borders, padding or
    // spacing: the row after it starts right there, which the check after the cut reads a
    // pixel higher. The cut holds all the same, and the rows far below are not laid out
    // again, as in the same table with borders.
    void cutHoldsInTablesWithoutBorders()
    {
        const QString table = QStringLiteral("<table %1><tr><td>%2</td><td>north</td></tr><tr><td>south</td><td>east</td></tr>"
                                             "<tr><td><img src=\"counted\"></td><td>west</td></tr></table>");
        const QString story = kStory + QLatin1Char(' ');
        const QString html = table.arg(QStringLiteral("border=\"0\" cellpadding=\"0\" cellspacing=\"0\""), story.repeated(30));
        const QString bordered = table.arg(QStringLiteral("border=\"1\""), story.repeated(30));
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        for (int height : {30, 60, 100}) {
            const QString unlike = cutUnlikeItsMatch(provider, html, bordered, height);
            QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
        }
    }

    // Tables in the cells of tables, four deep, the innermost cell's first paragraph running past
    // the columns' foot, and a paragraph after each table: the cut leaves an empty line in each
    // of their places and sizes them, and each round of sizing lays the whole table out again.
    // A paragraph cut after its first lines keeps its margin, which the first guess counts: no
    // round. A table that loses its rows lifts the empty lines after it, at every level around
    // it, by the same height: one round sizes them all, where a round a level took as many
    // rounds as levels.
    void cutSizesNestedCellsAtOnce_data()
    {
        QTest::addColumn<QString>("innermost");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QList<int>>("intoIt");
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("rounds");
        QTest::newRow("a paragraph with its margin")
            << QStringLiteral("<table border=\"1\"><tr><td><p>%1</p><p>%2</p></td><td>south</td></tr>"
                              "<tr><td>east</td><td>west</td></tr></table>")
                   .arg(kStory.repeated(3), kStory)
            << kStory << QList<int>{20, 45, 90} << 60 << 0;
        // The columns end in the last line of the paragraph before the table.
        QTest::newRow("a table below the foot after a paragraph with its margin")
            << QStringLiteral("<table border=\"1\"><tr><td><p>the gate</p><table border=\"1\"><tr><td>far</td></tr>"
                              "<tr><td>road</td></tr></table><p>%1</p></td><td>south</td></tr><tr><td>east</td><td>west</td>"
                              "</tr></table>")
                   .arg(kStory)
            << QStringLiteral("the gate") << QList<int>{5, 10, 15} << 60 << 0;
        // In high columns, where every cell keeps its height.
        QTest::newRow("rows cut away")
            << QStringLiteral("<table border=\"1\"><tr><td>%1</td><td>south</td></tr><tr><td>east</td><td>west</td></tr>"
                              "%2</table>")
                   .arg(kStory.repeated(3), QStringLiteral("<tr><td>row</td><td>west</td></tr>").repeated(10))
            << kStory << QList<int>{20, 45, 90} << 16000 << 1;
    }

    void cutSizesNestedCellsAtOnce()
    {
        QFETCH(QString, innermost);
        QFETCH(QString, opening);
        QFETCH(QList<int>, intoIt);
        QFETCH(int, pageHeight);
        QFETCH(int, rounds);
        QString html = innermost;
        for (int level = 0; level < 4; ++level)
            html = QStringLiteral("<table border=\"1\" cellpadding=\"2\"><tr><td><p>north %1</p>%2<p>%3</p></td>"
                                  "<td>%4</td></tr><tr><td>north</td><td>west</td></tr></table>")
                       .arg(level)
                       .arg(html, kStory.left(30), kStory.left(20 + 10 * level));
        for (int below : intoIt) {
            KNQTextDocument document;
            document.setHtml(html);
            document.setPageSize(QSizeF(900, -1));
            const QTextBlock first = document.findBlock(int(document.toPlainText().indexOf(opening)));
            const qreal height = document.documentLayout()->blockBoundingRect(first).top() + below;
            const int characters = document.characterCount();
            int edits = 0;
            connect(&document, &QTextDocument::contentsChanged, this, [&edits] { ++edits; });
            QHash<const QTextTable*, int> headerRows;
            KNTableCut::cutBelow(document, height, pageHeight, headerRows);
            // The cut's edits at the top level and in the table, then the rounds; the cut holds.
            QVERIFY2(edits <= 2 + rounds, qPrintable(QStringLiteral("%1 edits %2 pixels into the text").arg(edits).arg(below)));
            QVERIFY2(document.characterCount() < characters, qPrintable(QString::number(below)));
        }
    }

    // A table whose header rows fill a column, or nearly, is painted as the whole text paged
    // shows it, and lays its rows out no more often than the same rows without header rows: the
    // rows below the column are cut away before the text is paged. Qt may lay the few rows left
    // out again to move the table below its header rows.
    void headerRowsCostNothing_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QList<int>>("heights");
        QTest::newRow("header rows that fill a column")
            << QStringLiteral("<tr><td><img src=\"counted\"></td><td>%1</td></tr>").arg(kStory) << QList<int>{20, 30, 45};
        // Within a few pixels of the column's room.
        QTest::newRow("header rows a little lower than a column")
            << QStringLiteral("<tr><td style='font-size:20px'>north</td><td>east</td></tr>") << QList<int>{44, 45, 46};
    }

    void headerRowsCostNothing()
    {
        QFETCH(QString, header);
        QFETCH(QList<int>, heights);
        const int rowCount = 30;
        QString rows;
        for (int row = 0; row < rowCount; ++row)
            rows += QStringLiteral("<tr><td>row %1</td><td><img src=\"counted\"></td></tr>").arg(row);
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        for (int height : heights) {
            int withHeader = 0;
            int plain = 0;
            const QString html = QStringLiteral("<table border=\"1\"><thead>%1</thead>%2</table>").arg(header, rows);
            const QImage headed = paintedColumn(provider, html, height, &withHeader);
            paintedColumn(provider, QStringLiteral("<table border=\"1\">%1%2</table>").arg(header, rows), height, &plain);
            QVERIFY2(headed == pagedWhole(html, 300, 1, height, &provider), qPrintable(QStringLiteral("at %1").arg(height)));
            QVERIFY2(withHeader < plain + rowCount,
                     qPrintable(QStringLiteral("%1 requests, %2 without header rows, at %3").arg(withHeader).arg(plain).arg(height)));
        }
    }

    // Fixed columns show what the whole text paged shows in them, though the text is cut
    // below them before paging, and nothing beside the block.
    void fixedColumnsShowTheirPages_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("height");
        const QString story = kStory + QLatin1Char(' ');
        const QString table = QStringLiteral("<table border=\"1\" cellpadding=\"3\"><tr><td>%1</td><td>%2</td></tr>"
                                             "<tr><td>north</td><td>south</td></tr></table>")
                                  .arg(story, story.left(40));
        QTest::newRow("paragraphs") << QStringLiteral("<p>%1</p>").arg(story).repeated(30) << 3 << 150;
        QTest::newRow("justified paragraphs")
            << QStringLiteral("<p align=\"justify\">%1</p>").arg(story.repeated(3)).repeated(10) << 2 << 117;
        QTest::newRow("one long paragraph") << story.repeated(40) << 2 << 90;
        QTest::newRow("tables and paragraphs") << (table + QStringLiteral("<p>%1</p>").arg(story)).repeated(12) << 4 << 130;
        QTest::newRow("a table within a table")
            << QStringLiteral("<table border=\"1\"><tr><td>%1</td><td>%2</td></tr></table>").arg(table, story).repeated(6)
            << 2 << 200;
        QTest::newRow("columns lower than some lines")
            << QStringLiteral("<p style='font-size:30px'>%1</p><p>%1</p>").arg(story).repeated(8) << 3 << 30;
        // Tables that cross the foot of the last column are cut below it at every level; the
        // widths of their columns, which hang on the rows cut, stay.
        QTest::newRow("a long table") << rowsInNestedTables(1, 6000) << 3 << 120;
        QTest::newRow("a long table three levels down") << rowsInNestedTables(3, 6000) << 2 << 150;
        QTest::newRow("the widest cells below the columns")
            << QStringLiteral("<table border=\"2\" cellpadding=\"4\" cellspacing=\"3\">%1%2</table>")
                   .arg(QStringLiteral("<tr><td>a</td><td>b c</td><td>d</td></tr>").repeated(20),
                        QStringLiteral("<tr><td>%1</td><td>x</td><td>%2</td></tr>").arg(story, story.left(30)).repeated(5))
            << 2 << 100;
        QTest::newRow("a table as wide as the text")
            << QStringLiteral("<table width=\"100%\" border=\"1\">%1</table>")
                   .arg(QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(story.left(20), story).repeated(15))
            << 2 << 140;
        QTest::newRow("cells spanning columns and rows")
            << QStringLiteral("<table border=\"1\" cellpadding=\"2\">%1</table>")
                   .arg(QStringLiteral("<tr><td colspan=\"2\">%1</td><td rowspan=\"2\">%2</td></tr>"
                                       "<tr><td style=\"padding-left:9px\">north</td><td>south</td></tr>")
                            .arg(story.left(50), story.left(25))
                            .repeated(12))
            << 3 << 110;
        QTest::newRow("cells in the middle of their rows")
            << QStringLiteral("<table border=\"1\">%1</table>")
                   .arg(QStringLiteral("<tr><td valign=\"middle\">%1</td><td>%2</td></tr>").arg(story.left(12), story).repeated(12))
            << 2 << 160;
        // Rows that a cell spans, and cells whose text is not at their top, are not cut: Qt
        // takes such rows apart badly, and pages such cells anew.
        QTest::newRow("a cell spanning rows below the columns")
            << QStringLiteral("<table><tr><td>a</td></tr><tr><td rowspan=\"2\">b</td></tr><tr><td>c</td></tr>%1</table>")
                   .arg(QStringLiteral("<tr><td>d</td></tr>").repeated(10))
            << 1 << 40;
        QTest::newRow("a row that a cell above covers")
            << QStringLiteral("<table border=\"1\"><tr><td>one</td></tr><tr><td rowspan=\"2\">two</td></tr><tr></tr>%1</table>")
                   .arg(QStringLiteral("<tr><td>three</td></tr><tr><td>four</td></tr><tr><td>five</td></tr>").repeated(4))
            << 1 << 80;
        QTest::newRow("a cell in the middle of a row across the foot")
            << QStringLiteral("<table border=\"1\"><tr><td>a</td><td valign=\"middle\">%1</td></tr>%2</table>")
                   .arg(story.repeated(4), QStringLiteral("<tr><td>b</td><td>c</td></tr>").repeated(5))
            << 1 << 33;
        QTest::newRow("paragraphs and tables in a long cell")
            << QStringLiteral("<table border=\"1\"><tr><td>%1</td><td>east</td></tr></table>")
                   .arg((QStringLiteral("<p>%1</p>").arg(story) + table).repeated(10))
            << 2 << 180;
    }

    void fixedColumnsShowTheirPages()
    {
        QFETCH(QString, html);
        QFETCH(int, columns);
        QFETCH(int, height);
        const int width = 500;
        KNDocumentText text;
        text.setHtml(html);
        text.setColumns(columns);
        text.setWidth(width);
        text.setFixedHeight(height);
        text.layout();
        const QSize column = text.columnSize();
        QImage shown(width + 400, height, QImage::Format_ARGB32);
        shown.fill(Qt::white);
        {
            QPainter painter(&shown);
            text.paint(&painter, Qt::white, false);
        }

        KNQTextDocument document;
        document.setHtml(html);
        document.setPageSize(QSizeF(column));
        QVERIFY(document.pageCount() > columns);
        QImage paged(shown.size(), QImage::Format_ARGB32);
        paged.fill(Qt::white);
        {
            QPainter painter(&paged);
            for (int i = 0; i < columns; ++i) {
                const QRect page(0, i * height, column.width(), height);
                painter.save();
                painter.translate(QPoint(i * (column.width() + 25), 0) - page.topLeft());
                document.drawContents(&painter, page);
                painter.restore();
            }
        }
        QCOMPARE(pixelDigest(shown), pixelDigest(paged));
    }

    // Fixed columns show what the whole text paged shows at every height, for tables that the
    // cut once took apart or could not cut: header rows, which Qt repeats and takes for headers
    // only above other rows; a cell whose last table starts at the columns' foot; a first row
    // whose cell sits at its bottom; cells spanning rows, in the middle or at the bottom, and
    // drop caps in the cells of a table cut.
    void fixedColumnsShowTheirPagesAtEveryHeight_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        const QString story = kStory + QLatin1Char(' ');
        QString rows;
        for (int i = 0; i < 20; ++i)
            rows += QStringLiteral("<tr><td>row %1 left</td><td>row %1 right</td></tr>").arg(i);
        QTest::newRow("two header cells over 20 rows")
            << QStringLiteral("<table border=\"1\"><thead><tr><th>name</th><th>value</th></tr></thead>%1</table>").arg(rows) << 1
            << 400;
        QTest::newRow("a 40 px header, two columns")
            << QStringLiteral("<table border=\"1\"><thead><tr><th style=\"font-size:30px\">name</th><th>value</th></tr></thead>"
                              "%1</table>")
                   .arg(rows)
            << 2 << 500;
        QTest::newRow("a first row whose cell sits at its bottom")
            << QStringLiteral("<table cellpadding=\"1\">%1</table><p>%2</p>")
                   .arg(QStringLiteral("<tr><td valign=\"bottom\">%1</td><td>%2</td></tr>").arg(story.left(30), story).repeated(10), story)
            << 2 << 500;
        const QString inner = QStringLiteral("<table border=\"1\"><tr><td>north</td><td>south</td></tr><tr><td>east</td><td>west</td></tr></table>");
        QString lastInCell;
        for (int i = 0; i < 12; ++i)
            lastInCell += QStringLiteral("<tr><td>%1</td><td>%2%3</td></tr>").arg(story.left(60), story.left(30 + 3 * i), inner);
        QTest::newRow("tables last in their cells") << QStringLiteral("<table border=\"1\" cellpadding=\"2\">%1</table>").arg(lastInCell) << 2 << 500;
        QTest::newRow("tables last in their cells, cell spacing")
            << QStringLiteral("<table border=\"1\" cellpadding=\"2\" cellspacing=\"6\">%1</table>").arg(lastInCell) << 1 << 500;
        QTest::newRow("spans, middle and bottom cells, drop caps and a header")
            << QStringLiteral("<table border=\"1\" cellspacing=\"3\" cellpadding=\"3\"><thead><tr><th>a</th><th>b</th></tr></thead>%1</table>")
                   .arg(QStringLiteral("<tr><td rowspan=\"2\" valign=\"middle\">%1</td><td>%2</td></tr>"
                                       "<tr><td valign=\"bottom\"><img src=\"DROPCAP\">%3</td></tr>")
                            .arg(story.left(40), story.left(70), story.left(50))
                            .repeated(30))
            << 2 << 500;
        QTest::newRow("drop caps in the cells of a long table")
            << QStringLiteral("<table border=\"2\" cellpadding=\"2\">%1</table>")
                   .arg(QStringLiteral("<tr><td><p>%1</p><p><img src=\"DROPCAP\">%2</p></td><td>%3</td></tr>")
                            .arg(story.left(50), story, story.left(20))
                            .repeated(8))
            << 1 << 500;
        QTest::newRow("cells spanning rows and cells in their middle, in turn")
            << QStringLiteral("<table border=\"3\" cellpadding=\"4\" cellspacing=\"2\">%1</table>")
                   .arg(QStringLiteral("<tr><td>%1</td><td valign=\"middle\">%2</td></tr><tr><td rowspan=\"3\">%3</td><td>%2</td></tr>"
                                       "<tr><td>north</td></tr><tr><td>south</td></tr>")
                            .arg(story.left(90), story.left(20), story.left(50))
                            .repeated(6))
            << 2 << 400;
        QTest::newRow("drop caps of one name in a cell, the last far down")
            << QStringLiteral("<p>%1</p><table border=\"1\"><tr><td><p><img src=\"DROPCAP:shared\">%2</p><p>%1</p>"
                              "<p><img src=\"DROPCAP:shared\">%1</p></td><td>%3</td></tr></table>")
                   .arg(story, story.left(60), story.left(30))
            << 1 << 400;
        QTest::newRow("a drop cap far below another of its name")
            << QStringLiteral("<table border=\"2\" cellpadding=\"4\" width=\"100%\"><tr><td><p><img src=\"DROPCAP:shared\">%1</p>"
                              "</td></tr></table><p>%1</p><p>%1</p><p><img src=\"DROPCAP:shared\"></p>")
                   .arg(story)
            << 1 << 400;
        QString spannedRows;
        for (int i = 0; i < 8; ++i)
            spannedRows += QStringLiteral("<tr><td>%1</td></tr>").arg(story.left(20 + 7 * i));
        QTest::newRow("a row that no cell starts in")
            << QStringLiteral("<p>%1</p><table border=\"3\" cellpadding=\"2\" cellspacing=\"2\"><tr><td>stone<br>hills</td></tr>"
                              "<tr><td rowspan=\"2\">hills and river</td></tr><tr></tr>%2</table>")
                   .arg(story, spannedRows)
            << 1 << 413;
        // Generated report texts.
        QTest::newRow("a drop cap in a first cell at its bottom")
            << fixture("drop_cap_in_a_first_cell_at_its_bottom") << 3 << 562;
        QTest::newRow("a middle cell above a row of tall first lines")
            << fixture("middle_cell_above_a_row_of_tall_first_lines") << 2 << 266;
        QTest::newRow("header rows taller than a column") << fixture("header_rows_taller_than_a_column") << 3 << 497;
        QTest::newRow("header rows near twice a column") << fixture("header_rows_near_twice_a_column") << 1 << 444;
        // Where the cut has to be undone, undoing it makes the tables anew: their header rows
        // that fill a column must still be laid out as plain rows.
        QTest::newRow("header rows filling a column, the cut undone")
            << fixture("header_rows_after_an_undone_cut") << 2 << 500;
        // Words in a small font, each alone on its line in the first column, and the spaces
        // between them in the text's own: a line's trailing space does not count in its height
        // where more of its paragraph follows, and the line kept in the first row below stays
        // as tall as it was.
        QString smallWords;
        for (const char* word : {"mill", "road", "stone", "river", "north", "bridge", "sons", "wide"})
            smallWords += QStringLiteral("<span style=\"font-size:6px\">%1</span> ").arg(QLatin1String(word));
        QString besideMiddleCells;
        for (int i = 0; i < 10; ++i)
            besideMiddleCells += QStringLiteral("<tr><td>%1</td><td valign=\"middle\">%2</td></tr>").arg(smallWords.repeated(2), story.left(20 + 5 * i));
        QTest::newRow("small words before the spaces of the text, beside middle cells")
            << QStringLiteral("<table border=\"1\" cellpadding=\"2\">%1</table>").arg(besideMiddleCells) << 2 << 200;
        // Drop caps of one name whose letters differ in width: each gave the name's one spacer
        // picture its own size, which the lines laid out before took only where Qt happened to
        // lay them out again, and the columns differed from the whole text paged.
        QTest::newRow("drop caps of one name across a table")
            << fixture("drop_caps_of_one_name_across_a_table") << 1 << 600;
    }

    void fixedColumnsShowTheirPagesAtEveryHeight()
    {
        QFETCH(QString, html);
        QFETCH(int, columns);
        QFETCH(int, width);
        QVERIFY(!html.isEmpty());
        // A drop cap that a package defines, which every drop cap of its name shares.
        DropCapProvider provider;
        provider.dropCap.name = QStringLiteral("title");
        provider.dropCap.lines = 3;
        provider.dropCap.spacing = 3;
        QList<int> differing;
        for (int height = 20; height <= 300; height += 2) {
            if (paintedBlock(html, width, columns, height, &provider) != pagedWhole(html, width, columns, height, &provider))
                differing << height;
        }
        QVERIFY2(differing.isEmpty(), qPrintable(QStringLiteral("%1 heights differ, from %2").arg(differing.size()).arg(differing.value(0))));
    }

    // A generated report text: once the cut sizes the rows above, the cell at the bottom of the
    // first row below starts a fraction of a pixel higher than it did, above the cells at its
    // top. The cut holds, and the columns show what the whole text paged shows.
    void cellAtTheBottomOfTheFirstRowBelow()
    {
        const QString html = fixture("cell_at_the_bottom_of_the_first_row_below");
        QVERIFY(!html.isEmpty());
        for (int height : {31, 45, 59, 90})
            QVERIFY2(paintedBlock(html, 474, 2, height) == pagedWhole(html, 474, 2, height), qPrintable(QString::number(height)));
    }

    // Header rows repeat at the top of each column while rows still fit below them. Where they
    // fill a column's room, Qt drew them alone in every later column, over the rows, or moved
    // the rows after them up over the rows above. Such a table shows its rows as a table
    // without header rows does, alone or in another table's cell, and keeps repeating its
    // header rows in columns with room for rows below them.
    void headerRowsTallerThanAColumnAreLaidOutAsRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("around");
        QString rows;
        for (int i = 0; i < 16; ++i)
            rows += QStringLiteral("<tr><td>row %1 left</td><td>row %1 right</td></tr>").arg(i);
        QTest::newRow("two header rows")
            << QStringLiteral("<table border=\"1\" cellspacing=\"0\">%1%2</table>")
                   .arg(QStringLiteral("<tr><th>name</th><th>value</th></tr><tr><th>first</th><th>last</th></tr>"), rows)
            << QStringLiteral("<p>%1</p>%2<p>after</p>");
        QTest::newRow("a header row of large letters, in a cell")
            << QStringLiteral("<table border=\"1\" cellpadding=\"2\">%1%2</table>")
                   .arg(QStringLiteral("<tr><th style=\"font-size:30px\">name</th><th>value</th></tr>"), rows)
            << QStringLiteral("<table border=\"1\"><tr><td>%1%2</td><td>beside</td></tr></table>");
    }

    void headerRowsTallerThanAColumnAreLaidOutAsRows()
    {
        QFETCH(QString, table);
        QFETCH(QString, around);
        const int headerEnd = table.lastIndexOf(QStringLiteral("</th></tr>")) + 10;
        const int headerStart = table.indexOf(QStringLiteral("<tr>"));
        const QString headed = around.arg(kStory.left(40), table.left(headerStart) + QStringLiteral("<thead>")
                                                                 + table.mid(headerStart, headerEnd - headerStart)
                                                                 + QStringLiteral("</thead>") + table.mid(headerEnd));
        const QString plain = around.arg(kStory.left(40), table);
        for (int height : {20, 26, 32}) {
            QCOMPARE(paintedBlock(headed, 1000, 3, height), paintedBlock(plain, 1000, 3, height));
            QCOMPARE(paintedBlock(headed, 1000, 3, height), pagedWhole(headed, 1000, 3, height));
        }
        QVERIFY(paintedBlock(headed, 1000, 3, 160) != paintedBlock(plain, 1000, 3, 160));
        QCOMPARE(paintedBlock(headed, 1000, 3, 160), pagedWhole(headed, 1000, 3, 160));
    }

    // A column lower than every line of its text shows its background and nothing of the
    // text; the block paints its own columns only.
    void columnsLowerThanALine()
    {
        const QColor background(240, 240, 200);
        for (bool throughPixmap : {false, true}) {
            KNDocumentText text;
            text.setHtml(QStringLiteral("<p><img src=\"DROPCAP\">%1</p><table border=\"1\"><tr><td>x</td></tr></table>")
                             .arg(lines(40)));
            text.setColumns(3);
            text.setWidth(300);
            text.setFixedHeight(12);
            text.layout();
            QCOMPARE(text.columnSize(), QSize(83, 12));
            QImage image(600, 12, QImage::Format_ARGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                text.paint(&painter, background, throughPixmap);
            }
            for (int x = 0; x < image.width(); ++x) {
                const bool inColumn = x % (83 + 25) < 83 && x < 300;
                for (int y = 0; y < image.height(); ++y)
                    QCOMPARE(image.pixelColor(x, y), inColumn ? background : QColor(Qt::white));
            }
        }
    }

    // Tables nested deep in columns far lower than their rows: paged, Qt would lay each table
    // out again at every foot its rows run over, for seconds, and draw words over the borders.
    // The columns show the text as laid out unpaged, each going on where the one before ended:
    // at the lowest place in it that no line runs over, where a line ends there, else at its
    // foot; below it the background. Lines four tables deep already cost Qt that much; a chain
    // two deep is paged as before.
    void deepTablesInLowColumnsShowTheirUnpagedLayout_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QList<int>>("heights");
        QTest::addColumn<bool>("sliced");
        QTest::newRow("eight deep") << nestedTableChain(8) << QList<int>{30, 37} << true;
        QTest::newRow("seven deep") << nestedTableChain(7) << QList<int>{45} << true;
        QTest::newRow("five deep") << nestedTableChain(5) << QList<int>{34, 60} << true;
        // The innermost sentence as a row of ten cells, four tables deep.
        QString fourDeep = nestedTableChain(3);
        fourDeep.replace(QStringLiteral("the scouts came back from the far hills"),
                         QStringLiteral("<table border=\"1\"><tr>%1</tr></table>")
                             .arg(QStringLiteral("<td>the scouts came back from the far hills</td>").repeated(10)));
        QTest::newRow("four deep") << fourDeep << QList<int>{41, 50} << true;
        // Rows of one cell, in tables of one cell each, four deep: a column's foot runs over
        // a line where the line above it ends clear.
        const QString rowsFourDeep = QStringLiteral("<table border=\"1\"><tr><td>").repeated(3)
                                     + QStringLiteral("<table border=\"1\">%1</table>")
                                           .arg(QStringLiteral("<tr><td>the scouts came back from the far hills at dawn</td></tr>").repeated(12))
                                     + QStringLiteral("</td></tr></table>").repeated(3);
        QTest::newRow("rows four deep") << rowsFourDeep << QList<int>{45, 55} << true;
        QTest::newRow("two deep") << nestedTableChain(2) << QList<int>{30} << false;
    }

    void deepTablesInLowColumnsShowTheirUnpagedLayout()
    {
        QFETCH(QString, html);
        QFETCH(QList<int>, heights);
        QFETCH(bool, sliced);
        const int columns = 2;
        const int width = 500;
        const int columnWidth = (width - 25) / 2;
        KNQTextDocument unpaged;
        unpaged.setHtml(html);
        unpaged.setPageSize(QSizeF(columnWidth, -1));
        QList<QPair<qreal, qreal>> lines;
        for (QTextBlock block = unpaged.begin(); block.isValid(); block = block.next()) {
            const qreal top = unpaged.documentLayout()->blockBoundingRect(block).top();
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                lines << qMakePair(top + line.y(), top + line.y() + line.height());
            }
        }
        const auto crossed = [&](qreal y) {
            return std::any_of(lines.cbegin(), lines.cend(), [y](const QPair<qreal, qreal>& line) {
                return line.first < y - 0.01 && line.second > y + 0.01;
            });
        };
        for (int height : heights) {
            QImage shown(width, height, QImage::Format_ARGB32);
            shown.fill(Qt::white);
            {
                QPainter painter(&shown);
                qreal top = 0;
                for (int column = 0; column < columns && top < unpaged.size().height(); ++column) {
                    const qreal foot = top + height;
                    qreal end = top;
                    for (const auto& line : std::as_const(lines)) {
                        if (line.second > end && line.second <= foot && !crossed(line.second))
                            end = line.second;
                    }
                    if (!crossed(foot) || end <= top)
                        end = foot;
                    const QRectF part(0, top, columnWidth, end - top);
                    painter.save();
                    painter.translate(QPointF(column * (columnWidth + 25), 0) - part.topLeft());
                    unpaged.drawContents(&painter, part);
                    painter.restore();
                    top = end;
                }
            }
            QVERIFY2((paintedBlock(html, width, columns, height) == shown) == sliced, qPrintable(QString::number(height)));
        }
    }

    // The searched column holds each of its lines whole: short texts get columns as tall as
    // their tallest line needs, and texts whose lines fitted keep their height.
    void searchedColumnsHoldTheirLines_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("height");
        const QString title = QStringLiteral("<p style='font-size:24px'>The Mill</p>");
        QTest::newRow("title, one column") << title << 400 << 1 << 40;
        QTest::newRow("title, two columns") << title << 400 << 2 << 40;
        QTest::newRow("one line, three columns") << QStringLiteral("<p>Chapter one</p>") << 360 << 3 << 30;
        QTest::newRow("two lines, four columns") << QStringLiteral("<p>one</p><p style='font-size:40px'>two</p>") << 500
                                                 << 4 << 60;
        QTest::newRow("drop cap, two columns") << QStringLiteral("<p><img src=\"DROPCAP\">Once</p>") << 400 << 2 << 30;
        QTest::newRow("lines, one column") << lines(12) << 300 << 1 << 240;
        QTest::newRow("lines, two columns") << lines(30) << 600 << 2 << 300;
        QTest::newRow("wrapped, three columns") << kStory + kStory << 400 << 3 << 180;
        QTest::newRow("large letters, four columns") << "<p style='font-size:40px'>" + kStory + "</p>" << 600 << 4 << 340;
    }

    void searchedColumnsHoldTheirLines()
    {
        QFETCH(QString, html);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, height);
        const QImage image = paintedBlock(html, width, columns);
        QCOMPARE(image.height(), height);
        QVERIFY(inkColumns(image, 0, image.height()).first >= 0);

        KNQTextDocument document;
        document.setHtml(html);
        document.setPageSize(QSizeF((width - (columns - 1) * 25) / columns, -1));
        KNDropCapProcessor dropCaps(&document);
        dropCaps.process();
        document.setPageSize(QSizeF(document.pageSize().width(), height));
        QVERIFY(document.pageCount() <= columns);
        const QString cut = lineCutByAColumn(document);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }

    // A long text in a narrow column lays out in a few layouts' time, not one per step of
    // height.
    void longTextLaysOutQuickly()
    {
        const QString html = QStringLiteral("a ").repeated(2000);
        const int width = 60;
        const double once = bestMs([&] {
            KNQTextDocument document;
            document.setHtml(html);
            document.setPageSize(QSizeF(width, -1));
            document.documentLayout()->documentSize();
        });
        int height = 0;
        const double searched = bestMs([&] { height = laidOut(html, width, 1, -1).height(); });
        QVERIFY(height > 1000);
        QVERIFY2(searched < 60 * qMax(once, 1.0), qPrintable(QStringLiteral("%1 ms, one layout %2 ms").arg(searched).arg(once)));
    }

    // The height search: texts of many shapes, in one to four columns.
    void searchedHeightIsTheFirstThatHolds_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        int row = 0;
        for (int columns = 1; columns <= 4; ++columns) {
            for (int width : {300, 520, 777}) {
                const QString dropCap = QStringLiteral("<p><img src=\"DROPCAP\">Once %1</p>").arg(kStory);
                const QString picture = QStringLiteral("<p>%1<img src=\":/none\" width=\"60\" height=\"45\"></p>").arg(kStory);
                const QStringList texts{lines(7 + 11 * columns), kStory.repeated(columns + 2), dropCap + lines(9) + picture,
                                        sheet(SheetShape::Rows, 3, 900, row),
                                        sheet(SheetShape::Boxes, 4, 600, row) + dropCap,
                                        sheet(SheetShape::Paragraphs, 2, 1500, row) + picture + lines(5)};
                for (const QString& text : texts)
                    QTest::addRow("%d: %d columns of %d", row++, columns, width) << text << width << columns;
            }
        }
    }

    // The searched height is the first step of 10 at which the text takes no more pages than
    // there are columns and runs no line over a column's foot.
    void searchedHeightIsTheFirstThatHolds()
    {
        QFETCH(QString, html);
        QFETCH(int, width);
        QFETCH(int, columns);
        const int height = laidOut(html, width, columns, -1).height();
        KNQTextDocument document;
        document.setHtml(html);
        const int columnWidth = (width - (columns - 1) * 25) / columns;
        document.setPageSize(QSizeF(columnWidth, -1));
        KNDropCapProcessor dropCaps(&document);
        dropCaps.process();
        int first = 10;
        for (;; first += 10) {
            document.setPageSize(QSizeF(columnWidth, first));
            if (document.pageCount() <= columns && lineCutByAColumn(document).isEmpty())
                break;
        }
        QCOMPARE(height, first);
    }

    void heightSearchLaysOutAFewTimes_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("layouts");
        // Whether the search ends at the height it finds: where the first height that holds the
        // text lies above a step that missed, the step below it is tried last.
        QTest::addColumn<bool>("endsThere");
        QTest::newRow("a sheet 3 deep, one column") << sheet(SheetShape::Rows, 3, 4000) << 1 << 2 << true;
        // Qt moves a row that starts less than about a 128th of the height above a page's foot
        // to the next page: on a long table, over 70 pixels, where its borders and padding keep
        // 27. The search predicts it rather than learning it from heights that miss.
        QTest::newRow("a sheet 2 deep of 16 KB, one column") << sheet(SheetShape::Rows, 2, 16384) << 1 << 3 << true;
        QTest::newRow("a sheet 3 deep of 16 KB, one column") << sheet(SheetShape::Rows, 3, 16384) << 1 << 3 << true;
        QTest::newRow("a sheet 3 deep of 16 KB, two columns") << sheet(SheetShape::Rows, 3, 16384) << 2 << 3 << true;
        QTest::newRow("boxes 7 deep, three columns") << sheet(SheetShape::Boxes, 7, 2048) << 3 << 4 << false;
        QTest::newRow("paragraphs, one column") << plainParagraphs(6000) << 1 << 2 << true;
        QTest::newRow("paragraphs, three columns") << plainParagraphs(6000) << 3 << 3 << true;
        QTest::newRow("lines, two columns") << lines(200) << 2 << 3 << true;
        // Unpaged, the text is taller than the tallest column: no height is tried.
        QTest::newRow("lines that no column holds") << lines(2000) << 1 << 1 << true;
        // Qt repeats header rows above the rows that go on in the next column.
        QString rows;
        for (int row = 0; row < 80; ++row)
            rows += QStringLiteral("<tr><td>%1</td><td>east</td></tr>").arg(row);
        const QString header = QStringLiteral("<thead><tr><td>%1</td><td>head</td></tr></thead>").arg(kStory.left(60));
        for (int columns : {2, 3})
            QTest::newRow(qPrintable(QStringLiteral("a table under header rows, %1 columns").arg(columns)))
                << QStringLiteral("<table border=\"1\">%1%2</table>").arg(header, rows) << columns << 3 << true;
    }

    // The search lays the text out unpaged, then pages it at the height that its unpaged
    // lines give, at what the heights that missed teach, and at the step below the first that
    // holds: a few layouts whatever the height. Painting, again and again, lays out nothing
    // more.
    void heightSearchLaysOutAFewTimes()
    {
        QFETCH(QString, html);
        QFETCH(int, columns);
        QFETCH(int, layouts);
        QFETCH(bool, endsThere);
        // The picture has no size of its own in the text: each layout asks for it again.
        const QString counted = QStringLiteral("<p><img src=\"counted\"></p>") + html;
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        for (int icon = 0; icon < 4; ++icon)
            provider.add(QStringLiteral("icon%1").arg(icon), QSize(12, 12), kBlue);
        KNQTextDocument once(&provider);
        const int perLayout = requestsInOneLayout(once, provider, counted, (500 - (columns - 1) * 25) / columns);
        QVERIFY(perLayout > 0);

        KNDocumentText text;
        text.setRessourceProvider(&provider);
        text.setHtml(counted);
        text.setColumns(columns);
        text.setWidth(500);
        provider.requests = 0;
        text.layout();
        QVERIFY2(provider.requests <= layouts * perLayout,
                 qPrintable(QStringLiteral("%1 requests, %2 in one layout").arg(provider.requests).arg(perLayout)));
        // A text that no columns hold, at the tallest height searched, is cut below them when
        // painted.
        const QSize column = text.columnSize();
        if (column.height() + 10 > KNUtils::maximumPictureSide)
            return;

        // Drawing the picture asks for it too: as often as drawing the columns of the text
        // paged at that height.
        once.setPageSize(QSizeF(column));
        QImage image(500, column.height(), QImage::Format_ARGB32);
        provider.requests = 0;
        {
            QPainter painter(&image);
            for (int i = 0; i < qMin(columns, once.pageCount()); ++i) {
                const QRect page(0, i * column.height(), column.width(), column.height());
                painter.save();
                painter.translate(QPoint(i * (column.width() + 25), 0) - page.topLeft());
                once.drawContents(&painter, page);
                painter.restore();
            }
        }
        const int perDrawing = provider.requests;
        QList<int> paintings;
        for (bool throughPixmap : {false, true, false}) {
            provider.requests = 0;
            image.fill(Qt::white);
            QPainter painter(&image);
            text.paint(&painter, Qt::white, throughPixmap);
            paintings << provider.requests;
        }
        // The columns are paged at the height found once, when the search tried another last.
        QVERIFY2(paintings.at(0) + paintings.at(1) <= 2 * perDrawing + perLayout,
                 qPrintable(QStringLiteral("%1 requests painting twice, %2 in one layout, %3 in one drawing")
                                .arg(paintings.at(0) + paintings.at(1))
                                .arg(perLayout)
                                .arg(perDrawing)));
        // The search ends at the height it found: the first painting lays out no more than
        // painting again does.
        if (endsThere)
            QCOMPARE(paintings.at(0), paintings.at(2));
        QCOMPARE(image.pixelColor(12, 12), kRed);
    }

    // Paged, Qt lays out a table, then lays it out again as it goes on to the text after it.
    // The step below the predicted height is shown to miss by the line that Qt places past the
    // column, before the rest is laid out: the sheet's table, which Qt places past a column as
    // tall as its unpaged height by the room it keeps at the foot, is laid out once unpaged,
    // once at the step below and twice at the height found.
    void stepBelowTheHeightFoundLaysTheTableOutOnce()
    {
        const QString html = sheet(SheetShape::Rows, 3, 16384)
                                 .replace(QStringLiteral("<b>Sheet 0</b>"), QStringLiteral("<img src=\"counted\">"));
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        KNQTextDocument once(&provider);
        const int perLayout = requestsInOneLayout(once, provider, html, 500);
        const qreal unpaged = once.size().height();
        QVERIFY(perLayout > 0);

        KNDocumentText text;
        setUp(text, &provider, html, 500, -1);
        provider.requests = 0;
        text.layout();
        // The step below the height found is tried: the column holds the text unpaged there.
        QVERIFY(text.columnSize().height() - 10 >= unpaged);
        QVERIFY2(provider.requests <= 4 * perLayout,
                 qPrintable(QStringLiteral("%1 requests, %2 in one layout").arg(provider.requests).arg(perLayout)));
    }

    // Qt leaves the lines of a cell placed by its height where they lie once the cell is placed,
    // across a column's foot at most heights: above the first height that holds the text, the
    // search tries many. A step that runs a line across a foot is laid out down to that line
    // only, about once, where asking whether it holds the text laid the table out twice.
    void stepsThatCutALineAreLaidOutDownToItOnly()
    {
        QString rows;
        for (int row = 0; row < 3; ++row)
            rows += QStringLiteral("<tr><td valign=\"middle\">%1</td><td>%2</td></tr>").arg(kStory.repeated(5), kStory.repeated(14));
        const QString html =
            QStringLiteral("<table border=\"1\"><tr><td><img src=\"counted\"></td><td></td></tr>%1</table>").arg(rows);
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        KNQTextDocument once(&provider);
        const int perLayout = requestsInOneLayout(once, provider, html, 237);
        QVERIFY(perLayout > 0);

        KNDocumentText text;
        setUp(text, &provider, html, 500, -1);
        text.setColumns(2);
        provider.requests = 0;
        text.layout();
        // Laying out whole each step tried and reading it took 27 layouts of the table; the
        // search takes 17.
        QVERIFY2(provider.requests <= 20 * perLayout,
                 qPrintable(QStringLiteral("%1 requests, %2 in one layout").arg(provider.requests).arg(perLayout)));
        // The search went past the first height that holds the text, where a line was cut.
        once.setPageSize(QSizeF(237, text.columnSize().height() - 10));
        QVERIFY(once.pageCount() <= 2);
        QVERIFY(!lineCutByAColumn(once).isEmpty());
    }

    // A text that no height holds is cut below its columns. Where it holds no drop cap, the
    // first painting cuts the text that the search read; later ones read it anew, alike.
    // A text with drop caps far taller than the tallest column is cut at it: its column shows
    // what a column of that fixed height shows, the letters above its foot made.
    // A text that no height holds shows its drop caps as a fixed column of the tallest height
    // does: its paragraphs, and a line-broken text, which is one paragraph.
    void textNoHeightHoldsShowsItsDropCapsAsAFixedColumn_data()
    {
        QTest::addColumn<bool>("lineBroken");
        QTest::newRow("paragraphs") << false;
        QTest::newRow("line-broken") << true;
    }

    void textNoHeightHoldsShowsItsDropCapsAsAFixedColumn()
    {
        QFETCH(bool, lineBroken);
        QString html;
        for (int i = 0; i < 700; ++i) {
            const QString day = QStringLiteral("%1Day %2: the scouts crossed the ford at dawn and came back by the hills.")
                                    .arg(i % 5 ? QString() : QStringLiteral("<img src=\"DROPCAP\">"))
                                    .arg(i);
            html += lineBroken ? (i ? QStringLiteral("<br>") : QString()) + day : QStringLiteral("<p>%1</p>").arg(day);
        }
        QSize column;
        const QImage searched = paintedBlock(html, 300, 1, -1, nullptr, &column);
        QVERIFY(column.height() + 10 > KNUtils::maximumPictureSide);
        const QImage fixed = paintedBlock(html, 300, 1, column.height());
        QCOMPARE(searched, fixed);
        const QString plain = QString(html).remove(QStringLiteral("<img src=\"DROPCAP\">"));
        QVERIFY(searched.copy(0, 0, 300, 400) != paintedBlock(plain, 300, 1, column.height()).copy(0, 0, 300, 400));
    }

    // A text that no height holds is painted cut below the tallest columns: the first painting
    // takes the text the search read and laid out, its drop caps made, and cuts it; the next
    // read it anew, as it is gone.
    void textThatNoHeightHoldsIsReadOnceForItsFirstPainting_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::newRow("lines") << QString();
        QTest::newRow("lines opened by a drop cap") << QStringLiteral("<p><img src=\"DROPCAP\">Once upon a time</p>");
    }

    void textThatNoHeightHoldsIsReadOnceForItsFirstPainting()
    {
        QFETCH(QString, opening);
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        KNDocumentText text;
        setUp(text, &provider, opening + QStringLiteral("<p><img src=\"counted\"></p>") + lines(2000), 300, -1);
        text.layout();
        QVERIFY(text.columnSize().height() + 10 > KNUtils::maximumPictureSide);
        QList<int> requests;
        QList<QImage> paintings;
        for (int i = 0; i < 3; ++i) {
            QImage image(300, 200, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            provider.requests = 0;
            text.paint(&painter, Qt::white, false);
            requests << provider.requests;
            paintings << image;
        }
        QCOMPARE(paintings.at(0), paintings.at(1));
        QCOMPARE(paintings.at(1), paintings.at(2));
        QVERIFY(inkColumns(paintings.at(0), 0, 200).first >= 0);
        QVERIFY2(requests.at(0) < requests.at(1),
                 qPrintable(QStringLiteral("%1 requests painting first, %2 then").arg(requests.at(0)).arg(requests.at(1))));
        QCOMPARE(requests.at(1), requests.at(2));
    }

    // A paragraph far longer than fixed columns, as a line-broken text is one, is laid out only
    // as far as they may show, its drop caps made there only: a picture at its end is never
    // asked for. The columns show what the whole text paged shows.
    void longParagraphIsLaidOutAsFarAsTheColumnsShow()
    {
        QString html;
        for (int i = 0; i < 800; ++i)
            html += QStringLiteral("%1%2Line %3 of the long road to the hills")
                        .arg(i ? QStringLiteral("<br>") : QString(), i % 7 ? QString() : QStringLiteral("<img src=\"DROPCAP\">"))
                        .arg(i);
        const QString withPicture = html + QStringLiteral("<img src=\"counted\"><p>after</p>");
        PictureProvider provider;
        provider.add(QStringLiteral("counted"), QSize(20, 20), kRed);
        for (int columns : {1, 3}) {
            for (int height : {60, 150}) {
                provider.requests = 0;
                paintedBlock(html, 500, columns, height, &provider);
                const int without = provider.requests;
                provider.requests = 0;
                const QImage painted = paintedBlock(withPicture, 500, columns, height, &provider);
                QVERIFY2(provider.requests == without,
                         qPrintable(QStringLiteral("%1 requests at %2, %3 without the picture").arg(provider.requests).arg(height).arg(without)));
                QVERIFY2(painted == pagedWhole(withPicture, 500, columns, height, &provider), qPrintable(QString::number(height)));
            }
        }
    }

    // Page 1 starts at the block's top, a column width and a gap right of page 0.
    void columnsSideBySide()
    {
        PictureProvider provider;
        provider.add(QStringLiteral("red"), QSize(30, 30), kRed);
        provider.add(QStringLiteral("blue"), QSize(30, 30), kBlue);
        KNDocumentText text;
        setUp(text, &provider,
              QStringLiteral("<p><img src=\"red\"></p><p style=\"page-break-before:always\"><img src=\"blue\"></p>"), 500,
              100);
        text.setColumns(2);
        text.layout();
        QImage image(600, 120, QImage::Format_ARGB32);
        for (bool throughPixmap : {false, true}) {
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                text.paint(&painter, Qt::transparent, throughPixmap);
            }
            int redLeft = -1;
            int blueLeft = -1;
            int redTop = -1;
            int blueTop = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c == kRed && redLeft < 0) {
                        redLeft = x;
                        redTop = y;
                    }
                    if (c == kBlue && blueLeft < 0) {
                        blueLeft = x;
                        blueTop = y;
                    }
                }
            }
            QVERIFY(redLeft >= 0 && blueLeft >= 0);
            QCOMPARE(blueLeft - redLeft, 262);
            // Both at the top of their column, page 1 not below page 0.
            QVERIFY2(redTop < 20 && blueTop < 30, qPrintable(QStringLiteral("%1 %2").arg(redTop).arg(blueTop)));
        }
    }

    // The column picture is scaled into the target size.
    void targetSize()
    {
        PictureProvider provider;
        provider.add(QStringLiteral("red"), QSize(100, 100), kRed);
        KNDocumentText text;
        setUp(text, &provider, QStringLiteral("<img src=\"red\">"), 120, 120);
        text.layout();
        text.setTargetSize(QSize(60, 60));
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            text.paint(&painter, Qt::white, false);
        }
        const int red = countColor(image, kRed);
        QVERIFY2(red > 2000 && red < 3000, qPrintable(QString::number(red)));
        QCOMPARE(image.pixelColor(100, 100), QColor(Qt::white));
    }

    // Letters are kept laid out from one text to the next: one laid out in another application
    // font is laid out anew, as a text without a font of its own takes the application's.
    void dropCapTakesTheApplicationFont()
    {
        const auto letterWidth = [] {
            KNQTextDocument document;
            document.setTextWidth(400);
            document.setHtml(QStringLiteral("<img src=\"DROPCAP\">%1").arg(kStory));
            KNDropCapProcessor processor(&document);
            processor.process();
            return processor.dropCaps().isEmpty() ? -1 : processor.dropCaps().first()->size.width();
        };
        const int plain = letterWidth();
        QFont spaced = QGuiApplication::font();
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 40);
        QGuiApplication::setFont(spaced);
        const int wide = letterWidth();
        useBundledFont(16);
        QVERIFY2(plain > 0 && wide >= plain + 40, qPrintable(QStringLiteral("%1 then %2").arg(plain).arg(wide)));
        QCOMPARE(letterWidth(), plain);
    }

    void dropCap_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("named");
        QTest::newRow("named") << "DROPCAP:title" << true;
        QTest::newRow("unnamed") << "DROPCAP" << false;
    }

    void dropCap()
    {
        QFETCH(QString, mark);
        QFETCH(bool, named);
        KNQTextDocument document;
        document.setTextWidth(400);
        document.setHtml(QStringLiteral("<img src=\"%1\">%2<br>there was<br>a king").arg(mark, kStory));
        KNDropCapProcessor processor(&document);
        processor.process();

        QVERIFY(!document.toHtml().contains(QStringLiteral("DROPCAP")));
        QVERIFY(document.toPlainText().contains(QStringLiteral("nce upon a time")));
        QVERIFY(!document.toPlainText().contains(QStringLiteral("once")));

        QCOMPARE(processor.dropCaps().size(), 1);
        const KNDropCap* dropCap = processor.dropCaps().first();
        QString name = QStringLiteral("title");
        if (!named) {
            bool number = false;
            QVERIFY(dropCap->name.toInt(&number) >= 0 && number);
            name = dropCap->name;
        }
        QCOMPARE(processor.dropCap(name), dropCap);
        QCOMPARE(dropCap->letter, QStringLiteral("o"));
        QCOMPARE(dropCap->lineIndex, 0);

        // The letter spans the first two lines of its paragraph: upper case at their total height.
        QTextCursor cursor(&document);
        cursor.setPosition(document.toPlainText().indexOf(QStringLiteral("nce")));
        const QRect first = processor.cursorLineRect(cursor);
        cursor.movePosition(QTextCursor::Down);
        const QRect second = processor.cursorLineRect(cursor);
        QCOMPARE(dropCap->size.height(), first.height() + second.height());
        QVERIFY(dropCap->html().endsWith(QStringLiteral("<font style='font-size:%1px'>O").arg(first.height() + second.height())));
        QVERIFY(dropCap->size.width() > 0);
        QCOMPARE(dropCap->paintRect(), QRect(dropCap->rect.topLeft(), QSize(dropCap->rect.width(), first.height() + second.height())));
        QCOMPARE(dropCap->rect.top(), first.top());
        QVERIFY(first.left() > dropCap->rect.right() && second.left() > dropCap->rect.right());
        QCOMPARE(dropCapFaults(document, processor, 1, {2}), QString());
    }

    // A letter that reaches past its paragraph is as tall as the lines it spans wherever the
    // paragraph lies: far down a long text too, where the layout had not come when the drop
    // caps above it were made.
    void letterSpansItsLinesFarDownTheText_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("a one-line paragraph") << QStringLiteral("<p><img src=\"DROPCAP:late\">Short</p><p>after</p>");
        QTest::newRow("a one-line paragraph last in a table")
            << QStringLiteral("<table><tr><td><p><img src=\"DROPCAP:late\">Short</p></td></tr></table><p>after</p>");
    }

    void letterSpansItsLinesFarDownTheText()
    {
        QFETCH(QString, shape);
        const auto letter = [&](int paragraphsAbove) {
            KNQTextDocument document;
            document.setHtml(QStringLiteral("<p><img src=\"DROPCAP:first\">%1</p>").arg(kStory)
                             + QStringLiteral("<p>word word word</p>").repeated(paragraphsAbove) + shape);
            document.setPageSize(QSizeF(400, -1));
            KNDropCapProcessor dropCaps(&document);
            dropCaps.process();
            const KNDropCap* late = dropCaps.dropCap(QStringLiteral("late"));
            return qMakePair(late ? late->size.height() : -1,
                             int(document.toPlainText().count(QChar::ObjectReplacementCharacter)));
        };
        const auto near = letter(1);
        QVERIFY(near.first > 0);
        for (int paragraphsAbove : {100, 400})
            QCOMPARE(letter(paragraphsAbove), near);
    }

    // In a cell that sits at its middle or bottom beside a taller cell, a paragraph that its
    // spacers, or those of a later paragraph, lengthen by a line moves up: each letter stays
    // beside the first line of its text.
    void lettersFollowParagraphsThatTheirCellMoves_data()
    {
        QTest::addColumn<QString>("alignment");
        QTest::newRow("bottom") << QStringLiteral("bottom");
        QTest::newRow("middle") << QStringLiteral("middle");
    }

    void lettersFollowParagraphsThatTheirCellMoves()
    {
        QFETCH(QString, alignment);
        const QStringList words = QStringLiteral("omicron pi rho sigma tau upsilon phi chi psi omega and more words here "
                                                 "to wrap again and on")
                                      .split(QLatin1Char(' '));
        for (int count = 4; count <= words.size(); ++count) {
            const QString html = QStringLiteral("<table border=\"1\" width=\"400\"><tr><td valign=\"%1\" width=\"200\">"
                                                "<p><img src=\"DROPCAP:first\">alpha beta gamma delta epsilon zeta eta theta</p>"
                                                "<p><img src=\"DROPCAP:second\">%2</p></td><td width=\"200\">%3</td></tr></table>")
                                     .arg(alignment, words.mid(0, count).join(QLatin1Char(' ')), kStory.repeated(2));
            KNQTextDocument document;
            document.setHtml(html);
            document.setPageSize(QSizeF(420, -1));
            KNDropCapProcessor dropCaps(&document);
            dropCaps.process();
            for (const QString& name : {QStringLiteral("first"), QStringLiteral("second")}) {
                const KNDropCap* dropCap = dropCaps.dropCap(name);
                QVERIFY(dropCap);
                const QString opening = name == QLatin1String("first") ? QStringLiteral("lpha") : words.first().mid(1);
                QTextBlock paragraph = document.begin();
                while (paragraph.isValid() && !paragraph.text().contains(opening))
                    paragraph = paragraph.next();
                QVERIFY(paragraph.isValid());
                const qreal lineTop = document.documentLayout()->blockBoundingRect(paragraph).top()
                                      + paragraph.layout()->lineAt(0).y();
                QVERIFY2(qAbs(dropCap->rect.top() - lineTop) <= 1,
                         qPrintable(QStringLiteral("%1 words: the letter of the %2 paragraph at %3, its line at %4")
                                        .arg(count).arg(name).arg(dropCap->rect.top()).arg(lineTop)));
            }
        }
    }

    // A paragraph whose first word cannot stand beside its letter, starting at a column's
    // foot: its text goes to the next column, and the letter with it.
    void dropCapFollowsItsLineOntoTheNextColumn()
    {
        const QString html = QStringLiteral("<p>word word</p>").repeated(8)
                             + QStringLiteral("<p style='font-size:30px'><img src=\"DROPCAP:title\">"
                                              "Abcdefghijklmnopqrstuvwxyzabcdefgh</p>");
        const int height = 280;
        KNQTextDocument document;
        document.setHtml(html);
        document.setPageSize(QSizeF(335, height));
        KNDropCapProcessor dropCaps(&document);
        dropCaps.process();
        const KNDropCap* dropCap = dropCaps.dropCap(QStringLiteral("title"));
        QVERIFY(dropCap);
        const QTextBlock paragraph = document.lastBlock();
        const qreal paragraphTop = document.documentLayout()->blockBoundingRect(paragraph).top();
        const QTextLine text = paragraph.layout()->lineForTextPosition(paragraph.text().indexOf(QLatin1Char('b')));
        const qreal textTop = paragraphTop + text.y();
        QCOMPARE(int(textTop / height), 1);
        QVERIFY2(dropCap->rect.top() >= height && dropCap->rect.top() <= textTop,
                 qPrintable(QStringLiteral("letter at %1, its line at %2").arg(dropCap->rect.top()).arg(textTop)));

        // Nothing of the letter at the foot of the first column, below the last short paragraph.
        const QImage image = paintedBlock(html, 335 * 2 + 25, 2, height);
        QCOMPARE(inkColumns(image.copy(0, 245, 335, height - 245), 0, height).first, -1);
    }

    // Drop caps in table cells take their own marks and letters out and leave the text of the
    // other cells.
    void dropCapsInTableCellsKeepTheText_data()
    {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("in two cells") << QStringLiteral("<td><img src=\"DROPCAP\">alpha</td><td><img src=\"DROPCAP\">beta</td>")
                                      << QStringList{QStringLiteral("lpha"), QStringLiteral("eta")};
        QTest::newRow("alone in its cell") << QStringLiteral("<td><img src=\"DROPCAP\"></td><td>beta</td>")
                                           << QStringList{QStringLiteral("beta")};
    }

    void dropCapsInTableCellsKeepTheText()
    {
        QFETCH(QString, cells);
        QFETCH(QStringList, kept);
        KNQTextDocument document;
        document.setHtml(QStringLiteral("<table><tr>%1</tr></table><p>after</p>").arg(cells));
        KNDropCapProcessor dropCaps(&document);
        dropCaps.process();
        const QString text = document.toPlainText();
        for (const QString& words : kept + QStringList{QStringLiteral("after")})
            QVERIFY2(text.contains(words), qPrintable(text));
    }

    // A drop cap in a table that crosses the foot of fixed columns stays with its line when the
    // rest of the table is cut: drawn as the same text whose table cannot be cut (a cell
    // spanning rows at its end, below the columns, keeps it whole).
    void dropCapsInACutTableStayWithTheirLines()
    {
        const QString longCell = QStringLiteral("<p>%1</p>").arg(kStory).repeated(12);
        const QString rows = QStringLiteral("<tr><td>%1</td><td><img src=\"DROPCAP:first\">%2</td></tr>").arg(longCell, kStory)
                             + QStringLiteral("<tr><td><img src=\"DROPCAP:late\">%1</td><td>east</td></tr>").arg(kStory).repeated(8);
        const QString cut = QStringLiteral("<table border=\"1\">%1</table>").arg(rows);
        const QString whole = QStringLiteral("<table border=\"1\">%1<tr><td rowspan=\"2\"></td><td></td></tr></table>").arg(rows);
        QCOMPARE(pixelDigest(paintedBlock(cut, 500, 2, 160)), pixelDigest(paintedBlock(whole, 500, 2, 160)));
    }

    // A letter spans as many of its paragraph's lines as its style asks, line breaks or not,
    // and no more than the paragraph has: a one-line paragraph gets a letter one line tall,
    // whatever follows it. Each drop cap keeps its own name and letter, beside its own lines,
    // and no letter covers another.
    void aLetterSpansItsParagraphsLines_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::newRow("one-line paragraphs")
            << QStringLiteral("<p><img src=\"DROPCAP:a\">Alpha</p><p><img src=\"DROPCAP:b\">Beta</p><p>%1</p>").arg(kStory) << 1 << 1;
        QTest::newRow("a mark on the letter's second line")
            << QStringLiteral("<p><img src=\"DROPCAP:a\">Alpha<br><img src=\"DROPCAP:b\">Beta</p><p>%1</p>").arg(kStory) << 1 << 1;
        QTest::newRow("one-line cells above a long one")
            << QStringLiteral("<table border=\"1\"><tr><td><img src=\"DROPCAP:a\">Alpha</td><td>east</td></tr>"
                              "<tr><td><img src=\"DROPCAP:b\">Beta</td><td>west</td></tr><tr><td>%1</td><td>x</td></tr></table>")
                   .arg(kStory)
            << 1 << 1;
        QTest::newRow("one-line cells, a floating frame in the text")
            << QStringLiteral("<table border=\"1\"><tr><td><img src=\"DROPCAP:a\">Alpha</td><td>east</td></tr>"
                              "<tr><td><img src=\"DROPCAP:b\">Beta</td><td>west</td></tr><tr><td>%1</td><td>x</td></tr></table>"
                              "<table style=\"float:right\"><tr><td>x</td></tr></table>")
                   .arg(kStory)
            << 1 << 1;
        QTest::newRow("a one-line paragraph above a long one")
            << QStringLiteral("<p><img src=\"DROPCAP:a\">Alpha</p><p><img src=\"DROPCAP:b\">Beta %1</p>").arg(kStory) << 1 << 2;
        QTest::newRow("line-broken paragraphs")
            << QStringLiteral("<img src=\"DROPCAP:a\">Alpha %1<br><img src=\"DROPCAP:b\">Beta<br>%1").arg(kStory) << 2 << 2;
    }

    void aLetterSpansItsParagraphsLines()
    {
        QFETCH(QString, html);
        QFETCH(int, a);
        QFETCH(int, b);
        KNQTextDocument document;
        document.setHtml(html);
        document.setPageSize(QSizeF(400, -1));
        KNDropCapProcessor dropCaps(&document);
        dropCaps.process();
        const KNDropCap* first = dropCaps.dropCap(QStringLiteral("a"));
        const KNDropCap* second = dropCaps.dropCap(QStringLiteral("b"));
        QVERIFY(first && second);
        QCOMPARE(first->letter, QStringLiteral("A"));
        QCOMPARE(second->letter, QStringLiteral("B"));
        const QString text = document.toPlainText();
        QVERIFY2(text.contains(QStringLiteral("lpha")) && text.contains(QStringLiteral("eta")) && !text.contains(QStringLiteral("Alpha"))
                     && !text.contains(QStringLiteral("Beta")),
                 qPrintable(text));
        QVERIFY(!first->paintRect().intersects(second->paintRect()));
        QCOMPARE(dropCapFaults(document, dropCaps, 2, {a, b}), QString());
    }

    // Every mark draws its own letter beside its own lines, whichever name it gives and however
    // many marks share one style: a package gives one style to the editors of a whole sheet,
    // and a text may name one drop cap twice. The package's style stays as it was given.
    void everyMarkDrawsItsOwnLetter_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("ownNames");
        QTest::addColumn<int>("letters");
        QTest::newRow("twelve rows, each its editor's, one style")
            << sheetOfRows(QStringLiteral("DROPCAP:editor%1")) << sheetOfRows(QStringLiteral("DROPCAP:editor%1")) << 12;
        QTest::newRow("twelve rows of one name")
            << sheetOfRows(QStringLiteral("DROPCAP:title")) << sheetOfRows(QStringLiteral("DROPCAP:editor%1")) << 12;
        const QString twice = QStringLiteral("<p><img src=\"DROPCAP:%1\">%3</p><p>%4</p><p><img src=\"DROPCAP:%2\">%3</p>")
                                  .arg(QStringLiteral("%1"), QStringLiteral("%2"), kStory, kStory);
        QTest::newRow("one name twice in a story")
            << twice.arg(QStringLiteral("title"), QStringLiteral("title")) << twice.arg(QStringLiteral("first"), QStringLiteral("second")) << 2;
    }

    void everyMarkDrawsItsOwnLetter()
    {
        QFETCH(QString, html);
        QFETCH(QString, ownNames);
        QFETCH(int, letters);
        SharedDropCapProvider shared(false);
        SharedDropCapProvider copies(true);
        const QImage drawn = paintedBlock(html, 400, 1, -1, &shared);
        QCOMPARE(drawn, paintedBlock(ownNames, 400, 1, -1, &copies));
        QVERIFY(shared.style.letter.isEmpty() && shared.style.rect.isNull() && shared.style.size.isEmpty());
        QCOMPARE(shared.style.name, QStringLiteral("shared"));

        // Each letter is drawn, and no first letter is taken away without it.
        KNQTextDocument document;
        document.setHtml(html);
        document.setPageSize(QSizeF(400, -1));
        KNDropCapProcessor dropCaps(&document);
        dropCaps.setRessourceProvider(&shared);
        dropCaps.process();
        const QImage alone = lettersOnly(document, dropCaps);
        int bands = 0;
        for (int y = 0, inked = false; y < alone.height(); ++y) {
            const bool ink = inkColumns(alone, y, y + 1).first >= 0;
            bands += ink && !inked;
            inked = ink;
        }
        QCOMPARE(bands, letters);
        QCOMPARE(document.toPlainText().count(QStringLiteral("ow ")), html.count(QStringLiteral("Row ")));
    }

    // A mark within a line takes the first letter of its line. Where one mark ends a line, the
    // next line's letter lies right after it: each letter stays, in its text or drawn as its
    // drop cap, at every width.
    void marksWithinLinesKeepEveryLetter()
    {
        const QString html = QStringLiteral("<p>then by <img src=\"DROPCAP\">And <img src=\"DROPCAP\">To river over at mill of to "
                                            "<img src=\"DROPCAP\">Over</p>");
        const auto letters = [](const QString& text) { return int(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); })); };
        QTextDocument unmarked;
        unmarked.setHtml(QString(html).remove(QStringLiteral("<img src=\"DROPCAP\">")));
        const int expected = letters(unmarked.toPlainText());
        for (int width = 80; width <= 400; ++width) {
            KNQTextDocument document;
            document.setHtml(html);
            document.setPageSize(QSizeF(width, -1));
            KNDropCapProcessor dropCaps(&document);
            dropCaps.process();
            QString drawn;
            for (const KNDropCap* made : dropCaps.dropCaps()) {
                if (!made->rect.isNull())
                    drawn += made->letter;
            }
            const int kept = letters(document.toPlainText()) + letters(drawn);
            QVERIFY2(kept == expected, qPrintable(QStringLiteral("at %1: %2 letters of %3, %4 drawn as drop caps: %5")
                                                      .arg(width).arg(kept).arg(expected).arg(drawn, document.toPlainText())));
        }
    }

    // A letter is drawn whole in its room beside its lines, its foot above the foot of the last
    // of them, where a cell's border runs below a one-line cell; the text keeps its paragraphs.
    void letterDrawnWithinItsLines_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("marks");
        QTest::newRow("one-line rows, each opening with a drop cap")
            << QStringLiteral("<table border=\"1\"><tr><td><img src=\"DROPCAP:a\">Alpha</td></tr>"
                              "<tr><td><img src=\"DROPCAP:b\">Beta</td></tr></table><p>after the table</p>")
            << 2;
        QTest::newRow("the last row of a table") << QStringLiteral("<table border=\"1\"><tr><td><img src=\"DROPCAP:a\">Alpha</td></tr></table>") << 1;
        QTest::newRow("a one-line text") << QStringLiteral("<p><img src=\"DROPCAP:a\">Alpha</p>") << 1;
        QTest::newRow("a one-line paragraph above a table")
            << QStringLiteral("<p><img src=\"DROPCAP:a\">Alpha</p><table border=\"1\"><tr><td>north</td></tr></table>") << 1;
        QTest::newRow("a story") << QStringLiteral("<p><img src=\"DROPCAP:a\">%1</p>").arg(kStory) << 1;
        QTest::newRow("letters with tails") << QStringLiteral("<p><img src=\"DROPCAP:a\">Quiet %1</p><p><img src=\"DROPCAP:b\">Joy</p>").arg(kStory) << 2;
    }

    void letterDrawnWithinItsLines()
    {
        QFETCH(QString, html);
        QFETCH(int, marks);
        KNQTextDocument document;
        document.setHtml(html);
        document.setPageSize(QSizeF(300, -1));
        const QString before = document.toPlainText();
        KNDropCapProcessor dropCaps(&document);
        dropCaps.process();
        QCOMPARE(dropCapFaults(document, dropCaps, marks), QString());
        QCOMPARE(document.blockCount(), before.count(QLatin1Char('\n')) + 1);
    }

    // Every mark draws its letter, as many lines tall as its style asks or as its paragraph is
    // where that is shorter, in a room that each of those lines clears, laid out as the text is,
    // unpaged and paged: where the letter's room sends a word onto the next line, in cells of
    // every column at every depth, in list items, in centred, justified and right-aligned
    // paragraphs, beside pictures and in a style of four lines.
    void lettersClearOfTheirWords_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("marks");
        QTest::addColumn<QList<int>>("spans");
        QString days;
        QString ownDays;
        for (int day = 1; day <= 60; ++day) {
            const QString line = QStringLiteral("%1Day %2: the scouts crossed the ford at dawn.")
                                     .arg(day % 5 == 1 ? QStringLiteral("<img src=\"DROPCAP\">") : QString())
                                     .arg(day);
            days += (day > 1 ? QStringLiteral("<br>") : QString()) + line;
            ownDays += QStringLiteral("<p>%1</p>").arg(line);
        }
        QTest::newRow("line-broken days, early line breaks") << days << 170 << 12 << QList<int>();
        QTest::newRow("days of their own, early line breaks") << ownDays << 170 << 12 << QList<int>();
        // Each letter spans its day's line and the next day's.
        QTest::newRow("line-broken days, on one line each") << days << 500 << 12 << QList<int>(12, 2);
        QString roster;
        for (int row = 0; row < 6; ++row) {
            roster += QStringLiteral("<tr><td><img src=\"DROPCAP\">Scout %1</td><td><img src=\"DROPCAP\">%2</td>"
                                     "<td><img src=\"DROPCAP\">%3</td></tr>")
                          .arg(row)
                          .arg(row % 2 ? QStringLiteral("Ranger") : kStory.left(60))
                          .arg(row % 3 ? QStringLiteral("north") : kStory);
        }
        QTest::newRow("a roster, every cell opened")
            << QStringLiteral("<table border=\"1\" width=\"100%\">%1</table>").arg(roster) << 500 << 18 << QList<int>();
        QTest::newRow("nested cells")
            << QStringLiteral("<table border=\"1\"><tr><td>%1</td><td><table border=\"1\"><tr><td>in</td>"
                              "<td><img src=\"DROPCAP\">%1</td><td><table border=\"1\"><tr><td>x</td><td><img src=\"DROPCAP\">"
                              "Deep %1</td></tr></table></td></tr></table></td></tr></table>")
                   .arg(kStory)
            << 600 << 2 << QList<int>();
        QTest::newRow("a style of four lines")
            << QStringLiteral("<p><img src=\"DROPCAP:tale\">%1 %1</p><p>%1</p><p><img src=\"DROPCAP:tale\">Short</p>").arg(kStory)
            << 300 << 2 << QList<int>{4, 1};
        QTest::newRow("centred, justified and right-aligned")
            << QStringLiteral("<p align=\"center\"><img src=\"DROPCAP\">Title</p><p align=\"center\"><img src=\"DROPCAP\">%1</p>"
                              "<p align=\"justify\"><img src=\"DROPCAP\">%1</p><p align=\"right\"><img src=\"DROPCAP\">%1</p>")
                   .arg(kStory)
            << 260 << 4 << QList<int>{1, 2, 2, 2};
        // A first line that its next word leaves short, which Qt keeps at the whole width where
        // it places the room after laying the line out.
        QTest::newRow("aligned first lines left short")
            << QStringLiteral("<p align=\"right\"><img src=\"DROPCAP\">Right extraordinarily incomprehensible words of %1</p>"
                              "<p align=\"center\"><img src=\"DROPCAP\">Centre extraordinarily incomprehensible words of %1</p>"
                              "<p align=\"justify\"><img src=\"DROPCAP\">Justified extraordinarily incomprehensible words of %1</p>")
                   .arg(kStory)
            << 260 << 3 << QList<int>{2, 2, 2};
        QTest::newRow("list items")
            << QStringLiteral("<ul><li><img src=\"DROPCAP\">%1</li><li>plain</li><li><img src=\"DROPCAP\">Short</li></ul>"
                              "<ol><li>first</li><li><img src=\"DROPCAP\">%1</li></ol>")
                   .arg(kStory)
            << 280 << 3 << QList<int>{2, 1, 2};
        QTest::newRow("pictures between and beside")
            << QStringLiteral("<p><img src=\"DROPCAP\">%1 <img src=\":/none\" width=\"30\" height=\"40\"> %1</p>"
                              "<p><img src=\":/none\" width=\"30\" height=\"40\"></p><p><img src=\"DROPCAP\">A <span "
                              "style=\"font-size:30px\">tall</span> word and %1</p>")
                   .arg(kStory)
            << 260 << 2 << QList<int>{2, 2};
        QTest::newRow("a mark within its line")
            << QStringLiteral("<p>Once <img src=\"DROPCAP\">upon %1</p><p><img src=\"DROPCAP\">Twice <img src=\"DROPCAP\">over %1</p>")
                   .arg(kStory)
            << 300 << 2 << QList<int>{2, 2};
        QTest::newRow("a word longer than the room leaves") << QStringLiteral("<p><img src=\"DROPCAP\">Incomprehensibilities %1</p>").arg(kStory)
                                                           << 100 << 1 << QList<int>();
    }

    void lettersClearOfTheirWords()
    {
        QFETCH(QString, html);
        QFETCH(int, width);
        QFETCH(int, marks);
        QFETCH(QList<int>, spans);
        DropCapProvider provider;
        provider.dropCap.name = QStringLiteral("tale");
        provider.dropCap.lines = 4;
        provider.dropCap.spacing = 5;
        for (const qreal pageHeight : {qreal(-1), qreal(130)}) {
            KNQTextDocument document(&provider);
            KNDropCapProcessor::readHtml(document, html);
            document.setPageSize(QSizeF(width, -1));
            KNDropCapProcessor dropCaps(&document);
            dropCaps.setRessourceProvider(&provider);
            dropCaps.process();
            document.setPageSize(QSizeF(width, pageHeight));
            QVERIFY(!document.toPlainText().contains(QStringLiteral("DROPCAP")));
            QCOMPARE(dropCapFaults(document, dropCaps, marks, pageHeight < 0 ? spans : QList<int>()), QString());
        }
    }

    // Where the words beside a letter cannot stand there, Qt sends them below its room, runs a
    // word longer than its column past the column's side, or breaks a word that a line of the
    // column holds whole: the letter goes back into its text, which Qt lays out as it lays out a
    // text without drop caps. A word longer than its column is broken beside the letter, as Qt
    // breaks it in any line.
    void aLetterInAColumnTooNarrowForItsWords_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("letters");
        QTest::newRow("a word longer than the column") << QStringLiteral("<p><img src=\"DROPCAP\">Incomprehensibilities of %1</p>").arg(kStory)
                                                      << 150 << QStringLiteral("ncomprehensibilities") << 1;
        QTest::newRow("a word longer than a cell")
            << QStringLiteral("<table border=\"1\"><tr><td>%1</td><td><img src=\"DROPCAP\">Incomprehensibilities of the road</td></tr></table>")
                   .arg(kStory)
            << 260 << QStringLiteral("ncomprehensibilities") << 1;
        QTest::newRow("a word the room leaves too little width for")
            << QStringLiteral("<p><img src=\"DROPCAP\">Oak watches the south gate</p>") << 90 << QStringLiteral("Oak watches") << 0;
        QTest::newRow("a word the room leaves too little width for, in a cell")
            << QStringLiteral("<table border=\"1\"><tr><td>%1</td><td><img src=\"DROPCAP\">Oak watches the south gate</td></tr></table>")
                   .arg(kStory)
            << 200 << QStringLiteral("Oak watches") << 0;
        QTest::newRow("a column narrower than the letter and a word")
            << QStringLiteral("<p><img src=\"DROPCAP:tale\">Wide words</p>") << 60 << QStringLiteral("Wide") << 0;
        // "unthinkable" is 105.9 pixels wide, a line of the column 105.
        QTest::newRow("a word a pixel wider than a line of the column")
            << QStringLiteral("<p><img src=\"DROPCAP\">Go unthinkable far</p>") << 113 << QStringLiteral("o unthinkable") << 1;
    }

    void aLetterInAColumnTooNarrowForItsWords()
    {
        QFETCH(QString, html);
        QFETCH(int, width);
        QFETCH(QString, word);
        QFETCH(int, letters);
        DropCapProvider provider;
        provider.dropCap.name = QStringLiteral("tale");
        provider.dropCap.lines = 3;
        KNQTextDocument document(&provider);
        document.setHtml(html);
        document.setPageSize(QSizeF(width, -1));
        KNDropCapProcessor dropCaps(&document);
        dropCaps.setRessourceProvider(&provider);
        dropCaps.process();
        QVERIFY2(document.toPlainText().contains(word), qPrintable(document.toPlainText()));
        QCOMPARE(dropCapFaults(document, dropCaps, letters), QString());
    }

    // A letter that goes back into its text leaves nothing of its room: its paragraph lays out
    // as the same paragraph without the mark, unpaged and in columns of either height, where
    // the room would break a word that a line of the column holds whole.
    void aLetterPutBackLaysOutAsWithoutItsMark_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("width");
        QTest::newRow("four lines beside a long word, a column of 170")
            << QStringLiteral("<p><img src=\"DROPCAP:tale\">Hme fji rjj clwwfbmmyne ca the words go on for a while "
                              "longer</p>")
            << 170;
        QTest::newRow("long words in a bloc of 170")
            << QStringLiteral("<p style=\"font-size:14px\"><img src=\"DROPCAP\">So notwithstandingly long words come</p>")
            << 170;
        QTest::newRow("long words in a bloc of 120")
            << QStringLiteral("<p style=\"font-size:14px\">Before</p><p style=\"font-size:14px\"><img src=\"DROPCAP\">So "
                              "unthinkably long words come</p><p>after</p>")
            << 120;
        QTest::newRow("long words in a second cell")
            << QStringLiteral("<table border=\"1\" width=\"100%\"><tr><td>west of the river there was a king</td><td "
                              "style=\"font-size:14px\"><img src=\"DROPCAP\">So unthinkably long words come</td></tr></table>")
            << 230;
        QTest::newRow("long words in a list item")
            << QStringLiteral("<ul><li style=\"font-size:14px\"><img src=\"DROPCAP\">So notwithstandingly long words "
                              "come</li></ul>")
            << 210;
        // A word of one letter: its line keeps the space or the line break after it beside the
        // room, which leaves the cell no width for the words or a picture, and Qt sends them
        // below it. The letter grew down to them and widened its cell each round.
        const QList<QPair<const char*, QString>> oneLetter{
            {"a space", QStringLiteral("A the scouts came back")},
            {"a line break", QStringLiteral("A<br>the scouts came back")},
            {"a picture", QStringLiteral("A <img src=\":/none\" width=\"30\" height=\"16\"> the scouts came back")},
        };
        for (const auto& [after, words] : oneLetter) {
            for (const int width : {40, 68, 100})
                QTest::addRow("a word of one letter and %s in a cell its room fills, %d", after, width)
                    << QStringLiteral("<table border=\"1\" width=\"100%\"><tr><td>west of the river</td><td><img "
                                      "src=\"DROPCAP:tale\">%1</td></tr></table>")
                           .arg(words)
                    << width;
        }
        // "unthinkable" is 105.9 pixels wide, a line of the column 106.
        QTest::newRow("a word as wide as a line of the column")
            << QStringLiteral("<p><img src=\"DROPCAP\">Go unthinkable far</p>") << 114;
        QTest::newRow("a word as wide as a line of a cell")
            << QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr><td><img src=\"DROPCAP\">Go "
                              "unthinkable far</td></tr></table>")
            << 114;
    }

    void aLetterPutBackLaysOutAsWithoutItsMark()
    {
        QFETCH(QString, html);
        QFETCH(int, width);
        TaleText text(html, width);
        KNQTextDocument& document = text.document;
        KNDropCapProcessor& dropCaps = text.dropCaps;
        QCOMPARE(dropCaps.dropCaps().size(), 0);
        KNQTextDocument plain;
        plain.setHtml(withoutMarks(html));
        plain.setPageSize(QSizeF(width, -1));
        QCOMPARE(lineBreaks(document), lineBreaks(plain));
        for (const int height : {-1, 400})
            QCOMPARE(paintedBlock(html, width, 1, height, &text.provider), paintedBlock(withoutMarks(html), width, 1, height));
    }

    // A mark within a line takes the first letter of its line as the rooms made before it leave
    // the text, and stands beside its own lines; one on a line that Qt starts within a word too
    // long for the width beside a room takes no letter from the word. Where every letter goes
    // back, the paragraph lays out as without its marks.
    void marksWithinLinesTakeTheirLineAsTheRoomsAboveLeaveIt_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QList<int>>("spans");
        const QString twoMarks = QStringLiteral("<p>riders rest <img src=\"DROPCAP\">Of riders of and riders down "
                                                "<img src=\"DROPCAP:tale\">Went by</p>");
        QTest::newRow("the second letter below the first") << twoMarks << 140 << QStringLiteral("rr") << QList<int>{2, 4};
        QTest::newRow("the second letter right below the first") << twoMarks << 212 << QStringLiteral("rr") << QList<int>{2, 2};
        QTest::newRow("a second letter of one line")
            << QStringLiteral("<p>by the at then mill on w rode <img src=\"DROPCAP\">Scouts then the <img src=\"DROPCAP\">On</p>") << 164
            << QStringLiteral("mt") << QList<int>{2, 1};
        QTest::newRow("a room that its line's words moved, below them")
            << QStringLiteral("<p>rest came a <img src=\"DROPCAP\">Riders and <img src=\"DROPCAP:tale\">And of mill ford down "
                              "<img src=\"DROPCAP:tale\">Hill came</p>")
            << 204 << QStringLiteral("rRd") << QList<int>{1, 2, 1};
        QTest::newRow("a letter right of the letter above")
            << QStringLiteral("<p>ford riders at ford band <img src=\"DROPCAP\">Mill <img src=\"DROPCAP\">W came at by mill d d "
                              "<img src=\"DROPCAP\">D by dawn went <img src=\"DROPCAP:tale\">Hill a <img src=\"DROPCAP\">Went "
                              "<img src=\"DROPCAP\">On by <img src=\"DROPCAP\">Rest rode</p>")
            << 172 << QStringLiteral("fWmdW") << QList<int>{1, 1, 1, 3, 2};
        QTest::newRow("a room beside the words of the line before, once the rounds are spent")
            << QStringLiteral("<p>went riders <img src=\"DROPCAP:tale\">Over a <img src=\"DROPCAP\">On by "
                              "<img src=\"DROPCAP:tale\">At mill dawn d a went over <img src=\"DROPCAP:tale\">And on "
                              "<img src=\"DROPCAP:tale\">Came ford hill band <img src=\"DROPCAP\">To <img src=\"DROPCAP:tale\">Riders "
                              "<img src=\"DROPCAP\">Band riders <img src=\"DROPCAP:tale\">A scouts the came</p>")
            << 196 << QStringLiteral("wOAh") << QList<int>{1, 1, 3, 2};
        QTest::newRow("a second mark on a line beside the first letter")
            << QStringLiteral("<p>rode hill <img src=\"DROPCAP:tale\">And d "
                              "<img src=\"DROPCAP:tale\">W went and went of scouts a mill the the ford band riders</p>")
            << 140 << QStringLiteral("r") << QList<int>{4};
        QTest::newRow("a line started within a word")
            << QStringLiteral("<p>w d on a dawn of <img src=\"DROPCAP:tale\">To down by <img src=\"DROPCAP\">Band by</p>") << 116
            << QString() << QList<int>();
        QTest::newRow("a room that the words before it moved within its line")
            << QStringLiteral("<p>w d on a dawn of <img src=\"DROPCAP:tale\">To down by <img src=\"DROPCAP\">Band by</p>") << 212
            << QStringLiteral("w") << QList<int>{3};
        QTest::newRow("three marks, a line started within a word")
            << QStringLiteral("<p>dawn the <img src=\"DROPCAP:tale\">D w over a "
                              "<img src=\"DROPCAP\">To dawn <img src=\"DROPCAP\">Of scouts band d rest w scouts a</p>")
            << 116 << QStringLiteral("O") << QList<int>{2};
    }

    void marksWithinLinesTakeTheirLineAsTheRoomsAboveLeaveIt()
    {
        QFETCH(QString, html);
        QFETCH(int, width);
        QFETCH(QString, letters);
        QFETCH(QList<int>, spans);
        TaleText text(html, width);
        QString drawn;
        for (const KNDropCap* dropCap : text.dropCaps.dropCaps())
            drawn += dropCap->letter;
        QCOMPARE(drawn, letters);
        QCOMPARE(dropCapFaults(text.document, text.dropCaps, int(letters.size()), spans), QString());
        if (letters.isEmpty()) {
            KNQTextDocument plain;
            plain.setHtml(withoutMarks(html));
            plain.setPageSize(QSizeF(width, -1));
            QCOMPARE(lineBreaks(text.document), lineBreaks(plain));
        }
    }

    // A letter whose room would crowd its words at the width its paragraph is foretold goes back
    // into the text before the text is laid out, so that letters in narrow cells cost no second
    // layout, and comes out again where the laid-out width leaves its words room: the same
    // letters stand as where every room is laid out first.
    void lettersThatWouldCrowdTheirWordsGoBackBeforeTheTextIsLaidOut()
    {
        {
            // Tables in the cells of a sheet in a column of 300, whose cells are too narrow for
            // many of their letters.
            const QString html = nestedDropCapTables(3000);
            TaleText text(html, 300);
            const int marks = int(html.count(QStringLiteral("DROPCAP")));
            const int letters = int(text.dropCaps.dropCaps().size());
            QVERIFY2(letters > 0 && letters < marks, qPrintable(QStringLiteral("%1 of %2").arg(letters).arg(marks)));
            QCOMPARE(text.dropCaps.refits(), 0);
            QCOMPARE(dropCapFaults(text.document, text.dropCaps, letters), QString());
        }
        {
            // The second cell gets far more than half the table, which the first does not need:
            // the letter foretold too wide for its words stands after all, a letter of the text
            // below it too.
            const QString html = QStringLiteral("<table border=\"1\" width=\"100%\"><tr><td>a</td><td><img "
                                                "src=\"DROPCAP\">Wanderers of the long road come home</td></tr></table>"
                                                "<p><img src=\"DROPCAP\">Another tale of the road and the hills goes on</p>");
            TaleText text(html, 160);
            QCOMPARE(text.dropCaps.dropCaps().size(), 2);
            QCOMPARE(text.dropCaps.dropCaps().first()->letter, QStringLiteral("W"));
            QCOMPARE(dropCapFaults(text.document, text.dropCaps, 2), QString());
        }
        {
            // The layout measures the pieces of a word broken beside the letter as Qt stretches
            // the lines of a justified paragraph: the letter stands, beside them.
            DropCapProvider provider;
            provider.dropCap.name = QStringLiteral("two");
            provider.dropCap.lines = 2;
            provider.dropCap.spacing = 0;
            provider.dropCap.fontPrefix = QStringLiteral("<font style='color:#a000a0'><b>");
            const QString html = QStringLiteral("<p align=\"justify\" style=\"font-size:17px\"><img src=\"DROPCAP:two\">Zsflobl "
                                                "ppep knmug rn amzatwp putjguvioym xyli gsqmihqc xfirhw lvf cvhufetbf</p>");
            KNQTextDocument document(&provider);
            KNDropCapProcessor::readHtml(document, html);
            document.setPageSize(QSizeF(83, -1));
            KNDropCapProcessor dropCaps(&document);
            dropCaps.setRessourceProvider(&provider);
            dropCaps.process();
            QCOMPARE(dropCaps.dropCaps().size(), 1);
            QCOMPARE(dropCaps.refits(), 0);
        }
    }

    // Rows of a sheet that start below what fixed columns show hold letters whose rooms narrow
    // when fitted: each as wide as a room of its column above, they move nothing shown, and
    // the sheet is not laid out again for them.
    void roomsBelowTheColumnsStayAsTheyAre()
    {
        const QString html = shortDropCapParagraphs(24000);
        const qreal shown = 600;
        const auto processed = [&](KNQTextDocument& document, KNDropCapProcessor& dropCaps, bool bounded) {
            KNDropCapProcessor::readHtml(document, html);
            document.setPageSize(QSizeF(351, -1));
            if (bounded)
                dropCaps.processAbove(shown);
            else
                dropCaps.process();
        };
        KNQTextDocument whole;
        KNDropCapProcessor wholeDropCaps(&whole);
        processed(whole, wholeDropCaps, false);
        KNQTextDocument above;
        KNDropCapProcessor aboveDropCaps(&above);
        processed(above, aboveDropCaps, true);
        QVERIFY(wholeDropCaps.refits() > 0);
        QCOMPARE(aboveDropCaps.refits(), 0);
        // What starts above the bound lies as where every room is fitted.
        const auto shownLines = [&](const QTextDocument& document) {
            QStringList lines = lineBreaks(document);
            QStringList kept;
            for (const QString& line : std::as_const(lines)) {
                const QStringList parts = line.split(QLatin1Char(','));
                if (!line.startsWith(QLatin1String("  ")) || parts.size() < 2 || parts.at(1).section(QLatin1Char(' '), 0, 0).toDouble() < shown)
                    kept << line;
            }
            return kept;
        };
        QCOMPARE(shownLines(above), shownLines(whole));
        int letters = 0;
        for (qsizetype i = 0; i < wholeDropCaps.dropCaps().size() && wholeDropCaps.dropCaps().at(i)->rect.top() < shown; ++i, ++letters)
            QCOMPARE(aboveDropCaps.dropCaps().at(i)->paintRect(), wholeDropCaps.dropCaps().at(i)->paintRect());
        QVERIFY(letters > 2);
    }

    // A paragraph without a letter lays out as in the text without marks where a room above it
    // is fitted again, which moves it and the letters below it: Qt leaves the room of a letter
    // below where it lay until it lays that letter's paragraph out again.
    void aParagraphBetweenLettersLaysOutAsWithoutMarks()
    {
        const QString html = QStringLiteral("<p><img src=\"DROPCAP:tale\">Once <img src=\":/none\" width=\"20\" height=\"60\"> upon "
                                            "a time there was a king who had three daughters and a garden of golden apples</p>"
                                            "<p><img src=\"DROPCAP\">Short one</p><p>A plain paragraph that goes on long enough "
                                            "to wrap over several lines of the column so that the room of the next one could "
                                            "reach it</p><p><img src=\"DROPCAP\">Another tale of the road and the hills</p>");
        TaleText text(html, 200);
        QVERIFY(text.dropCaps.refits() > 0);
        KNQTextDocument plain;
        plain.setHtml(withoutMarks(html));
        plain.setPageSize(QSizeF(200, -1));
        const auto thirdParagraph = [](const QTextDocument& document) {
            const QTextBlock block = document.findBlockByNumber(2);
            document.documentLayout()->blockBoundingRect(block);
            QStringList lines;
            for (int i = 0; i < block.layout()->lineCount(); ++i)
                lines << QStringLiteral("%1+%2 at %3")
                             .arg(block.layout()->lineAt(i).textStart())
                             .arg(block.layout()->lineAt(i).textLength())
                             .arg(block.layout()->lineAt(i).x());
            return lines;
        };
        QCOMPARE(thirdParagraph(text.document), thirdParagraph(plain));
    }

    // A letter spans as many lines as its style asks, line breaks or not, as long as its
    // paragraph has them and no other letter opens one of them.
    void aLetterSpansLinesPastLineBreaks_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("spans");
        QTest::newRow("four lines, two of them broken early")
            << QStringLiteral("<p><img src=\"DROPCAP:tale\">Wfd<br>iv<br>pvaona ugjpe do the riders come down the hill "
                              "at dawn and go on</p>")
            << 300 << QList<int>{4};
        QTest::newRow("two lines over line-broken days")
            << QStringLiteral("<img src=\"DROPCAP\">Day 1: the scouts crossed the ford.<br>Day 2: the scouts rested.<br>"
                              "Day 3: the scouts went on.<br><img src=\"DROPCAP\">Day 4: they camped.<br>Day 5: rain.")
            << 500 << QList<int>{2, 2};
        QTest::newRow("a paragraph of fewer lines than the style")
            << QStringLiteral("<p><img src=\"DROPCAP:tale\">Wfd<br>iv</p><p>%1</p>").arg(kStory) << 300 << QList<int>{2};
        QTest::newRow("up to the line the next letter opens")
            << QStringLiteral("<p><img src=\"DROPCAP:tale\">Wfd<br>iv<br><img src=\"DROPCAP\">Pvaona ugjpe do<br>the riders<br>"
                              "come down</p>")
            << 300 << QList<int>{2, 2};
        QTest::newRow("in a cell")
            << QStringLiteral("<table border=\"1\"><tr><td>west</td><td><img src=\"DROPCAP:tale\">Wfd<br>iv<br>pvaona ugjpe<br>do "
                              "the riders</td></tr></table>")
            << 300 << QList<int>{4};
    }

    void aLetterSpansLinesPastLineBreaks()
    {
        QFETCH(QString, html);
        QFETCH(int, width);
        QFETCH(QList<int>, spans);
        TaleText text(html, width);
        KNQTextDocument& document = text.document;
        KNDropCapProcessor& dropCaps = text.dropCaps;
        QCOMPARE(dropCapFaults(document, dropCaps, int(spans.size()), spans), QString());
    }

    // In a list item the bullet or number comes first, then the letter, then its words.
    void aListItemShowsItsMarkerBeforeTheLetter_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("numbered") << QStringLiteral("<ol><li>first</li><li><img src=\"DROPCAP\">Geub the riders came down the "
                                                   "hill at dawn and went on</li></ol>");
        QTest::newRow("bulleted") << QStringLiteral("<ul><li><img src=\"DROPCAP\">Geub the riders came down the hill at dawn "
                                                   "and went on</li></ul>");
        QTest::newRow("numbered, four lines") << QStringLiteral("<ol><li><img src=\"DROPCAP:tale\">Geub the riders came down "
                                                               "the hill at dawn and went on to the ford by the old "
                                                               "tower</li></ol>");
        QTest::newRow("numbered, lines of a fixed height")
            << QStringLiteral("<ol><li style=\"line-height:24px\"><img src=\"DROPCAP\">Geub the riders came down the hill at "
                              "dawn and went on</li></ol>");
    }

    void aListItemShowsItsMarkerBeforeTheLetter()
    {
        QFETCH(QString, html);
        TaleText text(html, 300);
        KNQTextDocument& document = text.document;
        KNDropCapProcessor& dropCaps = text.dropCaps;
        QCOMPARE(dropCapFaults(document, dropCaps, 1), QString());
        const QRect box = dropCaps.dropCaps().first()->paintRect();
        const QImage letters = lettersOnly(document, dropCaps);
        QImage words(letters.size(), QImage::Format_ARGB32);
        words.fill(Qt::transparent);
        {
            QPainter painter(&words);
            document.drawContents(&painter);
            dropCaps.paintItemMarkers(&painter, QRect());
        }
        // Along the letter's first line: the marker's ink, then the letter's, then the words'.
        const int top = box.top();
        const int bottom = box.top() + dropCaps.dropCaps().first()->rect.height();
        const QPair<int, int> letter = inkColumns(letters, box.top(), box.bottom());
        const QPair<int, int> marker = inkColumns(words.copy(0, 0, letter.first, words.height()), top, bottom);
        const QPair<int, int> after = inkColumns(words.copy(letter.second + 1, 0, words.width(), words.height()), top, bottom);
        QVERIFY2(letter.first >= 0 && marker.first >= 0 && after.first >= 0,
                 qPrintable(QStringLiteral("letter %1-%2, ink before it from %3, after it from %4")
                                .arg(letter.first).arg(letter.second).arg(marker.first).arg(after.first)));
    }

    // A letter stands within its cell, a second cell's too, however far its glyph reaches left
    // of where it is set.
    void aLetterStaysWithinItsCell_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("width");
        for (const QString& letter : {QStringLiteral("J"), QStringLiteral("W")}) {
            QTest::addRow("a four-line %s in a second cell", qPrintable(letter))
                << QStringLiteral("<table border=\"1\" cellspacing=\"0\" width=\"100%\"><tr><td>%1</td><td style=\"font-size:30px\">"
                                  "<img src=\"DROPCAP:tale\">%2olly riders came down the hill at dawn and more words here "
                                  "to wrap the lines</td></tr></table>")
                       .arg(kStory, letter)
                << 600;
        }
    }

    void aLetterStaysWithinItsCell()
    {
        QFETCH(QString, html);
        QFETCH(int, width);
        TaleText text(html, width);
        KNQTextDocument& document = text.document;
        KNDropCapProcessor& dropCaps = text.dropCaps;
        QCOMPARE(dropCapFaults(document, dropCaps, 1), QString());
        QTextBlock cell = document.begin();
        while (cell.isValid() && !cell.text().contains(QStringLiteral("olly")))
            cell = cell.next();
        QVERIFY(cell.isValid());
        const qreal cellLeft = document.documentLayout()->blockBoundingRect(cell).left();
        const QImage letters = lettersOnly(document, dropCaps);
        const int ink = inkColumns(letters, 0, letters.height()).first;
        QVERIFY2(ink >= cellLeft, qPrintable(QStringLiteral("ink from %1, the cell from %2").arg(ink).arg(cellLeft)));
    }

    // The lines of a drop cap are foretold before the text is laid out, in the text around the
    // tables and in their cells: the text is laid out once with its letters' rooms, not again
    // to fit them, where its lines are of the size of their fonts.
    void dropCapsFittedBeforeTheLayout_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("width");
        QTest::newRow("line-broken paragraphs") << lineBrokenDropCapText(60) << 500;
        QTest::newRow("paragraphs of their own") << lineBrokenDropCapText(60, true, true) << 200;
        QTest::newRow("short paragraphs in cells") << shortDropCapParagraphs(3000) << 500;
        QTest::newRow("named drop caps opening rows") << namedDropCapRows(3000) << 500;
        QTest::newRow("tables last in cells under header rows") << headedReport(3000) << 500;
    }

    void dropCapsFittedBeforeTheLayout()
    {
        QFETCH(QString, html);
        QFETCH(int, width);
        KNQTextDocument document;
        KNDropCapProcessor::readHtml(document, html);
        document.setPageSize(QSizeF(width, -1));
        KNDropCapProcessor dropCaps(&document);
        dropCaps.process();
        QVERIFY(!dropCaps.dropCaps().isEmpty());
        QCOMPARE(dropCaps.refits(), 0);
        QCOMPARE(dropCapFaults(document, dropCaps, int(dropCaps.dropCaps().size())), QString());
    }

    // Two unnamed drop caps of one document never draw the same name.
    void unnamedDropCapsDiffer()
    {
        for (int round = 0; round < 20; ++round) {
            KNQTextDocument document;
            document.setHtml(QStringLiteral("<p><img src=\"DROPCAP\">abc</p><p>x</p><p>y</p><p><img src=\"DROPCAP\">def</p>"));
            KNDropCapProcessor processor(&document);
            processor.process();
            QSet<QString> names;
            for (const KNDropCap* dropCap : processor.dropCaps())
                names.insert(dropCap->name);
            QCOMPARE(names.size(), 2);
        }
    }

    void dropCapName_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("name");
        QTest::newRow("named") << "<p><img src=\"DROPCAP:title\" />Once</p>" << "title";
        QTest::newRow("unnamed") << "<img src=\"DROPCAP\" />" << "";
        QTest::newRow("empty name") << "<img src=\"DROPCAP:\" />" << "";
        QTest::newRow("no picture") << "<p>Once</p>" << "";
    }

    void dropCapName()
    {
        QFETCH(QString, html);
        QFETCH(QString, name);
        QCOMPARE(KNDropCapProcessor::dropCapName(html), name);
    }

    void dropCapLetterIsACharacter_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("letter");
        QTest::newRow("less than") << "&lt;b&gt;once" << "<";
        QTest::newRow("ampersand") << "&amp;lt; once" << "&";
        QTest::newRow("quote") << "&quot;once&quot;" << "\"";
    }

    // The letter taken from the text is drawn as that character, not read as html.
    void dropCapLetterIsACharacter()
    {
        QFETCH(QString, html);
        QFETCH(QString, letter);
        KNQTextDocument document;
        document.setTextWidth(400);
        document.setHtml(QStringLiteral("<img src=\"DROPCAP:title\">") + html + QStringLiteral("<br>there was<br>a king"));
        KNDropCapProcessor processor(&document);
        processor.process();
        const KNDropCap* dropCap = processor.dropCap(QStringLiteral("title"));
        QVERIFY(dropCap);
        QCOMPARE(dropCap->letter, letter);
        KNQTextDocument drawn;
        drawn.setHtml(dropCap->html());
        QCOMPARE(drawn.toPlainText(), letter);
    }

    // The letter is drawn beside its lines, which leave room for it.
    void dropCapPainted()
    {
        const QImage image = paintedBlock(kDropCapStory, 400, 1);
        const QPair<int, int> letter = inkColumns(image, 0, image.height());
        QVERIFY(letter.first >= 0 && letter.first < 12);
        QVERIFY(letter.second > 100);
    }

    void dropCapFontFromAPackage_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("depth");
        // Each row names its own drop cap: an error is logged once per text.
        QTest::addColumn<QString>("name");
        // The opening the letter is drawn with: a letter that the bound cut keeps the style of
        // its opening without the tables' cells, which would push it out of its lines.
        QTest::addColumn<QString>("drawnAs");
        const QString usual = QString("<font style='font-family:%1;font-size:24px'><b>").arg(bundledFamily());
        QTest::newRow("usual") << usual << 3 << 0 << "usual" << usual;
        QTest::newRow("usual, one line") << usual << 1 << 0 << "short" << usual;
        QTest::newRow("12 tables left open") << tablesLeftOpen(12, "<b>") << 3 << 12 << "twelve" << "<b>";
        QTest::newRow("16 tables left open, one line") << tablesLeftOpen(16, "<b>") << 1 << 16 << "sixteen" << "<b>";
        // Closings that match no opening leave the tables after them open all the same.
        QTest::newRow("16 tables left open after stray closings")
            << QStringLiteral("</td></tr></table>").repeated(4) + tablesLeftOpen(16, "<b>") << 1 << 16 << "stray" << "<b>";
    }

    // The font opening of a drop cap comes from a package: tables left open in it are laid
    // out no deeper than the bound, so the story and its letter are drawn at once (16 levels
    // took a minute), and the error names the drop cap and the depth its text had.
    void dropCapFontFromAPackage()
    {
        QFETCH(QString, font);
        QFETCH(int, lines);
        QFETCH(int, depth);
        QFETCH(QString, name);
        QFETCH(QString, drawnAs);
        DropCapProvider provider;
        provider.dropCap.name = name;
        provider.dropCap.fontPrefix = font;
        const QString story = QStringLiteral("<img src=\"DROPCAP:%1\">Once upon a time<br>there was<br>a king").arg(name);
        QElapsedTimer timer;
        timer.start();
        const QImage image = paintedBlock(story.section(QStringLiteral("<br>"), 0, lines - 1), 400, 1, -1, &provider);
        const qint64 elapsed = timer.elapsed();
        const QString log = env->mainLogText();
        QCOMPARE(log.contains(QStringLiteral("The drop cap \"%1\"").arg(name)), depth > 0);
        if (depth > KNTableDepthGuard::maximumDepth)
            QVERIFY2(log.contains(QStringLiteral("nested %1 deep").arg(depth)), qPrintable(log));
        QVERIFY(provider.dropCap.letter.isEmpty());
        QVERIFY(inkColumns(image, 0, image.height()).first >= 0);
        DropCapProvider plain;
        plain.dropCap.name = name;
        plain.dropCap.fontPrefix = drawnAs;
        QCOMPARE(image, paintedBlock(story.section(QStringLiteral("<br>"), 0, lines - 1), 400, 1, -1, &plain));
        QVERIFY2(elapsed < 1000 * kSanitizerSlowdown, qPrintable(QString("%1 ms").arg(elapsed)));
    }

    void fontAndColor_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QColor>("color");
        QTest::newRow("empty") << "" << QGuiApplication::font().family() << QGuiApplication::font().pixelSize()
                               << QColor(Qt::black);
        QTest::newRow("span") << QStringLiteral("<span style=\"font-family:'%1'; font-size:31px; color:#102030\">")
                                     .arg(bundledFamily())
                              << bundledFamily() << 31 << QColor(0x10, 0x20, 0x30);
        QTest::newRow("font tag") << "<font color=\"#00ff00\">" << QGuiApplication::font().family()
                                  << QGuiApplication::font().pixelSize() << QColor(0, 255, 0);
    }

    void fontAndColor()
    {
        QFETCH(QString, wanted);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(QColor, color);
        const KNFontAndColor result = fontAndColorFromHtml(wanted);
        QCOMPARE(result.font.family(), family);
        QCOMPARE(result.font.pixelSize(), pixels);
        QCOMPARE(result.color, color);
    }

    void plainText()
    {
        QCOMPARE(htmlToPlainText(QStringLiteral("<b>bold</b> &amp; <i>plain</i>")), QStringLiteral("bold & plain"));
    }

    // Drop-cap marks are read otherwise than Qt reads pictures, into the very document Qt's
    // reading makes, which then draws the same.
    void marksReadAsQtReadsThem_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("styled");
        const QString words = QStringLiteral("the mill stood by the river");
        const auto row = [&words](const char* name, const QString& html) { QTest::newRow(name) << html.arg(words) << false; };
        QTest::newRow("no marks") << QStringLiteral("Once upon a time<br>there was a king") << false;
        QTest::newRow("plain text") << QStringLiteral("<img src=\"DROPCAP\">Once upon a time there was a king") << false;
        QTest::newRow("line-broken text") << lineBrokenDropCapText(12) << false;
        QTest::newRow("own paragraphs") << lineBrokenDropCapText(12, true, true) << false;
        QTest::newRow("named") << QStringLiteral("<p><img src=\"DROPCAP:title\">Once</p><p><img src=\"DROPCAP:{8a-2f}\">Twice</p>") << false;
        QTest::newRow("at the very start, no text before") << QStringLiteral("<img src=\"DROPCAP:title\">") << false;
        row("consecutive", QStringLiteral("<img src=\"DROPCAP\"><img src=\"DROPCAP:title\"><img src=\"DROPCAP\">%1"));
        QTest::newRow("spaces around") << QStringLiteral("a <img src=\"DROPCAP\">  b <br> <img src=\"DROPCAP\"> c\n<img src=\"DROPCAP\">\n d") << false;
        row("nested spans and colours", QStringLiteral("<span style=\"color:#dc1e1e\"><b><img src=\"DROPCAP:title\">%1 <span style=\"font-size:30px;"
                        "background:#1e1edc\"><img src=\"DROPCAP\">%1</span></b> <i>x</i><u><img src=\"DROPCAP\"></u></span>"
                        "<font color=\"green\" face=\"serif\"><img src=\"DROPCAP:title\">%1</font>"));
        row("next to other pictures", QStringLiteral("<img src=\"red\"><img src=\"DROPCAP:title\"><img src=\"blue\" width=\"30\">%1<img src=\"DROPCAP\">"
                        "<img src=\"red\" height=\"12\" title=\"t\">"));
        row("inside links", QStringLiteral("<a href=\"http://x.org\"><img src=\"DROPCAP\">%1</a> <a href=\"#x\" style=\"color:red\">"
                        "<b>%1 <img src=\"DROPCAP:title\"></b></a>"));
        row("inside named anchors", QStringLiteral("<a name=\"here\"><img src=\"DROPCAP:title\">%1</a><a name=\"there\">a<img src=\"DROPCAP\">b</a>"));
        row("inside tables", QStringLiteral("<table border=\"1\" cellspacing=\"2\"><tr><td><img src=\"DROPCAP\">%1</td><td rowspan=\"2\">"
                        "<img src=\"DROPCAP:title\">%1<br><img src=\"DROPCAP\">%1</td></tr><tr><td>"
                        "<table><tr><td><img src=\"DROPCAP\">%1</td></tr></table></td></tr></table>"
                        "<img src=\"DROPCAP\">%1"));
        row("between a table's rows and cells",
            QStringLiteral("<table border=\"1\"><img src=\"DROPCAP\"><tr><img src=\"DROPCAP:title\"><td>%1</td>"
                           "<img src=\"DROPCAP\"></tr><img src=\"DROPCAP\"></table><img src=\"DROPCAP\">%1"));
        row("in lists and headings", QStringLiteral("<h1><img src=\"DROPCAP\">Title</h1><ul><li><img src=\"DROPCAP\">%1</li><li>%1</li></ul>"
                        "<ol><li><img src=\"DROPCAP:title\">%1</li></ol>"));
        row("styled pictures and entities, left to Qt", QStringLiteral("<img src=\"DROPCAP\" width=\"20\">%1<img src=\"DROPCAP:a&amp;b\">%1<img src='DROPCAP'>%1 "
                        "<IMG SRC=\"DROPCAP\"><img src=\"DROPCAP\">"));
        row("within a style sheet", QStringLiteral("<html><head><style>img { color: red; } p { font-size: 20px }</style></head><body>"
                        "<p><img src=\"DROPCAP\">%1</p></body></html>"));
        row("in a comment", QStringLiteral("<!-- <img src=\"DROPCAP\"> --><img src=\"DROPCAP\">%1"));
        row("preformatted", QStringLiteral("<pre>  <img src=\"DROPCAP\">  %1\n  <img src=\"DROPCAP\">x</pre>"));
        QTest::newRow("drop-cap report") << dropCapReport(20).html << false;
        QTest::newRow("named rows") << namedDropCapRows(800) << false;
        QTest::newRow("last in their cells") << dropCapsLastInTheirCells(800) << false;
        QTest::newRow("aligned") << alignedDropCapReport(800) << false;
        QTest::newRow("short paragraphs") << shortDropCapParagraphs(800) << false;
        QTest::newRow("unclosed tables") << dropCapsInUnclosedTables() << false;
        QTest::newRow("with the document's style sheet") << QStringLiteral("<b><img src=\"DROPCAP\">bold</b> <img src=\"DROPCAP:title\">x") << true;
    }

    void marksReadAsQtReadsThem()
    {
        QFETCH(QString, html);
        QFETCH(bool, styled);
        PictureProvider provider;
        provider.add(QStringLiteral("red"), QSize(20, 20), kRed);
        provider.add(QStringLiteral("blue"), QSize(10, 40), kBlue);
        KNQTextDocument qt(&provider);
        KNQTextDocument ours(&provider);
        if (styled) {
            qt.setDefaultStyleSheet(QStringLiteral("img { font-size: 30px } b { color: blue }"));
            ours.setDefaultStyleSheet(qt.defaultStyleSheet());
        }
        qt.setHtml(html);
        KNDropCapProcessor::readHtml(ours, html);
        const QStringList expected = documentDump(qt);
        const QStringList read = documentDump(ours);
        for (int i = 0; i < qMin(expected.size(), read.size()); ++i)
            QCOMPARE(read.at(i), expected.at(i));
        QCOMPARE(read.size(), expected.size());
        QCOMPARE(ours.toHtml(), qt.toHtml());
        for (int width : {120, 300}) {
            const QImage expectedPicture = paintedWithDropCaps(qt, provider, width);
            QCOMPARE(paintedWithDropCaps(ours, provider, width), expectedPicture);
        }
    }
};

QTEST_MAIN(TestDocumentText)
#include "tst_documenttext.moc"
