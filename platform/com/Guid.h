// Globally unique identifiers: interface, class and library identifiers, and their
// registry string form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hexadecimal).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/com/HResult.h"
#include "platform/kernel/Types.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPGUID = GUID*;
using LPCLSID = CLSID*;
using LPIID = IID*;

constexpr bool IsEqualGUID(REFGUID left, REFGUID right) {
    if (left.Data1 != right.Data1 || left.Data2 != right.Data2 || left.Data3 != right.Data3) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (left.Data4[i] != right.Data4[i]) {
            return false;
        }
    }
    return true;
}
constexpr bool IsEqualIID(REFIID left, REFIID right) {
    return IsEqualGUID(left, right);
}
constexpr bool IsEqualCLSID(REFCLSID left, REFCLSID right) {
    return IsEqualGUID(left, right);
}
constexpr bool operator==(REFGUID left, REFGUID right) {
    return IsEqualGUID(left, right);
}

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Writes the braced form with its terminating NUL; returns the characters written, NUL
// included (39), or 0 when `size` is too small.
int StringFromGUID2(REFGUID guid, WCHAR* buffer, int size);
// Parses the braced form (hexadecimal digits in either case); CO_E_CLASSSTRING when the
// text is not one, E_POINTER for a null argument.
HRESULT CLSIDFromString(const WCHAR* text, LPCLSID clsid);
HRESULT IIDFromString(const WCHAR* text, LPIID iid);

namespace platform {
// The same forms on narrow strings, for registry keys and values.
std::string GuidToString(REFGUID guid);
std::optional<GUID> GuidFromString(std::string_view text);
}  // namespace platform
