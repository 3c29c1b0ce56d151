/*
 * Scales floats to 16- and 32-bit integers, truncating toward zero in the first n - n mod 4
 * samples and leaving the last zero to three to the plain kernels, so position matters: a 16-bit
 * product of 0.6 gives 0 in a group but 1 in the tail.
 */
#include "audio/kernels/from_float.h"

#include <cstring>

namespace zf {
namespace {

// The truncating group rule: the product truncated toward zero and
// saturated to LOW ... TOP; NaN gives 0.
template <int32_t LOW, int32_t TOP>
int32_t Truncating(float x) {
  constexpr float SCALE = -static_cast<float>(LOW);
  const float v = x * SCALE;
  if (v != v) return 0;
  if (v <= static_cast<float>(LOW)) return LOW;
  // For the 32-bit target TOP becomes 2^31 as a float, so this also stops the one value just past
  // the range before the cast.
  if (v >= static_cast<float>(TOP)) return TOP;
  return static_cast<int32_t>(v);
}

}  // namespace

void FloatToS16Row_3DNOW(const float* src, uint8_t* dst_s16, int32_t n) {
  const int32_t grouped = n - n % 4;
  for (int32_t i = 0; i < grouped; ++i) {
    const auto s = static_cast<int16_t>(Truncating<-32768, 32767>(src[i]));
    std::memcpy(dst_s16 + 2 * i, &s, 2);
  }
  FloatToS16Row_C(src + grouped, dst_s16 + 2 * grouped, n - grouped);
}

void FloatToS32Row_3DNOW(const float* src, uint8_t* dst_s32, int32_t n) {
  const int32_t grouped = n - n % 4;
  for (int32_t i = 0; i < grouped; ++i) {
    const int32_t s = Truncating<INT32_MIN, INT32_MAX>(src[i]);
    std::memcpy(dst_s32 + 4 * i, &s, 4);
  }
  FloatToS32Row_C(src + grouped, dst_s32 + 4 * grouped, n - grouped);
}

}  // namespace zf
