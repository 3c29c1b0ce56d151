/*
 * Splits packed 4:2:2 lines into luma and chroma rows with 16-byte registers. The loops take
 * groups in pairs, and an odd last group goes through a step with narrower stores, so nothing past
 * the requested groups is read or written. The chroma rows share one loop and differ in the rule,
 * which must return words below 256 or the packs would clamp them. The AVX2 rows hand their last
 * one to three groups to these functions, so both steps serve them as well.
 */
#include "convert/kernels/yuy2_to_yv12.h"

#include <emmintrin.h>

#include "framework/sse2_memory.h"

namespace zf {
namespace {

// `rule` maps one group of each line (16 bytes) to its 8 chroma results as
// words U0 V0 U1 V1 ... U3 V3; two groups a step, then a single one.
template <typename Rule>
void ChromaRow(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v, int groups,
               Rule rule) {
  const __m128i low_bytes = _mm_set1_epi16(0x00FF);
  int g = 0;
  // With 5 groups the loop ends at g = 4, and the last group starts at source byte 64 and at byte
  // 16 of U and of V.
  for (; g + 2 <= groups; g += 2) {
    const uint8_t* n = near_yuy2 + 16 * g;
    const uint8_t* f = far_yuy2 + 16 * g;
    const __m128i uv = _mm_packus_epi16(rule(Load16(n), Load16(f)), rule(Load16(n + 16), Load16(f + 16)));
    // In each word of `uv` U is the low byte and V the high one, so the mask and the shift
    // separate them: U0 to U7, then V0 to V7.
    const __m128i u_then_v = _mm_packus_epi16(_mm_and_si128(uv, low_bytes), _mm_srli_epi16(uv, 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_u + 4 * g), u_then_v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_v + 4 * g), _mm_srli_si128(u_then_v, 8));
  }
  if (g < groups) {
    const __m128i words = rule(Load16(near_yuy2 + 16 * g), Load16(far_yuy2 + 16 * g));
    // Packing `words` with itself repeats the group, so U0 to U3 stand at bytes 0 and 4 of
    // `u_then_v`, V0 to V3 at bytes 8 and 12.
    const __m128i uv = _mm_packus_epi16(words, words);
    const __m128i u_then_v = _mm_packus_epi16(_mm_and_si128(uv, low_bytes), _mm_srli_epi16(uv, 8));
    Store4(dst_u + 4 * g, u_then_v);
    Store4(dst_v + 4 * g, _mm_srli_si128(u_then_v, 8));
  }
}

// The rules as function objects, so that each row loop inlines its rule.
constexpr auto AVERAGE_UP = [](__m128i n, __m128i f) { return _mm_srli_epi16(_mm_avg_epu8(n, f), 8); };

// Works in words, since three times a byte can exceed 255. Near 200, far 100: 600 + 100 + 2 = 702,
// and 702 >> 2 = 175.
constexpr auto BLEND_EXACT = [](__m128i n, __m128i f) {
  const __m128i near_words = _mm_srli_epi16(n, 8);
  const __m128i three_near = _mm_add_epi16(_mm_add_epi16(near_words, near_words), near_words);
  const __m128i sum = _mm_add_epi16(_mm_add_epi16(three_near, _mm_srli_epi16(f, 8)), _mm_set1_epi16(2));
  return _mm_srli_epi16(sum, 2);
};

// Stays in bytes up to the final shift, which drops the luma results. The subtraction must
// saturate: with near and far both 0 it stays at 0, while a wrap to 255 would average with near to
// 128.
constexpr auto BLEND_FAST = [](__m128i n, __m128i f) {
  const __m128i below_average = _mm_subs_epu8(_mm_avg_epu8(n, f), _mm_set1_epi8(1));
  return _mm_srli_epi16(_mm_avg_epu8(below_average, n), 8);
};

}  // namespace

void Yuy2LumaRow_SSE2(const uint8_t* src_yuy2, uint8_t* dst_y, int groups) {
  const __m128i low_bytes = _mm_set1_epi16(0x00FF);
  int g = 0;
  for (; g + 2 <= groups; g += 2) {
    const uint8_t* s = src_yuy2 + 16 * g;
    // The mask clears the chroma bytes, so the pack gets values of 0 to 255 and its saturation
    // changes none.
    const __m128i y =
        _mm_packus_epi16(_mm_and_si128(Load16(s), low_bytes), _mm_and_si128(Load16(s + 16), low_bytes));
    Store16(dst_y + 8 * g, y);
  }
  if (g < groups) {
    const __m128i words = _mm_and_si128(Load16(src_yuy2 + 16 * g), low_bytes);
    // One group gives 8 luma bytes, hence the half store; the upper half of the pack is a repeat.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_y + 8 * g), _mm_packus_epi16(words, words));
  }
}

void AverageUpRow_SSE2(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                       int groups) {
  ChromaRow(near_yuy2, far_yuy2, dst_u, dst_v, groups, AVERAGE_UP);
}

void BlendExactRow_SSE2(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                        int groups) {
  ChromaRow(near_yuy2, far_yuy2, dst_u, dst_v, groups, BLEND_EXACT);
}

void BlendFastRow_SSE2(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                       int groups) {
  ChromaRow(near_yuy2, far_yuy2, dst_u, dst_v, groups, BLEND_FAST);
}

}  // namespace zf
