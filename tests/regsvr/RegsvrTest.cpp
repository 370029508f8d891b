// quillmoss-regsvr run as a user runs it: registering, listing and unregistering a small
// COM server, and the libraries and command lines it refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "tests/platform/TempDirectory.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace {

// Starts the built tool as a child process for each run and compares its exit status, standard
// output and standard error, and often the registry file, with what is expected. The fixture gives
// each test a temporary directory with its own registry file, which the child finds through the
// environment. Store writes to that registry from the test process, so entries can be planted
// before a run. Runs within one test share the file and build on each other: a server has to be
// registered before it can be listed or unregistered.
struct CRun {
    int m_status = -1;  // the exit status, or 128 + the signal that ended it
    std::string m_out;
    std::string m_err;
};

// Holds one test's registry and the path of the test server. GoogleTest builds a new fixture for
// each test, so no entries pass from one test to the next.
class RegsvrTest : public testing::Test {
protected:
    // The server's path is made canonical because the tests compare it, character for character,
    // with the path the server finds for itself and writes to the registry. canonical throws if
    // the file does not exist, so a wrong TEST_SERVER ends the test before it runs.
    RegsvrTest()
        : m_registry(m_directory.Path() / "registry.reg"),
          m_environment("QUILLMOSS_REGISTRY", m_registry.c_str()),
          m_server(std::filesystem::canonical(TEST_SERVER).string()) {}

    // Runs quillmoss-regsvr with `arguments` on this test's registry.
    CRun Run(const std::vector<std::string>& arguments) const {
        const std::filesystem::path out = m_directory.Path() / "out";
        const std::filesystem::path err = m_directory.Path() / "err";
        // Output goes to files rather than pipes, so the child can write any amount while the
        // parent just waits; a full pipe that nobody reads would block both.
        const pid_t child = fork();
        if (child == 0) {
            // O_TRUNC matters because each run in a test uses the same two files: without it, the
            // tail of a longer earlier output would remain after a shorter one.
            const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(outFile, STDOUT_FILENO);
            dup2(errFile, STDERR_FILENO);
            // execv takes pointers to non-const char, though it does not change the strings; hence
            // the casts. The pointers stay valid because `arguments` outlives the call.
            std::vector<char*> argv = {const_cast<char*>(REGSVR_BINARY)};
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            execv(REGSVR_BINARY, argv.data());
            // Reached only if execv fails. _exit skips the exit handlers and buffered output
            // copied from the test process, which would otherwise run or be printed twice. No test
            // expects 127, so a binary that cannot be started shows up as a wrong status.
            _exit(127);
        }
        int status = 0;
        // The files are read only after the child has ended, when its output is complete.
        waitpid(child, &status, 0);
        CRun run;
        // A child ended by signal 11 gives 128 + 11 = 139, which cannot be mistaken for the
        // statuses 0 to 3 that the tests expect.
        run.m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.m_out = platform_test::ReadFile(out);
        run.m_err = platform_test::ReadFile(err);
        return run;
    }

    std::string RegistryText() const { return platform_test::ReadFile(m_registry); }

    // The order of these members matters: they are initialised as declared, the registry path is
    // built from the directory, and the environment variable from the registry path. Destruction
    // runs the other way, so the directory goes after the variable.
    platform_test::CTempDirectory m_directory;
    std::filesystem::path m_registry;
    registry_test::CEnvironment m_environment;
    std::string m_server;
};

// Sets the default value of a key below HKEY_CLASSES_ROOT, creating the key if needed. A failed
// ASSERT leaves only this function; the calling test goes on, already marked as failed.
void Store(const char* path, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value counts the terminating zero, hence the + 1.
    ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Another server's entries, which are not the test server's to list or remove.
void StoreOtherServer() {
    // One entry for each place the test server also writes to: class, ProgID, type library and
    // interface. The ProgID and the interface hold no file path; they lead to the server only
    // through the class and library identifiers.
    Store("CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32", "/other/server.so");
    Store("Other.Server.1\\CLSID", "{11111111-2222-3333-4444-555555555555}");
    Store("TypeLib\\{22222222-3333-4444-5555-666666666666}\\1.0\\0\\win32", "/other/server.so");
    Store("Interface\\{44444444-5555-6666-7777-888888888888}\\TypeLib",
          "{22222222-3333-4444-5555-666666666666}");
}

// The listing expected for the test server, without the REGEDIT4 line that callers put in front.
// The path appears twice, under InprocServer32 and under win32. Keys with no value of their own,
// such as the type library's root and its `0` key, appear as bare headings. This text has to
// change together with the entries in DllRegisterServer.
std::string ServerEntries(const std::string& path) {
    return "[HKEY_CLASSES_ROOT\\CLSID\\{6A1E2B3C-4D5E-4F60-8172-93A4B5C6D7E8}]\n"
           "@=\"Regsvr test server\"\n"
           "\n"
           "[HKEY_CLASSES_ROOT\\CLSID\\{6A1E2B3C-4D5E-4F60-8172-93A4B5C6D7E8}\\InprocServer32]\n"
           "@=\"" +
           path +
           "\"\n"
           "\"ThreadingModel\"=\"both\"\n"
           "\n"
           "[HKEY_CLASSES_ROOT\\QuillmossTest.Server.1]\n"
           "@=\"Regsvr test server\"\n"
           "\n"
           "[HKEY_CLASSES_ROOT\\QuillmossTest.Server.1\\CLSID]\n"
           "@=\"{6A1E2B3C-4D5E-4F60-8172-93A4B5C6D7E8}\"\n"
           "\n"
           "[HKEY_CLASSES_ROOT\\TypeLib\\{7B2F3C4D-5E6F-4071-8283-A4B5C6D7E8F9}]\n"
           "\n"
           "[HKEY_CLASSES_ROOT\\TypeLib\\{7B2F3C4D-5E6F-4071-8283-A4B5C6D7E8F9}\\1.0]\n"
           "@=\"Regsvr test library\"\n"
           "\n"
           "[HKEY_CLASSES_ROOT\\TypeLib\\{7B2F3C4D-5E6F-4071-8283-A4B5C6D7E8F9}\\1.0\\0]\n"
           "\n"
           "[HKEY_CLASSES_ROOT\\TypeLib\\{7B2F3C4D-5E6F-4071-8283-A4B5C6D7E8F9}\\1.0\\0\\win32]\n"
           "@=\"" +
           path +
           "\"\n"
           "\n"
           "[HKEY_CLASSES_ROOT\\Interface\\{8C304D5E-6F70-4182-9394-B5C6D7E8F90A}]\n"
           "@=\"ITest\"\n"
           "\n"
           "[HKEY_CLASSES_ROOT\\Interface\\{8C304D5E-6F70-4182-9394-B5C6D7E8F90A}\\TypeLib]\n"
           "@=\"{7B2F3C4D-5E6F-4071-8283-A4B5C6D7E8F9}\"\n"
           "\n";
}

TEST_F(RegsvrTest, RegisterListAndUnregisterAServer) {
    StoreOtherServer();
    // Taken with the other server's entries already stored, so the comparison at the end covers
    // them too.
    const std::string before = RegistryText();

    const CRun registered = Run({m_server});
    EXPECT_EQ(registered.m_status, 0);
    EXPECT_EQ(registered.m_out, "DllRegisterServer in " + m_server + " succeeded.\n");
    EXPECT_EQ(registered.m_err, "");
    const std::string once = RegistryText();
    // Registering again writes the same entries, and nothing twice.
    EXPECT_EQ(Run({m_server}).m_status, 0);
    EXPECT_EQ(RegistryText(), once);

    const CRun listed = Run({"--list", m_server});
    EXPECT_EQ(listed.m_status, 0);
    // An exact match also shows that nothing of the other server is listed.
    EXPECT_EQ(listed.m_out, "REGEDIT4\n\n" + ServerEntries(m_server));
    EXPECT_EQ(listed.m_err, "");

    const CRun unregistered = Run({"-u", m_server});
    EXPECT_EQ(unregistered.m_status, 0);
    EXPECT_EQ(unregistered.m_out, "DllUnregisterServer in " + m_server + " succeeded.\n");
    EXPECT_EQ(Run({"--list", m_server}).m_out, "REGEDIT4\n\n");
    // The whole file is compared, so unregistering must leave no empty parent keys behind and must
    // keep the other server's entries as they were.
    EXPECT_EQ(RegistryText(), before);
}

TEST_F(RegsvrTest, ListingFindsAServerByTheNameItWasGiven) {
    // A path through a symbolic link lists the entries of the file it leads to, and a
    // library that is gone still has its entries listed.
    const std::filesystem::path link = m_directory.Path() / "link.so";
    // The registry holds the real path, so the link's own name matches no entry as text; the tool
    // has to resolve it first.
    std::filesystem::create_symlink(m_server, link);
    ASSERT_EQ(Run({"-s", m_server}).m_status, 0);
    EXPECT_EQ(Run({"--list", link.string()}).m_out, "REGEDIT4\n\n" + ServerEntries(m_server));

    const std::string gone = (m_directory.Path() / "gone.so").string();
    // No file of this name is ever created. Only InprocServer32 gets a value, so the class key
    // above it is listed as a bare heading.
    Store("CLSID\\{33333333-4444-5555-6666-777777777777}\\InprocServer32", gone);
    EXPECT_EQ(Run({"--list", gone}).m_out,
              "REGEDIT4\n\n"
              "[HKEY_CLASSES_ROOT\\CLSID\\{33333333-4444-5555-6666-777777777777}]\n\n"
              "[HKEY_CLASSES_ROOT\\CLSID\\{33333333-4444-5555-6666-777777777777}\\InprocServer32]\n"
              "@=\"" +
                  gone + "\"\n\n");
}

TEST_F(RegsvrTest, SilentRunsPrintNothingOnSuccess) {
    // The order matters: the first pass registers the server, the second unregisters what the
    // first stored.
    for (const char* unregister : {"", "-u"}) {
        SCOPED_TRACE(unregister);
        std::vector<std::string> arguments = {"-s", m_server};
        // The empty string stands for no option here; passed on, it would reach the tool as an
        // argument of its own.
        if (*unregister != '\0') {
            arguments.insert(arguments.begin(), unregister);
        }
        const CRun run = Run(arguments);
        EXPECT_EQ(run.m_status, 0);
        EXPECT_EQ(run.m_out, "");
        EXPECT_EQ(run.m_err, "");
    }
    // Silence alone would not prove that the work was done; the empty listing shows that the
    // second pass removed the entries.
    EXPECT_EQ(Run({"--list", m_server}).m_out, "REGEDIT4\n\n");
}

// Runs that fail: the status and the one line on standard error (its start where the
// rest is the system's words).
struct CFailureRow {
    // Names the row in the trace when a check fails.
    const char* m_what;
    std::vector<std::string> m_arguments;
    int m_status;
    std::string m_error;
    bool m_whole;  // m_error is the whole of standard error
};

// The statuses fall into three groups: 1 when the registration function itself fails, 2 for a bad
// command line, 3 when the library cannot be loaded or lacks the function. Some rows pass -s to
// show that it does not hide errors.
TEST_F(RegsvrTest, FailuresAreToldInOneLine) {
    const std::string missing = (m_directory.Path() / "missing.so").string();
    const std::string text = (m_directory.Path() / "text.so").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // run reads it.
    std::ofstream(text) << "not a library\n";
    const std::string plain = std::filesystem::canonical(TEST_PLAIN).string();
    const std::string throwing = std::filesystem::canonical(TEST_THROWING).string();
    const std::string usage =
        "usage: quillmoss-regsvr [-u] [-s] PATH\n       quillmoss-regsvr --list PATH\n";
    const CFailureRow rows[] = {
        {"a library that does not exist",
         {missing},
         3,
         "quillmoss-regsvr: cannot load " + missing + ": ",
         false},
        {"a file that is no library",
         {"-s", text},
         3,
         "quillmoss-regsvr: cannot load " + text + ": ",
         false},
        {"a library without the function",
         {plain},
         3,
         "quillmoss-regsvr: " + plain + " has no function DllRegisterServer\n",
         true},
        {"a library without the function, unregistering",
         {"-u", "-s", plain},
         3,
         "quillmoss-regsvr: " + plain + " has no function DllUnregisterServer\n",
         true},
        {"a registration that throws",
         {throwing},
         1,
         "DllRegisterServer in " + throwing + " failed: it threw an exception: refused\n",
         true},
        {"an unregistration that throws what is no exception",
         {"-u", "-s", throwing},
         1,
         "DllUnregisterServer in " + throwing + " failed: it threw an exception\n",
         true},
        {"no library", {}, 2, "quillmoss-regsvr: no library named\n" + usage, true},
        {"two libraries",
         {m_server, plain},
         2,
         "quillmoss-regsvr: more than one library named\n" + usage,
         true},
        {"an unknown option",
         {"-x", m_server},
         2,
         "quillmoss-regsvr: unknown option '-x'\n" + usage,
         true},
        {"--list with -u",
         {"--list", "-u", m_server},
         2,
         "quillmoss-regsvr: --list goes with neither -u nor -s\n" + usage,
         true},
    };
    // Standard output must stay empty in each row, whatever the failure.
    for (const CFailureRow& row : rows) {
        SCOPED_TRACE(row.m_what);
        const CRun run = Run(row.m_arguments);
        EXPECT_EQ(run.m_status, row.m_status);
        EXPECT_EQ(run.m_out, "");
        if (row.m_whole) {
            EXPECT_EQ(run.m_err, row.m_error);
        } else {
            // The loader's own words follow the prefix and differ between systems, so only the
            // start is compared, along with the count of line ends, which must be one.
            EXPECT_EQ(run.m_err.substr(0, row.m_error.size()), row.m_error);
            EXPECT_EQ(std::count(run.m_err.begin(), run.m_err.end(), '\n'), 1) << run.m_err;
        }
    }
    // None of these runs may create the registry file, not even one that loads a library and calls
    // its function.
    EXPECT_FALSE(std::filesystem::exists(m_registry));
}

TEST_F(RegsvrTest, AFailedRegistrationTellsTheResultAndWhy) {
    std::ofstream(m_registry) << "REGEDIT4\n[HKEY_NOWHERE]\n";
    const std::string before = RegistryText();
    // Run once without and once with -s: the error text must be the same.
    for (const char* silent : {"", "-s"}) {
        SCOPED_TRACE(silent);
        const CRun run = Run(*silent != '\0' ? std::vector<std::string>{silent, m_server}
                                             : std::vector<std::string>{m_server});
        EXPECT_EQ(run.m_status, 1);
        EXPECT_EQ(run.m_out, "");
        // 0x800703F1 is Win32 error 1009 (0x3F1) wrapped by HRESULT_FROM_WIN32, as the server
        // returns it. What follows the line number is not compared.
        const std::string expected = "DllRegisterServer in " + m_server +
                                     " failed: 0x800703F1 (the registry file is damaged): "
                                     "registry file '" +
                                     m_registry.string() + "' line 2: ";
        EXPECT_EQ(run.m_err.substr(0, expected.size()), expected) << run.m_err;
    }
    const CRun listed = Run({"--list", m_server});
    EXPECT_EQ(listed.m_status, 1);
    // 41 is the length of the expected text; change both together.
    EXPECT_EQ(listed.m_err.substr(0, 41), "quillmoss-regsvr: cannot list the entries")
        << listed.m_err;
    // A file that cannot be read must not be rewritten: neither the failed registrations nor the
    // listing may touch it.
    EXPECT_EQ(RegistryText(), before);
}

TEST_F(RegsvrTest, HelpListsTheOptions) {
    // Help is a successful run, so it goes to standard output with status 0, unlike the usage text
    // after a bad command line.
    const CRun run = Run({"--help"});
    EXPECT_EQ(run.m_status, 0);
    for (const char* option : {"quillmoss-regsvr [-u] [-s] PATH", "-u, --unregister",
                               "-s, --silent", "--list", "-h, --help", "EXIT STATUS"}) {
        EXPECT_NE(run.m_out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run.m_err, "");
}

}  // namespace
