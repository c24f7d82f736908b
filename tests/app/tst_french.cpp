/*
 * Checks what the program shows and logs when it runs in French. The compiled French translation
 * is installed once for the whole run, before a window is built or a message translated, because
 * texts are looked up at that moment. Most tests are table driven: a row stores a function that
 * builds a window or triggers a log message, and the test body calls it inside a fresh
 * environment. The results are compared with expected French, measured against the space the
 * widgets have, or searched for in the help pages and the log.
 */
#include "knadjustmentwidget.h"
#include "kncomplexborder.h"
#include "kncomplexborderside.h"
#include "kndocumenttext.h"
#include "knmessagemanager.h"
#include "knnewfiledialogv2.h"
#include "knnewpackagedialog.h"
#include "knplatform.h"
#include "knqtextdocument.h"
#include "knpackagedownloaddialog.h"
#include "knreporteditorcontrolswidget.h"
#include "knresizeboarddialog.h"
#include "knressourcemanager.h"
#include "knsettingsdialog.h"
#include "knsettingsmanager.h"
#include "knstatswidget.h"
#include "knshortcuthelpdialog.h"
#include "knshortcuthelpkey.h"
#include "kntilepackage.h"
#include "kntexteditionwidget.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "kntilemachinedialog.h"
#include "kntreewidgetoption.h"
#include "knutils.h"
#include "knwelcomepage.h"
#include "knwhatsnewdialog.h"
#include "korvane.h"
#include "localhttpserver.h"
#include "velmoratest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using Texts = std::function<QStringList()>;
// QTest::addColumn and QFETCH carry values through Qt's meta-type system, which has to know this
// type. The macro must stand at global scope, so it comes ahead of the unnamed namespace.
Q_DECLARE_METATYPE(Texts)
using Window = std::function<QWidget*()>;
// A Window function hands over a newly allocated widget, and whoever calls it has to delete it.
Q_DECLARE_METATYPE(Window)
using Action = std::function<void(const VelmoraTestEnvironment&)>;
// An Action receives the environment of the running test, so that it can put files in that test's
// own folders.
Q_DECLARE_METATYPE(Action)

namespace {

// Separators are left out because they carry no label. Mnemonic ampersands stay in the texts, so
// an expected entry has to be written as "&Fichier" and not "Fichier".
QStringList actionTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// Looks the labels up by object name at any depth below parent and returns their texts in the
// order of names. Every name must exist there, since the result of the search is dereferenced at
// once.
QStringList labelTexts(QWidget* parent, const QStringList& names)
{
    QStringList texts;
    for (const QString& name : names)
        texts << parent->findChild<QLabel*>(name)->text();
    return texts;
}

// Returns the titles of the menu bar followed by the entries of its first menu, in one flat list.
// In French that is nine titles, from "&Fichier" to "Don", then eight entries, from "&Nouveau" to
// "&Quitter".
QStringList mainWindowMenus()
{
    QStringList texts;
    {
        // The inner scope destroys the window before the resource manager is told below that there
        // is none. The texts are copied out first, so they outlive it.
        Korvane window;
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_PROJECT_LOADING, nullptr);
        QMenuBar* bar = window.menuBar();
        texts << actionTexts(bar->actions()) << actionTexts(bar->actions().first()->menu()->actions());
    }
    // The manager is a singleton shared by the tests of this process, so the window that has just
    // been destroyed must not stay registered as its main window.
    KNRessourceManager::instance()->setMainWindow(nullptr);
    return texts;
}

QStringList startPageTiles()
{
    KNWelcomePage page;
    QStringList texts;
    for (const char* tile : {"gettingStartedNewProject", "gettingStartedOpenFileWidget", "gettingStartedDownloadPackage",
                             "gettingStartedSettings"}) {
        // The two label names are the same in every tile, so the search starts from the tile and
        // not from the page. Four tiles with a name and a description give eight texts, in pairs.
        texts << labelTexts(page.findChild<QWidget*>(tile), {"actionNameLabel", "actionDescriptionLabel"});
    }
    return texts;
}

QStringList newProjectDialog()
{
    KNNewFileDialogV2 dialog(nullptr);
    return {dialog.windowTitle(), dialog.findChild<QPushButton*>("createButton")->text()};
}

// Five fixed texts come first: the title, two buttons, the first group of the tree and one option.
// The entries of the language list follow, so the expected row also fixes their number and order,
// and a new language has to be added there.
QStringList settingsDialog()
{
    KNSettingsDialog dialog;
    auto* tree = dialog.findChild<KNTreeWidgetOption*>("treeWidget");
    QStringList texts{dialog.windowTitle(), dialog.findChild<QPushButton*>("OkButton")->text(),
                      dialog.findChild<QPushButton*>("CancelButton")->text(), tree->topLevelItem(0)->text(0),
                      tree->findOption("SELECTIONLINKCOLOR")->text(0)};
    QComboBox* languages = tree->comboBox("APPLANG");
    for (int index = 0; index < languages->count(); ++index)
        texts << languages->itemText(index);
    return texts;
}

QStringList reportControls()
{
    KNReportEditorControlsWidget panel;
    auto* tabs = panel.findChild<QTabWidget*>("tabWidget");
    return {panel.windowTitle(), tabs->tabText(1), panel.findChild<QCheckBox*>("autoRefresh")->text(),
            panel.findChild<QToolButton*>("refreshButton")->toolTip(), panel.findChild<QPushButton*>("startButton")->text()};
}

// The texts of a shown window that are cut: labels narrower than their text, and rows of
// its trees whose first column is narrower than their label.
QStringList cutTexts(QWidget* window)
{
    QStringList cut;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Labels on hidden pages are skipped because their size need not be laid out yet, and
        // wrapping labels because they can grow in height instead. A label 80 pixels wide whose
        // size hint asks for 95 is reported.
        if (label->isVisibleTo(window) && !label->wordWrap() && !label->text().isEmpty()
            && label->width() < label->sizeHint().width())
            cut << label->text();
    }
    for (QTreeView* tree : window->findChildren<QTreeView*>()) {
        // Item views keep the focus frame margin plus one pixel free on both sides of a text. A
        // style margin of 2 gives 2 * (2 + 1) = 6 pixels to add to the text's own width.
        const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        // The type is spelled out as std::function because the lambda calls itself, which it could
        // not do through an auto variable. It descends depth first through the first column of the
        // model.
        std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
            for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
                const QModelIndex index = tree->model()->index(row, 0, parent);
                const QRect shown = tree->visualRect(index);
                // A row may have its own font, such as a bold one, and its text must be measured
                // with that font. The tree's font applies only when the model gives none.
                const QVariant font = index.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : tree->font());
                // A spanned row may use the whole width of the tree, so its first column says
                // nothing about the room it has. Rows inside a collapsed branch have an empty
                // rectangle and are passed over too. With 6 pixels of margins, a text of 118 in a
                // column of 120 counts as cut, since 120 < 124.
                if (!tree->isFirstColumnSpanned(row, parent) && !shown.isEmpty()
                    && shown.width() < metrics.horizontalAdvance(index.data().toString()) + margins)
                    cut << index.data().toString();
                visit(index);
            }
        };
        if (tree->isVisibleTo(window))
            visit(tree->rootIndex());
    }
    return cut;
}

// The texts are read straight after construction, without returning to the event loop, because the
// label is expected to hold its loading message still.
QStringList packageDownloadDialog()
{
    KNPackageDownloadDialog dialog;
    auto* table = dialog.findChild<QTableWidget*>("tableWidget");
    return {dialog.windowTitle(), dialog.findChild<QLabel*>("label")->text(), table->horizontalHeaderItem(1)->text(),
            table->horizontalHeaderItem(2)->text(), table->horizontalHeaderItem(8)->text()};
}

} // namespace

class tst_French : public QObject
{
    Q_OBJECT

    QTranslator french;
    // An optional lets init build a new environment and cleanup destroy it around every test and
    // every data row, while the test object itself lives for the whole run.
    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void initTestCase()
    {
        // Built beside the program, as main installs it for a French user.
        QVERIFY(french.load(QStringLiteral(VELMORA_BUILD_DIR "/data/translations/French_fr.qm")));
        // Installing affects only texts translated from now on. If this or the loading above
        // fails, QtTest does not run the tests, so they cannot fail one by one on English texts.
        QVERIFY(QCoreApplication::installTranslator(&french));
    }

    void cleanupTestCase() { QCoreApplication::removeTranslator(&french); }

    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        // The log has to be connected before the test body runs, because logLinesReadFrench reads
        // it back through mainLogText after its action.
        env->useMainLog();
        // Records the current news as already seen, so that windows built by the tests have no
        // unseen news to announce.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_LASTNEWSSEEN, KNWhatsNewDialog::NEWS_NUMBER);
        // Nothing goes out to the network: the start page and the download dialog find no server.
        qputenv("VELMORA_SERVER_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(closedLoopbackPort()) + "/app_files/");
    }

    void cleanup()
    {
        // The variable belongs to the whole process, and one log action replaces it with another
        // address. Removing it here and setting it again in init keeps that change from reaching
        // the next row.
        qunsetenv("VELMORA_SERVER_URL");
        env.reset();
    }

    // The rows hold the functions themselves and not their results. QtTest calls this slot before
    // init has run for any row, so a window built here would lack its environment.
    void windowsShowFrench_data()
    {
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QStringList>("french");
        QTest::newRow("main window menus")
            << Texts(mainWindowMenus)
            << QStringList{"&Fichier", "&Outils", "&Commandes", "&Niveaux", "&Affichage", "&Rapports", "F&enêtres", "Aide",
                           "Don", "&Nouveau", "&Ouvrir", "&Revenir à l'état enregistré", "Ouvrir un projet récent...",
                           "&Enregistrer",
                           "Enregistrer &sous", "&Fermer le projet", "&Quitter"};
        QTest::newRow("start page tiles")
            << Texts(startPageTiles)
            << QStringList{"Nouveau projet", "Choisissez un paquet et créez un nouveau projet.", "Ouvrir un projet",
                           "Ouvrir un fichier de projet (.knv).", "Télécharger des paquets",
                           "Obtenez de nouveaux paquets pour vos jeux préférés.", "Paramètres",
                           "Afficher les paramètres actuels."};
        QTest::newRow("new project dialog") << Texts(newProjectDialog)
                                            << QStringList{"Nouveau projet", "Créer"};
        QTest::newRow("settings dialog")
            << Texts(settingsDialog)
            << QStringList{"Afficher / modifier les paramètres", "OK", "Annuler", "Divers", "Couleur des tuiles liées",
                           "Selon le système",
                           "English", "Français"};
        QTest::newRow("report tab controls")
            << Texts(reportControls)
            << QStringList{"Rapport de quête", "Éléments du texte", "Actualiser le rapport automatiquement",
                           "Actualiser le rapport (F5)", "Commencer"};
        QTest::newRow("package download dialog")
            << Texts(packageDownloadDialog)
            << QStringList{"Gestionnaire de téléchargement des paquets",
                           "Chargement de la liste des paquets, veuillez patienter...", "Nom du jeu", "Auteur", "État"};
    }

    void windowsShowFrench()
    {
        QFETCH(Texts, texts);
        QFETCH(QStringList, french);
        // The lists must agree in length, order and every character, ampersands included. The
        // window is built only at this call, after init.
        QCOMPARE(texts(), french);
    }

    // Longer French labels are not cut by the fixed sizes of these windows.
    void frenchLabelsFit_data()
    {
        // The lambdas allocate without a parent, so the test body becomes the sole owner of the
        // window.
        QTest::addColumn<Window>("window");
        QTest::newRow("shortcut help") << Window([] { return new KNShortcutHelpDialog(nullptr); });
        QTest::newRow("resize board") << Window([] { return new KNResizeBoardDialog(nullptr); });
        QTest::newRow("tile machine") << Window([] { return new KNTileMachineDialog(nullptr); });
        QTest::newRow("settings") << Window([] { return new KNSettingsDialog; });
        QTest::newRow("statistics") << Window([] { return new KNStatsWidget(nullptr); });
        QTest::newRow("tile adjustment") << Window([] { return new KNAdjustmentWidget(nullptr); });
        QTest::newRow("inspector text page") << Window([] { return new KNTextEditionWidget(nullptr); });
        QTest::newRow("new package") << Window([] { return new KNNewPackageDialog(nullptr); });
    }

    void frenchLabelsFit()
    {
        QFETCH(Window, window);
        // Failing QVERIFY macros return from the function at once, and the smart pointer destroys
        // the window on those paths too.
        std::unique_ptr<QWidget> dialog(window());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // The shortcut rows are built once the window is shown.
        QCoreApplication::processEvents();
        // Labels created in the previous step post layout requests. Delivering them now gives the
        // widgets their final widths before cutTexts measures them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // A window with neither labels nor trees would give an empty list of cut texts and pass
        // without having been checked.
        QVERIFY(!dialog->findChildren<QLabel*>().isEmpty() || !dialog->findChildren<QTreeView*>().isEmpty());
        const QStringList cut = cutTexts(dialog.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
    }

    // Each shortcut's name ends clear of its first key cap, inside the window.
    void shortcutNamesStandClearOfTheirKeys()
    {
        KNShortcutHelpDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The rows appear only after the window is shown, so this keeps the event loop turning
        // until they exist or the macro's time runs out.
        QTRY_VERIFY(dialog.findChildren<QLabel*>().size() > 50);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QStringList crowded;
        int shortcuts = 0;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            QWidget* row = label->parentWidget();
            KNShortcutHelpKey* first = nullptr;
            // The label's parent is the row, and its key caps are direct children of it. Children
            // come in no guaranteed order from left to right, so the smallest x decides which cap
            // is first.
            for (QWidget* child : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                auto* key = dynamic_cast<KNShortcutHelpKey*>(child);
                if (key && (!first || key->x() < first->x()))
                    first = key;
            }
            // Rows without a key cap, such as headings, have nothing for the text to run into.
            if (!first)
                continue;
            ++shortcuts;
            // The end is computed from the text and not from the label's width, since a label can
            // be wider or narrower than what it draws.
            const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            // At least 6 pixels must separate text and cap. A text that starts at 20 and is 100
            // wide ends at 120: a cap at 126 passes, one at 125 is crowded. The second condition
            // converts the row's right edge to dialog coordinates, to catch rows that run out of
            // the window.
            if (textEnd + 6 > first->x() || row->mapTo(&dialog, QPoint(row->width(), 0)).x() > dialog.width())
                crowded << QString("%1 (%2 + %3, key at %4)").arg(label->text()).arg(label->x()).arg(
                               label->fontMetrics().horizontalAdvance(label->text())).arg(first->x());
        }
        // An empty crowded list proves something only if enough rows were compared, so the number
        // of rows with a key is checked first.
        QVERIFY2(shortcuts >= 50, qPrintable(QString::number(shortcuts)));
        QCOMPARE(crowded, QStringList());
    }

    // A command reads the same in the menu and in the shortcut help.
    void revertHasOneName()
    {
        // The helper builds and destroys the main window before the dialog exists. Exactly one
        // menu text may contain the word, otherwise taking the first one below would be ambiguous.
        QStringList reverts = mainWindowMenus().filter("Revenir");
        QCOMPARE(reverts.size(), 1);
        // The menu entry contains a mnemonic ampersand and the label in the help does not, so it
        // is removed before the comparison.
        const QString name = reverts.first().remove('&');
        KNShortcutHelpDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(dialog.findChildren<QLabel*>().size() > 50);
        QStringList shown;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            shown << label->text();
        QVERIFY2(shown.contains(name), qPrintable(shown.filter("Revenir").join(" | ")));
    }

    // A help page names each control as the control itself reads in French.
    void helpPagesNameTheirControls_data()
    {
        // The page is the start of a file name, while context and source form the key of a
        // translation. The context must be exact: one dialog's texts are spread here over two
        // contexts, with and without the ending "Class".
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::newRow("text editor: fonts") << "editor_wysiwig" << "KNReportEditorTextEditDialog" << "Enable Free Fonts";
        QTest::newRow("text editor: ok") << "editor_wysiwig" << "KNReportEditorTextEditDialogClass" << "Ok";
        QTest::newRow("text editor: cancel") << "editor_wysiwig" << "KNReportEditorTextEditDialogClass" << "Cancel";
        QTest::newRow("cross-overs: ok") << "XOver" << "KNXOverDialogClass" << "Ok";
        for (const char* column : {"Count", "add-ons", "Selected tree nodes", "Group all items", "Category color"})
            QTest::newRow(qPrintable(QString("cross-overs: %1").arg(column))) << "XOver" << "KNXOverDialog" << column;
    }

    void helpPagesNameTheirControls()
    {
        QFETCH(QString, page);
        QFETCH(QString, context);
        QFETCH(QString, source);
        // The pages are read from the source tree, so "XOver" opens data/html/XOver_fr.html there.
        QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/data/html/") + page + "_fr.html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // A text without a translation comes back unchanged from translate, so the search would
        // then be for the English word.
        const QString shown = QCoreApplication::translate(context.toLatin1().constData(), source.toLatin1().constData());
        // The label must stand alone between bold tags. A longer bold phrase that contains it does
        // not count.
        QVERIFY2(html.contains("<b>" + shown + "</b>"), qPrintable(shown));
    }

    // What the program writes in the log of its own checks reads French too.
    void logLinesReadFrench_data()
    {
        // The second column is a part of the log to look for, not a whole line. Several rows stop
        // in the middle of a sentence, before details that the test does not fix.
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("french");
        // The name climbs out of the data folder with "..", so joining it is refused and the
        // refusal is logged with the name as given.
        QTest::newRow("file name refusal")
            << Action([](const VelmoraTestEnvironment& env) { KNPlatform::safeJoin(env.path("data"), "../dehors.png"); })
            << "Nom de fichier « ../dehors.png » refusé : le nom sort de son dossier.";
        QTest::newRow("server address refusal") << Action([](const VelmoraTestEnvironment&) {
            qputenv("VELMORA_SERVER_URL", "http://example.com/");
            KNPlatform::serverBaseUrl();
        }) << "Adresse VELMORA_SERVER_URL « http://example.com/ » refusée";
        QTest::newRow("picture size")
            << Action([](const VelmoraTestEnvironment&) {
                   // The description is translated when the action runs, with the translator
                   // installed, and the message begins with its French form.
                   KNUtils::checkPictureSize(QSize(20000, 2), KNUtils::tr("A text column"));
               })
            << "Une colonne de texte : taille trop grande (20000 x 2 pixels";
        QTest::newRow("complex border margins")
            << Action([](const VelmoraTestEnvironment&) { KNComplexBorder().setMargins(QMargins(-1, 0, 0, 0)); })
            << "Les marges -1 0 0 0 d'une bordure complexe sortent des limites (0 à";
        QTest::newRow("complex border side") << Action([](const VelmoraTestEnvironment&) {
            QPixmap picture(4, 4);
            // The variant holds only a pointer, so the picture is declared first and destroyed
            // after the side that refers to it.
            KNComplexBorderSide side(QVariant::fromValue(&picture), KNComplexBorderSide::CONTENT_PIXMAP,
                                     KNComplexBorderSide::REPEAT_CENTER);
            side.sideCode = KNComplexBorder::SIDE_TOP;
            QImage target(8, 8, QImage::Format_ARGB32);
            QPainter painter(&target);
            // Only the length of the rectangle matters here: 40000 pixels is refused although the
            // image painted on is 8 pixels wide.
            side.paint(&painter, QRect(0, 0, 40000, 4));
        }) << "Le côté 3 d'une bordure complexe est trop long (40000 pixels";
        QTest::newRow("text fit") << Action([](const VelmoraTestEnvironment&) {
            KNDocumentText text;
            // With 1200 paragraphs in a single column 60 wide, the text grows past the 16380
            // pixels named in the message.
            text.setHtml(QString("<p>texte</p>").repeated(1200));
            text.setColumns(1);
            text.setWidth(60);
            text.layout();
        }) << "Le texte ne tient pas dans 1 colonne de 16380 pixels au plus : il est coupé à cette hauteur.";
        QTest::newRow("tile without footprint") << Action([](const VelmoraTestEnvironment& env) {
            const QString folder = env.path("work/lone");
            VelmoraTestEnvironment::writeFile(folder + "/description.ini", "[package]\nguid=lone\n");
            VelmoraTestEnvironment::writeFile(folder + "/content_1.ini", "[tile]\nguid=seule\n");
            KNTilePackage().loadFromDirectory(folder, 0, nullptr);
        }) << "La tuile « seule » (« content_1.ini », ligne 1) n'a pas d'empreinte, ni tile_size ni tile_ln : elle ne "
              "dessine rien.";
        QTest::newRow("text picture") << Action([](const VelmoraTestEnvironment&) {
            KNQTextDocument document;
            document.setHtml("<img src=\"nulle-part.png\">");
            // The size itself is not used. Asking for it makes the document lay out its content,
            // and the picture is needed for that.
            document.size();
        }) << "L'image « nulle-part.png » d'un texte n'est ni une image du paquet ni une image intégrée : elle est omise.";
        QTest::newRow("text item cut") << Action([](const VelmoraTestEnvironment&) {
            KNTextItem item;
            item.setText(QString("ligne\n").repeated(500));
            // The caller owns the rendered result, which is deleted unused because only the log
            // line matters.
            delete KNRessourceManager::instance()->textItemDatabase()->renderTextItem(&item);
        }) << "Un texte du plateau est trop grand pour être montré en entier (";
    }

    void logLinesReadFrench()
    {
        QFETCH(Action, action);
        QFETCH(QString, french);
        action(*env);
        QString log = env->mainLogText();
        // French typography puts no-break spaces inside guillemets and before colons. They become
        // ordinary spaces in the log only, so the expected texts in the table must be typed with
        // ordinary spaces.
        log.replace(QChar(0xa0), ' ');
        QVERIFY2(log.contains(french), qPrintable(log));
    }

    // Counts read in the log take the French plural of their number.
    void countsTakeTheirPlural()
    {
        QCOMPARE(QCoreApplication::translate("Korvane", "%n package(s) loaded.", nullptr, 1), QStringLiteral("1 paquet chargé."));
        // French uses the singular for 0 as well as for 1, unlike English, and this line would
        // fail if the catalogue followed the English rule.
        QCOMPARE(QCoreApplication::translate("Korvane", "%n package(s) loaded.", nullptr, 0), QStringLiteral("0 paquet chargé."));
        QCOMPARE(QCoreApplication::translate("Korvane", "%n package(s) loaded.", nullptr, 3), QStringLiteral("3 paquets chargés."));
    }
};

// The macro supplies main with an application object, which widgets need. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_French)
#include "tst_french.moc"
