// The IDE's own type libraries: "devshl.dll" (the application, its events, text
// documents and selections) and "devdbg.pkg" (the debugger's events), compiled from the
// library sources beside this file. The studio registers them when it starts, so that
// its objects answer IDispatch from them and an add-in's library resolves its imports.
#pragma once

#include <string>

#include "platform/ide/Libraries.h"

namespace studio {

// Registers both libraries from `directory`, where the build puts them; an error in one
// line, or empty.
std::string RegisterHostLibraries(const std::string& directory);

// The private folder of the installed program when it holds them, else the directory the
// libraries were built into.
std::string HostLibraryDirectory();

}  // namespace studio
