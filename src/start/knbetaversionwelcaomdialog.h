#pragma once

#include <QDialog>

namespace Ui {
class KNBetaVersionWelcaomDialogClass;
}

// The welcome page of a beta build: the user takes the risk or declines, nothing else closes it.
class KNBetaVersionWelcaomDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNBetaVersionWelcaomDialog(QWidget* parent = nullptr);
    ~KNBetaVersionWelcaomDialog() override;

public Q_SLOTS:
    void betaAccepted();
    void betaRejected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::KNBetaVersionWelcaomDialogClass* ui;
};
