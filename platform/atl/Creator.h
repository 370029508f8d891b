// How objects come into being: constructed, FinalConstruct run, then handed out through
// the interface asked for. CComCreator is the instance creator an object map entry holds.
#pragma once

#include <new>

#include "platform/com/Com.h"

// Constructs a T and runs its FinalConstruct; the object has no reference yet. On a
// failure of FinalConstruct the object is destroyed and `*out` stays null.
template <class T>
HRESULT AtlConstruct(T** out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    T* object = new (std::nothrow) T();
    if (object == nullptr) {
        return E_OUTOFMEMORY;
    }
    HRESULT result = object->FinalConstruct();
    if (FAILED(result)) {
        delete object;
        return result;
    }
    *out = object;
    return S_OK;
}

// Hands out `object`, which has no reference yet, as `iid`; an object that does not
// answer `iid` is destroyed.
template <class T>
HRESULT AtlQueryNew(T* object, REFIID iid, void** out) {
    HRESULT result = object->QueryInterface(iid, out);
    if (FAILED(result)) {
        delete object;
    }
    return result;
}

// The instance creator of an object map entry: `outer` is the aggregating object of the
// request, if any.
using ATL_CREATORFUNC = HRESULT (*)(void* outer, REFIID iid, void** out);

template <class T>
class CComCreator {
public:
    static HRESULT CreateInstance(void* outer, REFIID iid, void** out) {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        // The objects made here keep their own count; they cannot hand IUnknown's calls on
        // to an outer object.
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        T* object = nullptr;
        HRESULT result = AtlConstruct(&object);
        if (FAILED(result)) {
            return result;
        }
        return AtlQueryNew(object, iid, out);
    }
};
