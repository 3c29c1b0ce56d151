#ifndef ZF_TESTS_UNIT_MEMORY_LIMIT_H_
#define ZF_TESTS_UNIT_MEMORY_LIMIT_H_

#include <cstdint>

namespace zf::test {

// Makes a large allocation fail in this process: on POSIX it caps the address
// space `headroom` bytes above what is mapped now; a 32-bit Windows process
// cannot hold a block near 2 GiB anyway. Call it in a death-test child only.
void LimitAddressSpace(uint64_t headroom);

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_MEMORY_LIMIT_H_
