/*
 * Drives the adjustment panel with simulated clicks and keys and checks what it shows, copies,
 * exports and writes back to the tile. A tile usually comes from tileT() and reaches the panel
 * through MSG_SELECT_TILE on the message bus; the outcome is then read from the tile, the
 * clipboard, the recorded messages or the files written. init() replaces the dialog runner, the
 * URL opener and the file chooser with lambdas that use members of the test object, so boxes and
 * choosers are answered in code. cleanup() takes them out again and turns off the two settings
 * that tests switch on.
 */
#include "../board/boardfixture.h"
#include "tilelistfixture.h"

#include "knadjustmentdialog.h"
#include "knadjustmentwidget.h"
#include "kndialogrunner.h"
#include "knfilechooser.h"
#include "knmessagebox.h"
#include "knplatform.h"
#include "kntilepackagetileimage.h"
#include "kntreewidgetoption.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>

#include <memory>
#include <optional>

using TileListFixture::BusRecord;
using TileListFixture::pointer;
using TileListFixture::send;

class tst_AdjustmentWidget : public QObject
{
    Q_OBJECT

private:
    // Made before the panel and the project are touched and reset after both are gone, as they
    // work inside this environment.
    std::optional<VelmoraTestEnvironment> env;
    std::unique_ptr<KNAdjustmentWidget> panel;
    // Main texts of the message boxes run in the current test; an empty list means that nothing
    // was reported.
    QStringList boxTexts;
    QList<QUrl> opened;
    // The answer of the replaced file chooser. init() does not clear it, so a test that exports
    // sets it before the click.
    QString chosenFile;

    KNTreeWidgetOption* options() const
    {
        return panel->findChild<KNTreeWidgetOption*>("treeWidget");
    }

    QSpinBox* spin(const QString& key) const
    {
        return options()->spinBox(key);
    }

    void click(const char* name)
    {
        QTest::mouseClick(panel->findChild<QPushButton*>(name), Qt::LeftButton);
    }

    // Selecting first makes the digits replace the old value: 60 typed over 30 gives 60. Real key
    // events are sent, so the panel sees an edit by the user and not a call of setValue().
    void typeInto(QSpinBox* box, int value)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
    }

    // Tile T: a 100 x 50 cut drawn into 30 x 15, both flips, five copies, 90 degrees by
    // default out of 0 and 90, offset (2, 3).
    KNTilePackageTile* tileT()
    {
        QImage picture(100, 50, QImage::Format_ARGB32);
        picture.fill(QColor(200, 60, 20));
        BoardFixture::TileSpec wanted{QStringLiteral("T")};
        wanted.count = 5;
        KNTilePackageTile* tile = BoardFixture::addTile(wanted, Qt::red, &picture);
        tile->setSourceRect(QRect(0, 0, 100, 50));
        tile->setDestRect(QRect(0, 0, 30, 15));
        // Bit 1 is the horizontal flip and bit 2 the vertical one: 3 is copied as "hv", and
        // switching HFLIP off leaves 2.
        tile->setMirror(3);
        // Angles are flags two bits apart here: 1 is 0 degrees, 4 is 90, 16 is 180 and 64 is 270,
        // as the expected clipboard lines show.
        tile->setAvailableAngles({1, 4});
        tile->setDefaultOrientation(4);
        tile->image(KNTilePackageTile::ANGLE_0)->setOffset(QPoint(2, 3));
        return tile;
    }

    // Clears the clipboard first, so a click that copies nothing yields an empty string and not
    // the text of an earlier copy. tileWhosePackageWentBeforeTheClearing() depends on this.
    QString copied()
    {
        QApplication::clipboard()->clear();
        click("buttonCopyToClipboard");
        return QApplication::clipboard()->text();
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        BoardFixture::resetCurrentProject();
        boxTexts.clear();
        opened.clear();
        // Accepts whatever dialog is run without showing it, and notes the text if it is a message
        // box.
        KNDialogRunner::setRunner([this](QDialog* dialog) {
            if (auto* box = qobject_cast<KNMessageBox*>(dialog))
                boxTexts << box->findChild<QLabel*>("mainLabel")->text();
            return int(QDialog::Accepted);
        });
        // Answers true, so the panel takes the file as opened although no viewer is started.
        KNPlatform::setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        // Reads chosenFile at the time of the call, so a test can set it long after init().
        KNFileChooser::setChooser([this](KNFileChooser::Kind, const QString&, const QString&, const QString&) { return chosenFile; });
        panel = std::make_unique<KNAdjustmentWidget>();
        panel->resize(376, 600);
        panel->show();
    }

    // The panel goes first, while the project and the environment still exist. Empty functions
    // then replace the lambdas, which hold a pointer to this test object.
    void cleanup()
    {
        panel.reset();
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
        KNPlatform::setUrlOpener(KNPlatform::UrlOpener());
        KNFileChooser::setChooser(KNFileChooser::Chooser());
        // Both settings go back to false because checkBoxesStoreTheirSetting() and
        // newPanelFollowsOnlyTheGridSetting() turn them on, and the former expects a click to
        // switch its box from off to on.
        BoardFixture::setSetting(KNSettingsManager::SET_GRIDONTOP, false);
        BoardFixture::setSetting(KNSettingsManager::SET_DESTRECTONTOP, false);
        BoardFixture::resetCurrentProject();
        env.reset();
    }

    void startsEmptyAndDisabled()
    {
        QVERIFY(!panel->isEnabled());
        // The count and both orientation rows hang below the BGUID row, so they are compared by
        // parent and not by top level index.
        for (const char* key : {"COUNT", "DORIENTATION", "AORIENTATION"})
            QCOMPARE(options()->findOption(key)->parent(), options()->findOption("BGUID"));
        QCOMPARE(options()->topLevelItem(0), options()->findOption("NAME"));
        QCOMPARE(options()->comboBox("DORIENTATION")->currentText(), QStringLiteral("Unknown"));
        QCOMPARE(options()->comboBox("AORIENTATION")->currentText(), QStringLiteral("Unknown"));
        QCOMPARE(spin("BRWIDTH")->value(), 1);
        QCOMPARE(options()->label("DRSIZERATIO")->text(), QString());
    }

    void copiesTheTileKeys()
    {
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tileT()));
        QVERIFY(panel->isEnabled());
        QCOMPARE(options()->findOption("GUID")->text(1), QStringLiteral("T"));
        QCOMPARE(options()->comboBox("DORIENTATION")->currentText(), QStringLiteral("90 ") + QChar(0x00B0));
        // The order of the keys and the CRLF after each line, the last one included, are part of
        // what is checked.
        QCOMPARE(copied(), QStringLiteral("guid=\"T\"\r\nrect=0,0,100,50\r\ndest_rect=0,0,30,15\r\nmirror=hv\r\ncount=5\r\n"
                                          "default_orientation=90\r\navailable_orientations=0,90\r\noffset=2,3\r\n"));
        QCOMPARE(options()->label("DRSIZERATIO")->text(), QStringLiteral("30 x 15"));
        // The label shows the size that keeps the 2:1 ratio of the cut: width 60 gives 60 / 2 =
        // 30. The height box does not follow, as updateAppliesTheValues() types width 40 and still
        // gets 40 x 15.
        typeInto(spin("DRWIDTH"), 60);
        QCOMPARE(options()->label("DRSIZERATIO")->text(), QStringLiteral("60 x 30"));
    }

    void availableOrientationsAllOrNone_data()
    {
        QTest::addColumn<QList<int>>("available");
        QTest::addColumn<QString>("line");
        QTest::newRow("every angle") << QList<int>{1, 4, 16, 64} << "available_orientations=all";
        // An empty list of angles is written like the full one, as "all".
        QTest::newRow("none") << QList<int>{} << "available_orientations=all";
        QTest::newRow("two") << QList<int>{16, 64} << "available_orientations=180,270";
    }

    void availableOrientationsAllOrNone()
    {
        QFETCH(QList<int>, available);
        QFETCH(QString, line);
        KNTilePackageTile* tile = tileT();
        tile->setAvailableAngles(available);
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tile));
        // Splitting into lines makes the whole line count, so an extra angle at its end would
        // fail.
        QVERIFY(copied().split("\r\n").contains(line));
    }

    void countsBeyondTheBoxSurvive_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("1500") << 1500;
        QTest::newRow("unlimited") << -1;
    }

    void countsBeyondTheBoxSurvive()
    {
        QFETCH(int, count);
        KNTilePackageTile* tile = tileT();
        tile->setCount(count);
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tile));
        // The line breaks on both sides pin the whole number: 15000 would not pass for 1500.
        QVERIFY(copied().contains(QStringLiteral("\r\ncount=%1\r\n").arg(count)));
        // Nothing has been typed yet, so the update has to leave 1500 or -1 on the tile and not a
        // value cut to the range of the box.
        click("buttonUpdate");
        QCOMPARE(tile->count(), count);
        // A count typed in the box is taken as typed.
        typeInto(spin("COUNT"), 7);
        click("buttonUpdate");
        QCOMPARE(tile->count(), 7);
    }

    void updateAppliesTheValues()
    {
        KNTilePackageTile* tile = tileT();
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tile));
        typeInto(spin("DRWIDTH"), 40);
        typeInto(spin("OLEFT"), 9);
        // Space toggles the focused box: both flips were on, so this switches the horizontal one
        // off and mirror goes from 3 to 2.
        QTest::keyClick(options()->checkBox("HFLIP"), Qt::Key_Space);
        // Made after the tile is selected, so the record starts with the messages of the update.
        BusRecord bus;
        click("buttonUpdate");
        // The order matters too: the board change comes first, and the count message after it
        // carries the tile as its value.
        QCOMPARE(bus.codes(), QList<int>({KNMessageManager::MSG_BOARD_CHANGED, KNMessageManager::MSG_TILE_COUNTS_CHANGED}));
        QCOMPARE(KNMessageManager::pointerFromValue(bus.messages.at(1).second), tile);
        // The height stays 15 although only the width was typed; the ratio label is a hint and
        // changes no value.
        QCOMPARE(tile->destRect(false), QRect(0, 0, 40, 15));
        QCOMPARE(tile->mirror(), 2);
        QCOMPARE(tile->offset(), QPoint(9, 3));
    }

    void checkBoxesStoreTheirSetting_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("id");
        QTest::newRow("grid") << "checkBoxGridOnTop" << int(KNSettingsManager::SET_GRIDONTOP);
        QTest::newRow("destination") << "checkBoxdestRectOnTop" << int(KNSettingsManager::SET_DESTRECTONTOP);
    }

    void checkBoxesStoreTheirSetting()
    {
        QFETCH(QString, box);
        QFETCH(int, id);
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tileT()));
        // Listening starts after the selection, so the one message expected is the one caused by
        // the click.
        BusRecord bus;
        QTest::mouseClick(panel->findChild<QCheckBox*>(box), Qt::LeftButton);
        QCOMPARE(bus.codes(), QList<int>({KNMessageManager::MSG_BOARD_CHANGED}));
        QCOMPARE(BoardFixture::setting(id).toBool(), true);
    }

    // With both settings on, a new panel ticks the grid box but leaves the destination box
    // unticked. Setting up the boxes must also send nothing, which is why the record is made
    // before the panel.
    void newPanelFollowsOnlyTheGridSetting()
    {
        BoardFixture::setSetting(KNSettingsManager::SET_GRIDONTOP, true);
        BoardFixture::setSetting(KNSettingsManager::SET_DESTRECTONTOP, true);
        BusRecord bus;
        KNAdjustmentWidget fresh;
        QVERIFY(fresh.findChild<QCheckBox*>("checkBoxGridOnTop")->isChecked());
        QVERIFY(!fresh.findChild<QCheckBox*>("checkBoxdestRectOnTop")->isChecked());
        QCOMPARE(bus.codes(), QList<int>());
    }

    void exportsWritePictures_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("picture") << "buttonExportFinalBitmap" << QColor(200, 60, 20);
        // The picture is opaque all over, so its mask is black at the sampled point.
        QTest::newRow("mask") << "buttonExportMask" << QColor(Qt::black);
    }

    void exportsWritePictures()
    {
        QFETCH(QString, button);
        QFETCH(QColor, colour);
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tileT()));
        chosenFile = env->path("out/tile.png");
        QVERIFY(QDir().mkpath(env->path("out")));
        click(qPrintable(button));
        const QImage written(chosenFile);
        QVERIFY(!written.isNull());
        // The picture has one colour, so flips and rotation cannot change what this pixel should
        // be.
        QCOMPARE(written.pixelColor(2, 2), colour);
        QCOMPARE(boxTexts, QStringList());
    }

    // A name ending in a picture suffix the writer knows keeps it, in any case, and is written
    // in that format; any other name gets the filter's first suffix.
    void exportKeepsAPictureName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpeg") << "tile.jpeg" << "tile.jpeg" << QByteArray("jpeg");
        QTest::newRow("jpeg in capitals") << "tile.JPEG" << "tile.JPEG" << QByteArray("jpeg");
        QTest::newRow("png in mixed case") << "tile.Png" << "tile.Png" << QByteArray("png");
        QTest::newRow("bmp") << "tile.bmp" << "tile.bmp" << QByteArray("bmp");
        QTest::newRow("no suffix") << "tile" << "tile.jpg" << QByteArray("jpeg");
        // The writer has no gif, so the name is kept whole and gets ".jpg" added: tile.gif becomes
        // tile.gif.jpg.
        QTest::newRow("suffix the writer lacks") << "tile.gif" << "tile.gif.jpg" << QByteArray("jpeg");
    }

    void exportKeepsAPictureName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, format);
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tileT()));
        QVERIFY(QDir().mkpath(env->path("out")));
        chosenFile = env->path("out/" + typed);
        click("buttonExportFinalBitmap");
        QCOMPARE(boxTexts, QStringList());
        // Comparing the whole folder also shows that no second file was left under the typed name.
        QCOMPARE(QDir(env->path("out")).entryList(QDir::Files), QStringList{written});
        // The reader has to recognise the data to name a format, so this checks the content and
        // not just the suffix.
        QCOMPARE(QImageReader(env->path("out/" + written)).format(), format);
    }

    void failedExportIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such folder") << "missing/tile.png";
        QTest::newRow("folder that is a file") << "plain/tile.png";
    }

    void failedExportIsReported()
    {
        QFETCH(QString, name);
        // This ordinary file stands where the second row needs a folder, so "plain/tile.png"
        // cannot be created. The folder "missing" of the first row is never made.
        QFile plain(env->path("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tileT()));
        chosenFile = env->path(name);
        click("buttonExportFinalBitmap");
        QVERIFY(!QFileInfo::exists(chosenFile));
        QCOMPARE(boxTexts.size(), 1);
        // The box has to name the path as the platform writes it, hence the native separators.
        QVERIFY2(boxTexts.at(0).contains(QDir::toNativeSeparators(chosenFile)), qPrintable(boxTexts.at(0)));
    }

    void showBitmapWritesAPrivateFile()
    {
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tileT()));
        click("showBitmapButton");
        click("showBitmapButton");
        QCOMPARE(opened.size(), 2);
        // Each click writes a file of its own, so showing a bitmap twice does not reuse the first
        // path.
        QVERIFY(opened.at(0) != opened.at(1));
        const QString path = opened.at(0).toLocalFile();
        QVERIFY(!path.endsWith("~tmpBitKN.png"));
        // The size is that of the cut, 100 x 50, and not the 30 x 15 it is drawn into.
        QCOMPARE(QImage(path).size(), QSize(100, 50));
        // None of these three bits may be set: no reading by group or others, no writing by
        // others.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    }

    void clearingEmptiesThePanel_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("clear") << int(KNMessageManager::MSG_CLEAR_CURRENT_TILE);
        QTest::newRow("null tile") << int(KNMessageManager::MSG_SELECT_TILE);
    }

    void clearingEmptiesThePanel()
    {
        QFETCH(int, code);
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tileT()));
        // Both rows send a null pointer; a selection of null has to act like the clearing message.
        send(KNMessageManager::_Message(code), pointer(nullptr));
        QVERIFY(!panel->isEnabled());
        QCOMPARE(options()->findOption("GUID")->text(1), QString());
        QCOMPARE(options()->comboBox("DORIENTATION")->currentText(), QStringLiteral("Unknown"));
    }

    // The package of the tile shown can go before the bus says so (a package load frees it
    // first): the buttons pressed in between change and copy nothing.
    void tileWhosePackageWentBeforeTheClearing()
    {
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tileT()));
        // Shows that the panel held the tile before the package goes, so the empty copy below
        // comes from the reset.
        QVERIFY(copied().startsWith("guid=\"T\""));
        // The test sends no clearing message here, so the panel itself has to notice that its tile
        // is gone.
        KNRessourceManager::instance()->resetPackage();
        click("buttonUpdate");
        QCOMPARE(copied(), QString());
        QVERIFY(!panel->tile());
    }

    void hexGridListsSixAngles()
    {
        // The grid is set before the tile is selected, because the angles offered depend on it:
        // six steps of 60 degrees here, against steps of 90 for tileT().
        BoardFixture::setCurrentGrid(BoardFixture::kHex, QSize(20, 20));
        KNTilePackageTile* tile = BoardFixture::addTile({QStringLiteral("H")});
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tile));
        QComboBox* defaults = options()->comboBox("DORIENTATION");
        QStringList texts;
        for (int i = 0; i < defaults->count(); ++i)
            texts << defaults->itemText(i);
        const QString degree = QStringLiteral(" ") + QChar(0x00B0);
        QCOMPARE(texts, QStringList({"0" + degree, "60" + degree, "120" + degree, "180" + degree, "240" + degree, "300" + degree}));
    }

    void dialogButtonsClose_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("Ok") << "pushButton" << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "pushButton_2" << int(QDialog::Rejected);
    }

    void dialogButtonsClose()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        KNAdjustmentDialog dialog;
        // Hands the tile over directly, without the bus, which has to enable the panel just as a
        // selection does.
        dialog.adjustmentWidget()->setTile(tileT());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("KNAdjustmentDialog"));
        QVERIFY(dialog.adjustmentWidget()->isEnabled());
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(tst_AdjustmentWidget)
#include "tst_adjustmentwidget.moc"
