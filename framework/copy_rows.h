#ifndef ZF_FRAMEWORK_COPY_ROWS_H_
#define ZF_FRAMEWORK_COPY_ROWS_H_

#include <cstdint>

namespace zf {

// Copies `height` rows of `row_size` bytes; each row starts its pitch after
// the previous one, in source and destination alike. Writes nothing outside
// those rows and copies nothing when either size is 0 or less. With CPU_ISSE
// in the cached word: a plane that is one block (one row, or both pitches
// equal to the row size) goes through FastCopy, other planes row by row from
// the last row up with cache-bypassing stores; without it, plain copies.
void CopyRows(uint8_t* dst, int32_t dst_pitch, const uint8_t* src, int32_t src_pitch, int32_t row_size,
              int32_t height);

// Who reads the destination of a plane copy: the next step, right after the
// copy (a frame handed to the host), or nobody soon.
enum class CopyTarget { READ_NEXT, READ_LATER };

// Copies the rows as CopyRows does, choosing the stores by the plane's size
// and `target`: ordinary stores, which leave the destination in the cache,
// where the next reader can still find it there; CopyRows' cache-bypassing
// stores for planes too large for that (or that nobody reads soon) whose
// rows fill whole cache lines. The bytes are the same either way.
void CopyRowsFor(CopyTarget target, uint8_t* dst, int32_t dst_pitch, const uint8_t* src, int32_t src_pitch,
                 int32_t row_size, int32_t height);

// Copies n bytes and returns dst: prefetching ahead, and for blocks of 64 KiB
// and more with cache-bypassing stores. Takes its instructions from the
// cached word (16-byte stores with CPU_SSE2 as well); without CPU_ISSE it is
// one plain copy.
void* FastCopy(void* dst, const void* src, uint32_t n);

}  // namespace zf

#endif  // ZF_FRAMEWORK_COPY_ROWS_H_
