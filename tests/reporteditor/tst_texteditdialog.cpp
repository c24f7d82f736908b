/*
 * Drives the rich-text dialog of a report editor as a user would, with real clicks, key presses,
 * pastes and drops, and checks what it shows, stores and asks. Free helpers read pictures, words
 * and formats out of a QTextDocument; LookedText generates random markup for the largest test. A
 * fresh environment and package are built before each test, and the dialogs that the code under
 * test runs are answered by answer(), which records them in shared lists. Most round-trip tests
 * follow one path: store a text in story, open the dialog, edit, read what it shows, press Ok,
 * then render the stored text in a report document and compare. What is shown must be read before
 * Ok, since the stored text is read afterwards.
 */
#include "texteditfixture.h"

#include "bulletlines.h"
#include "hangguard.h"
#include "heavytexts.h"
#include "hugenumbers.h"
#include "shownruns.h"

#include "knassetcreatordialog.h"
#include "kncolorpickerbutton.h"
#include "kndialogrunner.h"
#include "kndropcapprocessor.h"
#include "kneditoricon.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knqtextdocument.h"
#include "knreporteditortexteditdialog.h"
#include "knreportrichtext.h"
#include "knsettingsmanager.h"
#include "kntextlooks.h"
#include "kntabledepthguard.h"
#include "kntilepackagebitmap.h"
#include "kntilepackageinformation.h"
#include "kntilepackageressourceprovider.h"
#include "knwarningdialog.h"
#include "sanitizerslowdown.h"
#include "slowmarkup.h"
#include "lookscompare.h"
#include "velmoratest.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

using namespace TextEditFixture;

namespace {

// One picture as its tag describes it. The sizes come from the character format, not from the
// picture itself, so a tag without a width gives 0 there as well.
struct Image
{
    QString name;
    qreal width;
    qreal height; // 0 when the tag has no height
};

// The pictures the text shows, in order.
QList<Image> imagesOf(QTextDocument* document)
{
    QList<Image> images;
    // Blocks inside table cells belong to the same chain as the others, so pictures in tables are
    // found too, in reading order.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A fragment is a run of characters of one format. Two pictures of the same name and size
        // with nothing between them therefore count as one entry; keep some text between equal
        // pictures in a test that counts them.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                images << Image{image.name(), image.width(), image.height()};
            }
        }
    }
    return images;
}

// Each picture the text shows by its name, the size its tag gives and the size of the picture
// its name reaches (1 x 1 for none); an icon only by its name, as the editor caps its width.
// A bullet by its fragment's name, as the report's bullet tables name it.
QStringList shownPictures(QTextDocument* document)
{
    QStringList shown;
    for (const Image& image : imagesOf(document)) {
        if (image.name.startsWith("ed_icon:")) {
            shown << image.name;
            continue;
        }
        // Asked for as Qt asks for it, built-in names as "qrc" addresses.
        const QUrl url(image.name.startsWith(":/") ? "qrc" + image.name : image.name);
        // The document itself is asked, so the answer comes from whatever provider or loader that
        // document has. This is what makes the comparison of editor and report meaningful: both
        // are asked for the same name, and a picture that one of them cannot reach shows up as
        // another size.
        const QVariant picture = document->resource(QTextDocument::ImageResource, url);
        // A resource may arrive as a QImage or as a QPixmap, and a QVariant holding one does not
        // have to convert to the other, so the type is checked before the size is read.
        const QSize size =
            picture.typeId() == QMetaType::QImage ? picture.value<QImage>().size() : picture.value<QPixmap>().size();
        // The prefix "ed_bullet:" is 10 characters long. The name is put before the pattern rather
        // than passed to arg, so a percent sign in a file name is not taken for a place marker. A
        // picture bmp_logo of 24 x 12 with a tag of 40 by 10 gives "bmp_logo 40x10 of 24x12".
        const QString name = image.name.startsWith("ed_bullet:") ? image.name.mid(10) : image.name;
        shown << name
                     + QStringLiteral(" %1x%2 of %3x%4").arg(image.width).arg(image.height).arg(size.width()).arg(size.height());
    }
    return shown;
}

// Finds the text field by its object name. The callers use the result without a check, so renaming
// the field in the dialog breaks nearly the whole test class at once.
QTextEdit* textEditOf(QDialog& dialog)
{
    return dialog.findChild<QTextEdit*>(QStringLiteral("textEdit"));
}

// The dialog shown, with its text field focused and its cursor at the text's end.
QTextEdit* shownAtTheEnd(QDialog& dialog)
{
    dialog.show();
    // A helper that returns a value cannot use QVERIFY, which returns nothing. It gives a null
    // pointer instead when the window does not appear in time, and the caller checks that pointer
    // before going on.
    if (!QTest::qWaitForWindowExposed(&dialog))
        return nullptr;
    QTextEdit* edit = textEditOf(dialog);
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    return edit;
}

// Clipboard data of that text in that format, and of that plain text unless it is empty.
QMimeData* mimeOf(const QString& format, const QString& text, const QString& plain)
{
    // The caller owns the data until it hands it on. The clipboard takes ownership in setMimeData,
    // while a drop event does not, so a test that drops the data has to delete it.
    auto* mime = new QMimeData;
    mime->setData(format, text.toUtf8());
    // Without plain text the dialog has nothing to fall back on, which lets a test tell rich text
    // that was read from rich text that was replaced.
    if (!plain.isEmpty())
        mime->setText(plain);
    return mime;
}

QToolBar* toolBarOf(QDialog& dialog)
{
    return dialog.findChild<QToolBar*>();
}

// Finds a toolbar action by its text. The condition is read from left to right, so skip goes down
// just for actions whose text matches: with skip 1, the first "Insert picture" is passed over and
// the second is returned. The result is null when there are too few matches, which some tests use
// to show that an action is absent.
QAction* actionNamed(QDialog& dialog, const QString& text, int skip = 0)
{
    for (QAction* action : toolBarOf(dialog)->actions()) {
        if (action->text() == text && skip-- == 0)
            return action;
    }
    return nullptr;
}

// Clicks the action's button instead of calling QAction::trigger, so the path through the toolbar
// widget is tested as well. A failed QVERIFY here leaves this helper alone: the failure is
// recorded, but the calling test runs on unless it asks QTest::currentTestFailed.
void trigger(QDialog& dialog, QAction* action)
{
    QVERIFY(action);
    QWidget* button = toolBarOf(dialog)->widgetForAction(action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// textCursor returns a copy, so the moved cursor has to be set again to take effect. Moving
// without KeepAnchor also drops a selection. The position counts characters from 0, with a line
// end counting as one.
void placeCursor(QDialog& dialog, int position)
{
    QTextCursor cursor = textEditOf(dialog)->textCursor();
    cursor.setPosition(position);
    textEditOf(dialog)->setTextCursor(cursor);
}

// Takes the button's object name, not its caption. The name has to exist in the dialog, as the
// result of the search goes straight into the click.
void press(QDialog& dialog, const char* button)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
}

// Chooses the entry of that text in a fragment box, then presses the action after the box.
void insertFrom(QDialog& dialog, const char* box, const QString& entry)
{
    auto* combo = dialog.findChild<QComboBox*>(box);
    QVERIFY(combo);
    // An entry that is not in the box gives index -1, which clears the choice, so the texts used
    // by the tests must match the fragments' names exactly.
    combo->setCurrentIndex(combo->findText(entry));
    QList<QAction*> actions = toolBarOf(dialog)->actions();
    // The box stands in the toolbar as a widget action, and the action that inserts its entry is
    // expected right behind it. The loop ends one short of the last action so that i + 1 is in the
    // list. Putting something between box and action in the dialog would make this press the wrong
    // one.
    for (int i = 0; i + 1 < actions.size(); ++i) {
        if (toolBarOf(dialog)->widgetForAction(actions.at(i)) == combo)
            return trigger(dialog, actions.at(i + 1));
    }
    QFAIL("no action after the box");
}

// Each word of the text with the size (in pixels at 96 dots an inch), colour, family and
// weight of its first letter; a letter without a colour of its own has the plain colour.
QString wordStyles(QTextDocument* document, const QColor& plain)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QStringList words;
    // A bullet is no word; it stands in a cell of its own in the report.
    const QString text = document->toPlainText().replace(QChar::ObjectReplacementCharacter, QLatin1Char(' '));
    // The placeholder was replaced by a single space, one character for one, so the offsets of the
    // matches are still positions in the document.
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QTextCursor cursor(document);
        // A cursor reports the format of the character before it, hence the step of one. In "Once
        // upon" the second word starts at 5, and a cursor at 6 reads the format of its "u".
        cursor.setPosition(int(match.capturedStart()) + 1);
        const QTextCharFormat format = cursor.charFormat();
        // The format's font holds just what the markup sets. Resolving it against the document's
        // default font fills in the rest, so a word without a size of its own still has one to
        // compare.
        const QFont font = format.font().resolve(document->defaultFont());
        // A font sized in points has a pixel size of -1, so its points are converted: 12 points
        // give 12 * 96 / 72 = 16 pixels. That lets texts sized in different units be compared by
        // what they come to.
        const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
        const QColor colour = format.foreground().style() != Qt::NoBrush ? format.foreground().color() : plain;
        // A word "upon" of 30 pixels in rgb(200,0,0) starts as "upon[30px #c80000 ", followed by
        // its family and weight. Plain strings are compared, so a failing QCOMPARE prints the
        // whole text with its styles.
        words << QStringLiteral("%1[%2px %3 %4 %5]")
                     .arg(match.captured(), QString::number(size), colour.name(), font.family())
                     .arg(font.weight());
    }
    return words.join(QLatin1Char(' '));
}

// A random report text of the looks the report prints: lines, paragraphs of every alignment,
// margin, indent, spacing and background, headings, quotes, rules, numbered and bulleted
// lists nested, bullet lines, and words struck out, raised, lowered, highlighted, in
// capitals, spaced, bold, slanted, underlined, over-lined, coloured, sized, in code and in
// links, nested in each other.
class LookedText
{
public:
    // The texts depend on the seed alone within one build, so a failing text can be made again by
    // its number.
    explicit LookedText(quint32 seed)
        : random(seed)
    {
    }

    // Joins 1 to 5 blocks, as the upper bound of bounded is left out. The closing line of its own
    // gives the typed letter a plain place at the end, whatever block came before.
    QString next()
    {
        QString text;
        for (int block = random.bounded(1, 6); block > 0; --block)
            text += this->block(0);
        // A word last, where the edit types.
        return text + QStringLiteral("<br>end");
    }

private:
    // The list must hold at least one entry, since the drawn number is used as an index unchecked.
    QString pick(const QStringList& list) { return list.at(random.bounded(int(list.size()))); }

    // Builds 1 to 3 pieces: about half are plain words, four in ten are a tag around a further
    // call, and one in ten is a line break. The depth bounds the recursion, as at 3 nothing but
    // plain words is drawn. From depth 0 up to three tags can be nested, from depth 1 up to two.
    QString words(int depth)
    {
        static const QStringList tags{
            "<b>%1</b>", "<i>%1</i>", "<u>%1</u>", "<s>%1</s>", "<sup>%1</sup>", "<sub>%1</sub>",
            "<span style=\"background-color:#ffff00\">%1</span>", "<span style=\"text-decoration:overline\">%1</span>",
            "<span style=\"font-variant:small-caps\">%1</span>", "<span style=\"text-transform:uppercase\">%1</span>",
            "<span style=\"letter-spacing:2px\">%1</span>", "<span style=\"word-spacing:6px\">%1</span>",
            "<font color=\"#c00000\">%1</font>", "<span style=\"font-size:20px\">%1</span>", "<code>%1</code>",
            "<a href=\"https://velmora.app\">%1</a>", "<span style=\"font-weight:600\">%1</span>",
            "<span style=\"vertical-align:middle\">%1</span>", "<span style=\"background-color:rgba(0,0,255,60)\">%1</span>",
            "<span style=\"text-decoration:underline;text-decoration-color:#00a000\">%1</span>"};
        static const QStringList plain{"alpha", "beta", "gamma", "delta", "the mill", "turned round"};
        QString out;
        for (int piece = random.bounded(1, 4); piece > 0; --piece) {
            const int kind = random.bounded(10);
            if (kind < 5 || depth >= 3)
                out += pick(plain) + QLatin1Char(' ');
            else if (kind < 9)
                out += pick(tags).arg(words(depth + 1));
            else
                out += QStringLiteral("<br>");
        }
        return out;
    }

    // Returns the attributes that go inside an opening p tag, with a leading space, or an empty
    // string. Up to two style pieces are joined; each ends in a semicolon, so they can simply
    // follow one another, and the same piece may come twice.
    QString paragraphStyle()
    {
        static const QStringList aligns{"", " align=center", " align=right", " align=justify", " style=\"text-align:right\""};
        static const QStringList styles{"", "margin-left:24px;", "text-indent:12px;", "-qt-block-indent:1;",
                                        "line-height:150%;", "background-color:#e0f0e0;", "margin-top:4px;margin-bottom:2px;",
                                        "margin-right:30px;"};
        QString style;
        for (int i = random.bounded(3); i > 0; --i)
            style += pick(styles);
        QString align = pick(aligns);
        // One style attribute: Qt reads two of them apart.
        if (align.startsWith(QLatin1String(" style=")) && !style.isEmpty())
            align = QStringLiteral(" align=right");
        // With "margin-left:24px;" drawn and the alignment given as a style, the result is
        // align=right plus one style attribute holding the margin. Both drawn looks are kept, and
        // the tag has a single style attribute.
        return align + (style.isEmpty() ? QString() : QStringLiteral(" style=\"") + style + QLatin1Char('"'));
    }

    // Makes a list of 1 to 4 items. An item of the outer list has a chance of one in five to hold
    // a further list, and the depth check stops at that second level.
    QString list(int depth)
    {
        static const QStringList kinds{"<ol>", "<ul>", "<ol type=A>", "<ol type=i>", "<ul type=square>",
                                       "<ul type=circle>", "<ol style=\"-qt-list-number-suffix:&quot;)&quot;\">"};
        const QString opening = pick(kinds);
        QString out = opening;
        for (int item = random.bounded(1, 5); item > 0; --item) {
            out += QStringLiteral("<li>") + words(1);
            if (depth < 1 && random.bounded(5) == 0)
                out += list(depth + 1);
            out += QStringLiteral("</li>");
        }
        // The opening tag may carry attributes, so the closing tag is chosen by how the opening
        // one starts.
        return out + (opening.startsWith(QLatin1String("<ol")) ? QStringLiteral("</ol>") : QStringLiteral("</ul>"));
    }

    // Draws one of 13 cases. Repeated case labels are weights: a paragraph comes up three times in
    // 13, a plain line or a list twice, and a heading, rule or bullet once.
    QString block(int depth)
    {
        switch (random.bounded(13)) {
        case 0:
        case 1:
            // The line break ends the line here. The cases that return bare words leave it out, so
            // whatever block follows continues in the same line, which mixes inline text with
            // block markup.
            return words(0) + QStringLiteral("<br>");
        case 2:
        case 3:
        case 4:
            return QStringLiteral("<p%1>%2</p>").arg(paragraphStyle(), words(0));
        case 5:
        case 6:
            return list(depth);
        case 7:
            return pick({"<h3>%1</h3>", "<blockquote>%1</blockquote>", "<center>%1</center>", "<div>%1</div>"})
                .arg(words(0));
        case 8:
            return QStringLiteral("<hr>");
        case 9:
            // A bullet is a picture at the start of a line. This case opens the line with a line
            // break and the next one with a paragraph, the two ways in which a bullet line can
            // begin.
            return QStringLiteral("<br><img src=\"ed_bullet:dot\" width=16 height=16>") + words(1);
        case 10:
            return QStringLiteral("<p%1><img src=\"ed_bullet:star\" width=16 height=16>%2</p>").arg(paragraphStyle(), words(1));
        case 11:
            // Now and then a look the editor cannot keep.
            if (random.bounded(4) == 0) {
                // A table, a paragraph inside a list item and letters spaced by a share of the
                // font size. One quarter of one case in 13 comes here, so roughly one block in 52
                // holds such a look and most texts stay within what the dialog keeps.
                return pick({"<table><tr><td>%1</td><td>cell</td></tr></table>", "<ol><li>%1<p>more</p></li><li>next</li></ol>",
                             "<span style=\"letter-spacing:0.5em\">%1</span><br>"})
                    .arg(words(1));
            }
            return words(0);
        default:
            return words(0);
        }
    }

    // Shared by all the methods above. One more or one less draw anywhere shifts the numbers that
    // follow and so changes the later texts of the run.
    QRandomGenerator random;
};

} // namespace

// The tests run one after another on one object of this class, so the fields are shared by them
// and set anew in init. A slot whose name ends in _data fills the table for the test of the same
// name, which runs once for each row and reads its columns with QFETCH. Methods outside the slots
// section are helpers and are not run as tests.
class TestTextEditDialog : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Set by init and valid until cleanup, like story. A test must not keep either pointer in a
    // place that outlives it.
    KNTilePackageReportEditor* controller = nullptr;
    // The editor under test, named "story". Where no value is stored it shows its first content
    // entry, "Once upon a time", which is why many tests find that text without setting one.
    Editor* story = nullptr;
    // The texts of the message boxes shown so far, in order. An empty list proves that the user
    // was asked nothing.
    QStringList questions;
    // The buttons to press in the coming message boxes, first in, first out. With none left,
    // answer() presses Yes, so a test has to queue its No before the action that asks.
    QList<int> answers;
    // The ids of the messages sent since init. Tests look here for the one that says the report's
    // editable items changed.
    QList<int> messages;
    // The class names of the dialogs that were run, in order. For the text editor a further entry
    // tells whether it was still visible after Escape.
    QStringList dialogs;
    // A pointer to a member, named through PackageUnderTest and applied to a package with the ->*
    // operator. The brackets around such an expression are needed, as a call binds tighter than
    // ->*.
    QMap<QString, KNTilePackageBitmap*> KNTilePackage::*bitmaps = &PackageUnderTest::bitmapMap;

    // Registers an icon as if an earlier session had inserted it, so that a stored text can name
    // it: the icon "{VLM}w" answers to "ed_icon:{VLM}w". The spacer width should match the width
    // of the ed_spacer tag in the text, where there is one.
    KNEditorIcon* storedIcon(const QString& name, const QString& fragment, int spacer = 0)
    {
        auto* icon = new KNEditorIcon;
        icon->setName(name);
        icon->setFragment(controller->imageFragment(fragment));
        icon->setSpacerWidth(spacer);
        icon->setEditorName(QStringLiteral("story"));
        controller->setEditorIcon(icon);
        return icon;
    }

    // The words as the report prints them: the report font, then the stored text, its
    // bullet lines turned into tables.
    QString reportedWords()
    {
        // The document needs the package's provider to find the pictures that the text names.
        // Since displayText is read during the call, the result describes what is stored now: the
        // old text before Ok, the new one after it.
        KNQTextDocument report(package()->ressourceProvider());
        report.setHtml(bulletsToTables(story->displayText(QString())));
        // The same role colour that the editor's own palette gives its text stands in for letters
        // without a colour, so the two sides agree on them.
        return wordStyles(&report, QGuiApplication::palette().color(QPalette::Text));
    }

    // The package's picture "bmp_logo" (24 x 12, magenta) and its file "card #1.png" (13 x 9,
    // blue), and the icon "{VLM}kept" of the picture "small"; cleanup takes them away.
    void addPictures()
    {
        // Guards against adding twice, as the random test calls this for each of its texts. The
        // file on disk is made along with the first picture and needs no check of its own.
        if (!(package()->*bitmaps).contains(QStringLiteral("bmp_logo"))) {
            auto* logo = new KNTilePackageBitmap;
            logo->setPixmap(new QPixmap(solid(QSize(24, 12), Qt::magenta)));
            (package()->*bitmaps).insert(QStringLiteral("bmp_logo"), logo);
            // The depot directory has to exist before the image can be saved into it. A text
            // reaches the file by "@card #1.png": the space and the "#" are there on purpose,
            // since a URL would take "#" as the start of its fragment part.
            const QString depot = env->path(QStringLiteral("depot"));
            QVERIFY(QDir().mkpath(depot));
            QVERIFY(solid(QSize(13, 9), Qt::blue).save(depot + QStringLiteral("/card #1.png"), "PNG"));
            package()->information()->setDepotPath(depot);
        }
        // Checked apart from the pictures: pressing Ok on a text that no longer shows the icon can
        // drop it from the controller, while the bitmap and the file stay.
        if (!controller->editorIcon(QStringLiteral("{VLM}kept")))
            storedIcon(QStringLiteral("{VLM}kept"), QStringLiteral("small"));
    }

    // The pictures as the report prints them.
    QStringList reportedPictures()
    {
        KNQTextDocument report(package()->ressourceProvider());
        report.setHtml(bulletsToTables(story->displayText(QString())));
        return shownPictures(&report);
    }

    // The text as the report prints it, letter by letter.
    QString reportedRuns()
    {
        KNQTextDocument report(package()->ressourceProvider());
        report.setHtml(bulletsToTables(story->displayText(QString())));
        return shownRuns(&report, QGuiApplication::palette().color(QPalette::Text));
    }

    // The text as the editor shows it, letter by letter.
    QString editedRuns(KNReportEditorTextEditDialog& dialog)
    {
        QTextEdit* edit = textEditOf(dialog);
        // A widget gets its final font and palette when it is polished, which normally happens as
        // it is shown. Tests that read the text without showing the dialog would otherwise compare
        // against unfinished values.
        edit->ensurePolished();
        return shownRuns(edit->document(), edit->palette().color(QPalette::Text));
    }

    // Selects the word that starts at the first match of word (or places the cursor there
    // when select is false).
    void selectWord(KNReportEditorTextEditDialog& dialog, const QString& word, bool select = true)
    {
        QTextEdit* edit = textEditOf(dialog);
        // Takes the first match in the text, and the match may include a space. In "Once upon a
        // time", "upon" is found at 5 and selected to 9, while " upon" with select false puts the
        // cursor at 4, just behind "Once".
        const int at = int(edit->toPlainText().indexOf(word));
        QVERIFY2(at >= 0, qPrintable(word));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(at);
        // The first setPosition moved the anchor along. Keeping it for the second call is what
        // turns the move into a selection.
        if (select)
            cursor.setPosition(at + int(word.size()), QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }

    // Types the size into the size box and gives it with Enter.
    void chooseSize(KNReportEditorTextEditDialog& dialog, const QString& pixels)
    {
        auto* size = dialog.findChild<QComboBox*>("sizeBox");
        size->lineEdit()->setFocus();
        // The digits replace the old size instead of being added to it. The edit holds its size
        // until Enter, so the key at the end is part of giving it.
        size->lineEdit()->selectAll();
        QTest::keyClicks(size->lineEdit(), pixels);
        QTest::keyClick(size->lineEdit(), Qt::Key_Return);
        // A dialog that has not been closed has the result 0. Had Enter reached a default button,
        // the result would be Accepted, so this shows that the editor is still open.
        QVERIFY(!dialog.result());
    }

    // Clipboards pasted at the end of the text by the edits of their names.
    const QMap<QString, QString> pastes{
        {"paste words sized in pixels and points",
         "<p>a <span style=\"font-size:40px\">big</span> <span style=\"font-size:9pt\">small</span> end</p>"},
        {"paste words sized by steps", "<p>a <font size=7>huge</font> <font size=1>tiny</font> <font size=+1>up</font>"
                                       " <span style=\"font-size:x-large\">large</span></p>"},
        {"paste words sized in em and percent",
         "<p>a <span style=\"font-size:2em\">em</span> <span style=\"font-size:150%\">more</span> "
         "<span style=\"font-size:30px\">px <span style=\"font-size:0.5em\">half</span></span></p>"},
        {"paste tabs", "<pre>p\tq</pre><p>r<span style=\"white-space:pre\">&#9;s</span> t&#9;u</p>"},
    };

    // One edit of the table below, as the user makes it.
    void edit(KNReportEditorTextEditDialog& dialog, const QString& what)
    {
        // The strings compared below are the names used in the data tables, so they must match to
        // the letter. Selections are made first and the toolbar button is clicked second, as the
        // button works on what is selected. A name that matches nothing fails the test at the end
        // rather than passing as no edit.
        QTextEdit* edit = textEditOf(dialog);
        if (what == "none")
            return;
        if (what == "toggle bold of upon") {
            selectWord(dialog, "upon");
            trigger(dialog, actionNamed(dialog, "Bold"));
        } else if (what == "toggle italic and underline of upon") {
            selectWord(dialog, "upon");
            trigger(dialog, actionNamed(dialog, "Italic"));
            trigger(dialog, actionNamed(dialog, "Underline"));
        } else if (what == "toggle bold of time") {
            selectWord(dialog, "time");
            trigger(dialog, actionNamed(dialog, "Bold"));
        } else if (what == "a second space after Once") {
            // The cursor stands between "Once" and the space, so the text comes to hold two spaces
            // in a row. HTML joins such spaces into one when it is read, so they survive only if
            // they are stored in another form.
            selectWord(dialog, " upon", false);
            QTest::keyClick(edit, Qt::Key_Space);
        } else if (what == "a space at the start") {
            edit->moveCursor(QTextCursor::Start);
            QTest::keyClick(edit, Qt::Key_Space);
        } else if (what == "a new line opening with two spaces") {
            edit->moveCursor(QTextCursor::End);
            QTest::keyClick(edit, Qt::Key_Return);
            // Spaces at the start of a line and pairs of spaces inside it are what a plain HTML
            // reading drops, so this one line covers both.
            QTest::keyClicks(edit, "  end  of  it");
        } else if (what == "a tab after Once") {
            selectWord(dialog, " upon", false);
            QTest::keyClick(edit, Qt::Key_Tab);
        } else if (what == "a tab at the start") {
            edit->moveCursor(QTextCursor::Start);
            QTest::keyClick(edit, Qt::Key_Tab);
        } else if (pastes.contains(what)) {
            edit->moveCursor(QTextCursor::End);
            QGuiApplication::clipboard()->setMimeData(
                mimeOf(QStringLiteral("text/html"), pastes.value(what), QStringLiteral("plain")));
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            // The clipboard carries both the HTML and the word "plain". A text that ends with that
            // word would mean that the plain form was inserted and the sizes in the HTML were not
            // tested.
            QVERIFY2(!edit->toPlainText().endsWith("plain"), qPrintable(edit->toPlainText()));
            // A tab is kept where the pasted text keeps it, in preformatted text.
            if (what == "paste tabs")
                QVERIFY2(edit->toPlainText().endsWith("p\tq\nr\ts t u"), qPrintable(edit->toPlainText()));
        } else {
            QFAIL(qPrintable("unknown edit " + what));
        }
    }

    // The counterpart of reportedWords for the editor. Both go through wordStyles, each with its
    // own text colour for plain letters.
    QString editedWords(KNReportEditorTextEditDialog& dialog)
    {
        QTextEdit* edit = textEditOf(dialog);
        edit->ensurePolished();
        return wordStyles(edit->document(), edit->palette().color(QPalette::Text));
    }

    // Stands in for the user in the dialogs that go through KNDialogRunner. It records the dialog,
    // works it by its kind and gives its result back to the code that ran it. Without it a modal
    // dialog would wait for input that does not come.
    int answer(QDialog* dialog)
    {
        dialogs << QString::fromLatin1(dialog->metaObject()->className());
        if (auto* box = qobject_cast<KNMessageBox*>(dialog)) {
            questions << box->findChild<QLabel*>("mainLabel")->text();
            const int wanted = answers.isEmpty() ? KNMessageBox::MB_YES : answers.takeFirst();
            // The buttons of a message box carry the number of their answer as object name. If the
            // wanted button is not in the box nothing is clicked, and the box's unchanged result
            // is returned.
            if (auto* button = box->findChild<QPushButton*>(QString::number(wanted)))
                button->click();
            return box->result();
        }
        if (auto* notice = qobject_cast<KNWarningDialog*>(dialog)) {
            notice->accept();
            return notice->result();
        }
        if (auto* creator = qobject_cast<KNAssetCreatorDialog*>(dialog)) {
            // The value 6 is checked later, as the define badge_count, so the two places have to
            // change together.
            creator->findChild<QSpinBox*>()->setValue(6);
            QTest::mouseClick(creator->findChild<QPushButton*>("okButton"), Qt::LeftButton);
            return creator->result();
        }
        if (auto* editor = qobject_cast<KNReportEditorTextEditDialog*>(dialog)) {
            editor->show();
            // The order matters: Escape first, then the note whether the editor is still visible,
            // then Ok. Pressed after Escape, Ok also ends the exec call that waits for this
            // result.
            QTest::keyClick(textEditOf(*editor), Qt::Key_Escape);
            dialogs << QLatin1String(editor->isVisible() ? "visible" : "hidden");
            press(*editor, "okButton");
            return editor->result();
        }
        // A dialog of another class is turned down. Its name is already in dialogs, so a test that
        // compares that list notices it.
        return QDialog::Rejected;
    }

private Q_SLOTS:
    void init()
    {
        // The environment is made before the package and taken away after it, so the package is
        // built and torn down inside it. cleanup runs the same steps in reverse.
        env.emplace();
        controller = build();
        story = controller->contentEditor(QStringLiteral("story"));
        questions.clear();
        answers.clear();
        messages.clear();
        dialogs.clear();
        // From here on dialogs are answered by this object. Tests that need another reaction set a
        // runner of their own, which replaces this one until the next init.
        KNDialogRunner::setRunner([this](QDialog* dialog) { return answer(dialog); });
        // The message manager is one shared instance that outlives the test, so this connection
        // has to be cut in cleanup. Left in place, each further test would record the messages
        // once more.
        connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                [this](KNMessageManager::_Message id, QVariant) { messages << id; });
    }

    void cleanup()
    {
        // take returns a null pointer for a name that is not in the map, and deleting null does
        // nothing, so tests that did not add the pictures come through here as well.
        for (const QString& name : {QStringLiteral("bmp_logo"), QStringLiteral("card #1.png")})
            delete (package()->*bitmaps).take(name);
        KNMessageManager::instance()->disconnect(this);
        // A runner may capture this object or a local variable of the test by reference. It is
        // cleared so that no later dialog calls into something that is gone.
        KNDialogRunner::setRunner({});
        tearDown();
        env.reset();
    }

    void toolbarOffersWhatThePackageHas()
    {
        KNReportEditorTextEditDialog dialog(story);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Text editor - \"story\""));
        // With no close button in its title bar, the dialog is left through its own buttons, which
        // are the places where a change is stored or asked about.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(actionNamed(dialog, "Add Bullet"));
        QVERIFY(actionNamed(dialog, "Add board miniature"));
        auto* bullets = dialog.findChild<QComboBox*>("bulletBox");
        QCOMPARE(bullets->count(), 2);
        QCOMPARE(bullets->itemText(0), QStringLiteral("Dot"));
        auto* pictures = dialog.findChild<QComboBox*>("pictureBox");
        QCOMPARE(pictures->count(), 2);
        QCOMPARE(pictures->itemText(0), QStringLiteral("Small"));
        // The package splits its pictures into two lists, two entries here and one there. Each
        // list has its own box and its own "Insert picture" action, so the line below looks for
        // the second action of that name.
        QCOMPARE(dialog.findChild<QComboBox*>("secondPictureBox")->count(), 1);
        QVERIFY(actionNamed(dialog, "Insert picture", 1));
        // "nobody" names no creator.
        QVERIFY(dialog.findChild<QToolButton*>("badge"));
        QVERIFY(!dialog.findChild<QToolButton*>("nobody"));
        QCOMPARE(textEditOf(dialog)->toPlainText(), QStringLiteral("Once upon a time"));
    }

    void aCreatorsNameIsShownAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        // The markup is unclosed on purpose: read as HTML, it nests 16 tables in one another, and
        // the time to lay them out grows steeply with the depth.
        QTest::newRow("16 tables left open") << QStringLiteral("<table><tr><td>").repeated(16) + QStringLiteral("Badge");
        QTest::newRow("bold markup") << QStringLiteral("<b>Badge</b> & co");
        QTest::newRow("plain words") << QStringLiteral("Badge of honour");
    }

    // The tooltip of a creator's button shows the package's words as written, at once: markup
    // in them is neither applied nor laid out (16 tables left open took half a minute).
    void aCreatorsNameIsShownAsWritten()
    {
        QFETCH(QString, name);
        // The name is set before the dialog is made, as the button is made along with the dialog.
        controller->assetCreator(QStringLiteral("badge"))->setName(name);
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* button = dialog.findChild<QToolButton*>("badge");
        QVERIFY(button);
        QElapsedTimer timer;
        timer.start();
        // The event is sent by hand, which spares the delay a real hover has and leaves the timer
        // measuring the making and showing of the tooltip.
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(button, &hover);
        QCoreApplication::processEvents();
        const qint64 shown = timer.elapsed();
        QVERIFY2(shown < 1000, qPrintable(QStringLiteral("tooltip %1 ms").arg(shown)));
        QVERIFY(QToolTip::isVisible());
        // The tooltip text may itself be escaped markup. Reading it as HTML and taking the plain
        // text gives what a user sees, which must be the name with its tags as characters.
        QTextDocument tip;
        tip.setHtml(QToolTip::text());
        QCOMPARE(tip.toPlainText(), name);
        // The tooltip is a window of its own, shared by the application, and would otherwise stay
        // open into the next test.
        QToolTip::hideText();
    }

    void picturesOnlyInTheSecondList()
    {
        // Moves the two pictures of the first list to the second. With the one already there this
        // makes the 3 entries expected below, and the first box has to disappear together with its
        // action.
        for (KNImageFragment* fragment : controller->textEditorFragments(KNImageFragment::KIND_PICTURE))
            fragment->setSecondPictureList(true);
        KNReportEditorTextEditDialog dialog(story);
        QVERIFY(!dialog.findChild<QComboBox*>("pictureBox"));
        QCOMPARE(dialog.findChild<QComboBox*>("secondPictureBox")->count(), 3);
        QVERIFY(actionNamed(dialog, "Insert picture"));
        QVERIFY(!actionNamed(dialog, "Insert picture", 1));
    }

    void execShowsTheNoticeAndIgnoresEscape()
    {
        KNReportEditorTextEditDialog dialog(story);
        // exec goes through the runner, so answer() closes both dialogs in turn: the notice first,
        // then the editor, where it presses Escape and then Ok. "visible" in the expected list
        // shows that Escape did not close the editor.
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialogs, (QStringList{"KNWarningDialog", "KNReportEditorTextEditDialog", "visible"}));
    }

    void aWidePictureIsShownNarrowAndStoredAtItsSize()
    {
        storedIcon(QStringLiteral("{VLM}w"), QStringLiteral("wide"), 12);
        // The stored form pairs a spacer, 12 wide, with the icon at its full 300 by 60. The editor
        // shows one picture 150 wide in their place, so both the spacer and the full size would be
        // lost if the shown form were stored as it stands.
        story->setValue(QStringLiteral("A<img src=\"ed_spacer:{VLM}w\" height=1 width=12>"
                                       "<img src=\"ed_icon:{VLM}w\" width=300 height=60>"));
        KNReportEditorTextEditDialog dialog(story);
        const QList<Image> shown = imagesOf(textEditOf(dialog)->document());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().name, QStringLiteral("ed_icon:{VLM}w"));
        QCOMPARE(shown.first().width, 150.0);
        press(dialog, "okButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QString stored = story->value().toString();
        QVERIFY2(stored.contains("<img src=\"ed_spacer:{VLM}w\" height=1 width=12><img src=\"ed_icon:{VLM}w\" width=300 "
                                 "height=60>"),
                 qPrintable(stored));
        QVERIFY(controller->editorIcon(QStringLiteral("{VLM}w")));
        // The text names the same icon as before, so the list of editable items is unchanged and
        // nobody has to be told.
        QVERIFY(!messages.contains(KNMessageManager::MSG_REPORT_EDITABLE_ITEMS_CHANGED));
    }

    void insertingAPicture_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("height");
        QTest::newRow("120 wide, at its size") << "pictureBox" << "Small" << 120.0 << 80.0;
        // A picture wider than 150 gets the width alone. The height of 0 means that its tag has
        // none, which leaves the height to follow from the picture's proportions.
        QTest::newRow("300 wide, 150 wide alone") << "pictureBox" << "Wide" << 150.0 << 0.0;
        QTest::newRow("second list") << "secondPictureBox" << "Second" << 50.0 << 50.0;
    }

    void insertingAPicture()
    {
        QFETCH(QString, box);
        QFETCH(QString, entry);
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        // The icon names its editor by guid, whatever the editor's name.
        story->setName(QStringLiteral("Tale"));
        KNReportEditorTextEditDialog dialog(story);
        insertFrom(dialog, box.toLatin1().constData(), entry);
        const QList<Image> shown = imagesOf(textEditOf(dialog)->document());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().width, width);
        QCOMPARE(shown.first().height, height);
        // The first 8 characters are the prefix "ed_icon:"; what follows is the name under which
        // the controller keeps the icon.
        const KNEditorIcon* icon = controller->editorIcon(shown.first().name.mid(8));
        QVERIFY(icon);
        QCOMPARE(icon->fragment()->name(), entry);
        QCOMPARE(icon->editorName(), story->guid());
        press(dialog, "okButton");
        QVERIFY(messages.contains(KNMessageManager::MSG_REPORT_EDITABLE_ITEMS_CHANGED));
    }

    void deepTablesAreShownFlatAndKeptUnlessChanged_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("depth");
        // Of two depths, as the error is logged once per text.
        QTest::newRow("unchanged, the text stays") << false << 30;
        QTest::newRow("typed in, the edit is stored") << true << 31;
    }

    // A text whose tables nest too deep to lay out opens at once, flattened and with a notice;
    // Ok stores it only when the user changed it, so nothing of the text is lost.
    void deepTablesAreShownFlatAndKeptUnlessChanged()
    {
        QFETCH(bool, typed);
        QFETCH(int, depth);
        // The log has to be in use before the text is set and opened, or the entry looked for
        // below could be written elsewhere.
        env->useMainLog();
        const QString deep = tablesNested(depth);
        story->setValue(deep);
        QElapsedTimer timer;
        timer.start();
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The limit is scaled by kSanitizerSlowdown, so an instrumented build gets more time and
        // the test still tells a quick opening from one that hangs.
        QVERIFY2(timer.elapsed() < 4000 * kSanitizerSlowdown, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("tablesLabel"))->isVisible());
        // tablesNested numbers its cells from 0 outward to inward. At 30 deep the last numbered
        // cell is 29, and at 31 deep that cell is there too, so one check serves both rows.
        QVERIFY(textEditOf(dialog)->toPlainText().contains(QStringLiteral("cell 29")));
        QVERIFY(env->mainLogText().contains(
            QStringLiteral("Report item \"story\": the text has tables nested %1 deep").arg(depth)));
        if (typed) {
            textEditOf(dialog)->moveCursor(QTextCursor::End);
            QTest::keyClicks(textEditOf(dialog), QStringLiteral(" end"));
        }
        press(dialog, "okButton");
        const QString stored = story->value().toString();
        // The typed space is expected back as &nbsp;, because HTML drops or joins ordinary spaces
        // in some places. In the other row the stored text must equal the original, with its
        // tables still nested.
        if (typed)
            QVERIFY2(stored.contains(QStringLiteral("cell 29")) && stored.endsWith(QStringLiteral("&nbsp;end")),
                     qPrintable(stored));
        else
            QCOMPARE(stored, deep);
    }

    void okWithoutChangeKeepsTheText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("edit"); // what the user does before Ok
        const QString table = QStringLiteral("<p>Intro line.</p><table border=1><tr><td>A1</td><td>B1</td></tr>"
                                             "<tr><td>A2</td><td>B2</td></tr></table><p>End line.</p>");
        QTest::newRow("a table") << table << "";
        // The letter is taken out again, so the text ends as it began although it was edited in
        // between. The test expects this to count as no change.
        QTest::newRow("a table, a letter typed and deleted") << table << "type and delete";
        QTest::newRow("a table, free fonts on") << table << "free fonts on";
        QTest::newRow("a table, free fonts on and off again") << table << "free fonts on and off";
        QTest::newRow("a table holding a picture")
            << QStringLiteral("<table border=1><tr><td>Shield</td><td><img src=\"ed_icon:{VLM}kept\" width=120 "
                              "height=80></td></tr></table>")
            << "";
        QTest::newRow("a link, a heading and a foreign picture")
            << QStringLiteral("<h1>Title</h1><p>See <a href=\"http://example.org\">there</a> "
                              "<img src=\"photo.png\" width=10 height=10>.</p>")
            << "";
        QTest::newRow("font spans while free fonts are off")
            << QStringLiteral("<font style=\"font-size:30px;color:rgb(200,0,0);\">Big</font> end") << "";
    }

    // The dialog edits the stored form, which holds no tables or links: Ok after no change
    // keeps the stored text as it is, pictures and all.
    void okWithoutChangeKeepsTheText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, edit);
        // The icon is registered for each row, including those whose text does not name it. The
        // check at the end shows that an Ok without a change leaves the controller's icons alone.
        storedIcon(QStringLiteral("{VLM}kept"), QStringLiteral("small"));
        story->setValue(stored);
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        QTextEdit* text = textEditOf(dialog);
        QAction* freeFonts = actionNamed(dialog, "Enable Free Fonts");
        if (edit == "type and delete") {
            text->moveCursor(QTextCursor::End);
            QTest::keyClick(text, Qt::Key_X);
            QTest::keyClick(text, Qt::Key_Backspace);
        }
        // Both free-font rows start with these words, so both click once, and the second row
        // clicks again below. The questions that come up are answered with Yes, as no answer is
        // queued.
        if (edit.startsWith("free fonts on"))
            trigger(dialog, freeFonts);
        if (edit == "free fonts on and off")
            trigger(dialog, freeFonts);
        press(dialog, "okButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(story->value().toString(), stored);
        // The mode is stored apart from the text: it follows the toolbar even when the text itself
        // is kept.
        QCOMPARE(story->fullFont(), freeFonts->isChecked());
        QVERIFY(controller->editorIcon(QStringLiteral("{VLM}kept")));
        QVERIFY(!messages.contains(KNMessageManager::MSG_REPORT_EDITABLE_ITEMS_CHANGED));
    }

    // Pictures a package's text names, of every kind the package answers: each shows in the
    // editor as the report prints it, and keeps its name and size after a word is typed and
    // Ok, in a second session too.
    void picturesStayAfterAnEdit_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("freeFonts");
        const QList<std::pair<const char*, QString>> texts{
            {"a package picture in a line", "Look <img src=\"bmp_logo\"> here"},
            {"pictures opening lines",
             "<img src=\"bmp_logo\">opens a line<br><img src=\"@card #1.png\">opens another"},
            {"pictures of set sizes",
             "Set <img src=\"bmp_logo\" width=40 height=10> and <img src=\"@card #1.png\" width=26> sizes"},
            {"a composition, a built-in picture and an icon",
             "A <img src=\"*cmp_badge\"> B <img src=\":/Korvane/Refresh\" height=12> C "
             "<img src=\"ed_icon:{VLM}kept\" width=120 height=80>"},
            {"a picture in a paragraph", "<p>Look <img src=\"bmp_logo\"> here</p>"},
        };
        for (const auto& [name, text] : texts) {
            QTest::addRow("%s, fixed fonts", name) << text << false;
            QTest::addRow("%s, free fonts", name) << text << true;
        }
    }

    void picturesStayAfterAnEdit()
    {
        QFETCH(QString, stored);
        QFETCH(bool, freeFonts);
        addPictures();
        story->setFullFont(freeFonts);
        story->setValue(stored);
        // Read from the report before a dialog is opened, this list is the reference for both
        // sessions. It must hold as many pictures as the text has tags, otherwise a lost picture
        // could go unnoticed on both sides.
        const QStringList written = reportedPictures();
        QCOMPARE(written.size(), int(stored.count("<img")));
        // Each is found: a name that reaches no picture draws a blank of 1 x 1.
        QVERIFY2(!written.join(' ').contains(QStringLiteral("of 1x1")), qPrintable(written.join(", ")));
        // The first session types a word, so the text is written anew from the editor. The second
        // opens that result and presses Ok without a change, which shows that the stored form
        // reads back as it was shown.
        for (int round = 0; round < 2; ++round) {
            KNReportEditorTextEditDialog dialog(story);
            QTextEdit* edit = shownAtTheEnd(dialog);
            QVERIFY(edit);
            QCOMPARE(shownPictures(edit->document()), written);
            if (round == 0)
                QTest::keyClicks(edit, QStringLiteral(" more"));
            // Read before Ok closes the dialog, then compared with what the report makes of the
            // stored text.
            const QString shown = editedRuns(dialog);
            press(dialog, "okButton");
            QCOMPARE(reportedPictures(), written);
            QCOMPARE(reportedRuns(), shown);
        }
        QVERIFY(story->value().toString().contains(QStringLiteral(" more")));
        QVERIFY(controller->editorIcon(QStringLiteral("{VLM}kept")));
    }

    // A text under a drop cap that opens with a paragraph opens on its first line: the drop
    // cap's mark stands in that line, and leaves it without a line of its own.
    void aTextUnderADropCapOpensOnItsFirstLine_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a paragraph") << "<p>Oceans open the sheet</p>" << "Oceans open the sheet";
        QTest::newRow("two paragraphs") << "<p>Oceans open</p><p>the sheet</p>" << "Oceans open\nthe sheet";
        QTest::newRow("a division") << "<div>Oceans open the sheet</div>" << "Oceans open the sheet";
        QTest::newRow("plain text") << "Oceans open the sheet" << "Oceans open the sheet";
    }

    void aTextUnderADropCapOpensOnItsFirstLine()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The drop cap is registered under a name first, and the editor then refers to it by that
        // name.
        controller->setDropCap(new KNDropCap, QStringLiteral("big"));
        story->setDropCap(QStringLiteral("big"));
        story->setValue(stored);
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        // An exact comparison: a mark or an empty line left in front of the text would show up
        // here as an extra character.
        QCOMPARE(textEditOf(dialog)->toPlainText(), shown);
    }

    // Changed, the text is stored in the editor's form: the table's cells become lines.
    void aChangedTableIsStoredAsLines()
    {
        story->setValue(QStringLiteral("<p>Intro line.</p><table border=1><tr><td>A1</td><td>B1</td></tr>"
                                       "<tr><td>A2</td><td>B2</td></tr></table><p>End line.</p>"));
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        // The text is typed at the end, in the paragraph after the table. The table is not touched
        // itself, yet it is turned into lines, since a changed text is written out as a whole.
        textEditOf(dialog)->moveCursor(QTextCursor::End);
        QTest::keyClicks(textEditOf(dialog), QStringLiteral(" More."));
        press(dialog, "okButton");
        // The paragraphs keep their margins; the table is lines of its cells' text.
        QCOMPARE(story->value().toString(),
                 QStringLiteral("<p style=\"margin-top:12px;margin-bottom:12px;\">Intro line.</p>"
                                "<p style=\"margin-top:0px;margin-bottom:0px;\">A1<br>B1<br>A2<br>B2<br></p>"
                                "<p style=\"margin-top:12px;margin-bottom:12px;\">End line. More.</p>"));
    }

    void noticesForTables_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("tables");
        QTest::newRow("plain text") << QStringLiteral("<b>Plain</b> text<br>on two lines") << false;
        QTest::newRow("a table") << QStringLiteral("<table><tr><td>A1</td><td>B1</td></tr></table>") << true;
        QTest::newRow("tables 3 deep") << tablesNested(3) << true;
        QTest::newRow("tables 12 deep") << tablesNested(12) << true;
    }

    // A text with tables says, before any change, that a changed text keeps them as lines.
    void noticesForTables()
    {
        QFETCH(QString, stored);
        QFETCH(bool, tables);
        story->setValue(stored);
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        auto* notice = dialog.findChild<QLabel*>(QStringLiteral("tablesLabel"));
        QVERIFY(notice);
        QCOMPARE(notice->isVisible(), tables);
        // The wording is checked in the rows without tables as well: the label exists there with
        // its text and is merely hidden.
        QVERIFY(notice->text().contains(QStringLiteral("its tables become those lines")));
    }

    void pastingRichText_data()
    {
        QTest::addColumn<QString>("format"); // the pasted mime type, before any plain text
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dropped");    // dropped rather than pasted, without plain text
        QTest::addColumn<QString>("deepest"); // the text of the innermost cell
        QTest::addColumn<QString>("lines");   // a part of the text as pasted
        const QString table = QStringLiteral("<table border=1><tr><td>A1</td><td>B1</td></tr>"
                                             "<tr><td>A2</td><td>B2</td></tr></table>");
        const QString html = QStringLiteral("text/html");
        const QString markdown = QStringLiteral("text/markdown");
        // One cell becomes one line, row by row, so a table of two by two gives four lines in
        // reading order.
        QTest::newRow("a table") << html << table << false << "B2" << "A1\nB1\nA2\nB2";
        QTest::newRow("tables nested 20 deep") << html << tablesNested(20) << false << "core"
                                               << "cell 18\ncell 19\ncore";
        QTest::newRow("a table dropped") << html << table << true << "B2" << "A1\nB1\nA2\nB2";
        // Qt reads the HTML in markdown as HTML. At 12 levels the unbounded paste takes seconds
        // rather than minutes.
        QTest::newRow("markdown, tables nested 12 deep in its HTML")
            << markdown << tablesNested(12) << false << "core" << "cell 10\ncell 11\ncore";
        QTest::newRow("markdown dropped, tables nested 12 deep in its HTML")
            << markdown << tablesNested(12) << true << "core" << "cell 10\ncell 11\ncore";
        QTest::newRow("markdown, tables nested 16 deep in its HTML")
            << markdown << tablesNested(16) << false << "core" << "cell 14\ncell 15\ncore";
        QTest::newRow("markdown dropped, tables nested 16 deep in its HTML")
            << markdown << tablesNested(16) << true << "core" << "cell 14\ncell 15\ncore";
        // Words in front of the HTML make it part of a markdown paragraph instead of a block of
        // its own, which is another way through the reader. The row after it does the same inside
        // a list item.
        QTest::newRow("markdown, tables nested 16 deep in a paragraph's HTML")
            << markdown << QStringLiteral("Words ") + tablesNested(16) << false << "core" << "cell 15\ncore";
        QTest::newRow("markdown, tables nested 16 deep in a list item's HTML")
            << markdown << QStringLiteral("- first\n- second ") + tablesNested(16) << false << "core"
            << "cell 15\ncore";
        QTest::newRow("Qt's rich text, tables nested 16 deep")
            << QStringLiteral("application/x-qrichtext") << tablesNested(16) << false << "core"
            << "cell 14\ncell 15\ncore";
        QTest::newRow("a markdown table") << markdown << QStringLiteral("| A1 | B1 |\n|----|----|\n| A2 | B2 |\n")
                                          << false << "B2" << "A1\nB1\nA2\nB2";
    }

    // Pasted or dropped rich text, HTML or markdown, arrives as the dialog keeps it, tables as
    // lines of their cells: a deep one neither freezes the paste nor the typing in it.
    void pastingRichText()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(bool, dropped);
        QFETCH(QString, deepest);
        QFETCH(QString, lines);
        KNReportEditorTextEditDialog dialog(story);
        QTextEdit* edit = shownAtTheEnd(dialog);
        QVERIFY(edit);
        // A drop gets no plain text, so in those rows the tables can have come in just from the
        // rich form.
        QMimeData* mime = mimeOf(format, text, dropped ? QString() : QStringLiteral("plain"));

        QElapsedTimer timer;
        timer.start();
        if (dropped) {
            // The cursor is at the end of the text, so dropping on its place puts the content
            // there, where the paste of the other rows puts it too.
            const QPoint end = edit->cursorRect().center();
            // A drop is accepted after an enter event, as in a real drag. Both go to the viewport,
            // the widget inside a QTextEdit that takes the mouse and drag events.
            QDragEnterEvent enter(end, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(edit->viewport(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(end, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(edit->viewport(), &drop);
            // A drop event does not take ownership of its data. In the other branch the clipboard
            // does, so it must not be deleted there.
            delete mime;
        } else {
            QGuiApplication::clipboard()->setMimeData(mime);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        }
        // Asking for the size forces the layout to finish, so its cost falls within the time
        // measured and is not put off until the next paint.
        edit->document()->size();
        QCoreApplication::processEvents();
        const qint64 paste = timer.elapsed();
        qInfo().noquote() << QStringLiteral("paste %1 ms").arg(paste);
        QVERIFY2(paste < 1000, qPrintable(QStringLiteral("paste %1 ms").arg(paste)));
        QVERIFY2(edit->toPlainText().contains(lines), qPrintable(edit->toPlainText()));
        // A depth of 0 means that the document holds no table at all. Typing stays quick for that
        // reason, as there are no nested cells to lay out again.
        QCOMPARE(KNTableDepthGuard::depth(edit->document()), 0);

        // find returns a cursor that selects the match. The End key then drops the selection and
        // moves behind the words, so the "x" must follow the innermost cell's text directly.
        QTextCursor cell = edit->document()->find(deepest);
        QVERIFY(!cell.isNull());
        edit->setTextCursor(cell);
        timer.restart();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_X);
        edit->document()->size();
        QCoreApplication::processEvents();
        const qint64 typed = timer.elapsed();
        qInfo().noquote() << QStringLiteral("a letter typed %1 ms").arg(typed);
        QVERIFY2(typed < 1000, qPrintable(QStringLiteral("a letter typed %1 ms").arg(typed)));
        QVERIFY2(edit->toPlainText().contains(deepest + "x"), qPrintable(edit->toPlainText()));

        press(dialog, "okButton");
        // The pasted content went behind the old text, so the stored value still has to begin with
        // the original words.
        QVERIFY2(story->value().toString().startsWith(QStringLiteral("Once upon a time")),
                 qPrintable(story->value().toString()));
    }

    void textsOfHugeNumbersShow_data()
    {
        QTest::addColumn<bool>("pasted"); // pasted as HTML, else stored in the bloc
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("bounded");
        for (const bool pasted : {true, false}) {
            for (const HugeNumber& shape : hugeNumbers())
                QTest::newRow(qPrintable((pasted ? QStringLiteral("pasted, ") : QStringLiteral("stored, ")) + shape.name))
                    // Words of its own: a text is reported once for its bloc.
                    << pasted << shape.html + (pasted ? " pasted" : " stored") << shape.bounded;
        }
    }

    // A text whose markup holds numbers past a page, pasted as HTML or stored in the bloc, is
    // shown at once with its words, the log naming the bloc and the number; typing goes on.
    void textsOfHugeNumbersShow()
    {
        QFETCH(bool, pasted);
        QFETCH(QString, html);
        QFETCH(QString, bounded);
        env->useMainLog();
        if (!pasted)
            story->setValue(html);
        // Kept in a named variable so that it lives to the end of the test and covers the opening,
        // the paste and the typing. An unnamed object would be gone at the end of its own line.
        const HangGuard guard(QStringLiteral("showing the text"));
        KNReportEditorTextEditDialog dialog(story);
        QTextEdit* edit = shownAtTheEnd(dialog);
        QVERIFY(edit);
        if (pasted) {
            // No plain text is offered, so the HTML itself has to be taken in with its huge
            // numbers.
            QGuiApplication::clipboard()->setMimeData(mimeOf(QStringLiteral("text/html"), html, QString()));
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        }
        edit->document()->size();
        QCoreApplication::processEvents();
        // A letter typed after the first layout, followed by a second one: the bounds must still
        // hold when the text is laid out again.
        QTest::keyClicks(edit, QStringLiteral("z"));
        edit->document()->size();
        QCoreApplication::processEvents();
        QVERIFY2(edit->toPlainText().contains(QLatin1Char('x')), qPrintable(edit->toPlainText()));
        const QString log = env->mainLogText();
        // The entry must carry the owner's name and the bounded number, so that someone reading
        // the log finds the text and the place in it.
        QVERIFY2(log.contains(story->textOwner() + QStringLiteral(": the text's markup holds numbers past what a page can hold")),
                 qPrintable(log));
        QVERIFY2(log.contains(bounded), qPrintable(log));
    }

    void colourDialogOpensOnTheButtonsColour_data()
    {
        QTest::addColumn<int>("position"); // of the cursor, before the colour button is pressed
        QTest::addColumn<QColor>("shown");
        // "upon" covers positions 5 to 9 of the text, so 7 lies inside the red word, while 2 lies
        // inside "Once", which has no colour of its own and takes that of the report font.
        QTest::newRow("in a red word") << 7 << QColor(200, 0, 0);
        QTest::newRow("in a word of the report font's colour") << 2 << QColor(10, 20, 30);
        QTest::newRow("in a word of no colour of its own") << 20 << QColor(10, 20, 30);
    }

    // The colour dialog opens on the colour that the button shows, the colour of the text at
    // the cursor, not on white.
    void colourDialogOpensOnTheButtonsColour()
    {
        QFETCH(int, position);
        QFETCH(QColor, shown);
        story->setFullFont(true);
        story->setValue(QStringLiteral("Once <font style=\"color:rgb(200,0,0);\">upon</font> a time"));
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        placeCursor(dialog, position);
        auto* button = dialog.findChild<KNColorPickerButton*>("colorButton");
        QVERIFY(button && button->isVisible());
        // The button's icon is a swatch. Its middle pixel at 16, 16 of 32 by 32 keeps clear of a
        // border drawn around it.
        const QColor swatch = button->icon().pixmap(32, 32).toImage().pixelColor(16, 16);
        QColor opened;
        // Takes the place of the common runner. It notes the colour the dialog opened with and
        // turns the dialog down, so the text stays as it was. It holds a reference to a local
        // variable, and cleanup clears it.
        KNDialogRunner::setRunner([&opened](QDialog* colours) {
            opened = qobject_cast<QColorDialog*>(colours)->currentColor();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(opened, swatch);
        QCOMPARE(opened, shown);
    }

    void slowRichTextComesAsCharacters_data()
    {
        QTest::addColumn<QString>("format"); // the pasted mime type
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain"); // the clipboard's plain text, if any
        QTest::addColumn<QString>("pasted"); // what comes in after the text
        const QString html = QStringLiteral("text/html");
        const QString markdown = QStringLiteral("text/markdown");
        // 64 KiB of a table's rows, of list items opening a link, of struck runs in one
        // paragraph; HTML nested 5000 deep. Each took seconds to read.
        const QString table = "| a | b | c |\n|---|---|---|\n" + QStringLiteral("| a | b | c |\n").repeated(4680);
        const QString items = QStringLiteral("* [\n").repeated(16384);
        const QString struck = QStringLiteral("~a").repeated(32768);
        const QString deep = QStringLiteral("<b>").repeated(5000) + "x";
        // With no plain text on the clipboard the expected result is the source itself, character
        // for character. The next row offers plain text, which then wins over the source.
        QTest::newRow("a 64 KiB markdown table") << markdown << table << QString() << table;
        QTest::newRow("a 64 KiB markdown table with its plain text")
            << markdown << table << QStringLiteral("a b c") << QStringLiteral("a b c");
        QTest::newRow("64 KiB of markdown list items") << markdown << items << QString() << items;
        QTest::newRow("64 KiB of struck markdown runs") << markdown << struck << QString() << struck;
        QTest::newRow("HTML nested 5000 deep") << html << deep << QString() << deep;
        QTest::newRow("HTML nested 5000 deep with its plain text")
            << html << deep << QStringLiteral("x, plain") << QStringLiteral("x, plain");
        // HTML lists, a row of cells and line breaks that took a second or more; pictures, each
        // laid out again; lines of one markdown paragraph.
        const SlowMarkup slow;
        const QString preformatted = "<pre>" + QStringLiteral("a\n").repeated(20000) + "</pre>";
        QTest::newRow("an HTML list of 5000 items") << html << slow.list << QString() << slow.list;
        QTest::newRow("an HTML list of 6000 unclosed items with its plain text")
            << html << slow.unclosedList << QStringLiteral("a a") << QStringLiteral("a a");
        QTest::newRow("an HTML row of 6000 cells") << html << slow.row << QString() << slow.row;
        QTest::newRow("HTML of 10000 line breaks") << html << slow.breaks << QString() << slow.breaks;
        QTest::newRow("HTML of 20000 preformatted lines") << html << preformatted << QString() << preformatted;
        QTest::newRow("HTML of 2000 pictures") << html << slow.pictures << QString() << slow.pictures;
        QTest::newRow("markdown of 10000 lines") << markdown << slow.markdownLines << QString() << slow.markdownLines;
        // An ordinary paste of some kilobytes is read: its marks go, its table is lines of cells.
        const QString prose = QStringLiteral("A *short* paragraph with a [link](https://velmora.app) and `code`.\n\n");
        // The rows from here on hold the other side of the limit: input of this size must still be
        // read, so a rule that is too strict fails here. The marks are gone and the table has
        // become one line for each cell.
        QTest::newRow("4 KiB of ordinary markdown")
            << markdown << prose.repeated(60) + "| A1 | B1 |\n|----|----|\n| A2 | B2 |\n" << QString()
            << QStringLiteral("A short paragraph with a link and code.\n").repeated(60) + "A1\nB1\nA2\nB2";
        QTest::newRow("an ordinary HTML list and table")
            << html
            << "<ul>" + QStringLiteral("<li>An item, <b>bold</b></li>\n").repeated(60) + "</ul><table>"
                   + QStringLiteral("<tr><td>one</td><td>two</td><td>three</td></tr>\n").repeated(30) + "</table>"
            << QString() << QStringLiteral("An item, bold\n").repeated(60) + QStringLiteral("one\ntwo\nthree\n").repeated(30);
        QTest::newRow("ordinary HTML") << html << QStringLiteral("<p>A <b>bold</b> word</p><ul><li>one</li><li>two</li></ul>")
                                       << QString() << QStringLiteral("A bold word\none\ntwo");
    }

    // Rich text that would take Qt seconds to read comes in as the clipboard's plain text or,
    // when it has none, as written; an ordinary paste is still read.
    void slowRichTextComesAsCharacters()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QFETCH(QString, pasted);
        KNReportEditorTextEditDialog dialog(story);
        QTextEdit* edit = shownAtTheEnd(dialog);
        QVERIFY(edit);
        const QString before = edit->toPlainText();
        QGuiApplication::clipboard()->setMimeData(mimeOf(format, text, plain));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // No time is measured in this test. It tells the two ways apart by the text itself, since
        // markup that was read would have lost its marks.
        const QString now = edit->toPlainText();
        QVERIFY2(now.startsWith(before), qPrintable(now.left(200)));
        // A paragraph read may open or close a line around it.
        QCOMPARE(now.mid(before.size()).trimmed(), pasted.trimmed());
    }

    // A clipboard that holds nothing, as X11 gives it when no program owns it: the paste
    // inserts nothing, and Ok keeps the text.
    void pastingAnEmptyClipboardKeepsTheText()
    {
        const QVariant stored = story->value();
        KNReportEditorTextEditDialog dialog(story);
        QTextEdit* edit = shownAtTheEnd(dialog);
        QVERIFY(edit);
        const QString before = edit->toHtml();
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // The second paste happens with the whole text selected. Replacing a selection by nothing
        // would delete it, so this is the case in which an empty clipboard could cost the user the
        // text.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // The HTML is compared rather than the words, so a change of format or an extra empty
        // paragraph would be noticed too.
        QCOMPARE(edit->toHtml(), before);
        press(dialog, "okButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(story->value(), stored);
    }

    void bulletsAndTheMiniature()
    {
        // A quote in the guid ends the src attribute early if it is written as it is. The editor
        // has to show the name with the quote itself, and the stored text has to hold it as
        // &quot;.
        controller->imageFragment("dot")->setGuid(QStringLiteral("dot\"x"));
        KNReportEditorTextEditDialog dialog(story);
        trigger(dialog, actionNamed(dialog, "Add Bullet"));
        trigger(dialog, actionNamed(dialog, "Add board miniature"));
        const QList<Image> shown = imagesOf(textEditOf(dialog)->document());
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).name, QStringLiteral("ed_bullet:dot\"x"));
        QCOMPARE(shown.at(1).width, 150.0);
        const KNEditorIcon* miniature = controller->editorIcon(shown.at(1).name.mid(8));
        // The icon of the miniature is tied to its editor by guid, like that of an inserted
        // picture, but has a type of its own and shows the package's board fragment.
        QCOMPARE(miniature->editorName(), story->guid());
        QCOMPARE(miniature->type(), int(KNEditorIcon::TYPE_BOARD_MINIATURE));
        QCOMPARE(miniature->fragment(), controller->miniBoardFragment());
        press(dialog, "okButton");
        const QString stored = story->value().toString();
        QVERIFY2(stored.contains("<img src=\"ed_bullet:dot&quot;x\" width=16 height=16>"), qPrintable(stored));
    }

    // The bullet line as a user writes it after words of another size: the report prints the
    // line's words beside its bullet, each letter as the editor showed it.
    void wordsAfterABulletPrintBesideIt()
    {
        story->setFullFont(true);
        KNReportEditorTextEditDialog dialog(story);
        QTextEdit* edit = shownAtTheEnd(dialog);
        QVERIFY(edit);
        QTest::keyClicks(edit, ", yet small");
        // The space is part of the selection, so the size applies to " small" including it. The
        // cursor then goes to the end, where the new line takes over the small size and the bullet
        // is set among small letters.
        selectWord(dialog, " small");
        chooseSize(dialog, "10");
        edit->moveCursor(QTextCursor::End);
        QTest::keyClick(edit, Qt::Key_Return);
        trigger(dialog, actionNamed(dialog, "Add Bullet"));
        QTest::keyClicks(edit, "word after bullet");
        // Taken before Ok, with the editor's own text colour for letters without one. The report
        // below uses the application's palette in the same role.
        const QString shown = KNTextLooks(edit->document(), edit->palette().color(QPalette::Text)).text();
        press(dialog, "okButton");
        KNQTextDocument report(package()->ressourceProvider());
        report.setHtml(bulletsToTables(story->displayText(QString())));
        // The report turns bullet lines into tables, so the words could end up in another cell or
        // under the bullet. This checks that the text beside the bullet is exactly what was typed.
        QCOMPARE(BulletLines::wordsBesideBullets(&report), QStringList{"word after bullet"});
        VERIFY_SAME_LOOKS(KNTextLooks(&report, QGuiApplication::palette().color(QPalette::Text)).text(), shown,
                          story->value().toString());
    }

    void aMissingMiniatureInsertsNothing()
    {
        controller->setMiniBoardFragment(nullptr);
        KNReportEditorTextEditDialog dialog(story);
        trigger(dialog, actionNamed(dialog, "Add board miniature"));
        QVERIFY(imagesOf(textEditOf(dialog)->document()).isEmpty());
        QVERIFY(controller->allEditorIcons().isEmpty());
        // The one box shown tells the user that there is no miniature. No icon was left behind in
        // the controller for a picture that does not exist.
        QCOMPARE(questions.size(), 1);
    }

    void cancelWithoutChangeAsksNothing()
    {
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        QTextEdit* edit = textEditOf(dialog);
        edit->moveCursor(QTextCursor::End);
        // A letter typed and deleted leaves the text as it was. Cancel is expected to compare the
        // content, not to remember that a key was pressed.
        QTest::keyClick(edit, Qt::Key_X);
        QTest::keyClick(edit, Qt::Key_Backspace);
        press(dialog, "cancelButton");
        QVERIFY(questions.isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void cancelAfterAChangeAsks()
    {
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        insertFrom(dialog, "pictureBox", "Small");
        const QString name = imagesOf(textEditOf(dialog)->document()).first().name.mid(8);
        // No keeps the dialog open with the picture in the text and its icon in the controller.
        // Yes, queued below for the second try, closes it, and the icon made in this session goes
        // with it.
        answers << KNMessageBox::MB_NO;
        press(dialog, "cancelButton");
        QCOMPARE(questions, QStringList{"Content has changed. Continue?"});
        QVERIFY(dialog.isVisible());
        QCOMPARE(imagesOf(textEditOf(dialog)->document()).size(), 1);
        QVERIFY(controller->editorIcon(name));
        answers << KNMessageBox::MB_YES;
        press(dialog, "cancelButton");
        QCOMPARE(questions.size(), 2);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!controller->editorIcon(name));
        // Cancel stored nothing: the value is still empty, and the text on show at the start came
        // from the editor's content.
        QCOMPARE(story->value().toString(), QString());
        QVERIFY(!messages.contains(KNMessageManager::MSG_REPORT_EDITABLE_ITEMS_CHANGED));
    }

    void turningFreeFontsOff()
    {
        story->setFullFont(true);
        // Three spans, one for size, one for family and one for colour, the last around a bold
        // word. Turning free fonts off has to remove the spans and keep the bold.
        story->setValue(QStringLiteral("<font style=\"font-size:30px;\">Big</font> <font style=\"font-family:Courier;\">"
                                       "mono</font> <font style=\"color:rgb(200,0,0);\"><b>red</b></font>"));
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        QAction* freeFonts = actionNamed(dialog, "Enable Free Fonts");
        QVERIFY(freeFonts->isChecked());
        const QString before = textEditOf(dialog)->toHtml();
        // With No the action must return to its checked state although the click already switched
        // it, and the text must be the same down to its HTML.
        answers << KNMessageBox::MB_NO;
        trigger(dialog, freeFonts);
        QVERIFY(freeFonts->isChecked());
        QCOMPARE(textEditOf(dialog)->toHtml(), before);
        QVERIFY(dialog.findChild<QComboBox*>("sizeBox")->isVisibleTo(&dialog));

        answers << KNMessageBox::MB_YES;
        trigger(dialog, freeFonts);
        QVERIFY(!freeFonts->isChecked());
        // The box may be hidden a little later by the event loop, so the check is repeated for a
        // while. isVisibleTo asks about the box within the dialog and does not depend on the
        // dialog being on the screen.
        QTRY_VERIFY(!dialog.findChild<QComboBox*>("sizeBox")->isVisibleTo(&dialog));
        const QString after = textEditOf(dialog)->toHtml();
        // The colour is looked for as Qt writes it in HTML: rgb(200,0,0) is #c80000.
        QVERIFY2(!after.contains("30px") && !after.contains("Courier") && !after.contains("#c80000"), qPrintable(after));
        QCOMPARE(textEditOf(dialog)->toPlainText(), QStringLiteral("Big mono red"));
        press(dialog, "okButton");
        QVERIFY(!story->fullFont());
        const QString stored = story->value().toString();
        QVERIFY2(!stored.contains("font-size") && !stored.contains("font-family") && !stored.contains("color:")
                     && stored.contains("<b>red</b>"),
                 qPrintable(stored));
    }

    void turningFreeFontsOn()
    {
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        QAction* freeFonts = actionNamed(dialog, "Enable Free Fonts");
        // The No leaves the action unchecked and the font controls hidden. The Yes after it shows
        // them, and the two questions counted below are these two.
        answers << KNMessageBox::MB_NO;
        trigger(dialog, freeFonts);
        QVERIFY(!freeFonts->isChecked());
        QVERIFY(!dialog.findChild<QComboBox*>("sizeBox")->isVisibleTo(&dialog));
        answers << KNMessageBox::MB_YES;
        trigger(dialog, freeFonts);
        QVERIFY(freeFonts->isChecked());
        QTRY_VERIFY(dialog.findChild<QComboBox*>("sizeBox")->isVisibleTo(&dialog));
        QCOMPARE(questions.size(), 2);
        QVERIFY(questions.last().startsWith("The default fonts are designed"));
        // The editor learns of it only on Ok.
        QVERIFY(!story->fullFont());
        // A text left alone would be kept as it was: one letter makes it stored.
        textEditOf(dialog)->moveCursor(QTextCursor::End);
        QTest::keyClicks(textEditOf(dialog), QStringLiteral("!"));
        press(dialog, "okButton");
        QVERIFY(story->fullFont());
        // Text the user left alone keeps the report's font and colour: no span of its own.
        const QString stored = story->value().toString();
        // Switching the mode on must not turn the inherited font into spans: just the words and
        // the typed character are stored.
        QVERIFY2(stored.contains("Once upon a time!") && !stored.contains("color:") && !stored.contains("font-family"),
                 qPrintable(stored));
    }

    // Without free fonts the text takes no new size or colour, but keeps those it showed: the
    // report prints each word as the editor showed it.
    void okWithFreeFontsOffKeepsTheSpansTheTextShowed()
    {
        story->setValue(QStringLiteral("<font style=\"font-size:30px;color:rgb(200,0,0);\">Big</font> <u>line</u>"));
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        // Unchanged, the text would be kept as it was.
        textEditOf(dialog)->moveCursor(QTextCursor::End);
        QTest::keyClicks(textEditOf(dialog), QStringLiteral("s"));
        // The editor's text is noted with the letter typed and before Ok. Afterwards the report
        // must give the same runs, which covers sizes and colours beyond the three fragments
        // checked in the stored text.
        const QString shown = editedRuns(dialog);
        press(dialog, "okButton");
        const QString stored = story->value().toString();
        QVERIFY2(stored.contains("font-size:30px") && stored.contains("color:rgb(200,0,0)")
                     && stored.contains("<u>lines</u>"),
                 qPrintable(stored));
        QCOMPARE(reportedRuns(), shown);
        QVERIFY(questions.isEmpty());
    }

    void replacingTheOnlyPicture()
    {
        storedIcon(QStringLiteral("{VLM}old"), QStringLiteral("small"));
        story->setValue(QStringLiteral("<img src=\"ed_icon:{VLM}old\" width=120 height=80>"));
        KNReportEditorTextEditDialog dialog(story);
        QTextEdit* edit = textEditOf(dialog);
        edit->selectAll();
        // The old picture leaves the text, but its icon is dropped from the controller on Ok.
        // Until then a cancel could still go back to it.
        edit->textCursor().removeSelectedText();
        insertFrom(dialog, "pictureBox", "Wide");
        const QString name = imagesOf(edit->document()).first().name.mid(8);
        press(dialog, "okButton");
        QVERIFY(!controller->editorIcon(QStringLiteral("{VLM}old")));
        QVERIFY(controller->editorIcon(name));
        // The inline items list its pictures by name, so a replaced one changes them.
        QVERIFY(messages.contains(KNMessageManager::MSG_REPORT_EDITABLE_ITEMS_CHANGED));
        // The editor shows this picture 150 wide, while the stored tag has its real size of 300 by
        // 60.
        QVERIFY(story->value().toString().contains(QStringLiteral("ed_icon:%1\" width=300 height=60").arg(name)));
    }

    void copiedAndUnknownPicturesAreLeftAlone()
    {
        storedIcon(QStringLiteral("{VLM}twice"), QStringLiteral("small"));
        // Two tags share one icon, and the third names an icon that the controller does not have,
        // as a text copied from elsewhere might. Removing them all must drop the shared icon once
        // and pass over the unknown one.
        story->setValue(QStringLiteral("<img src=\"ed_icon:{VLM}twice\"><img src=\"ed_icon:{VLM}twice\">"
                                       "<img src=\"ed_icon:{VLM}pasted\">"));
        KNReportEditorTextEditDialog dialog(story);
        QTextEdit* edit = textEditOf(dialog);
        edit->selectAll();
        edit->textCursor().removeSelectedText();
        press(dialog, "okButton");
        QVERIFY(!controller->editorIcon(QStringLiteral("{VLM}twice")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void resetContent()
    {
        KNReportEditorTextEditDialog dialog(story);
        // The first click is answered with No and keeps the text, the second with Yes and empties
        // it.
        answers << KNMessageBox::MB_NO << KNMessageBox::MB_YES;
        trigger(dialog, actionNamed(dialog, "Reset content"));
        QCOMPARE(textEditOf(dialog)->toPlainText(), QStringLiteral("Once upon a time"));
        trigger(dialog, actionNamed(dialog, "Reset content"));
        QCOMPARE(textEditOf(dialog)->toPlainText(), QString());
        QCOMPARE(questions.size(), 2);
    }

    void boldAppliesToTheWordUnderTheCursor()
    {
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        // No text is selected: the cursor stands behind the first letter of "Once", and the button
        // applies to the whole word around it.
        placeCursor(dialog, 1);
        trigger(dialog, actionNamed(dialog, "Bold"));
        press(dialog, "okButton");
        QCOMPARE(story->value().toString(), QStringLiteral("<b>Once</b> upon a time"));
    }

    void fontControlsChangeTheWordUnderTheCursor()
    {
        story->setFullFont(true);
        // The report font's 14 pixels differ from the chosen 20, so the word needs a span. The
        // other words keep the report font and are stored without one.
        story->setFont(QStringLiteral("<font style=\"font-size:14px;\">"));
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        placeCursor(dialog, 2);
        chooseSize(dialog, "20");
        press(dialog, "okButton");
        QCOMPARE(story->value().toString(), QStringLiteral("<font style=\"font-size:20px;\">Once</font> upon a time"));
    }

    // Enter in a box of the toolbar ends what was typed there, not the editing: the editor
    // stays open with the text focused again, Enter in the text is a new line, and only the
    // Ok button closes it.
    void enterInTheToolbarKeepsTheEditorOpen_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backToTheText");
        QTest::addColumn<QString>("stored");
        QTest::newRow("size box, Return") << "sizeBox" << "36" << int(Qt::Key_Return) << true
                                          << "<font style=\"font-size:36px;\">Once</font> upon a time";
        QTest::newRow("size box, keypad Enter") << "sizeBox" << "36" << int(Qt::Key_Enter) << true
                                                << "<font style=\"font-size:36px;\">Once</font> upon a time";
        // A lone "2" is treated as a size not finished yet. Enter then leaves the focus in the
        // box, and the stored text just has to hold the words that follow the selected one.
        QTest::newRow("size box, a size still being typed") << "sizeBox" << "2" << int(Qt::Key_Return) << false
                                                            << "upon a time";
        QTest::newRow("font box") << "fontBox" << "" << int(Qt::Key_Return) << true << "Once upon a time";
        QTest::newRow("picture box") << "pictureBox" << "" << int(Qt::Key_Return) << false << "Once upon a time";
    }

    void enterInTheToolbarKeepsTheEditorOpen()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(bool, backToTheText);
        QFETCH(QString, stored);
        story->setFullFont(true);
        KNReportEditorTextEditDialog dialog(story);
        QTextEdit* edit = shownAtTheEnd(dialog);
        QVERIFY(edit);
        // Keyboard focus is given to widgets of the active window, so without this the focus
        // checks below could fail for reasons outside the dialog.
        dialog.activateWindow();
        selectWord(dialog, "Once");
        auto* combo = dialog.findChild<QComboBox*>(box);
        QVERIFY(combo);
        combo->setFocus();
        // Rows that type nothing include a box that may not be editable, where lineEdit is null.
        // The line edit is therefore used just when there is something to type.
        if (!typed.isEmpty()) {
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), typed);
        }
        QWidget* focused = QApplication::focusWidget();
        // An editable box passes its focus on to its line edit, so either of the two may hold it.
        // The key is sent to the one that does.
        QVERIFY(focused == combo || focused == combo->lineEdit());
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(focused, Qt::Key(key), modifiers);
        QTest::qWait(200); // a default button would be released by now
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Comparing the two truth values checks both directions: the text has the focus where the
        // row expects it, and does not have it where the row expects the box to keep it.
        QCOMPARE(QApplication::focusWidget() == edit, backToTheText);

        edit->moveCursor(QTextCursor::End);
        const int blocks = edit->document()->blockCount();
        // The same key that ended the input in the box has to make a new paragraph in the text,
        // and the dialog has to stay open for that as well.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->document()->blockCount(), blocks + 1);
        QVERIFY(dialog.isVisible());

        press(dialog, "okButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY2(story->value().toString().contains(stored), qPrintable(story->value().toString()));
    }

    // The size box applies a size once given: Enter, leaving the box or picking it from the
    // list, never the digits on their way, and nothing when it is left alone. Where the report's font comes in size steps, the
    // box shows the size the report prints and the line under the text says why.
    void theSizeBoxAppliesASizeOnceGiven_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("given"); // how the size is given
        QTest::addColumn<bool>("steps");
        // Four ways of giving the size, each with a report font in pixels and one in size steps,
        // make eight rows.
        for (const char* given : {"Enter", "leaving the box", "the list", "nothing"}) {
            QTest::addRow("pixels, %s", given) << "<font style=\"font-size:14px;\">" << given << false;
            QTest::addRow("size steps, %s", given) << "<font size=\"5\">" << given << true;
        }
    }

    void theSizeBoxAppliesASizeOnceGiven()
    {
        QFETCH(QString, font);
        QFETCH(QString, given);
        QFETCH(bool, steps);
        story->setFont(font);
        story->setFullFont(true);
        KNReportEditorTextEditDialog dialog(story);
        QTextEdit* edit = shownAtTheEnd(dialog);
        QVERIFY(edit);
        dialog.activateWindow();
        selectWord(dialog, "upon");
        // The state before a size is given. The cases below compare with it to show that nothing
        // has changed yet, or that something finally has.
        const QString opened = editedRuns(dialog);
        auto* size = dialog.findChild<QComboBox*>("sizeBox");
        auto* note = dialog.findChild<QLabel*>("sizeNoteLabel");
        QCOMPARE(size->toolTip().isEmpty(), !steps);
        if (given == "nothing") {
            // Going into the box and out again gives no size.
            QTest::mouseClick(size->lineEdit(), Qt::LeftButton);
            // A click near the top left corner of the text takes the focus out of the box and puts
            // the cursor at the start of the text.
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
            QCOMPARE(editedRuns(dialog), opened);
            press(dialog, "okButton");
            // The value is still empty, so the text was not written anew from the editor: it goes
            // on coming from the editor's content.
            QVERIFY(story->value().toString().isEmpty());
            return;
        }
        size->setFocus();
        if (given == "the list") {
            size->showPopup();
            QAbstractItemView* list = size->view();
            QVERIFY(QTest::qWaitForWindowExposed(list->window()));
            const QModelIndex item = list->model()->index(size->findText("36"), 0);
            // A row outside the visible part of the list has a rectangle outside the viewport, and
            // a click there would miss it.
            list->scrollTo(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        } else {
            size->lineEdit()->selectAll();
            QTest::keyClick(size->lineEdit(), Qt::Key_Backspace);
            // The digits are typed one at a time. After the "3" and again after the "6" the text
            // must be unchanged, or a word would jump through sizes nobody asked for.
            for (const char* digit : {"3", "6"}) {
                QTest::keyClicks(size->lineEdit(), digit);
                QCOMPARE(editedRuns(dialog), opened);
            }
            QCOMPARE(size->currentText(), QStringLiteral("36"));
            if (given == "Enter")
                QTest::keyClick(size->lineEdit(), Qt::Key_Return);
            else
                QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        }
        // The size may be applied a moment after the click or key, so the change is waited for.
        // What is shown is read after it.
        QTRY_VERIFY(editedRuns(dialog) != opened);
        const QString shown = editedRuns(dialog);
        press(dialog, "okButton");
        QCOMPARE(reportedRuns(), shown);
        KNQTextDocument report(package()->ressourceProvider());
        report.setHtml(bulletsToTables(story->displayText(QString())));
        QTextCursor upon(&report);
        upon.setPosition(int(report.toPlainText().indexOf("upon")) + 1);
        const QFont printed = upon.charFormat().font();
        // The printed size comes in pixels or in points, depending on the font, and is brought to
        // whole pixels. With a font in size steps, 36 does not come out as 36, which is what the
        // next line tells apart.
        const int pixels = printed.pixelSize() > 0 ? printed.pixelSize() : qRound(printed.pointSizeF() * 96 / 72);
        QCOMPARE(pixels != 36, steps);
        // Leaving the box for the text, the user put the cursor on another word.
        if (given != "leaving the box")
            QCOMPARE(size->currentText(), QString::number(pixels));
        QCOMPARE(note->isVisibleTo(&dialog), steps);
        if (steps)
            QVERIFY2(note->text().contains(QStringLiteral("36 px prints as %1 px").arg(pixels)), qPrintable(note->text()));
    }

    void resetFontRestoresTheReportsFont()
    {
        story->setFullFont(true);
        story->setValue(QStringLiteral("<font style=\"font-size:30px;color:rgb(200,0,0);\">Big</font> end"));
        story->setFont(QStringLiteral("<font style=\"font-size:14px;\">"));
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        placeCursor(dialog, 1);
        QCOMPARE(dialog.findChild<QComboBox*>("sizeBox")->currentText(), QStringLiteral("30"));
        // The cursor stands in "Big" with nothing selected. The reset takes both the size and the
        // colour from the word, so its span is gone altogether when the text is stored.
        QTest::mouseClick(dialog.findChild<QToolButton*>("resetFontButton"), Qt::LeftButton);
        QCOMPARE(dialog.findChild<QComboBox*>("sizeBox")->currentText(), QStringLiteral("14"));
        press(dialog, "okButton");
        QCOMPARE(story->value().toString(), QStringLiteral("Big end"));
    }

    void theFontsTablesStayOutOfTheText_data()
    {
        QTest::addColumn<int>("tables");
        QTest::addColumn<bool>("named"); // the font is another editor's text
        QTest::newRow("10 tables left open") << 10 << false;
        QTest::newRow("16 tables left open") << 16 << false;
        QTest::newRow("16 tables left open in the editor the font names") << 16 << true;
    }

    // A font opening holding tables left open gives the text its font, not its tables (left
    // open around the text, 10 of them took seconds to lay out, 16 took a minute).
    void theFontsTablesStayOutOfTheText()
    {
        QFETCH(int, tables);
        QFETCH(bool, named);
        // The tables are opened and not closed, followed by the font itself, so the font is found
        // just by a reading that goes through the tables. Put in front of the text as it is, the
        // text would land in the innermost cell.
        const QString font = QStringLiteral("<table><tr><td>").repeated(tables)
            + QStringLiteral("<font style=\"font-size:14px;color:rgb(10,20,30);\">");
        // In this row the font is the text of another editor and is referred to by a percent sign
        // and that editor's name, so the tables arrive by a detour.
        if (named) {
            addEditor(controller, "early_note", Editor::text_editor, {}, font);
            story->setFont(QStringLiteral("%early_note"));
        } else {
            story->setFont(font);
        }
        const QString text = QStringLiteral("Once upon a time") + QStringLiteral(", the mill turned").repeated(40) + ".";
        story->setValue(text);
        QElapsedTimer timer;
        timer.start();
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTextEdit* edit = textEditOf(dialog);
        edit->document()->size();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QCOMPARE(KNTableDepthGuard::depth(edit->document()), 0);
        QVERIFY(edit->toPlainText().startsWith(QStringLiteral("Once upon a time")));
        QTextCursor cursor(edit->document());
        // Position 1 reads the format of the first letter. It must have the 14 pixels and the
        // colour from the font although the tables were left out.
        cursor.setPosition(1);
        QCOMPARE(cursor.charFormat().font().pixelSize(), 14);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(10, 20, 30));
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral(" End."));
        press(dialog, "okButton");
        // The stored text is the plain text plus the typed words. Neither the font nor its tables
        // have found their way into it.
        QCOMPARE(story->value().toString(), text + " End.");
    }

    void theFontIsGivenAsItsMarkupWould_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("freeFonts");
        QTest::newRow("size and colour") << "<font style=\"font-size:14px;color:rgb(10,20,30);\">" << false;
        QTest::newRow("bold, italic, a family") << "<b><i><span style=\"font-family:Serif;\">" << true;
        QTest::newRow("underlined, a colour by name") << "<u><font color=red>" << true;
        QTest::newRow("a paragraph and words") << "<p style=\"font-size:20px;\">Chapter: " << true;
        QTest::newRow("nothing") << "" << false;
    }

    // The text shows each letter as it would show after the font's markup, as the report
    // joins them, and a text opened and closed again is stored as it was.
    void theFontIsGivenAsItsMarkupWould()
    {
        QFETCH(QString, font);
        QFETCH(bool, freeFonts);
        const QString text = QStringLiteral(
            "Plain <b>bold</b> <i>slanted</i><br>line two <font style=\"font-size:30px;\">big</font>");
        story->setFont(font);
        story->setFullFont(freeFonts);
        story->setValue(text);
        KNReportEditorTextEditDialog dialog(story);
        QTextDocument* shown = textEditOf(dialog)->document();
        // The reference: Qt reads the font's markup and the text as one string, and each letter of
        // the editor is then compared with the same letter there.
        KNQTextDocument joined;
        joined.setHtml(font + text);
        // The words of the font are the report's, not the text's.
        const QString plain = shown->toPlainText();
        QVERIFY2(plain.startsWith(QStringLiteral("Plain")), qPrintable(plain));
        QVERIFY(joined.toPlainText().endsWith(plain));
        // The font may bring words of its own, which come first in the joined text. For "Chapter:
        // " the offset is 9, so letter 0 of the editor is compared with the character at 9, read
        // by a cursor at 10.
        const int offset = joined.toPlainText().size() - plain.size();
        for (int i = 0; i < plain.size(); ++i) {
            QTextCursor mine(shown);
            mine.setPosition(i + 1);
            QTextCursor theirs(&joined);
            theirs.setPosition(offset + i + 1);
            QVERIFY2(mine.charFormat().font() == theirs.charFormat().font(),
                     qPrintable(QStringLiteral("letter %1 (%2): %3 against %4")
                                    .arg(i)
                                    .arg(plain.at(i))
                                    .arg(mine.charFormat().font().toString(), theirs.charFormat().font().toString())));
            QCOMPARE(mine.charFormat().foreground(), theirs.charFormat().foreground());
        }
        press(dialog, "okButton");
        QCOMPARE(story->value().toString(), text);
    }

    // A font that names another editor opens the text in that editor's text, which is never
    // taken for words of the text; typed words take it too, in an empty text as well.
    void aFontNamingAnotherEditor_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a text") << "Once upon a time" << " there" << "Once upon a time there";
        QTest::newRow("an empty text") << "" << "Hello" << "Hello";
    }

    void aFontNamingAnotherEditor()
    {
        QFETCH(QString, value);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        addEditor(controller, "early_note", Editor::text_editor, {},
                  QStringLiteral("<font style=\"font-size:20px;color:rgb(200,0,0);\">"));
        // An empty value would fall back on the first content entry. With the content emptied too,
        // the row with an empty text really opens empty.
        story->setContent({});
        story->setValue(value);
        story->setFont(QStringLiteral("%early_note"));
        story->setFullFont(true);
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        QTextEdit* edit = textEditOf(dialog);
        QCOMPARE(edit->toPlainText(), value);
        // The field's own font has to follow the report font: in an empty text there is no letter
        // that could carry the size for the words typed next.
        QCOMPARE(edit->font().pixelSize(), 20);
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->currentCharFormat().font().pixelSize(), 20);
        QCOMPARE(edit->currentCharFormat().foreground().color(), QColor(200, 0, 0));
        QTest::mouseClick(dialog.findChild<QToolButton*>("resetFontButton"), Qt::LeftButton);
        QCOMPARE(dialog.findChild<QComboBox*>("sizeBox")->currentText(), QStringLiteral("20"));
        press(dialog, "okButton");
        QCOMPARE(story->value().toString(), stored);
    }

    // Open, edit, Ok, twice: the editor opens every word as the report prints it, and the
    // report prints every word as the editor showed it before Ok, whatever unit the report
    // font's size has and whether it has a colour.
    void everyWordIsStoredAsShown_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("edit");
        const QList<std::pair<const char*, QString>> fonts{
            {"pixels, a colour", "<font style=\"font-size:14px;color:rgb(10,20,30);\">"},
            {"pixels", "<font style=\"font-size:14px;\">"},
            {"points, a colour", "<font style=\"font-size:12pt;color:rgb(10,20,30);\">"},
            {"points", "<font style=\"font-size:12pt;\">"},
            {"points, a family, a colour", "<font style=\"font-family:Serif;font-size:12pt;color:rgb(0,0,255);\">"},
            {"another editor's, in points", "%title"},
            {"bold, in points", "<b><font style=\"font-size:12pt;\">"},
        };
        const QList<std::pair<const char*, QString>> texts{
            {"plain", "Once upon a time the mill turned round"},
            {"a closed colour span", "Once <font style=\"color:rgb(200,0,0);\">upon</font> a time the mill turned round"},
            {"a closed size span", "Once <font style=\"font-size:30px;\">upon</font> a time the mill turned round"},
            {"a closed family span",
             "Once <font style=\"font-family:Monospace;\">upon</font> a time the mill turned round"},
            {"a bullet line", "Once upon a time<br><img src=\"ed_bullet:dot\" width=16 height=16>the mill turned<br>round"},
        };
        for (const auto& [fontName, font] : fonts) {
            for (const auto& [textName, text] : texts) {
                // Seven fonts, five texts and six edits make 210 rows. The names of the edits are
                // read by their parts in the test: "colour and size" does both, and "size and a
                // new line" does the size and the line.
                for (const char* edit : {"none", "colour", "size", "colour and size", "size and a new line", "bold"}) {
                    QTest::addRow("%s; %s; %s", fontName, textName, edit) << font << text << QString::fromLatin1(edit);
                }
            }
        }
    }

    void everyWordIsStoredAsShown()
    {
        QFETCH(QString, font);
        QFETCH(QString, text);
        QFETCH(QString, edit);
        // The editor "title" supplies the font for the rows that name "%title". It is set for all
        // the rows, which has no effect on the others.
        controller->contentEditor(QStringLiteral("title"))
            ->setValue(QStringLiteral("<font style=\"font-size:9pt;color:rgb(0,128,0);\">"));
        story->setFont(font);
        story->setFullFont(true);
        story->setValue(text);
        for (int round = 0; round < 2; ++round) {
            KNReportEditorTextEditDialog dialog(story);
            dialog.show();
            // The words are compared before an edit is made. In the second round this also shows
            // that what the first round stored opens with the same looks.
            QCOMPARE(editedWords(dialog), reportedWords());
            const QString shownText = textEditOf(dialog)->toPlainText();
            if (round == 0 && edit.contains("colour")) {
                placeCursor(dialog, int(shownText.indexOf("time")) + 1);
                // The colour is set on the button directly, as a choice in the colour dialog would
                // do, so no dialog has to be answered here.
                dialog.findChild<KNColorPickerButton*>("colorButton")->setColor(QColor(120, 0, 160));
            }
            if (round == 0 && edit.contains("size")) {
                placeCursor(dialog, int(shownText.indexOf("turned")) + 1);
                chooseSize(dialog, "30");
            }
            if (round == 0 && edit == "bold") {
                placeCursor(dialog, int(shownText.indexOf("time")) + 1);
                trigger(dialog, actionNamed(dialog, "Bold"));
            }
            if (round == 0 && edit.contains("new line")) {
                // "turned" has six letters, so the cursor lands right behind it and the line is
                // broken there. The position is taken from the text read before the edits, which
                // holds as colour and size do not move a letter.
                placeCursor(dialog, int(shownText.indexOf("turned")) + 6);
                QTest::keyClick(textEditOf(dialog), Qt::Key_Return);
            }
            const QString shown = editedWords(dialog);
            press(dialog, "okButton");
            QVERIFY(story->fullFont());
            QCOMPARE(reportedWords(), shown);
        }
    }

    // Every report font a package may give, in both modes: the editor opens each letter as
    // the report prints it, and after an edit and Ok the report prints each letter as the
    // editor showed it just before, in a second session too.
    void lettersPrintAsShownBeforeOk_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("freeFonts");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("edit");
        const QString plain = "Once upon a time";
        const QString bold = "<b><font style=\"font-size:14px;\">";
        const QString weight = "<font style=\"font-weight:700;font-size:12pt;\">";
        const QString slanted = "<i><u><font style=\"font-size:14px;\">";
        const QString pixels = "<font style=\"font-size:14px;color:rgb(10,20,30);\">";
        const QString points = "<font style=\"font-size:12pt;\">";
        const QString red = "Once <font style=\"color:rgb(200,0,0);\">upon</font> a time";
        const QString big = "Once <font style=\"font-size:30px;\">upon</font> a time";
        // Free fonts on stored the base's bold, italic and underline undone already.
        QTest::newRow("opening <b>, no free fonts: upon made plain") << bold << false << plain << "toggle bold of upon";
        QTest::newRow("weight 700, no free fonts: upon made plain") << weight << false << plain << "toggle bold of upon";
        QTest::newRow("italic underlined, no free fonts: upon made upright")
            << slanted << false << plain << "toggle italic and underline of upon";
        for (bool freeFonts : {false, true}) {
            const char* mode = freeFonts ? "free fonts" : "no free fonts";
            QTest::addRow("pixels, %s: a second space", mode) << pixels << freeFonts << plain << "a second space after Once";
            QTest::addRow("points, %s: a space at the start", mode) << points << freeFonts << plain << "a space at the start";
            QTest::addRow("pixels, %s: a line opening with spaces", mode)
                << pixels << freeFonts << plain << "a new line opening with two spaces";
            QTest::addRow("size 5, %s: a word of size 2", mode)
                << "<font size=\"5\">" << freeFonts << "Once <font size=2>upon</font> a time" << "none";
            QTest::addRow("size +2, %s: a word of size 7, another bold", mode)
                << "<font size=+2>" << freeFonts << "Once <font size=7>upon</font> a time" << "toggle bold of time";
            QTest::addRow("another editor's of size 5, %s: a word of size 2", mode)
                << "%title" << freeFonts << "Once <font size=2>upon</font> a time" << "none";
            QTest::addRow("pixels, %s: a tab typed after Once", mode) << pixels << freeFonts << plain << "a tab after Once";
            QTest::addRow("size 5, %s: a tab typed at the start", mode)
                << "<font size=\"5\">" << freeFonts << plain << "a tab at the start";
            QTest::addRow("points, %s: tabs pasted", mode) << points << freeFonts << plain << "paste tabs";
            // The pasted sizes are tried under fonts of different units. In particular sizes given
            // in em, percent and steps depend on a base size, and that base differs between the
            // editor's text and the report's.
            const QList<std::pair<const char*, QString>> sizedFonts{{"pixels", pixels},
                                                                   {"points", points},
                                                                   {"size 5", "<font size=\"5\">"},
                                                                   {"size 2", "<font size=\"2\">"},
                                                                   {"another editor's of size 5", "%title"}};
            for (const auto& [fontName, sizedFont] : sizedFonts) {
                for (const char* paste : {"paste words sized in pixels and points", "paste words sized by steps",
                                          "paste words sized in em and percent"}) {
                    QTest::addRow("%s, %s: %s", fontName, mode, paste) << sizedFont << freeFonts << plain << paste;
                }
            }
        }
        QTest::newRow("pixels, no free fonts: a red word, another bold") << pixels << false << red << "toggle bold of time";
        QTest::newRow("points, no free fonts: a big word, another bold") << points << false << big << "toggle bold of time";
    }

    void lettersPrintAsShownBeforeOk()
    {
        QFETCH(QString, font);
        QFETCH(bool, freeFonts);
        QFETCH(QString, text);
        QFETCH(QString, edit);
        controller->contentEditor(QStringLiteral("title"))->setValue(QStringLiteral("<font size=\"5\">"));
        story->setFont(font);
        story->setFullFont(freeFonts);
        story->setValue(text);
        for (int round = 0; round < 2; ++round) {
            KNReportEditorTextEditDialog dialog(story);
            dialog.show();
            QCOMPARE(editedRuns(dialog), reportedRuns());
            // A local variable has the name of the helper, so the helper is called through this.
            // The second round makes no edit and checks that the stored text reads back unchanged.
            if (round == 0)
                this->edit(dialog, edit);
            // A check that fails inside the helper returns from the helper alone. Without this
            // stop the test would go on with a half-made edit and report further failures that
            // mean nothing.
            if (QTest::currentTestFailed())
                return;
            const QString shown = editedRuns(dialog);
            press(dialog, "okButton");
            QCOMPARE(story->fullFont(), freeFonts);
            QCOMPARE(reportedRuns(), shown);
        }
    }

    // "Reset font" gives the report font's size back in its own unit, and the size box shows
    // a size in points as the pixels it takes.
    void resetFontInPoints_data()
    {
        QTest::addColumn<QString>("font");
        QTest::newRow("points") << "<font style=\"font-size:12pt;\">";
        QTest::newRow("another editor's, in points") << "%early_note";
    }

    void resetFontInPoints()
    {
        QFETCH(QString, font);
        // Makes the test fail when Qt warns of a pixel size of 0 or less. A font in points reports
        // -1 as its pixel size, so code that passes that number on is caught here.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Pixel size <= 0")));
        addEditor(controller, "early_note", Editor::text_editor, {}, QStringLiteral("<font style=\"font-size:12pt;\">"));
        story->setFont(font);
        story->setFullFont(true);
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        auto* size = dialog.findChild<QComboBox*>("sizeBox");
        selectWord(dialog, "upon");
        // 12 points are 12 * 96 / 72 = 16 pixels, and the box shows the pixels.
        QCOMPARE(size->currentText(), QStringLiteral("16"));
        const QString opened = editedRuns(dialog);
        chooseSize(dialog, "30");
        QTest::mouseClick(dialog.findChild<QToolButton*>("resetFontButton"), Qt::LeftButton);
        QCOMPARE(size->currentText(), QStringLiteral("16"));
        selectWord(dialog, "upon", false);
        QCOMPARE(size->currentText(), QStringLiteral("16"));
        // The same letters are compared in detail: a reset to 16 pixels instead of 12 points would
        // look alike in the box but leave a span of its own, which the last check on the stored
        // text rules out.
        QCOMPARE(editedRuns(dialog), opened);
        press(dialog, "okButton");
        QCOMPARE(reportedRuns(), opened);
        QCOMPARE(story->valueText(QString()), QStringLiteral("Once upon a time"));
    }

    // Many random texts and edits in every kind of report font and both modes: what the
    // editor shows before Ok is what the report prints, and what the editor opens with again,
    // letter by letter with its tabs, and picture by picture with its name and size. Texts
    // hold pictures of every kind; the edits type, paste sized words, tabs and pictures.
    void randomEditsPrintAsShown()
    {
        const QStringList fonts{
            "",
            "<font style=\"font-size:14px;color:rgb(10,20,30);\">",
            "<font style=\"font-size:12pt;\">",
            "<font size=\"5\">",
            "<font size=2>",
            "<font size=+1>",
            "<b><font style=\"font-size:14px;\">",
            "<font style=\"font-weight:700;font-style:italic;font-size:11pt;\">",
            "<u><font style=\"font-family:Serif;color:rgb(0,0,255);\">",
            "%title",
        };
        const QStringList pieces{
            "alpha",
            " ",
            "  ",
            "<br>",
            "<br> ",
            "<b>bold</b>",
            "<i>slant</i>",
            "<u>under</u>",
            "<span style=\"font-weight:400;\">thin</span>",
            "<font style=\"font-size:30px;\">big</font>",
            "<font style=\"font-size:20pt;\">large</font>",
            "<font size=2>small</font>",
            "<font size=7>huge</font>",
            "<font style=\"color:rgb(200,0,0);\">red</font>",
            "<font style=\"font-family:Monospace;\">mono</font>",
            "&nbsp;",
            "x&amp;y",
            "a\tb",
            "<span style=\"white-space:pre;\">&#9;</span>",
            "<img src=\"bmp_logo\">",
            "<img src=\"bmp_logo\" width=30 height=6>",
            "<img src=\"@card #1.png\" width=20>",
            "<img src=\"*cmp_badge\">",
            "<img src=\"ed_icon:{VLM}kept\" width=120 height=80>",
        };
        // Pasted at the cursor, in place of the selection.
        const QStringList clipboards{
            "<p>a <span style=\"font-size:40px\">big</span> <span style=\"font-size:9pt\">small</span></p>",
            "<font size=1>tiny</font> <font size=6>wide</font> <span style=\"font-size:x-large\">large</span>",
            "<span style=\"font-size:2em\">em</span> <span style=\"font-size:150%\">more</span>",
            "<pre>p\tq</pre>",
            "r<span style=\"white-space:pre\">\t&#9;s</span>",
            "see <img src=\"bmp_logo\" width=12> <b>it</b>",
        };
        // An emptied text would print the editor's first content entry.
        story->setContent({});
        // A fixed seed makes the texts and the edits the same in each run, so a failure comes
        // back. Changing a list or a draw changes everything drawn after it.
        QRandomGenerator random(111);
        const int texts = 600;
        for (int i = 0; i < texts; ++i) {
            // Called for each text, as an Ok on an earlier one may have dropped the icon that the
            // next text names.
            addPictures();
            const QString font = fonts.at(random.bounded(int(fonts.size())));
            controller->contentEditor(QStringLiteral("title"))
                ->setValue(QStringLiteral("<font style=\"font-size:9pt;color:rgb(0,128,0);\">"));
            const bool freeFonts = random.bounded(2) == 1;
            QString text;
            for (int piece = random.bounded(1, 12); piece > 0; --piece)
                text += pieces.at(random.bounded(int(pieces.size())));
            story->setFont(font);
            story->setFullFont(freeFonts);
            story->setValue(text);
            // Added to the failure messages. With random input the row has no name, so the message
            // has to hold what is needed to repeat the case.
            const QString context = QStringLiteral("font %1, %2, text %3").arg(font, freeFonts ? "free" : "fixed", text);
            for (int round = 0; round < 2; ++round) {
                KNReportEditorTextEditDialog dialog(story);
                QTextEdit* edit = textEditOf(dialog);
                const QString opened = editedRuns(dialog);
                const QString printed = reportedRuns();
                QVERIFY2(opened == printed, qPrintable(context + "\nopened:  " + opened + "\nprinted: " + printed));
                const QStringList openedPictures = shownPictures(edit->document());
                const QStringList printedPictures = reportedPictures();
                QVERIFY2(openedPictures == printedPictures, qPrintable(context + "\nopened:  " + openedPictures.join(", ")
                                                                       + "\nprinted: " + printedPictures.join(", ")));
                QString edits;
                // Up to three edits are made in the first round. The number is drawn in the second
                // round as well but not used, so the sequence of draws does not depend on that
                // condition.
                for (int step = random.bounded(4); round == 0 && step > 0; --step) {
                    const int length = int(edit->toPlainText().size());
                    QTextCursor cursor = edit->textCursor();
                    // The upper bound is left out, so length + 1 allows the place behind the last
                    // letter. Anchor and cursor are drawn apart: the selection can run backwards,
                    // and it is empty when both are equal.
                    cursor.setPosition(random.bounded(length + 1));
                    cursor.setPosition(random.bounded(length + 1), QTextCursor::KeepAnchor);
                    edit->setTextCursor(cursor);
                    // The kinds from 8 on use the size box, the colour button and the reset
                    // button, which belong to free fonts, so they are drawn just in that mode.
                    const int kind = random.bounded(freeFonts ? 11 : 8);
                    edits += QString::number(kind) + QLatin1Char(' ');
                    switch (kind) {
                    case 0:
                        trigger(dialog, actionNamed(dialog, "Bold"));
                        break;
                    case 1:
                        trigger(dialog, actionNamed(dialog, "Italic"));
                        break;
                    case 2:
                        trigger(dialog, actionNamed(dialog, "Underline"));
                        break;
                    case 3:
                        QTest::keyClicks(edit, "  w ");
                        break;
                    case 4:
                        QTest::keyClick(edit, Qt::Key_Return);
                        QTest::keyClicks(edit, " v");
                        break;
                    case 5:
                        QTest::keyClick(edit, Qt::Key_Delete);
                        break;
                    case 6:
                        QTest::keyClick(edit, Qt::Key_Tab);
                        QTest::keyClicks(edit, "t");
                        break;
                    case 7: {
                        const QString pasted = clipboards.at(random.bounded(int(clipboards.size())));
                        // The pasted text is noted along with the number of the edit, since the
                        // number alone does not tell which of the clipboards was drawn.
                        edits += pasted + QLatin1Char(' ');
                        QGuiApplication::clipboard()->setMimeData(
                            mimeOf(QStringLiteral("text/html"), pasted, QStringLiteral("plain")));
                        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                        break;
                    }
                    case 8:
                        // Sizes from 8 to 59 are drawn, so they have one or two digits and often
                        // do not match a size in the list.
                        chooseSize(dialog, QString::number(random.bounded(8, 60)));
                        break;
                    case 9:
                        dialog.findChild<KNColorPickerButton*>("colorButton")->setColor(QColor(120, 0, 160));
                        break;
                    default:
                        QTest::mouseClick(dialog.findChild<QToolButton*>("resetFontButton"), Qt::LeftButton);
                        break;
                    }
                }
                const QString shown = editedRuns(dialog);
                // Letters and pictures are both noted before Ok, as the comparison of letters
                // alone does not cover the sizes of the pictures and what their names reach.
                const QStringList shownPictureList = shownPictures(edit->document());
                press(dialog, "okButton");
                const QString stored = story->value().toString();
                const QString reported = reportedRuns();
                QVERIFY2(reported == shown, qPrintable(context + "\nedits:   " + edits + "\nstored:  " + stored
                                                           + "\nshown:   " + shown + "\nprinted: " + reported));
                const QStringList reportedPictureList = reportedPictures();
                QVERIFY2(reportedPictureList == shownPictureList,
                         qPrintable(context + "\nedits:   " + edits + "\nstored:  " + stored + "\nshown:   "
                                    + shownPictureList.join(", ") + "\nprinted: " + reportedPictureList.join(", ")));
            }
        }
    }

    // The text as the report prints it, with every look.
    QString reportedLooks()
    {
        // Like reportedRuns, but read through KNTextLooks, which also knows paragraphs, lists and
        // tables and can compare two documents look by look.
        KNQTextDocument report(package()->ressourceProvider());
        report.setHtml(bulletsToTables(story->displayText(QString())));
        return KNTextLooks(&report, QGuiApplication::palette().color(QPalette::Text)).text();
    }

    // A text holding looks the editor cannot keep says so before any change, naming them; a
    // text of looks it keeps says nothing.
    void looksAnEditWouldLoseAreSaid_data()
    {
        QTest::addColumn<QString>("stored");
        // An empty entry in this column means that no notice is expected; otherwise it is the part
        // of the notice that names the looks.
        QTest::addColumn<QString>("lost");
        QTest::newRow("strike-out and a list") << "<s>strike</s> end<ol><li>one</li><li>two</li></ol>" << "";
        QTest::newRow("letters spaced by a share of the font")
            << "a <span style=\"letter-spacing:0.5em\">wide</span> word" << "letter and word spacing";
        QTest::newRow("a paragraph inside a list item")
            << "<ol><li>one<p>more of one</p></li><li>two</li></ol>" << "lists";
        QTest::newRow("a table, told of apart") << "<table><tr><td>A1</td><td>B1</td></tr></table>" << "";
    }

    void looksAnEditWouldLoseAreSaid()
    {
        QFETCH(QString, stored);
        QFETCH(QString, lost);
        story->setValue(stored);
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        auto* notice = dialog.findChild<QLabel*>(QStringLiteral("looksLabel"));
        QVERIFY(notice);
        // The comparison works both ways: a notice for a text that loses nothing is as much a
        // failure as a missing one.
        QVERIFY2(notice->isVisible() == !lost.isEmpty(), qPrintable(notice->text()));
        if (!lost.isEmpty())
            QVERIFY2(notice->text().contains("This text holds " + lost + ", which this editor cannot keep"),
                     qPrintable(notice->text()));
    }

    // Many generated texts of every look the report prints, some as a package's own text,
    // edited and kept with Ok: the editor shows each letter and paragraph as the report prints
    // it, and the report prints the text as before but for the letter typed; where a look is
    // lost, the editor said so, naming it, before the edit. VELMORA_GENERATED_TEXTS sets how
    // many (a larger run outside the tests).
    void generatedTextsKeepEveryLook()
    {
        // A variable that is set but does not hold a number gives 0, and the loop then does not
        // run.
        const int count = qEnvironmentVariableIsSet("VELMORA_GENERATED_TEXTS")
                              ? qEnvironmentVariableIntValue("VELMORA_GENERATED_TEXTS")
                              : 300;
        const QStringList fonts{"", "<font style=\"font-size:14px;color:rgb(10,20,30);\">", "<font style=\"font-size:12pt;\">",
                                "<font size=\"5\">", "<b><font style=\"font-size:14px;\">"};
        // Two generators, one for the texts and one for the other choices, so a further draw for a
        // font or a mode leaves the texts as they are.
        LookedText generated(124);
        QRandomGenerator random(124);
        int lostTexts = 0;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i) {
            const QString text = generated.next();
            const QString font = fonts.at(random.bounded(int(fonts.size())));
            const bool packageText = random.bounded(2) == 1;
            story->setFont(font);
            story->setFullFont(random.bounded(2) == 1);
            // A package's own text is the content entry, with the value left empty; a user's text
            // is the value. The two are stored in different places but have to be shown and kept
            // alike.
            story->setContent({packageText ? text : QStringLiteral("Once upon a time")});
            story->setValue(packageText ? QString() : text);
            const QString context = QStringLiteral("text %1, font %2%3: %4")
                                        .arg(i)
                                        .arg(font, packageText ? ", the package's" : "", text);
            const QString printed = reportedLooks();
            KNReportEditorTextEditDialog dialog(story);
            QTextEdit* edit = textEditOf(dialog);
            edit->ensurePolished();
            auto* notice = dialog.findChild<QLabel*>(QStringLiteral("looksLabel"));
            // The dialog is not shown in this test, for speed over many texts, and isVisible would
            // be false for its labels. isVisibleTo tells whether the label would be seen if the
            // dialog were.
            const QString said = notice && notice->isVisibleTo(&dialog) ? notice->text() : QString();
            const bool tablesShown = dialog.findChild<QLabel*>(QStringLiteral("tablesLabel"))->isVisibleTo(&dialog);
            // With a notice given, the editor already shows the text without the lost looks or
            // tables, so it can be held against the report just when there is none.
            if (said.isEmpty() && !tablesShown)
                VERIFY_SAME_LOOKS(KNTextLooks(edit->document(), edit->palette().color(QPalette::Text)).text(), printed,
                                  context);
            edit->moveCursor(QTextCursor::End);
            QTest::keyClicks(edit, QStringLiteral("!"));
            press(dialog, "okButton");
            KNQTextDocument report(package()->ressourceProvider());
            report.setHtml(bulletsToTables(story->displayText(QString())));
            // Searched from the end backwards, so the letter typed last is the one found. It is
            // then removed, which leaves a report that can be compared with the one before the
            // edit.
            QTextCursor typed = report.find(QStringLiteral("!"), report.characterCount(), QTextDocument::FindBackward);
            QVERIFY2(!typed.isNull(), qPrintable(context));
            typed.removeSelectedText();
            KNQTextDocument before(package()->ressourceProvider());
            // The story holds the edited text by now, so the earlier report is made again from the
            // font and the original text.
            before.setHtml(bulletsToTables(font + text));
            const QList<KNTextLooks::Look> differences = KNTextLooks(&report).differences(KNTextLooks(&before));
            // The notice of tables tells what becomes of them.
            const bool tables = tablesShown;
            QStringList lost;
            // Names the looks that differ. Where the notice of tables is on show, the change of
            // the tables and of their words is already told by it and is not asked for again.
            for (KNTextLooks::Look look : differences) {
                if (!tables || (look != KNTextLooks::Tables && look != KNTextLooks::Words))
                    lost << KNTextLooks::name(look);
            }
            lostTexts += differences.isEmpty() ? 0 : 1;
            // Without a notice the two reports have to agree in full. With one, the lost looks
            // must stand in it in the order of the list, separated as they are joined here. If
            // nothing was lost the joined string is empty, which is found in every text, so a
            // notice given too carefully passes.
            if (said.isEmpty() && !tables)
                VERIFY_SAME_LOOKS(KNTextLooks(&report).text(), KNTextLooks(&before).text(),
                                  context + "\nstored: " + story->value().toString());
            else
                QVERIFY2(said.contains(lost.join(QStringLiteral(", "))),
                         qPrintable(context + "\nlost: " + lost.join(", ") + "\nsaid: " + said));
        }
        qInfo("%d generated texts, %d of them losing looks the editor cannot keep, each said before the edit, in %lld ms",
              count, lostTexts, timer.elapsed());
    }

    void aCreatorsPictureShowsInTheReport()
    {
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        // The click opens the creator's dialog, which answer() fills with 6 and confirms. The
        // picture is in the text by the time the click returns.
        QTest::mouseClick(dialog.findChild<QToolButton*>("badge"), Qt::LeftButton);
        QCOMPARE(dialogs, QStringList{"KNAssetCreatorDialog"});
        const QList<Image> shown = imagesOf(textEditOf(dialog)->document());
        QCOMPARE(shown.size(), 1);
        // 80 x 60 is narrower than 150: shown at its size.
        QCOMPARE(shown.first().width, 80.0);
        const QString name = shown.first().name.mid(8);
        KNEditorIcon* icon = controller->editorIcon(name);
        QCOMPARE(icon->editorName(), story->guid());
        QCOMPARE(icon->fragment()->kind(), int(KNImageFragment::KIND_CREATED));
        QCOMPARE(package()->defineValue(QStringLiteral("badge_count")).toString(), QStringLiteral("6"));
        press(dialog, "okButton");

        KNQTextDocument report(package()->ressourceProvider());
        // This time the stored text is read without the report font, as just its picture matters.
        report.setHtml(story->valueText(QString()));
        QCOMPARE(imagesOf(&report).size(), 1);
        const QVariant picture = report.resource(QTextDocument::ImageResource, QUrl("ed_icon:" + name));
        const QSize size = picture.typeId() == QMetaType::QImage ? picture.value<QImage>().size()
                                                                   : picture.value<QPixmap>().size();
        // The picture has 40 by 30 pixels of its own, whereas the editor shows it 80 wide: the
        // size of the tag and that of the picture are separate things.
        QCOMPARE(size, QSize(40, 30));
    }

    void cancellingAfterACreatorsPictureRemovesItsFragment()
    {
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QToolButton*>("badge"), Qt::LeftButton);
        const QString name = imagesOf(textEditOf(dialog)->document()).first().name.mid(8);
        // The guid is read while the icon still exists, since after Cancel neither the icon nor
        // its fragment can be asked for it.
        const QString fragment = controller->editorIcon(name)->fragment()->guid();
        QVERIFY(controller->imageFragment(fragment));
        // No answer is queued, so the question whether to drop the change is answered with Yes.
        // The created fragment has to go with its icon, or it would stay in the package with no
        // text naming it.
        press(dialog, "cancelButton");
        QVERIFY(!controller->editorIcon(name));
        QVERIFY(!controller->imageFragment(fragment));
    }

    // tools/screenshot-texteditor runs this under a real X server.
    void screenshot()
    {
        QTemporaryDir dir;
        // Without the variable the pictures go to a temporary directory, which is removed at the
        // end of the test. So the test also runs, and checks that the saving works, in an ordinary
        // run.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path());
        story->setFullFont(true);
        story->setValue(QStringLiteral("<b>The vault</b><br>Search the room:"));
        KNReportEditorTextEditDialog dialog(story);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTextEdit* edit = textEditOf(dialog);
        edit->moveCursor(QTextCursor::End);
        QTest::keyClick(edit, Qt::Key_Return);
        trigger(dialog, actionNamed(dialog, "Add Bullet"));
        QTest::keyClicks(edit, " a small picture ");
        insertFrom(dialog, "pictureBox", "Small");
        QTest::keyClick(edit, Qt::Key_Return);
        trigger(dialog, actionNamed(dialog, "Add Bullet"));
        QTest::keyClicks(edit, " a wide one ");
        insertFrom(dialog, "pictureBox", "Wide");
        QTest::keyClick(edit, Qt::Key_Return);
        trigger(dialog, actionNamed(dialog, "Add Bullet"));
        QTest::keyClicks(edit, " and a badge ");
        QTest::mouseClick(dialog.findChild<QToolButton*>("badge"), Qt::LeftButton);
        // Three bullets, the small picture, the wide one and the badge make six.
        QCOMPARE(imagesOf(edit->document()).size(), 6);
        // Gives the window time to paint before it is grabbed.
        QTest::qWait(100);
        QVERIFY(dialog.grab().save(folder + "/texteditor.png"));

        // A package's text of looks, one of them one the editor cannot keep, under a report font
        // of size steps: 36 typed in the size box and the line that says what it prints at.
        story->setFont(QStringLiteral("<font size=\"5\">"));
        story->setValue(QStringLiteral(
            "<p align=center><b>The vault</b></p><p>Search the room: <s>the old door</s>, the <span "
            "style=\"background-color:#ffff00\">marked</span> stone, level B<sub>2</sub>.</p><ol><li>open the "
            "chest</li><li>read the <span style=\"letter-spacing:0.5em\">runes</span></li></ol>"));
        KNReportEditorTextEditDialog looks(story);
        looks.show();
        QVERIFY(QTest::qWaitForWindowExposed(&looks));
        looks.activateWindow();
        selectWord(looks, "room");
        chooseSize(looks, "36");
        QTest::qWait(100);
        QVERIFY(looks.grab().save(folder + "/texteditor-looks.png"));

        KNAssetCreatorDialog creator(controller->assetCreator(QStringLiteral("badge")));
        creator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&creator));
        QTest::qWait(100);
        QVERIFY(creator.grab().save(folder + "/assetcreator.png"));

        // The notice the editor shows before it opens, in the language of the pictures.
        const QString language = qEnvironmentVariable("VELMORA_TEST_LANGUAGE");
        KNSettingsManager::instance()->setLanguage(language.isEmpty() ? QStringLiteral("en") : language);
        // The page's file name holds the language, so the language is set in the line before it.
        const QString page = "editor_wysiwig_" + KNSettingsManager::instance()->language(false) + ".html";
        const QString source = QStringLiteral(VELMORA_SOURCE_DIR "/data/html/");
        // QFile::copy does not make directories, so they are made first. It does not overwrite
        // either, which is no hindrance as the environment is new for this test.
        QVERIFY(QDir().mkpath(env->path("data/html/images")));
        QVERIFY(QFile::copy(source + page, env->path("data/html/" + page)));
        QVERIFY(QFile::copy(source + "images/editor_toolbar.png", env->path("data/html/images/editor_toolbar.png")));
        // The notice is shown and closed within execPage, so the picture has to be taken in the
        // runner while the notice is open. The lambda returns a number and cannot use QVERIFY; the
        // test checks afterwards that the file was written.
        KNDialogRunner::setRunner([&folder](QDialog* notice) {
            notice->show();
            if (QTest::qWaitForWindowExposed(notice)) {
                QTest::qWait(50);
                notice->grab().save(folder + "/texteditor-notice.png");
            }
            return int(QDialog::Accepted);
        });
        KNWarningDialog notice;
        notice.setOkOnly();
        // The page's image is looked for in this directory, to which it was copied above.
        notice.setSearchPath(env->path("data/html/images"));
        notice.execPage(QStringLiteral("editor_wysiwig"), KNSettingsManager::SET_DONTSHOWEDITORWARNING);
        QVERIFY(QFile::exists(folder + "/texteditor-notice.png"));
    }
};

// Supplies the main function with its application object and runs the slots. The class is declared
// in a source file, so the output of moc for it has to be included below, after the class.
QTEST_MAIN(TestTextEditDialog)
#include "tst_texteditdialog.moc"
