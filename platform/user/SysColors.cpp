/*
 * Holds one table of system colours for the process, read by index and changed in batches. A
 * change first writes the table, then sends WM_SYSCOLORCHANGE through every window tree, and only
 * then marks the windows for repainting. Handlers run in the middle of this and may destroy
 * windows, so the walks use copied lists and look handles up again.
 */
#include "platform/user/SysColors.h"

#include <array>
#include <vector>

#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

namespace {

// Indexes run from 0 to the last named colour, 28, which makes 29 entries. The defaults are
// matched by position, so an entry left out would shift all those after it.
constexpr std::size_t kColourCount = COLOR_GRADIENTINACTIVECAPTION + 1;

// The classic platform's standard scheme, in index order.
constexpr std::array<COLORREF, kColourCount> kDefaults{
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(180, 180, 180),  // 25, unused by the platform
    RGB(0, 0, 255),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
};

std::array<COLORREF, kColourCount>& Colours() {
    static std::array<COLORREF, kColourCount> colours = kDefaults;
    return colours;
}

// Tells a window before its children. The children are read after the message and copied, since
// handlers may add or remove some during the walk.
void Tell(HWND hwnd) {
    SendMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
    if (const CWindowRecord* window = FindWindow(hwnd)) {
        const std::vector<HWND> children = window->m_children;
        for (HWND child : children) {
            Tell(child);
        }
    }
}

}  // namespace

}  // namespace platform::user

// Restores the table only: no window is told and nothing is repainted.
void platform::ResetSysColors() {
    platform::user::Colours() = platform::user::kDefaults;
}

DWORD GetSysColor(int index) {
    const auto& colours = platform::user::Colours();
    // An index out of range gives 0, which is also the value of black, so a caller can't tell the
    // two apart.
    if (index < 0 || static_cast<std::size_t>(index) >= colours.size()) {
        return 0;
    }
    return colours[static_cast<std::size_t>(index)];
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colours) {
    // A count of zero is valid even with null arrays: no colour changes, but the windows are still
    // told and repainted.
    if (count < 0 || (count > 0 && (indexes == nullptr || colours == nullptr))) {
        return FALSE;
    }
    auto& table = platform::user::Colours();
    for (int i = 0; i < count; ++i) {
        const int index = indexes[i];
        // An unknown index is skipped without failing the call; the other colours of the batch
        // still apply.
        if (index >= 0 && static_cast<std::size_t>(index) < table.size()) {
            table[static_cast<std::size_t>(index)] = colours[i];
        }
    }
    const auto& all = platform::user::TopLevelWindows();
    const std::vector<HWND> tops(all.begin(), all.end());  // windows may go meanwhile
    for (HWND top : tops) {
        platform::user::Tell(top);
    }
    // Repainting waits until every window has been told, so that handlers can first replace
    // brushes made from the old colours.
    for (HWND top : tops) {
        if (IsWindow(top)) {
            RedrawWindow(top, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
    }
    return TRUE;
}
