#include "convert/kernels/yv12_to_yuy2.h"

#include <immintrin.h>

#include "framework/avx2_memory.h"

namespace zf {
namespace {

constexpr int GROUPS_PER_STEP = 8;  // 64 pixels: 64 luma, 32 U and 32 V bytes

__m256i BlendFast(__m256i n, __m256i f) {
  return _mm256_avg_epu8(_mm256_subs_epu8(_mm256_avg_epu8(n, f), _mm256_set1_epi8(1)), n);
}

// 32 luma bytes and the chroma bytes of their 16 pairs (U0 V0 ... U7 V7 in
// the low lane, U8 V8 ... in the high one) into 64 output bytes, stored 16
// at a time.
void StoreHalfStep(const uint8_t* src_y, __m256i uv, uint8_t* dst) {
  const __m256i y = Load32(src_y);
  // Within each lane: low gives output bytes 0-15 and 32-47, high gives
  // 16-31 and 48-63.
  const __m256i low = _mm256_unpacklo_epi8(y, uv);
  const __m256i high = _mm256_unpackhi_epi8(y, uv);
  Store16(dst, _mm256_castsi256_si128(low));
  Store16(dst + 16, _mm256_castsi256_si128(high));
  Store16(dst + 32, _mm256_extracti128_si256(low, 1));
  Store16(dst + 48, _mm256_extracti128_si256(high, 1));
}

// 64 luma bytes with 32 U and 32 V bytes.
void StoreStep(const uint8_t* src_y, __m256i u, __m256i v, uint8_t* dst) {
  const __m256i low = _mm256_unpacklo_epi8(u, v);   // U0 V0 ... U7 V7 | U16 V16 ... U23 V23
  const __m256i high = _mm256_unpackhi_epi8(u, v);  // U8 V8 ... U15 V15 | U24 V24 ... U31 V31
  StoreHalfStep(src_y, _mm256_permute2x128_si256(low, high, 0x20), dst);
  StoreHalfStep(src_y + 32, _mm256_permute2x128_si256(low, high, 0x31), dst + 64);
}

}  // namespace

void Yv12ToYuy2Row_AVX2(const uint8_t* src_y, const uint8_t* src_u, const uint8_t* src_v, uint8_t* dst_yuy2,
                        int groups) {
  int g = 0;
  for (; g + GROUPS_PER_STEP <= groups; g += GROUPS_PER_STEP) {
    StoreStep(src_y + 8 * g, Load32(src_u + 4 * g), Load32(src_v + 4 * g), dst_yuy2 + 16 * g);
  }
  // The last groups, fewer than a step, with the same bytes.
  Yv12ToYuy2Row_SSE2(src_y + 8 * g, src_u + 4 * g, src_v + 4 * g, dst_yuy2 + 16 * g, groups - g);
}

void Yv12ToYuy2BlendFastRow_AVX2(const uint8_t* src_y, const uint8_t* near_u, const uint8_t* far_u,
                                 const uint8_t* near_v, const uint8_t* far_v, uint8_t* dst_yuy2, int groups) {
  int g = 0;
  for (; g + GROUPS_PER_STEP <= groups; g += GROUPS_PER_STEP) {
    const int at = 4 * g;
    StoreStep(src_y + 8 * g, BlendFast(Load32(near_u + at), Load32(far_u + at)),
              BlendFast(Load32(near_v + at), Load32(far_v + at)), dst_yuy2 + 16 * g);
  }
  Yv12ToYuy2BlendFastRow_SSE2(src_y + 8 * g, near_u + 4 * g, far_u + 4 * g, near_v + 4 * g, far_v + 4 * g,
                              dst_yuy2 + 16 * g, groups - g);
}

}  // namespace zf
