#include "knstatusbarparts.h"

#include "knzoom.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStatusBar>

namespace {

// The room of a message line with no message or a short one, in average letters.
const int kUsualMessageLetters = 24;
// QStatusBar draws its message 6 pixels from its left and 12 from its right edge.
const int kMessageMargins = 18;

} // namespace

QComboBox* knZoomStepsBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("zoomBox"));
    box->setMinimumWidth(100);
    KNZoom zoom;
    for (float step : zoom.steps())
        box->addItem(QStringLiteral("%1%").arg(int(step * 100)), step);
    box->setCurrentIndex(box->findData(1.0f));
    return box;
}

QStatusBar* knAddMessageArea(QStatusBar* bar)
{
    auto* messageBar = new QStatusBar;
    messageBar->setObjectName(QStringLiteral("messageBar"));
    messageBar->setSizeGripEnabled(false);
    // The messages are written here, so this line takes the free room of the bar; the spacer
    // after it keeps its place in the order but has no width of its own.
    bar->addWidget(messageBar, 1);

    auto* spacer = new QWidget(bar);
    auto* spacerLayout = new QHBoxLayout(spacer);
    spacerLayout->setContentsMargins(0, 0, 0, 0);
    spacerLayout->addStretch();
    bar->addWidget(spacer);
    return messageBar;
}

void knMakeRoomForMessage(QStatusBar* messageBar, const QString& text)
{
    const QFontMetrics metrics = messageBar->fontMetrics();
    messageBar->setMinimumWidth(
        qMax(metrics.averageCharWidth() * kUsualMessageLetters, metrics.horizontalAdvance(text)) + kMessageMargins);
}
