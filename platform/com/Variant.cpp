/*
 * Manages what a VARIANT owns when it is set up, cleared and copied. The tag `vt` decides
 * everything: a plain BSTR or interface pointer is owned and must be freed or counted, while
 * numbers and by-reference values are just bits. VariantCopy relies on VariantClear to empty its
 * destination, so a variant has to go through VariantInit before its first use with either.
 */
#include "platform/com/Variant.h"

#include "platform/com/Dispatch.h"
#include "platform/com/Unknown.h"

namespace {

// The types whose value this stand-in can hold, by value or by reference.
bool Known(VARTYPE vt) {
    // The by-reference flag is stripped before the comparison. VT_VARIANT is valid only with it:
    // 0x400C passes, 0x000C does not.
    switch (vt & ~VT_BYREF) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_INT:
        case VT_UINT:
        case VT_UI4:
        case VT_BOOL:
        case VT_ERROR:
        case VT_BSTR:
        case VT_UNKNOWN:
        case VT_DISPATCH:
            return true;
        case VT_VARIANT:
            return (vt & VT_BYREF) != 0;
        default:
            return false;
    }
}

}  // namespace

// Overwrites the fields without looking at them, so a variant that still owns something must go
// through VariantClear instead.
void VariantInit(VARIANTARG* variant) {
    variant->vt = VT_EMPTY;
    variant->wReserved1 = 0;
    variant->wReserved2 = 0;
    variant->wReserved3 = 0;
    variant->byref = nullptr;
}

HRESULT VariantClear(VARIANTARG* variant) {
    if (variant == nullptr) {
        return E_INVALIDARG;
    }
    if (!Known(variant->vt)) {
        return DISP_E_BADVARTYPE;
    }
    // A by-reference value belongs to whoever it points into.
    switch (variant->vt) {
        case VT_BSTR:
            SysFreeString(variant->bstrVal);
            break;
        case VT_UNKNOWN:
            if (variant->punkVal != nullptr) {
                variant->punkVal->Release();
            }
            break;
        case VT_DISPATCH:
            if (variant->pdispVal != nullptr) {
                variant->pdispVal->Release();
            }
            break;
        default:
            break;
    }
    VariantInit(variant);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* destination, const VARIANTARG* source) {
    if (destination == nullptr || source == nullptr) {
        return E_INVALIDARG;
    }
    if (!Known(source->vt)) {
        return DISP_E_BADVARTYPE;
    }
    // Clearing the destination would free the very value that is to be copied.
    if (destination == source) {
        return S_OK;
    }
    const HRESULT cleared = VariantClear(destination);
    if (FAILED(cleared)) {
        return cleared;
    }
    VARIANT copy = *source;
    if (source->vt == VT_BSTR && source->bstrVal != nullptr) {
        // Copied by byte length, so embedded nulls and an odd number of bytes survive.
        copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source->bstrVal),
                                             SysStringByteLen(source->bstrVal));
        if (copy.bstrVal == nullptr) {
            // The destination was cleared and not yet assigned, so it stays VT_EMPTY.
            return E_OUTOFMEMORY;
        }
    } else if (source->vt == VT_UNKNOWN && source->punkVal != nullptr) {
        source->punkVal->AddRef();
    } else if (source->vt == VT_DISPATCH && source->pdispVal != nullptr) {
        source->pdispVal->AddRef();
    }
    *destination = copy;
    return S_OK;
}
