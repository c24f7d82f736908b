#pragma once

#include "knmessagemanager.h"

#include <QStringList>
#include <QWidget>

class KNReportEditorControlsWidget;
class KNReportTemplate;
class QModelIndex;

namespace Ui {
class KNReportTemplateEditorWidgetClass;
}

// The "Template" tab of the report controls: chooses the template configuration and orders
// the template's blocs and page breaks by drag and drop. It shows the controller's template
// and keeps no copy of it.
class KNReportTemplateEditorWidget : public QWidget
{
    Q_OBJECT

public:
    // Row data (role 3001): the entry guid or the page break token.
    static constexpr int TOKEN_ROLE = 3001;

    explicit KNReportTemplateEditorWidget(KNReportEditorControlsWidget* controls);
    ~KNReportTemplateEditorWidget() override;

    // The tokens of the rows, top to bottom.
    QStringList blocOrder() const;
    // Shows the open project's configurations and blocs, as when it opened.
    void showProject();

public Q_SLOTS:
    void itemDropped(const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row);
    void configurationChanged(int index);
    void restoreDefaultConfiguration();
    void message(KNMessageManager::_Message id, QVariant value);

private:
    static KNReportTemplate* currentTemplate();
    void fillConfigurations();
    void selectCurrentConfiguration();
    void refreshBlocList();
    void postUpdate();

    KNReportEditorControlsWidget* controls;
    Ui::KNReportTemplateEditorWidgetClass* ui;
    bool ready = false;
};
