#include "kndocumenttext.h"

#include "kndropcapprocessor.h"
#include "knlogger.h"
#include "knqtextdocument.h"
#include "kntabledepthguard.h"
#include "knutils.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

namespace {

const int kHeightStep = 10;

} // namespace

KNDocumentText::KNDocumentText()
    : width(10)
    , columns(1)
    , columnWidth(0)
    , gap(25)
    , fixedHeight(-1)
    , targetSize(-1, -1)
    , provider(nullptr)
{
}

KNDocumentText::~KNDocumentText() = default;

void KNDocumentText::setHtml(const QString& html)
{
    this->html = html;
    sourceHtml = html;
}

void KNDocumentText::setColumns(int columns)
{
    this->columns = qMax(1, columns);
}

void KNDocumentText::setWidth(int width)
{
    this->width = width;
}

void KNDocumentText::setFixedHeight(int height)
{
    fixedHeight = height;
}

void KNDocumentText::setRessourceProvider(KNQRessourceProvider* provider)
{
    this->provider = provider;
}

void KNDocumentText::setTargetSize(const QSize& size)
{
    targetSize = size;
}

QSize KNDocumentText::columnSize() const
{
    return m_columnSize;
}

void KNDocumentText::layout()
{
    html = sourceHtml;
    columnWidth = (width - (columns - 1) * gap) / columns;
    // Columns or pages of no size hold no text.
    if (columnWidth < 1 || (fixedHeight != -1 && fixedHeight < 1)) {
        m_columnSize = QSize(qMax(0, columnWidth), 0);
        return;
    }

    KNQTextDocument document(provider);
    document.setHtml(html);
    KNTableDepthGuard::limit(&document, owner);
    document.setPageSize(QSizeF(columnWidth, -1));
    KNDropCapProcessor dropCaps(&document);
    dropCaps.setRessourceProvider(provider);
    dropCaps.process();

    int height = fixedHeight;
    if (fixedHeight == -1)
        height = searchedHeight(document);
    m_columnSize = QSize(columnWidth, height);
}

int KNDocumentText::searchedHeight(QTextDocument& document) const
{
    // Pages only get fewer as they grow: the smallest step of height at which the text takes
    // no more pages than there are columns is found by doubling, then halving, the steps
    // tried. Each try lays the whole text out again, so the search starts from the text's
    // unpaged height: paged, the text only takes more room, so no height below its share per
    // column fits.
    const int lastStep = KNUtils::maximumPictureSide / kHeightStep;
    const auto fits = [&](int step) {
        document.setPageSize(QSizeF(columnWidth, step * kHeightStep));
        return document.pageCount() <= columns;
    };
    const qreal unpaged = document.size().height();
    // The last step known not to fit; 0 stands for none.
    int miss = qBound(0, int(unpaged / columns / kHeightStep) - 1, lastStep - 1);
    int hit = 0;
    for (int stride = 1; !hit; stride *= 2) {
        const int step = qMin(miss + stride, lastStep);
        if (fits(step))
            hit = step;
        else if (step == lastStep)
            break;
        else
            miss = step;
    }
    if (!hit) {
        KNLogger().error(QCoreApplication::translate("KNDocumentText",
                                                     "The text does not fit in %n column(s) of %1 pixels at most: it is cut "
                                                     "at that height.",
                                                     nullptr, columns)
                             .arg(lastStep * kHeightStep));
        return lastStep * kHeightStep;
    }
    while (hit - miss > 1) {
        const int step = (miss + hit) / 2;
        if (fits(step))
            hit = step;
        else
            miss = step;
    }
    return hit * kHeightStep;
}

bool KNDocumentText::holdsALine(QTextDocument& document, int height)
{
    const auto fits = [height](const QTextBlock& block) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            if (qFloor(layout->lineAt(i).height()) <= height)
                return true;
        }
        return false;
    };
    // The first paragraph answers for most texts without the rest being laid out.
    document.documentLayout()->blockBoundingRect(document.begin());
    if (fits(document.begin()))
        return true;
    document.documentLayout()->documentSize();
    bool lines = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (fits(block))
            return true;
        lines = lines || (block.layout() && block.layout()->lineCount() > 0);
    }
    return !lines;
}

void KNDocumentText::paint(QPainter* painter, const QColor& background, bool throughPixmap)
{
    const int w = m_columnSize.width();
    const int h = m_columnSize.height();
    if (w < 1 || h < 1)
        return;
    const bool hasTarget = targetSize != QSize(-1, -1);
    if ((hasTarget || throughPixmap) && !KNUtils::checkPictureSize(m_columnSize, KNUtils::tr("A text column")))
        return;
    painter->save();
    KNQTextDocument document(provider);
    document.setHtml(html);
    KNTableDepthGuard::limit(&document, owner);
    document.setPageSize(QSizeF(w, -1));
    // Paged into columns lower than its every line, a text would take a page per line and
    // show a slice of each: such columns show their background only.
    const bool holdsText = holdsALine(document, h);
    KNDropCapProcessor dropCaps(&document);
    if (holdsText) {
        document.setPageSize(QSizeF(m_columnSize));
        dropCaps.setRessourceProvider(provider);
        dropCaps.process();
    }

    const int pages = holdsText ? document.pageCount() : columns;
    for (int i = 0; i < pages; ++i) {
        const QRect page(0, i * h, w, h);
        const QPoint origin(i * (w + gap), 0);
        if (hasTarget || throughPixmap) {
            QPixmap column(w, h);
            column.fill(background);
            {
                QPainter columnPainter(&column);
                columnPainter.translate(0, -page.top());
                if (holdsText) {
                    document.drawContents(&columnPainter, page);
                    dropCaps.paint(&columnPainter, page);
                }
            }
            painter->drawPixmap(QRect(origin, hasTarget ? targetSize : QSize(w, h)), column);
        } else {
            painter->save();
            painter->translate(origin - page.topLeft());
            if (background != QColor(Qt::transparent))
                painter->fillRect(page, background);
            if (holdsText) {
                document.drawContents(painter, page);
                dropCaps.paint(painter, page);
            }
            painter->restore();
        }
    }
    painter->restore();
}
