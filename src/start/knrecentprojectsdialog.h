#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class KNRecentProjectsDialogClass;
}

// "Choose a file from history.": the recent projects table with Ok and Cancel.
class KNRecentProjectsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNRecentProjectsDialog(QWidget* parent = nullptr);
    ~KNRecentProjectsDialog() override;

    // The project of the current row; "" on a header, the donation row or no row.
    QString selectedFile() const;

public Q_SLOTS:
    void cellDoubleClicked(int row, int column);

private:
    Ui::KNRecentProjectsDialogClass* ui;
};
