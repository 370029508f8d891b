// The IDE's application object as an add-in sees it: a dual interface whose IDispatch
// slots come first, then the operations the add-in calls. The studio answers it; the
// add-in gets it by querying the reference its connection is given.
#pragma once

#include "platform/com/Com.h"

// {F59298A2-33AC-4296-8DBC-E3D910B70F43}
inline constexpr IID IID_IApplication = {
    0xF59298A2, 0x33AC, 0x4296, {0x8D, 0xBC, 0xE3, 0xD9, 0x10, 0xB7, 0x0F, 0x43}};

struct IApplication : IDispatch {
    // Turns the IDE's modeless windows off (false) or on again (true) around a modal run.
    virtual HRESULT EnableModeless(VARIANT_BOOL enable) = 0;
    // The active document, or null when no document is open.
    virtual HRESULT get_ActiveDocument(IDispatch** document) = 0;
    // The debugger object, the source of the debugger events; null when there is none.
    virtual HRESULT get_Debugger(IDispatch** debugger) = 0;
    // Where the add-in's commands are called (`commands`) and which bitmap resources of
    // module `instance` hold its toolbar glyphs.
    virtual HRESULT SetAddInInfo(LONG instance, IDispatch* commands, LONG bitmapMedium,
                                 LONG bitmapLarge, LONG cookie) = 0;
    // `commandString` is the command name and its newline-separated texts (button, status
    // bar, tooltip); `methodName` the method of the commands object that runs it.
    // `*added` is false when the command was not added.
    virtual HRESULT AddCommand(BSTR commandString, BSTR methodName, LONG bitmapOffset, LONG cookie,
                               VARIANT_BOOL* added) = 0;
    // Places a toolbar button for a command that AddCommand added.
    virtual HRESULT AddCommandBarButton(LONG buttonType, BSTR commandName, LONG cookie) = 0;

protected:
    ~IApplication() = default;
};

// AddCommandBarButton's button types.
inline constexpr LONG dsGlyph = 1;
inline constexpr LONG dsText = 2;
