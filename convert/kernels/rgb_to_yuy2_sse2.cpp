#include "convert/kernels/rgb_to_yuy2.h"

#include <emmintrin.h>

#include <cstring>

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

// Four pairs: `left` holds the left pixels of pairs 0 to 3 as dwords, `right`
// the right pixels (the fourth byte of each is ignored). Returns the 16
// output bytes.
__m128i ConvertPairs(__m128i left, __m128i right, const Constants& c) {
  __m128i blue_red_left;
  __m128i blue_red_right;
  const __m128i y_left = Luma(left, blue_red_left, c);
  const __m128i y_right = Luma(right, blue_red_right, c);
  // (Bsum << 14) - t is a multiple of 16384 less t, so the shifted
  // difference is Bsum + ((-t) >> 14): one shift serves both colours.
  const __m128i minus_t = _mm_add_epi32(_mm_madd_epi16(_mm_add_epi32(y_left, y_right), c.minus_scale),
                                        c.minus_bias_scaled);
  const __m128i shift = _mm_srai_epi32(minus_t, 14);
  const __m128i shift_twice = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shift, SHIFT_TWICE), SHIFT_TWICE);  // words s, s
  const __m128i sums = _mm_add_epi16(blue_red_left, blue_red_right);                         // Bsum, Rsum
  const __m128i differences = _mm_add_epi16(sums, shift_twice);                              // dB, dR
  // (d x k + 32768) >> 16 from the two halves of the product: the high half,
  // plus one where the low half is 32768 or more. Then the centre, 128.
  const __m128i high = _mm_mulhi_epi16(differences, c.chroma);
  const __m128i low = _mm_mullo_epi16(differences, c.chroma);
  const __m128i u_v = _mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(low, 15)), _mm_set1_epi16(128));
  const __m128i y0_y1 = _mm_or_si128(y_left, _mm_slli_epi32(y_right, 16));
  // Saturation to bytes is the chroma clamp; luma is within 0..255. The
  // bytes Y0 Y1 of the four pairs, then U V of the four, interleaved.
  const __m128i bytes = _mm_packus_epi16(y0_y1, u_v);
  return _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 8));
}

// Four pairs of 4-byte pixels (32 bytes).
__m128i StepRgb32(const uint8_t* src, const Constants& c) {
  const __m128i a = Load16(src);
  const __m128i b = Load16(src + 16);
  return ConvertPairs(EvenDwords(a, b), OddDwords(a, b), c);
}

// Four pairs of 3-byte pixels (24 bytes): pixel i starts at byte 3i.
__m128i StepRgb24(const uint8_t* src, const Constants& c) {
  const __m128i a = Load16(src);      // bytes 0 to 15
  const __m128i b = Load16(src + 8);  // bytes 8 to 23
  const __m128i left = _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, _mm_srli_si128(a, 6)),
                                          _mm_unpacklo_epi32(_mm_srli_si128(b, 4), _mm_srli_si128(b, 10)));
  const __m128i right = _mm_unpacklo_epi64(_mm_unpacklo_epi32(_mm_srli_si128(a, 3), _mm_srli_si128(a, 9)),
                                           _mm_unpacklo_epi32(_mm_srli_si128(b, 7), _mm_srli_si128(b, 13)));
  return ConvertPairs(left, right, c);
}

using StepFn = __m128i (*)(const uint8_t* src, const Constants& c);

template <int BYTES_PER_PIXEL, StepFn STEP>
void Row(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  const Constants c(VECTOR_MATRICES[matrix]);
  constexpr int STEP_BYTES = 2 * PAIRS_PER_STEP * BYTES_PER_PIXEL;
  int k = 0;
  for (; k + PAIRS_PER_STEP <= pairs; k += PAIRS_PER_STEP) {
    Store16(dst_yuy2 + 4 * k, STEP(src_rgb + 2 * BYTES_PER_PIXEL * k, c));
  }
  if (k < pairs) {
    // The last pairs go through a copy, so that no load or store leaves the row.
    uint8_t in[STEP_BYTES] = {};
    alignas(16) uint8_t out[16];
    std::memcpy(in, src_rgb + 2 * BYTES_PER_PIXEL * k, 2 * BYTES_PER_PIXEL * (pairs - k));
    _mm_store_si128(reinterpret_cast<__m128i*>(out), STEP(in, c));
    std::memcpy(dst_yuy2 + 4 * k, out, 4 * (pairs - k));
  }
}

}  // namespace

void Rgb24ToYuy2VectorRow_SSE2(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  Row<3, StepRgb24>(src_rgb, dst_yuy2, pairs, matrix);
}

void Rgb32ToYuy2VectorRow_SSE2(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  Row<4, StepRgb32>(src_rgb, dst_yuy2, pairs, matrix);
}

}  // namespace zf
