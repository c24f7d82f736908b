#include "knreporteditorcontrolswidget.h"

KNReportEditorControlsWidget::KNReportEditorControlsWidget(QWidget* parent)
    : QWidget(parent)
{
}
