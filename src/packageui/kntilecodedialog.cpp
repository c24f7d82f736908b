/*
 * Turns ticked check boxes into a number for a square and for a hexagonal cell. The constructor
 * connects every box to the slot of its shape, and that slot sums all boxes of the shape afresh
 * and writes the label, so no running total is kept. The two shapes share codeOf but no state.
 */
#include "kntilecodedialog.h"

#include "ui_kntilecodedialog.h"

#include <QPixmap>
#include <utility>

namespace {

// One weight per side bit; the sum of the ticked weights is the code.
int codeOf(std::initializer_list<std::pair<QCheckBox*, int>> boxes)
{
    // The weights passed in are distinct powers of two, so each combination has its own sum:
    // centre, top and left ticked give 1 + 2 + 16 = 19.
    int code = 0;
    for (const auto& [box, weight] : boxes) {
        if (box->isChecked())
            code += weight;
    }
    return code;
}

} // namespace

KNTileCodeDialog::KNTileCodeDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNTileCodeDialogClass)
    , squarePicture(new QPixmap(QStringLiteral(":/Images/Square")))
    , hexPicture(new QPixmap(QStringLiteral(":/Images/Hexagon")))
{
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/borders")));
    ui->setupUi(this);
    const QString white = QStringLiteral("background-color:rgb(255,255,255)");
    ui->hexFrame->setStyleSheet(white);
    ui->squareFrame->setStyleSheet(white);
    ui->SquareLabel->setPixmap(squarePicture);
    ui->HexLabel->setPixmap(hexPicture);

    for (QCheckBox* box : {ui->SquareCenter, ui->SquareTop, ui->SquareRight, ui->SquareBottom, ui->SquareLeft})
        connect(box, SIGNAL(stateChanged(int)), this, SLOT(squareCheckStateChanged(int)));
    for (QCheckBox* box : {ui->HexCenter, ui->HexTopLeft, ui->HexTopRight, ui->HexMiddleRight, ui->HexBottomRight,
                           ui->HexBottomLeft, ui->HexMiddleLeft})
        connect(box, SIGNAL(stateChanged(int)), this, SLOT(hexCheckStateChanged(int)));
    // Called by hand once so that both labels show a code before a box changes; the slots ignore
    // their argument, so the 0 carries no meaning.
    squareCheckStateChanged(0);
    hexCheckStateChanged(0);
}

KNTileCodeDialog::~KNTileCodeDialog()
{
    delete ui;
    delete squarePicture;
    delete hexPicture;
}

void KNTileCodeDialog::squareCheckStateChanged(int)
{
    // Sides run clockwise from the top.
    const int code = codeOf({{ui->SquareCenter, 1}, {ui->SquareTop, 2}, {ui->SquareRight, 4}, {ui->SquareBottom, 8},
                             {ui->SquareLeft, 16}});
    ui->squareLabel->setText(tr("Code : %1").arg(code));
}

void KNTileCodeDialog::hexCheckStateChanged(int)
{
    // Sides run clockwise from the upper left one.
    const int code = codeOf({{ui->HexCenter, 1}, {ui->HexTopLeft, 2}, {ui->HexTopRight, 4}, {ui->HexMiddleRight, 8},
                             {ui->HexBottomRight, 16}, {ui->HexBottomLeft, 32}, {ui->HexMiddleLeft, 64}});
    ui->hexLabel->setText(tr("Code : %1").arg(code));
}
