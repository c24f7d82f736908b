#pragma once

#include <QWidget>

class QPixmap;

namespace Ui {
class KNGettingtartedWidgetClass;
}

// One action tile of the start page: icon, bold title, status mark and description. The whole
// tile is the button; it knows nothing of the action behind it.
class KNGettingtartedWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNGettingtartedWidget(QWidget* parent = nullptr);
    ~KNGettingtartedWidget() override;

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    // The tile takes the pictures; a null status picture empties its place.
    void setIcon(QPixmap* icon);
    void setStatusIcon(QPixmap* icon);

Q_SIGNALS:
    void mouseReleaseEvent();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::KNGettingtartedWidgetClass* ui;
    QPixmap* icon;
    QPixmap* statusIcon;
};
