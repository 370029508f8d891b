// Result codes of COM calls: a severity bit, a facility and a code in one 32-bit value.
// The values are the platform's, so that a code printed here reads as it would there.
#pragma once

#include "platform/kernel/Types.h"

using HRESULT = LONG;
using SCODE = LONG;

// Severity is the sign bit, so S_FALSE (1) succeeds too; a comparison with S_OK would take it for
// a failure.
constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

// A facility sits from bit 16 up, so with the severity bit set 7 reads as 0x8007xxxx, 4 as
// 0x8004xxxx and 2 as 0x8002xxxx.
inline constexpr DWORD FACILITY_NULL = 0;
inline constexpr DWORD FACILITY_DISPATCH = 2;
inline constexpr DWORD FACILITY_ITF = 4;
inline constexpr DWORD FACILITY_WIN32 = 7;

// The parts are not masked: a code above 0xFFFF would spill into the facility, so it must be cut
// beforehand, as HRESULT_FROM_WIN32 does. Severity 1, facility 7 and code 5 give 0x80070005, which
// is E_ACCESSDENIED.
constexpr HRESULT MAKE_HRESULT(DWORD severity, DWORD facility, DWORD code) {
    return static_cast<HRESULT>((severity << 31) | (facility << 16) | code);
}
constexpr DWORD HRESULT_CODE(HRESULT result) {
    return static_cast<DWORD>(result) & 0xffffu;
}
// The cast to unsigned keeps the shift from bringing down copies of the sign bit, and the mask
// drops the severity: 0x80070005 becomes 0x8007, then 7.
constexpr DWORD HRESULT_FACILITY(HRESULT result) {
    return (static_cast<DWORD>(result) >> 16) & 0x1fffu;
}

// A system error code as an HRESULT: 0x80070000 with its low 16 bits; 0 stays S_OK.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
    return error == 0 ? 0 : MAKE_HRESULT(1, FACILITY_WIN32, error & 0xffffu);
}
// Zero and negative values pass unchanged, so a failed HRESULT is not wrapped a second time; 2
// becomes 0x80070002.
constexpr HRESULT HRESULT_FROM_WIN32(LONG error) {
    return error <= 0 ? error : HRESULT_FROM_WIN32(static_cast<DWORD>(error));
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT NOERROR = 0;

// The literals exceed the range of a signed 32-bit value; the cast keeps their bits and makes them
// negative, which is what FAILED tests.
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
// These four lie in FACILITY_WIN32 and equal HRESULT_FROM_WIN32 of 5, 6, 14 and 87, so a converted
// system error compares equal to them.
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
inline constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = static_cast<HRESULT>(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = static_cast<HRESULT>(0x80040151);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);

// In FACILITY_ITF a code has its meaning from the interface that returns it, so the same number
// may mean something else elsewhere.
inline constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = static_cast<HRESULT>(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = static_cast<HRESULT>(0x80040202);

inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009);
inline constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000F);

// These share facility 2 with the DISP_E codes above, so only the code part tells the groups
// apart: 0x8002802B has facility 2 and code 0x802B.
inline constexpr HRESULT TYPE_E_FIELDNOTFOUND = static_cast<HRESULT>(0x80028017);
inline constexpr HRESULT TYPE_E_INVDATAREAD = static_cast<HRESULT>(0x80028018);
inline constexpr HRESULT TYPE_E_UNSUPFORMAT = static_cast<HRESULT>(0x80028019);
inline constexpr HRESULT TYPE_E_REGISTRYACCESS = static_cast<HRESULT>(0x8002801C);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = static_cast<HRESULT>(0x8002801D);
inline constexpr HRESULT TYPE_E_WRONGTYPEKIND = static_cast<HRESULT>(0x8002802A);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802B);
inline constexpr HRESULT TYPE_E_AMBIGUOUSNAME = static_cast<HRESULT>(0x8002802C);
inline constexpr HRESULT TYPE_E_IOERROR = static_cast<HRESULT>(0x80028CA2);
inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = static_cast<HRESULT>(0x80029C4A);
