/*
 * Wraps one registry key handle: Create and Open close the key already held before taking another,
 * while SetKeyValue and RecurseDeleteKey reach subkeys through a second, local CRegKey.
 */
#include "platform/atl/RegKey.h"

#include <cstring>

LONG CRegKey::Create(HKEY parent, LPCSTR name, REGSAM access) {
    Close();
    return RegCreateKeyEx(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                          &m_hKey, nullptr);
}

LONG CRegKey::Open(HKEY parent, LPCSTR name, REGSAM access) {
    Close();
    return RegOpenKeyEx(parent, name, 0, access, &m_hKey);
}

LONG CRegKey::Close() {
    if (m_hKey == nullptr) {
        return ERROR_SUCCESS;
    }
    LONG result = RegCloseKey(m_hKey);
    m_hKey = nullptr;
    return result;
}

LONG CRegKey::SetStringValue(LPCSTR valueName, LPCSTR value) {
    // The size counts the terminating NUL, so "both" is written as 5 bytes.
    return RegSetValueEx(m_hKey, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                         static_cast<DWORD>(std::strlen(value) + 1));
}

LONG CRegKey::SetKeyValue(LPCSTR keyName, LPCSTR value, LPCSTR valueName) {
    CRegKey key;
    LONG result = key.Create(m_hKey, keyName);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    return key.SetStringValue(valueName, value);
}

LONG CRegKey::RecurseDeleteKey(LPCSTR keyName) {
    CRegKey key;
    LONG result = key.Open(m_hKey, keyName);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    // Each deletion moves the next subkey to index 0.
    char subKey[256];
    DWORD size = sizeof subKey;
    // Subkeys go first, because RegDeleteKey refuses a key that still has some.
    while (RegEnumKeyEx(key, 0, subKey, &size, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS) {
        result = key.RecurseDeleteKey(subKey);
        // Going on after a failure would find the same subkey at index 0 again, without end.
        if (result != ERROR_SUCCESS) {
            return result;
        }
        // RegEnumKeyEx left the name's length here, so the full buffer size is restored for the
        // next call.
        size = sizeof subKey;
    }
    key.Close();
    return RegDeleteKey(m_hKey, keyName);
}
