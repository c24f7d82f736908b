/*
 * Shows a project's game, add-ons, last save, board size and two pictures, or a question mark when
 * there is nothing to show. Each call of showProject() rebuilds the pane from an empty tree. The
 * pictures are copied into members because the picture widgets are handed addresses, and the
 * script's owner may delete the script before the next call.
 */
#include "knfileopendialogpreviewwidget.h"

#include "knscript.h"
#include "kntilepackageinformation.h"
#include "kntreewidgetoption.h"
#include "ui_knfileopendialogpreviewwidget.h"

#include <QDateTime>
#include <QLocale>

KNFileOpenDialogPreviewWidget::KNFileOpenDialogPreviewWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::KNFileOpenDialogPreviewWidgetClass)
    , question(QStringLiteral(":/Korvane/Question"))
{
    ui->setupUi(this);
    ui->treeOptionWidget->setColumnCount(2);
    ui->treeOptionWidget->setColumnWidth(0, 150);
    showProject(nullptr);
}

KNFileOpenDialogPreviewWidget::~KNFileOpenDialogPreviewWidget()
{
    delete ui;
}

void KNFileOpenDialogPreviewWidget::showProject(KNScript* script)
{
    KNTreeWidgetOption* tree = ui->treeOptionWidget;
    tree->clearOptions();
    // A missing script and a script without package information are treated alike.
    KNTilePackageInformation* game = script ? script->packageInformation() : nullptr;
    if (!game) {
        ui->pictureWidget->setPixmap(&question);
        // Both widgets are turned away from the member pictures before these are emptied.
        ui->previewWidget->setPixmap(nullptr);
        thumbnail = QPixmap();
        boardPicture = QPixmap();
        return;
    }
    thumbnail = game->thumbnailPixmap() ? *game->thumbnailPixmap() : QPixmap();
    ui->pictureWidget->setPixmap(game->thumbnailPixmap() ? &thumbnail : nullptr);
    QTreeWidgetItem* gameRow = tree->addOption(QStringLiteral("GAME"), KNTreeOption::OPT_LABEL, game->gameName(),
                                               QVariantList{QVariant()});
    gameRow->setFirstColumnSpanned(true);
    // The add-on rows are added while the game row is the current group, which is reset before the
    // save and size rows follow.
    tree->setCurrentGroup(gameRow);
    const QList<KNTilePackageInformation*> addOns = script->addOnPackages();
    for (int i = 0; i < addOns.size(); ++i) {
        // The index keeps the keys distinct: two add-ons get EXTENSION0 and EXTENSION1.
        tree->addOption(QStringLiteral("EXTENSION%1").arg(i), KNTreeOption::OPT_LABEL, addOns.at(i)->gameName(),
                        QVariantList{QVariant()})
            ->setFirstColumnSpanned(true);
    }
    tree->setCurrentGroup(nullptr);
    gameRow->setExpanded(true);

    const QDateTime lastSave = script->lastSave();
    const QLocale locale;
    tree->addOption(QStringLiteral("LASTSAVEDDATE"), KNTreeOption::OPT_LABEL, tr("Last save"),
                    QVariantList{locale.toString(lastSave.date(), locale.dateFormat(QLocale::ShortFormat))});
    // Date and time rows share one visible label, so only their keys tell them apart.
    tree->addOption(QStringLiteral("LASTSAVETIME"), KNTreeOption::OPT_LABEL, tr("Last save"),
                    QVariantList{locale.toString(lastSave.time(), locale.timeFormat(QLocale::ShortFormat))});
    const QSize board = script->boardSize();
    tree->addOption(QStringLiteral("BOARD_SIZE"), KNTreeOption::OPT_LABEL, tr("Board size"),
                    QVariantList{QStringLiteral("%1 x %2").arg(board.width()).arg(board.height())});
    // The copy is made before its address is passed on; a project without a preview passes null
    // instead.
    boardPicture = script->preview() ? *script->preview() : QPixmap();
    ui->previewWidget->setPixmap(script->preview() ? &boardPicture : nullptr);
}
