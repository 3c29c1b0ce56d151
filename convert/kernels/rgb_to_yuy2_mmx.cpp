#include "convert/kernels/rgb_to_yuy2.h"

#include <mmintrin.h>

#include <cstring>

#include "framework/mmx_memory.h"

namespace zf {
namespace {


// One pair of pixels, each as words B, G, R and a fourth word the weights
// ignore, to its output bytes Y0 U Y1 V.
int32_t ConvertPair(__m64 p0, __m64 p1, const VectorMatrix& m) {
  const __m64 weights = _mm_set_pi16(0, m.kr, m.kg, m.kb);
  const __m64 w0 = _mm_madd_pi16(p0, weights);  // B x kB + G x kG, R x kR
  const __m64 w1 = _mm_madd_pi16(p1, weights);
  const __m64 luma_sums = _mm_add_pi32(_mm_unpacklo_pi32(w0, w1), _mm_unpackhi_pi32(w0, w1));
  const __m64 luma = _mm_srai_pi32(_mm_add_pi32(luma_sums, _mm_set1_pi32(m.luma_offset)), 15);  // Y0, Y1
  // (Bsum << 14) - t is a multiple of 16384 less t, so the shifted
  // difference is Bsum + ((-t) >> 14): one shift serves both colours.
  const __m64 y_sum = _mm_add_pi32(luma, _mm_srli_si64(luma, 32));
  const __m64 minus_t = _mm_add_pi32(_mm_madd_pi16(y_sum, _mm_set_pi16(0, 0, 0, static_cast<int16_t>(-m.chroma_scale))),
                                     _mm_set1_pi32(-m.luma_bias * m.chroma_scale));
  const __m64 shift = _mm_srai_pi32(minus_t, 14);
  const __m64 shift_words = _mm_unpacklo_pi32(_mm_unpacklo_pi16(shift, shift), _mm_unpacklo_pi16(shift, shift));
  const __m64 differences = _mm_add_pi16(_mm_add_pi16(p0, p1), shift_words);  // dB, -, dR, -
  const __m64 chroma = _mm_srai_pi32(
      _mm_add_pi32(_mm_madd_pi16(differences, _mm_set_pi16(0, m.kv, 0, m.ku)), _mm_set1_pi32(8421376)), 16);
  const __m64 words = _mm_or_si64(luma, _mm_slli_pi32(chroma, 16));  // Y0 U Y1 V
  return _mm_cvtsi64_si32(_mm_packs_pu16(words, words));
}

void StorePair(uint8_t* dst, int32_t bytes) { std::memcpy(dst, &bytes, 4); }

}  // namespace

void Rgb24ToYuy2VectorRow_MMX(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  const VectorMatrix& m = VECTOR_MATRICES[matrix];
  const __m64 zero = _mm_setzero_si64();
  for (int k = 0; k < pairs; ++k) {
    // A pair is 6 bytes; the last one is loaded from a copy so that the
    // 8-byte load stays within the row.
    __m64 p;
    if (k + 1 < pairs) {
      p = Load8(src_rgb + 6 * k);
    } else {
      uint8_t last[8] = {};
      std::memcpy(last, src_rgb + 6 * k, 6);
      p = Load8(last);
    }
    StorePair(dst_yuy2 + 4 * k,
              ConvertPair(_mm_unpacklo_pi8(p, zero), _mm_unpacklo_pi8(_mm_srli_si64(p, 24), zero), m));
  }
  _mm_empty();
}

void Rgb32ToYuy2VectorRow_MMX(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  const VectorMatrix& m = VECTOR_MATRICES[matrix];
  const __m64 zero = _mm_setzero_si64();
  for (int k = 0; k < pairs; ++k) {
    const __m64 p = Load8(src_rgb + 8 * k);
    StorePair(dst_yuy2 + 4 * k, ConvertPair(_mm_unpacklo_pi8(p, zero), _mm_unpackhi_pi8(p, zero), m));
  }
  _mm_empty();
}

}  // namespace zf
