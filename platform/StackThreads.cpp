#include "platform/StackThreads.h"

#include <sys/mman.h>
#include <unistd.h>
#include <limits>
#include <new>
#include <utility>

namespace platform {
namespace {

// The pages at the top of a stack that a thread's start writes: its record and its
// thread-local storage.
constexpr std::size_t kTouchedAtStart = 2;

void* RunBody(void* body) {
    (*static_cast<std::function<void()>*>(body))();
    return nullptr;
}

// The mapping of the last group to end, kept for the next one and otherwise left to the
// process's end, with the pages its threads touched. Unmapping it (or giving its pages
// back) while the cores that ran those threads still hold the process's address space
// interrupts each of them to forget it: 0.5 ms of an 8 ms report over googletest, which
// the process's end does not pay.
struct KeptMapping {
    std::mutex mutex;
    char* base = nullptr;
    std::size_t bytes = 0;
};

KeptMapping& Kept() {
    static KeptMapping kept;
    return kept;
}

// The kept mapping when it holds `bytes` (taking it from the next group), else a new one;
// nullptr when none can be had. `mapped` is set to its size.
char* TakeMapping(std::size_t bytes, std::size_t& mapped) {
    {
        KeptMapping& kept = Kept();
        const std::lock_guard<std::mutex> lock(kept.mutex);
        if (kept.base != nullptr && kept.bytes >= bytes) {
            mapped = kept.bytes;
            return std::exchange(kept.base, nullptr);
        }
    }
    // Without reserving swap: each thread touches only the pages its deepest walk needs.
    void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (base == MAP_FAILED) {
        return nullptr;
    }
    mapped = bytes;
    return static_cast<char*>(base);
}

// Keeps the larger of `base` and the kept mapping for the next group, without its guard
// pages, which the next group sets where its own stacks meet; unmaps the other.
void GiveMapping(char* base, std::size_t bytes) {
    KeptMapping& kept = Kept();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    if ((kept.base != nullptr && kept.bytes >= bytes) ||
        mprotect(base, bytes, PROT_READ | PROT_WRITE) != 0) {
        munmap(base, bytes);
        return;
    }
    if (kept.base != nullptr) {
        munmap(kept.base, kept.bytes);
    }
    kept.base = base;
    kept.bytes = bytes;
}

}  // namespace

CStackThreads::CStackThreads(std::size_t bytes, std::size_t most) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (most == 0 || bytes == 0 || bytes > std::numeric_limits<std::size_t>::max() / 2) {
        return;
    }
    m_slot = (bytes + page - 1) / page * page + page;
    if (m_slot > std::numeric_limits<std::size_t>::max() / most) {
        return;
    }
    std::size_t mapped = 0;
    char* const base = TakeMapping(m_slot * most, mapped);
    if (base == nullptr) {
        return;
    }
    // A stack without its guard page would run into its neighbour unseen: without all of
    // them, the threads get the C library's stacks, which have theirs.
    bool guarded = true;
    for (std::size_t slot = 0; guarded && slot < most; ++slot) {
        guarded = mprotect(base + slot * m_slot, page, PROT_NONE) == 0;
    }
    if (!guarded) {
        munmap(base, mapped);
        return;
    }
    // The thread that starts another puts the new thread's own record and storage at the
    // top of its stack. Touched there first, it would take the address space's lock, and
    // wait behind the workers already running as they map their heaps: a start took 0.3
    // to 4 ms now and then instead of 0.05.
    for (std::size_t slot = 1; slot <= most; ++slot) {
        for (std::size_t top = 1; top <= kTouchedAtStart && top * page < m_slot; ++top) {
            static_cast<volatile char*>(base)[slot * m_slot - top * page] = 0;
        }
    }
    m_base = base;
    m_mapped = mapped;
    m_most = most;
}

CStackThreads::~CStackThreads() {
    for (std::size_t joined = 0;; ++joined) {
        pthread_t thread{};
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (joined == m_started.size()) {
                break;
            }
            thread = m_started[joined]->thread;
        }
        pthread_join(thread, nullptr);
    }
    if (m_base != nullptr) {
        GiveMapping(m_base, m_mapped);
    }
}

bool CStackThreads::Start(std::function<void()> body) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::unique_ptr<Started> entry;
    try {
        // Room first: once the thread runs, its body must stay where it was put.
        m_started.reserve(m_started.size() + 1);
        entry = std::make_unique<Started>();
        entry->body = std::move(body);
    } catch (const std::bad_alloc&) {
        return false;
    }
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return false;
    }
    const std::size_t slot = m_started.size();
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    bool started =
        slot >= m_most ||
        pthread_attr_setstack(&attributes, m_base + slot * m_slot + page, m_slot - page) == 0;
    started = started && pthread_create(&entry->thread, &attributes, RunBody, &entry->body) == 0;
    pthread_attr_destroy(&attributes);
    if (started) {
        m_started.push_back(std::move(entry));
    }
    return started;
}

}  // namespace platform
