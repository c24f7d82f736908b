#include "journeyfixture.h"
#include "kndialogrunner.h"
#include "kneditorstatusbar.h"
#include "knnewfiledialogv2.h"
#include "knpackagedownloaddialog.h"
#include "knpictureexportdialog.h"
#include "kntexteditionwidget.h"
#include "kntreewidgetoption.h"
#include "knwatsthisdlg.h"
#include "knwhatsnewdialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

// The editor as a user meets it: the real main window, driven only through what a user
// touches, on a square and on a hexagonal game.
class TestJourney : public QObject, public JourneyFixture
{
    Q_OBJECT

    QString exportedFile;
    // What the Inspector does with the text it shows: typed over it and made bold when
    // typedText is set; what it showed lands in seenText and seenBold.
    QString typedText;
    QString seenText;
    bool seenBold = false;

    // The entry of the Levels menu that locks the level, known by its shortcut in every language.
    QAction* lockEntry(int level) const
    {
        for (QAction* menu : window->menuBar()->actions()) {
            for (QAction* entry : menu->menu() ? menu->menu()->actions() : QList<QAction*>()) {
                if (entry->shortcut() == QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + level)))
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

    // The board's items as the eye tells them apart: a text is known by its text and style,
    // not by its tile's number or by whether its angle 0 came from a turn.
    static QStringList shownItems()
    {
        QStringList items = boardItems();
        for (QString& item : items) {
            if (item.contains("|TEXT_TILE{"))
                item = "text|" + item.section('|', 3);
        }
        return items;
    }

    // The text tab of the Inspector: read, or typed over and made bold; then Escape.
    int inspectText(QDialog* dialog)
    {
        dialog->show();
        seenText.clear();
        seenBold = false;
        auto* tabs = dialog->findChild<QTabWidget*>();
        auto* editor = dialog->findChild<KNTextEditionWidget*>();
        if (tabs && editor) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tabs->indexOf(editor)).center());
            auto* text = editor->findChild<QTextEdit*>("textEdit");
            QAbstractButton* bold = editor->findChild<KNTreeWidgetOption*>()->checkBox("FONTBOLD");
            if (!typedText.isEmpty()) {
                text->setFocus();
                QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(text, typedText);
                QTest::mouseClick(bold, Qt::LeftButton, {}, QPoint(bold->height() / 2, bold->height() / 2));
            }
            seenText = text->toPlainText();
            seenBold = bold->isChecked();
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    }

    // Opens the Inspector on a cell, as the I key and a click do.
    bool inspect(int col, int row)
    {
        const int before = answers.dialogs.count("KNWatsThisDlg");
        if (!trigger("&Inspector"))
            return false;
        clickCell(col, row);
        return answers.dialogs.count("KNWatsThisDlg") == before + 1;
    }

    // The pixels of the text's blue in a cell of the exported picture.
    static int textPixels(const QImage& picture, int col, int row)
    {
        const QRect cell = board()->cell(col, row, true, false)->zoomedRect();
        const QSize boardSize = board()->pixelSize();
        const QRect area(QPoint(cell.left() * picture.width() / boardSize.width(), cell.top() * picture.height() / boardSize.height()),
                         QPoint(cell.right() * picture.width() / boardSize.width(), cell.bottom() * picture.height() / boardSize.height()));
        int blue = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                if (pixel.blue() > pixel.red() + 80)
                    ++blue;
            }
        }
        return blue;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(startEditor({{"sheet_game"}, {"sheet_bridges"}, {"journey_hex", true}}));
        otherDialog = [this](QDialog* dialog) {
            if (qobject_cast<KNWatsThisDlg*>(dialog))
                return inspectText(dialog);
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
        QTest::addColumn<QString>("addOn");
        QTest::addColumn<QString>("addOnTile");
        QTest::newRow("square") << "Sheet Game" << "90" << "Sheet Bridges" << "Bridge";
        QTest::newRow("hexagonal") << "Journey Hex" << "60" << QString() << QString();
    }

    // Whether the Item List offers a tile of that name.
    bool offered(const QString& name) const
    {
        auto* list = shown<KNTileSelectionWidget>();
        return list && list->tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).size() == 1;
    }

    void journey()
    {
        QFETCH(QString, game);
        QFETCH(QString, turned);
        QFETCH(QString, addOn);
        QFETCH(QString, addOnTile);
        gameName = game;
        if (!addOn.isEmpty())
            addOnsTaken = QStringList{addOn};
        QVERIFY(pressTile("gettingStartedNewProject"));
        QCOMPARE(answers.dialogs, QStringList{"KNNewFileDialogV2"});
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        QVERIFY(view());
        QVERIFY(!document()->isModified());
        // The add-on taken in the dialog brings its tile.
        if (!addOnTile.isEmpty())
            QVERIFY(offered(addOnTile));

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
        // A text from the Item List, typed over and made bold in the Inspector.
        auto* createText = shown<QToolButton>("toolButtonCreateText");
        QVERIFY(createText);
        QTest::mouseClick(createText, Qt::LeftButton);
        clickCell(6, 5);
        QCOMPARE(boardItems().size(), 4);
        typedText = "Camp";
        QVERIFY(inspect(6, 5));
        QCOMPARE(seenText, typedText);
        QVERIFY(seenBold);
        typedText.clear();
        const QStringList placed = shownItems();

        chosenFile = env->path("projects/journey.knv");
        QVERIFY(QDir().mkpath(env->path("projects")));
        QVERIFY(trigger("Save &As"));
        QVERIFY(QFile::exists(chosenFile));
        QVERIFY(!document()->isModified());
        // The text's point depends on the font's metrics; its style and letters do not.
        QStringList lines = savedBoard(chosenFile);
        QCOMPARE(lines.size(), 8);
        QVERIFY2(lines.at(5).startsWith("place_text, TEXT_TILE, , "), qPrintable(lines.at(5)));
        lines[5] = "place_text";
        QVERIFY2(lines.at(3).endsWith(", 32, true, true, false, false, 50, 130, 246, false, 255, 255, 255"), qPrintable(lines.at(3)));
        lines[3] = "bold blue font";
        QCOMPARE(lines, (QStringList{"place, field, , 2, 2, 0, 0", "place, field, , 4, 2, " + turned + ", 0",
                                     "place, rock, , 2, 2, 0, 0", "bold blue font", "prepare_text, text, /0043/0061/006d/0070",
                                     "place_text", "lock_level, 2", "hide_shadows, true"}));

        reopenFromRecent();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shownItems(), placed);
        QVERIFY(lockEntry(2)->isChecked());
        QVERIFY(!document()->isModified());
        if (!addOnTile.isEmpty())
            QVERIFY(offered(addOnTile));
        // Nothing in hand: the Preview dock names no tile of the closed project.
        QCOMPARE(shown<QLabel>("guidLabel")->text(), QString());
        QVERIFY(inspect(6, 5));
        QCOMPARE(seenText, QString("Camp"));
        QVERIFY(seenBold);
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
        QVERIFY(textPixels(picture, 6, 5) > 0);
        QCOMPARE(textPixels(picture, 8, 8), 0);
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
        QCOMPARE(answers.boxTexts, QStringList{"Unable to open the destination file.\nNo such file or directory"});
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

    // A package manager restart frees every installed game's pictures: nothing on screen may
    // still paint one, neither the start page a refused project brings back, with its row of
    // the last project, nor the views a good project repaints. The window is drawn at each step.
    void restartingThePackageManagerWithATilePreviewed()
    {
        chosenFile = env->path("projects/journey.knv");
        startProject("Sheet Game", chosenFile);
        QVERIFY(restartEditor());
        QVERIFY(pressTile("gettingStartedOpenFileWidget"));
        QCOMPARE(document()->fileName(), chosenFile);
        QVERIFY(pickTile("Rock"));
        QCOMPARE(shown<QLabel>("guidLabel")->text(), QString("rock"));
        QVERIFY(installGame({"refused_chain"}));
        clearAnswers();
        QVERIFY(trigger("Restart Package manager"));
        QCOMPARE(answers.boxTexts.size(), 2);
        QVERIFY(!window->grab().isNull());

        clearAnswers();
        gameName = "Refused Chain";
        answers.boxAnswer = KNMessageBox::MB_NO;
        QVERIFY(trigger("&New"));
        QCOMPARE(answers.boxTexts.size(), 1);
        QVERIFY(shown<KNGettingtartedWidget>("gettingStartedNewProject"));
        QVERIFY(!window->grab().isNull());
        QTest::qWait(50);

        clearAnswers();
        gameName = "Sheet Game";
        QVERIFY(trigger("&New"));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        QVERIFY(view());
        QVERIFY(pickTile("Field"));
        clickCell(2, 2);
        QCOMPARE(boardItems().size(), 1);
        QVERIFY(!window->grab().isNull());
    }

    // The editor's message line has room for its messages at every window size, from a
    // 1366 x 768 screen to a maximized window: the fields beside it give way first, and the
    // window with its docks fits the small screen.
    void statusMessagesFitAtEveryWindowSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("text");
        const QList<QPair<QByteArray, QSize>> sizes{{"1366 x 768", QSize(1366, 768)},
                                                    {"restored", QSize(1600, 986)},
                                                    {"maximized", QSize(1920, 1080)}};
        const QStringList texts{"Tile placed", "Cannot place tile", "File Saved",
                                "Tuile posée", "Impossible de poser la tuile", "Fichier enregistré"};
        for (const auto& size : sizes) {
            for (const QString& text : texts)
                QTest::addRow("%s, %s", size.first.constData(), qPrintable(text)) << size.second << text;
        }
    }

    void statusMessagesFitAtEveryWindowSize()
    {
        QFETCH(QSize, size);
        QFETCH(QString, text);
        gameName = "Sheet Game";
        QVERIFY(pressTile("gettingStartedNewProject"));
        QVERIFY(pickTile("Field"));
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
        QVERIFY2(window->minimumSizeHint().width() <= 1366 && window->minimumSizeHint().height() <= 768,
                 qPrintable(QString("%1 x %2").arg(window->minimumSizeHint().width()).arg(window->minimumSizeHint().height())));
        auto* editor = shown<KNBoardWidget>();
        QVERIFY(editor);
        // The fields say much, as over a tile in a long-named game.
        KNEditorStatusBar* status = editor->statusBar();
        status->setInfo(0, "12, 34");
        status->setInfo(1, "A game with a rather long name - 1.0");
        status->setInfo(2, "A tile with a long name");
        status->setInfo(5, "Placement mode");
        status->showStatusMessage(text);
        auto* messages = status->findChild<QStatusBar*>("messageBar");
        // QStatusBar writes its message 6 pixels from the left and 12 from the right.
        QTRY_VERIFY2(messages->width() - 18 >= messages->fontMetrics().horizontalAdvance(text),
                     qPrintable(QString("%1 pixels for %2").arg(messages->width()).arg(text)));
        // The fields beside it move once the bar has laid itself out again.
        QTRY_VERIFY(messages->geometry().right() < status->findChild<QLabel*>("cursorLabel")->geometry().left());
        QVERIFY(status->findChild<QLabel*>("fileLabel")->geometry().right() <= status->width());
    }

    // The largest dialogs open whole on a 1366 x 768 screen, their buttons and "don't show
    // again" box above its edge, with room for the window manager's title bar.
    void largeDialogsFitASmallScreen()
    {
        const QSize screen(1366, 768);
        KNWhatsNewDialog news;
        KNPackageDownloadDialog download;
        KNNewFileDialogV2 newProject;
        for (QDialog* dialog : std::initializer_list<QDialog*>{&news, &download, &newProject}) {
            KNDialogRunner::fitInto(dialog, screen);
            QVERIFY2(dialog->width() + 20 <= screen.width() && dialog->height() + 40 <= screen.height(),
                     qPrintable(QString("%1: %2 x %3").arg(dialog->objectName()).arg(dialog->width()).arg(dialog->height())));
        }
        // A dialog that fits keeps its size.
        const QSize before = news.size();
        KNDialogRunner::fitInto(&news, screen);
        QCOMPARE(news.size(), before);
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
        QTest::mouseClick(shown<QToolButton>("toolButtonCreateText"), Qt::LeftButton);
        clickCell(6, 5);
        typedText = "Camp";
        QVERIFY(inspect(6, 5));
        typedText.clear();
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
