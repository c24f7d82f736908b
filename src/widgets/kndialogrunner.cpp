#include "kndialogrunner.h"

#include <QDialog>

namespace {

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
