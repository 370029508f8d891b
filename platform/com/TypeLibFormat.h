// The binary form of a type library, as scripts/compile-typelib writes it from a library
// source (res/Quillmoss.typelib is the add-in's) and TypeLibReader reads it. All numbers
// are little-endian; nothing is aligned.
//
//   library  := magic "QMTL" (4 bytes), u16 kFormatVersion, u16 0,
//               guid libid, u16 major, u16 minor, u32 lcid, u16 libFlags (LIBFLAG_*),
//               string name, string helpString,
//               u16 importCount, importCount × string (the imported file's name,
//                   as "devshl.dll": found at run time among the registered libraries),
//               u16 typeCount, typeCount × type
//               and nothing after it.
//   type     := u8 kind (TYPEKIND: TKIND_INTERFACE, TKIND_DISPATCH or TKIND_COCLASS),
//               u16 typeFlags (TYPEFLAG_*), guid, string name, string helpString, then
//               for an interface or dispatch interface:
//                   ref base, u16 slotCount (the interface table's slots, the base's
//                   included), u16 functionCount, functionCount × function
//               for a coclass:
//                   u16 implCount, implCount × (ref interface, u16 implFlags)
//   function := i32 memid, u8 invkind (INVOKEKIND), u16 slot (kNoSlot in a pure
//               dispatch interface), u16 returnType (a VARTYPE), string name,
//               string helpString, u8 paramCount, paramCount × param
//               (an interface's list holds its in-library bases' functions first)
//   param    := u16 type (a VARTYPE; VT_BYREF added for a pointer), u16 paramFlags
//               (PARAMFLAG_*), string name
//   ref      := u16 library (kThisLibrary, or the index of an import), string typeName
//   guid     := u32 Data1, u16 Data2, u16 Data3, 8 bytes Data4
//   string   := u16 byte count, that many bytes of UTF-8 (no NUL)
#pragma once

#include <cstdint>

namespace platform::typelib {

inline constexpr char kMagic[4] = {'Q', 'M', 'T', 'L'};
inline constexpr std::uint16_t kFormatVersion = 1;
inline constexpr std::uint16_t kThisLibrary = 0xFFFF;
inline constexpr std::uint16_t kNoSlot = 0xFFFF;
// A vtable call passes at most this many arguments.
inline constexpr unsigned kMaxParams = 8;

}  // namespace platform::typelib
