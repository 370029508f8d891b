// Resources compiled into a module: strings, bitmaps, dialog templates, the version data,
// type libraries. A module's resources are a table that cmake/Resources.cmake generates
// from a resource script (res/Quillmoss.rc is the add-in's); lookups go by module handle,
// type and id, so two modules may use the same ids without meeting.
#pragma once

#include "platform/kernel/Errors.h"
#include "platform/kernel/Types.h"

// A resource name or type is either a number (MAKEINTRESOURCE) or a string ("TYPELIB").
inline LPCSTR MAKEINTRESOURCE(WORD id) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a resource id travels as a pointer
    return reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<UINT_PTR>(name) >> 16) == 0;
}

#define RT_ICON MAKEINTRESOURCE(3)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_VERSION MAKEINTRESOURCE(16)

// Null when the module has no such resource (GetLastError: ERROR_RESOURCE_NAME_NOT_FOUND
// or ERROR_RESOURCE_TYPE_NOT_FOUND). The bytes live as long as the module.
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Copies string `id` (UTF-8) into `buffer`, cut to `size` - 1 bytes and terminated;
// returns the bytes copied, 0 when there is no such string.
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size);
