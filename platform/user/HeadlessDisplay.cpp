#include "platform/user/HeadlessDisplay.h"

#include <utility>

namespace platform::user {

namespace {

constexpr LONG kScreenWidth = 1024;
constexpr LONG kScreenHeight = 768;

}  // namespace

SIZE CHeadlessDisplay::ScreenSize() const {
    return SIZE{kScreenWidth, kScreenHeight};
}

// Windows live in their images; there is nothing else to make, move or show.
void CHeadlessDisplay::Created(CWindowRecord& /*window*/) {}
void CHeadlessDisplay::Destroyed(CWindowRecord& /*window*/) {}
void CHeadlessDisplay::Changed(CWindowRecord& /*window*/) {}
void CHeadlessDisplay::Present(CWindowRecord& /*window*/, const RECT& /*area*/) {}
void CHeadlessDisplay::ShowCursor(HCURSOR /*cursor*/) {}

bool CHeadlessDisplay::Pump() {
    return true;
}

bool CHeadlessDisplay::Wait(std::uint64_t /*timeout*/) {
    if (m_steps.empty()) {
        m_failure = "the headless display has no scripted input left to wait for";
        return false;
    }
    std::function<void()> step = std::move(m_steps.front());
    m_steps.pop_front();
    step();
    return true;
}

CHeadlessDisplay* Headless() {
    CDisplayBackend& backend = Backend();
    return backend.Kind() == DisplayKind::Headless ? static_cast<CHeadlessDisplay*>(&backend)
                                                   : nullptr;
}

}  // namespace platform::user
