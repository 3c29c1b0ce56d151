#ifndef ZF_TESTS_UNIT_NOTHROW_FAILURE_H_
#define ZF_TESTS_UNIT_NOTHROW_FAILURE_H_

namespace zf::test {

// Makes the next `count` allocations through the non-throwing plain `new`
// (`new (std::nothrow) T`) of this test program return null. Every other
// allocation, and every one after those, is served as usual.
void FailNextNothrowAllocations(int count);

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_NOTHROW_FAILURE_H_
