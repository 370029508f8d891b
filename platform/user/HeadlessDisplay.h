// The headless display: top-level windows exist only as images; input and time come from
// the driver (Headless.h).
#pragma once

#include <deque>
#include <functional>

#include "platform/user/DisplayBackend.h"

namespace platform::user {

class CHeadlessDisplay final : public CDisplayBackend {
public:
    DisplayKind Kind() const override { return DisplayKind::Headless; }
    SIZE ScreenSize() const override;
    void Created(CWindowRecord& window) override;
    void Destroyed(CWindowRecord& window) override;
    void Changed(CWindowRecord& window) override;
    void Present(CWindowRecord& window, const RECT& area) override;
    void ShowCursor(HCURSOR cursor) override;
    bool Pump() override;
    // Runs the next idle step; false when there is none.
    bool Wait(std::uint64_t timeout) override;
    std::uint64_t Now() override { return m_clock; }
    const std::string& Failure() const override { return m_failure; }

    void SetClock(std::uint64_t clock) { m_clock = clock; }
    std::deque<std::function<void()>>& IdleSteps() { return m_steps; }

private:
    std::uint64_t m_clock = 0;
    std::deque<std::function<void()>> m_steps;
    std::string m_failure;
};

// The headless display when it is the one in use, else null.
CHeadlessDisplay* Headless();

}  // namespace platform::user
