#include "kndialogrunner.h"
#include "knfilechooser.h"
#include "knfullpackagemanagmentdialog.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knnewpackagedialog.h"
#include "knpackage.h"
#include "knpackagemanager.h"
#include "knpackmanagmentdialog.h"
#include "knplatform.h"
#include "knsettingsmanager.h"
#include "packagetoolsfixture.h"

#include <QPushButton>
#include <QStyleFactory>
#include <QUrl>
#include <QVBoxLayout>

using namespace PackageToolsFixture;

namespace {

// Answers every dialog that a tool opens: message boxes with the next answer, the new
// package dialog with its Cancel button, any other dialog by closing it.
class Answers
{
public:
    Answers(const QStringList& files, const QList<int>& boxes)
        : choices(files)
        , answers(boxes)
    {
        KNFileChooser::setChooser([this](KNFileChooser::Kind, const QString&, const QString&, const QString&) {
            return choices.isEmpty() ? QString() : choices.takeFirst();
        });
        KNDialogRunner::setRunner([this](QDialog* dialog) { return answer(dialog); });
    }

    ~Answers()
    {
        KNFileChooser::setChooser(KNFileChooser::Chooser());
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
    }

    QStringList shown;

private:
    int answer(QDialog* dialog)
    {
        shown << dialog->windowTitle();
        if (qobject_cast<KNNewPackageDialog*>(dialog)) {
            dialog->show();
            QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
            return dialog->result();
        }
        if (!qobject_cast<KNMessageBox*>(dialog))
            return QDialog::Accepted;
        QPushButton* button = answers.isEmpty() ? nullptr
                                                : dialog->findChild<QPushButton*>(QString::number(answers.takeFirst()));
        if (button)
            button->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    }

    QStringList choices;
    QList<int> answers;
};

} // namespace

class TestPackManagmentDialog : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

    QString work(const QString& relative) const { return env->path("work/" + relative); }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        env->useMainLog();
        KNSettingsManager* settings = KNSettingsManager::instance();
        for (int id = KNSettingsManager::SET_LASTPACKFILE; id <= KNSettingsManager::SET_LASTUNPACKDIR; ++id)
            settings->setValue(id, QVariant());
    }

    void cleanup()
    {
        KNPlatform::setUrlOpener(KNPlatform::UrlOpener());
        KNPackageManager::instance()->clear();
        env.reset();
    }

    void form()
    {
        KNPackManagmentDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Package Managment"));
        const auto* buttons = dialog.findChild<QVBoxLayout*>("verticalLayout");
        QStringList texts;
        for (int i = 0; i < buttons->count(); ++i) {
            if (auto* button = qobject_cast<QPushButton*>(buttons->itemAt(i)->widget()))
                texts << button->text();
        }
        QCOMPARE(texts, (QStringList{"Create a new package", "Compress a package", "Uncompress a package",
                                     "Check a package (folder)", "Check a package (.pack)", "Open package folder",
                                     "Full package managment"}));
    }

    void openPackageFolder()
    {
        QList<QUrl> opened;
        KNPlatform::setUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        KNPackManagmentDialog dialog;
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>("openPackageFolderButton"), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(env->path("data/packages/"))});
    }

    // Which tools rescan the installed packages and announce the change.
    void tools_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("rescan");
        QTest::addColumn<bool>("announce");
        QTest::addColumn<QStringList>("dialogs");
        const int yes = KNMessageBox::MB_YES;
        const int no = KNMessageBox::MB_NO;
        const int ok = KNMessageBox::MB_OK;
        QTest::newRow("compress cancelled") << "compressPackageButton" << QStringList{""} << QList<int>{} << false
                                            << false << QStringList{};
        QTest::newRow("compress") << "compressPackageButton" << QStringList{"@source", "@work/out.pack"}
                                  << QList<int>{ok} << true << true << QStringList{"We are ok!"};
        QTest::newRow("unpack keeping the pack") << "uncompressPackageButton" << QStringList{"@pack", "@work/unpacked"}
                                                 << QList<int>{no} << false << false << QStringList{"We are ok!"};
        QTest::newRow("unpack deleting the pack") << "uncompressPackageButton"
                                                  << QStringList{"@pack", "@work/unpacked"} << QList<int>{yes} << true
                                                  << true << QStringList{"We are ok!"};
        QTest::newRow("new package cancelled") << "newPackageButon" << QStringList{} << QList<int>{} << true << true
                                               << QStringList{"Create a new package"};
        QTest::newRow("full management closed") << "fullPackageManagmentButton" << QStringList{} << QList<int>{}
                                                << false << true << QStringList{"Full packages managment"};
        QTest::newRow("check a folder") << "checkPackageFolderButton" << QStringList{"@source"} << QList<int>{no}
                                        << false << false << QStringList{"Well done!"};
        QTest::newRow("check a pack") << "checkPackageFileButton" << QStringList{"@pack"} << QList<int>{no} << false
                                      << false << QStringList{"Well done!"};
    }

    void tools()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, choices);
        QFETCH(QList<int>, answers);
        QFETCH(bool, rescan);
        QFETCH(bool, announce);
        QFETCH(QStringList, dialogs);

        QVERIFY(copyFolder(VelmoraTestEnvironment::fixturePath("packages/square_game"), work("source")));
        QVERIFY(KNPackage().write(work("source"), work("game.pack")));
        QVERIFY(QDir().mkpath(work("unpacked")));
        for (QString& choice : choices) {
            choice.replace("@source", work("source")).replace("@pack", work("game.pack")).replace("@work/", work(""));
        }
        // Registered before the package lands in the package folder: only a rescan finds it.
        KNPackageManager::instance()->InitPackages();
        QVERIFY(copyFolder(VelmoraTestEnvironment::fixturePath("packages/hex_game"), env->path("data/packages/hex_game")));

        KNPackManagmentDialog dialog;
        QList<KNMessageManager::_Message> sent;
        const QMetaObject::Connection listening =
            connect(KNMessageManager::instance(), &KNMessageManager::messageSent,
                    [&sent, &dialog](KNMessageManager::_Message id, const QVariant&) {
                        // Every message comes from the dialog itself.
                        QCOMPARE(KNMessageManager::instance()->sender(), static_cast<QObject*>(&dialog));
                        sent << id;
                    });
        dialog.show();
        {
            Answers answering(choices, answers);
            QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
            QCOMPARE(answering.shown, dialogs);
        }
        disconnect(listening);

        QCOMPARE(KNPackageManager::instance()->packageByGuid("hex_game") != nullptr, rescan);
        QCOMPARE(sent, announce ? QList<KNMessageManager::_Message>{KNMessageManager::MSG_INSTALLED_PACKAGES_CHANGED}
                                : QList<KNMessageManager::_Message>{});
        QVERIFY(dialog.isVisible());
    }

    // Writes a picture of the dialog; run by tools/screenshot-packagetools under a real X server.
    void screenshot()
    {
        const QString out = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        KNPackManagmentDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(50);
        QVERIFY(dialog.grab().save(out + "/package-managment.png"));
    }
};

QTEST_MAIN(TestPackManagmentDialog)
#include "tst_packmanagmentdialog.moc"
