/*
 * Both rows pair a register of luma with one of interleaved chroma and store them through the same
 * helper. The plain row passes its chroma straight on, while the exact blend widens it to words
 * and packs it back.
 */
#include "convert/kernels/yv12_to_yuy2.h"

#include <mmintrin.h>

#include "framework/mmx_memory.h"

namespace zf {
namespace {

// One group: 8 luma bytes and the chroma bytes U0 V0 U1 V1 U2 V2 U3 V3.
void StoreGroup(uint8_t* dst, __m64 y, __m64 uv) {
  Store8(dst, _mm_unpacklo_pi8(y, uv));
  Store8(dst + 8, _mm_unpackhi_pi8(y, uv));
}

__m64 LoadChroma(const uint8_t* u, const uint8_t* v) { return _mm_unpacklo_pi8(Load4(u), Load4(v)); }

// (3 x near + far + 2) >> 2 on four words.
__m64 BlendExactWords(__m64 n, __m64 f) {
  // The largest sum, 3 x 255 + 255 + 2 = 1022, overflows a byte but fits a word, and shifts down
  // to 255.
  const __m64 three_near = _mm_add_pi16(_mm_add_pi16(n, n), n);
  return _mm_srli_pi16(_mm_add_pi16(_mm_add_pi16(three_near, f), _mm_set1_pi16(2)), 2);
}

}  // namespace

void Yv12ToYuy2Row_MMX(const uint8_t* src_y, const uint8_t* src_u, const uint8_t* src_v, uint8_t* dst_yuy2,
                       int groups) {
  for (int g = 0; g < groups; ++g) {
    StoreGroup(dst_yuy2 + 16 * g, Load8(src_y + 8 * g), LoadChroma(src_u + 4 * g, src_v + 4 * g));
  }
  // Once per row, after the last group: x87 code cannot run properly until the MMX state is
  // emptied.
  _mm_empty();
}

void Yv12ToYuy2BlendExactRow_MMX(const uint8_t* src_y, const uint8_t* near_u, const uint8_t* far_u,
                                 const uint8_t* near_v, const uint8_t* far_v, uint8_t* dst_yuy2, int groups) {
  const __m64 zero = _mm_setzero_si64();
  for (int g = 0; g < groups; ++g) {
    const __m64 n = LoadChroma(near_u + 4 * g, near_v + 4 * g);
    const __m64 f = LoadChroma(far_u + 4 * g, far_v + 4 * g);
    const __m64 low = BlendExactWords(_mm_unpacklo_pi8(n, zero), _mm_unpacklo_pi8(f, zero));
    const __m64 high = BlendExactWords(_mm_unpackhi_pi8(n, zero), _mm_unpackhi_pi8(f, zero));
    // No blended word exceeds 255, so the saturating pack alters no value.
    StoreGroup(dst_yuy2 + 16 * g, Load8(src_y + 8 * g), _mm_packs_pu16(low, high));
  }
  _mm_empty();
}

}  // namespace zf
