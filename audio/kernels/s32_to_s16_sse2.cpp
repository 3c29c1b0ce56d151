#include "audio/kernels/s32_to_s16.h"

#include <emmintrin.h>

#include "audio/kernels/from_float.h"

namespace zf {
namespace {

// Four samples by the rounding group rule: the float nearest s, scaled by
// 2^-31 and then by 32768 (both exact, so by 2^-16 at once), rounded to
// nearest. No product reaches past 32768, so the packing's saturation does
// all the capping.
__m128i RoundFour(const uint8_t* src_s32) {
  const __m128 v = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src_s32)));
  return _mm_cvtps_epi32(_mm_mul_ps(v, _mm_set1_ps(0x1p-16f)));
}

}  // namespace

void S32ToS16Row_SSE2(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n) {
  const GroupSpan span = Sse2GroupSpan(dst_s16, 2, n);
  S32ToS16Row_C(src_s32, dst_s16, span.first);
  int32_t i = span.first;
  for (; i + 8 <= span.end; i += 8) {
    const __m128i words = _mm_packs_epi32(RoundFour(src_s32 + 4 * i), RoundFour(src_s32 + 4 * i + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst_s16 + 2 * i), words);
  }
  if (i < span.end) {
    const __m128i r = RoundFour(src_s32 + 4 * i);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_s16 + 2 * i), _mm_packs_epi32(r, r));
  }
  S32ToS16Row_C(src_s32 + 4 * span.end, dst_s16 + 2 * span.end, n - span.end);
}

}  // namespace zf
