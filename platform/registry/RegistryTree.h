// The registry's keys in memory: a tree whose top holds the predefined roots by name
// ("HKEY_CLASSES_ROOT", ...). Names are compared without regard to ASCII case and kept
// as they were first given; subkeys and values are kept in the order the enumeration
// calls and the file show them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/Types.h"

namespace platform {

// The platform's bounds: a key's name has at most 255 characters, and a tree is at most
// 512 keys deep below its root.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxKeyDepth = 512;

// Orders names as the platform's registry does: by their upper-case form, so "a_b"
// comes after "AZ". Bytes outside ASCII compare as they are.
struct CNameLess {
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const;
};

struct CRegistryValue {
    DWORD m_type;
    std::vector<BYTE> m_data;

    bool operator==(const CRegistryValue&) const = default;
};

class CRegistryKey {
public:
    using Subkeys = std::map<std::string, std::unique_ptr<CRegistryKey>, CNameLess>;
    // The default value has the empty name and so comes first.
    using Values = std::map<std::string, CRegistryValue, CNameLess>;

    CRegistryKey() = default;
    ~CRegistryKey() = default;
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    const Subkeys& GetSubkeys() const { return m_subkeys; }
    const Values& GetValues() const { return m_values; }

    // Null when there is no such subkey.
    CRegistryKey* FindSubkey(std::string_view name) const;
    // The subkey, created when missing; `created` (may be null) tells which.
    CRegistryKey& AddSubkey(std::string_view name, bool* created = nullptr);
    // False when there is no such subkey.
    bool RemoveSubkey(std::string_view name);

    const CRegistryValue* FindValue(std::string_view name) const;
    void SetValue(std::string_view name, CRegistryValue value);
    bool RemoveValue(std::string_view name);

private:
    Subkeys m_subkeys;
    Values m_values;
};

// The names of the predefined roots, as the file spells them, in their order.
const std::vector<std::string>& RootNames();
// A tree holding only the predefined roots, all empty.
std::unique_ptr<CRegistryKey> MakeEmptyRegistry();

// The key at `path` (names from the top: a root, then subkeys); null when missing.
template <class Key>
Key* FindKey(Key& top, const std::vector<std::string>& path) {
    Key* key = &top;
    for (const std::string& name : path) {
        key = key->FindSubkey(name);
        if (key == nullptr) {
            return nullptr;
        }
    }
    return key;
}

}  // namespace platform
