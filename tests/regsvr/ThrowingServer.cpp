// A broken COM server whose registration functions throw instead of returning a result.
#include <stdexcept>

#include "platform/com/HResult.h"

extern "C" HRESULT DllRegisterServer() {
    throw std::runtime_error("refused");
}

extern "C" HRESULT DllUnregisterServer() {
    throw 42;
}
