#pragma once

#include <QDialog>

class QListWidgetItem;

namespace Ui {
class KNReportThumbnailsDialogClass;
}

// The report's gallery: one thumbnail per visible page of the current package's report; a
// double click goes to that page.
class KNReportThumbnailsDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int INSTANCE_ROLE = 3001;

    explicit KNReportThumbnailsDialog(QWidget* parent = nullptr);
    ~KNReportThumbnailsDialog() override;

public Q_SLOTS:
    void itemDoubleClicked(QListWidgetItem* item);

private:
    Ui::KNReportThumbnailsDialogClass* ui;
};
