#include "audio/kernels/from_float.h"

#include <immintrin.h>

#include "framework/avx2_memory.h"

namespace zf {
namespace {

// The rounding group rule on eight floats, as 32-bit results: a 16-bit
// target caps the product at 32768 first (the minimum takes its second
// operand for a NaN), and the packing saturates.
__m256i RoundForS16(const float* src) {
  const __m256 scale = _mm256_set1_ps(32768.0f);
  return _mm256_cvtps_epi32(_mm256_min_ps(_mm256_mul_ps(_mm256_loadu_ps(src), scale), scale));
}

// A 32-bit target: the conversion gives 0x80000000 for products out of range
// and for NaN; those at or above 2^31 and NaN flip to 0x7FFFFFFF.
__m256i RoundForS32(const float* src) {
  const __m256 scale = _mm256_set1_ps(0x1p31f);
  const __m256 v = _mm256_mul_ps(_mm256_loadu_ps(src), scale);
  return _mm256_xor_si256(_mm256_cvtps_epi32(v), _mm256_castps_si256(_mm256_cmp_ps(v, scale, _CMP_NLT_UQ)));
}

// Sixteen 16-bit results in order (the packing works within 128-bit lanes).
__m256i SixteenS16(const float* src) {
  const __m256i packed = _mm256_packs_epi32(RoundForS16(src), RoundForS16(src + 8));
  return _mm256_permute4x64_epi64(packed, 0xD8);
}

__m128i EightS16(const float* src) {
  const __m256i r = RoundForS16(src);
  return _mm_packs_epi32(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1));
}

// The group rule for samples [first, end), end - first a multiple of 4.
void GroupsS16(const float* src, uint8_t* dst_s16, int32_t first, int32_t end) {
  int32_t i = first;
  for (; i + 16 <= end; i += 16) Store32(dst_s16 + 2 * i, SixteenS16(src + i));
  if (i + 8 <= end) {
    Store16(dst_s16 + 2 * i, EightS16(src + i));
    i += 8;
  }
  if (i < end) {
    const __m128 scale = _mm_set1_ps(32768.0f);
    const __m128i r = _mm_cvtps_epi32(_mm_min_ps(_mm_mul_ps(_mm_loadu_ps(src + i), scale), scale));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_s16 + 2 * i), _mm_packs_epi32(r, r));
  }
  _mm256_zeroupper();
}

void GroupsS32(const float* src, uint8_t* dst_s32, int32_t first, int32_t end) {
  int32_t i = first;
  for (; i + 8 <= end; i += 8) Store32(dst_s32 + 4 * i, RoundForS32(src + i));
  if (i < end) {
    const __m128 scale = _mm_set1_ps(0x1p31f);
    const __m128 v = _mm_mul_ps(_mm_loadu_ps(src + i), scale);
    Store16(dst_s32 + 4 * i, _mm_xor_si128(_mm_cvtps_epi32(v), _mm_castps_si128(_mm_cmpnlt_ps(v, scale))));
  }
  _mm256_zeroupper();
}

}  // namespace

void FloatToS16Row_AVX2(const float* src, uint8_t* dst_s16, int32_t n) {
  const GroupSpan span = Sse2GroupSpan(dst_s16, 2, n);
  FloatToS16Row_C(src, dst_s16, span.first);
  GroupsS16(src, dst_s16, span.first, span.end);
  FloatToS16Row_C(src + span.end, dst_s16 + 2 * span.end, n - span.end);
}

void FloatToS32Row_AVX2(const float* src, uint8_t* dst_s32, int32_t n) {
  const GroupSpan span = Sse2GroupSpan(dst_s32, 4, n);
  FloatToS32Row_C(src, dst_s32, span.first);
  GroupsS32(src, dst_s32, span.first, span.end);
  FloatToS32Row_C(src + span.end, dst_s32 + 4 * span.end, n - span.end);
}

}  // namespace zf
