// The studio's module object: its COM objects (the application, the documents, the
// debugger, the connection points) lock it while they live.
#include "platform/atl/Module.h"

CComModule _Module;  // NOLINT(bugprone-reserved-identifier): the name the templates use
