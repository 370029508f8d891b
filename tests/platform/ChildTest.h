// Starting and watching children in the platform tests.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/Shell.h"
#include "tests/platform/TempDirectory.h"

namespace platform_test {

// Only a guard against a hung test; nothing is measured.
constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(30);

// A zombie is a child that ended and was never reaped.
inline bool IsZombie(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'Z';
}

// Gone: no member left of the process group, not even a zombie.
inline bool GroupIsGone(pid_t group) {
    return kill(-group, 0) == -1 && errno == ESRCH;
}

// Waits for a child to write its pid and a newline into `file`; 0 when it does not in time.
inline pid_t AwaitPid(const std::filesystem::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = ReadFile(file);
        if (!text.empty() && text.back() == '\n') {
            return static_cast<pid_t>(std::stol(text));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// Starts `file` hidden in C:\ and returns the child, or null when it did not start.
inline std::shared_ptr<platform::CChildProcess> StartInC(const char* file, const char* parameters) {
    if (platform::ShellExecute(nullptr, "open", file, parameters, "C:\\", platform::SW_HIDE) <=
        32) {
        return nullptr;
    }
    return platform::LastShellLaunch()->process;
}

}  // namespace platform_test
