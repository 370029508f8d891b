/*
 * Serves task memory from the C heap; a size of zero is raised to one byte, so a null result means
 * failure.
 */
#include "platform/com/TaskMemory.h"

#include <cstdlib>

void* CoTaskMemAlloc(std::size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void* CoTaskMemRealloc(void* memory, std::size_t size) {
    return std::realloc(memory, size == 0 ? 1 : size);
}

void CoTaskMemFree(void* memory) {
    std::free(memory);
}
