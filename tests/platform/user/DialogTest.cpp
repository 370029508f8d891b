#include <cstdio>
#include <cstring>

#include "tests/platform/user/UserTest.h"

namespace {

// Ends the dialog with the id of any command; the focus goes to the first tab stop.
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

class DialogTest : public CUserTest {};

TEST_F(DialogTest, BaseUnits) {
    HWND dialog = CreateDialogParam(Program(), MAKEINTRESOURCE(134), nullptr, EndOnCommand, 0);
    ASSERT_NE(dialog, nullptr) << platform::LastDialogError();
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    std::printf("base %ld %ld\n", static_cast<long>(units.right), static_cast<long>(units.bottom));
    RECT client{};
    GetClientRect(dialog, &client);
    RECT window{};
    GetWindowRect(dialog, &window);
    std::printf("client %ld %ld window %ld %ld %ld %ld\n", (long)client.right, (long)client.bottom,
                (long)window.left, (long)window.top, (long)window.right, (long)window.bottom);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r = InParent(child);
        std::printf("child %d %ld %ld %ld %ld\n", GetDlgCtrlID(child), (long)r.left, (long)r.top,
                    (long)r.right, (long)r.bottom);
    }
    ShowWindow(dialog, SW_SHOW);
    std::string error;
    EXPECT_TRUE(platform::headless::SavePng(dialog, "/tmp/value.png", &error)) << error;
    DestroyWindow(dialog);
    dialog = CreateDialogParam(Program(), MAKEINTRESOURCE(130), nullptr, EndOnCommand, 0);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_TRUE(platform::headless::SavePng(dialog, "/tmp/error.png", &error)) << error;
    DestroyWindow(dialog);
}

}  // namespace
