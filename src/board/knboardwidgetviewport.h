#pragma once

#include "knmessagemanager.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class KNBoardItem;
class KNBoardWidget;
class KNTilePackageTile;
class QImage;

// The board view: shows the board from a cached picture of the visible area, and over it
// the tile in hand, the rotation guide and the inspected items. The user places, turns,
// grabs, copies and inspects tiles here.
class KNBoardWidgetViewport : public QWidget
{
    Q_OBJECT

public:
    enum Mode { MODE_NORMAL = 0, MODE_PLACEMENT = 1, MODE_ROTATION = 2, MODE_INVESTIGATION = 8 };

    explicit KNBoardWidgetViewport(KNBoardWidget* owner);
    ~KNBoardWidgetViewport() override;

    // Rebuilds the cached picture of the visible area from the current board.
    void refreshBoardImage();
    // Repaints the rows of the cached picture that a change of the board touched (view
    // pixels), up to the change's right edge; the whole picture when it shows another area
    // than the visible one.
    void refreshBoardImage(const QRect& changed);
    // The cached picture is rebuilt at the next paint: a job that changes the board, the zoom
    // or the visible area many times before the window paints draws the board once.
    void markBoardImageStale();
    // The cached picture of the visible area, rebuilt first when it is stale; null before the
    // first refresh.
    QImage boardPicture();
    // How many times the whole cached picture has been drawn since the view was made.
    int boardPictureDraws() const;
    // A white picture of the kind the view paints the board into.
    static QImage blankBoardImage(const QSize& size);
    // The board's pixel size at the editor zoom, 1 x 1 while no game package is loaded.
    void fitBoardSize();
    void paintRotationGuide(QPainter* painter);

    // A placed item into the hand: copied, or taken off the board.
    void takeItem(KNBoardItem* item, bool copy);
    void updateCursor();
    // Status fields 2 (tile name), 3 (angle, snapping and stock) and 4 (link indicator).
    void updateTileInfo();
    static QString modeName(int mode);
    // The position field's text for a pointer off the board; once the pointer has left the
    // view, the word is followed by two spaces.
    static QString offBoardText(bool left = false);
    void setZoom(float factor);
    // Puts a dialog below the cell (view coordinates), or above it when there is no room.
    void placeDialog(QWidget* dialog, const QRect& cellRect);
    // An inspected item about to leave the board is painted no more.
    void forgetInspectedItem(KNBoardItem* item);

public Q_SLOTS:
    void message(KNMessageManager::_Message code, const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void inspect(const QPoint& p);
    void rightClick();
    void place(const QPoint& p);
    void selectTile(KNTilePackageTile* tile);
    void nextLinkedTile();
    void rotateTile();
    QPoint pointerInView() const;

    QImage* boardImage = nullptr;
    // The visible area the cached picture shows.
    QRect boardImageArea;
    bool boardImageStale = false;
    int wholeDraws = 0;
    KNBoardWidget* boardWidget;
    int angleFlag = 1;
    QList<KNBoardItem*> inspectedItems;
    // Null once its package is gone, even before the bus says so.
    QPointer<KNTilePackageTile> tileInHand;
    int mode = MODE_NORMAL;
    bool optionChanged = false;
    int freeAngle = 0;
    QPoint rotationCentre;
};
