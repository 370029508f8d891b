// A registry file of the test's own, and short forms of the calls the tests repeat.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "tests/platform/TempDirectory.h"

namespace registry_test {

// Sets (or, with null, unsets) an environment variable until destroyed.
class CEnvironment {
public:
    CEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    ~CEnvironment() {
        if (m_old) {
            setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }
    CEnvironment(const CEnvironment&) = delete;
    CEnvironment& operator=(const CEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Every test of the registry works on registry.reg in a fresh directory.
class CRegistryTest : public testing::Test {
protected:
    CRegistryTest()
        : m_file(m_directory.Path() / "registry.reg"),
          m_environment("QUILLMOSS_REGISTRY", m_file.c_str()) {}

    std::string FileText() const { return platform_test::ReadFile(m_file); }

    platform_test::CTempDirectory m_directory;
    std::filesystem::path m_file;
    CEnvironment m_environment;
};

// Opens or creates a key with every right; null when that fails.
inline HKEY Create(HKEY root, const char* path) {
    HKEY key = nullptr;
    return RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          &key, nullptr) == ERROR_SUCCESS
               ? key
               : nullptr;
}

inline LONG SetString(HKEY key, const char* name, const std::string& value) {
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>(value.size() + 1));
}

inline LONG SetNumber(HKEY key, const char* name, DWORD value) {
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                         sizeof value);
}

// The string value, or nullopt when it cannot be read.
inline std::optional<std::string> QueryString(HKEY key, const char* name) {
    DWORD size = 0;
    DWORD type = REG_NONE;
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ || size == 0) {
        return std::nullopt;
    }
    std::string text(size, '\0');
    if (RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    text.resize(size - 1);
    return text;
}

// Creates `path` below `root` and sets its value `name`; false when a step fails.
inline bool Store(HKEY root, const char* path, const char* name, const std::string& value) {
    HKEY key = Create(root, path);
    const bool stored = key != nullptr && SetString(key, name, value) == ERROR_SUCCESS;
    RegCloseKey(key);
    return stored;
}

// The string `name` of the key at `path`, or nullopt.
inline std::optional<std::string> Fetch(HKEY root, const char* path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::optional<std::string> value = QueryString(key, name);
    RegCloseKey(key);
    return value;
}

// The names of the subkeys, in enumeration order.
inline std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD size = sizeof name;
        if (RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            return names;
        }
        names.emplace_back(name, size);
    }
}

// Runs `body` in a child process and gives its exit status as waitpid reports it.
inline int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

}  // namespace registry_test
