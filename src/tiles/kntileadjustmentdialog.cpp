#include "kntileadjustmentdialog.h"

#include "ui_kntileadjustmentdialog.h"

#include "kndialogrunner.h"
#include "knlogdisplaydialog.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntileadjustmenttreewidget.h"
#include "knvaluestore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>

namespace {

// Every group of a full save except copying the package variables in, so the file's extra
// counts are exactly the ones collected here.
const int kSaveWithoutVariables = 0x7FFF;

QString dataPath(const QString& relative)
{
    return KNSettingsManager::instance()->applicationDir() + relative;
}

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
    const QString path = dataPath(QStringLiteral("data/temp/temp_board.knv"));
    if (QFile::exists(path) && !QFile::remove(path)) {
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error while creating the temporary file."),
                                  tr("The file is invalid or corrupted."), KNMessageBox::MB_OK, 0);
        reject();
        return;
    }
    if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Continue ?"),
                                  tr("Modifying items count may result in lost of some tiles. Do you want to continue ?"),
                                  KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_YES_DONT_ASK,
                                  KNSettingsManager::SET_SD_RESIZECCANLOST)
        == KNMessageBox::MB_NO)
        return;
    KNSaveState* document = KNRessourceManager::instance()->saveState();
    // The user asked for a copy of the project as it is: without one, nothing is rebuilt.
    if (document->isModified()
        && KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Continue ?"), tr("Content has changed. Save before continue ?"),
                                     KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_YES_DONT_ASK,
                                     KNSettingsManager::SET_SD_RESIZESAVEBEFORE)
               == KNMessageBox::MB_YES
        && !document->save(true))
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Whatever happens below, the main log is current again and the cursor comes back.
    const auto restore = qScopeGuard([] {
        QApplication::restoreOverrideCursor();
        KNLogManager::instance()->setFileName(dataPath(QStringLiteral("data/logs/main.txt")));
    });

    KNScript script;
    tree->collectCounts();
    script.extraTileCounts()->copyFrom(*tree->counts());
    if (!script.writeProjectFile(path, true, kSaveWithoutVariables)) {
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error while creating the temporary file."),
                                  tr("The project could not be written to \"%1\". Check that the folder can be written, then try again.")
                                      .arg(QDir::toNativeSeparators(path)),
                                  KNMessageBox::MB_OK, 0);
        return;
    }

    KNLogManager::instance()->setFileName(dataPath(QStringLiteral("data/logs/resize.txt")));
    KNLogManager::instance()->clear();
    const bool rebuilt = document->openOrClear(path, 0, true);
    // The file on disk still holds the old counts: the rebuilt project must be saved, or
    // quitting would lose them.
    const QString fileName = document->fileName();
    document->reset();
    document->setFileName(fileName);
    KNLogSummary summary = KNLogger().readLog(false);
    if (!rebuilt || summary.errors > 0 || summary.warnings > 0) {
        KNLogDisplayDialog log(nullptr, &summary);
        KNDialogRunner::exec(&log);
    }
    QString status = tr("Resize ok.");
    if (!rebuilt)
        status = tr("Resize failed: the project could not be rebuilt. See the log for details.");
    else if (summary.errors > 0 || summary.warnings > 0)
        status = tr("Resize ok, but with some errors.");
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_STATUS_TEXT, this, status);
    accept();
}
