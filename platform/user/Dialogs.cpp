/*
 * Creates dialogs from template text, runs modal ones and supplies their default behaviour and
 * keyboard handling. Create parses the template, makes the font, the window and its controls, and
 * files a CDialogInfo under the window handle. Messages pass through DefDlgProc, which asks the
 * dialog procedure first and DefaultDialog second. For a modal dialog RunModal then fetches
 * messages until EndDialog has marked the record as ended or the record is gone. The record and
 * the template's font live until WM_NCDESTROY, so that message must reach DefaultDialog.
 */
#include "platform/user/Dialogs.h"
#include "platform/user/Handles.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/Resources.h"
#include "platform/user/DialogTemplate.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/Messages.h"
#include "platform/user/Styles.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClasses.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

namespace {

// What the dialog manager keeps for each dialog besides its window.
struct CDialogInfo {
    // The font in use, which WM_SETFONT can replace. It may be a stock font or one owned by
    // somebody else, so only m_ownFont is ever deleted.
    HFONT m_font = nullptr;
    HFONT m_ownFont = nullptr;  // made from the template, freed with the dialog
    // Measured once from the font chosen at creation; a later WM_SETFONT does not change it.
    SIZE m_baseUnits{};
    // Set by EndDialog and polled by RunModal, which then returns m_result.
    bool m_ended = false;
    INT_PTR m_result = 0;
    int m_defaultId = 0;  // set by DM_SETDEFID; 0: the template's default button
};

std::unordered_map<HWND, CDialogInfo>& Dialogs() {
    static std::unordered_map<HWND, CDialogInfo> dialogs;
    return dialogs;
}

// The pointer stays good while other dialogs come and go, but dies when this dialog's record is
// erased in WM_NCDESTROY. Look it up again after anything that may destroy the dialog.
CDialogInfo* InfoOf(HWND dialog) {
    auto& dialogs = Dialogs();
    const auto found = dialogs.find(dialog);
    return found == dialogs.end() ? nullptr : &found->second;
}

// One string per thread, so a failure on one thread does not overwrite the words another is about
// to read.
std::string& LastError() {
    thread_local std::string error;
    return error;
}

// Returns null so that creation code can return the call itself. The code is set last, after the
// string work.
HWND Fail(DWORD code, std::string words) {
    LastError() = std::move(words);
    SetLastError(code);
    return nullptr;
}

// Asks the control itself instead of reading its style, so a control of another class counts as
// well if it answers with one of these two codes.
bool IsPushButton(HWND hwnd) {
    return (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) !=
           0;
}

// The id of the default button: the one DM_SETDEFID set, else the first button whose
// style is BS_DEFPUSHBUTTON; 0 when there is none.
int DefaultId(HWND dialog, const CDialogInfo& info) {
    if (info.m_defaultId != 0) {
        return info.m_defaultId;
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if ((SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
            return GetDlgCtrlID(child);
        }
    }
    return 0;
}

// The dialog's own handling of what its procedure left alone.
LRESULT DefaultDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialogInfo* info = InfoOf(dialog);
    switch (message) {
        // Nothing is destroyed here: the dialog procedure gets the same command as from the cancel
        // button and decides. Passing the message on to DefWindowProc would destroy the window
        // without asking.
        case WM_CLOSE:
            // The close request is the cancel button.
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return 0;
        case WM_SETFONT:
            if (info != nullptr) {
                info->m_font = FromInteger<HFONT>(wParam);
            }
            return 0;
        case WM_GETFONT:
            return info != nullptr ? reinterpret_cast<LRESULT>(info->m_font) : 0;
        case DM_GETDEFID: {
            const int id = info != nullptr ? DefaultId(dialog, *info) : 0;
            // The id travels in the low word and the DC_HASDEFID mark in the high word, so a plain
            // 0 means there is no default button. PressEnter unpacks it the same way.
            return id != 0 ? MAKELONG(static_cast<WORD>(id), DC_HASDEFID) : 0;
        }
        case DM_SETDEFID: {
            if (info == nullptr) {
                return FALSE;
            }
            // The old button must be looked up before m_defaultId is overwritten, because
            // DefaultId reads that field.
            HWND old = GetDlgItem(dialog, DefaultId(dialog, *info));
            HWND next = GetDlgItem(dialog, static_cast<int>(wParam));
            info->m_defaultId = static_cast<int>(wParam);
            // When the same button is set again it must not lose its default look first. The
            // IsPushButton test keeps BM_SETSTYLE away from other controls, whose kind of button
            // it would change.
            if (old != nullptr && old != next && IsPushButton(old)) {
                SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            }
            if (next != nullptr && IsPushButton(next)) {
                SendMessage(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            }
            return TRUE;
        }
        case WM_SETFOCUS:
            // Focus given to the dialog itself is handed to its first usable control. Without such
            // a control it stays on the dialog.
            if (HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE)) {
                SetFocus(first);
            }
            return 0;
        case WM_NCDESTROY:
            // The last point at which the record exists. The font goes first, since erasing the
            // record makes `info` invalid.
            if (info != nullptr && info->m_ownFont != nullptr) {
                DeleteObject(info->m_ownFont);
            }
            Dialogs().erase(dialog);
            return DefWindowProc(dialog, message, wParam, lParam);
        default:
            return DefWindowProc(dialog, message, wParam, lParam);
    }
}

// Messages whose answer is what the dialog procedure returns rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    // The colour messages are answered with a brush and WM_INITDIALOG with whether to set the
    // focus, so the procedure's return value is itself the answer.
    return message == WM_INITDIALOG || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN ||
           message == WM_CTLCOLORDLG;
}

// Shared by the resource and the in-memory entry points; `name` only serves to label error
// messages. Null means failure, with the reason left for LastDialogError.
HWND Create(const std::string& text, const std::string& name, HINSTANCE instance, HWND owner,
            DLGPROC proc, LPARAM param) {
    std::string problem;
    const auto parsed = ParseDialogTemplate(text, &problem);
    if (!parsed) {
        return Fail(ERROR_INVALID_DATA, name + ": " + problem);
    }
    const CDialogTemplate& dialog = *parsed;
    CDialogInfo info;
    if ((dialog.m_style & DS_SETFONT) != 0) {
        info.m_ownFont = CreateDialogFont(dialog.m_fontPoints, dialog.m_fontFace);
        if (info.m_ownFont == nullptr) {
            return Fail(GetLastError(),
                        name + ": the font \"" + dialog.m_fontFace + "\" could not be made");
        }
        info.m_font = info.m_ownFont;
    } else {
        // A stock font is not ours to delete, so m_ownFont stays null.
        info.m_font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    }
    info.m_baseUnits = DialogBaseUnits(info.m_font);
    DWORD exStyle = dialog.m_exStyle;
    if ((dialog.m_style & DS_MODALFRAME) != 0) {
        exStyle |= WS_EX_DLGMODALFRAME;
    }
    // The window is made hidden even if the template says WS_VISIBLE, so that it does not appear
    // before its controls exist and WM_INITDIALOG has run. The style is honoured at the end.
    const DWORD style = dialog.m_style & ~WS_VISIBLE;
    const RECT client = UnitsToPixels(dialog.m_units, info.m_baseUnits);
    RECT frame{0, 0, Width(client), Height(client)};
    // The template's rectangle describes the client area. This grows it by border and caption,
    // moving left and top to zero or below, and adding them to the client position gives the outer
    // corner: client left 30 and frame left -3 put the window at 27.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    POINT position{client.left + frame.left, client.top + frame.top};
    const bool child = (style & WS_CHILD) != 0;
    // A position of 0, 0 is treated like DS_CENTER. Centring is on the screen, not on the owner: a
    // frame 400 wide on a screen 1920 wide starts at (1920 - 400) / 2 = 760.
    if (!child &&
        ((style & DS_CENTER) != 0 || (dialog.m_units.left == 0 && dialog.m_units.top == 0))) {
        const SIZE screen = Backend().ScreenSize();
        position = POINT{(screen.cx - Width(frame)) / 2, (screen.cy - Height(frame)) / 2};
    } else if (!child && owner != nullptr) {
        // Other positions count from the owner's client area and are turned into screen
        // coordinates. A child dialog keeps its position relative to its parent.
        ClientToScreen(owner, &position);
    }
    HWND hwnd =
        CreateWindowEx(exStyle, WC_DIALOG, dialog.m_caption.c_str(), style, position.x, position.y,
                       Width(frame), Height(frame), owner, nullptr, instance, nullptr);
    if (hwnd == nullptr) {
        if (info.m_ownFont != nullptr) {
            DeleteObject(info.m_ownFont);
        }
        return Fail(GetLastError(), name + ": the dialog window could not be made");
    }
    // The record must be in place before the messages below, since WM_SETFONT and calls such as
    // MapDialogRect or EndDialog from the procedure look it up. From here on the font belongs to
    // the record, so later failures only have to destroy the window.
    Dialogs()[hwnd] = info;
    SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if ((dialog.m_style & DS_SETFONT) != 0) {
        // Sent only for a font from the template, and before WM_INITDIALOG. The controls below get
        // the font either way.
        SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(info.m_font), FALSE);
    }
    for (const CDialogItem& item : dialog.m_items) {
        const RECT rect = UnitsToPixels(item.m_units, info.m_baseUnits);
        // Ids are cut to 16 bits, so -1 becomes 65535. GetDlgItem compares 16 bits as well and
        // still finds the control under -1.
        const auto id = static_cast<WORD>(item.m_id);
        // WS_CHILD is added whatever the template says, and WS_EX_NOPARENTNOTIFY keeps the
        // controls from sending WM_PARENTNOTIFY to the dialog.
        HWND control = CreateWindowEx(
            item.m_exStyle | WS_EX_NOPARENTNOTIFY, item.m_className.c_str(), item.m_text.c_str(),
            item.m_style | WS_CHILD, rect.left, rect.top, Width(rect), Height(rect), hwnd,
            FromInteger<HMENU>(static_cast<UINT_PTR>(id)), instance, nullptr);
        if (control == nullptr) {
            // With DS_NOFAILCREATE the dialog simply goes without this control; otherwise one
            // failed control fails the whole dialog.
            if ((dialog.m_style & DS_NOFAILCREATE) != 0) {
                continue;
            }
            // Saved first, because destroying the window may set another error code.
            const DWORD code = GetLastError();
            DestroyWindow(hwnd);
            return Fail(code, name + ": control " + std::to_string(item.m_id) + " of class " +
                                  item.m_className + " could not be made");
        }
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(info.m_font), FALSE);
    }
    // This works while the dialog is still hidden, because GetNextDlgTabItem looks at each
    // control's own WS_VISIBLE style and not at whether it is on screen.
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    const LRESULT focus = SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The procedure may have destroyed the dialog while handling WM_INITDIALOG, so the handle is
    // checked before it is used again.
    if (!IsWindow(hwnd)) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, name + ": the dialog went during WM_INITDIALOG");
    }
    // A nonzero answer asks for the focus to go to `first`; zero leaves it where the procedure put
    // it. The control itself may also be gone by now.
    if (focus != 0 && first != nullptr && IsWindow(first)) {
        SetFocus(first);
    }
    if ((dialog.m_style & WS_VISIBLE) != 0) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
    }
    // Leaves no words of an earlier failure behind after a success.
    LastError().clear();
    return hwnd;
}

// The template text of resource `name` of `instance`; false when there is none.
bool TemplateText(HINSTANCE instance, LPCSTR name, std::string* text, std::string* label) {
    *label = IS_INTRESOURCE(name)
                 ? "dialog template " + std::to_string(reinterpret_cast<UINT_PTR>(name))
                 : "dialog template " + std::string(name);
    // The label is already filled in at this point, so the caller can name the template when the
    // lookup fails. A numeric name is an id packed into the pointer and must not be read as a
    // string.
    HRSRC resource = FindResource(instance, name, RT_DIALOG);
    if (resource == nullptr) {
        return false;
    }
    HGLOBAL loaded = LoadResource(instance, resource);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    if (bytes == nullptr) {
        return false;
    }
    // The length comes from the resource, so the text need not end in a zero byte.
    text->assign(bytes, SizeofResource(instance, resource));
    return true;
}

// The variable comes from glibc by way of <cerrno>, and leaves out the directory.
const char* ProgramName() {
    return program_invocation_short_name;
}

// Returns the value given to EndDialog, or -1 if the loop stops for another reason.
INT_PTR RunModal(HWND dialog, HWND owner) {
    CWindowRecord* ownerTop = TopLevelOf(owner);
    HWND ownerWindow = ownerTop != nullptr ? ownerTop->m_handle : nullptr;
    // Only an owner that was enabled is disabled here and enabled again later. If it was already
    // disabled, by an outer modal dialog for example, it stays so when this one closes.
    const bool disabledOwner = ownerWindow != nullptr && IsWindowEnabled(ownerWindow) != FALSE;
    if (disabledOwner) {
        EnableWindow(ownerWindow, FALSE);
    }
    const CDialogInfo* info = InfoOf(dialog);
    // EndDialog may already have been called during WM_INITDIALOG. The dialog is then not shown
    // here, and the loop leaves on its first pass with the result.
    if (info != nullptr && !info->m_ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
    }
    INT_PTR result = -1;
    for (;;) {
        // Looked up afresh on every pass, because the message just handled may have destroyed the
        // dialog and its record.
        info = InfoOf(dialog);
        if (info == nullptr) {
            break;  // destroyed without EndDialog
        }
        if (info->m_ended) {
            result = info->m_result;
            break;
        }
        MSG msg{};
        // The null window fetches messages for all windows of the thread, so the others keep
        // painting and working while the dialog is up.
        const BOOL fetched = GetMessage(&msg, nullptr, 0, 0);
        if (fetched == -1) {
            char caption[256] = "";
            GetWindowText(dialog, caption, sizeof(caption));
            std::fprintf(stderr, "%s: the dialog \"%s\" ended without an answer: %s\n",
                         ProgramName(), caption, Backend().Failure().c_str());
            break;
        }
        if (fetched == 0) {
            // The quit request is for the loop outside: give it back and stop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // FALSE means the message belongs to another window and still has to be dispatched; after
        // TRUE it has been dealt with.
        if (IsDialogMessage(dialog, &msg) == FALSE) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The owner is enabled before the dialog is destroyed, since a disabled window cannot take
    // over the activation. It may have been destroyed in the meantime, hence the check.
    if (disabledOwner && IsWindow(ownerWindow)) {
        EnableWindow(ownerWindow, TRUE);
        SetActiveWindow(ownerWindow);
    }
    // EndDialog only hides the window, so it is destroyed here. WM_NCDESTROY then frees the
    // record, from which `result` has already been copied.
    if (IsWindow(dialog)) {
        DestroyWindow(dialog);
    }
    return result;
}

LRESULT SendCommand(HWND dialog, int id, HWND control) {
    return SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                       reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button, else the default button, else IDOK.
void PressEnter(HWND dialog, HWND focus) {
    if (focus != nullptr && IsChild(dialog, focus) && IsPushButton(focus)) {
        SendCommand(dialog, GetDlgCtrlID(focus), focus);
        return;
    }
    const auto defaultId = static_cast<LRESULT>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    if (HIWORD(static_cast<UINT_PTR>(defaultId)) == DC_HASDEFID) {
        const int id = LOWORD(static_cast<UINT_PTR>(defaultId));
        HWND button = GetDlgItem(dialog, id);
        // A disabled default button swallows Enter: nothing is sent and IDOK is not tried. If no
        // control has the id, the command still goes out, with a null control.
        if (button == nullptr || IsWindowEnabled(button) != FALSE) {
            SendCommand(dialog, id, button);
        }
        return;
    }
    SendCommand(dialog, IDOK, GetDlgItem(dialog, IDOK));
}

}  // namespace

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::user

using platform::user::FromInteger;

using platform::user::CDialogInfo;
using platform::user::InfoOf;

// The pointer refers to the calling thread's string. Copy the text if it is needed after another
// dialog is created, since that rewrites or clears it.
const char* platform::LastDialogError() {
    return platform::user::LastError().c_str();
}

// A nonzero return from the dialog procedure means handled; zero passes the message on to
// DefaultDialog.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto proc = FromInteger<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
    if (proc != nullptr) {
        // Cleared so that a procedure that returns nonzero without setting a result yields 0 and
        // not a stale value. A nested message to the same dialog clears it too, so a procedure
        // should set DWLP_MSGRESULT just before it returns.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = proc(dialog, message, wParam, lParam);
        if (handled != 0) {
            // Once the window is gone its stored result cannot be read, so the procedure's own
            // return value has to do.
            if (platform::user::AnswersDirectly(message) || !IsWindow(dialog)) {
                return handled;
            }
            return GetWindowLongPtr(dialog, DWLP_MSGRESULT);
        }
        if (!IsWindow(dialog)) {
            return 0;
        }
    }
    return platform::user::DefaultDialog(dialog, message, wParam, lParam);
}

// Creates a modeless dialog: the caller's message loop has to pass messages to IsDialogMessage for
// the keyboard handling to work.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    std::string text;
    std::string label;
    if (!platform::user::TemplateText(instance, name, &text, &label)) {
        return platform::user::Fail(ERROR_RESOURCE_NAME_NOT_FOUND,
                                    label + " is not among the module's resources");
    }
    return platform::user::Create(text, label, instance, owner, proc, param);
}

HWND CreateDialogIndirectParam(LPCSTR templateText, DWORD size, HWND owner, DLGPROC proc,
                               LPARAM param) {
    if (templateText == nullptr) {
        return platform::user::Fail(ERROR_INVALID_PARAMETER, "no dialog template");
    }
    // Exactly `size` bytes are copied, so the text needs no closing zero and may be released after
    // the call.
    return platform::user::Create(std::string(templateText, size), "dialog template", nullptr,
                                  owner, proc, param);
}

// The dialog is created, and WM_INITDIALOG handled, before RunModal disables the owner. A return
// of -1 can mean failed creation, a loop that stopped early or EndDialog called with -1.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    HWND dialog = CreateDialogParam(instance, name, owner, proc, param);
    return dialog != nullptr ? platform::user::RunModal(dialog, owner) : -1;
}

INT_PTR DialogBoxIndirectParam(LPCSTR templateText, DWORD size, HWND owner, DLGPROC proc,
                               LPARAM param) {
    HWND dialog = CreateDialogIndirectParam(templateText, size, owner, proc, param);
    return dialog != nullptr ? platform::user::RunModal(dialog, owner) : -1;
}

// Only marks and hides the dialog; the window is destroyed by RunModal. A modeless dialog has no
// such loop and stays hidden until someone calls DestroyWindow.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    CDialogInfo* info = InfoOf(dialog);
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Both fields are written before ShowWindow, which can run the dialog procedure; `info` is not
    // used after that.
    info->m_ended = true;
    info->m_result = result;
    ShowWindow(dialog, SW_HIDE);
    // Wakes a modal loop that waits for input, so that it sees the end.
    PostMessage(dialog, WM_NULL, 0, 0);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    const platform::user::CWindowRecord* window = platform::user::FindWindow(dialog);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Only direct children are searched, and the first match wins if ids repeat. Comparing the low
    // 16 bits makes -1 and 65535 the same id.
    for (HWND child : window->m_children) {
        const platform::user::CWindowRecord* control = platform::user::FindWindow(child);
        if (control != nullptr && static_cast<WORD>(control->m_id) == static_cast<WORD>(id)) {
            return child;
        }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    return static_cast<int>(GetWindowLongPtr(hwnd, GWLP_ID));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SetWindowText(control, text) : FALSE;
}

// A result of 0 can mean an empty text as well as a missing control. In the latter case the buffer
// is not touched.
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? static_cast<UINT>(GetWindowText(control, buffer, size)) : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    const CDialogInfo* info = InfoOf(dialog);
    if (info == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Unlike UnitsToPixels, this scales every edge on its own: with a base width of 6, left 7 and
    // right 8 become 11 and 12.
    const SIZE base = info->m_baseUnits;
    *rect = RECT{platform::user::ScaleRounded(rect->left, base.cx, 4),
                 platform::user::ScaleRounded(rect->top, base.cy, 8),
                 platform::user::ScaleRounded(rect->right, base.cx, 4),
                 platform::user::ScaleRounded(rect->bottom, base.cy, 8)};
    return TRUE;
}

// Measures the system font, with the width in the low word and the height in the high word. A
// dialog with a font of its own has other units; MapDialogRect uses those.
LONG GetDialogBaseUnits() {
    const SIZE base =
        platform::user::DialogBaseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    return MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy));
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const platform::user::CWindowRecord* window = platform::user::FindWindow(dialog);
    if (window == nullptr || window->m_children.empty()) {
        return nullptr;
    }
    const std::vector<HWND>& children = window->m_children;
    const auto count = static_cast<long>(children.size());
    // Without a control the search starts just outside the list, so the first step lands on the
    // first child, or on the last one when going backwards.
    long start = previous != FALSE ? count : -1;
    for (long i = 0; i < count; ++i) {
        // A control nested inside a child counts as that child, so the search goes on from there.
        if (children[static_cast<std::size_t>(i)] == control ||
            IsChild(children[static_cast<std::size_t>(i)], control)) {
            start = i;
        }
    }
    const long step = previous != FALSE ? -1 : 1;
    for (long n = 1; n <= count; ++n) {
        // Wraps at both ends; the added count makes up for the negative remainder in C++. With 4
        // children, going back from 0 gives (-1 % 4 + 4) % 4 = 3. The last step returns to the
        // start, so a lone usable control finds itself.
        const long at = ((start + step * n) % count + count) % count;
        HWND candidate = children[static_cast<std::size_t>(at)];
        const auto style = static_cast<DWORD>(GetWindowLongPtr(candidate, GWL_STYLE));
        if ((style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0) {
            return candidate;
        }
    }
    return nullptr;
}

// TRUE means the message has been used up or dispatched here, and the caller must not dispatch it
// again.
BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    if (msg == nullptr || InfoOf(dialog) == nullptr ||
        (msg->hwnd != dialog && IsChild(dialog, msg->hwnd) == FALSE)) {
        return FALSE;
    }
    // The control that gets the message says which keys it wants for itself. The dialog's own
    // messages count as wanting none.
    const LRESULT wants = msg->hwnd != dialog ? SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam,
                                                            reinterpret_cast<LPARAM>(msg))
                                              : 0;
    if (msg->message == WM_KEYDOWN && (wants & DLGC_WANTALLKEYS) == 0) {
        switch (msg->wParam) {
            case VK_TAB:
                if ((wants & DLGC_WANTTAB) == 0) {
                    const BOOL back = GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE;
                    // The key is used up even when there is no control to move to.
                    if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), back)) {
                        SetFocus(next);
                    }
                    return TRUE;
                }
                break;
            case VK_RETURN:
                platform::user::PressEnter(dialog, GetFocus());
                return TRUE;
            case VK_ESCAPE:
                // The command is sent even if the dialog has no cancel button; the control is then
                // null.
                platform::user::SendCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
                return TRUE;
            default:
                break;
        }
    }
    // A control that asks for DLGC_WANTTAB alone gets the WM_KEYDOWN of Tab but not the `\t`
    // character, which also takes DLGC_WANTCHARS or DLGC_WANTALLKEYS.
    if (msg->message == WM_CHAR && (wants & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) == 0 &&
        (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B)) {
        return TRUE;  // the keys above did their work on WM_KEYDOWN
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
