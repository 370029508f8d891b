// The result dialog of --dialog and --dialog-png: the program quillmoss-dialog, found
// beside this one, started and waited for, so that this command never loads the window
// layer itself.
#pragma once

#include <cstdint>
#include <string>

namespace cli {

// What the dialog program shows.
struct DialogRequest {
    std::string what;  // the value in decimal, or "--select-function"
    std::string png;   // empty: the display in use; else painted headless into this file
};

DialogRequest ValueDialog(std::int32_t value, const std::string& png);
DialogRequest SelectFunctionMessage(const std::string& png);

// Shows the dialog and returns once it is closed. A dialog that cannot be shown (no
// display, the program missing or failing) is told in one line on standard error, by the
// dialog program or here; nothing else changes.
void ShowDialog(const DialogRequest& request);

}  // namespace cli
