#pragma once

#include <QStatusBar>

// The line of timed messages inside a status bar. A message wider than the line is drawn
// elided, so that the line can give way to a small window without cutting the text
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

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect messageRect() const;
};
