// CRegKey: an open registry key that closes itself, with the few writes a class's
// registration makes and the deletion of a key with all its subkeys.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/registry/Registry.h"

// HKEY_CLASSES_ROOT, which the registry makes from a number, as the platform does.
inline HKEY AtlClassesRoot() {
    return HKEY_CLASSES_ROOT;  // NOLINT(performance-no-int-to-ptr)
}

class CRegKey {
public:
    CRegKey() = default;
    ~CRegKey() { Close(); }
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;

    // Each returns ERROR_SUCCESS or the registry's error code; the key held before is
    // closed first.
    LONG Create(HKEY parent, LPCSTR name, REGSAM access = KEY_READ | KEY_WRITE);
    LONG Open(HKEY parent, LPCSTR name, REGSAM access = KEY_READ | KEY_WRITE);
    LONG Close();

    // A string value of this key (null `valueName`: its default value).
    LONG SetStringValue(LPCSTR valueName, LPCSTR value);
    // A string value of subkey `keyName`, created when missing.
    LONG SetKeyValue(LPCSTR keyName, LPCSTR value, LPCSTR valueName = nullptr);
    // Deletes subkey `keyName` with all its subkeys, deepest first; the first failure
    // ends the deletion with its error.
    LONG RecurseDeleteKey(LPCSTR keyName);

    operator HKEY() const { return m_hKey; }

    HKEY m_hKey = nullptr;
};
