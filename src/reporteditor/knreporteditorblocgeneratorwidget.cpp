/*
 * Shows one button that makes a bloc generator editor create a page item, and switches it off at
 * the editor's limit. The limit is tested in updateAddButton and not in addNewBloc, so the button
 * has to be updated whenever the number of generated items changes.
 */
#include "knreporteditorblocgeneratorwidget.h"

#include "knmessagemanager.h"
#include "knreporteditorcontrolswidget.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

KNReportEditorBlocGeneratorWidget::KNReportEditorBlocGeneratorWidget(KNTilePackageEditorContentEditor* editor,
                                                                     KNReportEditorControlsWidget* controls)
    : editor(editor)
    , controls(controls)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    button = new QToolButton;
    button->setObjectName(QStringLiteral("generateButton"));
    button->setFixedSize(24, 24);
    button->setToolTip(tr("Generate a new fragment."));
    button->setIcon(QIcon(QStringLiteral(":/Korvane/Paint")));
    connect(button, &QToolButton::released, this, &KNReportEditorBlocGeneratorWidget::addNewBloc);
    layout->addWidget(button);
}

void KNReportEditorBlocGeneratorWidget::updateAddButton()
{
    KNTilePackageReportEditor* report = KNReportEditorControlsWidget::controller();
    const int made = report ? editor->generatedItems(report->currentInstance()).size() : 0;
    // A limit of -1 keeps the button on; with a limit of 2 it goes off at the second item. Without
    // a report the count is 0.
    button->setEnabled(editor->maxGeneration() == -1 || made < editor->maxGeneration());
}

void KNReportEditorBlocGeneratorWidget::addNewBloc()
{
    if (!editor->generateBloc())
        return;
    // The item rows are refreshed whatever the auto-refresh setting is; the report update goes
    // through postMessage, which drops it when auto-refresh is off.
    controls->refreshGeneratedItems();
    controls->postMessage(KNMessageManager::MSG_REPORT_UPDATE, QVariant());
}
