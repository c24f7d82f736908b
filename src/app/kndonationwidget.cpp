/*
 * Paints the rounded dark background of the donation panel and opens the donation page on request.
 */
#include "kndonationwidget.h"

#include "knlinks.h"
#include "knplatform.h"

#include <QPainter>

void KNDonationWidget::openDonation()
{
    KNPlatform::openUrl(KNLinks::donationUrl());
}

void KNDonationWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(QColor(64, 64, 64, 255));
    // One pixel less in width and height keeps the right and bottom outline inside the widget.
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 5, 5);
}
