// IDSAddIn: the interface the IDE calls on an add-in object it has created, to connect it
// when the add-in is loaded and to disconnect it before the add-in is unloaded.
#pragma once

#include "platform/com/Com.h"

// The IDE's application object; its interface is declared with the IDE's other
// interfaces. An add-in gets it by querying the reference passed to OnConnection.
struct IApplication;

// {64D34C03-5ABF-4CC2-820A-CE40144C281B}
inline constexpr IID IID_IDSAddIn = {
    0x64d34c03, 0x5abf, 0x4cc2, {0x82, 0x0a, 0xce, 0x40, 0x14, 0x4c, 0x28, 0x1b}};

struct IDSAddIn : public IUnknown {
    // `firstTime` is VARIANT_TRUE when the add-in is loaded for the first time; the add-in
    // tells whether it stays loaded through `accepted`.
    virtual HRESULT OnConnection(IApplication* application, VARIANT_BOOL firstTime, LONG cookie,
                                 VARIANT_BOOL* accepted) = 0;
    virtual HRESULT OnDisconnection(VARIANT_BOOL lastTime) = 0;
};
