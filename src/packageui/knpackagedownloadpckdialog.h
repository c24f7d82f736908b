#pragma once

#include <QDialog>

#include <memory>

class KNFileDownloader;
class KNPictureLabel;
class KNTilePackageInformation;
class QPixmap;

namespace Ui {
class KNPackageDownloadPCKDialogClass;
}

// Downloads one package of the server's list and installs it in the official package
// folder, showing each step with a picture: downloading, checking that it loads, setting
// the replaced copy aside (update), moving it into place and rescanning the packages.
// Every failure leaves the installed packages as they were.
class KNPackageDownloadPCKDialog : public QDialog
{
    Q_OBJECT

public:
    // The server block stays owned by the server list. In update mode the installed copy
    // with the same server number is replaced.
    KNPackageDownloadPCKDialog(KNTilePackageInformation* serverPackage, bool update);
    ~KNPackageDownloadPCKDialog() override;

    // The server name becomes a query and a file name: only a plain file name ending in
    // ".pack" is accepted. reason receives why a name is refused.
    static bool isInstallableName(const QString& name, QString* reason = nullptr);

public Q_SLOTS:
    void downloaded();
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool install();
    bool installFile(const QString& target);
    void showWaiting(KNPictureLabel* label);
    bool stepFailed(KNPictureLabel* label, const QString& step, const QString& cause);
    bool restoreReplacedCopy();
    bool isRegistered(const QString& target, const QString& declaredName) const;

    Ui::KNPackageDownloadPCKDialogClass* ui;
    std::unique_ptr<QPixmap> waitPicture;
    std::unique_ptr<QPixmap> donePicture;
    std::unique_ptr<QPixmap> failedPicture;
    KNTilePackageInformation* serverBlock;
    // The file of the installed copy being replaced, "" in get mode or when none matched.
    QString oldPackagePath;
    // Where the replaced copy waits until the new one is registered.
    QString setAsidePath;
    // Why the server name was refused; no request was made then.
    QString refusedName;
    KNFileDownloader* downloader;
    bool installing = false;
};
