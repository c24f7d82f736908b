#pragma once

#include <QFileDialog>
#include <QString>

class KNFileOpenDialogPreviewWidget;
class KNScript;

// The program's own open dialog, optionally with a pane that previews the project file under
// the cursor, and the one function through which every file to open is chosen.
class KNFileOpenDialog : public QFileDialog
{
    Q_OBJECT

public:
    KNFileOpenDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                     bool withPreview);
    // Remembers the window geometry, one for each kind of dialog.
    ~KNFileOpenDialog() override;

    // The native dialog when the settings ask for it, else this one; "" when the user cancels.
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter, bool withPreview);

    // Project files larger than this are not previewed.
    static constexpr qint64 MAX_PREVIEW_FILE_SIZE = 32 * 1024 * 1024;

public Q_SLOTS:
    void fileSelected(const QString& path);

private:
    KNScript* script = nullptr;
    KNFileOpenDialogPreviewWidget* preview = nullptr;
};
