// CComTypeInfoHolder: the type information of one interface, loaded from its registered
// type library on first use, once per process, and released when the module terminates.
// IDispatchImpl answers IDispatch through it.
#pragma once

#include <atomic>

#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"
#include "platform/kernel/Types.h"

class CComTypeInfoHolder {
public:
    constexpr CComTypeInfoHolder(const IID* piid, const GUID* plibid, WORD major, WORD minor)
        : m_pguid(piid), m_plibid(plibid), m_wMajor(major), m_wMinor(minor) {}
    ~CComTypeInfoHolder() = default;
    CComTypeInfoHolder(const CComTypeInfoHolder&) = delete;
    CComTypeInfoHolder& operator=(const CComTypeInfoHolder&) = delete;

    // The type information, without a reference of the caller's; the loading's failure
    // (TYPE_E_LIBNOTREGISTERED, ...) otherwise.
    HRESULT GetTI(ITypeInfo** info);

    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info);
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids);
    // `instance` is the object's pointer to the interface described.
    HRESULT Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError);

private:
    static void Cleanup(void* holder);

    const IID* m_pguid;
    const GUID* m_plibid;
    WORD m_wMajor;
    WORD m_wMinor;
    std::atomic<ITypeInfo*> m_pInfo{nullptr};
};
