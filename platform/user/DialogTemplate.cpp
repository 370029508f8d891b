/*
 * Turns the text of a dialog template into a CDialogTemplate, and quotes strings so that they can
 * be put into such a text. ParseDialogTemplate cuts the text into lines and splits off the
 * keyword, ParseLine picks the fields that keyword takes, and CFieldReader reads them from left to
 * right with one cursor moving through the line. A step that fails returns false and leaves its
 * wording in `error`, which travels up until ParseDialogTemplate puts the line number before it. A
 * template that fails to parse is dropped whole.
 */
#include "platform/user/DialogTemplate.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/user/Styles.h"

namespace platform::user {

namespace {

struct CStyleName {
    std::string_view m_name;
    DWORD m_value;
};

// The size must equal the number of rows. A larger one would leave rows with an empty name, and
// StyleValue would then take an empty word, as after the bar in `WS_POPUP |`, for a style of value
// 0.
constexpr std::array<CStyleName, 57> kStyles{{
    {"WS_OVERLAPPED", WS_OVERLAPPED},
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME},
    {"WS_EX_NOPARENTNOTIFY", WS_EX_NOPARENTNOTIFY},
    {"WS_EX_TOPMOST", WS_EX_TOPMOST},
    {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT},
    {"WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE},
    {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
    {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
    {"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"SS_ICON", SS_ICON},
    {"SS_BLACKRECT", SS_BLACKRECT},
    {"SS_GRAYRECT", SS_GRAYRECT},
    {"SS_WHITERECT", SS_WHITERECT},
    {"SS_SIMPLE", SS_SIMPLE},
    {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP},
    {"SS_OWNERDRAW", SS_OWNERDRAW},
    {"SS_BITMAP", SS_BITMAP},
    {"SS_ETCHEDFRAME", SS_ETCHEDFRAME},
    {"SS_NOPREFIX", SS_NOPREFIX},
    {"SS_NOTIFY", SS_NOTIFY},
    {"SS_CENTERIMAGE", SS_CENTERIMAGE},
    {"SS_RIGHTJUST", SS_RIGHTJUST},
    {"SS_REALSIZEIMAGE", SS_REALSIZEIMAGE},
    {"SS_SUNKEN", SS_SUNKEN},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_GROUPBOX", BS_GROUPBOX},
    {"BS_OWNERDRAW", BS_OWNERDRAW},
    {"DS_ABSALIGN", DS_ABSALIGN},
    {"DS_SYSMODAL", DS_SYSMODAL},
    {"DS_3DLOOK", DS_3DLOOK},
    {"DS_FIXEDSYS", DS_FIXEDSYS},
    {"DS_NOFAILCREATE", DS_NOFAILCREATE},
    {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"DS_NOIDLEMSG", DS_NOIDLEMSG},
    {"DS_SETFOREGROUND", DS_SETFOREGROUND},
    {"DS_CONTROL", DS_CONTROL},
    {"DS_CENTER", DS_CENTER},
    {"DS_CENTERMOUSE", DS_CENTERMOUSE},
}};

// Reads one line's fields after its keyword: comma-separated strings, numbers and style
// expressions.
class CFieldReader {
public:
    // The reader keeps a view and no copy, so the text must outlive it. Methods that take `error`
    // write through it without a check, so it must not be null.
    explicit CFieldReader(std::string_view text) : m_text(text) {}

    bool AtEnd() {
        SkipSpace();
        return m_position >= m_text.size();
    }

    // Leaves the cursor just past the closing quote. The value is cleared and then built up one
    // character at a time, so after a failure it can hold the part read so far.
    bool String(std::string* value, std::string* error) {
        SkipSpace();
        if (m_position >= m_text.size() || m_text[m_position] != '"') {
            *error = "a quoted string expected";
            return false;
        }
        ++m_position;
        value->clear();
        while (m_position < m_text.size() && m_text[m_position] != '"') {
            char c = m_text[m_position++];
            // A backslash that ends the line is kept as a plain character; the loop then stops and
            // the missing closing quote is reported.
            if (c == '\\' && m_position < m_text.size()) {
                const char escaped = m_text[m_position++];
                switch (escaped) {
                    case 'n':
                        c = '\n';
                        break;
                    case 'r':
                        c = '\r';
                        break;
                    case 't':
                        c = '\t';
                        break;
                    case '\\':
                    case '"':
                        c = escaped;
                        break;
                    // Unknown escapes are refused instead of being passed through: `"C:\dir"`
                    // fails at `\d` and has to be written `"C:\\dir"`.
                    default:
                        *error = std::string("unknown escape \\") + escaped;
                        return false;
                }
            }
            value->push_back(c);
        }
        if (m_position >= m_text.size()) {
            *error = "the string has no closing quote";
            return false;
        }
        ++m_position;
        return true;
    }

    bool Number(int* value, std::string* error) {
        SkipSpace();
        const std::string_view word = Word();
        if (!ParseNumber(word, value)) {
            *error = "a number expected, not '" + std::string(word) + "'";
            return false;
        }
        return true;
    }

    // NAME | NAME | 0x10 ...
    bool Styles(DWORD* value, std::string* error) {
        *value = 0;
        // Each `|` must be followed by another name or number: `WS_POPUP |` reads an empty word
        // next and fails as an unknown style. Without a `|` the list ends, and whatever stands
        // there is left for the caller to accept or refuse.
        for (;;) {
            SkipSpace();
            const std::string_view word = Word();
            DWORD part = 0;
            if (!StyleValue(word, &part)) {
                *error = "unknown style '" + std::string(word) + "'";
                return false;
            }
            *value |= part;
            SkipSpace();
            if (m_position >= m_text.size() || m_text[m_position] != '|') {
                return true;
            }
            ++m_position;
        }
    }

    // A bare name ends at a blank, a comma or a `|`, so a class name that contains one of these
    // has to be quoted.
    bool Name(std::string* value, std::string* error) {
        SkipSpace();
        if (m_position < m_text.size() && m_text[m_position] == '"') {
            return String(value, error);
        }
        const std::string_view word = Word();
        if (word.empty()) {
            *error = "a class name expected";
            return false;
        }
        *value = std::string(word);
        return true;
    }

    bool Comma(std::string* error) {
        SkipSpace();
        if (m_position >= m_text.size() || m_text[m_position] != ',') {
            *error = "a comma expected";
            return false;
        }
        ++m_position;
        return true;
    }

    // The fields give a position and a size while RECT holds edges: `10, 20, 100, 50` becomes left
    // 10, top 20, right 110, bottom 70. `units` is written only once all four numbers have been
    // read.
    bool Rect(RECT* units, std::string* error) {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        if (!Number(&x, error) || !Comma(error) || !Number(&y, error) || !Comma(error) ||
            !Number(&width, error) || !Comma(error) || !Number(&height, error)) {
            return false;
        }
        *units = RECT{x, y, x + width, y + height};
        return true;
    }

private:
    // Counting `\r` as a blank lets fields be read the same from lines that end in `\r\n`. A `\n`
    // cannot turn up here, because the text was split at it.
    void SkipSpace() {
        while (m_position < m_text.size() &&
               (m_text[m_position] == ' ' || m_text[m_position] == '\t' ||
                m_text[m_position] == '\r')) {
            ++m_position;
        }
    }

    // Returns an empty view when the cursor is at a separator or at the end; Number, Styles and
    // Name each turn that into an error.
    std::string_view Word() {
        const std::size_t start = m_position;
        while (m_position < m_text.size() && m_text[m_position] != ',' &&
               m_text[m_position] != '|' && m_text[m_position] != ' ' &&
               m_text[m_position] != '\t' && m_text[m_position] != '\r') {
            ++m_position;
        }
        return m_text.substr(start, m_position - start);
    }

    // Takes decimal or 0x digits after an optional minus, so `-0x10` gives -16. The digits are
    // read into a wider type so that full 32-bit style values fit: 0xFFFFFFFF is accepted and
    // comes out as -1, while 0x100000000 is refused.
    static bool ParseNumber(std::string_view word, int* value) {
        bool negative = false;
        if (!word.empty() && word.front() == '-') {
            negative = true;
            word.remove_prefix(1);
        }
        int base = 10;
        // A bare `0x` does not count as a prefix. It is read as decimal, stops at the `x` and is
        // refused below.
        if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
            base = 16;
            word.remove_prefix(2);
        }
        unsigned long long magnitude = 0;
        const auto [end, code] =
            std::from_chars(word.data(), word.data() + word.size(), magnitude, base);
        // The digits must reach the end of the word, so `12px` is an error and not 12.
        if (word.empty() || code != std::errc() || end != word.data() + word.size() ||
            magnitude > 0xFFFFFFFFULL) {
            return false;
        }
        const auto bits = static_cast<DWORD>(magnitude);
        *value = negative ? -static_cast<int>(bits) : static_cast<int>(bits);
        return true;
    }

    static bool StyleValue(std::string_view word, DWORD* value) {
        for (const CStyleName& style : kStyles) {
            if (style.m_name == word) {
                *value = style.m_value;
                return true;
            }
        }
        // Going through int and back keeps all 32 bits, so 0x80000000 arrives as the same DWORD.
        int number = 0;
        if (ParseNumber(word, &number)) {
            *value = static_cast<DWORD>(number);
            return true;
        }
        return false;
    }

    std::string_view m_text;
    std::size_t m_position = 0;
};

// The chain stops at the first field that fails, with the reason for that field in `error`. The
// item may then be partly filled, and ParseLine does not add it.
bool ParseItem(CFieldReader& fields, CDialogItem* item, std::string* error) {
    if (!fields.String(&item->m_text, error) || !fields.Comma(error) ||
        !fields.Number(&item->m_id, error) || !fields.Comma(error) ||
        !fields.Name(&item->m_className, error) || !fields.Comma(error) ||
        !fields.Styles(&item->m_style, error) || !fields.Comma(error) ||
        !fields.Rect(&item->m_units, error)) {
        return false;
    }
    // The extended style is optional: at the end of the line m_exStyle stays 0, but anything else
    // there must be a comma and a style list.
    if (!fields.AtEnd() && (!fields.Comma(error) || !fields.Styles(&item->m_exStyle, error))) {
        return false;
    }
    return true;
}

// One line into the template; false with `error` saying what is wrong.
bool ParseLine(std::string_view keyword, CFieldReader& fields, bool* seenDialog,
               CDialogTemplate* dialog, std::string* error) {
    // A further DIALOG line is accepted and replaces the rectangle, just as a repeated STYLE,
    // EXSTYLE, CAPTION or FONT replaces the earlier values. Only CONTROL lines add up.
    if (keyword == "DIALOG") {
        *seenDialog = true;
        return fields.Rect(&dialog->m_units, error);
    }
    if (!*seenDialog) {
        *error = "the template must start with DIALOG";
        return false;
    }
    if (keyword == "STYLE") {
        return fields.Styles(&dialog->m_style, error);
    }
    if (keyword == "EXSTYLE") {
        return fields.Styles(&dialog->m_exStyle, error);
    }
    if (keyword == "CAPTION") {
        return fields.String(&dialog->m_caption, error);
    }
    if (keyword == "FONT") {
        return fields.Number(&dialog->m_fontPoints, error) && fields.Comma(error) &&
               fields.String(&dialog->m_fontFace, error);
    }
    if (keyword == "CONTROL") {
        CDialogItem item;
        if (!ParseItem(fields, &item, error)) {
            return false;
        }
        // The items keep the order of their CONTROL lines, and the controls are later created in
        // that order.
        dialog->m_items.push_back(std::move(item));
        return true;
    }
    *error = "unknown keyword '" + std::string(keyword) + "'";
    return false;
}

}  // namespace

// Here `error` may be null, unlike in the helpers: they write into the local `problem`, which is
// copied out only when the caller wants it.
std::optional<CDialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error) {
    CDialogTemplate dialog;
    bool seenDialog = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The text is advanced before the line is looked at, so the `continue` for skipped lines
        // cannot loop forever. A last line without a newline leaves the text empty.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Skipped lines are counted too, so that the number in a message matches the line in the
        // template.
        ++lineNumber;
        const std::size_t start = line.find_first_not_of(" \t\r");
        // `#` starts a comment only as the first character after blanks. After a field it is
        // surplus text, and the line is refused.
        if (start == std::string_view::npos || line[start] == '#') {
            continue;
        }
        line.remove_prefix(start);
        const std::size_t keywordEnd = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, keywordEnd);
        CFieldReader fields(keywordEnd == std::string_view::npos ? std::string_view()
                                                                 : line.substr(keywordEnd));
        std::string problem;
        bool parsed = ParseLine(keyword, fields, &seenDialog, &dialog, &problem);
        // The field readers stop after what they need, so leftovers such as a fifth number on a
        // DIALOG line are caught here.
        if (parsed && !fields.AtEnd()) {
            parsed = false;
            problem = "more than the line takes";
        }
        if (!parsed) {
            if (error != nullptr) {
                *error = "line " + std::to_string(lineNumber) + ": " + problem;
            }
            return std::nullopt;
        }
    }
    if (!seenDialog) {
        if (error != nullptr) {
            *error = "no DIALOG line";
        }
        return std::nullopt;
    }
    return dialog;
}

// The reverse of CFieldReader::String, whose escapes must stay in step with these. A raw newline
// has to be escaped because the parser splits the text into lines before it looks at quotes.
std::string QuoteTemplateString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '"':
                quoted += "\\\"";
                break;
            default:
                quoted.push_back(c);
                break;
        }
    }
    quoted.push_back('"');
    return quoted;
}

}  // namespace platform::user
