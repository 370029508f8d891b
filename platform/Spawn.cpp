/*
 * Turns a launch request into one posix_spawn call. SpawnProgram builds the argument vector,
 * AddActions records the stream redirections and the directory change, and SetAttributes records
 * the process group and signal mask; they take effect only in the child. The first nonzero error
 * skips the remaining steps and is returned once whatever was initialised has been destroyed.
 */
#include "platform/Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

namespace platform {
namespace {

int AddActions(posix_spawn_file_actions_t& actions, const std::filesystem::path& directory,
               bool hidden, const std::filesystem::path& output) {
    int error = 0;
    if (hidden) {
        error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (error == 0) {
            error = output.empty()
                        ? posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                                           O_WRONLY, 0)
                        : posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                                           O_WRONLY | O_CREAT | O_TRUNC, 0666);
        }
        if (error == 0) {
            error =
                posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
    }
    // Actions run in the order they were added, so a relative `output` is opened against the
    // parent's directory, before the child changes to its own.
    if (error == 0 && !directory.empty()) {
        error = posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    }
    return error;
}

int SetAttributes(posix_spawnattr_t& attributes, const sigset_t& signalMask) {
    int error = posix_spawnattr_setpgroup(&attributes, 0);  // 0: its own pid
    if (error == 0) {
        error = posix_spawnattr_setsigmask(&attributes, &signalMask);
    }
    if (error == 0) {
        // Without these flags posix_spawn ignores the group and the mask stored above.
        const auto flags = static_cast<short>(POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
        error = posix_spawnattr_setflags(&attributes, flags);
    }
    return error;
}

}  // namespace

int SpawnProgram(const std::filesystem::path& program, std::vector<std::string> arguments,
                 const std::filesystem::path& directory, bool hidden, const sigset_t& signalMask,
                 pid_t& pid, const std::filesystem::path& output) {
    std::string name = program.string();
    // The pointers borrow from `name` and `arguments`, so neither may change until posix_spawn
    // returns. Arguments "-a" and "b" give name, "-a", "b", null.
    std::vector<char*> argv{name.data()};
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);
    if (error != 0) {
        return error;
    }
    posix_spawnattr_t attributes;
    error = posix_spawnattr_init(&attributes);
    if (error != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return error;
    }
    error = AddActions(actions, directory, hidden, output);
    if (error == 0) {
        error = SetAttributes(attributes, signalMask);
    }
    if (error == 0) {
        // The error number is the return value, not errno; PATH is not searched.
        error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

}  // namespace platform
