#include "regsvr/Registration.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/com/HResult.h"
#include "platform/kernel/Modules.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryExport.h"
#include "regsvr/HResultText.h"
#include "regsvr/LibraryEntries.h"

namespace regsvr {
namespace {

using RegistrationFunction = HRESULT (*)();

constexpr const char* kProgram = "quillmoss-regsvr: ";

// The library as an absolute path, so that loading it never searches the library path
// and the messages name the file that was meant.
std::string Absolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// Loads the library for the time of one call.
class CLoadedLibrary {
public:
    explicit CLoadedLibrary(const std::string& path) : m_module(LoadLibrary(path.c_str())) {}
    ~CLoadedLibrary() {
        if (m_module != nullptr) {
            FreeLibrary(m_module);
        }
    }
    CLoadedLibrary(const CLoadedLibrary&) = delete;
    CLoadedLibrary& operator=(const CLoadedLibrary&) = delete;

    HMODULE Get() const { return m_module; }

private:
    HMODULE m_module;
};

}  // namespace

int CallRegistration(const CRegsvrOptions& options, std::ostream& out, std::ostream& err) {
    const std::string path = Absolute(options.m_path);
    const char* function = options.m_unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const CLoadedLibrary library(path);
    if (library.Get() == nullptr) {
        // The loader's words often start with the path again.
        std::string words = platform::LastLoadError();
        if (words.compare(0, path.size() + 2, path + ": ") == 0) {
            words.erase(0, path.size() + 2);
        }
        err << kProgram << "cannot load " << path << ": " << words << "\n";
        return kCannotLoad;
    }
    const FARPROC address = GetProcAddress(library.Get(), function);
    if (address == nullptr) {
        err << kProgram << path << " has no function " << function << "\n";
        return kCannotLoad;
    }
    HRESULT result = E_FAIL;
    try {
        result = reinterpret_cast<RegistrationFunction>(address)();
    } catch (const std::exception& exception) {
        err << function << " in " << path << " failed: it threw an exception: " << exception.what()
            << "\n";
        return kCallFailed;
    } catch (...) {
        err << function << " in " << path << " failed: it threw an exception\n";
        return kCallFailed;
    }
    if (FAILED(result)) {
        err << function << " in " << path << " failed: " << DescribeHResult(result);
        // A registry call that failed inside the library has told why on this thread.
        const std::string words = platform::LastRegistryError();
        if (HRESULT_FACILITY(result) == FACILITY_WIN32 && !words.empty()) {
            err << ": " << words;
        }
        err << "\n";
        return kCallFailed;
    }
    if (!options.m_silent) {
        out << function << " in " << path << " succeeded.\n";
    }
    return kSucceeded;
}

int ListEntries(const CRegsvrOptions& options, std::ostream& out, std::ostream& err) {
    // Registration writes the path the loader resolved; an older one may name the path as
    // it was given.
    std::vector<std::string> paths = {Absolute(options.m_path)};
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(options.m_path, error);
    if (!error && canonical.string() != paths.front()) {
        paths.push_back(canonical.string());
    }
    std::vector<std::string> keys;
    std::string text;
    std::string failure;
    LONG result = FindLibraryEntries(paths, keys);
    failure = platform::LastRegistryError();
    if (result == ERROR_SUCCESS) {
        result = platform::ExportRegistryKeys(keys, text, failure);
    }
    if (result != ERROR_SUCCESS) {
        err << kProgram << "cannot list the entries of " << paths.front() << ": "
            << DescribeHResult(HRESULT_FROM_WIN32(result)) << ": " << failure << "\n";
        return kCallFailed;
    }
    out << text;
    return out.flush() ? kSucceeded : kCallFailed;
}

}  // namespace regsvr
