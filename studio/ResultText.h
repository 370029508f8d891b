// HRESULTs as the studio's messages write them.
#pragma once

#include <string>

#include "platform/com/Com.h"

namespace studio {

// "0x80004005"; "S_OK" and "S_FALSE" by name.
std::string ResultText(HRESULT result);

}  // namespace studio
