#include "kncolorpickerbutton.h"

#include "kndialogrunner.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

KNColorPickerButton::KNColorPickerButton()
{
    connect(this, SIGNAL(released()), this, SLOT(released()));
    drawSwatch();
}

void KNColorPickerButton::setColor(const QColor& color)
{
    colour = color;
    drawSwatch();
    Q_EMIT colorSelected(colour);
}

QColor KNColorPickerButton::chooseColor(const QColor& initial)
{
    QColorDialog dialog;
    if (initial.isValid())
        dialog.setCurrentColor(initial);
    if (KNDialogRunner::exec(&dialog) != QDialog::Accepted)
        return QColor();
    return dialog.selectedColor();
}

void KNColorPickerButton::released()
{
    // The dialog starts on the colour the button shows, when it shows one.
    const QColor chosen = chooseColor(colour);
    if (chosen.isValid())
        setColor(chosen);
}

void KNColorPickerButton::drawSwatch()
{
    QPixmap swatch(32, 32);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setBrush(QBrush(colour, Qt::SolidPattern));
    painter.setPen(QPen(QColor(0, 0, 0, 255)));
    // A one-pixel pen draws outside the last row and column of the full rectangle.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
}
