#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include "platform/Drives.h"

namespace platform {
namespace {

using Arguments = std::vector<std::string>;

struct SplitCase {
    const char* parameters;
    Arguments expected;
};

TEST(SplitCommandLineTest, FollowsTheWindowsArgvRules) {
    const SplitCase cases[] = {
        {"", {}},
        {" \t ", {}},
        {"-Tpng \\.\\output.dot -o graph.png", {"-Tpng", "\\.\\output.dot", "-o", "graph.png"}},
        {"  a\t\tb  ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"unterminated group", {"unterminated group"}},
        // Backslashes not before a quote are literal.
        {"c:\\dir\\\\file\\", {"c:\\dir\\\\file\\"}},
        // 2n backslashes and a quote: n backslashes, and the quote groups.
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"\"c:\\dir with blanks\\\\\" next", {"c:\\dir with blanks\\", "next"}},
        // 2n+1 backslashes and a quote: n backslashes and a literal quote.
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\\\"b c", {"a\\\"b", "c"}},
        {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        // A doubled quote inside a group is a literal quote, and the group goes on.
        {"\"a\"\"b c\"", {"a\"b c"}},
        {"\"a b\"\"\" c", {"a b\"", "c"}},
        // Outside a group, "" opens and closes an empty group.
        {"a\"\"b", {"ab"}},
        {"-c \"pwd > here.txt\"", {"-c", "pwd > here.txt"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.parameters);
        EXPECT_EQ(SplitCommandLine(c.parameters), c.expected);
    }
}

struct ChildArgumentsCase {
    const char* parameters;
    const char* directory;
    Arguments expected;
};

TEST(ChildArgumentsTest, MapsWindowsPathsOnTheDriveOfTheWorkingDirectory) {
    ResetDrives();
    MapDrive('C', "/mnt/c");
    MapDrive('D', "/mnt/d");
    SetCurrentDrive('D');
    const ChildArgumentsCase cases[] = {
        {"-Tpng \\.\\output.dot -o graph.png",
         "C:\\",
         {"-Tpng", "/mnt/c/output.dot", "-o", "graph.png"}},
        {"\\.\\output.dot", "", {"/mnt/d/output.dot"}},
        {"\\.\\output.dot", "sub", {"/mnt/d/output.dot"}},
        {"\\.\\output.dot", "d:\\", {"/mnt/d/output.dot"}},
        {"c:\\nodes.txt C:/tree.txt \"d:\\my files\\x\"",
         "C:\\",
         {"/mnt/c/nodes.txt", "/mnt/c/tree.txt", "/mnt/d/my files/x"}},
        // Left for the child: relative names, drive-relative names, host paths, options,
        // and paths on drives that are not mapped.
        {"graph.png sub\\x c:rel /tmp/x -o e:\\x",
         "C:\\",
         {"graph.png", "sub\\x", "c:rel", "/tmp/x", "-o", "e:\\x"}},
    };
    for (const ChildArgumentsCase& c : cases) {
        SCOPED_TRACE(std::string(c.parameters) + " in " + c.directory);
        EXPECT_EQ(ChildArguments(c.parameters, c.directory), c.expected);
    }
    ResetDrives();
}

}  // namespace
}  // namespace platform
