/*
 * Tests the board's level toolbar by driving it from its two inputs, mouse clicks on its buttons
 * and messages sent through the shared message manager, and reading back button states, icons,
 * stored settings and outgoing messages. Settings, message manager and current package are
 * process-wide singletons, so init() puts the settings used here into a known state before each
 * test and cleanup() drops the recorder. A test that checks outgoing messages calls record() after
 * its preparations, so that the list holds just what the checked step causes. Loading a package or
 * changing a setting leaves the toolbar as it was until a matching message is sent, which is why
 * most tests change state first and send second.
 */
#include "knlevelstoolbar.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "laidouttext.h"
#include "velmoratest.h"

#include <QAction>
#include <QApplication>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>

#include <optional>

namespace {

struct Sent
{
    KNMessageManager::_Message code;
    QVariant value;
    // Read while the message is being delivered, because the signal itself carries just the code
    // and the value.
    QObject* sender;
};

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

KNTilePackage* package()
{
    return KNRessourceManager::instance()->tilePackage();
}

void send(KNMessageManager::_Message code, QObject* sender)
{
    KNMessageManager::instance()->sendMessage(code, sender);
}

// Returns null when no action matches, which the tests use to prove that a switch is missing. An
// action without data reads as 0 here, so 0 is no usable search key.
QAction* actionWithData(const QToolBar& toolbar, int data)
{
    for (QAction* action : toolbar.actions()) {
        if (action->data().toInt() == data)
            return action;
    }
    return nullptr;
}

// Levels count from 0 while the default captions run one ahead: level 1 is the button "Level 2"
// and level 9 is "Level 10". Level 0 is the grid, 10 the text level, 11 the shadows and 12 the
// reporting tools.
QAction* levelAction(const QToolBar& toolbar, int level)
{
    return actionWithData(toolbar, KNLevelstoolbar::LEVEL_BASE + level);
}

// The fixed size and the non-premultiplied format let two icons be compared as whole images and
// their colour channels be read directly.
QImage iconImage(const QAction* action)
{
    return action->icon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
}

// How many pixels are close to the orange-red of a locked level's digit.
int lockedDigitPixels(const QImage& image)
{
    int count = 0;
    for (QRgb pixel : pixelsOf(image)) {
        // The tolerance is exclusive, so red must be 206 to 255, green 52 to 110 and blue 5 to 63.
        // This lets the softened edges of a drawn digit count in part; a pixel of 235, 81, 70 is
        // already out, as its blue is 36 away.
        if (qAbs(qRed(pixel) - 235) < 30 && qAbs(qGreen(pixel) - 81) < 30 && qAbs(qBlue(pixel) - 34) < 30)
            ++count;
    }
    return count;
}

} // namespace

class tst_LevelsToolbar : public QObject
{
    Q_OBJECT

private:
    // Optional so that each test gets a freshly built environment and cleanup() can destroy it at
    // a chosen moment.
    std::optional<VelmoraTestEnvironment> env;
    QList<Sent> sent;
    // Stands for any sender other than the toolbar, which treats some of its own messages
    // differently.
    QObject sideSender;

    // Call this once per test, after the setup steps. A second call would add a second connection,
    // and each message would then be listed twice.
    void record()
    {
        sent.clear();
        connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                [this](KNMessageManager::_Message code, QVariant value) {
                    sent.append({code, value, KNMessageManager::instance()->sender()});
                });
    }

    // Loads a package folder written here into the current package; the type goes into its header.
    void loadPackage(const QByteArray& type, const QByteArray& content)
    {
        // The folder lies inside the test environment, so a later call in the same test overwrites
        // the earlier package description.
        const QString folder = env->path(QStringLiteral("data/packages/levels_game"));
        QByteArray header = "[package]\nguid=levels_game\ngame_name=Levels Game\nversion=1.0\n";
        // An empty type leaves the key out altogether instead of writing an empty value.
        if (!type.isEmpty())
            header += "package_type=" + type + "\n";
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/description.ini", header));
        // The content follows the [Config] section, so it must open with a section header of its
        // own or its keys would land in [Config].
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/content_1.ini",
                                                  "[Config]\nGrid_Type=Square\ngrid_element_size=32,32\n\n" + content));
        // A failed check returns from this helper only, and the calling test runs on. Success
        // changes the current package but sends the toolbar no message it reacts to; the caller
        // does that.
        QVERIFY(package()->loadFromDirectory(folder, 0, nullptr));
    }

private Q_SLOTS:
    void init()
    {
        // Comes first, so that the project reset and the settings below already run inside the new
        // environment.
        env.emplace();
        QVERIFY(env->isValid());
        KNRessourceManager::instance()->resetProject();
        settings()->setAllLevelsVisible(true);
        settings()->setAllLevelsLocked(false);
        settings()->setValue(KNSettingsManager::SET_DISPLAYTILEPOSITION, false);
        settings()->setValue(KNSettingsManager::SET_DISPLAYFILLINFORMATION, false);
        sent.clear();
    }

    void cleanup()
    {
        // Passing this object as receiver also removes the lambda from record(), since it was
        // connected with this object as context. Left connected, it would double the entries of
        // the next recording test.
        disconnect(KNMessageManager::instance(), nullptr, this, nullptr);
        env.reset();
    }

    void buildsOneButtonPerLevel()
    {
        KNLevelstoolbar toolbar;
        QCOMPARE(toolbar.objectName(), QStringLiteral("levels_toolbar"));
        QCOMPARE(toolbar.windowTitle(), QStringLiteral("Level Toolbar"));
        QVERIFY(!toolbar.parent());

        QStringList texts;
        for (int level = 0; level <= 12; ++level) {
            QAction* action = levelAction(toolbar, level);
            QVERIFY(action);
            QVERIFY(action->isCheckable());
            QVERIFY(action->isChecked());
            QVERIFY(!action->icon().isNull());
            texts << action->text();
        }
        QCOMPARE(texts, QStringList({"Grid level", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6", "Level 7",
                                     "Level 8", "Level 9", "Level 10", "Text Level", "Shadows", "Reporting tools"}));
        QCOMPARE(toolbar.actions().first()->text(), QStringLiteral("Display tile position"));
    }

    // The buttons start checked whatever the settings say.
    void buttonsStartCheckedOverHiddenLevels()
    {
        settings()->setValue(KNSettingsManager::levelVisibleId(4), false);
        KNLevelstoolbar toolbar;
        QVERIFY(levelAction(toolbar, 4)->isChecked());
    }

    void fillSwitchOnlyWhenPositionsShownAtBuilding_data()
    {
        QTest::addColumn<bool>("positions");
        QTest::newRow("positions off") << false;
        QTest::newRow("positions on") << true;
    }

    // The fill switch is decided once, while the toolbar is built, so both settings must be stored
    // before the constructor runs. With positions on, the switch exists and stays after positions
    // are clicked off; with positions off, it stays missing after they are clicked on.
    void fillSwitchOnlyWhenPositionsShownAtBuilding()
    {
        QFETCH(bool, positions);
        settings()->setValue(KNSettingsManager::SET_DISPLAYTILEPOSITION, positions);
        settings()->setValue(KNSettingsManager::SET_DISPLAYFILLINFORMATION, true);
        KNLevelstoolbar toolbar;
        QAction* positionSwitch = actionWithData(toolbar, KNLevelstoolbar::DISPLAY_TILE_POSITION);
        QCOMPARE(positionSwitch->isChecked(), positions);
        QAction* fill = actionWithData(toolbar, KNLevelstoolbar::DISPLAY_FILL_INFORMATION);
        QCOMPARE(fill != nullptr, positions);
        if (fill) {
            QVERIFY(fill->isChecked());
            QCOMPARE(fill->text(), QStringLiteral("Display fill information"));
        }

        // Switching positions on later adds no fill switch.
        toolbar.show();
        record();
        QTest::mouseClick(toolbar.widgetForAction(positionSwitch), Qt::LeftButton);
        QCOMPARE(settings()->value(KNSettingsManager::SET_DISPLAYTILEPOSITION).toBool(), !positions);
        QCOMPARE(actionWithData(toolbar, KNLevelstoolbar::DISPLAY_FILL_INFORMATION) != nullptr, positions);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().code, KNMessageManager::MSG_BOARD_CHANGED);
        // The setting was stored as true above, so one click must turn it to false and announce a
        // single board change.
        if (fill) {
            sent.clear();
            QTest::mouseClick(toolbar.widgetForAction(fill), Qt::LeftButton);
            QVERIFY(!settings()->value(KNSettingsManager::SET_DISPLAYFILLINFORMATION).toBool());
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.first().code, KNMessageManager::MSG_BOARD_CHANGED);
        }
    }

    void hidingLevelStoresAndAnnouncesIt()
    {
        KNLevelstoolbar toolbar;
        toolbar.show();
        // A second button of level 5 left unchecked tells whether the toolbar re-read the settings.
        levelAction(toolbar, 5)->setChecked(false);
        record();

        QTest::mouseClick(toolbar.widgetForAction(levelAction(toolbar, 3)), Qt::LeftButton);

        QVERIFY(!levelAction(toolbar, 3)->isChecked());
        // The literal id pins the key under which the visibility of level 3 is stored,
        // independently of levelVisibleId().
        QCOMPARE(settings()->value(453).toBool(), false);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).code, KNMessageManager::MSG_BOARD_CHANGED);
        QCOMPARE(sent.at(0).sender, &toolbar);
        QCOMPARE(sent.at(1).code, KNMessageManager::MSG_LEVEL_VISIBILITY_CHANGED);
        QCOMPARE(sent.at(1).value, QVariant(3));
        QCOMPARE(sent.at(1).sender, &toolbar);
        // The settings still list level 5 as visible from init(), so re-reading them on the
        // toolbar's own message would have checked this button again.
        QVERIFY(!levelAction(toolbar, 5)->isChecked());

        QTest::mouseClick(toolbar.widgetForAction(levelAction(toolbar, 3)), Qt::LeftButton);
        QCOMPARE(settings()->value(453).toBool(), true);
    }

    void visibilityFromElsewhereFollowsSettings()
    {
        KNLevelstoolbar toolbar;
        record();
        settings()->setValue(KNSettingsManager::levelVisibleId(0), false);
        settings()->setValue(KNSettingsManager::levelVisibleId(7), false);
        // The message names level 7 only, yet level 0 must lose its check mark too: the toolbar
        // takes the state of all levels from the settings, not from the value sent.
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_LEVEL_VISIBILITY_CHANGED, &sideSender, 7);

        for (int level = 0; level <= 12; ++level)
            QCOMPARE(levelAction(toolbar, level)->isChecked(), level != 0 && level != 7);
        // Bringing the check marks in line triggers nothing.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(settings()->value(KNSettingsManager::levelVisibleId(0)).toBool(), false);
    }

    void lockedLevelsShowOrangeDigit()
    {
        KNLevelstoolbar toolbar;
        QAction* level2 = levelAction(toolbar, 2);
        const QImage plain = iconImage(level2);
        QCOMPARE(lockedDigitPixels(plain), 0);

        settings()->setValue(KNSettingsManager::levelLockedId(2), true);
        send(KNMessageManager::MSG_LEVEL_LOCKS_CHANGED, &sideSender);
        QVERIFY(lockedDigitPixels(iconImage(level2)) > 20);
        QCOMPARE(lockedDigitPixels(iconImage(levelAction(toolbar, 3))), 0);

        // The toolbar ignores a lock message that it sent itself.
        settings()->setValue(KNSettingsManager::levelLockedId(2), false);
        send(KNMessageManager::MSG_LEVEL_LOCKS_CHANGED, &toolbar);
        QVERIFY(lockedDigitPixels(iconImage(level2)) > 20);

        send(KNMessageManager::MSG_LEVEL_LOCKS_CHANGED, &sideSender);
        // Compares the whole image, so unlocking must bring back the exact first icon and not
        // merely remove the orange.
        QCOMPARE(iconImage(level2), plain);
    }

    void packageNamesAndHidesLayers()
    {
        KNLevelstoolbar toolbar;
        // Layer names are matched by level number, so layer_1 renames the button first called
        // "Level 2". The [Layout] entry marks level 3 as unused, which hides its button.
        loadPackage(QByteArray(), "[Layers_Name]\nlayer_1=Ground\nlayer_2=Walls\n\n[Layout]\nnumber=3\nused=false\n");
        QCOMPARE(levelAction(toolbar, 1)->text(), QStringLiteral("Level 2"));

        send(KNMessageManager::MSG_PACKAGE_LOADED, &sideSender);

        QCOMPARE(levelAction(toolbar, 1)->text(), QStringLiteral("Ground"));
        QCOMPARE(levelAction(toolbar, 2)->text(), QStringLiteral("Walls"));
        // An action reports its own visible flag, so this works although the toolbar is never
        // shown.
        QVERIFY(levelAction(toolbar, 1)->isVisible());
        QVERIFY(!levelAction(toolbar, 3)->isVisible());
        QCOMPARE(levelAction(toolbar, 10)->text(), QStringLiteral("Text Level"));
    }

    // A tip reads its text as rich text when it looks like it: a layer named with table tags
    // left open is tipped as its characters, not laid out as tables within tables.
    void layerNamesTippedAsWritten()
    {
        KNLevelstoolbar toolbar;
        const QString name = tablesLeftOpen(16, QStringLiteral("Ground & walls"));
        loadPackage(QByteArray(), "[Layers_Name]\nlayer_1=" + name.toUtf8() + "\n");
        send(KNMessageManager::MSG_PACKAGE_LOADED, &sideSender);

        // The button text keeps the raw name; just the tip needs its special characters, here
        // angle brackets and an ampersand, turned into plain characters.
        QCOMPARE(levelAction(toolbar, 1)->text(), name);
        const LaidOutText tip = laidOut(levelAction(toolbar, 1)->toolTip());
        QCOMPARE(tip.characters, name);
        QCOMPARE(tip.tableDepth, 0);
    }

    void projectOpenedFollowsPackageKind_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("toolbarEnabled");
        QTest::addColumn<bool>("packageLevelsShown");
        QTest::addColumn<bool>("reportingToolsEnabled");
        QTest::newRow("game without report editor") << QByteArray() << true << true << false;
        QTest::newRow("report generator") << QByteArray("report_generator") << true << false << true;
        // A core card generator counts as a report generator too, so its package levels go.
        QTest::newRow("card generator") << QByteArray("core_card_generator") << false << false << false;
    }

    void projectOpenedFollowsPackageKind()
    {
        QFETCH(QByteArray, type);
        QFETCH(bool, toolbarEnabled);
        QFETCH(bool, packageLevelsShown);
        QFETCH(bool, reportingToolsEnabled);
        KNLevelstoolbar toolbar;
        toolbar.show();
        loadPackage(type, QByteArray());

        send(KNMessageManager::MSG_PROJECT_OPENED, &sideSender);

        QCOMPARE(toolbar.isEnabled(), toolbarEnabled);
        for (int level = 1; level <= 9; ++level)
            QCOMPARE(levelAction(toolbar, level)->isVisible(), packageLevelsShown);
        // These four stay visible for each kind of package. Level 12 is greyed out rather than
        // hidden when the package has no use for it.
        for (int level : {0, 10, 11, 12})
            QVERIFY(levelAction(toolbar, level)->isVisible());
        // Qt disables the child widgets of a disabled toolbar, so checks on single buttons would
        // say nothing about the package. The last column therefore goes unchecked for the card
        // generator.
        if (!toolbarEnabled)
            return;
        for (int level : {0, 10, 11})
            QVERIFY(levelAction(toolbar, level)->isEnabled());
        QCOMPARE(levelAction(toolbar, 12)->isEnabled(), reportingToolsEnabled);
        QCOMPARE(toolbar.widgetForAction(levelAction(toolbar, 12))->isEnabled(), reportingToolsEnabled);
    }

    // A failed opening makes the toolbar look at the current package again, in both directions:
    // the placeholder left by resetPackage() disables it, and a real package enables it once more.
    void placeholderPackageDisablesAfterFailedOpening()
    {
        KNLevelstoolbar toolbar;
        KNRessourceManager::instance()->resetPackage();
        send(KNMessageManager::MSG_PROJECT_OPEN_FAILED, &sideSender);
        QVERIFY(!toolbar.isEnabled());

        loadPackage(QByteArray(), QByteArray());
        send(KNMessageManager::MSG_PROJECT_OPEN_FAILED, &sideSender);
        QVERIFY(toolbar.isEnabled());
    }

    void otherMessagesChangeNothing()
    {
        KNLevelstoolbar toolbar;
        // The hidden level and the placeholder package are traps: a toolbar that refreshed on one
        // of the messages below would uncheck level 1 or disable itself.
        settings()->setValue(KNSettingsManager::levelVisibleId(1), false);
        KNRessourceManager::instance()->resetPackage();
        for (auto code : {KNMessageManager::MSG_BOARD_CHANGED, KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS,
                          KNMessageManager::MSG_PROJECT_LOADING, KNMessageManager::MSG_BOARD_ITEMS_CHANGED})
            send(code, &sideSender);
        QVERIFY(toolbar.isEnabled());
        QVERIFY(levelAction(toolbar, 1)->isChecked());
        QCOMPARE(levelAction(toolbar, 1)->text(), QStringLiteral("Level 2"));
    }

    // Writes a picture of the toolbar with one layer unused and level 2 locked;
    // tools/screenshot-panels runs this under a real X server.
    void screenshot()
    {
        QTemporaryDir dir;
        // Without the variable the picture goes into the temporary folder, which is deleted when
        // the test ends. A folder named by the variable must exist already, because saving does
        // not create it.
        const QString path = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path()) + "/levels-toolbar.png";
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        // Must precede the constructor, or the picture would lack the fill switch.
        settings()->setValue(KNSettingsManager::SET_DISPLAYTILEPOSITION, true);
        KNLevelstoolbar toolbar;
        loadPackage(QByteArray(), "[Layers_Name]\nlayer_1=Ground\nlayer_2=Walls\n\n[Layout]\nnumber=3\nused=false\n");
        send(KNMessageManager::MSG_PACKAGE_LOADED, &sideSender);
        send(KNMessageManager::MSG_PROJECT_OPENED, &sideSender);
        settings()->setValue(KNSettingsManager::levelLockedId(2), true);
        send(KNMessageManager::MSG_LEVEL_LOCKS_CHANGED, &sideSender);
        settings()->setValue(KNSettingsManager::levelVisibleId(4), false);
        send(KNMessageManager::MSG_LEVEL_VISIBILITY_CHANGED, &sideSender);
        toolbar.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        toolbar.show();
        // Wide enough that no button hides behind the overflow arrow.
        toolbar.resize(1300, toolbar.height());
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
        QTest::qWait(50);
        QVERIFY(toolbar.grab().save(path));
    }
};

// Creates the application object that widgets need, then runs the private slots as tests. The
// include below is required because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_LevelsToolbar)
#include "tst_levelstoolbar.moc"
