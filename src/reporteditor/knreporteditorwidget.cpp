#include "knreporteditorwidget.h"

KNReportEditorWidget::KNReportEditorWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KNReportEditorWidgetClass"));
}
