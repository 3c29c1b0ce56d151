/*
 * Splits packed 4:2:2 lines into luma and chroma rows with 8-byte registers, one group a pass.
 * Luma is masked out and packed; chroma is widened to words, put through the rule that the row
 * function supplies, and narrowed again by a shared store step. Each loop is followed by one
 * clearing of the MMX state, so the helpers called inside it leave that state in use.
 */
#include "convert/kernels/yuy2_to_yv12.h"

#include <mmintrin.h>

#include "framework/mmx_memory.h"

namespace zf {
namespace {

// Words U0 V0 U1 V1 | U2 V2 U3 V3 (each below 256) as 4 U and 4 V bytes.
void StoreChroma(__m64 lo, __m64 hi, uint8_t* dst_u, uint8_t* dst_v) {
  const __m64 uv = _mm_packs_pu16(lo, hi);
  const __m64 zero = _mm_setzero_si64();
  // The zeros only fill the upper half of the pack; the four samples lie in the lower half.
  Store4(dst_u, _mm_packs_pu16(_mm_and_si64(uv, _mm_set1_pi16(0x00FF)), zero));
  Store4(dst_v, _mm_packs_pu16(_mm_srli_pi16(uv, 8), zero));
}

// Applies `rule` to the chroma of both lines as 16-bit words, 8 samples
// (4 U, 4 V) a group.
template <typename Rule>
void ChromaRow(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v, int groups,
               Rule rule) {
  for (int g = 0; g < groups; ++g) {
    const uint8_t* n = near_yuy2 + 16 * g;
    const uint8_t* f = far_yuy2 + 16 * g;
    // Y is the low byte of each word, so the shift leaves U or V alone, with room for sums above
    // 255.
    const __m64 lo = rule(_mm_srli_pi16(Load8(n), 8), _mm_srli_pi16(Load8(f), 8));
    const __m64 hi = rule(_mm_srli_pi16(Load8(n + 8), 8), _mm_srli_pi16(Load8(f + 8), 8));
    StoreChroma(lo, hi, dst_u + 4 * g, dst_v + 4 * g);
  }
  _mm_empty();
}

}  // namespace

void Yuy2LumaRow_MMX(const uint8_t* src_yuy2, uint8_t* dst_y, int groups) {
  const __m64 low_bytes = _mm_set1_pi16(0x00FF);
  for (int g = 0; g < groups; ++g) {
    const uint8_t* s = src_yuy2 + 16 * g;
    Store8(dst_y + 8 * g,
           _mm_packs_pu16(_mm_and_si64(Load8(s), low_bytes), _mm_and_si64(Load8(s + 8), low_bytes)));
  }
  _mm_empty();
}

void AverageUpRow_MMX(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                      int groups) {
  ChromaRow(near_yuy2, far_yuy2, dst_u, dst_v, groups, [](__m64 n, __m64 f) {
    // Near 10, far 13: 24 >> 1 = 12, the half rounded up.
    return _mm_srli_pi16(_mm_add_pi16(_mm_add_pi16(n, f), _mm_set1_pi16(1)), 1);
  });
}

void BlendExactRow_MMX(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                       int groups) {
  ChromaRow(near_yuy2, far_yuy2, dst_u, dst_v, groups, [](__m64 n, __m64 f) {
    const __m64 three_near = _mm_add_pi16(_mm_add_pi16(n, n), n);
    // The largest sum, 3 x 255 + 255 + 2 = 1022, fits a word and shifts back to 255.
    return _mm_srli_pi16(_mm_add_pi16(_mm_add_pi16(three_near, f), _mm_set1_pi16(2)), 2);
  });
}

}  // namespace zf
