/*
 * Shows the board editor's state in one row of fields, fed from two sides: direct calls to
 * showStatusMessage and setInfo, and messages from the bus. The zoom runs both ways: a step picked
 * in the box is stored and announced, and a zoom announced elsewhere selects its step in the box.
 * A project that starts loading or fails to open empties the information fields.
 */
#include "kneditorstatusbar.h"

#include "knboardwidget.h"
#include "knboardwidgetviewport.h"
#include "knprojectfilefield.h"
#include "knsettingsmanager.h"
#include "knstatusbarparts.h"
#include "knstatusfield.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>

namespace {

// About sixteen letters a second.
constexpr int kReadingMsPerLetter = 60;

} // namespace

KNEditorStatusBar::KNEditorStatusBar(KNBoardWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("EditorStatusToolbar"));

    zoomBox = knZoomStepsBox(this);
    // Connected only now, so that building the bar announces no zoom.
    connect(zoomBox, &QComboBox::currentIndexChanged, this, &KNEditorStatusBar::zoomChanged);
    addWidget(zoomBox);
    messageBar = knAddMessageArea(this);
    knMakeRoomForMessage(messageBar, QString());
    // A message takes the room it needs from the fields, and gives it back once it is gone.
    connect(messageBar, &QStatusBar::messageChanged, this,
            [this](const QString& text) { knMakeRoomForMessage(messageBar, text); });

    cursorLabel = new KNStatusField(this, "cursorLabel", 65);
    cursorLabel->setWholeTexts({KNBoardWidgetViewport::offBoardText(true)});
    modeLabel = new KNStatusField(this, "modeLabel", 150);
    packageLabel = new KNStatusField(this, "packageLabel", 250);
    tileLabel = new KNStatusField(this, "tileLabel", 190);
    tileInfoLabel = new KNStatusField(this, "tileInfoLabel", 80);
    fileLabel = new KNProjectFileField(this);
    indicatorLabel = new QLabel(this);
    indicatorLabel->setObjectName(QStringLiteral("indicatorLabel"));
    // The width is fixed so that the neighbouring fields stay put when the picture comes and goes.
    indicatorLabel->setFixedWidth(24);
    // The list type is spelled out because the pointers have different classes, from which no
    // common type would be deduced. The order here, not the order of creation, is the order on
    // screen.
    for (QLabel* label : std::initializer_list<QLabel*>{cursorLabel, modeLabel, indicatorLabel, tileLabel, tileInfoLabel,
                                                       packageLabel, fileLabel})
        addWidget(label);

    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNEditorStatusBar::message);
}

void KNEditorStatusBar::showStatusMessage(const QString& text)
{
    // A long message stays up as long as it takes to read it.
    const int readingTime = int(text.size()) * kReadingMsPerLetter;
    // The setting is the least time a message stays. A text of 100 letters asks for 6000 ms, which
    // wins over a setting of 5000; a text of 20 letters asks for 1200 and gets the 5000.
    messageBar->showMessage(
        text, qMax(KNSettingsManager::instance()->value(KNSettingsManager::SET_STATUSMESSAGETIME).toInt(), readingTime));
}

void KNEditorStatusBar::setInfo(int field, const QString& text, const QVariant&)
{
    switch (field) {
    case 0:
        cursorLabel->setText(text);
        break;
    case 1:
        packageLabel->setText(text);
        break;
    case 2:
        tileLabel->setText(text);
        break;
    case 3:
        tileInfoLabel->setText(text);
        break;
    case 4:
        indicatorLabel->setPixmap(text.isEmpty() ? QPixmap() : QPixmap(QStringLiteral(":/Korvane/Resize_16")));
        break;
    case 5:
        modeLabel->setText(text);
        break;
    default:
        break;
    }
}

// Leaves the zoom box and the message area alone, since neither belongs to the project's
// information.
void KNEditorStatusBar::clear()
{
    indicatorLabel->setPixmap(QPixmap());
    for (QLabel* label : {cursorLabel, packageLabel, tileLabel, tileInfoLabel, modeLabel})
        label->clear();
    fileLabel->showNoFile();
}

void KNEditorStatusBar::zoomChanged(int index)
{
    // No item is current when the zoom is none of the steps; the zoom stays as it is.
    if (index < 0)
        return;
    const float factor = zoomBox->itemData(index).toFloat();
    // The setting is written before the announcement, so that a receiver that reads it finds the
    // new zoom.
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_ZOOM, factor);
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, this, factor);
}

void KNEditorStatusBar::message(KNMessageManager::_Message code, const QVariant& value)
{
    switch (code) {
    case KNMessageManager::MSG_BOARD_ZOOM_CHANGED:
        // A factor that is none of the steps gives index -1, which leaves the box without a
        // current item. Selecting the index that is current already emits no change, and that ends
        // the round trip started by zoomChanged.
        zoomBox->setCurrentIndex(zoomBox->findData(value.toFloat()));
        break;
    case KNMessageManager::MSG_PROJECT_LOADING:
    case KNMessageManager::MSG_PROJECT_OPEN_FAILED:
        clear();
        break;
    default:
        break;
    }
}
