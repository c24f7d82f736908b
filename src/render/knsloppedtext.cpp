#include "knsloppedtext.h"

#include "knhtmltagreader.h"
#include "kntextbounds.h"
#include "knutils.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPair>
#include <QStringView>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString kBreak = QStringLiteral("<br>");
const QString kCenter = QStringLiteral("<center>");
const QString kBreakMark = QStringLiteral("{{[BR]}}");
const QString kCenterMark = QStringLiteral("{{[CENTER]}}");
const int kTopRightCorner = 2;

QString fontOpening(const QTextCharFormat& format)
{
    const QFont font = format.font();
    const QColor color = format.foreground().color();
    QString opening = QStringLiteral("<font style='font-family:") + KNUtils::cssFontFamily(font.family(), QLatin1Char('\''))
                      + QLatin1Char(';');
    opening += QStringLiteral("font-size:%1px;").arg(font.pixelSize());
    opening += font.bold() ? QStringLiteral("font-weight:bold;") : QStringLiteral("font-weight:normal;");
    opening += font.italic() ? QStringLiteral("font-style:italic;") : QStringLiteral("font-style:normal;");
    if (font.underline())
        opening += QStringLiteral("text-decoration:underline;");
    opening += QStringLiteral("color:rgb(%1,%2,%3);").arg(color.red()).arg(color.green()).arg(color.blue());
    return opening + QStringLiteral("'>");
}

QString pictureToken(const QTextImageFormat& format)
{
    QString token = QStringLiteral("<img") + KNHtmlTagReader::sourceAttribute(format.name());
    if (format.width() > 0)
        token += QStringLiteral(" width=") + QString::number(format.width(), 'g', 6);
    if (format.height() > 0)
        token += QStringLiteral(" height=") + QString::number(format.height(), 'g', 6);
    return token + QLatin1Char('>');
}

// Whether the text holds a character read from right to left, which reorders a line's words.
bool hasRightToLeft(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// Finds the first token that makes a line wider than its width, measuring the line with as
// few counts of tokens as it can.
// A line's width does not only grow as tokens are added: the layout counts the ink that the
// line's last letter puts past its advance (an italic f, any letter at 1 px), and the next
// token may add less than that. So a count is judged by the line's reach: its width, or the
// farthest right that the last letter of one of its other words runs, if more. The reach only
// grows with the count and is no less than the width of any shorter line, so the first count
// whose reach passes the width comes no later than the first whose width does; it lies between
// the most known to keep within and the fewest known not to. When the line of that count is
// not too wide itself, the search goes on after it, counting only the ink of later words.
// Each guess comes from the widths measured so far; every other one halves the range, so a
// wrong guess costs little.
class LineFitter
{
public:
    LineFitter(const QStringList& tokens, KNQRessourceProvider* provider)
        : tokens(tokens)
        , probe(std::make_unique<KNSloppedTextDocument>(provider))
        , fit(std::make_unique<KNSloppedTextDocument>(provider))
        , over(std::make_unique<KNSloppedTextDocument>(provider))
    {
    }

    QString joined(int first, int count) const
    {
        QString html;
        for (int i = first; i < first + count; ++i) {
            if (i > first)
                html += QLatin1Char(' ');
            html += tokens.at(i);
        }
        return html;
    }

    // The smallest count of the candidates from first on whose line is wider than width, or
    // candidates + 1 when none is. fitting() then holds the line of one token fewer (when that
    // is at least one), overflowing() the line of that count when it is 1.
    int firstOverflow(int first, int candidates, qreal width)
    {
        int fits = 0;
        qreal fitsWidth = 0;
        // The fewest tokens known to reach past the width, from the words after the settled
        // character on.
        int overflows = candidates + 1;
        qreal overflowsWidth = 0;
        // The fewest tokens known to make the line wider.
        int wider = candidates + 1;
        qreal widerWidth = 0;
        int settled = 0;
        if (candidates == 0)
            fit->setHtml(QString());
        for (int probes = 0;; ++probes) {
            if (overflows - fits <= 1) {
                if (overflows == wider)
                    return overflows;
                // No line up to that count is wider: the ink of its words counts no more.
                fits = overflows;
                fitsWidth = over->size().width();
                std::swap(fit, over);
                settled = fit->characterCount() - 1;
                overflows = wider;
                overflowsWidth = widerWidth;
                continue;
            }
            int count;
            if (probes % 2 == 1 && probes > 1)
                count = overflows > candidates ? qMin(2 * fits, candidates) : (fits + overflows) / 2;
            else
                count = guess(fits, fitsWidth, overflows <= candidates ? overflows : 0, overflowsWidth, width);
            count = qBound(fits + 1, count, overflows - 1);
            probe->setHtml(joined(first, count));
            const qreal measured = probe->size().width();
            if (measured > width) {
                wider = count;
                widerWidth = measured;
            }
            if (measured > width || reach(*probe, settled) > width) {
                overflows = count;
                overflowsWidth = measured;
                std::swap(probe, over);
            } else {
                fits = count;
                fitsWidth = measured;
                std::swap(probe, fit);
            }
            tokenWidth = (measured - 2 * probe->documentMargin()) / count;
        }
    }

    KNSloppedTextDocument* fitting() const { return fit.get(); }
    KNSloppedTextDocument* overflowing() const { return over.get(); }

private:
    // The count expected to be the last that fits: between two measured lines in proportion,
    // else from the width of a token on the last line measured.
    int guess(int fits, qreal fitsWidth, int overflows, qreal overflowsWidth, qreal width) const
    {
        qreal count;
        if (fits > 0 && overflows > 0 && overflowsWidth > fitsWidth)
            count = fits + (width - fitsWidth) * (overflows - fits) / (overflowsWidth - fitsWidth);
        else if (tokenWidth > 0)
            count = (width - 2 * fit->documentMargin()) / tokenWidth;
        else
            return fits > 0 ? 2 * fits : kFirstGuess;
        return int(qBound(qreal(0), count, qreal(tokens.size())));
    }

    // The font of a block's characters from start on.
    struct Font
    {
        int start;
        QFont font;
        QString key;
    };

    // The farthest right the document's lines reach with the ink past the advance of each
    // word's last letter, for the words from the character from on. The document's own width
    // counts its last word: only shorter lines end on the others. A line of right-to-left
    // text places its words in another order than it adds them: there any of them may be last.
    qreal reach(QTextDocument& document, int from)
    {
        const int end = document.characterCount() - 1;
        qreal farthest = 0;
        for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            const QString text = block.text();
            fonts.clear();
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().isValid()) {
                    const QFont font = it.fragment().charFormat().font();
                    fonts.append({it.fragment().position() - block.position(), font, font.key()});
                }
            }
            for (int i = 0; layout && i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const int lineEnd = line.textStart() + line.textLength();
                words.clear();
                qreal mostInk = 0;
                int font = 0;
                for (int at = qMax(line.textStart(), from - block.position()); at < lineEnd;) {
                    while (at < lineEnd && text.at(at).isSpace())
                        ++at;
                    const int start = at;
                    while (at < lineEnd && !text.at(at).isSpace())
                        ++at;
                    if (at == start || block.position() + at == end)
                        continue;
                    while (font + 1 < fonts.size() && fonts.at(font + 1).start < at)
                        ++font;
                    const qreal ink = overhang(text.mid(start, at - start), fonts.value(font));
                    words.append({at, ink});
                    mostInk = qMax(mostInk, ink);
                }
                if (words.isEmpty())
                    continue;
                const qreal left = layout->position().x();
                if (hasRightToLeft(QStringView(text).mid(line.textStart(), line.textLength()))) {
                    farthest = qMax(farthest, left + line.x() + line.horizontalAdvance() + mostInk);
                    continue;
                }
                // Left to right, a word ends further right than those before it.
                for (auto word = words.crbegin(); word != words.crend(); ++word) {
                    const qreal advance = left + line.cursorToX(word->first);
                    if (advance + mostInk <= farthest)
                        break;
                    farthest = qMax(farthest, advance + word->second);
                }
            }
        }
        // Positions are kept to 1/64 pixel; a slack of two of them keeps a rounding from
        // hiding a line that is wider.
        return farthest + document.documentMargin() + 2.0 / 64;
    }

    // What the layout adds to a line's width for the ink of its last letter when the line
    // ends on the word.
    qreal overhang(const QString& word, const Font& font)
    {
        const QString key = font.key + QChar() + word;
        const auto known = overhangs.constFind(key);
        if (known != overhangs.cend())
            return *known;
        QTextLayout layout(word, font.font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const qreal ink = qMax(qreal(0), line.naturalTextWidth() - line.horizontalAdvance());
        overhangs.insert(key, ink);
        return ink;
    }

    static const int kFirstGuess = 8;
    const QStringList& tokens;
    std::unique_ptr<KNSloppedTextDocument> probe;
    std::unique_ptr<KNSloppedTextDocument> fit;
    std::unique_ptr<KNSloppedTextDocument> over;
    qreal tokenWidth = 0;
    QHash<QString, qreal> overhangs;
    QList<Font> fonts;
    QList<QPair<int, qreal>> words;
};

} // namespace

KNSloppedText::KNSloppedText()
    : area(300, 300)
    , slopeMode(0)
    , laidOutHeight(0)
    , slopeAmount(0)
    , provider(nullptr)
{
}

KNSloppedText::~KNSloppedText() = default;

void KNSloppedText::setText(const QString& html)
{
    this->html = html;
}

void KNSloppedText::setOwner(const QString& owner)
{
    this->owner = owner;
}

void KNSloppedText::setSize(const QSize& area)
{
    this->area = area;
}

void KNSloppedText::setRessourceProvider(KNQRessourceProvider* provider)
{
    this->provider = provider;
}

void KNSloppedText::setSlope(int mode, int amount)
{
    slopeMode = mode;
    slopeAmount = amount;
}

int KNSloppedText::height() const
{
    return laidOutHeight;
}

QStringList KNSloppedText::tokenize(const QString& html) const
{
    QString marked = html;
    marked.replace(kBreak, QLatin1Char(' ') + kBreakMark + QLatin1Char(' '));
    marked.replace(kCenter, kCenterMark);
    // The tokens carry its fonts and pictures into every line laid out.
    KNQTextDocument document;
    KNTextBounds::read(&document, marked, owner);

    QStringList tokens;
    int lineNumber = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.firstLineNumber() != lineNumber) {
            lineNumber = block.firstLineNumber();
            tokens << kBreak;
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                if (provider)
                    tokens << pictureToken(format.toImageFormat());
                continue;
            }
            const QString opening = fontOpening(format);
            for (const QString& part : fragment.text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (part == kBreakMark)
                    tokens << kBreak;
                else if (part == kCenterMark)
                    tokens << kCenter;
                else
                    tokens << opening + part.toHtmlEscaped();
            }
        }
    }
    return tokens;
}

QRect KNSloppedText::lineRect(const QRect& candidate) const
{
    return candidate;
}

int KNSloppedText::leftOffset(int top, int lineHeight, float slope) const
{
    if (slope == 0.0f)
        return 0;
    int x1 = int(float(top) * slope);
    int x2 = int(float(top + lineHeight) * slope);
    if (slopeMode == 1) {
        x1 = slopeAmount - x1;
        x2 = slopeAmount - x2;
    }
    return qMax(x1, x2);
}

void KNSloppedText::render(QPainter* painter)
{
    laidOutHeight = 0;
    // A slant over no height has no direction: the text is laid out without one.
    const float slope = slopeMode == 0 || area.height() == 0 ? 0.0f : float(slopeAmount) / float(area.height());
    int top = 0;
    const int lineHeight = painter->fontMetrics().height();
    const QStringList tokens = tokenize(html);
    LineFitter fitter(tokens, provider);
    KNSloppedTextDocument advance(provider);
    int next = 0;

    do {
        const int left = leftOffset(top, lineHeight, slope);
        const QRect line = lineRect(QRect(left, top, area.width() - left, lineHeight));
        // The line's candidates run up to the next break, which ends the line when they all fit.
        int end = next;
        while (end < tokens.size() && tokens.at(end) != kBreak)
            ++end;
        const int overflow = fitter.firstOverflow(next, end - next, line.width());
        // The tokens looked at: all of them, or up to the first that did not fit.
        const int considered = qMin(overflow, end - next);
        const bool centred = tokens.mid(next, considered).contains(kCenter);
        QString lineText;
        KNSloppedTextDocument* accepted;
        if (overflow > end - next) {
            accepted = fitter.fitting();
            lineText = fitter.joined(next, considered);
            next = end < tokens.size() ? end + 1 : end;
        } else if (overflow == 1) {
            // A token wider than a whole line gets a line of its own.
            accepted = fitter.overflowing();
            lineText = tokens.at(next);
            ++next;
        } else {
            accepted = fitter.fitting();
            lineText = fitter.joined(next, overflow);
            next += overflow - 1;
        }

        int shift = 0;
        if (centred && accepted->size().width() < line.width())
            shift = int((line.width() - accepted->size().width()) / 2);
        painter->save();
        painter->translate(line.topLeft() + QPoint(shift, 0));
        accepted->drawContents(painter);
        painter->restore();

        // The advance to the next line is the distance between this line, with the token that
        // did not fit, and a following one.
        advance.setHtml(lineText + QStringLiteral("<br>a"));
        const QList<QRect> rects = KNTextLineRects(&advance).rects();
        if (rects.size() >= 2)
            top += rects.at(1).top() - rects.at(0).top();
        laidOutHeight = top;
    } while (next < tokens.size());
}

KNCorneredText::KNCorneredText() = default;

void KNCorneredText::setCorner(int key, const QSize& box)
{
    if (box == QSize(0, 0))
        corners.remove(key);
    else
        corners.insert(key, box);
}

QRect KNCorneredText::lineRect(const QRect& candidate) const
{
    const auto box = corners.constFind(kTopRightCorner);
    if (box == corners.cend() || candidate.top() >= box->height())
        return candidate;
    QRect shortened = candidate;
    shortened.setWidth(candidate.width() - box->width());
    return shortened;
}

KNSloppedTextDocument::KNSloppedTextDocument(KNQRessourceProvider* provider)
    : KNQTextDocument(provider)
{
}

KNTextLineRects::KNTextLineRects(QTextDocument* document)
    : document(document)
{
    collect();
}

QList<QRect> KNTextLineRects::rects() const
{
    return lineRects;
}

void KNTextLineRects::collect()
{
    // Asking for the size lays the whole document out, which makes its lines.
    document->size();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i)
            lineRects << layout->lineAt(i).naturalTextRect().toRect();
    }
}
