// The debugger's events, as an add-in's sink receives them; the debugger object that the
// application's Debugger property gives is their source.
#pragma once

#include "platform/com/Com.h"

// {E90350D3-4537-46D3-89DD-C68BE5794535}
inline constexpr IID IID_IDebuggerEvents = {
    0xE90350D3, 0x4537, 0x46D3, {0x89, 0xDD, 0xC6, 0x8B, 0xE5, 0x79, 0x45, 0x35}};

struct IDebuggerEvents : IDispatch {
    virtual HRESULT BreakpointHit(IDispatch* breakpoint) = 0;

protected:
    ~IDebuggerEvents() = default;
};

inline constexpr DISPID DISPID_BreakpointHit = 1;
