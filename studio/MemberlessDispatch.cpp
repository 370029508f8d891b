/*
 * Implements IDispatch for objects without members: it offers no type information, fails name
 * lookups and refuses calls by id. The answers are fixed and use no state, so the methods may be
 * called in any order.
 */
#include "studio/MemberlessDispatch.h"

namespace studio {

HRESULT CMemberlessDispatch::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT CMemberlessDispatch::GetTypeInfo(UINT /*index*/, LCID /*locale*/, ITypeInfo** info) {
    if (info == nullptr) {
        return E_POINTER;
    }
    *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT CMemberlessDispatch::GetIDsOfNames(REFIID /*iid*/, LPOLESTR* /*names*/, UINT count,
                                           LCID /*locale*/, DISPID* ids) {
    // A caller may look at the ids in spite of the error, so each one is set to DISPID_UNKNOWN. A
    // null array is skipped.
    for (UINT index = 0; ids != nullptr && index < count; ++index) {
        ids[index] = DISPID_UNKNOWN;
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT CMemberlessDispatch::Invoke(DISPID /*id*/, REFIID /*iid*/, LCID /*locale*/, WORD /*flags*/,
                                    DISPPARAMS* /*params*/, VARIANT* /*result*/,
                                    EXCEPINFO* /*exception*/, UINT* /*argumentError*/) {
    return DISP_E_MEMBERNOTFOUND;
}

}  // namespace studio
