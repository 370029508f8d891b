/*
 * Ties the system cursor numbers to X11 font shapes through a fixed table whose row addresses
 * serve as handles. LoadCursor gives out such an address, SetCursor remembers it and passes it to
 * the backend, and FontCursorOf turns it back into a shape. The current cursor is one static
 * shared by the whole process.
 */
#include "platform/user/Cursors.h"

#include <X11/cursorfont.h>

#include <array>

#include "platform/kernel/Errors.h"
#include "platform/user/CursorTable.h"
#include "platform/user/DisplayBackend.h"

namespace platform::user {

namespace {

struct CCursor {
    UINT_PTR m_id;
    unsigned int m_shape;
};

// The handle of a system cursor is the address of its row.
constexpr std::array<CCursor, 10> kCursors{{
    {32512, XC_left_ptr},
    {32513, XC_xterm},
    {32514, XC_watch},
    {32515, XC_crosshair},
    {32516, XC_sb_up_arrow},
    {32646, XC_fleur},
    {32648, XC_X_cursor},
    {32649, XC_hand2},
    {32650, XC_watch},
    {32651, XC_question_arrow},
}};

HCURSOR& Current() {
    static HCURSOR current = nullptr;
    return current;
}

}  // namespace

unsigned int FontCursorOf(HCURSOR cursor) {
    for (const CCursor& row : kCursors) {
        // Only addresses are compared, so a null or unknown handle is never followed and ends at
        // the arrow. The cast merely fits the handle type; the rows are constant and must not be
        // written through it.
        if (reinterpret_cast<HCURSOR>(const_cast<CCursor*>(&row)) == cursor) {
            return row.m_shape;
        }
    }
    return XC_left_ptr;
}

}  // namespace platform::user

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    // A name that passes this test is a number in pointer form and must not be read as a string.
    if (instance == nullptr && IS_INTRESOURCE(name)) {
        const auto id = reinterpret_cast<UINT_PTR>(name);
        for (const auto& row : platform::user::kCursors) {
            if (row.m_id == id) {
                return reinterpret_cast<HCURSOR>(const_cast<platform::user::CCursor*>(&row));
            }
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR& current = platform::user::Current();
    HCURSOR previous = current;
    // Setting the same cursor again, as happens with repeated WM_SETCURSOR messages, does not
    // reach the backend.
    if (cursor != previous) {
        current = cursor;
        platform::user::Backend().ShowCursor(cursor);
    }
    return previous;
}

HCURSOR GetCursor() {
    return platform::user::Current();
}
