#include "audio/kernels/from_float.h"

#include <mmintrin.h>
#include <xmmintrin.h>

#include <cstring>

#include "framework/mmx_memory.h"

namespace zf {
namespace {

constexpr int32_t S32_TOP = INT32_MAX;

}  // namespace

void FloatToS16Row_SSE(const float* src, uint8_t* dst_s16, int32_t n) {
  const int32_t grouped = n - n % 4;
  const __m128 scale = _mm_set1_ps(32768.0f);
  for (int32_t i = 0; i < grouped; i += 4) {
    // The minimum takes its second operand for a NaN, so NaN saturates high.
    const __m128 v = _mm_min_ps(_mm_mul_ps(_mm_loadu_ps(src + i), scale), scale);
    Store8(dst_s16 + 2 * i, _mm_cvtps_pi16(v));
  }
  _mm_empty();
  FloatToS16Row_C(src + grouped, dst_s16 + 2 * grouped, n - grouped);
}

void FloatToS32Row_SSE(const float* src, uint8_t* dst_s32, int32_t n) {
  const int32_t grouped = n - n % 4;
  const __m128 scale = _mm_set1_ps(0x1p31f);
  for (int32_t i = 0; i < grouped; i += 4) {
    const __m128 v = _mm_mul_ps(_mm_loadu_ps(src + i), scale);
    Store8(dst_s32 + 4 * i, _mm_cvtps_pi32(v));
    Store8(dst_s32 + 4 * i + 8, _mm_cvtps_pi32(_mm_movehl_ps(v, v)));
    // The conversion gives 0x80000000 for products out of range and for NaN;
    // those at or above 2^31 and NaN saturate high instead.
    const int high = _mm_movemask_ps(_mm_cmpnlt_ps(v, scale));
    for (int k = 0; high != 0 && k < 4; ++k) {
      if (high >> k & 1) std::memcpy(dst_s32 + 4 * (i + k), &S32_TOP, 4);
    }
  }
  _mm_empty();
  FloatToS32Row_C(src + grouped, dst_s32 + 4 * grouped, n - grouped);
}

}  // namespace zf
