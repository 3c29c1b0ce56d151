/*
 * Portable scalar kernels that split packed rows into luma and vertically filtered chroma, one
 * sample at a time.
 */
#include "convert/kernels/yuy2_to_yv12.h"

#include <cassert>

namespace zf {

void Yuy2LumaRow_C(const uint8_t* src_yuy2, uint8_t* dst_y, int groups) {
  assert(groups >= 0);
  for (int x = 0; x < 8 * groups; ++x) dst_y[x] = src_yuy2[2 * x];
}

void AverageUpRow_C(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                    int groups) {
  assert(groups >= 0);
  for (int k = 0; k < 4 * groups; ++k) {
    // The sum is formed in int, so it cannot wrap: 255 + 255 + 1 = 511 gives 255.
    dst_u[k] = static_cast<uint8_t>((near_yuy2[4 * k + 1] + far_yuy2[4 * k + 1] + 1) >> 1);
    dst_v[k] = static_cast<uint8_t>((near_yuy2[4 * k + 3] + far_yuy2[4 * k + 3] + 1) >> 1);
  }
}

void BlendExactRow_C(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                     int groups) {
  assert(groups >= 0);
  for (int k = 0; k < 4 * groups; ++k) {
    // Near 10 and far 20 give (30 + 20 + 2) >> 2 = 13.
    dst_u[k] = static_cast<uint8_t>((3 * near_yuy2[4 * k + 1] + far_yuy2[4 * k + 1] + 2) >> 2);
    dst_v[k] = static_cast<uint8_t>((3 * near_yuy2[4 * k + 3] + far_yuy2[4 * k + 3] + 2) >> 2);
  }
}

}  // namespace zf
