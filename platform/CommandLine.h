// The parameter string of the shell's execute operation, turned into a child's argv.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits `parameters` into arguments as the Windows C runtime builds argv: blanks and
// tabs separate; double quotes group and are removed; 2n backslashes before a quote give
// n backslashes and the quote toggles grouping; 2n+1 give n backslashes and a literal
// quote; other backslashes are literal; "" inside a group is a literal quote.
std::vector<std::string> SplitCommandLine(std::string_view parameters);

// The arguments of a child that runs in `workingDirectory` (a Windows path, empty for
// the current one): `parameters` split, and each Windows path ("X:\..." or "\...") made
// a host path, rooted ones on the drive of `workingDirectory`. Other arguments, and
// paths on unmapped drives, pass unchanged for the program to judge.
std::vector<std::string> ChildArguments(std::string_view parameters,
                                        std::string_view workingDirectory);

}  // namespace platform
