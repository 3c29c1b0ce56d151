#ifndef ZF_CONVERT_KERNELS_STEP_PREFETCH_H_
#define ZF_CONVERT_KERNELS_STEP_PREFETCH_H_

#include <cstddef>
#include <cstdint>

namespace zf {

// What a two-row kernel asks of the cache as it goes: the lines of the
// `bytes` bytes a step reads from each row, moved by `offset` to the rows the
// walk reads later (nothing when `offset` is 0). Requests spread so among
// the steps keep the memory busy without queueing behind one another.
inline void PrefetchStep(const uint8_t* upper, const uint8_t* lower, ptrdiff_t offset, int bytes) {
  if (offset == 0) return;
  for (int b = 0; b < bytes; b += 64) {
    __builtin_prefetch(upper + offset + b);
    __builtin_prefetch(lower + offset + b);
  }
}

}  // namespace zf

#endif  // ZF_CONVERT_KERNELS_STEP_PREFETCH_H_
