/*
 * Writes, finds and removes the registry entries that tell where a type library's file is and
 * which interfaces belong to it. RegisterTypeLib writes a version key below TypeLib\{LIBID} and an
 * Interface key per dispatch interface; the two loading functions read a path back from there, and
 * UnRegisterTypeLib undoes both parts. The state they share is the registry under
 * HKEY_CLASSES_ROOT, so the key names built by VersionName, LocaleName and GuidToString must be
 * the same for writing and for reading. The helpers take paths relative to that root and open and
 * close their own key in each call, so no handle outlives a helper.
 */
#include "platform/com/TypeLibRegistration.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/CodePage.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/Guarded.h"
#include "platform/com/NoCase.h"
#include "platform/registry/Registry.h"

namespace platform {

namespace {

// The proxy of automation interfaces, which the platform names for every dual and
// dispatch interface it registers.
constexpr const char* kAutomationProxy = "{00020424-0000-0000-C000-000000000046}";

// `key`\`name`.
std::string Below(const std::string& key, std::string_view name) {
    std::string path = key;
    path += '\\';
    path += name;
    return path;
}

// An open key, closed when it goes.
class CKey {
public:
    // Copying is forbidden because two owners of one handle would close it twice. Out() hands the
    // address to an open or create call and is meant for one such call per object, since a second
    // handle would overwrite the first without closing it.
    CKey() = default;
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;
    ~CKey() {
        // Stays null when the open call failed, and then there is nothing to close.
        if (m_key != nullptr) {
            RegCloseKey(m_key);
        }
    }
    HKEY* Out() { return &m_key; }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// Both parts are hexadecimal without leading zeros, so major 1 and minor 10 give "1.a".
// LoadRegTypeLib parses the key names with the same base. Two WORDs need at most 4 + 1 + 4
// characters, which fits the buffer.
std::string VersionName(WORD major, WORD minor) {
    char text[16];
    std::snprintf(text, sizeof(text), "%x.%x", major, minor);
    return text;
}

// Hexadecimal without a prefix or leading zeros: locale 0x0409 gives "409" and the neutral locale
// gives "0", the key that RegisterTypeLib writes.
std::string LocaleName(LCID locale) {
    char text[16];
    std::snprintf(text, sizeof(text), "%x", locale);
    return text;
}

// A string value of HKEY_CLASSES_ROOT\`subKey` (the default value when `name` is null).
std::optional<std::string> ReadString(const std::string& subKey, const char* name) {
    CKey opened;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_QUERY_VALUE, opened.Out()) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The first query passes no buffer and yields the type and the size in bytes; the second fills
    // a string of that size. A value of a type other than REG_SZ counts as absent.
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueEx(opened.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    std::string value(size, '\0');
    if (RegQueryValueEx(opened.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                        &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The second call may have returned fewer bytes than the first announced. The stored size
    // normally counts the terminating null, so "abc" comes back as 4 bytes and is trimmed to 3;
    // otherwise comparisons and joined paths would carry the null along.
    value.resize(size);
    while (!value.empty() && value.back() == '\0') {
        value.pop_back();
    }
    return value;
}

// The names of the subkeys of HKEY_CLASSES_ROOT\`subKey`.
std::vector<std::string> Subkeys(const std::string& subKey) {
    std::vector<std::string> names;
    CKey opened;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_ENUMERATE_SUB_KEYS, opened.Out()) !=
        ERROR_SUCCESS) {
        return names;
    }
    for (DWORD index = 0;; ++index) {
        char name[256];
        // Set again for every name, because the call takes the buffer's capacity in this variable
        // and puts the length of the name in its place.
        DWORD size = sizeof(name);
        if (RegEnumKeyEx(opened.Get(), index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            // Any result but success ends the list; running out of subkeys is the ordinary one.
            break;
        }
        names.emplace_back(name, size);
    }
    return names;
}

// Sets a string value of HKEY_CLASSES_ROOT\`subKey`, creating the key; the registry's
// words for a failure go to `failure`.
bool WriteString(const std::string& subKey, const char* name, const std::string& value,
                 std::string* failure) {
    CKey created;
    LONG result =
        RegCreateKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_WRITE, nullptr, created.Out(), nullptr);
    if (result == ERROR_SUCCESS) {
        // The size is one more than the text so that the terminating null is stored with it, as
        // REG_SZ data expects.
        result = RegSetValueEx(created.Get(), name, 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>(value.size() + 1));
    }
    if (result != ERROR_SUCCESS) {
        *failure = "cannot write HKEY_CLASSES_ROOT\\" + subKey + ": " + LastRegistryError();
        return false;
    }
    return true;
}

// Deletes HKEY_CLASSES_ROOT\`subKey` with everything below it.
void DeleteTree(const std::string& subKey) {
    // Children go first, because RegDeleteKey does not remove a key that still has subkeys.
    // Subkeys returns a finished list, so deleting does not shift the index of an enumeration that
    // is still running.
    for (const std::string& child : Subkeys(subKey)) {
        DeleteTree(Below(subKey, child));
    }
    RegDeleteKey(HKEY_CLASSES_ROOT, subKey.c_str());
}

// Leaves the words of a failure as the thread's error information.
void Describe(const std::string& words) {
    // The description is an extra beside the HRESULT that the caller returns anyway, so a failure
    // to create the error object is passed over.
    ICreateErrorInfo* created = nullptr;
    if (FAILED(CreateErrorInfo(&created))) {
        return;
    }
    std::u16string text = WideFromNarrow(words);
    created->SetDescription(text.data());
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        // SetErrorInfo takes its own reference for the thread, so both references held here are
        // released afterwards.
        SetErrorInfo(0, info);
        info->Release();
    }
    created->Release();
}

// Either slash counts as a separator: "C:\libs/a.tlb" gives "a.tlb", and a path without one is
// returned whole.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The registered path of the library, for the asked locale or the neutral one.
std::optional<std::string> RegisteredPath(const std::string& versionKey, LCID locale) {
    std::optional<std::string> path =
        ReadString(versionKey + "\\" + LocaleName(locale) + "\\win32", nullptr);
    if (!path) {
        path = ReadString(versionKey + "\\0\\win32", nullptr);
    }
    return path;
}

HRESULT LoadPath(const std::string& path, ITypeLib** library) {
    const std::u16string wide = WideFromNarrow(path);
    return LoadTypeLib(wide.c_str(), library);
}

}  // namespace

// Walks library, version and locale keys and loads the first path whose file name matches, in the
// order the registry lists them. The result of that load is returned even if it is a failure; the
// search does not go on to a later match.
HRESULT LoadRegisteredTypeLib(const std::string& file, ITypeLib** library) {
    return Guarded([&] {
        for (const std::string& libid : Subkeys("TypeLib")) {
            const std::string libKey = Below("TypeLib", libid);
            for (const std::string& version : Subkeys(libKey)) {
                const std::string versionKey = Below(libKey, version);
                for (const std::string& locale : Subkeys(versionKey)) {
                    // FLAGS and HELPDIR are siblings of the locale keys and turn up in this loop
                    // too. They have no win32 key below them, so ReadString gives nothing and they
                    // are passed over.
                    const std::optional<std::string> path =
                        ReadString(Below(Below(versionKey, locale), "win32"), nullptr);
                    if (path && EqualsNoCase(FileName(*path), file)) {
                        return LoadPath(*path, library);
                    }
                }
            }
        }
        return TYPE_E_LIBNOTREGISTERED;
    });
}

}  // namespace platform

// Reads the library's identity and names first, then writes its version key, then the keys of its
// dispatch interfaces. The first failed write stops everything after it, and its words reach the
// caller through the thread's error information.
HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR path, LPCOLESTR helpDirectory) {
    using namespace platform;
    if (library == nullptr || path == nullptr) {
        return E_INVALIDARG;
    }
    return Guarded([&] {
        TLIBATTR* attributes = nullptr;
        HRESULT result = library->GetLibAttr(&attributes);
        if (FAILED(result)) {
            return result;
        }
        // The attributes are copied so that the library's own block can be given back at once,
        // before any of the later returns.
        const TLIBATTR attr = *attributes;
        library->ReleaseTLibAttr(attributes);
        BSTR name = nullptr;
        BSTR help = nullptr;
        // Index -1 asks for the name and help string of the library itself instead of one of its
        // types.
        result = library->GetDocumentation(-1, &name, &help, nullptr, nullptr);
        if (FAILED(result)) {
            return result;
        }
        const std::string libraryName = NarrowFromBstr(name);
        const std::string helpString = NarrowFromBstr(help);
        SysFreeString(name);
        SysFreeString(help);

        const std::string libid = GuidToString(attr.guid);
        const std::string versionKey =
            "TypeLib\\" + libid + "\\" + VersionName(attr.wMajorVerNum, attr.wMinorVerNum);
        std::string failure;
        // The && chain stops at the first write that fails, so `failure` keeps the words of that
        // one. The help string is the key's default value, with the library's name in its place
        // when it is empty. A null help directory skips HELPDIR and counts as success.
        bool written =
            WriteString(versionKey, nullptr, helpString.empty() ? libraryName : helpString,
                        &failure) &&
            WriteString(versionKey + "\\0\\win32", nullptr, NarrowFromWide(path), &failure) &&
            WriteString(versionKey + "\\FLAGS", nullptr, std::to_string(attr.wLibFlags),
                        &failure) &&
            (helpDirectory == nullptr || WriteString(versionKey + "\\HELPDIR", nullptr,
                                                     NarrowFromWide(helpDirectory), &failure));
        const UINT count = library->GetTypeInfoCount();
        for (UINT i = 0; written && i < count; ++i) {
            TYPEKIND kind = TKIND_INTERFACE;
            ITypeInfo* info = nullptr;
            // GetTypeInfo comes last in the condition, so `info` is obtained only for a dispatch
            // type and the `continue` has no reference to release.
            if (FAILED(library->GetTypeInfoType(i, &kind)) || kind != TKIND_DISPATCH ||
                FAILED(library->GetTypeInfo(i, &info))) {
                continue;
            }
            // Both start as null because either call below may fail; the clean-up after them then
            // frees just what was obtained. A type whose attributes or name cannot be read is
            // skipped without failing the registration.
            TYPEATTR* type = nullptr;
            BSTR typeName = nullptr;
            if (SUCCEEDED(info->GetTypeAttr(&type)) &&
                SUCCEEDED(
                    info->GetDocumentation(MEMBERID_NIL, &typeName, nullptr, nullptr, nullptr))) {
                const std::string key = "Interface\\" + GuidToString(type->guid);
                written =
                    WriteString(key, nullptr, NarrowFromBstr(typeName), &failure) &&
                    WriteString(key + "\\ProxyStubClsid32", nullptr, kAutomationProxy, &failure) &&
                    WriteString(key + "\\TypeLib", nullptr, libid, &failure) &&
                    WriteString(key + "\\TypeLib", "Version",
                                VersionName(attr.wMajorVerNum, attr.wMinorVerNum), &failure);
            }
            SysFreeString(typeName);
            if (type != nullptr) {
                info->ReleaseTypeAttr(type);
            }
            info->Release();
        }
        if (!written) {
            Describe("registering type library " + libraryName + ": " + failure);
            return TYPE_E_REGISTRYACCESS;
        }
        return S_OK;
    });
}

// Takes the highest registered minor version of the asked major that is not below the asked one,
// then loads its path for the locale.
HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID locale, ITypeLib** library) {
    using namespace platform;
    if (library == nullptr) {
        return E_POINTER;
    }
    *library = nullptr;
    return Guarded([&] {
        const std::string libKey = "TypeLib\\" + GuidToString(libid);
        // The asked version, or the highest minor version above it of the same major.
        std::optional<unsigned> best;
        for (const std::string& version : Subkeys(libKey)) {
            unsigned foundMajor = 0;
            unsigned foundMinor = 0;
            char rest = 0;
            // The trailing %c catches leftovers: "1.2" converts two fields and is accepted, while
            // "1.2-old" converts three and "1" just one, so both are ignored. With 1.2, 1.a and
            // 2.0 registered, asking for 1.2 ends with minor 10, since a higher minor wins even
            // over an exact match.
            if (std::sscanf(version.c_str(), "%x.%x%c", &foundMajor, &foundMinor, &rest) == 2 &&
                foundMajor == major && foundMinor >= minor && (!best || foundMinor > *best)) {
                best = foundMinor;
            }
        }
        if (!best) {
            return TYPE_E_LIBNOTREGISTERED;
        }
        const std::optional<std::string> path =
            RegisteredPath(libKey + "\\" + VersionName(major, static_cast<WORD>(*best)), locale);
        if (!path) {
            return TYPE_E_LIBNOTREGISTERED;
        }
        return LoadPath(*path, library);
    });
}

// Removes exactly the asked version; unlike LoadRegTypeLib it does not look for a higher minor
// one. The path must be read before anything is deleted, because the library is loaded from it to
// learn which interface keys are its own.
HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID locale, SYSKIND /*syskind*/) {
    using namespace platform;
    return Guarded([&] {
        const std::string libKey = "TypeLib\\" + GuidToString(libid);
        const std::string versionKey = libKey + "\\" + VersionName(major, minor);
        const std::optional<std::string> path = RegisteredPath(versionKey, locale);
        if (!path) {
            return TYPE_E_LIBNOTREGISTERED;
        }
        // The interfaces' keys go when they name this library; a library that no longer
        // loads leaves them.
        ITypeLib* library = nullptr;
        if (SUCCEEDED(LoadPath(*path, &library))) {
            const UINT count = library->GetTypeInfoCount();
            for (UINT i = 0; i < count; ++i) {
                ITypeInfo* info = nullptr;
                TYPEATTR* type = nullptr;
                if (FAILED(library->GetTypeInfo(i, &info))) {
                    continue;
                }
                if (SUCCEEDED(info->GetTypeAttr(&type))) {
                    const std::string key = "Interface\\" + GuidToString(type->guid);
                    // Another library may have registered the same interface since, and then the
                    // TypeLib value names that library and the key must stay.
                    const std::optional<std::string> owner = ReadString(key + "\\TypeLib", nullptr);
                    if (owner && EqualsNoCase(*owner, GuidToString(libid))) {
                        DeleteTree(key);
                    }
                    info->ReleaseTypeAttr(type);
                }
                info->Release();
            }
            library->Release();
        }
        // Takes the whole version with its locales, FLAGS and HELPDIR, whichever locale was asked
        // for. The library's own key follows once no other version is left below it.
        DeleteTree(versionKey);
        if (Subkeys(libKey).empty()) {
            RegDeleteKey(HKEY_CLASSES_ROOT, libKey.c_str());
        }
        return S_OK;
    });
}
