/*
 * Checks the list of recent projects against the raw settings behind it: ten ids in a row, each
 * holding a path and a pin flag. A test fills the ids directly, acts through KNRecentFiles and
 * reads the ids back, so the stored form is compared and not just the class's own view of it. The
 * settings manager is one shared instance, so the ids are emptied before and after each test. The
 * data table holds the rules for order, pins and matching paths; the last two tests cover reading
 * by group and relative paths.
 */
#include "knrecentfiles.h"
#include "knsettingsmanager.h"
#include "velmoratest.h"

#include <QDir>
#include <QtTest>

#include <optional>

using Set = KNSettingsManager;

namespace {

// What the ten ids hold, one "path|pin" line each; "-" for an id holding nothing.
QStringList storedIds()
{
    QStringList lines;
    for (int id = Set::SET_RECENTFILE; id < Set::SET_RECENTFILE + 10; ++id) {
        // An unset id must stay distinct from a free one: the first reads "-", the second
        // "|false".
        const QVariant value = Set::instance()->value(id);
        lines << (value.isValid() ? value.toStringList().join('|') : QStringLiteral("-"));
    }
    return lines;
}

// Ten lines as the store holds them after a write: the given entries, then free ids.
QStringList written(const QStringList& entries)
{
    // Two entries give two lines and eight of "|false"; a list that already has ten comes back
    // unchanged.
    QStringList lines = entries;
    while (lines.size() < 10)
        lines << QStringLiteral("|false");
    return lines;
}

// Both ends count: 8 to 10 gives three lines.
QStringList numbered(const QString& pattern, int first, int last)
{
    QStringList lines;
    for (int i = first; i <= last; ++i)
        lines << pattern.arg(i);
    return lines;
}

} // namespace

class tst_RecentFiles : public QObject
{
    Q_OBJECT

private:
    std::optional<VelmoraTestEnvironment> env;

    // Goes around KNRecentFiles so that a test can start from gaps or malformed entries. Ids past
    // the end of the list are cleared too, and lines after the tenth are ignored.
    static void store(const QStringList& lines)
    {
        for (int i = 0; i < 10; ++i) {
            const int id = Set::SET_RECENTFILE + i;
            // An empty line is not "-": it splits into one empty string, so the id is set but has
            // no path.
            if (i < lines.size() && lines.at(i) != "-")
                Set::instance()->setValue(id, lines.at(i).split('|'));
            else
                Set::instance()->setValue(id, QVariant());
        }
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        store({});
    }

    void cleanup()
    {
        // Clears the ids while the environment still stands, in the reverse order of init.
        store({});
        env.reset();
    }

    // Each step is "add P", "remove P", "pin P" or "unpin P" with P a path under /p.
    void operations_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("steps");
        // Must name all ten ids, since the comparison covers free ones as well.
        QTest::addColumn<QStringList>("after");

        QTest::newRow("first project") << QStringList() << QStringList{"add /p/a.knv"}
                                       << written({"/p/a.knv|false"});
        QTest::newRow("newest first")
            << QStringList() << QStringList{"add /p/a.knv", "add /p/b.knv", "add /p/c.knv"}
            << written({"/p/c.knv|false", "/p/b.knv|false", "/p/a.knv|false"});
        QTest::newRow("eleventh project drops id 559")
            << numbered("/p/%1.knv|false", 1, 10) << QStringList{"add /p/new.knv"}
            << (QStringList{"/p/new.knv|false"} + numbered("/p/%1.knv|false", 1, 9));
        QTest::newRow("listed project moves to the head")
            << written({"/p/a.knv|false", "/p/b.knv|false", "/p/c.knv|false"}) << QStringList{"add /p/c.knv"}
            << written({"/p/c.knv|false", "/p/a.knv|false", "/p/b.knv|false"});
        QTest::newRow("ten pinned ignore a new project")
            << numbered("/p/%1.knv|true", 1, 10) << QStringList{"add /p/new.knv"}
            << numbered("/p/%1.knv|true", 1, 10);
        // No place has to be freed here, unlike for a new project, so the add goes through: 7
        // leads, then 1 to 6 and 8 to 10.
        QTest::newRow("ten pinned: a re-added one moves to 550")
            << numbered("/p/%1.knv|true", 1, 10) << QStringList{"add /p/7.knv"}
            << (QStringList{"/p/7.knv|true"} + numbered("/p/%1.knv|true", 1, 6) + numbered("/p/%1.knv|true", 8, 10));
        QTest::newRow("re-added pinned project stays pinned")
            << written({"/p/a.knv|true", "/p/b.knv|true", "/p/c.knv|false"}) << QStringList{"add /p/b.knv"}
            << written({"/p/b.knv|true", "/p/a.knv|true", "/p/c.knv|false"});
        QTest::newRow("pinning the third of three, then the second")
            << written({"/p/a.knv|false", "/p/b.knv|false", "/p/c.knv|false"})
            << QStringList{"pin /p/c.knv"} << written({"/p/c.knv|true", "/p/a.knv|false", "/p/b.knv|false"});
        // After the first step the order is c, a, b. Pinning b then puts it behind c, the last
        // pinned, and ahead of a.
        QTest::newRow("a second pin goes after the first")
            << written({"/p/a.knv|false", "/p/b.knv|false", "/p/c.knv|false"})
            << QStringList{"pin /p/c.knv", "pin /p/b.knv"}
            << written({"/p/c.knv|true", "/p/b.knv|true", "/p/a.knv|false"});
        QTest::newRow("unpinning goes to the head of the others")
            << written({"/p/a.knv|true", "/p/b.knv|true", "/p/c.knv|false"}) << QStringList{"unpin /p/a.knv"}
            << written({"/p/b.knv|true", "/p/a.knv|false", "/p/c.knv|false"});
        // Unlike a listed project, which goes behind the pinned ones, a new one goes ahead of
        // them.
        QTest::newRow("pinning an unlisted project adds it pinned")
            << written({"/p/a.knv|true", "/p/b.knv|false"}) << QStringList{"pin /p/z.knv"}
            << written({"/p/z.knv|true", "/p/a.knv|true", "/p/b.knv|false"});
        QTest::newRow("remove")
            << written({"/p/a.knv|true", "/p/b.knv|false", "/p/c.knv|false"}) << QStringList{"remove /p/b.knv"}
            << written({"/p/a.knv|true", "/p/c.knv|false"});
        // Nothing matches, yet the list is written back: the gap closes, b moves up for its pin,
        // and c, stored without a flag, gets "false".
        QTest::newRow("removing an unlisted path rewrites the list pinned first")
            << QStringList{"/p/a.knv|false", "-", "/p/b.knv|true", "/p/c.knv"} << QStringList{"remove /p/z.knv"}
            << written({"/p/b.knv|true", "/p/a.knv|false", "/p/c.knv|false"});
        QTest::newRow("backslashes name the same entry")
            << written({"/p/a.knv|false", "/p/b.knv|false"}) << QStringList{"add \\p\\b.knv"}
            << written({"/p/b.knv|false", "/p/a.knv|false"});
        QTest::newRow("doubled separators name the same entry")
            << written({"/p/a.knv|false", "/p/b.knv|false"}) << QStringList{"remove /p//b.knv"}
            << written({"/p/a.knv|false"});
        QTest::newRow("letter case makes another entry")
            << written({"/p/a.knv|false"}) << QStringList{"add /p/A.knv"}
            << written({"/p/A.knv|false", "/p/a.knv|false"});
        // Entries without a path are dropped. A lone path, a third part or "TRUE" in capitals
        // counts as unpinned, so only ok.knv moves to the head.
        QTest::newRow("odd ids are read as they can be")
            << QStringList{"", "|true", "/p/one.knv", "/p/three.knv|true|x", "/p/yes.knv|TRUE", "/p/ok.knv|true"}
            << QStringList{"remove /p/none.knv"}
            << written({"/p/ok.knv|true", "/p/one.knv|false", "/p/three.knv|false", "/p/yes.knv|false"});
    }

    void operations()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, after);
        store(before);
        for (const QString& step : steps) {
            const QString verb = step.section(' ', 0, 0);
            // Takes everything after the first space, so a path may itself contain spaces.
            const QString path = step.section(' ', 1);
            // A new object for each step, so that no step leans on what an earlier object kept in
            // memory.
            KNRecentFiles recent;
            if (verb == "add")
                recent.add(path);
            else if (verb == "remove")
                recent.remove(path);
            else if (verb == "pin" || verb == "unpin")
                recent.setPinned(path, verb == "pin");
            else
                QFAIL(qPrintable(step));
        }
        QCOMPARE(storedIds(), after);
    }

    void readingAsksForAGroup()
    {
        store({"/p/a.knv|true", "/p/b.knv|false", "/p/c.knv|true", "-", "/p/d.knv|false"});
        auto paths = [](const QList<KNRecentFileEntry>& entries) {
            QStringList list;
            for (const KNRecentFileEntry& entry : entries)
                list << entry.path + (entry.pinned ? "*" : "");
            return list;
        };
        KNRecentFiles recent;
        // The first flag asks for unpinned entries, the second for pinned ones. Asking for both
        // keeps the stored order and does not bring the pinned ones forward.
        QCOMPARE(paths(recent.files(true, true)), (QStringList{"/p/a.knv*", "/p/b.knv", "/p/c.knv*", "/p/d.knv"}));
        QCOMPARE(paths(recent.files(false, true)), (QStringList{"/p/a.knv*", "/p/c.knv*"}));
        QCOMPARE(paths(recent.files(true, false)), (QStringList{"/p/b.knv", "/p/d.knv"}));
        QCOMPARE(paths(recent.files(false, false)), QStringList());
        // Reading writes nothing.
        QCOMPARE(storedIds().at(3), QStringLiteral("-"));
    }

    void containsTakesAnyFormOfThePath()
    {
        const QString folder = env->path("projects");
        QVERIFY(QDir().mkpath(folder));
        const QString cwd = QDir::currentPath();
        // The relative path below is resolved against the working directory, so that has to be the
        // application folder while add runs.
        QVERIFY(QDir::setCurrent(env->appDir()));
        KNRecentFiles().add("projects/castle.knv");
        const QStringList ids = storedIds();
        // Restored before the comparisons, because a failing one returns at once and would leave
        // later tests in the wrong directory.
        QVERIFY(QDir::setCurrent(cwd));
        QCOMPARE(ids.first(), folder + "/castle.knv|false");

        KNRecentFiles recent;
        QVERIFY(recent.contains(folder + "/castle.knv"));
        QVERIFY(recent.contains(QString(folder + "/castle.knv").replace('/', '\\')));
        QVERIFY(!recent.contains(folder + "/Castle.knv"));
        QVERIFY(!recent.contains(folder + "/other.knv"));
    }
};

// No widget is created here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_RecentFiles)
#include "tst_recentfiles.moc"
