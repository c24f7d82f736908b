#include "knpreviewtilewidget.h"

#include "ui_knpreviewtilewidget.h"

#include "knplaintext.h"
#include "knsettingsmanager.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"

#include <QPainter>

KNPreviewTileWidget::KNPreviewTileWidget(QWidget* parent)
    : QWidget(parent)
    , plainPicture(new QPixmap)
    , ui(new Ui::KNPreviewTileWidgetClass)
{
    setObjectName(QStringLiteral("preview_widget"));
    ui->setupUi(this);
    // The form's placeholder is no tile's name: the row stays empty until a tile is chosen. A
    // generated tile's guid is not checked, so it may be any text.
    ui->guidLabel->clear();
    KNPlainText::showAsWritten(ui->guidLabel);
    ui->toolButtonMaskPreview->setEnabled(false);
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNPreviewTileWidget::messageReceived);
    connect(ui->toolButtonMaskPreview, &QToolButton::toggled, this, &KNPreviewTileWidget::buttonTriggered);
    connect(ui->toolButtonPlainPreview, &QToolButton::toggled, this, &KNPreviewTileWidget::buttonTriggered);
    ui->toolButtonPlainPreview->setIcon(QIcon(QStringLiteral(":/Korvane/hexagons")));
    ui->toolButtonMaskPreview->setIcon(QIcon(QStringLiteral(":/Korvane/Grid02")));
}

KNPreviewTileWidget::~KNPreviewTileWidget()
{
    // The label must not paint a picture that is gone. Hidden first, it does not repaint
    // at once: a paint of the window now would reach the dock being taken apart.
    ui->widgetPreviewNormal->hide();
    ui->widgetPreviewNormal->setPixmap(nullptr);
    delete previewPicture;
    delete plainPicture;
    delete ui;
}

void KNPreviewTileWidget::messageReceived(KNMessageManager::_Message code, const QVariant& value)
{
    if (code == KNMessageManager::MSG_CLEAR_CURRENT_TILE) {
        tile = nullptr;
    } else if (code == KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS && !tile) {
        // The package was replaced (a project closed or opened): the last tile's name
        // belongs to a package that is gone.
        ui->guidLabel->setText(QString());
        *plainPicture = QPixmap();
    } else if (code == KNMessageManager::MSG_SELECT_TILE) {
        tile = static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(value));
        if (tile) {
            KNTilePackageTileImage* image = tile->image(KNTilePackageTile::ANGLE_0, -1);
            QPixmap* picture = image ? image->picture() : nullptr;
            *plainPicture = picture ? picture->copy() : QPixmap();
            ui->guidLabel->setText(tile->guid());
        } else {
            ui->guidLabel->setText(QString());
            ui->widgetPreviewNormal->setPixmap(nullptr);
        }
    }
    buttonTriggered();
}

void KNPreviewTileWidget::buttonTriggered(bool)
{
    ui->toolButtonMaskPreview->setEnabled(!tile.isNull());
    ui->toolButtonPlainPreview->setEnabled(!tile.isNull());
    if (!tile) {
        // The label repaints at once when it is given a picture: an empty pane is left alone,
        // or every message of a long job would repaint the window.
        if (ui->widgetPreviewNormal->pixmap())
            ui->widgetPreviewNormal->setPixmap(nullptr);
        return;
    }
    auto* preview = new QPixmap(plainPicture->size());
    // Left transparent when neither toggle is on.
    preview->fill(Qt::transparent);
    const bool mask = ui->toolButtonMaskPreview->isChecked();
    const bool plain = ui->toolButtonPlainPreview->isChecked();
    if (mask)
        tile->maskPixmap(preview, tile->image(KNTilePackageTile::ANGLE_0, -1), -1);
    else if (plain)
        *preview = plainPicture->copy();
    if (mask && plain && !preview->isNull()) {
        QPainter painter(preview);
        painter.drawPixmap(plainPicture->rect(), *plainPicture, plainPicture->rect());
    }
    ui->widgetPreviewNormal->setFlags(KNSettingsManager::instance()->value(KNSettingsManager::SET_PREVIEWRESIZEALLPICTURES).toBool() ? 0 : 1);
    // The new picture is shown before the old one goes: the label never holds a freed one.
    ui->widgetPreviewNormal->setPixmap(preview);
    delete previewPicture;
    previewPicture = preview;
}
