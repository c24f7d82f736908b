/*
 * Runs the page on which a new project is set up and writes the project file for a chosen
 * template. gameChanged drives the rest: it clears the page, shows the game, adds the add-on rows
 * and then fills the template list. A template row leads either to a preview, for which the
 * template is written to disk first, or to the option trees. The query methods read the rows and
 * trees anew on each call, so they give the choice of that moment. Rows carry pointers in item
 * roles, and the code that reads a role must know which type was stored there.
 */
#include "knnewfilewidget.h"

#include "knlogger.h"
#include "knmessagemanager.h"
#include "knpackage.h"
#include "knpackagemanager.h"
#include "knplatform.h"
#include "knprojectaddonswidget.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackageinformation.h"
#include "kntilepackagepresetoption.h"
#include "kntreewidgetoption.h"
#include "ui_knnewfilewidget.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>

namespace {

// Holds a package in the game list but a preset option in the rows of the package's option tree,
// so the cast must suit the widget it was read from.
const int kPackageRole = 3001;
// TEMPLATE_CUSTOM or TEMPLATE_FILE, set on the rows of the template list.
const int kKindRole = 3002;
const int kTemplateRole = 3003;
// Holds the combo box of the report row. Its presence also marks that row: packageCounts and
// addOnPackages test it before they look for an add-on widget.
const int kComboRole = 3101;
const int kCardGeneratorType = 4;
const int kTileAddOns = KNPackageManager::ADDON_GAME_DATA;
const int kReportAddOns = KNPackageManager::ADDON_REPORT_GENERATOR;
const int kCheckBoxOption = 1;
const int kComboBoxOption = 2;

// Null for no item. The cast is unchecked, so the item must be a row of the game list.
KNTilePackage* packageOf(const QListWidgetItem* item)
{
    return item ? static_cast<KNTilePackage*>(KNMessageManager::pointerFromValue(item->data(kPackageRole))) : nullptr;
}

// The text of a file shipped in the application folder; empty when it cannot be read.
QString shippedText(const QString& relative)
{
    QFile file(KNPlatform::appPath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString newBoardPath()
{
    return KNPlatform::appPath(QStringLiteral("/data/temp/new_board.knv"));
}

// Saves a preview picture where the page shows it from; its absolute path. JPEG has no
// transparency: the picture is laid on white first.
QString savedThumb(const QPixmap& picture)
{
    // Game and template previews share this one file, so each call replaces the picture of the
    // call before.
    const QString path = KNPlatform::appPath(QStringLiteral("data\\temp\\thumb.jpg"));
    // The picture must not be null: both callers test that first, as a painter cannot work on an
    // image without a size.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawPixmap(0, 0, picture);
    // The painting has to be finished before the image is written.
    painter.end();
    KNSafeSave::savePicture(path, flat);
    return QFileInfo(path).absoluteFilePath();
}

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

} // namespace

KNNewFileWidget::KNNewFileWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::KNNewFileWidgetClass)
{
    ui->setupUi(this);
    ui->stackedWidget->setCurrentIndex(0);
    setWindowTitle(tr("New project"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowSystemMenuHint);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/New")));
    templateSignalsEnabled = true;
    addOnSignalsEnabled = true;
    // The trees get their rows before any signal is connected, so that the first game or template
    // change finds the boxes it fills.
    buildBoardOptions();
    ui->label->setText(tr("Game"));
    ui->label_2->setText(tr("Add-on"));
    ui->label_3->setText(tr("Templates"));
    ui->label_4->setText(tr("Preview"));
    // With both switches off the browser follows no link by itself; a click arrives as
    // anchorClicked, which decides what to open.
    ui->htmlPreview->setOpenExternalLinks(false);
    ui->htmlPreview->setOpenLinks(false);
    connect(ui->htmlPreview, &QTextBrowser::anchorClicked, this, &KNNewFileWidget::anchorClicked);
    connect(ui->gameListWidget, &QListWidget::currentItemChanged, this, &KNNewFileWidget::gameChanged);
    connect(ui->addOnListWidget, &QListWidget::itemChanged, this, &KNNewFileWidget::addOnChanged);
    connect(ui->templateListWidget, &QListWidget::currentItemChanged, this, &KNNewFileWidget::templateChanged);
    connect(ui->gameListWidget, &QListWidget::itemDoubleClicked, this, &KNNewFileWidget::itemDoubleClicked);
}

KNNewFileWidget::~KNNewFileWidget()
{
    delete ui;
}

void KNNewFileWidget::buildBoardOptions()
{
    for (KNTreeWidgetOption* tree : {ui->customSettingsTreeWidget, ui->packageSpecificTreeWidget}) {
        tree->header()->hide();
        tree->setColumnCount(2);
    }
    KNTreeWidgetOption* tree = ui->customSettingsTreeWidget;
    QTreeWidgetItem* group =
        tree->addOption(QStringLiteral("SEP01"), KNTreeOption::OPT_GROUP, tr("Board options"), QList<QVariant>());
    // WIDTH and HEIGHT are the keys by which fillCustomOptions and KNNewFileDialogV2 find these
    // boxes, so a rename has to be made in all three places.
    tree->addOption(QStringLiteral("WIDTH"), KNTreeOption::OPT_SPINBOX, tr("Width"), QList<QVariant>{10, 1, 999});
    tree->addOption(QStringLiteral("HEIGHT"), KNTreeOption::OPT_SPINBOX, tr("Height"), QList<QVariant>{10, 1, 999});
    group->setExpanded(true);
}

void KNNewFileWidget::fillGameList()
{
    QList<KNTilePackage*> games;
    KNPackageManager::instance()->games(games, true);
    for (KNTilePackage* game : qAsConst(games)) {
        auto* item = new QListWidgetItem(game->information()->gameName());
        if (game->information()->packageType() == kCardGeneratorType)
            item->setIcon(QIcon(QStringLiteral(":/Korvane/Cards24")));
        // The item was made without a parent; from here on the list owns it.
        ui->gameListWidget->addItem(item);
        item->setData(kPackageRole, KNMessageManager::pointerValue(game));
    }
}

// Reports take the place of games: they go into the same list under the same role, so gameChanged
// handles a report row just like a game row. Rows are appended; a list that was filled before
// keeps its old ones.
void KNNewFileWidget::fillReportList(KNTilePackage* game)
{
    QList<KNTilePackage*> reports;
    KNPackageManager::instance()->addOns(reports, game, kReportAddOns);
    for (KNTilePackage* report : qAsConst(reports)) {
        auto* item = new QListWidgetItem(report->information()->gameName());
        item->setData(kPackageRole, KNMessageManager::pointerValue(report));
        ui->gameListWidget->addItem(item);
    }
    hideAddOnAndTemplateLists();
    ui->label->setText(tr("Report"));
}

void KNNewFileWidget::hideAddOnAndTemplateLists()
{
    ui->label_2->hide();
    ui->addOnListWidget->hide();
    ui->label_3->hide();
    ui->templateListWidget->hide();
}

QListWidget* KNNewFileWidget::gameListWidget() const
{
    return ui->gameListWidget;
}

QListWidget* KNNewFileWidget::templateListWidget() const
{
    return ui->templateListWidget;
}

KNTreeWidgetOption* KNNewFileWidget::boardOptionsTree() const
{
    return ui->customSettingsTreeWidget;
}

// The game is the first entry of templatePackages, which gameChanged empties and refills. Null
// before the first choice and while gameChanged is at work.
KNTilePackage* KNNewFileWidget::currentGame() const
{
    return templatePackages.isEmpty() ? nullptr : templatePackages.first();
}

void KNNewFileWidget::createBoard()
{
}

// Nothing happens here: KNNewFileDialogV2 connects the same signal to a slot of its own, which
// builds the project.
void KNNewFileWidget::itemDoubleClicked(QListWidgetItem* item)
{
    Q_UNUSED(item)
}

void KNNewFileWidget::addOnChanged(QListWidgetItem* item)
{
    // The rows carry no check state: a change of a row never changes the templates offered.
    Q_UNUSED(item)
}

void KNNewFileWidget::anchorClicked(const QUrl& url)
{
    // The links come from the package: only web pages go to the desktop.
    const QString scheme = url.scheme().toLower();
    // A relative link has an empty scheme and is refused here as well.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        logger()->warning(tr("Link \"%1\" of the game page is no web address; it is not opened.")
                              .arg(url.toDisplayString()));
        return;
    }
    KNPlatform::openUrl(url);
}

void KNNewFileWidget::gameChanged(QListWidgetItem* current, QListWidgetItem* previous)
{
    Q_UNUSED(previous)
    KNTilePackage* game = packageOf(current);
    // The list reports a null row when it loses its current one; the page then keeps the last
    // game. The game already shown is not built again, which would throw away the counts set in
    // its add-on rows.
    if (!game || game == currentGame())
        return;
    // currentGame is null from here until the new game is appended below, so nothing called in
    // between may rely on it.
    templatePackages.clear();
    ui->addOnListWidget->clear();
    ui->htmlPreview->clear();
    ui->stackedWidget->setCurrentIndex(0);
    ui->templateListWidget->clear();
    showGamePreview(game);

    addOnSignalsEnabled = false;
    // The game's own row comes first, made with the flag true where the add-on rows get false.
    // addOnPackages leaves the main package out, and projectPackages puts it back at the front.
    addAddOnRow(new KNProjectAddonsWidget(game, true, 1), new QListWidgetItem);
    QList<KNTilePackage*> addOns;
    KNPackageManager::instance()->addOns(addOns, game, kTileAddOns);
    for (KNTilePackage* addOn : qAsConst(addOns))
        addAddOnRow(new KNProjectAddonsWidget(addOn, false, 0), new QListWidgetItem);
    QList<KNTilePackage*> reports;
    // All report add-ons share one row with a combo box, so a project gets one of them at most,
    // while the other add-ons have a row each.
    KNPackageManager::instance()->addOns(reports, game, kReportAddOns);
    if (!reports.isEmpty())
        addReportRow(reports);
    addOnSignalsEnabled = true;

    // The game must be in the list before fillTemplateList, which walks templatePackages;
    // otherwise "<Custom>" would be the one row offered.
    templatePackages << game;
    fillTemplateList();
}

void KNNewFileWidget::showGamePreview(KNTilePackage* game)
{
    // Package texts are shown as text, never as markup of their own.
    const KNTilePackageInformation* information = game->information();
    // If the page cannot be read the text is empty, the replacements find nothing and the preview
    // stays blank.
    QString html = shippedText(QStringLiteral("\\data\\templates\\html\\new_package_game.html"));
    // The headings of the shipped page are ours, in the user's language.
    html.replace(QStringLiteral("{{LABEL_AUTHOR}}"), tr("Author:").toHtmlEscaped());
    html.replace(QStringLiteral("{{LABEL_VERSION}}"), tr("Version:").toHtmlEscaped());
    html.replace(QStringLiteral("{{LABEL_DESCRIPTION}}"), tr("Description").toHtmlEscaped());
    html.replace(QStringLiteral("{{LABEL_LINKS}}"), tr("Links").toHtmlEscaped());
    html.replace(QStringLiteral("{{GAME_NAME}}"), information->gameName().toHtmlEscaped());
    html.replace(QStringLiteral("{{PACKAGE_AUTHOR}}"), information->author().toHtmlEscaped());
    html.replace(QStringLiteral("{{PACKAGE_VERSION}}"), information->versionText().toHtmlEscaped());
    if (information->thumbnailPixmap() && !information->thumbnailPixmap()->isNull())
        html.replace(QStringLiteral("{{GAME_THUMB}}"), savedThumb(*information->thumbnailPixmap()).toHtmlEscaped());
    QString links;
    // Escaping also turns quotes into entities, so a quote inside the address cannot end the href
    // attribute early.
    for (const KNTilePackageLink* link : information->wwwLinks())
        links += QStringLiteral("<a href=\"") + link->url().toHtmlEscaped() + QStringLiteral("\">")
            + link->label().toHtmlEscaped() + QStringLiteral("</a><br>");
    if (links.isEmpty())
        links = tr("none.<br>");
    html.replace(QStringLiteral("{{WWW_LINKS}}"), links);
    const QString language = KNSettingsManager::instance()->language(false);
    html.replace(QStringLiteral("{{GAME_DESCRIPTION}}"), information->description(language).toHtmlEscaped());
    ui->htmlPreview->setHtml(html);
}

void KNNewFileWidget::addAddOnRow(QWidget* row, QListWidgetItem* item)
{
    // setItemWidget needs an item that is already in the list, hence this order. The list then
    // owns both the item and the widget, and clearing it removes them together.
    ui->addOnListWidget->addItem(item);
    ui->addOnListWidget->setItemWidget(item, row);
    // The row's height comes from the item and not from the widget laid over it; without the hint
    // the widget would be squeezed into a row of plain text height.
    item->setSizeHint(row->sizeHint());
}

void KNNewFileWidget::addReportRow(const QList<KNTilePackage*>& reports)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("Reports"));
    auto* layout = new QHBoxLayout(row);
    auto* label = new QLabel(tr("Reporting"), row);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    auto* choice = new QComboBox(row);
    // "None" is added without data, while each report carries its package pointer; addOnPackages
    // relies on that to find no package behind it.
    choice->addItem(tr("None"));
    for (KNTilePackage* report : reports)
        choice->addItem(report->information()->gameName(), KNMessageManager::pointerValue(report));
    layout->addWidget(choice);
    auto* item = new QListWidgetItem;
    // Lets addOnPackages reach the choice directly. The pointer is good as long as the row is,
    // since the combo box is a child of the row widget.
    item->setData(kComboRole, KNMessageManager::pointerValue(choice));
    addAddOnRow(row, item);
}

void KNNewFileWidget::fillTemplateList()
{
    ui->templateListWidget->clear();
    // This row comes first whatever the package offers, and has no template role: there is no file
    // behind it.
    auto* custom = new QListWidgetItem(tr("<Custom>"));
    custom->setData(kKindRole, TEMPLATE_CUSTOM);
    ui->templateListWidget->addItem(custom);
    for (KNTilePackage* package : qAsConst(templatePackages)) {
        for (KNTilePackageTemplate* projectTemplate : package->projectDefaults()->templates()) {
            auto* item = new QListWidgetItem(projectTemplate->name());
            item->setData(kTemplateRole, KNMessageManager::pointerValue(projectTemplate));
            item->setData(kKindRole, TEMPLATE_FILE);
            ui->templateListWidget->addItem(item);
        }
    }
}

void KNNewFileWidget::templateChanged(QListWidgetItem* current, QListWidgetItem* previous)
{
    Q_UNUSED(previous)
    if (!current || !templateSignalsEnabled)
        return;
    const int kind = current->data(kKindRole).toInt();
    // Picking "<Custom>" anew resets the options, because fillCustomOptions writes the game's
    // defaults over what was entered.
    if (kind == TEMPLATE_CUSTOM) {
        ui->stackedWidget->setCurrentIndex(1);
        fillCustomOptions();
    } else if (kind == TEMPLATE_FILE && current->data(kTemplateRole).isValid()) {
        showTemplatePreview(current);
    }
}

void KNNewFileWidget::showTemplatePreview(QListWidgetItem* item)
{
    const auto* projectTemplate =
        static_cast<const KNTilePackageTemplate*>(KNMessageManager::pointerFromValue(item->data(kTemplateRole)));
    QString html = shippedText(QStringLiteral("\\data\\templates\\html\\new_package_template.html"));
    html.replace(QStringLiteral("{{TEMPLATE_NAME}}"), projectTemplate->name().toHtmlEscaped());
    html.replace(QStringLiteral("{{TEMPLATE_COMMENT}}"), projectTemplate->description().toHtmlEscaped());
    // The preview picture is read from a written project, so merely moving through the templates
    // already replaces new_board.knv. Failures are not shown here; the page then goes without a
    // new picture.
    const QString written = writeTemplateProject(newBoardPath());
    const QPixmap preview = written.isEmpty() ? QPixmap() : readProjectPreview(written);
    QString thumb = KNPlatform::appPath(QStringLiteral("data\\temp\\thumb.jpg"));
    if (!preview.isNull())
        thumb = savedThumb(preview);
    html.replace(QStringLiteral("{{TEMPLATE_THUMB}}"), QFileInfo(thumb).absoluteFilePath().toHtmlEscaped());
    ui->htmlPreview->clear();
    ui->htmlPreview->setHtml(html);
    ui->stackedWidget->setCurrentIndex(0);
}

void KNNewFileWidget::fillCustomOptions()
{
    KNTilePackage* game = currentGame();
    if (!game)
        return;
    KNTilePackageDefaultProject* defaults = game->projectDefaults();
    KNTreeWidgetOption* board = ui->customSettingsTreeWidget;
    // The board boxes are kept and just get new values, while the package's own options differ
    // from game to game and are rebuilt below.
    board->spinBox(QStringLiteral("WIDTH"))->setValue(defaults->boardSize().width());
    board->spinBox(QStringLiteral("HEIGHT"))->setValue(defaults->boardSize().height());

    KNTreeWidgetOption* tree = ui->packageSpecificTreeWidget;
    tree->clearOptions();
    const QList<KNTilePackagePresetOption*> options = defaults->presetOptions();
    for (int i = 0; i < options.size(); ++i) {
        KNTilePackagePresetOption* option = options.at(i);
        // The key is the option's index in presetOptions: the third option gets "2". presetKeys
        // works out the same key with indexOf, so the list must keep its order while the tree is
        // shown.
        const QString key = QString::number(i);
        QTreeWidgetItem* row = nullptr;
        if (option->type() == kCheckBoxOption) {
            // A default of 1 means ticked, in line with presetKeys, which takes guid 1 for a
            // ticked box and guid 2 for an empty one.
            row = tree->addOption(key, KNTreeOption::OPT_CHECKBOX_LABEL, option->name(),
                                  QList<QVariant>{option->defaultOption() == 1});
        } else if (option->type() == kComboBoxOption) {
            row = tree->addOption(key, KNTreeOption::OPT_COMBOBOX, option->name(), QList<QVariant>());
            QComboBox* choices = tree->comboBox(key);
            choices->clear();
            // In each pair the second part is the text shown and the first the value kept as data,
            // which the default is searched by.
            for (const QPair<QString, QString>& choice : option->choices())
                choices->addItem(choice.second, choice.first);
            // If the default is not among the choices, findData gives -1 and the box stands empty;
            // presetKeys then adds no key for it until the user picks one.
            choices->setCurrentIndex(choices->findData(option->defaultGuid()));
        }
        // An option of another type gets no row. The pointer in column 0 is how presetKeys gets
        // from a row back to its option.
        if (row)
            row->setData(0, kPackageRole, KNMessageManager::pointerValue(option));
    }
}

// Null when no row is current or when the current one is of the other kind, so callers need a
// single test.
QListWidgetItem* KNNewFileWidget::currentTemplateItem(int kind) const
{
    QListWidgetItem* item = ui->templateListWidget->currentItem();
    return item && item->data(kKindRole).toInt() == kind ? item : nullptr;
}

QString KNNewFileWidget::currentTemplateFile() const
{
    const QListWidgetItem* item = currentTemplateItem(TEMPLATE_FILE);
    if (!item || !item->data(kTemplateRole).isValid())
        return QString();
    return static_cast<const KNTilePackageTemplate*>(KNMessageManager::pointerFromValue(item->data(kTemplateRole)))
        ->file();
}

// Returns the path written, or "" on failure. missing becomes true just when the package lacks the
// file; error gets a reason, or "" when there is none to pass on. Both pointers may be null.
QString KNNewFileWidget::writeTemplateProject(const QString& path, bool* missing, QString* error)
{
    if (missing)
        *missing = false;
    // Stores the reason and returns the empty path, so that each failure below is a single return.
    const auto failed = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QString();
    };
    // A template can be written just when its row is current and a game is chosen; otherwise the
    // target is left untouched.
    QListWidgetItem* item = currentTemplateItem(TEMPLATE_FILE);
    KNTilePackage* game = currentGame();
    if (!item || !item->data(kTemplateRole).isValid() || !game)
        return failed(QString());
    const auto* projectTemplate =
        static_cast<const KNTilePackageTemplate*>(KNMessageManager::pointerFromValue(item->data(kTemplateRole)));
    // An empty path means the usual new_board.knv.
    const QString target = path.isEmpty() ? newBoardPath() : path;
    QFile old(target);
    // The old file goes before anything else can fail, so a later error cannot leave an earlier
    // project lying there as if it were the new one.
    if (old.exists() && !old.remove()) {
        logger()->error(tr("Cannot replace \"%1\": %2").arg(target, old.errorString()));
        return failed(old.errorString());
    }

    // The file name comes from the package: it must name a file inside the package.
    const QString outside = tr("The template's file name \"%1\" points outside its package.").arg(projectTemplate->file());
    const QFileInfo targetInfo(target);
    KNTilePackageInformation* information = game->information();
    // A packed package has to be unpacked, while one in a folder is copied further down.
    if (information->isPack()) {
        // The joined path itself is not used: an empty result shows that the template's name would
        // lead out of the folder.
        if (KNPlatform::safeJoin(targetInfo.absolutePath(), projectTemplate->file()).isEmpty())
            return failed(outside);
        KNPackage pack;
        // Asks for the single template file, to be put in the target's folder under the target's
        // name.
        if (!pack.readPackage(game, false, targetInfo.absolutePath() + QLatin1Char('/'), projectTemplate->file(),
                              targetInfo.fileName())) {
            // Tells a file that is absent from the pack apart from a pack that could not be read,
            // since the dialog words the two differently.
            if (missing)
                *missing = pack.missedOnlyFile();
            return failed(QString());
        }
        return target;
    }
    // Here the joined path is the file to read; it is empty when the name leaves the package
    // folder.
    const QString source = KNPlatform::safeJoin(information->packagePath(), projectTemplate->file());
    if (source.isEmpty())
        return failed(outside);
    QFile file(source);
    if (!file.exists()) {
        logger()->error(tr("The template \"%1\" is not in the package \"%2\".")
                            .arg(projectTemplate->file(), information->fileName()));
        if (missing)
            *missing = true;
        return failed(QString());
    }
    // Tested before reading, because readAll takes the whole file into memory at once.
    if (file.size() > KNScript::MAX_FILE_BYTES) {
        logger()->error(tr("Cannot read the template \"%1\": it is too large.").arg(source));
        return failed(tr("The template \"%1\" is too large.").arg(projectTemplate->file()));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        logger()->error(tr("Cannot read the template \"%1\": %2").arg(source, file.errorString()));
        return failed(file.errorString());
    }
    QString reason;
    // The bytes are copied unchanged; the template becomes a project by its new name and place
    // alone.
    if (!KNSafeSave::writeFile(target, file.readAll(), &reason)) {
        logger()->error(tr("Cannot write \"%1\": %2").arg(target, reason));
        return failed(reason);
    }
    return target;
}

// Adds to counts without clearing it, so the caller starts with an empty map. The game's own row
// is counted too.
void KNNewFileWidget::packageCounts(QMap<QString, int>& counts) const
{
    for (int i = 0; i < ui->addOnListWidget->count(); ++i) {
        QListWidgetItem* item = ui->addOnListWidget->item(i);
        if (item->data(kComboRole).isValid())
            continue;
        const auto* row = dynamic_cast<KNProjectAddonsWidget*>(ui->addOnListWidget->itemWidget(item));
        // Counts of 0 and 1 are left out: rows with 1, 0 and 3 give a single entry, 3 for the
        // third package. A guid missing from the map therefore does not mean that the package was
        // not chosen.
        if (row && row->count() > 1)
            counts.insert(row->package()->information()->guid(), row->count());
    }
}

QList<KNTilePackageInformation*> KNNewFileWidget::addOnPackages() const
{
    // The map is there for its order: values come out sorted by key, whatever the order of the
    // rows.
    QMap<QString, KNTilePackageInformation*> ordered;
    const auto add = [&ordered](KNTilePackageInformation* information) {
        // Ten digits with leading zeros make text order equal number order: priority 5 gives
        // "0000000005_" and comes before 12 with "0000000012_", whereas plain "12" would sort
        // before "5". The guid keeps packages of equal priority apart, and a package added twice
        // still appears once.
        ordered.insert(QStringLiteral("%1_").arg(information->addonPriority(), 10, 10, QLatin1Char('0'))
                           + information->guid(),
                       information);
    };
    for (int i = 0; i < ui->addOnListWidget->count(); ++i) {
        QListWidgetItem* item = ui->addOnListWidget->item(i);
        // The report row has no count; the choice in its combo box decides, and the loop goes on
        // before the cast meant for add-on rows.
        if (item->data(kComboRole).isValid()) {
            const auto* choice = static_cast<QComboBox*>(KNMessageManager::pointerFromValue(item->data(kComboRole)));
            if (auto* report = static_cast<KNTilePackage*>(KNMessageManager::pointerFromValue(choice->currentData())))
                add(report->information());
            continue;
        }
        const auto* row = dynamic_cast<KNProjectAddonsWidget*>(ui->addOnListWidget->itemWidget(item));
        // The main package is left out here because it is the game itself; a count of 0 means the
        // add-on was not chosen.
        if (row && !row->isMainPackage() && row->count() != 0)
            add(row->package()->information());
    }
    return ordered.values();
}

QList<KNTilePackageInformation*> KNNewFileWidget::projectPackages() const
{
    KNTilePackage* game = currentGame();
    if (!game)
        return {};
    // The game comes first, followed by the add-ons in order of priority.
    return QList<KNTilePackageInformation*>{game->information()} + addOnPackages();
}

QStringList KNNewFileWidget::presetKeys() const
{
    QStringList keys;
    // The option tree may still hold rows from an earlier visit to "<Custom>", so it is read just
    // while that row is current.
    if (!currentTemplateItem(TEMPLATE_CUSTOM) || !currentGame())
        return keys;
    KNTreeWidgetOption* tree = ui->packageSpecificTreeWidget;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        const auto* option =
            static_cast<const KNTilePackagePresetOption*>(KNMessageManager::pointerFromValue(row->data(0, kPackageRole)));
        if (!option)
            continue;
        // The const_cast is needed because the list holds non-const pointers; the option is not
        // changed. The index gives the key under which fillCustomOptions made the box.
        const QString key = QString::number(currentGame()->projectDefaults()->presetOptions().indexOf(
            const_cast<KNTilePackagePresetOption*>(option)));
        QString chosen;
        if (option->type() == kCheckBoxOption) {
            // A box that cannot be found counts as not ticked and gives guid 2.
            const QAbstractButton* check = tree->checkBox(key);
            chosen = option->guid(check && check->isChecked() ? 1 : 2);
        } else if (option->type() == kComboBoxOption) {
            const QComboBox* choices = tree->comboBox(key);
            chosen = choices ? choices->currentData().toString() : QString();
        }
        // Options without a value add nothing, so the result can be shorter than the tree and its
        // positions do not match the rows.
        if (!chosen.isEmpty())
            keys << chosen;
    }
    return keys;
}
