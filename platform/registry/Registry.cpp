/*
 * Implements the registry calls on top of a file. A handle stands for a path of key names and a
 * set of rights, not for a node in memory: each call that needs a key resolves the handle, checks
 * the rights, and looks the path up in a freshly read tree or inside a file update. The exported
 * Reg functions hold g_mutex from start to end, and the helpers count on that. Fail records a
 * message for the calling thread, Done clears it on success, and LastRegistryError hands it out.
 */
#include "platform/registry/Registry.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryTree.h"

namespace {

using platform::CRegistryKey;
using platform::CRegistryValue;
using Path = std::vector<std::string>;

// An open key: the names from the top of the tree (its root first), and the rights it
// was opened with. Handles are numbers that are never used again, so a stale handle is
// refused rather than taken for a newer key.
struct COpenKey {
    // Holding names instead of a pointer lets the handle outlive any tree that was read; if the
    // key is deleted and made again under the same path, the handle finds it again.
    Path m_path;
    REGSAM m_access;
};

// One lock for the handles and the threads' changes; the file lock keeps other processes
// out.
std::mutex g_mutex;
// Predefined roots are not entered here; Resolve knows them by value.
std::map<UINT_PTR, COpenKey> g_handles;
UINT_PTR g_nextHandle = 0x10000;
// Kept per thread, so one thread's failure does not replace the message another is about to read.
thread_local std::string t_lastError;

// The file is looked up on every call, so that a change of QUILLMOSS_REGISTRY is seen.
platform::CRegistryFile File() {
    return platform::CRegistryFile(platform::RegistryPath());
}

// Joins the names with backslashes for messages: the path {A, B} reads A\B.
std::string Describe(const Path& path) {
    std::string text;
    for (const std::string& name : path) {
        text += text.empty() ? "" : "\\";
        text += name;
    }
    return text;
}

// Returns the error it is given, so a caller can record the message and leave in one statement.
LONG Fail(LONG error, std::string words) {
    t_lastError = std::move(words);
    return error;
}

// A failing result passes through with the message that Fail recorded; only success clears the
// text.
LONG Done(LONG result) {
    if (result == ERROR_SUCCESS) {
        t_lastError.clear();
    }
    return result;
}

// The key a handle names, with its rights; false for a handle that is not open.
bool Resolve(HKEY key, Path& path, REGSAM& access) {
    // The roots need no opening and carry full rights. Their order must match that of
    // platform::RootNames, as the index found here picks the name.
    const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
    for (std::size_t i = 0; i < std::size(roots); ++i) {
        if (key == roots[i]) {
            path = {platform::RootNames()[i]};
            access = KEY_ALL_ACCESS;
            return true;
        }
    }
    const auto found = g_handles.find(reinterpret_cast<UINT_PTR>(key));
    if (found == g_handles.end()) {
        return false;
    }
    // The path is copied, so callers may extend or move it without changing the open handle.
    path = found->second.m_path;
    access = found->second.m_access;
    return true;
}

bool HasControl(std::string_view name) {
    for (char c : name) {
        // The cast matters where char is signed: the bytes of a UTF-8 character are 0x80 and above
        // and would otherwise count as negative, hence as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            return true;
        }
    }
    return false;
}

// Appends the names of `subKey` (null or empty: none) to `path`.
LONG AppendSubKey(const char* call, LPCSTR subKey, Path& path) {
    std::string_view rest = subKey == nullptr ? "" : subKey;
    // Paths are relative to the handle's key, so a leading backslash is refused.
    if (rest.substr(0, 1) == "\\") {
        return Fail(ERROR_BAD_PATHNAME,
                    std::string(call) + ": key path '" + subKey + "' starts with a backslash");
    }
    while (!rest.empty()) {
        const std::size_t slash = rest.find('\\');
        const std::string_view name = rest.substr(0, slash);
        // Drops the name and its separator. "A\B" gives A, then B; "A\" gives only A, since
        // nothing is left after the separator; "A\\B" leaves an empty second name, which is
        // refused.
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        if (name.empty() || HasControl(name)) {
            return Fail(ERROR_BAD_PATHNAME, std::string(call) + ": key path '" + subKey +
                                                "' holds an empty name or a control character");
        }
        // path.size() counts the root and is tested before the name is added, so up to
        // kMaxKeyDepth names may follow the root.
        if (name.size() > platform::kMaxKeyNameLength || path.size() > platform::kMaxKeyDepth) {
            return Fail(ERROR_INVALID_PARAMETER,
                        std::string(call) + ": key path '" + subKey +
                            "' has a name longer than 255 characters or is over 512 levels deep");
        }
        path.emplace_back(name);
    }
    return ERROR_SUCCESS;
}

// The handle's key and the subkey's path, checked for `needed` rights.
LONG Prepare(const char* call, HKEY key, LPCSTR subKey, REGSAM needed, Path& base, Path& full) {
    REGSAM rights = 0;
    if (!Resolve(key, base, rights)) {
        return Fail(ERROR_INVALID_HANDLE, std::string(call) + ": the key handle is not open");
    }
    // Every needed bit must be present, not just one of them; a need of 0 passes with any handle.
    if ((rights & needed) != needed) {
        return Fail(ERROR_ACCESS_DENIED, std::string(call) + ": key " + Describe(base) +
                                             " was not opened with the rights this needs");
    }
    // `base` stays the handle's own key, so that later steps can tell a deleted handle key from a
    // missing subkey. Without a subkey both paths are equal.
    full = base;
    return AppendSubKey(call, subKey, full);
}

LONG ValueName(const char* call, LPCSTR name, std::string& text) {
    // A null name means the same as the empty one, the key's default value.
    text = name == nullptr ? "" : name;
    if (HasControl(text)) {
        return Fail(ERROR_INVALID_PARAMETER,
                    std::string(call) + ": a value name holds a control character");
    }
    return ERROR_SUCCESS;
}

LONG KeyDeleted(const char* call, const Path& base) {
    return Fail(ERROR_KEY_DELETED,
                std::string(call) + ": key " + Describe(base) + " has been deleted");
}

// The key at `full`, whose handle names `base`: ERROR_KEY_DELETED when the handle's own
// key is gone, ERROR_FILE_NOT_FOUND when only the subkey is missing.
template <class Key>
LONG Locate(const char* call, Key& top, const Path& base, const Path& full, Key*& found) {
    found = platform::FindKey(top, full);
    if (found != nullptr) {
        return ERROR_SUCCESS;
    }
    // Reached only when `full` is missing. If the handle's own key is there, just the subkey is
    // absent.
    if (platform::FindKey(top, base) == nullptr) {
        return KeyDeleted(call, base);
    }
    return Fail(ERROR_FILE_NOT_FOUND, std::string(call) + ": there is no key " + Describe(full));
}

// The key at `full`, created with any missing keys on the way from `base`, the handle's
// key (ERROR_KEY_DELETED when that is gone). `created` (may be null) tells whether one was.
LONG CreateKey(const char* call, CRegistryKey& top, const Path& base, const Path& full,
               CRegistryKey*& key, bool* created) {
    // The search starts at the handle's key, which must exist: a deleted key is not brought back
    // through an old handle.
    key = platform::FindKey(top, base);
    if (key == nullptr) {
        return KeyDeleted(call, base);
    }
    // The names up to base.size() are known to exist. With a base of 2 names and a full path of 4,
    // the names at 2 and 3 are added where missing; with equal paths the loop does nothing.
    for (std::size_t i = base.size(); i < full.size(); ++i) {
        bool added = false;
        key = &key->AddSubkey(full[i], &added);
        if (created != nullptr) {
            *created = *created || added;
        }
    }
    return ERROR_SUCCESS;
}

// On success `tree` owns what was read, and pointers found in it last only as long as it does.
LONG ReadTree(std::unique_ptr<CRegistryKey>& tree) {
    std::string failure;
    const LONG result = File().Read(tree, failure);
    return result == ERROR_SUCCESS ? result : Fail(result, failure);
}

// The change works on the tree the update hands it, so it has to look its keys up there; pointers
// from an earlier ReadTree belong to another tree.
LONG Change(const std::function<LONG(CRegistryKey&)>& change) {
    std::string failure;
    const LONG result = File().Update(change, failure);
    // A refused change has said why already; a failing file says it here.
    if (result != ERROR_SUCCESS && !failure.empty()) {
        return Fail(result, failure);
    }
    return result;
}

// The key of a call that only reads: the handle's key or its subkey, in the registry as
// the file holds it now (`tree` keeps it alive).
LONG ReadKey(const char* call, HKEY key, LPCSTR subKey, REGSAM needed, Path& full,
             std::unique_ptr<CRegistryKey>& tree, const CRegistryKey*& found) {
    Path base;
    // Each step runs only if the one before it succeeded, so a bad handle or path is refused
    // without reading the file.
    LONG outcome = Prepare(call, key, subKey, needed, base, full);
    if (outcome == ERROR_SUCCESS) {
        outcome = ReadTree(tree);
    }
    if (outcome == ERROR_SUCCESS) {
        // The const reference makes Locate search for a const key, as a reading call must not
        // change the tree.
        const CRegistryKey& top = *tree;
        outcome = Locate(call, top, base, full, found);
    }
    return outcome;
}

// Copies a value out as RegQueryValueEx does.
LONG CopyData(const char* call, const CRegistryValue& value, LPDWORD type, LPBYTE data,
              LPDWORD size) {
    // Without a size there is no telling how much the buffer holds. Leaving out both is fine and
    // asks for the type alone.
    if (data != nullptr && size == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER,
                    std::string(call) + ": a data buffer was given without its size");
    }
    if (type != nullptr) {
        *type = value.m_type;
    }
    if (size == nullptr) {
        return ERROR_SUCCESS;
    }
    const auto needed = static_cast<DWORD>(value.m_data.size());
    // Compared before the caller's size is overwritten with the needed one. For a 5-byte value and
    // a size of 4, the caller gets 5 back with ERROR_MORE_DATA, and the buffer is left untouched.
    const bool fits = *size >= needed;
    *size = needed;
    // No buffer: the caller asks for the size only, whatever the size held before.
    if (data == nullptr) {
        return ERROR_SUCCESS;
    }
    if (!fits) {
        return Fail(ERROR_MORE_DATA, std::string(call) +
                                         ": the buffer is too small: the value takes " +
                                         std::to_string(needed) + " bytes");
    }
    std::memcpy(data, value.m_data.data(), value.m_data.size());
    return ERROR_SUCCESS;
}

// Copies a name out as the enumeration calls do; the size is left alone when it is short.
LONG CopyName(const char* call, const std::string& text, LPSTR name, LPDWORD size) {
    // The terminator needs room too: "abc" is refused at a size of 3 and fits at 4. On success the
    // size reported is 3, without the terminator.
    if (*size <= text.size()) {
        return Fail(ERROR_MORE_DATA, std::string(call) +
                                         ": the name buffer is too small: the name takes " +
                                         std::to_string(text.size() + 1) + " characters");
    }
    std::memcpy(name, text.c_str(), text.size() + 1);
    *size = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

HKEY NewHandle(Path path, REGSAM access) {
    // Counts upwards and takes no number back, so closing a handle does not free its number for
    // another key. The HKEY has to carry the number unchanged, as Resolve and RegCloseKey cast it
    // back to find the entry.
    const UINT_PTR handle = g_nextHandle;
    g_nextHandle += 4;
    g_handles.emplace(handle, COpenKey{std::move(path), access});
    return platform::PredefinedKey(handle);
}

// Sets `name` of the key at `full` to `value`, creating the key when `create` is set.
LONG StoreValue(const char* call, const Path& base, const Path& full, bool create,
                const std::string& name, const CRegistryValue& value) {
    // The lambda runs inside Change, so capturing the caller's variables by reference is sound,
    // and the key is looked up in the very tree that is being changed.
    return Change([&](CRegistryKey& top) {
        CRegistryKey* key = nullptr;
        const LONG result = create ? CreateKey(call, top, base, full, key, nullptr)
                                   : Locate(call, top, base, full, key);
        if (result != ERROR_SUCCESS) {
            return result;
        }
        key->SetValue(name, value);
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}

}  // namespace

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD /*reserved*/, LPSTR /*keyClass*/,
                    DWORD /*options*/, REGSAM desired, LPSECURITY_ATTRIBUTES /*security*/,
                    PHKEY result, LPDWORD disposition) {
    const char* const call = "RegCreateKeyEx";
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (result == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, std::string(call) + ": no place for the handle");
    }
    *result = nullptr;
    // Without a subkey the call only opens the handle's own key again, so no right to create
    // subkeys is asked for.
    const bool named = subKey != nullptr && *subKey != '\0';
    Path base;
    Path full;
    LONG outcome = Prepare(call, key, subKey, named ? KEY_CREATE_SUB_KEY : 0, base, full);
    if (outcome != ERROR_SUCCESS) {
        return outcome;
    }
    // Most creations meet a key that is there already, and need not write.
    std::unique_ptr<CRegistryKey> tree;
    outcome = ReadTree(tree);
    if (outcome != ERROR_SUCCESS) {
        return outcome;
    }
    bool created = false;
    // The key is missing from the tree just read, but another process may add it before the update
    // starts. CreateKey therefore searches again, and `created` stays false if it finds the whole
    // path in place.
    if (platform::FindKey(*tree, full) == nullptr) {
        outcome = Change([&](CRegistryKey& top) {
            CRegistryKey* found = nullptr;
            return CreateKey(call, top, base, full, found, &created);
        });
        if (outcome != ERROR_SUCCESS) {
            return outcome;
        }
    }
    if (disposition != nullptr) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    *result = NewHandle(std::move(full), desired);
    return Done(ERROR_SUCCESS);
}

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM desired, PHKEY result) {
    const char* const call = "RegOpenKeyEx";
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (result == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, std::string(call) + ": no place for the handle");
    }
    *result = nullptr;
    Path full;
    std::unique_ptr<CRegistryKey> tree;
    const CRegistryKey* found = nullptr;
    // Opening needs no rights on the parent handle, only that it is open; the key must exist. The
    // rights asked for are kept with the new handle and checked when it is used.
    const LONG outcome = ReadKey(call, key, subKey, 0, full, tree, found);
    if (outcome != ERROR_SUCCESS) {
        return outcome;
    }
    *result = NewHandle(std::move(full), desired);
    return Done(ERROR_SUCCESS);
}

LONG RegCloseKey(HKEY key) {
    const std::lock_guard<std::mutex> guard(g_mutex);
    Path path;
    REGSAM access = 0;
    if (!Resolve(key, path, access)) {
        return Fail(ERROR_INVALID_HANDLE, "RegCloseKey: the key handle is not open");
    }
    // A predefined root has no entry, so closing it succeeds and it stays usable. Closing any
    // other handle twice fails in Resolve the second time.
    g_handles.erase(reinterpret_cast<UINT_PTR>(key));
    return Done(ERROR_SUCCESS);
}

LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD /*reserved*/, DWORD type, const BYTE* data,
                   DWORD size) {
    const char* const call = "RegSetValueEx";
    const std::lock_guard<std::mutex> guard(g_mutex);
    Path base;
    Path full;
    std::string valueName;
    LONG outcome = Prepare(call, key, nullptr, KEY_SET_VALUE, base, full);
    if (outcome == ERROR_SUCCESS) {
        outcome = ValueName(call, name, valueName);
    }
    if (outcome != ERROR_SUCCESS) {
        return outcome;
    }
    // A null pointer is accepted only with a size of 0, which stores an empty value.
    if (data == nullptr && size > 0) {
        return Fail(ERROR_INVALID_PARAMETER, std::string(call) + ": no data for a size of " +
                                                 std::to_string(size) + " bytes");
    }
    CRegistryValue value{type, std::vector<BYTE>(data, data + (data == nullptr ? 0 : size))};
    // A stored REG_SZ ends in a zero byte: "ab" given with size 2 is stored as 3 bytes, with size
    // 3 it is stored as it is, and empty data becomes a single zero. Other types are stored
    // untouched.
    if (type == REG_SZ && (value.m_data.empty() || value.m_data.back() != 0)) {
        value.m_data.push_back(0);
    }
    // The key is not created here; if it has gone since it was opened, the call answers
    // ERROR_KEY_DELETED.
    return Done(StoreValue(call, base, full, false, valueName, value));
}

LONG RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD /*reserved*/, LPDWORD type, LPBYTE data,
                     LPDWORD size) {
    const char* const call = "RegQueryValueEx";
    const std::lock_guard<std::mutex> guard(g_mutex);
    Path full;
    std::string valueName;
    std::unique_ptr<CRegistryKey> tree;
    const CRegistryKey* found = nullptr;
    // The name is checked before the handle, so a bad name is reported first and costs no reading
    // of the file.
    LONG outcome = ValueName(call, name, valueName);
    if (outcome == ERROR_SUCCESS) {
        outcome = ReadKey(call, key, nullptr, KEY_QUERY_VALUE, full, tree, found);
    }
    if (outcome != ERROR_SUCCESS) {
        return outcome;
    }
    const CRegistryValue* value = found->FindValue(valueName);
    if (value == nullptr) {
        return Fail(ERROR_FILE_NOT_FOUND, std::string(call) + ": key " + Describe(full) +
                                              " has no value '" + valueName + "'");
    }
    // `value` points into `tree`, which lives until the copy is done.
    return Done(CopyData(call, *value, type, data, size));
}

LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD /*size*/) {
    const char* const call = "RegSetValue";
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (type != REG_SZ || data == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, std::string(call) + ": takes a REG_SZ string only");
    }
    Path base;
    Path full;
    const LONG outcome = Prepare(call, key, subKey, KEY_SET_VALUE, base, full);
    if (outcome != ERROR_SUCCESS) {
        return outcome;
    }
    // The size parameter is ignored and the length taken from the string itself, terminator
    // included: "abc" is stored as 4 bytes.
    const CRegistryValue value{REG_SZ, std::vector<BYTE>(data, data + std::strlen(data) + 1)};
    // Writes the default value, whose name is empty, and creates the subkey and any missing keys
    // on the way to it.
    return Done(StoreValue(call, base, full, true, "", value));
}

LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, PLONG size) {
    const char* const call = "RegQueryValue";
    const std::lock_guard<std::mutex> guard(g_mutex);
    Path full;
    std::unique_ptr<CRegistryKey> tree;
    const CRegistryKey* found = nullptr;
    LONG outcome = ReadKey(call, key, subKey, KEY_QUERY_VALUE, full, tree, found);
    if (outcome != ERROR_SUCCESS) {
        return outcome;
    }
    // A key without a default value reads as the empty string, as on the platform.
    static const CRegistryValue empty{REG_SZ, {0}};
    const CRegistryValue* value = found->FindValue("");
    // Has to come before the cast below, which would turn a negative size into a very large one.
    if (size != nullptr && *size < 0) {
        return Fail(ERROR_INVALID_PARAMETER, std::string(call) + ": a negative buffer size");
    }
    // CopyData works with a DWORD while this call's size is a LONG, so the size goes through a
    // local variable.
    DWORD bytes = size == nullptr ? 0 : static_cast<DWORD>(*size);
    outcome = CopyData(call, value == nullptr ? empty : *value, nullptr,
                       reinterpret_cast<LPBYTE>(data), size == nullptr ? nullptr : &bytes);
    // Written back after a failed copy too, so a caller with a short buffer learns the size it
    // needs.
    if (size != nullptr) {
        *size = static_cast<LONG>(bytes);
    }
    return Done(outcome);
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD /*reserved*/,
                  LPSTR /*keyClass*/, LPDWORD /*classSize*/, PFILETIME /*lastWrite*/) {
    const char* const call = "RegEnumKeyEx";
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (name == nullptr || nameSize == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, std::string(call) + ": no buffer for the name");
    }
    Path full;
    std::unique_ptr<CRegistryKey> tree;
    const CRegistryKey* found = nullptr;
    LONG outcome = ReadKey(call, key, nullptr, KEY_ENUMERATE_SUB_KEYS, full, tree, found);
    if (outcome != ERROR_SUCCESS) {
        return outcome;
    }
    const CRegistryKey::Subkeys& subkeys = found->GetSubkeys();
    // The file is read anew on every call, so the index counts the subkeys as they are now.
    // Deleting or adding keys during an enumeration may shift the numbers.
    if (index >= subkeys.size()) {
        return Fail(ERROR_NO_MORE_ITEMS, std::string(call) + ": key " + Describe(full) +
                                             " has no subkey number " + std::to_string(index));
    }
    // The name is the map's key; it is copied out before `tree` goes.
    return Done(CopyName(call, std::next(subkeys.begin(), index)->first, name, nameSize));
}

LONG RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD /*reserved*/,
                  LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    const char* const call = "RegEnumValue";
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (name == nullptr || nameSize == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, std::string(call) + ": no buffer for the name");
    }
    Path full;
    std::unique_ptr<CRegistryKey> tree;
    const CRegistryKey* found = nullptr;
    LONG outcome = ReadKey(call, key, nullptr, KEY_QUERY_VALUE, full, tree, found);
    if (outcome != ERROR_SUCCESS) {
        return outcome;
    }
    const CRegistryKey::Values& values = found->GetValues();
    if (index >= values.size()) {
        return Fail(ERROR_NO_MORE_ITEMS, std::string(call) + ": key " + Describe(full) +
                                             " has no value number " + std::to_string(index));
    }
    const auto& [valueName, value] = *std::next(values.begin(), index);
    // The name goes first: if its buffer is short, the type, the data and the data size are left
    // alone. If only the data buffer is short, the name has already been written.
    outcome = CopyName(call, valueName, name, nameSize);
    if (outcome == ERROR_SUCCESS) {
        outcome = CopyData(call, value, type, data, dataSize);
    }
    return Done(outcome);
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
    const char* const call = "RegDeleteKey";
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (subKey == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, std::string(call) + ": no key name");
    }
    Path base;
    Path full;
    // Asks for no rights on the handle. An empty subkey string is accepted and names the handle's
    // own key.
    LONG outcome = Prepare(call, key, subKey, 0, base, full);
    if (outcome != ERROR_SUCCESS) {
        return outcome;
    }
    // A path of one name is a root, which has no parent to be removed from.
    if (full.size() == 1) {
        return Fail(ERROR_ACCESS_DENIED,
                    std::string(call) + ": the root key " + full[0] + " cannot be deleted");
    }
    outcome = Change([&](CRegistryKey& top) {
        CRegistryKey* found = nullptr;
        const LONG result = Locate(call, top, base, full, found);
        if (result != ERROR_SUCCESS) {
            return result;
        }
        // Only a key without subkeys can go, so a whole branch has to be deleted from the bottom
        // up. Its values go with it.
        if (!found->GetSubkeys().empty()) {
            return Fail(ERROR_ACCESS_DENIED,
                        std::string(call) + ": key " + Describe(full) + " still has subkeys");
        }
        // The parent is the path without its last name. It is sure to be found, because the key
        // itself was found below it. Handles still open on the deleted key answer
        // ERROR_KEY_DELETED from now on.
        platform::FindKey(top, Path(full.begin(), full.end() - 1))->RemoveSubkey(full.back());
        return static_cast<LONG>(ERROR_SUCCESS);
    });
    return Done(outcome);
}

LONG RegDeleteValue(HKEY key, LPCSTR name) {
    const char* const call = "RegDeleteValue";
    const std::lock_guard<std::mutex> guard(g_mutex);
    Path base;
    Path full;
    std::string valueName;
    LONG outcome = Prepare(call, key, nullptr, KEY_SET_VALUE, base, full);
    if (outcome == ERROR_SUCCESS) {
        outcome = ValueName(call, name, valueName);
    }
    if (outcome != ERROR_SUCCESS) {
        return outcome;
    }
    outcome = Change([&](CRegistryKey& top) {
        CRegistryKey* found = nullptr;
        const LONG result = Locate(call, top, base, full, found);
        if (result != ERROR_SUCCESS) {
            return result;
        }
        // RemoveValue answers false when there was no such value; that is reported as an error,
        // not taken as done.
        if (!found->RemoveValue(valueName)) {
            return Fail(ERROR_FILE_NOT_FOUND, std::string(call) + ": key " + Describe(full) +
                                                  " has no value '" + valueName + "'");
        }
        return static_cast<LONG>(ERROR_SUCCESS);
    });
    return Done(outcome);
}

// Empty after a call that succeeded. The pointer refers to the calling thread's own string, so
// copy the text before that thread makes another registry call.
const char* platform::LastRegistryError() {
    return t_lastError.c_str();
}
