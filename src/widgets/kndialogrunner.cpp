#include "kndialogrunner.h"

#include <QDialog>
#include <QScreen>

namespace {

// Room kept for the title bar and borders the window manager adds around a window that is
// not shown yet, and whose frame is therefore unknown.
constexpr int kFrameAllowance = 40;

// What the window manager adds around the window, guessed while it is hidden.
QSize frameAround(const QWidget* window)
{
    return window->isVisible() ? window->frameGeometry().size() - window->geometry().size()
                               : QSize(kFrameAllowance / 2, kFrameAllowance);
}

KNDialogRunner::Runner& currentRunner()
{
    static KNDialogRunner::Runner runner;
    return runner;
}

} // namespace

int KNDialogRunner::exec(QDialog* dialog)
{
    if (currentRunner())
        return currentRunner()(dialog);
    if (QScreen* screen = dialog->screen())
        fitInto(dialog, screen->availableGeometry().size());
    return dialog->exec();
}

QSize KNDialogRunner::roomFor(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry().size() - frameAround(window) : QSize();
}

bool KNDialogRunner::hasRunner()
{
    return bool(currentRunner());
}

void KNDialogRunner::setRunner(const Runner& runner)
{
    currentRunner() = runner;
}

void KNDialogRunner::fitInto(QWidget* window, const QSize& room)
{
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    const QSize fitted = window->size().boundedTo(room - frameAround(window)).expandedTo(least);
    if (fitted != window->size())
        window->resize(fitted);
}

void KNDialogRunner::fitInside(QWidget* window, const QRect& room)
{
    fitInto(window, room.size());
    const QSize frame = frameAround(window);
    const QSize outer = window->size() + frame;
    // A window made but not shown yet is placed by its client area, the frame going around
    // it; any other by its frame.
    const bool byClient = !window->isVisible() && window->testAttribute(Qt::WA_WState_Created);
    const QPoint inset = byClient ? QPoint(frame.width() / 2, frame.height() - frame.width() / 2) : QPoint();
    const QPoint at = window->pos() - inset;
    const QPoint corner(qBound(room.left(), at.x(), qMax(room.left(), room.right() + 1 - outer.width())),
                        qBound(room.top(), at.y(), qMax(room.top(), room.bottom() + 1 - outer.height())));
    if (corner != at)
        window->move(corner + inset);
}
