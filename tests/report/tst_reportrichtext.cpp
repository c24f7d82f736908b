/*
 * Checks how the text of report editors is stored, read back and printed. Most tests make one
 * round trip: a document is built or read, written by documentToHtml(), read again after the same
 * base font, and the two documents are compared by what they show, since the markup may differ.
 * withIconResized() and bulletsToTables() then work on stored text, one when an icon's size
 * changes, the other for the printed report. Pictures come from the current package's provider,
 * which answers from the fragments and icons registered with the report controller, so
 * addFragment() and addIcon() have to run before a text that should show them is written or laid
 * out.
 */
#include "knboard.h"
#include "knboarditem.h"
#include "kndropcapprocessor.h"
#include "kneditoricon.h"
#include "knimagefragment.h"
#include "knfontandcolor.h"
#include "knqtextdocument.h"
#include "knreportrichtext.h"
#include "kntextlooks.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntileitemlistsettings.h"
#include "kntilepackageinformation.h"
#include "kntilepackageressourceprovider.h"
#include "kntilepackagereporteditor.h"
#include "reportproject.h"
#include "bulletlines.h"
#include "shownruns.h"

#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QTextFrame>
#include <QtTest>

using namespace BoardFixture;

namespace {

KNBoard* board()
{
    return KNRessourceManager::instance()->board();
}

KNTilePackageReportEditor* controller()
{
    return currentPackage()->reportEditor();
}

// The pixmap is at least 1 by 1, as an empty size would give a null pixmap that cannot be filled,
// while the fragment keeps the size it was given. Red is the colour inkOf() later looks for when
// an icon is drawn. The result is what the controller finds under the guid, so callers can go on
// setting, for example, the bullet indent on the registered fragment.
KNImageFragment* addFragment(const QString& guid, const QSize& size, int kind = KNImageFragment::KIND_PICTURE)
{
    auto* fragment = new KNImageFragment;
    fragment->setGuid(guid);
    fragment->setKind(kind);
    fragment->setSize(size);
    QPixmap picture(size.expandedTo(QSize(1, 1)));
    picture.fill(Qt::red);
    fragment->setPixmap(picture);
    controller()->addImageFragment(fragment);
    return controller()->imageFragment(guid);
}

// Texts refer to the icon as "ed_icon:" plus this name. A spacer of 0 means that no spacer picture
// is written before it. The fragment may be null for an icon that draws the board's miniature
// instead of a picture.
KNEditorIcon* addIcon(const QString& name, KNImageFragment* fragment, int spacer, int type = KNEditorIcon::TYPE_PICTURE)
{
    auto* icon = new KNEditorIcon;
    icon->setName(name);
    icon->setFragment(fragment);
    icon->setSpacerWidth(spacer);
    icon->setType(type);
    controller()->setEditorIcon(icon);
    return icon;
}

// Each letter of the text with its size, weight, slant, underline, family and colour.
QString letterStyles(QTextDocument* document)
{
    QStringList letters;
    const QString text = document->toPlainText();
    for (int i = 0; i < text.size(); ++i) {
        QTextCursor cursor(document);
        // A cursor's charFormat() is that of the character before it, so letter i is read from
        // position i + 1. A paragraph end takes one position in the document and one newline in
        // the plain text, which keeps the two counts in step.
        cursor.setPosition(i + 1);
        const QTextCharFormat format = cursor.charFormat();
        const QFont font = format.font();
        // A QFont holds its size in pixels or in points and gives -1 for the other, so the unit is
        // part of the result: 16px and 12pt count as different even where they look alike.
        const QString size =
            font.pixelSize() > 0 ? QStringLiteral("%1px").arg(font.pixelSize()) : QStringLiteral("%1pt").arg(font.pointSizeF());
        letters << QStringLiteral("%1[%2 %3%4%5 %6 %7]")
                       .arg(text.at(i), size, QString::number(font.weight()), QLatin1String(font.italic() ? " italic" : ""),
                            QLatin1String(font.underline() ? " underlined" : ""), font.family(),
                            // The report paints text of no colour of its own black.
                            format.foreground().style() == Qt::NoBrush ? QStringLiteral("#000000")
                                                                       : format.foreground().color().name());
    }
    return letters.join(QLatin1Char(' '));
}

void insertImage(QTextCursor& cursor, const QString& name)
{
    // No width or height is set, so a size found later in the stored text was put there by
    // documentToHtml().
    QTextImageFormat image;
    image.setName(name);
    cursor.insertImage(image);
}

// The pictures Qt reads from a text, in order: "name widthxheight".
QStringList shownImages(const QString& html)
{
    // A plain QTextDocument is used, so the list shows what Qt's reader makes of the markup,
    // whether or not the pictures can be found. A side that is not given reads as 0, as in
    // "bmp_logo 40x0".
    QTextDocument document;
    document.setHtml(html);
    QStringList images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                // Joined, not given to arg(): a name may hold "%1".
                images << image.name() + QLatin1Char(' ') + QString::number(image.width()) + QLatin1Char('x')
                        + QString::number(image.height());
            }
        }
    }
    return images;
}

KNTilePackageTile* miniatureTile(const QString& guid, const QString& name)
{
    KNTilePackageTile* tile = addTile({guid});
    tile->setName(name);
    tile->itemListSettings()->setMiniatureBoardItem(true);
    return tile;
}

// QVERIFY contains a bare return, so this helper has to be void.
void place(KNTilePackageTile* tile, int col, int row)
{
    QVERIFY(placeInCell(tile, col, row));
}

// Where the text, drawn with the current package's pictures, shows that colour; null when
// nowhere.
QRect inkOf(const QString& html, const QColor& colour)
{
    // The text is drawn on white and pixels are compared exactly, so blended edges do not count.
    // The result is the smallest rectangle around the matching pixels: a blue picture of 13 by 9
    // gives that size, while two blue pictures side by side would give one rectangle spanning
    // both. The picture is at least 1 by 1, because a painter cannot work on an empty image.
    KNQTextDocument document(currentPackage()->ressourceProvider());
    document.setHtml(html);
    QImage picture(document.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    document.drawContents(&painter);
    painter.end();
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y) == colour)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class TestReportRichText : public QObject
{
    Q_OBJECT

    std::optional<ReportProject> project;

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each data row as well, so fragments, icons and tiles
        // registered for one row are gone in the next.
        project.emplace(QSize(10, 10));
        QVERIFY(project->boardReady);
    }

    void cleanup() { project.reset(); }

    void twoLettersTheSecondBold()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText("a");
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText("b", bold);
        // After the document come the DTH_ flags, the greatest size of an icon, further attributes
        // for icon tags, and the base font: the opening tags that will stand before the stored
        // text when it is read. A size of -1, -1 sets no limit, and an empty base font means the
        // text is read alone.
        QCOMPARE(documentToHtml(&document, 0, QSize(-1, -1), QString(), QString()), QStringLiteral("a<b>b</b>"));
    }

    // Text without a colour of its own keeps the one around it (the editor's font), and
    // after a coloured part goes back to it.
    void textWithoutItsOwnColour_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("baseFont");
        QTest::addColumn<QString>("expected");
        const QString base = "<font style=\"color:rgb(10,20,30);\">";
        QTest::newRow("plain, with a base") << "plain" << base << "plain";
        QTest::newRow("plain, without a base") << "plain" << QString() << "plain";
        // Closing the red tag is enough to return to the base, so no second tag is wanted around
        // the word that follows.
        QTest::newRow("back to the base")
            << "<span style=\"color:#ff0000\">red</span>plain" << base
            << "<font style=\"color:rgb(255,0,0);\">red</font>plain";
        QTest::newRow("back to black without a base")
            << "<span style=\"color:#ff0000\">red</span>plain" << QString()
            << "<font style=\"color:rgb(255,0,0);\">red</font>plain";
        // The hexadecimal 0a, 14 and 1e are 10, 20 and 30, the colour of the base. A colour the
        // base already gives is left out even though the text sets it itself.
        QTest::newRow("own colour as the base") << "<span style=\"color:#0a141e\">same</span>" << base << "same";
    }

    void textWithoutItsOwnColour()
    {
        QFETCH(QString, html);
        QFETCH(QString, baseFont);
        QFETCH(QString, expected);
        QTextDocument document;
        // The base font is not read into this document, unlike in the tests below. A word without
        // a colour therefore has no brush at all, which must be taken as "the colour around it"
        // and not be written as black.
        document.setHtml(html);
        QCOMPARE(documentToHtml(&document, 0, QSize(-1, -1), QString(), baseFont), expected);
    }

    // The stored text read after the base font, as the report reads it, shows each letter as
    // the document did, whose text had the base font beneath its own.
    void storedTextReadsBackAfterTheBaseFont_data()
    {
        QTest::addColumn<QString>("baseFont");
        QTest::addColumn<QString>("html");
        const QString points = "<font style=\"font-size:12pt;color:rgb(10,20,30);\">";
        const QString pixels = "<font style=\"font-size:14px;color:rgb(10,20,30);\">";
        const QString red = "<font style=\"color:rgb(200,0,0);\">";
        // The base is in points and the part in pixels, so what follows the part has to return to
        // the other unit and not just to another number.
        QTest::newRow("back to a size in points") << points << "a <font style=\"font-size:30px;\">b</font> c";
        QTest::newRow("points after pixels after points")
            << points << "a <font style=\"font-size:30px;\">b <font style=\"font-size:20pt;\">c</font> d</font> e";
        QTest::newRow("pixels after points after pixels")
            << pixels << "a <font style=\"font-size:12pt;\">b <font style=\"font-size:30px;\">c</font> d</font> e";
        // Bold and the colour overlap without one enclosing the other: the colour starts inside
        // bold and goes on after it. Tags must nest, so the writer cannot simply open one tag per
        // style and close it where the style ends.
        QTest::newRow("a colour that outlives bold") << pixels << "a <b>b " + red + "c</font></b>" + red + " d</font> e";
        QTest::newRow("italic that outlives bold") << pixels << "a <b>b <i>c</i></b><i> d</i> e";
        // The base is bold and a part is not. Its tag stands outside the stored text and cannot be
        // closed there, so the part needs markup that sets the normal weight; the next row asks
        // the same for slant and underline.
        QTest::newRow("not bold in a bold base") << "<b>" + points << "a <span style=\"font-weight:400;\">b</span> c";
        QTest::newRow("upright and plain in an italic underlined base")
            << "<i><u>" + pixels << "a <span style=\"font-style:normal;text-decoration:none;\">b</span> c";
        QTest::newRow("no base, back from a size and a colour")
            << QString() << "a <font style=\"font-size:30px;\">b</font> " + red + "c</font> d";
        // HTML size steps scale the document's default font whatever font is around them, and
        // win over any size in pixels or points below them.
        QTest::newRow("a word of size 2 in a font of size 5") << "<font size=\"5\">" << "a <font size=2>b</font> c";
        QTest::newRow("a word of size 7 in a font of size +2") << "<font size=+2>" << "a <font size=7>b</font> c";
        QTest::newRow("a word of size 2 without a font") << QString() << "a <font size=2>b</font> c";
    }

    void storedTextReadsBackAfterTheBaseFont()
    {
        QFETCH(QString, baseFont);
        QFETCH(QString, html);
        QTextDocument shown;
        shown.setHtml(baseFont + html);
        // The base font is part of what the document shows and is also given to the writer, which
        // leaves out what it already provides. Put in front again for reading, it has to give back
        // the same letters. Comparing the letters and not the markup leaves the writer free in its
        // choice of tags.
        const QString stored = documentToHtml(&shown, 0, QSize(-1, -1), QString(), baseFont);
        QTextDocument read;
        read.setHtml(baseFont + stored);
        QVERIFY2(letterStyles(&read) == letterStyles(&shown),
                 qPrintable(stored + "\n" + letterStyles(&read) + "\n" + letterStyles(&shown)));
    }

    // Every look the report prints reads back from the stored text as the text had it, letter
    // by letter and paragraph by paragraph, after the report's font as the report reads it.
    void everyLookReadsBack_data()
    {
        QTest::addColumn<QString>("baseFont");
        QTest::addColumn<QString>("html");
        const QString pixels = "<font style=\"font-size:14px;color:rgb(10,20,30);\">";
        // The names become the names of the data rows. The last entry uses the bullet "dot", which
        // everyLookReadsBack() registers before it reads the text.
        const QList<std::pair<const char*, QString>> looks{
            {"strike-out", "<s>strike</s> end"},
            {"strike-out under underline", "<u>a <s>b</s> c</u> d"},
            {"an underline of its own colour",
             "a <span style=\"text-decoration:underline;text-decoration-color:#00a000\">green line</span> b"},
            {"overline", "a <span style=\"text-decoration:overline\">over</span> b"},
            {"superscript and subscript", "E = mc<sup>2</sup>, H<sub>2</sub>O"},
            {"other raisings", "a <span style=\"vertical-align:middle\">m</span> <span style=\"vertical-align:top\">t</span>"},
            {"a highlight", "a <span style=\"background-color:#ffff00\">marked</span> word"},
            {"a see-through highlight", "a <span style=\"background-color:rgba(255,0,0,100)\">red</span>"},
            {"capitals", "<span style=\"font-variant:small-caps\">Small</span> <span style=\"text-transform:uppercase\">up</span>"},
            {"spacing", "<span style=\"letter-spacing:3px\">wide</span> <span style=\"word-spacing:8px\">far apart</span>"},
            {"a weight between", "a <span style=\"font-weight:600\">semi</span> <span style=\"font-weight:300\">light</span>"},
            {"code", "a <code>mono</code> word"},
            {"a link", "see <a href=\"https://velmora.app\">the site</a>"},
            {"paragraphs", "<p>one</p><p>two</p>"},
            {"a centred paragraph", "<p align=center>middle</p><p>left</p>"},
            {"right and justified", "<p align=right>r</p><p style=\"text-align:right\">r2</p><p align=justify>j</p>"},
            {"margins and indents",
             "<p style=\"margin-left:30px;margin-right:10px;text-indent:12px\">in</p><p style=\"-qt-block-indent:2\">deep</p>"},
            {"a quote", "<blockquote>quoted</blockquote>after"},
            {"line spacing", "<p style=\"line-height:150%\">tall<br>lines</p><p style=\"line-height:30px\">least</p>"},
            {"a paragraph's background", "<p style=\"background-color:#e0e0ff\">shaded</p>"},
            {"a heading", "<h2>Title</h2>text"},
            {"a numbered list", "<ol><li>one</li><li>two</li><li>three</li></ol>after"},
            {"a bulleted list", "before<ul><li>one</li><li>two</li></ul>"},
            {"nested lists", "<ol><li>a<ul><li>b</li><li>c</li></ul></li><li>d</li></ol>"},
            {"list kinds", "<ol type=A><li>a</li></ol><ol type=i><li>b</li></ol><ul type=square><li>c</li></ul>"},
            {"numbers in brackets",
             "<ol style=\"-qt-list-number-prefix:&quot;(&quot;;-qt-list-number-suffix:&quot;)&quot;\"><li>x</li></ol>"},
            {"a rule", "above<hr>below"},
            {"lines after a paragraph", "<p>a</p><b>b<br>c</b><br>d"},
            {"an empty paragraph between", "<p align=center>a</p><p style=\"-qt-paragraph-type:empty\"><br></p><p align=center>b</p>"},
            {"a text direction", "<p dir=rtl>right to left</p>"},
            {"unbroken lines", "<p style=\"white-space:nowrap\">no break here</p>"},
            {"a bullet in a centred paragraph", "<p align=center><img src=\"ed_bullet:dot\" width=16 height=16>item</p>"},
        };
        // Two rows come from each look: one read alone, and one after a font with a size and a
        // colour of its own, where the writer has to tell the look apart from what the base gives.
        for (const auto& [name, html] : looks) {
            QTest::addRow("%s", name) << QString() << html;
            QTest::addRow("%s, after a font", name) << pixels << html;
        }
    }

    void everyLookReadsBack()
    {
        QFETCH(QString, baseFont);
        QFETCH(QString, html);
        // Registered before the first document is filled, so that the bullet's picture and its
        // table can be made.
        addFragment("dot", QSize(8, 8), KNImageFragment::KIND_BULLET);
        KNQTextDocument shown(currentPackage()->ressourceProvider());
        shown.setHtml(baseFont + html);
        const QString stored = documentToHtml(&shown, DTH_ICON_ATTRIBUTES, QSize(-1, -1), QString(), baseFont);
        KNQTextDocument before(currentPackage()->ressourceProvider());
        // Both sides go through bulletsToTables(), the original as well as the stored text, so the
        // comparison is between the two printed forms. Compared without it, a bullet that is lost
        // or doubled only in its table would go unnoticed.
        before.setHtml(bulletsToTables(baseFont + html));
        KNQTextDocument after(currentPackage()->ressourceProvider());
        after.setHtml(bulletsToTables(baseFont + stored));
        VERIFY_SAME_LOOKS(KNTextLooks(&after).text(), KNTextLooks(&before).text(), stored);
        // Stored again, the text stays as it is.
        const QString again = documentToHtml(&after, DTH_ICON_ATTRIBUTES, QSize(-1, -1), QString(), baseFont);
        KNQTextDocument reread(currentPackage()->ressourceProvider());
        reread.setHtml(baseFont + stored);
        // Here the stored text is read without tables, as an editor reads it, and written once
        // more. The result has to be the same string; a writer that added a tag or a break each
        // time would let a text grow with every opening and saving.
        QCOMPARE(documentToHtml(&reread, DTH_ICON_ATTRIBUTES, QSize(-1, -1), QString(), baseFont), stored);
        Q_UNUSED(again)
    }

    // Spaces that Qt's reader would drop (a second one, one at a line's start) read back.
    void typedSpacesReadBack_data()
    {
        QTest::addColumn<QString>("text");
        // Qt's reader folds a run of blanks into one, so the run has to be marked in the stored
        // text. The last check of the test refuses a non-breaking space right before a "b", which
        // keeps a place before "beta" where the line may break.
        QTest::newRow("two between words") << "Alpha  beta gamma";
        QTest::newRow("one at the start") << " lead";
        // The character U+2028 is Qt's break inside a paragraph, while a newline in these texts
        // starts a new paragraph. Both are places where a leading blank would be dropped on
        // reading.
        QTest::newRow("one at a line's start") << "one\u2028 two";
        QTest::newRow("a run at a paragraph's start") << "one\n   two";
        QTest::newRow("a run at the end") << "end   ";
        QTest::newRow("runs across bold") << "a **bold**  c";
        // Tabs, typed or pasted from preformatted text, which Qt's reader would make blanks.
        QTest::newRow("a tab between words") << "one\ttwo";
        QTest::newRow("a tab at the start") << "\tlead";
        QTest::newRow("tabs at a line's start") << "one\u2028\t\ttwo";
        QTest::newRow("a tab at a paragraph's start") << "one\n\ttwo";
        QTest::newRow("spaces around tabs") << " \t a \t\t b\t  c \t";
        QTest::newRow("a tab in bold") << "a**\tb\t**c";
    }

    void typedSpacesReadBack()
    {
        QFETCH(QString, text);
        QTextDocument shown;
        QTextCursor cursor(&shown);
        // Between stars the text is bold.
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // Splitting at the stars puts the bold parts at odd positions: "a **bold**  c" gives "a ",
        // "bold" and "  c", and just the second is bold. A text without stars is one plain part.
        const QStringList parts = text.split(QStringLiteral("**"));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QStringList paragraphs = parts.at(i).split(QLatin1Char('\n'));
            for (qsizetype p = 0; p < paragraphs.size(); ++p) {
                if (p > 0)
                    cursor.insertBlock();
                // The plain format is passed explicitly, because a cursor otherwise goes on with
                // the format of the text before it and the part after a bold one would be bold
                // too.
                cursor.insertText(paragraphs.at(p), i % 2 ? bold : QTextCharFormat());
            }
        }
        const QString stored = documentToHtml(&shown, 0, QSize(-1, -1), QString(), QString());
        QTextDocument read;
        read.setHtml(stored);
        // toPlainText() turns non-breaking spaces into ordinary ones, so a blank stored as
        // non-breaking passes, while one that was dropped or a tab that became a blank does not.
        QCOMPARE(read.toPlainText(), shown.toPlainText());
        QVERIFY2(shownRuns(&read, Qt::black) == shownRuns(&shown, Qt::black), qPrintable(stored));
        // Single spaces between words stay spaces, where lines may break.
        QVERIFY2(!stored.contains(QStringLiteral("&nbsp;b")) && !stored.contains(QStringLiteral("Alpha&nbsp;beta")),
                 qPrintable(stored));
    }

    // Thousands of random texts read after random base fonts, with spaces and tabs typed in:
    // the stored text read after the base font shows every letter and picture as the document
    // did.
    void randomTextsReadBackAfterTheBaseFont()
    {
        // The list mixes the ways a base can give a style: sizes in pixels, points and HTML steps,
        // weight as a tag and as a declaration, and an underline the stored text cannot close.
        const QStringList fonts{
            "",
            "<font style=\"font-size:14px;color:rgb(10,20,30);\">",
            "<font style=\"font-size:12pt;\">",
            "<font size=\"5\">",
            "<font size=-1>",
            "<b><font style=\"font-size:14px;\">",
            "<font style=\"font-weight:700;font-style:italic;font-size:11pt;\">",
            "<u><font style=\"font-family:Serif;color:rgb(0,0,255);\">",
        };
        // Each piece closes what it opens, so pieces can be joined in any order. Some already hold
        // spaces or tabs at their edges, which then meet the edges of the next piece.
        const QStringList pieces{
            "alpha", " beta ", "<br>", "<b>bold</b>", "<i>slant</i>", "<u>under</u>",
            "<span style=\"font-weight:400;\">thin</span>", "<span style=\"font-style:normal;\">upright</span>",
            "<font style=\"font-size:30px;\">big</font>", "<font style=\"font-size:20pt;\">large</font>",
            "<font size=2>small</font>", "<font size=7>huge <font style=\"font-size:30px;\">in</font></font>",
            "<font style=\"color:rgb(200,0,0);\">red <b>and bold</b></font>",
            "<font style=\"font-family:Monospace;\">mono</font>", "&nbsp;", "x&amp;y&lt;z",
            "<span style=\"white-space:pre;\">&#9;tab&#9;&#9;</span>", "<img src=\"pic\" width=5 height=4>",
            "<img src=\"card #1.png\">",
        };
        // The fixed seed gives the same run of random numbers each time, so a failing text comes
        // up again on the next run. A change to the lists or to the order of the calls changes the
        // texts that follow.
        QRandomGenerator random(111);
        for (int i = 0; i < 4000; ++i) {
            const QString font = fonts.at(random.bounded(int(fonts.size())));
            QString html;
            // The upper bound is not reached: a text has 1 to 13 pieces.
            for (int piece = random.bounded(1, 14); piece > 0; --piece)
                html += pieces.at(random.bounded(int(pieces.size())));
            QTextDocument shown;
            shown.setHtml(font + html);
            // Spaces typed anywhere, alone and in runs.
            for (int typed = random.bounded(3); typed > 0; --typed) {
                QTextCursor cursor(&shown);
                // characterCount() includes the last paragraph's end, so the positions 0 to count
                // - 1 are exactly the valid ones. An empty document has the count 1 and gets
                // position 0.
                cursor.setPosition(random.bounded(shown.characterCount()));
                // Inserts one to three characters. The inner draw gives 0, 1 or 2, and 0 stands
                // for a tab, so about one insertion in three is made of tabs.
                cursor.insertText(QString(random.bounded(1, 4), QLatin1Char(random.bounded(3) ? ' ' : '\t')));
            }
            const QString stored = documentToHtml(&shown, 0, QSize(-1, -1), QString(), font);
            QTextDocument read;
            read.setHtml(font + stored);
            const QString before = shownRuns(&shown, Qt::black);
            const QString after = shownRuns(&read, Qt::black);
            QVERIFY2(after == before, qPrintable(font + html + "\nstored: " + stored + "\nshown: " + before
                                                 + "\nread:  " + after));
            // The typed characters are not in the markup on the right, but they change no picture,
            // so names, sizes and order can be compared with the text as it was before typing.
            QCOMPARE(shownImages(font + stored), shownImages(font + html));
        }
    }

    // A long text whose words all keep one style while another changes word by word: the tag
    // of the kept style is opened once and stays open, so the stored text stays short and
    // shallow, which Qt's reader reads in a time that grows with its length only.
    void aKeptStyleIsOpenedOnce_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("italic"); // the words alternate italic, else bold
        QTest::newRow("a colour") << "<font style=\"color:rgb(200,0,0);\">" << false;
        QTest::newRow("a size") << "<font style=\"font-size:30px;\">" << false;
        QTest::newRow("a family") << "<font style=\"font-family:Monospace;\">" << false;
        // The kept style is bold in this row, so the changing one has to be italic; bold words
        // could not be told from the others here.
        QTest::newRow("bold") << "<b>" << true;
    }

    void aKeptStyleIsOpenedOnce()
    {
        QFETCH(QString, kept);
        QFETCH(bool, italic);
        const QString base = "<font style=\"font-size:14px;color:rgb(10,20,30);\">";
        const int words = 2000;
        // The formats are taken from the opening tags themselves, so the document has just what
        // the base and the kept tag would give it. The two formats then differ in one property,
        // and any second tag that is repeated was not needed.
        QTextCharFormat plain = openingCharFormat(base);
        plain.merge(openingCharFormat(kept));
        QTextCharFormat changed = plain;
        if (italic)
            changed.setFontItalic(true);
        else
            changed.setFontWeight(QFont::Bold);
        QTextDocument shown;
        QTextCursor cursor(&shown);
        // The words at odd numbers get the changed format, so the style switches 1999 times while
        // the kept one runs through the whole text.
        for (int i = 0; i < words; ++i)
            cursor.insertText(QStringLiteral("w%1 ").arg(i), i % 2 ? changed : plain);
        const QString stored = documentToHtml(&shown, DTH_ICON_ATTRIBUTES, QSize(-1, -1), QString(), base);
        QTextDocument read;
        read.setHtml(base + stored);
        QCOMPARE(shownRuns(&read, Qt::black), shownRuns(&shown, Qt::black));

        // The word boundary keeps a line break from being taken for a "b" tag and a picture from
        // being taken for an "i" tag, as neither is ever closed and both would upset the depth.
        static const QRegularExpression tag(QStringLiteral("<(/?)(b|i|u|font)\\b[^>]*>"));
        int depth = 0;
        int deepest = 0;
        qsizetype tagCharacters = 0;
        for (auto it = tag.globalMatch(stored); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // An opening tag adds one level and a closing tag takes one away. Tags that pile up,
            // opened anew at each change without closing the earlier ones, show as a growing
            // depth.
            depth += match.captured(1).isEmpty() ? 1 : -1;
            deepest = std::max(deepest, depth);
            tagCharacters += match.capturedLength();
        }
        // One tag of each kind at most; a word that changes costs its own tag and its close.
        QVERIFY2(deepest <= 6, qPrintable(QString::number(deepest)));
        // The budget is 2000 * 6 = 12000 characters. The 1000 changed words need 7 characters each
        // for their opening and closing bold or italic tag, which is 7000, and one kept tag fits
        // easily into the rest. Opening the colour again for 1000 words would cost 41 characters
        // each time, 41000 in all, and fail.
        QVERIFY2(tagCharacters <= words * 6, qPrintable(stored.left(400)));
    }

    void baseFontIsNeverWritten()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat format;
        format.setFontFamilies({"Serif"});
        // Set as a property because QTextCharFormat has a setter for the size in points but none
        // for pixels.
        format.setProperty(QTextFormat::FontPixelSize, 14);
        format.setForeground(QColor(10, 20, 30));
        cursor.insertText("x", format);
        const QString html = documentToHtml(&document, 0, QSize(-1, -1), QString(),
                                            "<font style=\"font-family:Serif;font-size:14px;color:rgb(10,20,30);\">");
        QCOMPARE(html, QStringLiteral("x"));
        // With this flag font tags are left out altogether, so the same text comes out bare
        // although no base font covers its family, size and colour.
        QCOMPARE(documentToHtml(&document, DTH_NO_FONT_SPANS, QSize(-1, -1), QString(), QString()), QStringLiteral("x"));
    }

    // A family is written as characters, whatever it holds: it can neither end its attribute
    // nor its declaration, and what is read back holds no table. (Qt reads no family back that
    // holds a double quote; the text stays as it was.)
    void familyStaysAFamily_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("readBack");
        QTest::newRow("plain") << QStringLiteral("Serif") << true;
        // Taken over unchanged, the quote would end the attribute and the rest would become a
        // table. The family itself is not expected back, just the word and no table.
        QTest::newRow("a quote and a table") << QStringLiteral("x\"><table><tr><td>y") << false;
        QTest::newRow("single quotes") << QStringLiteral("it's") << true;
        // Unprotected, the semicolon would end the family and make "color:red" a declaration of
        // its own; the last check of the test finds that as a foreground brush.
        QTest::newRow("a declaration") << QStringLiteral("a;color:red") << true;
        QTest::newRow("an entity") << QStringLiteral("R&amp;D") << true;
    }

    void familyStaysAFamily()
    {
        QFETCH(QString, family);
        QFETCH(bool, readBack);
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat format;
        format.setFontFamilies({family});
        cursor.insertText("word", format);
        const QString html = documentToHtml(&document, 0, QSize(-1, -1), QString(), QString());
        QTextDocument read;
        read.setHtml(html);
        QCOMPARE(read.toPlainText(), QStringLiteral("word"));
        // Qt keeps a table as a child frame of the root frame, so a list without children shows
        // that none was read out of the family's name.
        QVERIFY2(read.rootFrame()->childFrames().isEmpty(), qPrintable(html));
        const QTextCharFormat readFormat = read.begin().begin().fragment().charFormat();
        if (readBack)
            QCOMPARE(readFormat.fontFamilies().toStringList().value(0), family);
        QVERIFY(!readFormat.hasProperty(QTextFormat::ForegroundBrush));
    }

    void paragraphsAreJoinedByOneBreak()
    {
        QTextDocument document;
        // The newline makes two blocks. As neither has a look of its own, they need no paragraph
        // tags and are joined by a single line break.
        document.setPlainText("one\ntwo");
        QCOMPARE(documentToHtml(&document, DTH_NO_FONT_SPANS, QSize(-1, -1), QString(), QString()),
                 QStringLiteral("one<br>two"));
    }

    void plainStyleTagsCloseAroundEachFragment()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        cursor.insertText("word", underline);
        // The empty format is given on purpose; without it the cursor would carry the underline on
        // into the second part.
        cursor.insertText(" rest", QTextCharFormat());
        QCOMPARE(documentToHtml(&document, DTH_PLAIN_STYLE_TAGS, QSize(-1, -1), QString(), QString()),
                 QStringLiteral("<u>word</u> rest"));
    }

    // The user's words come back as they were typed, markup characters included.
    void markupCharactersReadBackAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("less than") << "a < b";
        QTest::newRow("ampersand") << "c & d";
        QTest::newRow("tag-like") << "<b>not bold</b>";
    }

    void markupCharactersReadBackAsText()
    {
        QFETCH(QString, text);
        QTextDocument document;
        // The text goes in as characters and not as markup, so "tag-like" holds letters and angle
        // brackets. Written without escaping, it would come back as bold words without the
        // brackets.
        document.setPlainText(text);
        const QString html = documentToHtml(&document, DTH_NO_FONT_SPANS, QSize(-1, -1), QString(), QString());
        QTextDocument readBack;
        readBack.setHtml(html);
        QCOMPARE(readBack.toPlainText(), text);
    }

    void bulletsStartLinesOnce()
    {
        addFragment("dot", QSize(8, 8), KNImageFragment::KIND_BULLET);
        QTextDocument document;
        QTextCursor cursor(&document);
        insertImage(cursor, "ed_bullet:dot");
        cursor.insertText("one");
        cursor.insertBlock();
        insertImage(cursor, "ed_bullet:dot");
        cursor.insertText("two");
        // Each bullet already stands at the start of a block, so the break between the blocks is
        // the only one written. The stored size is 16 by 16 although the fragment measures 8 by 8;
        // bulletsToTables() is where the fragment's own size appears.
        QCOMPARE(documentToHtml(&document, DTH_NO_FONT_SPANS, QSize(-1, -1), QString(), QString()),
                 QStringLiteral("<img src=\"ed_bullet:dot\" width=16 height=16>one<br>"
                                "<img src=\"ed_bullet:dot\" width=16 height=16>two"));
    }

    void iconsAndSpacers_data()
    {
        QTest::addColumn<int>("spacer");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("html");
        const QString icon = QStringLiteral("<img src=\"ed_icon:i\" style=\"x\">");
        const QString spacer = QStringLiteral("<img src=\"ed_spacer:i\" height=1 width=12>");
        // Another picture is kept as it was, without the icons' attributes.
        const QString other = QStringLiteral("<img src=\"somewhere_else\">");
        // The document holds a spacer of its own, yet one comes out: its width of 12 is taken from
        // the icon and not from the picture in the text.
        QTest::newRow("spacer 12") << 12 << 0 << spacer + icon + other;
        QTest::newRow("spacer 12 without spacers") << 12 << int(DTH_NO_SPACERS) << icon + other;
        QTest::newRow("spacer 0") << 0 << 0 << icon + other;
        // A fragment of 100 by 40 at a scale of 50 percent gives 50 by 20. The size is written
        // under DTH_ICON_ATTRIBUTES, while the rows above have none. The picture that is not an
        // icon gets neither the size nor the style.
        QTest::newRow("own size at half scale")
            << 0 << int(DTH_ICON_ATTRIBUTES)
            << QStringLiteral("<img src=\"ed_icon:i\" width=50 height=20 style=\"x\">") + other;
    }

    void iconsAndSpacers()
    {
        QFETCH(int, spacer);
        QFETCH(int, flags);
        QFETCH(QString, html);
        addIcon("i", addFragment("f", QSize(100, 40)), spacer)->setScale(50);
        QTextDocument document;
        QTextCursor cursor(&document);
        // This stands for a text that was stored before and read again. The writer drops the
        // spacer it finds and writes the icon's own; if it kept both, the gap would widen with
        // each storing.
        insertImage(cursor, "ed_spacer:i");
        insertImage(cursor, "ed_icon:i");
        insertImage(cursor, "somewhere_else");
        QCOMPARE(documentToHtml(&document, flags | DTH_NO_FONT_SPANS, QSize(-1, -1), " style=\"x\"", QString()), html);
        // Just the names of icons are listed, without the prefix, and neither the spacer nor the
        // other picture is among them.
        QCOMPARE(editorIconNames(&document), QStringList{"i"});
    }

    // A picture that is neither a bullet nor an icon keeps its name, whatever it holds, and
    // the size it was given, under every use of the text; a drop cap's mark, which the text
    // takes from its editor each time it is read, and a spacer, which icons write, are left out.
    void otherPicturesKeepTheirNamesAndSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("size"); // 0 for a side not given
        QTest::addColumn<QString>("html");
        QTest::newRow("a package picture") << "bmp_logo" << QSizeF(0, 0) << "<img src=\"bmp_logo\">";
        QTest::newRow("a set size") << "bmp_logo" << QSizeF(40, 10) << "<img src=\"bmp_logo\" width=40 height=10>";
        QTest::newRow("a file of a set width") << "@card #1.png" << QSizeF(26, 0) << "<img src=\"@card #1.png\" width=26>";
        QTest::newRow("a fractional height") << "*cmp_badge" << QSizeF(0, 12.5) << "<img src=\"*cmp_badge\" height=12.5>";
        // The quote inside the name would end the attribute, and what follows would become a width
        // and a further attribute. Escaped, the name comes back whole and the real size of 8 by 8
        // stays in force.
        QTest::newRow("markup in its name")
            << "a\" width=900 onload=\"x\"><b>" << QSizeF(8, 8)
            << "<img src=\"a&quot; width=900 onload=&quot;x&quot;&gt;&lt;b&gt;\" width=8 height=8>";
        QTest::newRow("a drop cap's mark") << "DROPCAP:story" << QSizeF(0, 0) << "";
        QTest::newRow("a spacer without its icon") << "ed_spacer:gone" << QSizeF(12, 1) << "";
    }

    void otherPicturesKeepTheirNamesAndSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSizeF, size);
        QFETCH(QString, html);
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText("a");
        QTextImageFormat image;
        image.setName(name);
        if (size.width() > 0)
            image.setWidth(size.width());
        if (size.height() > 0)
            image.setHeight(size.height());
        cursor.insertImage(image);
        cursor.insertText("b");
        // The attributes for icons are passed in each round, so a style that shows up on one of
        // these pictures would be noticed, and the flags must make no difference to them.
        for (int flags : {0, int(DTH_ICON_ATTRIBUTES), int(DTH_ICON_MAX_WIDTH | DTH_NO_SPACERS | DTH_NO_FONT_SPANS),
                          int(DTH_PLAIN_STYLE_TAGS)}) {
            const QString stored = documentToHtml(&document, flags, QSize(150, 0), " style=\"x\"", QString());
            QCOMPARE(stored, "a" + html + "b");
            const QStringList read = shownImages(stored);
            // An empty expectation means that the picture is left out, and then nothing remains to
            // be read back.
            if (!html.isEmpty())
                QCOMPARE(read, QStringList{name + QStringLiteral(" %1x%2").arg(size.width()).arg(size.height())});
        }
    }

    void iconWidthIsCappedByTheMaximum_data()
    {
        QTest::addColumn<int>("fragmentWidth");
        QTest::addColumn<int>("width");
        QTest::newRow("400") << 400 << 150;
        QTest::newRow("100") << 100 << 100;
    }

    void iconWidthIsCappedByTheMaximum()
    {
        QFETCH(int, fragmentWidth);
        QFETCH(int, width);
        addIcon("i", addFragment("f", QSize(fragmentWidth, 20)), 0);
        QTextDocument document;
        QTextCursor cursor(&document);
        insertImage(cursor, "ed_icon:i");
        // A width is written, and no height: the smaller of the icon's own width and 150. So 400
        // becomes 150 while 100 stays. The 0 in the limit has no effect on this tag.
        QCOMPARE(documentToHtml(&document, DTH_ICON_MAX_WIDTH | DTH_NO_SPACERS, QSize(150, 0), QString(), QString()),
                 QStringLiteral("<img src=\"ed_icon:i\" width=%1>").arg(width));
    }

    void unregisteredIconKeepsItsName()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        insertImage(cursor, "ed_icon:gone");
        // Without a registered icon there is no size to write, even though the flag asks for it.
        // The tag stays, so the text does not lose its reference.
        QCOMPARE(documentToHtml(&document, DTH_ICON_ATTRIBUTES, QSize(-1, -1), QString(), QString()),
                 QStringLiteral("<img src=\"ed_icon:gone\">"));
    }

    // Names come from project files: whatever one holds, Qt reads back the icon and its
    // spacer by that name, and rewriting the text for the icon's size changes nothing.
    void iconNamesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a quote") << "a\"b";
        QTest::newRow("an ampersand") << "R&D";
        QTest::newRow("an entity") << "R&amp;D";
        QTest::newRow("a less-than sign") << "a<b>c";
        // Names like this would be filled in if markup were built by repeated arg() calls, where
        // the second call also replaces markers brought in by the first.
        QTest::newRow("arguments") << "%1x%2";
        QTest::newRow("an apostrophe") << "it's";
    }

    void iconNamesReadBackAsWritten()
    {
        QFETCH(QString, name);
        KNEditorIcon* icon = addIcon(name, addFragment("f", QSize(30, 20)), 12);
        QTextDocument document;
        QTextCursor cursor(&document);
        insertImage(cursor, "ed_icon:" + name);
        insertImage(cursor, "ed_icon:" + name + "+unknown");
        const QString html = documentToHtml(&document, DTH_ICON_ATTRIBUTES, QSize(-1, -1), QString(), QString());
        // The registered icon gets its spacer, 12 wide and 1 high, and its size of 30 by 20. The
        // longer name that merely begins like it gets neither and reads as 0 by 0, so names have
        // to be compared whole.
        QCOMPARE(shownImages(html), (QStringList{"ed_spacer:" + name + " 12x1", "ed_icon:" + name + " 30x20",
                                                 "ed_icon:" + name + "+unknown 0x0"}));
        // Neither scale nor spacer was changed, so the rewrite has to give the very same string,
        // which shows that writer and rewriter escape names and order attributes alike.
        QCOMPARE(withIconResized(html, icon), html);
        QCOMPARE(shownImages(icon->imgTag(QSize(-1, -1))), QStringList{"ed_icon:" + name + " 30x20"});
    }

    // An icon's new size replaces the sizes of its pictures, however the markup was written,
    // and its spacer is written again before each of them; what Qt reads otherwise stays,
    // byte for byte, and a second rewrite changes nothing.
    void resizingAnIconIsStable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("expected");
        // The size all rows share: the test's fragment of 120 by 80 at a scale of 150 percent. It
        // is written straight after the source, and the sizes that stood in the tag before are
        // taken out.
        const QString size = QStringLiteral(" width=180 height=120");
        // Removing the width also has to leave a blank before the source, or the tag's name and
        // the attribute would run together.
        QTest::newRow("no blank before the source")
            << "star" << 0 << "<img width=\"10\"src=\"ed_icon:star\">" << "<img src=\"ed_icon:star\"" + size + ">";
        QTest::newRow("no blank after the source")
            << "star" << 0 << "<img src=\"ed_icon:star\"title=\"sun\">"
            << "<img src=\"ed_icon:star\"" + size + " title=\"sun\">";
        QTest::newRow("no blanks between sizes")
            << "star" << 0 << "<img width=\"1\"height=\"2\"src=\"ed_icon:star\"alt=\"a\">"
            << "<img src=\"ed_icon:star\"" + size + " alt=\"a\">";
        QTest::newRow("unquoted source, self-closing")
            << "star" << 0 << "<img src=ed_icon:star width=\"10\"/>x" << "<img src=ed_icon:star" + size + "/>x";
        QTest::newRow("unquoted source closing the tag")
            << "star" << 0 << "<img src=ed_icon:star/>x" << "<img src=ed_icon:star" + size + "/>x";
        QTest::newRow("single quotes") << "star" << 0 << "<img src='ed_icon:star' width='10'>"
                                       << "<img src='ed_icon:star'" + size + ">";
        QTest::newRow("a size named without a value")
            << "star" << 0 << "<img src=\"ed_icon:star\" width title=t>" << "<img src=\"ed_icon:star\"" + size + " title=t>";
        QTest::newRow("words after a slash, which Qt passes over")
            << "star" << 0 << "<img src=\"ed_icon:star\"/ width=3>" << "<img src=\"ed_icon:star\"" + size + " / width=3>";
        // Qt takes the last source of a tag, so the picture is the star. Its size goes after that
        // source, the width between the two is removed, and the first source stays as it was
        // written.
        QTest::newRow("the last of two sources")
            << "star" << 0 << "<img src=\"ed_icon:other\" width=4 src=\"ed_icon:star\">"
            << "<img src=\"ed_icon:other\" src=\"ed_icon:star\"" + size + ">";
        QTest::newRow("a tag the text does not close")
            << "star" << 0 << "a<img src=\"ed_icon:star\"" << "a<img src=\"ed_icon:star\"" + size;
        QTest::newRow("a name with a quote")
            << "a\"b" << 12 << "x<img src=\"ed_icon:a&quot;b\" width=10>y"
            << "x<img src=\"ed_spacer:a&quot;b\" height=1 width=12><img src=\"ed_icon:a&quot;b\"" + size + ">y";
        // The spacer that is already there is replaced, its width going from 5 to 12, and not
        // joined by a second one.
        QTest::newRow("a name with arguments, spacer present")
            << "%1x" << 12 << "<img src=\"ed_spacer:%1x\" height=1 width=5><img src=\"ed_icon:%1x\">"
            << "<img src=\"ed_spacer:%1x\" height=1 width=12><img src=\"ed_icon:%1x\"" + size + ">";
        // The name is compared after its entities are resolved, so the number form matches the
        // icon. The source keeps the form it had; the new spacer is written in the usual escaped
        // form.
        QTest::newRow("a name with an ampersand written as a number")
            << "R&D" << 12 << "<img src=\"ed_icon:R&#38;D\">"
            << "<img src=\"ed_spacer:R&amp;D\" height=1 width=12><img src=\"ed_icon:R&#38;D\"" + size + ">";
        // In single quotes the characters count as they stand. The icon's name itself holds the
        // entity's letters, so the first picture is this icon and the second, with a bare
        // ampersand, is another.
        QTest::newRow("an entity in single quotes is as written")
            << "R&amp;D" << 0 << "<img src='ed_icon:R&amp;D'><img src='ed_icon:R&D'>"
            << "<img src='ed_icon:R&amp;D'" + size + "><img src='ed_icon:R&D'>";
        QTest::newRow("spacer width 0 drops the spacer")
            << "star" << 0 << "a<img src=\"ed_spacer:star\" height=1 width=5>b<img src=\"ed_icon:star\">"
            << "ab<img src=\"ed_icon:star\"" + size + ">";
        // A spacer of this icon is removed wherever it stands, and a new one is placed directly
        // before the picture.
        QTest::newRow("a spacer away from its picture")
            << "star" << 7 << "<img src=\"ed_icon:star\"> and <img src=\"ed_spacer:star\" height=1 width=3>"
            << "<img src=\"ed_spacer:star\" height=1 width=7><img src=\"ed_icon:star\"" + size + "> and ";
        // The icon's tag stands here where Qt shows no picture of it: swallowed by an unfinished
        // tag, in a comment, in another tag's attribute and in a closing tag. The last picture is
        // real, but its name merely starts with the icon's. A search for the bare string would hit
        // these places, so the whole text has to come back unchanged.
        const QString hidden = QStringLiteral("a <3 <img src=\"ed_icon:star\"> b<!-- <img src=\"ed_icon:star\"> -->"
                                              "<a title=\"<img src='ed_icon:star'>\">x</a></b <img src=ed_icon:star>>"
                                              "<img src=\"ed_icon:starfish\" width=1>");
        QTest::newRow("pictures Qt does not show") << "star" << 12 << hidden << hidden;
    }

    void resizingAnIconIsStable()
    {
        QFETCH(QString, name);
        QFETCH(int, offset);
        QFETCH(QString, markup);
        QFETCH(QString, expected);
        KNEditorIcon* icon = addIcon(name, addFragment("f", QSize(120, 80)), offset);
        icon->setScale(150);
        const QString once = withIconResized(markup, icon);
        QCOMPARE(once, expected);
        // A second rewrite finds the sizes and spacers the first one wrote and must replace them
        // with the same ones.
        QCOMPARE(withIconResized(once, icon), once);
        QStringList images;
        for (const QString& image : shownImages(markup)) {
            // The expected list is worked out from what Qt reads in the old markup. Old spacers of
            // the icon are skipped, other pictures are kept, and each picture of the icon becomes
            // its spacer, if it has one, and the new size. The blank after the name belongs to the
            // comparison: it separates name and size, so "star" does not match "starfish".
            if (image.startsWith("ed_spacer:" + name + " "))
                continue;
            if (!image.startsWith("ed_icon:" + name + " ")) {
                images << image;
                continue;
            }
            if (offset > 0)
                images << "ed_spacer:" + name + " " + QString::number(offset) + "x1";
            images << "ed_icon:" + name + " 180x120";
        }
        QCOMPARE(shownImages(once), images);
    }

    void usedTilesAreSortedAndJoined()
    {
        QCOMPARE(usedTilesText(), QString());
        KNTilePackageTile* wall = miniatureTile("wall", "Wall");
        KNTilePackageTile* door = miniatureTile("door", "Door");
        place(wall, 0, 0);
        QCOMPARE(usedTilesText(), QStringLiteral("Wall"));
        place(door, 2, 0);
        // Door was placed last but comes first: the order is that of the names and not of the
        // placing.
        QCOMPARE(usedTilesText(), QStringLiteral("Door & Wall"));
        place(wall, 4, 0);
        // A tile placed twice is listed twice. Commas separate the names up to the last one, which
        // is joined by the ampersand.
        QCOMPARE(usedTilesText(), QStringLiteral("Door, Wall & Wall"));
        QCOMPARE(expandReportTags("Tiles: [[tag_used_tiles]]."), QStringLiteral("Tiles: Door, Wall & Wall."));
        QCOMPARE(expandReportTags("no tags"), QStringLiteral("no tags"));
    }

    void bulletLinesBecomeTables()
    {
        addFragment("dot", QSize(8, 8), KNImageFragment::KIND_BULLET)->setBulletIndent(20);
        const QString bullet = QStringLiteral("<img src=\"ed_bullet:dot\" width=16 height=16>");
        // The cell's width of 20 is the bullet's indent. The picture is named by its fragment
        // without the bullet prefix, and in the fragment's size of 8 by 8 in place of the stored
        // 16 by 16.
        const QString table = QStringLiteral("<table><tr><td width=20 align=right><img src=\"dot\" width=8 height=8></td><td>");
        const QString end = QStringLiteral("</td></tr></table>");
        // The breaks before and between the bullet lines are gone from the result, as a table
        // starts and ends its own line; a break kept beside it would print as an empty line.
        QCOMPARE(bulletsToTables("intro<br>" + bullet + "one<br>" + bullet + "two"),
                 "intro" + table + "one" + end + table + "two" + end);
    }

    // Whatever tags a stored text holds open over a bullet line, also one closed or opened in
    // the line, the report prints the line's words in the cell beside the bullet, each letter
    // as the editor shows the stored text.
    void bulletLinesPrintAsTheEditorReadsThem_data()
    {
        QTest::addColumn<QString>("html");
        const QString bullet = QStringLiteral("<img src=\"ed_bullet:dot\" width=16 height=16>");
        // The size is opened before the bullet line and closed inside it. Once the line sits in a
        // table cell, that closing tag would stand in the cell without its opening one, so the
        // words would not print as the editor shows them.
        QTest::newRow("a size closed in the line")
            << "<font style=\"font-size:10px;\">yet small<br>" + bullet + "</font>word after bullet";
        QTest::newRow("bold over the line and after") << "<b>bold<br>" + bullet + "still bold<br>after</b> plain";
        QTest::newRow("bold closed in the line") << "<b>bold<br>" + bullet + "half</b> plain<br>after";
        // The closing tags come in the wrong order: the colour ends while the underline inside it
        // is still open, and then the underline ends. What counts is how Qt reads this, not how it
        // was meant.
        QTest::newRow("a colour closed over an underline opened in the line")
            << "<font style=\"color:rgb(200,0,0);\">red<br>" + bullet + "a <u>b</font> c</u><br>after";
        // The line closes italic though nothing opened it; such a tag must not disturb the cell.
        QTest::newRow("a tag closed that is open nowhere") << "a<br>" + bullet + "x</i>y<br>z";
        QTest::newRow("two lines under one size")
            << "<font style=\"font-size:10px;\">a<br>" + bullet + "b<br>" + bullet + "c</font>d<br>e";
        QTest::newRow("an underline opened in the line and closed after it")
            << "a<br>" + bullet + "b <u>c<br>d</u> e";
        QTest::newRow("a bullet line ending its paragraph") << "<p>a<br>" + bullet + "<b>b</p><p>c</b></p>";
    }

    void bulletLinesPrintAsTheEditorReadsThem()
    {
        QFETCH(QString, html);
        addFragment("dot", QSize(8, 8), KNImageFragment::KIND_BULLET)->setBulletIndent(20);
        KNQTextDocument editor(currentPackage()->ressourceProvider());
        editor.setHtml(html);
        const QString tables = bulletsToTables(html);
        KNQTextDocument report(currentPackage()->ressourceProvider());
        report.setHtml(tables);
        // Two empty lists would be equal, so the editor has to show words beside a bullet before
        // the comparison says something.
        QVERIFY(!BulletLines::wordsBesideBullets(&editor).isEmpty());
        QVERIFY2(BulletLines::wordsBesideBullets(&report) == BulletLines::wordsBesideBullets(&editor),
                 qPrintable(tables + "\nreport: " + BulletLines::wordsBesideBullets(&report).join(" | ")
                            + "\neditor: " + BulletLines::wordsBesideBullets(&editor).join(" | ")));
        // The words alone may agree while a size or colour got lost at the edge of the cell, so
        // the runs with their styles are compared as well.
        VERIFY_SAME_LOOKS(BulletLines::runs(&report), BulletLines::runs(&editor), tables);
    }

    // A bullet line of an edited text closes every tag it opens and opens every tag it
    // closes: no tag of the stored text reaches over its line's ends into the table the
    // report makes of it.
    void bulletLinesAreStoredWithTheirOwnTags_data()
    {
        QTest::addColumn<QString>("shown");
        const QString bullet = QStringLiteral("<img src=\"ed_bullet:dot\" width=16 height=16>");
        QTest::newRow("a size before the line") << "a <span style=\"font-size:10px\">yet small</span><br>" + bullet
                                                       + "word after bullet";
        QTest::newRow("a size over the line")
            << "<span style=\"font-size:10px\">small<br>" + bullet + "still small</span><br>plain";
        QTest::newRow("bold and a colour before the line")
            << "<b>bold <span style=\"color:#c00000\">red</span></b><br>" + bullet + "plain";
        QTest::newRow("a bullet after words") << "<i>a " + bullet + "b</i> c";
    }

    void bulletLinesAreStoredWithTheirOwnTags()
    {
        QFETCH(QString, shown);
        addFragment("dot", QSize(8, 8), KNImageFragment::KIND_BULLET);
        QTextDocument document;
        document.setHtml(shown);
        const QString stored = documentToHtml(&document, 0, QSize(-1, -1), QString(), QString());
        static const QRegularExpression tag(QStringLiteral("<(/?)(\\w+)[^>]*>"));
        // Takes what follows a bullet's picture up to the next break or the end of the text. The
        // inner match is the shortest possible one, so two bullet lines are not taken as one.
        static const QRegularExpression line(QStringLiteral("<img src=\"ed_bullet:[^>]*>(.*?)(<br>|$)"));
        for (auto lines = line.globalMatch(stored); lines.hasNext();) {
            QStringList open;
            for (auto tags = tag.globalMatch(lines.next().captured(1)); tags.hasNext();) {
                const QRegularExpressionMatch match = tags.next();
                // A picture's tag has no closing counterpart and would stay in the list of open
                // tags.
                if (match.captured(2) == QLatin1String("img"))
                    continue;
                // A closing tag has to find its opening tag within the same line; removeOne()
                // gives false when the tag was opened before the line. What is left in the list
                // after the loop was opened here and closed later, which is the opposite case.
                if (match.captured(1).isEmpty())
                    open << match.captured(2);
                else
                    QVERIFY2(open.removeOne(match.captured(2)), qPrintable(stored));
            }
            QVERIFY2(open.isEmpty(), qPrintable(stored));
        }
        KNQTextDocument editor(currentPackage()->ressourceProvider());
        editor.setHtml(stored);
        KNQTextDocument report(currentPackage()->ressourceProvider());
        report.setHtml(bulletsToTables(stored));
        QCOMPARE(BulletLines::wordsBesideBullets(&report), BulletLines::wordsBesideBullets(&editor));
        VERIFY_SAME_LOOKS(BulletLines::runs(&report), BulletLines::runs(&editor), stored);
    }

    // A bloc's composed text shows its bullets as tables; an effect's text keeps them.
    void composedTextsTurnBulletsIntoTables()
    {
        addFragment("dot", QSize(8, 8), KNImageFragment::KIND_BULLET)->setBulletIndent(20);
        const QString text = QStringLiteral("<img src=\"ed_bullet:dot\" width=16 height=16>one");
        // The second argument decides: false returns the stored bullet as it is, true its table.
        QCOMPARE(controller()->composeText({text}, false, QVariant()), text);
        QCOMPARE(controller()->composeText({text}, true, QVariant()),
                 QStringLiteral("<table><tr><td width=20 align=right><img src=\"dot\" width=8 height=8></td><td>one</td></tr></table>"));
    }

    // A bullet of an unknown fragment stays, and the later ones are still converted.
    void unknownBulletIsLeftAndTheRestConverted()
    {
        addFragment("dot", QSize(8, 8), KNImageFragment::KIND_BULLET);
        const QString unknown = QStringLiteral("<img src=\"ed_bullet:none\" width=16 height=16>");
        const QString known = QStringLiteral("<img src=\"ed_bullet:dot\" width=16 height=16>");
        // The unknown bullet comes first, so a conversion that gave up there would leave the known
        // one unconverted too.
        const QString converted = bulletsToTables(unknown + "a<br>" + known + "b");
        QVERIFY2(converted.startsWith(unknown + "a"), qPrintable(converted));
        QVERIFY2(converted.contains("<img src=\"dot\""), qPrintable(converted));
        QVERIFY(converted.endsWith("b</td></tr></table>"));
    }

    // Pictures are named as authors name their files. Each name reaches its file as a picture
    // of the package, also once the text holding it is stored, as a bullet, whose fragment the
    // package names by the file, once the bullet's line is its table, and as the picture of an
    // icon of that name.
    void namesReachTheirPictures_data()
    {
        QTest::addColumn<QString>("name");
        // In an address some of these characters have a meaning: a hash starts the fragment, a
        // question mark the query, and %41 stands for the letter A. A name turned into a QUrl
        // without care would then point to another file or to none.
        QTest::newRow("a hash") << "card #1.png";
        QTest::newRow("a question mark") << "why?.png";
        QTest::newRow("an escape") << "a%41.png";
        QTest::newRow("a percent sign") << "100% off.png";
        QTest::newRow("an ampersand") << "R&D.png";
        QTest::newRow("an entity") << "R&amp;D.png";
        QTest::newRow("a quote") << "say \"hi\".png";
        QTest::newRow("an apostrophe") << "it's.png";
        QTest::newRow("a less-than sign") << "a<b.png";
        QTest::newRow("a space") << "a b.png";
    }

    void namesReachTheirPictures()
    {
        QFETCH(QString, name);
        const QString depot = project->path("depot");
        QVERIFY(QDir().mkpath(depot));
        currentPackage()->information()->setDepotPath(depot);
        QImage file(13, 9, QImage::Format_RGB32);
        file.fill(Qt::blue);
        QVERIFY(file.save(depot + QLatin1Char('/') + name, "PNG"));
        const QString reference = QLatin1Char('@') + name;
        // A name has to survive the way into an address and back unchanged, since Qt asks a
        // document for its pictures by QUrl.
        QCOMPARE(KNQRessourceProvider::nameOfUrl(KNQRessourceProvider::urlOfName(reference)), reference);

        // No size is given, so the picture is drawn as large as its file, 13 by 9. The markup is
        // escaped by hand here, so this step does not depend on the writer.
        QCOMPARE(inkOf("<img src=\"" + reference.toHtmlEscaped() + "\">", Qt::blue).size(), QSize(13, 9));

        // The fragment's guid is the file's reference, but addFragment() fills its own pixmap with
        // red. Blue ink in the table below therefore proves that the picture was taken from the
        // file by its name.
        addFragment(reference, QSize(8, 8), KNImageFragment::KIND_BULLET)->setBulletIndent(20);
        QTextDocument edited;
        QTextCursor cursor(&edited);
        insertImage(cursor, "ed_bullet:" + reference);
        cursor.insertText("one");
        const QString stored = documentToHtml(&edited, DTH_NO_FONT_SPANS, QSize(-1, -1), QString(), QString());
        const QString tables = bulletsToTables(stored);
        QVERIFY2(tables.startsWith("<table><tr><td width=20 align=right>"), qPrintable(tables));
        QCOMPARE(shownImages(tables), QStringList{reference + " 8x8"});
        // The file measures 13 by 9 and is drawn at the size given in the table, that of the
        // fragment.
        QCOMPARE(inkOf(tables, Qt::blue).size(), QSize(8, 8));

        QTextDocument pictureText;
        QTextCursor pictureCursor(&pictureText);
        pictureCursor.insertText("see ");
        insertImage(pictureCursor, reference);
        const QString withPicture = documentToHtml(&pictureText, DTH_ICON_ATTRIBUTES, QSize(-1, -1), QString(), QString());
        // The picture has no size of its own in the stored text, and none is invented for it, so
        // the drawing below shows the file's full 13 by 9.
        QCOMPARE(shownImages(withPicture), QStringList{reference + " 0x0"});
        QCOMPARE(inkOf(withPicture, Qt::blue).size(), QSize(13, 9));

        // Cutting off the four characters of ".png" leaves an icon name with the same special
        // characters. The icon shows the fragment's red pixmap, so blue and red tell the file and
        // the icon apart.
        const QString iconName = name.chopped(4);
        addIcon(iconName, addFragment("f", QSize(30, 20)), 0);
        QTextDocument iconText;
        QTextCursor iconCursor(&iconText);
        insertImage(iconCursor, "ed_icon:" + iconName);
        const QString withIcon = documentToHtml(&iconText, DTH_ICON_ATTRIBUTES, QSize(-1, -1), QString(), QString());
        QCOMPARE(inkOf(withIcon, Qt::red).size(), QSize(30, 20));
    }

    // Two names that Qt reads as one address each show their own picture, whichever comes
    // first, in the text laid out and drawn.
    void namesOfOneAddressReachTheirOwnPictures_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("a space, then its escape") << "a b.png" << "a%20b.png";
        QTest::newRow("an escape, then its space") << "a%20b.png" << "a b.png";
        QTest::newRow("an escaped letter, then the letter") << "a%41.png" << "aA.png";
    }

    void namesOfOneAddressReachTheirOwnPictures()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QString depot = project->path("depot");
        QVERIFY(QDir().mkpath(depot));
        currentPackage()->information()->setDepotPath(depot);
        QImage blue(13, 9, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(depot + QLatin1Char('/') + first, "PNG"));
        // The pictures differ in size and in colour. If both names led to one file, one colour
        // would be missing or cover a larger area than its own picture.
        QImage green(7, 5, QImage::Format_RGB32);
        green.fill(Qt::green);
        QVERIFY(green.save(depot + QLatin1Char('/') + second, "PNG"));
        // This is the condition the test rests on: Qt holds the two addresses to be equal, so a
        // lookup or a cache that goes by the address alone cannot tell the names apart.
        QCOMPARE(QUrl("@" + first), QUrl("@" + second));

        const QString html = "<img src=\"@" + first.toHtmlEscaped() + "\"> <img src=\"@" + second.toHtmlEscaped() + "\">";
        QCOMPARE(inkOf(html, Qt::blue).size(), QSize(13, 9));
        QCOMPARE(inkOf(html, Qt::green).size(), QSize(7, 5));
    }

    // Asked for a picture by its address alone, the document answers from its pictures as they
    // are now: after its text is set again, and after a picture is added or renamed.
    void aPictureAskedByItsAddressFollowsTheText()
    {
        const QString depot = project->path("depot");
        QVERIFY(QDir().mkpath(depot));
        currentPackage()->information()->setDepotPath(depot);
        const auto save = [&](const QString& name, const QColor& colour) {
            QImage file(3, 2, QImage::Format_RGB32);
            file.fill(colour);
            QVERIFY(file.save(depot + QLatin1Char('/') + name, "PNG"));
        };
        save("card #1.png", Qt::blue);
        save("card #2.png", Qt::green);
        save("card #3.png", Qt::red);
        KNQTextDocument document(currentPackage()->ressourceProvider());
        const auto colourAt = [&](const QString& name) {
            // This is the call Qt makes itself, with an address and without the name as the text
            // wrote it. It may be answered from what the document has kept, so an answer left over
            // from an earlier text would show here as the wrong colour.
            const QVariant picture = document.resource(QTextDocument::ImageResource, QUrl("@" + name));
            return picture.value<QPixmap>().toImage().pixelColor(0, 0);
        };
        document.setHtml("<img src=\"@card #1.png\">");
        QCOMPARE(colourAt("card #1.png"), QColor(Qt::blue));
        document.setHtml("<img src=\"@card #2.png\">");
        QCOMPARE(colourAt("card #2.png"), QColor(Qt::green));
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        // Adds a picture by way of a cursor, without setHtml(), so the document has to notice
        // changes made by editing too.
        insertImage(cursor, "@card #3.png");
        QCOMPARE(colourAt("card #3.png"), QColor(Qt::red));
        cursor.setPosition(0);
        // Selects the one character that stands for the first picture. Giving it a format with
        // another name renames the picture in place, without removing or inserting a character.
        cursor.setPosition(1, QTextCursor::KeepAnchor);
        QTextImageFormat renamed;
        renamed.setName("@card #1.png");
        cursor.setCharFormat(renamed);
        QCOMPARE(colourAt("card #1.png"), QColor(Qt::blue));
    }

    void providerAnswers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QSize>("size");
        // An invalid size stands for "no answer", and the test expects an invalid QVariant then.
        QTest::newRow("html type") << int(QTextDocument::HtmlResource) << "pic" << QSize();
        // A spacer needs no registered icon: whatever name follows the prefix, the answer is the
        // transparent picture, and its width comes from the tag.
        QTest::newRow("spacer") << int(QTextDocument::ImageResource) << "ed_spacer:any" << QPixmap(":/Korvane/Transparent").size();
        // The name ends at the quote, so the bullet is still found when the rest of a tag hangs on
        // to it.
        QTest::newRow("bullet with a quote after") << int(QTextDocument::ImageResource) << "ed_bullet:dot\" width=3"
                                                   << QSize(8, 8);
        QTest::newRow("unknown bullet") << int(QTextDocument::ImageResource) << "ed_bullet:none" << QSize();
        QTest::newRow("icon") << int(QTextDocument::ImageResource) << "ed_icon:i" << QSize(30, 10);
        QTest::newRow("unknown icon") << int(QTextDocument::ImageResource) << "ed_icon:gone" << QSize();
        QTest::newRow("internal tag") << int(QTextDocument::ImageResource) << "internal_tag:x" << QSize();
        QTest::newRow("package bitmap") << int(QTextDocument::ImageResource) << "{VLM}current_tile_in_list"
                                        << QPixmap(":/Korvane/help_faq").size();
        QTest::newRow("unknown name") << int(QTextDocument::ImageResource) << "nothing_here" << QSize();
    }

    void providerAnswers()
    {
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(QSize, size);
        addFragment("dot", QSize(8, 8), KNImageFragment::KIND_BULLET);
        addIcon("i", addFragment("f", QSize(30, 10)), 0);
        const QVariant answer = currentPackage()->ressourceProvider()->loadResource(type, QUrl(url));
        // Whether there is an answer is checked before its size, since a missing picture and one
        // of size 0 would otherwise be hard to tell apart.
        QCOMPARE(answer.isValid(), size.isValid());
        if (size.isValid())
            QCOMPARE(answer.value<QPixmap>().size(), size);
    }

    void miniBoardIconShowsTheRebuiltMiniature()
    {
        // This kind of icon takes its picture from the board, so it has no fragment.
        addIcon("mini", nullptr, 0, KNEditorIcon::TYPE_BOARD_MINIATURE);
        KNTilePackageRessourceProvider* provider = currentPackage()->ressourceProvider();
        const QImage empty = provider->loadResource(QTextDocument::ImageResource, QUrl("ed_icon:mini")).value<QPixmap>().toImage();
        QCOMPARE(empty.size(), QSize(50, 50));
        // This pixel is the probe: see-through while the board is empty, and opaque once the tile
        // at column 1 and row 1 is part of the miniature.
        QCOMPARE(empty.pixelColor(7, 7).alpha(), 0);
        KNTilePackageTile* wall = miniatureTile("wall", "Wall");
        wall->itemListSettings()->setMiniatureText(" ");
        place(wall, 1, 1);
        // Placing a tile does not renew the picture. The miniature that was drawn first is given
        // out until invalidateRenderedBoard() is called, so code that changes the board has to
        // call it before the icon can show the change.
        QCOMPARE(provider->loadResource(QTextDocument::ImageResource, QUrl("ed_icon:mini")).value<QPixmap>().toImage(), empty);
        controller()->invalidateRenderedBoard();
        const QImage rebuilt = provider->loadResource(QTextDocument::ImageResource, QUrl("ed_icon:mini")).value<QPixmap>().toImage();
        QCOMPARE(rebuilt.pixelColor(7, 7).alpha(), 255);
    }

    // The drop-cap lookup of rich text asks with an editor's guid; the editor's drop cap answers,
    // through the value of another editor when it names one with "%".
    void dropCapObjects_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("found");
        QTest::newRow("editor of a drop cap") << 1 << "letter" << true;
        QTest::newRow("through another editor") << 1 << "chosen" << true;
        QTest::newRow("names no drop cap") << 1 << "wrong" << false;
        QTest::newRow("editor without drop cap") << 1 << "plain" << false;
        QTest::newRow("unknown editor") << 1 << "nobody" << false;
        QTest::newRow("other object type") << 2 << "letter" << false;
    }

    void dropCapObjects()
    {
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(bool, found);
        auto* big = new KNDropCap;
        controller()->setDropCap(big, "big");
        // The editor "letter" names the drop cap directly. The editor "chosen" names "%choice", so
        // the value of the editor "choice" is looked up, which is set to "big" below. The editor
        // "wrong" names a drop cap that is not registered, and "plain" names none.
        const QList<QPair<QString, QString>> editors{
            {"letter", "big"}, {"choice", ""}, {"chosen", "%choice"}, {"wrong", "none"}, {"plain", ""}};
        for (const auto& [guid, dropCap] : editors) {
            auto* editor = new KNTilePackageEditorContentEditor(controller());
            editor->setGuid(guid);
            editor->setDropCap(dropCap);
            controller()->addContentEditor(editor);
        }
        // The value is set on the editor the controller finds, so the editors have to be added
        // first.
        controller()->contentEditor("choice")->setValue("big");
        const QVariant answer = currentPackage()->ressourceProvider()->loadObject(type, QUrl(url));
        QCOMPARE(answer.isValid(), found);
        if (found)
            QCOMPARE(answer.value<void*>(), static_cast<void*>(big));
    }

    void uniqueGuidsAreNotListed()
    {
        const QString guid = KNTilePackageReportEditor::uniqueGuid();
        QVERIFY(guid.startsWith("{VLM}"));
        // A new guid must not be in use by a text fragment already, or the two would share one
        // entry.
        QVERIFY(!controller()->textEditorFragment(guid));
    }
};

// The test class with Q_OBJECT is defined in this source file and not in a header, so the
// generated moc file has to be included after it.
QTEST_MAIN(TestReportRichText)
#include "tst_reportrichtext.moc"
