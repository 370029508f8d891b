// quillmoss-dialog: the add-in's result dialog (or one of its two messages) as a program
// of its own, which `quillmoss --dialog` starts, so that the command itself never loads
// the window layer.
//
//     quillmoss-dialog [--png FILE] VALUE | --select-function | --no-source
//
// VALUE shows the result dialog, --select-function the empty-selection message and
// --no-source the error dialog, on the display in use until the user closes it. With
// --png the dialog is painted headless into FILE and closed, without any display.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/kernel/Modules.h"
#include "platform/user/Display.h"
#include "platform/user/Headless.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "ui/ErrorDlg.h"
#include "ui/MValueDlg.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 3;

constexpr const char* kUsage =
    "usage: quillmoss-dialog [--png FILE] VALUE | --select-function | --no-source\n";

enum class Shown { kValue, kSelectFunction, kNoSource };

struct Request {
    Shown shown = Shown::kValue;
    int value = 0;
    std::string png;  // empty: the display in use
};

bool ParseRequest(int argc, char** argv, Request& request) {
    bool haveWhat = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--png" && index + 1 < argc && argv[index + 1][0] != '\0') {
            request.png = argv[++index];
            continue;
        }
        if (haveWhat) {
            return false;
        }
        haveWhat = true;
        if (argument == "--select-function") {
            request.shown = Shown::kSelectFunction;
        } else if (argument == "--no-source") {
            request.shown = Shown::kNoSource;
        } else {
            const char* end = argument.data() + argument.size();
            const auto [stop, error] = std::from_chars(argument.data(), end, request.value);
            if (error != std::errc() || stop != end) {
                return false;
            }
        }
    }
    return haveWhat;
}

// Runs what was asked for modally; the dialog's result, or -1 when it could not be shown.
INT_PTR Show(const Request& request) {
    switch (request.shown) {
        case Shown::kValue: {
            CMValueDlg dialog(nullptr);
            dialog.SetValue(request.value);
            return dialog.DoModal();
        }
        case Shown::kSelectFunction:
            return ::MessageBox(nullptr, "Select a function", "Quillmoss", MB_OK) == 0 ? -1 : IDOK;
        case Shown::kNoSource: {
            CErrorDlg dialog(nullptr);
            return dialog.DoModal();
        }
    }
    return -1;
}

// Paints the dialog headless into the file, then closes it with Enter.
int PaintIntoFile(const Request& request) {
    if (!platform::headless::Use()) {
        std::fprintf(stderr, "quillmoss-dialog: the headless display could not be used\n");
        return kExitFailed;
    }
    std::string failure = "the dialog did not appear";
    platform::headless::QueueIdleStep([&] {
        const auto windows = platform::headless::TopLevelWindows();
        for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
            if (window->visible) {
                failure.clear();
                if (!platform::headless::SavePng(window->hwnd, request.png, &failure) &&
                    failure.empty()) {
                    failure = "it could not be saved";
                }
                return;
            }
        }
    });
    platform::headless::QueueIdleStep([] { platform::headless::PressKey(VK_RETURN); });
    const INT_PTR result = Show(request);
    if (!failure.empty()) {
        std::fprintf(stderr, "quillmoss-dialog: %s not written: %s\n", request.png.c_str(),
                     failure.c_str());
        return kExitFailed;
    }
    return result == -1 ? kExitFailed : 0;
}

// Why the headless display was chosen, in words for the user.
std::string WhyHeadless() {
    const char* reason = platform::DisplayFallbackReason();
    if (reason != nullptr && reason[0] != '\0') {
        return reason;
    }
    const char* asked = std::getenv("QUILLMOSS_DISPLAY");
    if (asked != nullptr && asked[0] != '\0') {
        return std::string("QUILLMOSS_DISPLAY is ") + asked;
    }
    return "DISPLAY is not set";
}

int ShowOnDisplay(const Request& request) {
    if (platform::CurrentDisplay() != platform::DisplayKind::X11) {
        std::fprintf(stderr, "quillmoss-dialog: no display to show the dialog on (%s)\n",
                     WhyHeadless().c_str());
        return kExitNoDisplay;
    }
    if (Show(request) == -1) {
        std::fprintf(stderr, "quillmoss-dialog: the dialog could not be shown\n");
        return kExitFailed;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::AttachLinkedModules() == FALSE) {
        std::fprintf(stderr, "quillmoss-dialog: a module refused to start\n");
        return kExitFailed;
    }
    Request request;
    if (!ParseRequest(argc, argv, request)) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    return request.png.empty() ? ShowOnDisplay(request) : PaintIntoFile(request);
}
