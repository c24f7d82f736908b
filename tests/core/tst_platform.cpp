/*
 * Checks how KNPlatform finds its folders and server address from environment variables, and how
 * it turns a file name from a package into a path inside a given folder. Environment variables
 * belong to the whole process, so the tests set and unset them around the calls they check.
 * Refusals are verified twice, by the returned value and by the word "refused" in the main log.
 */
#include "knlogmanager.h"
#include "knplatform.h"
#include "velmoratest.h"

#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void applicationFolder()
    {
        VelmoraTestEnvironment env;
        QCOMPARE(KNPlatform::applicationDir(), env.appDir());
        // The leading separator is dropped and backslashes become slashes, so the path is always
        // taken relative to the application folder.
        QCOMPARE(KNPlatform::appPath(QStringLiteral("\\data\\logs\\main.txt")), env.appDir() + "data/logs/main.txt");
        // The variable is read on each call, so removing it takes effect at once and the folder of
        // the executable is used.
        qunsetenv("VELMORA_APP_DIR");
        QCOMPARE(KNPlatform::applicationDir(), QCoreApplication::applicationDirPath() + "/");
    }

    // An unset variable gives an empty string, not a lone slash; a set one gets its closing slash
    // added.
    void developerFolder()
    {
        qunsetenv("VELMORA_DEVELOPER_DIR");
        QCOMPARE(KNPlatform::developerDir(), QString());
        qputenv("VELMORA_DEVELOPER_DIR", "/tmp/dev");
        QCOMPARE(KNPlatform::developerDir(), QStringLiteral("/tmp/dev/"));
        qunsetenv("VELMORA_DEVELOPER_DIR");
    }

    // Plain http is accepted only for the local machine, and other schemes not even there. A
    // missing path or closing slash is filled in. An empty expected value means that the address
    // is refused.
    void serverAddress_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("expected");
        QTest::newRow("https") << "https://example.org/app_files/" << "https://example.org/app_files/";
        QTest::newRow("https without path") << "https://example.org" << "https://example.org/app_files/";
        QTest::newRow("loopback http") << "http://127.0.0.1:8765/app_files" << "http://127.0.0.1:8765/app_files/";
        QTest::newRow("localhost http") << "http://localhost:81/" << "http://localhost:81/app_files/";
        QTest::newRow("remote http refused") << "http://example.org/app_files/" << "";
        QTest::newRow("ftp refused") << "ftp://127.0.0.1/app_files/" << "";
    }

    void serverAddress()
    {
        QFETCH(QString, configured);
        QFETCH(QString, expected);
        VelmoraTestEnvironment env;
        env.useMainLog();
        qunsetenv("VELMORA_SERVER_URL");
        // Fetched with the variable unset, so a refused address can be compared with the real
        // fallback instead of a copy of it.
        const QString builtIn = KNPlatform::serverBaseUrl();
        QVERIFY(builtIn.startsWith("https://"));
        QVERIFY(builtIn.endsWith("/app_files/"));
        qputenv("VELMORA_SERVER_URL", configured.toUtf8());
        QCOMPARE(KNPlatform::serverBaseUrl(), expected.isEmpty() ? builtIn : expected);
        qunsetenv("VELMORA_SERVER_URL");
        if (expected.isEmpty())
            QVERIFY(VelmoraTestEnvironment::readFile(env.path("data/logs/main.txt")).contains("refused"));
    }

    void safeJoinRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("backslash absolute") << "\\etc\\passwd";
        QTest::newRow("drive") << "c:\\windows\\a.ini";
        QTest::newRow("escape") << "../secret.png";
        // One level down and two up ends outside the folder, although the name starts inside it.
        QTest::newRow("nested escape") << "pics/../../secret.png";
        QTest::newRow("backslash escape") << "pics\\..\\..\\secret.png";
        // Joined from pieces, because a plain literal would end at the nul character.
        QTest::newRow("nul") << QString("a") + QChar(0) + "b";
        // Resolves to the folder itself and so names no file.
        QTest::newRow("only dots") << "./.";
    }

    void safeJoinRefuses()
    {
        QFETCH(QString, name);
        VelmoraTestEnvironment env;
        env.useMainLog();
        QString reason;
        QCOMPARE(KNPlatform::safeJoin(env.path("pkg"), name, &reason), QString());
        QVERIFY(!reason.isEmpty());
        QVERIFY(VelmoraTestEnvironment::readFile(env.path("data/logs/main.txt")).contains("refused"));
    }

    // Letter case is ignored for folders and files alike, and the result has the spelling found on
    // disk. Dot segments are resolved as well, provided the name stays inside the folder.
    void safeJoinFindsFilesCaseInsensitively()
    {
        VelmoraTestEnvironment env;
        const QString folder = env.path("pkg");
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/Pictures/Forest.PNG", "x"));
        QCOMPARE(KNPlatform::safeJoin(folder, "pictures\\forest.png"), folder + "/Pictures/Forest.PNG");
        QCOMPARE(KNPlatform::safeJoin(folder, "Pictures/Forest.PNG"), folder + "/Pictures/Forest.PNG");
        QCOMPARE(KNPlatform::safeJoin(folder, "./pictures/../pictures/forest.png"), folder + "/Pictures/Forest.PNG");
        // A name that exists nowhere keeps its spelling, so that it can be created.
        QCOMPARE(KNPlatform::safeJoin(folder + "/", "new/File.txt"), folder + "/new/File.txt");
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
