// CComObjectRootEx: the reference count and the per-object lock of a COM object, in the
// thread model it names. A class derives from it and its interfaces and lists them in a
// COM map; CComObject (ComObject.h) adds IUnknown's three calls on top.
#pragma once

#include "platform/com/Com.h"
#include "platform/kernel/Types.h"

template <class ThreadModel>
class CComObjectRootEx {
public:
    CComObjectRootEx() = default;
    CComObjectRootEx(const CComObjectRootEx&) = delete;
    CComObjectRootEx& operator=(const CComObjectRootEx&) = delete;

    // Called once the object is constructed, before anyone has a reference: a failure
    // destroys the object and fails its creation with that result.
    HRESULT FinalConstruct() { return S_OK; }
    // Called when the last reference has gone, before the object is destroyed.
    void FinalRelease() {}

    ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
    ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }

    void Lock() { m_critsec.Lock(); }
    void Unlock() { m_critsec.Unlock(); }

protected:
    ~CComObjectRootEx() = default;

    LONG m_dwRef = 0;

private:
    typename ThreadModel::AutoCriticalSection m_critsec;
};
