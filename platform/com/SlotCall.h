// Calls a function of an object's interface table by its slot number, as a type library
// describes it. The interfaces have no virtual destructor, so slot k is the k-th virtual
// function of the interface (IUnknown's three first), and under this platform's calling
// convention (the Itanium C++ ABI on x86-64 and AArch64) such a function receives the
// object pointer first, then its arguments each in one integer register or 8-byte stack
// slot, and returns the HRESULT in the integer result register.
//
// The call goes through a function type that differs from the method's own, which is why
// it must reach a member function: clang's -fsanitize=function (part of undefined) checks
// the type of every free function called through a pointer, but gives member functions
// no type signature to check, so a slot call is clean under it. A free function placed in
// a table by hand would be reported.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/com/HResult.h"
#include "platform/kernel/Types.h"

namespace platform {

// `arguments` are the integer and pointer arguments, each widened to 64 bits (integers
// sign-extended, so that 16- and 32-bit parameters read their value); at most
// typelib::kMaxParams. The caller has checked that `slot` lies inside the table.
HRESULT CallSlot(void* instance, WORD slot, const std::intptr_t* arguments, std::size_t count);

}  // namespace platform
