#pragma once

#include "knmessagemanager.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

// Shows the current report page at the report zoom. A click takes the generated item under
// the mouse, which then follows the mouse until a second click puts it down (the right button
// puts it back where it was).
class KNReportEditorCustomDisplayWidget : public QWidget
{
    Q_OBJECT

public:
    KNReportEditorCustomDisplayWidget();

    // Sizes the widget to page 0 at the report zoom and makes a fresh drag overlay.
    void applyZoom();
    void endItemDrag(bool restore);
    // The page point under a widget point at the report zoom.
    static QPoint pagePoint(const QPoint& widgetPoint);

public Q_SLOTS:
    void message(KNMessageManager::_Message code, const QVariant& value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void send(KNMessageManager::_Message code, const QVariant& value = QVariant());

    QPoint grabOffset;
    // Transparent, of the page's size; the dragged item is drawn into it. Null until the
    // first page has been rendered.
    QPixmap overlay;
};
