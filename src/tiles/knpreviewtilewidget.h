#pragma once

#include "knmessagemanager.h"

#include <QPointer>
#include <QWidget>

class KNTilePackageTile;
class QPixmap;

namespace Ui {
class KNPreviewTileWidgetClass;
}

// The tile in hand: its picture, its cell mask or the picture over the mask, with its guid.
class KNPreviewTileWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNPreviewTileWidget(QWidget* parent = nullptr);
    ~KNPreviewTileWidget() override;

public Q_SLOTS:
    void messageReceived(KNMessageManager::_Message code, const QVariant& value);
    void buttonTriggered(bool checked = false);

private:
    QPixmap* previewPicture = nullptr;
    QPixmap* plainPicture;
    // Null once its package is gone, even before the bus says so.
    QPointer<KNTilePackageTile> tile;
    Ui::KNPreviewTileWidgetClass* ui;
};
