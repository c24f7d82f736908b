#pragma once

#include "knmessagemanager.h"

#include <QWidget>

class KNFileDownloader;
class QPixmap;
class QTimer;

namespace Ui {
class KNWelcomePageClass;
}

// The start page shown until the first project loads: the recent projects, the action tiles
// and, when the package server has a newer build, the update frame.
class KNWelcomePage : public QWidget
{
    Q_OBJECT

public:
    // The program's build number, compared with the server's newest build.
    static const int BUILD_NUMBER = 122;
    // At most this much of the version reply is read.
    static const int MAX_VERSION_REPLY = 4096;

    explicit KNWelcomePage(QWidget* parent = nullptr);
    ~KNWelcomePage() override;

    void refreshRecentFiles();
    // Marks the download tile while the server offers a package list the user has not seen.
    void updatePackageListStatus();

public Q_SLOTS:
    void afterUI();
    void gettingStarted();
    void versionDownloaded();
    void cellDoubleClicked(int row, int column);
    void cellClicked(int row, int column);
    void message(KNMessageManager::_Message code, const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Ui::KNWelcomePageClass* ui;
    // The recent list or the installed packages changed while the page was hidden.
    bool recentFilesStale = false;
    QTimer* afterUiTimer;
    QPixmap* logo;
    KNFileDownloader* versionDownloader;
};
