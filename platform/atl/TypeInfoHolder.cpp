/*
 * Loads one interface's type information from its registered library on first use and serves
 * IDispatch requests from the cached pointer. GetTypeInfo, GetIDsOfNames and Invoke go through
 * GetTI, which reads the atomic m_pInfo without a lock and takes the module's lock while it is
 * still null. Cleanup, registered with the module during a load, empties the cache again.
 */
#include "platform/atl/TypeInfoHolder.h"

#include "platform/atl/CriticalSection.h"
#include "platform/atl/Module.h"

HRESULT CComTypeInfoHolder::GetTI(ITypeInfo** info) {
    *info = m_pInfo.load();
    if (*info != nullptr) {
        return S_OK;
    }
    CComCritSecLock<CComAutoCriticalSection> guard(_Module.m_csTypeInfoHolder);
    *info = m_pInfo.load();
    // Another thread may have finished the load while this one waited for the lock. Without this
    // second look both would load and register Cleanup, and one reference would be lost.
    if (*info != nullptr) {
        return S_OK;
    }
    ITypeLib* library = nullptr;
    HRESULT result = LoadRegTypeLib(*m_plibid, m_wMajor, m_wMinor, LOCALE_NEUTRAL, &library);
    if (FAILED(result)) {
        return result;
    }
    ITypeInfo* loaded = nullptr;
    result = library->GetTypeInfoOfGuid(*m_pguid, &loaded);
    library->Release();
    if (FAILED(result)) {
        return result;
    }
    // Registered before the pointer is published: on failure the reference is dropped and m_pInfo
    // stays null, so a later call starts over.
    result = _Module.AddTermFunc(&CComTypeInfoHolder::Cleanup, this);
    if (FAILED(result)) {
        loaded->Release();
        return result;
    }
    m_pInfo.store(loaded);
    *info = loaded;
    return S_OK;
}

void CComTypeInfoHolder::Cleanup(void* holder) {
    auto* self = static_cast<CComTypeInfoHolder*>(holder);
    // The exchange takes the holder's reference out, so a repeated Cleanup finds null and releases
    // nothing.
    if (ITypeInfo* info = self->m_pInfo.exchange(nullptr)) {
        info->Release();
    }
}

HRESULT CComTypeInfoHolder::GetTypeInfo(UINT index, LCID /*locale*/, ITypeInfo** info) {
    if (info == nullptr) {
        return E_POINTER;
    }
    *info = nullptr;
    if (index != 0) {
        return DISP_E_BADINDEX;
    }
    ITypeInfo* held = nullptr;
    HRESULT result = GetTI(&held);
    if (SUCCEEDED(result)) {
        // GetTI lends the holder's own reference; this one is the caller's to release.
        held->AddRef();
        *info = held;
    }
    return result;
}

HRESULT CComTypeInfoHolder::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) {
    ITypeInfo* info = nullptr;
    HRESULT result = GetTI(&info);
    return FAILED(result) ? result : DispGetIDsOfNames(info, names, count, ids);
}

HRESULT CComTypeInfoHolder::Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    ITypeInfo* info = nullptr;
    HRESULT loaded = GetTI(&info);
    return FAILED(loaded)
               ? loaded
               : DispInvoke(instance, info, id, flags, params, result, exception, argumentError);
}
