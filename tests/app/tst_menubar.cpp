/*
 * Drives the real main window through its menus, shortcuts and toolbars, and compares what they
 * show and do with written-out expectations. A menu is flattened by dump() into text lines, which
 * are checked against the board game's table after a row's changes and the command availability
 * have been applied. A test usually calls openEditor(), then openProject(), then listen() if it
 * counts messages, because messages sent while opening would otherwise be recorded too. Dialogs,
 * links and the file chooser are replaced by recording functions, so nothing waits for a user. The
 * settings, the message bus and the current package are shared singletons, so the state a test
 * needs is set before the message that makes the menus read it.
 */
#include "adminmode.h"
#include "../package/packageundertest.h"
#include "knaboutdialog.h"
#include "kndebugtoolbar.h"
#include "kndialogrunner.h"
#include "kndocksmanager.h"
#include "knglobalactions.h"
#include "knlogtoolbar.h"
#include "knmaintoolbar.h"
#include "knmenubar.h"
#include "knmessagemanager.h"
#include "knfilechooser.h"
#include "knmessagebox.h"
#include "knplatform.h"
#include "knrecentfiles.h"
#include "knrecentprojectsdialog.h"
#include "knreportinstance.h"
#include "knressourcemanager.h"
#include "knsettingsdialog.h"
#include "knsettingsmanager.h"
#include "knshortcuthelpdialog.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "kntilepackageinformation.h"
#include "kntilepackagelayername.h"
#include "kntilepackagereporteditor.h"
#include "kntoolstoolbar.h"
#include "knwhatsnewdialog.h"
#include "korvane.h"
#include "velmoratest.h"

#include <QComboBox>
#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

namespace {

using Bus = KNMessageManager;
using Set = KNSettingsManager;

// Asks the manager again on each call instead of keeping a pointer, so helpers work on whatever
// package is current at that moment.
KNTilePackage* package()
{
    return KNRessourceManager::instance()->tilePackage();
}

// The built-in picture names by their look, so that a dump names each entry's icon.
QString iconName(const QIcon& icon)
{
    // Filled on the first call and kept for the whole run, so the resource pictures are rendered
    // once however many entries are dumped.
    static QList<QPair<QImage, QString>> pictures;
    if (pictures.isEmpty()) {
        QDirIterator it(":/Korvane");
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // Sorting fixes which name wins when two resources hold the same picture: the search below
        // returns the first match, so the alphabetically first name is the one to write in
        // expectations.
        files.sort();
        // Pictures are compared pixel by pixel, so both sides must be rendered at the same size
        // and in the same format. mid(10) cuts the ten characters of ":/Korvane/", which turns
        // ":/Korvane/zoom_in" into "zoom_in".
        for (const QString& file : files)
            pictures.append({QIcon(file).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), file.mid(10)});
    }
    // An entry without an icon gives an empty field, which differs from the "?" given for an icon
    // that matches none of the built-in pictures.
    if (icon.isNull())
        return QString();
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    for (const auto& picture : pictures) {
        if (picture.first == image)
            return picture.second;
    }
    return QStringLiteral("?");
}

// Menu entries carry a list, the command code first and its argument after it, so {100008, 46}
// becomes "100008,46". Data that is not a list converts to an empty list and gives an empty text.
QString dataText(const QVariant& data)
{
    QStringList parts;
    for (const QVariant& part : data.toList())
        parts << part.toString();
    return parts.join(',');
}

// One line per entry: text|key|icon|data|enabled|check ("x" checked, "o" unchecked).
// "enabled" is the entry's own rule; an entry whose command has not landed must be
// disabled whatever its rule, so the dump writes 1 only when both hold.
QStringList dump(QMenu* menu)
{
    // Separators and submenus become the short lines "-" and "text>" with no '|' in them. Callers
    // count the fields of a line to tell these from real entries.
    QStringList lines;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            lines << QStringLiteral("-");
            continue;
        }
        if (action->menu()) {
            lines << action->text() + QStringLiteral(">");
            continue;
        }
        const QString check = action->isCheckable() ? (action->isChecked() ? "x" : "o") : "";
        // The shortcut is written in portable form so that the expected "Ctrl+N" does not depend
        // on the platform's or the language's key names.
        lines << QStringList{action->text(), action->shortcut().toString(QKeySequence::PortableText), iconName(action->icon()),
                             dataText(action->data()), action->isEnabled() ? "1" : "0", check}
                     .join('|');
    }
    return lines;
}

// The expected line, with the enabled rule narrowed to the commands that exist.
QString expect(const QString& line)
{
    QStringList fields = line.split('|');
    // The data field may hold "code,argument", and availability is asked for the code alone:
    // "100008,46" is looked up as 100008. The line must have at least five fields, so separators
    // and submenu lines must not be passed in.
    const int code = fields.at(3).section(',', 0, 0).toInt();
    // This can lower a 1 to 0 but never raises a 0, so an entry that its own rule disables stays
    // disabled even when its command exists.
    if (fields.at(4) == "1" && !KNMenuBar::isAvailable(code))
        fields[4] = "0";
    return fields.join('|');
}

// Titles are matched exactly, with the mnemonic ampersand, so "&File" is found and "File" is not.
// The result is null when no menu has that title.
QMenu* menuTitled(QMenuBar* bar, const QString& title)
{
    for (QAction* action : bar->actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// Returns the first entry with exactly this text, or null. Most callers use the result at once, so
// the text must be copied from the menu with its ampersands. A menu rebuild can delete the action,
// so it is looked up again after one.
QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Every dialog is rejected at once; shown gets its class name.
void rejectDialogs(QStringList& shown)
{
    // The list is captured by reference and must outlive every dialog run through this runner.
    // cleanup() removes the runner before it deletes the window, so closing the window cannot
    // write to a list that is gone.
    KNDialogRunner::setRunner([&shown](QDialog* opened) {
        shown << opened->metaObject()->className();
        return int(QDialog::Rejected);
    });
}

// The order is that of the menu bar. Position 5 is the one title that changes with the project,
// and menusFollowTheProject() replaces it by index, so a menu added before it moves that index.
const QStringList kTitles = {"&File", "&Tools", "&Keys", "&Levels", "&View", "&Reporting", "&Windows", "Help", "Donation"};

// The menus of a board game with levels 1 to 3 in use, a report without pages yet, zoom 1 and the
// Editor tab.
QMap<QString, QStringList> boardGameMenus()
{
    // The lines have the format of dump(), but their fifth field is the entry's own rule. They
    // must pass through expect() before they are compared with a real menu.
    QMap<QString, QStringList> menus;
    menus["&File"] = QStringList{
        "&New|Ctrl+N|New|1001|1|", "&Open|Ctrl+L|Open|1002|1|", "&Revert|Ctrl+Shift+R|revert|1010|0|",
        "Open Recent...>", "-", "&Save|Ctrl+S|Save|1004|1|", "Save &As|Ctrl+Shift+S|SaveAs|1005|1|",
        "&Close Project|Ctrl+W|Close|1003|1|", "-", "&Quit|Ctrl+Q|close|1011|1|"};
    menus["&Tools"] = QStringList{
        "&Export|Ctrl+E|Picture|1006|1|", "Resize &board|Ctrl+B|Resize|100002|1|", "Adj&ust items count||stats|100027|1|",
        "-", "Manage current projet add-ons||manage_package|100003|1|", "Manage Cross-Overs||import_package|100021|1|",
        "-", "Visibility Codes Calculator||borders|100011|1|", "Tile Machine||Machine|100014|1|", "-",
        "Download packages||download|100012|1|", "Restart Package manager||Refresh|100019|1|",
        "Open Package Folder||Package|100020|1|"};
    // The page keys run against the usual direction: PgDown goes to the previous page and PgUp to
    // the next. The second number in the data field is the message sent or its code, and 100008 is
    // shared by the entries that send one.
    menus["&Keys"] = QStringList{
        "Switch between editors (board and report)|Tab|gallery|100008,46|1|", "-",
        "Switch &main modes (normal / placement)|M|tool03|100008,15|1|", "&Inspector|I|glass|100008,22|1|",
        "&Rotate|R|Refresh|100008,21|1|", "Add &text|T|Tag|100008,20|1|", "-",
        "&Next linked tile|N|Flip|100008,16|1|", "Next &option|O|Options|100008,17|1|",
        "Previous valid tile (&[)|[|previous|100008,19|1|", "Next valid tile (&])|]|next|100008,18|1|", "-",
        "Zoom in (&+)|+|zoom_in|1007|1|", "Zoom reset (&*)|*|zoom_original|1009|0|", "Zoom out (&-)|-|zoom_out|1008|1|",
        "-", "First page of the report.|Home|First|100008,54|0|", "Previous page of the report.|PgDown|previous|100008,53|0|",
        "Next page of the report.|PgUp|next|100008,52|0|", "Last page of the report.|End|Last|100008,55|0|"};
    // The number after the comma is 1000 plus the level for visibility and 2000 plus the level for
    // locks, so Walls, level 2, has 1002 and 2002. Levels 4 to 9 are unused here and have no
    // entry.
    menus["&Levels"] = QStringList{
        "Grid Level|`|eye_open|100009,1000|1|x", "Ground|1|eye_open|100009,1001|1|x", "Walls|2|eye_open|100009,1002|1|x",
        "Roof|3|eye_open|100009,1003|1|x", "Text Level|0|eye_open|100009,1010|1|x", "Shadows|/|eye_open|100009,1011|1|x",
        "Editor tools||eye_open|100009,1012|1|x", "-", "(un)lock : Ground|Ctrl+1|lock_open|100010,2001|1|o",
        "(un)lock : Walls|Ctrl+2|lock_open|100010,2002|1|o", "(un)lock : Roof|Ctrl+3|lock_open|100010,2003|1|o",
        "(un)lock : text Level|Ctrl+0|lock_open|100010,2010|1|o"};
    menus["&View"] = QStringList{"&log|Ctrl+M|Log|1012|1|", "&Settings||tools02|100005|1|"};
    menus["&Reporting"] = QStringList{"Refresh|F5|Refresh_24|100024|1|", "-", "Load a report||Clipboard|100023|0|",
                                      "Close current report||Eraser|100022|1|"};
    QStringList windows;
    // Titles come from the docks manager because they are not fixed texts here. arg() applies to
    // the literal alone, before the title is joined, so a title is never searched for
    // placeholders. Dock 4 gives its title followed by "|||100007,4|1|x".
    for (int id : {1, 4, 5})
        windows << KNDocksManager::dockTitle(id) + QStringLiteral("|||100007,%1|1|x").arg(id);
    menus["&Windows"] = windows;
    menus["Help"] = QStringList{
        "Shortcut|F2|question_mark|100006|1|", "View help|F1|question_mark|100001|0|", "About||help_faq|100000|1|", "-",
        "Velmora - Forum|||100016|1|", "Velmora - Facebook|||100017|1|", "Ostravo - Youtube Channel|||100015|1|",
        "Ostravo - Youtube Facebook|||100018|1|"};
    menus["Donation"] = QStringList{"Buy me a cofee! (tipeee)||Tip|100025|1|"};
    return menus;
}

// Changes to the board game's menus: "menu/entry text" = enabled rule.
using Changes = QMap<QString, int>;

// Builds one zero for each entry, under a key such as "&File/&Save". The key has to match the menu
// title and entry text of boardGameMenus(), since a key that matches nothing changes nothing.
Changes disabled(const QString& menu, const QStringList& texts)
{
    Changes changes;
    for (const QString& text : texts)
        changes[menu + "/" + text] = 0;
    return changes;
}

// The left side is taken by value and serves as the result, so neither operand is changed. When
// both name the same entry, the right side wins.
Changes operator+(Changes a, const Changes& b)
{
    for (auto it = b.begin(); it != b.end(); ++it)
        a[it.key()] = it.value();
    return a;
}

// These entries are disabled together whenever the board cannot be edited: after a failed open, in
// a report-only or card project, and on the Report tab.
const QStringList kEditing = {"Switch &main modes (normal / placement)", "&Inspector", "&Rotate", "Add &text",
                              "&Next linked tile", "Next &option", "Previous valid tile (&[)", "Next valid tile (&])"};
// Visibility and lock entries together. A failed open and a card package disable the whole list,
// while a report-only project leaves it enabled.
const QStringList kLevels = {"Grid Level", "Ground", "Walls", "Roof", "Text Level", "Shadows", "Editor tools",
                             "(un)lock : Ground", "(un)lock : Walls", "(un)lock : Roof", "(un)lock : text Level"};

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so a row starts with a new
// environment and no window. Helpers stay outside the slots section, because a private slot would
// be run as a test.
class TestMenuBar : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Null between tests. openEditor() creates it and cleanup() deletes it, also when a check has
    // failed in between.
    Korvane* window = nullptr;
    // Message codes in the order they were sent, recorded from listen() onwards.
    QList<int> heard;
    // Links the program asked to open, caught by the opener that init() installs instead of
    // starting a browser.
    QList<QUrl> opened;
    // Kept so that cleanup() can end the recording. In a test that never listens it is an empty
    // connection, and disconnecting that does nothing.
    QMetaObject::Connection listener;

    // Asked anew on each use, because the menu bar is there in its final form only after the
    // editor has been built.
    QMenuBar* bar() const { return window->menuBar(); }
    QMenu* menu(const QString& title) const { return menuTitled(bar(), title); }
    QTabWidget* tabs() const { return window->findChild<QTabWidget*>(); }

    void openEditor()
    {
        // The window must be exposed and active before key clicks are sent, since Qt delivers
        // shortcuts to the active window.
        window = new Korvane;
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // This message makes the window build its editor; until then there may be no KNMenuBar.
        // The check after it also justifies the plain cast that a later test makes.
        Bus::instance()->sendMessage(Bus::MSG_PROJECT_LOADING, nullptr);
        QVERIFY(qobject_cast<KNMenuBar*>(bar()));
        // The editor is built while the window is on screen; its menus and toolbars show.
        QVERIFY(bar()->isVisible());
        QVERIFY(window->findChild<KNMainToolbar*>()->isVisible());
    }

    // The current package as a project of this kind shows it, then the load's messages.
    void openProject(bool placeholder, int packageType, bool report)
    {
        // The package is changed in place and no file is read. All of its values and both zooms
        // are set before the messages go out, because listeners read them while handling those
        // messages.
        KNTilePackage* current = package();
        current->config()->setPlaceholder(placeholder);
        current->information()->setPackageType(packageType);
        // Naming the field through PackageUnderTest gives a pointer to a member of KNTilePackage
        // itself, since the field belongs to that base. It can therefore be applied to the current
        // package without casting it to the test class.
        KNTilePackageReportEditor* KNTilePackage::*editor = &PackageUnderTest::reportEditorObject;
        // An existing report is kept with its pages, and passing false does not remove one. A test
        // that counts pages calls dropReport() first.
        if (report && !(current->*editor))
            current->*editor = new KNTilePackageReportEditor(current);
        const QStringList names = {"Ground", "Walls", "Roof"};
        // All nine levels are written, so a level used by an earlier project is switched off here.
        // Levels 1 to 3 take the names at positions 0 to 2.
        for (int level = 1; level <= 9; ++level) {
            current->layerName(level)->setUsed(level <= 3);
            if (level <= 3)
                current->layerName(level)->setName(names.at(level - 1));
        }
        // Zoom 1 is what the menu table assumes: there "Zoom reset" is disabled, while zooming in
        // and out are possible.
        Set::instance()->setValue(Set::SET_ZOOM, 1.0f);
        Set::instance()->setValue(Set::SET_REPORTZOOM, 1.0f);
        Bus::instance()->sendMessage(Bus::MSG_PACKAGE_LOADED, nullptr);
        // The loaded message comes first for both outcomes; the second tells listeners whether the
        // project opened or failed. A placeholder package stands for the failed case.
        Bus::instance()->sendMessage(placeholder ? Bus::MSG_PROJECT_OPEN_FAILED : Bus::MSG_PROJECT_OPENED, nullptr);
    }

    // The messages heard among these, in order (other listeners may answer in between).
    QList<int> heardOf(const QList<int>& codes) const
    {
        // Repeats are kept, so a message sent twice appears twice and fails a comparison that
        // expects it once.
        QList<int> picked;
        for (int code : heard) {
            if (codes.contains(code))
                picked << code;
        }
        return picked;
    }

    // Forgets the current package's report; the next project opened gets a new one.
    static void dropReport()
    {
        // Static, so that it can be handed to qScopeGuard() without an object. The pointer is
        // cleared after the delete, because openProject() creates a new report only when it finds
        // null. Calling it with no report is harmless, as deleting null does nothing.
        KNTilePackageReportEditor* KNTilePackage::*slot = &PackageUnderTest::reportEditorObject;
        delete (package()->*slot);
        package()->*slot = nullptr;
    }

    // Call it once in a test, after the project is open. A second call would add another
    // connection and record each message twice; to start counting again, clear the list instead.
    void listen()
    {
        heard.clear();
        listener = connect(Bus::instance(), &Bus::messageSent, this,
                           [this](Bus::_Message code, const QVariant&) { heard << code; });
    }

private Q_SLOTS:
    // The environment is created before anything else and destroyed last in cleanup(), so
    // settings, files and window live entirely inside it.
    void init()
    {
        env.emplace();
        opened.clear();
        // The news were read: the window opens no dialog of its own once shown.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_LASTNEWSSEEN, KNWhatsNewDialog::NEWS_NUMBER);
        // Returning true tells the caller that the link was opened, so the program continues as it
        // would after a success.
        KNPlatform::setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }

    // The order matters. Recording stops first, so messages sent while the window closes are not
    // stored; the runner and opener go next, since they refer to this object or to a test's
    // locals. The window is deleted while the environment still exists, and the manager is then
    // told that there is no main window.
    void cleanup()
    {
        disconnect(listener);
        KNDialogRunner::setRunner({});
        KNPlatform::setUrlOpener({});
        delete window;
        window = nullptr;
        KNRessourceManager::instance()->setMainWindow(nullptr);
        env.reset();
    }

    // A row names only its differences from the board game table. An entry that is not named keeps
    // the rule written in boardGameMenus().
    void menusFollowTheProject_data()
    {
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<int>("packageType");
        QTest::addColumn<bool>("report");
        QTest::addColumn<bool>("reportTab");
        QTest::addColumn<QString>("reportTitle");
        QTest::addColumn<Changes>("changes");

        QTest::newRow("board game, levels 1-3") << false << 1 << true << false << "&Reporting" << Changes();
        QTest::newRow("failed open")
            << true << 1 << false << false << "&Reporting"
            << disabled("&File", {"&Save", "Save &As", "&Close Project"})
                   + disabled("&Tools", {"&Export", "Resize &board", "Manage current projet add-ons", "Manage Cross-Overs"})
                   + disabled("&Keys", kEditing + QStringList{"Switch between editors (board and report)",
                                                              "Next page of the report.", "Last page of the report."})
                   + disabled("&Levels", kLevels) + disabled("&Reporting", {"Refresh", "Close current report"});
        // A report-only project opens on the Report tab.
        const Changes reportOnly =
            disabled("&Tools", {"Resize &board", "Manage current projet add-ons", "Manage Cross-Overs"})
            + disabled("&Keys", kEditing + QStringList{"Switch between editors (board and report)"})
            + disabled("&Reporting", {"Close current report"});
        // The reportTab column is false here although the Report tab is shown, because the column
        // means that the test itself switches to it.
        QTest::newRow("report only") << false << 2 << true << false << "&Reporting" << reportOnly;
        // The menu at position 5 is titled "Ca&rd" for this package type but keeps the entries
        // listed under "&Reporting". The levels are disabled on top of everything a report-only
        // project disables.
        QTest::newRow("card package, levels off")
            << false << 4 << true << false << "Ca&rd" << reportOnly + disabled("&Levels", kLevels);
        // Being on the Report tab turns off the editing keys but leaves the editor switch enabled,
        // since that is the way back to the board.
        QTest::newRow("board game on the Report tab")
            << false << 1 << true << true << "&Reporting" << disabled("&Keys", kEditing);
    }

    // Builds the expected lines from the table, the row's changes and the available commands, in
    // that order, and compares menu by menu so that a failure points at one menu.
    void menusFollowTheProject()
    {
        QFETCH(bool, placeholder);
        QFETCH(int, packageType);
        QFETCH(bool, report);
        QFETCH(bool, reportTab);
        QFETCH(QString, reportTitle);
        QFETCH(Changes, changes);
        openEditor();
        // The Windows menu keeps the dock titles it was built with.
        const QMap<QString, QStringList> expected = boardGameMenus();
        openProject(placeholder, packageType, report);
        if (reportTab)
            tabs()->setCurrentIndex(1);

        QStringList titles = kTitles;
        titles[5] = reportTitle;
        QStringList shown;
        for (QAction* action : bar()->actions())
            shown << action->text();
        // The titles are compared first, as the lookups below need a menu under each of them.
        QCOMPARE(shown, titles);

        for (int i = 0; i < kTitles.size(); ++i) {
            QStringList lines;
            // The table and the changes are keyed by the usual title, while the real menu is
            // looked up by the shown one. In the failed open row, "&Save|Ctrl+S|Save|1004|1|" is
            // found as "&File/&Save" and its fifth field becomes 0.
            for (QString line : expected.value(kTitles.at(i))) {
                QStringList fields = line.split('|');
                const QString key = kTitles.at(i) + "/" + fields.at(0);
                if (fields.size() > 4 && changes.contains(key))
                    fields[4] = QString::number(changes.value(key));
                // A separator or submenu line has a single field and is passed through unchanged;
                // expect() would read fields it does not have.
                lines << (fields.size() > 4 ? expect(fields.join('|')) : line);
            }
            QCOMPARE(dump(menu(titles.at(i))), lines);
        }
        // Nothing but the list entry until projects are remembered.
        QCOMPARE(dump(menu("&File")->actions().at(3)->menu()), QStringList({expect("Recent list|||100026|1|"), "-"}));
    }

    void zoomEntriesFollowTheZoom_data()
    {
        // The three digits stand for zoom in, zoom reset and zoom out. At 0.5 no smaller step is
        // left, giving "110"; at 3.5 no larger one is left, giving "011". A value between the
        // steps, 1.2, allows all three.
        QTest::addColumn<float>("zoom");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("first step") << 0.5f << "110";
        QTest::newRow("original") << 1.0f << "101";
        QTest::newRow("last step") << 3.5f << "011";
        QTest::newRow("between steps") << 1.2f << "111";
    }

    void zoomEntriesFollowTheZoom()
    {
        QFETCH(float, zoom);
        QFETCH(QString, enabled);
        openEditor();
        openProject(false, 1, true);
        // Storing the zoom does not itself announce anything here, so the repaint message is sent
        // to make the menu look at the new value.
        Set::instance()->setValue(Set::SET_ZOOM, zoom);
        Bus::instance()->sendMessage(Bus::MSG_BOARD_REPAINT, nullptr);
        QString shown;
        for (const QString& text : {"Zoom in (&+)", "Zoom reset (&*)", "Zoom out (&-)"})
            shown += entry(menu("&Keys"), text)->isEnabled() ? "1" : "0";
        QCOMPARE(shown, enabled);
    }

    // The report page entries (First, Previous, Next, Last) count the visible pages only.
    void reportPageEntriesFollowThePage_data()
    {
        // The four digits are First, Previous, Next and Last. With "vvh" and page 1 current, the
        // page after it is hidden, so the result is "1100", just as on the last of three visible
        // pages.
        QTest::addColumn<QString>("pages"); // one letter a page: v visible, h hidden
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("first of three") << "vvv" << 0 << "0011";
        QTest::newRow("middle of three") << "vvv" << 1 << "1111";
        QTest::newRow("last of three") << "vvv" << 2 << "1100";
        QTest::newRow("single page") << "v" << 0 << "0000";
        QTest::newRow("last visible, a hidden page after it") << "vvh" << 1 << "1100";
        QTest::newRow("first visible, a hidden page before it") << "hvv" << 1 << "0011";
        QTest::newRow("no page") << "" << -1 << "0000";
    }

    void reportPageEntriesFollowThePage()
    {
        QFETCH(QString, pages);
        QFETCH(int, current);
        QFETCH(QString, enabled);
        openEditor();
        // The report is dropped before the project opens so that the pages created below are the
        // only ones. The guard drops it again on leaving, also when a comparison fails, so the
        // pages do not reach another row.
        dropReport();
        auto dropped = qScopeGuard(dropReport);
        openProject(false, 1, true);
        KNTilePackageReportEditor* report = package()->reportEditor();
        for (const QChar page : pages)
            report->createInstance(nullptr)->setVisible(page == QLatin1Char('v'));
        // The index counts hidden pages too: in "hvv" with 1, the current page is the second
        // created and the first visible. A value of -1 means that no page is current.
        report->setCurrentInstance(current < 0 ? nullptr : report->instances().at(current));
        Bus::instance()->sendMessage(Bus::MSG_REPORT_PAGE_CHANGED, nullptr);
        QString shown;
        for (const QString& text : {"First page of the report.", "Previous page of the report.", "Next page of the report.",
                                    "Last page of the report."})
            shown += entry(menu("&Keys"), text)->isEnabled() ? "1" : "0";
        QCOMPARE(shown, enabled);
    }

    // Checks both directions between menu and settings: a key stores the value and announces it,
    // and an announcement from elsewhere makes the menu read the settings again.
    void levelEntryStoresAndAnnounces()
    {
        openEditor();
        openProject(false, 1, true);
        listen();
        // A QPointer turns null when its action is deleted, which lets the test tell an entry
        // updated in place from one that was replaced.
        QPointer<QAction> shadows = entry(menu("&Levels"), "Shadows");
        QTest::keyClick(window->windowHandle(), Qt::Key_Slash);
        QCOMPARE(Set::instance()->value(461).toBool(), false);
        // The menu's own message must leave its entries alone. The same action is still there,
        // unchecked and with the closed eye, after the visibility message and the board message
        // have been sent.
        QVERIFY(shadows);
        QVERIFY(!shadows->isChecked());
        QCOMPARE(iconName(shadows->icon()), QStringLiteral("eye_closed"));
        QCOMPARE(heardOf({Bus::MSG_LEVEL_VISIBILITY_CHANGED, Bus::MSG_BOARD_CHANGED, Bus::MSG_LEVEL_LOCKS_CHANGED}),
                 (QList<int>{Bus::MSG_LEVEL_VISIBILITY_CHANGED, Bus::MSG_BOARD_CHANGED}));

        // Another sender's level message rebuilds the menu from the settings.
        Set::instance()->setValue(Set::levelLockedId(2), true);
        Bus::instance()->sendMessage(Bus::MSG_LEVEL_VISIBILITY_CHANGED, nullptr);
        // The old action is already deleted when sendMessage() returns, so entries fetched before
        // such a message must not be used after it.
        QVERIFY(!shadows);
        QCOMPARE(dump(menu("&Levels")).filter("Shadows"), QStringList{"Shadows|/|eye_closed|100009,1011|1|o"});
        // The filter matches part of a line, so "Walls" finds both the visibility entry and the
        // lock entry.
        QCOMPARE(dump(menu("&Levels")).filter("Walls"),
                 QStringList({"Walls|2|eye_open|100009,1002|1|x", "(un)lock : Walls|Ctrl+2|lock_closed|100010,2002|1|x"}));

        // Ctrl+1 locks level 1 and says so once.
        heard.clear();
        QTest::keyClick(window->windowHandle(), Qt::Key_1, Qt::ControlModifier);
        QVERIFY(Set::instance()->value(Set::levelLockedId(1)).toBool());
        QCOMPARE(heardOf({Bus::MSG_LEVEL_VISIBILITY_CHANGED, Bus::MSG_BOARD_CHANGED, Bus::MSG_LEVEL_LOCKS_CHANGED}),
                 QList<int>{Bus::MSG_LEVEL_LOCKS_CHANGED});
        QCOMPARE(iconName(entry(menu("&Levels"), "(un)lock : Ground")->icon()), QStringLiteral("lock_closed"));
    }

    void keysSendTheirMessages_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("message");
        // The last row follows the key layout of the menu, where Page Up leads to the next page.
        QTest::newRow("[") << int(Qt::Key_BracketLeft) << int(Bus::MSG_PREVIOUS_VALID_TILE);
        QTest::newRow("]") << int(Qt::Key_BracketRight) << int(Bus::MSG_NEXT_VALID_TILE);
        QTest::newRow("M") << int(Qt::Key_M) << int(Bus::MSG_TOGGLE_PLACEMENT_MODE);
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << int(Bus::MSG_REPORT_NEXT_PAGE);
    }

    void keysSendTheirMessages()
    {
        QFETCH(int, key);
        QFETCH(int, message);
        openEditor();
        // Starts from a report without pages, so that the two created below are the only ones and
        // the first has a next page.
        dropReport();
        auto dropped = qScopeGuard(dropReport);
        openProject(false, 1, true);
        // Two pages, the first shown: there is a next page to go to.
        KNTilePackageReportEditor* report = package()->reportEditor();
        // Makes the first page current. With the last page current, the next-page entry would be
        // disabled and the Page Up row could send nothing.
        report->setCurrentInstance(report->createInstance(nullptr));
        report->createInstance(nullptr);
        Bus::instance()->sendMessage(Bus::MSG_REPORT_PAGE_CHANGED, nullptr);
        listen();
        QAction* action = nullptr;
        // Requiring the key to be an entry's shortcut separates a missing menu entry from an entry
        // that fails to send its message.
        for (QAction* candidate : menu("&Keys")->actions()) {
            if (candidate->shortcut() == QKeySequence(key))
                action = candidate;
        }
        QVERIFY(action);
        QTest::keyClick(window->windowHandle(), Qt::Key(key));
        // Exactly one, so a key handled both by the menu and by some other part of the window
        // would fail here.
        QCOMPARE(heard.count(message), 1);
    }

    // Level 10 is the text level, 1010 in the menu's data, and 12 is the editor tools, 1012. Key 0
    // must switch off the first and leave the second as it was.
    void keyZeroTogglesTheTextLevel()
    {
        openEditor();
        openProject(false, 1, true);
        QTest::keyClick(window->windowHandle(), Qt::Key_0);
        QCOMPARE(Set::instance()->value(Set::levelVisibleId(10)).toBool(), false);
        QCOMPARE(Set::instance()->value(Set::levelVisibleId(12)).toBool(), true);
    }

    void windowsMenuFollowsTheDocks_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QList<int>>("docks");
        QTest::newRow("user") << false << QList<int>{1, 4, 5};
        QTest::newRow("administrator") << true << QList<int>{1, 2, 3, 4, 5, 6};
    }

    void windowsMenuFollowsTheDocks()
    {
        QFETCH(bool, admin);
        QFETCH(QList<int>, docks);
        // Administrator mode has to be on before the editor is built, since the menu lists its
        // docks then. The optional keeps it on until the test function ends and leaves it off in
        // the user row.
        std::optional<AdminMode> adminMode;
        if (admin)
            adminMode.emplace();
        openEditor();
        QList<int> listed;
        for (QAction* action : menu("&Windows")->actions()) {
            // The data is {100007, dock}, so the dock number is at position 1. A missing number
            // reads as 0, which is in neither expected list.
            listed << action->data().toList().value(1).toInt();
            QCOMPARE(action->text(), KNDocksManager::dockTitle(listed.last()));
            QCOMPARE(action->isChecked(), KNDocksManager::instance()->isDockOpen(listed.last()));
        }
        QCOMPARE(listed, docks);

        // The dock's own closing unchecks its entry; checking it opens the dock again.
        KNDocksManager::instance()->closeDock(KNDocksManager::DOCK_PREVIEW);
        QAction* preview = entry(menu("&Windows"), KNDocksManager::dockTitle(KNDocksManager::DOCK_PREVIEW));
        QVERIFY(!preview->isChecked());
        preview->trigger();
        QVERIFY(KNDocksManager::instance()->isDockOpen(KNDocksManager::DOCK_PREVIEW));
        // The entry is looked up again because opening the dock may have replaced the action held
        // in preview.
        QVERIFY(entry(menu("&Windows"), KNDocksManager::dockTitle(KNDocksManager::DOCK_PREVIEW))->isChecked());
    }

    // The command's own messages reach the menu that holds the entry, so a careless rebuild would
    // delete the action while its trigger is still running.
    void refreshSurvivesItsOwnRebuild()
    {
        openEditor();
        openProject(false, 1, true);
        listen();
        QPointer<QAction> refresh = entry(menu("&Reporting"), "Refresh");
        QTest::keyClick(window->windowHandle(), Qt::Key_F5);
        // The cache must be cleared before the update is sent, or the report would be redrawn from
        // old board pictures.
        QCOMPARE(heardOf({Bus::MSG_REPORT_CLEAR_BOARD_CACHE, Bus::MSG_REPORT_UPDATE}),
                 (QList<int>{Bus::MSG_REPORT_CLEAR_BOARD_CACHE, Bus::MSG_REPORT_UPDATE}));
        // Nothing the menu lists changed: it keeps its entries, the one whose command ran too.
        QTest::qWait(0);
        QVERIFY(refresh);
        QCOMPARE(menu("&Reporting")->actions().first(), refresh.data());
        // Four lines: Refresh, a separator, the entry that loads a report and the one that closes
        // it.
        QCOMPARE(dump(menu("&Reporting")).size(), 4);
        // Its report dropped, the project's menu is made anew while that command still runs.
        dropReport();
        QTest::keyClick(window->windowHandle(), Qt::Key_F5);
        // Polls instead of checking at once, because an action whose command is still running can
        // be deleted only after control has returned to the event loop.
        QTRY_VERIFY(!refresh);
        QCOMPARE(dump(menu("&Reporting")).size(), 4);
        QVERIFY(!entry(menu("&Reporting"), "Refresh")->isEnabled());
    }

    // The two messages must follow the dialog whatever its result, so listeners refresh even when
    // the user cancels.
    void settingsAnnounceEvenWhenCancelled()
    {
        openEditor();
        openProject(false, 1, true);
        listen();
        QString shown;
        KNDialogRunner::setRunner([&shown](QDialog* dialog) {
            shown = dialog->metaObject()->className();
            return int(QDialog::Rejected);
        });
        entry(menu("&View"), "&Settings")->trigger();
        QCOMPARE(shown, QStringLiteral("KNSettingsDialog"));
        QCOMPARE(heardOf({Bus::MSG_BOARD_CHANGED, Bus::MSG_REFRESH_PACKAGE_VIEWS}),
                 (QList<int>{Bus::MSG_BOARD_CHANGED, Bus::MSG_REFRESH_PACKAGE_VIEWS}));
    }

    // Dialogs are named by their class name, so the test does not depend on window titles or their
    // translation.
    void entriesOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("menuTitle");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("about") << "Help" << "About" << "KNAboutDialog";
        QTest::newRow("shortcuts") << "Help" << "Shortcut" << "KNShortcutHelpDialog";
        QTest::newRow("tile codes") << "&Tools" << "Visibility Codes Calculator" << "KNTileCodeDialog";
        QTest::newRow("tile machine") << "&Tools" << "Tile Machine" << "KNTileMachineDialog";
        QTest::newRow("package download") << "&Tools" << "Download packages" << "KNPackageDownloadDialog";
        QTest::newRow("log") << "&View" << "&log" << "KNLogDisplayDialog";
        QTest::newRow("resize") << "&Tools" << "Resize &board" << "KNResizeBoardDialog";
        QTest::newRow("tile counts") << "&Tools" << "Adj&ust items count" << "KNTileAdjustmentDialog";
        QTest::newRow("picture export") << "&Tools" << "&Export" << "KNPictureExportDialog";
    }

    void entriesOpenTheirDialogs()
    {
        QFETCH(QString, menuTitle);
        QFETCH(QString, text);
        QFETCH(QString, dialog);
        openEditor();
        // A normal board game is opened because some of these entries, such as "&Export" and
        // "Resize &board", are disabled after a failed open.
        openProject(false, 1, true);
        QStringList shown;
        rejectDialogs(shown);
        entry(menu(menuTitle), text)->trigger();
        // The list must hold this one dialog, so a second dialog or a message box opened on the
        // way would fail the test.
        QCOMPARE(shown, QStringList{dialog});
    }

    // "Open Recent..." numbers the remembered projects and opens one without asking for a
    // file; "Recent list" opens what its dialog selects.
    void openRecentListsAndOpens()
    {
        openEditor();
        // This path lies in the test's own directory and no file is created there, so opening it
        // is bound to fail.
        const QString missing = env->path("b/y.knv");
        KNRecentFiles().write({{QStringLiteral("/a/x.knv"), true}, {missing, false}});
        Bus::instance()->sendMessage(Bus::MSG_RECENT_FILES_CHANGED, nullptr);
        QMenu* recent = menu("&File")->actions().at(3)->menu();
        // The numbering starts at 1 after the fixed entry and the separator, and the data carries
        // the whole path beside the command code.
        QCOMPARE(dump(recent), QStringList({"Recent list|||100026|1|", "-", "1 /a/x.knv|||100004,/a/x.knv|1|",
                                            QStringLiteral("2 %1|||100004,%1|1|").arg(missing)}));

        // The entry's own file is opened, no file is asked for; this one is gone, so the
        // open is refused before anything is copied or converted, and the entry is kept
        // when its removal is declined.
        QStringList shown;
        KNDialogRunner::setRunner([&](QDialog* dialog) {
            if (auto* box = qobject_cast<KNMessageBox*>(dialog)) {
                shown << box->windowTitle();
                // Buttons are found by their id as object name. The error box has an OK button,
                // which is clicked; the removal question has none, so its No button is clicked
                // instead.
                auto* ok = box->findChild<QPushButton*>(QString::number(KNMessageBox::MB_OK));
                (ok ? ok : box->findChild<QPushButton*>(QString::number(KNMessageBox::MB_NO)))->click();
                return box->result();
            }
            shown << dialog->metaObject()->className();
            return int(QDialog::Rejected);
        });
        // Records its caption in the same list as the dialogs, so an unwanted file question would
        // show up as an extra item in the comparison below.
        KNFileChooser::setChooser([&](KNFileChooser::Kind, const QString& caption, const QString&, const QString&) {
            shown << caption;
            return QString();
        });
        // cleanup() resets the dialog runner and the link opener but not the chooser, so this test
        // has to remove its own. The chooser refers to a local list that ends with the test.
        auto noChooser = qScopeGuard([] { KNFileChooser::setChooser({}); });
        // Position 3 is the second project: "Recent list" is at 0, the separator at 1 and the
        // first project at 2.
        recent->actions().at(3)->trigger();
        QCOMPARE(shown, QStringList({"Error while loading save file.", "Remove ?"}));
        QVERIFY(!QFile::exists(missing + ".bck_00001.knv"));
        QVERIFY(KNRecentFiles().contains(missing));

        shown.clear();
        recent->actions().at(0)->trigger();
        QCOMPARE(shown, QStringList{"KNRecentProjectsDialog"});
    }

    void packageManagementHasTheCodeButNoEntry()
    {
        openEditor();
        QStringList shown;
        rejectDialogs(shown);
        for (QAction* top : bar()->actions()) {
            for (const QString& line : dump(top->menu()))
                QVERIFY2(!line.contains("|100013"), qPrintable(line));
        }
        // The command is chosen by the code in the action's data, so a loose action that belongs
        // to no menu is enough to reach it.
        QAction carrier;
        carrier.setData(QVariantList{KNMenuBar::ACT_PACK_MANAGEMENT});
        static_cast<KNMenuBar*>(bar())->menuTriggered(&carrier);
        QCOMPARE(shown, QStringList{"KNPackManagmentDialog"});
    }

    void linksOpenOurPages_data()
    {
        QTest::addColumn<QString>("menuTitle");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("path");
        // An empty path means that the path is not checked; such a row still requires one link
        // with the https scheme.
        QTest::newRow("forum") << "Help" << "Velmora - Forum" << "eng" << "";
        QTest::newRow("product page") << "Help" << "Velmora - Facebook" << "eng" << "";
        QTest::newRow("video channel") << "Help" << "Ostravo - Youtube Channel" << "eng" << "";
        QTest::newRow("maker page") << "Help" << "Ostravo - Youtube Facebook" << "eng" << "";
        QTest::newRow("donation, English") << "Donation" << "Buy me a cofee! (tipeee)" << "eng" << "/en/donation/";
        QTest::newRow("donation, French") << "Donation" << "Buy me a cofee! (tipeee)" << "fr" << "/donation/";
    }

    void linksOpenOurPages()
    {
        QFETCH(QString, menuTitle);
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(QString, path);
        openEditor();
        // The language is changed after the menus are built, so the link has to be chosen when the
        // entry is triggered.
        Set::instance()->setValue(Set::SET_APPLANG, language);
        entry(menu(menuTitle), text)->trigger();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().scheme(), QStringLiteral("https"));
        if (!path.isEmpty())
            QCOMPARE(opened.first().path(), path);
    }

    void helpPagesAndAboutButtonAgree()
    {
        openEditor();
        entry(menu("Help"), "Velmora - Facebook")->trigger();
        KNAboutDialog about(nullptr);
        about.show();
        // The dialog must be on screen before the click is sent to its button.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(about.findChild<QPushButton*>("pushButton"), Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        // The menu entry and the dialog's button must lead to the same address, so changing one of
        // them means changing both.
        QCOMPARE(opened.at(1), opened.at(0));
        QCOMPARE(about.size(), QSize(649, 365));
        // An equal minimum and maximum size means that the user cannot resize the dialog.
        QCOMPARE(about.minimumSize(), about.maximumSize());
    }

    void packageFolderIsALocalUrl()
    {
        openEditor();
        entry(menu("&Tools"), "Open Package Folder")->trigger();
        // The folder must be given as a file URL with its trailing slash, since URLs are compared
        // exactly.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(env->path("data/packages/"))});
    }

    void toolbarsFollowTheProject_data()
    {
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<int>("packageType");
        QTest::addColumn<bool>("documentButtons");
        QTest::addColumn<bool>("toolsToolbar");
        // A failed open leaves the tools toolbar as it was (enabled at first).
        QTest::newRow("failed open") << true << 1 << false << true;
        QTest::newRow("report only") << false << 2 << true << false;
        QTest::newRow("board game") << false << 1 << true << true;
    }

    void toolbarsFollowTheProject()
    {
        QFETCH(bool, placeholder);
        QFETCH(int, packageType);
        QFETCH(bool, documentButtons);
        QFETCH(bool, toolsToolbar);
        openEditor();
        openProject(placeholder, packageType, true);
        auto* main = window->findChild<KNMainToolbar*>();
        QStringList buttons;
        for (QAction* action : main->actions()) {
            if (action->isSeparator())
                continue;
            // "New" and "Load" must work without a project, so they ignore the row's flag. For the
            // others, a failed open gives false whatever is available. The zoom buttons follow the
            // same rule, so "Original zoom" stays enabled at zoom 1 although the menu's "Zoom
            // reset" does not.
            const bool projectOnly = action->text() != "New" && action->text() != "Load";
            const bool rule = projectOnly ? documentButtons : true;
            QCOMPARE(action->isEnabled(), rule && KNGlobalActions::isAvailable(action->data().toInt()));
            buttons << action->text() + ":" + iconName(action->icon());
        }
        QCOMPARE(buttons, QStringList({"New:New", "Save:Save", "Save As:SaveAs", "Load:Open", "Close:Close",
                                       "Export:Picture", "Zoom in:zoom_in", "Original zoom:zoom_original",
                                       "Zoom out:zoom_out"}));
        auto* tools = window->findChild<KNToolsToolbar*>();
        QCOMPARE(tools->isEnabled(), toolsToolbar);
        // Qt identifies a toolbar by its object name when it saves and restores a window's layout,
        // so this spelling is fixed by the test.
        QCOMPARE(tools->objectName(), QStringLiteral("tool_toolbat"));
        auto* log = window->findChild<KNLogToolbar*>();
        QVERIFY(log->isEnabled());
        QStringList logButtons;
        for (QAction* action : log->actions())
            logButtons << action->text() + ":" + iconName(action->icon()) + ":" + action->data().toString();
        QCOMPARE(logButtons, QStringList({"Open log:Log:1012", "Open package folder:Package:1013",
                                          "Reload package manager:Refresh:1014"}));
    }

    // The resize button opens its dialog; the add-ons and cross-over buttons are on beside it.
    void toolsToolbarOpensTheResizeDialog()
    {
        openEditor();
        openProject(false, 1, true);
        QStringList shown;
        rejectDialogs(shown);
        QStringList enabled;
        QAction* resize = nullptr;
        for (QAction* action : window->findChild<KNToolsToolbar*>()->actions()) {
            enabled << action->text() + ":" + (action->isEnabled() ? "1" : "0");
            // The button is recognised by its code and not by its text. The comparison below fails
            // before the trigger if the toolbar's entries are not the expected ones.
            if (action->data().toInt() == KNToolsToolbar::TOOLS_RESIZE_BOARD)
                resize = action;
        }
        QCOMPARE(enabled, QStringList({"Resize the board:1", "Manage add-ons packages:1", "Manage XOvers:1"}));
        resize->trigger();
        QCOMPARE(shown, QStringList{"KNResizeBoardDialog"});
    }

    void zoomButtonsStepTheZoom()
    {
        openEditor();
        openProject(false, 1, true);
        auto* main = window->findChild<KNMainToolbar*>();
        // Six buttons and one separator come before it. The text is checked next, so a changed
        // layout fails there and not with a puzzling zoom value.
        QAction* zoomIn = main->actions().at(7);
        QCOMPARE(zoomIn->text(), QStringLiteral("Zoom in"));
        // Clicks the button's real widget instead of triggering the action, so the toolbar has to
        // be visible and the button enabled.
        QTest::mouseClick(main->widgetForAction(zoomIn), Qt::LeftButton);
        // openProject() set the zoom to 1, and the next step up is 1.5. Away from 1 the reset
        // entry becomes available.
        QCOMPARE(Set::instance()->value(Set::SET_ZOOM).toFloat(), 1.5f);
        QVERIFY(entry(menu("&Keys"), "Zoom reset (&*)")->isEnabled());
    }

    void debugToolbarOnlyWhenAsked_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("shown");
        QTest::newRow("asked") << QByteArray("[global]\n1=true\n") << true;
        QTest::newRow("not asked") << QByteArray("[global]\n1=false\n") << false;
        QTest::newRow("no setting") << QByteArray() << false;
    }

    void debugToolbarOnlyWhenAsked()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, shown);
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/ini/global.ini"), ini));
        // The value is first set to false and then loaded, so a true can come only from the file.
        // With the empty file nothing overrides it and the toolbar stays away. Both steps precede
        // openEditor(), because the toolbar is created with the window.
        Set::instance()->setValue(Set::SET_SHOWDEBUGTOOLBAR, false);
        Set::instance()->load();
        openEditor();
        auto* debug = window->findChild<KNDebugToolbar*>();
        // In the rows without a toolbar this is the whole test, and the function returns just
        // below.
        QCOMPARE(debug != nullptr, shown);
        if (!debug)
            return;
        QStringList texts;
        for (QAction* action : debug->actions())
            texts << action->text();
        QCOMPARE(texts, QStringList({"HEX + resize board 20x20", "Load package", "Package + board", "Package 02 + board",
                                     "HEX rotation", "1", "1.5", "2", "3", "S", "L", "Test"}));
        // "3" is no zoom step: the status bar's selector shows none and stores no factor 0.
        debug->actions().at(8)->trigger();
        QCOMPARE(window->findChild<QComboBox*>("zoomBox")->currentIndex(), -1);
        QCOMPARE(Set::instance()->value(Set::SET_ZOOM).toFloat(), 3.0f);
    }

    // Draws each menu open, for tools/screenshot-menus under a real X server.
    void screenshot()
    {
        // Without the variable the test is skipped, so an ordinary run writes no pictures.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("Set VELMORA_SCREENSHOT_DIR to draw the menus");
        // A fixed style keeps the pictures alike from one desktop to another.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        openEditor();
        openProject(false, 1, true);
        int number = 0;
        for (QAction* top : bar()->actions()) {
            QMenu* open = top->menu();
            open->popup(QPoint(10, 10));
            QVERIFY(QTest::qWaitForWindowExposed(open));
            // A short pause after the window is exposed gives the menu time to paint before it is
            // grabbed.
            QTest::qWait(50);
            // The file name is made from the position and the title without its ampersand, so
            // "&File" as the first menu becomes "menu-1-file.png".
            const QString name = top->text().remove('&').toLower();
            QVERIFY(open->grab().save(QStringLiteral("%1/menu-%2-%3.png").arg(folder).arg(++number).arg(name)));
            open->hide();
        }
        QVERIFY(window->grab().save(folder + "/menus-window.png"));

        // Two invented projects fill the submenu, which would otherwise hold only its list entry.
        // The message makes the menu read them.
        KNRecentFiles().write({{QStringLiteral("/home/someone/boards/castle.knv"), true},
                               {QStringLiteral("/home/someone/boards/drafts/harbour of the north.knv"), false}});
        Bus::instance()->sendMessage(Bus::MSG_RECENT_FILES_CHANGED, nullptr);
        // Found by name, so that the French menus are drawn too.
        auto* recent = bar()->findChild<QMenu*>(QStringLiteral("recentMenu"));
        QVERIFY(recent);
        recent->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(recent));
        QTest::qWait(50);
        QVERIFY(recent->grab().save(folder + "/menu-open-recent.png"));
        recent->hide();
    }
};

// Supplies main() with an application object for the widgets. The include after it must follow the
// class, because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
