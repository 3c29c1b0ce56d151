#include "audio/kernels/to_float.h"

#include <emmintrin.h>

#include "framework/sse2_memory.h"

namespace zf {
namespace {

// Four 32-bit integers as floats times `scale`, stored at p.
void StoreScaled(uint8_t* p, __m128i s, __m128 scale) {
  _mm_storeu_ps(reinterpret_cast<float*>(p), _mm_mul_ps(_mm_cvtepi32_ps(s), scale));
}

// The low and the high four words of w, sign-extended to 32 bits.
__m128i WidenLow(__m128i w) { return _mm_srai_epi32(_mm_unpacklo_epi16(w, w), 16); }
__m128i WidenHigh(__m128i w) { return _mm_srai_epi32(_mm_unpackhi_epi16(w, w), 16); }

}  // namespace

void U8ToFloatRow_SSE2(const uint8_t* src_u8, uint8_t* dst_f32, int32_t n) {
  const __m128 scale = _mm_set1_ps(0x1p-7f);
  const __m128i zero = _mm_setzero_si128();
  const __m128i silence = _mm_set1_epi16(128);
  int32_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i u = Load16(src_u8 + i);
    const __m128i low = _mm_sub_epi16(_mm_unpacklo_epi8(u, zero), silence);
    const __m128i high = _mm_sub_epi16(_mm_unpackhi_epi8(u, zero), silence);
    uint8_t* d = dst_f32 + 4 * i;
    StoreScaled(d, WidenLow(low), scale);
    StoreScaled(d + 16, WidenHigh(low), scale);
    StoreScaled(d + 32, WidenLow(high), scale);
    StoreScaled(d + 48, WidenHigh(high), scale);
  }
  U8ToFloatRow_C(src_u8 + i, dst_f32 + 4 * i, n - i);
}

void S16ToFloatRow_SSE2(const uint8_t* src_s16, uint8_t* dst_f32, int32_t n) {
  const __m128 scale = _mm_set1_ps(0x1p-15f);
  int32_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i a = Load16(src_s16 + 2 * i);
    const __m128i b = Load16(src_s16 + 2 * i + 16);
    uint8_t* d = dst_f32 + 4 * i;
    StoreScaled(d, WidenLow(a), scale);
    StoreScaled(d + 16, WidenHigh(a), scale);
    StoreScaled(d + 32, WidenLow(b), scale);
    StoreScaled(d + 48, WidenHigh(b), scale);
  }
  S16ToFloatRow_C(src_s16 + 2 * i, dst_f32 + 4 * i, n - i);
}

void S24ToFloatRow_SSE2(const uint8_t* src_s24, uint8_t* dst_f32, int32_t n) {
  const __m128 scale = _mm_set1_ps(0x1p-23f);
  int32_t i = 0;
  // Four samples (12 bytes) a step from a 16-byte load, so the loop stops
  // while 16 bytes are still left to read.
  for (; i + 6 <= n; i += 4) {
    const __m128i x = Load16(src_s24 + 3 * i);
    const __m128i s01 = _mm_unpacklo_epi32(x, _mm_srli_si128(x, 3));
    const __m128i s23 = _mm_unpacklo_epi32(_mm_srli_si128(x, 6), _mm_srli_si128(x, 9));
    // Each lane holds its three bytes at the bottom; shift them to the top
    // and back to sign-extend from bit 23.
    const __m128i s = _mm_srai_epi32(_mm_slli_epi32(_mm_unpacklo_epi64(s01, s23), 8), 8);
    StoreScaled(dst_f32 + 4 * i, s, scale);
  }
  S24ToFloatRow_C(src_s24 + 3 * i, dst_f32 + 4 * i, n - i);
}

void S32ToFloatRow_SSE2(const uint8_t* src_s32, uint8_t* dst_f32, int32_t n) {
  const __m128 scale = _mm_set1_ps(0x1p-31f);
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    StoreScaled(dst_f32 + 4 * i, Load16(src_s32 + 4 * i), scale);
    StoreScaled(dst_f32 + 4 * i + 16, Load16(src_s32 + 4 * i + 16), scale);
  }
  S32ToFloatRow_C(src_s32 + 4 * i, dst_f32 + 4 * i, n - i);
}

}  // namespace zf
