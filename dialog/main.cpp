// quillmoss-dialog: the add-in's result dialog (or one of its two messages) as a program
// of its own, which `quillmoss --dialog` starts, so that the command itself never loads
// the window layer.
//
//     quillmoss-dialog [--png FILE] VALUE | --select-function | --no-source
//
// (dialog/DialogOptions.cpp holds the options and the manual.)
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "dialog/DialogOptions.h"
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

// Runs what was asked for modally; the dialog's result, or -1 when it could not be shown.
INT_PTR Show(const dialog::Request& request) {
    switch (request.shown) {
        case dialog::Shown::kValue: {
            CMValueDlg dialog(nullptr);
            dialog.SetValue(request.value);
            return dialog.DoModal();
        }
        case dialog::Shown::kSelectFunction:
            return ::MessageBox(nullptr, "Select a function", "Quillmoss", MB_OK) == 0 ? -1 : IDOK;
        case dialog::Shown::kNoSource: {
            CErrorDlg dialog(nullptr);
            return dialog.DoModal();
        }
    }
    return -1;
}

// Paints the dialog headless into the file, then closes it with Enter.
int PaintIntoFile(const dialog::Request& request) {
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

int ShowOnDisplay(const dialog::Request& request) {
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
    dialog::Request request;
    if (!dialog::ParseRequest(std::span<const char* const>(argv + 1, argv + argc), request)) {
        std::fputs(dialog::DialogSynopsis().c_str(), stderr);
        return kExitUsage;
    }
    if (request.help) {
        std::fputs(dialog::FormatUsage().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : kExitFailed;
    }
    return request.png.empty() ? ShowOnDisplay(request) : PaintIntoFile(request);
}
