#ifndef ZF_TESTS_UNIT_CONVERT_RGB_TO_YUY2_MODEL_H_
#define ZF_TESTS_UNIT_CONVERT_RGB_TO_YUY2_MODEL_H_

// The two forms of the RGB to packed 4:2:2 conversion, one pixel pair at a
// time, written plainly from their formulas and coefficient tables.

#include <cstdint>

namespace zf::test {

enum class RgbForm { SCALAR, VECTOR };

inline int ClampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Pixels are B, G, R (and an ignored fourth byte); out gets Y0 U Y1 V.
inline void ModelPair(RgbForm form, int matrix, const uint8_t* p0, const uint8_t* p1, uint8_t out[4]) {
  struct Weights {
    int kr, kg, kb, offset;
    int bias, scale;  // vector form only
    int ku, kv;
  };
  static const Weights SCALAR[4] = {
      {16829, 33039, 6416, 1081344, 0, 0, 16238, 20531},
      {11960, 40265, 4058, 1081344, 0, 0, 15511, 18276},
      {19595, 38470, 7471, 32768, 0, 0, 18420, 23281},
      {13926, 46884, 4725, 32768, 0, 0, 17588, 20723},
  };
  static const Weights VECTOR[4] = {
      {8414, 16519, 3208, 540672, -32, 19077, 16244, 20531},
      {5980, 20133, 2029, 540672, -32, 19077, 15511, 18276},
      {9798, 19235, 3735, 16384, 0, 16384, 18420, 23281},
      {6963, 23442, 2363, 16384, 0, 16384, 17588, 20723},
  };
  const bool scalar = form == RgbForm::SCALAR;
  const Weights& w = scalar ? SCALAR[matrix] : VECTOR[matrix];
  const int shift = scalar ? 16 : 15;
  const int y0 = (w.kr * p0[2] + w.kg * p0[1] + w.kb * p0[0] + w.offset) >> shift;
  const int y1 = (w.kr * p1[2] + w.kg * p1[1] + w.kb * p1[0] + w.offset) >> shift;
  const int b_sum = p0[0] + p1[0];
  const int r_sum = p0[2] + p1[2];
  int db = 0;
  int dr = 0;
  if (!scalar) {
    const int t = (y0 + y1 + w.bias) * w.scale;
    db = ((b_sum << 14) - t) >> 14;
    dr = ((r_sum << 14) - t) >> 14;
  } else if (matrix <= 1) {
    const int t = (y0 + y1 - 32) * 38155;
    db = ((b_sum << 15) - t) >> 15;
    dr = ((r_sum << 15) - t) >> 15;
  } else {
    db = b_sum - (y0 + y1);
    dr = r_sum - (y0 + y1);
  }
  out[0] = static_cast<uint8_t>(y0);
  out[1] = static_cast<uint8_t>(ClampByte((db * w.ku + 8421376) >> 16));
  out[2] = static_cast<uint8_t>(y1);
  out[3] = static_cast<uint8_t>(ClampByte((dr * w.kv + 8421376) >> 16));
}

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_CONVERT_RGB_TO_YUY2_MODEL_H_
