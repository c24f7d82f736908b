#include "journeyfixture.h"

#include "adminmode.h"
#include "knlogdisplaydialog.h"
#include "knnewpackagedialog.h"
#include "knpackmanagmentdialog.h"
#include "kntreewidgetoption.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTextBrowser>

namespace {

// A tile picture as an author would draw it: a coloured square with a darker pattern.
QImage tilePicture(const QColor& colour, bool bricks)
{
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(QPen(colour.darker(200), 3));
    if (bricks) {
        for (int y = 16; y < 64; y += 16)
            painter.drawLine(0, y, 64, y);
        for (int y = 0; y < 64; y += 16)
            painter.drawLine((y / 16 % 2) ? 16 : 48, y, (y / 16 % 2) ? 16 : 48, y + 16);
    } else {
        for (int x = 6; x < 64; x += 12)
            painter.drawLine(x, 50, x + 4, 38);
    }
    painter.drawRect(picture.rect().adjusted(1, 1, -2, -2));
    return picture;
}

// The tiles the author writes by hand under the [bitmap] sections the dialog made.
const QByteArray kTiles = "[tile]\nguid=grass\nname=Grass\nbitmap_guid=AutoBitmap1\ntile_size=1,1\nlevel=1\ncount=inf\n\n"
                          "[tile]\nguid=wall\nname=Wall\nbitmap_guid=AutoBitmap2\ntile_size=1,1\nlevel=2\ncount=inf\n";

} // namespace

// A package of one's own, as its author makes it in the real main window: the new package
// dialog writes it, the package check finds it clean, it is packed into the package folder,
// and a new project on it offers its tiles.
class TestJourneyOwnPackage : public QObject, public JourneyFixture
{
    Q_OBJECT

    std::optional<AdminMode> admin;
    // The buttons pressed, in turn, while the package management is open.
    QStringList managementButtons;
    // Answers of the folder and file choices, in turn, and the captions asked.
    QStringList choices;
    QStringList asked;
    // Set by the screenshot run: called with each dialog as it shows.
    std::function<void(const QString&, QWidget*)> picture;
    // The error counter of the package check's log, as shown.
    QString checkErrors;
    QString checkLog;

    QString source(const QString& relative = QString()) const { return env->path("authoring/castle/" + relative); }


    void snap(const QString& step, QWidget* widget)
    {
        if (picture)
            picture(step, widget);
    }

    int runManagement(QDialog* dialog)
    {
        if (!showAndWait(dialog))
            return int(QDialog::Rejected);
        if (managementButtons.contains("compressPackageButton"))
            snap("2-package-management", dialog);
        for (const QString& name : managementButtons) {
            auto* button = dialog->findChild<QPushButton*>(name);
            if (!button)
                break;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // The tools leave the dialog open; the author closes it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    }

    static bool showAndWait(QDialog* dialog)
    {
        dialog->show();
        return QTest::qWaitForWindowExposed(dialog);
    }

    static void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    int runNewPackage(QDialog* dialog)
    {
        if (!showAndWait(dialog))
            return int(QDialog::Rejected);
        auto* tree = dialog->findChild<KNTreeWidgetOption*>("treeWidget");
        typeInto(tree->lineEdit("GAME_NAME"), "Castle Tiles");
        typeInto(tree->lineEdit("AUTHOR_NAME"), "Jane Doe");
        typeInto(tree->lineEdit("BASE_GUID"), "CastleTiles01");
        for (const char* key : {"GRID_SIZE_WIDTH", "GRID_SIZE_HEIGHT"}) {
            QSpinBox* spin = tree->spinBox(key);
            spin->setFocus();
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin, "64");
            QTest::keyClick(spin, Qt::Key_Tab);
        }
        QTest::mouseClick(dialog->findChild<QToolButton*>("chooseFolderButton"), Qt::LeftButton);
        // The group may still be ticked from an earlier package.
        QAbstractButton* pngFiles = tree->checkBox("AUTO_BITMAP_PNG");
        tree->scrollToItem(tree->findOption("AUTO_BITMAP_PNG"));
        if (!pngFiles->isChecked())
            QTest::mouseClick(pngFiles, Qt::LeftButton, {}, QPoint(8, pngFiles->height() / 2));
        snap("1-new-package", dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        return dialog->result();
    }

    int answer(QDialog* dialog)
    {
        if (qobject_cast<KNPackManagmentDialog*>(dialog))
            return runManagement(dialog);
        if (qobject_cast<KNNewPackageDialog*>(dialog))
            return runNewPackage(dialog);
        if (qobject_cast<KNLogDisplayDialog*>(dialog)) {
            if (!showAndWait(dialog))
                return int(QDialog::Rejected);
            snap("4-check-log", dialog);
            checkErrors = dialog->findChild<QLabel*>("errorLabel")->text();
            checkLog = dialog->findChild<QTextBrowser*>("textBrowser")->toPlainText();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    }

    // The new package dialog, opened from the start page, writes the package's files beside
    // its pictures; content is what it wrote into content_1.ini.
    void createPackage(QByteArray* content)
    {
        managementButtons = QStringList{"newPackageButon"};
        choices = QStringList{source()};
        QVERIFY(pressTile("gettingStartedManagePackage"));
        QCOMPARE(answers.dialogs, (QStringList{"KNPackManagmentDialog", "KNNewPackageDialog"}));
        JOURNEY_COMPARE_TEXT(answers.boxTitles, QStringList{"Export ok"});
        JOURNEY_COMPARE_TEXT(asked, QStringList{"destination directory"});
        clearAnswers();
        answers.dialogs.clear();
        asked.clear();
        *content = VelmoraTestEnvironment::readFile(source("content_1.ini"));
    }

    // The whole way, from the pictures to a tile on the board; each dialog is drawn when a
    // screenshot run asks for it.
    void makeAndUseOwnPackage()
    {
        QByteArray content;
        createPackage(&content);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(content.startsWith("[bitmap]\nfilename=\"grass.png\"\nguid=\"AutoBitmap1\"\n\n"
                                    "[bitmap]\nfilename=\"wall.png\"\nguid=\"AutoBitmap2\"\n\n#[tile]\n"),
                 content.constData());
        const QByteArray description = VelmoraTestEnvironment::readFile(source("description.ini"));
        QVERIFY2(description.contains("game_name=\"Castle Tiles\"") && description.contains("grid_element_size=64,64"),
                 description.constData());

        // Its author writes the tiles in a text editor, checks the folder and packs it into
        // the installed packages.
        QVERIFY(VelmoraTestEnvironment::writeFile(source("content_1.ini"), QByteArray(content).replace("#[tile]\n", kTiles)));
        managementButtons = QStringList{"checkPackageFolderButton", "compressPackageButton"};
        // The pack's name is typed without its suffix.
        const QString pack = env->path("data/packages/castle.pack");
        choices = QStringList{source(), source(), env->path("data/packages/castle")};
        QVERIFY(pressTile("gettingStartedManagePackage"));
        JOURNEY_COMPARE_TEXT(asked, (QStringList{"Select package directory", "Select project (pakcage) directory", "Select package name"}));
        JOURNEY_COMPARE_TEXT(answers.boxTitles, (QStringList{"Well done!", "We are ok!"}));
        JOURNEY_COMPARE_TEXT(answers.boxTexts, (QStringList{"No errors found in the package!\nDisplay the log?", "Package compressed!"}));
        QCOMPARE(answers.dialogs, (QStringList{"KNPackManagmentDialog", "KNLogDisplayDialog"}));
        QCOMPARE(checkErrors, QStringLiteral("Errors : 0"));
        QVERIFY(QFileInfo(pack).size() > 0);

        // A new project on it shows its tiles in the Item List, and they can be placed.
        clearAnswers();
        answers.dialogs.clear();
        gameName = "Castle Tiles";
        QVERIFY(pressTile("gettingStartedNewProject"));
        QCOMPARE(answers.dialogs, QStringList{"KNNewFileDialogV2"});
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        QVERIFY(view());
        QVERIFY(pickTile("Wall"));
        QVERIFY(pickTile("Grass"));
        clickCell(2, 2);
        QCOMPARE(boardItems().size(), 1);
        QVERIFY2(boardItems().first().contains("grass"), qPrintable(boardItems().join('\n')));
        snap("6-new-project", window);
    }

private Q_SLOTS:
    void init()
    {
        // Package authors work in administrator mode: the start page then offers the package tools.
        admin.emplace();
        QVERIFY(startEditor({}));
        otherDialog = [this](QDialog* dialog) { return answer(dialog); };
        // The screenshot run draws the message boxes of the check and of the packing too.
        KNDialogRunner::setRunner([this](QDialog* dialog) {
            const QString title = dialog->windowTitle();
            if (picture && (title == "Well done!" || title == "We are ok!") && showAndWait(dialog))
                snap(title == "Well done!" ? "3-check-result" : "5-compressed", dialog);
            return answers.answer(dialog);
        });
        KNFileChooser::setChooser([this](KNFileChooser::Kind, const QString& caption, const QString&, const QString&) {
            asked << caption;
            return choices.isEmpty() ? QString() : choices.takeFirst();
        });
        QVERIFY(QDir().mkpath(source()));
        QVERIFY(tilePicture(QColor(70, 150, 60), false).save(source("grass.png")));
        QVERIFY(tilePicture(QColor(160, 160, 170), true).save(source("wall.png")));
        managementButtons.clear();
        choices.clear();
        asked.clear();
        picture = nullptr;
        checkErrors.clear();
        checkLog.clear();
    }

    void cleanup()
    {
        stopEditor();
        admin.reset();
    }

    void ownPackage() { makeAndUseOwnPackage(); }

    // A tile naming a picture the package lacks: the check opens its log on the error at
    // once, without the praise, and the error stays out of the main log.
    void checkingABrokenPackage()
    {
        QByteArray content;
        createPackage(&content);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(VelmoraTestEnvironment::writeFile(
            source("content_1.ini"),
            QByteArray(content).replace("#[tile]\n", QByteArray(kTiles).replace("AutoBitmap2", "AutoBitmap9"))));
        managementButtons = QStringList{"checkPackageFolderButton"};
        choices = QStringList{source()};
        QVERIFY(pressTile("gettingStartedManagePackage"));
        QCOMPARE(answers.dialogs, (QStringList{"KNPackManagmentDialog", "KNLogDisplayDialog"}));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        QVERIFY2(checkErrors != "Errors : 0" && checkErrors.startsWith("Errors : "), qPrintable(checkErrors));
        QVERIFY2(checkLog.contains("AutoBitmap9"), qPrintable(checkLog));
        // The main log is the current one again.
        QVERIFY(!env->mainLogText().contains("AutoBitmap9"));
    }

    // tools/screenshot-journey runs this under a real X server: each dialog of the way and
    // the new project with the package's tiles.
    void screenshot()
    {
        QTemporaryDir scratch;
        const QString prefix = screenshotPrefix("ownpackage", scratch.path());
        picture = [prefix](const QString& step, QWidget* widget) {
            QTest::qWait(200);
            QVERIFY(widget->grab().save(prefix + step + ".png"));
        };
        makeAndUseOwnPackage();
    }
};

QTEST_MAIN(TestJourneyOwnPackage)
#include "tst_journey_ownpackage.moc"
