#ifndef ZF_FRAMEWORK_COPY_ROWS_H_
#define ZF_FRAMEWORK_COPY_ROWS_H_

#include <cstdint>

namespace zf {

// Copies `height` rows of `row_size` bytes; each row starts its pitch after
// the previous one, in source and destination alike. Writes nothing outside
// those rows. With CPU_ISSE in the cached word: a plane that is one block
// goes through FastCopy, other planes row by row from the last row up with
// cache-bypassing stores; without it, plain copies.
void CopyRows(uint8_t* dst, int32_t dst_pitch, const uint8_t* src, int32_t src_pitch, int32_t row_size,
              int32_t height);

// Copies n bytes with prefetching and, for large blocks, cache-bypassing
// stores, and returns dst. Needs CPU_ISSE.
void* FastCopy(void* dst, const void* src, uint32_t n);

}  // namespace zf

#endif  // ZF_FRAMEWORK_COPY_ROWS_H_
