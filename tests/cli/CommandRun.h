// Running the built quillmoss as a user would, with its streams captured.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cli_test {

struct CommandSetup {
    std::vector<std::string> arguments{};  // after the program name
    std::string input{};                   // the bytes on standard input
    // "NAME=value" sets, a bare "NAME" removes; everything else is inherited.
    std::vector<std::string> environment{};
    std::filesystem::path workingDirectory{};  // empty: ours
    bool outputToTerminal = false;             // standard output on a pseudo-terminal
    std::filesystem::path outputTo{};          // not empty: standard output goes to this file
    std::uint64_t addressSpaceLimit = 0;       // bytes of address space (RLIMIT_AS); 0: ours
};

struct CommandResult {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// `scratch` holds the captured streams; keep it apart from the directories under test.
CommandResult RunQuillmoss(const CommandSetup& setup, const std::filesystem::path& scratch);

// How many lines `text` holds (an unended last line counts).
std::size_t LineCount(const std::string& text);

}  // namespace cli_test
