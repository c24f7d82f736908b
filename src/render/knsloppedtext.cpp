#include "knsloppedtext.h"

#include "knutils.h"

#include <QPainter>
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
    QString token = QStringLiteral("<img src=\"") + format.name().toHtmlEscaped() + QLatin1Char('"');
    if (format.width() > 0)
        token += QStringLiteral(" width=") + QString::number(format.width(), 'g', 6);
    if (format.height() > 0)
        token += QStringLiteral(" height=") + QString::number(format.height(), 'g', 6);
    return token + QLatin1Char('>');
}

// Finds how many tokens fit a line by measuring the line with some of them, as few times as it
// can: a line only widens as tokens are added, so the first count that overflows lies between
// the most known to fit and the fewest known not to. Each guess comes from the widths measured
// so far; every other one halves the range, so a wrong guess costs little.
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
    // candidates + 1 when they all fit. fitting() then holds the line of one token fewer (when
    // that is at least one), overflowing() the line of that count.
    int firstOverflow(int first, int candidates, qreal width)
    {
        int fits = 0;
        qreal fitsWidth = 0;
        int overflows = candidates + 1;
        qreal overflowsWidth = 0;
        if (candidates == 0)
            fit->setHtml(QString());
        for (int probes = 0; overflows - fits > 1; ++probes) {
            int count;
            if (probes % 2 == 1 && probes > 1)
                count = overflows > candidates ? qMin(2 * fits, candidates) : (fits + overflows) / 2;
            else
                count = guess(fits, fitsWidth, overflows <= candidates ? overflows : 0, overflowsWidth, width);
            count = qBound(fits + 1, count, overflows - 1);
            probe->setHtml(joined(first, count));
            const qreal measured = probe->size().width();
            if (measured > width) {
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
        return overflows;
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

    static const int kFirstGuess = 8;
    const QStringList& tokens;
    std::unique_ptr<KNSloppedTextDocument> probe;
    std::unique_ptr<KNSloppedTextDocument> fit;
    std::unique_ptr<KNSloppedTextDocument> over;
    qreal tokenWidth = 0;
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
    KNQTextDocument document;
    document.setHtml(marked);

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
