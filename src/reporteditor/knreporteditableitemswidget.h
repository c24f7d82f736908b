#pragma once

#include <QWidget>

class KNReportEditorControlsWidget;

namespace Ui {
class KNReportEditableItemsWidgetClass;
}

// The pictures placed in the report's texts, grouped by the editor whose text holds them,
// each with its scale and offset.
class KNReportEditableItemsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNReportEditableItemsWidget(KNReportEditorControlsWidget* parent);
    ~KNReportEditableItemsWidget() override;

public Q_SLOTS:
    void refreshEditableItemList();
    void refresh();
    void clear();
    void valueChanged(int value);

private:
    KNReportEditorControlsWidget* controls;
    Ui::KNReportEditableItemsWidgetClass* ui;
};
