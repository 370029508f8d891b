/*
 * Keeps a message queue per thread and implements sending, posting, fetching and dispatching on
 * top of it. GetMessage and PeekMessage both go through Next, which looks at posted messages, the
 * quit flag, display input, dirty windows and timers in turn, and only GetMessage lets it wait.
 * Removing a key message updates the key state that TranslateMessage reads to choose a character.
 * DispatchMessage then calls the timer procedure or, through SendMessage, the window procedure.
 */
#include "platform/user/Messages.h"
#include "platform/user/Handles.h"

#include <unistd.h>

#include <array>
#include <deque>

#include "platform/kernel/Errors.h"
#include "platform/user/Dialogs.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/PaintQueue.h"
#include "platform/user/TimerList.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

namespace {

// Quit is a flag beside the queue, not an entry in it, so that messages already posted are fetched
// before WM_QUIT. A second quit request before the first is fetched just replaces the exit code.
struct CThreadQueue {
    std::deque<MSG> m_posted;
    bool m_quit = false;
    int m_quitCode = 0;
    std::array<BYTE, 256> m_keys{};
};

CThreadQueue& Queue() {
    // One queue per thread, made on first use, so no locking is needed; a message posted here is
    // seen only by loops on the same thread.
    thread_local CThreadQueue queue;
    return queue;
}

// A filter lets through its own window and the windows below it; null lets through all.
bool Matches(HWND filter, HWND hwnd) {
    return filter == nullptr || hwnd == filter || IsChild(filter, hwnd) != FALSE;
}

bool IsMouseMessage(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
}

// What fetching a message does besides handing it over: the key state follows the key
// messages, and the window under the pointer chooses the cursor.
void Fetched(const MSG& msg) {
    auto& keys = Queue().m_keys;
    if (msg.message == WM_KEYDOWN) {
        keys[msg.wParam & 0xFF] = 0x80;
    } else if (msg.message == WM_KEYUP) {
        keys[msg.wParam & 0xFF] = 0;
    } else if (IsMouseMessage(msg.message) && IsWindow(msg.hwnd)) {
        SendMessage(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd),
                    MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(msg.message)));
    }
}

// Takes the oldest message that passes the filter and leaves the skipped ones in order. Messages
// posted to the thread itself have no window and are found only with a null filter.
bool TakePosted(HWND filter, bool remove, MSG* msg) {
    auto& posted = Queue().m_posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        const bool forThread = it->hwnd == nullptr;
        if ((forThread && filter == nullptr) || (!forThread && Matches(filter, it->hwnd))) {
            *msg = *it;
            if (remove) {
                // Erased before Fetched runs: WM_SETCURSOR calls a window procedure, which may
                // post or drop messages and so invalidate the iterator. Peeking without removal
                // skips Fetched, so key state and cursor follow a message once, when it leaves the
                // queue.
                posted.erase(it);
                Fetched(*msg);
            }
            return true;
        }
    }
    return false;
}

// The filter plays no part here, so a loop that fetches for one window still sees the quit
// request. Removal clears the flag, and WM_QUIT is delivered once per request.
bool TakeQuit(bool remove, MSG* msg) {
    auto& queue = Queue();
    if (!queue.m_quit) {
        return false;
    }
    *msg = MSG{nullptr,
               WM_QUIT,
               static_cast<WPARAM>(queue.m_quitCode),
               0,
               static_cast<DWORD>(Backend().Now()),
               POINT{0, 0}};
    if (remove) {
        queue.m_quit = false;
    }
    return true;
}

enum class Fetch { Message, Nothing, Broken };

// One pass over the sources of messages in the platform's order: posted and input
// messages, the quit request, WM_PAINT, WM_TIMER.
Fetch Next(HWND filter, bool remove, bool wait, MSG* msg) {
    CDisplayBackend& backend = Backend();
    for (;;) {
        if (TakePosted(filter, remove, msg) || TakeQuit(remove, msg)) {
            return Fetch::Message;
        }
        // The display is pumped only when nothing is queued; its input must then be looked for
        // again before painting, as input goes ahead of WM_PAINT.
        if (!backend.Pump()) {
            return Fetch::Broken;
        }
        if (TakePosted(filter, remove, msg)) {
            return Fetch::Message;  // input the display just turned into messages
        }
        // WM_PAINT is made up on the spot, not queued, so the remove flag does not matter: it
        // comes back on each fetch until BeginPaint or ValidateRect clears the window's invalid
        // state.
        if (HWND dirty = NextWindowToPaint(filter)) {
            *msg = MSG{dirty, WM_PAINT, 0, 0, static_cast<DWORD>(backend.Now()), POINT{0, 0}};
            return Fetch::Message;
        }
        if (TakeDueTimer(filter, backend.Now(), remove, msg)) {
            return Fetch::Message;
        }
        if (!wait) {
            return Fetch::Nothing;
        }
        const auto next = NextTimerTime();
        const std::uint64_t now = backend.Now();
        // Waits no longer than the next timer allows: a timer due at 1500 with the clock at 1200
        // gives 300, an overdue one gives 0, and no timer at all means an unlimited wait. The loop
        // then starts over, because what ended the wait may be input, a timer or a scripted step.
        const std::uint64_t timeout =
            next ? (*next > now ? *next - now : 0) : CDisplayBackend::kInfinite;
        if (!backend.Wait(timeout)) {
            return Fetch::Broken;
        }
    }
}

}  // namespace

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Queue().m_posted.push_back(
        MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(Backend().Now()), POINT{0, 0}});
}

void DropMessagesOf(HWND hwnd) {
    // Without this, messages for the destroyed window would stay queued. Those posted to the
    // thread have a null window and are kept when hwnd is a real handle.
    std::erase_if(Queue().m_posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
}

SHORT KeyState(int virtualKey) {
    // Cast to SHORT, 0x8000 is negative, which is why callers test for a key that is down with
    // GetKeyState(...) < 0.
    return static_cast<SHORT>(
        Queue().m_keys[static_cast<std::size_t>(virtualKey) & 0xFF] != 0 ? 0x8000 : 0);
}

void PushFront(const MSG& msg) {
    Queue().m_posted.push_front(msg);
}

}  // namespace platform::user

using platform::user::FromInteger;

using platform::user::FindWindow;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const platform::user::CWindowRecord* record = FindWindow(hwnd);
    if (record == nullptr || record->m_proc == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A plain nested call that bypasses the queue. The procedure may destroy the window, so
    // callers that still need its record afterwards have to look it up again.
    return record->m_proc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr && FindWindow(hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    platform::user::Post(hwnd, message, wParam, lParam);
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every queue is the thread's own: another thread's cannot be reached from here.
    if (threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::user::Post(nullptr, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    auto& queue = platform::user::Queue();
    queue.m_quit = true;
    queue.m_quitCode = exitCode;
}

BOOL GetMessage(LPMSG msg, HWND filter, UINT /*filterMin*/, UINT /*filterMax*/) {
    using platform::user::Fetch;
    switch (platform::user::Next(filter, true, true, msg)) {
        case Fetch::Message:
            // WM_QUIT is still written to msg, so the loop can read the exit code from wParam
            // after the 0 return.
            return msg->message == WM_QUIT ? FALSE : TRUE;
        case Fetch::Nothing:
        case Fetch::Broken:
            break;
    }
    SetLastError(ERROR_NO_MORE_ITEMS);
    // BOOL carries three answers here: a loop that tests only for non-zero would take -1 for a
    // message, so callers have to check for it.
    return -1;
}

BOOL PeekMessage(LPMSG msg, HWND filter, UINT /*filterMin*/, UINT /*filterMax*/, UINT remove) {
    const auto fetched = platform::user::Next(filter, (remove & PM_REMOVE) != 0, false, msg);
    return fetched == platform::user::Fetch::Message ? TRUE : FALSE;
}

namespace {

// The character a key types, or 0 for a key that types none.
WPARAM CharacterOf(WPARAM key, bool shift) {
    if (key >= 'A' && key <= 'Z') {
        // Letter keys arrive as upper-case codes: 'A' (0x41) without shift becomes 0x41 - 0x41 +
        // 0x61 = 0x61, 'a'.
        return shift ? key : key - 'A' + 'a';
    }
    if ((key >= '0' && key <= '9') || key == VK_SPACE) {
        return key;
    }
    switch (key) {
        case VK_RETURN:
            return '\r';
        case VK_ESCAPE:
            return 0x1B;
        case VK_TAB:
            return '\t';
        case VK_BACK:
            return 0x08;
        default:
            return 0;
    }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || msg->message != WM_KEYDOWN) {
        return FALSE;
    }
    const WPARAM character = CharacterOf(msg->wParam, GetKeyState(VK_SHIFT) < 0);
    if (character == 0) {
        return FALSE;
    }
    // The character comes next, before whatever input followed the key.
    platform::user::PushFront(MSG{msg->hwnd, WM_CHAR, character, msg->lParam, msg->time, msg->pt});
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr) {
        return 0;
    }
    // A message (a timer's above all) of a window destroyed since it was fetched goes
    // nowhere.
    if (msg->hwnd != nullptr && FindWindow(msg->hwnd) == nullptr) {
        return 0;
    }
    // A timer with a procedure carries its address in lParam, and the window procedure is then
    // passed over. This comes before the null window test because such a timer needs no window.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        const auto proc = FromInteger<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (msg->hwnd == nullptr) {
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

SHORT GetKeyState(int virtualKey) {
    return platform::user::KeyState(virtualKey);
}

DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(gettid());
}
