/*
 * Tests the dialog in which the user picks a rotation for a tile. The tile holds its angles as bit
 * flags while the buttons show degrees, so the tests set flags and a grid, read the button texts,
 * then click or press keys and compare the flag and the degrees that the dialog returns. A test
 * with a _data slot runs once for each of its rows. init and cleanup give each run a fresh
 * environment and an empty project.
 */
#include "../board/boardfixture.h"

#include "knrotationselectiondialog.h"
#include "velmoratest.h"

#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <optional>

using namespace BoardFixture;

namespace {

// A space and the degree sign end the button texts, so the button for 180 reads "180 °" and a
// search for it has to include this suffix.
const QString kDegree = QStringLiteral(" ") + QChar(0x00B0);

QStringList buttonTexts(const QDialog& dialog)
{
    QStringList texts;
    for (QToolButton* button : dialog.findChildren<QToolButton*>())
        texts << button->text();
    return texts;
}

QToolButton* buttonWithText(const QDialog& dialog, const QString& text)
{
    for (QToolButton* button : dialog.findChildren<QToolButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class tst_RotationSelection : public QObject
{
    Q_OBJECT

private:
    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        resetCurrentProject();
    }

    void cleanup()
    {
        resetCurrentProject();
        env.reset();
    }

    // The flags stand for degrees: 1 is 0, 2 is 60, 4 is 90, 8 is 120 and 16 is 180. The square
    // grid drops 60 and 120, so 2, 4, 8 leaves just 90, and 2 alone leaves no button.
    void offersTheAnglesOfGridAndTile_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<QList<int>>("available");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("square 0 and 180") << kSquare << QList<int>{1, 16} << QStringList{"0", "180"};
        QTest::newRow("square, hex angles left out") << kSquare << QList<int>{2, 4, 8} << QStringList{"90"};
        QTest::newRow("hex 0, 60, 120") << kHex << QList<int>{1, 2, 8} << QStringList{"0", "60", "120"};
        QTest::newRow("nothing allowed") << kSquare << QList<int>{2} << QStringList{};
    }

    void offersTheAnglesOfGridAndTile()
    {
        QFETCH(int, grid);
        QFETCH(QList<int>, available);
        QFETCH(QStringList, buttons);
        setCurrentGrid(grid, QSize(20, 20));
        KNTilePackageTile* tile = addTile({QStringLiteral("t")});
        tile->setAvailableAngles(available);

        KNRotationSelectionDialog dialog(tile, 1);
        QStringList expected;
        for (const QString& degrees : buttons)
            expected << degrees + kDegree;
        QCOMPARE(buttonTexts(dialog), expected);
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!dialog.findChild<QSlider*>());
    }

    void aButtonGivesItsAngle()
    {
        KNTilePackageTile* tile = addTile({QStringLiteral("t")});
        tile->setAvailableAngles({1, 16});
        KNRotationSelectionDialog dialog(tile, 1);
        dialog.show();
        QTest::mouseClick(buttonWithText(dialog, "180" + kDegree), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The same choice comes back in two forms, as the flag 16 and as its 180 degrees.
        QCOMPARE(dialog.selectedAngle(), 16);
        QCOMPARE(dialog.freeAngle(), 180);
    }

    void freeTileTakesTheSlidersDegrees_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("customAngle");
        QTest::addColumn<int>("currentAngle");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("buttons");
        // A custom angle of -1 means none is set: the slider then starts at the degrees of the
        // current flag, 4 giving 90. A custom angle of 33 wins over that flag, and the flag 256
        // has no degrees, so the slider starts at 0.
        QTest::newRow("square, from the angle in hand") << kSquare << -1 << 4 << 90 << 4;
        QTest::newRow("square, from the custom angle") << kSquare << 33 << 4 << 33 << 4;
        QTest::newRow("hex, custom flag has no degrees") << kHex << -1 << 256 << 0 << 6;
    }

    void freeTileTakesTheSlidersDegrees()
    {
        QFETCH(int, grid);
        QFETCH(int, customAngle);
        QFETCH(int, currentAngle);
        QFETCH(int, start);
        QFETCH(int, buttons);
        setCurrentGrid(grid, QSize(20, 20));
        TileSpec wanted{QStringLiteral("free")};
        wanted.freeRotation = true;
        KNTilePackageTile* tile = addTile(wanted);
        tile->setCustomAngle(customAngle);

        KNRotationSelectionDialog dialog(tile, currentAngle);
        dialog.show();
        auto* slider = dialog.findChild<QSlider*>();
        QVERIFY(slider);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 359);
        QCOMPARE(slider->value(), start);
        // The custom button is a tool button as well, hence one more than the four or six angles
        // of the grid.
        QCOMPARE(buttonTexts(dialog).size(), buttons + 1);
        auto* custom = dialog.findChild<QToolButton*>("customButton");
        QCOMPARE(custom->text(), QString::number(start) + kDegree);

        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(custom->text(), QString::number(start + 2) + kDegree);
        QTest::mouseClick(custom, Qt::LeftButton);
        // A slider choice returns the flag 256 whatever its degrees; freeAngle carries them, 92
        // for a start of 90.
        QCOMPARE(dialog.selectedAngle(), 256);
        QCOMPARE(dialog.freeAngle(), start + 2);
    }

    void escapeChangesNothing_data()
    {
        QTest::addColumn<bool>("free");
        QTest::newRow("angle buttons") << false;
        QTest::newRow("slider") << true;
    }

    void escapeChangesNothing()
    {
        QFETCH(bool, free);
        TileSpec wanted{QStringLiteral("t")};
        wanted.freeRotation = free;
        KNTilePackageTile* tile = addTile(wanted);
        tile->setAvailableAngles({1, 4});
        tile->setCustomAngle(25);
        KNRotationSelectionDialog dialog(tile, 4);
        dialog.show();
        // Just the row with free rotation has a slider. Moving it before Escape shows that the
        // moved value is dropped and the tile keeps its 25.
        if (auto* slider = dialog.findChild<QSlider*>()) {
            slider->setFocus();
            QTest::keyClick(slider, Qt::Key_Right);
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        // A rejected dialog reports 0, which is none of the angle flags.
        QCOMPARE(dialog.selectedAngle(), 0);
        QCOMPARE(tile->customAngle(), 25);
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(tst_RotationSelection)
#include "tst_rotationselection.moc"
