#pragma once

#include <QDialog>

#include <memory>

class QPixmap;
class QPushButton;

namespace Ui {
class KNMessageBox;
}

// The modal message box of the whole program: a picture, a wrapped text and up to three
// buttons. A "don't ask again" answer is remembered under a settings id, and later boxes
// with that id are answered from the settings without being shown.
class KNMessageBox : public QDialog
{
    Q_OBJECT

public:
    enum Icon {
        MB_ICON_QUESTION = 1,
        MB_ICON_WARNING = 2,
        MB_ICON_ERROR = 3,
        MB_ICON_INFORMATION = 4
    };

    enum Button {
        MB_YES = 1,
        MB_OK = 2,
        MB_NO = 4,
        MB_CANCEL = 8,
        MB_YES_DONT_ASK = 128,
        MB_OK_DONT_ASK = 256,
        MB_NO_DONT_ASK = 512,
        MB_CANCEL_DONT_ASK = 1024
    };

    KNMessageBox(int icon, const QString& title, const QString& text, int buttons, int rememberedId);
    ~KNMessageBox() override;

    static int showMessage(int icon, const QString& title, const QString& text, int buttons, int rememberedId);
    static int askRemembered(KNMessageBox* box, int id);
    int ask();

    void setButtonText(int flag, const QString& text);
    void setEscapeResult(int answer);
    void setRawResult(bool raw);

public Q_SLOTS:
    void buttonReleased();
    // Closing the window ends here too.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpButton(QPushButton* button, const QList<int>& flags);
    void applyEscapeAnswer();

    Ui::KNMessageBox* ui;
    int escapeAnswer;
    int rememberedId;
    int answer;
    int buttons;
    bool rawAnswers;
    std::unique_ptr<QPixmap> picture;   // shown by the picture label, which only points at it
};
