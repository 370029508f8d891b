/*
 * Checks how window objects are tied to window handles: subclassing, message maps, unbinding when
 * either side ends first, style changes and modal dialogs. The probe classes write what their
 * handlers receive into a Seen that lives outside them, and the tests compare it with what was
 * sent. Everything runs on the headless platform, which has to be in use before a window is
 * created.
 */
#include "platform/mfc/Wnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/Static.h"
#include "platform/user/Headless.h"
#include "platform/user/Styles.h"

namespace {

// What the handlers of the test windows saw, in order.
struct Seen {
    std::vector<UINT> messages;
    UINT_PTR timer = 0;
    CPoint click;
};

// Holds a reference only, so the Seen must outlive the probe.
class CBaseProbe : public CStatic {
public:
    explicit CBaseProbe(Seen& seen) : m_seen(seen) {}

protected:
    void OnTimer(UINT_PTR id) {
        m_seen.messages.push_back(WM_TIMER);
        m_seen.timer = id;
        CStatic::OnTimer(id);
    }
    // WM_NULL marks the moment of binding in the list, so its order relative to the messages can
    // be checked.
    void PreSubclassWindow() override { m_seen.messages.push_back(WM_NULL); }

    Seen& m_seen;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CStatic)
ON_WM_TIMER()
END_MESSAGE_MAP()

// Handles clicks itself and leaves timers to its base class's map.
class CDerivedProbe : public CBaseProbe {
public:
    using CBaseProbe::CBaseProbe;

protected:
    void OnLButtonDown(UINT flags, CPoint point) {
        m_seen.messages.push_back(WM_LBUTTONDOWN);
        m_seen.click = point;
        CBaseProbe::OnLButtonDown(flags, point);
    }

    DECLARE_MESSAGE_MAP()
};

// WM_TIMER has no entry here, so the search goes on in the map of the class named second. Naming
// CStatic there would skip CBaseProbe's timer handler.
BEGIN_MESSAGE_MAP(CDerivedProbe, CBaseProbe)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class WndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::headless::Use());
        m_static = CreateWindowEx(0, "STATIC", "text", WS_POPUP | SS_LEFT, 0, 0, 40, 20, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(m_static, nullptr);
    }
    // A test may have destroyed the window itself, and TearDown also runs when SetUp failed before
    // creating it.
    void TearDown() override {
        if (IsWindow(m_static) != FALSE) {
            DestroyWindow(m_static);
        }
    }

    HWND m_static = nullptr;
};

TEST_F(WndTest, SubclassingRoutesMessagesThroughTheMapsAndTheOriginalProcedure) {
    Seen seen;
    CDerivedProbe probe(seen);
    ASSERT_TRUE(probe.SubclassWindow(m_static));
    EXPECT_EQ(CWnd::FromHandlePermanent(m_static), &probe);
    // The refused object must not disturb the first binding, nor does it add a second WM_NULL to
    // the list compared below.
    EXPECT_FALSE(CBaseProbe(seen).SubclassWindow(m_static));  // bound already

    SendMessage(m_static, WM_TIMER, 7, 0);
    // The point is packed with x = 3 in the low word and y = 4 in the high word; the map entry
    // unpacks it for the handler.
    SendMessage(m_static, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    // Not in any map: the static's own procedure keeps the text.
    SendMessage(m_static, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("changed"));
    CString text;
    probe.GetWindowText(text);

    EXPECT_EQ(seen.messages, (std::vector<UINT>{WM_NULL, WM_TIMER, WM_LBUTTONDOWN}));
    EXPECT_EQ(seen.timer, 7u);
    EXPECT_EQ(seen.click.x, 3);
    EXPECT_EQ(seen.click.y, 4);
    EXPECT_STREQ(text, "changed");
}

TEST_F(WndTest, ADestroyedWindowLeavesItsObjectUnbound) {
    Seen seen;
    CBaseProbe probe(seen);
    ASSERT_TRUE(probe.SubclassWindow(m_static));
    DestroyWindow(m_static);
    // Neither side may keep hold of the other: the object loses its handle and the handle no
    // longer leads to the object.
    EXPECT_EQ(probe.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(m_static), nullptr);
}

TEST_F(WndTest, AnObjectGoneBeforeItsWindowGivesTheProcedureBack) {
    {
        // Both the probe and its Seen end with this scope while the window lives on, so the
        // destructor has to restore the window's own procedure.
        Seen seen;
        CBaseProbe probe(seen);
        ASSERT_TRUE(probe.SubclassWindow(m_static));
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(m_static), nullptr);
    SendMessage(m_static, WM_TIMER, 1, 0);  // reaches no object that is gone
    // FromHandle makes a temporary object where FromHandlePermanent finds none.
    CWnd* temporary = CWnd::FromHandle(m_static);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, m_static);
}

TEST_F(WndTest, StylesChangeAndSayWhetherTheyDid) {
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(m_static));
    // The bits to remove come first, then the bits to add. Repeating the call below changes
    // nothing and so gives FALSE.
    EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER, SWP_DRAWFRAME));
    EXPECT_NE(wnd.GetStyle() & WS_BORDER, 0u);
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_STATICEDGE));
    EXPECT_NE(wnd.GetExStyle() & WS_EX_STATICEDGE, 0u);
    EXPECT_TRUE(wnd.ModifyStyleEx(WS_EX_STATICEDGE, 0));
    EXPECT_EQ(wnd.GetExStyle() & WS_EX_STATICEDGE, 0u);
    // Lets go of the living window, which TearDown then destroys.
    wnd.Detach();
}

TEST(DialogTest, AMissingTemplateIsNotCreatedAndDoModalGivesMinusOne) {
    ASSERT_TRUE(platform::headless::Use());
    const std::size_t windows = platform::headless::LiveWindowCount();
    CDialog dialog(999, nullptr);
    // No template 999 exists. The window count shows that nothing half made is left behind.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(platform::headless::LiveWindowCount(), windows);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

class CBindingDialog : public CDialog {
public:
    CBindingDialog() : CDialog(134, nullptr) {}

    Seen m_seen;
    // Declared after m_seen, so that the Seen is built before the probe and destroyed after it.
    CBaseProbe m_value{m_seen};
    HWND m_boundDuringInit = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, 1004, m_value);
    }
    BOOL OnInitDialog() override {
        // The base class runs the data exchange that binds m_value, so the handle can be read only
        // after this call.
        CDialog::OnInitDialog();
        m_boundDuringInit = m_value.m_hWnd;
        return TRUE;
    }
};

TEST(DialogTest, InitialisationBindsControlsAndEnterEndsWithOk) {
    ASSERT_TRUE(platform::headless::Use());
    CBindingDialog dialog;
    // DoModal returns only once the dialog has ended, so the key press must be queued before it.
    platform::headless::QueueIdleStep([] { platform::headless::PressKey(VK_RETURN); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_NE(dialog.m_boundDuringInit, nullptr);
    // A single WM_NULL: the control was bound just once.
    EXPECT_EQ(dialog.m_seen.messages, std::vector<UINT>{WM_NULL});
    EXPECT_EQ(dialog.m_value.m_hWnd, nullptr);  // unbound with its window
}

TEST(DialogTest, EscapeEndsWithCancel) {
    ASSERT_TRUE(platform::headless::Use());
    CBindingDialog dialog;
    platform::headless::QueueIdleStep([] { platform::headless::PressKey(VK_ESCAPE); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
