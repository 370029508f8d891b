#include "cli/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/ReadToEnd.h"

namespace cli {
namespace {

// A read that would sit silent for a person is announced: text typed at a terminal, or a
// FIFO that blocks the open until some program opens it for writing.
void AnnounceWait(const std::string& name, bool isStandardInput) {
    if (isStandardInput) {
        if (isatty(STDIN_FILENO) == 1) {
            std::fputs(
                "quillmoss: reading the function's text from standard input; end it with "
                "Ctrl-D\n",
                stderr);
        }
        return;
    }
    struct stat status {};
    if (isatty(STDERR_FILENO) == 1 && stat(name.c_str(), &status) == 0 &&
        S_ISFIFO(status.st_mode)) {
        std::fprintf(stderr, "quillmoss: %s is a FIFO; waiting for a program to write to it\n",
                     DescribeInput(name).c_str());
    }
}

}  // namespace

std::string DescribeInput(const std::string& name) {
    return name == "-" ? "standard input" : "'" + name + "'";
}

bool ReadInput(const std::string& name, std::string& bytes, std::string& error) {
    const bool isStandardInput = name == "-";
    AnnounceWait(name, isStandardInput);
    const int descriptor = isStandardInput ? STDIN_FILENO : open(name.c_str(), O_RDONLY);
    // A directory opens fine and fails on read with EISDIR, which names the problem.
    const bool succeeded =
        descriptor >= 0 && platform::ReadToEnd(descriptor, bytes, std::string::npos);
    const int readError = errno;
    if (descriptor >= 0 && !isStandardInput) {
        close(descriptor);
    }
    if (!succeeded) {
        error = "cannot read " + DescribeInput(name) + ": " +
                std::generic_category().message(readError);
    }
    return succeeded;
}

}  // namespace cli
