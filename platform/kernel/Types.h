// The basic types and handles that every stand-in of the Windows platform shares: the
// fixed-width integer names, character types, handles, RECT and POINT. Sizes follow the
// platform's data model (32-bit LONG and DWORD), not this machine's `long`.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using COLORREF = DWORD;

// Narrow strings are UTF-8, this platform's ANSI code page; wide strings are UTF-16.
using CHAR = char;
using WCHAR = char16_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPVOID = void*;
using LPCVOID = const void*;

// Macros, as the platform has them, so that a library that defines its own (GLib) with the
// same values may come before or after this header.
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Distinct handle types, so that a brush cannot be passed where a window is wanted.
#define QUILLMOSS_DECLARE_HANDLE(name) \
    struct name##__;                   \
    using name = name##__*  // NOLINT(bugprone-macro-parentheses): a name, not an expression
QUILLMOSS_DECLARE_HANDLE(HINSTANCE);
QUILLMOSS_DECLARE_HANDLE(HRSRC);
QUILLMOSS_DECLARE_HANDLE(HWND);
QUILLMOSS_DECLARE_HANDLE(HDC);
QUILLMOSS_DECLARE_HANDLE(HBITMAP);
QUILLMOSS_DECLARE_HANDLE(HBRUSH);
QUILLMOSS_DECLARE_HANDLE(HPEN);
QUILLMOSS_DECLARE_HANDLE(HFONT);
QUILLMOSS_DECLARE_HANDLE(HCURSOR);
QUILLMOSS_DECLARE_HANDLE(HICON);
QUILLMOSS_DECLARE_HANDLE(HMENU);
QUILLMOSS_DECLARE_HANDLE(HKEY);
#undef QUILLMOSS_DECLARE_HANDLE
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;
using HGLOBAL = void*;
using HANDLE = void*;
using FARPROC = void (*)();

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF colour) {
    return static_cast<BYTE>(colour & 0xff);
}
constexpr BYTE GetGValue(COLORREF colour) {
    return static_cast<BYTE>((colour >> 8) & 0xff);
}
constexpr BYTE GetBValue(COLORREF colour) {
    return static_cast<BYTE>((colour >> 16) & 0xff);
}

constexpr WORD LOWORD(UINT_PTR value) {
    return static_cast<WORD>(value & 0xffff);
}
constexpr WORD HIWORD(UINT_PTR value) {
    return static_cast<WORD>((value >> 16) & 0xffff);
}
constexpr LONG MAKELONG(WORD low, WORD high) {
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
