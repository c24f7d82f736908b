#include "knreportstatusbar.h"

#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knsettingsmanager.h"
#include "knstatusbarparts.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"

#include <QComboBox>
#include <QLabel>

KNReportStatusBar::KNReportStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("ReportStatusToolbar"));

    zoomBox = knZoomStepsBox(this);
    zoomBox->setObjectName(QStringLiteral("reportZoomBox"));
    // Connected only now, so that building the bar announces no zoom.
    connect(zoomBox, &QComboBox::currentIndexChanged, this, &KNReportStatusBar::zoomChanged);
    addWidget(zoomBox);
    knAddMessageArea(this);

    hoverLabel = knStatusInfoLabel(this, "hoverLabel", 350);
    packageLabel = knStatusInfoLabel(this, "packageLabel", 250);
    fileLabel = knStatusInfoLabel(this, "fileLabel", 0);
    fileLabel->setFixedWidth(250);
    fileLabel->setText(knNoFileText());
    for (QLabel* label : {hoverLabel, packageLabel, fileLabel})
        addWidget(label);

    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNReportStatusBar::message);
}

void KNReportStatusBar::zoomChanged(int index)
{
    // No entry is current when the stored zoom is none of the steps: the zoom stays as it is,
    // and never becomes 0, which the page mapping divides by.
    if (index < 0)
        return;
    const float factor = zoomBox->itemData(index).toFloat();
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_REPORTZOOM, factor);
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_REPORT_ZOOM_CHANGED, this, factor);
}

void KNReportStatusBar::showZoom(float factor)
{
    zoomBox->setCurrentIndex(zoomBox->findData(factor));
}

void KNReportStatusBar::message(KNMessageManager::_Message code, const QVariant& value)
{
    switch (code) {
    case KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS:
        if (KNTilePackage* package = KNRessourceManager::instance()->tilePackage())
            packageLabel->setText(package->information()->title());
        break;
    case KNMessageManager::MSG_REPORT_ZOOM_CHANGED:
        showZoom(value.toFloat());
        break;
    case KNMessageManager::MSG_PROJECT_LOADING:
    case KNMessageManager::MSG_PROJECT_OPEN_FAILED:
        packageLabel->clear();
        hoverLabel->clear();
        fileLabel->setText(knNoFileText());
        break;
    case KNMessageManager::MSG_PROJECT_OPENED:
        showZoom(KNSettingsManager::instance()->value(KNSettingsManager::SET_REPORTZOOM).toFloat());
        break;
    case KNMessageManager::MSG_FILE_NAME_CHANGED: {
        const QString name = KNRessourceManager::instance()->saveState()->fileName(true);
        fileLabel->setText(fileLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, fileLabel->width() - 2));
        break;
    }
    case KNMessageManager::MSG_REPORT_ITEM_HOVERED:
        hoverLabel->setText(KNMessageManager::pointerFromValue(value) ? tr("Generated bloc") : QString());
        break;
    default:
        break;
    }
}
