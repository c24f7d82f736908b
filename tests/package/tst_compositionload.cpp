#include "knlogmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "kntilepackagetile.h"
#include "packageundertest.h"
#include "velmoratest.h"

#include <QtTest>

// A whole package whose tile picture is drawn by a composition, loaded from its folder.
class TestCompositionLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compositionsLoadWithTheirPackage()
    {
        VelmoraTestEnvironment env;
        const QString logPath = env.useMainLog();

        PackageUnderTest package;
        QVERIFY(package.loadFromDirectory(VelmoraTestEnvironment::fixturePath("packages/composition_game"), 0,
                                          nullptr));
        const QString log = QString::fromUtf8(VelmoraTestEnvironment::readFile(logPath));
        QVERIFY2(!log.contains("Error :"), qPrintable(log));

        QCOMPARE(package.compositionMap.keys(), (QStringList{"cmp_later", "cmp_red"}));
        QVERIFY(package.compositionMap.value("cmp_later")->isDynamic());

        // The composition's picture is the bitmap of the same guid, drawn at its size.
        KNTilePackageBitmap* red = package.bitmapMap.value("cmp_red");
        QVERIFY(red && red->pixmap());
        QCOMPARE(red->pixmap()->size(), QSize(40, 40));
        QCOMPARE(red->pixmap()->toImage().pixelColor(20, 20), QColor(200, 0, 0));

        // A dynamic composition is drawn once the package's content is read.
        KNTilePackageBitmap* later = package.bitmapMap.value("cmp_later");
        QVERIFY(later && later->pixmap());
        QCOMPARE(later->pixmap()->size(), QSize(20, 10));
        QCOMPARE(later->pixmap()->toImage().pixelColor(5, 5), QColor(0, 0, 200));

        KNTilePackageTile* tile = package.tileMap.value("red_tile");
        QVERIFY(tile);
        QCOMPARE(tile->bitmap(), red);
    }
};

QTEST_MAIN(TestCompositionLoad)
#include "tst_compositionload.moc"
