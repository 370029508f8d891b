#include "analysis/Node.h"

#include <memory>

namespace {

// One list per thread, so that workers of a report can each run an analysis; a program
// with one thread sees a list of the process.
std::unique_ptr<NodeList>& Slot() {
    thread_local std::unique_ptr<NodeList> slot;
    return slot;
}

}  // namespace

NodeList* GetNodeList() {
    if (!Slot()) {
        Slot() = std::make_unique<NodeList>();
    }
    return Slot().get();
}

void ReleaseNodeList() {
    Slot().reset();
}
