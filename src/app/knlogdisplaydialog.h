#pragma once

#include <QDialog>

struct KNLogSummary;
class QTimer;

namespace Ui {
class KNLogDisplayDialogClass;
}

// Shows a log as coloured rich text with its error, warning, information and package
// counters. It remembers its geometry between openings and opens on the end of the log.
class KNLogDisplayDialog : public QDialog
{
    Q_OBJECT

public:
    // With no summary the current log file is read.
    explicit KNLogDisplayDialog(QWidget* parent, KNLogSummary* summary = nullptr);
    ~KNLogDisplayDialog() override;

public Q_SLOTS:
    void afterUI();

private:
    Ui::KNLogDisplayDialogClass* ui;
    QTimer* startTimer;
};
