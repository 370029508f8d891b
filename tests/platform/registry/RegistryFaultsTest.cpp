// Faults while the registry file is written: a writer killed mid-write, a read-only and a
// full file system. Each leaves the old file whole and, where a call fails, says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace registry_test {
namespace {

class RegistryFaultsTest : public CRegistryTest {
protected:
    std::filesystem::path Temporary() const { return m_file.string() + ".new"; }
};

// A value big enough that writing the file takes many writes.
const std::string kBigValue(1 << 20, 'x');

TEST_F(RegistryFaultsTest, AWriterKilledMidWriteLeavesTheOldFile) {
    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "Kept", "", "old"));
    const std::string before = FileText();
    // The system kills the writer (SIGXFSZ) once its new file passes the limit.
    const rlim_t limit = before.size() + 4096;
    const int status = InChild([limit] {
        const rlimit bound{limit, limit};
        setrlimit(RLIMIT_FSIZE, &bound);
        Store(HKEY_CLASSES_ROOT, "Kept", "Big", kBigValue);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    // It died with its new file half written.
    EXPECT_EQ(std::filesystem::file_size(Temporary()), limit);
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(Fetch(HKEY_CLASSES_ROOT, "Kept", ""), "old");

    // The next writer takes over the lock and the half-written file's name.
    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "Kept", "Big", kBigValue));
    EXPECT_EQ(Fetch(HKEY_CLASSES_ROOT, "Kept", "Big"), kBigValue);
    EXPECT_FALSE(std::filesystem::exists(Temporary()));
}

// What a child that wrote on a file system of its own saw.
struct CFaultReport {
    int m_mounted;
    LONG m_result;
    int m_unchanged;
    int m_readable;
    int m_leftover;
    std::array<char, 512> m_words;
};

bool WriteAll(const char* path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    return static_cast<bool>(file.flush());
}

// Mounts a tmpfs with `options` on `target` in a mount namespace of this process's own,
// as root or, failing that, as root of a user namespace of its own.
bool MountPrivately(const std::filesystem::path& target, const char* options) {
    if (unshare(CLONE_NEWNS) != 0) {
        const std::string uid = "0 " + std::to_string(getuid()) + " 1";
        const std::string gid = "0 " + std::to_string(getgid()) + " 1";
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !WriteAll("/proc/self/setgroups", "deny") || !WriteAll("/proc/self/uid_map", uid) ||
            !WriteAll("/proc/self/gid_map", gid)) {
            return false;
        }
    }
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", target.c_str(), "tmpfs", 0, options) == 0;
}

struct CFileSystemRow {
    const char* m_what;
    const char* m_options;
    bool m_readOnly;  // remounted read-only once the old file is written
    DWORD m_expected;
    const char* m_words;
};

const CFileSystemRow kFileSystemRows[] = {
    {"read-only", "size=4m", true, ERROR_ACCESS_DENIED, "Read-only file system"},
    {"full", "size=256k", false, ERROR_DISK_FULL, "No space left on device"},
};

TEST_F(RegistryFaultsTest, AFileSystemThatRefusesTheWriteLeavesTheOldFile) {
    for (const CFileSystemRow& row : kFileSystemRows) {
        SCOPED_TRACE(row.m_what);
        const std::filesystem::path mountPoint = m_directory.Path() / row.m_what;
        const std::filesystem::path file = mountPoint / "registry.reg";
        std::filesystem::create_directory(mountPoint);
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const int status = InChild([&] {
            CFaultReport report{};
            report.m_mounted = MountPrivately(mountPoint, row.m_options) ? 1 : 0;
            if (report.m_mounted != 0) {
                CEnvironment registry("QUILLMOSS_REGISTRY", file.c_str());
                Store(HKEY_CLASSES_ROOT, "Kept", "", "old");
                const std::string before = platform_test::ReadFile(file);
                if (row.m_readOnly) {
                    mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
                }
                HKEY key = Create(HKEY_CLASSES_ROOT, "Kept");
                report.m_result = SetString(key, "Big", kBigValue);
                std::strncpy(report.m_words.data(), platform::LastRegistryError(),
                             report.m_words.size() - 1);
                RegCloseKey(key);
                report.m_unchanged = platform_test::ReadFile(file) == before ? 1 : 0;
                report.m_readable = Fetch(HKEY_CLASSES_ROOT, "Kept", "") == "old" ? 1 : 0;
                report.m_leftover = std::filesystem::exists(file.string() + ".new") ? 1 : 0;
            }
            const bool sent = write(channel[1], &report, sizeof report) == sizeof report;
            return sent ? 0 : 1;
        });
        close(channel[1]);
        CFaultReport report{};
        const bool received = read(channel[0], &report, sizeof report) == sizeof report;
        close(channel[0]);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && received);
        if (report.m_mounted == 0) {
            GTEST_SKIP() << "no file system of the test's own can be mounted here";
        }
        EXPECT_EQ(report.m_result, static_cast<LONG>(row.m_expected));
        const std::string words = report.m_words.data();
        EXPECT_NE(words.find("registry file '" + file.string() + "'"), std::string::npos) << words;
        EXPECT_NE(words.find(row.m_words), std::string::npos) << words;
        EXPECT_EQ(report.m_unchanged, 1);
        EXPECT_EQ(report.m_readable, 1);
        EXPECT_EQ(report.m_leftover, 0);
    }
}

}  // namespace
}  // namespace registry_test
