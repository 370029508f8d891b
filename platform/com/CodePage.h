// Narrow strings and COM strings. The ANSI code page of this platform is UTF-8, so a
// conversion loses nothing that UTF-16 can say: an unpaired surrogate becomes U+FFFD on
// the way to UTF-8, and bytes that are not UTF-8 become U+FFFD on the way to UTF-16.
#pragma once

#include <string>
#include <string_view>

#include "platform/com/BStr.h"
#include "platform/kernel/Types.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

// The platform's calls: a `length` of -1 means NUL-terminated, the NUL converted too.
// With `outputSize` 0 they return the size needed; otherwise the units written, or 0
// when the output is too small (GetLastError: ERROR_INSUFFICIENT_BUFFER) or the code
// page is not one of the two above (ERROR_INVALID_PARAMETER).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR input, int length, LPWSTR output,
                        int outputSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR input, int length, LPSTR output,
                        int outputSize, LPCSTR defaultChar, BOOL* usedDefaultChar);

namespace platform {
std::u16string WideFromNarrow(std::string_view text);
std::string NarrowFromWide(std::u16string_view text);
// A new BSTR that the caller frees with SysFreeString; null only when memory runs out.
BSTR BstrFromNarrow(std::string_view text);
// The whole of `text`, embedded NULs included; empty for a null BSTR.
std::string NarrowFromBstr(BSTR text);
}  // namespace platform
