#pragma once

#include <QToolBar>

// The report page navigation toolbar. Its actions come with the report editor.
class KNReportNavigationToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit KNReportNavigationToolbar(QWidget* parent = nullptr);
};
