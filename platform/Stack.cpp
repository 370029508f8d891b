#include "platform/Stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

namespace platform {
namespace {

constexpr std::size_t kSmallestStack = std::size_t{1} << 20;

struct StackCall {
    const std::function<void()>& body;
    std::exception_ptr error;
};

void* RunStackCall(void* argument) {
    StackCall& call = *static_cast<StackCall*>(argument);
    try {
        call.body();
    } catch (...) {
        call.error = std::current_exception();
    }
    return nullptr;
}

std::size_t Page() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Whole pages, at least the smallest stack, plus a guard page; 0 when that overflows.
std::size_t MappingSize(std::size_t bytes) {
    const std::size_t page = Page();
    const std::size_t size =
        std::max({bytes, static_cast<std::size_t>(PTHREAD_STACK_MIN), kSmallestStack});
    if (size > std::numeric_limits<std::size_t>::max() - 2 * page) {
        return 0;
    }
    return (size + page - 1) / page * page + page;
}

// A stack mapped without reserving swap: a walk may be given gigabytes of address
// space, of which it touches only what it uses. The lowest page is a guard.
class CMappedStack {
public:
    explicit CMappedStack(std::size_t bytes) : m_size(MappingSize(bytes)) {
        if (m_size == 0) {
            return;
        }
        void* base = mmap(nullptr, m_size, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (base == MAP_FAILED) {
            return;
        }
        m_base = static_cast<char*>(base);
        mprotect(m_base, Page(), PROT_NONE);
    }
    ~CMappedStack() {
        if (m_base != nullptr) {
            munmap(m_base, m_size);
        }
    }
    CMappedStack(const CMappedStack&) = delete;
    CMappedStack& operator=(const CMappedStack&) = delete;

    bool IsMapped() const { return m_base != nullptr; }
    void* Bottom() const { return m_base + Page(); }
    std::size_t Usable() const { return m_size - Page(); }

private:
    std::size_t m_size;
    char* m_base = nullptr;
};

// Starts `call` on a thread running on `stack`; false when no such thread can be had.
bool StartOnStack(const CMappedStack& stack, StackCall& call, pthread_t& thread) {
    pthread_attr_t attributes;
    if (!stack.IsMapped() || pthread_attr_init(&attributes) != 0) {
        return false;
    }
    const bool started = pthread_attr_setstack(&attributes, stack.Bottom(), stack.Usable()) == 0 &&
                         pthread_create(&thread, &attributes, RunStackCall, &call) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

// How much of the calling thread's stack lies below this frame; 0 when unknown.
std::size_t StackLeft() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return 0;
    }
    void* lowest = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    pthread_attr_destroy(&attributes);
    const char here = 0;
    const auto address = reinterpret_cast<std::uintptr_t>(&here);
    const auto bottom = reinterpret_cast<std::uintptr_t>(lowest);
    return known && address > bottom ? address - bottom : 0;
}

}  // namespace

void RunWithStack(std::size_t bytes, const std::function<void()>& body) {
    // Most functions are small: a thread of their own would only cost its start.
    if (bytes <= StackLeft()) {
        body();
        return;
    }
    StackCall call{body, nullptr};
    const CMappedStack stack(bytes);
    pthread_t thread{};
    if (!StartOnStack(stack, call, thread)) {
        // Without the memory for the stack asked for, the walk still runs here: most
        // functions nest shallowly, and refusing would fail those too.
        body();
        return;
    }
    pthread_join(thread, nullptr);
    if (call.error) {
        std::rethrow_exception(call.error);
    }
}

}  // namespace platform
