#include "regsvr/RegsvrOptions.h"

#include <string_view>

namespace regsvr {
namespace {

struct COption {
    const char* m_short;  // empty: none
    const char* m_long;
    bool CRegsvrOptions::*m_flag;
    const char* m_help;
};

const COption kOptions[] = {
    {"-u", "--unregister", &CRegsvrOptions::m_unregister,
     "call DllUnregisterServer instead of DllRegisterServer"},
    {"-s", "--silent", &CRegsvrOptions::m_silent,
     "print nothing on success (failures still go to standard error)"},
    {"", "--list", &CRegsvrOptions::m_list,
     "print the registry entries of PATH in .reg form; loads nothing"},
    {"-h", "--help", &CRegsvrOptions::m_help, "print this help"},
};

}  // namespace

bool ParseRegsvrOptions(int argc, const char* const* argv, CRegsvrOptions& options,
                        std::string& error) {
    bool paths = false;
    int named = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!paths && argument == "--") {
            paths = true;
            continue;
        }
        if (!paths && argument.size() > 1 && argument.front() == '-') {
            const COption* found = nullptr;
            for (const COption& option : kOptions) {
                if (argument == option.m_short || argument == option.m_long) {
                    found = &option;
                }
            }
            if (found == nullptr) {
                error = "unknown option '" + std::string(argument) + "'";
                return false;
            }
            options.*(found->m_flag) = true;
            continue;
        }
        options.m_path = argument;
        ++named;
    }
    if (options.m_help) {
        return true;
    }
    if (options.m_list && (options.m_unregister || options.m_silent)) {
        error = "--list goes with neither -u nor -s";
        return false;
    }
    if (named != 1) {
        error = named == 0 ? "no library named" : "more than one library named";
        return false;
    }
    return true;
}

std::string RegsvrSynopsis() {
    return "usage: quillmoss-regsvr [-u] [-s] PATH\n"
           "       quillmoss-regsvr --list PATH\n";
}

std::string RegsvrUsage() {
    std::string text =
        RegsvrSynopsis() +
        "\n"
        "Loads the COM server library PATH and calls its DllRegisterServer (or\n"
        "DllUnregisterServer), which writes (or removes) its entries in the registry.\n"
        "\n";
    for (const COption& option : kOptions) {
        std::string names = *option.m_short != '\0' ? std::string(option.m_short) + ", " : "    ";
        names += option.m_long;
        names.resize(20, ' ');
        text += "  " + names + option.m_help + "\n";
    }
    text +=
        "\n"
        "Exit status: 0 success, 1 the call failed (or the registry cannot be read),\n"
        "2 a malformed command line, 3 the library cannot be loaded or lacks the function.\n";
    return text;
}

}  // namespace regsvr
