/*
 * Fills in the new package dialog as a user would and checks the package skeleton that Ok writes,
 * the message boxes on the way and the values kept for the next time. Folder and base guid are
 * mostly handed over through the settings singleton, which the dialog reads when it is built, so
 * those settings are made before the constructor runs. Dialogs and Choices objects supply the
 * answers to message boxes and folder choosers and record what was asked. They have to exist
 * before the click that brings the question up. Since the singleton outlives a test, init puts its
 * defaults back each time.
 */
#include "../packageload/commandfixture.h"
#include "knnewpackagedialog.h"
#include "knsettingsmanager.h"
#include "kntreewidgetoption.h"
#include "velmoratest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>

using namespace CommandFixture;

namespace {

// The files that Ok writes, in the order in which the overwrite question names them.
const QStringList kSkeleton = {"content_1.ini", "description.ini", "content_100.ini"};

// Option rows are reached through this tree by key, such as "GAME_NAME", and not by object name.
KNTreeWidgetOption* treeOf(const KNNewPackageDialog& dialog)
{
    return dialog.findChild<KNTreeWidgetOption*>("treeWidget");
}

// Serves the group rows ("AUTO_BITMAP_PNG") as well as the picture rows ("BITMAP_NAME|b.png").
QAbstractButton* boxOf(const KNNewPackageDialog& dialog, const QString& key)
{
    return treeOf(dialog)->checkBox(key);
}

// Clicks an option row's check box where the user sees it.
void clickRow(const KNNewPackageDialog& dialog, const QString& key)
{
    KNTreeWidgetOption* tree = treeOf(dialog);
    // A row further down may be scrolled out of view, so it is brought into view before its box is
    // clicked.
    tree->scrollToItem(tree->findOption(key));
    QAbstractButton* box = boxOf(dialog, key);
    // A failed check in a helper returns from the helper only. The test is marked as failed but
    // runs on, so later failures may just be consequences of this one.
    QVERIFY2(box && box->isVisible(), qPrintable(key));
    // Near the left edge, because a check box ignores clicks beyond its indicator and label.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void click(const KNNewPackageDialog& dialog, const char* button)
{
    // Searched as QAbstractButton, so that push buttons and tool buttons are both found.
    auto* widget = dialog.findChild<QAbstractButton*>(button);
    QVERIFY2(widget, button);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void typeInto(const KNNewPackageDialog& dialog, const QString& key, const QString& text)
{
    QLineEdit* edit = treeOf(dialog)->lineEdit(key);
    // Selecting everything makes the typed text replace the old value. Key clicks pass through the
    // input limits of the field as real typing does, whereas setText() would bypass a validator.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The picture rows as the user sees them: "name:ticked".
QStringList pictureRows(const KNNewPackageDialog& dialog)
{
    QStringList rows;
    // Keeps the order of the tree, so the comparisons also check how the pictures are sorted.
    for (const QString& key : treeOf(dialog)->optionKeys()) {
        if (key.startsWith("BITMAP_NAME|"))
            rows << boxOf(dialog, key)->text() + (boxOf(dialog, key)->isChecked() ? ":1" : ":0");
    }
    return rows;
}

// Builds the key of a picture row from its file name, with the suffix and its case kept:
// "BITMAP_NAME|A.PNG".
QString bitmapKey(const QString& name)
{
    return "BITMAP_NAME|" + name;
}

} // namespace

class TestNewPackageDialog : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

    // Without an argument this is the package folder itself. Tests put their files below it,
    // inside the environment of the current test.
    QString folder(const QString& relative = QString()) const { return env->path("newpack/" + relative); }

    // A package folder with pictures of every listed suffix and some that are not listed.
    void makePictureFolder()
    {
        // Of these eight only A.PNG, b.png, c.jpg and d.bmp get a row: the upper-case suffix
        // counts, .jpeg and .gif do not, and the subfolder is not searched.
        for (const char* name : {"A.PNG", "b.png", "c.jpg", "d.bmp", "e.jpeg", "f.gif", "notes.txt", "sub/g.png"})
            QVERIFY(VelmoraTestEnvironment::writeFile(folder(name), "picture"));
    }

    // Call it before building the dialog, which lists the pictures of the remembered folder in its
    // constructor.
    void rememberFolder(const QString& path)
    {
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_NEWPACKAGEDIR, path);
    }

    // Puts the value in without typing, so a base of any length can be tried, as baseGuidLength
    // does.
    void rememberGuid(const QString& base)
    {
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_BASE_GUID, base);
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        env->useMainLog();
        // Every test starts from the store's defaults, as a first run does.
        const KNSettingsManager defaults;
        KNSettingsManager* settings = KNSettingsManager::instance();
        // Copies the default of each id in this range from a fresh manager into the shared one. An
        // option whose id lies outside the range would carry over from test to test.
        for (int id = KNSettingsManager::SET_NEWPACKAGEDIR; id <= KNSettingsManager::SET_AUTO_BITMAP_BMP; ++id)
            settings->setValue(id, defaults.value(id));
        // Forgets an overwrite answer stored by "don't ask again". Otherwise rememberedOverwrite
        // would silence the question in the tests after it.
        settings->setValue(KNSettingsManager::SET_SD_NEWPACKAGEFILEEXISTS, QVariant());
        QVERIFY(QDir().mkpath(folder()));
    }

    void cleanup() { env.reset(); }

    void defaults()
    {
        KNNewPackageDialog dialog;
        dialog.show();
        KNTreeWidgetOption* tree = treeOf(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Create a new package"));
        for (const char* key : {"GAME_NAME", "AUTHOR_NAME", "BASE_GUID"})
            QCOMPARE(tree->lineEdit(key)->text(), QString());
        QCOMPARE(tree->lineEdit("PACKAGE_VERSION")->text(), QStringLiteral("V1.0"));
        for (const char* key : {"GRID_SIZE_WIDTH", "GRID_SIZE_HEIGHT", "DS_BOARD_SIZE_WIDTH", "DS_BOARD_SIZE_HEIGHT"})
            QCOMPARE(tree->spinBox(key)->value(), 50);
        QCOMPARE(tree->comboBox("GRID_SIZE_TYPE")->currentText(), QStringLiteral("Square"));
        // A label and not an edit field: the user cannot change this guid, and it is written as it
        // stands into the [default_script] section.
        QCOMPARE(tree->label("DS_GUID")->text(), QStringLiteral("DEFLAYOUT"));
        for (const char* key : {"AUTO_BITMAP_PNG", "AUTO_BITMAP_JPG", "AUTO_BITMAP_BMP"})
            QVERIFY(!tree->checkBox(key)->isChecked());
        QCOMPARE(dialog.findChild<QLineEdit*>("folderLineEdit")->text(), QString());
        QVERIFY(pictureRows(dialog).isEmpty());
    }

    // Only ASCII letters and digits can be typed into the base guid, at most 25 of them.
    void baseGuidInput()
    {
        KNNewPackageDialog dialog;
        dialog.show();
        // The dash, space, underscore and exclamation mark are dropped, which leaves 4 letters and
        // 25 digits. Of these 29 characters the first 25 are kept: "abcd" and 21 digits.
        typeInto(dialog, "BASE_GUID", "ab-c d_!1234567890123456789012345");
        QCOMPARE(treeOf(dialog)->lineEdit("BASE_GUID")->text(), QStringLiteral("abcd1234567890123456789012").left(25));
    }

    void listsTheFoldersOwnPictures()
    {
        makePictureFolder();
        rememberFolder(folder());
        KNNewPackageDialog dialog;
        // The dialog is not shown here, so the rows must be complete after construction.
        QCOMPARE(pictureRows(dialog), (QStringList{"A.PNG:0", "b.png:0", "c.jpg:0", "d.bmp:0"}));
    }

    void groupsTickTheirPictures()
    {
        makePictureFolder();
        // A third PNG that sorts behind the other types: the group has to find its pictures by
        // suffix, not as one block of neighbouring rows.
        QVERIFY(VelmoraTestEnvironment::writeFile(folder("z.png"), "picture"));
        rememberFolder(folder());
        KNNewPackageDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        clickRow(dialog, "AUTO_BITMAP_PNG");
        QCOMPARE(pictureRows(dialog), (QStringList{"A.PNG:1", "b.png:1", "c.jpg:0", "d.bmp:0", "z.png:1"}));

        // Unticking one picture unticks its group alone.
        clickRow(dialog, bitmapKey("b.png"));
        QVERIFY(!boxOf(dialog, "AUTO_BITMAP_PNG")->isChecked());
        QCOMPARE(pictureRows(dialog), (QStringList{"A.PNG:1", "b.png:0", "c.jpg:0", "d.bmp:0", "z.png:1"}));

        // Ticking a single picture never ticks its group.
        clickRow(dialog, bitmapKey("c.jpg"));
        QVERIFY(!boxOf(dialog, "AUTO_BITMAP_JPG")->isChecked());

        // A group change sets every picture to its own group's state again.
        clickRow(dialog, "AUTO_BITMAP_PNG");
        // Both changes made by hand are gone: b.png is ticked again with its group, and c.jpg has
        // lost its tick because the JPG group is off.
        QCOMPARE(pictureRows(dialog), (QStringList{"A.PNG:1", "b.png:1", "c.jpg:0", "d.bmp:0", "z.png:1"}));
    }

    // Cancelling the folder choice keeps the folder and resets the picture rows to their groups.
    void chooseFolder()
    {
        makePictureFolder();
        const QString other = env->path("other");
        QVERIFY(VelmoraTestEnvironment::writeFile(other + "/x.bmp", "picture"));
        KNNewPackageDialog dialog;
        dialog.show();
        {
            // The block limits the life of the prepared answer, so the next chooser gets its own.
            // The recorded text ends with the start folder, which is empty as long as none has
            // been chosen.
            Choices choices({folder()});
            click(dialog, "chooseFolderButton");
            QCOMPARE(choices.asked, QStringList{"0|destination directory||"});
        }
        QCOMPARE(dialog.findChild<QLineEdit*>("folderLineEdit")->text(), folder());
        // Ticked so that the reset after the cancelled choice can be seen: the row goes from ":1"
        // back to ":0".
        clickRow(dialog, bitmapKey("c.jpg"));
        {
            // An empty string is what a cancelled folder choice returns. The question now starts
            // from the current folder.
            Choices choices({QString()});
            click(dialog, "chooseFolderButton");
            QCOMPARE(choices.asked, QStringList{"0|destination directory|" + folder() + "|"});
        }
        QCOMPARE(dialog.findChild<QLineEdit*>("folderLineEdit")->text(), folder());
        QCOMPARE(pictureRows(dialog), (QStringList{"A.PNG:0", "b.png:0", "c.jpg:0", "d.bmp:0"}));
        {
            Choices choices({other});
            click(dialog, "chooseFolderButton");
        }
        // The rows of the earlier folder are replaced, not added to.
        QCOMPARE(pictureRows(dialog), QStringList{"x.bmp:0"});
    }

    void writesTheSkeleton()
    {
        makePictureFolder();
        rememberFolder(folder());
        KNNewPackageDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        typeInto(dialog, "GAME_NAME", "Tiny Game");
        typeInto(dialog, "AUTHOR_NAME", "Ann");
        typeInto(dialog, "BASE_GUID", "TinyGame01");
        // Only one value of each pair is changed, so a swapped width and height would show in the
        // file: 64,50 for the grid and 50,20 for the board.
        treeOf(dialog)->spinBox("GRID_SIZE_WIDTH")->setValue(64);
        treeOf(dialog)->spinBox("DS_BOARD_SIZE_HEIGHT")->setValue(20);
        treeOf(dialog)->comboBox("GRID_SIZE_TYPE")->setCurrentIndex(1);
        clickRow(dialog, "AUTO_BITMAP_PNG");
        // Combines a group with a single picture, so the output needs A.PNG and b.png from the
        // group and d.bmp on its own.
        clickRow(dialog, bitmapKey("d.bmp"));

        Dialogs dialogs({KNMessageBox::MB_OK});
        click(dialog, "okButton");
        QCOMPARE(dialogs.titles(), QStringList{"Export ok"});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // The guid numbers count the pictures written, not the rows: c.jpg is not ticked, yet
        // d.bmp follows with AutoBitmap3 and no gap. The commented sections are a template for the
        // package author.
        QCOMPARE(VelmoraTestEnvironment::readFile(folder("content_1.ini")),
                 QByteArray("[bitmap]\nfilename=\"A.PNG\"\nguid=\"AutoBitmap1\"\n\n"
                            "[bitmap]\nfilename=\"b.png\"\nguid=\"AutoBitmap2\"\n\n"
                            "[bitmap]\nfilename=\"d.bmp\"\nguid=\"AutoBitmap3\"\n\n"
                            "#[tile]\n\n#[chain]\n#tile_guid=\n#chained_tiles_guid=\n#values=\n#chain_type=heads_tails\n"));
        const QString description = QString::fromUtf8(VelmoraTestEnvironment::readFile(folder("description.ini")));
        // The end of the guid differs from run to run, so a pattern is used: the typed base, at
        // least three digits and an English weekday abbreviation. The grid type is written as
        // hex1, not as the "Hex 1" shown in the box.
        const QRegularExpression expected(
            "^\\[package\\]\ngame_name=\"Tiny Game\"\nauthor=\"Ann\"\nversion=\"V1.0\"\n"
            "guid = \"TinyGame01\\d{2}\\d+(Mon|Tue|Wed|Thu|Fri|Sat|Sun)\"\n\n"
            "\\[config\\]\ngrid_type=hex1\ngrid_element_size=64,50\n\n"
            "\\[default_script\\]\nguid=\"DEFLAYOUT\"\nname=\"Default config\"\nboard_size = 50,20$");
        QVERIFY2(expected.match(description).hasMatch(), qPrintable(description));
        QVERIFY(QFileInfo::exists(folder("content_100.ini")));
        // The subfolder has a picture of its own but must not receive a skeleton.
        QVERIFY(!QFileInfo::exists(folder("sub/content_1.ini")));
    }

    void baseGuidLength_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("accepted");
        // The two rows sit on either side of the limit. Letters count towards it too, although the
        // message speaks of digits.
        QTest::newRow("9 characters") << "abcdefghi" << false;
        QTest::newRow("10 characters") << "abcdefghi0" << true;
    }

    void baseGuidLength()
    {
        QFETCH(QString, base);
        QFETCH(bool, accepted);
        rememberFolder(folder());
        rememberGuid(base);
        KNNewPackageDialog dialog;
        dialog.show();
        Dialogs dialogs({KNMessageBox::MB_OK});
        click(dialog, "okButton");
        QCOMPARE(dialogs.titles(), QStringList{accepted ? "Export ok" : "Error"});
        if (!accepted)
            QCOMPARE(dialogs.shown.first().text, QStringLiteral("The base GUID must contains at least 10 digits"));
        // A refused guid leaves the dialog open for correction and writes nothing; an accepted one
        // closes it.
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(QFileInfo::exists(folder("description.ini")), accepted);
    }

    void existingFiles_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("question");
        QTest::newRow("description only") << QStringList{"description.ini"}
                                          << "description.ini already exists, continue?";
        // One question covers all the files found, joined by commas, instead of one box per file.
        QTest::newRow("all three") << kSkeleton
                                   << "content_1.ini, description.ini, content_100.ini already exists, continue?";
    }

    // No keeps every file as it was and the dialog open; Yes replaces them.
    void existingFiles()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, question);
        for (const QString& name : present)
            QVERIFY(VelmoraTestEnvironment::writeFile(folder(name), "old"));
        rememberFolder(folder());
        rememberGuid("abcdefghij");
        KNNewPackageDialog dialog;
        dialog.show();
        {
            Dialogs dialogs({KNMessageBox::MB_NO});
            click(dialog, "okButton");
            QCOMPARE(dialogs.titles(), QStringList{"Continue?"});
            QCOMPARE(dialogs.shown.first().text, question);
        }
        QVERIFY(dialog.isVisible());
        // No must not create anything either: with only description.ini present, the other two are
        // still absent.
        for (const QString& name : kSkeleton)
            QCOMPARE(QFileInfo::exists(folder(name)), present.contains(name));

        // The same dialog is used again, so a No must leave it able to export. This time the
        // question is followed by the success box.
        Dialogs dialogs({KNMessageBox::MB_YES, KNMessageBox::MB_OK});
        click(dialog, "okButton");
        QCOMPARE(dialogs.titles(), (QStringList{"Continue?", "Export ok"}));
        QVERIFY(VelmoraTestEnvironment::readFile(folder("description.ini")).startsWith("[package]"));
    }

    // "Yes, and don't ask again." answers the next question without showing it.
    void rememberedOverwrite()
    {
        rememberFolder(folder());
        rememberGuid("abcdefghij");
        QVERIFY(VelmoraTestEnvironment::writeFile(folder("content_1.ini"), "old"));
        {
            // The block destroys the first dialog, so the remembered answer has to reach the
            // second one through the settings.
            KNNewPackageDialog dialog;
            dialog.show();
            Dialogs dialogs({KNMessageBox::MB_YES_DONT_ASK, KNMessageBox::MB_OK});
            click(dialog, "okButton");
            QCOMPARE(dialogs.titles(), (QStringList{"Continue?", "Export ok"}));
        }
        // Puts the old text back, because the first export replaced it. There is again a file to
        // ask about, and the last check can tell that it was overwritten.
        QVERIFY(VelmoraTestEnvironment::writeFile(folder("content_1.ini"), "old"));
        KNNewPackageDialog dialog;
        dialog.show();
        Dialogs dialogs({KNMessageBox::MB_OK});
        click(dialog, "okButton");
        QCOMPARE(dialogs.titles(), QStringList{"Export ok"});
        // No picture was ticked, so the bitmap section is written as a commented template.
        QVERIFY(VelmoraTestEnvironment::readFile(folder("content_1.ini")).startsWith("#[bitmap]"));
    }

    // A file that cannot be replaced keeps every old file, says so and leaves the dialog open.
    void failedWriteKeepsTheOldFiles()
    {
        // A directory with the name of the first file: it counts as existing, so the question
        // appears, but no file can take its place, whatever rights the test runs with.
        QVERIFY(QDir().mkpath(folder("content_1.ini")));
        QVERIFY(VelmoraTestEnvironment::writeFile(folder("description.ini"), "old description"));
        QVERIFY(VelmoraTestEnvironment::writeFile(folder("content_100.ini"), "old nodes"));
        rememberFolder(folder());
        rememberGuid("abcdefghij");
        KNNewPackageDialog dialog;
        dialog.show();
        Dialogs dialogs({KNMessageBox::MB_YES, KNMessageBox::MB_OK});
        click(dialog, "okButton");
        QCOMPARE(dialogs.titles(), (QStringList{"Continue?", "Error"}));
        QVERIFY2(dialogs.shown.last().text.contains(folder()), qPrintable(dialogs.shown.last().text));
        QVERIFY(dialog.isVisible());
        // These two could have been replaced without trouble. That they are untouched shows that
        // the three files are written all together or not at all.
        QCOMPARE(VelmoraTestEnvironment::readFile(folder("description.ini")), QByteArray("old description"));
        QCOMPARE(VelmoraTestEnvironment::readFile(folder("content_100.ini")), QByteArray("old nodes"));
    }

    // Without a folder nothing is listed and Ok writes nothing anywhere.
    void noFolderRefusesOk()
    {
        // A valid guid, so that its length cannot be the reason for the error.
        rememberGuid("abcdefghij");
        KNNewPackageDialog dialog;
        dialog.show();
        QVERIFY(pictureRows(dialog).isEmpty());
        // With an empty folder the file names would turn into paths relative to the working
        // directory or the root. The working directory is where stray files are looked for below.
        const QString before = QDir::currentPath();
        Dialogs dialogs({KNMessageBox::MB_OK});
        click(dialog, "okButton");
        QCOMPARE(dialogs.titles(), QStringList{"Error"});
        QVERIFY(dialog.isVisible());
        for (const QString& name : kSkeleton)
            QVERIFY(!QFileInfo::exists(before + "/" + name));
    }

    // Whatever closes the dialog, its values are remembered in global.ini.
    void remembersItsValues_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("cancel button") << false;
        QTest::newRow("escape") << true;
    }

    void remembersItsValues()
    {
        QFETCH(bool, escape);
        // Stored before the dialog is built, as a value that matches no item of the box.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_GRID_SIZE_TYPE, 7);
        {
            KNNewPackageDialog dialog;
            dialog.show();
            // A remembered type that is neither item leaves the box without a selection.
            QCOMPARE(treeOf(dialog)->comboBox("GRID_SIZE_TYPE")->currentIndex(), -1);
            typeInto(dialog, "AUTHOR_NAME", "Bea");
            // Above the limit of the spin box, which cuts it to 255; that is the value found in
            // the file below.
            treeOf(dialog)->spinBox("GRID_SIZE_HEIGHT")->setValue(300);
            treeOf(dialog)->comboBox("GRID_SIZE_TYPE")->setCurrentIndex(1);
            clickRow(dialog, "AUTO_BITMAP_BMP");
            // Both ways end in Rejected, and still the values must be stored: remembering does not
            // depend on Ok.
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                click(dialog, "cancelButton");
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // Read after the block has destroyed the dialog. The keys are setting ids: author, grid
        // height, grid type and the BMP group, in the order of the checks.
        QSettings stored(env->path("data/ini/global.ini"), QSettings::IniFormat);
        QCOMPARE(stored.value("global/651").toString(), QStringLiteral("Bea"));
        QCOMPARE(stored.value("global/655").toInt(), 255);
        // The type is not stored as the index of the box: index 1 becomes 2.
        QCOMPARE(stored.value("global/656").toInt(), 2);
        QCOMPARE(stored.value("global/663").toBool(), true);

        // A second dialog closes the circle: the stored 2 must select "Hex 1" again.
        KNNewPackageDialog again;
        QCOMPARE(treeOf(again)->lineEdit("AUTHOR_NAME")->text(), QStringLiteral("Bea"));
        QCOMPARE(treeOf(again)->comboBox("GRID_SIZE_TYPE")->currentText(), QStringLiteral("Hex 1"));
        QVERIFY(treeOf(again)->checkBox("AUTO_BITMAP_BMP")->isChecked());
    }

    // Writes a picture of the dialog; run by tools/screenshot-packagetools under a real X server.
    void screenshot()
    {
        makePictureFolder();
        rememberFolder(folder());
        // Set through the settings, so the PNG group and the game name are already filled in when
        // the dialog is built.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_AUTO_BITMAP_PNG, true);
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_GAME_NAME, "Tiny Game");
        const QString out = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        KNNewPackageDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Leaves time for the first paint, so that the picture is not taken half drawn.
        QTest::qWait(50);
        QVERIFY(dialog.grab().save(out + "/new-package-dialog.png"));
    }
};

// Runs the private slots in the order of their declaration, with init and cleanup around each test
// and each data row.
QTEST_MAIN(TestNewPackageDialog)
#include "tst_newpackagedialog.moc"
