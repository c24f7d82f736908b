#include "hangguard.h"
#include "hugenumbers.h"
#include "knboard.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagetile.h"
#include "knutils.h"
#include "velmoratest.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>

using Tile = KNTilePackageTile;

namespace {

const QColor kDefaultText(50, 130, 246);
// What a text item may be at the program's tile picture scale of 3: the board builds its
// pictures three times as large, within the picture caps.
const int kSide = KNUtils::maximumPictureSide / 3;
const qint64 kPixels = KNUtils::maximumPicturePixels / 9;

void setPictureScale()
{
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_TILEPICTURESCALE, 3.0f);
}

KNTextItemDatabase* database()
{
    return KNRessourceManager::instance()->textItemDatabase();
}

KNMessageManager* bus()
{
    return KNMessageManager::instance();
}

QImage pictureOf(Tile* tile)
{
    KNTextItem* item = database()->textItem(tile);
    return item->bitmap()->pixmap()->toImage().convertToFormat(QImage::Format_ARGB32);
}

int countColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// The picture of a text in the default style but for the given changes.
QImage rendered(const QString& text, const std::function<void(KNTextItem*)>& style = {})
{
    KNTextItem item;
    item.setText(text);
    if (style)
        style(&item);
    std::unique_ptr<QPixmap> picture(database()->renderTextItem(&item));
    return picture->toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestTextItems : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    QString logPath;
    // The messages of the database, with the current text tile when each was sent.
    QList<QPair<int, quintptr>> heard;
    // The status texts the database sent.
    QStringList heardStatus;
    QMetaObject::Connection listener;

private Q_SLOTS:
    void init()
    {
        logPath = env.emplace().useMainLog();
        database()->clear();
        heard.clear();
        heardStatus.clear();
        listener = connect(bus(), &KNMessageManager::messageSent, this, [this](KNMessageManager::_Message code, const QVariant& value) {
            // The selection itself is delivered after the database answered it.
            if (bus()->sender() == database() && code == KNMessageManager::MSG_STATUS_TEXT)
                heardStatus << value.toString();
            else if (bus()->sender() == database() && code != KNMessageManager::MSG_SELECT_TILE)
                heard.append({int(code), quintptr(database()->currentTextTile())});
        });
    }

    void cleanup()
    {
        disconnect(listener);
        database()->clear();
        env.reset();
    }

    void prepareWithoutCreateOnAnEmptyDatabase()
    {
        QVERIFY(!database()->prepareTextTile(nullptr, false));
        QVERIFY(!database()->currentTextTile());
        QVERIFY(heard.isEmpty());
    }

    // The first preparation makes a text tile and announces it; the next hands out the same.
    void prepareTwiceGivesOneTile()
    {
        Tile* first = database()->prepareTextTile(nullptr, true);
        Tile* second = database()->prepareTextTile(nullptr, true);
        QVERIFY(first);
        QCOMPARE(second, first);
        QCOMPARE(database()->prepareTextTile(nullptr, false), first);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard.first().first, int(KNMessageManager::MSG_BOARD_ITEMS_CHANGED));

        QCOMPARE(first->kind(), int(Tile::TILE_TEXT));
        QCOMPARE(first->level(), int(KNBoard::LEVEL_TEXT));
        QCOMPARE(first->name(), QStringLiteral("Text tile"));
        QVERIFY(first->isFreeForm());
        QVERIFY(first->isFreeRotation());
        QVERIFY(!first->snapGrid());
        QVERIFY(first->guid().startsWith(QLatin1String("TEXT_TILE{")));
        QVERIFY(!KNRessourceManager::instance()->tilePackage()->tile(first->guid()));
        // The tile shows its picture at the picture's own size.
        QCOMPARE(first->rect(Tile::ANGLE_0, false).size(), pictureOf(first).size());

        database()->textTilePlaced();
        Tile* next = database()->prepareTextTile(nullptr, true);
        QVERIFY(next != first);
        QVERIFY(next->guid() != first->guid());
        QCOMPARE(database()->placedTextTiles(), QList<Tile*>{first});
    }

    // "Hello World" in italic 32-pixel text of #3282f6, on a transparent picture, or on white.
    void defaultTextItem_data()
    {
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QColor>("corner");
        QTest::newRow("transparent") << false << QColor(Qt::transparent);
        QTest::newRow("filled") << true << QColor(Qt::white);
    }

    void defaultTextItem()
    {
        QFETCH(bool, fill);
        QFETCH(QColor, corner);
        Tile* tile = database()->prepareTextTile(nullptr, true);
        KNTextItem* item = database()->textItem(tile);
        QCOMPARE(item->text(), QStringLiteral("Hello World"));
        QVERIFY(item->font().italic());
        QCOMPARE(item->font().pixelSize(), 32);
        QCOMPARE(item->fontColor().name(), QStringLiteral("#3282f6"));
        QVERIFY(!item->fill());
        item->setFill(fill);
        database()->refreshTextTile(tile);

        const QImage picture = pictureOf(tile);
        QCOMPARE(picture.pixelColor(0, 0).rgba(), corner.rgba());
        QCOMPARE(picture.pixelColor(picture.width() - 1, picture.height() - 1).rgba(), corner.rgba());
        QVERIFY(countColour(picture, kDefaultText) > 20);
        QVERIFY(picture.height() >= 32 && picture.height() < 64);
        QVERIFY(picture != rendered(QStringLiteral("Hello World"), [](KNTextItem* upright) {
            QFont font = upright->font();
            font.setItalic(false);
            upright->setFont(font);
            upright->setFill(true);
        }));
        // The tile's own picture follows the refresh.
        QCOMPARE(tile->rect(Tile::ANGLE_0, false).size(), picture.size());
    }

    // Lines break at "\n" and markup takes effect: the text is not escaped.
    void markup()
    {
        const QImage one = rendered(QStringLiteral("Hello"));
        const QImage two = rendered(QStringLiteral("Hello\nHello"));
        QVERIFY(two.height() - one.height() >= 30);
        QCOMPARE(two.width(), one.width());

        const QImage plain = rendered(QStringLiteral("Hello World"));
        const QImage bold = rendered(QStringLiteral("<b>Hello World</b>"));
        const QImage escaped = rendered(QStringLiteral("&lt;b&gt;Hello World&lt;/b&gt;"));
        QCOMPARE(bold.height(), plain.height());
        QVERIFY(bold.width() > plain.width());
        QVERIFY(bold.width() < escaped.width());

        // An empty text still has the size of an empty line.
        const QImage empty = rendered(QString());
        QVERIFY(empty.width() > 0);
        QCOMPARE(empty.height(), one.height());
    }

    // Markup that Qt would read for seconds (each list item is added to the whole list, and
    // the item's style sheet is matched at every tag against the tags open around it) is
    // drawn as its characters, as the same text escaped would be; ordinary markup is read.
    void markupTooSlowToReadIsDrawnAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("<ul> + <li>a</li> x 5000") << "<ul>" + QStringLiteral("<li>a</li>").repeated(5000) << false;
        QTest::newRow("<ol> + <li>a</li> x 6000") << "<ol>" + QStringLiteral("<li>a</li>").repeated(6000) << false;
        QTest::newRow("<ol> + <li>a x 12000, unclosed") << "<ol>" + QStringLiteral("<li>a").repeated(12000) << false;
        QTest::newRow("an unclosed item a line") << "<ol>\n" + QStringLiteral("<li>a\n").repeated(12000) << false;
        // Read in a third of a second under the style sheet, in a twentieth without one.
        QTest::newRow("tags nested 2000 deep") << QStringLiteral("<b>").repeated(2000) + "a" << false;
        QTest::newRow("an ordinary list") << "<ul>" + QStringLiteral("<li>an <b>item</b></li>").repeated(100) << true;
        QTest::newRow("tags nested 300 deep") << QStringLiteral("<i>").repeated(300) + "a" << true;
    }

    void markupTooSlowToReadIsDrawnAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        setPictureScale();
        const QImage picture = rendered(text);
        if (read) {
            QVERIFY(picture != rendered(text.toHtmlEscaped()));
            return;
        }
        // Long enough to be cut where the text's picture is, short enough to be read.
        const QString start = text.contains(QLatin1Char('\n')) ? text.section(QLatin1Char('\n'), 0, 299) : text.left(2000);
        const QImage escaped = rendered(start.toHtmlEscaped());
        QCOMPARE(picture.size(), escaped.size());
        QCOMPARE(pixelsOf(picture), pixelsOf(escaped));
    }

    // Pictures in a text come from the built-in resources only, never from the disk.
    void picturesInTheText_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("shown");
        QTest::newRow("built-in") << ":/Korvane/Arrow" << true;
        QTest::newRow("built-in url") << "qrc:/Korvane/Arrow" << true;
        QTest::newRow("file path") << "%1" << false;
        QTest::newRow("file url") << "file://%1" << false;
        QTest::newRow("relative") << "red.png" << false;
    }

    void picturesInTheText()
    {
        QFETCH(QString, source);
        QFETCH(bool, shown);
        const QString file = env->path(QStringLiteral("red.png"));
        QImage red(300, 300, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(file));
        // A relative name would be looked for in the working folder.
        const QString workingFolder = QDir::currentPath();
        const auto restore = qScopeGuard([&] { QDir::setCurrent(workingFolder); });
        QVERIFY(QDir::setCurrent(env->appDir()));
        const QString html = QStringLiteral("<img src=\"%1\">").arg(source.contains(QLatin1String("%1")) ? source.arg(file) : source);

        // A picture that is not served shows as Qt's small placeholder.
        const QImage picture = rendered(html);
        QCOMPARE(countColour(picture, QColor(20, 90, 220)) > 0, shown);
        QCOMPARE(countColour(picture, Qt::red), 0);
        QVERIFY(picture.height() < 100);
    }

    // A style read from a project file may ask for a picture past the size cap: the text
    // still shows, cut at the cap, with the reason logged and told in the status bar.
    void oversizedTextIsCut()
    {
        setPictureScale();
        Tile* tile = database()->prepareTextTile(nullptr, true);
        KNTextItem* item = database()->textItem(tile);
        QVariantList style = item->styleList();
        style[1] = 6000;
        item->readStyle(style, 0);
        item->setText(QStringLiteral("Hello World Hello World"));
        heardStatus.clear();
        database()->refreshTextTile(tile);

        // Wider than a side may be, and one line taller than the rest of the pixels allow.
        const QPixmap* picture = item->bitmap()->pixmap();
        QCOMPARE(picture->size(), QSize(kSide, int(kPixels / kSide)));
        QVERIFY(countColour(picture->copy(0, picture->height() - 1, picture->width(), 1).toImage()
                                .convertToFormat(QImage::Format_ARGB32), kDefaultText) > 0);
        QVERIFY(env->mainLogText().contains(QLatin1String("A text item of the board")));
        QCOMPARE(heardStatus.size(), 1);
        QCOMPARE(tile->rect(Tile::ANGLE_0, false).size(), picture->size());
    }

    // A text whose picture would pass the cap is cut there: a long one after its last whole
    // line, a wide one at the widest a picture may be. The cap is that of the tile pictures
    // the board builds of it, three times as large. The status bar says so and why; a text
    // that fits says nothing.
    void aTextPastTheCapIsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("tall");
        QTest::addColumn<QString>("status");
        // Markdown as it is pasted: its characters, a line for each of its lines.
        const QStringList markdown{QStringLiteral("## Part %1"), QStringLiteral("- a *point*"),
                                   QStringLiteral("- another point, with `code`"), QString(),
                                   QStringLiteral("Some words of the story, **bold** ones."),
                                   QStringLiteral("1. first"), QString()};
        QStringList lines;
        for (int i = 0; lines.join(QLatin1Char('\n')).size() < 8192; ++i)
            lines << markdown.at(i % markdown.size()).arg(i / markdown.size());
        QTest::newRow("8 KiB of markdown") << lines.join(QLatin1Char('\n')) << false << true
                                           << "Text too long, cut after %1 line(s): a text item is at most 5461 pixels "
                                              "high. A smaller font or a shorter text shows it whole.";
        QTest::newRow("one long line") << QStringLiteral("words ").repeated(1500) << true << false
                                       << "Text too large, cut to 5461 x %2 pixels, the largest a text item can be. "
                                          "A smaller font or a shorter text shows it whole.";
        QTest::newRow("a text that fits") << lines.mid(0, 100).join(QLatin1Char('\n')) << false << false << "";
    }

    void aTextPastTheCapIsCut()
    {
        QFETCH(QString, text);
        QFETCH(bool, wide);
        QFETCH(bool, tall);
        QFETCH(QString, status);
        setPictureScale();
        Tile* tile = database()->prepareTextTile(nullptr, true);
        KNTextItem* item = database()->textItem(tile);
        item->setText(text);
        heardStatus.clear();
        database()->refreshTextTile(tile);

        const QImage picture = pictureOf(tile);
        QVERIFY(picture.width() <= kSide && picture.height() <= kSide
                && qint64(picture.width()) * picture.height() <= kPixels);
        QCOMPARE(picture.width() == kSide, wide);
        QVERIFY(countColour(picture, kDefaultText) > 1000);
        QCOMPARE(tile->rect(Tile::ANGLE_0, false).size(), picture.size());
        if (status.isEmpty()) {
            QVERIFY(heardStatus.isEmpty());
            return;
        }
        QCOMPARE(heardStatus.size(), 1);
        QVERIFY(env->mainLogText().contains(QLatin1String("A text item of the board")));

        // The bottom row of the picture is as empty as a text's margin: no line shows halved.
        QCOMPARE(countColour(picture.copy(0, picture.height() - 1, picture.width(), 1), Qt::transparent),
                 picture.width());
        if (tall) {
            // The picture is that of the lines it names, whole, and one more line is cut.
            const QStringList textLines = text.split(QLatin1Char('\n'));
            const int lines = QRegularExpression(QStringLiteral("cut after (\\d+) line")).match(heardStatus.first()).captured(1).toInt();
            QCOMPARE(heardStatus.first(), status.arg(lines));
            heardStatus.clear();
            QCOMPARE(rendered(textLines.mid(0, lines).join(QLatin1Char('\n'))).size(), picture.size());
            QVERIFY(heardStatus.isEmpty());
            QCOMPARE(rendered(textLines.mid(0, lines + 1).join(QLatin1Char('\n'))).size(), picture.size());
            QCOMPARE(heardStatus.size(), 1);
        } else {
            QCOMPARE(heardStatus.first(), status.arg(picture.height()));
        }
    }

    void aTextOfHugeNumbersShows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bounded");
        for (const HugeNumber& shape : hugeNumbers())
            QTest::newRow(qPrintable(shape.name)) << shape.html << shape.bounded;
        // The style's pixel size comes from the project file too.
        QTest::newRow("font size") << QStringLiteral("x") << QStringLiteral("font size of 100000000 px drawn as 16384 px");
    }

    // A text whose markup holds numbers past a page, typed or read from a project, is drawn at
    // once within the picture caps, with its letters, and the log says what was bounded.
    void aTextOfHugeNumbersShows()
    {
        QFETCH(QString, text);
        QFETCH(QString, bounded);
        setPictureScale();
        Tile* tile = database()->prepareTextTile(nullptr, true);
        KNTextItem* item = database()->textItem(tile);
        item->setText(text);
        if (QByteArray(QTest::currentDataTag()) == "font size") {
            QFont font = item->font();
            font.setPixelSize(100000000);
            item->setFont(font);
        }
        {
            const HangGuard guard(QStringLiteral("drawing the text item"));
            database()->refreshTextTile(tile);
        }
        const QImage picture = pictureOf(tile);
        QVERIFY2(!picture.isNull() && picture.width() > 0 && picture.height() > 0,
                 qPrintable(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())));
        QVERIFY(picture.width() <= kSide && picture.height() <= kSide);
        QCOMPARE(tile->rect(Tile::ANGLE_0, false).size(), picture.size());
        const QString log = env->mainLogText();
        QVERIFY2(log.contains(QStringLiteral("A text item of the board: the text's markup holds numbers past what a page can hold")),
                 qPrintable(log));
        QVERIFY2(log.contains(bounded), qPrintable(log));
    }

    // Taking another tile in hand discards the text tile in preparation; the database
    // clears the hand while the tile still exists, and announces the change once it is gone.
    void selectingATile_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<QList<int>>("messages");
        const QList<int> both{KNMessageManager::MSG_CLEAR_CURRENT_TILE, KNMessageManager::MSG_BOARD_ITEMS_CHANGED};
        QTest::newRow("package tile over a text") << "package" << true << both;
        QTest::newRow("package tile, no text") << "package" << false << both;
        QTest::newRow("the current text again") << "current" << true << QList<int>{};
        QTest::newRow("null") << "null" << true << QList<int>{};
        QTest::newRow("a placed text") << "placed" << true << both;
    }

    void selectingATile()
    {
        QFETCH(QString, selected);
        QFETCH(bool, prepared);
        QFETCH(QList<int>, messages);
        Tile packageTile(KNRessourceManager::instance()->tilePackage());
        Tile* placed = database()->prepareTextTile(nullptr, true);
        database()->textTilePlaced();
        QPointer<Tile> current = prepared ? database()->prepareTextTile(nullptr, true) : nullptr;
        const quintptr currentAddress = quintptr(current.data());
        heard.clear();

        Tile* chosen = nullptr;
        if (selected == QLatin1String("package"))
            chosen = &packageTile;
        else if (selected == QLatin1String("current"))
            chosen = current;
        else if (selected == QLatin1String("placed"))
            chosen = placed;
        bus()->sendMessage(KNMessageManager::MSG_SELECT_TILE, nullptr, KNMessageManager::pointerValue(chosen));

        QList<int> codes;
        for (const auto& message : std::as_const(heard))
            codes << message.first;
        QCOMPARE(codes, messages);
        if (messages.isEmpty()) {
            QVERIFY(current);
            QCOMPARE(database()->currentTextTile(), current.data());
            return;
        }
        QCOMPARE(heard.at(0).second, currentAddress);
        QVERIFY(!current);
        QCOMPARE(database()->currentTextTile(), selected == QLatin1String("placed") ? placed : nullptr);
        QCOMPARE(heard.at(1).second, quintptr(database()->currentTextTile()));
        QCOMPARE(database()->placedTextTiles().contains(placed), selected != QLatin1String("placed"));
    }

    // A text taken off the board is what the next add-text hands out; a text that was in
    // preparation then is discarded, once its holders were told to let go of it.
    void takenBackTextIsHandedOutNext()
    {
        Tile* tile = database()->prepareTextTile(nullptr, true);
        database()->textItem(tile)->setText(QStringLiteral("Kept text"));
        database()->refreshTextTile(tile);
        database()->textTilePlaced();
        QPointer<Tile> waiting = database()->prepareTextTile(nullptr, true);
        heard.clear();

        database()->takeBackTextTile(tile);
        QVERIFY(!waiting);
        QCOMPARE(heard.size(), 2);
        QCOMPARE(heard.first().first, int(KNMessageManager::MSG_CLEAR_CURRENT_TILE));
        QCOMPARE(heard.last().first, int(KNMessageManager::MSG_BOARD_ITEMS_CHANGED));
        Tile* next = database()->prepareTextTile(nullptr, true);
        QCOMPARE(next, tile);
        QCOMPARE(database()->textItem(next)->text(), QStringLiteral("Kept text"));
        QVERIFY(database()->placedTextTiles().isEmpty());

        // A tile that is not on the board is not taken back.
        heard.clear();
        database()->takeBackTextTile(tile);
        QVERIFY(heard.isEmpty());
    }

    // A copy of a placed text is styled and worded like it and shows its picture as it is;
    // with a text in preparation, that one is restyled instead.
    void copyOfAPlacedText()
    {
        Tile* model = database()->prepareTextTile(nullptr, true);
        KNTextItem* modelItem = database()->textItem(model);
        modelItem->setText(QStringLiteral("Copied"));
        modelItem->setFill(true);
        database()->refreshTextTile(model);
        database()->textTilePlaced();

        Tile* copy = database()->prepareTextTile(model, true);
        QVERIFY(copy != model);
        QCOMPARE(database()->textItem(copy)->text(), QStringLiteral("Copied"));
        QVERIFY(database()->textItem(copy)->fill());
        QCOMPARE(pictureOf(copy), pictureOf(model));

        modelItem->setText(QStringLiteral("Copied again"));
        QCOMPARE(database()->prepareTextTile(model, true), copy);
        QCOMPARE(database()->textItem(copy)->text(), QStringLiteral("Copied again"));
        QVERIFY(pictureOf(copy).width() > pictureOf(model).width());
    }

    // The style list read back reproduces the style; the alpha of colours is not kept.
    void styleListRoundTrip_data()
    {
        QTest::addColumn<int>("first");
        QTest::newRow("from the start") << 0;
        QTest::newRow("after a script head") << 2;
    }

    void styleListRoundTrip()
    {
        QFETCH(int, first);
        KNTextItem styled;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(21);
        font.setBold(true);
        font.setItalic(false);
        font.setUnderline(true);
        font.setStrikeOut(true);
        styled.setFont(font);
        styled.setFontColor(QColor(1, 2, 3, 77));
        styled.setFill(true);
        styled.setBackgroundColor(QColor(4, 5, 6));
        styled.setText(QStringLiteral("style only"));

        QVariantList values;
        for (int i = 0; i < first; ++i)
            values << QStringLiteral("head");
        values << styled.styleList();
        QCOMPARE(values.size(), first + 13);
        KNTextItem fresh;
        fresh.setText(QStringLiteral("kept"));
        fresh.readStyle(values, first);

        QCOMPARE(fresh.font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(fresh.font().pixelSize(), 21);
        QVERIFY(fresh.font().bold());
        QVERIFY(!fresh.font().italic());
        QVERIFY(fresh.font().underline());
        QVERIFY(fresh.font().strikeOut());
        QCOMPARE(fresh.fontColor(), QColor(1, 2, 3));
        QVERIFY(fresh.fill());
        QCOMPARE(fresh.backgroundColor(), QColor(4, 5, 6));
        QCOMPARE(fresh.text(), QStringLiteral("kept"));
        QCOMPARE(fresh.styleList(), styled.styleList());
    }

    // The new-document reset deletes the package before the text tiles: their deletion
    // must not reach it (run under the sanitizers).
    void resetDeletesTextTilesAfterTheirPackage()
    {
        KNRessourceManager* resources = KNRessourceManager::instance();
        database()->prepareTextTile(nullptr, true);
        database()->textTilePlaced();
        Tile* current = database()->prepareTextTile(nullptr, true);
        QCOMPARE(current->package(), resources->tilePackage());

        QVERIFY(resources->resetProject());
        QVERIFY(!database()->currentTextTile());
        QVERIFY(database()->placedTextTiles().isEmpty());
        QVERIFY(database()->prepareTextTile(nullptr, true));
        QCOMPARE(database()->currentTextTile()->package(), resources->tilePackage());
    }
};

QTEST_MAIN(TestTextItems)
#include "tst_textitems.moc"
