#pragma once

#include <QColor>
#include <QToolButton>

// A tool button showing a colour swatch; a click lets the user pick another colour.
class KNColorPickerButton : public QToolButton
{
    Q_OBJECT

public:
    KNColorPickerButton();

    void setColor(const QColor& color);

    // Runs a colour dialog without a parent, on `initial` when it is valid; returns the
    // chosen colour, or an invalid colour when the user cancelled.
    static QColor chooseColor(const QColor& initial);

Q_SIGNALS:
    void colorSelected(const QColor& color);

public Q_SLOTS:
    void released();

private:
    void drawSwatch();

    QColor colour;
};
