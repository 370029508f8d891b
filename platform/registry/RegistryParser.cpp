/*
 * Builds a registry tree from REGEDIT4 text in one pass over its lines. The loop in
 * ParseRegistryText trims a line, tells its kind by the first character and hands it to the key
 * reader or the value reader. The only state carried between lines is the tree and the current
 * key, which a key line moves and value lines write into. A failing reader returns false with its
 * reason in the line, and the first failure drops the tree, so the caller gets a whole tree or
 * null.
 */
#include "platform/registry/RegistryParser.h"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/registry/Registry.h"

namespace platform {
namespace {

// The carriage return is in the set because lines are split at '\n' alone. For "  a b \r" first is
// 2 and the last kept index is 4, so 4 - 2 + 1 = 3 characters remain. The result is a view into
// the caller's text.
std::string_view Trim(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// One line of the file being read; each step consumes from `m_rest` or sets `m_reason`.
struct CLine {
    // A view into the text given to the parser, so that text has to outlive the line.
    std::string_view m_rest;
    std::string m_reason;

    // Gives false so that a step can store its reason and leave in one return statement.
    bool Fail(std::string reason) {
        m_reason = std::move(reason);
        return false;
    }

    // A mismatch consumes nothing and sets no reason, which lets callers try one prefix after
    // another. substr clamps, so a rest shorter than the prefix simply does not match.
    bool Take(std::string_view prefix) {
        if (m_rest.substr(0, prefix.size()) != prefix) {
            return false;
        }
        m_rest.remove_prefix(prefix.size());
        return true;
    }

    // A string in quotes with \\ and \" escapes.
    bool Quoted(std::string& text) {
        // Appends to `text`, which callers pass in empty. The input "a\"b"=1 gives a"b and leaves
        // =1 in m_rest; after a failure `text` may hold part of the string.
        if (!Take("\"")) {
            return Fail("expected a string in quotes");
        }
        while (!m_rest.empty()) {
            const char c = m_rest.front();
            m_rest.remove_prefix(1);
            if (c == '"') {
                return true;
            }
            if (c == '\\') {
                // The empty test comes first because front() needs a character, and a backslash
                // may be the last one on the line.
                if (m_rest.empty() || (m_rest.front() != '\\' && m_rest.front() != '"')) {
                    return Fail("a backslash in a string must be followed by \\ or \"");
                }
                text += m_rest.front();
                m_rest.remove_prefix(1);
            } else {
                text += c;
            }
        }
        return Fail("a string in quotes is not closed");
    }

    // Up to `digits` hexadecimal digits, at least one.
    std::optional<DWORD> Hex(std::size_t digits) {
        DWORD number = 0;
        // The cap keeps 8 digits within 32 bits and leaves surplus digits unread: dword:123456789
        // reads 12345678, and End() then refuses the 9.
        const char* end = m_rest.data() + std::min(digits, m_rest.size());
        const auto [stop, error] = std::from_chars(m_rest.data(), end, number, 16);
        if (error != std::errc() || stop == m_rest.data()) {
            return std::nullopt;
        }
        m_rest.remove_prefix(static_cast<std::size_t>(stop - m_rest.data()));
        return number;
    }

    // Picks the form by its prefix and must use up the whole rest of the line. On failure `value`
    // may be half set, so the caller has to discard it.
    bool Data(CRegistryValue& value) {
        if (m_rest.substr(0, 1) == "\"") {
            std::string text;
            if (!Quoted(text)) {
                return false;
            }
            value = {REG_SZ, std::vector<BYTE>(text.begin(), text.end())};
            // The stored bytes include the closing NUL, which the text form leaves out. An empty
            // string "" thus becomes one zero byte, not an empty value.
            value.m_data.push_back(0);
            return End();
        }
        if (Take("dword:")) {
            const std::optional<DWORD> number = Hex(8);
            if (!number) {
                return Fail("expected up to 8 hexadecimal digits after dword:");
            }
            // Lowest byte first: dword:0000002a is stored as 2a 00 00 00.
            value = {REG_DWORD,
                     {static_cast<BYTE>(*number), static_cast<BYTE>(*number >> 8),
                      static_cast<BYTE>(*number >> 16), static_cast<BYTE>(*number >> 24)}};
            return End();
        }
        if (Take("hex:")) {
            value.m_type = REG_BINARY;
        } else if (Take("hex(")) {
            const std::optional<DWORD> type = Hex(8);
            if (!type || !Take("):")) {
                return Fail("expected hex(type): with the type in hexadecimal");
            }
            value.m_type = *type;
        } else if (m_rest == "-") {
            return Fail("a value deletion (=-) cannot be kept in the registry");
        } else {
            return Fail("expected a value: \"text\", dword:, hex: or hex(type):");
        }
        // With nothing after the colon the loop does not run, and the value is valid with no
        // bytes.
        value.m_data.clear();
        while (!m_rest.empty()) {
            // A comma is due before every byte but the first. A trailing one, as in "01,", is
            // taken here and then fails because Hex finds no digit.
            if (!value.m_data.empty() && !Take(",")) {
                return Fail("expected a comma between the bytes of a hex: value");
            }
            const std::size_t before = m_rest.size();
            const std::optional<DWORD> byte = Hex(2);
            // Hex is content with a single digit, so the consumed length is checked too; "1,2" is
            // refused at its first byte.
            if (!byte || before - m_rest.size() != 2) {
                return Fail("expected two hexadecimal digits for each byte of a hex: value");
            }
            value.m_data.push_back(static_cast<BYTE>(*byte));
        }
        return true;
    }

    bool End() { return m_rest.empty() || Fail("unexpected text after the value"); }
};

// "[HKEY_CLASSES_ROOT\A\B]": the key, created with the keys on its way.
bool ReadKeyLine(CLine& line, CRegistryKey& top, CRegistryKey*& key) {
    // The caller has seen the opening bracket. The length test also keeps size() - 2 from wrapping
    // below zero.
    if (line.m_rest.size() < 2 || line.m_rest.back() != ']') {
        return line.Fail("a key line must end with ]");
    }
    std::string_view path = line.m_rest.substr(1, line.m_rest.size() - 2);
    if (path.substr(0, 1) == "-") {
        return line.Fail("a key deletion ([-...]) cannot be kept in the registry");
    }
    key = &top;
    std::size_t depth = 0;
    while (true) {
        // Without a further backslash `slash` is npos, and substr then takes the remainder as the
        // last name. A path ending in a backslash leaves an empty name for the next round, which
        // is refused.
        const std::size_t slash = path.find('\\');
        const std::string_view name = path.substr(0, slash);
        if (name.empty()) {
            return line.Fail("a key name between backslashes is empty");
        }
        if (depth == 0) {
            // Roots are looked up and never created, so a misspelt one is an error instead of a
            // new branch.
            key = top.FindSubkey(name);
            if (key == nullptr) {
                return line.Fail("'" + std::string(name) +
                                 "' is not a root key (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER or "
                                 "HKEY_LOCAL_MACHINE)");
            }
        } else if (name.size() > kMaxKeyNameLength) {
            // `depth` counts levels below the root: 512 is still accepted and 513 is not. The
            // writer recurses once per level and relies on this bound.
            return line.Fail("a key name is longer than 255 characters");
        } else if (depth > kMaxKeyDepth) {
            return line.Fail("the key is more than 512 levels deep");
        } else {
            // Returns the present key if there is one, so a key may be named by several lines, and
            // parents need no line of their own.
            key = &key->AddSubkey(name);
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        path.remove_prefix(slash + 1);
        ++depth;
    }
}

// @="text" or "Name"=dword:00000001 and so on, into `key`.
bool ReadValueLine(CLine& line, CRegistryKey* key) {
    if (key == nullptr) {
        return line.Fail("a value comes before the first [key] line");
    }
    std::string name;
    // front() needs a character; the caller has already skipped blank lines. A name written as ""
    // stays empty and so means the default value, just like @.
    if (line.m_rest.front() == '"') {
        if (!line.Quoted(name)) {
            return false;
        }
    } else if (!line.Take("@")) {
        return line.Fail(
            "expected a [key] line, or a value line starting with @ or a name in quotes");
    }
    // Must follow the name directly: a space before the = is refused.
    if (!line.Take("=")) {
        return line.Fail("expected = after the value's name");
    }
    CRegistryValue value{REG_NONE, {}};
    if (!line.Data(value)) {
        return false;
    }
    // SetValue would silently overwrite, so repeats are caught here. The lookup ignores ASCII case
    // and also sees values from earlier blocks of the same key.
    if (key->FindValue(name) != nullptr) {
        return line.Fail(name.empty() ? std::string("the default value (@) is given twice")
                                      : "value \"" + name + "\" is given twice");
    }
    key->SetValue(name, std::move(value));
    return true;
}

}  // namespace

std::unique_ptr<CRegistryKey> ParseRegistryText(std::string_view text, CRegistryParseError& error) {
    std::unique_ptr<CRegistryKey> top = MakeEmptyRegistry();
    CRegistryKey* key = nullptr;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        CLine line{Trim(text.substr(0, end)), {}};
        // A last line without '\n' consumes everything and ends the loop. Removing the prefix
        // moves only the view, so `line` stays valid.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so that the reported number matches
        // the file.
        ++number;
        bool good = true;
        // Tested ahead of the skipping below: a blank line or comment in front of the header is
        // refused.
        if (number == 1) {
            good = line.m_rest == "REGEDIT4" || line.Fail("the first line is not REGEDIT4");
        } else if (line.m_rest.empty() || line.m_rest.front() == ';') {
            continue;
        } else if (line.m_rest.front() == '[') {
            good = ReadKeyLine(line, *top, key);
        } else {
            good = ReadValueLine(line, key);
        }
        if (!good) {
            error = {number, std::move(line.m_reason)};
            return nullptr;
        }
    }
    // Empty text never enters the loop. A header alone does, and yields a tree with just the empty
    // roots.
    if (number == 0) {
        error = {1, "the file is empty (the first line must be REGEDIT4)"};
        return nullptr;
    }
    return top;
}

}  // namespace platform
