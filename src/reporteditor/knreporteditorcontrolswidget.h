#pragma once

#include <QVariant>
#include <QWidget>

class QCheckBox;

// The report editor's side panel. For now an empty panel.
class KNReportEditorControlsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNReportEditorControlsWidget(QWidget* parent = nullptr);

    // Sends the message while "Auto-refresh report" is checked; otherwise the check box turns red.
    void postMessage(int code, const QVariant& value);

private:
    QCheckBox* autoRefreshCheckBox;
};
