/*
 * Builds a one-button message box as dialog template text and runs it as a modal dialog. The text
 * is first measured in pixels with the dialog font, then converted to dialog units, from which the
 * box, the static and the button get their sizes. BoxProc ends the dialog, and its result becomes
 * the return value of MessageBox.
 */
#include "platform/user/MessageBox.h"

#include <algorithm>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/user/DialogTemplate.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/Window.h"

namespace platform::user {

namespace {

// The box's layout in dialog units: margins round the text, the button below it.
constexpr LONG kMargin = 7;
constexpr LONG kButtonWidth = 50;
constexpr LONG kButtonHeight = 14;
constexpr LONG kGap = 7;
constexpr LONG kMinimumTextHeight = 8;
constexpr int kFontPoints = 8;
constexpr char kFontFace[] = "MS Sans Serif";

// Returning TRUE for WM_INITDIALOG leaves the choice of the first focus to the dialog code.
// Commands other than OK and Cancel are left unhandled.
INT_PTR BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, IDOK);  // one button: every way out is OK
        return TRUE;
    }
    return FALSE;
}

// The text's size in pixels when wrapped at most `maxWidth` wide.
SIZE TextSize(const std::string& text, HFONT font, LONG maxWidth) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT rect{0, 0, maxWidth, 0};
    // DT_CALCRECT draws nothing and only adjusts rect to the wrapped text. DT_NOPREFIX keeps an
    // ampersand as a character, matching SS_NOPREFIX in the template, so the measured and the
    // shown text agree.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect,
             DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    // The font has to leave the device context before the caller deletes it.
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Converts pixels to dialog units, rounding up so that the text still fits. With base 6 and parts
// 4, 100 pixels give (400 + 5) / 6 = 67 units; 66 units would be only 99 pixels.
LONG UnitsUp(LONG pixels, LONG base, LONG parts) {
    return (pixels * parts + base - 1) / base;
}

// The box as a template: the text in a static, OK centred under it.
std::string BoxTemplate(const std::string& text, const std::string& caption) {
    HFONT font = CreateDialogFont(kFontPoints, kFontFace);
    const SIZE base = DialogBaseUnits(font);
    const LONG maxWidth = GetSystemMetrics(SM_CXSCREEN) * 5 / 8;
    const SIZE pixels = TextSize(text, font, maxWidth);
    DeleteObject(font);
    // The text area is at least as wide as the button, so the centred button cannot cross the
    // margins. At the minimum of 50 by 8 units the box is 64 by 43, with the button at (7, 22).
    const LONG textWidth = std::max(UnitsUp(pixels.cx, base.cx, 4), kButtonWidth);
    const LONG textHeight = std::max(UnitsUp(pixels.cy, base.cy, 8), kMinimumTextHeight);
    const LONG width = textWidth + 2 * kMargin;
    const LONG height = kMargin + textHeight + kGap + kButtonHeight + kMargin;
    const auto number = [](LONG value) { return std::to_string(value); };
    return "DIALOG 0, 0, " + number(width) + ", " + number(height) + "\n" +
           "STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT\n" + "CAPTION " +
           QuoteTemplateString(caption) + "\n" + "FONT " + number(kFontPoints) + ", " +
           QuoteTemplateString(kFontFace) + "\n" + "CONTROL " + QuoteTemplateString(text) +
           ", -1, STATIC, SS_LEFT | SS_NOPREFIX | WS_VISIBLE, " + number(kMargin) + ", " +
           number(kMargin) + ", " + number(textWidth) + ", " + number(textHeight) + "\n" +
           "CONTROL \"OK\", 1, BUTTON, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, " +
           number((width - kButtonWidth) / 2) + ", " + number(kMargin + textHeight + kGap) + ", " +
           number(kButtonWidth) + ", " + number(kButtonHeight) + "\n";
}

}  // namespace

}  // namespace platform::user

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT /*type*/) {
    try {
        const std::string body = text != nullptr ? text : "";
        const std::string title = caption != nullptr ? caption : "Error";
        const std::string source = platform::user::BoxTemplate(body, title);
        const INT_PTR result = DialogBoxIndirectParam(
            source.c_str(), static_cast<DWORD>(source.size()), owner, platform::user::BoxProc, 0);
        // Any result but IDOK, such as a dialog that could not be created, is reported as 0.
        return result == IDOK ? IDOK : 0;
    } catch (...) {
        return 0;  // no memory for the box
    }
}
