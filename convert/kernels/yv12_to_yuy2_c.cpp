/*
 * Plain scalar loops: each turn joins two luma bytes with one U and one V byte into four output
 * bytes, so a group takes four turns.
 */
#include "convert/kernels/yv12_to_yuy2.h"

#include <cassert>

namespace zf {

void Yv12ToYuy2Row_C(const uint8_t* src_y, const uint8_t* src_u, const uint8_t* src_v, uint8_t* dst_yuy2,
                     int groups) {
  assert(groups >= 0);
  for (int k = 0; k < 4 * groups; ++k) {
    dst_yuy2[4 * k] = src_y[2 * k];
    dst_yuy2[4 * k + 1] = src_u[k];
    dst_yuy2[4 * k + 2] = src_y[2 * k + 1];
    dst_yuy2[4 * k + 3] = src_v[k];
  }
}

void Yv12ToYuy2BlendExactRow_C(const uint8_t* src_y, const uint8_t* near_u, const uint8_t* far_u,
                               const uint8_t* near_v, const uint8_t* far_v, uint8_t* dst_yuy2, int groups) {
  assert(groups >= 0);
  for (int k = 0; k < 4 * groups; ++k) {
    dst_yuy2[4 * k] = src_y[2 * k];
    // The sum is an int of at most 1022, so the shifted value fits a byte; near 10 and far 20 give
    // 52 >> 2 = 13.
    dst_yuy2[4 * k + 1] = static_cast<uint8_t>((3 * near_u[k] + far_u[k] + 2) >> 2);
    dst_yuy2[4 * k + 2] = src_y[2 * k + 1];
    dst_yuy2[4 * k + 3] = static_cast<uint8_t>((3 * near_v[k] + far_v[k] + 2) >> 2);
  }
}

}  // namespace zf
