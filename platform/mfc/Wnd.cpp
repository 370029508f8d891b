/*
 * Binds C++ objects to window handles and passes window messages to them. SubclassWindow enters an
 * object in the handle map and installs AfxWndProc, which looks the object up and calls its
 * WindowProc; that tries OnWndMsg first and falls back to DefWindowProc, which reaches the
 * procedure the window had before. The message in progress is kept per thread so that Default can
 * pass it on, and the depth of nested dispatches decides when temporary wrappers are freed. Many
 * of the other methods forward m_hWnd to the platform call of the same name.
 */
#include "platform/mfc/Wnd.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/mfc/Temporaries.h"
#include "platform/user/Dialogs.h"

namespace {

// One user-interface thread binds windows; the map is the process's.
std::unordered_map<HWND, CWnd*>& Bound() {
    static std::unordered_map<HWND, CWnd*> bound;
    return bound;
}

// The message each nested dispatch of the thread is handling, for Default.
struct CurrentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// AfxWndProc sets this for the length of one dispatch and then puts the outer message back.
thread_local CurrentMessage current{nullptr, 0, 0, 0};
thread_local int dispatchDepth = 0;

LONG_PTR AsLong(WNDPROC proc) {
    return reinterpret_cast<LONG_PTR>(proc);  // NOLINT(performance-no-int-to-ptr)
}

WNDPROC AsProc(LONG_PTR value) {
    return reinterpret_cast<WNDPROC>(value);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd == nullptr) {
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
    // A handler that sends a message can enter this function again. Restoring the copy afterwards
    // lets the outer handler still call Default for its own message.
    const CurrentMessage outer = current;
    current = {hwnd, message, wParam, lParam};
    ++dispatchDepth;
    LRESULT result = 0;
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        // A handler's failure must not unwind through the platform's dispatch.
        result = 0;
    }
    // The handler may have unbound or deleted the object, so the pointer is compared with the
    // map's entry before it is used. Detach comes before PostNcDestroy, so an override may delete
    // the object; nothing below touches it.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) {
        wnd->Detach();
        wnd->m_pfnSuper = nullptr;
        wnd->PostNcDestroy();
    }
    --dispatchDepth;
    current = outer;
    // Outer handlers may still hold pointers from FromHandle, so only the outermost dispatch frees
    // them: a nested one that goes from depth 2 back to 1 leaves them alone.
    if (dispatchDepth == 0) {
        platform::DeleteTemporaries();
    }
    return result;
}

CWnd::~CWnd() {
    // After WM_NCDESTROY or Detach the handle is null and nothing is left to undo. An object that
    // is not the map's entry for its handle must not unbind the one that is.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        if (m_pfnSuper != nullptr) {
            UnsubclassWindow();
        } else {
            Detach();
        }
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    const auto found = Bound().find(hwnd);
    return found == Bound().end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (hwnd == nullptr) {
        return nullptr;
    }
    if (CWnd* bound = FromHandlePermanent(hwnd)) {
        return bound;
    }
    // Temporaries are not in the handle map and never unbind anything.
    static std::unordered_map<HWND, std::unique_ptr<CWnd>>& temporaries = [] {
        static std::unordered_map<HWND, std::unique_ptr<CWnd>> made;
        platform::AddTemporaryMap([] {
            // The destructor acts only on a non-null handle, so a wrapper that has lost its handle
            // goes without touching the window or the map.
            for (auto& [handle, wnd] : made) {
                wnd->m_hWnd = nullptr;
            }
            made.clear();
        });
        return std::ref(made);
    }();
    // The lookup adds an empty slot for a new handle, filled below; asking again before the
    // temporaries are cleared gives the same object.
    std::unique_ptr<CWnd>& temporary = temporaries[hwnd];
    if (temporary == nullptr) {
        temporary = std::make_unique<CWnd>();
        temporary->m_hWnd = hwnd;
    }
    return temporary.get();
}

BOOL CWnd::Attach(HWND hwnd) {
    // Keeps the binding one to one: an object holds at most one window, and a window that already
    // has an object is refused rather than taken over.
    if (m_hWnd != nullptr || hwnd == nullptr || FromHandlePermanent(hwnd) != nullptr) {
        return FALSE;
    }
    m_hWnd = hwnd;
    Bound()[hwnd] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    // Only the object's own entry is erased; a temporary wrapper has none.
    if (hwnd != nullptr && FromHandlePermanent(hwnd) == this) {
        Bound().erase(hwnd);
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // Attach runs only for a live window, so a failure here leaves the object unbound and the
    // window's procedure unchanged.
    if (::IsWindow(hwnd) == FALSE || !Attach(hwnd)) {
        return FALSE;
    }
    PreSubclassWindow();
    // The call returns the procedure it replaces, which DefWindowProc and UnsubclassWindow need
    // later.
    m_pfnSuper = AsProc(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, AsLong(&AfxWndProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    // When the dialog has no such control the handle is null, and SubclassWindow answers FALSE.
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
    // A window that is already gone cannot take its procedure back, but the object is unbound all
    // the same.
    if (m_pfnSuper != nullptr && ::IsWindow(m_hWnd) != FALSE) {
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, AsLong(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& /*cs*/) {
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    // The zero message ends the entry list, and the null base map ends the walk in OnWndMsg.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result) == FALSE) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Commands go to OnCommand alone; a map entry for WM_COMMAND would not be reached from here.
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam) == FALSE) {
            return FALSE;
        }
        *result = 0;
        return TRUE;
    }
    // The walk goes from the object's own map towards its bases and stops at the first match, so a
    // derived class's entry hides a base entry for the same message.
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nMessage != 0; ++entry) {
            if (entry->nMessage == message) {
                *result = entry->pfn(this, wParam, lParam);
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed window keeps its former behaviour through its old procedure; an object that was
    // only attached has none and gets the platform's default.
    if (m_pfnSuper != nullptr) {
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // The parameters come from the message as it was dispatched, so changing a handler's arguments
    // does not change what is passed on. It is meant to be called while a message is being
    // handled.
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

void CWnd::PostNcDestroy() {}

void CWnd::OnPaint() {
    Default();
}

void CWnd::OnTimer(UINT_PTR /*id*/) {
    Default();
}

void CWnd::OnLButtonDown(UINT /*flags*/, CPoint /*point*/) {
    Default();
}

BOOL CWnd::OnSetCursor(CWnd* /*wnd*/, UINT /*hitTest*/, UINT /*message*/) {
    return static_cast<BOOL>(Default());
}

void CWnd::OnSysColorChange() {
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC* /*dc*/) {
    return static_cast<BOOL>(Default());
}

void CWnd::GetWindowText(CString& text) const {
    const int length = ::GetWindowTextLength(m_hWnd);
    // One character more than the text, for the terminator the platform writes; `copied` does not
    // count it.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = ::GetWindowText(m_hWnd, buffer.data(), length + 1);
    text = CString(buffer.c_str(), copied);
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetWindowText(LPCSTR text) {
    ::SetWindowText(m_hWnd, text);
}

void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::ScreenToClient(POINT* point) const {
    ::ScreenToClient(m_hWnd, point);
}

void CWnd::ScreenToClient(LPRECT rect) const {
    // A rectangle is converted as two points, its top left and bottom right corners.
    POINT topLeft{rect->left, rect->top};
    POINT bottomRight{rect->right, rect->bottom};
    ::ScreenToClient(m_hWnd, &topLeft);
    ::ScreenToClient(m_hWnd, &bottomRight);
    *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CWnd::ClientToScreen(POINT* point) const {
    ::ClientToScreen(m_hWnd, point);
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE));
}

namespace {

BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    const auto old = static_cast<DWORD>(::GetWindowLongPtr(hwnd, index));
    // Removal comes first, so a bit in both masks ends up set. With old 0x5, remove 0x1 and add
    // 0x2 the result is 0x6; with old 0x6 the same call changes nothing and answers FALSE.
    const DWORD changed = (old & ~remove) | add;
    if (changed == old) {
        return FALSE;
    }
    ::SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(changed));
    // The position, size and order stay as they are; the call serves only to apply the caller's
    // flags, such as a new frame.
    if (flags != 0) {
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    }
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    return ::SetTimer(m_hWnd, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, void* region, UINT flags) {
    return ::RedrawWindow(m_hWnd, rect, region, flags);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

CFont* CWnd::GetFont() const {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): WM_GETFONT answers a handle
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()),
                  static_cast<LPARAM>(redraw));
}

BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::DestroyWindow() {
    return m_hWnd != nullptr ? ::DestroyWindow(m_hWnd) : FALSE;
}
