/*
 * Tests the table of recent projects, its rows and the dialog around it as a user meets them. A
 * test writes project files and list entries, builds the widgets, sends mouse events and compares
 * the rows as text or the pictures as pixels. The choices for the donation banner come from one
 * replaceable draw function shared by the rows; init fixes it to the lowest value, and tests that
 * need other choices replace it. Child widgets are found by object name, so these names must stay
 * in step with the widgets.
 */
#include "kndialogrunner.h"
#include "knpicturelabel.h"
#include "knrecentfiles.h"
#include "knrecentfiletablewidget.h"
#include "knrecentfilewidget.h"
#include "knrecentprojectsdialog.h"
#include "knsettingsmanager.h"
#include "laidouttext.h"
#include "projectfixture.h"
#include "velmoratest.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <optional>

using Set = KNSettingsManager;

namespace {

// Gives null when no child has that name, and callers use the result unchecked, so the name must
// match exactly.
QLabel* label(QWidget* row, const char* name)
{
    return row->findChild<QLabel*>(name);
}

// Images of different formats do not compare equal, so this picture and the expected one are both
// brought to the same format. A label without a picture gives a null image.
QImage shownPicture(QWidget* row)
{
    QPixmap* picture = row->findChild<KNPictureLabel*>("packagePictureLabel")->pixmap();
    return picture ? picture->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
}

// Each row of the table as the user reads it: a section title, "donation", or the file name
// with "*" when its pin is down; and the row's height.
QStringList describe(QTableWidget* table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QWidget* cell = table->cellWidget(row, 0);
        QString text;
        // Projects and the donation banner share one widget class, so isDonation has to tell them
        // apart.
        if (auto* file = qobject_cast<KNRecentFileWidget*>(cell)) {
            const bool pinned = file->findChild<QToolButton*>("pinButton")->isChecked();
            text = file->isDonation() ? QStringLiteral("donation") : label(file, "nameOfTheFileLabel")->text() + (pinned ? "*" : "");
        } else if (cell) {
            // Any other widget is taken for a section title, whose text is in its last label.
            const QList<QLabel*> labels = cell->findChildren<QLabel*>();
            text = "[" + (labels.isEmpty() ? QString() : labels.last()->text()) + "]";
        } else {
            text = QStringLiteral("(empty)");
        }
        // A pinned project in a row 72 high reads "b.knv* 72", so a wrong height fails the
        // comparison as well as a wrong order.
        rows << QStringLiteral("%1 %2").arg(text).arg(table->rowHeight(row));
    }
    return rows;
}

// QVERIFY leaves only this helper: with a null widget the test is marked as failed, but the caller
// carries on.
void click(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

} // namespace

class tst_RecentProjects : public QObject
{
    Q_OBJECT

private:
    // Built anew by init for each test and each data row, and destroyed by cleanup.
    std::optional<VelmoraTestEnvironment> env;

    QString project(const QString& name) const
    {
        return env->path("projects/" + name);
    }

    // Stores the projects as the recent list holds them: "name" unpinned, "name*" pinned,
    // newest first; each file exists.
    void remember(const QStringList& names)
    {
        QList<KNRecentFileEntry> entries;
        // A copy, because the star is cut off before the name becomes a path: "b.knv*" is stored
        // as b.knv with its pin set.
        for (QString name : names) {
            const bool pinned = name.endsWith('*');
            name.remove('*');
            QVERIFY(ProjectFixture::writeProject(project(name)));
            entries << KNRecentFileEntry{project(name), pinned};
        }
        // Written in one go, since adding the projects one by one would put each ahead of the last
        // and reverse the order.
        KNRecentFiles().write(entries);
    }

    // Counts from 1; a star in the pattern makes each project pinned.
    static QStringList numbered(const QString& pattern, int count)
    {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << pattern.arg(i);
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A fixed style keeps sizes and grabbed pixels from following the desktop's own.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
    }

    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        env->useMainLog();
        KNRecentFiles().write({});
        // The first choice every time: the donation row at project 3, banner 1, cup 1, first colour.
        KNRecentFileWidget::setDraw([](int lowest, int) { return lowest; });
        // Two titles but a single subtitle: donationRow needs the second title to have no partner.
        QVERIFY(VelmoraTestEnvironment::writeFile(
            env->path("data/Ressources/donation_strings_eng.ini"),
            "[title]\n000001=\"First title\"\n000002=\"Second title\"\n[subtitle]\n000001=\"First line\"\n"));
        // Matches the ending of the strings file written above.
        Set::instance()->setValue(Set::SET_APPLANG, QStringLiteral("eng"));
        QVERIFY(KNPackageManager::instance()->InitPackages());
    }

    void cleanup()
    {
        // The draw function outlives the test that set it. The one in donationPositionIsDrawn
        // refers to local variables, so it must not stay in place once that test has returned.
        KNRecentFileWidget::setDraw(KNRecentFileWidget::Draw());
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
        KNRecentFiles().write({});
        env.reset();
    }

    void tableRows_data()
    {
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QStringList>("rows");
        // Row heights are 40 for a section title, 72 for a project and 80 for the donation banner.
        // An empty list has no rows, not even a title.
        QTest::newRow("empty list") << QStringList() << QStringList();
        QTest::newRow("one project") << QStringList{"a.knv"}
                                     << QStringList{"[Recent projects] 40", "a.knv 72"};
        // The banner is due after the third project, counted over both sections. Two projects
        // never get that far, so it closes the table; a single project gets no banner.
        QTest::newRow("two projects: the banner comes last")
            << QStringList{"a.knv", "b.knv*"}
            << QStringList{"[Pinned] 40", "b.knv* 72", "[Recent projects] 40", "a.knv 72", "donation 80"};
        // The three pinned projects already make up the count, so the banner comes right after the
        // second title, ahead of r1.
        QTest::newRow("three pinned, four recent")
            << QStringList{"p1.knv*", "p2.knv*", "p3.knv*", "r1.knv", "r2.knv", "r3.knv", "r4.knv"}
            << QStringList{"[Pinned] 40", "p1.knv* 72", "p2.knv* 72", "p3.knv* 72", "[Recent projects] 40",
                           "donation 80", "r1.knv 72", "r2.knv 72", "r3.knv 72", "r4.knv 72"};
        // The banner takes the place of one project: ten entries give nine project rows, and r10
        // is left out.
        QTest::newRow("ten projects show nine")
            << numbered("r%1.knv", 10)
            << QStringList{"[Recent projects] 40", "r1.knv 72", "r2.knv 72", "r3.knv 72", "donation 80", "r4.knv 72",
                           "r5.knv 72", "r6.knv 72", "r7.knv 72", "r8.knv 72", "r9.knv 72"};
        QTest::newRow("ten pinned: the last pinned makes room")
            << numbered("p%1.knv*", 10)
            << QStringList{"[Pinned] 40", "p1.knv* 72", "p2.knv* 72", "p3.knv* 72", "donation 80", "p4.knv* 72",
                           "p5.knv* 72", "p6.knv* 72", "p7.knv* 72", "p8.knv* 72", "p9.knv* 72"};
        // The nine pinned projects use up the places, so r1 and its section title are not shown.
        // The table still ends in a row without a widget.
        QTest::newRow("nine pinned and one recent")
            << (numbered("p%1.knv*", 9) + QStringList{"r1.knv"})
            << QStringList{"[Pinned] 40", "p1.knv* 72", "p2.knv* 72", "p3.knv* 72", "donation 80", "p4.knv* 72",
                           "p5.knv* 72", "p6.knv* 72", "p7.knv* 72", "p8.knv* 72", "p9.knv* 72", "(empty) 72"};
    }

    void tableRows()
    {
        QFETCH(QStringList, projects);
        QFETCH(QStringList, rows);
        remember(projects);
        KNRecentFileTableWidget table;
        table.refresh();
        QCOMPARE(describe(&table), rows);
        QCOMPARE(table.columnCount(), 1);
        QVERIFY(table.horizontalHeader()->isHidden());
        QVERIFY(table.verticalHeader()->isHidden());

        // A second refresh builds the same table, the old rows going once control returns.
        table.refresh();
        // Old rows are deleted by posted events, which do not run while the test holds control.
        // Sending them here keeps the old rows out of the count below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(describe(&table), rows);
        // The pattern drops lines that start with "[" or "(", leaving projects and the banner:
        // three of the five lines for "two projects".
        QCOMPARE(table.findChildren<KNRecentFileWidget*>().size(), rows.filter(QRegularExpression("^[^[(]")).size());
    }

    void donationPositionIsDrawn_data()
    {
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("donationRow");
        // Each data row is named after the project the banner follows, which is the drawn number
        // plus 3. The section title takes row 0, so a draw of 2 puts five projects in rows 1 to 5
        // and the banner in row 6.
        QTest::newRow("3") << 0 << 4;
        QTest::newRow("5") << 2 << 6;
        QTest::newRow("7") << 4 << 8;
    }

    void donationPositionIsDrawn()
    {
        QFETCH(int, drawn);
        QFETCH(int, donationRow);
        // Eight projects, so that even the latest position, after the seventh, still has a project
        // below it.
        remember(numbered("r%1.knv", 8));
        QList<QPair<int, int>> asked;
        KNRecentFileWidget::setDraw([&](int lowest, int highest) {
            asked << qMakePair(lowest, highest);
            // Only the first draw decides the position; the later ones pick the banner's content
            // and take the lowest value.
            return asked.size() == 1 ? drawn : lowest;
        });
        KNRecentFileTableWidget table;
        table.refresh();
        // Both ends can be drawn, which gives the five positions from 3 to 7.
        QCOMPARE(asked.first(), qMakePair(0, 4));
        QCOMPARE(describe(&table).at(donationRow), QStringLiteral("donation 80"));
    }

    // The last save reads in the user's locale (here French), not in Qt's English text date.
    void projectRow_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The "%1" is filled with the full path by the test, as the environment's folder is not
        // known here.
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing file") << QByteArray() << "%1 - File not found" << true;
        QTest::newRow("saved project")
            << ProjectFixture::projectText({}) << "%1 - Version : 6 - Last saved : 14/03/2026 09:26" << false;
        // A version of 0 and an empty last save must read like a file that is no project at all:
        // version 1 and nothing after "Last saved :".
        ProjectFixture::Project bare;
        bare.version = 0;
        bare.lastSave.clear();
        QTest::newRow("no version, no last save")
            << ProjectFixture::projectText(bare) << "%1 - Version : 1 - Last saved : " << false;
        QTest::newRow("not a project") << QByteArray("just some text") << "%1 - Version : 1 - Last saved : " << false;
    }

    void projectRow()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, info);
        QFETCH(bool, missing);
        const QString path = project("castle.knv");
        if (!missing)
            QVERIFY(VelmoraTestEnvironment::writeFile(path, content));
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The default locale belongs to the whole process. The guard puts the system's back even
        // when a failing check returns early.
        const auto systemLocale = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        // Declared before the row, so the row is destroyed first and the parent does not try to
        // delete an object on the stack.
        QWidget table;
        KNRecentFileWidget row(&table);
        row.setFile(path);
        // A child counts as visible only when its parent is shown, so this has to come before the
        // isVisible checks.
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(row.path(), path);
        QCOMPARE(row.fileMissing(), missing);
        QCOMPARE(label(&row, "nameOfTheFileLabel")->text(), QStringLiteral("castle.knv"));
        QCOMPARE(label(&row, "fileGeneralInfos")->text(), info.arg(path));
        QCOMPARE(label(&row, "fileErrorLabel")->isVisible(), missing);
        QCOMPARE(label(&row, "specificIconLabel")->isVisible(), false);
        QVERIFY(!label(&row, "donateLabel")->isVisible());
        // The game package is not installed: the question mark stands in for its picture.
        QCOMPARE(shownPicture(&row), QImage(":/Korvane/Question").convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    // A file's name and path are shown as written: a name of table tags left open is its
    // characters, and the row sizes and shows at once.
    void fileNamesShownAsWritten()
    {
        const QString path = project(tablesLeftOpen(12, QStringLiteral("castle.knv")));
        QVERIFY(VelmoraTestEnvironment::writeFile(path, ProjectFixture::projectText({})));
        // Started before the row is built, so that the limit covers reading the file, layout and
        // showing.
        QElapsedTimer timer;
        timer.start();
        QWidget table;
        KNRecentFileWidget row(&table);
        row.setFile(path);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Forces a full paint, so that drawing the labels counts towards the time as well.
        table.grab();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        for (const char* name : {"nameOfTheFileLabel", "fileGeneralInfos"}) {
            const QLabel* shown = label(&row, name);
            // Laid out in the label's own text format: if the label took the name as markup, the
            // tags would be missing from the characters and the tables would be counted.
            const LaidOutText laid = laidOut(shown->text(), shown->textFormat());
            QCOMPARE(laid.characters, shown->text());
            QCOMPARE(laid.tableDepth, 0);
        }
        // The text must also equal the plain file name, so escaping the tags would fail here.
        QCOMPARE(label(&row, "nameOfTheFileLabel")->text(), QFileInfo(path).fileName());
    }

    void installedPackagePicture_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("cards");
        // An empty type stands for an ordinary game, which must not show the extra icon that a
        // card generator gets.
        QTest::newRow("game") << QByteArray() << false;
        QTest::newRow("card generator") << QByteArray("core_card_generator") << true;
    }

    void installedPackagePicture()
    {
        QFETCH(QByteArray, type);
        QFETCH(bool, cards);
        QVERIFY(ProjectFixture::installPackage(*env, "castle_game", "Castle", type, QColor(200, 30, 30)));
        QVERIFY(ProjectFixture::writeProject(project("castle.knv")));
        QWidget table;
        KNRecentFileWidget row(&table);
        row.setFile(project("castle.knv"));
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The colour given to installPackage comes back in the row, so one pixel is enough to tell
        // the package's picture from the question mark.
        QCOMPARE(shownPicture(&row).pixelColor(10, 10), QColor(200, 30, 30));
        QCOMPARE(label(&row, "specificIconLabel")->isVisible(), cards);
    }

    void donationRow()
    {
        QWidget table;
        KNRecentFileWidget row(&table);
        row.setDonation();
        // The second call checks that a row already turned into a banner can be set again with the
        // same result.
        row.setDonation();
        // Fixes the size for the pixel checks below: (595, 40) lies at the right edge, halfway
        // down, where the background colour shows.
        row.resize(600, 80);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QVERIFY(row.isDonation());
        // A banner has no path, so choosing it in the dialog yields no file.
        QCOMPARE(row.path(), QString());
        QCOMPARE(label(&row, "nameOfTheFileLabel")->text(), QStringLiteral("First title"));
        QCOMPARE(label(&row, "fileGeneralInfos")->text(), QStringLiteral("First line"));
        QVERIFY(label(&row, "fileGeneralInfos")->font().italic());
        QCOMPARE(label(&row, "donateLabel")->text(), QStringLiteral("THE COFFEE FUND IS RIGHT THIS WAY >> "));
        QVERIFY(label(&row, "donateLabel")->isVisible());
        QVERIFY(!row.findChild<QToolButton*>("pinButton")->isVisible());
        QCOMPARE(shownPicture(&row), QImage(":/Coffee/Icons/coffee01.png").convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(row.grab().toImage().pixelColor(595, 40), QColor(232, 198, 208));

        // The next banner: the second title has no subtitle, the last cup, the last colour.
        KNRecentFileWidget::setDraw([](int, int highest) { return highest; });
        // Draws new content into the same row: the title label is now empty, the cup goes from
        // coffee01 to coffee10 and the background changes.
        row.setDonnationLabels();
        QCOMPARE(label(&row, "nameOfTheFileLabel")->text(), QString());
        QCOMPARE(shownPicture(&row), QImage(":/Coffee/Icons/coffee10.png").convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(row.grab().toImage().pixelColor(595, 40), QColor(198, 214, 208));
    }

    void pinning_data()
    {
        QTest::addColumn<QStringList>("projects");
        // Counts table rows, titles included. In the first case row 4 is r2: title, p1, title, r1,
        // r2.
        QTest::addColumn<int>("clickedRow");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("pin a recent project")
            << QStringList{"p1.knv*", "r1.knv", "r2.knv"} << 4
            << QStringList{"[Pinned] 40", "p1.knv* 72", "r2.knv* 72", "[Recent projects] 40", "r1.knv 72",
                           "donation 80"};
        // Row 2 is p2. Once unpinned it leads the recent section, ahead of r1.
        QTest::newRow("unpin a pinned project")
            << QStringList{"p1.knv*", "p2.knv*", "r1.knv"} << 2
            << QStringList{"[Pinned] 40", "p1.knv* 72", "[Recent projects] 40", "p2.knv 72", "r1.knv 72",
                           "donation 80"};
    }

    void pinning()
    {
        QFETCH(QStringList, projects);
        QFETCH(int, clickedRow);
        QFETCH(QStringList, rows);
        remember(projects);
        KNRecentFileTableWidget table;
        // The six rows are 376 high together, so they all fit and the clicked button is on screen.
        table.resize(700, 600);
        table.refresh();
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        click(table.cellWidget(clickedRow, 0)->findChild<QToolButton*>("pinButton"));
        // The click rebuilds the table. The old rows, among them the one just clicked, go only
        // now, so no pointer to a cell may be kept across this step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(describe(&table), rows);
    }

    void dialogChoice_data()
    {
        // The table for these rows is: 0 title, 1 p1, 2 title, 3 r1, 4 r2, 5 banner, 6 r3, 7 gone.
        // A row of -1 clicks nothing before Ok.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("project, Ok") << 1 << false << "p1.knv";
        QTest::newRow("project, double click") << 3 << true << "r1.knv";
        QTest::newRow("header, double click") << 0 << true << "";
        QTest::newRow("header, Ok") << 2 << false << "";
        QTest::newRow("donation row, double click") << 5 << true << "";
        QTest::newRow("no row, Ok") << -1 << false << "";
        QTest::newRow("missing file, double click") << 7 << true << "gone.knv";
    }

    void dialogChoice()
    {
        QFETCH(int, row);
        QFETCH(bool, doubleClick);
        QFETCH(QString, chosen);
        remember({"p1.knv*", "r1.knv", "r2.knv", "r3.knv", "gone.knv"});
        // Removed only after remember has written it, so the entry stays in the list while its
        // file is missing.
        QVERIFY(QFile::remove(project("gone.knv")));
        KNRecentProjectsDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose a file from history."));
        auto* table = dialog.findChild<KNRecentFileTableWidget*>("recentProjectsTableWidget");
        // The row numbers in the data depend on the banner being here, so this is checked before
        // anything is clicked.
        QCOMPARE(describe(table).value(5), QStringLiteral("donation 80"));
        QVERIFY(table->styleSheet().contains("gridline-color: #d1d1d1;"));
        QVERIFY(table->styleSheet().contains("background-color : #c9def5;"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Has to exist before the clicks, as a double click may already close the dialog.
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        if (row >= 0) {
            // The click goes to the widget inside the cell, so the choice has to find its way from
            // there to the table and the dialog.
            QWidget* cell = table->cellWidget(row, 0);
            QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
            if (doubleClick)
                QTest::mouseDClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        }
        if (!doubleClick)
            click(dialog.findChild<QPushButton*>("okButton"));
        // The dialog is accepted once in each case, even on a title or the banner. The difference
        // lies in selectedFile, which is then empty; a missing file is still returned.
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dialog.selectedFile(), chosen.isEmpty() ? QString() : project(chosen));
    }

    void dialogCancel()
    {
        remember({"r1.knv", "r2.knv"});
        KNRecentProjectsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        click(dialog.findChild<QPushButton*>("cancelButton"));
        // Cancel must end in rejected, because an empty selectedFile alone also occurs after Ok
        // with no project chosen.
        QCOMPARE(rejected.count(), 1);
    }

    // tools/screenshot-recent runs this under a real X server.
    void screenshot()
    {
        QTemporaryDir dir;
        // Without the variable the picture goes to the temporary folder, which is deleted at the
        // end of the test.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path());
        // Replaces the short strings from init with the real ones, so it has to come before the
        // dialog is built.
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/Ressources/donation_strings_eng.ini"),
                                                  VelmoraTestEnvironment::readFile(QStringLiteral(VELMORA_SOURCE_DIR)
                                                      + "/data/Ressources/donation_strings_eng.ini")));
        QVERIFY(ProjectFixture::installPackage(*env, "castle_game", "Castle", QByteArray(), QColor(60, 120, 200)));
        QVERIFY(ProjectFixture::installPackage(*env, "cards_game", "Cards", "core_card_generator", QColor(230, 170, 40)));
        // Covers the kinds of row in one picture: pinned, recent, a card project, a missing file
        // and the banner.
        remember({"Dungeon of the west.knv*", "Harbour.knv*", "Village market.knv", "Old keep.knv", "gone.knv"});
        QVERIFY(QFile::remove(project("gone.knv")));
        ProjectFixture::Project cards;
        cards.game = "cards_game";
        // Has to follow remember, which wrote this file with the default game; the second write
        // ties it to the card package.
        QVERIFY(ProjectFixture::writeProject(project("Village market.knv"), cards));
        KNRecentProjectsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Gives outstanding paint events time to finish before the picture is taken.
        QTest::qWait(100);
        QVERIFY(dialog.grab().save(folder + "/recent-projects.png"));
    }
};

// Widgets need a full application, so this is not the GUI-less main used for the list's own tests.
QTEST_MAIN(tst_RecentProjects)
#include "tst_recentprojects.moc"
