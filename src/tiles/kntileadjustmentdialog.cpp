/*
 * Runs the count dialog around a KNTileAdjustmentTreeWidget. The tree connects its boxes to
 * valueChanged here, which hands the changed box back for restyling. Ok passes the texts and a
 * write callback to KNProjectRebuild, and its result decides whether the dialog closes. Cancel
 * asks first when a box was changed.
 */
#include "kntileadjustmentdialog.h"

#include "ui_kntileadjustmentdialog.h"

#include "knmessagebox.h"
#include "knprojectrebuild.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntileadjustmenttreewidget.h"
#include "knvaluestore.h"

#include <QSettings>
#include <QSpinBox>

namespace {

// Every group of a full save except copying the package variables in, so the file's extra
// counts are exactly the ones collected here.
const int kSaveWithoutVariables = 0x7FFF;

} // namespace

KNTileAdjustmentDialog::KNTileAdjustmentDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNTileAdjustmentDialogClass)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/stats")));
    setWindowTitle(tr("Tile count adjustment"));
    tree = new KNTileAdjustmentTreeWidget(this);
    ui->topVerticalLayout->insertWidget(0, tree);
    // The base constructor builds no rows, so the tree would come up empty without this call.
    tree->rebuildTree();
    connect(ui->okButton, &QPushButton::released, this, &KNTileAdjustmentDialog::Ok);
    connect(ui->cancelButton, &QPushButton::released, this, &KNTileAdjustmentDialog::cancel);
}

KNTileAdjustmentDialog::~KNTileAdjustmentDialog()
{
    delete ui;
}

KNTileAdjustmentTreeWidget* KNTileAdjustmentDialog::tileTree() const
{
    return tree;
}

// The tree connects to this slot by its name in a string, so a rename breaks the link at run time
// and not in the build. Called outside a signal, sender() is null and restyleRow does nothing.
void KNTileAdjustmentDialog::valueChanged(int)
{
    tree->restyleRow(qobject_cast<QSpinBox*>(sender()));
}

void KNTileAdjustmentDialog::cancel()
{
    if (tree->hasChanges()
        && KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Continue ?"),
                                     tr("Something has changed. Do you want to continue?"),
                                     KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0)
               == KNMessageBox::MB_NO)
        return;
    reject();
}

void KNTileAdjustmentDialog::Ok()
{
    KNProjectRebuild::Texts texts;
    texts.question = tr("Modifying items count may result in lost of some tiles. Do you want to continue ?");
    texts.questionId = KNSettingsManager::SET_SD_RESIZECCANLOST;
    texts.saveQuestionId = KNSettingsManager::SET_SD_RESIZESAVEBEFORE;
    texts.okText = tr("Resize ok.");
    texts.errorsText = tr("Resize ok, but with some errors.");
    texts.failedText = tr("Resize failed: the project could not be rebuilt. See the log for details.");
    // The counts are gathered inside the callback, so the file gets what the boxes hold when it is
    // written. collectCounts must come before the copy, since it fills counts().
    const auto write = [this](QSettings& file) {
        KNScript script;
        tree->collectCounts();
        script.extraTileCounts()->copyFrom(*tree->counts());
        script.save(file, kSaveWithoutVariables);
    };
    switch (KNProjectRebuild::run(texts, write, this)) {
    case KNProjectRebuild::REBUILD_REJECTED: reject(); break;
    case KNProjectRebuild::REBUILD_DONE: accept(); break;
    // The dialog stays open, so the user can change the counts or try again.
    case KNProjectRebuild::REBUILD_STOPPED: break;
    }
}
