// CComMultiThreadModel: objects that any thread may call at any time. Counts change with
// interlocked operations and each object carries a lock of its own.
#pragma once

#include "platform/atl/CriticalSection.h"
#include "platform/kernel/Interlocked.h"
#include "platform/kernel/Types.h"

class CComMultiThreadModel {
public:
    // Both return the new count.
    static ULONG Increment(LONG volatile* count) {
        return static_cast<ULONG>(InterlockedIncrement(count));
    }
    static ULONG Decrement(LONG volatile* count) {
        return static_cast<ULONG>(InterlockedDecrement(count));
    }
    using AutoCriticalSection = CComAutoCriticalSection;
};
