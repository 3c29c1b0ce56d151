#ifndef ZF_FRAMEWORK_COPY_ROWS_KERNELS_H_
#define ZF_FRAMEWORK_COPY_ROWS_KERNELS_H_

#include <cstdint>

// The instruction-set forms behind CopyRows and FastCopy. The _ISSE forms use
// 8-byte MMX loads and cache-bypassing stores (integer SSE); the _SSE2 forms
// write the same bytes in the same order of loops, with 16-byte streaming
// stores wherever the destination allows it.

namespace zf {

// Copies one row of row_size >= 64 bytes. The source row is first read from
// its last cache line down to its first; every store bypasses the cache and
// the destination reaches a 64-byte boundary before the 64-byte block loop.
// Reads only [src, src + row_size), writes only [dst, dst + row_size).
// The aligned form needs dst and row_size to be multiples of 8; the
// unaligned form takes any. A run of rows ends with EndRows_*.
using CopyRowFn = void (*)(uint8_t* dst, const uint8_t* src, int32_t row_size);
void CopyRowAligned_ISSE(uint8_t* dst, const uint8_t* src, int32_t row_size);
void CopyRowUnaligned_ISSE(uint8_t* dst, const uint8_t* src, int32_t row_size);
void CopyRowAligned_SSE2(uint8_t* dst, const uint8_t* src, int32_t row_size);
void CopyRowUnaligned_SSE2(uint8_t* dst, const uint8_t* src, int32_t row_size);

// A store fence, then the MMX state emptied.
void EndRows_ISSE();

// FastCopy in the given form: copies n bytes and returns dst; the store
// fence and the emptied MMX state are included.
void* FastCopy_ISSE(void* dst, const void* src, uint32_t n);
void* FastCopy_SSE2(void* dst, const void* src, uint32_t n);

}  // namespace zf

#endif  // ZF_FRAMEWORK_COPY_ROWS_KERNELS_H_
