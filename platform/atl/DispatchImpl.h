// IDispatchImpl: IDispatch of a dual interface `T`, answered from the type information
// of `*piid` in the type library `*plibid` at version major.minor, as registered.
#pragma once

#include "platform/atl/TypeInfoHolder.h"
#include "platform/com/Com.h"
#include "platform/kernel/Types.h"

template <class T, const IID* piid, const GUID* plibid, WORD wMajor = 1, WORD wMinor = 0>
class IDispatchImpl : public T {
public:
    IDispatchImpl(const IDispatchImpl&) = delete;
    IDispatchImpl& operator=(const IDispatchImpl&) = delete;

    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) {
            return E_POINTER;
        }
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return s_info.GetTypeInfo(index, locale, info);
    }
    HRESULT GetIDsOfNames(REFIID /*iid*/, LPOLESTR* names, UINT count, LCID /*locale*/,
                          DISPID* ids) override {
        return s_info.GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID /*iid*/, LCID /*locale*/, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
        return s_info.Invoke(static_cast<T*>(this), id, flags, params, result, exception,
                             argumentError);
    }

protected:
    IDispatchImpl() = default;
    ~IDispatchImpl() = default;

private:
    // One per interface of the module, shared by all its objects.
    static inline CComTypeInfoHolder s_info{piid, plibid, wMajor, wMinor};
};
