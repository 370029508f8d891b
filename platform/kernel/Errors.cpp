/*
 * Keeps the last error code separately for each thread, starting at ERROR_SUCCESS.
 */
#include "platform/kernel/Errors.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}  // namespace

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD error) {
    lastError = error;
}
