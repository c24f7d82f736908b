#pragma once

#include <QMargins>

class QPixmap;

// The picture of the project's board that reports show, published in the current package
// as the bitmap "{VLM}rendered_board". Until the board painting comes it shows a
// placeholder.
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
    QMargins margins() const;
    void setMargins(const QMargins& margins);

private:
    // Shows the picture through the current package's bitmap.
    void publish();

    QMargins m_margins;
    QPixmap* m_picture = nullptr;
};
