// Starting and watching children in the platform tests.
#pragma once

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Shell.h"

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

// Starts `file` hidden in C:\ and returns the child, or null when it did not start.
inline std::shared_ptr<platform::CChildProcess> StartInC(const char* file, const char* parameters) {
    if (platform::ShellExecute(nullptr, "open", file, parameters, "C:\\", platform::SW_HIDE) <=
        32) {
        return nullptr;
    }
    return platform::LastShellLaunch()->process;
}

}  // namespace platform_test
