#include "knstatusbarparts.h"

#include "knstatusmessagebar.h"
#include "knzoom.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStatusBar>

namespace {

// The room of a message line with no message or a short one, in average letters.
const int kUsualMessageLetters = 24;
// The longest message the line keeps whole whatever the window's width; a longer one takes
// what room the bar has and is elided beyond it, so that the window never grows past a
// small screen for a message.
const int kKeptMessageLetters = 36;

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
    auto* messageBar = new KNStatusMessageBar;
    messageBar->setObjectName(QStringLiteral("messageBar"));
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
    const int letter = metrics.averageCharWidth();
    const int kept = qMin(metrics.horizontalAdvance(text), letter * kKeptMessageLetters);
    messageBar->setMinimumWidth(qMax(letter * kUsualMessageLetters, kept) + KNStatusMessageBar::textMargins());
}
