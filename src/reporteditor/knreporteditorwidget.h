#pragma once

#include "knmessagemanager.h"

#include <QWidget>

class KNReportEditorCustomDisplayWidget;
class KNReportStatusBar;

namespace Ui {
class KNReportEditorWidgetClass;
}

// The "Report" tab: the current report page in a scroll area above the report status bar.
// It renders the report when asked, and only while the tab is current.
class KNReportEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNReportEditorWidget(QWidget* parent = nullptr);
    ~KNReportEditorWidget() override;

public Q_SLOTS:
    void message(KNMessageManager::_Message code, QVariant value);
    void updateReport();

private:
    Ui::KNReportEditorWidgetClass* ui;
    KNReportEditorCustomDisplayWidget* display;
    KNReportStatusBar* statusBar;
};
