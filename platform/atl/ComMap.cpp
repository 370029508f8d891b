/*
 * Answers an interface request by walking a class's map until an IID matches, then casts the
 * object and takes a reference.
 */
#include "platform/atl/ComMap.h"

HRESULT AtlInternalQueryInterface(void* object, const CComMapEntry* entries, REFIID iid,
                                  void** out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    // The identity is the first entry's interface, whichever IID it is listed under.
    if (IsEqualGUID(iid, IID_IUnknown)) {
        *out = entries[0].pfnCast(object);
    }
    // Skipped when the identity was answered above, so a later IID_IUnknown entry cannot replace
    // it.
    for (const CComMapEntry* entry = entries; *out == nullptr && entry->piid != nullptr; ++entry) {
        if (IsEqualGUID(iid, *entry->piid)) {
            *out = entry->pfnCast(object);
        }
    }
    if (*out == nullptr) {
        return E_NOINTERFACE;
    }
    static_cast<IUnknown*>(*out)->AddRef();
    return S_OK;
}
