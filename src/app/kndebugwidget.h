#pragma once

#include <QWidget>

class QTextEdit;

// The internal debug panel of dock 6: a text area with an eraser button.
class KNDebugWidget : public QWidget
{
    Q_OBJECT

public:
    KNDebugWidget();

    QTextEdit* textEdit() const;

public Q_SLOTS:
    void clear();

private:
    QTextEdit* text;
};
