#pragma once

#include <QWidget>

// A dark rounded panel that carries the donation call; openDonation opens the donation page.
class KNDonationWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

public Q_SLOTS:
    void openDonation();

protected:
    void paintEvent(QPaintEvent* event) override;
};
