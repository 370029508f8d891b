// The IDE's type libraries, which declare its interfaces for automation: "devshl.dll"
// (the application, its events, text documents and selections) and "devdbg.pkg" (the
// debugger's events). An add-in's library imports them by those file names.
#pragma once

#include "platform/com/Com.h"

// {5C377DE1-E021-4D09-98CD-7CC89F13F3B8}
inline constexpr GUID LIBID_DevShl = {
    0x5C377DE1, 0xE021, 0x4D09, {0x98, 0xCD, 0x7C, 0xC8, 0x9F, 0x13, 0xF3, 0xB8}};
// {B32ABE52-A8C3-45A7-A241-AF98FD934696}
inline constexpr GUID LIBID_DevDbg = {
    0xB32ABE52, 0xA8C3, 0x45A7, {0xA2, 0x41, 0xAF, 0x98, 0xFD, 0x93, 0x46, 0x96}};
