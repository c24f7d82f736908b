#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

// The process-wide message bus: components announce changes with a code, a sender
// and an optional value; every listener hears it synchronously, in connection order.
class KNMessageManager : public QObject
{
    Q_OBJECT

public:
    enum _Message {
        MSG_NONE = 0,
        MSG_BOARD_RESIZED = 1,
        MSG_CLEAR_CURRENT_TILE = 2,
        MSG_REFRESH_PACKAGE_VIEWS = 3,
        MSG_SELECT_TILE = 4,
        MSG_SHOW_TILE_IN_LIST = 5,
        MSG_TILE_COUNTS_CHANGED = 6,
        MSG_BOARD_ZOOM_CHANGED = 7,
        MSG_REPORT_ZOOM_CHANGED = 8,
        MSG_BOARD_CHANGED = 9,
        MSG_BOARD_REPAINT = 10,
        MSG_ADJUST_CURRENT_TILE = 11,
        MSG_LEVEL_LOCKS_CHANGED = 12,
        MSG_LEVEL_VISIBILITY_CHANGED = 13,
        MSG_TOGGLE_PLACEMENT_MODE = 15,
        MSG_NEXT_LINKED_TILE = 16,
        MSG_NEXT_OPTION = 17,
        MSG_NEXT_VALID_TILE = 18,
        MSG_PREVIOUS_VALID_TILE = 19,
        MSG_ADD_TEXT_TILE = 20,
        MSG_ROTATE_TILE = 21,
        MSG_TOGGLE_INSPECTOR = 22,
        MSG_PROJECT_LOADING = 23,
        MSG_PROJECT_OPENED = 24,
        MSG_PROJECT_OPEN_FAILED = 25,
        MSG_FILE_NAME_CHANGED = 26,
        MSG_RECENT_FILES_CHANGED = 27,
        MSG_INSTALLED_PACKAGES_CHANGED = 28,
        MSG_STATUS_TEXT = 30,
        MSG_PACKAGE_CLEARED = 31,
        MSG_BOARD_ITEMS_CHANGED = 32,
        MSG_PACKAGE_LOADED = 33,
        MSG_COPY_BOARD_ITEM = 34,
        MSG_GRAB_BOARD_ITEM = 35,
        MSG_DOCKS_CHANGED = 36,
        MSG_REPORT_UPDATE = 37,
        MSG_REPORT_CLEAR_BOARD_CACHE = 38,
        MSG_REPORT_FORCE_REFRESH_FRAGMENTS = 39,
        MSG_RESTORE_BOARD_SCROLL = 40,
        MSG_REPORT_EDITABLE_ITEMS_CHANGED = 41,
        MSG_REPORT_GENERATED_ITEMS_CHANGED = 42,
        MSG_REPORT_ITEM_DRAG_STARTED = 43,
        MSG_REPORT_ITEM_DRAG_ENDED = 44,
        MSG_EDITOR_TAB_CHANGED = 45,
        MSG_SWITCH_EDITOR_TAB = 46,
        MSG_REPORT_REPAINT = 47,
        MSG_REPORT_ITEM_HOVERED = 48,
        MSG_REPORT_NEW_PAGE = 49,
        MSG_REPORT_REBUILD_CONTROLS = 50,
        MSG_REPORT_PAGE_CHANGED = 51,
        MSG_REPORT_NEXT_PAGE = 52,
        MSG_REPORT_PREVIOUS_PAGE = 53,
        MSG_REPORT_FIRST_PAGE = 54,
        MSG_REPORT_LAST_PAGE = 55,
        MSG_REPORT_DELETE_PAGE = 56,
        MSG_REPORT_SHOW_GALLERY = 57,
        MSG_REPORT_GOTO_PAGE = 58,
        MSG_REPORT_HIDE_PAGE = 59,
        MSG_REPORT_SHOW_PAGE = 60,
        MSG_REPORT_REFRESHED = 61,
        MSG_REPORT_TEMPLATE_CHANGED = 62,
        MSG_SHOW_REPORT_TAB = 63
    };

    static KNMessageManager* instance();

    // Records the sender, emits messageSent unless id is MSG_NONE, and returns ret.
    bool sendMessage(_Message id, QObject* sender, QVariant value = QVariant(), bool ret = true);
    QObject* sender() const;

    // Holds one message while it lives: sending it only notes it, and the last hold to end
    // sends it once (with its last sender and value) if it was sent meanwhile. A script's
    // thousands of placements thus make one recount of the board's listeners, not thousands.
    class Hold
    {
    public:
        explicit Hold(_Message id);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        _Message held;
    };

    // A pointer travels through the bus as a void* variant.
    static QVariant pointerValue(const void* pointer);
    static void* pointerFromValue(const QVariant& value);

Q_SIGNALS:
    void messageSent(KNMessageManager::_Message id, QVariant value);

private:
    KNMessageManager();

    struct HeldMessage
    {
        int holds = 0;
        bool sent = false;
        // The sender may be gone by the time the hold ends.
        QPointer<QObject> sender;
        QVariant value;
    };

    QObject* lastSender = nullptr;
    QHash<int, HeldMessage> heldMessages;
};
