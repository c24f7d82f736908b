#pragma once

#include <QMargins>
#include <QSize>

class KNBoardMiniature;
class KNItemList;
class QPixmap;

// The picture of the project's board that reports show, with the item list and the board
// miniature laid over it where the user placed their reporting tiles. It is published in
// the current package as the bitmap "{VLM}rendered_board", made on demand and kept until
// invalidated.
class KNRenderedBoardBuilder
{
public:
    KNRenderedBoardBuilder();
    ~KNRenderedBoardBuilder();
    KNRenderedBoardBuilder(const KNRenderedBoardBuilder&) = delete;
    KNRenderedBoardBuilder& operator=(const KNRenderedBoardBuilder&) = delete;

    // Built on demand.
    QPixmap* pixmap();
    void invalidate();
    void build();
    // The size build gives the picture; meant for the time of a build, at zoom 1.
    QSize pictureSize() const;
    QMargins margins() const;
    void setMargins(const QMargins& margins);
    KNItemList* itemList() const;
    KNBoardMiniature* miniature() const;

private:
    // Shows the picture through the current package's bitmap.
    void publish();

    QMargins m_margins;
    QPixmap* m_picture = nullptr;
    KNItemList* m_itemList;
    KNBoardMiniature* m_miniature;
};
