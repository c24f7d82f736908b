/*
 * Tests the open and save dialogs, their side bar and the preview pane by driving real dialogs
 * with mouse and key events. init() installs answerDialog() as the dialog runner; it shows the
 * file dialog it is given, hands it to the test's user function and closes it by that function's
 * result. A test therefore sets user first, then calls the function that opens the dialog, and
 * checks what came back. init() also builds a new environment and clears stored sizes and places,
 * so that one test does not shape the next.
 */
#include "kndialogrunner.h"
#include "knfilechooser.h"
#include "knfiledialogplaces.h"
#include "knfileopendialog.h"
#include "knfileopendialogpreviewwidget.h"
#include "knfilesavedialog.h"
#include "knpicturelabel.h"
#include "knsettingsmanager.h"
#include "kntreewidgetoption.h"
#include "laidouttext.h"
#include "projectfixture.h"
#include "velmoratest.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <optional>

using Set = KNSettingsManager;

// The volume table passes this list through QTest::addColumn() and QFETCH, which need its type
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(QList<KNVolumeInfo>)

namespace {

// The defaults describe a writable, ready and valid volume, so a table row spells out only what
// differs: a fourth argument of true makes it read-only and leaves the rest as it is.
KNVolumeInfo volume(const char* root, const char* device, const char* type, bool readOnly = false, bool ready = true,
                    bool valid = true)
{
    KNVolumeInfo info;
    info.rootPath = QString::fromLatin1(root);
    info.device = device;
    info.fileSystemType = type;
    info.readOnly = readOnly;
    info.ready = ready;
    info.valid = valid;
    return info;
}

// Stores a board picture as the project writer keeps it: JPG bytes, compressed.
bool addPreview(const QString& path, const QColor& colour)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    // QSettings reads the existing file and merges the new keys into it, so the project text has
    // to be written before this is called; writeProject() afterwards would drop the picture.
    QSettings project(path, QSettings::IniFormat);
    project.setValue("Preview/compressed", true);
    // qCompress() puts the uncompressed length in front of the data, so the reader needs
    // qUncompress() and not a plain zlib call.
    project.setValue("Preview/pixmap", qCompress(jpg, 9));
    // Writing now rather than in the destructor lets status() report a failed write.
    project.sync();
    return project.status() == QSettings::NoError;
}

} // namespace

class tst_FileDialogs : public QObject
{
    Q_OBJECT

private:
    // QtTest keeps one fixture object for the whole run; the optional lets init() build a new
    // environment for a test and cleanup() destroy it.
    std::optional<VelmoraTestEnvironment> env;
    // Plays the person at the dialog and returns a QDialog result code; when empty, the dialog is
    // rejected. The functions set here capture locals of the test by reference, so they must not
    // be called after it ends; init() clears the last one.
    std::function<int(QFileDialog*)> user;
    // Class name and title of the file dialogs that reached answerDialog(), in order.
    QStringList dialogs;

    // Returns the code that user chose, after closing the dialog with it. A dialog that is not a
    // file dialog is rejected with a warning and never shown, so an unexpected box does not leave
    // the test waiting for a person.
    int answerDialog(QDialog* dialog)
    {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files) {
            qWarning("unexpected dialog %s", dialog->metaObject()->className());
            return QDialog::Rejected;
        }
        dialogs << QString::fromLatin1(dialog->metaObject()->className()) + " " + dialog->windowTitle();
        files->show();
        // Clicks and keys need a window on screen, so user is not called for one that never
        // appears.
        if (!QTest::qWaitForWindowExposed(files))
            return QDialog::Rejected;
        const int result = user ? user(files) : int(QDialog::Rejected);
        // QFileDialog hides accept() but runs its own checks through QDialog's.
        QDialog* box = files;
        // accept() is virtual, so the call still reaches the file dialog's override, which turns
        // the typed name into the selected file.
        if (result == QDialog::Accepted)
            box->accept();
        else
            box->reject();
        return result;
    }

    // Null when the dialog has no preview pane. The helpers below use the result unchecked, so
    // they are for dialogs opened with the preview.
    static KNFileOpenDialogPreviewWidget* pane(QFileDialog* dialog)
    {
        return dialog->findChild<KNFileOpenDialogPreviewWidget*>();
    }

    // Every row of the preview in tree order as "key: label = value", children indented.
    static QStringList previewRows(QFileDialog* dialog)
    {
        QStringList rows;
        auto* tree = pane(dialog)->findChild<KNTreeWidgetOption*>("treeOptionWidget");
        // A std::function, because a lambda cannot call itself by name.
        std::function<void(QTreeWidgetItem*, const QString&)> describe = [&](QTreeWidgetItem* item, const QString& indent) {
            const QString key = static_cast<KNtreeOptionWidgetItem*>(item)->option()->key();
            // The label is the item's own text, but the value sits in a separate widget that the
            // tree finds by key. An add-on one level down with no value reads "  EXTENSION0:
            // Towers = ".
            rows << indent + key + ": " + item->text(0) + " = " + tree->label(key)->text();
            for (int i = 0; i < item->childCount(); ++i)
                describe(item->child(i), indent + "  ");
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            describe(tree->topLevelItem(i), QString());
        return rows;
    }

    // Gives what the label holds at this moment, so fetch it again after another file is clicked.
    // Null means that the label has no picture.
    static QPixmap* shown(QFileDialog* dialog, const char* name)
    {
        return pane(dialog)->findChild<KNPictureLabel*>(name)->pixmap();
    }

    // The user goes to the file's folder and clicks the file in the list.
    static void hover(QFileDialog* dialog, const QString& path)
    {
        dialog->setDirectory(QFileInfo(path).absolutePath());
        auto* list = dialog->findChild<QListView*>("listView");
        // On failure the check macros return from this helper only; the calling user function
        // carries on with its next line.
        QVERIFY(list);
        const QString name = QFileInfo(path).fileName();
        QModelIndex index;
        // The file system model fills a folder in the background, so the row may not be there
        // right after setDirectory(). QTRY_VERIFY runs the lambda again until it finds the name or
        // the time is up.
        QTRY_VERIFY([&] {
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex candidate = list->model()->index(row, 0, list->rootIndex());
                if (candidate.data().toString() == name)
                    index = candidate;
            }
            return index.isValid();
        }());
        // A row outside the visible part would have a rectangle outside the viewport, and the
        // click would miss it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
        // Catches a click that landed on another row, which would otherwise show up later as a
        // wrong preview.
        QCOMPARE(list->currentIndex().data().toString(), name);
    }

    // The user types a file name and presses Enter.
    static void typeName(QFileDialog* dialog, const QString& name)
    {
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit);
        edit->setFocus();
        // The selection makes the typed keys replace a name that is already in the field.
        edit->selectAll();
        // Only the text is typed here. The dialog closes when user returns and answerDialog()
        // accepts it; replacedNamesAskedAsWritten() sends the Return key itself.
        QTest::keyClicks(edit, name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One style for the whole run, whatever the desktop would choose, set before a dialog is
        // built.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
    }

    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        env->useMainLog();
        user = nullptr;
        dialogs.clear();
        // An invalid QVariant makes a setting count as unset. geometries() relies on this: its
        // first opening must find no stored size, and the save dialog's entry must still be
        // invalid at its end.
        for (int id : {Set::SET_OPENDIALOGGEOMETRY, Set::SET_OPENDIALOGPREVIEWGEOMETRY, Set::SET_SAVEDIALOGGEOMETRY,
                       Set::SET_DIRECTORIES, Set::SET_INVALIDDIRECTORY})
            Set::instance()->setValue(id, QVariant());
        // The runner captures this fixture, so cleanup() has to take it out again.
        KNDialogRunner::setRunner([this](QDialog* dialog) { return answerDialog(dialog); });
        QVERIFY(KNPackageManager::instance()->InitPackages());
    }

    // QtTest runs this after a failed test too. The hooks go back to empty ones before the
    // environment they work with is destroyed.
    void cleanup()
    {
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
        KNFileChooser::setChooser(KNFileChooser::Chooser());
        env.reset();
    }

    void volumeRoots_data()
    {
        QTest::addColumn<QList<KNVolumeInfo>>("volumes");
        QTest::addColumn<QStringList>("roots");
        QTest::newRow("root and a disk") << QList<KNVolumeInfo>{volume("/", "/dev/sda2", "ext4"),
                                                               volume("/home", "/dev/sda3", "ext4")}
                                         << QStringList{"/", "/home"};
        // An overlay counts at "/" only; the next row has one under /var/lib/docker that is left
        // out.
        QTest::newRow("container root over an overlay") << QList<KNVolumeInfo>{volume("/", "overlay", "overlay")}
                                                        << QStringList{"/"};
        // The device name alone does not decide: /dev/loop3 and /dev/shm look like devices, yet
        // their squashfs and tmpfs volumes are dropped.
        QTest::newRow("pseudo file systems")
            << QList<KNVolumeInfo>{volume("/", "/dev/nvme0n1p2", "btrfs"), volume("/proc", "proc", "proc"),
                                   volume("/sys", "sysfs", "sysfs"), volume("/run", "tmpfs", "tmpfs"),
                                   volume("/dev", "udev", "devtmpfs"), volume("/var/lib/docker/x", "overlay", "overlay"),
                                   volume("/snap/core/1", "/dev/loop3", "squashfs"),
                                   volume("/dev/shm", "/dev/shm", "tmpfs")}
            << QStringList{"/"};
        // The result keeps the order of the input, so "/media/usb" stays ahead of "/". The network
        // share is left out.
        QTest::newRow("removable media in mount order")
            << QList<KNVolumeInfo>{volume("/media/usb", "/dev/sdb1", "vfat"), volume("/", "/dev/sda1", "xfs"),
                                   volume("/mnt/nas", "//nas/share", "cifs")}
            << QStringList{"/media/usb", "/"};
        // Three volumes fail for one reason each, and "/" gets no exception from the read-only
        // rule, so nothing is left.
        QTest::newRow("read-only, not ready or invalid")
            << QList<KNVolumeInfo>{volume("/media/cdrom", "/dev/sr0", "iso9660", true),
                                   volume("/media/card", "/dev/sdc1", "vfat", false, false),
                                   volume("/media/gone", "/dev/sdd1", "ext4", false, true, false),
                                   volume("/", "/dev/sda1", "ext4", true)}
            << QStringList();
        QTest::newRow("a root mounted twice") << QList<KNVolumeInfo>{volume("/", "/dev/sda1", "ext4"),
                                                                    volume("/", "overlay", "overlay")}
                                              << QStringList{"/"};
    }

    void volumeRoots()
    {
        QFETCH(QList<KNVolumeInfo>, volumes);
        QFETCH(QStringList, roots);
        QCOMPARE(usableVolumeRoots(volumes), roots);
    }

    void sidebarPlaces_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<bool>("skipMissing");
        QTest::addColumn<QStringList>("places");
        QTest::newRow("none") << "" << false << QStringList();
        QTest::newRow("blank lines add nothing") << "\nmaps\n\nmissing\n" << false << QStringList{"maps", "missing"};
        QTest::newRow("missing folders skipped") << "\nmaps\n\nmissing\n" << true << QStringList{"maps"};
    }

    void sidebarPlaces()
    {
        QFETCH(QString, preferred);
        QFETCH(bool, skipMissing);
        QFETCH(QStringList, places);
        QVERIFY(QDir().mkpath(env->path("maps")));
        QStringList lines;
        // A blank line stays blank instead of turning into the environment's own folder.
        // "\nmaps\n\nmissing\n" splits into five entries, of which only maps and missing get a
        // path; only maps exists on disk.
        for (const QString& line : preferred.split('\n'))
            lines << (line.isEmpty() ? line : env->path(line));
        Set::instance()->setValue(Set::SET_DIRECTORIES, lines.join('\n'));
        Set::instance()->setValue(Set::SET_INVALIDDIRECTORY, skipMissing);
        // The expected order is desktop, documents, the stored folders in their own order, and the
        // volumes last.
        QStringList expected{QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
        for (const QString& place : places)
            expected << env->path(place);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(fileDialogPlaces(QStringList{"/", "/media/usb"}), (expected + QStringList{"/", "/media/usb"}));

        // The own dialogs show them with the usable volumes.
        KNFileSaveDialog dialog(nullptr, "Save as...", env->appDir(), "Korvane! project files (*.knv)");
        QList<QUrl> urls;
        // These are the real volumes of the machine, so the expected list is computed with the
        // same functions. This half checks that the dialog uses them, while the rules themselves
        // are checked with fixed input above.
        const QStringList roots = usableVolumeRoots(mountedVolumes());
        for (const QString& place : fileDialogPlaces(roots))
            urls << QUrl::fromLocalFile(place);
        QCOMPARE(dialog.sidebarUrls(), urls);
        // Only Qt's widget dialog has the child widgets that hover() and typeName() look up; a
        // native one would offer none.
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        // Needs a machine with a writable root, as read-only volumes are dropped.
        QVERIFY(roots.contains("/"));
    }

    // Every file choice of the program comes to these dialogs unless a test answers it.
    void choicesGoThroughTheOwnDialogs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dialog");
        // The text has the form answerDialog() records: class name, space, window title.
        QTest::newRow("open") << int(KNFileChooser::CHOOSE_OPEN_FILE) << "KNFileOpenDialog Select package";
        QTest::newRow("save") << int(KNFileChooser::CHOOSE_SAVE_FILE) << "KNFileSaveDialog Select package";
    }

    void choicesGoThroughTheOwnDialogs()
    {
        QFETCH(int, kind);
        QFETCH(QString, dialog);
        // An open dialog takes an existing file, a save dialog a new name.
        const QString name = kind == KNFileChooser::CHOOSE_OPEN_FILE ? "board.knv" : "new.knv";
        const QString chosen = env->path(name);
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("board.knv"), "x"));
        user = [&](QFileDialog* files) {
            typeName(files, name);
            return int(QDialog::Accepted);
        };
        QCOMPARE(KNFileChooser::choose(KNFileChooser::Kind(kind), "Select package", env->appDir(), "*.knv"), chosen);
        QCOMPARE(dialogs, QStringList{dialog});

        // With no user the dialog is rejected, and a cancelled choice must give an empty string.
        user = nullptr;
        QCOMPARE(KNFileChooser::choose(KNFileChooser::Kind(kind), "Select package", env->appDir(), "*.knv"), QString());
    }

    void saveDialogGivesTheTypedName()
    {
        user = [&](QFileDialog* files) {
            // A failing QCOMPARE does a bare return, which does not compile in a lambda that
            // returns int. The inner void lambda, called on the spot, gives the macro a place to
            // return from; the outer one then goes on and still closes the dialog.
            [&] { QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave); }();
            typeName(files, "new board");
            return int(QDialog::Accepted);
        };
        // The name comes back as typed: the filter's .knv ending is not added.
        QCOMPARE(KNFileSaveDialog::getSaveFileName(nullptr, "Save as...", env->appDir(), "Korvane! project files (*.knv)"),
                 env->path("new board"));
    }

    void replacedNamesAskedAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        // A file's name holds no slash, so no closing tag, and the dialog reads quotes as a
        // list of names.
        for (const auto& name : namesLikeMarkup()) {
            if (!name.second.contains('/') && !name.second.contains('"'))
                QTest::newRow(name.first) << name.second + ".knv";
        }
        // Read as rich text, this name would lose its tag and show as "x.knv" in bold, so the
        // check that the text starts with "<b>x.knv" would fail.
        QTest::newRow("bold, never closed") << QStringLiteral("<b>x.knv");
    }

    // Saving over a file, Qt's own box asks whether to replace it and quotes its name: the name
    // is shown as written, and the box comes at once.
    void replacedNamesAskedAsWritten()
    {
        QFETCH(QString, name);
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path(name), "kept"));
        QString asked;
        // The start values of -1 cannot pass the checks at the end, so a box that never appears
        // fails the test.
        int depth = -1;
        qint64 took = -1;
        user = [&](QFileDialog* files) {
            typeName(files, name);
            QElapsedTimer timer;
            // The key press below does not return while the replace box is open. The callback is
            // queued beforehand so that it runs inside the box's own event loop, where it can read
            // the box and close it.
            QTimer::singleShot(0, files, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                took = timer.elapsed();
                const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                // The label's text may hold escapes or markup, so the comparison uses the
                // characters that remain once it is laid out in the label's own format.
                const LaidOutText laid = laidOut(label->text(), label->textFormat());
                asked = laid.characters;
                depth = laid.tableDepth;
                // Declining leaves the file alone, which the last check confirms by its content.
                // The save dialog stays open and is rejected when user returns.
                box->reject();
            });
            // Started right before the key press, so the time covers only the way from Return to
            // the box.
            timer.start();
            QTest::keyClick(files->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
            return int(QDialog::Rejected);
        };
        KNFileSaveDialog::getSaveFileName(nullptr, "Save as...", env->appDir(), "Korvane! project files (*.knv)");
        QVERIFY2(asked.startsWith(name), qPrintable(asked));
        QCOMPARE(depth, 0);
        // Accepts 0 to 999 ms; -1 means that the callback found no message box.
        QVERIFY2(took >= 0 && took < 1000, qPrintable(QString("%1 ms").arg(took)));
        QCOMPARE(VelmoraTestEnvironment::readFile(env->path(name)), QByteArray("kept"));
    }

    // The preview dialog keeps its own size; the picture chooser between two openings keeps another.
    void geometries()
    {
        // Reports in opened the size the dialog came up with, then leaves it at the new size. The
        // dialog is rejected each time, so sizes must be stored on cancel as well.
        auto openAndResize = [&](bool preview, const QSize& size, QSize* opened) {
            user = [&](QFileDialog* files) {
                *opened = files->size();
                files->resize(size);
                return int(QDialog::Rejected);
            };
            KNFileOpenDialog::getOpenFileName(nullptr, "Open", env->appDir(), "*", preview);
        };
        QSize opened;
        // Nothing is stored yet, so this shows the preview dialog's default width. The plain
        // dialog is then left at 640 x 420, the preview dialog must still return at 1100 x 720,
        // and the last opening must find 640 x 420 again.
        openAndResize(true, QSize(1100, 720), &opened);
        QCOMPARE(opened.width(), 988);
        openAndResize(false, QSize(640, 420), &opened);
        openAndResize(true, QSize(1100, 720), &opened);
        QCOMPARE(opened, QSize(1100, 720));
        openAndResize(false, QSize(700, 500), &opened);
        QCOMPARE(opened, QSize(640, 420));
        QVERIFY(!Set::instance()->value(Set::SET_SAVEDIALOGGEOMETRY).isValid());
    }

    void preview()
    {
        // The game gets a thumbnail colour of its own; the add-ons keep the default one, so a
        // pixel tells which package's picture is shown.
        QVERIFY(ProjectFixture::installPackage(*env, "castle_game", "Castle", QByteArray(), QColor(200, 30, 30)));
        QVERIFY(ProjectFixture::installPackage(*env, "towers", "Towers"));
        QVERIFY(ProjectFixture::installPackage(*env, "moats", "Moats"));
        ProjectFixture::Project full;
        full.addOns = {"towers", "moats"};
        QVERIFY(ProjectFixture::writeProject(env->path("projects/castle.knv"), full));
        QVERIFY(addPreview(env->path("projects/castle.knv"), QColor(20, 160, 60)));
        // Differs from an accepted project only in the case of its reference value, which is
        // enough to get no preview.
        ProjectFixture::Project otherCase;
        otherCase.reference = "velmora file";
        QVERIFY(ProjectFixture::writeProject(env->path("projects/lower.knv"), otherCase));
        ProjectFixture::Project notInstalled;
        notInstalled.game = "unknown_game";
        QVERIFY(ProjectFixture::writeProject(env->path("projects/unknown.knv"), notInstalled));
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("projects/notes.knv"), "[Global]\nname=notes\n"));
        QVERIFY(QDir().mkpath(env->path("projects/folder")));

        // The open project's version and pre-script must stay as they are.
        Set::instance()->setValue(Set::SET_PROJECTFILEVERSION, 4);
        const QString preScript = env->path("data/temp/pre_script.ini");
        QVERIFY(VelmoraTestEnvironment::writeFile(preScript, "[packages_count]\nopen_game=2\n"));

        // The same moment as the default Project::lastSave. The expected rows format it with the
        // current locale, so the test does not depend on one country's date style.
        const QDateTime saved = QDateTime::fromString("03/14/2026 09:26", "MM/dd/yyyy HH:mm");
        const QLocale locale;
        const QStringList castleRows{
            "GAME: Castle = ", "  EXTENSION0: Towers = ", "  EXTENSION1: Moats = ",
            "LASTSAVEDDATE: Last save = " + locale.toString(saved.date(), locale.dateFormat(QLocale::ShortFormat)),
            "LASTSAVETIME: Last save = " + locale.toString(saved.time(), locale.timeFormat(QLocale::ShortFormat)),
            "BOARD_SIZE: Board size = 20 x 15"};
        user = [&](QFileDialog* files) {
            // QImage's comparison also looks at the pixel format, so both sides are converted to
            // the same one first.
            const QImage question = QImage(":/Korvane/Question").convertToFormat(QImage::Format_ARGB32_Premultiplied);
            [&] {
                QVERIFY(pane(files));
                QCOMPARE(previewRows(files), QStringList());
                hover(files, env->path("projects/castle.knv"));
                QCOMPARE(previewRows(files), castleRows);
                // The thumbnail is a PNG and keeps its colour exactly; the board picture went
                // through JPG and needs the tolerance of sameColour().
                QCOMPARE(shown(files, "pictureWidget")->toImage().pixelColor(5, 5), QColor(200, 30, 30));
                QVERIFY(sameColour(shown(files, "previewWidget")->toImage().pixelColor(30, 20), QColor(20, 160, 60)));

                // These come after a file with a full preview, so they also show that the old rows
                // and both pictures are cleared.
                for (const char* other : {"projects/lower.knv", "projects/notes.knv", "projects/folder"}) {
                    hover(files, env->path(other));
                    QCOMPARE(previewRows(files), QStringList());
                    QCOMPARE(shown(files, "pictureWidget")->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), question);
                    QCOMPARE(shown(files, "previewWidget"), nullptr);
                }
                hover(files, env->path("projects/unknown.knv"));
                QCOMPARE(previewRows(files), QStringList());
                QCOMPARE(shown(files, "pictureWidget")->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), question);
                // A full preview must come back after the files that had none.
                hover(files, env->path("projects/castle.knv"));
                QCOMPARE(previewRows(files), castleRows);
            }();
            return int(QDialog::Rejected);
        };
        QCOMPARE(KNFileOpenDialog::getOpenFileName(nullptr, "Open projet", env->path("projects"),
                                                   "Korvane! project files (*.knv)", true),
                 QString());
        QCOMPARE(Set::instance()->value(Set::SET_PROJECTFILEVERSION).toInt(), 4);
        QCOMPARE(VelmoraTestEnvironment::readFile(preScript), QByteArray("[packages_count]\nopen_game=2\n"));
    }

    // A package manager restart frees the game's thumbnail while the pane shows it: the pane
    // paints its own copy until the next file comes under the cursor.
    void previewOutlivesAPackageManagerRestart()
    {
        QVERIFY(ProjectFixture::installPackage(*env, "castle_game", "Castle", QByteArray(), QColor(200, 30, 30)));
        QVERIFY(ProjectFixture::writeProject(env->path("projects/castle.knv")));
        QVERIFY(addPreview(env->path("projects/castle.knv"), QColor(20, 160, 60)));
        user = [&](QFileDialog* files) {
            [&] {
                hover(files, env->path("projects/castle.knv"));
                QVERIFY(KNPackageManager::instance()->InitPackages());
                // Grabbing makes the pane paint again after the restart, so the picture comes from
                // what it holds now and not from what was already on screen.
                const QImage shot = pane(files)->grab().toImage();
                const auto shownAt = [&](const char* name) {
                    auto* label = pane(files)->findChild<KNPictureLabel*>(name);
                    // The label's centre is mapped to the pane's coordinates because the shot
                    // covers the whole pane.
                    return shot.pixelColor(label->mapTo(pane(files), label->rect().center()));
                };
                QCOMPARE(shownAt("pictureWidget"), QColor(200, 30, 30));
                QVERIFY(sameColour(shownAt("previewWidget"), QColor(20, 160, 60)));
            }();
            return int(QDialog::Rejected);
        };
        KNFileOpenDialog::getOpenFileName(nullptr, "Open projet", env->path("projects"), "*.knv", true);
    }

    // A file past the size cap is not read at all.
    void hugeFileIsNotPreviewed()
    {
        QVERIFY(ProjectFixture::installPackage(*env, "castle_game", "Castle"));
        const QString path = env->path("projects/huge.knv");
        // A valid project of an installed game, so only its size can keep the preview empty.
        QVERIFY(ProjectFixture::writeProject(path));
        QFile huge(path);
        // ReadWrite keeps the project text; WriteOnly alone would truncate the file.
        QVERIFY(huge.open(QIODevice::ReadWrite));
        // One byte over the limit, the smallest size that must be refused.
        QVERIFY(huge.resize(KNFileOpenDialog::MAX_PREVIEW_FILE_SIZE + 1));
        huge.close();
        user = [&](QFileDialog* files) {
            hover(files, path);
            [&] { QCOMPARE(previewRows(files), QStringList()); }();
            return int(QDialog::Rejected);
        };
        KNFileOpenDialog::getOpenFileName(nullptr, "Open projet", env->path("projects"), "*.knv", true);
    }

    // tools/screenshot-recent runs this under a real X server.
    void screenshot()
    {
        QTemporaryDir dir;
        // Without the variable the picture goes to a temporary folder that is removed when the
        // test ends.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path());
        QVERIFY(ProjectFixture::installPackage(*env, "castle_game", "Castle", QByteArray(), QColor(60, 120, 200)));
        QVERIFY(ProjectFixture::installPackage(*env, "towers", "Towers"));
        ProjectFixture::Project full;
        full.addOns = {"towers"};
        QVERIFY(ProjectFixture::writeProject(env->path("projects/castle.knv"), full));
        QVERIFY(addPreview(env->path("projects/castle.knv"), QColor(120, 170, 90)));
        QVERIFY(ProjectFixture::writeProject(env->path("projects/harbour.knv")));
        user = [&](QFileDialog* files) {
            hover(files, env->path("projects/castle.knv"));
            // Lets pending events and painting finish before the dialog is grabbed.
            QTest::qWait(100);
            files->grab().save(folder + "/open-dialog-preview.png");
            return int(QDialog::Rejected);
        };
        KNFileOpenDialog::getOpenFileName(nullptr, "Open projet", env->path("projects"),
                                          "Korvane! project files (*.knv)", true);
        // user does not look at the result of save(), so a missing picture is noticed here.
        QVERIFY(QFileInfo::exists(folder + "/open-dialog-preview.png"));
    }

private:
    // JPG shifts colours a little, so each channel may differ by up to 12: against a green of 160,
    // 172 passes and 173 does not.
    static bool sameColour(const QColor& a, const QColor& b)
    {
        return qAbs(a.red() - b.red()) <= 12 && qAbs(a.green() - b.green()) <= 12 && qAbs(a.blue() - b.blue()) <= 12;
    }
};

// Creates the application object that the dialogs need and runs the private slots as tests. The
// moc output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_FileDialogs)
#include "tst_filedialogs.moc"
