#include "audio/kernels/to_s16.h"

#include <emmintrin.h>

#include "audio/kernels/from_float.h"

#include "framework/sse2_memory.h"

namespace zf {
namespace {

// Each source's rounding group rule on four samples, as 32-bit results or,
// for 8-bit samples, as words. 8-bit products are whole numbers, (u - 128) x
// 256, which rounding leaves as they are. The floats of 24- and 32-bit
// samples are scaled by 2^-8 and 2^-16 at once (the two exact scalings of the
// two steps), then rounded to nearest; no product reaches past 32768, so the
// packing's saturation does all the capping.
__m128i U8Words(__m128i bytes) {
  const __m128i centred = _mm_sub_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()), _mm_set1_epi16(128));
  return _mm_slli_epi16(centred, 8);
}

__m128i S24Four(const uint8_t* src_s24) {
  // Exactly the 12 bytes; each sample then moves to the bottom of its lane,
  // up to the top and back to sign-extend from bit 23.
  const __m128i x = _mm_unpacklo_epi64(Load8(src_s24), Load4(src_s24 + 8));
  const __m128i s01 = _mm_unpacklo_epi32(x, _mm_srli_si128(x, 3));
  const __m128i s23 = _mm_unpacklo_epi32(_mm_srli_si128(x, 6), _mm_srli_si128(x, 9));
  const __m128i s = _mm_srai_epi32(_mm_slli_epi32(_mm_unpacklo_epi64(s01, s23), 8), 8);
  return _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(s), _mm_set1_ps(0x1p-8f)));
}

__m128i S32Four(const uint8_t* src_s32) {
  return _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(Load16(src_s32)), _mm_set1_ps(0x1p-16f)));
}

// The SSE2 split at dst_s16: `eight` and `four` give the words of the
// grouped samples, `plain` takes the others.
template <int SOURCE_BYTES, typename Eight, typename Four>
void OnePass(const uint8_t* src, uint8_t* dst_s16, int32_t n, ToS16RowFn plain, Eight eight, Four four) {
  const GroupSpan span = Sse2GroupSpan(dst_s16, 2, n);
  plain(src, dst_s16, span.first);
  int32_t i = span.first;
  for (; i + 8 <= span.end; i += 8) {
    Store16(dst_s16 + 2 * i, eight(src + SOURCE_BYTES * i));
  }
  if (i < span.end) _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_s16 + 2 * i), four(src + SOURCE_BYTES * i));
  plain(src + SOURCE_BYTES * span.end, dst_s16 + 2 * span.end, n - span.end);
}

}  // namespace

void U8ToS16Row_SSE2(const uint8_t* src_u8, uint8_t* dst_s16, int32_t n) {
  OnePass<1>(
      src_u8, dst_s16, n, U8ToS16Row_C, [](const uint8_t* p) { return U8Words(Load8(p)); },
      [](const uint8_t* p) { return U8Words(Load4(p)); });
}

void S24ToS16Row_SSE2(const uint8_t* src_s24, uint8_t* dst_s16, int32_t n) {
  OnePass<3>(
      src_s24, dst_s16, n, S24ToS16Row_C, [](const uint8_t* p) { return _mm_packs_epi32(S24Four(p), S24Four(p + 12)); },
      [](const uint8_t* p) {
        const __m128i r = S24Four(p);
        return _mm_packs_epi32(r, r);
      });
}

void S32ToS16Row_SSE2(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n) {
  OnePass<4>(
      src_s32, dst_s16, n, S32ToS16Row_C, [](const uint8_t* p) { return _mm_packs_epi32(S32Four(p), S32Four(p + 16)); },
      [](const uint8_t* p) {
        const __m128i r = S32Four(p);
        return _mm_packs_epi32(r, r);
      });
}

}  // namespace zf
