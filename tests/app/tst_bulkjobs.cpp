#include "journeyfixture.h"
#include "kneditorstatusbar.h"
#include "knglobalactions.h"
#include "knmenubar.h"
#include "knprojectaddonsdialog.h"
#include "knresizeboarddialog.h"
#include "kntilepackage.h"
#include "kntreewidgetoption.h"

#include <QComboBox>
#include <QMap>
#include <QRegularExpression>
#include <QStatusBar>

// The jobs that place a whole board at once (File > Open, Revert, the rebuild after a change of
// add-ons, Resize board) with the main window open. What the window's listeners do for them
// must not grow with the number of items, and afterwards the menus, the status bar and the
// Item List show what a fresh look at the project shows.
class TestBulkJobs : public QObject, public JourneyFixture
{
    Q_OBJECT

    // Every message heard, by code, and the entries made anew in the Reporting menu.
    QMap<int, int> heard;

    static QStringList named(const QMap<int, int>& counts)
    {
        QStringList lines;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            lines << QStringLiteral("message %1: %2 times").arg(it.key()).arg(it.value());
        return lines;
    }

    int reportEntriesMade = 0;
    int levelEntriesMade = 0;
    QMetaObject::Connection listener;
    // The board side of the generated projects.
    static const int kSide = 16;

    // A project of the tile list game: the counted tiles (two wells, two carts that book on
    // their chains, a wall that takes from its component) on the first cells, then items of
    // the unlimited path, one per cell, row by row.
    QString writeProject(int items)
    {
        const QStringList counted = {"well", "well", "cart", "cart", "wall"};
        QByteArray text = QStringLiteral("[Global]\nguid=BULKJOBS\nsave_file_version=6\nname=Bulk\n\n"
                                         "[Board_configuration]\nboard_size=%1, %1\n\n[Packages]\n"
                                         "package_guid=tilelist_game\n\n[Board]\n")
                              .arg(kSide)
                              .toUtf8();
        for (int i = 0; i < items; ++i)
            text += QStringLiteral("ln%1=place, %2, , %3, %4, 0, 0\n")
                        .arg(i + 1)
                        .arg(i < counted.size() ? counted.at(i) : QStringLiteral("path"))
                        .arg(i % kSide)
                        .arg(i / kSide)
                        .toUtf8();
        const QString path = env->path(QStringLiteral("projects/bulk_%1.knv").arg(items));
        return VelmoraTestEnvironment::writeFile(path, text) ? path : QString();
    }

    // Paints of the main window and of the board view while a job runs.
    int windowPaints = 0;
    int boardPaints = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ActionAdded && watched == reportingMenu())
            ++reportEntriesMade;
        if (event->type() == QEvent::ActionAdded && watched == levelsMenu())
            ++levelEntriesMade;
        if (event->type() == QEvent::Paint && watched == window)
            ++windowPaints;
        if (event->type() == QEvent::Paint && qobject_cast<KNBoardWidgetViewport*>(watched))
            ++boardPaints;
        return QObject::eventFilter(watched, event);
    }

    QMenu* levelsMenu() const
    {
        QAction* grid = menuEntry(QStringLiteral("Grid Level"));
        return grid ? qobject_cast<QMenu*>(grid->parent()) : nullptr;
    }

    QMenu* reportingMenu() const
    {
        QAction* refresh = menuEntry(QStringLiteral("Refresh"));
        return refresh ? qobject_cast<QMenu*>(refresh->parent()) : nullptr;
    }

    void listen()
    {
        heard.clear();
        reportEntriesMade = 0;
        levelEntriesMade = 0;
        listener = connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                           [this](KNMessageManager::_Message code, const QVariant&) { ++heard[code]; });
        reportingMenu()->installEventFilter(this);
        levelsMenu()->installEventFilter(this);
    }

    void stopListening()
    {
        disconnect(listener);
        if (QMenu* menu = reportingMenu())
            menu->removeEventFilter(this);
        if (QMenu* menu = levelsMenu())
            menu->removeEventFilter(this);
    }

    // Opens the project as File > Open does with the file chosen (the menu bar comes with the
    // editor, which the first open builds).
    bool open(const QString& path)
    {
        KNGlobalActions::execute(KNGlobalActions::GA_OPEN_PROJECT, path);
        return document()->fileName() == path;
    }

    // Sets the spin boxes of the resize dialog by their keys and presses its Ok; other
    // dialogs (a log shown after the rebuild) are closed.
    static int resize(QDialog* dialog, const QMap<QString, int>& values)
    {
        if (!qobject_cast<KNResizeBoardDialog*>(dialog))
            return int(QDialog::Rejected);
        dialog->show();
        auto* options = dialog->findChild<KNTreeWidgetOption*>();
        for (auto it = values.begin(); it != values.end(); ++it)
            options->spinBox(it.key())->setValue(it.value());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        return dialog->result();
    }

    // Takes the add-on into the project in the add-ons dialog and presses its Ok; other
    // dialogs are closed.
    static int takeAddOn(QDialog* dialog)
    {
        if (!qobject_cast<KNProjectAddonsDialog*>(dialog))
            return int(QDialog::Rejected);
        dialog->show();
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("addOnListWidget"));
        for (int i = 0; i < list->count(); ++i) {
            const auto* row = dynamic_cast<KNProjectAddonsWidget*>(list->itemWidget(list->item(i)));
            if (row && !row->isMainPackage())
                row->findChild<QSpinBox*>()->setValue(1);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        return dialog->result();
    }

    // Runs one job on the open project of that many items; false when it did not happen.
    bool runJob(const QString& job, const QString& path)
    {
        if (job == QLatin1String("open"))
            return open(path);
        if (job == QLatin1String("revert"))
            return trigger(QStringLiteral("&Revert"));
        if (job == QLatin1String("add-ons")) {
            otherDialog = takeAddOn;
            return trigger(QStringLiteral("Manage current projet add-ons"))
                && package()->addOnGuids() == QStringList{QStringLiteral("tilelist_addon")};
        }
        // Two columns off the left edge: the counted items there leave the board and give
        // their stock back.
        otherDialog = [](QDialog* dialog) {
            return resize(dialog, {{QStringLiteral("NEW_WIDTH"), kSide + 1}, {QStringLiteral("TRANSLATE_X"), -2}});
        };
        return trigger(QStringLiteral("Resize &board")) && board()->size() == QSize(kSide + 1, kSide);
    }

    static KNTilePackage* package() { return KNRessourceManager::instance()->tilePackage(); }

    // Every entry of a menu and its submenus: text, key, state, data and picture.
    static QStringList dumpMenu(const QList<QAction*>& entries, const QString& indent = QString())
    {
        QStringList lines;
        for (QAction* entry : entries) {
            const QImage picture = entry->icon().pixmap(16, 16).toImage();
            lines << indent
                    + QStringList{entry->text(), entry->shortcut().toString(), QString::number(entry->isEnabled()),
                                  QString::number(entry->isCheckable()), QString::number(entry->isChecked()),
                                  entry->data().toStringList().join(','), QString::number(entry->isSeparator()),
                                  QString::number(qHashBits(picture.constBits(), size_t(picture.sizeInBytes())))}
                          .join('|');
            if (entry->menu())
                lines << dumpMenu(entry->menu()->actions(), indent + QStringLiteral("  "));
        }
        return lines;
    }

    // The texts of every field of the editor's status bar and its message.
    QStringList statusTexts() const
    {
        const KNEditorStatusBar* bar = shown<KNEditorStatusBar>();
        QStringList texts;
        for (const QLabel* label : bar->findChildren<QLabel*>())
            texts << label->objectName() + '=' + label->text() + (label->pixmap().isNull() ? "" : "+picture");
        for (const QStatusBar* messages : bar->findChildren<QStatusBar*>())
            texts << "message=" + messages->currentMessage();
        texts << "zoom=" + bar->findChild<QComboBox*>()->currentText();
        return texts;
    }

    // Every row of the Item List with its columns, colours and pictures, depth first.
    static QStringList rowsOf(QTreeWidgetItem* parent, const QString& indent = QString())
    {
        QStringList rows;
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* row = parent->child(i);
            QStringList columns;
            for (int column = 0; column < row->columnCount(); ++column) {
                const QImage picture = row->icon(column).pixmap(16, 16).toImage();
                columns << row->text(column) + '/' + row->foreground(column).color().name() + '/'
                               + QString::number(qHashBits(picture.constBits(), size_t(picture.sizeInBytes())));
            }
            rows << indent + columns.join('|');
            rows << rowsOf(row, indent + QStringLiteral("  "));
        }
        return rows;
    }

    QStringList itemListRows() const { return rowsOf(shown<KNTileSelectionWidget>()->tree()->invisibleRootItem()); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(startEditor({{QStringLiteral("tilelist_game")}, {QStringLiteral("tilelist_addon")}}));
    }

    void cleanup()
    {
        stopListening();
        stopEditor();
    }

    void jobs_data()
    {
        QTest::addColumn<QString>("job");
        for (const char* job : {"open", "revert", "add-ons", "resize"})
            QTest::newRow(job) << QString::fromLatin1(job);
    }

    // A board of 10 items and one of 200: the same messages, as many times each, the
    // Reporting menu made anew no more often, and the Levels menu only when it changes.
    void listenerWorkDoesNotGrowWithTheItems_data() { jobs_data(); }
    void listenerWorkDoesNotGrowWithTheItems()
    {
        QFETCH(QString, job);
        QList<QStringList> messages;
        QList<int> entriesMade;
        for (int items : {10, 200}) {
            const QString path = writeProject(items);
            QVERIFY(open(path));
            listen();
            QVERIFY(runJob(job, path));
            stopListening();
            QCOMPARE(board()->itemCount(1), job == "resize" ? items - 2 * ((items + kSide - 1) / kSide) : items);
            messages << named(heard);
            entriesMade << reportEntriesMade;
            // The Levels menu changes twice at most: disabled while no game is loaded, then
            // enabled with the game's levels.
            QVERIFY2(levelEntriesMade <= 2 * levelsMenu()->actions().size(),
                     qPrintable(QStringLiteral("%1 level entries made").arg(levelEntriesMade)));
        }
        QCOMPARE(messages.at(1), messages.at(0));
        QCOMPARE(entriesMade.at(1), entriesMade.at(0));
    }

    // A job paints the window when the event loop runs, not at each message it sends: a board
    // of 200 items is painted, and its picture drawn, as often as one of 10, and a few times at
    // most.
    void windowPaintsDoNotGrowWithTheItems_data() { jobs_data(); }
    void windowPaintsDoNotGrowWithTheItems()
    {
        QFETCH(QString, job);
        QList<int> counts;
        for (int items : {10, 200}) {
            const QString path = writeProject(items);
            QVERIFY(open(path));
            QCoreApplication::processEvents();
            windowPaints = boardPaints = 0;
            auto* view = window->findChild<KNBoardWidgetViewport*>();
            QVERIFY(view);
            const int drawsBefore = view->boardPictureDraws();
            qApp->installEventFilter(this);
            const bool done = runJob(job, path);
            QCoreApplication::processEvents();
            qApp->removeEventFilter(this);
            QVERIFY(done);
            counts << windowPaints << boardPaints << view->boardPictureDraws() - drawsBefore;
        }
        qInfo() << job << "window paints, board paints and whole board pictures drawn, 10 then 200 items:" << counts;
        QCOMPARE(counts.mid(3), counts.mid(0, 3));
        QVERIFY2(counts.at(0) <= 3 && counts.at(1) <= 3 && counts.at(2) <= 3,
                 qPrintable(QStringLiteral("%1 window paints, %2 board paints, %3 board pictures drawn")
                                .arg(counts.at(0))
                                .arg(counts.at(1))
                                .arg(counts.at(2))));
    }

    // After the job the menus are those of a menu bar built now, the status bar says what the
    // job did, and the Item List's rows are those of a list built afresh from the stock.
    void windowShowsTheProjectAfterwards_data() { jobs_data(); }
    void windowShowsTheProjectAfterwards()
    {
        QFETCH(QString, job);
        const QString path = writeProject(60);
        QVERIFY(open(path));
        QVERIFY(runJob(job, path));

        // Read first: the message goes after a few seconds.
        const QStringList status = statusTexts();
        const QString title = package()->information()->title();
        QVERIFY2(status.contains("packageLabel=" + title), qPrintable(status.join('\n')));
        // The resize took items off the board: its log has a warning for each.
        const QMap<QString, QString> said = {{"open", "File opened"},
                                             {"revert", "File opened"},
                                             {"add-ons", "Resize ok."},
                                             {"resize", "Resize ok, but with some errors."}};
        JOURNEY_COMPARE_TEXT(status.filter("message=").value(0), "message=" + said.value(job));
        QVERIFY2(status.contains("modeLabel=" + KNBoardWidgetViewport::tr("normal mode")), qPrintable(status.join('\n')));
        for (const char* field : {"tileLabel=", "tileInfoLabel="})
            QVERIFY2(status.contains(QString::fromLatin1(field)), qPrintable(status.join('\n')));

        const KNMenuBar fresh(nullptr);
        QCOMPARE(dumpMenu(window->menuBar()->actions()), dumpMenu(fresh.actions()));

        const QStringList rows = itemListRows();
        QVERIFY(rows.size() > 5);
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS, nullptr);
        QCOMPARE(rows, itemListRows());
        QCOMPARE(statusTexts().filter(QRegularExpression("^(?!message=)")), status.filter(QRegularExpression("^(?!message=)")));
    }

    // A placement by hand changes nothing the Reporting menu lists: it is not made anew, and
    // the menus stay those of a menu bar built now.
    void placementLeavesTheReportingMenu()
    {
        QVERIFY(open(writeProject(10)));
        QVERIFY(pickTile(QStringLiteral("Path")));
        listen();
        clickCell(kSide - 1, kSide - 1);
        stopListening();
        QCOMPARE(board()->itemCount(1), 11);
        QVERIFY(heard.value(KNMessageManager::MSG_TILE_COUNTS_CHANGED) > 0);
        QCOMPARE(reportEntriesMade, 0);
        const KNMenuBar fresh(nullptr);
        QCOMPARE(dumpMenu(window->menuBar()->actions()), dumpMenu(fresh.actions()));
    }
};

QTEST_MAIN(TestBulkJobs)
#include "tst_bulkjobs.moc"
