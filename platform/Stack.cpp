#include "platform/Stack.h"

#include <pthread.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define QUILLMOSS_STACK_THREADS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMOSS_STACK_THREADS 1
#endif
#endif

namespace platform {
namespace {

constexpr std::size_t kSmallestStack = std::size_t{1} << 20;

struct StackCall {
    const std::function<void()>& body;
    std::exception_ptr error;
};

void RunStackCall(StackCall& call) {
    try {
        call.body();
    } catch (...) {
        call.error = std::current_exception();
    }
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

}  // namespace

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

namespace {

// The lowest address of the stack that the calling thread switched to, while it runs on it.
thread_local std::uintptr_t t_switchedBottom = 0;

#ifdef QUILLMOSS_STACK_THREADS

// The address sanitizer cannot follow a thread from one stack to another, so its builds run
// the call on a thread of its own, started on `stack`. The error number when no such thread
// can be had, otherwise 0.
void* RunStackCallOnThread(void* call) {
    RunStackCall(*static_cast<StackCall*>(call));
    return nullptr;
}

int RunOnStack(const CMappedStack& stack, StackCall& call) {
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error != 0) {
        return error;
    }
    error = pthread_attr_setstack(&attributes, stack.Bottom(), stack.Usable());
    pthread_t thread{};
    if (error == 0) {
        error = pthread_create(&thread, &attributes, RunStackCallOnThread, &call);
    }
    pthread_attr_destroy(&attributes);
    if (error == 0) {
        pthread_join(thread, nullptr);
    }
    return error;
}

#else

// The call that the calling thread runs once it has switched stacks: a context's entry takes
// no pointer.
thread_local StackCall* t_switchedCall = nullptr;

void RunSwitchedCall() {
    RunStackCall(*t_switchedCall);
}

// Runs `call` on `stack`, switching the calling thread to it and back: a thread of its own
// cost the run 0.1 to 0.5 ms to start and as much to be joined on this kind of machine,
// twice for each analysis of a long function. The error number when the switch cannot be
// made, otherwise 0.
int RunOnStack(const CMappedStack& stack, StackCall& call) {
    ucontext_t caller;
    ucontext_t callee;
    if (getcontext(&callee) != 0) {
        return errno;
    }
    callee.uc_stack.ss_sp = stack.Bottom();
    callee.uc_stack.ss_size = stack.Usable();
    callee.uc_link = &caller;
    makecontext(&callee, RunSwitchedCall, 0);
    StackCall* const outerCall = std::exchange(t_switchedCall, &call);
    const std::uintptr_t outerBottom =
        std::exchange(t_switchedBottom, reinterpret_cast<std::uintptr_t>(stack.Bottom()));
#ifdef VALGRIND_STACK_REGISTER
    // So that memcheck takes the switch for one, not for a frame megabytes large.
    const unsigned registered = VALGRIND_STACK_REGISTER(
        static_cast<char*>(stack.Bottom()), static_cast<char*>(stack.Bottom()) + stack.Usable());
#endif
    const int error = swapcontext(&caller, &callee) == 0 ? 0 : errno;
#ifdef VALGRIND_STACK_REGISTER
    VALGRIND_STACK_DEREGISTER(registered);
#endif
    t_switchedBottom = outerBottom;
    t_switchedCall = outerCall;
    return error;
}

#endif

// A bound on the lowest address that the main thread's stack may grow to, when the calling
// frame lies on the main thread's stack within that bound and the stack has a limit; 0
// otherwise, and the C library is asked, which reads /proc/self/maps to answer (0.06 to 0.1
// ms, on every run of the command). The stack may grow to its limit below the top of its
// mapping, and above the bytes that the system put at AT_RANDOM lie only the arguments' and
// environment's strings, which the system keeps within a quarter of that limit: half of it
// below those bytes is within reach. The system maps nothing else within the limit it started
// the process with, nor within 128 MiB, below a stack's top; a limit raised since may reach
// other mappings, so no more than 64 MiB is taken.
std::uintptr_t MainStackBottom() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return 0;
    }
    constexpr std::uintptr_t kSurelyFree = std::uintptr_t{64} << 20;
    const std::uintptr_t reach =
        std::min(static_cast<std::uintptr_t>(limit.rlim_cur / 2), kSurelyFree);
    const std::uintptr_t marker = getauxval(AT_RANDOM);
    const char here = 0;
    const auto address = reinterpret_cast<std::uintptr_t>(&here);
    if (marker == 0 || address >= marker || marker - address >= reach) {
        return 0;
    }
    return marker - reach;
}

// The lowest address of the calling thread's stack; 0 when unknown. Asked once per thread.
std::uintptr_t StackBottom() {
    if (t_switchedBottom != 0) {
        return t_switchedBottom;
    }
    thread_local const std::uintptr_t bottom = [] {
        if (const std::uintptr_t mainBottom = MainStackBottom(); mainBottom != 0) {
            return mainBottom;
        }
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

CWalkStack::CWalkStack(std::size_t bytes) : m_bytes(bytes) {}

CWalkStack::~CWalkStack() = default;

void CWalkStack::Run(const std::function<void()>& body) {
    // Most functions are small: a stack of their own would only cost its mapping.
    if (m_stack == nullptr && m_bytes <= StackLeft()) {
        body();
        return;
    }
    if (m_stack == nullptr) {
        m_stack = std::make_unique<CMappedStack>(m_bytes);
    }
    StackCall call{body, nullptr};
    if (const int error = m_stack->IsMapped() ? RunOnStack(*m_stack, call) : m_stack->Error();
        error != 0) {
        // Running the walk here instead would overflow this stack on the deep texts that
        // asked for more, and die of it without a word.
        throw std::system_error(error, std::generic_category(),
                                "out of memory: a stack of " +
                                    std::to_string((m_bytes + (1u << 20) - 1) >> 20) +
                                    " MiB for the analysis could not be had");
    }
    if (call.error) {
        std::rethrow_exception(call.error);
    }
}

void RunWithStack(std::size_t bytes, const std::function<void()>& body) {
    CWalkStack(bytes).Run(body);
}

}  // namespace platform
