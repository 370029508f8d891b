// VARIANT: a value tagged with its type, as automation passes arguments and results.
// The kinds used here are the empty value, 16- and 32-bit integers, VARIANT_BOOL, BSTR,
// IUnknown*, IDispatch*, an error code, and the by-reference forms of those.
#pragma once

#include "platform/com/BStr.h"
#include "platform/com/HResult.h"
#include "platform/kernel/Types.h"

struct IUnknown;
struct IDispatch;

using VARTYPE = USHORT;
using VARIANT_BOOL = SHORT;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI4 = 19,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_USERDEFINED = 29,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0fff,
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        SHORT iVal;
        INT intVal;
        UINT uintVal;
        ULONG ulVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        LONG* plVal;
        SHORT* piVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        void* byref;
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

void VariantInit(VARIANTARG* variant);
// Frees what the variant owns (its BSTR, its reference) and leaves it VT_EMPTY;
// DISP_E_BADVARTYPE for a type this stand-in does not know (the variant is left alone).
HRESULT VariantClear(VARIANTARG* variant);
// Clears `destination`, then copies `source` into it: a new BSTR, an added reference.
HRESULT VariantCopy(VARIANTARG* destination, const VARIANTARG* source);
