// The registry: a tree of keys under a few predefined roots, each key holding named values
// and subkeys. Key and value names are matched without regard to case and keep the case
// they were created with; subkeys and values are enumerated in the platform's order
// (case-insensitive). The tree lives in one text file in the `.reg` export format
// (RegistryFile.h says where), so every process of the user sees the same registry. Each
// call returns ERROR_SUCCESS or a system error code (platform/kernel/Errors.h and
// RegistryErrors.h); the calls do not set the thread's last error, as on the platform.
#pragma once

#include "platform/kernel/Errors.h"
#include "platform/kernel/Types.h"
#include "platform/registry/RegistryErrors.h"

using REGSAM = DWORD;
using PHKEY = HKEY*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;
using PLONG = LONG*;
// Accepted for the platform's signatures and not used: keys carry no security descriptor
// and no last-write time here.
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
struct FILETIME;
using PFILETIME = FILETIME*;

namespace platform {
// A predefined root's handle: a number, as on the platform, that is never dereferenced.
inline HKEY PredefinedKey(ULONG_PTR value) {
    return reinterpret_cast<HKEY>(value);  // NOLINT(performance-no-int-to-ptr): a number
}
}  // namespace platform

// The predefined roots, with the platform's values. They are always open; closing one
// does nothing.
#define HKEY_CLASSES_ROOT (::platform::PredefinedKey(0x80000000U))
#define HKEY_CURRENT_USER (::platform::PredefinedKey(0x80000001U))
#define HKEY_LOCAL_MACHINE (::platform::PredefinedKey(0x80000002U))

// Access rights asked for when a key is opened or created; a call that needs a right the
// handle lacks fails with ERROR_ACCESS_DENIED.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Value types. Strings are UTF-8 (this platform's ANSI code page) and their size counts
// the terminating NUL.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// RegCreateKeyEx options and dispositions. Every key is kept in the file; a volatile key
// is kept there too.
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_OPTION_VOLATILE = 1;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens `subKey` below `key` (a path of names separated by backslashes; null or empty
// opens `key` again), creating it and any missing keys on the way. `disposition` (may be
// null) tells whether it was created. The handle is closed with RegCloseKey.
LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                    REGSAM desired, LPSECURITY_ATTRIBUTES security, PHKEY result,
                    LPDWORD disposition);
// ERROR_FILE_NOT_FOUND when the key does not exist.
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
LONG RegCloseKey(HKEY key);

// Sets value `name` of `key` (null or empty: the key's default value). A REG_SZ's data
// should end with a NUL, which is added when it is missing; a REG_DWORD's is 4 bytes.
LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Copies value `name` into `data` (may be null to ask for the size only). `size` holds
// the buffer's size on entry and the value's size on return; a buffer too small gives
// ERROR_MORE_DATA with the size needed. ERROR_FILE_NOT_FOUND when there is no such value.
LONG RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                     LPDWORD size);
// Default values of a subkey (null or empty: `key` itself), as the platform's older calls.
// RegSetValue creates the subkey when it is missing and takes only REG_SZ; `size` is
// ignored, the data is the NUL-terminated string.
LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size);
LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, PLONG size);

// The name of subkey number `index` in enumeration order; `nameSize` holds the buffer's
// size in characters on entry and the name's length (without the NUL) on return.
// ERROR_NO_MORE_ITEMS past the last; ERROR_MORE_DATA when the buffer cannot hold the
// name and its NUL. `keyClass` and `lastWrite` are left alone.
LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                  LPSTR keyClass, LPDWORD classSize, PFILETIME lastWrite);
// Value number `index` of `key` (the default value, when set, comes first): its name as
// RegEnumKeyEx gives names, and its type and data as RegQueryValueEx does.
LONG RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                  LPDWORD type, LPBYTE data, LPDWORD dataSize);

// Deletes `subKey` below `key`; a key that still has subkeys is not deleted
// (ERROR_ACCESS_DENIED), as on the platform.
LONG RegDeleteKey(HKEY key, LPCSTR subKey);
LONG RegDeleteValue(HKEY key, LPCSTR name);

namespace platform {
// The words for the last registry call on this thread that failed: what failed, and for a
// file that cannot be read, parsed or written, the file and (when parsing) the line, e.g.
// "registry file '/home/u/.config/quillmoss/registry.reg' line 7: ...". Empty after a call
// that succeeded.
const char* LastRegistryError();
}  // namespace platform
