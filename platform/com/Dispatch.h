// IDispatch: late-bound calls by dispatch identifier, with the arguments in DISPPARAMS
// (last argument first) and the result in a VARIANT.
#pragma once

#include "platform/com/BStr.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/kernel/Types.h"

// Declared without its members: the interface below passes pointers to it, which need no
// definition.
struct ITypeInfo;

using DISPID = LONG;
using MEMBERID = DISPID;
using LCID = DWORD;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
// Names the new value in a property put. CallFunction accepts no other named argument.
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr MEMBERID MEMBERID_NIL = DISPID_UNKNOWN;

inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_NEUTRAL = 0x0000;

// Single bits, so that a caller can ask for several kinds at once: a method or a property get is
// 0x1 | 0x2 = 0x3.
inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr IID IID_IDispatch = {
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_NULL = GUID_NULL;

// A call f(1, 2) arrives with cArgs 2, rgvarg[0] holding 2 and rgvarg[1] holding 1. Named
// arguments stand at the front of rgvarg, so rgdispidNamedArgs[i] names rgvarg[i].
struct DISPPARAMS {
    VARIANTARG* rgvarg;  // the arguments, the last one first
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

// Filled in by a call that ends with DISP_E_EXCEPTION. The three strings then belong to the
// receiver, which frees them with SysFreeString.
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    // When not null, the receiver calls it to complete the structure before reading the strings.
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;

protected:
    ~IDispatch() = default;
};
using LPDISPATCH = IDispatch*;
