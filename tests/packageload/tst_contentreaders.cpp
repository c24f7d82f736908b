/*
 * Checks how the section readers of KNTilePackage turn datasets, drawings, nodes, layouts and
 * preset options into objects, and what they report for broken input. A test hands ini text to the
 * fixture, which writes, converts and opens it; a reader then runs on the settings, and the test
 * looks at the package's tables and the log. The drawing, node and layout readers work on the
 * group that the caller has opened, while the dataset and preset option readers walk through their
 * groups themselves and must leave no group open. Error rows expect the coded message and often
 * the quoted source line, whose number counts from the top of the given text.
 */
#include "readerfixture.h"

#include "kntilepackagedataset.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackagedrawing.h"
#include "kntilepackagelayername.h"
#include "kntilepackageloop.h"
#include "kntilepackagenode.h"
#include "kntilepackagepresetoption.h"

namespace {

// The readers that take one open group at a time, which readGroups() can therefore drive in the
// same way.
enum class Reader { Drawing, Node, Layout };

// Runs the reader on every group of its kind in source order; the results, one per group.
QList<bool> readGroups(ReaderPackage& package, KNTilePackageSettings* settings, Reader reader)
{
    // The kind is the part after the @ in a converted group name, by which ReaderFixture::groups()
    // picks the groups.
    static const QMap<Reader, QString> kinds{
        {Reader::Drawing, "drawing"}, {Reader::Node, "node"}, {Reader::Layout, "layout"}};
    QList<bool> results;
    // A failed group does not end the loop, so a row can expect false for one group and true for
    // the next, as "parent defined later" does.
    for (const QString& group : ReaderFixture::groups(settings, kinds.value(reader))) {
        settings->beginGroup(group);
        switch (reader) {
        case Reader::Drawing: results << package.readDrawing(settings); break;
        case Reader::Node: results << package.readNode(settings); break;
        case Reader::Layout: results << package.readLayout(settings); break;
        }
        settings->endGroup();
    }
    return results;
}

// Keeps the order and any repeats of the list, so one comparison of guids checks membership, order
// and double entries together.
QStringList nodeGuids(const QList<KNTilePackageNode*>& nodes)
{
    QStringList guids;
    for (const KNTilePackageNode* node : nodes)
        guids << node->guid();
    return guids;
}

} // namespace

// The data tables have QList<bool> columns, and Qt Test handles column types through the metatype
// system.
Q_DECLARE_METATYPE(QList<bool>)

class TestContentReaders : public QObject
{
    Q_OBJECT

    ReaderFixture* fixture = nullptr;

private Q_SLOTS:
    // Qt Test calls this before every data row, so each row gets its own folder and log, and the
    // reports of one row cannot satisfy the next.
    void init() { fixture = new ReaderFixture; }

    // Runs after a failed row as well. The package and settings are locals of the test function,
    // so they are gone before the fixture and its folder.
    void cleanup()
    {
        delete fixture;
        fixture = nullptr;
    }

    // A group without a page goes one past the highest page of its dataset, starting at 1. For
    // costs the groups land on 1, 2, -1 (Default), 7 and 8: the last one follows 7 and does not
    // fill the gap at 3. The dataset other starts straight at page 2, so each guid counts for
    // itself.
    void datasetsFillPages()
    {
        ReaderPackage package;
        auto settings = fixture->open(package,
                                      "[dataset]\nguid = costs\nCost = 3\ncost = 4, 5\n"
                                      "[dataset]\nguid = costs\nCost = #raw\n"
                                      "[dataset]\npage = Default\nguid = costs\nCost = 1\n"
                                      "[dataset]\nguid = costs\npage = 7\nCost = 8\n"
                                      "[dataset]\nguid = costs\nCost = 9\n"
                                      "[dataset]\nguid = other\npage = 2\nCost = 6\n");
        QVERIFY(settings);
        QVERIFY(package.readDatasets(settings.get()));
        // The reader opens the groups itself; one left open would shift the keys that later
        // readers look up.
        QCOMPARE(settings->group(), QString());

        QCOMPARE(package.datasets.keys(), QStringList({"costs", "other"}));
        const KNTilePackageDataset* costs = package.datasets.value("costs");
        QCOMPARE(costs->pages().keys(), QList<int>({-1, 1, 2, 7, 8}));
        // Keys keep their letter case and values stay raw.
        QCOMPARE(costs->value(1, "Cost").toString(), QStringLiteral("3"));
        // Cost and cost are two keys of the same page, and the comma splits the second value into
        // a list.
        QCOMPARE(costs->value(1, "cost").toStringList(), QStringList({"4", "5"}));
        QCOMPARE(costs->value(2, "Cost").toString(), QStringLiteral("#raw"));
        QCOMPARE(costs->value(-1, "Cost").toString(), QStringLiteral("1"));
        QCOMPARE(costs->value(8, "Cost").toString(), QStringLiteral("9"));
        // The guid and page keys steer where the data goes and must not turn up as data
        // themselves.
        QVERIFY(!costs->contains(1, "guid", false));
        QVERIFY(!costs->contains(7, "page", false));
        QCOMPARE(package.datasets.value("other")->pages().keys(), QList<int>({2}));
        // The same value reached through the package, by dataset guid, key and page.
        QCOMPARE(package.datasetValue("costs", "Cost", 2), QStringList({"#raw"}));
    }

    void brokenDatasets_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("reports");

        QTest::newRow("page 0") << QByteArray("[dataset]\nguid = a\npage = 0\n")
                                << QStringList({"Error : [E0033] page - Out of range.",
                                                "content_1.ini, ln 3: \"page = 0\""});
        // Text that is no number is refused like page 0, unlike the word Default. The key is
        // recognised with a capital P, and the report quotes it as it was written.
        QTest::newRow("page no number") << QByteArray("[dataset]\nguid = a\nPage = first\n")
                                        << QStringList({"Error : [E0033] Page - Out of range.",
                                                        "content_1.ini, ln 3: \"Page = first\""});
        QTest::newRow("no guid") << QByteArray("[dataset]\nCost = 2\n")
                                 << QStringList({"Error : [E0037] Dataset - Ressource is NULL."});
    }

    void brokenDatasets()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, reports);
        ReaderPackage package;
        auto settings = fixture->open(package, content);
        QVERIFY(settings);
        QVERIFY(!package.readDatasets(settings.get()));
        // The group must be closed on the error path too.
        QCOMPARE(settings->group(), QString());
        fixture->checkReports(reports);
    }

    void datasetPageAtTheTop()
    {
        ReaderPackage package;
        // 2147483647 is the largest int, so the next group without a page would need a number
        // beyond it. That must be reported and not wrap around to a negative page. The message
        // names the dataset because the failing group has no page key to quote.
        auto settings = fixture->open(package, "[dataset]\nguid = a\npage = 2147483647\n[dataset]\nguid = a\nx = 1\n");
        QVERIFY(settings);
        QVERIFY(!package.readDatasets(settings.get()));
        fixture->checkReports({"Error : [E0033] Dataset - Out of range."});
    }

    // The first drawing sets every key that is checked, and the second leaves most of them out to
    // show the defaults.
    void drawings()
    {
        ReaderPackage package;
        auto settings = fixture->open(package,
                                      "[drawing]\nguid = frame\npen = 1, 2, 3, 40\nbrush = 10, 20, 30\n"
                                      "width = 255\nmargins = 1, 2, 3, 4\nshape = rounded_corners, 8, 6\n"
                                      "[drawing]\nguid = plain\nshape = circle\n");
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), Reader::Drawing), QList<bool>({true, true}));

        const KNTilePackageDrawing* frame = package.drawing("frame");
        QVERIFY(frame);
        QCOMPARE(frame->guid(), QStringLiteral("frame"));
        QCOMPARE(frame->penColour(), QColor(1, 2, 3, 40));
        // Three numbers give an opaque colour, with alpha 255; a fourth number, as in the pen,
        // sets the alpha.
        QCOMPARE(frame->fillColour(), QColor(10, 20, 30, 255));
        QCOMPARE(frame->width(), 255);
        QCOMPARE(frame->margins(), QMargins(1, 2, 3, 4));
        // The shape names become numbers: rounded_corners is 1 and circle, below, is 3.
        QCOMPARE(frame->shape(), 1);
        QCOMPARE(frame->radii(), QSize(8, 6));

        const KNTilePackageDrawing* plain = package.drawing("plain");
        QCOMPARE(plain->shape(), 3);
        // Without a width key the drawing keeps the width of a newly constructed one.
        QCOMPARE(plain->width(), KNTilePackageDrawing().width());
    }

    void brokenDrawings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<bool>>("results");
        QTest::addColumn<QStringList>("reports");

        const auto row = [](const char* name, const char* keyLine, const char* error) {
            QTest::newRow(name) << (QByteArray("[drawing]\nguid = d\n") + keyLine + "\n") << QList<bool>({false})
                                << QStringList({QString::fromLatin1(error),
                                                QStringLiteral("content_1.ini, ln 3: \"%1\"").arg(keyLine)});
        };
        row("pen of two", "pen = 1, 2", "Error : [E0030] pen - Parameters count mismatch.");
        row("brush of five", "brush = 1, 2, 3, 4, 5", "Error : [E0030] brush - Parameters count mismatch.");
        row("margins of three", "margins = 1, 2, 3", "Error : [E0030] margins - Parameters count mismatch.");
        // 0 and 256 lie just outside the allowed widths; drawings() shows that 255 still passes.
        row("width 0", "width = 0", "Error : [E0033] width - Out of range.");
        row("width 256", "width = 256", "Error : [E0033] width - Out of range.");
        // Shape names must match in letter case: circle is known, Circle is not.
        row("shape in capitals", "shape = Circle", "Error : [E0035] shape - Invalid argument.");
        // A circle takes no numbers, while rounded corners need exactly the two that drawings()
        // gives them.
        row("circle with a size", "shape = circle, 3", "Error : [E0030] shape - Parameters count mismatch.");
        row("rounded corners without height", "shape = rounded_corners, 8",
            "Error : [E0030] shape - Parameters count mismatch.");

        QTest::newRow("no guid") << QByteArray("[drawing]\nwidth = 3\n") << QList<bool>({false})
                                 << QStringList({"Error : [E0032] GUID - GUID is empty."});
        QTest::newRow("guid used twice")
            << QByteArray("[drawing]\nguid = d\n[drawing]\nguid = d\nwidth = 4\n") << QList<bool>({true, false})
            << QStringList({"Error : [E0031] guid - Duplicate GUID.", "content_1.ini, ln 4: \"guid = d\""});
        QTest::newRow("invalid guid") << QByteArray("[drawing]\nguid = a/b\n") << QList<bool>({false})
                                      << QStringList({"Error : Invalid GUID \"a/b\" - can contains ONLY letter, "
                                                      "numbers or special characters : '-', '_' or '.'."});
    }

    void brokenDrawings()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<bool>, results);
        QFETCH(QStringList, reports);
        ReaderPackage package;
        auto settings = fixture->open(package, content);
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), Reader::Drawing), results);
        // A refused group must leave nothing in the table. For the guid used twice that means one
        // drawing, from the first group.
        QCOMPARE(package.drawings.size(), int(results.count(true)));
        fixture->checkReports(reports);
    }

    void nodes()
    {
        ReaderPackage package;
        auto settings = fixture->open(package,
                                      "[node]\nguid = forest\nname = Forest\ncolor = 10, 20, 30\n"
                                      "[node]\nguid = oaks\nname = Oaks\nparent_guid = forest\n"
                                      "[node]\nguid = forest\nname = Woods\n"
                                      "[node]\nguid = oaks\nname = Old oaks\nparent_guid = forest\n");
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), Reader::Node), QList<bool>({true, true, true, true}));

        KNTilePackageNode* forest = package.nodes.value("forest");
        // A node without a parent_guid hangs under the root node, and the second forest group must
        // not add it there again.
        QCOMPARE(nodeGuids(package.rootNode()->nodes()), QStringList({"forest"}));
        QCOMPARE(forest->parent(), package.rootNode());
        QCOMPARE(forest->name(), QStringLiteral("Woods"));
        // The second forest group has no color key, so the colour from the first one stays while
        // the name changes.
        QCOMPARE(forest->colour(), QColor(10, 20, 30));
        // A later group changes the node and does not list it a second time.
        QCOMPARE(nodeGuids(forest->nodes()), QStringList({"oaks"}));
        QCOMPARE(package.nodes.value("oaks")->name(), QStringLiteral("Old oaks"));
        QCOMPARE(package.nodes.value("oaks")->parent(), forest);
        // QCOMPARE wants both sides to have the same type, hence the cast to the base class
        // pointer.
        QCOMPARE(package.nodes.value("oaks")->package(), static_cast<KNTilePackage*>(&package));
    }

    // A [loop] has the dispatcher read its groups once per pass with the loop in force.
    void nodesOfALoop()
    {
        ReaderPackage package;
        // The three label groups have no page and so become pages 1, 2 and 3. The guid with the
        // iterator is quoted because a bare comma would split the value into a list.
        auto settings = fixture->open(package,
                                      "[dataset]\nguid = leaves\nlabel = Ash\n"
                                      "[dataset]\nguid = leaves\nlabel = Elm\n"
                                      "[dataset]\nguid = leaves\nlabel = Yew\n"
                                      "[node]\nguid = trees\nname = Trees\n"
                                      "[node]\nguid = \"leaf_<i,2>\"\nname = <%label>\nparent_guid = trees\n");
        QVERIFY(settings);
        QVERIFY(package.readDatasets(settings.get()));
        // Sorted names follow the source order, so the first group is trees and the last the leaf
        // template. The trees node has to be read first, since a parent must exist before its
        // children.
        const QStringList groups = ReaderFixture::groups(settings.get(), "node");
        QCOMPARE(groups.size(), 2);
        settings->beginGroup(groups.first());
        QVERIFY(package.readNode(settings.get()));
        settings->endGroup();

        auto* loop = new KNTilePackageLoop(&package, 2);
        // The iterator i runs 1, 2, 3 over the passes, and <i,2> writes it with two digits:
        // leaf_01, leaf_02, leaf_03.
        loop->addIterator("i", 1, 1);
        // On each pass <%label> takes its value from the matching page of this dataset: Ash, then
        // Elm, then Yew.
        loop->setDataset("leaves");
        settings->setLoop(loop);
        settings->beginGroup(groups.last());
        // The test plays the dispatcher here: the group stays open while the same text is read
        // three times, and next() changes what it expands to. Three passes use up the three pages.
        for (int pass = 0; pass < 3; ++pass) {
            QVERIFY2(package.readNode(settings.get()), qPrintable(fixture->logLines().join("\n")));
            loop->next();
        }
        settings->endGroup();
        // The loop is taken out again so that later reads would not expand against it.
        settings->clearLoop();

        const KNTilePackageNode* trees = package.nodes.value("trees");
        QCOMPARE(nodeGuids(trees->nodes()), QStringList({"leaf_01", "leaf_02", "leaf_03"}));
        QCOMPARE(package.nodes.value("leaf_01")->name(), QStringLiteral("Ash"));
        QCOMPARE(package.nodes.value("leaf_03")->name(), QStringLiteral("Yew"));
        QCOMPARE(package.nodes.value("leaf_02")->parent(), trees);
    }

    void brokenNodes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<bool>>("results");
        QTest::addColumn<QStringList>("reports");

        // Parents are looked up at the moment of reading, without a second pass, so a child above
        // its parent fails. The parent itself is still read afterwards, hence false, then true.
        QTest::newRow("parent defined later")
            << QByteArray("[node]\nguid = oaks\nname = Oaks\nparent_guid = forest\n[node]\nguid = forest\nname = F\n")
            << QList<bool>({false, true})
            << QStringList({"Error : [E0032] parent_guid - GUID not found.",
                            "content_1.ini, ln 4: \"parent_guid = forest\""});
        QTest::newRow("no name") << QByteArray("[node]\nguid = oaks\n") << QList<bool>({false})
                                 << QStringList({"Error : [E0037] name - Ressource is NULL."});
        // Both faults must be reported from one reading, so the empty guid must not stop the check
        // of the name.
        QTest::newRow("no name, empty guid")
            << QByteArray("[node]\nguid =\n") << QList<bool>({false})
            << QStringList({"Error : [E0032] GUID - GUID is empty.", "Error : [E0037] name - Ressource is NULL."});
        QTest::newRow("no guid key") << QByteArray("[node]\nname = Oaks\n") << QList<bool>({false})
                                     << QStringList({"Error : [E0032] GUID - GUID is empty."});
        // A node colour of four numbers is refused, although a drawing's pen accepts an alpha
        // value.
        QTest::newRow("colour of four")
            << QByteArray("[node]\nguid = oaks\nname = Oaks\ncolor = 1, 2, 3, 4\n") << QList<bool>({false})
            << QStringList({"Error : [E0030] color - Parameters count mismatch.",
                            "content_1.ini, ln 4: \"color = 1, 2, 3, 4\""});
        // Hanging a node under its own child would close a circle in the tree.
        QTest::newRow("under its own child")
            << QByteArray("[node]\nguid = a\nname = A\n[node]\nguid = b\nname = B\nparent_guid = a\n"
                          "[node]\nguid = a\nparent_guid = b\n")
            << QList<bool>({true, true, false})
            << QStringList({"Error : [E0035] parent_guid - Invalid argument.",
                            "content_1.ini, ln 10: \"parent_guid = b\""});
        // The shortest circle: a node that names itself as its parent.
        QTest::newRow("under itself") << QByteArray("[node]\nguid = a\nname = A\n[node]\nguid = a\nparent_guid = a\n")
                                      << QList<bool>({true, false})
                                      << QStringList({"Error : [E0035] parent_guid - Invalid argument."});
    }

    void brokenNodes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<bool>, results);
        QFETCH(QStringList, reports);
        ReaderPackage package;
        auto settings = fixture->open(package, content);
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), Reader::Node), results);
        fixture->checkReports(reports);

        // Whatever failed, the tree holds only nodes of the table, each once under its parent.
        QCOMPARE(package.nodes.size(), int(results.count(true)));
        // std::as_const keeps the range loop from detaching the shared container, which would copy
        // it.
        for (KNTilePackageNode* node : std::as_const(package.nodes)) {
            QVERIFY(node->parent());
            // A refused move must leave the node where it was. A count of 0 would mean it was
            // taken out of its parent's list too early, a count of 2 that it was added twice.
            QCOMPARE(node->parent()->nodes().count(node), 1);
        }
        // The other direction: a node hanging under the root without being in the table would be
        // the remains of a failed group. The cast is needed because the table holds non-const
        // pointers.
        for (const KNTilePackageNode* node : package.rootNode()->nodes())
            QVERIFY(package.nodes.values().contains(const_cast<KNTilePackageNode*>(node)));
    }

    void layouts()
    {
        ReaderPackage package;
        // The value of used is accepted in capitals as well as in small letters, and 12 is the
        // highest layer number that passes.
        auto settings = fixture->open(package,
                                      "[layout]\nnumber = 3\nname = Forest\nsort = UpDown_RightLeft\nused = FALSE\n"
                                      "[layout]\nnumber = 12\nsort = none\nused = true\n");
        QVERIFY(settings);
        QCOMPARE(readGroups(package, settings.get(), Reader::Layout), QList<bool>({true, true}));
        const KNTilePackageLayerName* third = package.layerName(3);
        QCOMPARE(third->name(), QStringLiteral("Forest"));
        // The sort names become numbers too: UpDown_RightLeft is 3 and none, below, is 1.
        QCOMPARE(third->sort(), 3);
        QVERIFY(!third->isUsed());
        QCOMPARE(package.layerName(12)->sort(), 1);
        QVERIFY(package.layerName(12)->isUsed());
    }

    void brokenLayouts_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("reports");

        QTest::newRow("no number") << QByteArray("[layout]\nname = Forest\n")
                                   << QStringList({"Error : [E0034] CT - Critical key not found."});
        QTest::newRow("number 0") << QByteArray("[layout]\nnumber = 0\n")
                                  << QStringList({"Error : [E0033] number - Out of range.",
                                                  "content_1.ini, ln 2: \"number = 0\""});
        QTest::newRow("number 13") << QByteArray("[layout]\nnumber = 13\n")
                                   << QStringList({"Error : [E0033] number - Out of range."});
        // The message is only a warning, yet the group counts as failed, as brokenLayouts()
        // expects false for every row.
        QTest::newRow("used yes") << QByteArray("[layout]\nnumber = 2\nused = yes\n")
                                  << QStringList({"Warning : [W0002] used - Invalid Argument.",
                                                  "content_1.ini, ln 3: \"used = yes\""});
        QTest::newRow("unknown sort") << QByteArray("[layout]\nnumber = 2\nsort = sideways\n")
                                      << QStringList({"Error : [E0035] sort - Invalid argument."});
    }

    void brokenLayouts()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, reports);
        ReaderPackage package;
        auto settings = fixture->open(package, content);
        QVERIFY(settings);
        // A row holds a single group, so the list has one entry.
        QCOMPARE(readGroups(package, settings.get(), Reader::Layout), QList<bool>({false}));
        fixture->checkReports(reports);
    }

    // The key pck_option may be repeated within a group, and each entry gives a number, a guid and
    // perhaps a label.
    void presetOptions()
    {
        ReaderPackage package;
        auto settings = fixture->open(package,
                                      "[package_option]\nname = Weather\ntype = combobox\ndefault_option = 2\n"
                                      "pck_option = 1, sunny, Sunny days\npck_option = 2, rainy\n"
                                      "pck_option = 1, dry, Dry\n"
                                      "[package_option]\nname = Night\ntype = checkbox\npck_option = 1, night\n");
        QVERIFY(settings);
        QVERIFY(package.readPresetOptions(settings.get()));
        QCOMPARE(settings->group(), QString());

        const QList<KNTilePackagePresetOption*> options = package.projectDefaults()->presetOptions();
        QCOMPARE(options.size(), 2);
        const KNTilePackagePresetOption* weather = options.first();
        QCOMPARE(weather->name(), QStringLiteral("Weather"));
        QCOMPARE(weather->type(), 2);
        QCOMPARE(weather->defaultOption(), 2);
        // The default is a choice number, here 2, and it leads to the guid of that choice, even
        // though default_option stands above the choices in the text.
        QCOMPARE(weather->defaultGuid(), QStringLiteral("rainy"));
        // A later entry of the same number replaces the earlier; two items leave no label.
        QCOMPARE(weather->choices(), (QList<QPair<QString, QString>>{{"dry", "Dry"}, {"rainy", ""}}));
        // The type checkbox is 1, while combobox above is 2.
        QCOMPARE(options.last()->type(), 1);
    }

    void brokenPresetOptions_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("report");

        // 1000 and 0 are both refused as choice numbers, so a valid one lies between them.
        QTest::newRow("choice 1000") << QByteArray("pck_option = 1000, someguid")
                                     << "Error : [E0033] pck_option - Out of range.";
        QTest::newRow("choice 0") << QByteArray("pck_option = 0, someguid")
                                  << "Error : [E0033] pck_option - Out of range.";
        // A choice needs at least a number and a guid; a missing label is allowed.
        QTest::newRow("one item") << QByteArray("pck_option = 1")
                                  << "Error : [E0030] pck_option - Parameters count mismatch.";
        QTest::newRow("type in capitals") << QByteArray("type = Checkbox") << "Error : [E0035] type - Invalid argument.";
    }

    // A failing group ends the reading; the records of earlier groups stay.
    void brokenPresetOptions()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, report);
        ReaderPackage package;
        auto settings = fixture->open(package, "[package_option]\nname = First\npck_option = 1, one\n"
                                               "[package_option]\nname = Broken\n"
                                                   + line
                                                   + "\n[package_option]\nname = Last\npck_option = 1, last\n");
        QVERIFY(settings);
        QVERIFY(!package.readPresetOptions(settings.get()));
        QCOMPARE(settings->group(), QString());
        // One option means that neither the half-read Broken nor the sound Last after it was
        // added.
        QCOMPARE(package.projectDefaults()->presetOptions().size(), 1);
        QCOMPARE(package.projectDefaults()->presetOptions().first()->name(), QStringLiteral("First"));
        fixture->checkReports({report, "content_1.ini, ln 6: \"" + QString::fromLatin1(line) + "\""});
    }
};

QTEST_MAIN(TestContentReaders)
#include "tst_contentreaders.moc"
