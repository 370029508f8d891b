// IDispatch answered from type information.
#include "platform/com/TypeLib.h"

// Only `info` is tested here, because the call goes through it; the other arguments are left for
// the type information to judge.
HRESULT DispGetIDsOfNames(ITypeInfo* info, LPOLESTR* names, UINT count, DISPID* ids) {
    if (info == nullptr) {
        return E_INVALIDARG;
    }
    return info->GetIDsOfNames(names, count, ids);
}

// `instance` is passed on untested too; CTypeInfo::Invoke, for one, refuses null with
// E_INVALIDARG.
HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID id, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    if (info == nullptr) {
        return E_INVALIDARG;
    }
    return info->Invoke(instance, id, flags, params, result, exception, argumentError);
}
