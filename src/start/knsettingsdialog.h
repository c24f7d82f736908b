#pragma once

#include <QDialog>

namespace Ui {
class KNSettingsDialogClass;
}

// Views and edits the user's persistent preferences as one option tree. Edits stay in the
// widgets until Ok, which writes every row back and saves global.ini; a changed style or
// language first asks to go on, since both take effect only at the next start.
class KNSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNSettingsDialog(QWidget* parent = nullptr);
    ~KNSettingsDialog() override;

public Q_SLOTS:
    void buttonPressed();

private:
    void buildOptions();
    // Returns false when global.ini could not be written; the values are stored all the same.
    bool applySettings();
    bool restartNeeded() const;

    Ui::KNSettingsDialogClass* ui;
    // The style entry first shown: the stored style, or the one the program runs with
    // when the stored name is no style of this platform.
    QString shownStyle;
};
