#include "kndialogrunner.h"

#include <QDialog>
#include <QScreen>

namespace {

// Room kept for the title bar and borders the window manager adds around a window that is
// not shown yet, and whose frame is therefore unknown.
constexpr int kFrameAllowance = 40;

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
    const QSize frame = window->isVisible() ? window->frameGeometry().size() - window->geometry().size()
                                            : QSize(kFrameAllowance / 2, kFrameAllowance);
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    const QSize fitted = window->size().boundedTo(room - frame).expandedTo(least);
    if (fitted != window->size())
        window->resize(fitted);
}
