#include "convert/kernels/yv12_to_yuy2.h"

#include <immintrin.h>

namespace zf {
namespace {

constexpr int GROUPS_PER_STEP = 4;  // 32 pixels: 32 luma, 16 U and 16 V bytes

__m128i Load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The U and V rows side by side, U in the low half.
__m256i LoadChroma(const uint8_t* u, const uint8_t* v) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(Load16(u)), Load16(v), 1);
}

__m256i BlendFast(__m256i n, __m256i f) {
  return _mm256_avg_epu8(_mm256_subs_epu8(_mm256_avg_epu8(n, f), _mm256_set1_epi8(1)), n);
}

// 32 luma bytes with the U row (low half of `u_then_v`) and the V row (high
// half) into 64 output bytes.
void StoreStep(const uint8_t* src_y, __m256i u_then_v, uint8_t* dst) {
  // Lanes U0-7 V0-7 | U8-15 V8-15, then interleaved: U0 V0 ... U7 V7 | U8 V8 ...
  const __m256i halves = _mm256_permute4x64_epi64(u_then_v, _MM_SHUFFLE(3, 1, 2, 0));
  const __m256i interleave = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15,  //
                                              0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
  const __m256i uv = _mm256_shuffle_epi8(halves, interleave);
  const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src_y));
  // Within each lane: low gives output bytes 0-15 and 32-47, high gives
  // 16-31 and 48-63; stored a lane at a time.
  const __m256i low = _mm256_unpacklo_epi8(y, uv);
  const __m256i high = _mm256_unpackhi_epi8(y, uv);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(low));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), _mm256_castsi256_si128(high));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), _mm256_extracti128_si256(low, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 48), _mm256_extracti128_si256(high, 1));
}

}  // namespace

void Yv12ToYuy2Row_AVX2(const uint8_t* src_y, const uint8_t* src_u, const uint8_t* src_v, uint8_t* dst_yuy2,
                        int groups) {
  int g = 0;
  for (; g + GROUPS_PER_STEP <= groups; g += GROUPS_PER_STEP) {
    StoreStep(src_y + 8 * g, LoadChroma(src_u + 4 * g, src_v + 4 * g), dst_yuy2 + 16 * g);
  }
  // The last groups, fewer than a step, with the same bytes.
  Yv12ToYuy2Row_SSE2(src_y + 8 * g, src_u + 4 * g, src_v + 4 * g, dst_yuy2 + 16 * g, groups - g);
}

void Yv12ToYuy2BlendFastRow_AVX2(const uint8_t* src_y, const uint8_t* near_u, const uint8_t* far_u,
                                 const uint8_t* near_v, const uint8_t* far_v, uint8_t* dst_yuy2, int groups) {
  int g = 0;
  for (; g + GROUPS_PER_STEP <= groups; g += GROUPS_PER_STEP) {
    const int at = 4 * g;
    const __m256i blended = BlendFast(LoadChroma(near_u + at, near_v + at), LoadChroma(far_u + at, far_v + at));
    StoreStep(src_y + 8 * g, blended, dst_yuy2 + 16 * g);
  }
  Yv12ToYuy2BlendFastRow_SSE2(src_y + 8 * g, near_u + 4 * g, far_u + 4 * g, near_v + 4 * g, far_v + 4 * g,
                              dst_yuy2 + 16 * g, groups - g);
}

}  // namespace zf
