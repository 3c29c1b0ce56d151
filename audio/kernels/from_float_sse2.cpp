#include "audio/kernels/from_float.h"

#include <emmintrin.h>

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

__m128i EightS16(const float* src) { return _mm_packs_epi32(RoundForS16(src), RoundForS16(src + 4)); }

void StoreU(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
void StoreA(uint8_t* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

// The SSE form's split: the group rule for the first n - n mod 4 samples.
void GroupsOfFourS16(const float* src, uint8_t* dst_s16, int32_t n) {
  const int32_t grouped = n - n % 4;
  int32_t i = 0;
  for (; i + 8 <= grouped; i += 8) StoreU(dst_s16 + 2 * i, EightS16(src + i));
  if (i < grouped) {
    const __m128i r = RoundForS16(src + i);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_s16 + 2 * i), _mm_packs_epi32(r, r));
  }
  FloatToS16Row_C(src + grouped, dst_s16 + 2 * grouped, n - grouped);
}

void GroupsOfFourS32(const float* src, uint8_t* dst_s32, int32_t n) {
  const int32_t grouped = n - n % 4;
  for (int32_t i = 0; i < grouped; i += 4) StoreU(dst_s32 + 4 * i, RoundForS32(src + i));
  FloatToS32Row_C(src + grouped, dst_s32 + 4 * grouped, n - grouped);
}

// Samples before the first 16-byte boundary of dst, at most n.
int32_t HeadSamples(const uint8_t* dst, int32_t sample_bytes, int32_t n) {
  const auto address = reinterpret_cast<uintptr_t>(dst);
  const auto before_boundary = static_cast<int32_t>((16 - address % 16) % 16) / sample_bytes;
  return before_boundary < n ? before_boundary : n;
}

}  // namespace

void FloatToS16Row_SSE2(const float* src, uint8_t* dst_s16, int32_t n) {
  if (reinterpret_cast<uintptr_t>(dst_s16) % 2 != 0) return GroupsOfFourS16(src, dst_s16, n);
  const int32_t head = HeadSamples(dst_s16, 2, n);
  FloatToS16Row_C(src, dst_s16, head);
  const int32_t end = head + (n - head) / 8 * 8;
  for (int32_t i = head; i < end; i += 8) StoreA(dst_s16 + 2 * i, EightS16(src + i));
  FloatToS16Row_C(src + end, dst_s16 + 2 * end, n - end);
}

void FloatToS32Row_SSE2(const float* src, uint8_t* dst_s32, int32_t n) {
  if (reinterpret_cast<uintptr_t>(dst_s32) % 4 != 0) return GroupsOfFourS32(src, dst_s32, n);
  const int32_t head = HeadSamples(dst_s32, 4, n);
  FloatToS32Row_C(src, dst_s32, head);
  const int32_t end = head + (n - head) / 8 * 8;
  for (int32_t i = head; i < end; i += 8) {
    StoreA(dst_s32 + 4 * i, RoundForS32(src + i));
    StoreA(dst_s32 + 4 * i + 16, RoundForS32(src + i + 4));
  }
  FloatToS32Row_C(src + end, dst_s32 + 4 * end, n - end);
}

}  // namespace zf
