// quillmoss-regsvr: registers a COM server library, as the platform's regsvr32 does.
#include <iostream>
#include <string>

#include "platform/kernel/Modules.h"
#include "regsvr/Registration.h"
#include "regsvr/RegsvrOptions.h"

int main(int argc, char** argv) {
    platform::AttachLinkedModules();
    regsvr::CRegsvrOptions options;
    std::string error;
    if (!regsvr::ParseRegsvrOptions(argc, argv, options, error)) {
        std::cerr << "quillmoss-regsvr: " << error << "\n" << regsvr::RegsvrSynopsis();
        return regsvr::kUsage;
    }
    // Must come before the path is used: with help asked for, the parser succeeds even when no
    // library was named.
    if (options.m_help) {
        std::cout << regsvr::RegsvrUsage();
        // Flushing here lets a failed write, such as to a full disk, show in the exit status.
        return std::cout.flush() ? regsvr::kSucceeded : regsvr::kCallFailed;
    }
    return options.m_list ? regsvr::ListEntries(options, std::cout, std::cerr)
                          : regsvr::CallRegistration(options, std::cout, std::cerr);
}
