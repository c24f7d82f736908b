/*
 * Tests the shortcut help, the about box and the donation button by their geometry, their texts
 * and the pixels they paint. The shortcut table does not exist until its dialog is shown, so
 * showAndSettle has to run before rowsOf, whose order gives the row numbers used in the tests. Key
 * caps are compared by size, and the donation link is caught by a replaced URL opener. The last
 * test saves pictures when a folder is given for them.
 */
#include "knaboutdialog.h"
#include "kndonationwidget.h"
#include "knplatform.h"
#include "knsettingsmanager.h"
#include "knshortcuthelpdialog.h"
#include "knshortcuthelpkey.h"
#include "velmoratest.h"

#include <QLabel>
#include <QStyleFactory>
#include <QtTest>

namespace {

// The rows of the shortcut table, column by column, top to bottom.
QList<QWidget*> rowsOf(const KNShortcutHelpDialog& dialog)
{
    QList<QWidget*> rows;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        QWidget* row = label->parentWidget();
        // A row is found through its label, so it enters the list once for every label it
        // contains.
        rows << row;
    }
    std::stable_sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) {
        // Positions are converted to window coordinates, because x and y relative to different
        // parents could not be compared.
        const QPoint pa = a->mapTo(a->window(), QPoint());
        const QPoint pb = b->mapTo(b->window(), QPoint());
        // Integer division by 50 groups rows into columns despite small offsets: x of 210 and 214
        // both give 4 and are then ordered by y, while 300 gives 6 and comes later.
        return pa.x() / 50 != pb.x() / 50 ? pa.x() < pb.x() : pa.y() < pb.y();
    });
    return rows;
}

QString textOf(QWidget* row)
{
    return row->findChild<QLabel*>()->text();
}

// Describes the caps of a row from left to right by size, such as "48x24" for a wide one. A row
// without caps gives an empty list.
QStringList keysOf(QWidget* row)
{
    QStringList keys;
    QList<QWidget*> caps;
    for (QWidget* child : row->findChildren<QWidget*>()) {
        if (dynamic_cast<KNShortcutHelpKey*>(child))
            caps << child;
    }
    // The search returns children in an order that need not match the screen, so the caps are
    // sorted by position.
    std::sort(caps.begin(), caps.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* cap : caps)
        keys << QString::number(cap->width()) + "x" + QString::number(cap->height());
    return keys;
}

} // namespace

class TestHelpDialogs : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

    void showAndSettle(QDialog& dialog)
    {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Work queued by showing the dialog, such as building the shortcut table, is carried out
        // here before the test looks at it.
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void init() { env.emplace(); }
    void cleanup()
    {
        // The opener set by donationWidget refers to a local list of that test. Resetting it here,
        // which also happens after a failure, keeps later calls away from a list that is gone.
        KNPlatform::setUrlOpener({});
        env.reset();
    }

    void shortcutTableIsBuiltOnceShown()
    {
        KNShortcutHelpDialog dialog(nullptr);
        QVERIFY(dialog.findChildren<QLabel*>().isEmpty());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Help - Shortcuts"));
        showAndSettle(dialog);
        QCOMPARE(dialog.size(), QSize(880, 710));

        const QList<QWidget*> rows = rowsOf(dialog);
        QCOMPARE(rows.size(), 60);
        // The keys are positions in the order of rowsOf, so adding or moving a shortcut shifts
        // them, along with the row numbers in the checks below and in keyCapSizes_data.
        const QMap<int, QString> backgrounds = {{0, "#F5F5F5"}, {19, "#E8E8E8"}, {38, "#F5F5F5"}, {59, "#E8E8E8"}};
        for (auto it = backgrounds.begin(); it != backgrounds.end(); ++it) {
            QWidget* row = rows.at(it.key());
            QVERIFY2(row->styleSheet().contains(it.value()), qPrintable(textOf(row) + " " + row->styleSheet()));
            const QImage picture = row->grab().toImage();
            // The style sheet only states the colour, so a painted pixel near the left edge is
            // checked as well. QColor::name gives lower case, hence the conversion.
            QCOMPARE(QColor(picture.pixel(2, picture.height() / 2)).name().toUpper(), it.value());
        }
        QCOMPARE(textOf(rows.at(0)), QStringLiteral("File"));
        QCOMPARE(textOf(rows.at(19)), QStringLiteral("Editor"));
        QCOMPARE(textOf(rows.at(38)), QStringLiteral("Layers"));
        QCOMPARE(textOf(rows.at(49)), QStringLiteral("Layers"));
        QCOMPARE(textOf(rows.at(59)), QStringLiteral("Lock/Unlock text"));
        QCOMPARE(textOf(rows.at(26)), QStringLiteral("Previous Valid Tile"));
        QCOMPARE(textOf(rows.at(16)), QStringLiteral("Next page"));
        QCOMPARE(textOf(rows.at(48)), QStringLiteral("show/hide text"));

        // Headers: bold black, no indent, no caps. Other rows: indented, blue-grey.
        QVERIFY(rows.at(0)->findChild<QLabel*>()->styleSheet().contains("font-weight: bold"));
        QVERIFY(keysOf(rows.at(0)).isEmpty());
        QVERIFY(rows.at(1)->findChild<QLabel*>()->styleSheet().contains("#578799"));
        QVERIFY(rows.at(1)->findChild<QLabel*>()->x() > rows.at(0)->findChild<QLabel*>()->x());
    }

    void keyCapSizes_data()
    {
        // Rows are chosen by number alone. The name of a data row says which keys are expected
        // there but is not compared with anything.
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("caps");
        QTest::newRow("F2") << 12 << QStringList{"24x24"};
        QTest::newRow("CTRL N") << 1 << QStringList{"48x24", "24x24"};
        QTest::newRow("CTRL SHIFT R") << 3 << QStringList{"48x24", "48x24", "24x24"};
        QTest::newRow("PG UP") << 16 << QStringList{"48x24"};
        QTest::newRow("[") << 26 << QStringList{"24x24"};
        QTest::newRow("TAB") << 32 << QStringList{"48x24"};
    }

    void keyCapSizes()
    {
        QFETCH(int, row);
        QFETCH(QStringList, caps);
        KNShortcutHelpDialog dialog(nullptr);
        showAndSettle(dialog);
        QCOMPARE(keysOf(rowsOf(dialog).at(row)), caps);
    }

    void keyCapIsDrawn()
    {
        KNShortcutHelpKey cap;
        cap.setText("N");
        cap.setWide(false);
        const QImage picture = cap.grab().toImage();
        QCOMPARE(picture.size(), QSize(24, 24));
        QCOMPARE(QColor(picture.pixel(11, 3)), QColor(Qt::white));
        // The top edge must be dark, below 80 on a lightness scale of 0 to 255, while three pixels
        // further down the cap is already white.
        QCOMPARE(QColor(picture.pixel(11, 0)).lightness() < 80, true);
    }

    void aboutBox()
    {
        KNAboutDialog dialog(nullptr);
        showAndSettle(dialog);
        QCOMPARE(dialog.size(), QSize(649, 365));
        dialog.resize(900, 600);
        // The dialog has a fixed size, so the request for 900 by 600 must leave it unchanged.
        QCOMPARE(dialog.size(), QSize(649, 365));
        QCOMPARE(dialog.findChild<QLabel*>("softwareNameLabel")->text(), QStringLiteral("Velmora"));
        QCOMPARE(dialog.findChild<QLabel*>("line2Label")->text(), QStringLiteral("Version 0.24.0;122"));
        QVERIFY(dialog.findChild<QLabel*>("softwareNameLabel")->font().bold());
        QWidget* picture = dialog.findChild<QWidget*>("pictureLabel");
        QCOMPARE(picture->width(), 300);
        // The logo sits on white at the left.
        const QImage shown = picture->grab().toImage();
        QCOMPARE(QColor(shown.pixel(1, 1)), QColor(Qt::white));
    }

    void donationWidget()
    {
        QList<QUrl> opened;
        // Recording the address instead of opening it keeps a browser from starting. Returning
        // true reports the opening as successful.
        KNPlatform::setUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        KNDonationWidget widget;
        widget.resize(60, 30);
        const QImage picture = widget.grab().toImage();
        // The middle of a 60 by 30 widget must have the button's dark grey. The corner below must
        // not be that opaque grey, so either transparency or another colour is accepted.
        QCOMPARE(QColor(picture.pixel(30, 15)), QColor(64, 64, 64));
        QCOMPARE(picture.pixelColor(0, 0).alpha() < 255 || picture.pixelColor(0, 0) != QColor(64, 64, 64), true);
        widget.openDonation();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().scheme(), QStringLiteral("https"));
        QVERIFY(opened.first().path().endsWith("/donation/"));
    }

    // Draws the shortcut help and the about box, for tools/screenshot-menus.
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("Set VELMORA_SCREENSHOT_DIR to draw the dialogs");
        // A fixed style makes the pictures independent of the desktop's own. It applies to the
        // whole application, but this is the last test in the class, so the size and pixel checks
        // above run before it.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        KNShortcutHelpDialog shortcuts(nullptr);
        showAndSettle(shortcuts);
        QTest::qWait(50);
        QVERIFY(shortcuts.grab().save(folder + "/shortcut-help.png"));
        KNAboutDialog about(nullptr);
        showAndSettle(about);
        QTest::qWait(50);
        QVERIFY(about.grab().save(folder + "/about-box.png"));
    }
};

QTEST_MAIN(TestHelpDialogs)
#include "tst_helpdialogs.moc"
