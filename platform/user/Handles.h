// Messages and window longs carry handles, pointers and procedures in the integers
// WPARAM, LPARAM and LONG_PTR, as the platform defines them; this is the one place where
// such an integer becomes a pointer again.
#pragma once

#include <type_traits>

namespace platform::user {

template <typename Pointer, typename Integer>
Pointer FromInteger(Integer value) {
    static_assert(std::is_integral_v<Integer>);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the platform's messages hold pointers so
    return reinterpret_cast<Pointer>(value);
}

}  // namespace platform::user
