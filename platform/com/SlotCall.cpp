/*
 * Calls a table entry with a number of arguments known only at run time. CallSlot finds the entry,
 * CallCounted picks the matching compile-time arity, and CallWith casts the entry to that function
 * type and calls it.
 */
#include "platform/com/SlotCall.h"

#include <utility>

#include "platform/com/TypeLibFormat.h"

namespace platform {

namespace {

using Entry = void (*)();

// Index serves as a counter and as the argument position: two indices make a function taking the
// object and two std::intptr_t.
template <std::size_t... Index>
HRESULT CallWith(Entry entry, void* instance, const std::intptr_t* arguments,
                 std::index_sequence<Index...> /*indices*/) {
    using Function = HRESULT (*)(void*, decltype((void)Index, std::intptr_t{})...);
    return reinterpret_cast<Function>(entry)(instance, arguments[Index]...);
}

template <std::size_t... Count>
HRESULT CallCounted(Entry entry, void* instance, const std::intptr_t* arguments, std::size_t count,
                    std::index_sequence<Count...> /*counts*/) {
    // Stays the result when `count` exceeds the largest arity; nothing is called then.
    HRESULT result = E_INVALIDARG;
    // Exactly one of the arities matches `count`.
    (void)((count == Count
                ? (result = CallWith(entry, instance, arguments, std::make_index_sequence<Count>{}),
                   true)
                : false) ||
           ...);
    return result;
}

}  // namespace

HRESULT CallSlot(void* instance, WORD slot, const std::intptr_t* arguments, std::size_t count) {
    // The object's first word points at its interface table.
    Entry* table = *static_cast<Entry**>(instance);
    // The + 1 makes room for arity 0: the sequence runs from 0 to kMaxParams.
    return CallCounted(table[slot], instance, arguments, count,
                       std::make_index_sequence<typelib::kMaxParams + 1>{});
}

}  // namespace platform
