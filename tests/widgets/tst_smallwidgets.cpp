/*
 * Checks the toggle switch, picture label, spin box and colour button from outside, by the pixels
 * they paint, the signals they send and the values they settle on. Pixel checks go through
 * paintOf(), which renders a widget on a transparent image, so that a pixel with any alpha is one
 * the widget painted itself. Signals are counted by spies set up just before the action under
 * test. The colour dialog never waits for a user: a runner set in KNDialogRunner answers it, and
 * as that runner is shared by all tests, it is taken out after each one.
 */
#include "kncolorpickerbutton.h"
#include "kndialogrunner.h"
#include "knpicturelabel.h"
#include "knspinbox.h"
#include "kntoggleswitch.h"

#include <QColorDialog>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Paints the widget alone (no window background) on a transparent image.
QImage paintOf(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory; without this, stray alpha would count as painted.
    image.fill(Qt::transparent);
    // Empty flags leave out DrawWindowBackground, which would make the whole widget count as
    // painted, and DrawChildren.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The rectangle of the pixels that are not transparent.
QRect paintedRect(const QImage& image)
{
    // Starts as a null rectangle, which a union ignores, so an image with nothing painted gives
    // back a null one.
    QRect painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                painted |= QRect(x, y, 1, 1);
        }
    }
    return painted;
}

// The margin of 60 keeps greys and faint tints from passing as either colour: white gives 255 >
// 315, which is false.
bool isGreen(QRgb pixel) { return qGreen(pixel) > qRed(pixel) + 60; }
bool isRed(QRgb pixel) { return qRed(pixel) > qGreen(pixel) + 60; }

// Counts the paint events of the object it is installed on and lets them through.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestSmallWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Runs after a failed check too, so no later test can call a runner whose captured locals
        // are gone.
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
    }

    void toggleSwitchFlipsOnClick()
    {
        KNToggleSwitch toggle;
        QCOMPARE(toggle.size(), QSize(45, 21));
        QVERIFY(!toggle.isChecked());
        // A point on the track, away from the knob in either state.
        QVERIFY(isRed(paintOf(&toggle).pixel(22, 10)));

        QSignalSpy released(&toggle, &KNToggleSwitch::released);
        // Without a position the click lands in the centre of the widget.
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QCOMPARE(released.count(), 1);
        QVERIFY(toggle.isChecked());
        QVERIFY(isGreen(paintOf(&toggle).pixel(22, 10)));

        // Any button flips the switch, here from a point near its corner.
        QTest::mouseClick(&toggle, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
        QCOMPARE(released.count(), 2);
        QVERIFY(!toggle.isChecked());
    }

    void toggleSwitchSetCheckedWaitsForTheNextPaint()
    {
        KNToggleSwitch toggle;
        toggle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toggle));
        // The paints that showing causes must be over before counting starts.
        QCoreApplication::processEvents();
        PaintCounter counter;
        toggle.installEventFilter(&counter);
        QSignalSpy released(&toggle, &KNToggleSwitch::released);

        toggle.setChecked(true);
        QCoreApplication::processEvents();
        // Has to come before paintOf(), whose render() sends a paint event of its own.
        QCOMPARE(counter.paints, 0);
        QCOMPARE(released.count(), 0);
        QVERIFY(toggle.isChecked());
        QVERIFY(isGreen(paintOf(&toggle).pixel(22, 10)));
    }

    // The label is 64 by 64 and flag 1 keeps a small picture at its own size. A 200x100 picture
    // shrinks to 64x32 and is centred at y = (64 - 32) / 2 = 16. One of 32x128 is too tall, so it
    // shrinks to 16x64 at x = 24 despite the flag.
    void pictureLabel_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QRect>("painted");
        QTest::newRow("small, kept") << QSize(32, 32) << 1 << QRect(16, 16, 32, 32);
        QTest::newRow("small, enlarged") << QSize(32, 32) << 0 << QRect(0, 0, 64, 64);
        QTest::newRow("wide") << QSize(200, 100) << 0 << QRect(0, 16, 64, 32);
        QTest::newRow("wide, flag") << QSize(200, 100) << 1 << QRect(0, 16, 64, 32);
        QTest::newRow("small in one direction") << QSize(32, 128) << 1 << QRect(24, 0, 16, 64);
    }

    void pictureLabel()
    {
        QFETCH(QSize, picture);
        QFETCH(int, flags);
        QFETCH(QRect, painted);
        QPixmap pixmap(picture);
        pixmap.fill(Qt::blue);
        KNPictureLabel label;
        label.resize(64, 64);
        label.setFlags(flags);
        label.setText("TextLabel");
        label.setPixmap(&pixmap);
        const QImage image = paintOf(&label);
        QCOMPARE(paintedRect(image), painted);
        QCOMPARE(image.pixel(painted.center()), QColor(Qt::blue).rgba());
    }

    void pictureLabelBackground()
    {
        KNPictureLabel label;
        label.resize(64, 64);
        label.setBackgroundColor(Qt::white);
        // Without a picture nothing is painted, not even the background.
        QVERIFY(paintedRect(paintOf(&label)).isNull());

        QPixmap pixmap(200, 100);
        pixmap.fill(Qt::blue);
        label.setPixmap(&pixmap);
        const QImage image = paintOf(&label);
        // The picture covers rows 16 to 47, so this pixel lies in the band above it.
        QCOMPARE(image.pixel(1, 1), QColor(Qt::white).rgba());
        QCOMPARE(image.pixel(32, 32), QColor(Qt::blue).rgba());
        label.setPixmap(nullptr);
        QVERIFY(paintedRect(paintOf(&label)).isNull());
    }

    void spinBoxWithoutSkippedValues()
    {
        QWidget parent;
        KNSpinBox spin(&parent);
        QCOMPARE(spin.parentWidget(), &parent);
        spin.setRange(0, 10);
        QSignalSpy adjusted(&spin, &KNSpinBox::valueAdjusted);
        spin.stepUp();
        spin.setValue(7);
        spin.stepDown();
        QCOMPARE(adjusted.count(), 3);
        QCOMPARE(adjusted.at(0).at(0).toInt(), 1);
        QCOMPARE(adjusted.at(1).at(0).toInt(), 7);
        QCOMPARE(adjusted.at(2).at(0).toInt(), 6);
    }

    // "to" is the value asked for, "settled" the one reached by going on in the same direction:
    // from 2 to a skipped 7, past 8, to 9. Where the range ends first, the skipped value stays:
    // from 4 to 5 with a maximum of 5 gives 5.
    void spinBoxSkipsValues_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QList<int>>("skipped");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("settled");
        QTest::newRow("up over 4 and 5") << 10 << QList<int>{4, 5} << 3 << 4 << 6;
        QTest::newRow("down over 5 and 4") << 10 << QList<int>{4, 5} << 6 << 5 << 3;
        QTest::newRow("up past the maximum") << 5 << QList<int>{5} << 4 << 5 << 5;
        QTest::newRow("down past the minimum") << 10 << QList<int>{0, 1} << 2 << 1 << 1;
        QTest::newRow("jump into a gap") << 10 << QList<int>{7, 8} << 2 << 7 << 9;
    }

    void spinBoxSkipsValues()
    {
        QFETCH(int, maximum);
        QFETCH(QList<int>, skipped);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, settled);
        KNSpinBox spin;
        spin.setRange(0, maximum);
        // Set before the skipped values and the spy, so it only fixes where the change starts and
        // is not counted.
        spin.setValue(from);
        spin.setSkippedValues(skipped);
        QSignalSpy adjusted(&spin, &KNSpinBox::valueAdjusted);
        spin.setValue(to);
        QCOMPARE(spin.value(), settled);
        // The skipped value passed on the way is not reported.
        QCOMPARE(adjusted.count(), 1);
        QCOMPARE(adjusted.at(0).at(0).toInt(), settled);
    }

    void spinBoxFirstChangeIsMeasuredFromTheStartValue()
    {
        // A new spin box stands at 0: its first step to a skipped 1 goes on upward.
        KNSpinBox spin;
        // The range contains 0, so setting it changes no value.
        spin.setRange(0, 10);
        spin.setSkippedValues({1});
        spin.stepUp();
        QCOMPARE(spin.value(), 2);
    }

    void colorPickerButton()
    {
        KNColorPickerButton button;
        QSignalSpy selected(&button, &KNColorPickerButton::colorSelected);
        button.setColor(Qt::red);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).value<QColor>(), QColor(Qt::red));
        const QImage swatch = button.icon().pixmap(32, 32).toImage();
        QCOMPARE(swatch.pixel(16, 16), QColor(Qt::red).rgba());
        // The swatch has a black edge, checked at its first and last columns.
        QCOMPARE(swatch.pixel(0, 16), QColor(Qt::black).rgba());
        QCOMPARE(swatch.pixel(31, 16), QColor(Qt::black).rgba());

        QColor offered;
        // Stands in for the user: notes the colour offered, picks another and accepts.
        KNDialogRunner::setRunner([&offered](QDialog* dialog) {
            auto* colors = qobject_cast<QColorDialog*>(dialog);
            offered = colors->currentColor();
            colors->setCurrentColor(QColor(10, 200, 30));
            colors->accept();
            return colors->result();
        });
        button.click();
        // The dialog opens on the colour the button shows.
        QCOMPARE(offered, QColor(Qt::red));
        QCOMPARE(selected.count(), 2);
        QCOMPARE(selected.at(1).at(0).value<QColor>(), QColor(10, 200, 30));

        // A colour picked in a dialog that is then rejected must neither be signalled nor reach
        // the icon.
        KNDialogRunner::setRunner([](QDialog* dialog) {
            qobject_cast<QColorDialog*>(dialog)->setCurrentColor(Qt::blue);
            dialog->reject();
            return dialog->result();
        });
        button.click();
        QCOMPARE(selected.count(), 2);
        QCOMPARE(button.icon().pixmap(32, 32).toImage().pixel(16, 16), QColor(10, 200, 30).rgba());
    }
};

QTEST_MAIN(TestSmallWidgets)
#include "tst_smallwidgets.moc"
