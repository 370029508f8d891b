/*
 * Walks the tree depth first and appends one block per key to a single string, a key before its
 * subkeys. Each value gets the most readable form that still reads back to the same type and
 * bytes, with hex as the fallback. The recursion shares one path buffer, which every level extends
 * and then cuts back.
 */
#include "platform/registry/RegistryWriter.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/registry/Registry.h"

namespace platform {
namespace {

// The two escaped characters are the ones the reader unescapes: a\b is written as "a\\b".
void AppendQuoted(std::string& text, std::string_view value) {
    text += '"';
    for (char c : value) {
        if (c == '\\' || c == '"') {
            text += '\\';
        }
        text += c;
    }
    text += '"';
}

// A string that fits between quotes on one line: one NUL, at its end, and no control
// character that would break the line.
bool IsPlainString(const CRegistryValue& value) {
    const std::vector<BYTE>& data = value.m_data;
    // The empty test has to precede back() and end() - 1. A lone NUL leaves an empty range and
    // counts as plain, giving "". A NUL further in is below 0x20 and sends the value to hex.
    return value.m_type == REG_SZ && !data.empty() && data.back() == 0 &&
           std::none_of(data.begin(), data.end() - 1, [](BYTE b) { return b < 0x20; });
}

void AppendData(std::string& text, const CRegistryValue& value) {
    const std::vector<BYTE>& data = value.m_data;
    if (IsPlainString(value)) {
        // Leaves out the final NUL, which the reader puts back.
        AppendQuoted(text,
                     std::string_view(reinterpret_cast<const char*>(data.data()), data.size() - 1));
        return;
    }
    char buffer[32];
    // A REG_DWORD of any other size falls through to the hex form, since dword: can only express
    // four bytes. The casts come before the shifts so that the top byte is not shifted into the
    // sign bit of an int.
    if (value.m_type == REG_DWORD && data.size() == 4) {
        const DWORD number = static_cast<DWORD>(data[0]) | (static_cast<DWORD>(data[1]) << 8) |
                             (static_cast<DWORD>(data[2]) << 16) |
                             (static_cast<DWORD>(data[3]) << 24);
        std::snprintf(buffer, sizeof buffer, "dword:%08x", static_cast<unsigned>(number));
        text += buffer;
        return;
    }
    if (value.m_type == REG_BINARY) {
        text += "hex:";
    } else {
        std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(value.m_type));
        text += buffer;
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The separator goes in front of each byte but the first; the reader refuses a trailing
        // comma.
        std::snprintf(buffer, sizeof buffer, i == 0 ? "%02x" : ",%02x",
                      static_cast<unsigned>(data[i]));
        text += buffer;
    }
}

// An empty root gets no block, but its subkeys are still visited. `path` is the full name of `key`
// and is unchanged on return.
void AppendKey(std::string& text, std::string& path, const CRegistryKey& key, bool isRoot) {
    // Depth is bounded by kMaxKeyDepth, which the calls and the reader both keep.
    if (!isRoot || !key.GetValues().empty()) {
        text += '[';
        text += path;
        text += "]\n";
        for (const auto& [name, value] : key.GetValues()) {
            if (name.empty()) {
                text += '@';
            } else {
                AppendQuoted(text, name);
            }
            text += '=';
            AppendData(text, value);
            text += '\n';
        }
        text += '\n';
    }
    for (const auto& [name, subkey] : key.GetSubkeys()) {
        // Below HKEY_CURRENT_USER (17 characters) the subkey A grows the path to 19, and resize
        // brings it back to 17 for the next sibling.
        const std::size_t length = path.size();
        path += '\\';
        path += name;
        AppendKey(text, path, *subkey, false);
        path.resize(length);
    }
}

}  // namespace

void AppendKeyBlocks(std::string& text, const std::string& path, const CRegistryKey& key) {
    // A copy, because the recursion edits the path. No header is written here, and `key` gets a
    // block even if it is a root without values.
    std::string name = path;
    AppendKey(text, name, key, false);
}

std::string WriteRegistryText(const CRegistryKey& top) {
    std::string text = "REGEDIT4\n\n";
    for (const auto& [name, root] : top.GetSubkeys()) {
        std::string path = name;
        AppendKey(text, path, *root, true);
    }
    return text;
}

}  // namespace platform
