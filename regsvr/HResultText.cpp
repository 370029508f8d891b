/*
 * Turns an HRESULT into its eight hexadecimal digits, followed by a short explanation in brackets
 * when one is known. Two tables supply the words: one is matched against the whole code, the other
 * against the system error number inside a wrapped failure. A code in neither table is still shown
 * as a number, so no result is left out of the message.
 */
#include "regsvr/HResultText.h"

#include <cstdio>
#include <iterator>

#include "platform/kernel/Errors.h"
#include "platform/registry/RegistryErrors.h"

namespace regsvr {
namespace {

// The same type serves both tables, but m_code holds a full HRESULT in kResults and a bare system
// error number in kSystemErrors, so the two must not be mixed.
struct CWords {
    DWORD m_code;
    const char* m_words;
};

// Results of a registration that are not a wrapped system error. A server's own codes
// (FACILITY_ITF) mean what its interface says; these are the ones registration uses.
const CWords kResults[] = {
    {static_cast<DWORD>(E_FAIL), "unspecified failure"},
    {static_cast<DWORD>(E_UNEXPECTED), "unexpected failure"},
    {static_cast<DWORD>(E_NOTIMPL), "not implemented"},
    {static_cast<DWORD>(E_POINTER), "invalid pointer"},
    {static_cast<DWORD>(E_NOINTERFACE), "no such interface"},
    {0x80040200, "the type library could not be registered"},
    {0x80040201, "the classes could not be registered"},
    {static_cast<DWORD>(REGDB_E_READREGDB), "the registry could not be read"},
    {static_cast<DWORD>(REGDB_E_WRITEREGDB), "the registry could not be written"},
    {static_cast<DWORD>(TYPE_E_REGISTRYACCESS), "the type library could not be registered"},
    {static_cast<DWORD>(TYPE_E_CANTLOADLIBRARY), "the type library could not be loaded"},
    {static_cast<DWORD>(TYPE_E_INVDATAREAD), "the type library could not be read"},
    {static_cast<DWORD>(TYPE_E_UNSUPFORMAT), "the type library has an unknown format"},
    {static_cast<DWORD>(TYPE_E_IOERROR), "the type library could not be read"},
};

// System errors, as HRESULT_FROM_WIN32 wraps them.
const CWords kSystemErrors[] = {
    {ERROR_FILE_NOT_FOUND, "file not found"},
    {ERROR_PATH_NOT_FOUND, "path not found"},
    {ERROR_ACCESS_DENIED, "access denied"},
    {ERROR_INVALID_HANDLE, "invalid handle"},
    {ERROR_NOT_ENOUGH_MEMORY, "not enough memory"},
    {ERROR_OUTOFMEMORY, "out of memory"},
    {ERROR_INVALID_PARAMETER, "invalid parameter"},
    {ERROR_DISK_FULL, "disk full"},
    {ERROR_INSUFFICIENT_BUFFER, "buffer too small"},
    {ERROR_BAD_PATHNAME, "bad path name"},
    {ERROR_MOD_NOT_FOUND, "module not found"},
    {ERROR_PROC_NOT_FOUND, "procedure not found"},
    {ERROR_MORE_DATA, "more data than the buffer holds"},
    {ERROR_NO_MORE_ITEMS, "no more items"},
    {ERROR_BADDB, "the registry file is damaged"},
    {ERROR_BADKEY, "invalid registry key"},
    {ERROR_CANTOPEN, "the registry key cannot be opened"},
    {ERROR_CANTREAD, "the registry cannot be read"},
    {ERROR_CANTWRITE, "the registry cannot be written"},
    {ERROR_KEY_DELETED, "the registry key has been deleted"},
    {ERROR_RESOURCE_DATA_NOT_FOUND, "resource data not found"},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "resource type not found"},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "resource name not found"},
};

// Searches the half-open range from begin to end in order and returns the first match, so the
// tables need no sorting. Null means the code has no words.
const char* Lookup(const CWords* begin, const CWords* end, DWORD code) {
    for (const CWords* words = begin; words != end; ++words) {
        if (words->m_code == code) {
            return words->m_words;
        }
    }
    return nullptr;
}

}  // namespace

std::string DescribeHResult(HRESULT result) {
    // The text takes ten characters and a terminating zero, which fits in the sixteen.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(result));
    const DWORD code = static_cast<DWORD>(result);
    const char* words = Lookup(std::begin(kResults), std::end(kResults), code);
    // The low 16 bits are a system error number only in a failure of the Win32 facility; elsewhere
    // the same number would get the wrong words. 0x80070057 is not in the first table, has
    // facility 7 and code 0x57, which is 87, and so reads "invalid parameter". Success codes never
    // reach the second table, so 0 gives just "0x00000000".
    if (words == nullptr && FAILED(result) && HRESULT_FACILITY(result) == FACILITY_WIN32) {
        words = Lookup(std::begin(kSystemErrors), std::end(kSystemErrors), HRESULT_CODE(result));
    }
    return words == nullptr ? std::string(hex) : std::string(hex) + " (" + words + ")";
}

}  // namespace regsvr
