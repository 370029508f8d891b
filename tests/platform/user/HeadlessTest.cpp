/*
 * Checks the helpers of the headless display that other tests rely on: saving a window's picture,
 * listing the top-level windows and counting queued idle steps. The windows come from
 * CRecorder::Make and are destroyed at the end of each test.
 */
#include <fstream>
#include <iterator>
#include <string>

#include "tests/platform/user/UserTest.h"

namespace {

class HeadlessTest : public CUserTest {};

TEST_F(HeadlessTest, SavesTopLevelWindowsAsPng) {
    HWND top = CRecorder::Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 30, 20});
    HWND child = CRecorder::Make(top, WS_VISIBLE, RECT{0, 0, 5, 5});
    const std::string path = testing::TempDir() + "quillmoss-user-window.png";
    std::string error;
    ASSERT_TRUE(platform::headless::SavePng(top, path, &error)) << error;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    // Only the eight-byte PNG signature is compared, not the picture itself.
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    std::remove(path.c_str());
    struct {
        HWND m_window;
        std::string m_path;
        const char* m_words;  // in the error
    } const failures[] = {
        {child, path, "not a top-level window"},
        {nullptr, path, "not a top-level window"},
        {top, "/nonexistent-folder/window.png", "window.png"},
    };
    for (const auto& row : failures) {
        // Emptied for each row, or the words of the previous failure could satisfy the check.
        error.clear();
        EXPECT_FALSE(platform::headless::SavePng(row.m_window, row.m_path, &error));
        EXPECT_NE(error.find(row.m_words), std::string::npos) << error;
    }
    // Destroying the parent destroys the child with it.
    DestroyWindow(top);
}

TEST_F(HeadlessTest, ListsTopLevelWindowsAndIdleSteps) {
    HWND shown = CRecorder::Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 30, 20});
    HWND hidden = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 30, 20});
    SetWindowText(hidden, "hidden one");
    const auto windows = platform::headless::TopLevelWindows();
    // The list follows the order of creation and includes hidden windows; the size is asserted
    // first because the entries are then indexed.
    ASSERT_EQ(windows.size(), 2U);
    EXPECT_EQ(windows[0].hwnd, shown);
    EXPECT_EQ(windows[0].caption, "recorder");
    EXPECT_TRUE(windows[0].visible);
    EXPECT_EQ(windows[1].caption, "hidden one");
    EXPECT_FALSE(windows[1].visible);
    EXPECT_EQ(platform::headless::LiveWindowCount(), 2U);
    platform::headless::QueueIdleStep([] {});
    platform::headless::QueueIdleStep([] {});
    EXPECT_EQ(platform::headless::PendingIdleSteps(), 2U);
    // Drops the steps without a message loop; left in the queue, they would be taken by the next
    // loop that goes idle.
    platform::headless::ClearIdleSteps();
    EXPECT_EQ(platform::headless::PendingIdleSteps(), 0U);
    DestroyWindow(shown);
    DestroyWindow(hidden);
}

}  // namespace
