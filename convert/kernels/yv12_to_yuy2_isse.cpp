/*
 * Interleaves U and V before blending, so one run of byte averages serves both chroma planes, then
 * weaves in the luma.
 */
#include "convert/kernels/yv12_to_yuy2.h"

#include <mmintrin.h>

#include "framework/mmx_memory.h"

namespace zf {

void Yv12ToYuy2BlendFastRow_ISSE(const uint8_t* src_y, const uint8_t* near_u, const uint8_t* far_u,
                                 const uint8_t* near_v, const uint8_t* far_v, uint8_t* dst_yuy2, int groups) {
  // With near 10 and far 12 the steps give 11, 10 and 10, where the exact blend gives 11.
  const __m64 one = _mm_set1_pi8(1);
  for (int g = 0; g < groups; ++g) {
    const __m64 n = _mm_unpacklo_pi8(Load4(near_u + 4 * g), Load4(near_v + 4 * g));
    const __m64 f = _mm_unpacklo_pi8(Load4(far_u + 4 * g), Load4(far_v + 4 * g));
    // AverageUp(max(AverageUp(near, far) - 1, 0), near); the saturating
    // subtraction stops at 0.
    const __m64 uv = AverageUpBytes(_mm_subs_pu8(AverageUpBytes(n, f), one), n);
    const __m64 y = Load8(src_y + 8 * g);
    Store8(dst_yuy2 + 16 * g, _mm_unpacklo_pi8(y, uv));
    Store8(dst_yuy2 + 16 * g + 8, _mm_unpackhi_pi8(y, uv));
  }
  // Frees the registers MMX shares with x87 for later floating-point code.
  _mm_empty();
}

}  // namespace zf
