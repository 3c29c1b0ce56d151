#include "convert/kernels/rgb_to_yuy2.h"
#include "convert/kernels/rgb_to_yv12.h"

#include <immintrin.h>

#include "convert/kernels/rgb_to_yuy2_wide.h"
#include "convert/kernels/step_prefetch.h"
#include "framework/avx512_memory.h"

namespace zf {
namespace {

// Pairs one conversion takes (32 pixels); a planar step takes two of them
// from each row.
constexpr int PAIRS_PER_HALF = 16;
constexpr int PAIRS_PER_STEP = 2 * PAIRS_PER_HALF;

constexpr char Z = -128;  // a zero byte in a byte shuffle

// A 16-byte pattern repeated in every lane, for the in-lane byte shuffle.
__m512i EveryLane(__m128i v) { return _mm512_broadcast_i32x4(v); }

struct Spread {
  static __m512i Dwords(int32_t v) { return _mm512_set1_epi32(v); }
  static __m512i Words(int16_t v) { return _mm512_set1_epi16(v); }
  static __m512i Bytes(char v) { return _mm512_set1_epi8(v); }
};

using Constants = WideForm<Spread>::Constants;
using PairValues = WideForm<Spread>::PairValues;

// Twice (Y - lift) x 32768 plus a fraction, for 16 pixels (dwords B, G, R,
// ignored): Y - lift is the high word of each dword. `blue_red` gets the
// words B, R of every pixel. The two products are summed onto the offset.
__m512i Luma(__m512i pixels, __m512i& blue_red, const Constants& c) {
  const __m512i green_twice = EveryLane(_mm_setr_epi8(1, Z, 1, Z, 5, Z, 5, Z, 9, Z, 9, Z, 13, Z, 13, Z));
  blue_red = _mm512_and_si512(pixels, _mm512_set1_epi32(0x00FF00FF));
  const __m512i green = _mm512_shuffle_epi8(pixels, green_twice);  // G, G
  return _mm512_dpwssd_epi32(_mm512_dpwssd_epi32(c.luma_offset, blue_red, c.blue_red), green, c.green);
}

// The arithmetic of the 256-bit form on 16 pairs: `left` holds their left
// pixels as dwords, `right` their right pixels, in the same order.
PairValues ConvertPairs(__m512i left, __m512i right, const Constants& c) {
  __m512i blue_red_left;
  __m512i blue_red_right;
  PairValues p;
  p.luma = _mm512_mask_blend_epi16(static_cast<__mmask32>(0xAAAAAAAA),
                                   _mm512_srli_epi32(Luma(left, blue_red_left, c), 16),
                                   Luma(right, blue_red_right, c));
  // The shift of -(Y0 + Y1 + luma_bias) x chroma_scale by 14 in both words,
  // then (d x k + 32768) >> 16 from the two halves of the product.
  const __m512i four_x_twice = _mm512_mullo_epi32(_mm512_madd_epi16(p.luma, _mm512_set1_epi16(4)), c.twice);
  const __m512i shift_twice = _mm512_mulhi_epi16(four_x_twice, c.minus_scale);
  const __m512i differences =
      _mm512_add_epi16(_mm512_add_epi16(blue_red_left, blue_red_right), shift_twice);  // dB, dR
  const __m512i high = _mm512_mulhi_epi16(differences, c.chroma);
  const __m512i low = _mm512_mullo_epi16(differences, c.chroma);
  p.u_v = _mm512_add_epi16(high, _mm512_srli_epi16(low, 15));
  return p;
}

// Sixteen pairs of 4-byte pixels (128 bytes). Lane j holds pairs 2j, 2j + 1,
// 8 + 2j and 9 + 2j.
PairValues PairsRgb32(const uint8_t* src, const Constants& c) {
  const __m512 a = _mm512_castsi512_ps(Load64(src));       // pixels 0-15
  const __m512 b = _mm512_castsi512_ps(Load64(src + 64));  // pixels 16-31
  return ConvertPairs(_mm512_castps_si512(_mm512_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                      _mm512_castps_si512(_mm512_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))), c);
}

// Sixteen pairs of 3-byte pixels (96 bytes), in order: lane j holds pairs
// 4j to 4j + 3. One two-source byte permute picks the left pixels out of
// the bytes 0-63 and 32-95, one the right pixels, each widened to a dword.
PairValues PairsRgb24(const uint8_t* src, const Constants& c) {
  alignas(64) static constexpr struct Indices {
    uint8_t left[64];
    uint8_t right[64];
    constexpr Indices() : left(), right() {
      for (int p = 0; p < PAIRS_PER_HALF; ++p) {
        for (int b = 0; b < 4; ++b) {
          const int left_at = 6 * p + (b < 3 ? b : 0);
          const int right_at = left_at + 3;
          left[4 * p + b] = static_cast<uint8_t>(left_at < 64 ? left_at : left_at + 32);
          right[4 * p + b] = static_cast<uint8_t>(right_at < 64 ? right_at : right_at + 32);
        }
      }
    }
  } INDICES;
  constexpr __mmask64 NOT_FOURTH = 0x7777777777777777;
  const __m512i low = Load64(src);
  const __m512i high = Load64(src + 32);
  return ConvertPairs(_mm512_maskz_permutex2var_epi8(NOT_FOURTH, low, _mm512_load_si512(INDICES.left), high),
                      _mm512_maskz_permutex2var_epi8(NOT_FOURTH, low, _mm512_load_si512(INDICES.right), high), c);
}

using PairsFn = PairValues (*)(const uint8_t* src, const Constants& c);

// Where a conversion leaves pair p of its 16: in lane `lane`, as the
// `slot`-th of the four pairs there.
struct Place {
  int lane;
  int slot;
};
using PlaceFn = Place (*)(int pair);

constexpr Place Rgb32Place(int pair) { return {pair % 8 / 2, pair % 2 + 2 * (pair / 8)}; }
constexpr Place Rgb24Place(int pair) { return {pair / 4, pair % 4}; }

// The byte orders that put packed values back in pair order. Packing the
// words of two conversions a and b gives each lane a's slots 0-3 (two bytes
// each), then b's; packing luma with chroma gives each lane the luma bytes
// of its slots, then their U V.
template <PlaceFn PLACE>
struct Layout {
  struct Tables {
    int32_t duo_at[16];        // the dword of pairs 2d and 2d + 1, of a's and then b's
    uint8_t chroma_split[64];  // U of pairs 0-31 of the averaged chroma, then V
    uint8_t packed_order[64];  // Y0 U Y1 V of pairs 0-15, from luma packed with chroma
    constexpr Tables() : duo_at(), chroma_split(), packed_order() {
      for (int d = 0; d < 16; ++d) {
        const Place at = PLACE(2 * (d % 8));
        duo_at[d] = 4 * at.lane + at.slot / 2 + 2 * (d / 8);
      }
      for (int b = 0; b < 64; ++b) {
        const int pair = b % 32;
        chroma_split[b] = static_cast<uint8_t>(4 * duo_at[pair / 2] + 2 * (pair % 2) + b / 32);
      }
      for (int pair = 0; pair < 16; ++pair) {
        const Place at = PLACE(pair);
        const int luma = 16 * at.lane + 2 * at.slot;
        const uint8_t bytes[4] = {static_cast<uint8_t>(luma), static_cast<uint8_t>(luma + 8),
                                  static_cast<uint8_t>(luma + 1), static_cast<uint8_t>(luma + 9)};
        for (int e = 0; e < 4; ++e) packed_order[4 * pair + e] = bytes[e];
      }
    }
  };
  alignas(64) static constexpr Tables TABLES{};

  static __m512i DuoOrder() { return _mm512_load_si512(TABLES.duo_at); }
  static __m512i ChromaSplit() { return _mm512_load_si512(TABLES.chroma_split); }
  static __m512i PackedOrder() { return _mm512_load_si512(TABLES.packed_order); }
};

using Rgb32Layout = Layout<Rgb32Place>;
using Rgb24Layout = Layout<Rgb24Place>;

// The chroma words of `a`, then `b`, per lane, as clamped bytes: clamping
// U - 128 to -128..127 and flipping the top bit is clamping U to 0..255.
__m512i CentredBytes(__m512i a, __m512i b) {
  return _mm512_xor_si512(_mm512_packs_epi16(a, b), _mm512_set1_epi8(Z));
}

// Thirty-two pairs of one row: stores their luma bytes in order and returns
// their clamped chroma bytes in the packed order.
template <int HALF, PairsFn PAIRS>
__m512i RowStep(const uint8_t* src, uint8_t* dst_y, __m512i duo_order, const Constants& c) {
  const PairValues first = PAIRS(src, c);
  const PairValues second = PAIRS(src + HALF, c);
  const __m512i luma = _mm512_add_epi8(_mm512_packus_epi16(first.luma, second.luma), c.lift);
  Store64(dst_y, _mm512_permutexvar_epi32(duo_order, luma));
  return CentredBytes(first.u_v, second.u_v);
}

// Thirty-two pairs of two rows a step: 64 luma bytes of each row, and 32
// bytes of U and of V, each row's chroma clamped to bytes and then averaged
// up. The fewer than 32 pairs after the last step go to `REST`, the 256-bit
// form (same bytes).
template <int BYTES_PER_PIXEL, class LAYOUT, PairsFn PAIRS, RgbToYv12RowsFn REST>
[[gnu::flatten]] void PlanarRows(const uint8_t* src_upper, const uint8_t* src_lower, uint8_t* dst_y_upper,
                                 uint8_t* dst_y_lower, uint8_t* dst_u, uint8_t* dst_v, int pairs, int matrix,
                                 ptrdiff_t prefetch_offset) {
  constexpr int HALF = PAIRS_PER_HALF * 2 * BYTES_PER_PIXEL;
  const Constants c(VECTOR_MATRICES[matrix]);
  const __m512i duo_order = LAYOUT::DuoOrder();
  const __m512i chroma_split = LAYOUT::ChromaSplit();
  int k = 0;
  for (; k + PAIRS_PER_STEP <= pairs; k += PAIRS_PER_STEP) {
    const uint8_t* upper = src_upper + 2 * BYTES_PER_PIXEL * k;
    const uint8_t* lower = src_lower + 2 * BYTES_PER_PIXEL * k;
    PrefetchStep(upper, lower, prefetch_offset, 2 * HALF);
    const __m512i u_v = _mm512_avg_epu8(RowStep<HALF, PAIRS>(upper, dst_y_upper + 2 * k, duo_order, c),
                                        RowStep<HALF, PAIRS>(lower, dst_y_lower + 2 * k, duo_order, c));
    const __m512i split = _mm512_permutexvar_epi8(chroma_split, u_v);
    Store32(dst_u + k, _mm512_castsi512_si256(split));
    Store32(dst_v + k, _mm512_extracti64x4_epi64(split, 1));
  }
  if (k == pairs) return;
  const int at = 2 * BYTES_PER_PIXEL * k;
  REST(src_upper + at, src_lower + at, dst_y_upper + 2 * k, dst_y_lower + 2 * k, dst_u + k, dst_v + k, pairs - k,
       matrix, prefetch_offset);
}

// Sixteen pairs a step to packed 4:2:2: Y0 U Y1 V each, the chroma clamped
// by the unsigned saturation of the packing. The fewer than 16 after the
// last step go to `REST`, the 256-bit form (same bytes).
template <int BYTES_PER_PIXEL, class LAYOUT, PairsFn PAIRS, RgbToYuy2RowFn REST>
[[gnu::flatten]] void PackedRow(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  const Constants c(VECTOR_MATRICES[matrix]);
  const __m512i order = LAYOUT::PackedOrder();
  const __m512i lift = _mm512_unpacklo_epi8(c.lift, _mm512_setzero_si512());  // in every word
  const __m512i centre = _mm512_set1_epi16(128);
  int k = 0;
  for (; k + PAIRS_PER_HALF <= pairs; k += PAIRS_PER_HALF) {
    const PairValues p = PAIRS(src_rgb + 2 * BYTES_PER_PIXEL * k, c);
    const __m512i bytes = _mm512_packus_epi16(_mm512_add_epi16(p.luma, lift), _mm512_add_epi16(p.u_v, centre));
    Store64(dst_yuy2 + 4 * k, _mm512_permutexvar_epi8(order, bytes));
  }
  if (k < pairs) REST(src_rgb + 2 * BYTES_PER_PIXEL * k, dst_yuy2 + 4 * k, pairs - k, matrix);
}

}  // namespace

void Rgb24ToYuy2VectorRow_AVX512(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  PackedRow<3, Rgb24Layout, PairsRgb24, Rgb24ToYuy2VectorRow_AVX2>(src_rgb, dst_yuy2, pairs, matrix);
}

void Rgb32ToYuy2VectorRow_AVX512(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  PackedRow<4, Rgb32Layout, PairsRgb32, Rgb32ToYuy2VectorRow_AVX2>(src_rgb, dst_yuy2, pairs, matrix);
}

void Rgb24ToYv12VectorRows_AVX512(const uint8_t* src_upper, const uint8_t* src_lower, uint8_t* dst_y_upper,
                                  uint8_t* dst_y_lower, uint8_t* dst_u, uint8_t* dst_v, int pairs, int matrix,
                                  ptrdiff_t prefetch_offset) {
  PlanarRows<3, Rgb24Layout, PairsRgb24, Rgb24ToYv12VectorRows_AVX2>(src_upper, src_lower, dst_y_upper,
                                                                     dst_y_lower, dst_u, dst_v, pairs, matrix,
                                                                     prefetch_offset);
}

void Rgb32ToYv12VectorRows_AVX512(const uint8_t* src_upper, const uint8_t* src_lower, uint8_t* dst_y_upper,
                                  uint8_t* dst_y_lower, uint8_t* dst_u, uint8_t* dst_v, int pairs, int matrix,
                                  ptrdiff_t prefetch_offset) {
  PlanarRows<4, Rgb32Layout, PairsRgb32, Rgb32ToYv12VectorRows_AVX2>(src_upper, src_lower, dst_y_upper,
                                                                     dst_y_lower, dst_u, dst_v, pairs, matrix,
                                                                     prefetch_offset);
}

}  // namespace zf
