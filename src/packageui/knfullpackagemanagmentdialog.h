#pragma once

#include <QDialog>

class QSettings;
class QStatusBar;

namespace Ui {
class KNFullPackageManagmentDialogClass;
}

// The maintainer's table of the published packages, read from the catalogue
// server/packages_list.ini of the developer folder: debug flags, published versions,
// packing into the official package folder, and the HTML catalogue for the web site.
class KNFullPackageManagmentDialog : public QDialog
{
    Q_OBJECT

public:
    // The address of the web site's thumbnails that the HTML catalogue refers to.
    static const char* const thumbnailBase;

    explicit KNFullPackageManagmentDialog(QWidget* parent = nullptr);
    ~KNFullPackageManagmentDialog() override;

    // The HTML catalogue of the installed games and add-ons named in the catalogue; the
    // thumbnails of the games are saved in the developer folder on the way.
    static QString catalogueHtml();

public Q_SLOTS:
    void wwwList();
    void openPath();
    void compress();
    void upgradeVersion();
    void downgradeVersion();
    void checkStateChanged(int);

private:
    void fillTable();
    void changeVersion(bool up);
    QList<int> selectedRows() const;
    // Writes the catalogue's pending changes; says so to the user when it cannot.
    bool saveCatalogue(QSettings& catalogue);

    Ui::KNFullPackageManagmentDialogClass* ui;
    QStatusBar* statusBar;
};
