// A dialog template in the text form of res/dialogs/*.dlg:
//
//   DIALOG x, y, width, height
//   STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT
//   EXSTYLE ...                         (optional)
//   CAPTION "text"
//   FONT points, "face"
//   CONTROL "text", id, CLASS, STYLE | STYLE, x, y, width, height [, EXSTYLE | ...]
//
// Lines starting with # and blank lines are skipped. Strings take the escapes \n \r \t
// \\ and \". Styles are names of the tables this layer knows or numbers (decimal or 0x).
// Positions and sizes are in dialog units.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/Types.h"

namespace platform::user {

struct CDialogItem {
    std::string m_text;
    int m_id = 0;
    std::string m_className;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    RECT m_units{};  // left, top, right, bottom in dialog units
};

struct CDialogTemplate {
    RECT m_units{};
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    std::string m_caption;
    int m_fontPoints = 0;  // with DS_SETFONT
    std::string m_fontFace;
    std::vector<CDialogItem> m_items;
};

// The template, or nothing with `error` naming the line and what is wrong with it.
std::optional<CDialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error);

// A string in the template's quoted form, escapes and all (for templates built in code).
std::string QuoteTemplateString(std::string_view text);

}  // namespace platform::user
