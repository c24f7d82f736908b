/*
 * Fills the row once, in the constructor: picture and name are read from the tile there and never
 * again, so showing a changed tile takes a new widget.
 */
#include "ttileselectionthumbnailwidget.h"

#include "knpicturelabel.h"
#include "knplaintext.h"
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
    auto* label = new KNPictureLabel(this);
    label->setObjectName(QStringLiteral("thumbnail"));
    label->setFixedSize(size, size);
    // With no tile, image or picture the label stays without a pixmap but keeps its fixed size, so
    // the name does not shift left.
    KNTilePackageTileImage* image = tile ? tile->image(KNTilePackageTile::ANGLE_0, -1) : nullptr;
    if (image && image->picture()) {
        picture = *image->picture();
        label->setPixmap(&picture);
    }
    row->addWidget(label);
    auto* text = new QVBoxLayout;
    // This stretch and the equal one after the name centre it vertically beside the picture.
    text->addStretch();
    QLabel* name = KNPlainText::label(tile ? tile->name() : QString(), this);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text->addWidget(name);
    text->addStretch();
    row->addLayout(text);
}

KNTilePackageTile* TTileSelectionThumbnailWidget::tile() const
{
    return m_tile;
}
