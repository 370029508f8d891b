// Scratch directories for the platform tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace platform_test {

// A fresh directory under the system's temporary directory, removed with its contents.
class CTempDirectory {
public:
    CTempDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillmoss-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable buffer. If it fails, the path
        // stays empty.
        if (mkdtemp(pattern.data()) != nullptr) {
            // Resolves symbolic links on the way to the temporary directory.
            m_path = std::filesystem::canonical(pattern);
        }
    }
    ~CTempDirectory() {
        std::error_code error;
        // The overload with an error code does not report a failed removal by throwing, which in a
        // destructor would end the process.
        std::filesystem::remove_all(m_path, error);
    }
    CTempDirectory(const CTempDirectory&) = delete;
    CTempDirectory& operator=(const CTempDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Makes `directory` the working directory until destroyed.
class CWorkingDirectory {
public:
    // The working directory belongs to the whole process, so nested objects have to be destroyed
    // in reverse order.
    explicit CWorkingDirectory(const std::filesystem::path& directory)
        : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~CWorkingDirectory() {
        std::error_code error;
        std::filesystem::current_path(m_previous, error);
    }
    CWorkingDirectory(const CWorkingDirectory&) = delete;
    CWorkingDirectory& operator=(const CWorkingDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The entries `.` and `..` are not counted; a directory that does not exist throws.
inline bool IsEmptyDirectory(const std::filesystem::path& directory) {
    return std::filesystem::directory_iterator(directory) == std::filesystem::directory_iterator();
}

}  // namespace platform_test
