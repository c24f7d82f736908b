#include "knstatusbarparts.h"

#include "knstatusfield.h"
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
    // The line asks for its message's width, which the fields give it from the room their
    // texts do not need. Given a stretch, it would get no more than its least width from a bar
    // short of room: a layout shrinks a stretched item to its least width first. The spacer
    // after it takes what room is left.
    bar->addWidget(messageBar);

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
    const int wanted = metrics.horizontalAdvance(text);
    const int kept = qMin(wanted, letter * kKeptMessageLetters);
    messageBar->setMinimumWidth(qMax(letter * kUsualMessageLetters, kept) + KNStatusMessageBar::textMargins());
    if (QWidget* bar = messageBar->parentWidget()) {
        for (KNStatusField* field : bar->findChildren<KNStatusField*>(QString(), Qt::FindDirectChildrenOnly))
            field->setGivingWay(wanted > letter * kUsualMessageLetters);
    }
}
