// The task allocator: memory that one side allocates and the other frees across a COM
// call (out-parameters of strings and arrays).
#pragma once

#include <cstddef>

void* CoTaskMemAlloc(std::size_t size);
void* CoTaskMemRealloc(void* memory, std::size_t size);
void CoTaskMemFree(void* memory);
