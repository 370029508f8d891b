// LoadTypeLib: a type library file, or a module's "TYPELIB" resource 1 with the module's
// ".tlb" file as the fallback.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/CodePage.h"
#include "platform/com/Guarded.h"
#include "platform/com/TypeLib.h"
#include "platform/com/TypeLibFormat.h"
#include "platform/com/TypeLibObject.h"
#include "platform/com/TypeLibReader.h"
#include "platform/kernel/Modules.h"
#include "platform/kernel/Resources.h"

namespace {

// More than any library needs; a larger file is not one.
constexpr std::streamoff kMaxFile = 16 << 20;

HRESULT Make(const void* data, std::size_t size, ITypeLib** library) {
    platform::TypeLibData read;
    const HRESULT result = platform::ReadTypeLib(data, size, &read);
    if (FAILED(result)) {
        return result;
    }
    *library = platform::CTypeLib::Create(std::move(read));
    return *library == nullptr ? E_OUTOFMEMORY : S_OK;
}

// TYPE_E_CANTLOADLIBRARY when there is no such file; `*isLibrary` tells whether the file
// starts as a type library does.
HRESULT ReadFile(const std::string& path, std::vector<char>* bytes, bool* isLibrary) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return TYPE_E_CANTLOADLIBRARY;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFile) {
        return TYPE_E_IOERROR;
    }
    bytes->resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(bytes->data(), size)) {
        return TYPE_E_IOERROR;
    }
    *isLibrary = bytes->size() >= sizeof(platform::typelib::kMagic) &&
                 std::memcmp(bytes->data(), platform::typelib::kMagic,
                             sizeof(platform::typelib::kMagic)) == 0;
    return S_OK;
}

HRESULT FromModule(const std::string& path, ITypeLib** library) {
    // Loaded for its resources only: the module's own entry does not run.
    HMODULE module = LoadLibraryEx(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        return TYPE_E_CANTLOADLIBRARY;
    }
    HRESULT result = TYPE_E_CANTLOADLIBRARY;
    HRSRC resource = FindResource(module, MAKEINTRESOURCE(1), "TYPELIB");
    HGLOBAL loaded = resource == nullptr ? nullptr : LoadResource(module, resource);
    const void* data = loaded == nullptr ? nullptr : LockResource(loaded);
    if (data != nullptr) {
        result = Make(data, SizeofResource(module, resource), library);
    }
    FreeLibrary(module);
    return result;
}

HRESULT FromPath(const std::string& path, ITypeLib** library) {
    std::vector<char> bytes;
    bool isLibrary = false;
    const HRESULT read = ReadFile(path, &bytes, &isLibrary);
    if (FAILED(read)) {
        return read;
    }
    return isLibrary ? Make(bytes.data(), bytes.size(), library) : FromModule(path, library);
}

// The path with its extension (if any, after the last folder) replaced by ".tlb".
std::string TlbBeside(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".tlb";
}

}  // namespace

HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** library) {
    if (library == nullptr) {
        return E_POINTER;
    }
    *library = nullptr;
    if (path == nullptr || *path == 0) {
        return TYPE_E_CANTLOADLIBRARY;
    }
    return platform::Guarded([&] {
        const std::string narrow = platform::NarrowFromWide(path);
        const HRESULT first = FromPath(narrow, library);
        const std::string fallback = TlbBeside(narrow);
        if (SUCCEEDED(first) || fallback == narrow) {
            return first;
        }
        // The fallback's own failure counts only when it is there to fail.
        const HRESULT second = FromPath(fallback, library);
        return second == TYPE_E_CANTLOADLIBRARY ? first : second;
    });
}
