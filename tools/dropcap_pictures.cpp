// Draws generated texts with drop caps as a report bloc draws them, in many settings, so that
// two builds can be compared picture by picture, and tells what the drop caps of each text do
// at each column width, so that every picture that differs can be put down to a cause.
//
//   dropcap_pictures draw FOLDER [TEXTS] [FIRST_SEED]
//       writes FOLDER/texts/*.html, FOLDER/pictures/*.png, FOLDER/pictures.tsv (a digest per
//       text and setting) and FOLDER/facts.tsv (per text and column width, unpaged: each
//       letter's size and the lines beside it, the letters that went back into their text, the
//       paragraphs laid out otherwise than the same text without its marks, letters over words
//       or out of their rooms, list items whose number or bullet does not come first).
//   dropcap_pictures facts TEXT WIDTH
//       prints the facts of one text at one column width, and what shows each.
//   dropcap_pictures compare BEFORE AFTER FOLDER
//       writes the differing pictures side by side into FOLDER and prints, for each fact, how
//       often it holds in each build, and each differing picture with the facts that differ.
//
// The texts: paragraphs left, centred, right-aligned and justified, early line breaks, list
// items of every kind of number and bullet, table cells of every column and nested tables,
// words longer than what a letter leaves beside it, letters with tails; drop caps of one to
// five lines, of every spacing and font. The settings: widths of 120 to 600 pixels, one to
// three columns, the height searched or fixed.

#include "kndocumenttext.h"
#include "kndropcapprocessor.h"
#include "knqressourceprovider.h"
#include "knqtextdocument.h"
#include "paintedblock.h"

#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextStream>
#include <QTextTable>

#include <cstdio>
#include <map>

namespace {

const QList<int> kWidths{120, 170, 300, 500, 600};
const QList<int> kColumns{1, 2, 3};
const QList<int> kHeights{-1, 60, 150, 300, 400};

// Whether the facts are told with what shows them: the paragraphs laid out otherwise than the
// same text without its marks, and the letters shorter than their style.
bool explain = false;

// The drop-cap styles of the texts, as a package defines them; unnamed marks take the defaults.
class Styles final : public KNQRessourceProvider
{
public:
    Styles()
    {
        const QList<std::tuple<const char*, int, int, const char*>> defined{
            {"one", 1, 2, "<b>"},
            {"two", 2, 0, "<font style='color:#a000a0'><b>"},
            {"three", 3, 6, "<font style='font-family:serif'>"},
            {"four", 4, 2, "<font style='font-family:LongbowBB;font-size:24px'><b>"},
            {"five", 5, 4, "<i>"},
        };
        for (const auto& [name, lines, spacing, font] : defined) {
            KNDropCap& style = styles[QString::fromLatin1(name)];
            style.name = QString::fromLatin1(name);
            style.lines = lines;
            style.spacing = spacing;
            style.fontPrefix = QString::fromLatin1(font);
        }
    }

    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
    QVariant loadObject(int type, const QUrl& name) override
    {
        const auto found = styles.find(name.toString());
        if (type != 1 || found == styles.end())
            return QVariant();
        return QVariant::fromValue(static_cast<void*>(&found->second));
    }
    int linesOf(const QString& name) const
    {
        const auto found = styles.find(name);
        return found == styles.end() ? KNDropCap().lines : found->second.lines;
    }

private:
    std::map<QString, KNDropCap> styles;
};

// A generated text of one seed.
class Generator
{
public:
    explicit Generator(quint32 seed)
        : random(seed)
    {
    }

    QString text()
    {
        QString html;
        const int units = 3 + int(random.bounded(6));
        for (int i = 0; i < units; ++i) {
            switch (random.bounded(7)) {
            case 0:
                html += paragraph();
                break;
            case 1:
                html += lineBroken();
                break;
            case 2:
                html += list();
                break;
            case 3:
                html += table(0);
                break;
            case 4:
                html += QStringLiteral("<p%1>%2%3</p>").arg(size(), mark(), words(3, 8, 18));
                break;
            case 5:
                html += QStringLiteral("<p%1>%2%3 %4</p>").arg(size(), mark(), tailed(), words(4, 1, 12));
                break;
            default:
                html += paragraph();
            }
        }
        return html;
    }

private:
    QString word(int shortest, int longest)
    {
        QString word;
        const int length = shortest + int(random.bounded(longest - shortest + 1));
        for (int i = 0; i < length; ++i)
            word += QChar(u'a' + int(random.bounded(26)));
        return word;
    }
    // A few words, the first capitalized as the letter a mark takes.
    QString words(int count, int shortest = 1, int longest = 11)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << word(shortest, longest);
        list.first()[0] = list.first().at(0).toUpper();
        return list.join(QLatin1Char(' '));
    }
    QString tailed()
    {
        static const QString tails = QStringLiteral("JQWfjgyAV");
        return tails.at(int(random.bounded(tails.size()))) + word(2, 8);
    }
    QString mark()
    {
        static const QStringList names{QString(), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                       QStringLiteral("four"), QStringLiteral("five")};
        const QString name = names.at(int(random.bounded(names.size())));
        return name.isEmpty() ? QStringLiteral("<img src=\"DROPCAP\">") : QStringLiteral("<img src=\"DROPCAP:%1\">").arg(name);
    }
    QString maybeMark(int percent) { return int(random.bounded(100)) < percent ? mark() : QString(); }
    QString size()
    {
        return random.bounded(3) ? QString() : QStringLiteral(" style=\"font-size:%1px\"").arg(12 + random.bounded(8));
    }
    QString paragraph()
    {
        static const QStringList aligns{QString(), QString(), QStringLiteral(" align=\"center\""), QStringLiteral(" align=\"right\""),
                                        QStringLiteral(" align=\"justify\"")};
        return QStringLiteral("<p%1%2>%3%4</p>")
            .arg(aligns.at(int(random.bounded(aligns.size()))), size(), maybeMark(80), words(1 + int(random.bounded(60))));
    }
    QString lineBroken()
    {
        QStringList lines;
        const int count = 2 + int(random.bounded(11));
        for (int i = 0; i < count; ++i)
            lines << maybeMark(i == 0 ? 90 : 25) + words(1 + int(random.bounded(random.bounded(3) ? 4 : 14)));
        const QString joined = lines.join(QStringLiteral("<br>"));
        return random.bounded(2) ? QStringLiteral("<p%1>%2</p>").arg(size(), joined) : joined + QStringLiteral("<br>");
    }
    QString list()
    {
        static const QStringList kinds{QStringLiteral("<ul>"), QStringLiteral("<ol>"), QStringLiteral("<ul style=\"list-style-type:circle\">"),
                                       QStringLiteral("<ul style=\"list-style-type:square\">"),
                                       QStringLiteral("<ol style=\"list-style-type:upper-roman\">")};
        const QString kind = kinds.at(int(random.bounded(kinds.size())));
        QString items;
        const int count = 1 + int(random.bounded(5));
        for (int i = 0; i < count; ++i) {
            QString item = maybeMark(60) + words(1 + int(random.bounded(20)));
            if (!random.bounded(4))
                item += QStringLiteral("<br>") + words(1 + int(random.bounded(6)));
            items += QStringLiteral("<li%1>%2</li>").arg(size(), item);
        }
        return kind + items + (kind.startsWith(QLatin1String("<ol")) ? QStringLiteral("</ol>") : QStringLiteral("</ul>"));
    }
    QString table(int depth)
    {
        QString rows;
        const int rowCount = 1 + int(random.bounded(3));
        const int columnCount = 1 + int(random.bounded(3));
        for (int row = 0; row < rowCount; ++row) {
            rows += QStringLiteral("<tr>");
            for (int column = 0; column < columnCount; ++column) {
                QString cell = maybeMark(55) + words(1 + int(random.bounded(14)));
                if (depth < 1 && !random.bounded(8))
                    cell += table(depth + 1);
                if (!random.bounded(5))
                    cell += QStringLiteral("<br>") + maybeMark(30) + words(1 + int(random.bounded(5)));
                rows += QStringLiteral("<td>%1</td>").arg(cell);
            }
            rows += QStringLiteral("</tr>");
        }
        return QStringLiteral("<table border=\"1\" cellspacing=\"%1\" cellpadding=\"%2\"%3>%4</table>")
            .arg(random.bounded(2) * 2)
            .arg(random.bounded(3) * 2)
            .arg(random.bounded(2) ? QStringLiteral(" width=\"100%\"") : QString())
            .arg(rows);
    }

    QRandomGenerator random;
};

QString withoutMarks(const QString& html)
{
    static const QRegularExpression mark(QStringLiteral("<img src=\"DROPCAP[^\"]*\">"));
    return QString(html).remove(mark);
}

QByteArray digest(const QImage& image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 4));
    return hash.result().toHex().left(16);
}

// Builds that leave a list item's marker to Qt have no paintItemMarkers.
template <typename T>
auto paintItemMarkers(T& dropCaps, QPainter* painter, int) -> decltype(dropCaps.paintItemMarkers(painter, QRect()), void())
{
    dropCaps.paintItemMarkers(painter, QRect());
}
template <typename T>
void paintItemMarkers(T&, QPainter*, long)
{
}

// Each paragraph's line breaks and where its lines start, for the paragraphs that hold no room
// and lie in no table whose cells hold one, where the same text without its marks lays them
// out alike.
QStringList comparableBreaks(const QTextDocument& document, const QSet<int>& skipped)
{
    QStringList breaks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Qt leaves the empty paragraph after a last table without a line at times.
        if (skipped.contains(block.blockNumber()) || block.length() == 1)
            continue;
        QString line = block.text() + QLatin1Char('|');
        const QPointF corner = document.documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; block.layout() && i < block.layout()->lineCount(); ++i) {
            const QTextLine shown = block.layout()->lineAt(i);
            line += QStringLiteral("%1+%2@%3 ").arg(shown.textStart()).arg(shown.textLength()).arg(qRound(corner.x() + shown.x()));
        }
        breaks << line;
    }
    return breaks;
}

// The outermost table holding the position, or null.
const QTextFrame* outerTable(const QTextDocument& document, int position)
{
    const QTextFrame* outer = nullptr;
    for (const QTextFrame* frame = document.frameAt(position); frame && frame != document.rootFrame(); frame = frame->parentFrame()) {
        if (qobject_cast<const QTextTable*>(frame))
            outer = frame;
    }
    return outer;
}

// What the drop caps of the text do at the column width, unpaged, as "name=value" facts.
QStringList factsAt(const QString& html, int width, Styles& styles)
{
    KNQTextDocument document(&styles);
    KNDropCapProcessor::readHtml(document, html);
    document.setPageSize(QSizeF(width, -1));
    KNDropCapProcessor dropCaps(&document);
    dropCaps.setRessourceProvider(&styles);
    dropCaps.process();
    // Laid out anew, as the block lays it out when it pages it: Qt lays out what the drop caps
    // changed only as far as it is asked for.
    document.setPageSize(QSizeF(width + 1, -1));
    document.setPageSize(QSizeF(width, -1));
    const QList<const KNDropCap*> made = dropCaps.dropCaps();
    QStringList facts;
    const int marks = int(html.count(QStringLiteral("<img src=\"DROPCAP")));
    facts << QStringLiteral("marks=%1").arg(marks) << QStringLiteral("letters=%1").arg(made.size());

    // Letters apart from words, item markers among the words. Drawn, a text is laid out whole.
    const auto layOutWhole = [](QTextDocument& text) {
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter painter(&scratch);
        text.drawContents(&painter);
    };
    layOutWhole(document);
    const QSize size = document.size().toSize() + QSize(60, 60);
    QImage letters(size, QImage::Format_ARGB32);
    letters.fill(Qt::transparent);
    QImage words(size, QImage::Format_ARGB32);
    words.fill(Qt::transparent);
    {
        QPainter painter(&words);
        document.drawContents(&painter);
        paintItemMarkers(dropCaps, &painter, 0);
    }
    {
        QPainter painter(&letters);
        dropCaps.paint(&painter, QRect());
    }
    // Paragraphs holding rooms, and the tables around them.
    QSet<int> withRooms;
    QSet<const QTextFrame*> tablesWithRooms;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (KNDropCapProcessor::holdsRoom(block)) {
            withRooms.insert(block.blockNumber());
            if (const QTextFrame* table = outerTable(document, block.position()))
                tablesWithRooms.insert(table);
        }
    }
    QSet<int> skipped = withRooms;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (tablesWithRooms.contains(outerTable(document, block.position())))
            skipped.insert(block.blockNumber());
    }
    KNQTextDocument plain(&styles);
    plain.setHtml(withoutMarks(html));
    plain.setPageSize(QSizeF(width, -1));
    layOutWhole(plain);
    const QStringList processed = comparableBreaks(document, skipped);
    const QStringList twin = comparableBreaks(plain, skipped);
    int otherwise = 0;
    for (qsizetype i = 0; i < qMax(processed.size(), twin.size()); ++i) {
        otherwise += processed.value(i) != twin.value(i);
        if (explain && processed.value(i) != twin.value(i))
            std::fprintf(stderr, "\nWITH  %s\nTWIN  %s\n", qPrintable(processed.value(i)), qPrintable(twin.value(i)));
    }
    facts << QStringLiteral("unlikeTwin=%1").arg(otherwise);

    int over = 0;
    int outside = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (qAlpha(letters.pixel(x, y)) < 128)
                continue;
            over += qAlpha(words.pixel(x, y)) >= 128;
            outside += std::none_of(made.cbegin(), made.cend(), [&](const KNDropCap* dropCap) {
                return dropCap->paintRect().adjusted(-1, -1, 1, 1).contains(x, y);
            });
        }
    }
    facts << QStringLiteral("overWords=%1").arg(over) << QStringLiteral("outOfRoom=%1").arg(outside);

    // Each letter's size and the lines it stands beside, against those its style and its
    // paragraph give it; list items whose marker does not come before the letter.
    int shorter = 0;
    int markerAfter = 0;
    for (const KNDropCap* dropCap : made) {
        const QRect box = dropCap->paintRect();
        const QTextBlock block = document.findBlock(document.documentLayout()->hitTest(box.center(), Qt::FuzzyHit));
        int beside = 0;
        int below = 0;
        bool opened = false;
        const QTextBlock paragraph = [&] {
            // The paragraph whose lines stand right of the letter.
            for (QTextBlock candidate = document.begin(); candidate.isValid(); candidate = candidate.next()) {
                const QRectF rect = document.documentLayout()->blockBoundingRect(candidate);
                for (int i = 0; candidate.layout() && i < candidate.layout()->lineCount(); ++i) {
                    const QTextLine line = candidate.layout()->lineAt(i);
                    if (qAbs(rect.top() + line.y() - box.top()) < 1 && rect.left() + line.x() >= box.right()
                        && line.naturalTextWidth() > 0)
                        return candidate;
                }
            }
            return block;
        }();
        const QRectF rect = document.documentLayout()->blockBoundingRect(paragraph);
        for (int i = 0; paragraph.layout() && i < paragraph.layout()->lineCount(); ++i) {
            const QTextLine line = paragraph.layout()->lineAt(i);
            const qreal top = rect.top() + line.y();
            // A line that another letter opens ends this one's.
            if (opened && KNDropCapProcessor::roomHeightOn(paragraph, line) > 0)
                break;
            if (line.height() < 1 || (!opened && qAbs(top - box.top()) >= 1))
                continue;
            opened = true;
            if (top < box.top() + box.height() - 0.5)
                ++beside;
            else
                ++below;
        }
        const int style = styles.linesOf(dropCap->name);
        if (beside < qMin(style, beside + below)) {
            ++shorter;
            if (explain)
                std::fprintf(stderr, "SHORT %s at %d,%d beside %d below %d style %d in '%s'\n", qPrintable(dropCap->letter), box.left(),
                             box.top(), beside, below, style, qPrintable(paragraph.text().left(80)));
        }
        facts << QStringLiteral("letter:%1 %2x%3 beside %4").arg(dropCap->letter).arg(box.width()).arg(box.height()).arg(beside);
        if (paragraph.textList() && paragraph.layout() && paragraph.layout()->lineCount() > 0
            && qAbs(rect.top() + paragraph.layout()->lineAt(0).y() - box.top()) < 1 + box.height()) {
            // The first line's ink left of the letter: the marker, where it comes first.
            const QImage left = words.copy(0, box.top(), qMax(1, box.left()), dropCap->rect.height());
            bool ink = false;
            for (int y = 0; y < left.height() && !ink; ++y)
                for (int x = 0; x < left.width() && !ink; ++x)
                    ink = qAlpha(left.pixel(x, y)) >= 128 && x >= rect.left();
            markerAfter += !ink;
        }
    }
    facts << QStringLiteral("shorterThanStyle=%1").arg(shorter) << QStringLiteral("markerAfterLetter=%1").arg(markerAfter);
    return facts;
}

QString key(int text, int width, int columns, int height)
{
    return QStringLiteral("t%1_w%2_c%3_h%4").arg(text, 3, 10, QLatin1Char('0')).arg(width).arg(columns).arg(height);
}

int draw(const QString& folder, int texts, quint32 firstSeed)
{
    QDir().mkpath(folder + QStringLiteral("/texts"));
    QDir().mkpath(folder + QStringLiteral("/pictures"));
    QFile pictures(folder + QStringLiteral("/pictures.tsv"));
    QFile factsFile(folder + QStringLiteral("/facts.tsv"));
    if (!pictures.open(QIODevice::WriteOnly | QIODevice::Text) || !factsFile.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write into %s\n", qPrintable(folder));
        return 1;
    }
    QTextStream pictureLines(&pictures);
    QTextStream factLines(&factsFile);
    Styles styles;
    for (int text = 0; text < texts; ++text) {
        const QString html = Generator(firstSeed + quint32(text)).text();
        QFile source(folder + QStringLiteral("/texts/t%1.html").arg(text, 3, 10, QLatin1Char('0')));
        if (source.open(QIODevice::WriteOnly))
            source.write(html.toUtf8());
        QSet<int> columnWidths;
        for (const int width : kWidths) {
            for (const int columns : kColumns) {
                columnWidths.insert((width - (columns - 1) * 25) / columns);
                for (const int height : kHeights) {
                    for (const bool marked : {true, false}) {
                        const QImage image = paintedBlock(marked ? html : withoutMarks(html), width, columns, height, &styles);
                        const QString name = key(text, width, columns, height) + (marked ? QString() : QStringLiteral("_plain"));
                        image.save(folder + QStringLiteral("/pictures/%1.png").arg(name));
                        pictureLines << name << '\t' << digest(image) << '\n';
                    }
                }
            }
        }
        QList<int> sorted(columnWidths.cbegin(), columnWidths.cend());
        std::sort(sorted.begin(), sorted.end());
        for (const int width : sorted) {
            if (width < 1)
                continue;
            factLines << QStringLiteral("t%1").arg(text, 3, 10, QLatin1Char('0')) << '\t' << width << '\t'
                      << factsAt(html, width, styles).join(QLatin1Char(';')) << '\n';
        }
        std::fprintf(stderr, "\rtext %d of %d", text + 1, texts);
    }
    std::fprintf(stderr, "\n");
    return 0;
}

QHash<QString, QString> readTable(const QString& path, int keyColumns)
{
    QHash<QString, QString> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
        const QStringList parts = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
        if (parts.size() > keyColumns)
            rows.insert(parts.mid(0, keyColumns).join(QLatin1Char('\t')), parts.at(keyColumns));
    }
    return rows;
}

// The sum of each counted fact over all texts and widths.
std::map<QString, int> totals(const QHash<QString, QString>& facts)
{
    std::map<QString, int> sums;
    for (const QString& line : facts) {
        for (const QString& fact : line.split(QLatin1Char(';'))) {
            const qsizetype equals = fact.indexOf(QLatin1Char('='));
            if (equals > 0)
                sums[fact.left(equals)] += fact.mid(equals + 1).toInt();
        }
    }
    return sums;
}

int compare(const QString& before, const QString& after, const QString& folder)
{
    QDir().mkpath(folder);
    const QHash<QString, QString> a = readTable(before + QStringLiteral("/pictures.tsv"), 1);
    const QHash<QString, QString> b = readTable(after + QStringLiteral("/pictures.tsv"), 1);
    const QHash<QString, QString> factsA = readTable(before + QStringLiteral("/facts.tsv"), 2);
    const QHash<QString, QString> factsB = readTable(after + QStringLiteral("/facts.tsv"), 2);
    const std::map<QString, int> sumsA = totals(factsA);
    const std::map<QString, int> sumsB = totals(factsB);
    std::printf("fact\tbefore\tafter\n");
    for (const auto& [name, count] : sumsB)
        std::printf("%s\t%d\t%d\n", qPrintable(name), sumsA.count(name) ? sumsA.at(name) : 0, count);
    QStringList keys = b.keys();
    std::sort(keys.begin(), keys.end());
    int differing = 0;
    int plainDiffering = 0;
    for (const QString& name : std::as_const(keys)) {
        if (a.value(name) == b.value(name))
            continue;
        if (name.endsWith(QLatin1String("_plain"))) {
            ++plainDiffering;
            std::printf("PLAIN DIFFERS %s\n", qPrintable(name));
            continue;
        }
        ++differing;
        const QImage left(before + QStringLiteral("/pictures/%1.png").arg(name));
        const QImage right(after + QStringLiteral("/pictures/%1.png").arg(name));
        QImage both(left.width() + right.width() + 10, qMax(left.height(), right.height()), QImage::Format_RGB32);
        both.fill(QColor(255, 0, 255));
        {
            QPainter painter(&both);
            painter.drawImage(0, 0, left);
            painter.drawImage(left.width() + 10, 0, right);
        }
        both.save(folder + QStringLiteral("/%1.png").arg(name));
        // The facts of the text at the setting's column width that the builds do not share.
        const QStringList parts = name.split(QLatin1Char('_'));
        const int width = parts.at(1).mid(1).toInt();
        const int columns = parts.at(2).mid(1).toInt();
        const QString factKey = parts.at(0) + QLatin1Char('\t') + QString::number((width - (columns - 1) * 25) / columns);
        const QStringList before = factsA.value(factKey).split(QLatin1Char(';'));
        const QStringList after = factsB.value(factKey).split(QLatin1Char(';'));
        QStringList gone;
        QStringList come;
        for (const QString& fact : before)
            if (!after.contains(fact))
                gone << fact;
        for (const QString& fact : after)
            if (!before.contains(fact))
                come << fact;
        std::printf("DIFFERS %s\t%s\t->\t%s\n", qPrintable(name), qPrintable(gone.join(QLatin1Char(';'))),
                    qPrintable(come.join(QLatin1Char(';'))));
    }
    std::printf("%d of %d pictures with drop caps differ; %d of their twins without marks differ\n", differing,
                int(keys.size() / 2), plainDiffering);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 3 && arguments.at(1) == QLatin1String("draw"))
        return draw(arguments.at(2), arguments.value(3, QStringLiteral("60")).toInt(), arguments.value(4, QStringLiteral("1")).toUInt());
    if (arguments.size() >= 4 && arguments.at(1) == QLatin1String("facts")) {
        Styles styles;
        explain = true;
        QFile file(arguments.at(2));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments.at(2)));
            return 1;
        }
        std::printf("%s\n", qPrintable(factsAt(QString::fromUtf8(file.readAll()), arguments.at(3).toInt(), styles).join(QLatin1Char('\n'))));
        return 0;
    }
    if (arguments.size() >= 5 && arguments.at(1) == QLatin1String("compare"))
        return compare(arguments.at(2), arguments.at(3), arguments.at(4));
    std::fprintf(stderr, "usage: dropcap_pictures draw FOLDER [TEXTS] [FIRST_SEED]\n"
                         "       dropcap_pictures facts TEXT WIDTH\n"
                         "       dropcap_pictures compare BEFORE AFTER FOLDER\n");
    return 2;
}
