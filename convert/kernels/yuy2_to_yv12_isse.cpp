/*
 * Splits the chroma of two packed lines into a U and a V row, 8 source bytes a register. Both row
 * functions run the same loop and differ only in the byte rule they hand to it.
 */
#include "convert/kernels/yuy2_to_yv12.h"

#include <mmintrin.h>

#include "framework/mmx_memory.h"

namespace zf {
namespace {

// Applies the byte rule to whole source lines, then keeps the chroma bytes:
// U from bytes 1, 5, 9, 13 and V from bytes 3, 7, 11, 15 of every group.
template <typename Rule>
void ChromaRow(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v, int groups,
               Rule rule) {
  const __m64 low_bytes = _mm_set1_pi16(0x00FF);
  const __m64 zero = _mm_setzero_si64();
  for (int g = 0; g < groups; ++g) {
    const uint8_t* n = near_yuy2 + 16 * g;
    const uint8_t* f = far_yuy2 + 16 * g;
    // The rule has worked on the luma bytes too; the shift drops them and leaves U and V as words.
    const __m64 lo = _mm_srli_pi16(rule(Load8(n), Load8(f)), 8);
    const __m64 hi = _mm_srli_pi16(rule(Load8(n + 8), Load8(f + 8)), 8);
    const __m64 uv = _mm_packs_pu16(lo, hi);
    Store4(dst_u + 4 * g, _mm_packs_pu16(_mm_and_si64(uv, low_bytes), zero));
    Store4(dst_v + 4 * g, _mm_packs_pu16(_mm_srli_pi16(uv, 8), zero));
  }
  // MMX shares its registers with the x87 unit, so floating-point code after this needs the state
  // cleared.
  _mm_empty();
}

}  // namespace

void AverageUpRow_ISSE(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                       int groups) {
  ChromaRow(near_yuy2, far_yuy2, dst_u, dst_v, groups, [](__m64 n, __m64 f) { return AverageUpBytes(n, f); });
}

void BlendFastRow_ISSE(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                       int groups) {
  ChromaRow(near_yuy2, far_yuy2, dst_u, dst_v, groups, [](__m64 n, __m64 f) {
    // Near 10, far 20: the average 15 less 1 is 14, and averaged with 10 that gives 12, where
    // BlendExact gives 13.
    return AverageUpBytes(_mm_subs_pu8(AverageUpBytes(n, f), _mm_set1_pi8(1)), n);
  });
}

}  // namespace zf
