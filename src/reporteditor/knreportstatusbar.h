#pragma once

#include "knmessagemanager.h"

#include <QStatusBar>

class KNStatusField;
class QComboBox;

// The report view's status bar: the report zoom, the hovered item, the package title and
// the project file name.
class KNReportStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit KNReportStatusBar(QWidget* parent = nullptr);

public Q_SLOTS:
    void zoomChanged(int index);
    void message(KNMessageManager::_Message code, const QVariant& value);

private:
    void showZoom(float factor);

    QComboBox* zoomBox;
    KNStatusField* hoverLabel;
    KNStatusField* packageLabel;
};
