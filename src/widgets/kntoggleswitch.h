#pragma once

#include <QWidget>

// An on/off switch drawn from two pictures; the user flips it with a click.
class KNToggleSwitch : public QWidget
{
    Q_OBJECT

public:
    explicit KNToggleSwitch(QWidget* parent = nullptr);

    void setChecked(bool checked);
    bool isChecked() const;

Q_SIGNALS:
    void released();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool checked;
};
