/*
 * Keeps each key's subkeys and values in maps sorted by CNameLess, so lookup, duplicate detection
 * and enumeration order all rest on one comparison. A key owns its subkeys, which makes the tree a
 * chain of ownership from the top down. MakeEmptyRegistry supplies the starting tree with its
 * roots, and AddSubkey and SetValue grow it from there.
 */
#include "platform/registry/RegistryTree.h"

#include <algorithm>

namespace platform {
namespace {

// Done by hand so that the order does not depend on the locale.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool CNameLess::operator()(std::string_view left, std::string_view right) const {
    return std::lexicographical_compare(
        left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
            // char may be signed; without the casts a byte such as 0xE9 would be negative and sort
            // before the letters.
            return static_cast<unsigned char>(Upper(a)) < static_cast<unsigned char>(Upper(b));
        });
}

CRegistryKey* CRegistryKey::FindSubkey(std::string_view name) const {
    auto found = m_subkeys.find(name);
    return found == m_subkeys.end() ? nullptr : found->second.get();
}

CRegistryKey& CRegistryKey::AddSubkey(std::string_view name, bool* created) {
    auto found = m_subkeys.find(name);
    const bool isNew = found == m_subkeys.end();
    if (isNew) {
        // Each key has its own heap allocation, so references handed out earlier survive later
        // insertions.
        found = m_subkeys.emplace(std::string(name), std::make_unique<CRegistryKey>()).first;
    }
    if (created != nullptr) {
        *created = isNew;
    }
    return *found->second;
}

bool CRegistryKey::RemoveSubkey(std::string_view name) {
    auto found = m_subkeys.find(name);
    if (found == m_subkeys.end()) {
        return false;
    }
    // Destroys the whole subtree; pointers to keys or values inside it dangle afterwards.
    m_subkeys.erase(found);
    return true;
}

const CRegistryValue* CRegistryKey::FindValue(std::string_view name) const {
    auto found = m_values.find(name);
    // Points into the map: valid until the value is removed, and SetValue on the same name changes
    // what it shows.
    return found == m_values.end() ? nullptr : &found->second;
}

void CRegistryKey::SetValue(std::string_view name, CRegistryValue value) {
    // An existing value keeps the case of its name.
    auto found = m_values.find(name);
    if (found == m_values.end()) {
        m_values.emplace(std::string(name), std::move(value));
    } else {
        found->second = std::move(value);
    }
}

bool CRegistryKey::RemoveValue(std::string_view name) {
    auto found = m_values.find(name);
    if (found == m_values.end()) {
        return false;
    }
    m_values.erase(found);
    return true;
}

const std::vector<std::string>& RootNames() {
    static const std::vector<std::string> names = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                   "HKEY_LOCAL_MACHINE"};
    return names;
}

std::unique_ptr<CRegistryKey> MakeEmptyRegistry() {
    auto top = std::make_unique<CRegistryKey>();
    for (const std::string& root : RootNames()) {
        top->AddSubkey(root);
    }
    return top;
}

}  // namespace platform
