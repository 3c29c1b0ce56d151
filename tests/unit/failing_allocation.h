#ifndef ZF_TESTS_UNIT_FAILING_ALLOCATION_H_
#define ZF_TESTS_UNIT_FAILING_ALLOCATION_H_

// Makes one allocation fail, to see what a call does when memory runs out
// at any point of it. While a FailingAllocation lives, allocations are
// counted and the n-th fails: operator new raises std::bad_alloc, its
// nothrow forms and malloc, calloc and realloc give null. Counted are
// operator new everywhere in the process (its over-aligned forms aside),
// and the C functions where code linked into the test program calls them
// (the test link wraps them). Allocations of every thread count: use it
// where the calls run on one.

#include <cstdint>

namespace zf::test {

class FailingAllocation {
 public:
  explicit FailingAllocation(int64_t n);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

  // The allocations counted so far; fewer than n means none has failed.
  int64_t Counted() const;
  bool Failed() const { return Counted() >= fail_at; }

 private:
  const int64_t fail_at;
};

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_FAILING_ALLOCATION_H_
