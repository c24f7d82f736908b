#include "ttileselectionthumbnailwidget.h"

#include "knpicturelabel.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "kntileselectionwidget.h"

#include <QBoxLayout>
#include <QLabel>

TTileSelectionThumbnailWidget::TTileSelectionThumbnailWidget(KNTileSelectionWidget* parent, KNTilePackageTile* tile, int size)
    : QWidget(parent)
    , m_tile(tile)
{
    auto* row = new QHBoxLayout(this);
    auto* picture = new KNPictureLabel(this);
    picture->setObjectName(QStringLiteral("thumbnail"));
    picture->setFixedSize(size, size);
    KNTilePackageTileImage* image = tile ? tile->image(KNTilePackageTile::ANGLE_0, -1) : nullptr;
    picture->setPixmap(image ? image->picture() : nullptr);
    row->addWidget(picture);
    auto* text = new QVBoxLayout;
    text->addStretch();
    auto* name = new QLabel(tile ? tile->name() : QString(), this);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text->addWidget(name);
    text->addStretch();
    row->addLayout(text);
}

KNTilePackageTile* TTileSelectionThumbnailWidget::tile() const
{
    return m_tile;
}
