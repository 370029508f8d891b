#include "studio/HostLibraries.h"

#include <filesystem>
#include <system_error>

#include "platform/com/TypeLib.h"
#include "studio/ResultText.h"

namespace studio {
namespace {

struct HostLibrary {
    const char* compiled;    // the file the build writes
    const char* registered;  // the name add-ins import it by
};

constexpr HostLibrary kLibraries[] = {{"devshl.tlb", "devshl.dll"}, {"devdbg.tlb", "devdbg.pkg"}};

}  // namespace

std::string HostLibraryDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            (program.parent_path() / QUILLMOSS_STUDIO_INSTALLED_LIBRARIES).lexically_normal();
        if (std::filesystem::is_regular_file(installed / kLibraries[0].compiled, error)) {
            return installed.string();
        }
    }
    return QUILLMOSS_STUDIO_LIBRARIES;
}

std::string RegisterHostLibraries(const std::string& directory) {
    const std::u16string helpDirectory = platform::WideFromNarrow(directory);
    for (const HostLibrary& library : kLibraries) {
        const std::string compiled = directory + "/" + library.compiled;
        // Registered under the name it is imported by: loading that name finds no module
        // and falls back to the .tlb file beside it.
        const std::u16string registered =
            platform::WideFromNarrow(directory + "/" + library.registered);
        ITypeLib* loaded = nullptr;
        HRESULT result = LoadTypeLib(platform::WideFromNarrow(compiled).c_str(), &loaded);
        if (FAILED(result)) {
            return "cannot load the IDE's type library '" + compiled + "' (" + ResultText(result) +
                   ")";
        }
        result = RegisterTypeLib(loaded, registered.c_str(), helpDirectory.c_str());
        loaded->Release();
        if (FAILED(result)) {
            return "cannot register the IDE's type library '" + compiled + "' (" +
                   ResultText(result) + ")";
        }
    }
    return "";
}

}  // namespace studio
