#include "knstatusfield.h"

#include "knplaintext.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// What a squeezed field still shows: a couple of letters and the ellipsis.
const int kLeastLetters = 4;
// A text up to this many letters is kept whole while the bar has room in other fields:
// their free room, then their longer texts, give way first.
const int kKeptLetters = 20;

} // namespace

KNStatusField::KNStatusField(QWidget* parent, const char* name, int usualWidth, Qt::TextElideMode elide)
    : QLabel(parent)
    , usualWidth(usualWidth)
    , elide(elide)
{
    setObjectName(QString::fromLatin1(name));
    // Names and titles from packages, and file names.
    KNPlainText::showAsWritten(this);
}

QString KNStatusField::shownText() const
{
    return fontMetrics().elidedText(text(), elide, contentsRect().width());
}

void KNStatusField::setWholeTexts(const QStringList& texts)
{
    wholeTexts = texts;
    updateGeometry();
}

int KNStatusField::wholeWidth() const
{
    int widest = 0;
    for (const QString& text : wholeTexts)
        widest = qMax(widest, fontMetrics().boundingRect(QRect(), int(alignment()), text).width());
    if (widest == 0)
        return 0;
    const QMargins margins = contentsMargins();
    return widest + margins.left() + margins.right() + 2 * margin();
}

void KNStatusField::setGivingWay(bool givingWay)
{
    if (this->givingWay == givingWay)
        return;
    this->givingWay = givingWay;
    updateGeometry();
}

QSize KNStatusField::sizeHint() const
{
    const QSize natural = QLabel::sizeHint();
    const int needed = std::max(natural.width(), wholeWidth());
    if (givingWay)
        return QSize(std::max(minimumSizeHint().width(), std::min(usualWidth, needed)), natural.height());
    return QSize(std::max(usualWidth, needed), natural.height());
}

QSize KNStatusField::minimumSizeHint() const
{
    const int letter = fontMetrics().averageCharWidth();
    const int whole = QLabel::sizeHint().width();
    const int kept = qMin(whole, letter * kKeptLetters);
    // An empty field shows nothing to keep.
    const int least = text().isEmpty() ? 0 : letter * kLeastLetters;
    return QSize(qMax(qMin(usualWidth, qMax(kept, least)), wholeWidth()), QLabel::minimumSizeHint().height());
}

void KNStatusField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
