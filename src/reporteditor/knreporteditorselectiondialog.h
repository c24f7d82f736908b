#pragma once

#include <QDialog>

class KNNewFileWidget;
class KNTilePackage;

namespace Ui {
class KNReportEditorSelectionDialogClass;
}

// Chooses the report package, among those made for the current game, that the project uses.
class KNReportEditorSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNReportEditorSelectionDialog(QWidget* parent = nullptr);
    ~KNReportEditorSelectionDialog() override;

    // The confirmed report package; null until Ok is pressed with a report chosen.
    KNTilePackage* selectedPackage() const;

public Q_SLOTS:
    // Ok: accepts with the current report, or says one must be chosen first.
    void done();

private:
    KNTilePackage* m_selectedPackage = nullptr;
    KNNewFileWidget* newFileWidget;
    Ui::KNReportEditorSelectionDialogClass* ui;
};
