/*
 * Makes one choice of display backend for the process and answers questions about it. Each public
 * entry goes through Choose first, and the backend stored there serves all later calls. When X11
 * is not available, the headless display takes its place and the reason is kept for the user.
 */
#include "platform/user/Display.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/user/DisplayBackend.h"
#include "platform/user/Headless.h"
#include "platform/user/HeadlessDisplay.h"
#include "platform/user/X11Display.h"

namespace platform::user {

namespace {

struct CChoice {
    std::unique_ptr<CDisplayBackend> m_backend;
    std::string m_reason;
};

CChoice& Choice() {
    static CChoice choice;
    return choice;
}

void Choose(bool headless) {
    CChoice& choice = Choice();
    // A stored backend is final, so a later request for headless changes nothing.
    if (choice.m_backend != nullptr) {
        return;
    }
    const char* asked = std::getenv("QUILLMOSS_DISPLAY");
    const std::string wanted = asked != nullptr ? asked : "";
    const char* display = std::getenv("DISPLAY");
    if (!headless && wanted != "headless") {
        // An empty variable counts as unset, while an explicit x11 is tried even without DISPLAY.
        if (wanted != "x11" && !wanted.empty()) {
            choice.m_reason = "QUILLMOSS_DISPLAY is '" + wanted + "', neither x11 nor headless";
        } else if (wanted.empty() && (display == nullptr || *display == '\0')) {
            choice.m_reason = "DISPLAY is not set";
        } else {
            choice.m_backend = OpenX11Display(&choice.m_reason);
        }
    }
    if (choice.m_backend == nullptr) {
        choice.m_backend = std::make_unique<CHeadlessDisplay>();
    }
}

}  // namespace

CDisplayBackend& Backend() {
    Choose(false);
    return *Choice().m_backend;
}

}  // namespace platform::user

platform::DisplayKind platform::CurrentDisplay() {
    return platform::user::Backend().Kind();
}

const char* platform::DisplayFallbackReason() {
    // Forces the choice, because the reason is empty until it has been made.
    platform::user::Backend();
    return platform::user::Choice().m_reason.c_str();
}

bool platform::headless::Use() {
    platform::user::Choose(true);
    return platform::user::Backend().Kind() == DisplayKind::Headless;
}
