// No exception leaves a COM method: the few places that allocate with the standard
// library run their body through Guarded, which turns a failed allocation into
// E_OUTOFMEMORY.
#pragma once

#include <new>

#include "platform/com/HResult.h"

namespace platform {

template <typename Body>
HRESULT Guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace platform
