#pragma once

#include <QWidget>

// One key cap of the shortcut help: a rounded white key with its text.
class KNShortcutHelpKey : public QWidget
{
public:
    KNShortcutHelpKey();

    void setText(const QString& text);
    // 48 x 24 when wide, else 24 x 24.
    void setWide(bool wide);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text;
};
