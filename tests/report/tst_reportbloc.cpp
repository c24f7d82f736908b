/*
 * Tests a single bloc, mostly without a full page render: its defaults, copying, size, emptiness,
 * clipping, rotation and shadow, with a few checks of free helpers for fitting and unit
 * conversion. Size tests give the bloc a width with setSize, as a row would, and let computeSize
 * find the height. Paint tests draw the bloc onto a white image at a given point and sample pixels
 * inside and outside the expected area. Blocs that need a report are put in a section of one, and
 * the others stand alone on the stack.
 */
#include "hangguard.h"
#include "hugenumbers.h"
#include "knfitrectcentered.h"
#include "knoutline.h"
#include "knreport.h"
#include "knreportsection.h"
#include "knreportsectionbloc.h"
#include "reportfixture.h"
#include "velmoratest.h"

#include <QPainter>
#include <QPixmap>
#include <QtTest>

namespace {


// A new QImage has undefined content, so it must be filled before painting. White also gives the
// colour sums in the tests a known ground.
QImage whiteCanvas(const QSize& size)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    return canvas;
}

// A picture bloc on its own, showing the picture at its size.
void makePictureBloc(KNReportSectionBloc& bloc, QPixmap* picture)
{
    // As the bloc holds a pointer to the picture, the callers declare the picture before the bloc.
    // No size is set here, and the paint tests rely on the picture then being drawn unscaled.
    bloc.setType(KNReportSectionBloc::BLOC_IMAGE);
    bloc.setImageVariant(QVariant::fromValue(picture));
}

// The limits leave room for slight changes of colour from scaling or smoothing. A red mixed half
// and half with white fails, as its green and blue are then above 60.
bool isRed(const QImage& image, const QPoint& at)
{
    const QColor c = image.pixelColor(at);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// The match is exact, unlike that of isRed, so even a faint trace of paint at the point fails the
// test.
bool isWhite(const QImage& image, const QPoint& at)
{
    return image.pixelColor(at) == QColor(Qt::white);
}

} // namespace

class TestReportBloc : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    // Each test function and each data row gets an environment of its own. textsOfHugeNumbersShow
    // relies on this when it reads the log.
    void init() { env.emplace(); }
    void cleanup() { env.reset(); }

    void newBlocDefaults()
    {
        KNReportSectionBloc bloc;
        QCOMPARE(bloc.type(), int(KNReportSectionBloc::BLOC_TEXT));
        // A bloc has two sizes. The nominal one starts at 100 x 100, while size() below is the
        // result of a layout and stays 0 x 0 until there has been one.
        QCOMPARE(bloc.dimensions(), QSize(100, 100));
        QCOMPARE(bloc.level(), 1);
        QCOMPARE(bloc.pageIndex(), -1);
        QCOMPARE(bloc.sizePolicy(), 1);
        QVERIFY(bloc.isVisible());
        QVERIFY(!bloc.isFloating());
        QCOMPARE(bloc.size(), QSize(0, 0));
        QCOMPARE(bloc.offset(), QPoint(0, 0));
        QCOMPARE(bloc.position(), QPoint(0, 0));
        QVERIFY(!bloc.imageVariant().isValid());
        QCOMPARE(bloc.textOptions()->width, 2);
        QCOMPARE(bloc.textOptions()->color, QColor(Qt::black));
        QCOMPARE(bloc.columnWidth(), 0);

        // A negative level is not taken over, and the bloc stays at level 1.
        bloc.setLevel(-4);
        QCOMPARE(bloc.level(), 1);
    }

    void copyTakesLayoutButNotIdentity()
    {
        QPixmap picture = solid(QSize(10, 10), kRed);
        KNReportSection section;
        KNReportSectionBloc source;
        source.setGuid(QStringLiteral("source"));
        source.setType(KNReportSectionBloc::BLOC_IMAGE);
        source.setImageVariant(QVariant::fromValue(&picture));
        source.setWidth(240);
        source.setHeight(77);
        source.setLevel(150);
        source.setPage(3);
        source.setFloating(true);
        source.setVisible(false);
        source.setSizePolicy(2);
        source.setOffset(QPoint(5, 6));
        source.setPosition(QPoint(7, 8));
        source.setProperty(QStringLiteral("ideal_width"), 240);
        // The section is set directly and not through addBloc, so this tests the pointer back to
        // the section without making the bloc part of the section's list.
        source.setSection(&section);

        KNReportSectionBloc copy(&source);
        QCOMPARE(copy.type(), int(KNReportSectionBloc::BLOC_IMAGE));
        // Both blocs point to the same pixmap, which therefore has to outlive the copy as well as
        // the source.
        QCOMPARE(copy.imageVariant().value<QPixmap*>(), &picture);
        QCOMPARE(copy.width(), 240);
        QCOMPARE(copy.pageIndex(), 3);
        QVERIFY(copy.isFloating());
        QVERIFY(!copy.isVisible());
        QCOMPARE(copy.sizePolicy(), 2);
        QCOMPARE(copy.offset(), QPoint(5, 6));
        QCOMPARE(copy.position(), QPoint(7, 8));
        QCOMPARE(copy.property(QStringLiteral("ideal_width")), QVariant(240));
        QCOMPARE(copy.section(), &section);
        // Identity, nominal height and level stay the copy's own.
        QCOMPARE(copy.guid(), QString());
        // Errors about its text still name the bloc it was copied from, also through a copy.
        KNReportSectionBloc copyOfCopy(&copy);
        QCOMPARE(copyOfCopy.textOwner(), QStringLiteral("Report bloc \"source\""));
        // The width of 240 is copied but the height of 77 is not, so the nominal height is still
        // the default of 100. The level of 150 is left behind in the same way.
        QCOMPARE(copy.dimensions(), QSize(240, 100));
        QCOMPARE(copy.level(), 1);
        // Each bloc has its own text options object, so a change to the options of one does not
        // reach the other.
        QVERIFY(copy.textOptions() != source.textOptions());

        KNReportSectionBloc untouched;
        // Copying from null is allowed and leaves the bloc as it was.
        untouched.copyFrom(nullptr);
        QCOMPARE(untouched.width(), 100);
    }

    void pageIndex_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("inSection");
        QTest::addColumn<int>("expected");
        // -999 means that no page was set. The bloc then takes the page of its section, or -1 when
        // it has none.
        QTest::newRow("unset, no section") << -999 << false << -1;
        QTest::newRow("unset, section on page 2") << -999 << true << 2;
        QTest::newRow("page 0 in a section on page 2") << 0 << true << 0;
        // -1 is a page value in its own right, for every page, and must not be treated as unset.
        // Otherwise the section's page 2 would come back here.
        QTest::newRow("every page") << -1 << true << -1;
    }

    void pageIndex()
    {
        QFETCH(int, page);
        QFETCH(bool, inSection);
        QFETCH(int, expected);
        KNReportSection section;
        section.setPageIndex(2);
        auto* bloc = new KNReportSectionBloc;
        bloc->setPage(page);
        if (inSection)
            section.addBloc(bloc);
        QCOMPARE(bloc->pageIndex(), expected);
        // A bloc added to the section is left to it, so the test deletes just the one that was
        // never added.
        if (!inSection)
            delete bloc;
    }

    void floatingBlocHasItsNominalSize()
    {
        KNReportSectionBloc bloc;
        // setSize stores the size a layout would give, and setWidth and setHeight store the
        // nominal one. size() answers with the first until the bloc floats. It then switches to
        // the nominal size, as no row lays out a floating bloc.
        bloc.setSize(QSize(300, 40));
        bloc.setWidth(120);
        bloc.setHeight(80);
        QCOMPARE(bloc.size(), QSize(300, 40));
        bloc.setFloating(true);
        QCOMPARE(bloc.size(), QSize(120, 80));
    }

    void computeSize_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("renderingSize");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inReport");
        QTest::addColumn<int>("height");
        const QSize none(-1, -1);
        const int image = KNReportSectionBloc::BLOC_IMAGE;
        // The bloc is 300 wide in each row, so a 600 x 400 picture is halved and 200 high.
        QTest::newRow("picture scaled to the width") << image << QSize(600, 400) << none << QString() << true << 200;
        QTest::newRow("adjusted picture scaled to the width")
            << int(KNReportSectionBloc::BLOC_IMAGE_ADJUSTED) << QSize(600, 400) << none << QString() << true << 200;
        // A rendering size gives its height directly, here 70, without regard to the picture. The
        // width stays 300 and does not become 50.
        QTest::newRow("rendering size") << image << QSize(600, 400) << QSize(50, 70) << QString() << true << 70;
        // A rendering size counts only when both of its sides are usable. With a width of 0 it is
        // passed over, and the picture's proportions give 200 again.
        QTest::newRow("half a rendering size") << image << QSize(600, 400) << QSize(0, 70) << QString() << true << 200;
        // Without a picture there are no proportions to use, so the height is the 5 handed to
        // computeSize. The next row has a width of 0, which would otherwise be a divisor, and gets
        // the same 5.
        QTest::newRow("no picture") << image << QSize() << none << QString() << true << 5;
        QTest::newRow("picture of no width") << image << QSize(0, 400) << none << QString() << true << 5;
        // A slanted text has no height before it is painted, so computeSize leaves 0. The two rows
        // after it also give 0, as those blocs cannot be drawn at all.
        QTest::newRow("slopped text") << int(KNReportSectionBloc::BLOC_SLOPPED_TEXT) << QSize() << none
                                      << QStringLiteral("some slanted words") << true << 0;
        QTest::newRow("outlined text") << int(KNReportSectionBloc::BLOC_TEXT_OUTLINED) << QSize() << none
                                       << QStringLiteral("words") << true << 0;
        QTest::newRow("text outside a report") << int(KNReportSectionBloc::BLOC_TEXT) << QSize() << none
                                               << QStringLiteral("words") << false << 0;
    }

    void computeSize()
    {
        QFETCH(int, type);
        QFETCH(QSize, picture);
        QFETCH(QSize, renderingSize);
        QFETCH(QString, text);
        QFETCH(bool, inReport);
        QFETCH(int, height);

        // QSize() is (-1, -1) and invalid, so such a row sets no picture at all. QSize(0, 400) is
        // valid, so its pixmap is handed over although it has no width.
        QPixmap pixmap(picture.isValid() ? QPixmap(picture) : QPixmap());
        KNReport report;
        auto* section = new KNReportSection;
        report.addSection(section);
        auto* bloc = new KNReportSectionBloc;
        bloc->setType(type);
        bloc->setRenderingSize(renderingSize);
        if (picture.isValid())
            bloc->setImageVariant(QVariant::fromValue(&pixmap));
        else if (!text.isEmpty())
            bloc->setImageVariant(text);
        bloc->setSlopes(1, 20, 60);
        // Owns the bloc in the row that leaves it outside the report. In the other rows it stays
        // empty and the section holds the bloc.
        std::unique_ptr<KNReportSectionBloc> loose;
        if (inReport)
            section->addBloc(bloc);
        else
            loose.reset(bloc);
        bloc->setSize(QSize(300, 0));
        bloc->computeSize(5);
        QCOMPARE(bloc->size(), QSize(300, height));

        // Painting must draw nothing for a bloc that cannot be drawn.
        if (!inReport || type == KNReportSectionBloc::BLOC_TEXT_OUTLINED) {
            QImage canvas = whiteCanvas(QSize(320, 100));
            QPainter painter(&canvas);
            bloc->paint(&painter, QPoint(0, 0));
            painter.end();
            // The whole canvas is compared with a fresh one, so a stray pixel anywhere is found
            // and not just one at a sampled point.
            QCOMPARE(pixelsOf(canvas), pixelsOf(whiteCanvas(QSize(320, 100))));
        }
    }

    void textBlocLaysOutInItsColumns()
    {
        KNReport report;
        auto* section = new KNReportSection;
        report.addSection(section);
        auto* bloc = new KNReportSectionBloc;
        section->addBloc(bloc);
        bloc->setColumns(2);
        bloc->setImageVariant(QStringLiteral("<p>A few words in two columns of text.</p>"));
        // Two columns in 425 pixels come out at 200 each, which leaves 25 for the gap between
        // them: (425 - 25) / 2 = 200.
        bloc->setSize(QSize(425, 0));
        bloc->computeSize(5);
        QCOMPARE(bloc->columnWidth(), 200);
        // The exact height depends on the fonts of the machine, so the test asks just for some
        // height.
        QVERIFY(bloc->size().height() > 0);
    }

    void textsOfHugeNumbersShow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("bounded");
        // Each shape of number is tried with both kinds of text bloc, since each kind has its own
        // way through sizing and painting.
        for (const int type : {int(KNReportSectionBloc::BLOC_TEXT), int(KNReportSectionBloc::BLOC_SLOPPED_TEXT)}) {
            for (const HugeNumber& shape : hugeNumbers())
                QTest::newRow(qPrintable(
                    (type == KNReportSectionBloc::BLOC_TEXT ? QStringLiteral("text, ") : QStringLiteral("slanted text, "))
                    + shape.name))
                    // Each bloc's own words: a text is reported once for its owner.
                    << type << shape.html + (type == KNReportSectionBloc::BLOC_TEXT ? " in columns" : " slanted")
                    << shape.bounded;
        }
    }

    // A bloc whose text holds numbers past a page is sized and painted at once; the log names
    // the bloc and the number.
    void textsOfHugeNumbersShow()
    {
        QFETCH(int, type);
        QFETCH(QString, html);
        QFETCH(QString, bounded);
        // The log has to be switched on before the bloc is sized, or the message would not be
        // there to read.
        env->useMainLog();
        KNReport report;
        auto* section = new KNReportSection;
        report.addSection(section);
        auto* bloc = new KNReportSectionBloc;
        section->addBloc(bloc);
        bloc->setType(type);
        bloc->setColumns(2);
        bloc->setSlopes(1, 20, 60);
        bloc->setImageVariant(html);
        bloc->setSize(QSize(425, 0));
        QImage canvas = whiteCanvas(QSize(450, 450));
        {
            // The guard covers both sizing and painting. The braces end the painter first and then
            // the guard, so the checks below are not timed.
            const HangGuard guard(QStringLiteral("sizing and painting the bloc"));
            bloc->computeSize(5);
            QPainter painter(&canvas);
            bloc->paint(&painter, QPoint(0, 0));
        }
        // A slanted text is sized by its painting.
        if (type == KNReportSectionBloc::BLOC_TEXT)
            QVERIFY(bloc->size().height() > 0);
        const QString log = env->mainLogText();
        // The message must start with the owner's name, so that the bloc can be found from the
        // log. The second check looks for the number in the form that the shape lists as bounded.
        QVERIFY2(log.contains(bloc->textOwner() + QStringLiteral(": the text's markup holds numbers past what a page can hold")),
                 qPrintable(log));
        QVERIFY2(log.contains(bounded), qPrintable(log));
    }

    void isEmpty_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<bool>("empty");
        // Static, because the rows store a pointer to this picture and are read by isEmpty after
        // this function has returned.
        static QPixmap picture = solid(QSize(4, 4), kRed);
        const int text = KNReportSectionBloc::BLOC_TEXT;
        QTest::newRow("text") << text << QVariant(QStringLiteral("x")) << false;
        QTest::newRow("empty text") << text << QVariant(QString()) << true;
        // Content of the wrong kind counts as none: a text bloc cannot show a picture, so it is
        // empty although its variant is filled.
        QTest::newRow("text given a picture") << text << QVariant::fromValue(&picture) << true;
        QTest::newRow("slopped text") << int(KNReportSectionBloc::BLOC_SLOPPED_TEXT) << QVariant(QStringLiteral("x")) << false;
        QTest::newRow("picture") << int(KNReportSectionBloc::BLOC_IMAGE) << QVariant::fromValue(&picture) << false;
        QTest::newRow("no picture") << int(KNReportSectionBloc::BLOC_IMAGE_ADJUSTED) << QVariant() << true;
        // An outlined text is empty even with words in it, in keeping with computeSize, where it
        // gets no height and paints nothing.
        QTest::newRow("outlined text") << int(KNReportSectionBloc::BLOC_TEXT_OUTLINED) << QVariant(QStringLiteral("x"))
                                       << true;
    }

    void isEmpty()
    {
        QFETCH(int, type);
        QFETCH(QVariant, content);
        QFETCH(bool, empty);
        KNReportSectionBloc bloc;
        bloc.setType(type);
        bloc.setImageVariant(content);
        QCOMPARE(bloc.isEmpty(), empty);
    }

    void fitRectCentered_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QRect>("fitted");
        // A source that fits is centred but not enlarged: (100 - 50) / 2 = 25 and (100 - 20) / 2 =
        // 40.
        QTest::newRow("smaller") << QSize(50, 20) << QRect(25, 40, 50, 20);
        // A larger source is scaled down with its proportions kept. 400 x 200 is divided by 4 to
        // 100 x 50, and (100 - 50) / 2 = 25 centres it.
        QTest::newRow("larger") << QSize(400, 200) << QRect(0, 25, 100, 50);
        QTest::newRow("equal width") << QSize(100, 50) << QRect(0, 25, 100, 50);
        // Height is the limit here: 50 x 200 becomes 25 x 100. The left edge would be at 37.5 and
        // is cut to 37.
        QTest::newRow("taller") << QSize(50, 200) << QRect(37, 0, 25, 100);
    }

    void fitRectCentered()
    {
        QFETCH(QSize, source);
        QFETCH(QRect, fitted);
        // The leading :: is needed, since the test slot of the same name hides the free function
        // inside this class.
        QCOMPARE(::fitRectCentered(QRect(QPoint(0, 0), source), QRect(0, 0, 100, 100)), fitted);
    }

    void millimetresToPixels_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("pixels");
        // One inch is 25.4 mm, so 210 mm at 200 dpi is 210 * 200 / 25.4 = 1653.5 pixels. The
        // fraction is cut off and not rounded, which shows in the 297 mm as well: 2338.6 gives
        // 2338.
        QTest::newRow("200 dpi") << 200 << QSize(1653, 2338);
        QTest::newRow("300 dpi") << 300 << QSize(2480, 3507);
    }

    void millimetresToPixels()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, pixels);
        QCOMPARE(::millimetresToPixels(QSize(210, 297), dpi), pixels);
    }

    void parseSizePolicy_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bloc");
        QTest::addColumn<int>("section");
        QTest::newRow("fixed") << QStringLiteral("fixed") << 1 << 1;
        QTest::newRow("capitals") << QStringLiteral("AUTO_ADJUST") << 2 << 2;
        // The same word has a different number in each class, 0 for a bloc and 4 for a section, so
        // a parsed value must not be passed from one to the other.
        QTest::newRow("adapt_to_content") << QStringLiteral("adapt_to_content") << 0 << 4;
        // An unknown word gives 0 in both. For a bloc that is the same as adapt_to_content, while
        // for a section it is a value of its own.
        QTest::newRow("unknown") << QStringLiteral("stretch") << 0 << 0;
    }

    void parseSizePolicy()
    {
        QFETCH(QString, text);
        QFETCH(int, bloc);
        QFETCH(int, section);
        QCOMPARE(KNReportSectionBloc::parseSizePolicy(text), bloc);
        QCOMPARE(KNReportSection::parseSizePolicy(text), section);
    }

    void clipModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<QPoint>("white");
        // A 60 x 60 picture at (20, 20) clipped by (0, 0, 40, 40).
        QTest::newRow("no clipping") << 0 << QPoint(70, 70) << QPoint(10, 10);
        // The clip starts at the bloc's corner and covers 20 to 59 on the page, so 55 is painted
        // and 65, still inside the picture, is cut off.
        QTest::newRow("bloc clipping moves with the bloc") << 1 << QPoint(55, 55) << QPoint(65, 65);
        // The clip covers 0 to 39 of the page wherever the bloc is, so the picture shows from 20
        // to 39: 35 is painted and 45 is not.
        QTest::newRow("page clipping stays on the page") << 2 << QPoint(35, 35) << QPoint(45, 45);
    }

    void clipModes()
    {
        QFETCH(int, mode);
        QFETCH(QPoint, red);
        QFETCH(QPoint, white);
        QPixmap picture = solid(QSize(60, 60), kRed);
        KNReportSectionBloc bloc;
        makePictureBloc(bloc, &picture);
        // The bloc's own position is added to the point given to paint: (5, 5) + (15, 15) puts it
        // at (20, 20).
        bloc.setPosition(QPoint(5, 5));
        bloc.setClipping(QRect(0, 0, 40, 40), mode);
        QImage canvas = whiteCanvas(QSize(100, 100));
        QPainter painter(&canvas);
        bloc.paint(&painter, QPoint(15, 15));
        // The clip must be gone after painting, or it would also cut whatever the same painter
        // draws next.
        QVERIFY(!painter.hasClipping());
        painter.end();
        QVERIFY(isRed(canvas, red));
        QVERIFY(isWhite(canvas, white));
        // Clipping does not change where the bloc is said to be: the rectangle still starts at its
        // full corner. The picture's corner is measured from the bloc and not from the page, hence
        // (0, 0).
        QCOMPARE(bloc.pageRect().topLeft(), QPoint(20, 20));
        QCOMPARE(bloc.pictureTopLeft(), QPoint(0, 0));
    }

    void rotation_data()
    {
        QTest::addColumn<int>("rotationType");
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<QPoint>("white");
        // A 40 x 20 picture at (50, 50) turned by 90 degrees.
        QTest::newRow("about the origin") << 1 << QPoint(40, 70) << QPoint(70, 45);
        // The centre is at (70, 60) and stays there. The turned picture covers 60 to 80 across and
        // 40 to 80 down.
        QTest::newRow("about the centre") << 2 << QPoint(70, 45) << QPoint(40, 70);
    }

    void rotation()
    {
        QFETCH(int, rotationType);
        QFETCH(QPoint, red);
        QFETCH(QPoint, white);
        QPixmap picture = solid(QSize(40, 20), kRed);
        KNReportSectionBloc bloc;
        makePictureBloc(bloc, &picture);
        bloc.setRotation(90);
        bloc.setRotationType(rotationType);
        QImage canvas = whiteCanvas(QSize(100, 100));
        QPainter painter(&canvas);
        bloc.paint(&painter, QPoint(50, 50));
        painter.end();
        QVERIFY(isRed(canvas, red));
        QVERIFY(isWhite(canvas, white));
        // This point lies inside the picture before the turn and outside it after either turn, so
        // it catches a rotation that was not applied.
        QVERIFY(isWhite(canvas, QPoint(85, 55)));
    }

    void adjustedPictureSitsAtTheTop()
    {
        QPixmap picture = solid(QSize(400, 200), kRed);
        KNReport report;
        auto* section = new KNReportSection;
        // The section has twice the height the picture needs. This leaves room in which a centred
        // picture would sit lower, so the test can tell the two placements apart.
        section->setIdealHeight(100);
        report.addSection(section);
        auto* bloc = new KNReportSectionBloc;
        section->addBloc(bloc);
        bloc->setType(KNReportSectionBloc::BLOC_IMAGE_ADJUSTED);
        bloc->setImageVariant(QVariant::fromValue(&picture));
        bloc->setSize(QSize(100, 0));
        bloc->computeSize(5);
        // 400 x 200 scaled to a width of 100 is 50 high. The ideal height of the section does not
        // change that.
        QCOMPARE(bloc->size(), QSize(100, 50));
        QImage canvas = whiteCanvas(QSize(120, 120));
        QPainter painter(&canvas);
        bloc->paint(&painter, QPoint(10, 10));
        painter.end();
        QCOMPARE(bloc->pageRect().topLeft(), QPoint(10, 10));
        QCOMPARE(bloc->pictureTopLeft(), QPoint(0, 0));
        QVERIFY(isRed(canvas, QPoint(12, 12)));
        // At the top the picture covers 10 to 59 down the canvas, so 65 is white. Centred in the
        // 100 pixels of the section it would cover 35 to 84 and be red here.
        QVERIFY(isWhite(canvas, QPoint(50, 65)));
    }

    void shadowIsHalfOpaque()
    {
        QPixmap picture = solid(QSize(20, 20), kRed);
        QPixmap shadow = solid(QSize(20, 20), Qt::black);
        KNReportSectionBloc bloc;
        makePictureBloc(bloc, &picture);
        bloc.setPicture(&shadow);
        // Moves the shadow 40 pixels to the right, to 50 to 69, clear of the content at 10 to 29.
        // The two samples therefore each see one layer on white.
        bloc.setShadowOffset(QPoint(40, 0));
        bloc.setOpacity(0.2f);
        QImage canvas = whiteCanvas(QSize(100, 40));
        QPainter painter(&canvas);
        // The painter starts with an opacity of its own, to show that the bloc's opacity replaces
        // it while painting and that the old value is put back afterwards.
        painter.setOpacity(0.8);
        bloc.paint(&painter, QPoint(10, 10));
        QCOMPARE(painter.opacity(), 0.8);
        painter.end();

        const QColor shade = canvas.pixelColor(60, 20);
        // Black at half opacity on white gives about 127. It depends neither on the bloc's 0.2 nor
        // on the painter's 0.8, which would have made it 153.
        QVERIFY2(qAbs(shade.red() - 127) < 4 && shade.red() == shade.blue(), qPrintable(shade.name()));
        // The content at 0.2 of its colour, not 0.2 * 0.8.
        const QColor content = canvas.pixelColor(20, 20);
        // At 0.2 the white ground gives 0.8 * 255 = 204 of the green and the picture adds a
        // little. At 0.16 the ground alone would give 214, which is already outside the tolerance.
        QVERIFY2(qAbs(content.green() - 210) < 4 && content.red() > 245, qPrintable(content.name()));
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestReportBloc)
#include "tst_reportbloc.moc"
