#pragma once

#include <QWidget>

class KNServerPackageList;

namespace Ui {
class KNPackageDoanloadListWidgetClass;
}

// The table of the package download manager: the server's games, each followed by its
// add-ons, compared with the installed packages, with a button per row to get, update or
// remove the package. It rebuilds itself after every change.
class KNPackageDownloadListWidget : public QWidget
{
    Q_OBJECT

public:
    // Data roles of the game name item: the server block and the installed block (or null).
    enum DataRole {
        ROLE_SERVER_PACKAGE = 3001,
        ROLE_INSTALLED_PACKAGE = 3002
    };

    explicit KNPackageDownloadListWidget(QWidget* parent = nullptr);
    ~KNPackageDownloadListWidget() override;

    // Reads a package list file, stores its release in the settings and fills the table.
    void loadList(const QString& path);
    void refresh();
    void openPackageDialog(int row, bool update);
    int release() const;

public Q_SLOTS:
    void getPackage();
    void updatePackage();
    void removePackage();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int senderRow() const;

    Ui::KNPackageDoanloadListWidgetClass* ui;
    QString listPath;
    KNServerPackageList* serverList;
};
