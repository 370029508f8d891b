// Running the built quillmoss as a user would, with its streams captured.
#pragma once

#include <sys/types.h>
#include <chrono>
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

// Whether `entry` is the spare of a run's file (".tree.txt.spare"): the text of an earlier
// run, kept for the next one to write over, which is no file of the run.
bool IsSpare(const std::filesystem::path& entry);

// How a started run's standard stream is connected.
enum class Stream {
    kFile,        // a file in the scratch directory; standard input holds CommandSetup::input
    kTerminal,    // the slave of one pseudo-terminal that all such streams share
    kClosedPipe,  // a pipe whose read end is closed, as `quillmoss | true` leaves it
};

struct StreamSetup {
    Stream in = Stream::kFile;
    Stream out = Stream::kFile;
    Stream err = Stream::kFile;
};

// A run started and not waited for, for tests that act on it while it runs: signal it,
// type on its terminal, write to the FIFO it reads. It starts with the fatal signals at
// their defaults and none blocked, whatever the test process was given.
class CStartedQuillmoss {
public:
    // `setup.outputToTerminal` is not used: `streams` says where each stream goes; a
    // standard output in a file goes to `setup.outputTo` when that is given.
    CStartedQuillmoss(const CommandSetup& setup, StreamSetup streams,
                      const std::filesystem::path& scratch);
    // A run still going is killed and reaped.
    ~CStartedQuillmoss();
    CStartedQuillmoss(const CStartedQuillmoss&) = delete;
    CStartedQuillmoss& operator=(const CStartedQuillmoss&) = delete;

    pid_t Pid() const { return m_pid; }

    // Types `bytes` on the terminal (a line ends with "\n"; "\x04" at a line's start ends
    // the input).
    void Type(const std::string& bytes) const;

    // Wait at most `patience` for `part` to show in what the run wrote to standard output
    // or standard error.
    bool WaitForOutput(const std::string& part, std::chrono::milliseconds patience);
    bool WaitForError(const std::string& part, std::chrono::milliseconds patience);

    // Waits for the run to end; its wait status, as waitpid gives it.
    int Wait();

    // What the run wrote, so far and once it has ended; "" for a closed pipe or a file
    // named by CommandSetup::outputTo.
    std::string Out();
    std::string Err();

private:
    void ReadTerminal(int timeoutMilliseconds);
    bool WaitForText(std::string (CStartedQuillmoss::*written)(), const std::string& part,
                     std::chrono::milliseconds patience);

    StreamSetup m_streams;
    std::filesystem::path m_outPath;
    std::filesystem::path m_errPath;
    bool m_outToGivenFile;  // CommandSetup::outputTo
    int m_master = -1;
    std::string m_terminal;  // what the terminal has shown so far
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
};

}  // namespace cli_test
