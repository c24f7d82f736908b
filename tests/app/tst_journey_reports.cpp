#include "journeyfixture.h"
#include "shownruns.h"

#include "knassetcreatordialog.h"
#include "kndocumenttext.h"
#include "knmodelselectiondialog.h"
#include "knqtextdocument.h"
#include "knreporteditorcontrolswidget.h"
#include "knreporteditorcustomdisplaywidget.h"
#include "knreporteditorwidget.h"
#include "knreporteditortexteditdialog.h"
#include "knreportrichtext.h"
#include "knreportsectionbloc.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackageressourceprovider.h"
#include "kntreewidgetoption.h"
#include "knwarningdialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

const QString kStory = QStringLiteral("Scouts crossed at dawn");
// Past the first text of the story ("Nothing yet"), short of the typed one.
const int kStoryWidth = 110;

// What the fixture report paints: the Field tile is plain green, the badge plain red.
bool isGreen(QRgb pixel)
{
    return qGreen(pixel) > 110 && qRed(pixel) < 90 && qBlue(pixel) < 90;
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 70 && qBlue(pixel) < 70;
}

// The Orders model's sheet: its boxes' headings are blue, its rows' icons stand on orange.
bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 150 && qRed(pixel) < 90 && qGreen(pixel) < 110;
}

bool isOrange(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) > 90 && qGreen(pixel) < 160 && qBlue(pixel) < 60;
}

// The Roster model's big letters are purple.
bool isPurple(QRgb pixel)
{
    return qRed(pixel) > 120 && qBlue(pixel) > 120 && qGreen(pixel) < 70;
}

// The Names model's card is cyan, its bullet yellow.
bool isCyan(QRgb pixel)
{
    return qGreen(pixel) > 150 && qBlue(pixel) > 150 && qRed(pixel) < 70;
}

bool isYellow(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) > 150 && qBlue(pixel) < 70;
}

// The rows of the picture holding at least one pixel of that kind, grouped into bands of
// touching rows: (first row, last row) each.
QList<QPair<int, int>> bands(const QImage& picture, const std::function<bool(QRgb)>& kind)
{
    QList<QPair<int, int>> found;
    for (int y = 0; y < picture.height(); ++y) {
        bool hit = false;
        for (int x = 0; x < picture.width() && !hit; ++x)
            hit = kind(picture.pixel(x, y));
        if (!hit)
            continue;
        if (!found.isEmpty() && found.last().second == y - 1)
            found.last().second = y;
        else
            found.append({y, y});
    }
    return found;
}

// The right-most column holding a pixel of that kind between two rows; -1 when none.
int rightMost(const QImage& picture, const std::function<bool(QRgb)>& kind, int top, int bottom)
{
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = picture.width() - 1; x > right; --x) {
            if (kind(picture.pixel(x, y)))
                right = x;
        }
    }
    return right;
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The value of one "Field: value" line of pdfinfo.
QString pdfInfo(const QString& path, const QString& field)
{
    for (const QString& line : run(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n'))) {
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return QString();
}

// A page of the PDF drawn at the layout's 50 dpi: one pixel for each pixel of the page.
QImage pdfPage(const QString& path, int page, const QString& picture)
{
    run(QStringLiteral("pdftoppm"), {"-png", "-r", "50", "-f", QString::number(page), "-l", QString::number(page),
                                     "-singlefile", path, picture});
    return QImage(picture + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The pixels of that kind in the picture.
int countOf(const QImage& picture, const std::function<bool(QRgb)>& kind)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += kind(picture.pixel(x, y));
    }
    return count;
}

// The dark pixels of a page: a word of the text made plain leaves fewer.
int inkOf(const QImage& page)
{
    int ink = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            ink += qGray(page.pixel(x, y)) < 96;
    }
    return ink;
}

// The weight and colour of the word's first letter in the text; a letter without a colour of
// its own has the plain colour.
QString lookOf(QTextDocument* document, const QString& word, const QColor& plain)
{
    const int at = int(document->toPlainText().indexOf(word));
    if (at < 0)
        return QStringLiteral("no word ") + word;
    QTextCursor cursor(document);
    cursor.setPosition(at + 1);
    const QTextCharFormat format = cursor.charFormat();
    const QColor colour = format.foreground().style() != Qt::NoBrush ? format.foreground().color() : plain;
    return QStringLiteral("%1 %2").arg(format.font().weight()).arg(colour.name());
}

// The boxes of the big letters' purple ink, each letter one box: its ink and the soft edge
// around it, whose pieces are taken together where their boxes touch.
QList<QRect> letterBoxes(const QImage& picture)
{
    const auto tinted = [&](int x, int y) {
        const QRgb pixel = picture.pixel(x, y);
        return qRed(pixel) - qGreen(pixel) > 40 && qBlue(pixel) - qGreen(pixel) > 40;
    };
    QList<QRect> boxes;
    QList<bool> seen(qsizetype(picture.width()) * picture.height(), false);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (seen[qsizetype(y) * picture.width() + x] || !tinted(x, y))
                continue;
            QRect box(x, y, 1, 1);
            QList<QPoint> open{{x, y}};
            seen[qsizetype(y) * picture.width() + x] = true;
            while (!open.isEmpty()) {
                const QPoint at = open.takeLast();
                box |= QRect(at, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint next = at + QPoint(dx, dy);
                        const qsizetype index = qsizetype(next.y()) * picture.width() + next.x();
                        if (picture.rect().contains(next) && !seen[index] && tinted(next.x(), next.y())) {
                            seen[index] = true;
                            open.append(next);
                        }
                    }
                }
            }
            boxes.append(box);
        }
    }
    for (bool joined = true; joined;) {
        joined = false;
        for (qsizetype i = 0; i < boxes.size() && !joined; ++i) {
            for (qsizetype j = i + 1; j < boxes.size() && !joined; ++j) {
                if (boxes.at(i).adjusted(-1, -1, 1, 1).intersects(boxes.at(j))) {
                    boxes[i] |= boxes.takeAt(j);
                    joined = true;
                }
            }
        }
    }
    return boxes;
}

// Where a word's black ink lies inside a letter's box, each place "letter box: dark pixels";
// empty where every letter stands clear of its words. Table borders are grey, not black.
QStringList wordsUnderLetters(const QImage& picture, const QList<QRect>& letters)
{
    QStringList found;
    for (const QRect& box : letters) {
        int dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                dark += qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))) < 96;
            }
        }
        if (dark > 0)
            found.append(QStringLiteral("%1,%2 %3x%4: %5")
                             .arg(box.x())
                             .arg(box.y())
                             .arg(box.width())
                             .arg(box.height())
                             .arg(dark));
    }
    return found;
}

// Counts the paint events a widget receives from its making on.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// The report of a game as a user makes it in the real main window: a new project with its
// report and a model, tiles placed, the story written with a badge from the asset creator,
// the page looked at, a PDF exported and read back, and the project saved and reopened.
class TestJourneyReports : public QObject, public JourneyFixture
{
    Q_OBJECT

    QString modelName;
    // Answers the report text editor; the story journey's by default.
    std::function<int(KNReportEditorTextEditDialog*)> editText = [this](KNReportEditorTextEditDialog* dialog) {
        return writeStory(dialog);
    };
    // The steps of a screenshot run; nothing in the plain test.
    std::function<void(const QString&)> take = [](const QString&) {};

    // The new project dialog: the game typed in the game list, its report chosen in the
    // add-on list, then the game clicked and Create as for any project.
    int createWithReport(QDialog* dialog)
    {
        auto* create = qobject_cast<KNNewFileDialogV2*>(dialog);
        create->show();
        QListWidget* games = create->newFileWidget()->gameListWidget();
        games->setFocus();
        QTest::keyClicks(games, gameName);
        auto* reports = create->findChild<QWidget*>(QStringLiteral("Reports"));
        auto* choice = reports ? reports->findChild<QComboBox*>() : nullptr;
        if (!choice)
            return int(QDialog::Rejected);
        choice->setFocus();
        QTest::keyClick(choice, Qt::Key_Down);
        if (choice->currentText() != QLatin1String("Journey Report"))
            return int(QDialog::Rejected);
        return answerDialog(dialog);
    }

    int chooseModel(KNModelSelectionDialog* dialog)
    {
        dialog->show();
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("modelListWidget"));
        const QList<QListWidgetItem*> found = list->findItems(modelName, Qt::MatchExactly);
        if (found.size() != 1)
            return int(QDialog::Rejected);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        return dialog->result();
    }

    // The story typed over the old text, a badge of five from the asset creator after it.
    int writeStory(KNReportEditorTextEditDialog* dialog)
    {
        dialog->show();
        auto* edit = dialog->findChild<QTextEdit*>(QStringLiteral("textEdit"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, kStory + QLatin1Char(' '));
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("badge")), Qt::LeftButton);
        take(QStringLiteral("3-story-written"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        return dialog->result();
    }

    int makeBadge(KNAssetCreatorDialog* dialog)
    {
        dialog->show();
        QSpinBox* count = dialog->findChild<KNTreeWidgetOption*>(QStringLiteral("optionTree"))->spinBox("Badges");
        if (!count)
            return int(QDialog::Rejected);
        count->setFocus();
        QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(count, QStringLiteral("5"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        return dialog->result();
    }

    int answerReportDialog(QDialog* dialog)
    {
        if (qobject_cast<KNNewFileDialogV2*>(dialog))
            return createWithReport(dialog);
        if (auto* models = qobject_cast<KNModelSelectionDialog*>(dialog))
            return chooseModel(models);
        if (auto* text = qobject_cast<KNReportEditorTextEditDialog*>(dialog))
            return editText(text);
        if (auto* creator = qobject_cast<KNAssetCreatorDialog*>(dialog))
            return makeBadge(creator);
        // The notice on the rich text editor.
        if (qobject_cast<KNWarningDialog*>(dialog))
            return int(QDialog::Accepted);
        return int(QDialog::Rejected);
    }

    // Clicks the tab of that name, in whichever tab widget of the window shows it.
    void showTab(const QString& name)
    {
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            for (int index = 0; tabs->isVisible() && index < tabs->count(); ++index) {
                if (tabs->tabText(index) != name)
                    continue;
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
                QCOMPARE(tabs->currentIndex(), index);
                return;
            }
        }
        QFAIL(qPrintable("no tab " + name));
    }

    // The page as the Report tab shows it.
    QImage shownPage() const
    {
        auto* display = shown<KNReportEditorCustomDisplayWidget>();
        return display ? display->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }

    // The top rows of the badge in the story, the board miniature and the list of its
    // tiles below; empty unless the page shows exactly these, in this order.
    static QList<int> pageLayout(const QImage& page)
    {
        const QList<QPair<int, int>> red = bands(page, isRed);
        const QList<QPair<int, int>> green = bands(page, isGreen);
        if (red.size() != 1 || green.size() != 2 || red.first().second >= green.first().first)
            return {};
        return {red.first().first, green.first().first, green.last().first};
    }

    // The gap between board and list against the gap between badge and board: the same
    // on every picture of one page, whatever its scale.
    static double proportion(const QList<int>& layout)
    {
        return double(layout.at(2) - layout.at(1)) / double(layout.at(1) - layout.at(0));
    }

    void exportPdf(const QString& path)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        clearAnswers();
        chosenFile = path;
        QVERIFY(trigger("&Export"));
        JOURNEY_COMPARE_TEXT(answers.boxTexts, QStringList{"Export ok!"});
        QVERIFY(QFile::exists(path));
    }

    // The PDF holds the page of the Report tab (its layout given): one A5 page of the
    // layout, the pictures where the page puts them.
    void checkPdf(const QString& path, const QList<int>& shown)
    {
        QCOMPARE(pdfInfo(path, "Pages"), QStringLiteral("1"));
        const QStringList size = pdfInfo(path, "Page size").split(QLatin1Char(' '));
        QVERIFY2(size.size() >= 3, qPrintable(size.join(' ')));
        QVERIFY(qAbs(size.at(0).toDouble() - 148 / 25.4 * 72) < 1.0);
        QVERIFY(qAbs(size.at(2).toDouble() - 210 / 25.4 * 72) < 1.0);
        const QImage page = pdfPage(path, 1, env->path("pdf-page"));
        QVERIFY2(qAbs(page.width() - 291) <= 1 && qAbs(page.height() - 413) <= 1, "one pixel per pixel of the page");
        const QList<int> layout = pageLayout(page);
        QCOMPARE(layout.size(), 3);
        QVERIFY2(qAbs(proportion(layout) - proportion(shown)) < 0.1,
                 qPrintable(QStringLiteral("%1 against %2").arg(proportion(layout)).arg(proportion(shown))));
        // The board miniature fills its bloc of 200 pixels at the page's left edge.
        const QList<QPair<int, int>> green = bands(page, isGreen);
        QVERIFY(rightMost(page, isGreen, green.first().first, green.first().second) < 200);
        // The badge follows the typed story on its line.
        const QList<QPair<int, int>> red = bands(page, isRed);
        int left = page.width();
        for (int y = red.first().first; y <= red.first().second; ++y) {
            for (int x = 0; x < left; ++x) {
                if (isRed(page.pixel(x, y)))
                    left = x;
            }
        }
        QVERIFY2(left > kStoryWidth, qPrintable(QString::number(left)));
    }

    // The controls panel shows none of its pages when no game is open.
    void checkPanelEmpty()
    {
        auto* panel = shown<KNReportEditorControlsWidget>();
        QVERIFY(panel);
        for (const char* page : {"noPackagePage", "noReportPage"})
            QVERIFY2(!panel->findChild<QWidget*>(QLatin1String(page))->isVisible(), page);
        QVERIFY(!shown<KNTreeWidgetOption>(QStringLiteral("optionTree")));
    }

    // Closed with the Report tab in front: the tab no longer shows the closed project's page,
    // and the report controls, also reopened from the Windows menu, show no page either.
    void checkClosed()
    {
        QVERIFY(bands(shownPage(), isGreen).isEmpty());
        QVERIFY(bands(shownPage(), isRed).isEmpty());
        // Nothing of the closed report stays: no page to scroll over, no game named under it.
        auto* report = shown<KNReportEditorWidget>();
        QVERIFY(report);
        QVERIFY(report->findChild<KNReportEditorCustomDisplayWidget*>()->size().isEmpty());
        QCOMPARE(report->findChild<QLabel*>(QStringLiteral("packageLabel"))->text(), QString());
        checkPanelEmpty();
        QVERIFY(trigger("Quest Editor"));
        QTRY_VERIFY(!shown<KNReportEditorControlsWidget>());
        QVERIFY(trigger("Quest Editor"));
        QTRY_VERIFY(shown<KNReportEditorControlsWidget>());
        checkPanelEmpty();
    }

    // The Orders sheet shows as its tables lay it out: the boxes' blue headings side by side
    // and the rows' icons on orange cells one under the other, which a sheet taken apart into
    // paragraphs loses.
    static QString ordersShown(const QImage& page)
    {
        const QList<QPair<int, int>> blue = bands(page, isBlue);
        const QList<QPair<int, int>> orange = bands(page, isOrange);
        if (blue.isEmpty() || orange.size() < 5 || orange.first().first < blue.first().first)
            return QStringLiteral("%1 blue bands, %2 orange ones").arg(blue.size()).arg(orange.size());
        return QString();
    }

    // The text bloc of the page that holds drop-cap marks; null when none or several do.
    static KNReportSectionBloc* dropCapBloc()
    {
        KNTilePackageReportEditor* controller = KNReportEditorControlsWidget::controller();
        if (!controller || !controller->report())
            return nullptr;
        QList<KNReportSectionBloc*> found;
        for (KNReportSectionBloc* bloc : controller->report()->sectionBlocs()) {
            if (bloc->isVisible() && bloc->type() == KNReportSectionBloc::BLOC_TEXT
                && bloc->imageVariant().toString().contains(QStringLiteral("DROPCAP")))
                found.append(bloc);
        }
        return found.size() == 1 ? found.first() : nullptr;
    }

    // The bloc's text painted whole, its columns side by side as on a page without edges, and
    // the part of it that a page of that size shows.
    static QImage wholeText(const KNReportSectionBloc* bloc, const QSize& page, QRect* shownPart)
    {
        KNDocumentText text;
        text.setRessourceProvider(KNReportEditorControlsWidget::controller()->report()->ressourceProvider());
        text.setHtml(bloc->imageVariant().toString());
        text.setColumns(bloc->columns());
        text.setWidth(bloc->size().width());
        text.layout();
        QImage picture(bloc->size().width(), text.columnSize().height(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        text.paint(&painter, Qt::white, false);
        painter.end();
        *shownPart = QRect(-bloc->pageRect().topLeft(), page) & picture.rect();
        return picture;
    }

    // The picture of a page shows that many letters, none over a word.
    static void checkLetters(const QImage& page, int letters)
    {
        const QList<QRect> boxes = letterBoxes(page);
        QCOMPARE(boxes.size(), letters);
        QCOMPARE(wordsUnderLetters(page, boxes), QStringList());
    }

    // A new project of the fixture game, its report on the model of that name.
    void createProject(const QString& model)
    {
        gameName = QStringLiteral("Journey Sheet");
        modelName = model;
        QVERIFY(pressTile("gettingStartedNewProject"));
        QCOMPARE(answers.dialogs, (QStringList{"KNNewFileDialogV2", "KNModelSelectionDialog"}));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
    }

    // A new project of the fixture game on the model of that name, its Report tab shown.
    bool openReport(const QString& model)
    {
        createProject(model);
        if (QTest::currentTestFailed())
            return false;
        showTab(QStringLiteral("Report"));
        return !QTest::currentTestFailed();
    }

    // Saves the project as that file under projects/.
    void saveAs(const QString& name)
    {
        chosenFile = env->path(QStringLiteral("projects/") + name);
        QVERIFY(QDir().mkpath(env->path("projects")));
        clearAnswers();
        QVERIFY(trigger("Save &As"));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
    }

    // Opens the project saved last again in the next session, over the settings and recent
    // projects this one stored, from the start page; its Report tab shown.
    void reopenInNextSession()
    {
        QVERIFY(restartEditor());
        clearAnswers();
        QVERIFY(pressTile("gettingStartedOpenFileWidget"));
        QCOMPARE(document()->fileName(), chosenFile);
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        showTab(QStringLiteral("Report"));
    }

    // The report reads the editor's stored text letter by letter as shown, and the word with
    // that look.
    static void checkStored(const QString& guid, const QString& word, const QString& shown, const QString& look)
    {
        KNTilePackageReportEditor* report = KNReportEditorControlsWidget::controller();
        KNTilePackageEditorContentEditor* editor = report ? report->contentEditor(guid) : nullptr;
        KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
        QVERIFY(editor && package);
        KNQTextDocument text(package->ressourceProvider());
        text.setHtml(bulletsToTables(editor->displayText(QString())));
        const QColor plain = QGuiApplication::palette().color(QPalette::Text);
        QCOMPARE(shownRuns(&text, plain), shown);
        QCOMPARE(lookOf(&text, word, plain), look);
    }

    // The text as the editor shows it, letter by letter, and the look of one of its words there.
    static QString editedRuns(QTextEdit* edit, const QString& word, QString* look)
    {
        edit->ensurePolished();
        const QColor plain = edit->palette().color(QPalette::Text);
        *look = lookOf(edit->document(), word, plain);
        return shownRuns(edit->document(), plain);
    }

    // Clicks the edit button of the model's one text editor; in the dialog, takes the step and
    // presses the button.
    void editTheText(const std::function<void(KNReportEditorTextEditDialog*)>& step, const char* button)
    {
        editText = [step, button](KNReportEditorTextEditDialog* dialog) {
            dialog->show();
            step(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
            return dialog->result();
        };
        auto* controls = shown<KNTreeWidgetOption>(QStringLiteral("optionTree"));
        QVERIFY(controls);
        const QList<QToolButton*> edits = controls->findChildren<QToolButton*>(QStringLiteral("editButton"));
        QCOMPARE(edits.size(), 1);
        answers.dialogs.clear();
        QTest::mouseClick(edits.first(), Qt::LeftButton);
        QCOMPARE(answers.dialogs, (QStringList{"KNWarningDialog", "KNReportEditorTextEditDialog"}));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
    }

    // The table bound took no table of the report's texts apart.
    void checkTablesKept() const
    {
        QVERIFY2(!env->mainLogText().contains(QStringLiteral("plain paragraphs")), qPrintable(env->mainLogText()));
    }

    // Orders in four tables, 4 KB of text in their rows: kept whole on the page, in the PDF
    // and once the project is saved and opened again in the next session.
    void ordersJourney()
    {
        if (!openReport(QStringLiteral("Orders")))
            return;
        QTRY_COMPARE(ordersShown(shownPage()), QString());
        take(QStringLiteral("orders-1-report-tab"));
        checkTablesKept();

        const QString pdf = env->path("projects/orders.pdf");
        exportPdf(pdf);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(ordersShown(pdfPage(pdf, 1, env->path("orders-page"))), QString());

        saveAs(QStringLiteral("orders.knv"));
        QVERIFY(trigger("&Close Project"));
        QTRY_VERIFY(bands(shownPage(), isBlue).isEmpty());
        reopenInNextSession();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(ordersShown(shownPage()), QString());
        take(QStringLiteral("orders-2-reopened"));
        checkTablesKept();
    }

    // In the model's one text editor, the word toggled made bold or plain and Ok; the word
    // checked keeps the look the editor showed before Ok, after a save and the next session.
    void wordsJourney(const QString& model, const QString& editor, const QString& toggled, const QString& word,
                      const QString& look, bool lessInk)
    {
        if (!openReport(model))
            return;
        QTRY_VERIFY(inkOf(shownPage()) > 0);
        const QImage before = shownPage();
        QCOMPARE(KNReportEditorControlsWidget::controller()->contentEditor(editor)->fullFont(), false);

        // The word made bold or plain with the toolbar's Bold, and Ok.
        QString shown;
        QString shownLook;
        editTheText(
            [&](KNReportEditorTextEditDialog* dialog) {
                auto* edit = dialog->findChild<QTextEdit*>(QStringLiteral("textEdit"));
                const int at = int(edit->toPlainText().indexOf(toggled));
                QTextCursor cursor = edit->textCursor();
                cursor.setPosition(at);
                cursor.setPosition(at + int(toggled.size()), QTextCursor::KeepAnchor);
                edit->setTextCursor(cursor);
                auto* toolBar = dialog->findChild<QToolBar*>();
                for (QAction* action : toolBar->actions()) {
                    if (action->text() == QLatin1String("Bold"))
                        QTest::mouseClick(toolBar->widgetForAction(action), Qt::LeftButton);
                }
                shown = editedRuns(edit, word, &shownLook);
                take(QStringLiteral("words-1-edited"));
            },
            "okButton");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shownLook, look);
        checkStored(editor, word, shown, look);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(shownPage() != before);
        const QImage edited = shownPage();
        if (lessInk)
            QVERIFY2(inkOf(edited) < inkOf(before),
                     qPrintable(QStringLiteral("%1 against %2").arg(inkOf(edited)).arg(inkOf(before))));
        else
            QVERIFY(!bands(edited, isRed).isEmpty());
        take(QStringLiteral("words-2-report-tab"));

        saveAs(QStringLiteral("words.knv"));
        reopenInNextSession();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(shownPage(), edited);
        take(QStringLiteral("words-3-reopened"));
        checkStored(editor, word, shown, look);
        if (QTest::currentTestFailed())
            return;

        // The editor opens the text as it was shown before Ok.
        QString reopened;
        QString reopenedLook;
        editTheText(
            [&](KNReportEditorTextEditDialog* dialog) {
                reopened = editedRuns(dialog->findChild<QTextEdit*>(QStringLiteral("textEdit")), word, &reopenedLook);
            },
            "cancelButton");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(reopened, shown);
        QCOMPARE(reopenedLook, look);
    }

    // The scrapbook's text with its two cards: free fonts turned on, a line of sized words
    // pasted, a tab and a word typed, Ok. The report prints each letter, tab and card as the
    // editor showed it, on the Report tab, in the PDF and after a save in the next session,
    // and the editor opens the text so again.
    void scrapbookJourney()
    {
        if (!openReport(QStringLiteral("Scrapbook")))
            return;
        QTRY_VERIFY(countOf(shownPage(), isCyan) > 0);
        const int cards = countOf(shownPage(), isCyan);
        take(QStringLiteral("scrapbook-1-report-tab"));

        QString shown;
        QString look;
        editTheText(
            [&](KNReportEditorTextEditDialog* dialog) {
                auto* toolBar = dialog->findChild<QToolBar*>();
                for (QAction* action : toolBar->actions()) {
                    if (action->text() == QLatin1String("Enable Free Fonts"))
                        QTest::mouseClick(toolBar->widgetForAction(action), Qt::LeftButton);
                }
                // The question before free fonts, answered Yes.
                QVERIFY(answers.boxTexts.join('\n').contains(QStringLiteral("clear visual break")));
                clearAnswers();
                auto* edit = dialog->findChild<QTextEdit*>(QStringLiteral("textEdit"));
                edit->setFocus();
                edit->moveCursor(QTextCursor::End);
                auto* mime = new QMimeData;
                mime->setHtml(QStringLiteral("<p>a <span style=\"font-size:40px\">big</span> "
                                             "<span style=\"font-size:9pt\">small</span></p>"));
                mime->setText(QStringLiteral("a big small"));
                QGuiApplication::clipboard()->setMimeData(mime);
                QTest::keyClick(edit, Qt::Key_Space);
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_Tab);
                QTest::keyClicks(edit, QStringLiteral("word"));
                shown = editedRuns(edit, QStringLiteral("big"), &look);
                take(QStringLiteral("scrapbook-2-edited"));
            },
            "okButton");
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(shown.contains(QStringLiteral("\tword")), qPrintable(shown));
        checkStored(QStringLiteral("scrapbook_story"), QStringLiteral("big"), shown, look);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(countOf(shownPage(), isCyan), cards);
        const QImage edited = shownPage();
        take(QStringLiteral("scrapbook-3-report-tab"));

        const QString pdf = env->path("projects/scrapbook.pdf");
        exportPdf(pdf);
        if (QTest::currentTestFailed())
            return;
        // The card at its 20 x 14, and at the 40 x 28 it was given.
        const int printed = countOf(pdfPage(pdf, 1, env->path("scrapbook-page")), isCyan);
        QVERIFY2(printed > 1200 && printed < 1600, qPrintable(QString::number(printed)));

        saveAs(QStringLiteral("scrapbook.knv"));
        reopenInNextSession();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(shownPage(), edited);
        take(QStringLiteral("scrapbook-4-reopened"));
        checkStored(QStringLiteral("scrapbook_story"), QStringLiteral("big"), shown, look);
        if (QTest::currentTestFailed())
            return;
        QString reopened;
        QString reopenedLook;
        editTheText(
            [&](KNReportEditorTextEditDialog* dialog) {
                reopened = editedRuns(dialog->findChild<QTextEdit*>(QStringLiteral("textEdit")), QStringLiteral("big"),
                                      &reopenedLook);
            },
            "cancelButton");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(reopened, shown);
    }

    // The journey, with a picture of each step in a screenshot run.
    void journey()
    {
        createProject(QStringLiteral("Mission"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(pickTile("Field"));
        clickCell(1, 1);
        clickCell(2, 1);
        // The reporting tools: the item list under the tiles, the miniature beside them.
        QVERIFY(pickTile("Item list position"));
        clickCell(0, 2);
        QVERIFY(pickTile("Board miniature position"));
        clickCell(4, 0);
        QVERIFY2(boardItems().size() == 4, qPrintable(boardItems().join('\n')));
        take(QStringLiteral("1-tiles-placed"));

        showTab(QStringLiteral("Report"));
        if (QTest::currentTestFailed())
            return;
        take(QStringLiteral("2-report-tab"));
        // The board miniature and the list of its tiles; the story keeps its first text, no badge yet.
        QTRY_COMPARE(bands(shownPage(), isGreen).size(), 2);
        QVERIFY(bands(shownPage(), isRed).isEmpty());

        auto* controls = shown<KNTreeWidgetOption>(QStringLiteral("optionTree"));
        QVERIFY(controls);
        auto* edit = controls->findChild<QToolButton*>(QStringLiteral("editButton"));
        QVERIFY(edit);
        answers.dialogs.clear();
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(answers.dialogs, (QStringList{"KNWarningDialog", "KNReportEditorTextEditDialog", "KNAssetCreatorDialog"}));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        QTRY_COMPARE(bands(shownPage(), isRed).size(), 1);
        const QList<int> shown = pageLayout(shownPage());
        QCOMPARE(shown.size(), 3);
        take(QStringLiteral("4-story-on-page"));

        const QString pdf = env->path("projects/journey.pdf");
        exportPdf(pdf);
        if (QTest::currentTestFailed())
            return;
        checkPdf(pdf, shown);
        if (QTest::currentTestFailed())
            return;

        chosenFile = env->path("projects/journey.knv");
        clearAnswers();
        QVERIFY(trigger("Save &As"));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        QVERIFY(QFile::exists(chosenFile));
        QVERIFY(!document()->isModified());
        auto* display = JourneyFixture::shown<KNReportEditorCustomDisplayWidget>();
        QVERIFY(display);
        PaintCounter paints(display);
        QVERIFY(trigger("&Close Project"));
        QVERIFY(boardItems().isEmpty());
        // The closed project's page goes from the screen at once.
        QTRY_VERIFY(paints.count > 0);
        checkClosed();
        if (QTest::currentTestFailed())
            return;
        clearAnswers();
        answers.dialogs.clear();
        QVERIFY(trigger("1 " + chosenFile));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        // Reopening asks for no model: the page keeps its own.
        QVERIFY2(answers.dialogs.isEmpty(), qPrintable(answers.dialogs.join(',')));
        QCOMPARE(boardItems().size(), 4);
        showTab(QStringLiteral("Report"));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(bands(shownPage(), isRed).size(), 1);
        QCOMPARE(pageLayout(shownPage()), shown);
        take(QStringLiteral("5-reopened"));
        const QString again = env->path("projects/reopened.pdf");
        exportPdf(again);
        if (QTest::currentTestFailed())
            return;
        checkPdf(again, shown);
    }

    // The sheet of the model shows every letter of its text that the page shows, on the Report
    // tab and in the PDF, and the whole text every letter, none over a word; its pictures are
    // named after the sheet.
    void lettersJourney(const QString& model, const QString& sheet)
    {
        if (!openReport(model))
            return;
        QTRY_VERIFY(!letterBoxes(shownPage()).isEmpty());
        const KNReportSectionBloc* text = dropCapBloc();
        QVERIFY(text);
        QRect shownPart;
        const QImage whole = wholeText(text, shownPage().size(), &shownPart);
        const QList<QRect> letters = letterBoxes(whole);
        QCOMPARE(letters.size(), int(text->imageVariant().toString().count(QStringLiteral("DROPCAP"))));
        QCOMPARE(wordsUnderLetters(whole, letters), QStringList());
        const int shown = int(std::count_if(letters.cbegin(), letters.cend(),
                                            [&](const QRect& box) { return box.intersects(shownPart); }));
        // Both sheets put a few letters on the page at least.
        QVERIFY2(shown >= 4, qPrintable(QString::number(shown)));
        QTRY_COMPARE(letterBoxes(shownPage()).size(), shown);
        checkLetters(shownPage(), shown);
        take(sheet + QStringLiteral("-1-report-tab"));
        const QString pdf = env->path(QStringLiteral("projects/%1.pdf").arg(sheet));
        exportPdf(pdf);
        if (QTest::currentTestFailed())
            return;
        checkLetters(pdfPage(pdf, 1, env->path(sheet + QStringLiteral("-page"))), shown);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(startEditor({{"journey_sheet"}, {"journey_report"}}));
        // The new project dialog included: this project takes the game's report too.
        answers.otherDialog = [this](QDialog* dialog) { return answerReportDialog(dialog); };
    }

    void cleanup()
    {
        take = [](const QString&) {};
        editText = [this](KNReportEditorTextEditDialog* dialog) { return writeStory(dialog); };
        stopEditor();
    }

    void reportJourney() { journey(); }

    void ordersKeepTheirTables() { ordersJourney(); }

    // A tally pasted into a sheet: a thousand one-letter cells six tables deep, which Qt lays
    // out as a thousand texts at every level above them. The bound takes the deepest tables
    // apart, the log says why and names the bloc, and the page still shows the sheet.
    void tallyOfLetterCellsIsBounded()
    {
        if (!openReport(QStringLiteral("Tally")))
            return;
        QTRY_VERIFY(!bands(shownPage(), isBlue).isEmpty());
        const QString log = env->mainLogText();
        QVERIFY2(log.contains(QStringLiteral(": the text holds too much text, or too many cells and paragraphs, in "
                                             "tables within tables to be laid out in time")),
                 qPrintable(log));
    }

    // A roster of twelve rows, each the text of its own editor, all in one drop-cap style: each
    // row shows its own big letter, in the Report tab and in the PDF.
    void rosterShowsEveryLetter()
    {
        if (!openReport(QStringLiteral("Roster")))
            return;
        QTRY_COMPARE(bands(shownPage(), isPurple).size(), 12);
        take(QStringLiteral("roster-1-report-tab"));
        const QString pdf = env->path("projects/roster.pdf");
        exportPdf(pdf);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bands(pdfPage(pdf, 1, env->path("roster-page")), isPurple).size(), 12);

        saveAs(QStringLiteral("roster.knv"));
        reopenInNextSession();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(bands(shownPage(), isPurple).size(), 12);
    }

    // Pictures named as authors name their files, and a text that opens with a paragraph: the
    // card "card #1.png" shows, the bullet "R&D.png" stands at its own size in its indent, where
    // its line's table puts it, and the paragraph shows its big letter, in the Report tab, in
    // the PDF and in the next session.
    void namesShowTheirPictures()
    {
        if (!openReport(QStringLiteral("Names")))
            return;
        QTRY_COMPARE(bands(shownPage(), isCyan).size(), 1);
        QCOMPARE(bands(shownPage(), isYellow).size(), 1);
        QCOMPARE(bands(shownPage(), isPurple).size(), 1);
        take(QStringLiteral("names-1-report-tab"));
        const QString pdf = env->path("projects/names.pdf");
        exportPdf(pdf);
        if (QTest::currentTestFailed())
            return;
        const QImage page = pdfPage(pdf, 1, env->path("names-page"));
        const QList<QPair<int, int>> card = bands(page, isCyan);
        QCOMPARE(card.size(), 1);
        QVERIFY2(card.first().second - card.first().first + 1 >= 13, "the card at its own height of 14");
        const QList<QPair<int, int>> bullet = bands(page, isYellow);
        QCOMPARE(bullet.size(), 1);
        // Left as a picture of its line, the bullet would be 16 high, at the page's left edge.
        const int bulletHeight = bullet.first().second - bullet.first().first + 1;
        QVERIFY2(bulletHeight >= 11 && bulletHeight <= 13, qPrintable(QString::number(bulletHeight)));
        QCOMPARE(bands(page, isPurple).size(), 1);
        QVERIFY2(!env->mainLogText().contains(QStringLiteral("is neither a package picture")), qPrintable(env->mainLogText()));

        saveAs(QStringLiteral("names.knv"));
        reopenInNextSession();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(bands(shownPage(), isCyan).size(), 1);
        QCOMPARE(bands(shownPage(), isYellow).size(), 1);
        QCOMPARE(bands(shownPage(), isPurple).size(), 1);
    }

    void scrapbookKeepsWhatTheEditorShows() { scrapbookJourney(); }

    // Free fonts off, in a bold report font or with a red word of the stored text: the user
    // makes one word plain or bold and presses Ok, saves, and opens the project again in the
    // next session. Every word keeps the look the editor showed just before Ok, in the text
    // stored, on the Report tab and in the editor opened again.
    void wordsKeepTheirLookInTheNextSession_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("editor");
        // The word made bold or plain, and the word whose look is checked.
        QTest::addColumn<QString>("toggled");
        QTest::addColumn<QString>("word");
        // The look of the word checked: its weight and colour.
        QTest::addColumn<QString>("look");
        // Whether the page shows less ink after Ok, else red.
        QTest::addColumn<bool>("lessInk");
        QTest::newRow("weight 700, upon made plain")
            << "Chronicle in weight 700" << "chronicle_weight_story" << "upon" << "upon" << "400 #000000" << true;
        QTest::newRow("opening <b>, upon made plain")
            << "Chronicle in bold" << "chronicle_bold_story" << "upon" << "upon" << "400 #000000" << true;
        QTest::newRow("red upon, time made bold")
            << "Chronicle with a red word" << "chronicle_red_story" << "time" << "upon" << "400 #c80000" << false;
    }

    void wordsKeepTheirLookInTheNextSession()
    {
        QFETCH(QString, model);
        QFETCH(QString, editor);
        QFETCH(QString, toggled);
        QFETCH(QString, word);
        QFETCH(QString, look);
        QFETCH(bool, lessInk);
        wordsJourney(model, editor, toggled, word, look, lessInk);
    }

    // A chronicle of 240 line-broken paragraphs, one in five opened by a drop cap, as the
    // report text editor stores a long text: the Report tab shows the page with a big letter
    // for each drop cap on it, and the exported PDF the same letters.
    void longChronicleShowsItsLetters()
    {
        if (!openReport(QStringLiteral("Chronicle")))
            return;
        // One-line paragraphs, each fifth opened by a drop cap over two lines: a letter every
        // five lines.
        QTRY_VERIFY(bands(shownPage(), isPurple).size() >= 4);
        const QList<QPair<int, int>> shown = bands(shownPage(), isPurple);
        const int letters = shown.size();
        // A letter over one line would be lower than the fifth of the way to the next one.
        for (qsizetype i = 0; i + 1 < shown.size(); ++i)
            QVERIFY2((shown.at(i).second - shown.at(i).first + 1) * 5 > shown.at(i + 1).first - shown.at(i).first,
                     qPrintable(QStringLiteral("a letter from %1 to %2, the next from %3")
                                    .arg(shown.at(i).first)
                                    .arg(shown.at(i).second)
                                    .arg(shown.at(i + 1).first)));
        take(QStringLiteral("chronicle-1-report-tab"));
        const QString pdf = env->path("projects/chronicle.pdf");
        exportPdf(pdf);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bands(pdfPage(pdf, 1, env->path("chronicle-page")), isPurple).size(), letters);
    }

    // Sheets where a letter meets its words at every turn: the chronicle's 240 line-broken days
    // in three columns, where the letter pushes a word of each of its days onto a line of its
    // own, and a roster whose cells of every column, and those of small tables in cells, open
    // with letters. Each mark draws its letter, over no word, in the whole text; and the letters
    // that the page shows of it are on the Report tab and in the PDF, over no word.
    void lettersStandClearOfTheirWords_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("days in three columns") << "Chronicle in three columns" << "columns";
        QTest::newRow("roster of every column") << "Roster of every column" << "cells";
    }

    void lettersStandClearOfTheirWords()
    {
        QFETCH(QString, model);
        QFETCH(QString, sheet);
        lettersJourney(model, sheet);
    }

    // tools/screenshot-journey runs this under a real X server: the window at each step and
    // the exported PDF's page, for the story journey and for the Orders, Roster, Names,
    // Chronicle, Scrapbook, Chronicle in three columns and Roster of every column sheets; the
    // words journey's editor, page and page in the next session.
    void screenshot_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::newRow("story") << "story";
        QTest::newRow("orders") << "orders";
        QTest::newRow("roster") << "roster";
        QTest::newRow("names") << "names";
        QTest::newRow("words") << "words";
        QTest::newRow("chronicle") << "chronicle";
        QTest::newRow("scrapbook") << "scrapbook";
        QTest::newRow("columns") << "columns";
        QTest::newRow("cells") << "cells";
    }

    void screenshot()
    {
        QFETCH(QString, sheet);
        QTemporaryDir scratch;
        const QString prefix = screenshotPrefix(QStringLiteral("report"), scratch.path());
        take = takeInto(prefix);
        if (sheet == QLatin1String("words")) {
            wordsJourney(QStringLiteral("Chronicle in weight 700"), QStringLiteral("chronicle_weight_story"),
                         QStringLiteral("upon"), QStringLiteral("upon"), QStringLiteral("400 #000000"), true);
            return;
        }
        if (sheet == QLatin1String("columns") || sheet == QLatin1String("cells")) {
            lettersJourney(sheet == QLatin1String("columns") ? QStringLiteral("Chronicle in three columns")
                                                              : QStringLiteral("Roster of every column"),
                           sheet);
            pdfPage(env->path(QStringLiteral("projects/%1.pdf").arg(sheet)), 1,
                    prefix + sheet + QStringLiteral("-2-pdf-page"));
            QVERIFY(QFile::exists(prefix + sheet + QStringLiteral("-2-pdf-page.png")));
            return;
        }
        if (sheet == QLatin1String("scrapbook")) {
            scrapbookJourney();
            pdfPage(env->path("projects/scrapbook.pdf"), 1, prefix + QStringLiteral("scrapbook-5-pdf-page"));
            QVERIFY(QFile::exists(prefix + QStringLiteral("scrapbook-5-pdf-page.png")));
            return;
        }
        if (sheet == QLatin1String("chronicle")) {
            longChronicleShowsItsLetters();
            pdfPage(env->path("projects/chronicle.pdf"), 1, prefix + QStringLiteral("chronicle-2-pdf-page"));
            QVERIFY(QFile::exists(prefix + QStringLiteral("chronicle-2-pdf-page.png")));
            return;
        }
        if (sheet == QLatin1String("names")) {
            namesShowTheirPictures();
            pdfPage(env->path("projects/names.pdf"), 1, prefix + QStringLiteral("names-2-pdf-page"));
            QVERIFY(QFile::exists(prefix + QStringLiteral("names-2-pdf-page.png")));
            return;
        }
        if (sheet == QLatin1String("roster")) {
            rosterShowsEveryLetter();
            pdfPage(env->path("projects/roster.pdf"), 1, prefix + QStringLiteral("roster-2-pdf-page"));
            QVERIFY(QFile::exists(prefix + QStringLiteral("roster-2-pdf-page.png")));
            return;
        }
        if (sheet == QLatin1String("orders")) {
            ordersJourney();
            pdfPage(env->path("projects/orders.pdf"), 1, prefix + QStringLiteral("orders-3-pdf-page"));
            QVERIFY(QFile::exists(prefix + QStringLiteral("orders-3-pdf-page.png")));
            return;
        }
        journey();
        QVERIFY(QFile::copy(env->path("projects/journey.pdf"), env->path("shot.pdf")));
        pdfPage(env->path("shot.pdf"), 1, prefix + QStringLiteral("6-pdf-page"));
        QVERIFY(QFile::exists(prefix + QStringLiteral("6-pdf-page.png")));
    }

private:
    // Takes the pictures of a screenshot run under that prefix.
    std::function<void(const QString&)> takeInto(const QString& prefix)
    {
        return [this, prefix](const QString& step) {
            QTest::qWait(200);
            // The dialog open at that step, else the window.
            QWidget* drawn = window;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && top != window && qobject_cast<QDialog*>(top))
                    drawn = top;
            }
            QVERIFY(drawn->grab().save(prefix + step + QStringLiteral(".png")));
        };
    }
};

QTEST_MAIN(TestJourneyReports)
#include "tst_journey_reports.moc"
