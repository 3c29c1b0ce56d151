#include "memory_limit.h"

namespace zf::test {

void LimitAddressSpace(uint64_t) {}

}  // namespace zf::test
