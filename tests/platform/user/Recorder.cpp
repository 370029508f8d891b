/*
 * Provides the window class whose procedure notes each message and then lets the default handling
 * run. Make registers the class when needed and creates a window; the messages of all such windows
 * go into one list, which tests read through Entries or Only.
 */
#include <algorithm>

#include "tests/platform/user/UserTest.h"

namespace {

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Noted before the default handling, which may send further messages; so an outer message
    // stands before those it causes.
    CRecorder::Entries().push_back(CRecorder::CEntry{hwnd, message, wParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void CRecorder::Register() {
    WNDCLASS windowClass{};
    // Make calls this for each window, so a class that is already registered is left as it is.
    if (GetClassInfo(nullptr, kClass, &windowClass) != FALSE) {
        return;
    }
    windowClass.lpfnWndProc = RecordingProc;
    // A system colour is passed as its index plus one, which keeps index 0 apart from a null
    // brush.
    windowClass.hbrBackground = AsHandle<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW) + 1);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClass;
    RegisterClass(&windowClass);
}

std::vector<CRecorder::CEntry>& CRecorder::Entries() {
    // One list for the whole process, so entries stay across windows and tests until cleared.
    static std::vector<CEntry> entries;
    return entries;
}

std::vector<std::pair<HWND, UINT>> CRecorder::Only(std::initializer_list<UINT> messages) {
    std::vector<std::pair<HWND, UINT>> picked;
    // Keeps the order of arrival and any repeats.
    for (const CEntry& entry : Entries()) {
        if (std::find(messages.begin(), messages.end(), entry.m_message) != messages.end()) {
            picked.emplace_back(entry.m_hwnd, entry.m_message);
        }
    }
    return picked;
}

HWND CRecorder::Make(HWND parent, DWORD style, RECT rect, int id) {
    Register();
    // A parent makes the window a child without the caller asking. The rectangle holds edges, but
    // the call wants sizes: {10, 10, 50, 40} becomes 40 × 30. For a child, the menu argument
    // carries its id.
    return CreateWindowEx(0, kClass, "recorder", style | (parent != nullptr ? WS_CHILD : 0),
                          rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                          parent, AsHandle<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}
