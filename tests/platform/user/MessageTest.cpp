/*
 * Checks the order in which messages are fetched, and how keys and idle steps feed the queue.
 * Posted messages pass through the queue, while SendMessage calls the window procedure directly.
 * The windows record what reaches them in one shared list, so tests clear it before the part they
 * measure.
 */
#include <vector>

#include "tests/platform/user/UserTest.h"

namespace {

class MessageTest : public CUserTest {};

TEST_F(MessageTest, PostedComeInOrderThenPaintThenQuit) {
    HWND window = CRecorder::Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 20});
    MSG msg{};
    // Empties the queue of what creating a visible window left there, so that only the messages
    // below are counted.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        DispatchMessage(&msg);
    }
    InvalidateRect(window, nullptr, TRUE);
    PostMessage(window, WM_USER + 1, 1, 0);
    PostMessage(window, WM_USER + 2, 2, 0);
    PostQuitMessage(3);
    std::vector<UINT> fetched;
    // GetMessage gives 0 for WM_QUIT and -1 when nothing is left to wait for; the comparison with
    // 0 ends the loop on both.
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        fetched.push_back(msg.message);
        DispatchMessage(&msg);
    }
    // The quit request waits for the posted messages; WM_PAINT comes only when nothing
    // else is queued, so it never beats a quit request that waits.
    EXPECT_EQ(fetched, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3U);
    // The window is still invalid, as the loop ended before any paint. PM_NOREMOVE looks at the
    // message without taking it.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, window);
    DestroyWindow(window);
}

TEST_F(MessageTest, SendGoesStraightToTheProcedure) {
    HWND window = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 20, 20});
    // Creating the window has already recorded messages, which would shift the entry read below.
    CRecorder::Clear();
    SendMessage(window, WM_USER + 7, 5, 0);
    ASSERT_EQ(CRecorder::Entries().size(), 1U);
    EXPECT_EQ(CRecorder::Entries()[0], (CRecorder::CEntry{window, WM_USER + 7, 5}));
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(window);
}

TEST_F(MessageTest, WaitingWithNothingScriptedGivesMinusOne) {
    MSG msg{};
    // Waiting here would hang the test, since no other source of input exists; the headless
    // display reports an error instead.
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    bool ran = false;
    platform::headless::QueueIdleStep([&] {
        ran = true;
        // The step runs only because the queue is empty, and what it posts satisfies the same
        // GetMessage call.
        PostThreadMessage(GetCurrentThreadId(), WM_USER, 9, 0);
    });
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE);
    EXPECT_TRUE(ran);
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_EQ(msg.wParam, 9U);
}

TEST_F(MessageTest, KeysBecomeCharactersAndKeyState) {
    HWND window = CRecorder::Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 20});
    // Key messages go to the window with the focus, so without this the recorder would not see
    // them.
    SetFocus(window);
    struct {
        UINT m_key;
        bool m_shift;
        WPARAM m_character;  // 0: none
    } const rows[] = {{'A', false, 'a'},        {'A', true, 'A'},         {'7', false, '7'},
                      {VK_RETURN, false, '\r'}, {VK_ESCAPE, false, 0x1B}, {VK_TAB, false, '\t'},
                      {VK_SPACE, false, ' '},   {VK_LEFT, false, 0}};
    for (const auto& row : rows) {
        CRecorder::Clear();
        ASSERT_TRUE(platform::headless::PressKey(row.m_key, row.m_shift));
        MSG msg{};
        bool shiftSeen = false;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            if (msg.message == WM_KEYDOWN && msg.wParam == row.m_key) {
                // The key state follows the messages taken from the queue, so it is read right
                // after this key's own WM_KEYDOWN. The top bit marks a pressed key and makes the
                // value negative.
                shiftSeen = GetKeyState(VK_SHIFT) < 0;
            }
            // Posts the WM_CHAR for a key that has a character; the same loop then fetches it and
            // dispatches it to the recorder.
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        EXPECT_EQ(shiftSeen, row.m_shift) << row.m_key;
        std::vector<WPARAM> characters;
        for (const auto& entry : CRecorder::Entries()) {
            if (entry.m_message == WM_CHAR) {
                characters.push_back(entry.m_wParam);
            }
        }
        // Exactly one character is expected, or none for an arrow key.
        EXPECT_EQ(characters, row.m_character != 0 ? std::vector<WPARAM>{row.m_character}
                                                   : std::vector<WPARAM>{})
            << row.m_key;
    }
    // Shift is up again after the last row, so it does not leak into later input.
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    DestroyWindow(window);
}

TEST_F(MessageTest, MessagesOfADestroyedWindowAreDropped) {
    HWND window = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 20, 20});
    PostMessage(window, WM_USER, 0, 0);
    DestroyWindow(window);
    MSG msg{};
    // The message was queued while the window lived, and destroying the window removed it.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessage(window, WM_USER, 0, 0));
}

}  // namespace
