#include "convert/kernels/yuy2_to_yv12.h"

#include <immintrin.h>

#include "framework/avx2_memory.h"

namespace zf {
namespace {

// Four groups a step: 64 bytes of each source line.
constexpr int STEP = 4;

// `rule` maps 32 bytes of each line (two groups) to their 16 chroma results
// as words U0 V0 U1 V1 ..., one group in each 128-bit lane. The packs work
// within lanes; one permutation at the end puts the groups back in order.
template <typename Rule>
void ChromaRow(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v, int groups,
               Rule rule, ChromaRowFn rest) {
  const __m256i low_bytes = _mm256_set1_epi16(0x00FF);
  const __m256i group_order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int g = 0;
  for (; g + STEP <= groups; g += STEP) {
    const uint8_t* n = near_yuy2 + 16 * g;
    const uint8_t* f = far_yuy2 + 16 * g;
    const __m256i uv = _mm256_packus_epi16(rule(Load32(n), Load32(f)), rule(Load32(n + 32), Load32(f + 32)));
    const __m256i split = _mm256_packus_epi16(_mm256_and_si256(uv, low_bytes), _mm256_srli_epi16(uv, 8));
    const __m256i u_then_v = _mm256_permutevar8x32_epi32(split, group_order);
    Store16(dst_u + 4 * g, _mm256_castsi256_si128(u_then_v));
    Store16(dst_v + 4 * g, _mm256_extracti128_si256(u_then_v, 1));
  }
  if (g < groups) rest(near_yuy2 + 16 * g, far_yuy2 + 16 * g, dst_u + 4 * g, dst_v + 4 * g, groups - g);
}

// The rules as function objects, so that each row loop inlines its rule.
constexpr auto AVERAGE_UP = [](__m256i n, __m256i f) { return _mm256_srli_epi16(_mm256_avg_epu8(n, f), 8); };

constexpr auto BLEND_EXACT = [](__m256i n, __m256i f) {
  const __m256i near_words = _mm256_srli_epi16(n, 8);
  const __m256i three_near = _mm256_add_epi16(_mm256_add_epi16(near_words, near_words), near_words);
  const __m256i sum =
      _mm256_add_epi16(_mm256_add_epi16(three_near, _mm256_srli_epi16(f, 8)), _mm256_set1_epi16(2));
  return _mm256_srli_epi16(sum, 2);
};

constexpr auto BLEND_FAST = [](__m256i n, __m256i f) {
  const __m256i below_average = _mm256_subs_epu8(_mm256_avg_epu8(n, f), _mm256_set1_epi8(1));
  return _mm256_srli_epi16(_mm256_avg_epu8(below_average, n), 8);
};

}  // namespace

// The fewer than four groups at the end of a row go to the SSE2 kernels of
// the same form.

void Yuy2LumaRow_AVX2(const uint8_t* src_yuy2, uint8_t* dst_y, int groups) {
  const __m256i low_bytes = _mm256_set1_epi16(0x00FF);
  int g = 0;
  for (; g + STEP <= groups; g += STEP) {
    const uint8_t* s = src_yuy2 + 16 * g;
    const __m256i packed =
        _mm256_packus_epi16(_mm256_and_si256(Load32(s), low_bytes), _mm256_and_si256(Load32(s + 32), low_bytes));
    Store32(dst_y + 8 * g, _mm256_permute4x64_epi64(packed, 0xD8));
  }
  if (g < groups) Yuy2LumaRow_SSE2(src_yuy2 + 16 * g, dst_y + 8 * g, groups - g);
}

void AverageUpRow_AVX2(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                       int groups) {
  ChromaRow(near_yuy2, far_yuy2, dst_u, dst_v, groups, AVERAGE_UP, AverageUpRow_SSE2);
}

void BlendExactRow_AVX2(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                        int groups) {
  ChromaRow(near_yuy2, far_yuy2, dst_u, dst_v, groups, BLEND_EXACT, BlendExactRow_SSE2);
}

void BlendFastRow_AVX2(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                       int groups) {
  ChromaRow(near_yuy2, far_yuy2, dst_u, dst_v, groups, BLEND_FAST, BlendFastRow_SSE2);
}

}  // namespace zf
