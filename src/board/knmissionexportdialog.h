#pragma once

#include <QDialog>

namespace Ui {
class KNMissionExportDialogClass;
}

// A mission export layout: a scroll area beside an option tree and two buttons. Only its
// form exists: nothing opens it yet.
class KNMissionExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNMissionExportDialog(QWidget* parent = nullptr);
    ~KNMissionExportDialog() override;

private:
    Ui::KNMissionExportDialogClass* ui;
};
