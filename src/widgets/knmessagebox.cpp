/*
 * Shows a modal question and turns the button pressed into an answer flag. The constructor gives
 * up to three form buttons a flag each, kept as the button's object name, and buttonReleased()
 * reads the answer back from there. askRemembered() looks in the settings first, runs the dialog
 * only when they hold 0, and then stores and scales the answer. Texts, escape answer and raw mode
 * must therefore be set before asking.
 */
#include "knmessagebox.h"

#include "kndialogrunner.h"
#include "knplaintext.h"
#include "knsettingsmanager.h"

#include "ui_knmessagebox.h"

#include <QKeyEvent>
#include <QPixmap>

namespace {

// Remembered answers are the raw flags of the "don't ask again" buttons.
const int kRawAnswerFloor = 100;
// Dividing by 128 maps a "don't ask again" flag to its plain one: 128 gives 1 (MB_YES), 512 gives
// 4 (MB_NO).
const int kRawAnswerDivisor = 128;

} // namespace

KNMessageBox::KNMessageBox(int icon, const QString& title, const QString& text, int buttonFlags, int id)
    : QDialog(nullptr)
    , ui(new Ui::KNMessageBox)
    , escapeAnswer(0)
    , rememberedId(id)
    , answer(0)
    , buttons(buttonFlags)
    , rawAnswers(false)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowSystemMenuHint);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/die")));

    ui->mainLabel->setWordWrap(true);
    // Messages quote names and texts from packages and files.
    KNPlainText::showAsWritten(ui->mainLabel);
    ui->mainLabel->setText(text);
    setWindowTitle(title);

    // List order is priority: a caller passing MB_YES | MB_OK gets only Yes, as both share this
    // button.
    setUpButton(ui->toolButton02, {MB_YES, MB_OK});
    setUpButton(ui->toolButton01, {MB_NO, MB_CANCEL});
    setUpButton(ui->toolButton03, {MB_YES_DONT_ASK, MB_NO_DONT_ASK, MB_OK_DONT_ASK, MB_CANCEL_DONT_ASK});
    connect(ui->toolButton01, SIGNAL(released()), this, SLOT(buttonReleased()));
    connect(ui->toolButton02, SIGNAL(released()), this, SLOT(buttonReleased()));
    connect(ui->toolButton03, SIGNAL(released()), this, SLOT(buttonReleased()));

    static const char* const pictures[] = {":/Korvane/help_faq", ":/Korvane/Warning", ":/Korvane/Error",
                                           ":/Korvane/Information"};
    // Icons count from 1, hence the index icon - 1; any other number leaves the box without a
    // picture.
    if (icon >= MB_ICON_QUESTION && icon <= MB_ICON_INFORMATION) {
        picture = std::make_unique<QPixmap>(QString::fromLatin1(pictures[icon - 1]));
        ui->iconLabel->setPixmap(picture.get());
    }
    // The form's size, only taller when the wrapped text needs more lines than it holds.
    setFixedSize(width(), qMax(height(), heightForWidth(width())));
}

KNMessageBox::~KNMessageBox()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void KNMessageBox::setUpButton(QPushButton* button, const QList<int>& flags)
{
    // The first flag of the position that the caller asked for decides the button.
    for (int flag : flags) {
        if (!(buttons & flag))
            continue;
        // The name is the button's answer, so renaming a button changes what the box returns.
        button->setObjectName(QString::number(flag));
        QString text;
        switch (flag) {
        case MB_YES: text = tr("Yes"); break;
        case MB_OK: text = tr("Ok"); break;
        case MB_NO: text = tr("No"); break;
        case MB_CANCEL: text = tr("Cancel"); break;
        case MB_YES_DONT_ASK: text = tr("Yes, and don't ask again."); break;
        case MB_NO_DONT_ASK: text = tr("No, and don't ask again."); break;
        case MB_OK_DONT_ASK: text = tr("Ok, and don't ask again."); break;
        case MB_CANCEL_DONT_ASK: text = tr("Cancel, and don't ask again."); break;
        }
        button->setText(text);
        return;
    }
    button->hide();
}

int KNMessageBox::showMessage(int icon, const QString& title, const QString& text, int buttons, int rememberedId)
{
    KNMessageBox box(icon, title, text, buttons, rememberedId);
    return askRemembered(&box, rememberedId);
}

int KNMessageBox::askRemembered(KNMessageBox* box, int id)
{
    int result = KNSettingsManager::instance()->value(id).toInt();
    if (result == 0) {
        KNDialogRunner::exec(box);
        // Plain answers, 8 at most, stay below the floor and are not stored, so the question comes
        // up again. Id 0 stores nothing.
        if (box->answer > kRawAnswerFloor && id != 0)
            KNSettingsManager::instance()->setValue(id, box->answer);
        result = box->answer;
    }
    // The settings keep the undivided flag, so raw and scaled callers can share an id.
    if (box->rawAnswers)
        return result;
    return result > kRawAnswerFloor ? result / kRawAnswerDivisor : result;
}

int KNMessageBox::ask()
{
    return askRemembered(this, 0);
}

// Changes the caption by position only; the button keeps the flag it answers with.
void KNMessageBox::setButtonText(int flag, const QString& text)
{
    switch (flag) {
    case MB_YES:
    case MB_OK: ui->toolButton02->setText(text); break;
    case MB_NO:
    case MB_CANCEL: ui->toolButton01->setText(text); break;
    case MB_YES_DONT_ASK:
    case MB_OK_DONT_ASK:
    case MB_NO_DONT_ASK:
    case MB_CANCEL_DONT_ASK: ui->toolButton03->setText(text); break;
    default: break;
    }
}

void KNMessageBox::setEscapeResult(int value)
{
    escapeAnswer = value;
}

void KNMessageBox::setRawResult(bool raw)
{
    rawAnswers = raw;
}

void KNMessageBox::buttonReleased()
{
    if (QObject* button = sender())
        answer = button->objectName().toInt();
    accept();
}

// An explicit escape result wins, then the No/Cancel button, then Yes/Ok. With only a "don't ask
// again" button the answer stays as it was, 0 at first. isHidden() tells a button hidden by
// setUpButton() even while the dialog itself is not on screen.
void KNMessageBox::applyEscapeAnswer()
{
    if (escapeAnswer != 0)
        answer = escapeAnswer;
    else if (!ui->toolButton01->isHidden())
        answer = ui->toolButton01->objectName().toInt();
    else if (!ui->toolButton02->isHidden())
        answer = ui->toolButton02->objectName().toInt();
}

void KNMessageBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        applyEscapeAnswer();
    QDialog::keyPressEvent(event);
}

void KNMessageBox::reject()
{
    applyEscapeAnswer();
    QDialog::reject();
}
