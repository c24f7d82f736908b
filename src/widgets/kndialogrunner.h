#pragma once

#include <functional>

class QDialog;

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

    // For tests only; an empty runner restores the modal event loop.
    static void setRunner(const Runner& runner);
};
