/*
 * Exercises the cross-over dialogs of a project: the warning page, the choice of a game and its
 * nodes, the editable list of cross-overs, and the rebuild that Ok starts. Before each test a
 * project is set up along with an Answers object, whose handlers, keyed by dialog class name,
 * stand in for the user when a dialog opens another one. A test installs a handler, clicks a
 * button, then checks the rows, the recorded dialogs and message texts, or the written project
 * file. Handlers therefore have to be in place before the click that needs them.
 */
#include "rebuildfixture.h"

#include "knpackageloader.h"
#include "knprojectaddonsdialog.h"
#include "knscript.h"
#include "kntilepackageconfig.h"
#include "kntilepackageinformation.h"
#include "kntoggleswitch.h"
#include "kntreewidgetoption.h"
#include "knwarningdialog.h"
#include "knxoverdialog.h"
#include "knxoverdialogwidget.h"
#include "knxovergameselectiondialog.h"
#include "knxovertreeselectiondialog.h"
#include "knxovertreeselectionwidget.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSpinBox>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>

#include <optional>

using namespace RebuildFixture;

namespace {

// The setting under which the XOver page keeps its never-show choice; init() puts it back to 0
// before each test.
const int kNeverShowXOver = KNSettingsManager::SET_DONTSHOWXOVERWARNING;

// The check box of a tree row, as a user clicks it.
void clickCheck(QTreeWidget* tree, QTreeWidgetItem* item)
{
    const QRect row = tree->visualItemRect(item);
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = row;
    // The style reserves room for a check box only when this feature is set; without it the
    // rectangle would not give a point to click.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

// Clicks 60 pixels right of the row's left edge, meant to land on the text rather than on the
// check box.
void clickLabel(QTreeWidget* tree, QTreeWidgetItem* item)
{
    const QRect row = tree->visualItemRect(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + 60, row.center().y()));
}

// Searches nested rows too and returns the first exact match, or null. The callers pass the result
// straight on, so the name has to exist in the tree.
QTreeWidgetItem* itemNamed(QTreeWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QStringList topLevelTexts(QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

void release(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Chooses a game of the game dialog by its shown name.
std::function<int(QDialog*)> chooseGame(const QString& name)
{
    // The name is captured by value because the handler runs long after this function has
    // returned.
    return [name](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("gameListWidget");
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchContains);
        // With no matching game the handler answers Rejected without pressing a button, so the
        // caller sees a cancelled choice.
        if (items.isEmpty())
            return int(QDialog::Rejected);
        list->setCurrentItem(items.first());
        release(dialog->findChild<QPushButton*>("okButton"));
        // Pressing Ok has already closed the dialog, so its result is passed on as the answer of
        // the replaced exec.
        return dialog->result();
    };
}

} // namespace

// The environment is rebuilt for every test and data row, while the settings singleton lives on,
// which is why init() resets the values that tests change.
class CrossOverTest : public QObject
{
    Q_OBJECT

private:
    std::optional<VelmoraTestEnvironment> env;
    Answers answers;

    // Returns whether the window was exposed. Tests that click at row positions wait for this,
    // since a tree that is not laid out has no usable rectangles.
    static bool shown(QDialog& dialog)
    {
        dialog.show();
        return QTest::qWaitForWindowExposed(&dialog);
    }

    // The result is null if the dialog has no tree of this name. Rows inside it are addressed by
    // key, not by position.
    KNTreeWidgetOption* treeOf(KNXOverDialog& dialog) { return dialog.findChild<KNTreeWidgetOption*>("XOverListWidget"); }

    // The suffix has to match the language that init() sets, otherwise the dialog would look for
    // another file.
    bool writePage(const QString& page)
    {
        return VelmoraTestEnvironment::writeFile(env->path("data/html/" + page + "_eng.html"),
                                                 "<html><body><p>Read me first.</p></body></html>");
    }

private Q_SLOTS:
    void init()
    {
        KNSettingsManager* settings = KNSettingsManager::instance();
        settings->setLanguage("eng");
        // The store outlives the tests: back to its defaults for the two pages.
        settings->setValue(kNeverShowXOver, 0);
        // An invalid value stands for a choice that was never made, unlike the stored false that
        // other cases use.
        settings->setValue(KNSettingsManager::SET_DONTSHOWEDITORWARNING, QVariant());
        // The language and the page settings are in place before the project is set up.
        QVERIFY(setUp(env, answers));
    }

    void cleanup()
    {
        tearDown(env);
    }

    // What the page's buttons answer and store under its never-show id.
    void warningPage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::addColumn<QVariant>("after");
        QTest::addColumn<bool>("shown");
        // An invalid "stored" value leaves the 0 from init() in place. The result is 1 for going
        // on and 0 for refusing, and a skipped page counts as going on.
        QTest::newRow("stored true skips the page") << QVariant(true) << "none" << 1 << QVariant(true) << false;
        QTest::newRow("ok with the box on") << QVariant() << "ok" << 1 << QVariant(true) << true;
        QTest::newRow("ok with the box off") << QVariant() << "ok-off" << 1 << QVariant(false) << true;
        QTest::newRow("stored false shows it") << QVariant(false) << "ok" << 1 << QVariant(true) << true;
        // The 0 expected afterwards is the one init() stored: refusing the page writes nothing,
        // even though the never-show box is on.
        QTest::newRow("refused") << QVariant() << "cancel" << 0 << QVariant(0) << true;
        QTest::newRow("escape") << QVariant() << "escape" << 0 << QVariant(0) << true;
        QTest::newRow("escape, ok only") << QVariant() << "escape-ok-only" << 0 << QVariant(0) << true;
    }

    void warningPage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, action);
        QFETCH(int, result);
        QFETCH(QVariant, after);
        QFETCH(bool, shown);
        QVERIFY(writePage("XOver"));
        KNSettingsManager* settings = KNSettingsManager::instance();
        // Only a valid value is written, so the rows with QVariant() start from the reset state.
        if (stored.isValid())
            settings->setValue(kNeverShowXOver, stored);
        QString text;
        // Runs in place of the user while execPage() waits. The page text is copied out here,
        // because it is compared after the dialog has closed.
        answers.handlers["KNWarningDialog"] = [&](QDialog* dialog) {
            text = dialog->findChild<QTextBrowser*>("htmlBrowser")->toPlainText();
            auto* ok = dialog->findChild<QPushButton*>("okButton");
            // The box starts ticked, so one click turns it off. Both "ok" and "ok-off" then go on
            // to press Ok, and the stored value becomes false only for the latter.
            if (action == "ok-off")
                release(dialog->findChild<QCheckBox*>("neverShowCheckbox"));
            // "escape-ok-only" does not start with "ok", so it falls through to the Escape key
            // like "escape".
            if (action.startsWith("ok"))
                release(ok);
            else if (action == "cancel")
                release(dialog->findChild<QPushButton*>("cancelButton"));
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
            return dialog->result();
        };
        KNWarningDialog dialog(nullptr);
        // With the cancel button hidden, Escape is the remaining way to refuse, and it still has
        // to give 0.
        if (action == "escape-ok-only") {
            dialog.setOkOnly();
            QVERIFY(dialog.findChild<QPushButton*>("cancelButton")->isHidden());
            QCOMPARE(dialog.findChild<QPushButton*>("okButton")->text(), QString("OK"));
        }
        QCOMPARE(dialog.execPage("XOver", kNeverShowXOver), result);
        // A stored true must answer 1 without opening the dialog, so no dialog is recorded for
        // that row.
        QCOMPARE(answers.dialogs.size(), shown ? 1 : 0);
        if (shown)
            QCOMPARE(text, QString("Read me first."));
        QCOMPARE(settings->value(kNeverShowXOver), after);
        QCOMPARE(dialog.windowTitle(), QString("Please read carefully before proceeding!"));
    }

    // A missing page is an empty page whose buttons still work; the editor's page finds its
    // pictures in the folder it is given.
    void pagesAndPictures()
    {
        answers.handlers["KNWarningDialog"] = [](QDialog* dialog) {
            release(dialog->findChild<QPushButton*>("okButton"));
            return dialog->result();
        };
        {
            // No page file has been written at this point, so the browser stays empty while Ok
            // still returns 1.
            KNWarningDialog missing(nullptr);
            QCOMPARE(missing.execPage("editor_wysiwig", KNSettingsManager::SET_DONTSHOWEDITORWARNING), 1);
            QVERIFY(missing.findChild<QTextBrowser*>("htmlBrowser")->toPlainText().isEmpty());
        }
        // The Ok above stored true, as the box starts ticked. Without taking that back the second
        // page would be skipped and its document never filled.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_DONTSHOWEDITORWARNING, false);
        const QString source = QStringLiteral(VELMORA_SOURCE_DIR "/data/html/");
        QVERIFY(QFile::copy(source + "editor_wysiwig_eng.html", env->path("data/html/editor_wysiwig_eng.html")));
        KNWarningDialog page(nullptr);
        page.setOkOnly();
        // The page names its picture by file name alone, so this folder is what lets the browser
        // find it.
        page.setSearchPath(source + "images");
        QCOMPARE(page.execPage("editor_wysiwig", KNSettingsManager::SET_DONTSHOWEDITORWARNING), 1);
        QTextDocument* html = page.findChild<QTextBrowser*>("htmlBrowser")->document();
        QVERIFY(html->toPlainText().contains("text editor"));
        // A picture that was not found would give a null image of size 0 by 0 and fail the size
        // check.
        const QImage picture = html->resource(QTextDocument::ImageResource, QUrl("editor_toolbar.png")).value<QImage>();
        QCOMPARE(picture.size(), QSize(200, 80));
    }

    // Checking a node checks its ancestors, unchecking one unchecks its subtree; the result
    // lists checked nodes parents first.
    void nodeTree()
    {
        // Created on the heap so that it can be deleted while the dialog is still in use.
        auto* package = new KNTilePackage;
        package->config()->setNodesOnly(true);
        QVERIFY(KNPackageLoader().loadMainPackage("xo_other", package));
        KNXOverTreeSelectionDialog dialog(nullptr);
        // "gone" matches no node of the package; the other two are a nested leaf and a top-level
        // node.
        dialog.setPackage(package, {"peaks", "south", "gone"});
        // The dialog is used after its package is gone, so what it shows and returns must not
        // depend on the package still being alive.
        delete package;
        QCOMPARE(dialog.windowTitle(), QString("Select nodes for Other Game"));
        QVERIFY(shown(dialog));
        KNXOverTreeSelectionWidget* tree = dialog.treeWidget();
        QCOMPARE(topLevelTexts(tree), (QStringList{"North", "South"}));
        // The stored choice shows as it was, a checked leaf under unchecked parents; an
        // unknown guid is dropped.
        QCOMPARE(tree->checkedNodeGuids(), (QStringList{"peaks", "south"}));
        QCOMPARE(itemNamed(tree, "Hills")->checkState(0), Qt::Unchecked);

        // Checking Lakes brings in its parent North. Hills stays unchecked, since it is an
        // ancestor of Peaks and not of Lakes.
        clickCheck(tree, itemNamed(tree, "Lakes"));
        QCOMPARE(tree->checkedNodeGuids(), (QStringList{"north", "peaks", "lakes", "south"}));
        // Peaks is already checked. A click on its text leaves it checked and now also checks its
        // missing ancestor Hills.
        clickLabel(tree, itemNamed(tree, "Peaks"));
        QCOMPARE(tree->checkedNodeGuids(), (QStringList{"north", "hills", "peaks", "lakes", "south"}));
        // Unchecking North clears Hills, Peaks and Lakes with it and leaves the other branch
        // alone.
        clickCheck(tree, itemNamed(tree, "North"));
        QCOMPARE(tree->checkedNodeGuids(), QStringList{"south"});
        // Checking works upwards only: North comes back without the nodes below it.
        clickCheck(tree, itemNamed(tree, "North"));
        QCOMPARE(tree->checkedNodeGuids(), (QStringList{"north", "south"}));
        clickCheck(tree, itemNamed(tree, "North"));
        clickCheck(tree, itemNamed(tree, "South"));
        QVERIFY(tree->checkedNodeGuids().isEmpty());
    }

    void gameChoice()
    {
        QStringList boxes;
        KNXOverGameSelectionDialog dialog(nullptr);
        QVERIFY(shown(dialog));
        auto* list = dialog.findChild<QListWidget*>("gameListWidget");
        // Clears any current row, so that Ok has no game to take.
        list->setCurrentItem(nullptr);
        release(dialog.findChild<QPushButton*>("okButton"));
        QCOMPARE(answers.boxTexts, QStringList{"Please select a game first."});
        // The message leaves the dialog open for another try, and no package is handed out.
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.selectedPackage());

        const QList<QListWidgetItem*> games = list->findItems("Other Game", Qt::MatchContains);
        QCOMPARE(games.size(), 1);
        // Item rectangles are in viewport coordinates, so the clicks go to the viewport and not to
        // the list itself.
        const QPoint centre = list->visualItemRect(games.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        // A double click on a game accepts the dialog without the Ok button.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedPackage()->information()->guid(), QString("xo_other"));

        KNXOverGameSelectionDialog cancelled(nullptr);
        cancelled.show();
        release(cancelled.findChild<QPushButton*>("cancelButton"));
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        // A cancelled dialog gives a null package, which callers have to check for.
        QVERIFY(!cancelled.selectedPackage());
    }

    // The cross-over dialog is not shown when its warning page is refused.
    void refusedWarningPage()
    {
        QVERIFY(writePage("XOver"));
        answers.handlers["KNWarningDialog"] = [](QDialog* dialog) {
            release(dialog->findChild<QPushButton*>("cancelButton"));
            return dialog->result();
        };
        KNXOverDialog dialog(nullptr);
        QCOMPARE(dialog.exec(), 0);
        // The recorded list holds the warning page alone, which shows that exec() returned before
        // opening the main dialog.
        QCOMPARE(answers.dialogs, QStringList{"KNWarningDialog"});
    }

    // The project's cross-overs as rows, with their counts, add-ons and node choice.
    void showsProjectCrossOvers()
    {
        KNXOverDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Manage project Cross-Overs"));
        KNTreeWidgetOption* tree = treeOf(dialog);
        QCOMPARE(topLevelTexts(tree), (QStringList{"Cross Game", "Other Game"}));
        // Row keys are the cross-over's nine-digit number plus a suffix: _COUNT for the count,
        // _EXT0 for the first add-on, _TREE0 for the first chosen node.
        QCOMPARE(tree->label("000000001_PREGUID")->text(), QString("000000001"));
        QCOMPARE(tree->spinBox("000000001_COUNT")->value(), 2);
        QCOMPARE(tree->spinBox("000000003_COUNT")->value(), 4);
        QCOMPARE(tree->findOption("000000001_EXT0")->text(0), QString("Cross Add-on"));
        // The add-on row holds a composite widget, so its count is read from the spin box inside
        // it.
        QCOMPARE(dynamic_cast<KNXOverDialogWidget*>(tree->widget("000000001_EXT0"))->spinBox->value(), 3);
        QCOMPARE(tree->findOption("000000001_TREE0")->text(0), QString("trees"));
        // The second cross-over has no chosen nodes, so it has no node row.
        QVERIFY(!tree->findOption("000000003_TREE0"));
        QVERIFY(tree->toggleSwitch("000000001_grp")->isChecked());
        QVERIFY(!tree->toggleSwitch("000000003_grp")->isChecked());
        QCOMPARE(tree->color("000000001_col"), QColor(255, 0, 0));
    }

    // New numbers follow the largest in use; the project's game and a game already brought
    // in are refused; removing needs a cross-over row.
    void addsAndRemoves()
    {
        KNXOverDialog dialog(nullptr);
        QVERIFY(shown(dialog));
        KNTreeWidgetOption* tree = treeOf(dialog);
        auto* add = dialog.findChild<QToolButton*>("addXOverButton");
        auto* remove = dialog.findChild<QToolButton*>("removeXOverButton");

        // Each click on the add button runs the handler installed last, so the handler is replaced
        // before every click.
        answers.handlers["KNXOverGameSelectionDialog"] = chooseGame("Main Game");
        release(add);
        answers.handlers["KNXOverGameSelectionDialog"] = chooseGame("Other Game");
        release(add);
        QCOMPARE(answers.boxTexts, (QStringList{"You can't include the main project package.",
                                                "The package is already inlcuded."}));
        answers.handlers["KNXOverGameSelectionDialog"] = chooseGame("Broken Game");
        release(add);
        QCOMPARE(topLevelTexts(tree), (QStringList{"Cross Game", "Other Game", "Broken Game"}));
        // Numbers 1 and 3 are in use, so the new one is 4. The gap at 2 is not filled.
        QVERIFY(tree->findOption("000000004"));
        QVERIFY(tree->toggleSwitch("000000004_grp")->isChecked());
        // A new cross-over has no colour yet: its row shows opaque black.
        QCOMPARE(tree->color("000000004_col"), QColor(Qt::black));

        // Forgets the two refusals above, so that the next comparison sees just the new message.
        answers.boxTexts.clear();
        // This is the count row inside a cross-over, not the cross-over's own row, so removing is
        // refused and all three stay.
        tree->setCurrentItem(tree->findOption("000000001_COUNT"));
        release(remove);
        QCOMPARE(answers.boxTexts, QStringList{"Please select a cross-over package first."});
        QCOMPARE(tree->topLevelItemCount(), 3);

        // No keeps the cross-over; Yes removes it.
        answers.boxAnswer = KNMessageBox::MB_NO;
        tree->setCurrentItem(tree->findOption("000000004"));
        release(remove);
        QCOMPARE(tree->topLevelItemCount(), 3);
        answers.boxAnswer = KNMessageBox::MB_YES;
        // The row is looked up anew by key for each removal instead of being kept across rebuilds.
        for (const QString& key : {"000000004", "000000003", "000000001"}) {
            tree->setCurrentItem(tree->findOption(key));
            release(remove);
        }
        QCOMPARE(tree->topLevelItemCount(), 0);
        answers.handlers["KNXOverGameSelectionDialog"] = chooseGame("Other Game");
        release(add);
        // With no cross-over left, numbering starts again at 1.
        QVERIFY(tree->findOption("000000001"));
    }

    // Rebuilding the rows keeps each row's edits and its expanded state.
    void keepsEditsAcrossRebuilds()
    {
        KNXOverDialog dialog(nullptr);
        QVERIFY(shown(dialog));
        KNTreeWidgetOption* tree = treeOf(dialog);
        // The edits are made before a game is added, because adding one is what rebuilds the rows.
        tree->spinBox("000000003_COUNT")->setValue(7);
        tree->findOption("000000001")->setExpanded(false);
        tree->findOption("000000003")->setExpanded(true);
        answers.handlers["KNXOverGameSelectionDialog"] = chooseGame("Broken Game");
        release(dialog.findChild<QToolButton*>("addXOverButton"));
        // Widgets and items are fetched again by key, since those from before the rebuild may no
        // longer exist.
        QCOMPARE(tree->spinBox("000000003_COUNT")->value(), 7);
        QVERIFY(!tree->findOption("000000001")->isExpanded());
        QVERIFY(tree->findOption("000000003")->isExpanded());
    }

    // The node choice comes from the node dialog; a game whose nodes cannot be read keeps
    // its choice.
    void editsNodeChoice()
    {
        KNXOverDialog dialog(nullptr);
        QVERIFY(shown(dialog));
        KNTreeWidgetOption* tree = treeOf(dialog);
        QStringList offered;
        answers.handlers["KNXOverTreeSelectionDialog"] = [&](QDialog* nodes) {
            // The handler shows the dialog itself: clicking the check box needs a tree that has
            // been laid out.
            nodes->show();
            if (!QTest::qWaitForWindowExposed(nodes))
                return int(QDialog::Rejected);
            auto* nodeTree = nodes->findChild<KNXOverTreeSelectionWidget*>();
            offered = topLevelTexts(nodeTree);
            clickCheck(nodeTree, itemNamed(nodeTree, "Peaks"));
            // Accepted is returned without pressing a button; the caller goes by this answer and
            // then reads the checked nodes.
            return int(QDialog::Accepted);
        };
        release(tree->toolButton("000000003_TREE"));
        QCOMPARE(offered, (QStringList{"North", "South"}));
        // Checking Peaks also checks its ancestors, and parents come first: index 0 is north and
        // index 2 is peaks, with one node between them.
        QCOMPARE(tree->findOption("000000003_TREE0")->text(0), QString("north"));
        QCOMPARE(tree->findOption("000000003_TREE2")->text(0), QString("peaks"));

        answers.handlers["KNXOverGameSelectionDialog"] = chooseGame("Broken Game");
        release(dialog.findChild<QToolButton*>("addXOverButton"));
        // The game choice has just been recorded; clearing it lets the later check prove that no
        // node dialog was opened.
        answers.dialogs.clear();
        // The button sits in a child row of the new cross-over and becomes visible only once that
        // row is expanded, possibly a moment later.
        tree->findOption("000000004")->setExpanded(true);
        QTRY_VERIFY(tree->toolButton("000000004_TREE")->isVisible());
        release(tree->toolButton("000000004_TREE"));
        // Instead of the node dialog a single message appears that names the game, and the choice
        // made for the other cross-over stays.
        QCOMPARE(answers.dialogs, QStringList());
        QCOMPARE(answers.boxTexts.size(), 1);
        QVERIFY(answers.boxTexts.first().contains("Broken Game"));
        QVERIFY(!tree->findOption("000000004_TREE0"));
        QCOMPARE(tree->findOption("000000003_TREE2")->text(0), QString("peaks"));
    }

    // The warning page, the cross-over dialog with its node and game choices and the add-ons
    // dialog as pictures, for tools/screenshot-crossover (and into the test's folder otherwise).
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        const QString source = QStringLiteral(VELMORA_SOURCE_DIR "/data/html/");
        QVERIFY(QFile::copy(source + "XOver_eng.html", env->path("data/html/XOver_eng.html")));
        QVERIFY(QDir().mkpath(env->path("data/html/images")));
        QVERIFY(QFile::copy(source + "images/xover.png", env->path("data/html/images/xover.png")));
        // The game preview of the game choice is drawn from its template.
        const QString templates = QStringLiteral(VELMORA_SOURCE_DIR "/data/templates/html/");
        QVERIFY(QDir().mkpath(env->path("data/templates/html")));
        QVERIFY(QFile::copy(templates + "new_package_game.html", env->path("data/templates/html/new_package_game.html")));
        // Shows a dialog, saves its picture and answers Rejected, so the dialog that opened it
        // changes nothing. It serves both as a handler and as a direct call.
        const auto grab = [&folder](QDialog* dialog, const QString& name) {
            dialog->show();
            if (!QTest::qWaitForWindowExposed(dialog))
                return int(QDialog::Rejected);
            QTest::qWait(50);
            dialog->grab().save(folder + "/" + name);
            return int(QDialog::Rejected);
        };
        answers.handlers["KNWarningDialog"] = [&](QDialog* dialog) { return grab(dialog, "crossover-warning.png"); };
        KNWarningDialog warning(nullptr);
        warning.execPage("XOver", kNeverShowXOver);

        KNXOverDialog dialog(nullptr);
        KNTreeWidgetOption* tree = treeOf(dialog);
        // Collapsed rows would be missing from the picture.
        tree->expandAll();
        grab(&dialog, "crossover-dialog.png");
        answers.handlers["KNXOverTreeSelectionDialog"] = [&](QDialog* nodes) { return grab(nodes, "crossover-nodes.png"); };
        release(tree->toolButton("000000003_TREE"));
        answers.handlers["KNXOverGameSelectionDialog"] = [&](QDialog* games) {
            auto* list = games->findChild<QListWidget*>("gameListWidget");
            // value(0) gives null instead of failing when the list has no such game.
            list->setCurrentItem(list->findItems("Other Game", Qt::MatchContains).value(0));
            return grab(games, "crossover-games.png");
        };
        release(dialog.findChild<QToolButton*>("addXOverButton"));

        KNProjectAddonsDialog addOns(nullptr);
        grab(&addOns, "crossover-addons.png");
        // The result of saving is not looked at when a picture is taken, so a picture that could
        // not be written shows up here.
        for (const QString& name : {"warning", "dialog", "nodes", "games", "addons"})
            QVERIFY(QFile::exists(folder + "/crossover-" + name + ".png"));
    }

    void mergesCounts()
    {
        QMap<QString, int> target{{"a", 1}, {"b", 2}};
        // A count from the second map replaces the one in the target instead of adding to it: b
        // goes from 2 to 5, not to 7. Keys missing on either side are kept.
        mergePackagesCount(target, {{"b", 5}, {"c", 1}});
        QCOMPARE(target, (QMap<QString, int>{{"a", 1}, {"b", 5}, {"c", 1}}));
    }

    // Ok writes the cross-overs in the dialog's order, drops the counts of removed ones and
    // reopens the project with them, keeping its file name and its items.
    void rebuildsTheProject()
    {
        // The file name and the number of items are noted before the rebuild, because the project
        // is reopened on the way.
        const QString fileName = document()->fileName();
        const int items = KNRessourceManager::instance()->board()->signature().size();
        // Has to exist before Ok is pressed to collect the status messages of the rebuild.
        StatusTexts status;
        KNXOverDialog dialog(nullptr);
        QVERIFY(shown(dialog));
        KNTreeWidgetOption* tree = treeOf(dialog);
        // Removing the first cross-over moves the other one up a place in the written file, while
        // its number stays 000000003.
        tree->setCurrentItem(tree->findOption("000000001"));
        release(dialog.findChild<QToolButton*>("removeXOverButton"));
        tree->setColor("000000003_col", QColor(10, 200, 30));
        tree->spinBox("000000003_COUNT")->setValue(1);
        release(dialog.findChild<QPushButton*>("okButton"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(status.texts.last(), QString("Cross-over ok."));

        const QString written = env->path("data/temp/temp_board.knv");
        QSettings file(written, QSettings::IniFormat);
        // The group index follows the position in the dialog, but pre_guid keeps the original
        // number, so index 1 holds number 3.
        QCOMPARE(file.value("XOverPackages_1/package_guid").toString(), QString("xo_other"));
        QCOMPARE(file.value("XOverPackages_1/pre_guid").toString(), QString("000000003"));
        QVERIFY(!file.childGroups().contains("XOverPackages_2"));
        // The removed cross-over's game and add-on lose their counts; a count of 1 is kept.
        QCOMPARE(fileKeys(written, "packages_count"), (QStringList{"xo_main_addon", "xo_other"}));
        // The count was 4 before the dialog set it to 1.
        QCOMPARE(file.value("packages_count/xo_other").toInt(), 1);

        // The nodes of a cross-over are found under a prefix built from its number, so the
        // unchanged number matters here.
        KNTilePackageNode* root = findNode(projectPackage()->rootNode(), "{XOVER:000000003}_");
        QVERIFY(root);
        QCOMPARE(root->colour(), QColor(10, 200, 30));
        QVERIFY(!findNode(projectPackage()->rootNode(), "{XOVER:000000001}_"));
        // The project was reopened from a temporary file but keeps its own name. It counts as
        // modified, since the new cross-overs are not in the user's file yet.
        QCOMPARE(document()->fileName(), fileName);
        QVERIFY(document()->isModified());
        QCOMPARE(KNRessourceManager::instance()->board()->signature().size(), items);
        // The main log must be the active one again once the rebuild is over.
        QCOMPARE(KNLogManager::instance()->fileName(), mainLog(*env));
    }

    // No to the first question keeps the dialog open and the project as it was.
    void noKeepsTheDialog()
    {
        StatusTexts status;
        KNXOverDialog dialog(nullptr);
        QVERIFY(shown(dialog));
        // Set before Ok is pressed, because the question is answered during the click.
        answers.boxAnswer = KNMessageBox::MB_NO;
        release(dialog.findChild<QPushButton*>("okButton"));
        QVERIFY(dialog.isVisible());
        // No status text and no temporary project file show that the rebuild was not started at
        // all, rather than started and undone.
        QVERIFY(status.texts.isEmpty());
        QVERIFY(!QFile::exists(env->path("data/temp/temp_board.knv")));
        QVERIFY(!document()->isModified());
    }
};

QTEST_MAIN(CrossOverTest)
#include "tst_crossover.moc"
