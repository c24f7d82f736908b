#include "journeyfixture.h"
#include "knpictureexportdialog.h"
#include "kntreewidgetoption.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>

// The editor as a user meets it: the real main window, driven only through what a user
// touches, on a square and on a hexagonal game.
class TestJourney : public QObject, public JourneyFixture
{
    Q_OBJECT

    QString exportedFile;

    // The entry of the Levels menu that locks the level, known by its shortcut.
    QAction* lockEntry(int level) const
    {
        for (QAction* menu : window->menuBar()->actions()) {
            for (QAction* entry : menu->menu() ? menu->menu()->actions() : QList<QAction*>()) {
                if (entry->text().startsWith("(un)lock : ")
                    && entry->shortcut() == QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + level)))
                    return entry;
            }
        }
        return nullptr;
    }

    // The saved board lines of the project file, as "command, tile, , col, row, angle, level".
    static QStringList savedBoard(const QString& path)
    {
        QSettings project(path, QSettings::IniFormat);
        project.beginGroup("Board");
        QStringList lines;
        for (const QString& key : project.childKeys())
            lines << project.value(key).toStringList().join(", ");
        return lines;
    }

    // Writes the board picture to exportedFile and closes the export dialog.
    int exportPicture(QDialog* dialog)
    {
        dialog->show();
        // A tenth of the board's own size is plenty to find the tile in.
        auto* tree = dialog->findChild<KNTreeWidgetOption*>("treeOptionWidget");
        tree->checkBox("RATIOLOCK")->setChecked(true);
        QSpinBox* width = tree->spinBox("WIDTH");
        width->setFocus();
        QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(width, QString::number(width->value() / 10));
        QTest::keyClick(width, Qt::Key_Tab);
        auto* field = dialog->findChild<QLineEdit*>("fileLocationLineEdit");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, exportedFile);
        QTest::mouseClick(dialog->findChild<QToolButton*>("exportPictureToolButton"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
        return dialog->result();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(startEditor({{"sheet_game"}, {"journey_hex"}}));
        otherDialog = [this](QDialog* dialog) {
            return qobject_cast<KNPictureExportDialog*>(dialog) ? exportPicture(dialog) : int(QDialog::Rejected);
        };
    }

    void cleanup() { stopEditor(); }

    // A new project of the game with one tile placed at (col, row), saved under the name.
    void startProject(const QString& game, const QString& path)
    {
        gameName = game;
        QVERIFY(pressTile("gettingStartedNewProject"));
        QVERIFY(pickTile("Field"));
        clickCell(2, 2);
        chosenFile = path;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(trigger("Save &As"));
        QVERIFY(!document()->isModified());
        clearAnswers();
    }

    void journey_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("turned");
        QTest::newRow("square") << "Sheet Game" << "90";
        QTest::newRow("hexagonal") << "Journey Hex" << "60";
    }

    void journey()
    {
        QFETCH(QString, game);
        QFETCH(QString, turned);
        gameName = game;
        QVERIFY(pressTile("gettingStartedNewProject"));
        QCOMPARE(answers.dialogs, QStringList{"KNNewFileDialogV2"});
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        QVERIFY(view());
        QVERIFY(!document()->isModified());

        QVERIFY(pickTile("Field"));
        clickCell(2, 2);
        QCOMPARE(boardItems().size(), 1);
        QVERIFY(document()->isModified());
        // A right click turns the tile in hand; the next one lies turned.
        clickCell(4, 2, Qt::RightButton);
        clickCell(4, 2);
        QVERIFY(pickTile("Rock"));
        clickCell(2, 2);
        QCOMPARE(boardItems().size(), 3);
        QAction* lock = lockEntry(2);
        QVERIFY(lock);
        lock->trigger();
        QVERIFY(lockEntry(2)->isChecked());
        // The locked level takes nothing more.
        clickCell(4, 2);
        QCOMPARE(boardItems().size(), 3);
        const QStringList placed = boardItems();

        chosenFile = env->path("projects/journey.knv");
        QVERIFY(QDir().mkpath(env->path("projects")));
        QVERIFY(trigger("Save &As"));
        QVERIFY(QFile::exists(chosenFile));
        QVERIFY(!document()->isModified());
        QCOMPARE(savedBoard(chosenFile), (QStringList{"place, field, , 2, 2, 0, 0", "place, field, , 4, 2, " + turned + ", 0",
                                                      "place, rock, , 2, 2, 0, 0", "lock_level, 2", "hide_shadows, true"}));

        QVERIFY(trigger("&Close Project"));
        QCOMPARE(answers.boxTexts, QStringList{"Continue and clear everything ?"});
        QVERIFY(boardItems().isEmpty());
        clearAnswers();
        // The start page is gone once a project was open: the File menu keeps the recent list.
        QVERIFY(trigger("1 " + chosenFile));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        QCOMPARE(document()->fileName(), chosenFile);
        QCOMPARE(boardItems(), placed);
        QVERIFY(lockEntry(2)->isChecked());
        QVERIFY(!document()->isModified());

        // The board as a picture: the placed tile's frame in its cell, an empty cell blank.
        exportedFile = env->path("projects/journey.png");
        QVERIFY(trigger("&Export"));
        QVERIFY2(answers.dialogs.contains("KNPictureExportDialog"), qPrintable(answers.dialogs.join(',')));
        const QImage picture(exportedFile);
        QVERIFY(!picture.isNull());
        // The dark pixels met along the middle line of a cell.
        const auto darkPixels = [&picture](int col, int row) {
            const QRect cell = board()->cell(col, row, true, false)->zoomedRect();
            const QSize boardSize = board()->pixelSize();
            const int y = cell.center().y() * picture.height() / boardSize.height();
            int dark = 0;
            for (int x = cell.left() * picture.width() / boardSize.width();
                 x < (cell.right() + 1) * picture.width() / boardSize.width(); ++x) {
                if (picture.pixelColor(x, y).lightness() < 128)
                    ++dark;
            }
            return dark;
        };
        QVERIFY(darkPixels(2, 2) > 0);
        QVERIFY(darkPixels(4, 2) > 0);
        QCOMPARE(darkPixels(8, 8), 0);
    }

    // A folder gone between choosing and writing: the error is said, the work stays
    // unsaved in the editor and the earlier file is whole.
    void saveAsIntoAVanishedFolder()
    {
        const QString saved = env->path("projects/journey.knv");
        startProject("Sheet Game", saved);
        const QByteArray before = VelmoraTestEnvironment::readFile(saved);
        clickCell(4, 4);
        const QStringList items = boardItems();
        chosenFile = env->path("gone/journey.knv");
        QVERIFY(trigger("Save &As"));
        QCOMPARE(answers.boxTexts, QStringList{"Unable to open the destination file."});
        QVERIFY(document()->isModified());
        QCOMPARE(boardItems(), items);
        QVERIFY(!QFile::exists(chosenFile));
        QCOMPARE(VelmoraTestEnvironment::readFile(saved), before);
        // The project still belongs to the file it came from.
        QCOMPARE(document()->fileName(), saved);
    }

    // Broken or orphaned project files are refused with a message that names them; the
    // editor then opens a sound project as before.
    void reopeningABrokenProject_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut before its packages") << "cut";
        QTest::newRow("game removed") << "game";
    }

    void reopeningABrokenProject()
    {
        QFETCH(QString, damage);
        const QString saved = env->path("projects/journey.knv");
        startProject("Sheet Game", saved);
        const QStringList items = boardItems();
        QVERIFY(trigger("&Close Project"));
        QString broken = env->path("projects/broken.knv");
        const QByteArray whole = VelmoraTestEnvironment::readFile(saved);
        if (damage == "cut") {
            // Cut in the middle of its groups (the preview picture fills the second half).
            QVERIFY(VelmoraTestEnvironment::writeFile(broken, whole.left(whole.indexOf("[Global]") + 12)));
        } else {
            QVERIFY(VelmoraTestEnvironment::writeFile(broken, whole));
            QVERIFY(QDir(env->path("data/packages/sheet_game")).removeRecursively());
            QVERIFY(trigger("Restart Package manager"));
        }
        clearAnswers();
        chosenFile = broken;
        QVERIFY(trigger("&Open"));
        QVERIFY2(answers.boxTexts.join('\n').contains("broken.knv"), qPrintable(answers.boxTexts.join('\n')));
        QVERIFY(boardItems().isEmpty());
        QVERIFY(document()->fileName() != broken);
        if (damage == "game")
            return;
        clearAnswers();
        chosenFile = saved;
        QVERIFY(trigger("&Open"));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        QCOMPARE(boardItems(), items);
    }

    // Leaving with unsaved work asks first; staying keeps everything.
    void closingWithUnsavedWork()
    {
        startProject("Sheet Game", env->path("projects/journey.knv"));
        clickCell(4, 4);
        const QStringList items = boardItems();
        answers.boxAnswer = KNMessageBox::MB_YES_DONT_ASK; // "Don't leave"
        QVERIFY(!window->close());
        QCOMPARE(answers.boxTexts, QStringList{"Save your changes before leaving?"});
        QVERIFY(window->isVisible());
        QVERIFY(document()->isModified());
        QCOMPARE(boardItems(), items);
    }

    // tools/screenshot-journey runs this under a real X server: the window at each step.
    void screenshot_data() { journey_data(); }

    void screenshot()
    {
        QFETCH(QString, game);
        QTemporaryDir dir;
        const QString prefix = screenshotPrefix(QString::fromLatin1(QTest::currentDataTag()), dir.path());
        const auto take = [this, &prefix](const QString& step) { QVERIFY(takeScreenshot(prefix, step)); };
        gameName = game;
        take("1-start-page");
        QVERIFY(pressTile("gettingStartedNewProject"));
        take("2-new-project");
        QVERIFY(pickTile("Field"));
        clickCell(2, 2);
        clickCell(4, 2, Qt::RightButton);
        clickCell(4, 2);
        QVERIFY(pickTile("Rock"));
        clickCell(2, 2);
        lockEntry(2)->trigger();
        take("3-placed-and-locked");
        chosenFile = env->path("projects/journey.knv");
        QVERIFY(QDir().mkpath(env->path("projects")));
        QVERIFY(trigger("Save &As"));
        QVERIFY(trigger("&Close Project"));
        take("4-closed");
        QVERIFY(trigger("1 " + chosenFile));
        take("5-reopened");
    }
};

QTEST_MAIN(TestJourney)
#include "tst_journey.moc"
