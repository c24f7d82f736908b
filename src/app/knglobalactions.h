#pragma once

#include <QObject>
#include <QVariant>

// The document and view commands that menus, toolbars and shortcuts share, numbered once
// and carried out in one place.
class KNGlobalActions : public QObject
{
    Q_OBJECT

public:
    enum ActionId {
        GA_NEW_PROJECT = 1001,
        GA_OPEN_PROJECT = 1002,
        GA_CLOSE_PROJECT = 1003,
        GA_SAVE_PROJECT = 1004,
        GA_SAVE_PROJECT_AS = 1005,
        GA_EXPORT = 1006,
        GA_ZOOM_IN = 1007,
        GA_ZOOM_OUT = 1008,
        GA_ZOOM_RESET = 1009,
        GA_REVERT = 1010,
        GA_QUIT = 1011,
        GA_SHOW_LOG = 1012,
        GA_OPEN_PACKAGE_FOLDER = 1013,
        GA_RELOAD_PACKAGE_MANAGER = 1014
    };

    // Whether execute carries the command out in this build; the entries of the others are
    // shown disabled.
    static bool isAvailable(int id);
    // Only GA_OPEN_PROJECT reads the argument (a project path). Unknown ids do nothing.
    static void execute(int id, const QVariant& argument = QVariant());
};
