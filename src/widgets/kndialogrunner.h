#pragma once

#include <functional>

class QDialog;
class QRect;
class QSize;
class QWidget;

// Runs the modal dialogs of the shared widgets. Tests install a runner that answers a
// dialog in place of its event loop, so that no test waits for a user.
class KNDialogRunner
{
public:
    // Receives the dialog, acts on it (presses a button, closes it ...) and returns the
    // result that exec would have returned.
    using Runner = std::function<int(QDialog*)>;

    static int exec(QDialog* dialog);
    // Whether a test answers dialogs; a dialog overriding exec asks before its own loop.
    static bool hasRunner();

    // The size a window may take on its screen, its frame included; an empty size when it has
    // no screen.
    static QSize roomFor(const QWidget* window);
    // Shrinks a window larger than room (its frame included) so that it fits, never below
    // its minimum size. exec does it with the room of the dialog's screen, so that no dialog
    // opens with its buttons below a small screen's edge.
    static void fitInto(QWidget* window, const QSize& room);
    // As fitInto, then moves the window so that it lies, frame included, inside room.
    static void fitInside(QWidget* window, const QRect& room);

    // For tests only; an empty runner restores the modal event loop.
    static void setRunner(const Runner& runner);
};
