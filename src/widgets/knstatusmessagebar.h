#pragma once

#include <QStatusBar>

// The line of timed messages inside a status bar. It asks for the width of its message, which
// the bar gives it from the room its fields do not need; a message wider than the line is
// drawn elided, so that the line can give way to a small window without cutting the text
// mid-letter; currentMessage() stays whole, and is the line's tool tip while it is elided.
class KNStatusMessageBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit KNStatusMessageBar(QWidget* parent = nullptr);

    // The message as the line draws it at its present width.
    QString shownMessage() const;
    // The room the line keeps beside its message's text.
    static int textMargins();

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect messageRect() const;
};
