// Wrappers that the framework makes for handles it did not create (the font a device
// context had selected, the parent window of a control). They never free their handle
// and live until the outermost message dispatch of the thread returns.
#pragma once

#include <functional>
#include <map>
#include <memory>

namespace platform {

// Called by each temporary map once, so that DeleteTemporaries can empty it.
void AddTemporaryMap(std::function<void()> clear);
// Frees every temporary wrapper; the handles stay as they are.
void DeleteTemporaries();

// The temporary `Object` for `handle`, made the first time it is asked for. `Object`
// gives its handle up (Detach) before it goes.
template <class Object, class Handle>
Object* TemporaryFor(Handle handle) {
    struct Temporary : Object {
        Temporary(const Temporary&) = delete;
        Temporary& operator=(const Temporary&) = delete;
        Temporary() = default;
        ~Temporary() override { this->Detach(); }
    };
    static std::map<Handle, std::unique_ptr<Temporary>>& objects = [] {
        static std::map<Handle, std::unique_ptr<Temporary>> made;
        AddTemporaryMap([] { made.clear(); });
        return std::ref(made);
    }();
    if (handle == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Temporary>& object = objects[handle];
    if (object == nullptr) {
        object = std::make_unique<Temporary>();
        object->Attach(handle);
    }
    return object.get();
}

}  // namespace platform
