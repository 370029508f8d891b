/*
 * Finds the registry keys tied to a set of library paths by reading HKEY_CLASSES_ROOT in four
 * passes. The CLSID pass gathers the class names that the ProgID pass looks up, and the TypeLib
 * pass gathers the library names that the Interface pass looks up, so each gathering pass must
 * come before its lookup. One walk object serves the whole search and holds its first real error;
 * after that its reads come back empty, the loops run out and the error is returned at the end.
 * Keys found before the error stay in the output.
 */
#include "regsvr/LibraryEntries.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <set>
#include <string_view>

#include "platform/registry/Registry.h"

namespace regsvr {
namespace {

// GUIDs in the registry's string form, compared as the registry compares names.
struct CNoCaseLess {
    bool operator()(const std::string& left, const std::string& right) const {
        // Folds only ASCII letters, whatever the locale, so {AB} and {ab} count as one name in a
        // CNameSet.
        return std::lexicographical_compare(
            left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
                const auto lower = [](char c) {
                    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                };
                return lower(a) < lower(b);
            });
    }
};
using CNameSet = std::set<std::string, CNoCaseLess>;

// Walks HKEY_CLASSES_ROOT through the registry's calls. The first failure other than a
// missing key is kept, and everything after it finds nothing.
class CClassesWalk {
public:
    LONG Result() const { return m_result; }

    std::vector<std::string> Subkeys(const std::string& path) {
        std::vector<std::string> names;
        HKEY key = Open(path);
        char name[256];
        for (DWORD index = 0; key != nullptr; ++index) {
            // The call overwrites size with the length of the name, so the full buffer size must
            // be set again for each key.
            DWORD size = sizeof name;
            const LONG result =
                RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
            if (result != ERROR_SUCCESS) {
                // Running out of subkeys is the normal end; passed to Keep, it would be stored as
                // a failure and stop the rest of the search.
                if (result != ERROR_NO_MORE_ITEMS) {
                    Keep(result);
                }
                break;
            }
            names.emplace_back(name, size);
        }
        RegCloseKey(key);
        return names;
    }

    // The default value of the key, when it is a string.
    std::optional<std::string> Default(const std::string& path) {
        std::optional<std::string> value;
        HKEY key = Open(path);
        DWORD type = REG_NONE;
        DWORD size = 0;
        if (key != nullptr && Keep(RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size)) &&
            type == REG_SZ && size > 0) {
            std::string text(size, '\0');
            if (Keep(RegQueryValueEx(key, nullptr, nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(text.data()), &size))) {
                // The stored size usually counts the terminator: "abc" arrives as 4 bytes and is
                // cut to 3. Without a zero byte, find gives npos and min keeps the full size.
                text.resize(std::min<std::size_t>(text.find('\0'), text.size()));
                value = text;
            }
        }
        RegCloseKey(key);
        return value;
    }

private:
    HKEY Open(const std::string& path) {
        HKEY key = nullptr;
        if (m_result == ERROR_SUCCESS &&
            Keep(RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key))) {
            return key;
        }
        return nullptr;
    }

    // True for success; a missing key or value is no failure of the walk.
    bool Keep(LONG result) {
        if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND &&
            m_result == ERROR_SUCCESS) {
            m_result = result;
        }
        return result == ERROR_SUCCESS;
    }

    LONG m_result = ERROR_SUCCESS;
};

// Key names joined into a path.
std::string Join(std::initializer_list<std::string_view> names) {
    std::string path;
    for (const std::string_view name : names) {
        if (!path.empty()) {
            path += '\\';
        }
        path += name;
    }
    return path;
}

// Compares paths exactly, case included, unlike the GUID lookups; a missing value matches nothing.
bool Names(const std::optional<std::string>& value, const std::vector<std::string>& paths) {
    return value && std::find(paths.begin(), paths.end(), *value) != paths.end();
}

}  // namespace

LONG FindLibraryEntries(const std::vector<std::string>& paths, std::vector<std::string>& keys) {
    const std::string_view root = "HKEY_CLASSES_ROOT";
    CClassesWalk walk;
    CNameSet classes;
    for (const std::string& clsid : walk.Subkeys("CLSID")) {
        if (Names(walk.Default(Join({"CLSID", clsid, "InprocServer32"})), paths)) {
            classes.insert(clsid);
            keys.push_back(Join({root, "CLSID", clsid}));
        }
    }
    // The empty path opens HKEY_CLASSES_ROOT itself, so its direct subkeys are tried, whatever
    // they are; one without a CLSID subkey gives no value and is passed over.
    for (const std::string& name : walk.Subkeys("")) {
        const std::optional<std::string> clsid = walk.Default(Join({name, "CLSID"}));
        if (clsid && classes.count(*clsid) != 0) {
            keys.push_back(Join({root, name}));
        }
    }
    CNameSet libraries;
    for (const std::string& libid : walk.Subkeys("TypeLib")) {
        bool ours = false;
        for (const std::string& version : walk.Subkeys(Join({"TypeLib", libid}))) {
            for (const std::string& locale : walk.Subkeys(Join({"TypeLib", libid, version}))) {
                // Once one file matches, the short circuit skips further value reads, and the
                // library is listed once however many versions or locales match.
                ours =
                    ours ||
                    Names(walk.Default(Join({"TypeLib", libid, version, locale, "win32"})), paths);
            }
        }
        if (ours) {
            libraries.insert(libid);
            keys.push_back(Join({root, "TypeLib", libid}));
        }
    }
    for (const std::string& iid : walk.Subkeys("Interface")) {
        const std::optional<std::string> libid = walk.Default(Join({"Interface", iid, "TypeLib"}));
        if (libid && libraries.count(*libid) != 0) {
            keys.push_back(Join({root, "Interface", iid}));
        }
    }
    return walk.Result();
}

}  // namespace regsvr
