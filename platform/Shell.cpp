/*
 * Starts a host program on behalf of a Windows-style ShellExecute call and remembers how it went.
 * A call is checked first (permission, verb, directory, program), then the program is spawned, its
 * process group guarded if guarding is on, and a watcher attached. A refusal or error at any of
 * these steps goes through Fail, which sets the calling thread's error code and records the
 * launch. That record is shared by the whole process under a mutex, so LastShellLaunch may report
 * a launch made by another thread.
 */
#include "platform/Shell.h"

#include <atomic>
#include <mutex>
#include <system_error>

#include "platform/ChildGroups.h"
#include "platform/CommandLine.h"
#include "platform/Drives.h"
#include "platform/FatalSignals.h"
#include "platform/PathSyntax.h"
#include "platform/ProgramSearch.h"
#include "platform/Spawn.h"

namespace platform {
namespace {

// The Windows error codes the shell leaves for GetLastError().
constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorPathNotFound = 3;
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorNotEnoughMemory = 8;
constexpr std::uint32_t kErrorBadFormat = 11;
constexpr std::uint32_t kErrorGenFailure = 31;
constexpr std::uint32_t kErrorNoAssociation = 1155;

// Any value above 32 means success; a pid would not do, it may be small.
constexpr HINSTANCE kStarted = 42;
// The shell's result for a program that is not a valid executable.
constexpr HINSTANCE kBadFormat = 11;

// Only Fail writes this, so a successful launch leaves the code of an earlier failure in place.
thread_local std::uint32_t t_lastError = 0;
std::atomic<bool> g_allowed{true};

struct LaunchRecord {
    std::mutex mutex;
    std::optional<ShellLaunch> last;
};

// A local static is built on the first call, and only once even when threads race for it.
LaunchRecord& Launches() {
    static LaunchRecord record;
    return record;
}

void Record(ShellLaunch launch) {
    LaunchRecord& record = Launches();
    std::lock_guard lock(record.mutex);
    record.last = std::move(launch);
}

// Returns `result` unchanged, so that a caller can set the error code, record the launch and
// return in one statement.
HINSTANCE Fail(HINSTANCE result, std::uint32_t lastError, std::string program,
               std::string failure) {
    t_lastError = lastError;
    Record(ShellLaunch{std::move(program), nullptr, std::move(failure)});
    return result;
}

struct SpawnFailure {
    HINSTANCE result;
    std::uint32_t lastError;
};

// Maps an errno value to the pair a Windows caller expects. ENOENT, for example, gives SE_ERR_FNF
// with last error 2, while an errno not listed gives result 0 with last error 31. Results must
// stay at 32 or below, or they would read as success.
SpawnFailure TranslateSpawnError(int error) {
    switch (error) {
        case ENOENT:
            return {SE_ERR_FNF, kErrorFileNotFound};
        case EACCES:
        case EPERM:
            return {SE_ERR_ACCESSDENIED, kErrorAccessDenied};
        case ENOEXEC:
            return {kBadFormat, kErrorBadFormat};
        case ENOMEM:
        case EAGAIN:
            return {0, kErrorNotEnoughMemory};
        default:
            return {0, kErrorGenFailure};
    }
}

}  // namespace

HINSTANCE ShellExecute(HWND /*owner*/, const char* verb, const char* file, const char* parameters,
                       const char* directory, int showCommand) {
    const std::string asked = file != nullptr ? file : "";
    if (!g_allowed) {
        return Fail(SE_ERR_ACCESSDENIED, kErrorAccessDenied, asked,
                    "starting programs is turned off");
    }
    // A null verb counts as "open", and case does not matter: "OPEN" passes, while "print" is
    // refused with last error 1155.
    if (verb != nullptr && !EqualsIgnoringCase(verb, "open")) {
        return Fail(SE_ERR_NOASSOC, kErrorNoAssociation, asked,
                    "the verb \"" + std::string(verb) + "\" is not supported");
    }

    const std::string windowsDirectory = directory != nullptr ? directory : "";
    std::filesystem::path workingDirectory;  // empty: ours
    if (!windowsDirectory.empty()) {
        const std::optional<std::filesystem::path> hostDirectory = HostPath(windowsDirectory);
        if (!hostDirectory) {
            return Fail(SE_ERR_PNF, kErrorPathNotFound, asked,
                        "the directory " + windowsDirectory + " is on a drive that is not mapped");
        }
        // The error_code overload does not throw; a directory that cannot be examined is reported
        // like one that does not exist.
        std::error_code error;
        if (!std::filesystem::is_directory(*hostDirectory, error)) {
            return Fail(SE_ERR_PNF, kErrorPathNotFound, asked,
                        "the directory " + windowsDirectory + " does not exist");
        }
        workingDirectory = *hostDirectory;
    }

    // The search knows nothing of `directory`: relative PATH entries are resolved against this
    // process's working directory, not the one the program will run in.
    const std::optional<std::filesystem::path> program = FindProgram(asked);
    if (!program) {
        return Fail(SE_ERR_FNF, kErrorFileNotFound, asked, DescribeMissingProgram(asked));
    }

    // A fatal signal that comes while the program starts waits until its group is
    // guarded, so that the handler knows to end it.
    const CFatalSignalsHeld held;
    pid_t pid = 0;
    const int error = SpawnProgram(
        *program, ChildArguments(parameters != nullptr ? parameters : "", windowsDirectory),
        workingDirectory, showCommand == SW_HIDE, held.Previous(), pid);
    if (error != 0) {
        const SpawnFailure failure = TranslateSpawnError(error);
        return Fail(failure.result, failure.lastError, program->string(),
                    "it could not be started: " + std::generic_category().message(error));
    }
    // Asked once and kept, so that the guard, the watcher and the cleanup below all act on the
    // same answer.
    const bool guarded = GuardingChildGroups();
    if (guarded && !GuardGroup(pid)) {
        // Unguarded it could outlive a front end that must leave nothing running.
        EndGroup(pid);
        // The program had started, but its group has been ended by now, so the caller sees a plain
        // failure with no process in the record.
        return Fail(0, kErrorNotEnoughMemory, program->string(),
                    "too many programs are running to watch another");
    }

    std::shared_ptr<CChildProcess> process;
    try {
        // From the spawn until this succeeds, no object owns the pid, so every way out in between
        // has to end the group itself.
        process = std::make_shared<CChildProcess>(pid, guarded);
    } catch (const std::exception&) {
        // Without a watcher nobody would reap it; better not to leave it running.
        if (guarded) {
            // A guarded group needs its own call here, unlike the branch above, where guarding had
            // failed and EndGroup was enough.
            EndGuardedGroup(pid);
        } else {
            EndGroup(pid);
        }
        return Fail(0, kErrorNotEnoughMemory, program->string(),
                    "no thread could be started to watch it");
    }
    // The record shares ownership of the process object and lets go of it when the next launch, or
    // the next failure, replaces the record.
    Record(ShellLaunch{program->string(), std::move(process), ""});
    return kStarted;
}

// Affects calls that have yet to reach the check; programs already started keep running.
void AllowShellExecute(bool allowed) {
    g_allowed = allowed;
}

std::uint32_t GetLastError() {
    return t_lastError;
}

// Returns a copy made under the lock, so the caller's result, and its share in the process object,
// outlasts a later launch. Empty until the first call of ShellExecute has recorded something.
std::optional<ShellLaunch> LastShellLaunch() {
    LaunchRecord& record = Launches();
    std::lock_guard lock(record.mutex);
    return record.last;
}

}  // namespace platform
