#pragma once

// The real main window as a user meets it, for the end-to-end journeys: a private
// application folder with the main log and the stored settings, fixture games installed
// (as folders or as packs), every question answered through DialogAnswers and every file
// choice answered with chosenFile. A journey test derives from JourneyFixture next to
// QObject, calls startEditor() in init() and stopEditor() in cleanup(), and drives the
// window only through the helpers below (menu entries by their text, start page tiles,
// the Item List, clicks on board cells).

#include "../board/editorfixture.h"
#include "../packageload/packfixture.h"
#include "knboardwidgetviewport.h"
#include "knfilechooser.h"
#include "kngettingtartedwidget.h"
#include "knnewfiledialogv2.h"
#include "knnewfilewidget.h"
#include "knpointer.h"
#include "knprojectaddonswidget.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "knrecentfiles.h"
#include "knsavestate.h"
#include "knsettingsmanager.h"
#include "kntileselectionwidget.h"
#include "knwhatsnewdialog.h"
#include "korvane.h"
#include "velmoratest.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <optional>

// The project open in the editor.
inline KNSaveState* document()
{
    return KNRessourceManager::instance()->saveState();
}

// The board's items, one line each, without the size line.
inline QStringList boardItems()
{
    return board()->signature().mid(1);
}

// One fixture game to install: the folder under tests/fixtures/packages, installed as a
// folder or as a ".pack" built from it.
struct JourneyGame
{
    QString fixture;
    bool packed = false;
};

// Compares a text the program shows with its English, only when the program speaks English.
#define JOURNEY_COMPARE_TEXT(actual, expected)                                                           \
    do {                                                                                                 \
        if (JourneyFixture::inEnglish())                                                                 \
            QCOMPARE(actual, expected);                                                                  \
    } while (false)

class JourneyFixture
{
public:
    // Whether the program speaks English: the journeys check the texts they see only then, and
    // draw their pictures in any language (tools/screenshot-journey --lang fr).
    static bool inEnglish()
    {
        const QString language = qEnvironmentVariable("VELMORA_TEST_LANGUAGE");
        return language.isEmpty() || language == QLatin1String("en");
    }

    std::optional<VelmoraTestEnvironment> env;
    DialogAnswers answers;
    Korvane* window = nullptr;
    // The answer of every file choice.
    QString chosenFile;
    // The game chosen in the new project dialog.
    QString gameName;
    // The add-ons taken once in the new project dialog, by name.
    QStringList addOnsTaken;
    // Answers the dialogs other than message boxes and the new project dialog; rejected when unset.
    std::function<int(QDialog*)> otherDialog;

    // Installs the games and builds the main window as the program starts it. Returns
    // false when something failed (use with QVERIFY).
    bool startEditor(const QList<JourneyGame>& games, const QSize& size = QSize(1400, 900))
    {
        env.emplace();
        env->useMainLog();
        // As the program starts: the stored settings, without the news of a first start.
        KNSettingsManager::instance()->load();
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_LASTNEWSSEEN, KNWhatsNewDialog::NEWS_NUMBER);
        for (const JourneyGame& game : games) {
            if (!installGame(game))
                return false;
        }
        KNRecentFiles().write({});
        answers = DialogAnswers();
        answers.otherDialog = [this](QDialog* dialog) { return answerDialog(dialog); };
        answers.install();
        KNFileChooser::setChooser(
            [this](KNFileChooser::Kind, const QString&, const QString&, const QString&) { return chosenFile; });
        return buildWindow(size);
    }

    // Closes the window without a question and builds it again over the same folder and
    // settings, as the program's next session starts: the start page lists the recent projects.
    bool restartEditor()
    {
        const QSize size = window->size();
        delete window;
        KNRessourceManager::instance()->setMainWindow(nullptr);
        KNRessourceManager::instance()->resetProject();
        return buildWindow(size);
    }

    // Tears the window down and forgets the project, the seams and the folder.
    void stopEditor()
    {
        KNDialogRunner::setRunner({});
        KNFileChooser::setChooser({});
        KNPointer::useDesktop();
        delete window;
        window = nullptr;
        KNRessourceManager::instance()->setMainWindow(nullptr);
        KNRessourceManager::instance()->resetProject();
        otherDialog = {};
        env.reset();
    }

    bool installGame(const JourneyGame& game) const
    {
        const QString packages = env->path(QStringLiteral("data/packages/"));
        if (game.packed)
            return QDir().mkpath(packages)
                && PackFixture::makePack(game.fixture, packages + game.fixture + QStringLiteral(".pack"),
                                         env->path(QStringLiteral("packing")));
        return PackFixture::copyPackage(game.fixture, packages + game.fixture);
    }

    bool buildWindow(const QSize& size)
    {
        window = new Korvane;
        window->resize(size);
        return QTest::qWaitForWindowExposed(window);
    }

    // Forgets the message boxes seen so far.
    void clearAnswers()
    {
        answers.boxTitles.clear();
        answers.boxTexts.clear();
    }

    // The entry of that text in the menus and their submenus.
    static QAction* menuEntry(const QList<QAction*>& entries, const QString& text)
    {
        for (QAction* entry : entries) {
            // Known by its English text, or by its translation when the pictures are drawn in
            // another language.
            if (entry->text() == text || entry->text() == QCoreApplication::translate("KNMenuBar", qPrintable(text)))
                return entry;
            if (QAction* found = entry->menu() ? menuEntry(entry->menu()->actions(), text) : nullptr)
                return found;
        }
        return nullptr;
    }

    QAction* menuEntry(const QString& text) const { return menuEntry(window->menuBar()->actions(), text); }

    // Triggers the menu entry of that text; false when it is missing or disabled.
    bool trigger(const QString& text)
    {
        QAction* entry = menuEntry(text);
        if (!entry || !entry->isEnabled())
            return false;
        entry->trigger();
        return true;
    }

    // The first visible widget of that type (and object name when given) in the window.
    template<typename T>
    T* shown(const QString& name = QString()) const
    {
        for (T* widget : window->findChildren<T*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // Clicks a tile of the start page by its object name.
    bool pressTile(const char* name)
    {
        auto* tile = shown<KNGettingtartedWidget>(QString::fromLatin1(name));
        if (!tile)
            return false;
        QTest::mouseRelease(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());
        return true;
    }

    KNBoardWidgetViewport* view() const { return shown<KNBoardWidgetViewport>(); }

    // Clicks the centre of a board cell, the pointer standing there as on a desktop.
    void clickCell(int col, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at = board()->cell(col, row, true, false)->zoomedRect().center();
        KNPointer::useStandIn(view()->mapToGlobal(at), Qt::NoModifier);
        QTest::mouseClick(view(), button, Qt::NoModifier, at);
    }

    // Clicks the tile of that name in the Item List, opening its groups first.
    bool pickTile(const QString& name)
    {
        auto* list = shown<KNTileSelectionWidget>();
        QTreeWidget* tree = list ? list->tree() : nullptr;
        const QList<QTreeWidgetItem*> found = tree ? tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive)
                                                   : QList<QTreeWidgetItem*>();
        if (found.size() != 1)
            return false;
        for (QTreeWidgetItem* parent = found.first()->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
        return true;
    }

    // The file name prefix of the screenshots of one topic: VELMORA_SCREENSHOT_DIR (else
    // the given scratch folder) and "journey-<topic>-".
    static QString screenshotPrefix(const QString& topic, const QString& scratch)
    {
        return qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", scratch) + QStringLiteral("/journey-") + topic
            + QLatin1Char('-');
    }

    // Closes the project, agreeing to clear it, and opens chosenFile again from the File
    // menu's recent list (the start page is gone once a project was open); no message on the way.
    void reopenFromRecent()
    {
        QVERIFY(trigger("&Close Project"));
        JOURNEY_COMPARE_TEXT(answers.boxTexts, QStringList{"Continue and clear everything ?"});
        QVERIFY(boardItems().isEmpty());
        clearAnswers();
        QVERIFY(trigger("1 " + chosenFile));
        QVERIFY2(answers.boxTitles.isEmpty(), qPrintable(answers.boxTexts.join('\n')));
        QCOMPARE(document()->fileName(), chosenFile);
    }

    // Saves the window as <prefix><step>.png once pending events are drawn.
    bool takeScreenshot(const QString& prefix, const QString& step) const
    {
        QTest::qWait(200);
        return window->grab().save(prefix + step + QStringLiteral(".png"));
    }

protected:
    // Chooses gameName in the new project dialog and creates the project; hands every
    // other dialog to otherDialog.
    int answerDialog(QDialog* dialog)
    {
        auto* create = qobject_cast<KNNewFileDialogV2*>(dialog);
        if (!create)
            return otherDialog ? otherDialog(dialog) : int(QDialog::Rejected);
        create->show();
        QListWidget* games = create->newFileWidget()->gameListWidget();
        const QList<QListWidgetItem*> found = games->findItems(gameName, Qt::MatchExactly);
        if (found.size() != 1)
            return int(QDialog::Rejected);
        QTest::mouseClick(games->viewport(), Qt::LeftButton, {}, games->visualItemRect(found.first()).center());
        auto* addOns = create->findChild<QListWidget*>("addOnListWidget");
        for (int i = 0; addOns && i < addOns->count(); ++i) {
            // The package rows have no meta object of their own.
            const auto* row = dynamic_cast<KNProjectAddonsWidget*>(addOns->itemWidget(addOns->item(i)));
            QSpinBox* count = row ? row->findChild<QSpinBox*>() : nullptr;
            if (!count || !addOnsTaken.contains(row->package()->information()->gameName()))
                continue;
            count->setFocus();
            QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(count, QStringLiteral("1"));
            QTest::keyClick(count, Qt::Key_Tab);
        }
        QTest::mouseClick(create->findChild<QPushButton*>("createButton"), Qt::LeftButton);
        return create->result();
    }
};
