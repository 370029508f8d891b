// The add-in's GUIDs that its code names. res/Quillmoss.typelib is where they are kept;
// these are copies (the layer check admits no generated header here). The add-in's tests
// reach the module only by the GUIDs generated from that source, so a copy that differs
// fails them.
#pragma once

#include "platform/com/Com.h"

// {CA31D5AF-FF79-483C-B4B0-14FC8D446A4E}: the add-in object's class.
inline constexpr CLSID CLSID_DSAddIn = {
    0xCA31D5AF, 0xFF79, 0x483C, {0xB4, 0xB0, 0x14, 0xFC, 0x8D, 0x44, 0x6A, 0x4E}};
