#pragma once

#include <QWidget>

// The report editor page of the "Report" tab. For now an empty page.
class KNReportEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNReportEditorWidget(QWidget* parent = nullptr);
};
