// A type library as the reader leaves it in memory: plain records that the ITypeLib and
// ITypeInfo objects answer from.
#pragma once

#include <string>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/com/TypeLib.h"
#include "platform/com/Variant.h"
#include "platform/kernel/Types.h"

namespace platform {

struct ParamData {
    VARTYPE vt = VT_EMPTY;
    USHORT flags = PARAMFLAG_NONE;
    std::string name;
};

struct FunctionData {
    MEMBERID memid = 0;
    INVOKEKIND invkind = INVOKE_FUNC;
    WORD slot = 0;
    VARTYPE returnType = VT_HRESULT;
    std::string name;
    std::string help;
    std::vector<ParamData> params;
};

// A type named by a type of the library: in the library itself, or in one of its imports.
struct TypeRef {
    WORD library = 0;  // typelib::kThisLibrary or an index into TypeLibData::imports
    std::string name;
};

struct ImplData {
    TypeRef type;
    INT flags = 0;
};

struct TypeData {
    TYPEKIND kind = TKIND_INTERFACE;
    WORD flags = 0;
    GUID guid = GUID_NULL;
    std::string name;
    std::string help;
    TypeRef base;    // interfaces
    WORD slots = 0;  // interfaces: the interface table's length
    std::vector<FunctionData> functions;
    std::vector<ImplData> impls;  // coclasses
};

struct TypeLibData {
    GUID libid = GUID_NULL;
    WORD major = 0;
    WORD minor = 0;
    LCID lcid = 0;
    WORD flags = 0;
    std::string name;
    std::string help;
    std::vector<std::string> imports;
    std::vector<TypeData> types;
};

}  // namespace platform
