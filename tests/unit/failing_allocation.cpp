#include "failing_allocation.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The test link wraps malloc, calloc and realloc (--wrap): calls to them
// reach the __wrap_ functions below, which reach the C library through
// __real_.
extern "C" {
void* __real_malloc(size_t bytes);
void* __real_calloc(size_t count, size_t bytes);
void* __real_realloc(void* block, size_t bytes);
}

namespace zf::test {
namespace {

// 0 while no FailingAllocation lives. Plain globals: a thread-local one
// may itself be allocated (with malloc) at its first use on a thread.
std::atomic<int64_t> fail_at{0};
std::atomic<int64_t> counted{0};

bool FailsNow() { return fail_at != 0 && ++counted == fail_at; }

void* NewBlock(size_t bytes) {
  if (FailsNow()) return nullptr;
  return __real_malloc(bytes == 0 ? 1 : bytes);
}

}  // namespace

FailingAllocation::FailingAllocation(int64_t n) : fail_at(n) {
  test::fail_at = n;
  test::counted = 0;
}

FailingAllocation::~FailingAllocation() { test::fail_at = 0; }

int64_t FailingAllocation::Counted() const { return test::counted; }

}  // namespace zf::test

// Visible to the shared libraries: linked with the sanitizers, their calls
// to these functions (libdvdread's, in the agent) are not bound to a C
// library version, so the wrapping reaches them too.
extern "C" {
__attribute__((visibility("default"))) void* __wrap_malloc(size_t bytes) {
  return zf::test::FailsNow() ? nullptr : __real_malloc(bytes);
}
__attribute__((visibility("default"))) void* __wrap_calloc(size_t count, size_t bytes) {
  return zf::test::FailsNow() ? nullptr : __real_calloc(count, bytes);
}
__attribute__((visibility("default"))) void* __wrap_realloc(void* block, size_t bytes) {
  return zf::test::FailsNow() ? nullptr : __real_realloc(block, bytes);
}
}

// The replaceable allocation functions (those without an alignment), all
// through the counter.
void* operator new(size_t bytes) {
  void* block = zf::test::NewBlock(bytes);
  if (!block) throw std::bad_alloc();
  return block;
}
void* operator new[](size_t bytes) { return operator new(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return zf::test::NewBlock(bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return zf::test::NewBlock(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
