// COM and OLE Automation in one include: results, identifiers, the standard interfaces,
// COM strings and their conversions, VARIANT, the thread's error information and the
// task allocator.
#pragma once

#include "platform/com/BStr.h"
#include "platform/com/CodePage.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Dispatch.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
