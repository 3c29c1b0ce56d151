#include "nothrow_failure.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace zf::test {
namespace {

std::atomic<int> failures_left{0};

}  // namespace

void FailNextNothrowAllocations(int count) { failures_left.store(count); }

}  // namespace zf::test

// Replaces the program's non-throwing plain operator new. Outside a failure it
// is the usual one: the throwing operator new, its exception turned into null,
// so the block is freed by the usual operator delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  int left = zf::test::failures_left.load();
  while (left > 0) {
    if (zf::test::failures_left.compare_exchange_weak(left, left - 1)) return nullptr;
  }
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
