// The command line of quillmoss-regsvr, read from one table of options that --help is
// made from.
#pragma once

#include <string>

#include "manual/Page.h"

namespace regsvr {

struct CRegsvrOptions {
    bool m_unregister = false;
    bool m_silent = false;
    bool m_list = false;
    bool m_help = false;
    std::string m_path;
};

// False, with `error` saying what is wrong, for a malformed command line.
bool ParseRegsvrOptions(int argc, const char* const* argv, CRegsvrOptions& options,
                        std::string& error);

// The two usage lines, which follow an error on the command line.
std::string RegsvrSynopsis();
// The manual, and its text as --help prints it.
manual::CPage RegsvrManual();
std::string RegsvrUsage();

}  // namespace regsvr
