#include "audio/kernels/from_float.h"

#include <emmintrin.h>

#include "framework/sse2_memory.h"

namespace zf {
namespace {

// The rounding group rule on four floats, as 32-bit results: a 16-bit
// target caps the product at 32768 first (the minimum takes its second
// operand for a NaN), and the packing saturates.
__m128i RoundForS16(const float* src) {
  const __m128 scale = _mm_set1_ps(32768.0f);
  return _mm_cvtps_epi32(_mm_min_ps(_mm_mul_ps(_mm_loadu_ps(src), scale), scale));
}

// A 32-bit target: the conversion gives 0x80000000 for products out of range
// and for NaN; those at or above 2^31 and NaN flip to 0x7FFFFFFF.
__m128i RoundForS32(const float* src) {
  const __m128 scale = _mm_set1_ps(0x1p31f);
  const __m128 v = _mm_mul_ps(_mm_loadu_ps(src), scale);
  return _mm_xor_si128(_mm_cvtps_epi32(v), _mm_castps_si128(_mm_cmpnlt_ps(v, scale)));
}

}  // namespace

void FloatToS16Row_SSE2(const float* src, uint8_t* dst_s16, int32_t n) {
  const GroupSpan span = Sse2GroupSpan(dst_s16, 2, n);
  FloatToS16Row_C(src, dst_s16, span.first);
  int32_t i = span.first;
  for (; i + 8 <= span.end; i += 8) {
    Store16(dst_s16 + 2 * i, _mm_packs_epi32(RoundForS16(src + i), RoundForS16(src + i + 4)));
  }
  if (i < span.end) {
    const __m128i r = RoundForS16(src + i);
    Store8(dst_s16 + 2 * i, _mm_packs_epi32(r, r));
  }
  FloatToS16Row_C(src + span.end, dst_s16 + 2 * span.end, n - span.end);
}

void FloatToS32Row_SSE2(const float* src, uint8_t* dst_s32, int32_t n) {
  const GroupSpan span = Sse2GroupSpan(dst_s32, 4, n);
  FloatToS32Row_C(src, dst_s32, span.first);
  for (int32_t i = span.first; i < span.end; i += 4) Store16(dst_s32 + 4 * i, RoundForS32(src + i));
  FloatToS32Row_C(src + span.end, dst_s32 + 4 * span.end, n - span.end);
}

}  // namespace zf
