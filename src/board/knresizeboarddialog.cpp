/*
 * Collects a new size and an offset, asks for consent and rebuilds the board by way of a script.
 * The Ok button leads to resiveEvent, which drops out when nothing would change, then runs confirm
 * and, if that agrees, rebuild. The rebuild depends on its order: the board is written to the
 * script before it is emptied, and gets its new size before the script runs. Level locks and the
 * log file are global state that is changed for the rebuild and put back at its end.
 */
#include "knresizeboarddialog.h"

#include "ui_knresizeboarddialog.h"

#include "knboard.h"
#include "kndialogrunner.h"
#include "knlogdisplaydialog.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntextitemdatabase.h"
#include "kntilepackagecount.h"
#include "kntreewidgetoption.h"

#include <QApplication>
#include <QHeaderView>
#include <QSpinBox>

namespace {

// Levels are numbered from 0, so the highest one used here plus one gives the count for loops that
// run below it.
const int kLevelCount = KNBoard::LEVEL_REPORTING_TOOLS + 1;

// Every line of a rebuild goes to resize.txt; the main log is back however it ends.
class ResizeLog
{
public:
    // The file is switched before clear, so that the emptied log is the resize log and not the
    // main one. Messages of an earlier resize are gone from then on.
    ResizeLog()
    {
        KNLogManager::instance()->setFileName(KNPlatform::appPath(QStringLiteral("\\data\\logs\\resize.txt")));
        KNLogManager::instance()->clear();
    }
    ~ResizeLog() { KNLogManager::instance()->setFileName(KNPlatform::appPath(QStringLiteral("\\data\\logs\\main.txt"))); }
    // A copy would switch back to the main log when it is destroyed, while the first object is
    // still meant to hold the resize log.
    ResizeLog(const ResizeLog&) = delete;
    ResizeLog& operator=(const ResizeLog&) = delete;
};

} // namespace

KNResizeBoardDialog::KNResizeBoardDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNResizeBoardDialogClass)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Resize")));
    setWindowTitle(tr("Resize the board"));

    KNTreeWidgetOption* options = ui->treeOptionWidget;
    options->header()->hide();
    options->setColumnCount(2);
    options->setColumnWidth(0, 150);

    const QSize current = KNRessourceManager::instance()->board()->size();
    ui->currentSizeLabel->setText(tr("Current size : %1 x %2").arg(current.width()).arg(current.height()));

    const int maxSide = KNBoard::MAX_SIDE;
    QTreeWidgetItem* group = options->addOption(QStringLiteral("NEW_SIZE"), KNTreeOption::OPT_GROUP, tr("New Size"), QVariant());
    // The three numbers are start value, minimum and maximum: a board 20 cells wide opens at 20
    // and can go from 2 to MAX_SIDE. The translation rows start at 0 and accept negative values,
    // for moves to either side.
    options->addOption(QStringLiteral("NEW_WIDTH"), KNTreeOption::OPT_SPINBOX, tr("Width"), {current.width(), 2, maxSide});
    options->addOption(QStringLiteral("NEW_HEIGHT"), KNTreeOption::OPT_SPINBOX, tr("Height"), {current.height(), 2, maxSide});
    group->setExpanded(true);
    group = options->addOption(QStringLiteral("TRANSLATION"), KNTreeOption::OPT_GROUP, tr("Items Translation"), QVariant());
    options->addOption(QStringLiteral("TRANSLATE_X"), KNTreeOption::OPT_SPINBOX, tr("X"), {0, -maxSide, maxSide});
    options->addOption(QStringLiteral("TRANSLATE_Y"), KNTreeOption::OPT_SPINBOX, tr("Y"), {0, -maxSide, maxSide});
    group->setExpanded(true);
    options->fitLabelColumn();

    connect(ui->okButton, &QPushButton::released, this, &KNResizeBoardDialog::resiveEvent);
    connect(ui->cancelButton, &QPushButton::released, this, &QDialog::accept);
    setFixedSize(size());
}

KNResizeBoardDialog::~KNResizeBoardDialog()
{
    delete ui;
}

void KNResizeBoardDialog::resiveEvent()
{
    KNTreeWidgetOption* options = ui->treeOptionWidget;
    const QSize newSize(options->spinBox(QStringLiteral("NEW_WIDTH"))->value(),
                        options->spinBox(QStringLiteral("NEW_HEIGHT"))->value());
    const QPoint translation(options->spinBox(QStringLiteral("TRANSLATE_X"))->value(),
                             options->spinBox(QStringLiteral("TRANSLATE_Y"))->value());
    // Both conditions must hold to skip the work: an unchanged size with a translation of (1, 0)
    // still rebuilds the board, and so does a new size with a translation of (0, 0).
    if (newSize == KNRessourceManager::instance()->board()->size() && translation.isNull()) {
        accept();
        return;
    }
    // A refusal leaves the dialog open with its values, so the user can correct them or cancel.
    if (!confirm())
        return;
    rebuild(newSize, translation);
    accept();
}

// Asks up to two questions. The first concerns lost tiles and must be answered with Yes; the
// second appears just for a modified document. Nothing on the board has been touched yet, so
// returning false needs no undoing.
bool KNResizeBoardDialog::confirm()
{
    const int buttons = KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_YES_DONT_ASK;
    // Only a Yes, given now or remembered, goes on: a closed box is no consent to lose tiles.
    if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Continue ?"),
                                  tr("Resizing the board may result in lost of some tiles. Do you want to continue ?"),
                                  buttons, KNSettingsManager::SET_SD_RESIZECCANLOST)
        != KNMessageBox::MB_YES)
        return false;

    KNSaveState* document = KNRessourceManager::instance()->saveState();
    if (!document->isModified())
        return true;
    // Here an answer other than Yes means going on without saving, unlike the first question,
    // where it stops the resize.
    if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Continue ?"),
                                  tr("Content has changed. Save before continue ?"), buttons,
                                  KNSettingsManager::SET_SD_RESIZESAVEBEFORE)
        != KNMessageBox::MB_YES)
        return true;
    // The user wanted a copy of the board as it is: without one, nothing is rebuilt.
    return document->save(true);
}

void KNResizeBoardDialog::rebuild(const QSize& newSize, const QPoint& translation)
{
    KNRessourceManager* resources = KNRessourceManager::instance();
    KNMessageManager* bus = KNMessageManager::instance();
    KNSettingsManager* settings = KNSettingsManager::instance();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    bus->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, this, 1.0f);

    // Every level must take its items back, the shadows and the reporting tools included.
    QList<bool> locks;
    // The locks are read before setAllLevelsLocked overwrites them. The list index equals the
    // level number, which the restoring loop at the end relies on.
    for (int level = 0; level < kLevelCount; ++level)
        locks << settings->value(KNSettingsManager::levelLockedId(level)).toBool();
    settings->setAllLevelsLocked(false);

    KNScript script;
    KNBoard* board = resources->board();
    // This must come before board->clear(): from there on the script is the sole source from which
    // the board is rebuilt.
    board->toScript(&script);

    {
        ResizeLog log;
        // The hand may hold the text tile that the database is about to delete.
        bus->sendMessage(KNMessageManager::MSG_CLEAR_CURRENT_TILE, this);
        // Board, tile counts and text items are emptied together, because the script places the
        // items afresh and must not meet remains of the old board.
        board->clear();
        resources->tileCount()->reset();
        resources->textItemDatabase()->clear();
        board->setSize(newSize);
        // The offset is given to the script before it runs, so the items land in their moved
        // places straight away.
        script.setTranslation(translation);
        script.runScript();

        bus->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, this);
        // The wait cursor ends before the log dialog can open, since that dialog waits for the
        // user.
        QApplication::restoreOverrideCursor();

        // Read while the ResizeLog object is still alive; after its destructor the main log is the
        // current one again.
        KNLogSummary summary = KNLogger().readLog(false);
        if (summary.errors > 0 || summary.warnings > 0) {
            KNLogDisplayDialog logDialog(nullptr, &summary);
            KNDialogRunner::exec(&logDialog);
            bus->sendMessage(KNMessageManager::MSG_STATUS_TEXT, this, tr("Resize ok, but with some errors."));
        } else {
            bus->sendMessage(KNMessageManager::MSG_STATUS_TEXT, this, tr("Resize ok."));
        }
        // Must follow runScript, as a level locked again too early could refuse its items.
        for (int level = 0; level < kLevelCount; ++level)
            settings->setValue(KNSettingsManager::levelLockedId(level), locks.at(level));
    }
}
