#pragma once

#include <QDialog>

namespace Ui {
class KNResizeBoardDialogClass;
}

// Changes the board's size and moves every placed item by whole cells. The board is written
// out as a board script, emptied, resized and rebuilt from the script; what no longer fits
// is logged in data/logs/resize.txt, which is shown when it holds errors or warnings.
class KNResizeBoardDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNResizeBoardDialog(QWidget* parent);
    ~KNResizeBoardDialog() override;

public Q_SLOTS:
    // The Ok button: checks, confirms and rebuilds the board.
    void resiveEvent();

private:
    // False when the user declines or the asked-for save fails or is cancelled.
    bool confirm();
    void rebuild(const QSize& newSize, const QPoint& translation);

    Ui::KNResizeBoardDialogClass* ui;
};
