// The test program's module object, which the ATL templates lock and unlock.
#include "platform/atl/Module.h"

CComModule _Module;  // NOLINT(bugprone-reserved-identifier): the name the templates use
