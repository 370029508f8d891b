// Where the registry file is, and what several processes and threads see of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryParser.h"
#include "platform/registry/RegistryWriter.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace registry_test {
namespace {

// Checks the registry file from outside: where it is looked for, when it is created, and what
// other processes and threads see of it. Entries go in through Store and come back through Fetch,
// which open and close a key on every call, while one test holds its keys open across another
// process's change. The fixture points QUILLMOSS_REGISTRY at a fresh directory, and tests of other
// places override it for their own scope. Child processes report by exit status alone, so the
// assertions stay in the parent.
class RegistryFileTest : public CRegistryTest {};

struct CLocationRow {
    const char* m_registry;  // null: unset
    const char* m_config;
    const char* m_home;
    const char* m_expected;
};

// A variable that gives no usable path hands over to the next one. An empty QUILLMOSS_REGISTRY
// counts as unset, and "relative" is passed over because it is not an absolute path, which leaves
// HOME with .config added.
const CLocationRow kLocationRows[] = {
    {"/srv/q/reg.reg", "/cfg", "/home/u", "/srv/q/reg.reg"},
    {"", "/cfg", "/home/u", "/cfg/quillmoss/registry.reg"},
    {nullptr, "/cfg", "/home/u", "/cfg/quillmoss/registry.reg"},
    {nullptr, "relative", "/home/u", "/home/u/.config/quillmoss/registry.reg"},
    {nullptr, "", "/home/u", "/home/u/.config/quillmoss/registry.reg"},
    {nullptr, nullptr, "/home/u", "/home/u/.config/quillmoss/registry.reg"},
};

TEST_F(RegistryFileTest, TheFileIsFoundThroughTheEnvironment) {
    for (const CLocationRow& row : kLocationRows) {
        SCOPED_TRACE(row.m_expected);
        CEnvironment registry("QUILLMOSS_REGISTRY", row.m_registry);
        CEnvironment config("XDG_CONFIG_HOME", row.m_config);
        CEnvironment home("HOME", row.m_home);
        // One process asks once per row, so this also requires the environment to be read at each
        // call and no earlier answer to be kept.
        EXPECT_EQ(platform::RegistryPath(), row.m_expected);
    }
}

TEST_F(RegistryFileTest, TheFolderIsCreatedWhenTheFileIsFirstWritten) {
    const std::filesystem::path config = m_directory.Path() / "config";
    // Without the fixture's variable the path comes from XDG_CONFIG_HOME, which names a folder
    // that does not exist yet.
    CEnvironment registry("QUILLMOSS_REGISTRY", nullptr);
    CEnvironment xdg("XDG_CONFIG_HOME", config.c_str());
    // Reading a registry that has no file yet finds it empty and writes nothing.
    EXPECT_EQ(Fetch(HKEY_CLASSES_ROOT, "Quillmoss.DSAddIn.1", ""), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(config));

    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "Quillmoss.DSAddIn.1", "", "Quillmoss Add-In"));
    EXPECT_EQ(platform_test::ReadFile(config / "quillmoss" / "registry.reg"),
              "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\Quillmoss.DSAddIn.1]\n@=\"Quillmoss Add-In\"\n\n");
}

TEST_F(RegistryFileTest, AnOpenKeySeesWhatAnotherProcessChanged) {
    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "Shared", "Value", "before"));
    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "Shared\\Doomed", "", "x"));
    // Both handles are opened and read before the child runs, so anything the parent already holds
    // of the file is older than the child's change.
    HKEY shared = Create(HKEY_CLASSES_ROOT, "Shared");
    HKEY doomed = Create(HKEY_CLASSES_ROOT, "Shared\\Doomed");
    ASSERT_EQ(QueryString(shared, "Value"), "before");
    ASSERT_EQ(QueryString(doomed, ""), "x");

    const int status = InChild([] {
        const bool changed = Store(HKEY_CLASSES_ROOT, "Shared", "Value", "after") &&
                             RegDeleteKey(HKEY_CLASSES_ROOT, "Shared\\Doomed") == ERROR_SUCCESS;
        return changed ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(QueryString(shared, "Value"), "after");
    // The key behind this handle was deleted by another process, and the write must say so. The
    // handle itself still has to be closed.
    EXPECT_EQ(SetString(doomed, "", "y"), ERROR_KEY_DELETED);
    RegCloseKey(shared);
    RegCloseKey(doomed);
}

TEST_F(RegistryFileTest, TheNewFileKeepsTheOldOnesPermissions) {
    ASSERT_TRUE(Store(HKEY_CURRENT_USER, "Software\\Quillmoss", "Secret", "1"));
    std::filesystem::permissions(
        m_file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The value has to differ from the first one: storing an equal value does not replace the
    // file, and the permissions would then prove nothing.
    ASSERT_TRUE(Store(HKEY_CURRENT_USER, "Software\\Quillmoss", "Secret", "2"));
    EXPECT_EQ(std::filesystem::status(m_file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Writers at once, as processes or as threads of one process: each adds keys of its own
// and values to one key they share.
constexpr int kWriters = 8;
constexpr int kKeysEach = 12;

bool WriteEntries(int writer) {
    for (int key = 0; key < kKeysEach; ++key) {
        // Writer 3 with key 7 stores "3.7" twice: as the default value of Writers\Writer3\Key7 and
        // as v3.7 of the shared key. No two writers use the same name, so a missing entry means
        // that one writer overwrote another's work.
        const std::string path =
            "Writers\\Writer" + std::to_string(writer) + "\\Key" + std::to_string(key);
        const std::string value = std::to_string(writer) + "." + std::to_string(key);
        if (!Store(HKEY_CLASSES_ROOT, path.c_str(), "", value) ||
            !Store(HKEY_CLASSES_ROOT, "Writers", ("v" + value).c_str(), value)) {
            return false;
        }
    }
    return true;
}

TEST_F(RegistryFileTest, WritersAtOnceKeepEveryEntry) {
    // Processes come first, so the forks happen before this test starts threads. A forked child
    // has only the calling thread, and a lock held by another would stay locked in it.
    for (const bool processes : {true, false}) {
        SCOPED_TRACE(processes ? "processes" : "threads");
        ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "Writers", "", "start"));
        if (processes) {
            std::vector<pid_t> children;
            for (int writer = 0; writer < kWriters; ++writer) {
                const pid_t child = fork();
                if (child == 0) {
                    _exit(WriteEntries(writer) ? 0 : 1);
                }
                children.push_back(child);
            }
            for (pid_t child : children) {
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
        } else {
            std::vector<std::thread> threads;
            threads.reserve(kWriters);
            // Elements are char because vector<bool> packs its bits, and threads setting
            // neighbouring bits would race.
            std::vector<char> done(kWriters, 0);
            for (int writer = 0; writer < kWriters; ++writer) {
                threads.emplace_back([writer, &done] {
                    done[static_cast<std::size_t>(writer)] = WriteEntries(writer) ? 1 : 0;
                });
            }
            for (std::thread& thread : threads) {
                thread.join();
            }
            EXPECT_EQ(std::count(done.begin(), done.end(), 1), kWriters);
        }

        for (int writer = 0; writer < kWriters; ++writer) {
            for (int key = 0; key < kKeysEach; ++key) {
                const std::string path =
                    "Writers\\Writer" + std::to_string(writer) + "\\Key" + std::to_string(key);
                const std::string value = std::to_string(writer) + "." + std::to_string(key);
                EXPECT_EQ(Fetch(HKEY_CLASSES_ROOT, path.c_str(), ""), value);
                EXPECT_EQ(Fetch(HKEY_CLASSES_ROOT, "Writers", ("v" + value).c_str()), value);
            }
        }
        // The file is whole and in its own form.
        platform::CRegistryParseError error;
        const auto tree = platform::ParseRegistryText(FileText(), error);
        ASSERT_NE(tree, nullptr) << error.m_line << ": " << error.m_reason;
        EXPECT_EQ(platform::WriteRegistryText(*tree), FileText());
        // The next round stores the same names and values, so entries left from this one would
        // hide a loss.
        std::filesystem::remove(m_file);
    }
}

}  // namespace
}  // namespace registry_test
