#include "kneditorstatusbar.h"

#include "knboardwidget.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knsettingsmanager.h"
#include "knstatusbarparts.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>

KNEditorStatusBar::KNEditorStatusBar(KNBoardWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("EditorStatusToolbar"));

    zoomBox = knZoomStepsBox(this);
    // Connected only now, so that building the bar announces no zoom.
    connect(zoomBox, &QComboBox::currentIndexChanged, this, &KNEditorStatusBar::zoomChanged);
    addWidget(zoomBox);
    messageBar = knAddMessageArea(this);

    cursorLabel = knStatusInfoLabel(this, "cursorLabel", 65);
    modeLabel = knStatusInfoLabel(this, "modeLabel", 150);
    packageLabel = knStatusInfoLabel(this, "packageLabel", 250);
    tileLabel = knStatusInfoLabel(this, "tileLabel", 190);
    tileInfoLabel = knStatusInfoLabel(this, "tileInfoLabel", 80);
    fileLabel = knStatusInfoLabel(this, "fileLabel", 0);
    fileLabel->setFixedWidth(250);
    fileLabel->setText(knNoFileText());
    indicatorLabel = knStatusInfoLabel(this, "indicatorLabel", 0);
    indicatorLabel->setFixedWidth(24);
    for (QLabel* label : {cursorLabel, modeLabel, indicatorLabel, tileLabel, tileInfoLabel, packageLabel, fileLabel})
        addWidget(label);

    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNEditorStatusBar::message);
}

void KNEditorStatusBar::showStatusMessage(const QString& text)
{
    messageBar->showMessage(text, KNSettingsManager::instance()->value(KNSettingsManager::SET_STATUSMESSAGETIME).toInt());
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

void KNEditorStatusBar::clear()
{
    indicatorLabel->setPixmap(QPixmap());
    for (QLabel* label : {cursorLabel, packageLabel, tileLabel, tileInfoLabel, modeLabel})
        label->clear();
    fileLabel->setText(knNoFileText());
}

void KNEditorStatusBar::showFileName()
{
    const QString name = KNRessourceManager::instance()->saveState()->fileName(true);
    fileLabel->setText(fileLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, fileLabel->width() - 2));
}

void KNEditorStatusBar::zoomChanged(int index)
{
    // No item is current when the zoom is none of the steps; the zoom stays as it is.
    if (index < 0)
        return;
    const float factor = zoomBox->itemData(index).toFloat();
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_ZOOM, factor);
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, this, factor);
}

void KNEditorStatusBar::message(KNMessageManager::_Message code, const QVariant& value)
{
    switch (code) {
    case KNMessageManager::MSG_BOARD_ZOOM_CHANGED:
        zoomBox->setCurrentIndex(zoomBox->findData(value.toFloat()));
        break;
    case KNMessageManager::MSG_PROJECT_LOADING:
    case KNMessageManager::MSG_PROJECT_OPEN_FAILED:
        clear();
        break;
    case KNMessageManager::MSG_FILE_NAME_CHANGED:
        showFileName();
        break;
    case KNMessageManager::MSG_PROJECT_OPENED:
        // Loading cleared the field; a project opened again under the same name (a recent
        // file, a rebuild after add-ons or cross-overs) announces no new name.
        if (KNRessourceManager::instance()->saveState()->hasFileName())
            showFileName();
        break;
    default:
        break;
    }
}
