#include "knadjustmentwidget.h"
#include "knmessagemanager.h"
#include "knnewfiledialogv2.h"
#include "knpackagedownloaddialog.h"
#include "knreporteditorcontrolswidget.h"
#include "knresizeboarddialog.h"
#include "knressourcemanager.h"
#include "knsettingsdialog.h"
#include "knsettingsmanager.h"
#include "knstatswidget.h"
#include "knshortcuthelpdialog.h"
#include "kntilemachinedialog.h"
#include "kntreewidgetoption.h"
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
Q_DECLARE_METATYPE(Texts)
using Window = std::function<QWidget*()>;
Q_DECLARE_METATYPE(Window)

namespace {

QStringList actionTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

QStringList labelTexts(QWidget* parent, const QStringList& names)
{
    QStringList texts;
    for (const QString& name : names)
        texts << parent->findChild<QLabel*>(name)->text();
    return texts;
}

QStringList mainWindowMenus()
{
    QStringList texts;
    {
        Korvane window;
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_PROJECT_LOADING, nullptr);
        QMenuBar* bar = window.menuBar();
        texts << actionTexts(bar->actions()) << actionTexts(bar->actions().first()->menu()->actions());
    }
    KNRessourceManager::instance()->setMainWindow(nullptr);
    return texts;
}

QStringList startPageTiles()
{
    KNWelcomePage page;
    QStringList texts;
    for (const char* tile : {"gettingStartedNewProject", "gettingStartedOpenFileWidget", "gettingStartedDownloadPackage",
                             "gettingStartedSettings"}) {
        texts << labelTexts(page.findChild<QWidget*>(tile), {"actionNameLabel", "actionDescriptionLabel"});
    }
    return texts;
}

QStringList newProjectDialog()
{
    KNNewFileDialogV2 dialog(nullptr);
    return {dialog.windowTitle(), dialog.findChild<QPushButton*>("createButton")->text()};
}

QStringList settingsDialog()
{
    KNSettingsDialog dialog;
    auto* tree = dialog.findChild<KNTreeWidgetOption*>("treeWidget");
    QStringList texts{dialog.windowTitle(), dialog.findChild<QPushButton*>("OkButton")->text(),
                      dialog.findChild<QPushButton*>("CancelButton")->text(), tree->topLevelItem(0)->text(0)};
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
        if (label->isVisibleTo(window) && !label->wordWrap() && !label->text().isEmpty()
            && label->width() < label->sizeHint().width())
            cut << label->text();
    }
    for (QTreeView* tree : window->findChildren<QTreeView*>()) {
        const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
            for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
                const QModelIndex index = tree->model()->index(row, 0, parent);
                const QRect shown = tree->visualRect(index);
                const QVariant font = index.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : tree->font());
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
    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void initTestCase()
    {
        // Built beside the program, as main installs it for a French user.
        QVERIFY(french.load(QStringLiteral(VELMORA_BUILD_DIR "/data/translations/French_fr.qm")));
        QVERIFY(QCoreApplication::installTranslator(&french));
    }

    void cleanupTestCase() { QCoreApplication::removeTranslator(&french); }

    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        env->useMainLog();
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_LASTNEWSSEEN, KNWhatsNewDialog::NEWS_NUMBER);
        // Nothing goes out to the network: the start page and the download dialog find no server.
        qputenv("VELMORA_SERVER_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(closedLoopbackPort()) + "/app_files/");
    }

    void cleanup()
    {
        qunsetenv("VELMORA_SERVER_URL");
        env.reset();
    }

    void windowsShowFrench_data()
    {
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QStringList>("french");
        QTest::newRow("main window menus")
            << Texts(mainWindowMenus)
            << QStringList{"&Fichier", "&Outils", "&Commandes", "&Niveaux", "&Affichage", "&Rapports", "F&enêtres", "Aide",
                           "Don", "&Nouveau", "&Ouvrir", "&Revenir à la version enregistrée", "Ouvrir un projet récent...",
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
            << QStringList{"Afficher / modifier les paramètres", "OK", "Annuler", "Divers", "Selon le système",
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
        QCOMPARE(texts(), french);
    }

    // Longer French labels are not cut by the fixed sizes of these windows.
    void frenchLabelsFit_data()
    {
        QTest::addColumn<Window>("window");
        QTest::newRow("shortcut help") << Window([] { return new KNShortcutHelpDialog(nullptr); });
        QTest::newRow("resize board") << Window([] { return new KNResizeBoardDialog(nullptr); });
        QTest::newRow("tile machine") << Window([] { return new KNTileMachineDialog(nullptr); });
        QTest::newRow("settings") << Window([] { return new KNSettingsDialog; });
        QTest::newRow("statistics") << Window([] { return new KNStatsWidget(nullptr); });
        QTest::newRow("tile adjustment") << Window([] { return new KNAdjustmentWidget(nullptr); });
    }

    void frenchLabelsFit()
    {
        QFETCH(Window, window);
        std::unique_ptr<QWidget> dialog(window());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // The shortcut rows are built once the window is shown.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(!dialog->findChildren<QLabel*>().isEmpty() || !dialog->findChildren<QTreeView*>().isEmpty());
        QCOMPARE(cutTexts(dialog.get()), QStringList());
    }

    // Counts read in the log take the French plural of their number.
    void countsTakeTheirPlural()
    {
        QCOMPARE(QCoreApplication::translate("Korvane", "%n package(s) loaded.", nullptr, 1), QStringLiteral("1 paquet chargé."));
        QCOMPARE(QCoreApplication::translate("Korvane", "%n package(s) loaded.", nullptr, 0), QStringLiteral("0 paquet chargé."));
        QCOMPARE(QCoreApplication::translate("Korvane", "%n package(s) loaded.", nullptr, 3), QStringLiteral("3 paquets chargés."));
    }
};

QTEST_MAIN(tst_French)
#include "tst_french.moc"
