#pragma once

#include <QDialog>

namespace Ui {
class KNXOverWarningDialogClass;
}

// A page the user reads before entering a risky tool, with a box to never show it again.
// One dialog serves one page: build it, optionally set it up, execPage once, destroy it.
class KNWarningDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNWarningDialog(QWidget* parent = nullptr);
    ~KNWarningDialog() override;

    // No refuse button; "OK" only. Escape and the close button still answer 0.
    void setOkOnly();
    // Where the page's relative picture sources are looked up.
    void setSearchPath(const QString& folder);
    // 1 at once when the page's never-show setting holds true; else the page modally:
    // 1 for the OK button, 0 for refusing, Escape or closing.
    int execPage(const QString& page, int neverShowId);

public Q_SLOTS:
    void done();

private:
    Ui::KNXOverWarningDialogClass* ui;
    int neverShowId = 0;
};
