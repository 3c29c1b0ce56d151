/*
 * Reserves and commits in one call; releasing takes size 0 and frees the whole reservation.
 */
#include "platform/page_memory.h"

#include <windows.h>

namespace zf {

void* AllocatePages(size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void FreePages(void* pages, size_t) { VirtualFree(pages, 0, MEM_RELEASE); }

}  // namespace zf
