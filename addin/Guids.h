// The add-in's class identifier, under which the IDE finds and creates the add-in object.
#pragma once

#include "platform/com/Com.h"

// {738C6065-D6AC-4FE0-8423-74ACDFF1E310}
inline constexpr CLSID CLSID_DSAddIn = {
    0x738c6065, 0xd6ac, 0x4fe0, {0x84, 0x23, 0x74, 0xac, 0xdf, 0xf1, 0xe3, 0x10}};
