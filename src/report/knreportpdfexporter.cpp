#include "knreportpdfexporter.h"

#include "knlogger.h"
#include "knmessagemanager.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knreportlayout.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "knsettingsmanager.h"
#include "knversion.h"
#include "kntilepackage.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryFile>

namespace {

// One report page over the whole PDF page, in device pixels.
void drawPage(QPainter& painter, QPrinter& printer, const QPixmap* page)
{
    if (page)
        painter.drawPixmap(printer.pageRect(QPrinter::DevicePixel).toRect(), *page);
}

} // namespace

KNReportPDFExporter::KNReportPDFExporter() = default;

QString KNReportPDFExporter::errorString() const
{
    return m_errorString;
}

bool KNReportPDFExporter::failed(const QString& fileName, const QString& reason, bool systemReason)
{
    m_errorString = systemReason ? reason : QString();
    KNLogger* logger = KNRessourceManager::instance()->logger();
    logger->setBlock(QStringLiteral("[PDF EXPORT]"), QStringList{QStringLiteral("exportToPdf")});
    return logger->error(tr("Cannot export the report to \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason),
                         false);
}

bool KNReportPDFExporter::exportToPdf(const QString& fileName)
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    KNTilePackageReportEditor* report = package ? package->reportEditor() : nullptr;
    if (!report)
        return failed(fileName, QStringLiteral("the project has no report."));

    // The printer writes beside the target; the target is replaced only by a complete file.
    const QFileInfo target(fileName);
    QTemporaryFile scratch(target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!scratch.open())
        return failed(fileName, scratch.errorString(), true);
    scratch.close();

    // Without a layout of its own the report is laid out on the default page.
    const KNReportLayout fallback;
    const KNReportLayout* layout = report->currentLayout() ? report->currentLayout() : &fallback;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(layout->pageDpi());
    printer.setPageSize(QPageSize(QSizeF(layout->pageSize()), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setFontEmbeddingEnabled(true);
    printer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    printer.setCreator(QStringLiteral(VELMORA_NAME));
    printer.setOutputFileName(scratch.fileName());

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    QPainter painter;
    if (!painter.begin(&printer))
        return failed(fileName, tr("the PDF file could not be started."));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::LosslessImageRendering | QPainter::VerticalSubpixelPositioning
                           | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    const bool paintWatermarks = !KNSettingsManager::instance()->hasStamp(KNSettingsManager::STAMP_DISABLEREPORTWATERMARK);
    const bool stickToPages =
        report->globalSettings()->instantiationType() == KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES;
    // Sticking to pages, one build paints every page; copying, each page is built from its own
    // values below, so a build of the current one would be thrown away.
    if (stickToPages)
        report->buildReportPages(paintWatermarks, true, nullptr);
    KNReportInstance* remembered = report->currentInstance();
    const QList<KNReportInstance*> pages = report->instances(true);
    bool pageStarted = true;
    if (stickToPages) {
        for (int index = 0; index < pages.size() && pageStarted; ++index) {
            if (index > 0)
                pageStarted = printer.newPage();
            drawPage(painter, printer, report->report()->pagePixmap(pages.at(index)->pageNumber()));
        }
    } else {
        // The first build tells the views, as the build of the current page did.
        report->storeInstanceValues();
        for (int index = 0; index < pages.size() && pageStarted; ++index) {
            if (index > 0)
                pageStarted = printer.newPage();
            KNReportInstance* instance = pages.at(index);
            report->restoreInstanceValues(instance->valueStore());
            report->buildReportPages(paintWatermarks, index == 0, instance);
            drawPage(painter, printer, report->report()->pagePixmap(0));
        }
        report->setCurrentInstance(remembered);
        report->applyCurrentInstance();
    }
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_REPORT_UPDATE, this);

    if (!painter.end() || !pageStarted)
        return failed(fileName, tr("the PDF file could not be written."));
    QFile written(scratch.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return failed(fileName, written.errorString(), true);
    const QByteArray pdf = written.readAll();
    written.close();
    // The printer is not told when the disk fills up under it: a PDF cut short lacks its end
    // mark, and one more byte to it meets the same disk and brings the system's reason.
    if (!pdf.trimmed().endsWith("%%EOF")) {
        QFile cut(scratch.fileName());
        if (!cut.open(QIODevice::WriteOnly | QIODevice::Append))
            return failed(fileName, cut.errorString(), true);
        return failed(fileName, KNSafeSave::writeFailure(cut, tr("the PDF file could not be written.")), true);
    }
    QString reason;
    if (!KNSafeSave::writeFile(fileName, pdf, &reason))
        return failed(fileName, reason, true);
    return true;
}
