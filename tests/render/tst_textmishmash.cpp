/*
 * Drives the text mishmash effect in two ways: through a KNEffect registered in the current
 * package, whose picture is looked up by guid, and through a bare generator, whose intermediate
 * pictures are measured directly. An effect starts with a transparent placeholder of 100 x 100,
 * and update() replaces it only when there is something to draw. The package is the application's
 * shared one, loaded once for the class, so each effect registers under a guid of its own test.
 */
#include "kneffect.h"
#include "knressourcemanager.h"
#include "kntextmishmasheffect.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "knqtextdocument.h"
#include "textfixture.h"
#include "velmoratest.h"

#include <QPainter>
#include <QtTest>

namespace {

KNTilePackage* current()
{
    return KNRessourceManager::instance()->tilePackage();
}

// Gives null when the guid resolves to no bitmap, so the tests verify the pointer before using it.
// They ask for it after update(), as the picture may have been replaced.
const QPixmap* effectPicture(const QString& guid)
{
    const KNTilePackageBitmap* bitmap = current()->resolveBitmap(guid, false, nullptr);
    return bitmap ? bitmap->pixmap() : nullptr;
}

// An effect of the current package with its placeholder registered.
KNEffect* makeEffect(const QString& guid, const QStringList& content)
{
    // The caller owns the effect. Its guid is set before the placeholder is registered, because
    // that is the name effectPicture() finds it by.
    auto* effect = new KNEffect(current(), 1);
    effect->setGuid(guid);
    // An empty list leaves the property unset, which is a different case from a list holding one
    // empty string; nothingToDraw() covers both.
    if (!content.isEmpty())
        effect->setProperty(QStringLiteral("content"), content);
    effect->registerPlaceholder();
    return effect;
}

} // namespace

class TestTextMishmash : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void initTestCase()
    {
        env.emplace().useMainLog();
        useBundledFont(16);
        QVERIFY2(current()->loadFromDirectory(VelmoraTestEnvironment::fixturePath(QStringLiteral("packages/effect_report")),
                                              0, nullptr),
                 qPrintable(env->mainLogText()));
        // The fixture has to bring a report editor along, or the class stops here.
        QVERIFY(current()->reportEditor());
    }

    void cleanupTestCase()
    {
        // The package outlives the tests in its singleton, so it is emptied by hand, before the
        // environment goes.
        KNRessourceManager::instance()->resetPackage();
        env.reset();
    }

    void placeholderIsTransparent()
    {
        QScopedPointer<KNEffect> effect(makeEffect(QStringLiteral("fx_placeholder"), {}));
        const QPixmap* picture = effectPicture(QStringLiteral("fx_placeholder"));
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(100, 100));
        // The size alone would not tell a clear placeholder from a filled one, hence the look at
        // the alpha in the middle.
        QCOMPARE(picture->toImage().pixelColor(50, 50).alpha(), 0);
    }

    void defaultSizeAndOffset()
    {
        QScopedPointer<KNEffect> effect(makeEffect(QStringLiteral("fx_default"), {"<b>Mishmash</b> of ", "{2+3}", " texts"}));
        effect->update();
        const QPixmap* picture = effectPicture(QStringLiteral("fx_default"));
        QVERIFY(picture);
        // Nothing sets a size or an offset here, so these are the generator's defaults; other
        // tests rely on the same numbers.
        QCOMPARE(picture->size(), QSize(1052, 909));
        QCOMPARE(effect->generator()->offset(), QPoint(45, 67));
        // Text was drawn: the picture is not all white.
        QVERIFY(countColor(picture->toImage(), Qt::white) < 1052 * 909);
    }

    void offsets_data()
    {
        QTest::addColumn<QStringList>("offset");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("plain") << QStringList{"3", "4"} << QPoint(3, 4);
        // Both entries are resolved before use: the define comes out as 12 and 2 * 5 as 10.
        QTest::newRow("from a define and an expression") << QStringList{"&shift", "{2*5}"} << QPoint(12, 10);
        // One negative number discards the pair: the valid 10 is dropped too, and both coordinates
        // fall back to the default 45, 67.
        QTest::newRow("negative x is ignored") << QStringList{"-1", "10"} << QPoint(45, 67);
        QTest::newRow("negative y is ignored") << QStringList{"10", "-1"} << QPoint(45, 67);
    }

    void offsets()
    {
        QFETCH(QStringList, offset);
        QFETCH(QPoint, expected);
        QScopedPointer<KNEffect> effect(makeEffect(QStringLiteral("fx_offset"), {"Text"}));
        effect->setProperty(QStringLiteral("offset"), offset);
        effect->update();
        QCOMPARE(effect->generator()->offset(), expected);
    }

    // Nothing to draw leaves the placeholder as it was, at once.
    void nothingToDraw_data()
    {
        QTest::addColumn<QStringList>("content");
        QTest::addColumn<int>("margins");
        QTest::addColumn<QSize>("size");
        QTest::newRow("no content") << QStringList() << 0 << QSize(1052, 909);
        QTest::newRow("empty content") << QStringList{""} << 0 << QSize(1052, 909);
        QTest::newRow("a content editor that does not exist") << QStringList{"%nobody"} << 0 << QSize(1052, 909);
        // Margins of 500 at top and bottom take away 1000 pixels, far more than one line of text
        // has.
        QTest::newRow("text no taller than its margins") << QStringList{"Text"} << 500 << QSize(1052, 909);
        QTest::newRow("size past the picture cap") << QStringList{"Text"} << 0 << QSize(20000, 20000);
    }

    void nothingToDraw()
    {
        QFETCH(QStringList, content);
        QFETCH(int, margins);
        QFETCH(QSize, size);
        QScopedPointer<KNEffect> effect(makeEffect(QStringLiteral("fx_nothing"), content));
        // Set before update(), which is when the picture is made.
        effect->generator()->setTopMargin(margins);
        effect->generator()->setBottomMargin(margins);
        effect->generator()->setSize(size);
        QElapsedTimer timer;
        timer.start();
        effect->update();
        // A refused size must cost no time: 20000 x 20000 would be 400 million pixels to fill.
        QVERIFY(timer.elapsed() < 5000);
        const QPixmap* picture = effectPicture(QStringLiteral("fx_nothing"));
        QVERIFY(picture);
        // Still the placeholder's size, so the effect's picture never took its place.
        QCOMPARE(picture->size(), QSize(100, 100));
        QCOMPARE(picture->toImage().pixelColor(50, 50).alpha(), 0);
    }

    void oversizedSizeIsLogged()
    {
        QScopedPointer<KNEffect> effect(makeEffect(QStringLiteral("fx_huge"), {"Text"}));
        // Only two million pixels, but one side this long is enough to be refused.
        effect->generator()->setSize(QSize(20000, 100));
        effect->update();
        QVERIFY2(env->mainLogText().contains(QStringLiteral("The picture of a Text Mishmash effect is too large")),
                 qPrintable(env->mainLogText()));
    }

    // The thumbnail of a text is its height squared over its width: a text far taller than
    // wide asked for a picture of hundreds of gigabytes. It goes, as the log says, and the
    // strip is the text alone.
    void aTallNarrowTextMakesNoThumbnail()
    {
        KNTextMishmashEffect generator;
        generator.setText(QStringLiteral("x<br>").repeated(700));
        const QPixmap* text = generator.textPicture();
        // Makes sure the text has the shape that matters: at over 100 times its width, its
        // thumbnail would be more than 100 times as wide as it is high.
        QVERIFY(text && text->height() > 100 * text->width());
        QVERIFY2(env->mainLogText().contains(QStringLiteral("The thumbnail of a Text Mishmash effect is too large")),
                 qPrintable(env->mainLogText()));
        // With no thumbnail beside it, the strip adds nothing to the text's width.
        QCOMPARE(generator.strip()->size(), text->size());
    }

    // The chain is made once per text: an update with the same text reuses it.
    void sameTextKeepsItsPictures()
    {
        QScopedPointer<KNEffect> effect(makeEffect(QStringLiteral("fx_cache"), {"Same ", "text"}));
        effect->update();
        const QPixmap* first = effect->generator()->textPicture();
        QVERIFY(first);
        // The key is kept rather than the pointer, since a picture made anew could sit behind the
        // same pointer. A pixmap's key changes when its contents do.
        const qint64 key = first->cacheKey();
        effect->update();
        QCOMPARE(effect->generator()->textPicture()->cacheKey(), key);
        effect->setProperty(QStringLiteral("content"), QStringList{"Other text"});
        effect->update();
        QVERIFY(effect->generator()->textPicture()->cacheKey() != key);
    }

    // T loses its margins, A is U turned beside T, B is A at three times its height, turned.
    void chainSizes()
    {
        KNTextMishmashEffect generator;
        generator.setTopMargin(2);
        generator.setBottomMargin(3);
        generator.setText(QStringLiteral("<span style='font-size:40px'>Mishmash text</span>"));
        const QPixmap* text = generator.textPicture();
        QVERIFY(text);
        KNQTextDocument document;
        document.setHtml(QStringLiteral("<span style='font-size:40px'>Mishmash text</span>"));
        // The same markup laid out apart gives the expected size: fractions are cut off, and the
        // margins of 2 and 3 come off the height.
        QCOMPARE(text->size(), QSize(int(document.size().width()), int(document.size().height()) - 5));
        const int w = text->width();
        const int h = text->height();
        // Worked in floats, since h / w in whole numbers would be 0 for a text wider than high.
        // With w = 160 and h = 40 this is 40 * 0.25 = 10, and the strip is 170 x 40.
        const int uHeight = int(float(h) * (float(h) / float(w)));
        QCOMPARE(generator.strip()->size(), QSize(w + uHeight, h));
        QCOMPARE(generator.turnedStrip()->height(), 3 * h);
        // Turning makes the strip's length the height, scaled to 3 * h, and its height shrinks or
        // grows alike: 3 * 40 * 40 / 170 = 28. One pixel is left for rounding.
        QVERIFY(qAbs(generator.turnedStrip()->width() - 3 * h * h / (w + uHeight)) <= 1);
    }

    // A local picture named by the text is never read.
    void localPictureIsNotRead()
    {
        QImage red(40, 40, QImage::Format_ARGB32);
        red.fill(QColor(255, 0, 0));
        const QString file = env->path(QStringLiteral("red.png"));
        QVERIFY(red.save(file));
        KNTextMishmashEffect generator;
        generator.setText(QStringLiteral("<img src=\"%1\"> text").arg(file));
        QPixmap out;
        generator.render(out);
        // The missing picture does not stop the effect: it still renders at its full default size,
        // only without red.
        QCOMPARE(out.size(), QSize(1052, 909));
        QCOMPARE(countColor(out.toImage(), QColor(255, 0, 0)), 0);
    }
};

QTEST_MAIN(TestTextMishmash)
#include "tst_textmishmash.moc"
