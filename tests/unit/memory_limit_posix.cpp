#include "memory_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace zf::test {

void LimitAddressSpace(uint64_t headroom) {
  // The first field of statm is the mapped size in pages.
  uint64_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const uint64_t page_bytes = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  const rlim_t cap = static_cast<rlim_t>(pages * page_bytes + headroom);
  const rlimit limit{cap, cap};
  setrlimit(RLIMIT_AS, &limit);
}

}  // namespace zf::test
