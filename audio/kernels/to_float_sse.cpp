/*
 * Converts 16- and 32-bit samples to floats four at a time through MMX registers, then hands the
 * last n mod 4 samples to the plain kernels.
 */
#include "audio/kernels/to_float.h"

#include <mmintrin.h>
#include <xmmintrin.h>

#include "framework/mmx_memory.h"

namespace zf {
void S16ToFloatRow_SSE(const uint8_t* src_s16, uint8_t* dst_f32, int32_t n) {
  const int32_t grouped = n - n % 4;
  const __m128 scale = _mm_set1_ps(0x1p-15f);
  for (int32_t i = 0; i < grouped; i += 4) {
    const __m128 f = _mm_mul_ps(_mm_cvtpi16_ps(Load8(src_s16 + 2 * i)), scale);
    _mm_storeu_ps(reinterpret_cast<float*>(dst_f32 + 4 * i), f);
  }
  // MMX registers overlay the x87 stack, so the state is cleared before the plain kernel or a
  // caller can run x87 code.
  _mm_empty();
  S16ToFloatRow_C(src_s16 + 2 * grouped, dst_f32 + 4 * grouped, n - grouped);
}

void S32ToFloatRow_SSE(const uint8_t* src_s32, uint8_t* dst_f32, int32_t n) {
  const int32_t grouped = n - n % 4;
  const __m128 scale = _mm_set1_ps(0x1p-31f);
  const __m128 zero = _mm_setzero_ps();
  for (int32_t i = 0; i < grouped; i += 4) {
    // Each conversion fills only the lower two floats, so two results are joined below.
    const __m128 low = _mm_cvtpi32_ps(zero, Load8(src_s32 + 4 * i));
    const __m128 high = _mm_cvtpi32_ps(zero, Load8(src_s32 + 4 * i + 8));
    _mm_storeu_ps(reinterpret_cast<float*>(dst_f32 + 4 * i), _mm_mul_ps(_mm_movelh_ps(low, high), scale));
  }
  _mm_empty();
  S32ToFloatRow_C(src_s32 + 4 * grouped, dst_f32 + 4 * grouped, n - grouped);
}

}  // namespace zf
