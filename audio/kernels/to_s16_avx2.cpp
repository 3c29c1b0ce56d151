#include "audio/kernels/to_s16.h"

#include <immintrin.h>

#include "audio/kernels/from_float.h"

#include "framework/avx2_memory.h"

namespace zf {
namespace {

// Sixteen 32-bit results as sixteen words in order (the packing works within
// 128-bit lanes).
__m256i PackInOrder(__m256i low, __m256i high) { return _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8); }

// Each source's rounding group rule, as in the SSE2 kernels: 8-bit products
// are whole numbers, (u - 128) x 256; the floats of 24- and 32-bit samples
// are scaled by 2^-8 and 2^-16 at once and rounded to nearest, the packing's
// saturation doing all the capping.
__m256i U8Sixteen(const uint8_t* src_u8) {
  const __m256i centred = _mm256_sub_epi16(_mm256_cvtepu8_epi16(Load16(src_u8)), _mm256_set1_epi16(128));
  return _mm256_slli_epi16(centred, 8);
}

__m128i U8Four(const uint8_t* src_u8) {
  const __m128i centred = _mm_sub_epi16(_mm_cvtepu8_epi16(Load4(src_u8)), _mm_set1_epi16(128));
  return _mm_slli_epi16(centred, 8);
}

__m256i S24Eight(const uint8_t* src_s24) {
  // Exactly the 24 bytes: samples 0-3 in the low lane, 4-7 (bytes 12-23) in
  // the high one; every sample goes to the top three bytes of its 32-bit
  // lane, and the shift back sign-extends it from bit 23.
  const __m128i low = Load16(src_s24);
  const __m128i high = _mm_alignr_epi8(Load8(src_s24 + 16), low, 12);
  const __m256i to_top = _mm256_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11,  //
                                          -1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
  const __m256i s = _mm256_srai_epi32(_mm256_shuffle_epi8(_mm256_setr_m128i(low, high), to_top), 8);
  return _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(s), _mm256_set1_ps(0x1p-8f)));
}

__m128i S24Four(const uint8_t* src_s24) {
  const __m128i x = _mm_unpacklo_epi64(Load8(src_s24), Load4(src_s24 + 8));
  const __m128i to_top = _mm_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
  const __m128i s = _mm_srai_epi32(_mm_shuffle_epi8(x, to_top), 8);
  const __m128i r = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(s), _mm_set1_ps(0x1p-8f)));
  return _mm_packs_epi32(r, r);
}

__m256i S32Eight(const uint8_t* src_s32) {
  const __m256 v = _mm256_cvtepi32_ps(Load32(src_s32));
  return _mm256_cvtps_epi32(_mm256_mul_ps(v, _mm256_set1_ps(0x1p-16f)));
}

__m128i S32Four(const uint8_t* src_s32) {
  const __m128i r = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(Load16(src_s32)), _mm_set1_ps(0x1p-16f)));
  return _mm_packs_epi32(r, r);
}

// The SSE2 split at dst_s16: `sixteen` and `four` give the words of the
// grouped samples, `plain` takes the others.
template <int SOURCE_BYTES, typename Sixteen, typename Four>
void OnePass(const uint8_t* src, uint8_t* dst_s16, int32_t n, ToS16RowFn plain, Sixteen sixteen, Four four) {
  const GroupSpan span = Sse2GroupSpan(dst_s16, 2, n);
  plain(src, dst_s16, span.first);
  int32_t i = span.first;
  for (; i + 16 <= span.end; i += 16) {
    Store32(dst_s16 + 2 * i, sixteen(src + SOURCE_BYTES * i));
  }
  for (; i < span.end; i += 4) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_s16 + 2 * i), four(src + SOURCE_BYTES * i));
  }
  _mm256_zeroupper();
  plain(src + SOURCE_BYTES * span.end, dst_s16 + 2 * span.end, n - span.end);
}

}  // namespace

void U8ToS16Row_AVX2(const uint8_t* src_u8, uint8_t* dst_s16, int32_t n) {
  OnePass<1>(src_u8, dst_s16, n, U8ToS16Row_C, U8Sixteen, U8Four);
}

void S24ToS16Row_AVX2(const uint8_t* src_s24, uint8_t* dst_s16, int32_t n) {
  OnePass<3>(
      src_s24, dst_s16, n, S24ToS16Row_C, [](const uint8_t* p) { return PackInOrder(S24Eight(p), S24Eight(p + 24)); },
      S24Four);
}

void S32ToS16Row_AVX2(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n) {
  OnePass<4>(
      src_s32, dst_s16, n, S32ToS16Row_C, [](const uint8_t* p) { return PackInOrder(S32Eight(p), S32Eight(p + 32)); },
      S32Four);
}

}  // namespace zf
