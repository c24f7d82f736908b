#pragma once

#include <QDialog>
#include <QStringList>

class QTreeWidgetItem;

namespace Ui {
class KNNewPackageDialogClass;
}

// Writes the skeleton of a new package (description.ini, content_1.ini, content_100.ini)
// into a folder chosen by the user, with a [bitmap] section per ticked picture of that
// folder. Every value is remembered in the settings and shown again next time.
class KNNewPackageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNNewPackageDialog(QWidget* parent = nullptr);
    ~KNNewPackageDialog() override;

public Q_SLOTS:
    void buttonReleased();
    void bitmapListchanged(int);
    void bitmapListGoupchanged(int);

private:
    void fillBitmapList();
    void applyBitmapGroups();
    QStringList selectedBitmaps() const;
    void saveOptions();
    void createPackage();

    Ui::KNNewPackageDialogClass* ui;
    // Cleared while a picture row unticks its group, so that the group does not retick
    // every picture of its type in return.
    bool groupSync;
    QTreeWidgetItem* bitmapList;
};
