/*
 * Converts rows of B, G, R pixels to Y0 U Y1 V bytes in integer arithmetic, one pair of pixels at
 * a time. Both exported functions run the same template and differ only in bytes per pixel. It
 * takes its weights from one constant table and clamps chroma through another.
 */
#include "convert/kernels/rgb_to_yuy2.h"

#include <array>
#include <cassert>

namespace zf {
namespace {

struct ScalarMatrix {
  int32_t kr;
  int32_t kg;
  int32_t kb;
  int32_t luma_offset;
  int32_t ku;
  int32_t kv;
  bool studio_range;  // luma 16 to 235: chroma differences rescaled
};

// Weights are scaled by 65536. The offset 32768 rounds luma to nearest, and 1081344 is 16 x 65536
// + 32768, which also lifts black to 16.
constexpr ScalarMatrix SCALAR_MATRICES[4] = {
    {16829, 33039, 6416, 1081344, 16238, 20531, true},   // MATRIX_REC601
    {11960, 40265, 4058, 1081344, 15511, 18276, true},   // MATRIX_REC709
    {19595, 38470, 7471, 32768, 18420, 23281, false},    // MATRIX_PC601
    {13926, 46884, 4725, 32768, 17588, 20723, false},    // MATRIX_PC709
};

// Clamps to 0..255 by lookup: index v + CLAMP_BIAS holds clamp(v) for v from
// -320 to 575, which covers every chroma value the formulas give.
constexpr int CLAMP_BIAS = 320;

constexpr std::array<uint8_t, 896> MakeClampTable() {
  std::array<uint8_t, 896> table{};
  for (int i = 0; i < 896; ++i) {
    const int v = i - CLAMP_BIAS;
    table[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
  return table;
}

constexpr std::array<uint8_t, 896> ClampTable = MakeClampTable();

uint8_t Clamp(int32_t v) { return ClampTable[v + CLAMP_BIAS]; }

template <int BYTES_PER_PIXEL>
void ScalarRow(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  assert(pairs >= 0 && matrix >= 0 && matrix < 4);
  const ScalarMatrix& m = SCALAR_MATRICES[matrix];
  for (int k = 0; k < pairs; ++k) {
    const uint8_t* p0 = src_rgb + 2 * k * BYTES_PER_PIXEL;
    const uint8_t* p1 = p0 + BYTES_PER_PIXEL;
    const int32_t y0 = (m.kr * p0[2] + m.kg * p0[1] + m.kb * p0[0] + m.luma_offset) >> 16;
    const int32_t y1 = (m.kr * p1[2] + m.kg * p1[1] + m.kb * p1[0] + m.luma_offset) >> 16;
    const int32_t b_sum = p0[0] + p1[0];
    const int32_t r_sum = p0[2] + p1[2];
    int32_t db = b_sum - (y0 + y1);
    int32_t dr = r_sum - (y0 + y1);
    if (m.studio_range) {
      // Luma less 16 per pixel is stretched by 38155 / 32768, about 255 / 219, to match the RGB
      // range. A white pair has y0 + y1 = 470, so db is -1 and U still comes out as 128.
      const int32_t t = (y0 + y1 - 32) * 38155;
      db = ((b_sum << 15) - t) >> 15;
      dr = ((r_sum << 15) - t) >> 15;
    }
    uint8_t* out = dst_yuy2 + 4 * k;
    // Luma needs no clamp: black gives 16 or 0 and white 235 or 255, depending on the matrix.
    out[0] = static_cast<uint8_t>(y0);
    out[1] = Clamp((db * m.ku + 8421376) >> 16);
    out[2] = static_cast<uint8_t>(y1);
    out[3] = Clamp((dr * m.kv + 8421376) >> 16);
  }
}

}  // namespace

void Rgb24ToYuy2ScalarRow_C(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  ScalarRow<3>(src_rgb, dst_yuy2, pairs, matrix);
}

void Rgb32ToYuy2ScalarRow_C(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix) {
  ScalarRow<4>(src_rgb, dst_yuy2, pairs, matrix);
}

}  // namespace zf
