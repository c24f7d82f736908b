/*
 * Builds the buttons for one content editor, each present only if the editor allows it, and turns
 * their release into a change of that editor. Both slots report changes through the controls
 * widget, which posts the message that updates the report. The editor and the controls are held as
 * plain pointers that are never deleted here, so they must outlive the widget's use of them.
 */
#include "knreporteditorcustomeditorwidget.h"

#include "knmessagemanager.h"
#include "knreporteditorcontrolswidget.h"
#include "knreporteditortexteditdialog.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"
#include "kntoggleswitch.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

KNReportEditorCustomEditorWidget::KNReportEditorCustomEditorWidget(KNReportEditorControlsWidget* controls,
                                                                   KNTilePackageEditorContentEditor* editor)
    : controls(controls)
    , editor(editor)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->addStretch();
    if (editor->isHideable()) {
        auto* toggle = new KNToggleSwitch;
        toggle->setObjectName(QStringLiteral("hideSwitch"));
        toggle->setToolTip(tr("Hide me!"));
        // hideBloc() flips the editor's state without reading the switch, so the two agree only if
        // they start out equal.
        toggle->setChecked(editor->isVisible());
        connect(toggle, &KNToggleSwitch::released, this, &KNReportEditorCustomEditorWidget::hideBloc);
        layout->addWidget(toggle);
    }
    if (editor->isEditable()) {
        auto* edit = new QToolButton;
        edit->setObjectName(QStringLiteral("editButton"));
        edit->setFixedSize(24, 24);
        edit->setToolTip(tr("Edit me!"));
        edit->setIcon(QIcon(QStringLiteral(":/Korvane/xy")));
        connect(edit, &QToolButton::released, this, &KNReportEditorCustomEditorWidget::editBloc);
        layout->addWidget(edit);
    } else {
        // Keeps the switches of all rows in line.
        auto* spacer = new QWidget;
        spacer->setFixedSize(24, 24);
        layout->addWidget(spacer);
    }
}

// Pending assets are generated before the dialog opens. The dialog writes the text into the editor
// itself on Ok, so only the report update is left to post here; a cancelled dialog posts nothing.
void KNReportEditorCustomEditorWidget::editBloc()
{
    if (KNTilePackageReportEditor* report = KNReportEditorControlsWidget::controller())
        report->generatePendingAssets();
    KNReportEditorTextEditDialog dialog(editor);
    if (dialog.exec() == QDialog::Accepted)
        controls->postMessage(KNMessageManager::MSG_REPORT_UPDATE, QVariant());
}

void KNReportEditorCustomEditorWidget::hideBloc()
{
    editor->setVisible(!editor->isVisible());
    // An editor of this type stands for a whole page, named by its value text. Visibility has
    // already been flipped here: an editor that was visible now posts MSG_REPORT_HIDE_PAGE, ahead
    // of the general update.
    if (editor->internalType() == KNTilePackageEditorContentEditor::editor_type_page_display)
        controls->postMessage(editor->isVisible() ? KNMessageManager::MSG_REPORT_SHOW_PAGE
                                                  : KNMessageManager::MSG_REPORT_HIDE_PAGE,
                              QVariant(editor->valueText(QString())));
    controls->postMessage(KNMessageManager::MSG_REPORT_UPDATE, QVariant());
}
