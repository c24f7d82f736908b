/*
 * Sends tiles to the preview over the message bus and checks its drawing by grabbing the picture
 * label and reading single pixels. The test tile is half green and half transparent, so one pixel
 * on each side of the centre tells the plain picture, the mask and the bare background apart.
 * Settings are written directly and take effect at the next message. init() resets the project
 * before it builds the preview, and cleanup() destroys the preview before the project goes.
 */
#include "../board/boardfixture.h"
#include "tilelistfixture.h"

#include "knpicturelabel.h"
#include "knpreviewtilewidget.h"

#include <QLabel>
#include <QToolButton>

#include <memory>
#include <optional>

using TileListFixture::pointer;
using TileListFixture::send;

namespace {

// Pixels are compared exactly, so the picture and the expectations share this constant.
const QColor kGreen(20, 160, 40);

// A one-cell tile whose left half is green and right half transparent.
KNTilePackageTile* halfTile(const QString& guid)
{
    QImage picture(20, 20, QImage::Format_ARGB32);
    // A new QImage has undefined content, so the right half has to be cleared explicitly.
    picture.fill(Qt::transparent);
    // Columns 0 to 9 become green and 10 to 19 stay transparent. Drawn at its own size and
    // centred, the tile shows column 5 at dx = -5 and column 15 at dx = 5.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            picture.setPixelColor(x, y, kGreen);
    BoardFixture::TileSpec wanted;
    wanted.guid = guid;
    return BoardFixture::addTile(wanted, kGreen, &picture);
}

} // namespace

class tst_PreviewTile : public QObject
{
    Q_OBJECT

private:
    std::optional<VelmoraTestEnvironment> env;
    std::unique_ptr<KNPreviewTileWidget> preview;

    QToolButton* button(const char* name) const
    {
        return preview->findChild<QToolButton*>(name);
    }

    QString guidText() const
    {
        return preview->findChild<QLabel*>("guidLabel")->text();
    }

    // What the picture label shows at a point relative to its centre.
    QColor shownAt(int dx, int dy) const
    {
        auto* label = preview->findChild<KNPictureLabel*>("widgetPreviewNormal");
        const QImage shot = label->grab().toImage();
        return shot.pixelColor(shot.width() / 2 + dx, shot.height() / 2 + dy);
    }

    // Samples a corner of the same label, so no theme colour is written down here. It holds as
    // long as the picture does not reach the corner.
    QColor background() const
    {
        auto* label = preview->findChild<KNPictureLabel*>("widgetPreviewNormal");
        return label->grab().toImage().pixelColor(1, 1);
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        KNRessourceManager::instance()->resetProject();
        BoardFixture::resetCurrentProject();
        preview = std::make_unique<KNPreviewTileWidget>();
        preview->resize(300, 276);
        preview->show();
        // The pixel checks need a window that is really on screen with its layout done.
        QVERIFY(QTest::qWaitForWindowExposed(preview.get()));
    }

    void cleanup()
    {
        preview.reset();
        BoardFixture::setSetting(KNSettingsManager::SET_PREVIEWRESIZEALLPICTURES, false);
        BoardFixture::resetCurrentProject();
        KNRessourceManager::instance()->resetProject();
        env.reset();
    }

    void startsEmpty()
    {
        QCOMPARE(preview->objectName(), QStringLiteral("preview_widget"));
        QCOMPARE(guidText(), QString());
        QVERIFY(!button("toolButtonPlainPreview")->isEnabled());
        QVERIFY(!button("toolButtonMaskPreview")->isEnabled());
        // Plain on and mask off is the state from which the other tests click.
        QVERIFY(button("toolButtonPlainPreview")->isChecked());
        QVERIFY(!button("toolButtonMaskPreview")->isChecked());
    }

    void showsTheChosenPictures_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("mask");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("plain") << true << false << "green" << "background";
        // The mask is black on the transparent half as well, so it covers the whole cell.
        QTest::newRow("mask") << false << true << "black" << "black";
        // Green on the left shows that the plain picture is drawn over the mask, which is seen
        // through the transparent half.
        QTest::newRow("both") << true << true << "green" << "black";
    }

    void showsTheChosenPictures()
    {
        QFETCH(bool, plain);
        QFETCH(bool, mask);
        QFETCH(QString, left);
        QFETCH(QString, right);
        KNTilePackageTile* tile = halfTile("half");
        send(KNMessageManager::MSG_SELECT_TILE, pointer(tile));
        QCOMPARE(guidText(), QStringLiteral("half"));
        QVERIFY(button("toolButtonPlainPreview")->isEnabled());
        QVERIFY(button("toolButtonMaskPreview")->isEnabled());
        // Clicks toggle, so a button is pressed just where the row differs from the starting
        // state.
        if (mask)
            QTest::mouseClick(button("toolButtonMaskPreview"), Qt::LeftButton);
        if (!plain)
            QTest::mouseClick(button("toolButtonPlainPreview"), Qt::LeftButton);

        const auto name = [this](const QColor& colour) {
            if (colour == kGreen)
                return QStringLiteral("green");
            if (colour == QColor(Qt::black))
                return QStringLiteral("black");
            // An unexpected colour is returned by its own name, so that a failed comparison tells
            // what was drawn.
            return colour == background() ? QStringLiteral("background") : colour.name();
        };
        QCOMPARE(name(shownAt(-5, 0)), left);
        QCOMPARE(name(shownAt(5, 0)), right);
    }

    void smallPictureCentredOrFitted_data()
    {
        QTest::addColumn<bool>("resizeAll");
        QTest::addColumn<bool>("greenFarLeft");
        QTest::newRow("own size, centred") << false << false;
        QTest::newRow("fitted") << true << true;
    }

    void smallPictureCentredOrFitted()
    {
        QFETCH(bool, resizeAll);
        QFETCH(bool, greenFarLeft);
        // Set before the tile is sent, as the picture is built when the message arrives.
        BoardFixture::setSetting(KNSettingsManager::SET_PREVIEWRESIZEALLPICTURES, resizeAll);
        send(KNMessageManager::MSG_SELECT_TILE, pointer(halfTile("half")));
        // At its own size the 20 pixel picture reaches about 10 pixels from the centre, so -5 is
        // the place to look; fitted, it covers -40 and even -60.
        QCOMPARE(shownAt(greenFarLeft ? -40 : -5, 0), kGreen);
        QCOMPARE(shownAt(-60, 0) == kGreen, greenFarLeft);
    }

    void clearingKeepsTheGuidButEmptiesThePicture()
    {
        send(KNMessageManager::MSG_SELECT_TILE, pointer(halfTile("half")));
        // The clearing message empties the picture but leaves the guid text, while the selection
        // of a null tile further down empties both.
        send(KNMessageManager::MSG_CLEAR_CURRENT_TILE);
        QCOMPARE(guidText(), QStringLiteral("half"));
        QCOMPARE(shownAt(-5, 0), background());
        QVERIFY(!button("toolButtonPlainPreview")->isEnabled());
        QVERIFY(!button("toolButtonMaskPreview")->isEnabled());

        send(KNMessageManager::MSG_SELECT_TILE, pointer(halfTile("other")));
        send(KNMessageManager::MSG_SELECT_TILE, pointer(nullptr));
        QCOMPARE(guidText(), QString());
        QCOMPARE(shownAt(-5, 0), background());
    }

    // The package of the tile in hand can go before the bus says so (a package load frees it
    // first): a toggle clicked or a message heard in between draws no freed tile, and the
    // preview is then empty as after a clearing.
    void tileWhosePackageWentBeforeTheClearing()
    {
        send(KNMessageManager::MSG_SELECT_TILE, pointer(halfTile("half")));
        QTest::mouseClick(button("toolButtonMaskPreview"), Qt::LeftButton);
        // The mask makes the right half black, so a tile still drawn after the reset could be told
        // from the background.
        QCOMPARE(shownAt(5, 0), QColor(Qt::black));
        KNRessourceManager::instance()->resetPackage();
        // The click and the message after it are two ways into a redraw, and neither may touch the
        // tile that went with its package.
        QTest::mouseClick(button("toolButtonPlainPreview"), Qt::LeftButton);
        send(KNMessageManager::MSG_BOARD_REPAINT);
        QCOMPARE(shownAt(5, 0), background());
        QVERIFY(!button("toolButtonPlainPreview")->isEnabled());
        QVERIFY(!button("toolButtonMaskPreview")->isEnabled());
        // As after a clearing message, the guid text stays.
        QCOMPARE(guidText(), QStringLiteral("half"));
    }

    void anyMessageRebuildsWithTheSetting()
    {
        send(KNMessageManager::MSG_SELECT_TILE, pointer(halfTile("half")));
        QVERIFY(shownAt(-40, 0) != kGreen);
        // Changing the setting sends nothing by itself here; the message below, which carries no
        // tile, makes the preview rebuild the one it holds.
        BoardFixture::setSetting(KNSettingsManager::SET_PREVIEWRESIZEALLPICTURES, true);
        send(KNMessageManager::MSG_BOARD_CHANGED);
        QCOMPARE(shownAt(-40, 0), kGreen);
    }
};

QTEST_MAIN(tst_PreviewTile)
#include "tst_previewtile.moc"
