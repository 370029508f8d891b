// IDispatch of a studio object that the add-in reaches only as IDispatch and never calls
// by name (a document that is not a text document, the debugger): it has no members.
#pragma once

#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"

namespace studio {

class CMemberlessDispatch : public IDispatch {
public:
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

protected:
    CMemberlessDispatch() = default;
    ~CMemberlessDispatch() = default;
};

}  // namespace studio
