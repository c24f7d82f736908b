/*
 * Draws the board into a preview pixmap and writes that picture to a file or copies it to the
 * clipboard. The constructor fills an option tree from the stored settings, draws the first
 * preview and only then sets ready; the destructor writes the options back. A change of level or
 * colour redraws the preview, while a change of size only matters when the picture is exported,
 * where the preview is scaled. The format row and the file name field are tied together, so that
 * the name's suffix follows the chosen format.
 */
#include "knpictureexportdialog.h"

#include "knboard.h"
#include "knfilesavedialog.h"
#include "knlogger.h"
#include "knmessagebox.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "knscopedsetting.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagelayername.h"
#include "kntreewidgetoption.h"
#include "ui_knpictureexportdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>

#include <list>

namespace {

using Opt = KNTreeOption;
using Set = KNSettingsManager;

// Limits of both size boxes, in pixels.
const int kMinimumSide = 100;
const int kMaximumSide = 32000;
// Level 10 has no id of its own in the export configuration.
const int kStoredLevels = 10;

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

KNBoard* board()
{
    return KNRessourceManager::instance()->board();
}

// Key of a level's row in the option tree, "DLEVEL3" for level 3. The rows are built, read and
// stored through this key, so it must stay the same in all three places.
QString levelKey(int level)
{
    return QStringLiteral("DLEVEL%1").arg(level);
}

const QString kPictureFilter = QStringLiteral("Picture files (*.jpg *.png *.bmp)");

// QFileInfo::suffix() is the part after the last dot, so "plan.v2.PNG" is tested as "PNG",
// whatever its case.
bool hasPictureSuffix(const QFileInfo& file)
{
    return KNFileSaveDialog::pictureSuffixes().contains(file.suffix(), Qt::CaseInsensitive);
}

// The desktop may run what it is handed, so only pictures are opened.
bool isPictureFile(const QFileInfo& file)
{
    return file.isFile() && hasPictureSuffix(file);
}

} // namespace

KNPictureExportDialog::KNPictureExportDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNPictureExportDialogClass)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowSystemMenuHint);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Picture")));
    setWindowTitle(tr("Export your creation"));

    KNTreeWidgetOption* tree = ui->treeOptionWidget;
    tree->header()->hide();
    tree->setColumnCount(2);
    tree->setColumnWidth(0, 140);
    // The rows sit one level deep; a narrow indentation keeps their labels whole in 140 pixels.
    tree->setIndentation(10);

    buildSizeRows();
    buildLevelRows();
    // The name must be in the field before buildImageRows() runs: selecting the stored format
    // there calls updateFileName(), which gives this name the matching suffix.
    ui->fileLocationLineEdit->setText(settings()->value(Set::SET_EXPORT_PATH).toString());
    buildImageRows();

    tree->addOption(QString(), Opt::OPT_GROUP, tr("Various"), QVariantList())->setExpanded(true);
    tree->addOption(QStringLiteral("BCOLOR"), Opt::OPT_COLOR, tr("Background color"),
                    QVariantList{settings()->color(Set::SET_EXPORT_BACKGROUND).rgba()});
    // Connected after the row is made, so showing the stored colour does not draw a preview.
    connect(tree, &KNTreeWidgetOption::colorChanged, this, &KNPictureExportDialog::colorChanged);

    const QList<QPair<QToolButton*, const char*>> icons{
        {ui->selectPictureToolButton, ":/Korvane/find_file_2"},
        {ui->exportPictureToolButton, ":/Korvane/Picture"},
        {ui->openPicturetoolButton, ":/Korvane/open_image"},
        {ui->copyToClipboardToolButton, ":/Korvane/Clipboard"},
        {ui->openFolderButton, ":/Korvane/Open"}};
    for (const auto& icon : icons) {
        icon.first->setIcon(QIcon(QString::fromLatin1(icon.second)));
        connect(icon.first, &QToolButton::released, this, &KNPictureExportDialog::toolButtonReleased);
    }
    connect(ui->closeButton, &QPushButton::released, this, &KNPictureExportDialog::toolButtonReleased);

    // restoreGeometry() ignores an empty array, so without a stored geometry the form's own size
    // stays.
    restoreGeometry(settings()->value(Set::SET_PICTUREEXPORTGEOMETRY).toByteArray());

    statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    ui->closeLayout->insertWidget(0, statusBar, 0);

    QCoreApplication::processEvents();
    // Needs the level rows, whose check boxes decide what is drawn.
    refreshPreview();
    // From here on a change of one side may adjust the other; sizeChanged() ignores earlier ones.
    ready = true;
}

// The options are stored here, so they are kept whichever way the dialog was closed. This must
// come before the form is deleted, because the values are read from its widgets.
KNPictureExportDialog::~KNPictureExportDialog()
{
    settings()->setValue(Set::SET_PICTUREEXPORTGEOMETRY, saveGeometry());
    storeConfiguration();
    // The preview widget was handed this pointer, so it has to let go of the pixmap before the
    // pixmap is deleted.
    ui->previewWidget->setPixmap(nullptr);
    delete preview;
    delete ui;
}

// The signals are connected after the values are set and clamped, so filling the rows does not run
// sizeChanged().
void KNPictureExportDialog::buildSizeRows()
{
    KNTreeWidgetOption* tree = ui->treeOptionWidget;
    QTreeWidgetItem* group = tree->addOption(QString(), Opt::OPT_GROUP, tr("Picture size"), QVariantList());
    const QSize render = board()->renderSize();
    const struct {
        const char* key;
        QString label;
        int id;
        int renderSide;
    } sides[] = {{"WIDTH", tr("Width"), Set::SET_EXPORT_WIDTH, render.width()},
                 {"HEIGHT", tr("Height"), Set::SET_EXPORT_HEIGHT, render.height()}};
    for (const auto& side : sides) {
        const QString key = QString::fromLatin1(side.key);
        tree->addOption(key, Opt::OPT_SPINBOX, side.label, QVariantList{10, 10, kMaximumSide});
        QSpinBox* spin = tree->spinBox(key);
        const int stored = settings()->value(side.id).toInt();
        // A stored -1 means that no size was chosen, and the board's own side is taken. The box
        // still limits it: a board 40000 pixels wide starts at 32000, and a stored 40 ends at 100.
        spin->setValue(stored == -1 ? side.renderSide : stored);
        // The narrower range comes after the value, so the value ends clamped into it.
        spin->setMinimum(kMinimumSide);
        spin->setMaximum(kMaximumSide);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, &KNPictureExportDialog::sizeChanged);
    }
    tree->addOption(QStringLiteral("RATIOLOCK"), Opt::OPT_CHECKBOX, tr("Lock ratio"), QVariantList{true});
    tree->checkBox(QStringLiteral("RATIOLOCK"))->setChecked(settings()->value(Set::SET_EXPORT_RATIOLOCK).toBool());
    tree->addOption(QStringLiteral("RESETSIZE"), Opt::OPT_TOOLBUTTON, tr("Reset size"),
                    QVariantList{QIcon(QStringLiteral(":/Korvane/Refresh")), QString()});
    connect(tree->toolButton(QStringLiteral("RESETSIZE")), &QToolButton::released, this,
            &KNPictureExportDialog::buttonReleased);
    group->setExpanded(true);
}

// Package levels that are missing or unused get no row. The other methods look rows up by key and
// skip a level without one, so its export setting stays untouched and the preview draws it with
// the editor's visibility.
void KNPictureExportDialog::buildLevelRows()
{
    KNTreeWidgetOption* tree = ui->treeOptionWidget;
    QTreeWidgetItem* group = tree->addOption(QString(), Opt::OPT_GROUP, tr("Exported levels"), QVariantList());
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    for (int level = KNBoard::LEVEL_GRID; level <= KNBoard::LEVEL_TEXT; ++level) {
        QString label;
        bool checked = true;
        if (level == KNBoard::LEVEL_GRID) {
            label = tr("Grid Level");
        } else if (level == KNBoard::LEVEL_TEXT) {
            // Not part of the export configuration: the text level starts drawn each time.
            label = tr("Text level");
        } else {
            const KNTilePackageLayerName* layer = package ? package->layerName(level) : nullptr;
            if (!layer || !layer->isUsed())
                continue;
            label = layer->name();
        }
        // The setting ids of the levels follow one another, so level 3 is read from
        // SET_EXPORT_DLEVEL + 3.
        if (level < kStoredLevels)
            checked = settings()->value(Set::SET_EXPORT_DLEVEL + level).toBool();
        tree->addOption(levelKey(level), Opt::OPT_CHECKBOX, label, QVariantList{checked});
        auto* check = qobject_cast<QCheckBox*>(tree->checkBox(levelKey(level)));
        // The cast is needed because stateChanged belongs to QCheckBox. Connecting after the row
        // is filled avoids one redraw per level while the dialog is built.
        connect(check, &QCheckBox::stateChanged, this, &KNPictureExportDialog::somethingChanged);
    }
    group->setExpanded(true);
}

void KNPictureExportDialog::buildImageRows()
{
    KNTreeWidgetOption* tree = ui->treeOptionWidget;
    QTreeWidgetItem* group = tree->addOption(QString(), Opt::OPT_GROUP, tr("Image option"), QVariantList());
    tree->addOption(QStringLiteral("COMPRESSION"), Opt::OPT_SPINBOX, tr("Compression"), QVariantList{75, 0, 100});
    tree->spinBox(QStringLiteral("COMPRESSION"))->setValue(settings()->value(Set::SET_EXPORT_COMPRESSION).toInt());
    tree->addOption(QStringLiteral("FORMAT"), Opt::OPT_COMBOBOX, tr("Format"),
                    QStringList{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("bmp")});
    QComboBox* format = tree->comboBox(QStringLiteral("FORMAT"));
    // Connected before the stored format is selected, on purpose: with "plan.png" in the name
    // field and "jpg" stored, the selection turns the name into "plan.jpg".
    connect(format, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KNPictureExportDialog::currentIndexChanged);
    // An unknown stored format gives index -1, which leaves the box without a selection and its
    // text empty; updateFileName() then keeps the name as it is.
    format->setCurrentIndex(format->findText(settings()->value(Set::SET_EXPORT_FORMAT).toString(),
                                             Qt::MatchExactly | Qt::MatchCaseSensitive));
    group->setExpanded(true);
}

// Draws the board at its own size with the levels ticked in the tree. The dialog owns the pixmap
// that comes back and deletes the one it replaces.
void KNPictureExportDialog::refreshPreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    KNTreeWidgetOption* tree = ui->treeOptionWidget;
    QPixmap* previous = preview;
    {
        // The editor's level visibility comes back as soon as the picture is drawn.
        std::list<KNScopedSetting> shownLevels;
        for (int level = KNBoard::LEVEL_GRID; level <= KNBoard::LEVEL_TEXT; ++level) {
            // The list builds each scoped setting in place and does not move it afterwards, so an
            // override lasts until the block ends.
            if (QAbstractButton* check = tree->checkBox(levelKey(level)))
                shownLevels.emplace_back(Set::levelVisibleId(level), check->isChecked());
        }
        shownLevels.emplace_back(Set::SET_TOOLSVISIBLE, false);
        preview = board()->renderPixmap(settings()->color(Set::SET_EXPORT_BACKGROUND));
    }
    // The widget gets the new picture before the old one is deleted, so it is not left with a
    // dangling pointer.
    ui->previewWidget->setPixmap(preview);
    delete previous;
    QApplication::restoreOverrideCursor();
}

// Gives the picture in the size of the two boxes, or a null pixmap when there is no preview or the
// size is refused. The preview is stretched to fill the size without keeping its ratio: 2000 x
// 1000 exported as 500 x 500 is squeezed to half its relative width.
QPixmap KNPictureExportDialog::exportPixmap()
{
    if (!preview)
        return QPixmap();
    KNTreeWidgetOption* tree = ui->treeOptionWidget;
    const QSize size(tree->spinBox(QStringLiteral("WIDTH"))->value(), tree->spinBox(QStringLiteral("HEIGHT"))->value());
    if (size == preview->size())
        return preview->copy();
    if (!KNBoard::pictureFits(size)) {
        KNLogger().error(tr("The picture of %1 x %2 pixels is too large to be exported.").arg(size.width()).arg(size.height()));
        return QPixmap();
    }
    QPixmap picture(size);
    // A new pixmap has undefined content, so it is cleared before the preview, which may have
    // transparent parts, is drawn over it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap(picture.rect(), *preview);
    return picture;
}

// Shared slot of the six buttons, told apart by sender(), so it works only when a signal calls it.
void KNPictureExportDialog::toolButtonReleased()
{
    QObject* button = sender();
    if (button == ui->openFolderButton)
        openFolder();
    else if (button == ui->selectPictureToolButton)
        chooseFile();
    else if (button == ui->exportPictureToolButton)
        exportPicture();
    else if (button == ui->openPicturetoolButton)
        openPicture();
    else if (button == ui->copyToClipboardToolButton)
        copyToClipboard();
    else if (button == ui->closeButton)
        accept();
}

void KNPictureExportDialog::buttonReleased()
{
    if (sender() != ui->treeOptionWidget->toolButton(QStringLiteral("RESETSIZE")))
        return;
    const QSize render = board()->renderSize();
    // With ready off, the ratio lock cannot recompute one side while the other is being reset.
    ready = false;
    ui->treeOptionWidget->spinBox(QStringLiteral("WIDTH"))->setValue(render.width());
    ui->treeOptionWidget->spinBox(QStringLiteral("HEIGHT"))->setValue(render.height());
    ready = true;
}

void KNPictureExportDialog::somethingChanged()
{
    refreshPreview();
}

// With the ratio locked, the other side is computed from the board's size and not from the
// previous values, so rounding does not add up over many changes. For a board of 2000 x 1000, a
// width of 500 gives k = 0.25 and a height of 250. The result is cut to an integer and limited by
// its box: a width of 150 asks for a height of about 75, which becomes 100, so the ratio is not
// kept there.
void KNPictureExportDialog::sizeChanged(int value)
{
    KNTreeWidgetOption* tree = ui->treeOptionWidget;
    if (!ready || !tree->checkBox(QStringLiteral("RATIOLOCK"))->isChecked())
        return;
    const QSize render = board()->renderSize();
    // An empty board has no ratio to keep.
    if (render.width() <= 0 || render.height() <= 0)
        return;
    QSpinBox* width = tree->spinBox(QStringLiteral("WIDTH"));
    QSpinBox* height = tree->spinBox(QStringLiteral("HEIGHT"));
    // Setting the other box emits valueChanged as well; ready stops that call from changing the
    // side the user is typing in.
    ready = false;
    if (sender() == width) {
        const float k = float(value) / float(render.width());
        height->setValue(int(float(render.height()) * k));
    } else if (sender() == height) {
        const float k = float(value) / float(render.height());
        width->setValue(int(float(render.width()) * k));
    }
    ready = true;
}

void KNPictureExportDialog::currentIndexChanged(int index)
{
    Q_UNUSED(index);
    updateFileName();
}

// The colour is stored at once because refreshPreview() reads it from the settings, which is also
// why storeConfiguration() leaves it out. The tree has a single colour row, so the key is not
// needed.
void KNPictureExportDialog::colorChanged(QString key, QColor color)
{
    Q_UNUSED(key);
    settings()->setColor(Set::SET_EXPORT_BACKGROUND, color);
    refreshPreview();
}

// The name is settled and the question about replacing is answered before the picture is scaled,
// so a cancelled export costs no drawing.
void KNPictureExportDialog::exportPicture()
{
    const QString format = ui->treeOptionWidget->comboBox(QStringLiteral("FORMAT"))->currentText();
    // Without a name there is nowhere to write, so nothing is drawn; a typed name without a
    // picture suffix gets the format's, as the file dialog's names do.
    if (fileName().trimmed().isEmpty()) {
        showError(KNSafeSave::withReason(tr("Something goes wrong when exporting."), tr("No file name is given.")));
        return;
    }
    const QString name = KNFileSaveDialog::withSuffix(fileName(), KNFileSaveDialog::pictureSuffixes(), format);
    // The field shows the completed name, so the open buttons and the stored path refer to the
    // file that is written.
    ui->fileLocationLineEdit->setText(name);
    if (QFileInfo::exists(name)) {
        const int answer = KNMessageBox::showMessage(
            KNMessageBox::MB_ICON_QUESTION, tr("Replace ?"), tr("The file already exists. Replace?"),
            KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_YES_DONT_ASK, Set::SET_SD_EXPORTREPLACE);
        // An answer other than MB_YES leaves the existing file alone.
        if (answer != KNMessageBox::MB_YES)
            return;
    }
    const QPixmap picture = exportPixmap();
    const QByteArray writerFormat = format.toUpper().toLatin1();
    const int quality = ui->treeOptionWidget->spinBox(QStringLiteral("COMPRESSION"))->value();
    QString error;
    // A null picture skips the save, and error then stays empty; for a size that is too large,
    // exportPixmap() has already logged the reason. An empty format is passed on as a null
    // pointer.
    if (picture.isNull()
        || !KNSafeSave::savePicture(name, picture.toImage(), writerFormat.isEmpty() ? nullptr : writerFormat.constData(),
                                    quality, &error)) {
        KNLogger().error(tr("The picture could not be exported to %1: %2").arg(name, error));
        showError(KNSafeSave::withReason(tr("Something goes wrong when exporting."), error));
        return;
    }
    showStatus(tr("Export ok"));
}

void KNPictureExportDialog::chooseFile()
{
    const QString chosen = KNFileSaveDialog::getSaveFileName(nullptr, QStringLiteral("Select picture name"),
                                                             settings()->value(Set::SET_LASTEXPORTDIR).toString(),
                                                             kPictureFilter);
    // Cancelling changes neither the field nor the remembered place.
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen);
    // baseName() ends at the first dot, so "/maps/plan.v2.png" is remembered as "/maps/plan" and
    // the next dialog starts from there.
    settings()->setValue(Set::SET_LASTEXPORTDIR, file.absolutePath() + QLatin1Char('/') + file.baseName());
    ui->fileLocationLineEdit->setText(chosen);
    // The chosen name takes the suffix of the selected format: "plan.png" becomes "plan.jpg" while
    // jpg is selected.
    updateFileName();
}

void KNPictureExportDialog::openPicture()
{
    const QFileInfo file(fileName());
    // The canonical path follows symbolic links and is empty for a missing file. Both the name and
    // its target must be picture files, so a link called "map.png" that leads to another kind of
    // file is refused, and it is the target that gets opened.
    const QFileInfo target(file.canonicalFilePath());
    if (fileName().isEmpty() || !isPictureFile(file) || !isPictureFile(target)) {
        showError(tr("Cannot find picture."));
        return;
    }
    KNPlatform::openUrl(QUrl::fromLocalFile(target.absoluteFilePath()));
}

// Only the folder has to exist, not the picture, so this also works before the first export.
void KNPictureExportDialog::openFolder()
{
    const QString folder = QFileInfo(fileName()).absolutePath();
    if (fileName().isEmpty() || !QFileInfo(folder).isDir()) {
        showError(tr("Cannot find picture."));
        return;
    }
    KNPlatform::openUrl(QUrl::fromLocalFile(folder));
}

// Copies the preview at the board's own size; the width and height boxes do not apply here.
void KNPictureExportDialog::copyToClipboard()
{
    if (!preview) {
        showError(tr("Something goes wrong when exporting."));
        return;
    }
    QApplication::clipboard()->setPixmap(*preview);
    showStatus(tr("Image copied to clipbboard"));
}

void KNPictureExportDialog::updateFileName()
{
    // An empty field names no folder to keep, and without a format there is no suffix to give.
    if (fileName().isEmpty())
        return;
    const QFileInfo file(fileName());
    const QString format = ui->treeOptionWidget->comboBox(QStringLiteral("FORMAT"))->currentText();
    if (format.isEmpty())
        return;
    // Only a picture suffix is replaced: "plan.v2" and "plan.v2.png" both become "plan.v2.jpg".
    QString stem = file.absoluteFilePath();
    // The extra character is the dot: "plan.png" loses four characters before the new suffix is
    // added. As the stem comes from the absolute path, a relative name turns into a full one.
    if (hasPictureSuffix(file))
        stem.chop(file.suffix().size() + 1);
    ui->fileLocationLineEdit->setText(stem + QLatin1Char('.') + format);
}

void KNPictureExportDialog::storeConfiguration()
{
    KNTreeWidgetOption* tree = ui->treeOptionWidget;
    // A level without a row keeps its stored value. The text level lies beyond this range and is
    // not saved.
    for (int level = KNBoard::LEVEL_GRID; level < kStoredLevels; ++level) {
        if (QAbstractButton* check = tree->checkBox(levelKey(level)))
            settings()->setValue(Set::SET_EXPORT_DLEVEL + level, check->isChecked());
    }
    settings()->setValue(Set::SET_EXPORT_PATH, fileName());
    settings()->setValue(Set::SET_EXPORT_COMPRESSION, tree->spinBox(QStringLiteral("COMPRESSION"))->value());
    // The sides are stored as shown, so a stored -1 gives way to real numbers once the dialog has
    // been used.
    settings()->setValue(Set::SET_EXPORT_WIDTH, tree->spinBox(QStringLiteral("WIDTH"))->value());
    settings()->setValue(Set::SET_EXPORT_HEIGHT, tree->spinBox(QStringLiteral("HEIGHT"))->value());
    settings()->setValue(Set::SET_EXPORT_RATIOLOCK, tree->checkBox(QStringLiteral("RATIOLOCK"))->isChecked());
    settings()->setValue(Set::SET_EXPORT_FORMAT, tree->comboBox(QStringLiteral("FORMAT"))->currentText());
}

QString KNPictureExportDialog::fileName() const
{
    return ui->fileLocationLineEdit->text();
}

// The time is in milliseconds; with 0 the text stays until another message replaces it.
void KNPictureExportDialog::showStatus(const QString& text)
{
    statusBar->showMessage(text, settings()->value(Set::SET_STATUSMESSAGETIME).toInt());
}

void KNPictureExportDialog::showError(const QString& text)
{
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error"), text, KNMessageBox::MB_OK, 0);
}
