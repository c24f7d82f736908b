/*
 * Shows how the current tile is cut, placed, mirrored and counted, and lets the user change it.
 * Selection messages reach message(), and setTile() then copies the tile's values into an option
 * tree whose boxes are found by string keys. Edits stay in the boxes until updateTile() writes
 * them to the tile, rebuilds its base image and announces the change. copyToClipboard() takes the
 * rectangles, flips and offset from the boxes, so edits not yet applied are in its text, while the
 * export works from the tile's picture.
 */
#include "knadjustmentwidget.h"

#include "ui_knadjustmentwidget.h"

#include "knfilesavedialog.h"
#include "knmessagebox.h"
#include "knplatform.h"
#include "knsafesave.h"
#include "knsettingsmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryFile>
#include <QUrl>

namespace {

// updateTile() drops the cached images of these angles; the unrotated image is rebuilt by a
// separate call.
const int kRotatedAngles = 84; // 90, 180 and 270 degrees

// Makes a label such as "90 °" from an angle flag; 0x00B0 is the degree sign.
QString degreesText(int angleFlag)
{
    return QStringLiteral("%1 %2").arg(KNTilePackageTile::angleDegrees(angleFlag)).arg(QChar(0x00B0));
}

} // namespace

KNAdjustmentWidget::KNAdjustmentWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::KNAdjustmentWidgetClass)
{
    setObjectName(QStringLiteral("adjustment_widget"));
    ui->setupUi(this);
    // The panel stays disabled until setTile() receives a tile.
    setEnabled(false);

    ui->treeWidget->setHeaderHidden(true);
    ui->treeWidget->setColumnCount(2);
    ui->treeWidget->setColumnWidth(0, 150);
    // Creates the rows and orientationModel that fillOrientations(), setTile() and the value
    // readers look up, so it must run before them.
    buildOptions();
    // Room for the labels as translated, which can be longer than the usual width.
    ui->treeWidget->fitLabelColumn();
    fillOrientations(nullptr);
    // Set before the connections below; otherwise loading a stored true would run
    // checkBoxStateChanged(), which writes the setting back and sends MSG_BOARD_CHANGED.
    ui->checkBoxGridOnTop->setChecked(KNSettingsManager::instance()->value(KNSettingsManager::SET_GRIDONTOP).toBool());

    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNAdjustmentWidget::message);
    connect(ui->buttonUpdate, &QPushButton::released, this, &KNAdjustmentWidget::updateTile);
    connect(ui->buttonCopyToClipboard, &QPushButton::released, this, &KNAdjustmentWidget::copyToClipboard);
    connect(ui->showBitmapButton, &QPushButton::released, this, &KNAdjustmentWidget::showAssociatedBitmap);
    // Both export buttons share one slot, which tells them apart by sender().
    connect(ui->buttonExportFinalBitmap, &QPushButton::released, this, &KNAdjustmentWidget::exportFinalBitmap);
    connect(ui->buttonExportMask, &QPushButton::released, this, &KNAdjustmentWidget::exportFinalBitmap);
    connect(ui->checkBoxGridOnTop, &QCheckBox::stateChanged, this, &KNAdjustmentWidget::checkBoxStateChanged);
    connect(ui->checkBoxdestRectOnTop, &QCheckBox::stateChanged, this, &KNAdjustmentWidget::checkBoxStateChanged);
}

KNAdjustmentWidget::~KNAdjustmentWidget()
{
    delete ui;
    // The model has no parent and QComboBox::setModel() takes no ownership, so it is deleted by
    // hand. The widgets are children of the panel and go later, in the base class destructor.
    delete orientationModel;
}

void KNAdjustmentWidget::buildOptions()
{
    KNTreeWidgetOption* tree = ui->treeWidget;
    // These three rows are kept as pointers because setTile() writes plain text into their second
    // column; the boxes further down are found again by key.
    nameRow = tree->addOption(QStringLiteral("NAME"), KNTreeOption::OPT_GROUP, tr("Name"), QVariantList());
    guidRow = tree->addOption(QStringLiteral("GUID"), KNTreeOption::OPT_GROUP, tr("GUID"), QVariantList());
    bitmapGuidRow = tree->addOption(QStringLiteral("BGUID"), KNTreeOption::OPT_GROUP, tr("Bitmap GUID"), QVariantList());
    // The box runs from -1 to 999; countValue() preserves a higher count held by the tile.
    tree->addOption(QStringLiteral("COUNT"), KNTreeOption::OPT_SPINBOX, tr("Count"), QVariantList{QVariant(), -1, 999});
    tree->addOption(QStringLiteral("DORIENTATION"), KNTreeOption::OPT_COMBOBOX, tr("Default orientation"), QVariantList());
    tree->addOption(QStringLiteral("AORIENTATION"), KNTreeOption::OPT_COMBOBOX, tr("Available orientations"), QVariantList());
    // Once set, the combo box works directly on this model, so clearing it or adding to it through
    // the box changes orientationModel as well.
    orientationModel = new QStandardItemModel;
    tree->comboBox(QStringLiteral("AORIENTATION"))->setModel(orientationModel);

    const auto group = [tree](const QString& caption) {
        tree->addOption(QString(), KNTreeOption::OPT_GROUP, caption, QVariantList())->setExpanded(true);
    };
    // Positions may be negative, but sizes start at 1, which also keeps spinValueChanged() from
    // dividing by zero.
    const auto spinRow = [tree](const char* key, const QString& caption, int minimum) {
        tree->addOption(QLatin1String(key), KNTreeOption::OPT_SPINBOX, caption, QVariantList{0, minimum, 9999});
    };
    group(tr("Bitmap rect"));
    spinRow("BRTOP", tr("Top"), -9999);
    spinRow("BRLEFT", tr("Left"), -9999);
    spinRow("BRWIDTH", tr("Width"), 1);
    spinRow("BRHEIGHT", tr("Height"), 1);
    group(tr("Destination rect"));
    spinRow("DRTOP", tr("Top"), -9999);
    spinRow("DRLEFT", tr("Left"), -9999);
    spinRow("DRWIDTH", tr("Width"), 1);
    spinRow("DRHEIGHT", tr("Height"), 1);
    tree->addOption(QStringLiteral("DRSIZERATIO"), KNTreeOption::OPT_LABEL, tr("Aspect Ratio"), QVariant(QString()));
    group(tr("Offset"));
    spinRow("OTOP", tr("Top"), -9999);
    spinRow("OLEFT", tr("Left"), -9999);
    tree->addOption(QStringLiteral("HFLIP"), KNTreeOption::OPT_CHECKBOX, tr("Horizontal flip"), false);
    tree->addOption(QStringLiteral("VFLIP"), KNTreeOption::OPT_CHECKBOX, tr("Vertical flip"), false);

    // setValue() emits whenever the number changes, so the slot runs for values filled in by
    // setTile() as well as for the user's edits.
    connect(tree->spinBox(QStringLiteral("DRWIDTH")), qOverload<int>(&QSpinBox::valueChanged), this, &KNAdjustmentWidget::spinValueChanged);
    connect(tree->spinBox(QStringLiteral("DRHEIGHT")), qOverload<int>(&QSpinBox::valueChanged), this, &KNAdjustmentWidget::spinValueChanged);
}

// Fills both orientation boxes from gridAngles() and ticks the angles the tile allows. Without a
// tile each box gets a single "Unknown" entry. copyToClipboard() reads the ticks and the default;
// updateTile() does not write them to the tile.
void KNAdjustmentWidget::fillOrientations(KNTilePackageTile* tile)
{
    QComboBox* defaults = ui->treeWidget->comboBox(QStringLiteral("DORIENTATION"));
    QComboBox* available = ui->treeWidget->comboBox(QStringLiteral("AORIENTATION"));
    defaults->clear();
    available->clear();
    if (!tile) {
        defaults->addItem(tr("Unknown"));
        available->addItem(tr("Unknown"));
        return;
    }
    orientationModel->clear();
    const QList<int> angles = tile->availableAngleList();
    for (int flag : KNTilePackageTile::gridAngles()) {
        auto* entry = new QStandardItem(degreesText(flag));
        // This is one role above the one addItem() uses for the other box, and copyToClipboard()
        // must read the same role.
        entry->setData(flag, Qt::UserRole + 1);
        // Without the selectable flag an entry can be ticked but not selected.
        entry->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        entry->setCheckState(angles.contains(flag) ? Qt::Checked : Qt::Unchecked);
        orientationModel->appendRow(entry);
    }
    for (int flag : KNTilePackageTile::gridAngles())
        defaults->addItem(tr("%1 %2").arg(KNTilePackageTile::angleDegrees(flag)).arg(QChar(0x00B0)), flag);
    // Just a starting point: setTile() selects the tile's own initial angle afterwards.
    defaults->setCurrentIndex(0);
    available->setCurrentIndex(0);
}

// The key must be one that buildOptions() used for a spin box, since the box found is used
// directly.
int KNAdjustmentWidget::spin(const char* key) const
{
    return ui->treeWidget->spinBox(QLatin1String(key))->value();
}

// QSpinBox moves a number outside its range to the nearest bound, so the value read back can
// differ: 1500 in the count box becomes 999.
void KNAdjustmentWidget::setSpin(const char* key, int value)
{
    ui->treeWidget->spinBox(QLatin1String(key))->setValue(value);
}

bool KNAdjustmentWidget::checked(const char* key) const
{
    return ui->treeWidget->checkBox(QLatin1String(key))->isChecked();
}

// An empty rectangle shows as 1 by 1, because the size boxes go no lower.
void KNAdjustmentWidget::setBitmapRectValues(const QRect& rect)
{
    setSpin("BRTOP", rect.top());
    setSpin("BRLEFT", rect.left());
    setSpin("BRWIDTH", rect.width());
    setSpin("BRHEIGHT", rect.height());
}

void KNAdjustmentWidget::setDestRectValues(const QRect& rect)
{
    setSpin("DRTOP", rect.top());
    setSpin("DRLEFT", rect.left());
    setSpin("DRWIDTH", rect.width());
    setSpin("DRHEIGHT", rect.height());
}

QRect KNAdjustmentWidget::bitmapRectValue() const
{
    return QRect(spin("BRLEFT"), spin("BRTOP"), spin("BRWIDTH"), spin("BRHEIGHT"));
}

QRect KNAdjustmentWidget::destRectValue() const
{
    return QRect(spin("DRLEFT"), spin("DRTOP"), spin("DRWIDTH"), spin("DRHEIGHT"));
}

// A tile count of 1500 shows as 999, and setTile() keeps that 999 in shownCount. While the box
// still reads 999 the result is the tile's 1500; once it is changed to 20 the result is 20.
int KNAdjustmentWidget::countValue() const
{
    const int shown = spin("COUNT");
    return currentTile && shown == shownCount ? currentTile->count() : shown;
}

void KNAdjustmentWidget::setTile(KNTilePackageTile* tile)
{
    currentTile = tile;
    setEnabled(tile != nullptr);
    KNTilePackageBitmap* bitmap = tile ? tile->bitmap() : nullptr;
    nameRow->setText(1, tile ? tile->name() : QString());
    guidRow->setText(1, tile ? tile->guid() : QString());
    bitmapGuidRow->setText(1, bitmap ? bitmap->guid() : QString());
    // The bitmap rectangle goes first: a changed destination size runs spinValueChanged(), which
    // works out the ratio from the bitmap boxes.
    setBitmapRectValues(tile ? tile->sourceRect(nullptr) : QRect(0, 0, 0, 0));
    setDestRectValues(tile ? tile->destRect(false) : QRect(0, 0, 0, 0));
    // In mirror() the value 1 stands for horizontal and 2 for vertical, so 3 ticks both;
    // updateTile() packs them the same way.
    ui->treeWidget->checkBox(QStringLiteral("HFLIP"))->setChecked(tile && (tile->mirror() & 1));
    ui->treeWidget->checkBox(QStringLiteral("VFLIP"))->setChecked(tile && (tile->mirror() & 2));
    setSpin("COUNT", tile ? tile->count() : 0);
    // Read back from the box and not from the tile, because countValue() compares with the bounded
    // number.
    shownCount = spin("COUNT");
    const QPoint offset = tile ? tile->offset() : QPoint();
    setSpin("OLEFT", offset.x());
    setSpin("OTOP", offset.y());
    // Refills the default list and resets it to its first entry, so the tile's angle has to be
    // selected after this call.
    fillOrientations(tile);
    if (tile) {
        QComboBox* defaults = ui->treeWidget->comboBox(QStringLiteral("DORIENTATION"));
        // addItem() stored the flags under Qt::UserRole. An angle that is not in the list gives
        // -1, which leaves the box without a current entry.
        defaults->setCurrentIndex(defaults->findData(tile->initialAngle(), Qt::UserRole, Qt::MatchExactly));
    }
}

KNTilePackageTile* KNAdjustmentWidget::tile() const
{
    return currentTile;
}

// The panel follows the selection through the message bus and ignores other codes, including the
// two it sends itself. The cast is static, so MSG_SELECT_TILE must carry a tile pointer or null.
void KNAdjustmentWidget::message(KNMessageManager::_Message code, const QVariant& value)
{
    if (code == KNMessageManager::MSG_SELECT_TILE)
        setTile(static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(value)));
    else if (code == KNMessageManager::MSG_CLEAR_CURRENT_TILE)
        setTile(nullptr);
}

void KNAdjustmentWidget::updateTile()
{
    if (!currentTile)
        return;
    // Taken before the tile is touched, since an unchanged box makes countValue() ask the tile for
    // its count.
    const int count = countValue();
    currentTile->setSourceRect(bitmapRectValue(), nullptr);
    currentTile->setDestRect(destRectValue());
    currentTile->setMirror((checked("HFLIP") ? 1 : 0) | (checked("VFLIP") ? 2 : 0));
    // The rectangles and the mirror are already set here, so the rebuild works from the new
    // values.
    currentTile->clearImageCache(kRotatedAngles);
    currentTile->rebuildBaseImage();
    currentTile->setCount(count);
    // The offset is set on the base image, so this has to follow the rebuild; without a base image
    // it is skipped.
    if (KNTilePackageTileImage* base = currentTile->image(KNTilePackageTile::ANGLE_0))
        base->setOffset(QPoint(spin("OLEFT"), spin("OTOP")));
    // What is shown now is what the tile holds.
    shownCount = spin("COUNT");
    // Sent last, so that receivers find the tile fully updated. The second message also carries
    // the tile whose count may have changed.
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, this);
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_TILE_COUNTS_CHANGED, this, KNMessageManager::pointerValue(currentTile));
}

void KNAdjustmentWidget::copyToClipboard()
{
    if (!currentTile)
        return;
    const QRect source = bitmapRectValue();
    const QRect dest = destRectValue();
    // Becomes "h", "v" or "hv"; when it stays empty, "-" is written below.
    QString mirror;
    if (checked("HFLIP"))
        mirror += QLatin1Char('h');
    if (checked("VFLIP"))
        mirror += QLatin1Char('v');
    QStringList angles;
    int checkedCount = 0;
    for (int row = 0; row < orientationModel->rowCount(); ++row) {
        QStandardItem* entry = orientationModel->item(row);
        if (entry->checkState() == Qt::Checked) {
            ++checkedCount;
            angles << QString::number(KNTilePackageTile::angleDegrees(entry->data(Qt::UserRole + 1).toInt()));
        }
    }
    // No tick at all is written like a full set, as "all". With just 0 and 90 ticked the list
    // reads "0,90".
    const bool all = checkedCount == 0 || checkedCount == orientationModel->rowCount();
    // Without a current entry the data is invalid and converts to 0.
    const int defaultFlag = ui->treeWidget->comboBox(QStringLiteral("DORIENTATION"))->currentData().toInt();

    const QString end = QStringLiteral("\r\n");
    QString text;
    text += QStringLiteral("guid=\"%1\"").arg(currentTile->guid()) + end;
    // The order is left, top, width, height, while the tree lists top first: left 10, top 20 and a
    // size of 64 by 32 give rect=10,20,64,32.
    text += QStringLiteral("rect=%1,%2,%3,%4").arg(source.left()).arg(source.top()).arg(source.width()).arg(source.height()) + end;
    text += QStringLiteral("dest_rect=%1,%2,%3,%4").arg(dest.left()).arg(dest.top()).arg(dest.width()).arg(dest.height()) + end;
    text += QStringLiteral("mirror=") + (mirror.isEmpty() ? QStringLiteral("-") : mirror) + end;
    text += QStringLiteral("count=%1").arg(countValue()) + end;
    text += QStringLiteral("default_orientation=%1").arg(KNTilePackageTile::angleDegrees(defaultFlag)) + end;
    text += QStringLiteral("available_orientations=") + (all ? QStringLiteral("all") : angles.join(QLatin1Char(','))) + end;
    text += QStringLiteral("offset=%1,%2").arg(spin("OLEFT")).arg(spin("OTOP")) + end;
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void KNAdjustmentWidget::checkBoxStateChanged(int)
{
    // Stays -1 unless one of the two check boxes sent the signal, so a direct call changes
    // nothing.
    int id = -1;
    bool on = false;
    if (sender() == ui->checkBoxGridOnTop) {
        id = KNSettingsManager::SET_GRIDONTOP;
        on = ui->checkBoxGridOnTop->isChecked();
    } else if (sender() == ui->checkBoxdestRectOnTop) {
        id = KNSettingsManager::SET_DESTRECTONTOP;
        on = ui->checkBoxdestRectOnTop->isChecked();
    }
    if (id < 0)
        return;
    // Stored before the message goes out, so that receivers reading the setting find the new
    // value.
    KNSettingsManager::instance()->setValue(id, on);
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, this);
}

// Any sender but the final bitmap button asks for the mask, even a direct call, where sender() is
// null.
void KNAdjustmentWidget::exportFinalBitmap()
{
    exportPicture(sender() != ui->buttonExportFinalBitmap);
}

void KNAdjustmentWidget::exportPicture(bool mask)
{
    if (!currentTile)
        return;
    const QString filter = tr("Picture files (*.jpg *.png *.bmp)");
    // "tile.jpeg" is a picture name already, though the filter does not offer it.
    const QString name = KNFileSaveDialog::withSuffix(
        KNFileSaveDialog::getSaveFileName(nullptr, QStringLiteral("Select picture name"), QString(), filter),
        KNFileSaveDialog::pictureSuffixes(), KNFileSaveDialog::filterSuffixes(filter).value(0));
    // Without a name there is nothing to save, and the method ends without a message.
    if (name.isEmpty())
        return;
    KNTilePackageTileImage* base = currentTile->image(KNTilePackageTile::ANGLE_0, -1);
    QPixmap* picture = base ? base->picture() : nullptr;
    QPixmap out = picture ? *picture : QPixmap();
    if (mask) {
        // Takes over the size of the picture and nothing else. A pixmap made from a size has
        // undefined content until something is drawn into it, here by maskPixmap(). Replacing out
        // leaves the tile's own picture untouched.
        out = QPixmap(out.size());
        currentTile->maskPixmap(&out, base, -1);
    }
    QString error;
    if (out.isNull())
        error = tr("The tile has no picture.");
    else
        KNSafeSave::savePicture(name, out.toImage(), nullptr, -1, &error);
    // Both the missing picture and a failed save leave their reason in error; an empty string
    // stands for success.
    if (!error.isEmpty())
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Export failed"),
                                  tr("The picture could not be saved as \"%1\": %2").arg(QDir::toNativeSeparators(name), error),
                                  KNMessageBox::MB_OK, 0);
}

void KNAdjustmentWidget::showAssociatedBitmap()
{
    // The whole bitmap is shown, not just the part cut out for the tile.
    KNTilePackageBitmap* bitmap = currentTile ? currentTile->bitmap() : nullptr;
    if (!bitmap || !bitmap->pixmap())
        return;
    // A new private file each time, never a fixed name another account could plant a link
    // under; it lives until the program ends, so the viewer can still read it.
    auto* file = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/velmora_bitmap_XXXXXX.png"), qApp);
    const bool opened = file->open();
    // flush() belongs to the test because buffered data can still fail to reach the disk after
    // save() has reported success.
    if (!opened || !bitmap->pixmap()->save(file, "PNG") || !file->flush()) {
        const QString reason = opened ? KNSafeSave::writeFailure(*file) : file->errorString();
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Show bitmap"),
                                  tr("The bitmap could not be written to \"%1\": %2").arg(QDir::toNativeSeparators(file->fileName()), reason),
                                  KNMessageBox::MB_OK, 0);
        // Removes the partial file from disk now instead of at program end.
        delete file;
        return;
    }
    // Closing writes out and releases the file but keeps it on disk; QTemporaryFile removes it
    // when the object is destroyed.
    file->close();
    KNPlatform::openUrl(QUrl::fromLocalFile(file->fileName()));
}

// Shows the destination size that would keep the bitmap rectangle's proportions, and leaves the
// other box as it is. With a bitmap rectangle of 100 by 50, a width of 20 gives the ratio 5 and
// the label "20 x 10"; a width of 33 gives 16.5, cut to "33 x 16". A changed height works the same
// way round.
void KNAdjustmentWidget::spinValueChanged(int)
{
    const QObject* from = sender();
    QSpinBox* width = ui->treeWidget->spinBox(QStringLiteral("DRWIDTH"));
    QSpinBox* height = ui->treeWidget->spinBox(QStringLiteral("DRHEIGHT"));
    QLabel* label = ui->treeWidget->label(QStringLiteral("DRSIZERATIO"));
    if (from == width) {
        const float ratio = float(spin("BRWIDTH")) / float(width->value());
        label->setText(QStringLiteral("%1 x %2").arg(width->value()).arg(int(float(spin("BRHEIGHT")) / ratio)));
    } else if (from == height) {
        const float ratio = float(spin("BRHEIGHT")) / float(height->value());
        label->setText(QStringLiteral("%1 x %2").arg(int(float(spin("BRWIDTH")) / ratio)).arg(height->value()));
    }
}
