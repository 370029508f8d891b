// The application's events, as an add-in's sink receives them. The IDE fires them
// through IDispatch::Invoke with the dispatch ids below, which its type library gives.
#pragma once

#include "platform/com/Com.h"

// {555DEE66-86D0-4493-8230-C71920751C38}
inline constexpr IID IID_IApplicationEvents = {
    0x555DEE66, 0x86D0, 0x4493, {0x82, 0x30, 0xC7, 0x19, 0x20, 0x75, 0x1C, 0x38}};

struct IApplicationEvents : IDispatch {
    virtual HRESULT BeforeBuildStart() = 0;
    virtual HRESULT BuildFinish(LONG errors, LONG warnings) = 0;
    virtual HRESULT BeforeApplicationShutDown() = 0;
    virtual HRESULT DocumentOpen(IDispatch* document) = 0;
    virtual HRESULT BeforeDocumentClose(IDispatch* document) = 0;
    virtual HRESULT DocumentSave(IDispatch* document) = 0;
    virtual HRESULT NewDocument(IDispatch* document) = 0;
    virtual HRESULT WindowActivate(IDispatch* window) = 0;
    virtual HRESULT WindowDeactivate(IDispatch* window) = 0;
    virtual HRESULT WorkspaceOpen() = 0;
    virtual HRESULT WorkspaceClose() = 0;
    virtual HRESULT NewWorkspace() = 0;

protected:
    ~IApplicationEvents() = default;
};

// The events' dispatch ids, in slot order.
inline constexpr DISPID DISPID_BeforeBuildStart = 1;
inline constexpr DISPID DISPID_BuildFinish = 2;
inline constexpr DISPID DISPID_BeforeApplicationShutDown = 3;
inline constexpr DISPID DISPID_DocumentOpen = 4;
inline constexpr DISPID DISPID_BeforeDocumentClose = 5;
inline constexpr DISPID DISPID_DocumentSave = 6;
inline constexpr DISPID DISPID_NewDocument = 7;
inline constexpr DISPID DISPID_WindowActivate = 8;
inline constexpr DISPID DISPID_WindowDeactivate = 9;
inline constexpr DISPID DISPID_WorkspaceOpen = 10;
inline constexpr DISPID DISPID_WorkspaceClose = 11;
inline constexpr DISPID DISPID_NewWorkspace = 12;
