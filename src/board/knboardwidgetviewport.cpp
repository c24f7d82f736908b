/*
 * Draws the board from a cached picture of the visible area and turns mouse events and messages
 * into placing, grabbing, copying, turning and inspecting tiles. The mode, tileInHand, angleFlag
 * and freeAngle are shared by the handlers, and paintEvent lays highlights, rotation guide and
 * preview over the picture without storing them in it. Board changes either mark the picture
 * stale, to be redrawn at the next paint, or repaint just the changed part. New tiles come into
 * the hand mostly through MSG_SELECT_TILE, which resets the orientation, so code that wants to
 * keep an angle saves it before sending and restores it afterwards.
 */
#include "knboardwidgetviewport.h"

#include "knadjustmentdialog.h"
#include "knadjustmentwidget.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knboardwidget.h"
#include "kndialogrunner.h"
#include "kneditorstatusbar.h"
#include "knpointer.h"
#include "knressourcemanager.h"
#include "knrotationselectiondialog.h"
#include "knsettingsmanager.h"
#include "kntextitemdatabase.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "kntilepackagecount.h"
#include "kntilepackageinformation.h"
#include "kntilepackagetile.h"
#include "knwatsthisdlg.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QStyle>

#include <cmath>

namespace {

KNBoard* board()
{
    return KNRessourceManager::instance()->board();
}

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

bool settingOn(int id)
{
    return settings()->value(id).toBool();
}

// The cast is unchecked: use it only for messages whose value carries a tile pointer.
KNTilePackageTile* tileOf(const QVariant& value)
{
    return static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(value));
}

KNBoardItem* itemOf(const QVariant& value)
{
    return static_cast<KNBoardItem*>(KNMessageManager::pointerFromValue(value));
}

void sendTile(KNMessageManager::_Message code, QObject* sender, KNTilePackageTile* tile)
{
    KNMessageManager::instance()->sendMessage(code, sender, KNMessageManager::pointerValue(tile));
}

// The point (0, -r) of the guide circle turned clockwise by the degrees, in single precision
// and truncated as the guide itself draws it.
QPoint onGuide(int radius, int degrees)
{
    // The factor turns degrees into radians. Radius 100 gives (0, -100) for 0 degrees, (100, 0)
    // for 90 and (70, -70) for 45, where 70.71 is cut to 70.
    const float theta = float(degrees) * 0.017453292f;
    const float r = float(radius);
    return QPoint(int(std::trunc(0.0f * std::cos(theta) - (-r) * std::sin(theta))),
                  int(std::trunc(-r * std::cos(theta) + 0.0f * std::sin(theta))));
}

const QChar kDegree(0x00B0);
const QChar kInfinity(0x221E);

} // namespace

KNBoardWidgetViewport::KNBoardWidgetViewport(KNBoardWidget* owner)
    : QWidget(owner)
    , boardWidget(owner)
{
    // Without tracking, move events come only while a button is down, and the preview and the cell
    // position would not follow the pointer.
    setMouseTracking(true);
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNBoardWidgetViewport::message);
}

KNBoardWidgetViewport::~KNBoardWidgetViewport()
{
    // The picture is a plain heap object owned by this view alone; Qt's parent ownership does not
    // cover it.
    delete boardImage;
}

// Replaces the cached picture with a fresh one of the visible area. It clears the stale mark
// itself, so callers may use it directly as well as through the next paint.
void KNBoardWidgetViewport::refreshBoardImage()
{
    boardImageStale = false;
    ++wholeDraws;
    delete boardImage;
    boardImage = nullptr;
    const QRect area = boardWidget->visibleArea();
    boardImageArea = area;
    boardImage = new QImage(blankBoardImage(area.size()));
    // An empty area gives a null image, which cannot be painted on. The pointer stays set, so
    // users of the picture have to test isNull() as well.
    if (boardImage->isNull())
        return;
    QPainter painter(boardImage);
    // Lets the board paint in its own coordinates: with the view scrolled to (300, 200), board
    // point (310, 220) lands on picture pixel (10, 20).
    painter.translate(-area.x(), -area.y());
    board()->paint(area, &painter, nullptr);
}

QImage KNBoardWidgetViewport::blankBoardImage(const QSize& size)
{
    // Premultiplied, the format scaled tile pictures are kept in: drawing them is a blit.
    // The pixels are opaque, so they are the same in any format.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so the fill is needed even where the board paints
    // nothing.
    image.fill(QColor(255, 255, 255, 255));
    return image;
}

// Counts whole redraws only. A partial refresh adds to it just when it has to fall back to the
// whole picture.
int KNBoardWidgetViewport::boardPictureDraws() const
{
    return wholeDraws;
}

// Only sets a flag, so many changes between two paints cost one redraw. It does not schedule a
// paint; the caller has to call update() too.
void KNBoardWidgetViewport::markBoardImageStale()
{
    boardImageStale = true;
}

QImage KNBoardWidgetViewport::boardPicture()
{
    if (boardImageStale)
        refreshBoardImage();
    return boardImage ? *boardImage : QImage();
}

// Repaints only the changed board area, given in board coordinates, inside the existing picture.
// The board must already be in its new state when this is called.
void KNBoardWidgetViewport::refreshBoardImage(const QRect& changed)
{
    // The whole picture is drawn again at the next paint, with this change in it.
    if (boardImageStale)
        return;
    const QRect area = boardWidget->visibleArea();
    // A picture taken for another scroll position or size cannot be patched, as its pixels stand
    // for other board points.
    if (!boardImage || boardImage->isNull() || area != boardImageArea) {
        refreshBoardImage();
        return;
    }
    // For a view at (300, 200) sized 400 by 300, a change at (500, 250) sized 50 by 40 lies wholly
    // inside; moving its left edge to 300 then widens it to 250 by 40.
    QRect part = changed.intersected(area);
    if (part.isEmpty())
        return;
    // The rows of the change are painted again from the view's left edge: a picture scaled
    // while drawn is sampled from where its drawn rows start, so a part starting inside it
    // would come out a rounding apart from the whole picture.
    part.setLeft(area.left());
    // Everything the board paints over the part is painted again; nothing outside it moves.
    QPainter painter(boardImage);
    painter.translate(-area.x(), -area.y());
    // Set after the translation, so the clip is in board coordinates. It cuts off items that reach
    // past the part, which would otherwise be painted a second time over their own pixels.
    painter.setClipRect(part);
    // Clears the old pixels first; a removed item would stay visible and half-transparent pixels
    // would add up without it.
    painter.fillRect(part, QColor(255, 255, 255, 255));
    board()->paint(part, &painter, nullptr);
}

// Gives the view the board's size at the present zoom, from which the scroll area takes its scroll
// range. Without a real package the view shrinks to 1 by 1, and a board size of zero is raised to
// that as well.
void KNBoardWidgetViewport::fitBoardSize()
{
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (!package || package->config()->isPlaceholder())
        setFixedSize(1, 1);
    else
        setFixedSize(board()->pixelSize().expandedTo(QSize(1, 1)));
}

// Paints in layers: cached picture, inspection highlights, rotation guide, then the tile preview
// on top. The view is as large as the board, so widget coordinates are board coordinates here. In
// rotation mode the new angle is also worked out here, which is why pointer moves only need to
// call update().
void KNBoardWidgetViewport::paintEvent(QPaintEvent* event)
{
    if (boardImageStale)
        refreshBoardImage();
    QPainter painter(this);
    const QRect area = boardWidget->visibleArea();
    if (boardImage && boardImage->size() == area.size()) {
        // Only the exposed part of the picture is copied.
        const QRect exposed = event->rect().intersected(area);
        // The source rectangle is the exposed one moved into the picture: with the area at (300,
        // 200), an exposed corner at (310, 220) is read from (10, 20).
        painter.drawImage(exposed, *boardImage, exposed.translated(-area.topLeft()));
    } else if (boardImage) {
        // A picture of another size is stretched over the visible area.
        painter.save();
        painter.translate(area.topLeft());
        painter.drawImage(QRect(0, 0, area.width(), area.height()), *boardImage);
        painter.restore();
    }

    // Filled by inspect() for as long as its dialog is open. Text items are kept apart because
    // they are painted live, while the others are only highlighted over the cached picture.
    if (mode == MODE_INVESTIGATION && !inspectedItems.isEmpty()) {
        QList<KNBoardItem*> texts;
        QList<KNBoardItem*> others;
        for (KNBoardItem* item : inspectedItems) {
            if (!item->tile())
                continue;
            if (item->tile()->kind() == KNTilePackageTile::TILE_TEXT)
                texts << item;
            else
                others << item;
        }
        painter.save();
        board()->paintHighlights(&painter, others);
        painter.restore();
        // The cached picture lacks them, so the Inspector's edits show at once.
        board()->paintItems(&painter, texts);
    }

    if (mode == MODE_ROTATION) {
        // The vector runs from the pointer to the centre, so that after taking off 90 degrees up
        // is 0 and right is 90, as in onGuide. A pointer 100 to the right gives (-100, 0), 180
        // degrees and so 90; one to the left gives 0, then -90, which wraps to 270.
        const QPoint d = rotationCentre - KNPointer::pos();
        float a = float(std::atan2(double(d.y()), double(d.x())) * 57.29577951308232) - 90.0f;
        if (a < 0.0f)
            a += 360.0f;
        freeAngle = int(a);
        updateTileInfo();
        paintRotationGuide(&painter);
    }

    const Qt::KeyboardModifiers keys = KNPointer::modifiers();
    // With a modifier held the preview is hidden, which leaves the items under the pointer in
    // sight for Ctrl to grab or Shift to copy.
    const bool keyHeld = keys & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if ((mode == MODE_PLACEMENT || mode == MODE_ROTATION) && tileInHand && !keyHeld) {
        // freeAngle belongs to the view and the custom angle to the tile, so the tile is brought
        // up to date right before it is drawn.
        tileInHand->setCustomAngle(freeAngle);
        // While turning, the pointer travels around the tile, so the preview stays at the centre
        // instead of following it. Both points are global and need mapping.
        const QPoint point = mapFromGlobal(mode == MODE_ROTATION ? rotationCentre : KNPointer::pos());
        board()->paintPreview(tileInHand, point, angleFlag, &painter, mode != MODE_ROTATION);
    }
}

void KNBoardWidgetViewport::paintRotationGuide(QPainter* painter)
{
    const QPen kept = painter->pen();
    const int r = settings()->value(KNSettingsManager::SET_ROTATIONGUIDERADIUS).toInt();
    // The cross reaches a quarter of the radius past the circle: a radius of 100 gives arms of
    // 125.
    const int e = r + r / 4;
    const QPoint c = mapFromGlobal(rotationCentre);
    painter->setPen(settings()->color(KNSettingsManager::SET_ROTATIONGUIDEHCOLOR));
    painter->drawLine(c.x() - e, c.y(), c.x() + e, c.y());
    painter->setPen(settings()->color(KNSettingsManager::SET_ROTATIONGUIDEVCOLOR));
    painter->drawLine(c.x(), c.y() - e, c.x(), c.y() + e);
    painter->setPen(settings()->color(KNSettingsManager::SET_ROTATIONGUIDECOLOR));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(c, r, r);
    // The direction line is the guide point of the tile's angle: up for 0, right for 90.
    const QPoint direction = onGuide(r, tileInHand ? tileInHand->customAngle() : 0);
    painter->drawLine(c, c + direction);
    painter->setPen(kept);
}

// Reads the pointer from KNPointer and not from the mouse event, so that clicks and the preview in
// paintEvent go by the same position.
QPoint KNBoardWidgetViewport::pointerInView() const
{
    return mapFromGlobal(KNPointer::pos());
}

// The order of the tests decides what a click means: inspecting comes first, then grabbing or
// copying with a modifier, then the tile in hand. Only a click that none of them takes gets to
// place().
void KNBoardWidgetViewport::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = pointerInView();
    const Qt::KeyboardModifiers keys = KNPointer::modifiers();
    const bool ctrl = keys & Qt::ControlModifier;
    const bool shift = keys & Qt::ShiftModifier;

    if (mode == MODE_INVESTIGATION) {
        inspect(p);
        return;
    }
    // Ctrl grabs and Shift copies the last item in the list. With both held Ctrl wins, and
    // takeItem reads Shift again to extract the item. A modified click on an empty spot does
    // nothing, so it never places a tile.
    if (mode != MODE_ROTATION && (ctrl || shift)) {
        const QList<KNBoardItem*> items =
            board()->itemsAt(p, KNBoard::FILTER_VISIBLE_LEVELS | KNBoard::FILTER_UNLOCKED_LEVELS);
        if (!items.isEmpty())
            takeItem(items.last(), shift && !ctrl);
        return;
    }
    if (!tileInHand)
        return;
    // While a freely turning tile is being turned, the right button falls through and ends the
    // turning just as the left one does.
    if (event->button() == Qt::RightButton && (!tileInHand->isFreeRotation() || mode != MODE_ROTATION)) {
        rightClick();
        return;
    }
    if (mode == MODE_ROTATION) {
        // This click only fixes the angle; the next one places the tile. The mode changes before
        // the pointer goes back to the centre, because a paint in rotation mode would read a new
        // angle from that position.
        mode = MODE_PLACEMENT;
        KNPointer::setPos(rotationCentre);
        return;
    }
    place(p);
}

// Opens the inspector dialog for the tiles under the point and blocks until it closes. For that
// time the view shows highlights and live text items, and everything is put back afterwards.
void KNBoardWidgetViewport::inspect(const QPoint& p)
{
    KNBoard* theBoard = board();
    const QList<KNBoardItem*> items = theBoard->itemsAt(
        p, KNBoard::FILTER_VISIBLE_LEVELS | KNBoard::FILTER_UNLOCKED_LEVELS | KNBoard::FILTER_TILES_ONLY);
    if (items.isEmpty())
        return;
    KNBoardItem* cell = theBoard->cellAtPoint(p, false);
    if (!cell)
        return;

    KNWatsThisDlg dialog(this);
    placeDialog(&dialog, cell->zoomedRect());
    dialog.setItems(cell, items);
    const QList<KNBoardItem*> texts = dialog.textItems();
    // The text items are hidden just while the cached picture is drawn, so it lacks them and
    // paintEvent can draw them on top in their current state. They must be visible again before
    // the dialog runs.
    if (!texts.isEmpty()) {
        for (KNBoardItem* item : texts)
            item->setVisible(false);
        refreshBoardImage();
        for (KNBoardItem* item : texts)
            item->setVisible(true);
    }
    // Set before the dialog starts its event loop, since the paints that show the highlights
    // happen inside that loop.
    inspectedItems = items;
    update();
    KNDialogRunner::exec(&dialog);

    // Messages are still handled while the dialog runs. If one of them selected a tile, the mode
    // is now MODE_PLACEMENT and must not be overwritten.
    if (settingOn(KNSettingsManager::SET_WHATTHISRETURNNORMAL) && mode != MODE_PLACEMENT)
        mode = MODE_NORMAL;
    theBoard->setInspectedItem(nullptr);
    // Emptied before the redraw so that later paints add no highlights; the full redraw then puts
    // the text items back into the picture, with any edits.
    inspectedItems.clear();
    refreshBoardImage();
    updateCursor();
    update();
}

// Needs a tile in hand. A tile with fixed angles steps to its next angle; one with a single angle
// can step to its next option instead, if the setting is on. A freely turning tile enters rotation
// mode.
void KNBoardWidgetViewport::rightClick()
{
    if (!tileInHand->isFreeRotation()) {
        const QList<int> angles = tileInHand->availableAngleList();
        if (angles.size() == 1) {
            if (settingOn(KNSettingsManager::SET_OPTIONINSTEADOFROTATION)
                && !(KNPointer::modifiers() & Qt::ControlModifier))
                message(KNMessageManager::MSG_NEXT_OPTION, QVariant());
        } else if (angles.size() > 1) {
            angleFlag = tileInHand->nextAngle(angleFlag);
            update();
            updateTileInfo();
        }
        return;
    }
    // Start turning around the pointer, which is put on the guide circle at the tile's
    // present angle so that the angle does not jump.
    mode = MODE_ROTATION;
    angleFlag = KNTilePackageTile::ANGLE_CUSTOM;
    // Taken before the pointer is moved, because the preview, the guide and the closing click all
    // go back to this point.
    rotationCentre = KNPointer::pos();
    const int r = settings()->value(KNSettingsManager::SET_ROTATIONGUIDERADIUS).toInt();
    // With radius 100 and angle 90 the pointer lands 100 pixels right of the centre, from which
    // paintEvent reads 90 again.
    KNPointer::setPos(rotationCentre + onGuide(r, tileInHand->customAngle()));
    updateTileInfo();
    update();
}

// Tries to put the tile in hand on the board at a point in view coordinates. Needs a tile in hand;
// the board decides whether it fits, and either result repaints only the area concerned.
void KNBoardWidgetViewport::place(const QPoint& p)
{
    KNEditorStatusBar* status = boardWidget->statusBar();
    if (board()->placeTile(qMakePair(tileInHand.data(), static_cast<KNTilePackageTile*>(nullptr)), p, angleFlag)) {
        // Only the placed item's picture and shadow are new on the board.
        refreshBoardImage(board()->lastPlacedItem()->paintedRect());
        status->showStatusMessage(tr("Tile placed"));
        // A placed text tile does not stay in hand. It is either replaced by a newly prepared one,
        // assigned directly so that mode and angle stay as they are, or the hand is cleared by
        // message, after which tileInHand must not be used here.
        if (tileInHand->kind() == KNTilePackageTile::TILE_TEXT) {
            if (settingOn(KNSettingsManager::SET_NEWTEXTAFTERPLACEMENT))
                tileInHand = KNRessourceManager::instance()->textItemDatabase()->prepareTextTile(nullptr, true);
            else
                KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_CLEAR_CURRENT_TILE, this);
        }
    } else {
        status->showStatusMessage(tr("Cannot place tile"));
        tileInHand->image(KNTilePackageTile::ANGLE_CUSTOM, -1);
        // As after a placement, what the tile would have covered is painted again.
        refreshBoardImage(board()->previewRect(tileInHand, p, angleFlag));
    }
    update();
}

// Takes the item's tile into the hand, leaving the item on the board for a copy and removing it
// for a grab. Null items and items without a tile are ignored, so the message handlers can pass on
// their pointer unchecked.
void KNBoardWidgetViewport::takeItem(KNBoardItem* item, bool copy)
{
    if (!item || !item->tile())
        return;
    // The angles are read first: removeItem takes the item away, and selecting the tile resets
    // angleFlag and freeAngle.
    const int itemAngle = item->angleFlag();
    const int itemFreeAngle = item->freeAngle();
    KNTilePackageTile* tile = item->tile();
    const bool text = tile->kind() == KNTilePackageTile::TILE_TEXT;
    KNTextItemDatabase* texts = KNRessourceManager::instance()->textItemDatabase();
    tileInHand = tile;
    if (copy) {
        sendTile(KNMessageManager::MSG_SELECT_TILE, this, text ? texts->prepareTextTile(tile, true) : tile);
        boardWidget->statusBar()->showStatusMessage(tr("Tile copied"));
    } else {
        const bool extract = (KNPointer::modifiers() & Qt::ShiftModifier) || settingOn(KNSettingsManager::SET_EXTRACTFROMSELECTED);
        boardWidget->statusBar()->showStatusMessage(tr("Tile grabbed"));
        // The rectangle has to be read while the item is still there, and the repaint has to
        // follow the removal, or the item would be drawn again.
        const QRect left = item->paintedRect();
        board()->removeItem(item, extract);
        refreshBoardImage(left);
        // A removed text tile went back to the text database as the one in preparation.
        sendTile(KNMessageManager::MSG_SELECT_TILE, this, text ? texts->prepareTextTile(nullptr, true) : tile);
    }
    // Undoes the reset made by selectTile, so it has to come after MSG_SELECT_TILE. An item lying
    // at a free angle of 90 with a default of 0 then comes into the hand at 90.
    if (settingOn(KNSettingsManager::SET_ORIENTATIONREMOVING)) {
        angleFlag = itemAngle;
        freeAngle = itemFreeAngle;
    }
    mode = MODE_PLACEMENT;
    update();
    updateTileInfo();
}

void KNBoardWidgetViewport::mouseMoveEvent(QMouseEvent*)
{
    updateCursor();
    KNEditorStatusBar* status = boardWidget->statusBar();
    // No cell means the pointer is off the board; only the position field changes then, and the
    // mode field keeps its text.
    if (KNBoardItem* cell = board()->cellAtPoint(pointerInView(), false)) {
        const QPoint position = cell->cellPosition();
        status->setInfo(0, QStringLiteral("%1, %2").arg(position.x()).arg(position.y()));
        status->setInfo(5, modeName(mode));
    } else {
        status->setInfo(0, offBoardText());
    }
    // The preview follows the pointer, and in rotation mode the angle is computed while painting,
    // so each move needs a paint.
    if (tileInHand)
        update();
}

void KNBoardWidgetViewport::leaveEvent(QEvent*)
{
    // The tile is out of the hand just for one paint, which removes the preview from the view.
    // This has to be repaint(), which paints at once; update() would paint after the tile is back.
    // Leaving also ends a rotation, otherwise the guide would still be drawn.
    KNTilePackageTile* kept = tileInHand;
    tileInHand = nullptr;
    if (mode == MODE_ROTATION)
        mode = MODE_PLACEMENT;
    repaint();
    tileInHand = kept;
    boardWidget->statusBar()->setInfo(0, offBoardText(true));
}

QString KNBoardWidgetViewport::offBoardText(bool left)
{
    // The same word as a pointer off the board, in the user's language.
    return left ? tr("OUT") + QStringLiteral("  ") : tr("OUT");
}

// Handles application messages, and is also called directly by rightClick(). Cases that break go
// on to refresh the mode and tile fields of the status bar; cases that return skip this, mostly
// because nothing changed or a nested MSG_SELECT_TILE does it.
void KNBoardWidgetViewport::message(KNMessageManager::_Message code, const QVariant& value)
{
    if (code == KNMessageManager::MSG_PROJECT_LOADING || code == KNMessageManager::MSG_PROJECT_OPEN_FAILED)
        fitBoardSize();

    switch (code) {
    case KNMessageManager::MSG_NEXT_OPTION:
        if (tileInHand) {
            KNTilePackageTile* next = tileInHand->nextOption();
            if (next && next != tileInHand) {
                // Set before the message goes out, since selectTile looks at it to decide whether
                // the orientation is kept.
                optionChanged = true;
                update();
                sendTile(KNMessageManager::MSG_SELECT_TILE, this, next);
            }
        }
        return;
    case KNMessageManager::MSG_ADJUST_CURRENT_TILE:
        if (tileInHand && mode != MODE_ROTATION) {
            KNAdjustmentDialog dialog;
            dialog.adjustmentWidget()->setTile(tileInHand);
            KNDialogRunner::exec(&dialog);
        }
        return;
    case KNMessageManager::MSG_TOGGLE_INSPECTOR:
        if (mode != MODE_ROTATION) {
            // Both normal and placement mode lead to inspection, but the way back is always to
            // normal mode. The tile in hand is kept throughout.
            mode = mode == MODE_INVESTIGATION ? MODE_NORMAL : MODE_INVESTIGATION;
            updateCursor();
        }
        break;
    case KNMessageManager::MSG_ROTATE_TILE:
        if (tileInHand && mode != MODE_ROTATION)
            rotateTile();
        break;
    case KNMessageManager::MSG_BOARD_RESIZED:
        fitBoardSize();
        markBoardImageStale();
        update();
        break;
    case KNMessageManager::MSG_CLEAR_CURRENT_TILE:
        mode = MODE_NORMAL;
        tileInHand = nullptr;
        break;
    case KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS: {
        const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
        const KNTilePackageInformation* information = package ? package->information() : nullptr;
        boardWidget->statusBar()->setInfo(1, information ? information->title() : QString());
        break;
    }
    case KNMessageManager::MSG_SELECT_TILE: {
        KNTilePackageTile* tile = tileOf(value);
        if (!tile)
            return;
        // A tile that cannot be used ends placement, but the former tile remains in tileInHand.
        if (!tile->isUsable()) {
            mode = MODE_NORMAL;
            update();
            return;
        }
        selectTile(tile);
        break;
    }
    case KNMessageManager::MSG_BOARD_ZOOM_CHANGED:
        setZoom(value.toFloat());
        // The visible area may be unchanged after a zoom, so comparing areas would not reveal that
        // the picture is out of date.
        markBoardImageStale();
        update();
        break;
    case KNMessageManager::MSG_BOARD_CHANGED:
        markBoardImageStale();
        update();
        break;
    // Paints the existing picture and its overlays again, without having the board redrawn as
    // MSG_BOARD_CHANGED does.
    case KNMessageManager::MSG_BOARD_REPAINT:
        update();
        break;
    case KNMessageManager::MSG_TOGGLE_PLACEMENT_MODE:
        mode = mode == MODE_NORMAL ? MODE_PLACEMENT : MODE_NORMAL;
        updateCursor();
        update();
        break;
    case KNMessageManager::MSG_NEXT_LINKED_TILE:
        if (!tileInHand || KNRessourceManager::instance()->tilePackage()->chainedTiles(tileInHand).isEmpty())
            return;
        nextLinkedTile();
        break;
    case KNMessageManager::MSG_ADD_TEXT_TILE:
        sendTile(KNMessageManager::MSG_SELECT_TILE, this,
                 KNRessourceManager::instance()->textItemDatabase()->prepareTextTile(nullptr, true));
        break;
    case KNMessageManager::MSG_STATUS_TEXT:
        boardWidget->statusBar()->showStatusMessage(value.toString());
        break;
    case KNMessageManager::MSG_COPY_BOARD_ITEM:
        takeItem(itemOf(value), true);
        break;
    case KNMessageManager::MSG_GRAB_BOARD_ITEM:
        takeItem(itemOf(value), false);
        break;
    default:
        break;
    }
    // Every other message, too, brings the mode and tile fields up to date.
    boardWidget->statusBar()->setInfo(5, modeName(mode));
    updateTileInfo();
}

// Puts a tile in hand and enters placement mode. Normally the orientation goes back to the tile's
// defaults, but a step to the next option keeps a grid angle, so a tile already turned does not
// swing back. A free angle is reset even then.
void KNBoardWidgetViewport::selectTile(KNTilePackageTile* tile)
{
    if (optionChanged && KNTilePackageTile::isGridAngle(angleFlag)) {
        tileInHand = tile;
    } else {
        tileInHand = tile;
        tile->setCustomAngle(tile->defaultAngle());
        angleFlag = tile->isFreeRotation() ? int(KNTilePackageTile::ANGLE_CUSTOM) : tile->initialAngle();
        freeAngle = tile->defaultAngle();
    }
    // The mark holds for one selection only; left set, it would carry the old angle over to the
    // next tile picked.
    optionChanged = false;
    mode = MODE_PLACEMENT;
    update();
}

void KNBoardWidgetViewport::nextLinkedTile()
{
    // The whole group of tiles linked by chains, in the package's tile order, so that each
    // step goes on from the tile in hand and the group is walked through and back; each
    // tile's own chain list would lead back to its first partner every time.
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    // The set holds every tile already reached. Links can lead back, from A to B and from B to A,
    // and without it the search would not end.
    QSet<KNTilePackageTile*> group{tileInHand};
    QList<KNTilePackageTile*> pending{tileInHand};
    while (!pending.isEmpty()) {
        for (KNTilePackageTile* linked : package->chainedTiles(pending.takeFirst())) {
            if (!group.contains(linked)) {
                group.insert(linked);
                pending << linked;
            }
        }
    }
    QList<KNTilePackageTile*> list;
    for (KNTilePackageTile* tile : package->tiles()) {
        if (group.contains(tile))
            list << tile;
    }
    // The tile in hand may be absent from the package's tile list. Adding it keeps indexOf from
    // returning -1.
    if (!list.contains(tileInHand))
        list << tileInHand;
    // In a list A, B, C, holding B gives index 2 and so C; holding C gives 3, which wraps to 0 and
    // A.
    int i = int(list.indexOf(tileInHand)) + 1;
    if (i >= list.size())
        i = 0;
    // Saved because MSG_SELECT_TILE resets both in selectTile; they are put back below if the
    // setting asks for it.
    const int keptAngle = angleFlag;
    const int keptFreeAngle = freeAngle;
    tileInHand = list.at(i);
    sendTile(KNMessageManager::MSG_SHOW_TILE_IN_LIST, this, tileInHand);
    sendTile(KNMessageManager::MSG_SELECT_TILE, this, tileInHand);
    if (settingOn(KNSettingsManager::SET_ORIENTATIONNEXT)) {
        angleFlag = keptAngle;
        freeAngle = keptFreeAngle;
    }
    update();
}

void KNBoardWidgetViewport::rotateTile()
{
    // The pointer wanders while the dialog is used. Putting it back afterwards leaves the preview
    // where it was before.
    const QPoint pointer = KNPointer::pos();
    KNRotationSelectionDialog dialog(tileInHand, angleFlag);
    dialog.move(pointer);
    KNDialogRunner::exec(&dialog);
    // Zero means that no angle was chosen, so the present orientation stays.
    if (dialog.selectedAngle() != 0) {
        angleFlag = dialog.selectedAngle();
        freeAngle = dialog.freeAngle();
        tileInHand->setCustomAngle(freeAngle);
    }
    KNPointer::setPos(pointer);
    update();
}

// Shows by the cursor what a click would do. Rotation and inspection ignore the modifier keys, and
// otherwise Ctrl is tested before Shift, in the same order of precedence as in mousePressEvent.
void KNBoardWidgetViewport::updateCursor()
{
    if (mode == MODE_ROTATION) {
        setCursor(settingOn(KNSettingsManager::SET_HIDECURSORROTATING) ? Qt::BlankCursor : Qt::CrossCursor);
        return;
    }
    if (mode == MODE_INVESTIGATION) {
        setCursor(Qt::WhatsThisCursor);
        return;
    }
    const Qt::KeyboardModifiers keys = KNPointer::modifiers();
    if (keys & Qt::ControlModifier)
        setCursor(Qt::SizeAllCursor);
    else if (keys & Qt::ShiftModifier)
        setCursor(Qt::OpenHandCursor);
    else if (mode == MODE_PLACEMENT && tileInHand && settingOn(KNSettingsManager::SET_HIDECURSORPLACING))
        setCursor(Qt::BlankCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void KNBoardWidgetViewport::updateTileInfo()
{
    KNEditorStatusBar* status = boardWidget->statusBar();
    if (!tileInHand) {
        status->setInfo(2, QString());
        status->setInfo(4, QString());
        status->setInfo(3, QString());
        return;
    }
    status->setInfo(2, tileInHand->name());
    // A custom angle flag carries no degrees of its own, so they come from the tile; a grid angle
    // is converted from the flag.
    const int degrees = angleFlag == KNTilePackageTile::ANGLE_CUSTOM ? tileInHand->customAngle()
                                                                     : KNTilePackageTile::angleDegrees(angleFlag);
    QString text = QStringLiteral("%1%2").arg(degrees).arg(kDegree);
    text += tileInHand->snapGrid() ? QStringLiteral("  SNP") : QStringLiteral("  FRE");
    // A count of -1 stands for an unlimited supply and shows the infinity sign. Otherwise the
    // number still available is shown: a snapping tile at 90 degrees with 12 left reads "90°  SNP
    // 12".
    if (tileInHand->count() == -1)
        text += QStringLiteral("  %1").arg(kInfinity);
    else
        text += QStringLiteral("  %1").arg(KNRessourceManager::instance()->tileCount()->entry(tileInHand, true)->available());
    status->setInfo(3, text);
    const bool linked = tileInHand->originalTile() || tileInHand->linkedTileCount() > 1;
    status->setInfo(4, linked ? QStringLiteral("Y") : QString());
}

// A held Ctrl or Shift names its own mode whatever the mode passed in, and Ctrl wins if both are
// down.
QString KNBoardWidgetViewport::modeName(int mode)
{
    const Qt::KeyboardModifiers keys = KNPointer::modifiers();
    // The two modifier modes keep their plain English names in every language.
    if (keys & Qt::ControlModifier)
        return QStringLiteral("selection mode");
    if (keys & Qt::ShiftModifier)
        return QStringLiteral("duplication mode");
    switch (mode) {
    case MODE_NORMAL:
        return tr("normal mode");
    case MODE_PLACEMENT:
        return tr("placement mode");
    case MODE_ROTATION:
        return tr("rotation mode");
    case MODE_INVESTIGATION:
        return tr("investigation mode");
    default:
        return QString();
    }
}

// Stores the factor after validZoom has adjusted it, and only then resizes the view, because the
// board's pixel size depends on the zoom. The caller has to mark the picture stale, as message()
// does.
void KNBoardWidgetViewport::setZoom(float factor)
{
    settings()->setValue(KNSettingsManager::SET_ZOOM, KNBoard::validZoom(factor));
    fitBoardSize();
    update();
}

// Has to be called when an item goes away during an inspection, as paintEvent reads the listed
// items and would use a dangling pointer.
void KNBoardWidgetViewport::forgetInspectedItem(KNBoardItem* item)
{
    inspectedItems.removeOne(item);
}

// Puts the dialog just below the cell, or above it if the screen's height does not allow that, so
// that the cell stays in sight. The cell rectangle is in view coordinates.
void KNBoardWidgetViewport::placeDialog(QWidget* dialog, const QRect& cellRect)
{
    QScreen* screen = QGuiApplication::screenAt(mapToGlobal(cellRect.topLeft()));
    // A point between screens, or no screen at all offscreen: the primary screen's size.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize s = screen ? screen->size() : QSize();
    // Shifts a rectangle left until it ends 5 pixels before the screen's right edge: with a width
    // of 1920 and a right edge at 2000 it moves by 85, to 1915.
    const auto keepOnScreen = [&s](QRect r) {
        if (r.right() > s.width())
            r.translate(-(r.right() - s.width() + 5), 0);
        return r;
    };
    QRect r = keepOnScreen(QRect(mapToGlobal(QPoint(cellRect.left(), cellRect.bottom() + 5)), dialog->size()));
    if (r.bottom() < s.height()) {
        dialog->move(r.topLeft());
        return;
    }
    // The dialog's height leaves out its title bar, which would cover the cell if it were not
    // added. With the cell's top at 900, a height of 300 and a bar of 30, the dialog goes to 565.
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    r = keepOnScreen(QRect(mapToGlobal(QPoint(cellRect.left(), cellRect.top() - dialog->height() - titleBar - 5)), dialog->size()));
    // No room above either: the dialog goes to the top left corner, where its title bar can still
    // be reached.
    dialog->move(r.top() <= 0 ? QPoint(0, 0) : r.topLeft());
}
