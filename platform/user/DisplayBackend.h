// What each display (X11, headless) does for the window layer: keeps a native window for
// each top-level window, shows what was painted, turns its input into messages, and
// keeps the clock the timers run on.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/Types.h"
#include "platform/user/Display.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

class CDisplayBackend {
public:
    CDisplayBackend() = default;
    CDisplayBackend(const CDisplayBackend&) = delete;
    CDisplayBackend& operator=(const CDisplayBackend&) = delete;
    virtual ~CDisplayBackend() = default;

    virtual DisplayKind Kind() const = 0;
    virtual SIZE ScreenSize() const = 0;

    // A top-level window was made, is going, or changed: shown or hidden, moved or
    // resized, its caption or styles set.
    virtual void Created(CWindowRecord& window) = 0;
    virtual void Destroyed(CWindowRecord& window) = 0;
    virtual void Changed(CWindowRecord& window) = 0;
    // `area` of the window's surface (window coordinates) was painted.
    virtual void Present(CWindowRecord& window, const RECT& area) = 0;
    virtual void ShowCursor(HCURSOR cursor) = 0;

    // Turns the input that is there into messages, without waiting. False when the
    // display is gone.
    virtual bool Pump() = 0;
    // Waits until input comes (at most `timeout` ms, or without end when it is
    // kInfinite) and turns it into messages. False when no input can ever come
    // (Failure() says why).
    virtual bool Wait(std::uint64_t timeout) = 0;
    virtual std::uint64_t Now() = 0;
    virtual const std::string& Failure() const = 0;

    static constexpr std::uint64_t kInfinite = UINT64_MAX;
};

// The display of the process, chosen on first use.
CDisplayBackend& Backend();

}  // namespace platform::user
