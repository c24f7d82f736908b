/*
 * Paints the current report page at the report zoom and lets the user carry one of its items with
 * the mouse. Mouse positions are turned into page coordinates before the report editor is asked
 * what lies there. The drag itself is state of the report editor, looked up again for each event;
 * the widget keeps only the grab offset and the overlay that the carried item is drawn into.
 * Hovering, starting and ending a drag are announced through the message manager, whose messages
 * also tell the widget when to resize, repaint or give up a drag.
 */
#include "knreporteditorcustomdisplaywidget.h"

#include "knreport.h"
#include "knreportpageitem.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Null without a tile package, so callers test the result before each use.
KNTilePackageReportEditor* currentController()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

float reportZoom()
{
    return KNSettingsManager::instance()->value(KNSettingsManager::SET_REPORTZOOM).toFloat();
}

// Fractions are cut off, not rounded: 595 x 842 at zoom 0.5 gives 297 x 421.
QSize zoomed(const QSize& size)
{
    const float zoom = reportZoom();
    return QSize(int(float(size.width()) * zoom), int(float(size.height()) * zoom));
}

} // namespace

KNReportEditorCustomDisplayWidget::KNReportEditorCustomDisplayWidget()
{
    setObjectName(QStringLiteral("reportDisplay"));
    // Without tracking, Qt sends moves only while a button is held, but both hovering and the
    // carried item need them with no button down.
    setMouseTracking(true);
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
            &KNReportEditorCustomDisplayWidget::message);
}

// Divides where zoomed() multiplies: at zoom 0.5 the widget point (101, 40) is the page point
// (202, 80).
QPoint KNReportEditorCustomDisplayWidget::pagePoint(const QPoint& widgetPoint)
{
    const float zoom = reportZoom();
    return QPoint(int(float(widgetPoint.x()) / zoom), int(float(widgetPoint.y()) / zoom));
}

void KNReportEditorCustomDisplayWidget::send(KNMessageManager::_Message code, const QVariant& value)
{
    KNMessageManager::instance()->sendMessage(code, this, value);
}

void KNReportEditorCustomDisplayWidget::mouseMoveEvent(QMouseEvent* event)
{
    KNTilePackageReportEditor* controller = currentController();
    if (!controller)
        return;
    const QPoint point = pagePoint(event->position().toPoint());
    if (KNReportPageItem* dragged = controller->draggedPageItem()) {
        // Keeps the item under the spot where it was taken: grabbed at (120, 80) with its position
        // at (100, 50), the offset is (20, 30), and a move to (150, 90) puts it at (130, 60).
        dragged->setPosition(point - grabOffset);
        dragged->updateBloc();
        update();
        return;
    }
    const QList<KNReportPageItem*> items = controller->pageItemsAt(controller->currentInstance(), point);
    send(KNMessageManager::MSG_REPORT_ITEM_HOVERED,
         KNMessageManager::pointerValue(items.isEmpty() ? nullptr : items.first()));
}

void KNReportEditorCustomDisplayWidget::mousePressEvent(QMouseEvent* event)
{
    KNTilePackageReportEditor* controller = currentController();
    if (!controller)
        return;
    // Tested before looking for items, so the click that ends a drag never takes up another item.
    if (controller->draggedPageItem()) {
        endItemDrag(event->button() == Qt::RightButton);
        return;
    }
    const QPoint point = pagePoint(event->position().toPoint());
    const QList<KNReportPageItem*> items = controller->pageItemsAt(controller->currentInstance(), point);
    if (items.isEmpty())
        return;
    KNReportPageItem* item = items.first();
    setCursor(Qt::SizeAllCursor);
    controller->beginDragPageItem(item);
    grabOffset = point - item->position();
    // The page is rendered again without the item, which the overlay then shows.
    send(KNMessageManager::MSG_REPORT_UPDATE);
    send(KNMessageManager::MSG_REPORT_ITEM_DRAG_STARTED);
}

// Does nothing when no item is being dragged, so leaving the widget or changing tabs may call it
// at any time.
void KNReportEditorCustomDisplayWidget::endItemDrag(bool restore)
{
    KNTilePackageReportEditor* controller = currentController();
    if (!controller || !controller->draggedPageItem())
        return;
    unsetCursor();
    if (restore)
        controller->dropPageItem();
    else
        controller->releasePageItem();
    send(KNMessageManager::MSG_REPORT_UPDATE);
    send(KNMessageManager::MSG_REPORT_ITEM_DRAG_ENDED);
}

void KNReportEditorCustomDisplayWidget::leaveEvent(QEvent*)
{
    // A null item tells listeners that nothing is under the mouse any more.
    send(KNMessageManager::MSG_REPORT_ITEM_HOVERED, KNMessageManager::pointerValue(nullptr));
    endItemDrag(true);
}

void KNReportEditorCustomDisplayWidget::message(KNMessageManager::_Message code, const QVariant&)
{
    switch (code) {
    case KNMessageManager::MSG_REPORT_ZOOM_CHANGED:
    // Closing the project drops the report with its pages and sends no project message.
    case KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS:
        applyZoom();
        break;
    case KNMessageManager::MSG_PROJECT_LOADING:
    case KNMessageManager::MSG_PROJECT_OPENED:
    case KNMessageManager::MSG_REPORT_REPAINT:
        update();
        break;
    case KNMessageManager::MSG_EDITOR_TAB_CHANGED:
        endItemDrag(true);
        break;
    default:
        break;
    }
}

void KNReportEditorCustomDisplayWidget::applyZoom()
{
    KNTilePackageReportEditor* controller = currentController();
    if (controller) {
        if (QPixmap* page = controller->report()->pagePixmap(0)) {
            setFixedSize(zoomed(page->size()));
            // Kept at the page's unzoomed size, so the item is painted in page coordinates and
            // scaled together with the page in paintEvent().
            overlay = QPixmap(page->size());
            overlay.fill(Qt::transparent);
        }
    } else {
        // Without report (as once the project is closed) there is no page to scroll over.
        setFixedSize(0, 0);
        overlay = QPixmap();
    }
    update();
}

void KNReportEditorCustomDisplayWidget::paintEvent(QPaintEvent* event)
{
    KNTilePackageReportEditor* controller = currentController();
    QPixmap* page = controller ? controller->report()->pagePixmap(controller->currentPageNumber()) : nullptr;
    if (!page) {
        QWidget::paintEvent(event);
        return;
    }
    const QRect target(QPoint(0, 0), zoomed(page->size()));
    KNReportPageItem* dragged = controller->draggedPageItem();
    // Before the first rendering there is no overlay to draw the item into.
    const bool showDrag = dragged && dragged->bloc() && !overlay.isNull();
    if (showDrag) {
        // Cleared at each paint, or the item would leave a trail of its earlier positions.
        overlay.fill(Qt::transparent);
        QPainter overlayPainter(&overlay);
        controller->report()->paintBloc(&overlayPainter, dragged->bloc());
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, *page);
    if (showDrag) {
        // The carried item is shown half transparent, so the page stays visible beneath it.
        painter.setOpacity(0.5);
        painter.drawPixmap(target, overlay);
        painter.setOpacity(1.0);
    }
    painter.drawRect(target);
}
