// ICommands: the dual interface of the add-in's command object, as the add-in's type
// library (res/Quillmoss.typelib) declares it, with that library's identifier. The
// GUIDs are copies of the library source's, which a test compares with the header
// generated from it.
#pragma once

#include "platform/com/Com.h"

// {167400A6-0305-4540-921E-A52641D152CC}: the add-in's type library.
inline constexpr GUID LIBID_Quillmoss = {
    0x167400A6, 0x0305, 0x4540, {0x92, 0x1E, 0xA5, 0x26, 0x41, 0xD1, 0x52, 0xCC}};
// {5EBEC0BB-5D7E-460A-88C6-706DF45C774A}
inline constexpr IID IID_ICommands = {
    0x5EBEC0BB, 0x5D7E, 0x460A, {0x88, 0xC6, 0x70, 0x6D, 0xF4, 0x5C, 0x77, 0x4A}};

struct ICommands : IDispatch {
    // Dispatch id 1: runs the analysis of the IDE's selection.
    virtual HRESULT QuillmossCommandMethod() = 0;

protected:
    ~ICommands() = default;
};
