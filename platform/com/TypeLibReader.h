// Reads the binary form of platform/com/TypeLibFormat.h. Every read is checked against
// the end of the data, so damaged or cut-off data gives an error code, never a read past
// the end.
#pragma once

#include <cstddef>

#include "platform/com/HResult.h"
#include "platform/com/TypeLibData.h"

namespace platform {

// S_OK and `*library` filled in; TYPE_E_UNSUPFORMAT for data that is not this format (or
// of another format version), TYPE_E_INVDATAREAD for data that is damaged or cut off.
HRESULT ReadTypeLib(const void* data, std::size_t size, TypeLibData* library);

}  // namespace platform
