#pragma once

#include <QWidget>

class KNBoardItem;

namespace Ui {
class KNTextEditionWidgetClass;
}

// Edits a text item lying on the board: its text, font and colours. Every change applies at
// once: the text is rendered again, the board item takes the new picture's size and the
// view repaints, while the Inspector stays open.
class KNTextEditionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNTextEditionWidget(QWidget* parent);
    ~KNTextEditionWidget() override;

    // Loads the item's text item into the controls; changes nothing.
    void setBoardItem(KNBoardItem* item);
    KNBoardItem* boardItem() const;

public Q_SLOTS:
    void somethingChanged();
    // Applies every control to the text item, renders it and resizes the board item.
    void updateTile();

private:
    Ui::KNTextEditionWidgetClass* ui;
    bool ready = true;
    KNBoardItem* m_boardItem = nullptr;
};
