/*
 * Turns late-bound arguments into an array of pointer-sized integers, makes a slot call with them
 * and turns the outcome into a VARIANT or an EXCEPINFO. CallFunction checks the argument counts
 * first, then sends each argument through ByReference or ByValue, as the parameter's VT_BYREF bit
 * decides. A retval parameter gets the address of a local VARIANT. The method runs only after
 * every argument has been converted; if it fails, FillException collects the thread's error
 * description.
 */
#include "platform/com/DispatchCall.h"

#include <array>
#include <cstdint>

#include "platform/com/ErrorInfo.h"
#include "platform/com/SlotCall.h"
#include "platform/com/TypeLibFormat.h"

namespace platform {

namespace {

std::intptr_t Pointer(const void* pointer) {
    return reinterpret_cast<std::intptr_t>(pointer);
}

// The value of `argument` for a by-value parameter of type `want`: the argument itself or,
// as the platform allows, a reference to a value of that type. False when it is neither.
bool ByValue(VARTYPE want, const VARIANT& argument, std::intptr_t* out) {
    const bool byReference = (argument.vt & VT_BYREF) != 0;
    const auto have = static_cast<VARTYPE>(argument.vt & ~VT_BYREF);
    // Checked once for all types, because the cases below read through the reference without
    // looking at it again.
    if (byReference && argument.byref == nullptr) {
        return false;
    }
    switch (want) {
        // A 16-bit integer is widened with its sign, so an iVal of -5 is passed as -5. VT_INT is
        // taken by value but not by reference.
        case VT_I4:
            if (have == VT_I4) {
                *out = byReference ? *argument.plVal : argument.lVal;
            } else if (have == VT_I2) {
                *out = byReference ? *argument.piVal : argument.iVal;
            } else if (have == VT_INT && !byReference) {
                *out = argument.intVal;
            } else {
                return false;
            }
            return true;
        case VT_I2:
        case VT_BOOL:
            // VARIANT_BOOL is a 16-bit integer as well, but a number is no truth value.
            if (have != want) {
                return false;
            }
            *out = byReference ? *argument.piVal : argument.iVal;
            return true;
        case VT_BSTR:
            if (have != VT_BSTR) {
                return false;
            }
            *out = Pointer(byReference ? *argument.pbstrVal : argument.bstrVal);
            return true;
        case VT_DISPATCH:
            if (have != VT_DISPATCH) {
                return false;
            }
            *out = Pointer(byReference ? *argument.ppdispVal : argument.pdispVal);
            return true;
        case VT_UNKNOWN:
            if (have == VT_UNKNOWN) {
                *out = Pointer(byReference ? *argument.ppunkVal : argument.punkVal);
            } else if (have == VT_DISPATCH) {
                // IDispatch derives from IUnknown, so the cast suffices and no QueryInterface is
                // made. No reference is added either: the caller's argument keeps the object alive
                // during the call.
                IDispatch* dispatch = byReference ? *argument.ppdispVal : argument.pdispVal;
                *out = Pointer(static_cast<IUnknown*>(dispatch));
            } else {
                return false;
            }
            return true;
        default:
            return false;
    }
}

// The pointer passed for a pointer parameter: the caller's reference of exactly that
// type; for VARIANT*, a reference to a VARIANT or the argument itself.
bool ByReference(VARTYPE want, VARIANT& argument, std::intptr_t* out) {
    // A VARIANT* parameter takes an argument of any type. One that is not itself a VARIANT
    // reference is passed by its own address, so the method may write into the caller's rgvarg
    // entry.
    if (want == (VT_VARIANT | VT_BYREF)) {
        *out = Pointer(argument.vt == want ? argument.pvarVal : &argument);
        return argument.vt != want || argument.pvarVal != nullptr;
    }
    // No widening here, unlike ByValue: the method may write through the pointer, and four bytes
    // written for a VT_I4 would overrun a VT_I2 variable.
    if (argument.vt != want || argument.byref == nullptr) {
        return false;
    }
    *out = Pointer(argument.byref);
    return true;
}

bool IsRetval(const ParamData& param) {
    return (param.flags & PARAMFLAG_FRETVAL) != 0;
}

// Names the failure the method returned in `exception`, with the thread's description.
void FillException(HRESULT failure, EXCEPINFO* exception) {
    *exception = EXCEPINFO{};
    exception->scode = failure;
    IErrorInfo* info = nullptr;
    // Reading takes the error object out of the thread's slot, hence the Release. Without one the
    // strings stay null and scode alone tells the failure.
    if (GetErrorInfo(0, &info) == S_OK) {
        info->GetSource(&exception->bstrSource);
        info->GetDescription(&exception->bstrDescription);
        info->Release();
    }
}

}  // namespace

HRESULT CallFunction(void* instance, const FunctionData& function, const DISPPARAMS* params,
                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    static const DISPPARAMS kNone{nullptr, nullptr, 0, 0};
    if (params == nullptr) {
        params = &kNone;
    }
    if (params->cArgs > 0 && params->rgvarg == nullptr) {
        return E_INVALIDARG;
    }
    if (params->cNamedArgs > 0) {
        // The put's new value is rgvarg[0], which the reversed copying below gives to the last
        // parameter, so its name needs no further handling.
        const bool put =
            function.invkind == INVOKE_PROPERTYPUT || function.invkind == INVOKE_PROPERTYPUTREF;
        if (!put || params->cNamedArgs != 1 || params->rgdispidNamedArgs == nullptr ||
            params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
            return DISP_E_NONAMEDARGS;
        }
    }
    // A retval is recognized only in last place. With three parameters, the last a retval, `given`
    // is 2 and the caller must supply exactly two arguments.
    const bool retval = !function.params.empty() && IsRetval(function.params.back());
    const std::size_t given = function.params.size() - (retval ? 1 : 0);
    // The second test keeps every index below within the fixed array.
    if (params->cArgs != given || function.params.size() > typelib::kMaxParams) {
        return DISP_E_BADPARAMCOUNT;
    }

    std::array<std::intptr_t, typelib::kMaxParams> arguments{};
    // With `given` 3, parameters 0, 1 and 2 take rgvarg[2], rgvarg[1] and rgvarg[0].
    for (std::size_t i = 0; i < given; ++i) {
        // The arguments arrive last first.
        const std::size_t at = given - 1 - i;
        VARIANT& argument = params->rgvarg[at];
        const VARTYPE want = function.params[i].vt;
        const bool passed = (want & VT_BYREF) != 0 ? ByReference(want, argument, &arguments[i])
                                                   : ByValue(want, argument, &arguments[i]);
        if (!passed) {
            if (argumentError != nullptr) {
                *argumentError = static_cast<UINT>(at);
            }
            return DISP_E_TYPEMISMATCH;
        }
    }
    VARIANT out;
    // Leaves VT_EMPTY, which is the result of a function without a retval.
    VariantInit(&out);
    if (retval) {
        const auto type = static_cast<VARTYPE>(function.params.back().vt & ~VT_BYREF);
        // The union's members share its address; a VARIANT* result is the VARIANT itself.
        arguments[given] = Pointer(type == VT_VARIANT ? &out : static_cast<void*>(&out.lVal));
        // The method writes just the raw value through the pointer, so its type is set here: a
        // VT_BSTR | VT_BYREF retval gives VT_BSTR. A VARIANT result brings its own type.
        if (type != VT_VARIANT) {
            out.vt = type;
        }
    }

    const HRESULT called =
        CallSlot(instance, function.slot, arguments.data(), function.params.size());
    if (FAILED(called)) {
        if (exception == nullptr) {
            return called;
        }
        FillException(called, exception);
        return DISP_E_EXCEPTION;
    }
    // The plain copy hands over any string or object in `out`. What `*result` held before is
    // overwritten, not cleared, so it must own nothing on entry.
    if (result != nullptr) {
        *result = out;
    } else {
        // Nobody takes the value, so a returned string is freed or a returned object released
        // here.
        VariantClear(&out);
    }
    return S_OK;
}

}  // namespace platform
