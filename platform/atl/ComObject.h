// CComObject: a class of a COM map made into a whole object, with IUnknown's three calls
// and its lifetime. Every living CComObject holds one lock on its module, so that the
// module is not unloaded under it. CComObjectCached is the class object a module keeps
// for the whole of its life: only the references others hold lock the module.
#pragma once

#include <limits>

#include "platform/atl/Creator.h"
#include "platform/atl/Module.h"
#include "platform/com/Com.h"

template <class Base>
class CComObject final : public Base {
public:
    CComObject() { _Module.Lock(); }
    ~CComObject() {
        // A reference taken and dropped while the object goes cannot destroy it twice.
        this->m_dwRef = -(std::numeric_limits<LONG>::max() / 2);
        this->FinalRelease();
        _Module.Unlock();
    }
    CComObject(const CComObject&) = delete;
    CComObject& operator=(const CComObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return this->InternalQueryInterface(iid, out);
    }
    ULONG AddRef() override { return this->InternalAddRef(); }
    ULONG Release() override {
        ULONG count = this->InternalRelease();
        if (count == 0) {
            delete this;
        }
        return count;
    }

    // A new object without a reference (the caller takes the first), FinalConstruct run.
    static HRESULT CreateInstance(CComObject** out) { return AtlConstruct(out); }
};

template <class Base>
class CComObjectCached final : public Base {
public:
    CComObjectCached() = default;
    ~CComObjectCached() {
        this->m_dwRef = -(std::numeric_limits<LONG>::max() / 2);
        this->FinalRelease();
    }
    CComObjectCached(const CComObjectCached&) = delete;
    CComObjectCached& operator=(const CComObjectCached&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return this->InternalQueryInterface(iid, out);
    }
    // The module's own reference is the first; a second one is somebody else's. The
    // object's lock keeps the count and the module's lock in step.
    ULONG AddRef() override {
        this->Lock();
        ULONG count = this->InternalAddRef();
        if (count == 2) {
            _Module.Lock();
        }
        this->Unlock();
        return count;
    }
    ULONG Release() override {
        this->Lock();
        ULONG count = this->InternalRelease();
        if (count == 1) {
            _Module.Unlock();
        }
        this->Unlock();
        if (count == 0) {
            delete this;
        }
        return count;
    }
};
