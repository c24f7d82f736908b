#pragma once

#include <QString>

#include <functional>

// Asks the user for a file or folder. Files are chosen in the program's open and save
// dialogs; tests install a chooser that answers in place of any dialog, so that no test
// waits for a user.
class KNFileChooser
{
public:
    enum Kind {
        CHOOSE_DIRECTORY,
        CHOOSE_OPEN_FILE,
        CHOOSE_SAVE_FILE
    };

    // Returns the chosen path, or "" when the user cancels.
    using Chooser = std::function<QString(Kind kind, const QString& caption, const QString& start, const QString& filter)>;

    static QString choose(Kind kind, const QString& caption, const QString& start, const QString& filter = QString());
    // Starts at the path remembered under the settings id and remembers a new choice there;
    // a cancelled choice leaves the setting alone.
    static QString chooseRemembered(Kind kind, const QString& caption, int settingId,
                                    const QString& filter = QString());

    // For tests only; an empty chooser restores the file dialogs.
    static void setChooser(const Chooser& chooser);
    static bool hasChooser();
};
