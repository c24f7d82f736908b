#pragma once

#include <QPixmap>
#include <QWidget>

class KNScript;

namespace Ui {
class KNFileOpenDialogPreviewWidgetClass;
}

// The pane of the open dialog that shows the project file under the cursor: its game's
// picture, game and add-on names, last save, board size and stored board picture.
class KNFileOpenDialogPreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNFileOpenDialogPreviewWidget(QWidget* parent = nullptr);
    ~KNFileOpenDialogPreviewWidget() override;

    // Null shows the empty pane. The pictures shown are the pane's own copies.
    void showProject(KNScript* script);

private:
    Ui::KNFileOpenDialogPreviewWidgetClass* ui;
    QPixmap question;
    // Shared rather than pointed at: a package manager restart frees the game's thumbnail,
    // and the next file under the cursor the script's board picture, while the pane shows them.
    QPixmap thumbnail;
    QPixmap boardPicture;
};
