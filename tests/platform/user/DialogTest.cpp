/*
 * Checks on the headless display how dialog templates become windows and how input ends a modal
 * dialog. DialogBoxParam blocks until the dialog ends, so a test queues an idle step first; the
 * modal loop runs it when no message waits, and the step sends the input. Tests that only inspect
 * a dialog create it modeless with CreateDialogParam and destroy it themselves. EndOnCommand turns
 * a command's id into the dialog's result, so a result tells which button or key was taken.
 */
#include <cstring>
#include <functional>
#include <string>

#include "tests/platform/user/UserTest.h"

namespace {

// Ends the dialog with the id of any command; the focus goes to the first tab stop.
INT_PTR EndOnCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    // TRUE leaves the choice of the focus to the dialog code; FALSE would mean that the procedure
    // had set it itself.
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    // The low word of wParam is the control id, the high word a notification code that must not
    // reach the result. Escape and the close request also arrive here, as a command with IDCANCEL.
    if (message == WM_COMMAND) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// The dialog that the running modal loop shows (the last top-level window).
HWND ShownDialog() {
    // Gives null when no window is open, so it is of use only inside an idle step, while the modal
    // loop runs.
    const auto windows = platform::headless::TopLevelWindows();
    return windows.empty() ? nullptr : windows.back().hwnd;
}

class DialogTest : public CUserTest {
protected:
    // Runs dialog `id` modally with `script` as its one idle step.
    INT_PTR Run(WORD id, std::function<void()> script) {
        // The step must be queued before the call below, which does not return until the dialog
        // has ended. A script that leaves the dialog open makes the loop run out of input and give
        // -1.
        platform::headless::QueueIdleStep(std::move(script));
        return DialogBoxParam(Program(), MAKEINTRESOURCE(id), nullptr, EndOnCommand, 0);
    }
};

// The expected geometry of one template, all in pixels. For 134 the client is 242 × 125, so the
// window is 242 + 6 = 248 by 125 + 6 + 19 = 150, and its left edge is (1024 - 248) / 2 = 388.
struct CLayoutRow {
    WORD m_template;
    RECT m_window;  // screen: centred on the 1024 × 768 headless screen
    RECT m_client;
    // In the order of the window chain from GW_CHILD on. Controls without an id can be told apart
    // only by this position.
    std::vector<std::pair<int, RECT>> m_controls;  // id (0xFFFF for none), place in the client
};

// Base units of the 8-point dialog font are 6 × 12, so x × 6 / 4 and y × 12 / 8, each
// rounded; the frame adds 3 on every side and the caption 19.
const CLayoutRow kLayouts[] = {
    {134,
     {388, 309, 636, 459},
     {0, 0, 242, 125},
     {{IDOK, {83, 87, 158, 108}}, {1004, {78, 23, 164, 65}}}},
    {130,
     {362, 295, 662, 473},
     {0, 0, 294, 153},
     // The picture takes the bitmap's 32 × 32 instead of its 21 × 20 units.
     {{IDOK, {108, 86, 183, 107}}, {0xFFFF, {20, 30, 52, 62}}, {0xFFFF, {63, 29, 270, 68}}}},
};

TEST_F(DialogTest, TemplatesLaidOutInDialogUnits) {
    for (const CLayoutRow& row : kLayouts) {
        SCOPED_TRACE(row.m_template);
        HWND dialog =
            CreateDialogParam(Program(), MAKEINTRESOURCE(row.m_template), nullptr, EndOnCommand, 0);
        ASSERT_NE(dialog, nullptr) << platform::LastDialogError();
        // One base unit is 4 × 8 dialog units, so this rectangle maps to the base units
        // themselves: 4 × 6 / 4 = 6 and 8 × 12 / 8 = 12.
        RECT units{0, 0, 4, 8};
        MapDialogRect(dialog, &units);
        EXPECT_EQ(units, (RECT{0, 0, 6, 12}));
        RECT window{};
        GetWindowRect(dialog, &window);
        EXPECT_EQ(window, row.m_window);
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_EQ(client, row.m_client);
        std::size_t index = 0;
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT), ++index) {
            // Stops before a surplus child indexes past the expected controls; the comparison
            // after the loop catches a child that is missing.
            ASSERT_LT(index, row.m_controls.size());
            EXPECT_EQ(GetDlgCtrlID(child), row.m_controls[index].first);
            EXPECT_EQ(InParent(child), row.m_controls[index].second) << "control " << index;
        }
        EXPECT_EQ(index, row.m_controls.size());
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTest, CaptionTextsFontAndFocus) {
    HWND dialog = CreateDialogParam(Program(), MAKEINTRESOURCE(130), nullptr, EndOnCommand, 0);
    ASSERT_NE(dialog, nullptr);
    char caption[64] = "";
    GetWindowText(dialog, caption, sizeof(caption));
    EXPECT_STREQ(caption, "Quillmoss : Error");
    char message[128] = "";
    // The text and the picture share the id 0xFFFF, so GetDlgItem cannot tell them apart. The text
    // is the last sibling in the chain, and any child serves as the starting point.
    HWND text = GetWindow(GetDlgItem(dialog, IDOK), GW_HWNDLAST);
    GetWindowText(text, message, sizeof(message));
    EXPECT_STREQ(message,
                 "No CPP source code file has been opened.\n\nPlease open a *.cpp or *.h file");
    // Every control has the dialog's font, made from the template.
    const LRESULT font = SendMessage(dialog, WM_GETFONT, 0, 0);
    ASSERT_NE(font, 0);
    LOGFONT described{};
    // The height is negative because it gives the character height, not the cell height: 8 points
    // at 96 dots per inch are 8 × 96 / 72 = 10.67, rounded to 11.
    GetObject(AsHandle<HGDIOBJ>(font), sizeof(described), &described);
    EXPECT_EQ(described.lfHeight, -11);
    EXPECT_STREQ(described.lfFaceName, "MS Sans Serif");
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // The same handle is expected, not just an equal font: the controls share the one the
        // dialog holds.
        EXPECT_EQ(SendMessage(child, WM_GETFONT, 0, 0), font);
    }
    // WM_INITDIALOG said TRUE: the first tab stop has the focus.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    // The picture shows bitmap 129: its black square in the middle.
    HWND picture = GetWindow(GetDlgItem(dialog, IDOK), GW_HWNDNEXT);
    EXPECT_NE(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    ShowWindow(dialog, SW_SHOW);
    RECT place{};
    GetWindowRect(picture, &place);
    RECT frame{};
    GetWindowRect(dialog, &frame);
    // PixelAt counts from the corner of the whole window, frame and caption included, so the
    // picture's screen place is made relative to the window's. The picture starts at 20 + 3 = 23
    // and 30 + 3 + 19 = 52, which puts its middle at (39, 68).
    const POINT middle{place.left - frame.left + 16, place.top - frame.top + 16};
    EXPECT_EQ(platform::headless::PixelAt(dialog, middle), RGB(0, 0, 0));
    // Fourteen pixels above the middle is row 2 of the 32-pixel picture, outside the black square.
    EXPECT_EQ(platform::headless::PixelAt(dialog, POINT{middle.x, middle.y - 14}), RGB(0, 0, 255));
    const auto windows = platform::headless::TopLevelWindows();
    // The controls are windows too, but the list holds top-level windows only.
    ASSERT_EQ(windows.size(), 1U);
    EXPECT_EQ(windows[0].caption, "Quillmoss : Error");
    EXPECT_TRUE(windows[0].visible);
    DestroyWindow(dialog);
}

// One way to end a modal dialog: m_script runs inside the loop of m_template, and m_result is what
// DialogBoxParam must then return.
struct CKeyRow {
    const char* m_name;
    WORD m_template;
    std::function<void()> m_script;
    INT_PTR m_result;
};

TEST_F(DialogTest, KeysAndClicksEndTheModalLoop) {
    const CKeyRow rows[] = {
        {"Enter presses the default button", 134, [] { platform::headless::PressKey(VK_RETURN); },
         IDOK},
        {"Escape cancels", 134, [] { platform::headless::PressKey(VK_ESCAPE); }, IDCANCEL},
        {"the close request cancels", 134, [] { PostMessage(ShownDialog(), WM_CLOSE, 0, 0); },
         IDCANCEL},
        {"a click on OK", 134,
         [] {
             // The button has to be looked up inside the step, as the dialog does not exist yet
             // when the table is built.
             HWND ok = GetDlgItem(ShownDialog(), IDOK);
             platform::headless::Click(ok, POINT{10, 10});
         },
         IDOK},
        {"space on the focused button", 134, [] { platform::headless::PressKey(VK_SPACE); }, IDOK},
        {"Enter on a focused push button presses it, not the default", 200,
         [] { platform::headless::PressKey(VK_RETURN); }, 11},
        {"Enter after Tab presses the default button", 200,
         [] {
             // The three keys are queued together and handled in order. The focus starts on 11,
             // the Tabs take it to 12 and then 13, and Enter presses the button that has it by
             // then.
             platform::headless::PressKey(VK_TAB);
             platform::headless::PressKey(VK_TAB);
             platform::headless::PressKey(VK_RETURN);
         },
         13},
    };
    for (const CKeyRow& row : rows) {
        SCOPED_TRACE(row.m_name);
        EXPECT_EQ(Run(row.m_template, row.m_script), row.m_result);
        // A dialog left open would also mislead ShownDialog in the next row.
        EXPECT_TRUE(platform::headless::TopLevelWindows().empty());
    }
}

TEST_F(DialogTest, EnterWithoutDefaultButtonIsOk) {
    // The only control is a static with id 5, so the IDOK that comes back belongs to no control:
    // Enter sends it when no default button is found.
    const char text[] =
        "DIALOG 0, 0, 100, 40\n"
        "STYLE WS_POPUP | WS_CAPTION | DS_SETFONT\n"
        "FONT 8, \"MS Sans Serif\"\n"
        "CONTROL \"Label\", 5, STATIC, SS_LEFT | WS_VISIBLE, 5, 5, 40, 8\n";
    platform::headless::QueueIdleStep([] { platform::headless::PressKey(VK_RETURN); });
    // The length passed leaves out the terminating null of the array.
    EXPECT_EQ(DialogBoxIndirectParam(text, sizeof(text) - 1, nullptr, EndOnCommand, 0), IDOK);
}

TEST_F(DialogTest, TabMovesAmongTabStopsBothWays) {
    HWND dialog = CreateDialogParam(Program(), MAKEINTRESOURCE(200), nullptr, EndOnCommand, 0);
    ASSERT_NE(dialog, nullptr);
    // The focus starts on 11. Tab goes to 12, 13 and round to 11 again; Shift+Tab then goes round
    // the other way to 13 and back to 12.
    struct {
        bool m_shift;
        int m_focus;
    } const steps[] = {{false, 12}, {false, 13}, {false, 11}, {true, 13}, {true, 12}};
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), 11);
    for (const auto& step : steps) {
        platform::headless::PressKey(VK_TAB, step.m_shift);
        // The key is only queued by PressKey, and this dialog has no modal loop, so the queue must
        // be run before the focus is read.
        platform::headless::RunUntilIdle();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), step.m_focus) << "shift " << step.m_shift;
    }
    // The static is no tab stop, and the focused button shows it in its state.
    EXPECT_EQ(SendDlgItemMessage(dialog, 12, BM_GETSTATE, 0, 0), BST_FOCUS);
    // The low word of the answer is the id, the high word the flag that a default button exists.
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(12, DC_HASDEFID));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, DefaultButtonMovesAndTextsChange) {
    HWND dialog = CreateDialogParam(Program(), MAKEINTRESOURCE(200), nullptr, EndOnCommand, 0);
    ASSERT_NE(dialog, nullptr);
    // Beyond the stored id, the message has to swap the button styles, which the checks below read
    // back.
    EXPECT_EQ(SendMessage(dialog, DM_SETDEFID, 13, 0), TRUE);
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(13, DC_HASDEFID));
    const auto kind = [dialog](int id) {
        // The mask keeps the button type alone; the other style bits, such as WS_VISIBLE, would
        // spoil the comparison.
        return GetWindowLongPtr(GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK;
    };
    EXPECT_EQ(kind(12), static_cast<LONG_PTR>(BS_PUSHBUTTON));
    EXPECT_EQ(kind(13), static_cast<LONG_PTR>(BS_DEFPUSHBUTTON));
    EXPECT_TRUE(SetDlgItemText(dialog, 20, "changed"));
    char text[16] = "";
    // The count leaves out the terminating null: "changed" has 7 characters.
    EXPECT_EQ(GetDlgItemText(dialog, 20, text, sizeof(text)), 7U);
    EXPECT_STREQ(text, "changed");
    EXPECT_FALSE(SetDlgItemText(dialog, 99, "none"));
    DestroyWindow(dialog);
}

// Neither template gets as far as a window, so no modal loop starts and no idle step is needed.
// The result -1 cannot be mistaken for a command id, which EndOnCommand takes from an unsigned
// word.
TEST_F(DialogTest, TemplatesThatCannotBeMadeGiveMinusOne) {
    struct {
        WORD m_template;
        DWORD m_error;
        const char* m_words;
    } const rows[] = {
        {999, ERROR_RESOURCE_NAME_NOT_FOUND,
         "dialog template 999 is not among the module's resources"},
        {201, ERROR_INVALID_DATA, "dialog template 201: line 4: unknown style 'WS_SHINY'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_template);
        EXPECT_EQ(
            DialogBoxParam(Program(), MAKEINTRESOURCE(row.m_template), nullptr, EndOnCommand, 0),
            -1);
        EXPECT_EQ(GetLastError(), row.m_error);
        EXPECT_STREQ(platform::LastDialogError(), row.m_words);
    }
}

TEST_F(DialogTest, ModalLoopWithoutScriptEndsWithMinusOne) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(DialogBoxParam(Program(), MAKEINTRESOURCE(134), nullptr, EndOnCommand, 0), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(": the dialog \"Cyclomatic Complexity Metric Value\" ended without an "
                        "answer: the headless display has no scripted input left"),
              std::string::npos)
        << said;
    // The first line break is the last character, so the message is exactly one line. Empty output
    // would pass here, as both sides become npos, but the search above fails on it.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST_F(DialogTest, OwnerDisabledWhileTheDialogRuns) {
    HWND owner = CRecorder::Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
    // Starts as TRUE so that a step that did not run fails the check below. The step may hold
    // references to these locals because it runs before DialogBoxParam returns.
    BOOL enabledInside = TRUE;
    platform::headless::QueueIdleStep([&] {
        enabledInside = IsWindowEnabled(owner);
        // Clicks on the owner go nowhere while it is disabled.
        EXPECT_FALSE(platform::headless::Click(owner, POINT{5, 5}));
        platform::headless::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(DialogBoxParam(Program(), MAKEINTRESOURCE(134), owner, EndOnCommand, 0), IDCANCEL);
    EXPECT_EQ(enabledInside, FALSE);
    EXPECT_NE(IsWindowEnabled(owner), FALSE);
    // Ending the dialog gives the activation back to the owner as well as enabling it.
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
}

TEST_F(DialogTest, NothingLeftAfterTheDialog) {
    // The fixture compares windows, timers and GDI objects; a timer of the dialog's own
    // goes with it.
    platform::headless::QueueIdleStep([] {
        // One timer belongs to the dialog and one to its button. Neither is killed by hand, so the
        // count of 0 at the end shows that destroying a window, parent or child, takes its timers
        // along.
        SetTimer(ShownDialog(), 7, 100, nullptr);
        SetTimer(GetDlgItem(ShownDialog(), IDOK), 8, 100, nullptr);
        EXPECT_EQ(platform::headless::LiveTimerCount(), 2U);
        platform::headless::PressKey(VK_RETURN);
    });
    EXPECT_EQ(DialogBoxParam(Program(), MAKEINTRESOURCE(130), nullptr, EndOnCommand, 0), IDOK);
    EXPECT_EQ(platform::headless::LiveTimerCount(), 0U);
}

}  // namespace
