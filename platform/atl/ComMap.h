// COM maps: the table of interfaces a class answers in QueryInterface, written inside the
// class between BEGIN_COM_MAP and END_COM_MAP. Each entry names an interface by its IID
// (the constant IID_<interface>) and casts the object to it; the first entry also gives
// the object's identity, the pointer answered for IID_IUnknown.
#pragma once

#include "platform/com/Com.h"

struct CComMapEntry {
    const IID* piid;  // null in the end marker
    // The object as that interface; the object is the class of the map, passed as void*.
    void* (*pfnCast)(void* object);
};

template <class TClass, class TInterface>
void* AtlCastToInterface(void* object) {
    return static_cast<TInterface*>(static_cast<TClass*>(object));
}

// For an interface the class inherits along more than one branch (IDispatch of two dual
// interfaces): the branch through `TBranch`.
template <class TClass, class TInterface, class TBranch>
void* AtlCastThroughBranch(void* object) {
    return static_cast<TInterface*>(static_cast<TBranch*>(static_cast<TClass*>(object)));
}

// Answers `iid` from `entries` of `object`, taking a reference through the interface
// found. E_POINTER for a null `out`; E_NOINTERFACE, with `*out` null, for an IID the map
// does not hold.
HRESULT AtlInternalQueryInterface(void* object, const CComMapEntry* entries, REFIID iid,
                                  void** out);

// clang-format off
#define BEGIN_COM_MAP(x)                                                                  \
public:                                                                                   \
    using ComMapClass = x;                                                                \
    HRESULT InternalQueryInterface(REFIID iid, void** out) {                              \
        return AtlInternalQueryInterface(this, GetComMapEntries(), iid, out);             \
    }                                                                                     \
    /* Every interface begins with IUnknown's slots, so its pointer is one to IUnknown. */ \
    IUnknown* GetUnknown() {                                                              \
        return static_cast<IUnknown*>(GetComMapEntries()[0].pfnCast(this));               \
    }                                                                                     \
    static const CComMapEntry* GetComMapEntries() {                                       \
        static const CComMapEntry entries[] = {
#define COM_INTERFACE_ENTRY(x) {&IID_##x, &AtlCastToInterface<ComMapClass, x>},
#define COM_INTERFACE_ENTRY2(x, x2) {&IID_##x, &AtlCastThroughBranch<ComMapClass, x, x2>},
#define END_COM_MAP()                                                                     \
            {nullptr, nullptr}};                                                          \
        return entries;                                                                   \
    }
// clang-format on
