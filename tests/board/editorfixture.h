#pragma once

#include "knboard.h"
#include "knboarditem.h"
#include "knboardwidget.h"
#include "kndialogrunner.h"
#include "knmessagebox.h"
#include "knressourcemanager.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <functional>

// The board of the current project and the centre of one of its cells in view pixels.
inline KNBoard* board()
{
    return KNRessourceManager::instance()->board();
}

inline QPoint centreOf(int col, int row)
{
    return board()->cell(col, row, true, false)->zoomedRect().center();
}

// The board editor page shown over a 10 x 10 board; null when the window never showed.
inline KNBoardWidget* openEditor()
{
    auto* editor = new KNBoardWidget;
    editor->resize(1200, 500);
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor) || !board()->setSize(QSize(10, 10))) {
        delete editor;
        return nullptr;
    }
    return editor;
}

// Answers every modal dialog of a test: message boxes with the chosen button (their Ok
// when they lack it), other dialogs by the handler given, else rejected. It keeps the
// titles of the boxes and the class names of the other dialogs it saw.
struct DialogAnswers
{
    int boxAnswer = KNMessageBox::MB_YES;
    QStringList boxTitles;
    QStringList boxTexts;
    QStringList dialogs;
    std::function<int(QDialog*)> otherDialog;

    void install()
    {
        KNDialogRunner::setRunner([this](QDialog* dialog) { return answer(dialog); });
    }

    int answer(QDialog* dialog)
    {
        if (auto* box = qobject_cast<KNMessageBox*>(dialog)) {
            boxTitles << box->windowTitle();
            boxTexts << box->findChild<QLabel*>(QStringLiteral("mainLabel"))->text();
            QPushButton* button = box->findChild<QPushButton*>(QString::number(boxAnswer));
            if (!button)
                button = box->findChild<QPushButton*>(QString::number(KNMessageBox::MB_OK));
            button->click();
            return box->result();
        }
        dialogs << QString::fromLatin1(dialog->metaObject()->className());
        return otherDialog ? otherDialog(dialog) : int(QDialog::Rejected);
    }
};
