// Hands a link to the desktop's opener (xdg-open) through the shell's execute operation.
#pragma once

namespace ui {

// `verb` is "open" or null (the default verb). Whether the opener exists or starts is not
// reported: a link that cannot be opened simply stays closed.
void OpenLink(const char* verb, const char* target);

}  // namespace ui
