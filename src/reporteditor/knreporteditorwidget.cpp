/*
 * Shows the current report page in a scroll area above a status bar and renders it on request.
 * Requests arrive as messages: one leads to updateReport(), another makes the report controller
 * drop its rendered board. The controller is looked up anew for each request, so no pointer to it
 * outlives a change of package.
 */
#include "knreporteditorwidget.h"

#include "knreporteditorcustomdisplaywidget.h"
#include "knreportstatusbar.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagereporteditor.h"
#include "ui_knreporteditorwidget.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

KNTilePackageReportEditor* currentController()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

} // namespace

KNReportEditorWidget::KNReportEditorWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::KNReportEditorWidgetClass)
{
    ui->setupUi(this);
    display = new KNReportEditorCustomDisplayWidget;
    auto* layout = new QVBoxLayout(this);
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("reportScrollArea"));
    // The scroll area takes ownership of the display here, which is why it was created without a
    // parent.
    scrollArea->setWidget(display);
    statusBar = new KNReportStatusBar(this);
    layout->addWidget(scrollArea);
    layout->addWidget(statusBar);
    // The strings are matched at run time, so a changed signature still compiles but leaves the
    // widget without messages.
    connect(KNMessageManager::instance(), SIGNAL(messageSent(KNMessageManager::_Message, QVariant)), this,
            SLOT(message(KNMessageManager::_Message, QVariant)));
}

KNReportEditorWidget::~KNReportEditorWidget()
{
    delete ui;
}

void KNReportEditorWidget::message(KNMessageManager::_Message code, QVariant)
{
    if (code == KNMessageManager::MSG_REPORT_UPDATE) {
        updateReport();
    } else if (code == KNMessageManager::MSG_REPORT_CLEAR_BOARD_CACHE) {
        // A package without report can still be told to render: there is nothing to do.
        if (KNTilePackageReportEditor* report = currentController())
            report->invalidateRenderedBoard();
    }
}

void KNReportEditorWidget::updateReport()
{
    KNTilePackageReportEditor* report = currentController();
    // A request that comes while another editor is current is dropped, not queued, so it has to be
    // sent again once this tab is shown.
    if (!report || KNSettingsManager::instance()->value(KNSettingsManager::SET_CURRENTEDITOR).toInt() != 1)
        return;
    // Override cursors stack, so each one set needs its restore; the early return therefore stays
    // above this line.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The current page without watermarks; the controller tells when it is done.
    report->buildReportPages(false, true);
    display->applyZoom();
    QApplication::restoreOverrideCursor();
}
