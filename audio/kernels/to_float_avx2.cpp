#include "audio/kernels/to_float.h"

#include <immintrin.h>

#include "framework/avx2_memory.h"

namespace zf {
namespace {

// Eight 32-bit integers as floats times `scale`, stored at p.
void StoreScaled(uint8_t* p, __m256i s, __m256 scale) {
  _mm256_storeu_ps(reinterpret_cast<float*>(p), _mm256_mul_ps(_mm256_cvtepi32_ps(s), scale));
}

}  // namespace

void U8ToFloatRow_AVX2(const uint8_t* src_u8, uint8_t* dst_f32, int32_t n) {
  const __m256 scale = _mm256_set1_ps(0x1p-7f);
  const __m256i silence = _mm256_set1_epi32(128);
  int32_t i = 0;
  for (; i + 32 <= n; i += 32) {
    for (int k = 0; k < 32; k += 8) {
      const __m256i u = _mm256_cvtepu8_epi32(Load8(src_u8 + i + k));
      StoreScaled(dst_f32 + 4 * (i + k), _mm256_sub_epi32(u, silence), scale);
    }
  }
  _mm256_zeroupper();
  U8ToFloatRow_C(src_u8 + i, dst_f32 + 4 * i, n - i);
}

void S16ToFloatRow_AVX2(const uint8_t* src_s16, uint8_t* dst_f32, int32_t n) {
  const __m256 scale = _mm256_set1_ps(0x1p-15f);
  int32_t i = 0;
  for (; i + 32 <= n; i += 32) {
    for (int k = 0; k < 32; k += 8) {
      StoreScaled(dst_f32 + 4 * (i + k), _mm256_cvtepi16_epi32(Load16(src_s16 + 2 * (i + k))), scale);
    }
  }
  _mm256_zeroupper();
  S16ToFloatRow_C(src_s16 + 2 * i, dst_f32 + 4 * i, n - i);
}

void S24ToFloatRow_AVX2(const uint8_t* src_s24, uint8_t* dst_f32, int32_t n) {
  const __m256 scale = _mm256_set1_ps(0x1p-23f);
  // Each lane of 16 loaded bytes holds four samples in its first 12; every
  // sample goes to the top three bytes of its 32-bit lane (a shift right
  // then sign-extends it from bit 23).
  const __m256i to_top = _mm256_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11,  //
                                          -1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
  int32_t i = 0;
  // Eight samples (24 bytes) a step from two 16-byte loads 12 bytes apart,
  // so the loop stops while 28 bytes are still left to read.
  for (; i + 10 <= n; i += 8) {
    const uint8_t* s = src_s24 + 3 * i;
    const __m256i x = _mm256_inserti128_si256(_mm256_castsi128_si256(Load16(s)), Load16(s + 12), 1);
    StoreScaled(dst_f32 + 4 * i, _mm256_srai_epi32(_mm256_shuffle_epi8(x, to_top), 8), scale);
  }
  _mm256_zeroupper();
  S24ToFloatRow_C(src_s24 + 3 * i, dst_f32 + 4 * i, n - i);
}

void S32ToFloatRow_AVX2(const uint8_t* src_s32, uint8_t* dst_f32, int32_t n) {
  const __m256 scale = _mm256_set1_ps(0x1p-31f);
  int32_t i = 0;
  for (; i + 16 <= n; i += 16) {
    for (int k = 0; k < 16; k += 8) {
      const __m256i s = Load32(src_s32 + 4 * (i + k));
      StoreScaled(dst_f32 + 4 * (i + k), s, scale);
    }
  }
  _mm256_zeroupper();
  S32ToFloatRow_C(src_s32 + 4 * i, dst_f32 + 4 * i, n - i);
}

}  // namespace zf
