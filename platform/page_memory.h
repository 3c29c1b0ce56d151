#ifndef ZF_PLATFORM_PAGE_MEMORY_H_
#define ZF_PLATFORM_PAGE_MEMORY_H_

// Whole pages straight from the system: VirtualAlloc on Windows, an
// anonymous mapping elsewhere. They come zeroed, and each is only backed by
// memory when first touched, so the cost of a large block falls on whoever
// writes it rather than on the call that asks for it.

#include <cstddef>

namespace zf {

// At least `bytes` bytes of zeroed pages, or null when the system has none.
void* AllocatePages(size_t bytes);

// Gives back what AllocatePages returned for the same `bytes`.
void FreePages(void* pages, size_t bytes);

}  // namespace zf

#endif  // ZF_PLATFORM_PAGE_MEMORY_H_
