#include "convert/kernels/rgb_to_yuy2.h"
#include "convert/kernels/rgb_to_yv12.h"

#include <immintrin.h>

#include "convert/kernels/rgb_to_yuy2_wide.h"
#include "convert/kernels/step_prefetch.h"
#include "framework/avx2_memory.h"

namespace zf {
namespace {

constexpr int PAIRS_PER_STEP = 8;

struct Spread {
  static __m256i Dwords(int32_t v) { return _mm256_set1_epi32(v); }
  static __m256i Words(int16_t v) { return _mm256_set1_epi16(v); }
  static __m256i Bytes(char v) { return _mm256_set1_epi8(v); }
};

using Constants = WideForm<Spread>::Constants;
using PairValues = WideForm<Spread>::PairValues;

template <int ORDER>
__m256i ShuffleDwords(__m256i a, __m256i b) {
  return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), ORDER));
}

// Within each lane: dwords a0 a2 b0 b2, and a1 a3 b1 b3.
__m256i EvenDwords(__m256i a, __m256i b) { return ShuffleDwords<_MM_SHUFFLE(2, 0, 2, 0)>(a, b); }
__m256i OddDwords(__m256i a, __m256i b) { return ShuffleDwords<_MM_SHUFFLE(3, 1, 3, 1)>(a, b); }

// Twice (Y - lift) x 32768 plus a fraction, for eight pixels (dwords B, G,
// R, ignored): Y - lift is the high word of each dword. `blue_red` gets the
// words B, R of every pixel.
__m256i Luma(__m256i pixels, __m256i& blue_red, const Constants& c) {
  constexpr char Z = -128;  // a zero byte
  const __m256i green_twice = _mm256_setr_epi8(1, Z, 1, Z, 5, Z, 5, Z, 9, Z, 9, Z, 13, Z, 13, Z,  //
                                               1, Z, 1, Z, 5, Z, 5, Z, 9, Z, 9, Z, 13, Z, 13, Z);
  blue_red = _mm256_and_si256(pixels, _mm256_set1_epi32(0x00FF00FF));
  const __m256i green = _mm256_shuffle_epi8(pixels, green_twice);  // G, G
  const __m256i sums =
      _mm256_add_epi32(_mm256_madd_epi16(blue_red, c.blue_red), _mm256_madd_epi16(green, c.green));
  return _mm256_add_epi32(sums, c.luma_offset);
}

// The values of four pairs in each lane: `left` holds their left pixels as
// dwords, `right` their right pixels (the fourth byte of each is ignored).
PairValues ConvertPairs(__m256i left, __m256i right, const Constants& c) {
  __m256i blue_red_left;
  __m256i blue_red_right;
  PairValues p;
  p.luma = _mm256_blend_epi16(_mm256_srli_epi32(Luma(left, blue_red_left, c), 16), Luma(right, blue_red_right, c),
                              0xAA);
  // (Bsum << 14) - t is a multiple of 16384 less t, so the shifted
  // difference is Bsum + ((-t) >> 14): one shift serves both colours. With
  // x = Y0 + Y1 + luma_bias in both words as 4x, the high half of 4x times
  // -chroma_scale is that shift, floor(-x x chroma_scale / 16384), twice.
  const __m256i four_x = _mm256_madd_epi16(p.luma, _mm256_set1_epi16(4));
  const __m256i four_x_twice = _mm256_mullo_epi32(four_x, c.twice);
  const __m256i shift_twice = _mm256_mulhi_epi16(four_x_twice, c.minus_scale);  // words s, s
  const __m256i sums = _mm256_add_epi16(blue_red_left, blue_red_right);       // Bsum, Rsum
  const __m256i differences = _mm256_add_epi16(sums, shift_twice);            // dB, dR
  // (d x k + 32768) >> 16 from the two halves of the product: the high half,
  // plus one where the low half is 32768 or more. The centre, 128, is left
  // to the packing.
  const __m256i high = _mm256_mulhi_epi16(differences, c.chroma);
  const __m256i low = _mm256_mullo_epi16(differences, c.chroma);
  p.u_v = _mm256_add_epi16(high, _mm256_srli_epi16(low, 15));
  return p;
}

// Per lane, the 16 output bytes of its four pairs. Saturation to bytes is
// the chroma clamp; luma is within 0..255. The bytes Y0 Y1 of the four
// pairs, then U V of the four, put in pair order by `pair_order`.
__m256i PackPairs(const PairValues& p, __m256i pair_order, const Constants& c) {
  const __m256i lift = _mm256_unpacklo_epi8(c.lift, _mm256_setzero_si256());  // in every word
  const __m256i bytes =
      _mm256_packus_epi16(_mm256_add_epi16(p.luma, lift), _mm256_add_epi16(p.u_v, _mm256_set1_epi16(128)));
  return _mm256_shuffle_epi8(bytes, pair_order);
}

// Eight pairs of 4-byte pixels (64 bytes): pairs 0, 1, 4, 5 in the low
// lane and 2, 3, 6, 7 in the high lane.
PairValues PairsRgb32(const uint8_t* src, const Constants& c) {
  const __m256i a = Load32(src);       // pixels 0-3 | 4-7
  const __m256i b = Load32(src + 32);  // pixels 8-11 | 12-15
  return ConvertPairs(EvenDwords(a, b), OddDwords(a, b), c);
}

// The packed bytes of PairsRgb32, with the 8-byte halves put back in pair
// order.
__m256i StepRgb32(const uint8_t* src, const Constants& c) {
  const __m256i pair_order = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15,  //
                                              0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
  return _mm256_permute4x64_epi64(PackPairs(PairsRgb32(src, c), pair_order, c), _MM_SHUFFLE(3, 1, 2, 0));
}

// Eight pairs of 3-byte pixels (48 bytes): pairs 0-3 in the low lane, 6, 7,
// 4, 5 in the high lane. Three loads hold the four pixels of each pair of
// pairs within a lane: pixels 0-3 and 12-15 (bytes 0-15 of the first, 32-47
// of the second), 4-7 and 8-11 (bytes 8-23 and 24-39 of the third). Split,
// each lane gives the dwords of its left pixels, then its right ones.
PairValues PairsRgb24(const uint8_t* src, const Constants& c) {
  constexpr char Z = -128;  // a zero byte
  const __m256i outer = _mm256_blend_epi32(Load32(src), Load32(src + 16), 0xF0);  // pixels 0-3 | 12-15
  const __m256i inner = Load32(src + 8);                                          // pixels 4-7 | 8-11
  const __m256i outer_split = _mm256_setr_epi8(0, 1, 2, Z, 6, 7, 8, Z, 3, 4, 5, Z, 9, 10, 11, Z,  //
                                               4, 5, 6, Z, 10, 11, 12, Z, 7, 8, 9, Z, 13, 14, 15, Z);
  const __m256i inner_split = _mm256_setr_epi8(4, 5, 6, Z, 10, 11, 12, Z, 7, 8, 9, Z, 13, 14, 15, Z,  //
                                               0, 1, 2, Z, 6, 7, 8, Z, 3, 4, 5, Z, 9, 10, 11, Z);
  const __m256i a = _mm256_shuffle_epi8(outer, outer_split);
  const __m256i b = _mm256_shuffle_epi8(inner, inner_split);
  return ConvertPairs(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b), c);
}

// The packed bytes of PairsRgb24, the high lane's pairs put in order.
__m256i StepRgb24(const uint8_t* src, const Constants& c) {
  const __m256i pair_order = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15,  //
                                              4, 12, 5, 13, 6, 14, 7, 15, 0, 8, 1, 9, 2, 10, 3, 11);
  return PackPairs(PairsRgb24(src, c), pair_order, c);
}

using StepFn = __m256i (*)(const uint8_t* src, const Constants& c);

// The row loops are flattened: every helper is inlined, since a call would
// pass the vectors it returns through memory.

template <int BYTES_PER_PIXEL, StepFn STEP>
[[gnu::flatten]] int Steps(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  const Constants c(VECTOR_MATRICES[matrix]);
  int k = 0;
  for (; k + PAIRS_PER_STEP <= pairs; k += PAIRS_PER_STEP) {
    Store32(dst_yuy2 + 4 * k, STEP(src_rgb + 2 * BYTES_PER_PIXEL * k, c));
  }
  return k;
}

using PairsFn = PairValues (*)(const uint8_t* src, const Constants& c);

// The chroma words of `a`, then `b`, per lane, as clamped bytes: clamping
// U - 128 to -128..127 and flipping the top bit is clamping U to 0..255.
__m256i CentredBytes(__m256i a, __m256i b) {
  return _mm256_xor_si256(_mm256_packs_epi16(a, b), _mm256_set1_epi8(-128));
}

// Sixteen pairs of one row: stores their luma bytes in order and returns
// their clamped chroma bytes, in the order the packing leaves them. One row
// at a time keeps the values in registers.
template <int HALF, PairsFn PAIRS>
__m256i RowStep(const uint8_t* src, uint8_t* dst_y, __m256i order, const Constants& c) {
  const PairValues first = PAIRS(src, c);
  const PairValues second = PAIRS(src + HALF, c);
  const __m256i luma = _mm256_add_epi8(_mm256_packus_epi16(first.luma, second.luma), c.lift);
  Store32(dst_y, _mm256_permutevar8x32_epi32(luma, order));
  return CentredBytes(first.u_v, second.u_v);
}

// Sixteen pairs of two rows a step: 32 luma bytes of each row, and 16 bytes
// of U and of V, each row's chroma clamped to bytes and then averaged up.
// Then eight pairs, where there are; the fewer than eight after them go
// to `REST`, the SSE2 form (same bytes).
//
// Packing the values of two eight-pair halves puts two pairs (two words, or
// U V U V) in each dword, in an order that depends on how PAIRS spreads its
// pairs over the lanes; ORDER lists the dwords of pairs 0-1, 2-3, ... 14-15.
template <int BYTES_PER_PIXEL, PairsFn PAIRS, RgbToYv12RowsFn REST, int... ORDER>
[[gnu::flatten]] void PlanarRows(const uint8_t* src_upper, const uint8_t* src_lower, uint8_t* dst_y_upper,
                                 uint8_t* dst_y_lower, uint8_t* dst_u, uint8_t* dst_v, int pairs, int matrix,
                                 ptrdiff_t prefetch_offset) {
  constexpr int PAIRS_PER_PLANAR_STEP = 2 * PAIRS_PER_STEP;
  constexpr int HALF = PAIRS_PER_STEP * 2 * BYTES_PER_PIXEL;
  const Constants c(VECTOR_MATRICES[matrix]);
  const __m256i order = _mm256_setr_epi32(ORDER...);
  // Per lane (eight pairs): their U, then their V.
  const __m256i u_then_v = _mm256_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15,  //
                                            0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15);
  int k = 0;
  for (; k + PAIRS_PER_PLANAR_STEP <= pairs; k += PAIRS_PER_PLANAR_STEP) {
    const uint8_t* upper = src_upper + 2 * BYTES_PER_PIXEL * k;
    const uint8_t* lower = src_lower + 2 * BYTES_PER_PIXEL * k;
    PrefetchStep(upper, lower, prefetch_offset, 2 * HALF);
    const __m256i u_v = _mm256_avg_epu8(RowStep<HALF, PAIRS>(upper, dst_y_upper + 2 * k, order, c),
                                        RowStep<HALF, PAIRS>(lower, dst_y_lower + 2 * k, order, c));
    const __m256i in_order = _mm256_permutevar8x32_epi32(u_v, order);  // U V of pairs 0 to 15
    const __m256i split = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(in_order, u_then_v), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst_u + k), _mm256_castsi256_si128(split));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst_v + k), _mm256_extracti128_si256(split, 1));
  }
  // Eight pairs more where there are: the two rows' halves take the places
  // of the first and the second half of a step.
  if (k + PAIRS_PER_STEP <= pairs) {
    const int at = 2 * BYTES_PER_PIXEL * k;
    const PairValues upper = PAIRS(src_upper + at, c);
    const PairValues lower = PAIRS(src_lower + at, c);
    const __m256i luma = _mm256_permutevar8x32_epi32(
        _mm256_add_epi8(_mm256_packus_epi16(upper.luma, lower.luma), c.lift), order);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst_y_upper + 2 * k), _mm256_castsi256_si128(luma));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst_y_lower + 2 * k), _mm256_extracti128_si256(luma, 1));
    const __m256i rows = _mm256_permutevar8x32_epi32(CentredBytes(upper.u_v, lower.u_v), order);
    const __m128i u_v = _mm_avg_epu8(_mm256_castsi256_si128(rows), _mm256_extracti128_si256(rows, 1));
    const __m128i split = _mm_shuffle_epi8(u_v, _mm256_castsi256_si128(u_then_v));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_u + k), split);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_v + k), _mm_unpackhi_epi64(split, split));
    k += PAIRS_PER_STEP;
  }
  const int at = 2 * BYTES_PER_PIXEL * k;
  REST(src_upper + at, src_lower + at, dst_y_upper + 2 * k, dst_y_lower + 2 * k, dst_u + k, dst_v + k, pairs - k,
       matrix, prefetch_offset);
}

}  // namespace

// The pairs after the last whole step take the SSE2 form, same bytes.
void Rgb24ToYuy2VectorRow_AVX2(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  const int k = Steps<3, StepRgb24>(src_rgb, dst_yuy2, pairs, matrix);
  Rgb24ToYuy2VectorRow_SSE2(src_rgb + 6 * k, dst_yuy2 + 4 * k, pairs - k, matrix);
}

void Rgb32ToYuy2VectorRow_AVX2(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  const int k = Steps<4, StepRgb32>(src_rgb, dst_yuy2, pairs, matrix);
  Rgb32ToYuy2VectorRow_SSE2(src_rgb + 8 * k, dst_yuy2 + 4 * k, pairs - k, matrix);
}

void Rgb24ToYv12VectorRows_AVX2(const uint8_t* src_upper, const uint8_t* src_lower, uint8_t* dst_y_upper,
                                uint8_t* dst_y_lower, uint8_t* dst_u, uint8_t* dst_v, int pairs, int matrix,
                                ptrdiff_t prefetch_offset) {
  PlanarRows<3, PairsRgb24, Rgb24ToYv12VectorRows_SSE2, 0, 1, 5, 4, 2, 3, 7, 6>(
      src_upper, src_lower, dst_y_upper, dst_y_lower, dst_u, dst_v, pairs, matrix, prefetch_offset);
}

void Rgb32ToYv12VectorRows_AVX2(const uint8_t* src_upper, const uint8_t* src_lower, uint8_t* dst_y_upper,
                                uint8_t* dst_y_lower, uint8_t* dst_u, uint8_t* dst_v, int pairs, int matrix,
                                ptrdiff_t prefetch_offset) {
  PlanarRows<4, PairsRgb32, Rgb32ToYv12VectorRows_SSE2, 0, 4, 1, 5, 2, 6, 3, 7>(
      src_upper, src_lower, dst_y_upper, dst_y_lower, dst_u, dst_v, pairs, matrix, prefetch_offset);
}

}  // namespace zf
