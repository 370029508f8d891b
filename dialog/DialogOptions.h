// The command line of quillmoss-dialog, read from one table of options that --help and the
// man page are made from.
#pragma once

#include <span>
#include <string>

#include "manual/Page.h"

namespace dialog {

enum class Shown { kValue, kSelectFunction, kNoSource };

struct Request {
    Shown shown = Shown::kValue;
    int value = 0;
    std::string png;  // empty: the display in use
    bool help = false;
};

// `arguments` excludes the program name. False for a malformed command line.
bool ParseRequest(std::span<const char* const> arguments, Request& request);

// The line that follows a malformed command line.
std::string DialogSynopsis();

// The manual, and its text as --help prints it.
manual::CPage DialogManual();
std::string FormatUsage();

}  // namespace dialog
