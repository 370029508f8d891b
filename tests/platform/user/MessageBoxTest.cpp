/*
 * Checks MessageBox on the headless display: what ends it and how its size follows from the text.
 * MessageBox blocks in its own loop, so each test queues an idle step beforehand, and that step
 * finds the window through Box.
 */
#include <functional>
#include <string>

#include "tests/platform/user/UserTest.h"

namespace {

class MessageBoxTest : public CUserTest {};

// Takes the last top-level window, which is the message box while its loop runs, or null when none
// is open.
HWND Box() {
    const auto windows = platform::headless::TopLevelWindows();
    return windows.empty() ? nullptr : windows.back().hwnd;
}

TEST_F(MessageBoxTest, EveryWayOutIsOk) {
    // With MB_OK there is no Cancel button, so Escape and the close request answer IDOK too, where
    // a dialog would give IDCANCEL.
    const std::function<void()> ways[] = {
        [] { platform::headless::PressKey(VK_RETURN); },
        [] { platform::headless::PressKey(VK_ESCAPE); },
        [] { PostMessage(Box(), WM_CLOSE, 0, 0); },
        [] {
            platform::headless::Click(GetDlgItem(Box(), IDOK), POINT{3, 3});
        },
    };
    for (const auto& way : ways) {
        platform::headless::QueueIdleStep(way);
        EXPECT_EQ(MessageBox(nullptr, "Select a function", "Quillmoss", MB_OK), IDOK);
        EXPECT_TRUE(platform::headless::TopLevelWindows().empty());
    }
}

TEST_F(MessageBoxTest, SizedFromItsTextWithCaptionAndButton) {
    // What a step copies out of the open box; the window is gone once MessageBox returns, so the
    // comparisons work on these copies.
    struct CSeen {
        std::string m_caption;
        std::string m_text;
        RECT m_client;
        RECT m_button;
    };
    const auto look = [](CSeen* seen) {
        HWND box = Box();
        char buffer[256] = "";
        GetWindowText(box, buffer, sizeof(buffer));
        seen->m_caption = buffer;
        // The text is the first child; the button is found by its id.
        HWND text = GetWindow(box, GW_CHILD);
        GetWindowText(text, buffer, sizeof(buffer));
        seen->m_text = buffer;
        GetClientRect(box, &seen->m_client);
        seen->m_button = CUserTest::InParent(GetDlgItem(box, IDOK));
        // Has to come last, as it leads to the end of the box being measured.
        platform::headless::PressKey(VK_RETURN);
    };
    CSeen shortBox;
    platform::headless::QueueIdleStep([&] { look(&shortBox); });
    // A null caption is shown as "Error".
    MessageBox(nullptr, "Hi", nullptr, MB_OK);
    CSeen longBox;
    platform::headless::QueueIdleStep([&] { look(&longBox); });
    MessageBox(nullptr, "A much longer line of text than the other one\nand a second line",
               "Quillmoss", MB_OK);
    EXPECT_EQ(shortBox.m_caption, "Error");
    EXPECT_EQ(shortBox.m_text, "Hi");
    EXPECT_EQ(longBox.m_caption, "Quillmoss");
    EXPECT_GT(longBox.m_client.right, shortBox.m_client.right);
    EXPECT_GT(longBox.m_client.bottom, shortBox.m_client.bottom);
    // The button, 50 × 14 units, centred below the text.
    for (const CSeen* seen : {&shortBox, &longBox}) {
        EXPECT_EQ(seen->m_button.right - seen->m_button.left, 75);
        EXPECT_EQ(seen->m_button.bottom - seen->m_button.top, 21);
        // Left plus right is twice the button's centre, and the client starts at 0, so its right
        // edge is twice its own. A width of 100 puts the button at 12 to 87, a sum of 99; the
        // tolerance allows for such rounding.
        EXPECT_NEAR(seen->m_button.left + seen->m_button.right, seen->m_client.right, 2);
        EXPECT_LT(seen->m_button.bottom, seen->m_client.bottom);
    }
}

}  // namespace
