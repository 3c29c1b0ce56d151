// CPU_ISSE is also set on 32-bit processors that have the MMX extensions but
// no SSE registers, so there this file allows the compiler MMX and the MMX
// extensions only: with SSE enabled it would move bytes through the SSE
// registers. (x86-64 always has them.)
#if defined(__i386__)
#pragma GCC target("no-sse,3dnowa")
#endif

#include "convert/kernels/yv12_to_yuy2.h"

#include <mmintrin.h>

#include <cstring>

namespace zf {
namespace {

__m64 Load8(const uint8_t* p) {
  __m64 v;
  std::memcpy(&v, p, 8);
  return v;
}

__m64 Load4(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si64(v);
}

void Store8(uint8_t* p, __m64 v) { std::memcpy(p, &v, 8); }

// pavgb of the MMX extensions: (a + b + 1) >> 1 per byte.
__m64 AverageUp(__m64 a, __m64 b) {
  return reinterpret_cast<__m64>(__builtin_ia32_pavgb(reinterpret_cast<__v8qi>(a), reinterpret_cast<__v8qi>(b)));
}

}  // namespace

void Yv12ToYuy2BlendFastRow_ISSE(const uint8_t* src_y, const uint8_t* near_u, const uint8_t* far_u,
                                 const uint8_t* near_v, const uint8_t* far_v, uint8_t* dst_yuy2, int groups) {
  const __m64 one = _mm_set1_pi8(1);
  for (int g = 0; g < groups; ++g) {
    const __m64 n = _mm_unpacklo_pi8(Load4(near_u + 4 * g), Load4(near_v + 4 * g));
    const __m64 f = _mm_unpacklo_pi8(Load4(far_u + 4 * g), Load4(far_v + 4 * g));
    // AverageUp(max(AverageUp(near, far) - 1, 0), near); the saturating
    // subtraction stops at 0.
    const __m64 uv = AverageUp(_mm_subs_pu8(AverageUp(n, f), one), n);
    const __m64 y = Load8(src_y + 8 * g);
    Store8(dst_yuy2 + 16 * g, _mm_unpacklo_pi8(y, uv));
    Store8(dst_yuy2 + 16 * g + 8, _mm_unpackhi_pi8(y, uv));
  }
  _mm_empty();
}

}  // namespace zf
