#include "platform/StackThreads.h"

#include <sys/mman.h>
#include <unistd.h>
#include <limits>
#include <new>
#include <utility>

namespace platform {
namespace {

void* RunBody(void* body) {
    (*static_cast<std::function<void()>*>(body))();
    return nullptr;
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
    // Without reserving swap: each thread touches only the pages its deepest walk needs.
    void* base = mmap(nullptr, m_slot * most, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (base == MAP_FAILED) {
        return;
    }
    // A stack without its guard page would run into its neighbour unseen: without all of
    // them, the threads get the C library's stacks, which have theirs.
    for (std::size_t slot = 0; slot < most; ++slot) {
        if (mprotect(static_cast<char*>(base) + slot * m_slot, page, PROT_NONE) != 0) {
            munmap(base, m_slot * most);
            return;
        }
    }
    m_base = static_cast<char*>(base);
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
        munmap(m_base, m_slot * m_most);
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
