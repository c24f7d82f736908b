#include "knreporteditorcontrolswidget.h"

#include "knmessagemanager.h"
#include "knreporttemplateeditorwidget.h"

#include <QCheckBox>
#include <QVBoxLayout>

KNReportEditorControlsWidget::KNReportEditorControlsWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new KNReportTemplateEditorWidget(this));
    autoRefreshCheckBox = new QCheckBox(tr("Auto-refresh report"), this);
    autoRefreshCheckBox->setChecked(true);
    layout->addWidget(autoRefreshCheckBox);
    layout->addStretch();
}

void KNReportEditorControlsWidget::postMessage(int code, const QVariant& value)
{
    if (autoRefreshCheckBox->isChecked()) {
        KNMessageManager::instance()->sendMessage(static_cast<KNMessageManager::_Message>(code), this, value);
        return;
    }
    autoRefreshCheckBox->setStyleSheet(QStringLiteral("QCheckBox { color: red }"));
}
