#pragma once

#include <QDialog>
#include <QStringList>

class QTimer;

namespace Ui {
class KNShortcutHelpDialogClass;
}

// The keyboard shortcuts of the editor as a fixed three-column table of key caps. The table
// is built once the window is on screen (afterUI).
class KNShortcutHelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNShortcutHelpDialog(QWidget* parent = nullptr);
    ~KNShortcutHelpDialog() override;

    // One row without parent; an empty key list makes a section header. The row number
    // picks the background.
    QWidget* createRow(const QString& text, const QStringList& keys, int row);

public Q_SLOTS:
    void afterUI();

private:
    Ui::KNShortcutHelpDialogClass* ui;
    QTimer* afterUiTimer;
};
