#pragma once

#include <QString>

class QWidget;

// Asks the user for the name of a file to save.
class KNFileSaveDialog
{
public:
    // The chosen file name, or "" when the user cancels.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter);
};
