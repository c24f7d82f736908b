/*
 * Writes the new project file from the choices made in the embedded KNNewFileWidget. The Create
 * button goes one of two ways: with a template file chosen the widget copies that file, otherwise
 * a KNScript is filled with the game, add-ons and board size and written out. A double click on a
 * game takes the second way at once. Both store the path before accepting, so projectPath is to be
 * read after the dialog was accepted; a failed write is told in the status bar and leaves the
 * dialog open.
 */
#include "knnewfiledialogv2.h"

#include "knmessagemanager.h"
#include "knnewfilewidget.h"
#include "knplatform.h"
#include "knscript.h"
#include "kntilepackage.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackageinformation.h"
#include "kntreewidgetoption.h"
#include "ui_knnewfiledialogv2.h"

#include <QFileInfo>
#include <QStatusBar>

namespace {

// Both roles must have the same numbers as in KNNewFileWidget, which fills the rows that are read
// here.
const int kPackageRole = 3001;
const int kKindRole = 3002;
const int kMessageMs = 5000;
// Global, board configuration, packages, editor status, cross-overs, report add-ons,
// package counts and the current extra tile counts; no board, preview or report.
const int kNewProjectSections = 0xCD8E;

QString newBoardPath()
{
    return KNPlatform::appPath(QStringLiteral("/data/temp/new_board.knv"));
}

// The cast does not check the type: the item must come from the game list.
KNTilePackage* packageOf(const QListWidgetItem* item)
{
    return item ? static_cast<KNTilePackage*>(KNMessageManager::pointerFromValue(item->data(kPackageRole))) : nullptr;
}

} // namespace

KNNewFileDialogV2::KNNewFileDialogV2(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNNewFileDialogV2Class)
{
    ui->setupUi(this);
    statusBar = new QStatusBar(this);
    ui->horizontalLayout->insertWidget(0, statusBar);
    setWindowTitle(tr("New project"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowSystemMenuHint);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/New")));
    widget = new KNNewFileWidget(this);
    widget->fillGameList();
    ui->verticalLayout->addWidget(widget);
    connect(ui->createButton, &QPushButton::released, this, &KNNewFileDialogV2::createBoard);
    connect(widget->gameListWidget(), &QListWidget::itemDoubleClicked, this, &KNNewFileDialogV2::itemDoubleClicked);
}

KNNewFileDialogV2::~KNNewFileDialogV2()
{
    delete ui;
}

QString KNNewFileDialogV2::projectPath() const
{
    return m_projectPath;
}

KNNewFileWidget* KNNewFileDialogV2::newFileWidget() const
{
    return widget;
}

void KNNewFileDialogV2::showFailure(const QString& reason)
{
    // The opener would open a stale or missing file: stay open instead.
    if (reason.isEmpty())
        statusBar->showMessage(tr("The new project could not be written; see the log for the reason."), kMessageMs);
    else
        statusBar->showMessage(tr("The new project could not be written: %1").arg(reason), kMessageMs);
}

void KNNewFileDialogV2::createBoard()
{
    QListWidgetItem* gameItem = widget->gameListWidget()->currentItem();
    if (!gameItem) {
        statusBar->showMessage(tr("Please select at least a game."), kMessageMs);
        return;
    }
    const QListWidgetItem* templateItem = widget->templateListWidget()->currentItem();
    // A "<Custom>" row, or no template row at all, falls through to buildNewProject.
    if (templateItem && templateItem->data(kKindRole).toInt() == KNNewFileWidget::TEMPLATE_FILE) {
        bool missing = false;
        QString reason;
        const QString written = widget->writeTemplateProject(newBoardPath(), &missing, &reason);
        if (missing) {
            statusBar->showMessage(tr("The template file \"%1\" was not found in the package.")
                                       .arg(widget->currentTemplateFile()),
                                   kMessageMs);
            return;
        }
        // The path alone is not enough: the file must also be on the disk before the opener gets
        // it.
        if (written.isEmpty() || !QFileInfo::exists(written)) {
            showFailure(reason);
            return;
        }
        m_projectPath = written;
        accept();
        return;
    }
    KNTilePackage* game = packageOf(gameItem);
    if (!game)
        return;
    // A template row that gets here is "<Custom>", so the size comes from the spin boxes; without
    // a row the game's default size is used.
    const QSize size = templateItem ? QSize(-1, -1) : game->projectDefaults()->boardSize();
    if (!buildNewProject(game, size, true)) {
        showFailure(writeError);
        return;
    }
    accept();
}

void KNNewFileDialogV2::itemDoubleClicked(QListWidgetItem* item)
{
    KNTilePackage* game = packageOf(item);
    if (!game)
        return;
    // The double click passes the default size and leaves the add-on counts and add-on list out of
    // the script.
    if (!buildNewProject(game, game->projectDefaults()->boardSize(), false)) {
        showFailure(writeError);
        return;
    }
    accept();
}

bool KNNewFileDialogV2::buildNewProject(KNTilePackage* game, QSize boardSize, bool withAddOns)
{
    // Cleared first, so that a failed write leaves no path or reason from an earlier try.
    m_projectPath.clear();
    writeError.clear();
    KNTilePackageInformation* information = game->information();
    KNScript script;
    script.setPackageInformation(information);
    if (withAddOns) {
        QMap<QString, int> counts;
        widget->packageCounts(counts);
        script.setPackagesCount(counts);
        script.setAddOnPackages(widget->addOnPackages());
    }
    // QSize(-1, -1) cannot be a real board, so it can stand for "read the boxes".
    if (boardSize == QSize(-1, -1)) {
        KNTreeWidgetOption* options = widget->boardOptionsTree();
        boardSize = QSize(options->spinValue(QStringLiteral("WIDTH")).toInt(),
                          options->spinValue(QStringLiteral("HEIGHT")).toInt());
    }
    script.setBoardSize(boardSize);
    // These two go to the game's information object, which the script was given above, and not to
    // the script; they are set before the file is written.
    information->setPresetKeys(widget->presetKeys());
    information->setProjectPackages(widget->projectPackages());
    if (!script.writeProjectFile(newBoardPath(), true, kNewProjectSections, &writeError))
        return false;
    m_projectPath = newBoardPath();
    return true;
}
