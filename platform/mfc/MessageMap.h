// Message maps: a class lists the messages it handles between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP; CWnd::WindowProc looks a message up in the class's map, then in its
// base classes' maps, and hands what nobody handles to the window's original procedure.
// Each entry unpacks wParam and lParam and calls the class's handler by name, so that a
// class that does not declare a handler of its own gets its base class's.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"

class CWnd;

using AFX_MSGHANDLER = LRESULT (*)(CWnd* wnd, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // 0 ends the map
    AFX_MSGHANDLER pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for CWnd's own
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                    \
    const AFX_MSGMAP* theClass::GetMessageMap() const {           \
        return GetThisMessageMap();                               \
    }                                                             \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {             \
        using ThisClass = theClass;                               \
        using TheBaseClass = baseClass;                           \
        static_assert(sizeof(ThisClass) >= sizeof(TheBaseClass)); \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                      \
    { 0, nullptr }                                                             \
    }                                                                          \
    ;                                                                          \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                               \
    }

// The handlers' signatures are those of CWnd's handlers of the same names.
#define ON_WM_PAINT()                                     \
    {WM_PAINT, [](CWnd* wnd, WPARAM, LPARAM) -> LRESULT { \
         static_cast<ThisClass*>(wnd)->OnPaint();         \
         return 0;                                        \
     }},
#define ON_WM_TIMER()                                                          \
    {WM_TIMER, [](CWnd* wnd, WPARAM wParam, LPARAM) -> LRESULT {               \
         static_cast<ThisClass*>(wnd)->OnTimer(static_cast<UINT_PTR>(wParam)); \
         return 0;                                                             \
     }},
#define ON_WM_LBUTTONDOWN()                                                                      \
    {WM_LBUTTONDOWN, [](CWnd* wnd, WPARAM wParam, LPARAM lParam) -> LRESULT {                    \
         static_cast<ThisClass*>(wnd)->OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam)); \
         return 0;                                                                               \
     }},
#define ON_WM_SETCURSOR()                                                                   \
    {WM_SETCURSOR, [](CWnd* wnd, WPARAM wParam, LPARAM lParam) -> LRESULT {                 \
         return static_cast<ThisClass*>(wnd)->OnSetCursor(                                  \
             CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), /* NOLINT: a handle */       \
             LOWORD(static_cast<UINT_PTR>(lParam)), HIWORD(static_cast<UINT_PTR>(lParam))); \
     }},
#define ON_WM_SYSCOLORCHANGE()                                     \
    {WM_SYSCOLORCHANGE, [](CWnd* wnd, WPARAM, LPARAM) -> LRESULT { \
         static_cast<ThisClass*>(wnd)->OnSysColorChange();         \
         return 0;                                                 \
     }},
#define ON_WM_ERASEBKGND()                                                           \
    {WM_ERASEBKGND, [](CWnd* wnd, WPARAM wParam, LPARAM) -> LRESULT {                \
         return static_cast<ThisClass*>(wnd)->OnEraseBkgnd(                          \
             CDC::FromHandle(reinterpret_cast<HDC>(wParam))); /* NOLINT: a handle */ \
     }},
