/*
 * Pins down the numbered settings store: its defaults, the file it saves to and loads from, the
 * export settings that travel in a project file, the language rules and the developer markers.
 * Most tests build a fresh environment and then a store of their own, so nothing carries over
 * between them. Values go in by id and are checked through the typed getters, the snapshot text or
 * a separate QSettings on the same file. Several ids appear as bare numbers because the gaps and
 * limits between them are what is tested.
 */
#include "knsettingsmanager.h"
#include "velmoratest.h"

#include <QFont>
#include <QFontDatabase>
#include <QSettings>
#include <QtTest>

class TestSettingsManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults()
    {
        // Declared before the store, and so destroyed after it: the folder in which the store
        // finds its file outlives the store.
        VelmoraTestEnvironment env;
        KNSettingsManager store;
        QCOMPARE(store.value(KNSettingsManager::SET_ZOOM).toFloat(), 1.0f);
        QCOMPARE(store.value(KNSettingsManager::SET_TILEPICTURESCALE).toFloat(), 3.0f);
        QCOMPARE(store.value(KNSettingsManager::SET_APPLANG).toString(), QStringLiteral("os"));
        QCOMPARE(store.value(KNSettingsManager::SET_APPSTYLE).toString(), QStringLiteral("windowsvista"));
        QCOMPARE(store.color(KNSettingsManager::SET_KEYCOLOR), QColor(255, 0, 1));
        QCOMPARE(store.color(KNSettingsManager::SET_EXPORT_BACKGROUND), QColor(255, 255, 255, 255));
        QCOMPARE(store.value(KNSettingsManager::SET_EXPORT_RATIOLOCK).toBool(), false);
        QCOMPARE(store.value(KNSettingsManager::SET_DS_BOARD_SIZE_HEIGHT).toInt(), 50);
        QCOMPARE(store.value(KNSettingsManager::SET_TILELISTSUBDISPLAY).toInt(), 1);
        QCOMPARE(store.value(KNSettingsManager::SET_PREVIEWSIZE).toInt(), 250);
        // A colour setting without a default gives an invalid QColor, which differs from black.
        QVERIFY(!store.color(KNSettingsManager::SET_ORIGINALSAVEFILE).isValid());

        // Remembered answers exist with an invalid value; 2515 does not exist at all.
        QVERIFY(!store.value(KNSettingsManager::SET_SD_RECENTREMOVEINVALID).isValid());
        QVERIFY(!store.value(KNSettingsManager::SET_DONTSHOWEDITORWARNING).isValid());

        // Eleven entries, of which only the last starts unlocked. Id 481 just below is a gap in
        // the numbering and has no value, while visibility goes on to 462.
        QCOMPARE(store.levelLocks(), (QList<bool>{true, true, true, true, true, true, true, true, true, true, false}));
        QVERIFY(!store.value(481).isValid());
        QVERIFY(store.value(462).toBool());

        // The font is kept in the variant as a QFont, not as its name.
        const QFont font = store.value(KNSettingsManager::SET_KEYSTROKEFONT).value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("DejaVu Sans Mono"));
    }

    void snapshotOfFreshStore()
    {
        VelmoraTestEnvironment env;
        KNSettingsManager store;
        // Each entry is a key, a bar and the value, with the level flags packed as one digit each.
        // SETV has twelve digits for thirteen ids because one level is left out. 4294967295 is
        // opaque white as decimal rgba, 0xFFFFFFFF.
        QCOMPARE(store.snapshot(), (QStringList{"SETL|1111111111", "SETV|111111111111", "ELV|1111111111", "K3010|",
                                                "K3011|4294967295", "K3012|75", "K3013|-1", "K3014|-1", "K3015|false",
                                                "K3016|png"}));
        // Level 10 of visibility (id 460) is not part of the snapshot.
        store.setValue(460, false);
        QCOMPARE(store.snapshot().at(1), QStringLiteral("SETV|111111111111"));
        store.setValue(461, false);
        // Ids 450 to 459 fill the first ten digits. As 460 is skipped, 461 comes eleventh and 462
        // twelfth, so hiding 461 turns the last two digits into 01.
        QCOMPARE(store.snapshot().at(1), QStringLiteral("SETV|111111111101"));
    }

    void levelIds_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("visibleId");
        QTest::addColumn<int>("lockedId");
        QTest::newRow("grid") << 0 << 450 << 470;
        QTest::newRow("tools") << 12 << 462 << 482;
        // A level outside 0 to 12 falls back to level 0 and not to the nearest end, so 13 gives
        // 450 and 470 just as -1 does. A caller gets a usable id but no sign that the level was
        // wrong.
        QTest::newRow("too high") << 13 << 450 << 470;
        QTest::newRow("negative") << -1 << 450 << 470;
    }

    void levelIds()
    {
        QFETCH(int, level);
        QFETCH(int, visibleId);
        QFETCH(int, lockedId);
        // Inside the range the id is simply a base plus the level: 450 + 12 = 462 for visibility,
        // 470 + 12 = 482 for locks.
        QCOMPARE(KNSettingsManager::levelVisibleId(level), visibleId);
        QCOMPARE(KNSettingsManager::levelLockedId(level), lockedId);
    }

    void setLevelLocksTakesWhatIsThere()
    {
        VelmoraTestEnvironment env;
        KNSettingsManager store;
        // A short list changes only the levels it reaches: the first three are unlocked and the
        // other eight keep their defaults.
        store.setLevelLocks({false, false, false});
        QCOMPARE(store.levelLocks(), (QList<bool>{false, false, false, true, true, true, true, true, true, true, false}));
        // A list of 14 is longer than the eleven locks. The surplus is dropped without an error,
        // and the gap at 481 must not gain a value from it.
        store.setLevelLocks(QList<bool>(14, true));
        QCOMPARE(store.levelLocks(), QList<bool>(11, true));
        QVERIFY(!store.value(481).isValid());
        // Setting all levels at once goes as far as level 12, whose lock is 482 and whose
        // visibility is 462.
        store.setAllLevelsLocked(false);
        QCOMPARE(store.value(482).toBool(), false);
        store.setAllLevelsVisible(false);
        QCOMPARE(store.value(462).toBool(), false);
    }

    void saveWritesOneGlobalGroup()
    {
        VelmoraTestEnvironment env;
        KNSettingsManager store;
        // Given a value on purpose, to show that the upper limit of saving goes by id and not by
        // whether there is a value. Saving ends below 2999.
        store.setValue(2999, 7);
        store.setValue(10002, 1);
        QVERIFY(store.save());
        const QString path = env.path("data/ini/global.ini");
        QCOMPARE(store.settingsFilePath(), path);

        QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.childGroups(), QStringList{"global"});
        // Inside the group childKeys() gives bare ids. The group is closed again because the
        // lookups below spell out "global/" themselves.
        file.beginGroup("global");
        const QStringList keys = file.childKeys();
        file.endGroup();
        QVERIFY(!keys.contains("2999"));
        QVERIFY(!keys.contains("3000"));
        QVERIFY(keys.contains("2505"));
        QVERIFY(!keys.contains("2515"));
        // Colours are decimal rgba, remembered answers read back invalid.
        QCOMPARE(file.value("global/305").toString(), QString::number(QColor(255, 0, 1).rgba()));
        // Remembered answers from 2500 on are written as keys without a usable value. Testing
        // value() alone could not tell such a key from one that is absent, hence the contains()
        // check after it.
        QVERIFY(!file.value("global/2500").isValid());
        QVERIFY(file.contains("global/2500"));

        // Every defaulted id below 2999 is in the file.
        QStringList expected;
        // Collects the ids that must be in the file: those with a valid value, plus 2500 to 2510,
        // which are saved although their value is invalid.
        for (int id = 0; id < 2999; ++id)
            if (store.value(id).isValid() || id == 2500 || (id > 2500 && id <= 2510))
                expected << QString::number(id);
        for (const QString& id : expected)
            QVERIFY2(keys.contains(id), qPrintable(id));

        // A second store proves that the text in the file is enough to rebuild the types. The key
        // colour, for instance, is stored as 4294901761, which is 0xFFFF0001, and has to come back
        // as red 255, green 0, blue 1.
        KNSettingsManager reloaded;
        reloaded.load();
        QCOMPARE(reloaded.color(KNSettingsManager::SET_KEYCOLOR), QColor(255, 0, 1));
        QCOMPARE(reloaded.value(KNSettingsManager::SET_KEYSTROKEFONT).value<QFont>().family(),
                 QStringLiteral("DejaVu Sans Mono"));
        QVERIFY(!reloaded.value(KNSettingsManager::SET_SD_INSPECTIONDELETE).isValid());
    }

    void saveKeepsForeignKeysAndReportsFailure()
    {
        VelmoraTestEnvironment env;
        const QString path = env.path("data/ini/global.ini");
        // Id 2515 is unknown to the store and has to survive the save, so saving updates the file
        // instead of writing it afresh. Id 2 is known. As the store was not loaded first, its own
        // 1.0 overwrites the 2.5 in the file.
        QVERIFY(VelmoraTestEnvironment::writeFile(path, "[global]\n2515=1\n2=2.5\n"));
        KNSettingsManager store;
        QVERIFY(store.save());
        QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.value("global/2515").toInt(), 1);
        QCOMPARE(file.value("global/2").toFloat(), 1.0f);

        // A folder standing where the file should be: nothing can be written.
        QVERIFY(QFile::remove(path));
        // With a folder of that name in place no file can be created, so save() must return false
        // rather than lose the settings silently.
        QVERIFY(QDir().mkpath(path));
        QVERIFY(!store.save());
    }

    void loadHandWrittenFile()
    {
        VelmoraTestEnvironment env;
        // Written by hand with Windows line ends and with entries the store must not take over as
        // they stand. 2999 and 3005 lie outside the range kept in this file: the first gains no
        // value, and the second stays true although the file says false.
        QVERIFY(VelmoraTestEnvironment::writeFile(env.path("data/ini/global.ini"),
                                                  "[global]\r\n22=\r\n200=true\r\n207=true\r\n2=2.5\r\n"
                                                  "2999=9\r\n3005=false\r\n301=255\r\n"));
        KNSettingsManager store;
        store.load();
        QCOMPARE(store.value(KNSettingsManager::SET_APPLANG).toString(), QStringLiteral("os"));
        QCOMPARE(store.value(KNSettingsManager::SET_GRIDONTOP).toBool(), false);
        QCOMPARE(store.value(KNSettingsManager::SET_DEBUGDRAWTAILNAME).toBool(), false);
        QCOMPARE(store.value(KNSettingsManager::SET_DEBUGDRAWTILERECT).toBool(), false);
        // A number read from an INI file arrives as text. The store keeps it so, and the
        // conversion happens when it is read.
        QCOMPARE(store.value(KNSettingsManager::SET_ZOOM).toString(), QStringLiteral("2.5"));
        QCOMPARE(store.value(KNSettingsManager::SET_ZOOM).toFloat(), 2.5f);
        QVERIFY(!store.value(2999).isValid());
        QCOMPARE(store.value(3005).toBool(), true);
        // 255 as decimal rgba is 0x000000FF: full blue with an alpha of 0. fromRgba() keeps that
        // alpha, where QColor(0, 0, 255) would be opaque.
        QCOMPARE(store.color(KNSettingsManager::SET_COLORGRIDNUMBER), QColor::fromRgba(255));
    }

    void missingFileKeepsDefaults()
    {
        VelmoraTestEnvironment env;
        KNSettingsManager store;
        // There is no settings file in the new environment, and loading must then leave the
        // defaults as they are.
        store.load();
        QCOMPARE(store.value(KNSettingsManager::SET_STATUSMESSAGETIME).toInt(), 3000);
    }

    void exportConfigurationTravelsWithProject()
    {
        VelmoraTestEnvironment env;
        const QString projectPath = env.path("project.knv");
        KNSettingsManager store;
        store.setValue(3003, false);
        store.setValue(KNSettingsManager::SET_EXPORT_PATH, QStringLiteral("/tmp/out.png"));
        store.setValue(KNSettingsManager::SET_EXPORT_COMPRESSION, 90);
        {
            // The block ends the life of this QSettings, whose destructor writes pending changes
            // to disk. Only then is the file opened for reading.
            QSettings project(projectPath, QSettings::IniFormat);
            store.saveExportConfiguration(&project);
        }
        QSettings project(projectPath, QSettings::IniFormat);
        project.beginGroup("Export_Configuration");
        // Ten level digits and seven K entries in the snapshot make the same 17, so a new export
        // setting has to be added to both.
        QCOMPARE(project.childKeys().size(), 17);
        // Has to be closed before loading, because loadExportConfiguration() is given the group
        // name and would otherwise look for a group within the group.
        project.endGroup();

        KNSettingsManager other;
        QVERIFY(other.loadExportConfiguration(&project, "Export_Configuration"));
        QCOMPARE(other.value(3003).toBool(), false);
        // The INI file gives back text, so loading has to turn "false" into a real bool.
        QCOMPARE(other.value(3003).metaType(), QMetaType::fromType<bool>());
        QCOMPARE(other.value(KNSettingsManager::SET_EXPORT_PATH).toString(), QStringLiteral("/tmp/out.png"));
        QCOMPARE(other.value(KNSettingsManager::SET_EXPORT_COMPRESSION).toInt(), 90);
        // Compares the remaining export values in one go, since the snapshot contains them.
        QCOMPARE(other.snapshot(), store.snapshot());

        // A project without the group: levels on, ratio lock on, no path.
        other.setValue(3001, false);
        // A missing group is no failure. The result is still true, and the values are replaced by
        // the ones for a project without export settings, so 3001 does not keep the false set
        // above.
        QVERIFY(other.loadExportConfiguration(&project, "Missing_Group"));
        QCOMPARE(other.value(3001).toBool(), true);
        QCOMPARE(other.value(KNSettingsManager::SET_EXPORT_RATIOLOCK).toBool(), true);
        QCOMPARE(other.value(KNSettingsManager::SET_EXPORT_FORMAT).toString(), QStringLiteral("png"));
        QVERIFY(!other.value(KNSettingsManager::SET_EXPORT_PATH).isValid());

        other.setValue(KNSettingsManager::SET_EXPORT_PATH, QStringLiteral("kept"));
        // Resetting differs from loading a missing group in two ways: it keeps the path, and it
        // turns the ratio lock off instead of on.
        other.resetExportConfiguration();
        QCOMPARE(other.value(KNSettingsManager::SET_EXPORT_PATH).toString(), QStringLiteral("kept"));
        QCOMPARE(other.value(KNSettingsManager::SET_EXPORT_RATIOLOCK).toBool(), false);
    }

    // The "os" setting follows the system locale; the start-up test covers it in a child
    // process, since the system locale is read once per process.
    void storedLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("local");
        // English has two spellings, "en" for the web and "eng" in the store, while French is "fr"
        // in both. The flag of language() picks between them.
        QTest::newRow("eng") << "eng" << "en" << "eng";
        QTest::newRow("fr") << "fr" << "fr" << "fr";
    }

    void storedLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, web);
        QFETCH(QString, local);
        VelmoraTestEnvironment env;
        KNSettingsManager store;
        store.setValue(KNSettingsManager::SET_APPLANG, stored);
        QCOMPARE(store.language(true), web);
        QCOMPARE(store.language(false), local);
    }

    void normalizeAndSetLanguage()
    {
        // Upper case is lowered and "os" passes through whatever the flag says. A language that is
        // not offered, such as "de", becomes English, spelled "en" or "eng" according to the flag.
        QCOMPARE(KNSettingsManager::normalizeLanguage("FR", false), QStringLiteral("fr"));
        QCOMPARE(KNSettingsManager::normalizeLanguage("Os", true), QStringLiteral("os"));
        QCOMPARE(KNSettingsManager::normalizeLanguage("de", true), QStringLiteral("en"));
        QCOMPARE(KNSettingsManager::normalizeLanguage("de", false), QStringLiteral("eng"));
        VelmoraTestEnvironment env;
        KNSettingsManager store;
        // setLanguage() stores the normalized form and returns it, so "en" ends up as "eng" in the
        // settings.
        QCOMPARE(store.setLanguage("en"), QStringLiteral("eng"));
        QCOMPARE(store.value(KNSettingsManager::SET_APPLANG).toString(), QStringLiteral("eng"));
    }

    void developerMarkers()
    {
        VelmoraTestEnvironment env;
        KNSettingsManager store;
        // Clears a value inherited from the shell, which could point to a real developer folder.
        // Without the variable no marker is found, not even for a number that has no marker name.
        qunsetenv("VELMORA_DEVELOPER_DIR");
        QVERIFY(!store.hasStamp(KNSettingsManager::STAMP_ADMINMODE));
        QVERIFY(!store.hasStamp(0));

        const QString dev = env.path("developer");
        QVERIFY(QDir().mkpath(dev));
        // Set after the store was built, and still noticed by it, so the folder is looked up when
        // asked for and not in the constructor.
        qputenv("VELMORA_DEVELOPER_DIR", dev.toUtf8());
        QVERIFY(!store.isAdminMode());
        QVERIFY(store.hasStamp(99));  // no marker name: the folder itself is tested
        // The marker files are empty: their presence is what counts.
        QVERIFY(VelmoraTestEnvironment::writeFile(dev + "/stamploggerindebug", ""));
        QVERIFY(store.hasStamp(KNSettingsManager::STAMP_LOGGERINDEBUG));
        QVERIFY(VelmoraTestEnvironment::writeFile(dev + "/stamp_force_language_french", ""));
        store.setValue(KNSettingsManager::SET_APPLANG, "eng");
        // The marker in the folder wins over the stored "eng".
        QCOMPARE(store.language(true), QStringLiteral("fr"));

        // Administrator mode moves global.ini into the developer folder.
        QVERIFY(VelmoraTestEnvironment::writeFile(dev + "/stamp_adminmode", ""));
        QVERIFY(store.isAdminMode());
        QCOMPARE(store.settingsFilePath(), dev + "/global.ini");
        QVERIFY(store.save());
        QVERIFY(QFile::exists(dev + "/global.ini"));
        // The variable belongs to the whole process and would otherwise go on pointing to a folder
        // of this test's environment.
        qunsetenv("VELMORA_DEVELOPER_DIR");
    }
};

QTEST_MAIN(TestSettingsManager)
#include "tst_settingsmanager.moc"
