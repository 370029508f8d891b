/*
 * Builds the standard OLE library in memory instead of reading a file. LoadStdOle fills a
 * TypeLibData with two interface descriptions and hands it to CTypeLib::Create; IsStdOleName tells
 * whether a file name means this library.
 */
#include "platform/com/StdOle.h"

#include <utility>

#include "platform/com/Dispatch.h"
#include "platform/com/Guarded.h"
#include "platform/com/NoCase.h"
#include "platform/com/TypeLibFormat.h"
#include "platform/com/TypeLibObject.h"

namespace platform {

namespace {

// The base is looked up by name within this same library. `slots` counts the whole table,
// inherited functions included, so IDispatch's 7 contain IUnknown's 3.
TypeData Interface(const char* name, REFIID iid, const char* base, WORD slots) {
    TypeData type;
    type.kind = TKIND_INTERFACE;
    type.flags = TYPEFLAG_FRESTRICTED;
    type.guid = iid;
    type.name = name;
    type.base = TypeRef{typelib::kThisLibrary, base};
    type.slots = slots;
    return type;
}

}  // namespace

bool IsStdOleName(std::string_view file) {
    return EqualsNoCase(file, "stdole2.tlb");
}

HRESULT LoadStdOle(ITypeLib** library) {
    if (library == nullptr) {
        return E_POINTER;
    }
    // The strings and the vector may throw while the data is filled, so the whole body runs under
    // Guarded.
    return Guarded([library] {
        TypeLibData data;
        data.libid = LIBID_STDOLE2;
        data.major = 2;
        data.minor = 0;
        data.name = "stdole";
        data.help = "OLE Automation";
        // IUnknown names itself as its base: the chain ends there.
        data.types.push_back(Interface("IUnknown", IID_IUnknown, "IUnknown", 3));
        data.types.push_back(Interface("IDispatch", IID_IDispatch, "IUnknown", 7));
        *library = CTypeLib::Create(std::move(data));
        // A null from Create is reported as a failed allocation.
        return *library == nullptr ? E_OUTOFMEMORY : S_OK;
    });
}

}  // namespace platform
