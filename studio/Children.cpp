/*
 * Reads the /proc tree to count this process's unreaped children and its threads; WaitForChildren
 * polls both counts until they are low enough or the time is up.
 */
#include "studio/Children.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

namespace studio {

std::size_t CountChildren() {
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self", error).string();
    if (error) {
        return 0;
    }
    // A child stays listed, as a zombie, until it is reaped. Field 4 of "stat" is the
    // parent's pid; the name before it is in parentheses and may hold blanks.
    std::size_t count = 0;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream file(process.path() / "stat");
        std::string stat;
        // The process may have ended since it was listed, and many entries under /proc are no
        // process; both are passed over.
        if (!std::getline(file, stat)) {
            continue;
        }
        // The name may itself hold a parenthesis, so the last one counts: "42 (a) b) S 7" leaves "
        // S 7", state S and parent 7.
        const std::size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos) {
            continue;
        }
        std::istringstream fields(stat.substr(nameEnd + 1));
        std::string state;
        std::string parent;
        if (fields >> state >> parent && parent == self) {
            ++count;
        }
    }
    return count;
}

std::size_t CountThreads() {
    std::error_code error;
    std::size_t count = 0;
    // The calling thread is counted too.
    for (auto task = std::filesystem::directory_iterator("/proc/self/task", error);
         !error && task != std::filesystem::directory_iterator(); task.increment(error)) {
        ++count;
    }
    return count;
}

bool WaitForChildren(std::size_t threads, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        // Tested before the deadline, so even a bound of zero gets one check.
        if (CountChildren() == 0 && CountThreads() <= threads) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace studio
