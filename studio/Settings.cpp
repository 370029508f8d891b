/*
 * Stores two string values per add-in in the current user's registry: a "yes" flag and a list of
 * commands joined by line feeds. ReadValue and WriteValue do the registry work, and the public
 * functions only encode and decode. A failed read comes back as an empty string, so callers see it
 * as never connected or no buttons, while a failed write comes back as an error text.
 */
#include "studio/Settings.h"

#include "platform/registry/Registry.h"

namespace studio {
namespace {

std::string KeyOf(const std::string& progId) {
    return "Software\\Quillmoss\\Studio\\AddIns\\" + progId;
}

// Value `name` of the add-in's key; empty when there is none.
std::string ReadValue(const std::string& progId, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, KeyOf(progId).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return "";
    }
    std::string value;
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and learns only the type and size. The size includes the
    // terminating NUL, so "yes" reports 4.
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ && size > 0) {
        value.resize(size);
        if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(value.data()),
                            &size) != ERROR_SUCCESS) {
            value.clear();
        }
        // Drops the NUL that the registry data carries; after a failed read the string stays
        // empty.
        value.resize(value.empty() ? 0 : size - 1);
    }
    RegCloseKey(key);
    return value;
}

std::string WriteValue(const std::string& progId, const char* name, const std::string& value) {
    HKEY key = nullptr;
    const std::string path = KeyOf(progId);
    LONG error = RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                                REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
    if (error == ERROR_SUCCESS) {
        // The extra byte is the terminating NUL, which ReadValue takes off again.
        error = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }
    if (error != ERROR_SUCCESS) {
        return "cannot write the settings HKEY_CURRENT_USER\\" + path + ": " +
               platform::LastRegistryError();
    }
    return "";
}

}  // namespace

bool WasConnectedBefore(const std::string& progId) {
    return ReadValue(progId, "Connected") == "yes";
}

std::string RememberConnected(const std::string& progId) {
    return WriteValue(progId, "Connected", "yes");
}

std::vector<std::string> RememberedButtons(const std::string& progId) {
    std::vector<std::string> commands;
    const std::string value = ReadValue(progId, "Buttons");
    for (std::size_t start = 0; start < value.size();) {
        // For "A\nB" the first pass finds 1 and takes "A"; the second finds nothing, is clamped to
        // 3 and takes "B", and start becomes 4, which ends the loop.
        const std::size_t end = std::min(value.find('\n', start), value.size());
        commands.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return commands;
}

std::string RememberButtons(const std::string& progId, const std::vector<std::string>& commands) {
    std::string value;
    for (const std::string& command : commands) {
        // A line feed inside a command would split it in two when read back.
        value += (value.empty() ? "" : "\n") + command;
    }
    return WriteValue(progId, "Buttons", value);
}

}  // namespace studio
