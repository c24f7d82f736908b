#pragma once

#include <QDialog>

class KNNewFileWidget;
class KNTilePackage;
class QListWidgetItem;

namespace Ui {
class KNXOverGameSelectionDialogClass;
}

// Chooses the game package of a new cross-over among the installed games.
class KNXOverGameSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNXOverGameSelectionDialog(QWidget* parent = nullptr);
    ~KNXOverGameSelectionDialog() override;

    // The chosen installed game; null until a choice is confirmed.
    KNTilePackage* selectedPackage() const;

public Q_SLOTS:
    void itemDoubleClicked(QListWidgetItem* item);
    void done();

private:
    KNNewFileWidget* newFileWidget;
    KNTilePackage* m_selectedPackage = nullptr;
    Ui::KNXOverGameSelectionDialogClass* ui;
};
