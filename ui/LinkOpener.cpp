#include "ui/LinkOpener.h"

#include <string>

#include "platform/Shell.h"

namespace ui {
namespace {

// One argument by the command-line rules the shell splits its parameters with: quoted,
// with backslashes before a quote doubled and the quote escaped.
std::string QuoteArgument(const char* text) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at == '\\') {
            ++backslashes;
            continue;
        }
        if (*at == '"') {
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += *at;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

}  // namespace

void OpenLink(const char* verb, const char* target) {
    platform::ShellExecute(nullptr, verb, "xdg-open", QuoteArgument(target).c_str(), nullptr,
                           platform::SW_SHOWNORMAL);
}

}  // namespace ui
