// The add-in module Quillmoss.so: its application object, which initialises the module
// object when the module is attached and terminates it when the module is detached. The
// module object, the object map and the four exports are in Quillmoss.cpp.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/mfc/WinApp.h"

class CQuillmossApp : public CWinApp {
public:
    CQuillmossApp() = default;

    BOOL InitInstance() override;
    int ExitInstance() override;
};
