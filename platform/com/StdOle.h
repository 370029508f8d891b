// The standard OLE library "stdole2.tlb", built in: IUnknown (three slots) and IDispatch
// (seven), enough to derive automation interfaces from. Their own members are not
// described, so they cannot be called by name.
#pragma once

#include <string_view>

#include "platform/com/TypeLib.h"

namespace platform {

bool IsStdOleName(std::string_view file);
// A new reference to the library.
HRESULT LoadStdOle(ITypeLib** library);

}  // namespace platform
