#include "boardfixture.h"
#include "knboard.h"
#include "kndialogrunner.h"
#include "knexportdialog.h"
#include "knfilechooser.h"
#include "knmessagebox.h"
#include "knmissionexportdialog.h"
#include "knpictureexportdialog.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagelayername.h"
#include "kntreewidgetoption.h"
#include "limitedchild.h"
#include "velmoratest.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <optional>

using namespace BoardFixture;
using Set = KNSettingsManager;

namespace {

// The board of these tests: 10 x 6 cells of 50 pixels drawn three times larger, so its
// render size is 1500 x 900; a cell covers 150 x 150 render pixels.
const QSize kRenderSize(1500, 900);
// The tile and background colours differ by 180, 140 and 40 in their channels, far more than the
// largest tolerance used here, 12, so a lossy picture cannot pass one for the other.
const QColor kTileColour(200, 20, 20);
const QColor kBackground(20, 160, 60);

KNBoard* board()
{
    return KNRessourceManager::instance()->board();
}

// A null widget fails the test and ends this helper before rect() is called. QVERIFY leaves only
// the function it stands in, so the calling test goes on to its next line.
void click(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Replaces what a field shows with typed text, as a user does.
void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    // Ctrl+A and Delete empty a line edit and a spin box alike. With an empty text nothing is
    // typed afterwards and the field stays empty, which the rows without a file name rely on.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Walks a combo box with the keyboard until it shows the entry.
void choose(QComboBox* combo, const QString& text)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    // The loop takes at most count() steps, so an entry that does not exist ends at the last one
    // and fails in the comparison below instead of looping forever.
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), text);
}

// Compares the channels one by one and leaves alpha out. A tolerance of 0 asks for equal red,
// green and blue.
bool sameColour(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// One object runs all the tests, so the recording members below are shared between them and have
// to be cleared in init().
class tst_PictureExport : public QObject
{
    Q_OBJECT

public:
    // Run by a child whose files cannot grow past a limit: exports over arguments[0] and
    // answers whether the error box came and the file stayed as it was.
    Q_INVOKABLE bool exportOver(const QStringList& arguments)
    {
        // value(0) gives an empty string when no argument came, where operator[] would assert.
        const QString target = arguments.value(0);
        const QByteArray before = VelmoraTestEnvironment::readFile(target);
        buildBoard();
        // Board, answer and dialog runner are set here, so this method does not depend on init()
        // having run.
        boxAnswer = KNMessageBox::MB_YES;
        KNDialogRunner::setRunner([this](QDialog* dialog) { return answerDialog(dialog); });
        auto dialog = open();
        typeInto(field(*dialog), target);
        // Two boxes must come in this order: the replace question, answered Yes, and then the
        // error. The text after the first line break is the system's reason; it only has to be
        // non-empty, as its wording is not fixed here.
        click(button(*dialog, "exportPictureToolButton"));
        // The box gives the system's reason under its message.
        return boxTexts.size() == 2 && boxTexts.first() == "The file already exists. Replace?"
               && boxTexts.last().startsWith("Something goes wrong when exporting.\n")
               && boxTexts.last().section('\n', 1).size() > 0 && VelmoraTestEnvironment::readFile(target) == before
               && statusOf(*dialog).isEmpty();
    }

private:
    // Optional so that init() can build a new environment for each test and cleanup() can destroy
    // it between tests, while the test object itself lives on.
    std::optional<VelmoraTestEnvironment> env;
    // Titles and texts grow together, one entry for each message box in the order they came, so an
    // empty list proves that no box was raised.
    QStringList boxTitles;
    QStringList boxTexts;
    // The id of the button to press in the next boxes. A test changes it before the click that
    // raises the box.
    int boxAnswer = KNMessageBox::MB_YES;
    // The addresses the dialog asked the desktop to open; the handler set in init() records them
    // and opens nothing.
    QList<QUrl> opened;

    // Takes the place of running a dialog modally: it reads the box, presses a button in code and
    // returns the result at once, so no test waits for a user.
    int answerDialog(QDialog* dialog)
    {
        auto* box = qobject_cast<KNMessageBox*>(dialog);
        // Any other kind of dialog is turned down with a warning. backgroundColour() needs a
        // colour dialog accepted and therefore installs its own runner.
        if (!box) {
            qWarning("unexpected dialog %s", dialog->metaObject()->className());
            return QDialog::Rejected;
        }
        boxTitles << box->windowTitle();
        boxTexts << box->findChild<QLabel*>("mainLabel")->text();
        // A box without the wanted button is answered with its Ok.
        QPushButton* button = box->findChild<QPushButton*>(QString::number(boxAnswer));
        // The buttons of a box are found by their id written as object name. This fallback lets
        // one boxAnswer serve a whole test: with MB_YES the replace question gets its Yes, and an
        // error box without such a button gets its Ok.
        if (!button)
            button = box->findChild<QPushButton*>(QString::number(KNMessageBox::MB_OK));
        // Pressing the button first lets the box set its own result, which is then what the caller
        // receives.
        button->click();
        return box->result();
    }

    // 10 x 6 cells of 50 pixels at render zoom 3, a tile on level 1 in cell (0, 0), the
    // export background stored for the project.
    static void buildBoard(const QSize& cells = QSize(10, 6))
    {
        // A test may call this again after init() has, to get a board of another size; the project
        // is reset first so that the earlier board and its tile do not carry over.
        resetCurrentProject();
        setCurrentGrid(kSquare, QSize(50, 50));
        setSetting(Set::SET_TILEPICTURESCALE, 3.0f);
        // This clears the export settings, so the background colour is stored after it, and a test
        // that calls buildBoard() itself must store its width, height or path afterwards too.
        KNSettingsManager::instance()->resetExportConfiguration();
        KNSettingsManager::instance()->setColor(Set::SET_EXPORT_BACKGROUND, kBackground);
        QVERIFY(board()->setSize(cells));
        // A board without cells has no place for the tile, and placing it would fail the test.
        if (cells.isEmpty())
            return;
        TileSpec wanted;
        wanted.guid = QStringLiteral("red");
        // Positions on the board are in unscaled pixels: (25, 25) is the centre of the first 50
        // pixel cell. In a picture at the render size the same spot is (75, 75).
        QVERIFY(board()->placeTile(addTile(wanted, kTileColour), QPoint(25, 25), KNTilePackageTile::ANGLE_0));
    }

    // The caller owns the dialog, which is destroyed at the end of the test and thus before
    // cleanup() resets the project and the environment.
    static std::unique_ptr<KNPictureExportDialog> open()
    {
        auto dialog = std::make_unique<KNPictureExportDialog>(nullptr);
        dialog->show();
        // Key presses and clicks need a window on screen. QVERIFY returns without a value and
        // cannot stand in a function that returns one, so a failure is only logged here.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("the export dialog was not shown");
        return dialog;
    }

    static KNTreeWidgetOption* tree(KNPictureExportDialog& dialog)
    {
        return dialog.findChild<KNTreeWidgetOption*>("treeOptionWidget");
    }

    // The key is that of an option in the tree, such as WIDTH, HEIGHT or COMPRESSION.
    static QSpinBox* spin(KNPictureExportDialog& dialog, const QString& key)
    {
        return tree(dialog)->spinBox(key);
    }

    // Reads the size from the two fields and not from the settings, so it sees a change before the
    // dialog stores it.
    static QSize sizeFields(KNPictureExportDialog& dialog)
    {
        return QSize(spin(dialog, "WIDTH")->value(), spin(dialog, "HEIGHT")->value());
    }

    static QLineEdit* field(KNPictureExportDialog& dialog)
    {
        return dialog.findChild<QLineEdit*>("fileLocationLineEdit");
    }

    static QToolButton* button(KNPictureExportDialog& dialog, const char* name)
    {
        return dialog.findChild<QToolButton*>(name);
    }

    static QString statusOf(KNPictureExportDialog& dialog)
    {
        return dialog.findChild<QStatusBar*>()->currentMessage();
    }

    // Clicks only when the state differs, because a click toggles: asking for a state the box
    // already has must not switch it away. The final comparison fails if the click had no effect.
    static void check(KNPictureExportDialog& dialog, const QString& key, bool checked)
    {
        QAbstractButton* box = tree(dialog)->checkBox(key);
        QVERIFY2(box, qPrintable(key));
        if (box->isChecked() != checked)
            click(box);
        QCOMPARE(box->isChecked(), checked);
    }

    static QImage clipboardPicture(KNPictureExportDialog& dialog)
    {
        // Clearing first means that a copy that fails gives a null picture instead of the one left
        // by an earlier copy.
        QApplication::clipboard()->clear();
        click(button(dialog, "copyToClipboardToolButton"));
        return QApplication::clipboard()->image();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A fixed style keeps the look and the hit areas of the widgets the same, whatever style
        // the desktop would choose.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
    }

    void init()
    {
        // The environment comes first, as the lines below and the tests take their paths and log
        // from it. emplace() replaces any environment still held.
        env.emplace();
        QVERIFY(env->isValid());
        // exportFails() reads this log to learn which check stopped an export.
        env->useMainLog();
        boxTitles.clear();
        boxTexts.clear();
        boxAnswer = KNMessageBox::MB_YES;
        opened.clear();
        KNDialogRunner::setRunner([this](QDialog* dialog) { return answerDialog(dialog); });
        // Returning true reports the address as opened, so the dialog goes on as if the desktop
        // had accepted it.
        KNPlatform::setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        // The default chooser answers with an empty string, which the dialog takes as a cancelled
        // choice, and leaves a warning in the test output. chooseFile() puts its own in place.
        KNFileChooser::setChooser([](KNFileChooser::Kind, const QString&, const QString&, const QString&) {
            qWarning("unexpected file choice");
            return QString();
        });
        buildBoard();
    }

    void cleanup()
    {
        // The lambdas hold a pointer to this object, and the chooser of chooseFile() holds
        // references to locals of that test, so none of them may outlive the test.
        // Default-constructed handlers take their place.
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
        KNPlatform::setUrlOpener(KNPlatform::UrlOpener());
        KNFileChooser::setChooser(KNFileChooser::Chooser());
        // The reverse of init(): the project is reset while the environment still exists.
        resetCurrentProject();
        env.reset();
    }

    void sizeWhenOpening_data()
    {
        QTest::addColumn<int>("storedWidth");
        QTest::addColumn<int>("storedHeight");
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<QSize>("shown");
        // A stored size of -1 means that none is stored, and the dialog opens with the render size
        // of the board.
        QTest::newRow("render size") << -1 << -1 << QSize(10, 6) << kRenderSize;
        QTest::newRow("stored size") << 640 << 480 << QSize(10, 6) << QSize(640, 480);
        // A stored size wins even when the ratio of the board is another: 4 x 4 cells would render
        // as 600 x 600, yet 640 x 480 is shown.
        QTest::newRow("stored size of another board") << 640 << 480 << QSize(4, 4) << QSize(640, 480);
        // 100 is the smallest side the fields take, so a stored 50 is raised while the height of
        // 480 stays.
        QTest::newRow("too narrow") << 50 << 480 << QSize(10, 6) << QSize(100, 480);
        // 267 cells of 150 pixels make 40050, which is cut to the largest side, 32000. The height,
        // 2 x 150 = 300, is not scaled along with it.
        QTest::newRow("render width past the limit") << -1 << -1 << QSize(267, 2) << QSize(32000, 300);
        // The render size is 0 x 0 here, so both fields rest at their minimum of 100.
        QTest::newRow("empty board") << -1 << -1 << QSize(0, 0) << QSize(100, 100);
    }

    void sizeWhenOpening()
    {
        QFETCH(int, storedWidth);
        QFETCH(int, storedHeight);
        QFETCH(QSize, cells);
        QFETCH(QSize, shown);
        // This has to come before the two settings below, because it resets the export
        // configuration and would wipe them.
        buildBoard(cells);
        setSetting(Set::SET_EXPORT_WIDTH, storedWidth);
        setSetting(Set::SET_EXPORT_HEIGHT, storedHeight);
        auto dialog = open();
        QCOMPARE(sizeFields(*dialog), shown);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Export your creation"));
    }

    void ratioLock_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("typedKey");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QSize>("result");
        // The lock keeps the ratio of the render size, 1500 to 900 or 5 to 3: a width of 750 gives
        // 750 x 900 / 1500 = 450, and in the next row a height of 300 gives 300 x 1500 / 900 =
        // 500.
        QTest::newRow("locked width") << true << "WIDTH" << 750 << QSize(750, 450);
        QTest::newRow("locked height") << true << "HEIGHT" << 300 << QSize(500, 300);
        // A height of 30000 asks for a width of 50000, which is cut to 32000. The typed height is
        // left as it is, so at the limit the ratio is no longer kept.
        QTest::newRow("locked, past the largest side") << true << "HEIGHT" << 30000 << QSize(32000, 30000);
        // Without the lock the other side stays at the render size the dialog opened with.
        QTest::newRow("free width") << false << "WIDTH" << 750 << QSize(750, 900);
        QTest::newRow("free height") << false << "HEIGHT" << 300 << QSize(1500, 300);
    }

    void ratioLock()
    {
        QFETCH(bool, locked);
        QFETCH(QString, typedKey);
        QFETCH(int, typed);
        QFETCH(QSize, result);
        auto dialog = open();
        check(*dialog, "RATIOLOCK", locked);
        typeInto(spin(*dialog, typedKey), QString::number(typed));
        QCOMPARE(sizeFields(*dialog), result);

        // The reset brings the render size back, whatever the lock.
        click(tree(*dialog)->toolButton("RESETSIZE"));
        QCOMPARE(sizeFields(*dialog), kRenderSize);
    }

    // Without a render size there is no ratio to keep.
    void ratioLockOnAnEmptyBoard()
    {
        buildBoard(QSize(0, 0));
        auto dialog = open();
        check(*dialog, "RATIOLOCK", true);
        typeInto(spin(*dialog, "WIDTH"), "750");
        // Only the typed side moves; the height remains at the minimum of 100 that an empty board
        // opens with.
        QCOMPARE(sizeFields(*dialog), QSize(750, 100));
    }

    void exportWrites_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("readFormat");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("png at the render size") << "png" << kRenderSize << QByteArray("png") << 0;
        // Neither side follows the 5 to 3 ratio of the board, so the whole picture is stretched
        // and the sample points have to be worked out from each side on its own.
        QTest::newRow("png stretched into a square") << "png" << QSize(1000, 1000) << QByteArray("png") << 0;
        // JPEG is lossy, hence the tolerance of 12 for each channel; PNG and BMP must give the
        // exact colours. QImageReader calls the format jpeg, while the file suffix is jpg.
        QTest::newRow("jpg") << "jpg" << kRenderSize << QByteArray("jpeg") << 12;
        QTest::newRow("bmp, smaller") << "bmp" << QSize(600, 360) << QByteArray("bmp") << 0;
    }

    void exportWrites()
    {
        QFETCH(QString, format);
        QFETCH(QSize, size);
        QFETCH(QByteArray, readFormat);
        QFETCH(int, tolerance);
        auto dialog = open();
        // With the lock on, typing the height would change the width entered just before.
        check(*dialog, "RATIOLOCK", false);
        typeInto(spin(*dialog, "WIDTH"), QString::number(size.width()));
        typeInto(spin(*dialog, "HEIGHT"), QString::number(size.height()));
        // The name is typed with the png suffix for every row, so choosing jpg or bmp afterwards
        // has a suffix to exchange.
        typeInto(field(*dialog), env->path("out/board.png"));
        QVERIFY(QDir().mkpath(env->path("out")));
        // A format change gives the file name its suffix.
        choose(tree(*dialog)->comboBox("FORMAT"), format);
        const QString written = env->path("out/board." + format);
        QCOMPARE(field(*dialog)->text(), written);

        click(button(*dialog, "exportPictureToolButton"));
        // The folder holds no file yet, so not even the replace question may come.
        QCOMPARE(boxTexts, QStringList());
        QCOMPARE(statusOf(*dialog), QStringLiteral("Export ok"));
        QImageReader reader(written);
        QCOMPARE(reader.format(), readFormat);
        const QImage picture = reader.read();
        QCOMPARE(picture.size(), size);
        // The tile fills cell (0, 0), a tenth of the width and a sixth of the height.
        const QPoint inTile(size.width() / 20, size.height() / 12);
        // This point is the middle of the cell in column 7, row 3, counted from 0, which holds no
        // tile. At 1500 x 900 it is (1125, 525) and the point in the tile is (75, 75); at 600 x
        // 360 they are (450, 210) and (30, 30).
        const QPoint emptyCell(size.width() * 15 / 20, size.height() * 7 / 12);
        QVERIFY2(sameColour(picture.pixelColor(inTile), kTileColour, tolerance),
                 qPrintable(picture.pixelColor(inTile).name()));
        QVERIFY2(sameColour(picture.pixelColor(emptyCell), kBackground, tolerance),
                 qPrintable(picture.pixelColor(emptyCell).name()));
        // The picture must be the only file in the folder: no board.png from before the format
        // change and no temporary file may remain.
        QVERIFY(QDir(env->path("out")).entryList(QDir::Files) == QStringList{"board." + format});
    }

    void replaceQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QVariant>("remembered");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");
        // An invalid QVariant stands for no remembered answer, so the question has to come.
        QTest::newRow("No") << int(KNMessageBox::MB_NO) << QVariant() << true << false;
        QTest::newRow("Yes") << int(KNMessageBox::MB_YES) << QVariant() << true << true;
        QTest::newRow("Yes, and don't ask again")
            << int(KNMessageBox::MB_YES_DONT_ASK) << QVariant() << true << true;
        // The box would be answered No, yet the file is replaced: this shows that the remembered
        // value decided and that no box was raised.
        QTest::newRow("remembered Yes") << int(KNMessageBox::MB_NO) << QVariant(128) << false << true;
    }

    void replaceQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QVariant, remembered);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        setSetting(Set::SET_SD_EXPORTREPLACE, remembered);
        const QString target = env->path("board.png");
        QVERIFY(VelmoraTestEnvironment::writeFile(target, "an older picture"));
        boxAnswer = answer;
        auto dialog = open();
        typeInto(field(*dialog), target);
        click(button(*dialog, "exportPictureToolButton"));

        // The whole list is compared, so an error box after the question would fail the test as
        // well.
        QCOMPARE(boxTitles, asked ? QStringList{"Replace ?"} : QStringList());
        if (replaced) {
            // The old content is plain text and would load as a null picture, so a matching size
            // proves that a new picture was written.
            QCOMPARE(QImage(target).size(), kRenderSize);
            QCOMPARE(statusOf(*dialog), QStringLiteral("Export ok"));
        } else {
            QCOMPARE(VelmoraTestEnvironment::readFile(target), QByteArray("an older picture"));
            QCOMPARE(statusOf(*dialog), QString());
        }
    }

    // The box says why when the system or the dialog knows: a folder that cannot hold the
    // file, or no name at all, which is found before any drawing (the size past the cap
    // would otherwise be refused first).
    void exportFails_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("reason");
        // The folder is never created here, so opening the target fails with the reason given by
        // the system.
        QTest::newRow("missing folder") << "missing/board.png" << kRenderSize << "No such file or directory";
        QTest::newRow("folder is a file") << "board.png/board.png" << kRenderSize << "Not a directory";
        // 32000 is allowed for each side alone, but not for both together. This refusal carries no
        // reason, so the box shows its plain message.
        QTest::newRow("picture past the size cap") << "board.png" << QSize(32000, 32000) << "";
        QTest::newRow("no file name") << "" << kRenderSize << "No file name is given.";
        // Two things are wrong at once. The missing name has to be the one reported, which fixes
        // the order of the checks.
        QTest::newRow("no file name, past the cap") << "" << QSize(32000, 32000) << "No file name is given.";
        QTest::newRow("blank file name") << "   " << kRenderSize << "No file name is given.";
    }

    void exportFails()
    {
        QFETCH(QString, target);
        QFETCH(QSize, size);
        QFETCH(QString, reason);
        // Puts a plain file where the path expects a folder, so that going through it fails.
        if (target.startsWith("board.png/"))
            QVERIFY(VelmoraTestEnvironment::writeFile(env->path("board.png"), "a file, no folder"));
        auto dialog = open();
        check(*dialog, "RATIOLOCK", false);
        typeInto(spin(*dialog, "WIDTH"), QString::number(size.width()));
        typeInto(spin(*dialog, "HEIGHT"), QString::number(size.height()));
        // An empty or blank name is typed as it stands. Joined to the path of the environment it
        // would no longer be a missing name.
        typeInto(field(*dialog), target.trimmed().isEmpty() ? target : env->path(target));
        click(button(*dialog, "exportPictureToolButton"));
        QCOMPARE(boxTitles, QStringList{"Error"});
        const QString message = "Something goes wrong when exporting.";
        // A reason stands on a second line under the message; without one there is no trailing
        // line break.
        QCOMPARE(boxTexts, QStringList{reason.isEmpty() ? message : message + "\n" + reason});
        QCOMPARE(statusOf(*dialog), QString());
        // The log line about the size must be absent, which shows that the dialog stopped at the
        // missing name before it came to the size.
        if (target.trimmed().isEmpty())
            QVERIFY(!env->mainLogText().contains("too large to be exported"));
        // Skipped for the row in which the test itself wrote board.png; in the others a failed
        // export must not leave a file of that name.
        if (!target.startsWith("board.png/"))
            QVERIFY(!QFileInfo::exists(env->path("board.png")));
    }

    // A name typed without a picture suffix is written with the format's; a picture suffix in
    // any case is kept, and a dot elsewhere in the name stays part of it.
    void typedNameGetsTheFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "png" << "board" << "board.png";
        QTest::newRow("no suffix, jpg") << "jpg" << "board" << "board.jpg";
        // The ending .v3 is no picture suffix, so .bmp is added to the full name instead of taking
        // its place.
        QTest::newRow("dot in the name") << "bmp" << "hexagone.v3" << "hexagone.v3.bmp";
        QTest::newRow("picture suffix") << "png" << "hexagone.v3.png" << "hexagone.v3.png";
        QTest::newRow("capitals") << "png" << "board.PNG" << "board.PNG";
    }

    void typedNameGetsTheFormat()
    {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // The format is stored before opening and not chosen in the combo box, so the name is
        // typed after the format is set and gets its suffix from the export, not from a format
        // change.
        setSetting(Set::SET_EXPORT_FORMAT, format);
        QVERIFY(QDir().mkpath(env->path("out")));
        auto dialog = open();
        typeInto(field(*dialog), env->path("out/" + typed));
        click(button(*dialog, "exportPictureToolButton"));
        QCOMPARE(boxTexts, QStringList());
        QCOMPARE(statusOf(*dialog), QStringLiteral("Export ok"));
        // Listing the folder also shows that nothing was written under the name as typed.
        QCOMPARE(QDir(env->path("out")).entryList(QDir::Files), QStringList{written});
        // The field names the file written, so "Open image" finds it.
        QCOMPARE(field(*dialog)->text(), env->path("out/" + written));
        QCOMPARE(QImageReader(env->path("out/" + written)).format(),
                 format == "jpg" ? QByteArray("jpeg") : format.toLatin1());
    }

    // The disk fills up while the picture goes out: the earlier file stays whole.
    void failedWriteKeepsTheOldFile()
    {
        const QString target = env->path("board.png");
        QVERIFY(VelmoraTestEnvironment::writeFile(target, "an older picture"));
        // The limit is put on a child process so that the test run itself can go on writing files.
        // The child runs exportOver() with the target as its only argument, and its output is
        // printed if either check below fails.
        const LimitedRun run = runWithFileSizeLimit(1000, "exportOver", {target});
        QVERIFY2(run.ran, qPrintable(run.output));
        QVERIFY2(run.succeeded, qPrintable(run.output));
        QCOMPARE(VelmoraTestEnvironment::readFile(target), QByteArray("an older picture"));
        // Hidden files are listed too, so a partly written file whose name starts with board would
        // be found next to the old one.
        QCOMPARE(QDir(env->path("")).entryList({"board*"}, QDir::Files | QDir::Hidden), QStringList{"board.png"});
    }

    // A board too large to be drawn has no picture to export or copy.
    void boardTooLargeToDraw()
    {
        // 267 cells of 150 pixels are 40050 wide. The size fields stop at 32000, as
        // sizeWhenOpening() shows, but the board itself still cannot be drawn.
        buildBoard(QSize(267, 2));
        auto dialog = open();
        typeInto(field(*dialog), env->path("board.png"));
        click(button(*dialog, "exportPictureToolButton"));
        click(button(*dialog, "copyToClipboardToolButton"));
        // One box for the export and one for the copy, both without a reason. The copy has to
        // report the failure just as the export does.
        QCOMPARE(boxTexts, QStringList(2, "Something goes wrong when exporting."));
        QVERIFY(!QFileInfo::exists(env->path("board.png")));
    }

    void chooseFile_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("remembered");
        // The suffix of the chosen name gives way to that of the current format, and the place
        // remembered for the next choice is kept without any suffix.
        QTest::newRow("png as bmp") << "bmp" << "out/board.png" << "out/board.bmp" << "out/board";
        // The two results cut the name at different dots: the field exchanges only the last suffix
        // and shows plan.old.jpg, while the remembered name ends before the first dot, as plan.
        QTest::newRow("two dots") << "jpg" << "maps/plan.old.png" << "maps/plan.old.jpg" << "maps/plan";
        // Here .v3 is part of the name, so .png is added behind it; the remembered name still ends
        // at the first dot, as hexagone.
        QTest::newRow("dot, no picture suffix") << "png" << "maps/hexagone.v3" << "maps/hexagone.v3.png" << "maps/hexagone";
        QTest::newRow("no suffix") << "png" << "maps/plan" << "maps/plan.png" << "maps/plan";
        // An empty answer means cancelled: the field and the remembered place keep the values
        // stored below.
        QTest::newRow("cancelled") << "png" << "" << "kept.png" << "last/picture";
    }

    void chooseFile()
    {
        QFETCH(QString, format);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        QFETCH(QString, remembered);
        setSetting(Set::SET_EXPORT_FORMAT, format);
        // The stored name already has the suffix of the stored format, so opening the dialog must
        // show it unchanged.
        setSetting(Set::SET_EXPORT_PATH, env->path("kept." + format));
        setSetting(Set::SET_LASTEXPORTDIR, env->path("last/picture"));
        QStringList asked;
        KNFileChooser::setChooser([&](KNFileChooser::Kind kind, const QString& caption, const QString& start,
                                      const QString& filter) {
            // Each call adds four strings, so the comparison below also fails if the chooser is
            // asked twice.
            asked << QString::number(kind) << caption << start << filter;
            return chosen.isEmpty() ? QString() : env->path(chosen);
        });
        auto dialog = open();
        QCOMPARE(field(*dialog)->text(), env->path("kept." + format));
        click(button(*dialog, "selectPictureToolButton"));
        QCOMPARE(asked, (QStringList{QString::number(KNFileChooser::CHOOSE_SAVE_FILE), "Select picture name",
                                     env->path("last/picture"), "Picture files (*.jpg *.png *.bmp)"}));
        QCOMPARE(field(*dialog)->text(), env->path(shown));
        QCOMPARE(setting(Set::SET_LASTEXPORTDIR).toString(), env->path(remembered));
    }

    // The clipboard always gets the whole preview, at the render size.
    void copyToClipboard()
    {
        auto dialog = open();
        check(*dialog, "RATIOLOCK", false);
        // A size unlike the render size in both extent and ratio, so a copy that followed the
        // fields would be noticed.
        typeInto(spin(*dialog, "WIDTH"), "640");
        typeInto(spin(*dialog, "HEIGHT"), "640");
        const QImage picture = clipboardPicture(*dialog);
        QCOMPARE(picture.size(), kRenderSize);
        QCOMPARE(picture.pixelColor(75, 75), kTileColour);
        QCOMPARE(statusOf(*dialog), QStringLiteral("Image copied to clipbboard"));
    }

    void openWithTheDesktop_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("button");
        // An empty openedPath means that nothing may be opened and the box must come; the other
        // paths are taken relative to the environment.
        QTest::addColumn<QString>("openedPath");
        // findChild() compares object names exactly, so the lower-case t in openPicturetoolButton
        // has to stay in step with the form.
        QTest::newRow("picture") << "pictures/board.png" << "openPicturetoolButton" << "pictures/board.png";
        QTest::newRow("picture, capital suffix") << "pictures/board.JPEG" << "openPicturetoolButton"
                                                 << "pictures/board.JPEG";
        QTest::newRow("script") << "pictures/run.sh" << "openPicturetoolButton" << "";
        QTest::newRow("missing picture") << "pictures/gone.png" << "openPicturetoolButton" << "";
        // The link has a picture suffix but leads to run.sh, so the name of the link alone must
        // not be enough to open it.
        QTest::newRow("link to a script") << "pictures/script.png" << "openPicturetoolButton" << "";
        QTest::newRow("folder named as a picture") << "pictures/folder.png" << "openPicturetoolButton" << "";
        QTest::newRow("empty field") << "" << "openPicturetoolButton" << "";
        QTest::newRow("folder of a picture") << "pictures/board.png" << "openFolderButton" << "pictures";
        // The folder button needs only the folder to exist, not the picture named in the field.
        QTest::newRow("folder of a missing picture") << "pictures/gone.png" << "openFolderButton" << "pictures";
        QTest::newRow("missing folder") << "elsewhere/board.png" << "openFolderButton" << "";
        QTest::newRow("empty field, folder") << "" << "openFolderButton" << "";
    }

    void openWithTheDesktop()
    {
        QFETCH(QString, name);
        QFETCH(QString, button);
        QFETCH(QString, openedPath);
        // The files hold a few letters and no picture data, so the rows that open them show that
        // the dialog does not decode a file before handing it over.
        for (const char* file : {"pictures/board.png", "pictures/board.JPEG", "pictures/run.sh"})
            QVERIFY(VelmoraTestEnvironment::writeFile(env->path(file), "content"));
        QVERIFY(QDir().mkpath(env->path("pictures/folder.png")));
        // QFile::link() takes the existing file first and the name of the new link second.
        QVERIFY(QFile::link(env->path("pictures/run.sh"), env->path("pictures/script.png")));
        setSetting(Set::SET_EXPORT_PATH, name.isEmpty() ? QString() : env->path(name));
        auto dialog = open();
        // The fetched string named button hides the method of the same name, hence this->.
        click(this->button(*dialog, qPrintable(button)));
        if (openedPath.isEmpty()) {
            QCOMPARE(opened, QList<QUrl>());
            QCOMPARE(boxTexts, QStringList{"Cannot find picture."});
        } else {
            QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(env->path(openedPath))});
            QCOMPARE(boxTexts, QStringList());
        }
    }

    // Level rows decide what the picture shows; levels without a row and the shadows look
    // as in the editor, the reporting tools never show.
    void levelsInThePicture()
    {
        // A level that is not used gets no row in the dialog, so level 3 can only follow its
        // visibility in the editor.
        currentPackage()->layerName(3)->setUsed(false);
        currentPackage()->layerName(2)->setName(QStringLiteral("Walls"));
        const QColor wall(20, 20, 200), door(200, 200, 20), tool(120, 0, 120);
        TileSpec wanted;
        wanted.guid = QStringLiteral("wall");
        wanted.level = 2;
        // The tiles stand side by side in the top row, at x = 25, 75, 125 and 175 on the board. In
        // the picture their centres are at 75, 225, 375 and 525, each three times as far.
        QVERIFY(board()->placeTile(addTile(wanted, wall), QPoint(75, 25), KNTilePackageTile::ANGLE_0));
        wanted.guid = QStringLiteral("door");
        wanted.level = 3;
        QVERIFY(board()->placeTile(addTile(wanted, door), QPoint(125, 25), KNTilePackageTile::ANGLE_0));
        wanted.guid = QStringLiteral("tool");
        wanted.level = KNBoard::LEVEL_REPORTING_TOOLS;
        QVERIFY(board()->placeTile(addTile(wanted, tool), QPoint(175, 25), KNTilePackageTile::ANGLE_0));
        // The editor hides the walls and the doors.
        setSetting(Set::levelVisibleId(2), false);
        // Both levels are hidden alike, but level 2 has a row and level 3 has none, which is what
        // tells them apart in the first picture.
        setSetting(Set::levelVisibleId(3), false);

        auto dialog = open();
        QStringList rows;
        for (KNtreeOptionWidgetItem* item : tree(*dialog)->allItems()) {
            if (item->option()->key().startsWith("DLEVEL"))
                rows << item->option()->key() + " " + item->text(0);
        }
        // DLEVEL3 is absent, and DLEVEL2 carries the name given to the layer above.
        QCOMPARE(rows, (QStringList{"DLEVEL0 Grid Level", "DLEVEL1 Layer 1", "DLEVEL2 Walls", "DLEVEL4 Layer 4",
                                    "DLEVEL5 Layer 5", "DLEVEL6 Layer 6", "DLEVEL7 Layer 7", "DLEVEL8 Layer 8",
                                    "DLEVEL9 Layer 9", "DLEVEL10 Text level"}));

        QImage picture = clipboardPicture(*dialog);
        QCOMPARE(picture.pixelColor(75, 75), kTileColour);
        // The wall is drawn although the editor hides it, because its row is ticked. The door,
        // without a row, stays hidden, and so does the reporting tool.
        QCOMPARE(picture.pixelColor(225, 75), wall);
        QCOMPARE(picture.pixelColor(375, 75), kBackground);
        QCOMPARE(picture.pixelColor(525, 75), kBackground);

        check(*dialog, "DLEVEL1", false);
        // Changed while the dialog is open: the next copy has to read the editor's visibility
        // again for a level without a row, and the door appears.
        setSetting(Set::levelVisibleId(3), true);
        check(*dialog, "DLEVEL2", false);
        picture = clipboardPicture(*dialog);
        QCOMPARE(picture.pixelColor(75, 75), kBackground);
        QCOMPARE(picture.pixelColor(225, 75), kBackground);
        QCOMPARE(picture.pixelColor(375, 75), door);
        QCOMPARE(picture.pixelColor(525, 75), kBackground);
        // Drawing and hiding the walls in the picture must not touch the editor's own setting. The
        // tools are still marked visible there, though the picture leaves them out.
        QCOMPARE(setting(Set::levelVisibleId(2)).toBool(), false);
        QCOMPARE(setting(Set::SET_TOOLSVISIBLE).toBool(), true);
    }

    void backgroundColour()
    {
        auto dialog = open();
        // answerDialog() would reject a colour dialog, so this runner picks a colour and accepts.
        // It is set after opening, just before the click that needs it, and cleanup() removes it.
        KNDialogRunner::setRunner([](QDialog* dialog) {
            auto* colours = qobject_cast<QColorDialog*>(dialog);
            colours->setCurrentColor(QColor(250, 240, 10));
            colours->accept();
            return colours->result();
        });
        click(tree(*dialog)->findChild<QToolButton*>("BCOLOR"));
        // The colour is in the settings as soon as it is picked, without closing the dialog.
        QCOMPARE(KNSettingsManager::instance()->color(Set::SET_EXPORT_BACKGROUND), QColor(250, 240, 10));
        // The point (1125, 525) is the middle of an empty cell, so it shows the background.
        QCOMPARE(clipboardPicture(*dialog).pixelColor(1125, 525), QColor(250, 240, 10));
    }

    // The dialog leaves the settings file and the editor as they were and keeps its choices
    // in the project's export configuration.
    void closingStoresTheChoices()
    {
        KNSettingsManager* settings = KNSettingsManager::instance();
        currentPackage()->layerName(3)->setUsed(false);
        setSetting(Set::SET_GRIDONTOP, true);
        setSetting(Set::SET_DEBUGDRAWPTR, true);
        setSetting(Set::levelVisibleId(2), false);
        setSetting(Set::SET_SHADOWSVISIBLE, false);
        // Level 3 has no row, so the dialog cannot change this value; it has to be found unchanged
        // after closing.
        setSetting(Set::SET_EXPORT_DLEVEL + 3, false);
        setSetting(Set::SET_EXPORT_PATH, env->path("first.png"));
        QVERIFY(settings->save());
        // Taken straight after saving, so anything the dialog writes to the settings file later
        // shows up as a difference.
        const QByteArray ini = VelmoraTestEnvironment::readFile(settings->settingsFilePath());
        QVERIFY(!ini.isEmpty());
        QVariantList visibility;
        // Walks the ids from the first level's visibility to that of the tools and keeps every
        // value, to be compared once the dialog is gone.
        for (int id = Set::SET_LEVELVISIBLE; id <= Set::SET_TOOLSVISIBLE; ++id)
            visibility << settings->value(id);

        auto dialog = open();
        check(*dialog, "DLEVEL0", false);
        check(*dialog, "DLEVEL4", false);
        check(*dialog, "DLEVEL10", false);
        check(*dialog, "RATIOLOCK", true);
        typeInto(spin(*dialog, "WIDTH"), "750");
        typeInto(spin(*dialog, "COMPRESSION"), "40");
        typeInto(field(*dialog), env->path("second.png"));
        // The format is changed after the name is typed, so second.png becomes second.jpg, the
        // name expected further down.
        choose(tree(*dialog)->comboBox("FORMAT"), "jpg");
        dialog->resize(900, 640);
        click(dialog->findChild<QPushButton*>("closeButton"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // The dialog is destroyed before anything is read, so the checks also cover what its
        // destructor does.
        dialog.reset();

        QCOMPARE(VelmoraTestEnvironment::readFile(settings->settingsFilePath()), ini);
        QCOMPARE(settings->value(Set::SET_GRIDONTOP).toBool(), true);
        QCOMPARE(settings->value(Set::SET_DEBUGDRAWPTR).toBool(), true);
        QVariantList visibilityAfter;
        for (int id = Set::SET_LEVELVISIBLE; id <= Set::SET_TOOLSVISIBLE; ++id)
            visibilityAfter << settings->value(id);
        QCOMPARE(visibilityAfter, visibility);

        QVariantList levels;
        for (int id = Set::SET_EXPORT_DLEVEL; id < Set::SET_EXPORT_DLEVEL + 10; ++id)
            levels << settings->value(id).toBool();
        // Levels 0 and 4 were unticked and level 3 was stored as false beforehand. The text level,
        // 10, lies outside these ten values.
        QCOMPARE(levels, (QVariantList{false, true, true, false, false, true, true, true, true, true}));
        QCOMPARE(settings->value(Set::SET_EXPORT_PATH).toString(), env->path("second.jpg"));
        QCOMPARE(settings->color(Set::SET_EXPORT_BACKGROUND), kBackground);
        QCOMPARE(settings->value(Set::SET_EXPORT_COMPRESSION).toInt(), 40);
        QCOMPARE(settings->value(Set::SET_EXPORT_WIDTH).toInt(), 750);
        // The height was never typed: the lock derived it from the width, 750 x 900 / 1500 = 450.
        QCOMPARE(settings->value(Set::SET_EXPORT_HEIGHT).toInt(), 450);
        QCOMPARE(settings->value(Set::SET_EXPORT_RATIOLOCK).toBool(), true);
        QCOMPARE(settings->value(Set::SET_EXPORT_FORMAT).toString(), QStringLiteral("jpg"));

        // Opened again: the choices and the size are back, the text level is drawn again.
        dialog = open();
        QCOMPARE(dialog->size(), QSize(900, 640));
        QCOMPARE(sizeFields(*dialog), QSize(750, 450));
        QCOMPARE(tree(*dialog)->checkBox("DLEVEL0")->isChecked(), false);
        // The text level was unticked before closing but comes back ticked, unlike level 0, whose
        // choice is kept.
        QCOMPARE(tree(*dialog)->checkBox("DLEVEL10")->isChecked(), true);
        QCOMPARE(tree(*dialog)->comboBox("FORMAT")->currentText(), QStringLiteral("jpg"));
        QCOMPARE(field(*dialog)->text(), env->path("second.jpg"));
    }

    // A stored format the dialog does not offer leaves the format box empty and the name alone.
    void unknownStoredFormat()
    {
        // The box offers png in lower case and the match depends on case, so PNG finds no entry
        // and the index is -1.
        setSetting(Set::SET_EXPORT_FORMAT, QStringLiteral("PNG"));
        setSetting(Set::SET_EXPORT_PATH, env->path("board.png"));
        auto dialog = open();
        QCOMPARE(tree(*dialog)->comboBox("FORMAT")->currentIndex(), -1);
        QCOMPARE(field(*dialog)->text(), env->path("board.png"));
    }

    void exportFormsBuild()
    {
        // The two forms are built but not shown. Names, texts and sizes are compared as the forms
        // define them, so a change in a form has to be made here too.
        KNExportDialog exportDialog;
        QCOMPARE(exportDialog.objectName(), QStringLiteral("KNExportDialogClass"));
        QCOMPARE(exportDialog.windowTitle(), QStringLiteral("KNExportDialog"));
        QCOMPARE(exportDialog.size(), QSize(797, 593));
        QVERIFY(exportDialog.findChild<QWidget*>("widget"));
        QVERIFY(exportDialog.findChild<QFrame*>("frame"));
        QVERIFY(exportDialog.findChild<QFrame*>("frame_3"));
        QCOMPARE(exportDialog.findChild<QLabel*>("label_2")->text(), QStringLiteral("Preview"));
        QVERIFY(exportDialog.findChild<QLabel*>("label_2")->font().bold());
        QCOMPARE(exportDialog.findChild<QLabel*>("label_3")->text(), QStringLiteral("TextLabel"));
        QCOMPARE(exportDialog.findChild<QToolButton*>("toolButton")->text(), QStringLiteral("..."));
        QCOMPARE(exportDialog.findChild<QToolButton*>("toolButton_2")->text(), QStringLiteral("..."));
        // The name of the layout is the failure message, so a failed run tells which one was not
        // found.
        for (const char* layout : {"horizontalLayout", "verticalLayout_2", "horizontalLayout_2"})
            QVERIFY2(exportDialog.findChild<QLayout*>(layout), layout);

        KNMissionExportDialog missionDialog;
        QCOMPARE(missionDialog.objectName(), QStringLiteral("KNMissionExportDialogClass"));
        QCOMPARE(missionDialog.windowTitle(), QStringLiteral("KNMissionExportDialog"));
        QCOMPARE(missionDialog.size(), QSize(937, 682));
        auto* scroll = missionDialog.findChild<QScrollArea*>("scrollArea");
        QVERIFY(scroll && scroll->widgetResizable());
        QCOMPARE(scroll->widget()->objectName(), QStringLiteral("scrollAreaWidgetContents"));
        // The string has to match the object name in the form letter for letter, or findChild()
        // returns null.
        auto* options = missionDialog.findChild<KNTreeWidgetOption*>("opionTreeWidget");
        QVERIFY(options);
        QCOMPARE(options->headerItem()->text(0), QStringLiteral("1"));
        QCOMPARE(missionDialog.findChild<QPushButton*>("pushButton")->text(), QStringLiteral("PushButton"));
        QCOMPARE(missionDialog.findChild<QPushButton*>("pushButton_2")->text(), QStringLiteral("PushButton"));
        for (const char* layout : {"verticalLayout", "horizontalLayout", "horizontalLayout_2"})
            QVERIFY2(missionDialog.findChild<QLayout*>(layout), layout);
    }

    // tools/screenshot-export runs this under a real X server.
    void screenshot()
    {
        QTemporaryDir dir;
        // Without the environment variable the pictures go to a temporary folder that is deleted
        // with dir, so an ordinary run leaves nothing behind.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path());
        currentPackage()->layerName(2)->setName(QStringLiteral("Walls"));
        const QColor colours[] = {QColor(60, 120, 200), QColor(230, 170, 40), QColor(120, 80, 160)};
        TileSpec wanted;
        // Twelve tiles in rows of five, with columns two cells apart, alternate between levels 1
        // and 2 and between one and two cells in width. For i = 7 that is tile7 on level 2, two
        // cells wide, in the second colour, placed at (225, 125).
        for (int i = 0; i < 12; ++i) {
            wanted.guid = QStringLiteral("tile%1").arg(i);
            wanted.level = 1 + i % 2;
            wanted.cells = QSize(1 + i % 2, 1);
            QVERIFY(board()->placeTile(addTile(wanted, colours[i % 3]), QPoint(25 + 100 * (i % 5), 75 + 50 * (i / 5)),
                                       KNTilePackageTile::ANGLE_0));
        }
        // The path is only there to be seen in the file field; nothing is exported in this test.
        setSetting(Set::SET_EXPORT_PATH, QStringLiteral("/home/user/Pictures/board.png"));
        KNSettingsManager::instance()->setColor(Set::SET_EXPORT_BACKGROUND, Qt::white);
        auto dialog = open();
        // Lets the event loop run for 100 ms, so that pending painting can finish before the
        // window is grabbed.
        QTest::qWait(100);
        QVERIFY(dialog->grab().save(folder + "/picture-export.png"));
        KNExportDialog exportDialog;
        exportDialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&exportDialog));
        QVERIFY(exportDialog.grab().save(folder + "/export-dialog.png"));
        KNMissionExportDialog missionDialog;
        missionDialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&missionDialog));
        QVERIFY(missionDialog.grab().save(folder + "/mission-export-dialog.png"));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the file that moc makes from it has to be
// included after it.
VELMORA_TEST_MAIN(tst_PictureExport)
#include "tst_pictureexport.moc"
