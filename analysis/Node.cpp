#include "analysis/Node.h"

namespace {

// One list per thread, so that workers of a report can each run an analysis; a program
// with one thread sees a list of the process. A plain pointer, released by its users
// (NodeListRelease): a thread-local object with a destructor must be registered with the
// C library on each thread's first use, which aborts the process when memory has run out.
thread_local NodeList* t_slot = nullptr;

}  // namespace

NodeList* GetNodeList() {
    if (t_slot == nullptr) {
        t_slot = new NodeList();
    }
    return t_slot;
}

void ReleaseNodeList() {
    delete t_slot;
    t_slot = nullptr;
}
