// Running a deep walk on a stack of its own size.
//
// The parser and the graph builder recurse once per level of nesting in the analysed
// function. Rather than bound the nesting a user may select, the run gives those walks
// the stack they need.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

class CMappedStack;

// Calls `body` with at least `bytes` of stack, and returns when it has returned: on the
// calling thread's stack when that much of it is left, else on a stack of its own, to which
// the calling thread switches (builds with the address sanitizer start a thread on it). An
// exception thrown by `body` is rethrown here. Throws std::system_error, naming the size,
// when a stack that large cannot be had: running on a smaller one could overflow it.
void RunWithStack(std::size_t bytes, const std::function<void()>& body);

// A stack of at least `bytes` for walks run one after another: mapped by the first that
// needs it, it serves the others with the pages that the walks before them touched.
class CWalkStack {
public:
    explicit CWalkStack(std::size_t bytes);
    ~CWalkStack();
    CWalkStack(const CWalkStack&) = delete;
    CWalkStack& operator=(const CWalkStack&) = delete;

    // Calls `body` as RunWithStack does: on the calling thread's stack when that much of it
    // is left and no stack was mapped yet, else on the stack mapped.
    void Run(const std::function<void()>& body);

private:
    std::size_t m_bytes;
    std::unique_ptr<CMappedStack> m_stack;
};

}  // namespace platform
