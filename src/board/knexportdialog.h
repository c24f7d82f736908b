#pragma once

#include <QDialog>

namespace Ui {
class KNExportDialogClass;
}

// A preview pane with a page navigation row. Only its form exists: nothing opens it yet.
class KNExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNExportDialog(QWidget* parent = nullptr);
    ~KNExportDialog() override;

private:
    Ui::KNExportDialogClass* ui;
};
