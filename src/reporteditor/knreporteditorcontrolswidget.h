#pragma once

#include <QWidget>

// The report editor's side panel. For now an empty panel.
class KNReportEditorControlsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNReportEditorControlsWidget(QWidget* parent = nullptr);
};
