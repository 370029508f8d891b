/*
 * Tests CLabel by painting it in a headless dialog and measuring the pixels. The fixture builds a
 * dialog from template text and binds its first static control to a label; most tests then set a
 * text, capture the client area and compare the box of pixels that differ from the button face
 * colour. Notifications to the parent are collected in a list shared by the tests and cleared
 * before each. The link tests also put their own opener at the front of PATH and read back what it
 * was given.
 */
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/user/Cursors.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Headless.h"
#include "platform/user/Styles.h"
#include "platform/user/SysColors.h"
#include "tests/platform/TempDirectory.h"
#include "tests/ui/Pixels.h"

namespace {

using ui_test::Box;
using ui_test::Capture;
using ui_test::Image;
using ui_test::InkBox;

// These ids must match the numbers written out in the template text of Make.
constexpr int kFirst = 1004;
constexpr int kSecond = 1005;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// What the test dialog's procedure received as WM_NOTIFY.
struct Notification {
    WPARAM wParam;
    NMHDR header;
};
// Kept at namespace scope because a dialog procedure is a plain function and cannot capture a
// fixture.
std::vector<Notification> notifications;

// Stores a copy of the header, since the sender's own is only good for the duration of the
// message.
INT_PTR RecordingProc(HWND /*dialog*/, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): WM_NOTIFY carries the header
        notifications.push_back({wParam, *reinterpret_cast<const NMHDR*>(lParam)});
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// A dialog with two static controls of one style side by side, each `width` × `height`
// pixels, the first bound to m_label. The second is bound only when a test asks.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::headless::Use());
        notifications.clear();
    }
    void TearDown() override {
        // The dialog may never have been made, if Make failed or was not called, so the handle is
        // tested first.
        if (IsWindow(m_dialog) != FALSE) {
            DestroyWindow(m_dialog);
        }
        // System colours outlive the dialog, so a change made by one test would shift the
        // background the next one measures against.
        platform::ResetSysColors();
    }

    void Make(const std::string& style, int width, int height) {
        const std::string text =
            "DIALOG 0, 0, 200, 120\n"
            "STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE\n"
            "CAPTION \"Label\"\n"
            "FONT 8, \"MS Sans Serif\"\n"
            "CONTROL \"x\", 1004, STATIC, " +
            style +
            " | WS_VISIBLE, 0, 0, 10, 10\n"
            "CONTROL \"x\", 1005, STATIC, " +
            style + " | WS_VISIBLE, 100, 0, 10, 10\n";
        m_dialog = CreateDialogIndirectParam(text.c_str(), static_cast<DWORD>(text.size()), nullptr,
                                             &RecordingProc, 0);
        ASSERT_NE(m_dialog, nullptr);
        // The template's sizes are in dialog units, which depend on the font. Moving the controls
        // gives them exact pixel sizes, with a gap of 10 pixels between the two.
        MoveWindow(GetDlgItem(m_dialog, kFirst), 0, 0, width, height, TRUE);
        MoveWindow(GetDlgItem(m_dialog, kSecond), width + 10, 0, width, height, TRUE);
        ASSERT_TRUE(m_label.SubclassWindow(GetDlgItem(m_dialog, kFirst)));
    }

    // The label's client area with `text` set.
    Image Show(const CString& text) {
        m_label.SetText(text);
        return Capture(m_label.m_hWnd);
    }

    // The background is asked for at each call, so the box stays right after a change of system
    // colours.
    Box Ink(const CString& text) { return InkBox(Show(text), GetSysColor(COLOR_BTNFACE)); }

    HWND m_dialog = nullptr;
    CLabel m_label;
};

TEST_F(LabelTest, CentredStaticDrawsAtTheTopCentredAndWrapsAtWords) {
    Make("SS_CENTER", 120, 80);
    // A single line gives the reference for top edge and line height. The long text must start at
    // the same row and be at least 8 pixels taller, which shows that it wrapped.
    const Box line = Ink("one three");
    const Box ink = Ink("one two three four five six seven");
    ASSERT_GT(ink.count, 0u);
    EXPECT_LT(ink.top, 4);
    EXPECT_EQ(ink.top, line.top);
    EXPECT_GE(ink.Height(), line.Height() + 8);  // more than one line
    EXPECT_NEAR(ink.CentreX(), 60.0, 3.0);
    EXPECT_LE(ink.right, 120);
}

TEST_F(LabelTest, LeadingSpacesCountForTheCentring) {
    Make("SS_CENTER", 120, 40);
    const Box alone = Ink("7");
    const Box padded = Ink("  7");
    EXPECT_NEAR(alone.CentreX(), 60.0, 2.0);
    // Two leading spaces widen the centred line and push the digit right by half their width, that
    // is by one space. They leave no ink, so the width of the box stays the same.
    EXPECT_GT(padded.CentreX(), alone.CentreX() + 2.0);
    EXPECT_EQ(padded.Width(), alone.Width());
}

TEST_F(LabelTest, TabsAreExpanded) {
    Make("SS_LEFT", 180, 30);
    const Box spaced = Ink("a b");
    const Box tabbed = Ink("a\tb");
    // A tab stop is eight average characters; a space is far narrower.
    EXPECT_GT(tabbed.Width(), spaced.Width() + 20);
}

TEST_F(LabelTest, CentreImageCentresOneLineBothWaysAndLinesOnlyAcross) {
    Make("SS_LEFT | SS_CENTERIMAGE", 120, 60);
    const Box single = Ink("Hi");
    // The control is 120 by 60, so its centre is at 60, 30. One line is centred both ways although
    // the style says left; two lines start at the top and are centred only across.
    EXPECT_NEAR(single.CentreY(), 30.0, 2.0);
    EXPECT_NEAR(single.CentreX(), 60.0, 2.0);
    const Box lines = Ink("Hi\r\nHo");
    EXPECT_LT(lines.top, 4);
    EXPECT_GT(lines.Height(), single.Height() + 6);
    EXPECT_NEAR(lines.CentreX(), 60.0, 3.0);
}

TEST_F(LabelTest, SetFontSizeKeepsTheFaceAndTheWeight) {
    Make("SS_LEFT", 200, 50);
    m_label.SetFontName("Liberation Mono", ANSI_CHARSET).SetFontSize(20);
    // A fixed-pitch face survives the size change: narrow and wide letters take one width.
    EXPECT_EQ(Ink("iiii").Width() / 10, Ink("mmmm").Width() / 10);

    m_label.SetFontName("Liberation Sans", ANSI_CHARSET).SetFontSize(20);
    const std::size_t normal = Ink("Weight").count;
    m_label.SetFontBold(TRUE).SetFontSize(20);
    // Bold strokes must add more than a tenth: with 200 normal pixels, at least 221 are wanted.
    EXPECT_GT(Ink("Weight").count, normal + normal / 10);
}

TEST_F(LabelTest, BoldIsSevenHundredAndNotBoldFourHundred) {
    Make("SS_LEFT", 200, 40);
    LOGFONT font{};
    // A negative height asks for the character height itself, without the internal leading.
    font.lfHeight = -16;
    std::strcpy(font.lfFaceName, "Liberation Sans");
    font.lfWeight = FW_NORMAL;
    m_label.SetLogFont(font);
    const Image normal = Show("Weight");
    font.lfWeight = FW_BOLD;
    m_label.SetLogFont(font);
    const Image bold = Show("Weight");
    // If the two weights looked alike, the comparisons below would prove nothing, so the test
    // stops here.
    ASSERT_NE(bold.pixels, normal.pixels);

    // From a bold description, not bold is 400; from a light one, bold is 700.
    m_label.SetFontBold(FALSE);
    EXPECT_EQ(Show("Weight").pixels, normal.pixels);
    font.lfWeight = FW_LIGHT;
    m_label.SetLogFont(font);
    m_label.SetFontBold(TRUE);
    EXPECT_EQ(Show("Weight").pixels, bold.pixels);
}

TEST_F(LabelTest, ASystemColourChangeRefreshesOnlyTheDefaultBackground) {
    Make("SS_LEFT", 40, 20);
    CLabel second;
    ASSERT_TRUE(second.SubclassWindow(GetDlgItem(m_dialog, kSecond)));
    second.SetBackground(RGB(0, 0, 200), 0, 0);
    // Empty texts keep glyphs away from the pixel sampled at the centre of each label.
    m_label.SetText("");
    second.SetText("");

    const int index = COLOR_BTNFACE;
    const COLORREF green = RGB(0, 160, 0);
    ASSERT_TRUE(SetSysColors(1, &index, &green));
    EXPECT_EQ(Capture(m_label.m_hWnd).At(20, 10), green);
    EXPECT_EQ(Capture(second.m_hWnd).At(20, 10), RGB(0, 0, 200));
}

// Band i of a black-to-white gradient over `width` columns, as the fixed point gives it.
COLORREF GradientColumn(int x, int width) {
    // At most 100 bands are drawn. A width of 130 gives 100 bands one pixel wide with a step of
    // 65280 / 100 = 652; column 129 would be band 129, is held at 99 and gets 99 * 652 / 256 =
    // 252. A width of 50 gives 50 bands, and its last column gets 49 * 1305 / 256 = 249, so
    // neither ends in pure white.
    const int segments = width < 100 ? width : 100;
    const int step = 255 * 256 / segments;
    const int bandWidth = width / segments;
    int band = x / bandWidth;
    if (band > segments - 1) {
        band = segments - 1;
    }
    const auto value = static_cast<BYTE>(band * step / 256);
    return RGB(value, value, value);
}

TEST_F(LabelTest, GradientsGiveOneBandPerColumnAtMostAndTheLastReachesTheRightEdge) {
    for (const int width : {50, 130}) {
        SCOPED_TRACE(width);
        // The old dialog is destroyed first so that `m_label` is free to be bound to the new
        // control. In the first round the handle is still null and nothing happens.
        if (IsWindow(m_dialog) != FALSE) {
            DestroyWindow(m_dialog);
        }
        Make("SS_LEFT", width, 10);
        m_label.SetBackground(kBlack, RGB(255, 255, 255), 1);
        const Image image = Show("");
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(image.At(x, 5), GradientColumn(x, width)) << "column " << x;
        }
        // Rectangle with the null pen stops one row short of the bottom.
        EXPECT_EQ(image.At(width / 2, 9), kBlack);
    }
}

TEST_F(LabelTest, TextFlashingAlternatesOnTimerTicks) {
    Make("SS_LEFT", 120, 30);
    m_label.SetText("Flash").SetTextColor(kRed).SetTextFlashing(TRUE);
    const std::vector<COLORREF> expected{kRed, kBlack, kRed, kBlack};
    for (const COLORREF colour : expected) {
        // Each round moves the clock by one flash interval. The first tick still shows the text
        // colour, the second shows black.
        platform::headless::AdvanceTimers(500);
        const Image image = Capture(m_label.m_hWnd);
        EXPECT_GT(image.Count(colour), 20u);
        EXPECT_EQ(image.Count(colour == kRed ? kBlack : kRed), 0u);
    }
}

TEST_F(LabelTest, StoppingBackgroundFlashingKeepsTheFlashKind) {
    // Stopping text flashing sets the kind to none; stopping background flashing leaves
    // the text kind, which paints the text in the (absent) brush's black.
    struct Case {
        const char* name;
        bool stopBackground;
        COLORREF text;
    };
    const Case cases[] = {
        {"text flashing stopped", false, kRed},
        {"background flashing stopped", true, kBlack},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (IsWindow(m_dialog) != FALSE) {
            DestroyWindow(m_dialog);
        }
        Make("SS_LEFT", 120, 30);
        // Counted after Make, so the difference is the label's timer alone. Either way of stopping
        // must end that timer; the rows differ only in the colour left behind.
        const std::size_t timers = platform::headless::LiveTimerCount();
        m_label.SetText("Flash").SetTextColor(kRed).SetTextFlashing(TRUE);
        EXPECT_EQ(platform::headless::LiveTimerCount(), timers + 1);
        if (row.stopBackground) {
            m_label.SetBackgroundFlashing(FALSE);
        } else {
            m_label.SetTextFlashing(FALSE);
        }
        EXPECT_EQ(platform::headless::LiveTimerCount(), timers);
        m_label.SetTextColor(kRed);  // paints with the phase the flash left
        EXPECT_GT(Capture(m_label.m_hWnd).Count(row.text), 20u);
    }
}

TEST_F(LabelTest, ReliefDrawsASecondCopyRaisedOrSunken) {
    Make("SS_LEFT", 120, 30);
    m_label.SetText("Relief").SetTextColor(kBlack);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const Box plain = InkBox(Capture(m_label.m_hWnd), face);
    m_label.SetRelief(TRUE, 0);
    const Box raised = ui_test::LighterBox(Capture(m_label.m_hWnd), face);
    m_label.SetRelief(TRUE, 1);
    const Box sunken = ui_test::LighterBox(Capture(m_label.m_hWnd), face);
    ASSERT_GT(raised.count, 0u);
    // The raised copy lies one pixel up and to the left of the text, the sunken one the same
    // distance down and to the right: with a text starting at column 5, they start at 4 and 6.
    // Only pixels lighter than the face are boxed, so the black text is left out.
    EXPECT_EQ(raised.left, plain.left - 1);
    EXPECT_EQ(raised.top, plain.top - 1);
    EXPECT_EQ(sunken.left, plain.left + 1);
    EXPECT_EQ(sunken.top, plain.top + 1);
}

TEST_F(LabelTest, RotatedTextTurnsAroundTheCentre) {
    Make("SS_LEFT", 100, 100);
    // The level text must be clearly wider than high, or the reversed proportions after the turn
    // would say little.
    const Box level = Ink("Rotated");
    EXPECT_GT(level.Width(), 2 * level.Height());
    m_label.SetTextAngle(90, TRUE);
    const Box turned = Ink("Rotated");
    EXPECT_GT(turned.Height(), 2 * turned.Width());
    // The baseline starts at the centre and runs upwards.
    EXPECT_NEAR(turned.bottom, 50, 3);
    EXPECT_LE(turned.right, 53);
}

// Clicks go to the desktop opener; a stand-in on PATH writes down what it was given.
class LinkTest : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        const std::filesystem::path opener = m_folder.Path() / "xdg-open";
        // The opener writes to a temporary name and then renames it, so the polling in Opened
        // cannot read a half-written file. The stream is a temporary and closes at the end of the
        // statement, before the script can be run.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$*\" > \"$0.args.tmp\"\n"
                                 "mv \"$0.args.tmp\" \"$0.args\"\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        m_arguments = opener.string() + ".args";
        const char* path = std::getenv("PATH");
        // The old value is copied at once, because setenv may invalidate the pointer that getenv
        // returned.
        m_path = path != nullptr ? path : "";
        // The folder goes in front so that this opener is found before an installed one; the rest
        // of PATH stays because the script needs mv.
        setenv("PATH", (m_folder.Path().string() + ":" + m_path).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", m_path.c_str(), 1);
        LabelTest::TearDown();
    }

    void Click() {
        // The first control lies at 0, 0 of the dialog, so the point 5, 5 falls on the label.
        // Running until idle lets the click be handled before the test goes on.
        ASSERT_TRUE(platform::headless::Click(m_dialog, POINT{5, 5}));
        platform::headless::RunUntilIdle();
    }

    // What the opener was given; empty when it has not run within a while.
    std::string Opened() {
        // The opener is a separate process and may finish later than the click, so its file is
        // awaited up to 500 times 10 ms, about five seconds.
        for (int tries = 0; tries < 500 && !std::filesystem::exists(m_arguments); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream file(m_arguments);
        std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // Removing the file makes the next call wait for its own click and not return the earlier
        // answer.
        std::filesystem::remove(m_arguments);
        return text;
    }

    platform_test::CTempDirectory m_folder;
    std::string m_arguments;
    std::string m_path;
};

TEST_F(LinkTest, AClickOpensTheTargetTheTextOrAMailAddress) {
    struct Case {
        const char* name;
        int kind;
        const char* target;
        const char* text;
        const char* opened;
    };
    // The rows cover the choice of what is opened: a hyperlink uses its target, or the text when
    // the target is empty, while a mail link ignores the target and puts "mailto:" before the
    // text.
    const Case cases[] = {
        {"hyperlink with target", 1, "https://example.org/q?a=1", "Site",
         "https://example.org/q?a=1"},
        {"hyperlink without target", 1, "", "https://example.org/", "https://example.org/"},
        {"mail link", 2, "ignored", "someone@example.org", "mailto:someone@example.org"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (IsWindow(m_dialog) != FALSE) {
            DestroyWindow(m_dialog);
        }
        Make("SS_LEFT", 120, 20);
        if (row.kind == 1) {
            m_label.SetHyperlink(TRUE, FALSE);
        } else {
            m_label.SetMailtoLink(TRUE, FALSE);
        }
        // A static control lets mouse clicks pass through to its parent unless it has SS_NOTIFY,
        // so making a link has to add the style.
        EXPECT_NE(m_label.GetStyle() & SS_NOTIFY, 0u);
        m_label.SetLinkTarget(row.target).SetText(row.text);
        Click();
        EXPECT_EQ(Opened(), row.opened);
        EXPECT_TRUE(notifications.empty());
    }
}

TEST_F(LinkTest, NotifyParentSendsTheClickCodeInsteadOfOpening) {
    Make("SS_LEFT", 120, 20);
    HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    m_label.SetHyperlink(TRUE, TRUE).SetClickCursor(hand).SetText("Notify");
    Click();
    // Exactly one notification is required before the first entry is read; its fields must name
    // the label by both window and id.
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].wParam, static_cast<WPARAM>(kFirst));
    EXPECT_EQ(notifications[0].header.hwndFrom, m_label.m_hWnd);
    EXPECT_EQ(notifications[0].header.idFrom, static_cast<UINT_PTR>(kFirst));
    EXPECT_EQ(notifications[0].header.code, 0x8200u);
    EXPECT_EQ(GetCursor(), hand);
    EXPECT_FALSE(std::filesystem::exists(m_arguments));

    m_label.SetHyperlink(FALSE, FALSE);
    // Turning the link off must take the style away again, so the label no longer catches clicks.
    EXPECT_EQ(m_label.GetStyle() & SS_NOTIFY, 0u);
}

// An unbound label has no window to take the text; the call must return quietly and leave the
// handle null.
TEST_F(LabelTest, SetTextWithoutAWindowDoesNothing) {
    CLabel unattached;
    unattached.SetText("nothing");
    EXPECT_EQ(unattached.m_hWnd, nullptr);
}

}  // namespace
