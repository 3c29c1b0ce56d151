/*
 * Maps private anonymous pages and turns mmap's MAP_FAILED, which is not null, into the promised
 * null.
 */
#include "platform/page_memory.h"

#include <sys/mman.h>

namespace zf {

void* AllocatePages(size_t bytes) {
  void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

void FreePages(void* pages, size_t bytes) { munmap(pages, bytes); }

}  // namespace zf
