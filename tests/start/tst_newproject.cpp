/*
 * Tests the dialog that creates a new project, the widget inside it and the dialog that picks a
 * report model. Packages from the fixtures are installed into a temporary environment, the widgets
 * are driven through their lists, spin boxes and buttons, and the outcome is read from
 * new_board.knv, the status bar, the preview document or the dialog's result. A replaced dialog
 * runner and URL opener record what would otherwise reach the user. The package, project and
 * settings managers are singletons shared by the tests, so each test starts from a fresh
 * environment and clears the package and project managers afterwards.
 */
#include "../packageload/packfixture.h"
#include "kndialogrunner.h"
#include "knmessagemanager.h"
#include "knmodelselectiondialog.h"
#include "knnewfiledialogv2.h"
#include "knnewfilewidget.h"
#include "knpackagemanager.h"
#include "knplatform.h"
#include "knprojectaddonswidget.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntemplatemodel.h"
#include "kntilepackage.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackageinformation.h"
#include "kntilepackagereporteditor.h"
#include "kntreewidgetoption.h"
#include "knvaluestore.h"
#include "velmoratest.h"

#include "../package/packageundertest.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

namespace {

// Copied as plain folders into data/packages. The packed game is not listed because install()
// delivers it as a .pack file instead.
const QStringList kFolders{"new_game",     "new_addon_early", "new_addon_late", "new_addon_plain", "new_addon_zero",
                           "new_report",   "new_core_report", "new_cards"};

// Callers use the result without a null check, so the guid must belong to a package that install()
// has put in place. The pointer must not be kept beyond cleanup(), which clears the manager.
KNTilePackage* installed(const QString& guid)
{
    return KNPackageManager::instance()->packageByGuid(guid);
}

// The links of a rich text, in order.
QStringList anchorsOf(const QTextDocument* document)
{
    // Walks blocks and then their fragments, which are runs of equal character format. A link
    // whose text is split into differently formatted runs would therefore add its address once per
    // run.
    QStringList hrefs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor())
                hrefs << format.anchorHref();
        }
    }
    return hrefs;
}

// The sources of the pictures of a rich text, in order.
QStringList imagesOf(const QTextDocument* document)
{
    // The name is the picture's source just as the document holds it, so a placeholder that was
    // not replaced shows up here literally.
    QStringList names;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names << format.toImageFormat().name();
        }
    }
    return names;
}

// A double click on an item, after the click that comes before it.
void doubleClick(QListWidget* list, QListWidgetItem* item)
{
    // The rectangle of an item is in viewport coordinates, which is why both events go to the
    // viewport and not to the list itself.
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The lines of a project file, its save time aside.
QStringList projectLines(const QString& path)
{
    QStringList lines = QString::fromUtf8(VelmoraTestEnvironment::readFile(path)).split('\n');
    // The save time differs from run to run. The line is replaced, not removed, so two files only
    // compare equal when both have it in the same place.
    lines.replaceInStrings(QRegularExpression("^last_save=.*$"), "last_save=*");
    return lines;
}

} // namespace

// Holds the environment and the two recorders that the tests read. Qt Test calls init() before and
// cleanup() after every test function and every data row, so no row sees files or recordings of
// another.
class TestNewProject : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // One entry per dialog given to the runner: the window title and then the label texts, joined
    // by '|', as in "No model selected!|Please select a model."
    QStringList messages;
    // The addresses handed to the replaced URL opener, in order of arrival.
    QList<QUrl> opened;

    // The path at which the tests expect the dialog to write a new project. It needs a living
    // environment, so it is only usable between init() and cleanup().
    QString newBoard() const { return env->path("data/temp/new_board.knv"); }

    // Puts the packages and the preview pages on disk and loads the packages last, because
    // InitPackages can only find what is already there. The first copy that fails ends it with
    // false, which fails init().
    bool install()
    {
        for (const QString& name : kFolders) {
            if (!PackFixture::copyPackage(name, env->path("data/packages/" + name)))
                return false;
        }
        if (!PackFixture::makePack("new_packed_game", env->path("data/Packages_compressed/new_packed_game.pack"),
                                   env->path("work")))
            return false;
        // The pages come from the source tree and not from the fixtures, so the preview tests also
        // fail when a shipped page loses a heading or placeholder they rely on.
        for (const QString& page : {"new_package_game.html", "new_package_template.html"}) {
            const QString shipped = QStringLiteral(VELMORA_SOURCE_DIR "/data/templates/html/") + page;
            if (!VelmoraTestEnvironment::writeFile(env->path("data/templates/html/") + page,
                                                   VelmoraTestEnvironment::readFile(shipped)))
                return false;
        }
        return KNPackageManager::instance()->InitPackages();
    }

    // Matches the whole text, so "New Game" does not find a longer name that contains it. Gives
    // null when nothing matches; with duplicates the first item wins.
    static QListWidgetItem* itemNamed(QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    static QListWidget* addOnList(KNNewFileWidget* widget)
    {
        return widget->findChild<QListWidget*>("addOnListWidget");
    }

    // Looks through the widgets set on the list's items. The cast skips items that carry no add-on
    // row, and null means that the package has no row.
    static KNProjectAddonsWidget* rowOf(KNNewFileWidget* widget, const QString& guid)
    {
        QListWidget* list = addOnList(widget);
        for (int i = 0; i < list->count(); ++i) {
            auto* row = dynamic_cast<KNProjectAddonsWidget*>(list->itemWidget(list->item(i)));
            if (row && row->package()->information()->guid() == guid)
                return row;
        }
        return nullptr;
    }

    // Only works for a package whose row has a spin box, which report and card generators lack.
    // The spin box limits the value to its range. A failed check marks the test as failed but
    // returns from this helper only, not from the calling test.
    static void setCount(KNNewFileWidget* widget, const QString& guid, int count)
    {
        KNProjectAddonsWidget* row = rowOf(widget, guid);
        QVERIFY(row);
        QSpinBox* spin = row->findChild<QSpinBox*>();
        QVERIFY(spin);
        spin->setValue(count);
    }

    // Reads the temporary message of the status bar, which is where the dialog explains why it
    // stays open.
    static QString statusOf(KNNewFileDialogV2& dialog)
    {
        return dialog.findChild<QStatusBar*>()->currentMessage();
    }

    // Sends a real click to the button, so the result depends on the button's connection too. The
    // tests show the dialog before they call this.
    static void pressCreate(KNNewFileDialogV2& dialog)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>("createButton"), Qt::LeftButton);
    }

    // The dialog with the game chosen, as a click on its name does.
    static void chooseGame(KNNewFileDialogV2& dialog, const QString& name)
    {
        // Must come before setCount() and chooseTemplate(), since the rows and templates they look
        // for belong to the chosen game.
        QListWidget* games = dialog.newFileWidget()->gameListWidget();
        QListWidgetItem* item = itemNamed(games, name);
        QVERIFY(item);
        games->setCurrentItem(item);
    }

    // Changes the current item, so the reaction of the widget comes from the list's signals, as it
    // would for a user moving through the list.
    static void chooseTemplate(KNNewFileWidget* widget, const QString& name)
    {
        QListWidget* templates = widget->templateListWidget();
        QListWidgetItem* item = itemNamed(templates, name);
        QVERIFY(item);
        templates->setCurrentItem(item);
    }

private Q_SLOTS:
    void init()
    {
        // Comes first, because every path used below is taken from this environment.
        env.emplace();
        env->useMainLog();
        messages.clear();
        opened.clear();
        // Stands in for running a modal dialog, which would wait for a user and block the test.
        // The answer 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0).
        KNDialogRunner::setRunner([this](QDialog* dialog) {
            QStringList texts{dialog->windowTitle()};
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                texts << label->text();
            messages << texts.join('|');
            return 2;
        });
        // Reports success without starting a browser, and keeps the address for the test to check.
        KNPlatform::setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        // Fixed values set before each test, so no result depends on a zoom or scroll position
        // left by an earlier one.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_ZOOM, 1.0f);
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_SCROLLPOSITION, QPoint(12, 34));
        QVERIFY(install());
    }

    // The runner and opener hold lambdas that capture this object, so they are replaced by empty
    // ones. Project and packages are dropped while their files still exist; the environment goes
    // last.
    void cleanup()
    {
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
        KNPlatform::setUrlOpener(KNPlatform::UrlOpener());
        KNRessourceManager::instance()->resetProject();
        KNPackageManager::instance()->clear();
        env.reset();
    }

    // A count of -1 leaves the choice to the row, which then takes the current project's count, or
    // 1 if there is none. A shown value of -1 means that the row must have no spin box. A
    // projectCount of 0 means that nothing is entered in the project.
    void addOnRows_data()
    {
        QTest::addColumn<QString>("guid");
        QTest::addColumn<bool>("mainPackage");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("projectCount");
        QTest::newRow("add-on") << "new_addon_late" << false << 2 << 2 << 0;
        QTest::newRow("add-on at 0") << "new_addon_late" << false << 0 << 0 << 0;
        // A main package cannot be absent, so a requested 0 is raised to 1, while an add-on keeps
        // its 0.
        QTest::newRow("main row built with 0") << "new_game" << true << 0 << 1 << 0;
        // The package's limit wins over the request: 9 asked for, 4 shown.
        QTest::newRow("above maximum_instance") << "new_addon_early" << false << 9 << 4 << 0;
        QTest::newRow("count of the current project") << "new_addon_late" << false << -1 << 3 << 3;
        QTest::newRow("no count in the current project") << "new_addon_late" << false << -1 << 1 << 0;
        // A generator ignores the requested count: 5 is passed in, yet the row has no spin box and
        // count() gives 1.
        QTest::newRow("report generator") << "new_report" << false << 5 << -1 << 0;
        QTest::newRow("core report generator") << "new_core_report" << false << 0 << -1 << 0;
        QTest::newRow("core card generator") << "new_cards" << true << -1 << -1 << 0;
    }

    void addOnRows()
    {
        QFETCH(QString, guid);
        QFETCH(bool, mainPackage);
        QFETCH(int, count);
        QFETCH(int, shown);
        QFETCH(int, projectCount);
        if (projectCount)
            KNRessourceManager::instance()->tilePackage()->packagesCountMap()->insert(guid, projectCount);
        // The project's count has to be entered before this, because the row settles its value
        // when it is built.
        KNProjectAddonsWidget row(installed(guid), mainPackage, count);
        // Gives the row a definite size, so that the picture grabbed below surely contains the
        // pixel at (2, 2).
        row.resize(300, row.sizeHint().height());
        QCOMPARE(row.isMainPackage(), mainPackage);
        QCOMPARE(row.package(), installed(guid));
        const QList<QLabel*> labels = row.findChildren<QLabel*>();
        QCOMPARE(labels.first()->text(), installed(guid)->information()->gameName());
        QCOMPARE(labels.first()->font().bold(), mainPackage);
        // Compares two truth values: an add-on must be indented by exactly 20 and a main package
        // must not be.
        QCOMPARE(row.layout()->contentsMargins().left() == 20, !mainPackage);
        const QImage picture = row.grab().toImage();
        QSpinBox* spin = row.findChild<QSpinBox*>();
        // Generator rows show a second label with a 24 pixel wide icon in place of the spin box,
        // and have a background colour of their own that ordinary rows must not have.
        if (shown < 0) {
            QVERIFY(!spin);
            QCOMPARE(row.count(), 1);
            QCOMPARE(labels.size(), 2);
            QVERIFY(!labels.last()->pixmap().isNull());
            QCOMPARE(labels.last()->pixmap().width(), 24);
            QCOMPARE(picture.pixelColor(2, 2), QColor(127, 130, 187));
            return;
        }
        QVERIFY(spin);
        QCOMPARE(spin->value(), shown);
        QCOMPARE(row.count(), shown);
        QVERIFY(picture.pixelColor(2, 2) != QColor(127, 130, 187));
    }

    // "<Custom>" with add-ons, counts and preset options: the file is the golden one.
    void createsACustomProject()
    {
        // The current project's variables are filled before the dialog exists, so the golden file
        // also pins down what becomes of them in a new project.
        KNValueStore* counts = KNRessourceManager::instance()->tilePackage()->variables();
        counts->insert("oak", 3);
        counts->insert("[ORI]oak", 1);
        KNNewFileDialogV2 dialog(nullptr);
        dialog.show();
        chooseGame(dialog, "New Game");
        KNNewFileWidget* widget = dialog.newFileWidget();
        // With 0 copies the package must be left out: the list of project packages at the end of
        // this test names the other three add-ons but not this one.
        setCount(widget, "new_addon_zero", 0);
        setCount(widget, "new_addon_early", 1);
        setCount(widget, "new_addon_late", 3);
        setCount(widget, "new_addon_plain", 1);
        QComboBox* reports = addOnList(widget)->findChild<QComboBox*>();
        QVERIFY(reports);
        QCOMPARE(reports->itemText(0), QStringLiteral("None"));
        chooseTemplate(widget, "<Custom>");
        KNTreeWidgetOption* board = widget->boardOptionsTree();
        // The custom page starts from the game's default width of 30. Both sizes are then changed,
        // to 40 by 25, so that falling back to the default would show in the file.
        QCOMPARE(board->spinValue("WIDTH").toInt(), 30);
        board->spinBox("WIDTH")->setValue(40);
        board->spinBox("HEIGHT")->setValue(25);
        // The package's own options are found by their ids, "1" for a check box and "2" for a
        // combo box. Index 2 picks the third entry.
        auto* options = widget->findChild<KNTreeWidgetOption*>("packageSpecificTreeWidget");
        QCOMPARE(options->topLevelItemCount(), 2);
        options->checkBox("1")->setChecked(false);
        options->comboBox("2")->setCurrentIndex(2);

        pressCreate(dialog);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.projectPath(), newBoard());
        // Compared as lists of lines, so a failure reports the first line that differs.
        QCOMPARE(projectLines(newBoard()),
                 projectLines(VelmoraTestEnvironment::fixturePath("projects/new_board_custom.knv")));
        QCOMPARE(guidsOf(installed("new_game")->information()->projectPackages()),
                 (QStringList{"new_game", "new_addon_early", "new_addon_late", "new_addon_plain"}));
    }

    // Without a template the game's default size; a double click takes no add-ons.
    void createsFromTheGame_data()
    {
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("Create") << false;
        QTest::newRow("double click") << true;
    }

    // Both ways begin with two copies of the late add-on. Create must write it into the file; a
    // double click on the game must leave it out and also ignore the custom width of 77.
    void createsFromTheGame()
    {
        QFETCH(bool, byDoubleClick);
        KNNewFileDialogV2 dialog(nullptr);
        dialog.show();
        chooseGame(dialog, "New Game");
        KNNewFileWidget* widget = dialog.newFileWidget();
        setCount(widget, "new_addon_late", 2);
        if (byDoubleClick) {
            chooseTemplate(widget, "<Custom>");
            widget->boardOptionsTree()->spinBox("WIDTH")->setValue(77);
            QListWidget* games = widget->gameListWidget();
            doubleClick(games, games->currentItem());
        } else {
            pressCreate(dialog);
        }
        QVERIFY(!dialog.isVisible());
        // Opened only after the dialog has closed, so that it reads the finished file. The comma
        // in board_size makes QSettings return the value as a list.
        QSettings file(newBoard(), QSettings::IniFormat);
        // The double click keeps the default size whatever the custom options show.
        QCOMPARE(file.value("Board_configuration/board_size").toStringList(), (QStringList{"30", "20"}));
        // Two copies still make one numbered pair of keys, since the number counts packages and
        // the copies are kept in the packages_count group. The keys are listed alphabetically, as
        // childKeys() returns them.
        const QStringList packageKeys = byDoubleClick ? QStringList{"package", "package_guid"}
                                                    : QStringList{"add_package_1", "add_package_guid_1", "package",
                                                                  "package_guid"};
        file.beginGroup("Packages");
        QCOMPARE(file.childKeys(), packageKeys);
        // Has to be closed before childGroups(), which would otherwise look for packages_count
        // inside "Packages".
        file.endGroup();
        QCOMPARE(file.childGroups().contains("packages_count"), !byDoubleClick);
    }

    // A new dialog has no game chosen, so pressing Create at once must leave it open with a
    // message and write nothing.
    void needsAGame()
    {
        KNNewFileDialogV2 dialog(nullptr);
        dialog.show();
        pressCreate(dialog);
        QVERIFY(dialog.isVisible());
        QCOMPARE(statusOf(dialog), QStringLiteral("Please select at least a game."));
        QVERIFY(!QFile::exists(newBoard()));
    }

    // The source is the fixture that the new file must equal. For the packed game it is the file
    // that went into the pack, so that row covers unpacking as well.
    void copiesTemplates_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("source");
        QTest::newRow("folder package") << "New Game" << "Starter" << "packages/new_game/starter.knv";
        QTest::newRow("packed package") << "Packed Game" << "Packed start" << "packages/new_packed_game/packed_start.knv";
    }

    void copiesTemplates()
    {
        QFETCH(QString, game);
        QFETCH(QString, templateName);
        QFETCH(QString, source);
        KNNewFileDialogV2 dialog(nullptr);
        dialog.show();
        chooseGame(dialog, game);
        chooseTemplate(dialog.newFileWidget(), templateName);
        auto* preview = dialog.newFileWidget()->findChild<QTextBrowser*>("htmlPreview");
        QVERIFY(preview->toPlainText().contains(templateName));
        pressCreate(dialog);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.projectPath(), newBoard());
        // Compares the whole contents, save time included, because a template is copied and not
        // written anew.
        QCOMPARE(VelmoraTestEnvironment::readFile(newBoard()),
                 VelmoraTestEnvironment::readFile(VelmoraTestEnvironment::fixturePath(source)));
    }

    // The opener would open a stale or missing file: the dialog says so, and why, and stays
    // open. A template whose file the package lacks is named.
    void staysOpenWhenNothingIsWritten_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("templateFile");
        QTest::addColumn<QString>("status");
        QTest::newRow("new_board.knv cannot be written")
            << "new_game" << QString() << "The new project could not be written: Filename refers to a directory";
        QTest::newRow("template outside its package")
            << "new_game" << "../x.knv"
            << "The new project could not be written: The template's file name \"../x.knv\" points outside its package.";
        QTest::newRow("template missing") << "new_game" << "missing.knv"
                                          << "The template file \"missing.knv\" was not found in the package.";
        QTest::newRow("packed template missing") << "new_packed_game" << "missing.knv"
                                                 << "The template file \"missing.knv\" was not found in the package.";
    }

    void staysOpenWhenNothingIsWritten()
    {
        QFETCH(QString, game);
        QFETCH(QString, templateFile);
        QFETCH(QString, status);
        // An empty file name marks the row that needs no template and blocks the target path
        // instead.
        const bool fromTemplate = !templateFile.isEmpty();
        KNNewFileDialogV2 dialog(nullptr);
        dialog.show();
        KNTilePackageTemplate* chosen = installed(game)->projectDefaults()->templates().first();
        if (fromTemplate) {
            // Changes the template in the loaded package, not on disk, so it has to happen before
            // the dialog reads the package.
            chosen->setFile(templateFile);
            // This file really exists at the place "../x.knv" leads to from the package's folder.
            // The expected refusal is thus due to the path and not to a missing file.
            QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/packages/x.knv"), "[Global]\nguid=X\n"));
        } else {
            // A folder with the project's name makes opening it for writing fail, even for a user
            // with full rights.
            QVERIFY(QDir().mkpath(newBoard()));
        }
        chooseGame(dialog, installed(game)->information()->gameName());
        if (fromTemplate)
            chooseTemplate(dialog.newFileWidget(), chosen->name());
        pressCreate(dialog);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.projectPath().isEmpty());
        QCOMPARE(statusOf(dialog), status);
        // Asks for a file and not for mere existence, since in the first row a folder of that name
        // is there.
        QVERIFY(!QFileInfo(newBoard()).isFile());
    }

    void previewsTheGame()
    {
        KNTilePackageInformation* information = installed("new_game")->information();
        // Name and description contain markup, and the plain text of the preview shows the tags
        // only if they were escaped. The changes precede the dialog, whose game list already uses
        // the name.
        information->setGameName("<b>A&B</b>");
        information->setDescription("en", "Roads & <i>rivers</i>");
        information->setThumbnailPixmap(nullptr);
        KNNewFileDialogV2 dialog(nullptr);
        chooseGame(dialog, "<b>A&B</b>");
        auto* preview = dialog.newFileWidget()->findChild<QTextBrowser*>("htmlPreview");
        const QString text = preview->toPlainText();
        QVERIFY2(text.contains("<b>A&B</b>"), qPrintable(text));
        QVERIFY(text.contains("Roads & <i>rivers</i>"));
        QVERIFY(text.contains("Velmora tests"));
        for (const char* heading : {"Author:", "Version:", "Description", "Links"})
            QVERIFY2(text.contains(heading), heading);
        // No placeholder may be left in the text. The one for the thumbnail sits in a picture's
        // source, which plain text does not include.
        QVERIFY(!text.contains("{{"));
        // This is the text that a package without links gets, as previewWithoutLinks() shows.
        QVERIFY(!text.contains("none."));
        QCOMPARE(anchorsOf(preview->document()),
                 (QStringList{"https://example.org/new", "https://example.org/forum", "http://example.org/rules.pdf"}));
        // No thumbnail: the placeholder stays where the picture would be.
        QCOMPARE(imagesOf(preview->document()), QStringList{"{{GAME_THUMB}}"});
        QListWidget* templates = dialog.newFileWidget()->templateListWidget();
        // The two entries are "<Custom>" and "Starter". Choosing a game must not select either,
        // because Create without a template uses the default size.
        QCOMPARE(templates->count(), 2);
        QVERIFY(!templates->currentItem());

        KNNewFileWidget* widget = dialog.newFileWidget();
        // Called directly instead of by a click. Of the two addresses only the web link may reach
        // the opener; the local file is dropped.
        widget->anchorClicked(QUrl("file:///etc/passwd"));
        widget->anchorClicked(QUrl("https://example.org/forum"));
        QCOMPARE(opened, QList<QUrl>{QUrl("https://example.org/forum")});
    }

    void previewWithoutLinks()
    {
        KNNewFileDialogV2 dialog(nullptr);
        chooseGame(dialog, "Packed Game");
        auto* preview = dialog.newFileWidget()->findChild<QTextBrowser*>("htmlPreview");
        QVERIFY(preview->toPlainText().contains("none."));
        QVERIFY(anchorsOf(preview->document()).isEmpty());
        // The package's picture is shown from the temporary folder.
        const QString thumb = QFileInfo(env->path("data/temp/thumb.jpg")).absoluteFilePath();
        QCOMPARE(imagesOf(preview->document()), QStringList{thumb});
        // Loading the picture proves that the file exists and can be decoded, beyond being named
        // in the preview.
        QVERIFY(!QImage(thumb).isNull());
    }

    void listsReportPackages()
    {
        KNNewFileWidget widget;
        widget.fillReportList(installed("new_game"));
        QCOMPARE(widget.findChild<QLabel*>("label")->text(), QStringLiteral("Report"));
        // The widget is never shown, so isVisible() would be false for every child. isHidden()
        // tells whether this list itself was hidden.
        QVERIFY(widget.findChild<QListWidget*>("addOnListWidget")->isHidden());
        QVERIFY(widget.templateListWidget()->isHidden());
        QStringList names;
        for (int i = 0; i < widget.gameListWidget()->count(); ++i)
            names << widget.gameListWidget()->item(i)->text();
        QVERIFY(names.contains("Report Sheets"));
        QVERIFY(!names.contains("Early Add-on"));
    }

    void selectsAModel()
    {
        KNTilePackageReportEditor* report = reportEditorOfCurrentPackage();
        // The dialog lists the models in guid order.
        int number = 0;
        // The names are not in alphabetical order, so sorting by name would be noticed: the guids
        // m1-quest, m2-adventure and m3-epilogue keep Quest first.
        for (const QString& name : {"Quest", "Adventure", "Epilogue"}) {
            auto* model = new KNTemplateModel;
            model->setGuid(QStringLiteral("m%1-%2").arg(++number).arg(name.toLower()));
            model->setName(name);
            report->addTemplateModel(model);
        }

        KNModelSelectionDialog dialog(nullptr);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select a model"));
        auto* list = dialog.findChild<QListWidget*>("modelListWidget");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Quest"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("Epilogue"));
        // Highlighted is not chosen.
        list->setCurrentItem(nullptr);
        // Either state of the first row is accepted; what matters is that selectedModel() stays
        // null until the user confirms a choice.
        QVERIFY(list->item(0)->isSelected() || list->selectedItems().isEmpty());
        QVERIFY(!dialog.selectedModel());
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        // The message went through the runner set in init(), which recorded it and returned at
        // once, so the dialog is still open for the next step.
        QCOMPARE(messages, QStringList{"No model selected!|Please select a model."});
        QVERIFY(dialog.isVisible());

        // Row 1 is the second model, so m2-adventure is expected below. The double click alone
        // must accept the dialog, without OK.
        doubleClick(list, list->item(1));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedModel()->guid(), QStringLiteral("m2-adventure"));
    }

    void choosesAModelOnlyAmongSeveral()
    {
        KNTilePackageReportEditor* report = reportEditorOfCurrentPackage();
        auto* only = new KNTemplateModel;
        only->setGuid("m1");
        only->setName("Only");
        report->addTemplateModel(only);
        // With a single model nothing is asked and null comes back, so a caller cannot take null
        // to mean that the package has no models.
        QVERIFY(!report->chooseTemplateModel(QString()));
        QVERIFY(messages.isEmpty());

        auto* second = new KNTemplateModel;
        second->setGuid("m2");
        second->setName("Second");
        report->addTemplateModel(second);
        // Replaces the recorder from init() with one that acts as the user: it picks the second
        // row and accepts. The result is returned because the caller sees only this number and the
        // dialog's state.
        KNDialogRunner::setRunner([this](QDialog* dialog) {
            messages << dialog->windowTitle();
            auto* list = dialog->findChild<QListWidget*>("modelListWidget");
            list->setCurrentRow(1);
            dialog->accept();
            return dialog->result();
        });
        QCOMPARE(report->chooseTemplateModel("Just one last step!"), second);
        QCOMPARE(messages, QStringList{"Just one last step!"});
    }

    // The dialog's two right-hand pages and the model choice as pictures, for
    // tools/screenshot-newproject (and into the test's folder otherwise).
    void screenshot()
    {
        // Without the variable the pictures land in the temporary environment, and the test still
        // checks that each one can be saved.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        KNNewFileDialogV2 dialog(nullptr);
        dialog.resize(1286, 749);
        dialog.show();
        // Grabbing waits until the window is on screen, and the short waits further down let
        // pending layout and paint events run after each change.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        chooseGame(dialog, "New Game");
        setCount(dialog.newFileWidget(), "new_addon_late", 3);
        QTest::qWait(50);
        QVERIFY(dialog.grab().save(folder + "/newproject-preview.png"));
        // Named as the user reads it: the screenshot may run in another language.
        chooseTemplate(dialog.newFileWidget(), QCoreApplication::translate("KNNewFileWidget", "<Custom>"));
        QTest::qWait(50);
        QVERIFY(dialog.grab().save(folder + "/newproject-custom.png"));
        chooseTemplate(dialog.newFileWidget(), "Starter");
        QTest::qWait(50);
        QVERIFY(dialog.grab().save(folder + "/newproject-template.png"));

        KNTilePackageReportEditor* report = reportEditorOfCurrentPackage();
        for (const QString& name : {"Quest", "Adventure", "Epilogue"}) {
            auto* model = new KNTemplateModel;
            model->setName(name);
            report->addTemplateModel(model);
        }
        KNModelSelectionDialog models(nullptr);
        models.show();
        QVERIFY(QTest::qWaitForWindowExposed(&models));
        QTest::qWait(50);
        QVERIFY(models.grab().save(folder + "/newproject-models.png"));
    }

private:
    // A report controller on the current package, as loading a report package makes one.
    static KNTilePackageReportEditor* reportEditorOfCurrentPackage()
    {
        // Works on the project that is current at the time of the call, so a dialog that is to
        // list the models must be created afterwards.
        KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
        auto* report = new KNTilePackageReportEditor(package);
        // The member is reached through PackageUnderTest, but the pointer has the type of a
        // KNTilePackage member. It can therefore be applied to the ordinary package object, with
        // no cast to the test class.
        KNTilePackageReportEditor* KNTilePackage::*editor = &PackageUnderTest::reportEditorObject;
        package->*editor = report;
        return report;
    }

    // Keeps the order of the blocks, so a comparison checks the sequence of the packages as well
    // as their presence.
    static QStringList guidsOf(const QList<KNTilePackageInformation*>& blocks)
    {
        QStringList guids;
        for (const KNTilePackageInformation* block : blocks)
            guids << block->guid();
        return guids;
    }
};

// Supplies main() with an application object suited to widgets. The moc file is included after it
// because a class with Q_OBJECT that is declared in a .cpp file needs its generated code in the
// same unit.
QTEST_MAIN(TestNewProject)
#include "tst_newproject.moc"
