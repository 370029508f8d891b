// COM strings: UTF-16 characters preceded by their length in bytes (32 bits) and followed
// by a NUL character that the length does not count. Embedded NULs are kept. A null BSTR
// is the empty string to every function that reads one.
#pragma once

#include "platform/kernel/Types.h"

using INT = int;
using OLECHAR = WCHAR;
using BSTR = OLECHAR*;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// A copy of the NUL-terminated `text`; null for null `text` or when memory runs out.
BSTR SysAllocString(const OLECHAR* text);
// `length` characters from `text` (which may hold NULs); a null `text` gives `length`
// NUL characters, so that nothing unset is ever read.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// A string of `bytes` bytes copied from `data` (an odd count is kept; NUL-terminated
// after them); a null `data` gives NUL bytes.
BSTR SysAllocStringByteLen(LPCSTR data, UINT bytes);
// Replaces `*string` by a copy of `text`; FALSE (and `*string` unchanged) when memory runs
// out.
INT SysReAllocString(BSTR* string, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* string, const OLECHAR* text, UINT length);
void SysFreeString(BSTR string);
UINT SysStringLen(BSTR string);      // characters, embedded NULs included; 0 for null
UINT SysStringByteLen(BSTR string);  // bytes
