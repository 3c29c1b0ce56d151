// Row copy and FastCopy in the integer-SSE form, written with SSE2: 16-byte
// loads, 16-byte streaming stores (movntdq) where the destination is 16-byte
// aligned, 4-byte streaming stores (movnti) for 8-byte pieces elsewhere, so
// that every store of a streamed copy bypasses the cache.

#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstring>

#include "framework/copy_rows_form.h"
#include "framework/copy_rows_kernels.h"

#include "framework/sse2_memory.h"

namespace zf {
namespace {

void Stream4(uint8_t* d, const uint8_t* s) {
  int value;
  std::memcpy(&value, s, sizeof value);
  _mm_stream_si32(reinterpret_cast<int*>(d), value);
}

struct Sse2Ops {
  static void Stream8(uint8_t* d, const uint8_t* s) {
    Stream4(d, s);
    Stream4(d + 4, s + 4);
  }
  static void CopyBlock(uint8_t* d, const uint8_t* s) {
#pragma GCC unroll 4
    for (int i = 0; i < 64; i += 16) Store16(d + i, Load16(s + i));
  }
  static void StreamBlock(uint8_t* d, const uint8_t* s) {
    const auto misalign = reinterpret_cast<uintptr_t>(d) & 15;
    if (misalign == 0) {
#pragma GCC unroll 4
      for (int i = 0; i < 64; i += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), Load16(s + i));
    } else if (misalign == 8) {
      Stream8(d, s);
#pragma GCC unroll 3
      for (int i = 8; i < 56; i += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), Load16(s + i));
      Stream8(d + 56, s + 56);
    } else {
#pragma GCC unroll 8
      for (int i = 0; i < 64; i += 8) Stream8(d + i, s + i);
    }
  }
  static void Prefetch(const uint8_t* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_NTA); }
  static void FenceAndEmpty() {
    _mm_empty();
    _mm_sfence();
  }
};

}  // namespace

void CopyRowAligned_SSE2(uint8_t* dst, const uint8_t* src, int32_t row_size) {
  CopyRowForm<Sse2Ops>(dst, src, row_size, true);
}

void CopyRowUnaligned_SSE2(uint8_t* dst, const uint8_t* src, int32_t row_size) {
  CopyRowForm<Sse2Ops>(dst, src, row_size, false);
}

void* FastCopy_SSE2(void* dst, const void* src, uint32_t n) { return FastCopyForm<Sse2Ops>(dst, src, n); }

}  // namespace zf
