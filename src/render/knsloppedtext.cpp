#include "knsloppedtext.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextLayout>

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
    QString opening = QStringLiteral("<font style='font-family:") + font.family() + QLatin1Char(';');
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
    QString token = QStringLiteral("<img src=\"") + format.name() + QLatin1Char('"');
    if (format.width() > 0)
        token += QStringLiteral(" width=") + QString::number(format.width(), 'g', 6);
    if (format.height() > 0)
        token += QStringLiteral(" height=") + QString::number(format.height(), 'g', 6);
    return token + QLatin1Char('>');
}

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
                    tokens << opening + part;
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
    QStringList tokens = tokenize(html);

    do {
        const int left = leftOffset(top, lineHeight, slope);
        const QRect line = lineRect(QRect(left, top, area.width() - left, lineHeight));
        QString lineText;
        QString accepted;
        bool first = true;
        bool centred = false;
        KNSloppedTextDocument measure(provider);

        while (!tokens.isEmpty()) {
            const QString token = tokens.first();
            if (token == kBreak) {
                lineText = accepted;
                tokens.removeFirst();
                break;
            }
            if (token == kCenter)
                centred = true;
            if (!lineText.isEmpty())
                lineText += QLatin1Char(' ');
            lineText += token;
            measure.setHtml(lineText);
            if (measure.size().width() > line.width()) {
                // A token wider than a whole line gets a line of its own.
                if (first) {
                    accepted = lineText;
                    tokens.removeFirst();
                }
                break;
            }
            first = false;
            accepted = lineText;
            tokens.removeFirst();
        }

        measure.setHtml(accepted);
        int shift = 0;
        if (centred && measure.size().width() < line.width())
            shift = int((line.width() - measure.size().width()) / 2);
        painter->save();
        painter->translate(line.topLeft() + QPoint(shift, 0));
        measure.drawContents(painter);
        painter->restore();

        // The advance to the next line is the distance between this line and a following one.
        measure.setHtml(lineText + QStringLiteral("<br>a"));
        const QList<QRect> rects = KNTextLineRects(&measure).rects();
        if (rects.size() >= 2)
            top += rects.at(1).top() - rects.at(0).top();
        laidOutHeight = top;
    } while (!tokens.isEmpty());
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
