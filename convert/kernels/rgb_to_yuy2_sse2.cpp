#include "convert/kernels/rgb_to_yuy2.h"
#include "convert/kernels/rgb_to_yv12.h"

#include <emmintrin.h>

#include <cstring>

#include "convert/kernels/step_prefetch.h"
#include "framework/sse2_memory.h"

namespace zf {
namespace {

constexpr int PAIRS_PER_STEP = 4;
constexpr int SHIFT_TWICE = _MM_SHUFFLE(2, 2, 0, 0);  // words 0 0 2 2 of each half

// The constants of one matrix, spread over the lanes.
struct Constants {
  explicit Constants(const VectorMatrix& m)
      : blue_red(_mm_set1_epi32(static_cast<uint16_t>(m.kb) | m.kr << 16)),
        green(_mm_set1_epi32(static_cast<uint16_t>(m.kg))),
        luma_offset(_mm_set1_epi32(m.luma_offset)),
        minus_scale(_mm_set1_epi32(static_cast<uint16_t>(-m.chroma_scale))),
        minus_bias_scaled(_mm_set1_epi32(-m.luma_bias * m.chroma_scale)),
        chroma(_mm_set1_epi32(static_cast<uint16_t>(m.ku) | m.kv << 16)) {}

  __m128i blue_red;           // kB, kR
  __m128i green;              // kG, 0
  __m128i luma_offset;
  __m128i minus_scale;        // -chroma_scale, 0
  __m128i minus_bias_scaled;  // -luma_bias x chroma_scale
  __m128i chroma;             // kU, kV
};

template <int ORDER>
__m128i ShuffleDwords(__m128i a, __m128i b) {
  return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), ORDER));
}

// Dwords a0 a2 b0 b2, and a1 a3 b1 b3.
__m128i EvenDwords(__m128i a, __m128i b) { return ShuffleDwords<_MM_SHUFFLE(2, 0, 2, 0)>(a, b); }
__m128i OddDwords(__m128i a, __m128i b) { return ShuffleDwords<_MM_SHUFFLE(3, 1, 3, 1)>(a, b); }

// Y of four pixels (dwords B, G, R, ignored) as dwords; `blue_red` gets the
// words B, R of every pixel.
__m128i Luma(__m128i pixels, __m128i& blue_red, const Constants& c) {
  blue_red = _mm_and_si128(pixels, _mm_set1_epi32(0x00FF00FF));
  const __m128i green = _mm_srli_epi16(pixels, 8);  // G, ignored
  const __m128i sums = _mm_add_epi32(_mm_madd_epi16(blue_red, c.blue_red), _mm_madd_epi16(green, c.green));
  return _mm_srai_epi32(_mm_add_epi32(sums, c.luma_offset), 15);
}

// What four pairs give before they are packed: `left` holds the left pixels
// of pairs 0 to 3 as dwords, `right` the right pixels (the fourth byte of
// each is ignored).
struct PairValues {
  __m128i y_left;   // Y0 of each pair, dwords
  __m128i y_right;  // Y1 of each pair, dwords
  __m128i u_v;      // U, V of each pair, words not yet clamped
};

PairValues ConvertPairs(__m128i left, __m128i right, const Constants& c) {
  __m128i blue_red_left;
  __m128i blue_red_right;
  PairValues p;
  p.y_left = Luma(left, blue_red_left, c);
  p.y_right = Luma(right, blue_red_right, c);
  // (Bsum << 14) - t is a multiple of 16384 less t, so the shifted
  // difference is Bsum + ((-t) >> 14): one shift serves both colours.
  const __m128i minus_t = _mm_add_epi32(_mm_madd_epi16(_mm_add_epi32(p.y_left, p.y_right), c.minus_scale),
                                        c.minus_bias_scaled);
  const __m128i shift = _mm_srai_epi32(minus_t, 14);
  const __m128i shift_twice = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shift, SHIFT_TWICE), SHIFT_TWICE);  // words s, s
  const __m128i sums = _mm_add_epi16(blue_red_left, blue_red_right);                         // Bsum, Rsum
  const __m128i differences = _mm_add_epi16(sums, shift_twice);                              // dB, dR
  // (d x k + 32768) >> 16 from the two halves of the product: the high half,
  // plus one where the low half is 32768 or more. Then the centre, 128.
  const __m128i high = _mm_mulhi_epi16(differences, c.chroma);
  const __m128i low = _mm_mullo_epi16(differences, c.chroma);
  p.u_v = _mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(low, 15)), _mm_set1_epi16(128));
  return p;
}

// Luma is within 0..255: the words Y0 Y1 of each pair, in pixel order.
__m128i LumaWords(const PairValues& p) { return _mm_or_si128(p.y_left, _mm_slli_epi32(p.y_right, 16)); }

// The 16 output bytes of four pairs. Saturation to bytes is the chroma
// clamp. The bytes Y0 Y1 of the four pairs, then U V of the four,
// interleaved.
__m128i PackPairs(const PairValues& p) {
  const __m128i bytes = _mm_packus_epi16(LumaWords(p), p.u_v);
  return _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 8));
}

// Four pairs of 4-byte pixels (32 bytes).
PairValues PairsRgb32(const uint8_t* src, const Constants& c) {
  const __m128i a = Load16(src);
  const __m128i b = Load16(src + 16);
  return ConvertPairs(EvenDwords(a, b), OddDwords(a, b), c);
}

// Four pairs of 3-byte pixels (24 bytes): pixel i starts at byte 3i.
PairValues PairsRgb24(const uint8_t* src, const Constants& c) {
  const __m128i a = Load16(src);      // bytes 0 to 15
  const __m128i b = Load16(src + 8);  // bytes 8 to 23
  const __m128i left = _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, _mm_srli_si128(a, 6)),
                                          _mm_unpacklo_epi32(_mm_srli_si128(b, 4), _mm_srli_si128(b, 10)));
  const __m128i right = _mm_unpacklo_epi64(_mm_unpacklo_epi32(_mm_srli_si128(a, 3), _mm_srli_si128(a, 9)),
                                           _mm_unpacklo_epi32(_mm_srli_si128(b, 7), _mm_srli_si128(b, 13)));
  return ConvertPairs(left, right, c);
}

using PairsFn = PairValues (*)(const uint8_t* src, const Constants& c);

// The row loops are flattened: every helper is inlined, since a call would
// pass the vectors it returns through memory.

template <int BYTES_PER_PIXEL, PairsFn PAIRS>
[[gnu::flatten]] void Row(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  const Constants c(VECTOR_MATRICES[matrix]);
  constexpr int STEP_BYTES = 2 * PAIRS_PER_STEP * BYTES_PER_PIXEL;
  int k = 0;
  for (; k + PAIRS_PER_STEP <= pairs; k += PAIRS_PER_STEP) {
    Store16(dst_yuy2 + 4 * k, PackPairs(PAIRS(src_rgb + 2 * BYTES_PER_PIXEL * k, c)));
  }
  if (k < pairs) {
    // The last pairs go through a copy, so that no load or store leaves the row.
    uint8_t in[STEP_BYTES] = {};
    alignas(16) uint8_t out[16];
    std::memcpy(in, src_rgb + 2 * BYTES_PER_PIXEL * k, 2 * BYTES_PER_PIXEL * (pairs - k));
    _mm_store_si128(reinterpret_cast<__m128i*>(out), PackPairs(PAIRS(in, c)));
    std::memcpy(dst_yuy2 + 4 * k, out, 4 * (pairs - k));
  }
}

// Eight pairs of two rows: 16 luma bytes of each row, and 8 bytes of U and
// of V, each row's chroma clamped to bytes and then averaged up.
template <int BYTES_PER_PIXEL, PairsFn PAIRS>
void PlanarStep(const uint8_t* src_upper, const uint8_t* src_lower, uint8_t* dst_y_upper, uint8_t* dst_y_lower,
                uint8_t* dst_u, uint8_t* dst_v, const Constants& c) {
  constexpr int HALF = 2 * PAIRS_PER_STEP * BYTES_PER_PIXEL;
  const PairValues upper_0 = PAIRS(src_upper, c);
  const PairValues upper_1 = PAIRS(src_upper + HALF, c);
  const PairValues lower_0 = PAIRS(src_lower, c);
  const PairValues lower_1 = PAIRS(src_lower + HALF, c);
  Store16(dst_y_upper, _mm_packus_epi16(LumaWords(upper_0), LumaWords(upper_1)));
  Store16(dst_y_lower, _mm_packus_epi16(LumaWords(lower_0), LumaWords(lower_1)));
  const __m128i u_v = _mm_avg_epu8(_mm_packus_epi16(upper_0.u_v, upper_1.u_v),
                                   _mm_packus_epi16(lower_0.u_v, lower_1.u_v));
  const __m128i u_then_v = _mm_packus_epi16(_mm_and_si128(u_v, _mm_set1_epi16(0x00FF)), _mm_srli_epi16(u_v, 8));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_u), u_then_v);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst_v), _mm_unpackhi_epi64(u_then_v, u_then_v));
}

template <int BYTES_PER_PIXEL, PairsFn PAIRS>
[[gnu::flatten]] void PlanarRows(const uint8_t* src_upper, const uint8_t* src_lower, uint8_t* dst_y_upper,
                                 uint8_t* dst_y_lower, uint8_t* dst_u, uint8_t* dst_v, int pairs, int matrix,
                                 ptrdiff_t prefetch_offset) {
  const Constants c(VECTOR_MATRICES[matrix]);
  constexpr int STEP_PAIRS = 2 * PAIRS_PER_STEP;
  constexpr int STEP_BYTES = 2 * STEP_PAIRS * BYTES_PER_PIXEL;
  int k = 0;
  for (; k + STEP_PAIRS <= pairs; k += STEP_PAIRS) {
    const int at = 2 * BYTES_PER_PIXEL * k;
    PrefetchStep(src_upper + at, src_lower + at, prefetch_offset, STEP_BYTES);
    PlanarStep<BYTES_PER_PIXEL, PAIRS>(src_upper + at, src_lower + at, dst_y_upper + 2 * k, dst_y_lower + 2 * k,
                                       dst_u + k, dst_v + k, c);
  }
  if (k < pairs) {
    // The last pairs go through copies, so that no load or store leaves a row.
    const int rest = pairs - k;
    const int at = 2 * BYTES_PER_PIXEL * k;
    uint8_t upper[STEP_BYTES] = {};
    uint8_t lower[STEP_BYTES] = {};
    uint8_t y_upper[2 * STEP_PAIRS];
    uint8_t y_lower[2 * STEP_PAIRS];
    uint8_t u[STEP_PAIRS];
    uint8_t v[STEP_PAIRS];
    std::memcpy(upper, src_upper + at, 2 * BYTES_PER_PIXEL * rest);
    std::memcpy(lower, src_lower + at, 2 * BYTES_PER_PIXEL * rest);
    PlanarStep<BYTES_PER_PIXEL, PAIRS>(upper, lower, y_upper, y_lower, u, v, c);
    std::memcpy(dst_y_upper + 2 * k, y_upper, 2 * rest);
    std::memcpy(dst_y_lower + 2 * k, y_lower, 2 * rest);
    std::memcpy(dst_u + k, u, rest);
    std::memcpy(dst_v + k, v, rest);
  }
}

}  // namespace

void Rgb24ToYuy2VectorRow_SSE2(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  Row<3, PairsRgb24>(src_rgb, dst_yuy2, pairs, matrix);
}

void Rgb32ToYuy2VectorRow_SSE2(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  Row<4, PairsRgb32>(src_rgb, dst_yuy2, pairs, matrix);
}

void Rgb24ToYv12VectorRows_SSE2(const uint8_t* src_upper, const uint8_t* src_lower, uint8_t* dst_y_upper,
                                uint8_t* dst_y_lower, uint8_t* dst_u, uint8_t* dst_v, int pairs, int matrix,
                                ptrdiff_t prefetch_offset) {
  PlanarRows<3, PairsRgb24>(src_upper, src_lower, dst_y_upper, dst_y_lower, dst_u, dst_v, pairs, matrix,
                            prefetch_offset);
}

void Rgb32ToYv12VectorRows_SSE2(const uint8_t* src_upper, const uint8_t* src_lower, uint8_t* dst_y_upper,
                                uint8_t* dst_y_lower, uint8_t* dst_u, uint8_t* dst_v, int pairs, int matrix,
                                ptrdiff_t prefetch_offset) {
  PlanarRows<4, PairsRgb32>(src_upper, src_lower, dst_y_upper, dst_y_lower, dst_u, dst_v, pairs, matrix,
                            prefetch_offset);
}

}  // namespace zf
