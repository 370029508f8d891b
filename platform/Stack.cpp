#include "platform/Stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <system_error>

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
            m_error = ENOMEM;
            return;
        }
        void* base = mmap(nullptr, m_size, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (base == MAP_FAILED) {
            m_error = errno;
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
    // Why the mapping failed.
    int Error() const { return m_error; }
    void* Bottom() const { return m_base + Page(); }
    std::size_t Usable() const { return m_size - Page(); }

private:
    std::size_t m_size;
    char* m_base = nullptr;
    int m_error = 0;
};

// Starts `call` on a thread running on `stack`; the error number when no such thread
// can be had, otherwise 0.
int StartOnStack(const CMappedStack& stack, StackCall& call, pthread_t& thread) {
    if (!stack.IsMapped()) {
        return stack.Error();
    }
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error != 0) {
        return error;
    }
    error = pthread_attr_setstack(&attributes, stack.Bottom(), stack.Usable());
    if (error == 0) {
        error = pthread_create(&thread, &attributes, RunStackCall, &call);
    }
    pthread_attr_destroy(&attributes);
    return error;
}

// The lowest address of the calling thread's stack; 0 when unknown. Asked once per
// thread: for the main thread the C library reads /proc/self/maps to answer.
std::uintptr_t StackBottom() {
    thread_local const std::uintptr_t bottom = [] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
            return std::uintptr_t{0};
        }
        void* lowest = nullptr;
        std::size_t size = 0;
        const bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
        pthread_attr_destroy(&attributes);
        return known ? reinterpret_cast<std::uintptr_t>(lowest) : std::uintptr_t{0};
    }();
    return bottom;
}

// How much of the calling thread's stack lies below this frame; 0 when unknown.
std::size_t StackLeft() {
    const std::uintptr_t bottom = StackBottom();
    const char here = 0;
    const auto address = reinterpret_cast<std::uintptr_t>(&here);
    return bottom != 0 && address > bottom ? address - bottom : 0;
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
    if (const int error = StartOnStack(stack, call, thread); error != 0) {
        // Running the walk here instead would overflow this stack on the deep texts that
        // asked for more, and die of it without a word.
        throw std::system_error(error, std::generic_category(),
                                "out of memory: a stack of " +
                                    std::to_string((bytes + (1u << 20) - 1) >> 20) +
                                    " MiB for the analysis could not be had");
    }
    pthread_join(thread, nullptr);
    if (call.error) {
        std::rethrow_exception(call.error);
    }
}

}  // namespace platform
