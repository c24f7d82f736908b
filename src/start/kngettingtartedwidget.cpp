/*
 * Paints one start page tile and turns a mouse release on it into a signal of the same name
 * without arguments. The texts go straight to the labels, while the tile keeps both pictures
 * itself and frees them when replaced or destroyed.
 */
#include "kngettingtartedwidget.h"

#include "ui_kngettingtartedwidget.h"

#include "knsettingsmanager.h"

#include <QPainter>

KNGettingtartedWidget::KNGettingtartedWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::KNGettingtartedWidgetClass)
    , icon(nullptr)
    , statusIcon(nullptr)
{
    ui->setupUi(this);
    setCursor(Qt::PointingHandCursor);
}

KNGettingtartedWidget::~KNGettingtartedWidget()
{
    delete ui;
    delete icon;
    delete statusIcon;
}

void KNGettingtartedWidget::setTitle(const QString& title)
{
    ui->actionNameLabel->setText(title);
}

void KNGettingtartedWidget::setDescription(const QString& description)
{
    ui->actionDescriptionLabel->setText(description);
}

void KNGettingtartedWidget::setIcon(QPixmap* picture)
{
    ui->iconLabel->setPixmap(picture);
    // Setting the same picture again must not free it, or icon would point at deleted memory.
    if (picture != icon)
        delete icon;
    icon = picture;
}

void KNGettingtartedWidget::setStatusIcon(QPixmap* picture)
{
    // The download tile's mark changes after every version reply: the old picture goes at once.
    ui->secondaryIconLabel->setPixmap(picture);
    if (picture != statusIcon)
        delete statusIcon;
    statusIcon = picture;
}

void KNGettingtartedWidget::mouseReleaseEvent(QMouseEvent*)
{
    // Any button, anywhere on the tile (the labels let the events through).
    Q_EMIT mouseReleaseEvent();
}

void KNGettingtartedWidget::paintEvent(QPaintEvent*)
{
    // The colour is read on each paint, so a changed setting shows at the next repaint.
    QPainter painter(this);
    painter.fillRect(rect(), KNSettingsManager::instance()->color(KNSettingsManager::SET_GETTINGSTARTEDCOLOR));
}
