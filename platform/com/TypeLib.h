// Type libraries: the description of a COM server's interfaces and classes, loaded from
// the "TYPELIB" resource 1 of a module or from a .tlb file (the binary form of
// platform/com/TypeLibFormat.h, which scripts/compile-typelib writes from a library
// source), registered under HKEY_CLASSES_ROOT\TypeLib, and used to answer IDispatch:
// names to dispatch identifiers, and calls that reach a method through its slot in the
// object's interface table.
//
// ITypeLib and ITypeInfo carry the platform's operations that automation needs, in the
// platform's relative order; the records (TLIBATTR, TYPEATTR, FUNCDESC) hold the fields
// those operations need.
#pragma once

#include "platform/com/BStr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/kernel/Types.h"

inline constexpr IID IID_ITypeInfo = {
    0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ITypeLib = {
    0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// The standard OLE library "stdole2.tlb" (IUnknown, IDispatch), built into this one.
inline constexpr GUID LIBID_STDOLE2 = {
    0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

using HREFTYPE = DWORD;

enum TYPEKIND : int {
    TKIND_ENUM = 0,
    TKIND_RECORD = 1,
    TKIND_MODULE = 2,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5,
    TKIND_ALIAS = 6,
    TKIND_UNION = 7,
};

enum SYSKIND : int { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 };

enum INVOKEKIND : int {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8,
};

inline constexpr WORD TYPEFLAG_FAPPOBJECT = 0x1;
inline constexpr WORD TYPEFLAG_FCANCREATE = 0x2;
inline constexpr WORD TYPEFLAG_FHIDDEN = 0x10;
inline constexpr WORD TYPEFLAG_FDUAL = 0x40;
inline constexpr WORD TYPEFLAG_FNONEXTENSIBLE = 0x80;
inline constexpr WORD TYPEFLAG_FOLEAUTOMATION = 0x100;
inline constexpr WORD TYPEFLAG_FRESTRICTED = 0x200;
inline constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

inline constexpr INT IMPLTYPEFLAG_FDEFAULT = 0x1;
inline constexpr INT IMPLTYPEFLAG_FSOURCE = 0x2;
inline constexpr INT IMPLTYPEFLAG_FRESTRICTED = 0x4;

inline constexpr USHORT PARAMFLAG_NONE = 0x0;
inline constexpr USHORT PARAMFLAG_FIN = 0x1;
inline constexpr USHORT PARAMFLAG_FOUT = 0x2;
inline constexpr USHORT PARAMFLAG_FRETVAL = 0x8;

inline constexpr WORD LIBFLAG_FRESTRICTED = 0x1;
inline constexpr WORD LIBFLAG_FCONTROL = 0x2;
inline constexpr WORD LIBFLAG_FHIDDEN = 0x4;
inline constexpr WORD LIBFLAG_FHASDISKIMAGE = 0x8;

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};

struct TYPEATTR {
    GUID guid;
    LCID lcid;
    TYPEKIND typekind;
    WORD cFuncs;
    WORD cVars;
    WORD cImplTypes;
    WORD cbSizeVft;  // bytes of the interface table, base interfaces included
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
};

// A parameter or result: its type as a VARTYPE (VT_BYREF added for an out-pointer, so
// `long*` is VT_I4 | VT_BYREF and `IDispatch**` VT_DISPATCH | VT_BYREF) and its flags.
struct ELEMDESC {
    VARTYPE vt;
    USHORT wParamFlags;
};

struct FUNCDESC {
    MEMBERID memid;
    INVOKEKIND invkind;
    SHORT cParams;
    SHORT oVft;  // byte offset of the function's slot in the interface table
    ELEMDESC elemdescFunc;
    ELEMDESC* lprgelemdescParam;
};

struct ITypeLib;

struct ITypeInfo : IUnknown {
    virtual HRESULT GetTypeAttr(TYPEATTR** attributes) = 0;
    virtual HRESULT GetFuncDesc(UINT index, FUNCDESC** function) = 0;
    // The function's name, then its parameters' names.
    virtual HRESULT GetNames(MEMBERID id, BSTR* names, UINT maxNames, UINT* count) = 0;
    // The base interface of an interface, the interfaces a class implements.
    virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* reference) = 0;
    virtual HRESULT GetImplTypeFlags(UINT index, INT* flags) = 0;
    // Case-insensitive; the first name is the member, the others its parameters.
    virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    // Calls member `id` of `instance` (a pointer to this interface of an object) through
    // its slot, with the arguments of `params`.
    virtual HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;
    // MEMBERID_NIL: the type itself.
    virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString, DWORD* helpContext,
                                     BSTR* helpFile) = 0;
    // A type that a reference names, in this library or in one that it imports.
    virtual HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** info) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* attributes) = 0;
    virtual void ReleaseFuncDesc(FUNCDESC* function) = 0;

protected:
    ~ITypeInfo() = default;
};
using LPTYPEINFO = ITypeInfo*;

struct ITypeLib : IUnknown {
    virtual UINT GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) = 0;
    virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) = 0;
    virtual HRESULT GetLibAttr(TLIBATTR** attributes) = 0;
    // Index -1: the library itself.
    virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext,
                                     BSTR* helpFile) = 0;
    virtual void ReleaseTLibAttr(TLIBATTR* attributes) = 0;

protected:
    ~ITypeLib() = default;
};
using LPTYPELIB = ITypeLib*;

// `path` names a module (its "TYPELIB" resource 1 is read, and when that fails the path
// with its extension replaced by ".tlb") or a .tlb file. Failures are TYPE_E codes:
// TYPE_E_CANTLOADLIBRARY when nothing can be read, TYPE_E_INVDATAREAD or
// TYPE_E_UNSUPFORMAT when the data is damaged or of another format.
HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** library);
// Writes HKEY_CLASSES_ROOT\TypeLib\{LIBID}\major.minor (the help string), its
// "0\win32" (`path`), "FLAGS" and "HELPDIR" (`helpDirectory`, may be null), and
// HKEY_CLASSES_ROOT\Interface\{IID} for each dispatch and dual interface.
// TYPE_E_REGISTRYACCESS when a key cannot be written.
HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR path, LPCOLESTR helpDirectory);
// Loads the library registered for `libid` at version `major`.`minor` (or the highest
// registered minor version above it); TYPE_E_LIBNOTREGISTERED when there is none.
HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID locale, ITypeLib** library);
// Removes the version's key (and the library's key once no version is left) and the
// interfaces' keys.
HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID locale, SYSKIND syskind);

// IDispatch answered from type information, for objects that implement a dual
// interface: `instance` is the object's pointer to the interface that `info` describes.
HRESULT DispGetIDsOfNames(ITypeInfo* info, LPOLESTR* names, UINT count, DISPID* ids);
HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID id, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError);
