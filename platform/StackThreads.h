// Threads on large stacks, cut from one mapping made before the first of them starts.
//
// A thread whose stack the C library maps and protects when it starts, and advises away
// and unmaps when it ends, changes the address space each time, and every other running
// thread's page faults wait on the lock that guards it. Threads of a group started at once
// change it only for the mapping, which is kept for the next group when the group ends.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <pthread.h>

namespace platform {

class CStackThreads {
public:
    // Room for `most` threads with `bytes` of stack each. Where that much address space
    // cannot be had, or `bytes` is 0, the threads get the C library's own stacks; so do any
    // started beyond `most`.
    CStackThreads(std::size_t bytes, std::size_t most);
    // Joins every thread started, those that started others while being joined included.
    ~CStackThreads();
    CStackThreads(const CStackThreads&) = delete;
    CStackThreads& operator=(const CStackThreads&) = delete;

    // Starts `body` on a thread of its own; false when no thread could be had, memory for
    // it included. Any thread of the group may start more.
    bool Start(std::function<void()> body);
    // Whether the threads run on the stacks asked for.
    bool HasStacks() const { return m_base != nullptr; }

private:
    struct Started {
        pthread_t thread{};
        std::function<void()> body;
    };

    std::size_t m_slot = 0;  // a stack and the guard page below it
    std::size_t m_most = 0;  // the stacks mapped; 0 when there are none
    char* m_base = nullptr;
    std::size_t m_mapped = 0;  // m_most slots, or more in a mapping kept from another group
    std::mutex m_mutex;
    // Not moved once started: each thread reads its body from here.
    std::vector<std::unique_ptr<Started>> m_started;
};

}  // namespace platform
