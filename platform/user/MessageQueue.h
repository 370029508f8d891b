// The thread's message queue: posted and input messages in order, the quit request, and
// the key state that fetched key messages leave.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"

namespace platform::user {

// Appends a message (time and pointer position filled in).
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Drops every queued message of `hwnd` (a window being destroyed).
void DropMessagesOf(HWND hwnd);

}  // namespace platform::user
