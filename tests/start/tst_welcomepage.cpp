/*
 * Tests the start page and dialogs around it: the tiles, the server's version reply, the recent
 * projects, the news and the beta notice. init() gives a test a fresh environment and replaces the
 * ways out of the program: KNDialogRunner gets a runner that records dialogs and answers message
 * boxes, KNPlatform an opener that records links. A test prepares settings, files or a local
 * server, then builds the page and sends events to child widgets found by object name. Settings,
 * project and packages live in singletons that outlast a test, so several tests reset what they
 * changed.
 */
#include "adminmode.h"
#include "knbetaversionwelcaomdialog.h"
#include "kndialogrunner.h"
#include "kngettingtartedwidget.h"
#include "knmessagebox.h"
#include "knpicturelabel.h"
#include "knplatform.h"
#include "knfilechooser.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "projectfixture.h"
#include "knrecentfiles.h"
#include "knrecentfiletablewidget.h"
#include "knrecentfilewidget.h"
#include "knsettingsmanager.h"
#include "knwelcomepage.h"
#include "kntilepackageinformation.h"
#include "kntilepackage.h"
#include "knnewfilewidget.h"
#include "knnewfiledialogv2.h"
#include "knwhatsnewdialog.h"
#include "localhttpserver.h"
#include "velmoratest.h"

#include <QCheckBox>
#include <QFrame>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <optional>

using Set = KNSettingsManager;

namespace {

// Object names of the nine tiles, in the order visibleTiles() reports them. Each has to exist on
// the page, since the result of findChild() is used directly.
const char* const kTiles[] = {"gettingStartedNewProject",      "gettingStartedOpenFileWidget", "gettingStartedDownloadPackage",
                              "gettingStartedManagePackage",   "gettingStartedShowLog",        "gettingStartedSettings",
                              "gettingStartedVLMForum",        "gettingStartedOstravoYTChannel", "gettingStartedLastNews"};

QStringList visibleTiles(QWidget* page)
{
    QStringList out;
    for (const char* name : kTiles) {
        // isVisibleTo() asks whether a tile would show if the page did, so it works on a page that
        // has not been shown yet, as in tilesShownAndTriggered().
        if (page->findChild<KNGettingtartedWidget*>(name)->isVisibleTo(page))
            out << QString::fromLatin1(name);
    }
    return out;
}

// The mark on the download tile is its second icon: it is there while that label has a pixmap.
bool marked(QWidget* page)
{
    auto* tile = page->findChild<KNGettingtartedWidget*>("gettingStartedDownloadPackage");
    return tile->findChild<KNPictureLabel*>("secondaryIconLabel")->pixmap() != nullptr;
}

// A tile reacts to the release alone, so no press is sent before it.
void release(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(widget, button, Qt::NoModifier, widget->rect().center());
}

} // namespace

// A test can swap the runner or set the answer for its own needs; init() puts the standard ones
// back for the next.
class tst_WelcomePage : public QObject
{
    Q_OBJECT

private:
    std::optional<VelmoraTestEnvironment> env;
    // In order of appearance: the text of a message box, or the class name for another kind of
    // dialog.
    QStringList shown;
    // Links the page asked to open; the recording opener keeps them from reaching a browser.
    QList<QUrl> opened;
    int answer = KNMessageBox::MB_YES;

    // Writes the news pages of the language folder, named as given.
    void writeNews(const QStringList& names)
    {
        // The text names the page, so a page called 122 reads "page 122" and a test can tell which
        // one is shown.
        for (const QString& name : names)
            QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/news/eng/" + name), "<p>page " + name.toUtf8() + "</p>"));
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        env->useMainLog();
        // Fixes the language, since the news pages are looked for in the folder of that name,
        // data/news/eng.
        KNSettingsManager::instance()->setValue(Set::SET_APPLANG, QStringLiteral("eng"));
        shown.clear();
        opened.clear();
        answer = KNMessageBox::MB_YES;
        KNSettingsManager::instance()->setValue(Set::SET_LASTNEWSSEEN, 0);
        // Dialogs other than message boxes are recorded and rejected without being shown, so a
        // test learns what a tile opens without having to run it.
        KNDialogRunner::setRunner([this](QDialog* dialog) {
            if (auto* box = qobject_cast<KNMessageBox*>(dialog)) {
                shown << box->findChild<QLabel*>("mainLabel")->text();
                box->findChild<QPushButton*>(QString::number(answer))->click();
                return box->result();
            }
            shown << dialog->metaObject()->className();
            return int(QDialog::Rejected);
        });
        KNPlatform::setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }

    // The runner and the opener capture this object and are taken off before the environment is
    // removed. The server address is unset too, so that the next test does not inherit it.
    void cleanup()
    {
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
        KNPlatform::setUrlOpener(KNPlatform::UrlOpener());
        qunsetenv("VELMORA_SERVER_URL");
        env.reset();
    }

    void versionReply_data()
    {
        // A reply has three fields split by commas: the newest build, its version text and the
        // release of the package list. The build under test is 122, so 122 shows no frame and 123
        // does.
        QTest::addColumn<QByteArray>("reply");  // "404" serves no file, "refused" no server
        QTest::addColumn<int>("seen");
        QTest::addColumn<QString>("update");    // empty: no frame
        QTest::addColumn<bool>("mark");
        QTest::addColumn<int>("release");

        // 123 is above 122, so the frame names 0.25.0; list release 7 is above the seen 5, so the
        // tile is marked.
        QTest::newRow("newer build") << QByteArray("123,0.25.0,7") << 5 << "A new version (0.25.0) is available." << true << 7;
        QTest::newRow("this build") << QByteArray("122,x,0") << 5 << QString() << false << 0;
        // With the later fields absent, the version reads as 0 and the release as 0.
        QTest::newRow("build only") << QByteArray("130") << 0 << "A new version (0) is available." << false << 0;
        // A first field that is not a number announces no build, but the list release behind it
        // still counts: 2 is above 0.
        QTest::newRow("word, release 2") << QByteArray("abc,x,2") << 0 << QString() << true << 2;
        QTest::newRow("word, release seen") << QByteArray("abc,x,2") << 2 << QString() << false << 2;
        QTest::newRow("markup stays text") << QByteArray("200,<b>x</b>,0") << 0 << "A new version (<b>x</b>) is available." << false << 0;
        QTest::newRow("empty body") << QByteArray("") << 5 << QString() << false << 0;
        QTest::newRow("not found") << QByteArray("404") << 5 << QString() << false << 0;
        QTest::newRow("refused") << QByteArray("refused") << 5 << QString() << false << 0;
    }

    void versionReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, seen);
        QFETCH(QString, update);
        QFETCH(bool, mark);
        QFETCH(int, release);

        // Declared before the page and so destroyed after it: the server is there as long as the
        // page may ask.
        LocalHttpServer server;
        if (reply == "refused") {
            // A loopback port with nothing listening, so the connection is refused.
            qputenv("VELMORA_SERVER_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(closedLoopbackPort()) + "/app_files/");
        } else {
            const QString served = env->path("served");
            // The folder is made even for 404, so that the server has something to serve and just
            // the file is missing.
            QVERIFY(QDir().mkpath(served + "/app_files"));
            if (reply != "404")
                QVERIFY(VelmoraTestEnvironment::writeFile(served + "/app_files/version.php", reply));
            QVERIFY(server.serveFolder(served, 60));
            qputenv("VELMORA_SERVER_URL", server.baseUrl().toUtf8());
        }
        // The address and the seen release are set before the page is built, so they are in place
        // for its request.
        KNSettingsManager::instance()->setValue(Set::SET_PACKAGELISTRELEASE, seen);

        KNWelcomePage page;
        page.resize(1400, 900);
        page.show();
        auto* frame = page.findChild<QFrame*>("updateFrame");
        QVERIFY(!frame->isVisible());
        // The value is invalid until a reply or a failure has been dealt with, so its validity is
        // the signal to go on. The frame is checked right after without waiting, so it has to be
        // settled by the time the release is stored.
        QTRY_VERIFY_WITH_TIMEOUT(KNSettingsManager::instance()->value(Set::SET_SERVERPACKAGELISTRELEASE).isValid(), 10000);
        QCOMPARE(KNSettingsManager::instance()->value(Set::SET_SERVERPACKAGELISTRELEASE).toInt(), release);
        QCOMPARE(frame->isVisible(), !update.isEmpty());
        if (!update.isEmpty())
            QCOMPARE(page.findChild<QLabel*>("updateLabel")->text(), update);
        QCOMPARE(marked(&page), mark);
        // Made invalid again; otherwise the next row would find a valid release and stop waiting
        // before its own reply arrived.
        KNSettingsManager::instance()->setValue(Set::SET_SERVERPACKAGELISTRELEASE, QVariant());
    }

    void tilesShownAndTriggered()
    {
        {
            // A page without administrator mode, in a scope of its own so that it is gone before
            // the mode is switched on below.
            KNWelcomePage page;
            QCOMPARE(visibleTiles(&page).size(), 8);
            QVERIFY(!visibleTiles(&page).contains("gettingStartedManagePackage"));
            page.show();
            // Any button triggers a tile, the right one too.
            release(page.findChild<KNGettingtartedWidget*>("gettingStartedSettings"), Qt::RightButton);
            QCOMPARE(shown, QStringList({"KNSettingsDialog"}));
            release(page.findChild<KNGettingtartedWidget*>("gettingStartedShowLog"));
            QCOMPARE(shown.last(), QStringLiteral("KNLogDisplayDialog"));
            release(page.findChild<KNGettingtartedWidget*>("gettingStartedVLMForum"));
            release(page.findChild<KNGettingtartedWidget*>("gettingStartedOstravoYTChannel"));
            page.findChild<QPushButton*>("updateButton")->click();
            QCOMPARE(opened.size(), 3);
            for (const QUrl& url : opened)
                QCOMPARE(url.scheme(), QStringLiteral("https"));
        }
        AdminMode admin;
        KNWelcomePage page;
        QCOMPARE(visibleTiles(&page).size(), 9);
        page.show();
        shown.clear();
        release(page.findChild<KNGettingtartedWidget*>("gettingStartedManagePackage"));
        QCOMPARE(shown, QStringList({"KNPackManagmentDialog"}));
    }

    void newProjectWithoutGames_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("dialogs");
        QTest::newRow("yes") << int(KNMessageBox::MB_YES) << QStringList({"KNPackageDownloadDialog"});
        QTest::newRow("no") << int(KNMessageBox::MB_NO) << QStringList();
    }

    void newProjectWithoutGames()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, dialogs);
        // The fetched answer hides the member of the same name; the runner reads the member.
        this->answer = answer;
        KNWelcomePage page;
        page.show();
        release(page.findChild<KNGettingtartedWidget*>("gettingStartedNewProject"));
        QCOMPARE(shown, QStringList({"No packages found. Launch the downloader instead?"}) + dialogs);
    }

    // With a game installed the new project dialog opens; the project it writes is opened untitled.
    void newProjectWithAGame()
    {
        QVERIFY(ProjectFixture::installPackage(*env, "castle_game", "Castle"));
        KNRecentFiles().write({});
        QStringList dialogs;
        // The standard runner would reject the new project dialog; this one shows it, picks the
        // first game and presses the create button. Other dialogs are still rejected.
        KNDialogRunner::setRunner([&](QDialog* dialog) {
            dialogs << dialog->metaObject()->className();
            auto* create = qobject_cast<KNNewFileDialogV2*>(dialog);
            if (!create)
                return int(QDialog::Rejected);
            create->show();
            QListWidget* games = create->newFileWidget()->gameListWidget();
            games->setCurrentRow(0);
            QTest::mouseClick(create->findChild<QPushButton*>("createButton"), Qt::LeftButton);
            return create->result();
        });
        KNWelcomePage page;
        page.show();
        release(page.findChild<KNGettingtartedWidget*>("gettingStartedNewProject"));
        QCOMPARE(dialogs.value(0), QStringLiteral("KNNewFileDialogV2"));
        KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
        QVERIFY(package);
        QCOMPARE(package->information()->guid(), QStringLiteral("castle_game"));
        // An open project without a file name is an untitled one. It must stay out of the recent
        // list too, which was emptied above.
        QVERIFY(KNRessourceManager::instance()->saveState()->fileName().isEmpty());
        QVERIFY(KNRecentFiles().files(true, true).isEmpty());
        // The project and the package list live in singletons, so both are emptied for the tests
        // that follow.
        KNRessourceManager::instance()->resetProject();
        KNPackageManager::instance()->clear();
    }

    void openProjectTile()
    {
        QVERIFY(ProjectFixture::installPackage(*env, "castle_game", "Castle"));
        const QString project = env->path("projects/castle.knv");
        QVERIFY(ProjectFixture::writeProject(project));
        KNSettingsManager::instance()->setValue(Set::SET_LASTPROJECTDIR, env->path("projects"));
        KNRecentFiles().write({});
        QStringList asked;
        QString answerPath;
        // The chooser reads answerPath by reference: empty at first, which stands for a cancelled
        // dialog, then the project's path for the second release.
        KNFileChooser::setChooser([&](KNFileChooser::Kind, const QString& caption, const QString& start, const QString& filter) {
            asked << caption << start << filter;
            return answerPath;
        });
        KNWelcomePage page;
        page.show();
        auto* tile = page.findChild<KNGettingtartedWidget*>("gettingStartedOpenFileWidget");
        // Cancelled: nothing opens.
        release(tile);
        QCOMPARE(asked, QStringList({"Open projet", env->path("projects"), "Korvane! project files (*.knv)"}));
        QVERIFY(KNRessourceManager::instance()->saveState()->fileName().isEmpty());

        answerPath = project;
        release(tile);
        // The chooser captures local variables, so it is taken off before they go out of scope.
        KNFileChooser::setChooser(KNFileChooser::Chooser());
        QCOMPARE(KNRessourceManager::instance()->saveState()->fileName(), project);
        QVERIFY(KNRecentFiles().contains(project));
        KNRessourceManager::instance()->resetProject();
        KNPackageManager::instance()->clear();
    }

    void downloadTileMarksTheListSeen()
    {
        KNSettingsManager::instance()->setValue(Set::SET_PACKAGELISTRELEASE, 5);
        KNWelcomePage page;
        page.show();
        // Plays a reply that arrives while the page is showing: 7 against the seen 5 makes the
        // list new.
        KNSettingsManager::instance()->setValue(Set::SET_SERVERPACKAGELISTRELEASE, 7);
        page.updatePackageListStatus();
        QVERIFY(marked(&page));
        // Opening the downloader is enough to count as seen, even though the runner rejects the
        // dialog: 7 is copied over the 5 and the settings are written to disk.
        release(page.findChild<KNGettingtartedWidget*>("gettingStartedDownloadPackage"));
        QCOMPARE(shown, QStringList({"KNPackageDownloadDialog"}));
        QVERIFY(!marked(&page));
        QSettings stored(env->path("data/ini/global.ini"), QSettings::IniFormat);
        QCOMPARE(KNSettingsManager::instance()->value(Set::SET_PACKAGELISTRELEASE).toInt(), 7);
        QVERIFY(QFile::exists(env->path("data/ini/global.ini")));
        KNSettingsManager::instance()->setValue(Set::SET_SERVERPACKAGELISTRELEASE, QVariant());
    }

    void recentRows()
    {
        // Two projects on disk and one gone: enough rows for the donation banner.
        const QStringList projects = {env->path("projects/a.knv"), env->path("projects/b.knv"), env->path("projects/gone.knv")};
        KNRecentFiles recent;
        recent.write({});
        for (const QString& path : projects) {
            if (!path.endsWith("gone.knv"))
                QVERIFY(VelmoraTestEnvironment::writeFile(path, "[Global]\nreference=Velmora file\n"));
            // The missing project is added to the list all the same, to give the page a row whose
            // file is gone.
            recent.add(path);
        }
        KNWelcomePage page;
        page.resize(1400, 900);
        page.show();
        auto* table = page.findChild<QTableWidget*>("recentFilesTableWidget");
        int donation = -1, gone = -1;
        for (int row = 0; row < table->rowCount(); ++row) {
            // A section header row gives null here, so the pointer is checked before it is used.
            auto* widget = qobject_cast<KNRecentFileWidget*>(table->cellWidget(row, 0));
            if (widget && widget->isDonation())
                donation = row;
            else if (widget && widget->path().endsWith("gone.knv"))
                gone = row;
        }
        QVERIFY(donation >= 0 && gone >= 0);

        // The double click finds no file and raises the question; the Yes set in init() removes
        // the project from the list.
        page.cellDoubleClicked(gone, 0);
        QCOMPARE(shown, QStringList({"File has been removed or is currently inaccessible."}));
        QVERIFY(!KNRecentFiles().contains(projects.at(2)));
        // The table follows the shorter list: its rows moved.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Row numbers from before are out of date, so the banner is searched for again.
        donation = -1;
        for (int row = 0; row < table->rowCount(); ++row) {
            auto* widget = qobject_cast<KNRecentFileWidget*>(table->cellWidget(row, 0));
            QVERIFY(!widget || widget->isDonation() || !widget->path().endsWith("gone.knv"));
            if (widget && widget->isDonation())
                donation = row;
        }
        QVERIFY(donation >= 0);

        page.cellClicked(donation, 0);
        QCOMPARE(opened.size(), 1);
        page.cellDoubleClicked(donation, 0);
        QCOMPARE(opened.size(), 2);
        // A section header row does nothing.
        page.cellClicked(0, 0);
        page.cellDoubleClicked(0, 0);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(shown.size(), 1);
    }

    // The table lists the recent projects as they are: at start (a developer folder changes
    // nothing), after an open or a save while the editor hides the page (a save of the project
    // at the top changes its last save, not the list), and after a removal or a pin, made
    // here or in another table, while the page shows.
    void recentTableFollowsTheList_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("listed");   // "name*" is pinned
        QTest::addColumn<QString>("lastSave");     // of the top project; empty: not checked
        QTest::newRow("at start") << "start" << QStringList{"b.knv", "a.knv"} << QString();
        QTest::newRow("at start, developer folder") << "developer" << QStringList{"b.knv", "a.knv"} << QString();
        QTest::newRow("opened while hidden") << "open" << QStringList{"c.knv", "b.knv", "a.knv"} << QString();
        QTest::newRow("saved while hidden") << "save" << QStringList{"b.knv", "a.knv"} << "08/01/2026 10:30";
        QTest::newRow("removed while shown") << "remove" << QStringList{"a.knv"} << QString();
        QTest::newRow("pinned in another table") << "pin elsewhere" << QStringList{"a.knv*", "b.knv"} << QString();
        QTest::newRow("pinned in another table while hidden")
            << "pin elsewhere, hidden" << QStringList{"a.knv*", "b.knv"} << QString();
    }

    void recentTableFollowsTheList()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, listed);
        QFETCH(QString, lastSave);
        const auto project = [this](const QString& name) { return env->path("projects/" + name); };
        for (const QString& name : {"a.knv", "b.knv", "c.knv"})
            QVERIFY(ProjectFixture::writeProject(project(name)));
        // b.knv comes first and is the top project; the false flags mean that neither is pinned.
        KNRecentFiles().write({{project("b.knv"), false}, {project("a.knv"), false}});
        QTemporaryDir developer;
        if (change == "developer")
            qputenv("VELMORA_DEVELOPER_DIR", developer.path().toUtf8());
        KNSaveState* document = KNRessourceManager::instance()->saveState();

        auto page = std::make_unique<KNWelcomePage>();
        page->resize(1400, 900);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // While hidden, the page has to miss nothing: the change is made behind its back and must
        // be there when it shows again.
        const bool hidden = change == "open" || change == "save" || change == "pin elsewhere, hidden";
        if (hidden)
            page->hide();
        // A second table with rows of its own; a pin pressed in it has to reach the page's table
        // as well.
        KNRecentFileTableWidget other;
        other.resize(700, 600);
        other.refresh();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        if (change == "open") {
            document->addRecentFile(project("c.knv"));
        } else if (change == "save") {
            ProjectFixture::Project saved;
            saved.lastSave = lastSave.toUtf8();
            QVERIFY(ProjectFixture::writeProject(project("b.knv"), saved));
            // b.knv is at the top already, so the order stays the same and the change to be seen
            // is the last save in the file.
            document->addRecentFile(project("b.knv"));
        } else if (change == "remove") {
            document->offerRemoveRecentFile(project("b.knv"), QString());
        } else if (change.startsWith("pin elsewhere")) {
            for (int row = 0; row < other.rowCount(); ++row) {
                auto* widget = qobject_cast<KNRecentFileWidget*>(other.cellWidget(row, 0));
                // Pinning puts a.knv above b.knv, hence the expected a.knv* followed by b.knv.
                if (widget && widget->path() == project("a.knv"))
                    QTest::mouseClick(widget->findChild<QToolButton*>("pinButton"), Qt::LeftButton);
            }
        }
        if (hidden)
            page->show();
        // No event loop runs at this point, so widgets given to deleteLater() are removed by hand
        // before the rows are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        auto* table = page->findChild<QTableWidget*>("recentFilesTableWidget");
        QStringList rows;
        QString topInfo;
        for (int row = 0; row < table->rowCount(); ++row) {
            auto* widget = qobject_cast<KNRecentFileWidget*>(table->cellWidget(row, 0));
            if (!widget || widget->isDonation())
                continue;
            if (rows.isEmpty())
                topInfo = widget->findChild<QLabel*>("fileGeneralInfos")->text();
            rows << QFileInfo(widget->path()).fileName()
                        + (widget->findChild<QToolButton*>("pinButton")->isChecked() ? "*" : "");
        }
        // Unset before the comparisons, because a failing one leaves the function at once and the
        // variable would stay for later tests.
        qunsetenv("VELMORA_DEVELOPER_DIR");
        QCOMPARE(rows, listed);
        if (!lastSave.isEmpty()) {
            // The row shows the stored time in the user's own format.
            const QDateTime saved = QDateTime::fromString(lastSave, "MM/dd/yyyy HH:mm");
            QVERIFY2(topInfo.endsWith("Last saved : " + QLocale().toString(saved, QLocale::ShortFormat)),
                     qPrintable(topInfo));
        }
    }

    void rollingBannerOpensNothing()
    {
        AdminMode admin;
        // The stamp file is empty, so its presence alone carries the setting; it has to exist
        // before the page is built.
        QVERIFY(VelmoraTestEnvironment::writeFile(KNSettingsManager::instance()->developerDir()
                                                      + KNSettingsManager::stampFileName(Set::STAMP_ROLLDONATIONBANNER),
                                                  ""));
        KNRecentFiles recent;
        recent.write({});
        for (const char* name : {"projects/a.knv", "projects/b.knv"}) {
            QVERIFY(VelmoraTestEnvironment::writeFile(env->path(name), "[Global]\nreference=Velmora file\n"));
            recent.add(env->path(name));
        }
        KNWelcomePage page;
        auto* table = page.findChild<QTableWidget*>("recentFilesTableWidget");
        for (int row = 0; row < table->rowCount(); ++row) {
            auto* widget = qobject_cast<KNRecentFileWidget*>(table->cellWidget(row, 0));
            if (widget && widget->isDonation())
                page.cellClicked(row, 0);
        }
        QCOMPARE(opened, QList<QUrl>());
    }

    void news_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QList<bool>>("enabled"); // first, previous, next, last
        QTest::addColumn<bool>("missingHeading");
        // 122 is the build's own page and the dialog opens on it; as the third of three it has
        // nothing after it.
        QTest::newRow("this build last") << QStringList({"100", "110", "122"}) << "3 / 3" << QList<bool>({true, true, false, false}) << false;
        // Without page 122 the dialog stands before the first page: 0 of 2, with just the forward
        // buttons enabled.
        QTest::newRow("no page of this build") << QStringList({"100", "110"}) << "0 / 2" << QList<bool>({false, false, true, true}) << true;
        QTest::newRow("no folder") << QStringList() << "0 / 0" << QList<bool>({false, false, false, false}) << true;
        // Names are sorted as text, where 1 comes before 9, so 122 is page 1 of 2. The files are
        // listed in that order, because files.last() is the page expected after the last button.
        QTest::newRow("99 sorts after 122") << QStringList({"122", "99"}) << "1 / 2" << QList<bool>({false, false, true, true}) << false;
    }

    void news()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, label);
        QFETCH(QList<bool>, enabled);
        QFETCH(bool, missingHeading);
        // Removed first so that just the files of this row count; with no files the folder stays
        // absent.
        QVERIFY(QDir(env->path("data/news/eng")).removeRecursively());
        writeNews(files);

        // What the user sees on opening, then after "last" when it is enabled.
        QString shownLabel, shownText, lastText, lastLabel;
        QList<bool> state;
        KNDialogRunner::setRunner([&](QDialog* dialog) {
            shownLabel = dialog->findChild<QLabel*>("pageLabel")->text();
            for (const char* name : {"firstButton", "previousButton", "nextButton", "lastButton"})
                state << dialog->findChild<QToolButton*>(name)->isEnabled();
            shownText = dialog->findChild<QTextBrowser*>("textBrowser")->toPlainText();
            if (state.at(3)) {
                dialog->findChild<QToolButton*>("lastButton")->click();
                lastText = dialog->findChild<QTextBrowser*>("textBrowser")->toPlainText();
                lastLabel = dialog->findChild<QLabel*>("pageLabel")->text();
            }
            return int(QDialog::Accepted);
        });
        KNWhatsNewDialog dialog;
        QCOMPARE(dialog.showNews(true), int(QDialog::Accepted));
        QCOMPARE(shownLabel, label);
        QCOMPARE(state, enabled);
        // When the page is missing, the text shown ends with the path that was looked for.
        QCOMPARE(shownText.endsWith("data/news/eng/122"), missingHeading);
        if (!missingHeading)
            QCOMPARE(shownText, QStringLiteral("page 122"));
        if (enabled.at(3)) {
            QCOMPARE(lastText, "page " + files.last());
            // %1 stands twice and arg() fills both, giving 2 / 2 for two files.
            QCOMPARE(lastLabel, QStringLiteral("%1 / %1").arg(files.size()));
        }
    }

    void newsSeenOnceChecked()
    {
        writeNews({"122"});
        int shows = 0;
        bool check = false;
        KNDialogRunner::setRunner([&](QDialog* dialog) {
            ++shows;
            dialog->findChild<QCheckBox*>("checkBox")->setChecked(check);
            return int(QDialog::Accepted);
        });
        // Left unticked, the dialog is shown and nothing is noted as seen, so the next call shows
        // it again.
        KNWhatsNewDialog().showNews(false);
        QCOMPARE(shows, 1);
        QCOMPARE(KNSettingsManager::instance()->value(Set::SET_LASTNEWSSEEN).toInt(), 0);
        check = true;
        KNWhatsNewDialog().showNews(false);
        QCOMPARE(shows, 2);
        QCOMPARE(QSettings(env->path("data/ini/global.ini"), QSettings::IniFormat).allKeys().isEmpty(), false);
        // The tick of the second call has marked the news as seen, so the count stays at 2.
        KNWhatsNewDialog().showNews(false);
        QCOMPARE(shows, 2);
        // "Last news" shows them all the same.
        KNWhatsNewDialog().showNews(true);
        QCOMPARE(shows, 3);
        KNSettingsManager::instance()->setValue(Set::SET_LASTNEWSSEEN, 0);
    }

    void betaEndsOnlyWithItsButtons()
    {
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/beta/beta.html"), "<p>beta page</p>"));
        KNBetaVersionWelcaomDialog dialog;
        QCOMPARE(dialog.findChild<QTextBrowser*>("textBrowser")->toPlainText(), QStringLiteral("beta page"));
        dialog.show();
        // A plain QDialog would be rejected by Escape and by close(); this one has to stay open
        // for both.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        dialog.close();
        QVERIFY(dialog.isVisible());

        // Started with a zero timer because exec() blocks: the click is delivered once its event
        // loop runs.
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>("pushButton")->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>("pushButton_2")->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    // Draws the start page with recent rows, the update frame and the download mark, and the
    // news dialog; tools/screenshot-startpage runs it under a real X server.
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        KNRecentFiles recent;
        recent.write({});
        for (const char* name : {"projects/Castle siege.knv", "projects/River valley.knv", "projects/Old map.knv"}) {
            // The old map is listed without a file, so the picture includes a missing project.
            if (!QString(name).contains("Old"))
                QVERIFY(VelmoraTestEnvironment::writeFile(env->path(name), "[Global]\nreference=Velmora file\n"));
            recent.add(env->path(name));
        }
        const QString served = env->path("served");
        QVERIFY(VelmoraTestEnvironment::writeFile(served + "/app_files/version.php", "123,0.25.0,7"));
        LocalHttpServer server;
        QVERIFY(server.serveFolder(served, 60));
        qputenv("VELMORA_SERVER_URL", server.baseUrl().toUtf8());

        KNWelcomePage page;
        page.resize(1500, 950);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The reply comes in after the page is shown, so the picture waits for the frame.
        QTRY_VERIFY_WITH_TIMEOUT(page.findChild<QFrame*>("updateFrame")->isVisible(), 10000);
        QTest::qWait(50);
        QVERIFY(page.grab().save(folder + "/startpage.png"));

        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/news/eng/121"), "<h1>Velmora 0.23.0</h1><p>Older news.</p>"));
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/news/eng/122"),
                                                  "<h1>What's new in Velmora 0.24.0</h1><ul><li>A start page.</li>"
                                                  "<li>The tile count dialog.</li></ul>"));
        // Here the news dialog is really shown, since its picture is taken inside the runner.
        KNDialogRunner::setRunner([&](QDialog* dialog) {
            dialog->resize(900, 600);
            dialog->show();
            QTest::qWait(50);
            dialog->grab().save(folder + "/news.png");
            return int(QDialog::Accepted);
        });
        KNWhatsNewDialog().showNews(true);
        QVERIFY(QFile::exists(folder + "/news.png"));
    }
};

// The moc output follows the class, because Q_OBJECT is used in a source file.
QTEST_MAIN(tst_WelcomePage)
#include "tst_welcomepage.moc"
