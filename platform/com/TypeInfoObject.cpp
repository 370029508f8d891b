/*
 * Describes one type of a library and calls its members by identifier. The object copies none of
 * the type's data: it keeps the library and a position in it, and holds a reference so that the
 * data outlives it. GetTypeAttr and GetFuncDesc hand out fresh structures that must go back to the
 * matching release method. A late-bound caller turns names into identifiers with GetIDsOfNames and
 * passes them to Invoke; a caller following base or implemented interfaces takes a number from
 * GetRefTypeOfImplType to GetRefTypeInfo.
 */
#include "platform/com/TypeInfoObject.h"

#include <new>

#include "platform/com/CodePage.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Guarded.h"
#include "platform/com/NoCase.h"
#include "platform/com/TypeLibFormat.h"

namespace platform {

namespace {

// Whether a call with `flags` (DISPATCH_*) may reach a member of kind `kind`.
bool Reaches(WORD flags, INVOKEKIND kind) {
    // `flags` may hold several bits: with DISPATCH_METHOD and DISPATCH_PROPERTYGET both set, a
    // function and a property getter are each within reach.
    switch (kind) {
        case INVOKE_FUNC:
            return (flags & DISPATCH_METHOD) != 0;
        case INVOKE_PROPERTYGET:
            return (flags & DISPATCH_PROPERTYGET) != 0;
        case INVOKE_PROPERTYPUT:
            return (flags & DISPATCH_PROPERTYPUT) != 0;
        case INVOKE_PROPERTYPUTREF:
            return (flags & DISPATCH_PROPERTYPUTREF) != 0;
    }
    return false;
}

// The first match wins, so where a getter and a setter share an identifier, the one listed first
// is found.
const FunctionData* FindFunction(const TypeData& type, MEMBERID id) {
    for (const FunctionData& function : type.functions) {
        if (function.memid == id) {
            return &function;
        }
    }
    return nullptr;
}

// The references a type holds: an interface its base (index 0), a coclass the interfaces
// it implements.
const TypeRef* ReferenceOf(const TypeData& type, UINT index) {
    // Null past the last reference serves the callers both as a range check and as the end of
    // counting.
    if (type.kind == TKIND_COCLASS) {
        return index < type.impls.size() ? &type.impls[index].type : nullptr;
    }
    // IUnknown names itself as its base: the chain ends there.
    const bool root = type.base.library == typelib::kThisLibrary && type.base.name == type.name;
    return index == 0 && !root ? &type.base : nullptr;
}

}  // namespace

// Gives null when the allocation fails, without throwing.
CTypeInfo* CTypeInfo::Create(CTypeLib* library, UINT index) {
    return new (std::nothrow) CTypeInfo(library, index);
}

CTypeInfo::CTypeInfo(CTypeLib* library, UINT index) : m_library(library), m_index(index) {
    // Type() reads through the library, so this reference must last until the destructor gives it
    // back.
    m_library->AddRef();
}

CTypeInfo::~CTypeInfo() {
    m_library->Release();
}

// The position is not checked here; it must be valid from construction on.
const TypeData& CTypeInfo::Type() const {
    return m_library->Data().types[m_index];
}

HRESULT CTypeInfo::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_ITypeInfo)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<ITypeInfo*>(this);
    return S_OK;
}

ULONG CTypeInfo::AddRef() {
    return ++m_references;
}

ULONG CTypeInfo::Release() {
    // The count is kept in a local because the member is gone once the object deletes itself.
    const ULONG left = --m_references;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT CTypeInfo::GetTypeAttr(TYPEATTR** attributes) {
    if (attributes == nullptr) {
        return E_POINTER;
    }
    const TypeData& type = Type();
    const TypeLibData& library = m_library->Data();
    // Counts by asking until null comes back: a coclass with three interfaces gives 3, IDispatch 1
    // and IUnknown 0.
    UINT references = 0;
    while (ReferenceOf(type, references) != nullptr) {
        ++references;
    }
    auto* made = new (std::nothrow) TYPEATTR{};
    if (made == nullptr) {
        *attributes = nullptr;
        return E_OUTOFMEMORY;
    }
    made->guid = type.guid;
    made->lcid = library.lcid;
    made->typekind = type.kind;
    made->cFuncs = static_cast<WORD>(type.functions.size());
    made->cImplTypes = static_cast<WORD>(references);
    // The table size is in bytes: 7 slots of 8-byte pointers make 56.
    made->cbSizeVft = static_cast<WORD>(type.slots * sizeof(void*));
    made->wTypeFlags = type.flags;
    made->wMajorVerNum = library.major;
    made->wMinorVerNum = library.minor;
    *attributes = made;
    return S_OK;
}

void CTypeInfo::ReleaseTypeAttr(TYPEATTR* attributes) {
    delete attributes;
}

HRESULT CTypeInfo::GetFuncDesc(UINT index, FUNCDESC** function) {
    if (function == nullptr) {
        return E_POINTER;
    }
    *function = nullptr;
    const TypeData& type = Type();
    if (index >= type.functions.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    const FunctionData& data = type.functions[index];
    auto* made = new (std::nothrow) FUNCDESC{};
    // The extra element keeps the array from having length zero; cParams holds the real count.
    auto* params = new (std::nothrow) ELEMDESC[data.params.size() + 1];
    // Either allocation may have failed alone. Deleting null does nothing, so one branch frees
    // whichever succeeded.
    if (made == nullptr || params == nullptr) {
        delete made;
        delete[] params;
        return E_OUTOFMEMORY;
    }
    made->memid = data.memid;
    made->invkind = data.invkind;
    made->cParams = static_cast<SHORT>(data.params.size());
    // A byte offset, not a slot number: slot 7 gives 56 with 8-byte pointers. A function without a
    // slot gives 0, the same as slot 0.
    made->oVft = data.slot == typelib::kNoSlot
                     ? SHORT{0}
                     : static_cast<SHORT>(static_cast<std::size_t>(data.slot) * sizeof(void*));
    made->elemdescFunc = ELEMDESC{data.returnType, PARAMFLAG_NONE};
    for (std::size_t i = 0; i < data.params.size(); ++i) {
        params[i] = ELEMDESC{data.params[i].vt, data.params[i].flags};
    }
    made->lprgelemdescParam = params;
    *function = made;
    return S_OK;
}

void CTypeInfo::ReleaseFuncDesc(FUNCDESC* function) {
    if (function != nullptr) {
        // The array goes first, since its pointer is stored in the structure deleted next.
        delete[] function->lprgelemdescParam;
        delete function;
    }
}

HRESULT CTypeInfo::GetNames(MEMBERID id, BSTR* names, UINT maxNames, UINT* count) {
    if (names == nullptr || count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    const FunctionData* function = FindFunction(Type(), id);
    if (function == nullptr) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    return Guarded([&] {
        const auto give = [&](const std::string& name) {
            // Names beyond `maxNames` are dropped and the call still succeeds; `*count` tells how
            // many were given. The caller owns those strings.
            if (*count < maxNames) {
                names[*count] = BstrFromNarrow(name);
                ++*count;
            }
        };
        // The member comes first, then its parameters in order, the same layout GetIDsOfNames
        // expects.
        give(function->name);
        for (const ParamData& param : function->params) {
            give(param.name);
        }
        return S_OK;
    });
}

HRESULT CTypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* reference) {
    if (reference == nullptr) {
        return E_POINTER;
    }
    // An index above 0xFFFF would run into the half that holds the type's position. For type 3 and
    // index 1 the number is 0x00030001.
    if (ReferenceOf(Type(), index) == nullptr || index > 0xFFFF) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    // The type's position and the reference's index in one number, which any type of the
    // library can turn back into the reference.
    *reference = (static_cast<HREFTYPE>(m_index) << 16) | index;
    return S_OK;
}

HRESULT CTypeInfo::GetImplTypeFlags(UINT index, INT* flags) {
    if (flags == nullptr) {
        return E_POINTER;
    }
    const TypeData& type = Type();
    // This check must come before `impls[index]` is read below. An interface's base has no flags
    // of its own and gives 0.
    if (ReferenceOf(type, index) == nullptr) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    *flags = type.kind == TKIND_COCLASS ? type.impls[index].flags : 0;
    return S_OK;
}

HRESULT CTypeInfo::GetRefTypeInfo(HREFTYPE reference, ITypeInfo** info) {
    if (info == nullptr) {
        return E_POINTER;
    }
    *info = nullptr;
    // The upper half picks the type, which need not be this one, and the lower half its reference:
    // 0x00030001 is reference 1 of type 3. Both halves are checked, as the number comes from the
    // caller.
    const UINT type = reference >> 16;
    if (type >= m_library->Data().types.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    const TypeRef* ref = ReferenceOf(m_library->Data().types[type], reference & 0xFFFF);
    if (ref == nullptr) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    return Guarded([&] { return m_library->ResolveRef(*ref, info); });
}

HRESULT CTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
    if (names == nullptr || ids == nullptr) {
        return E_POINTER;
    }
    if (count == 0) {
        return E_INVALIDARG;
    }
    return Guarded([&] {
        // Every entry is set before any lookup, so after an unknown member name the whole array
        // reads DISPID_UNKNOWN.
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
        }
        // A null name is looked up as an empty one.
        const std::string member = NarrowFromWide(names[0] == nullptr ? u"" : names[0]);
        const FunctionData* function = nullptr;
        for (const FunctionData& candidate : Type().functions) {
            if (EqualsNoCase(candidate.name, member)) {
                function = &candidate;
                break;
            }
        }
        if (function == nullptr) {
            return DISP_E_UNKNOWNNAME;
        }
        ids[0] = function->memid;
        HRESULT result = S_OK;
        // The other names are the member's parameters, numbered from 0.
        for (UINT i = 1; i < count; ++i) {
            const std::string name = NarrowFromWide(names[i] == nullptr ? u"" : names[i]);
            // The search does not stop at a match, so of two parameters whose names differ only in
            // case the later one wins. The second parameter gets 1.
            for (std::size_t p = 0; p < function->params.size(); ++p) {
                if (EqualsNoCase(function->params[p].name, name)) {
                    ids[i] = static_cast<MEMBERID>(p);
                }
            }
            // One unknown name does not end the loop: the remaining names still get their numbers,
            // and the result reports the failure.
            if (ids[i] == DISPID_UNKNOWN) {
                result = DISP_E_UNKNOWNNAME;
            }
        }
        return result;
    });
}

HRESULT CTypeInfo::Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params,
                          VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    if (instance == nullptr) {
        return E_INVALIDARG;
    }
    const TypeData& type = Type();
    // A coclass only lists the interfaces it implements; a call has to go through the type
    // information of one of those.
    if (type.kind == TKIND_COCLASS) {
        return TYPE_E_WRONGTYPEKIND;
    }
    // Identifier and kind are tested together because a property's getter and setter may share an
    // identifier: a put passes over the getter and goes on searching. Only functions listed in
    // this type itself are considered, not those of its base.
    for (const FunctionData& function : type.functions) {
        // A pure dispatch interface has no table to call through.
        if (function.memid == id && Reaches(flags, function.invkind) &&
            function.slot != typelib::kNoSlot) {
            return Guarded([&] {
                return CallFunction(instance, function, params, result, exception, argumentError);
            });
        }
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CTypeInfo::GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString, DWORD* helpContext,
                                    BSTR* helpFile) {
    const TypeData& type = Type();
    // MEMBERID_NIL asks about the type itself instead of one of its members.
    if (id == MEMBERID_NIL) {
        return GiveDocumentation(type.name, type.help, name, docString, helpContext, helpFile);
    }
    const FunctionData* function = FindFunction(type, id);
    if (function == nullptr) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    return GiveDocumentation(function->name, function->help, name, docString, helpContext,
                             helpFile);
}

HRESULT CTypeInfo::GetContainingTypeLib(ITypeLib** library, UINT* index) {
    if (library == nullptr) {
        return E_POINTER;
    }
    // This reference belongs to the caller, who must release it. The index is optional and may be
    // null.
    m_library->AddRef();
    *library = m_library;
    if (index != nullptr) {
        *index = m_index;
    }
    return S_OK;
}

}  // namespace platform
