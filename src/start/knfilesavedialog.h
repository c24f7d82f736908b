#pragma once

#include <QFileDialog>
#include <QString>

// The program's own save dialog, and the one function through which every file name to save
// is chosen.
class KNFileSaveDialog : public QFileDialog
{
    Q_OBJECT

public:
    KNFileSaveDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
    // Remembers the window geometry.
    ~KNFileSaveDialog() override;

    // The native dialog when the settings ask for it, else this one; "" when the user cancels.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter);
};
