// An HRESULT as a person reads it: "0x80070005 (access denied)".
#pragma once

#include <string>

#include "platform/com/HResult.h"

namespace regsvr {

// The code in hexadecimal, and in words when it is one a registration gives.
std::string DescribeHResult(HRESULT result);

}  // namespace regsvr
