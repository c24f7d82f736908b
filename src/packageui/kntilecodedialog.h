#pragma once

#include <QDialog>

class QPixmap;

namespace Ui {
class KNTileCodeDialogClass;
}

// Adds up the visibility code of a square and of a hexagonal cell from the sides (and the
// centre) that the package author ticks on a picture of each cell.
class KNTileCodeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNTileCodeDialog(QWidget* parent = nullptr);
    ~KNTileCodeDialog() override;

public Q_SLOTS:
    void squareCheckStateChanged(int);
    void hexCheckStateChanged(int);

private:
    Ui::KNTileCodeDialogClass* ui;
    QPixmap* squarePicture;
    QPixmap* hexPicture;
};
