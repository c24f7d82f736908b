#include "knfilesavedialog.h"

#include "knfilechooser.h"

QString KNFileSaveDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                          const QString& filter)
{
    Q_UNUSED(parent);
    return KNFileChooser::choose(KNFileChooser::CHOOSE_SAVE_FILE, caption, directory, filter);
}
