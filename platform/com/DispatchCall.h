// ITypeInfo::Invoke's work: from DISPPARAMS to the arguments of a slot call, and from
// the call's out-value back to a VARIANT.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/TypeLibData.h"

namespace platform {

// Calls `function` of `instance`. Errors: DISP_E_BADPARAMCOUNT when the count of
// arguments is not the count of parameters (a retval parameter not counted),
// DISP_E_TYPEMISMATCH (with `*argumentError` the argument's index in `rgvarg`) for an
// argument that cannot be passed as its parameter, DISP_E_NONAMEDARGS for named
// arguments other than a property put's value. A failure the method returns comes back
// as DISP_E_EXCEPTION with `exception` filled in (its code and the thread's error
// description), or as itself when `exception` is null.
HRESULT CallFunction(void* instance, const FunctionData& function, const DISPPARAMS* params,
                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError);

}  // namespace platform
