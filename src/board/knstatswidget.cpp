/*
 * Fills a two-column tree with figures about the tile package, the text tiles and the board's
 * levels. The constructor creates the fixed rows with empty values under string keys; showPackage
 * and showBoard later find them again by the same keys. Messages from the application's message
 * bus decide which half is refreshed, and refresh runs both halves directly. Rows for add-ons and
 * palette colours vary with the package, so they are deleted and built anew on each package
 * refresh.
 */
#include "knstatswidget.h"

#include <QLabel>
#include <QPixmap>

#include "knboard.h"
#include "knressourcemanager.h"
#include "kntextitemdatabase.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "kntreewidgetoption.h"
#include "ui_knstatswidget.h"

namespace {

// Level 0 lies below this start, so it gets no row and is left out of the total.
const int kFirstCountedLevel = 1;
const int kSwatchSide = 16;

// Labels shown as they are, in every language.
QString levelLabel(int level)
{
    return QStringLiteral("Lvl %1 tiles").arg(level);
}

// Shared by the constructor, which creates the rows, and showBoard, which fills them: level 3
// gives "LVL3TILES" in both. A change made in one place alone would leave the values blank.
QString levelKey(int level)
{
    return QStringLiteral("LVL%1TILES").arg(level);
}

// The tile's address as "0x" and lower-case hexadecimal digits without leading zeros.
QString addressText(const void* pointer)
{
    // quintptr is an unsigned integer wide enough for a pointer, so the address is neither cut off
    // nor shown as negative.
    return QStringLiteral("0x") + QString::number(quintptr(pointer), 16);
}

} // namespace

KNStatsWidget::KNStatsWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::KNStatsWidgetClass)
{
    ui->setupUi(this);
    KNTreeWidgetOption* tree = ui->treeWidget;
    tree->setHeaderHidden(true);
    tree->setColumnCount(2);
    tree->setColumnWidth(0, 150);

    const int label = KNTreeOption::OPT_LABEL;
    QTreeWidgetItem* group = tree->addOption(QStringLiteral("PACKAGE"), KNTreeOption::OPT_GROUP, tr("Package"), QVariant());
    tree->addOption(QStringLiteral("PCKNAME"), label, tr("Name"), QString());
    tree->addOption(QStringLiteral("PCKAUTHOR"), label, tr("Author"), QString());
    tree->addOption(QStringLiteral("PCKVERSION"), label, tr("version"), QString());
    tree->addOption(QStringLiteral("PCKGAMENAME"), label, tr("Game name"), QString());
    tree->addOption(QStringLiteral("PCKGUID"), label, tr("GUID"), QString());
    tree->addOption(QStringLiteral("PCKBITMAPS"), label, tr("Bitmaps"), QString());
    // Nothing in a package tells masks apart, so this row stays empty.
    tree->addOption(QStringLiteral("PCKMASKS"), label, tr("Masks"), QString());
    tree->addOption(QStringLiteral("PCKTILES"), label, tr("Tiles"), QString());
    tree->addOption(QStringLiteral("PCKCHAINS"), label, tr("Chains"), QString());
    tree->addOption(QStringLiteral("PCKPALETTE"), label, tr("Palette size"), QString());
    tree->addOption(QStringLiteral("ADDONS"), label, tr("Extensions"), QString());
    group->setExpanded(true);

    group = tree->addOption(QStringLiteral("TEXTDATABASE"), KNTreeOption::OPT_GROUP, tr("Text Database"), QVariant());
    tree->addOption(QStringLiteral("CURRENTTILE"), label, tr("Current tile"), QString());
    tree->addOption(QStringLiteral("STOREDTILES"), label, tr("Stored (count)"), QString());
    group->setExpanded(true);

    group = tree->addOption(QStringLiteral("GLOBALREPORT"), KNTreeOption::OPT_GROUP, tr("Global report"), QVariant());
    // Stops before LEVEL_TEXT, which gets a caption of its own below but keeps the same key
    // pattern, so that showBoard can fill the levels and the texts in a single loop.
    for (int level = kFirstCountedLevel; level < KNBoard::LEVEL_TEXT; ++level)
        tree->addOption(levelKey(level), label, levelLabel(level), QString());
    tree->addOption(levelKey(KNBoard::LEVEL_TEXT), label, tr("Texts"), QString());
    tree->addOption(QStringLiteral("TOTTILES"), label, QStringLiteral("Total"), QString());
    group->setExpanded(true);
    // Closes the last group, so that an option added later does not end up under the global
    // report.
    tree->addOption(QString(), KNTreeOption::OPT_END_GROUP, QString(), QVariant());
    tree->fitLabelColumn();

    // Connected after the rows exist. The values stay empty until a fitting message arrives or
    // refresh is called. Qt drops the connection when the widget is destroyed.
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNStatsWidget::messageReceived);
}

KNStatsWidget::~KNStatsWidget()
{
    delete ui;
}

// Calls the slot directly instead of sending on the bus, so other listeners are not made to
// refresh as well. The empty QVariant is enough because the slot ignores its value.
void KNStatsWidget::refresh()
{
    messageReceived(KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS, QVariant());
    messageReceived(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, QVariant());
}

void KNStatsWidget::messageReceived(KNMessageManager::_Message message, QVariant value)
{
    Q_UNUSED(value)
    if (message == KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS)
        showPackage();
    else if (message == KNMessageManager::MSG_BOARD_ITEMS_CHANGED)
        showBoard();
}

// A key without a label is passed over silently, so a mistyped key shows up merely as a row that
// stays empty.
void KNStatsWidget::setValue(const QString& key, const QString& text)
{
    if (QLabel* label = ui->treeWidget->label(key))
        label->setText(text);
}

void KNStatsWidget::showPackage()
{
    KNTreeWidgetOption* tree = ui->treeWidget;
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    // The package itself must exist, but its information may be null. The else branch then blanks
    // the five texts, so that those of the previous package don't remain on screen.
    if (const KNTilePackageInformation* information = package->information()) {
        setValue(QStringLiteral("PCKNAME"), information->fileName());
        setValue(QStringLiteral("PCKVERSION"), information->versionText());
        setValue(QStringLiteral("PCKGAMENAME"), information->gameName());
        setValue(QStringLiteral("PCKAUTHOR"), information->author());
        setValue(QStringLiteral("PCKGUID"), information->guid());
    } else {
        for (const char* key : {"PCKNAME", "PCKVERSION", "PCKGAMENAME", "PCKAUTHOR", "PCKGUID"})
            setValue(QLatin1String(key), QString());
    }
    setValue(QStringLiteral("PCKBITMAPS"), QString::number(package->bitmaps().size()));
    setValue(QStringLiteral("PCKTILES"), QString::number(package->tiles().size()));
    setValue(QStringLiteral("PCKCHAINS"), QString::number(package->chains().size()));
    const QList<QPair<QString, QColor>> palette = package->paletteColors();
    setValue(QStringLiteral("PCKPALETTE"), QString::number(palette.size()));

    const QList<KNTilePackageInformation*> addOns = package->addOns(false);
    setValue(QStringLiteral("ADDONS"), addOns.isEmpty() ? tr("NONE") : QString::number(addOns.size()));

    // Rows of the previous package go before the new ones come.
    QTreeWidgetItem* addOnRow = tree->findOption(QStringLiteral("ADDONS"));
    // takeChildren detaches the rows from the parent and hands them over to the caller, which
    // therefore has to delete them. Deleting an add-on's row deletes the detail rows beneath it
    // too.
    qDeleteAll(addOnRow->takeChildren());
    const int label = KNTreeOption::OPT_LABEL;
    for (const KNTilePackageInformation* addOn : addOns) {
        const QString guid = addOn->guid();
        // Needed on each pass, because the group is moved to the add-on's own row further down;
        // otherwise the second add-on would be nested inside the first.
        tree->setCurrentGroup(addOnRow);
        // The GUID at the end of the key keeps the rows of several add-ons apart, and apart from
        // the main package's rows such as "PCKAUTHOR".
        QTreeWidgetItem* row = tree->addOption(QStringLiteral("PACKAGE") + guid, label, addOn->fileName(), QString());
        tree->setCurrentGroup(row);
        tree->addOption(QStringLiteral("PCKGAMENAME") + guid, label, tr("Name"), addOn->gameName());
        tree->addOption(QStringLiteral("PCKAUTHOR") + guid, label, tr("Author"), addOn->author());
        tree->addOption(QStringLiteral("PCKVERSION") + guid, label, tr("Version"), addOn->versionText());
        tree->addOption(QStringLiteral("PCKGUID") + guid, label, tr("GUID"), guid);
    }
    // Without this reset, the next option added to the tree would go under the last add-on.
    tree->setCurrentGroup(nullptr);

    QTreeWidgetItem* paletteRow = tree->findOption(QStringLiteral("PCKPALETTE"));
    qDeleteAll(paletteRow->takeChildren());
    for (const QPair<QString, QColor>& entry : palette) {
        // Creating the item with paletteRow as its parent puts it in the tree at once, which
        // setItemWidget needs. These rows have no key, as they are replaced and never looked up
        // singly.
        auto* item = new QTreeWidgetItem(paletteRow);
        item->setText(0, entry.first);
        QPixmap swatch(kSwatchSide, kSwatchSide);
        swatch.fill(entry.second);
        auto* picture = new QLabel;
        picture->setPixmap(swatch);
        // The tree takes ownership of the label and deletes it along with its row, so nothing here
        // has to free it.
        tree->setItemWidget(item, 1, picture);
    }
    // Labels are longer in some languages, and the add-ons' rows sit deeper.
    tree->fitLabelColumn();
}

void KNStatsWidget::showBoard()
{
    KNRessourceManager* resources = KNRessourceManager::instance();
    const KNTextItemDatabase* texts = resources->textItemDatabase();
    const KNTilePackageTile* current = texts->currentTextTile();
    setValue(QStringLiteral("CURRENTTILE"), current ? addressText(current) : QStringLiteral("NULL"));
    setValue(QStringLiteral("STOREDTILES"), QString::number(texts->placedTextTiles().size()));

    const KNBoard* board = resources->board();
    int total = 0;
    // Includes LEVEL_TEXT, so texts count towards the total: two tile levels holding 10 and 4
    // items and 3 texts, with the other levels empty, give 17.
    for (int level = kFirstCountedLevel; level <= KNBoard::LEVEL_TEXT; ++level) {
        const int count = board->itemCount(level);
        setValue(levelKey(level), QString::number(count));
        total += count;
    }
    setValue(QStringLiteral("TOTTILES"), QString::number(total));
    QTreeWidgetItem* totalRow = ui->treeWidget->findOption(QStringLiteral("TOTTILES"));
    // Starts from the row's present font so that its other properties survive. Repeating this on
    // each refresh changes nothing further, and it affects column 0, the caption, alone.
    QFont bold = totalRow->font(0);
    bold.setBold(true);
    totalRow->setFont(0, bold);
}
