// What the module shows the program that loads it: the four exports and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace addin_test {
namespace {

TEST(Exports, TheModuleExportsExactlyItsFourFunctions) {
    const std::string command =
        std::string(QUILLMOSS_NM) + " -D --defined-only --format=posix '" + QUILLMOSS_ADDIN + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::set<std::string> names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        names.insert(std::string(line).substr(0, std::string(line).find(' ')));
    }
    ASSERT_EQ(pclose(pipe), 0) << command;
    EXPECT_EQ(names, (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject",
                                            "DllRegisterServer", "DllUnregisterServer"}));
}

}  // namespace
}  // namespace addin_test
