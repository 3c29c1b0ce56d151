// Row copy and FastCopy with 8-byte MMX loads and integer-SSE stores
// (movq / movntq), prefetch and store fence.

#include <mmintrin.h>
#include <xmmintrin.h>

#include <cstring>

#include "framework/copy_rows_form.h"
#include "framework/copy_rows_kernels.h"

namespace zf {
namespace {

__m64 Load8(const uint8_t* s) {
  __m64 v;
  std::memcpy(&v, s, sizeof v);
  return v;
}

void Copy8(uint8_t* d, const uint8_t* s) {
  const __m64 v = Load8(s);
  std::memcpy(d, &v, sizeof v);
}

struct IsseOps {
  static void Stream8(uint8_t* d, const uint8_t* s) { _mm_stream_pi(reinterpret_cast<__m64*>(d), Load8(s)); }
  static void CopyBlock(uint8_t* d, const uint8_t* s) {
#pragma GCC unroll 8
    for (int i = 0; i < 64; i += 8) Copy8(d + i, s + i);
  }
  static void StreamBlock(uint8_t* d, const uint8_t* s) {
#pragma GCC unroll 8
    for (int i = 0; i < 64; i += 8) Stream8(d + i, s + i);
  }
  static void Prefetch(const uint8_t* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_NTA); }
  static void FenceAndEmpty() {
    _mm_empty();
    _mm_sfence();
  }
};

}  // namespace

void CopyRowAligned_ISSE(uint8_t* dst, const uint8_t* src, int32_t row_size) {
  CopyRowForm<IsseOps>(dst, src, row_size, true);
}

void CopyRowUnaligned_ISSE(uint8_t* dst, const uint8_t* src, int32_t row_size) {
  CopyRowForm<IsseOps>(dst, src, row_size, false);
}

void EndRows_ISSE() { IsseOps::FenceAndEmpty(); }

void* FastCopy_ISSE(void* dst, const void* src, uint32_t n) { return FastCopyForm<IsseOps>(dst, src, n); }

}  // namespace zf
