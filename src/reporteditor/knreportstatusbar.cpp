#include "knreportstatusbar.h"

#include "knprojectfilefield.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "knstatusbarparts.h"
#include "knstatusfield.h"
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

    hoverLabel = new KNStatusField(this, "hoverLabel", 350);
    packageLabel = new KNStatusField(this, "packageLabel", 250);
    // The file field follows the project by itself.
    for (QLabel* label : std::initializer_list<QLabel*>{hoverLabel, packageLabel, new KNProjectFileField(this)})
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
    case KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS: {
        // Closing the project leaves a package of no game, whose title names nothing, and
        // sends no project message.
        const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
        const KNTilePackageInformation* information = package ? package->information() : nullptr;
        if (information && !information->guid().isEmpty()) {
            packageLabel->setText(information->title());
        } else {
            packageLabel->clear();
            hoverLabel->clear();
        }
        break;
    }
    case KNMessageManager::MSG_REPORT_ZOOM_CHANGED:
        showZoom(value.toFloat());
        break;
    case KNMessageManager::MSG_PROJECT_LOADING:
    case KNMessageManager::MSG_PROJECT_OPEN_FAILED:
        packageLabel->clear();
        hoverLabel->clear();
        break;
    case KNMessageManager::MSG_PROJECT_OPENED:
        showZoom(KNSettingsManager::instance()->value(KNSettingsManager::SET_REPORTZOOM).toFloat());
        break;
    case KNMessageManager::MSG_REPORT_ITEM_HOVERED:
        hoverLabel->setText(KNMessageManager::pointerFromValue(value) ? tr("Generated bloc") : QString());
        break;
    default:
        break;
    }
}
