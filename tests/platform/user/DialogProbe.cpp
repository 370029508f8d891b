// Shows the result dialog's template on the display this process finds and prints what
// came of it: "x11" once the display is chosen and "result N" when the dialog ends, or
// "headless: REASON" when there is no X11 display. The X11 tests drive it from outside.
#include <cstdio>

#include "platform/kernel/Modules.h"
#include "platform/user/Display.h"
#include "platform/user/User.h"

namespace {

INT_PTR EndOnCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    if (message == WM_COMMAND) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int main() {
    if (platform::CurrentDisplay() != platform::DisplayKind::X11) {
        std::printf("headless: %s\n", platform::DisplayFallbackReason());
        return 0;
    }
    std::printf("x11\n");
    std::fflush(stdout);
    const INT_PTR result =
        DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(134), nullptr, EndOnCommand, 0);
    std::printf("result %ld\n", static_cast<long>(result));
    return 0;
}
