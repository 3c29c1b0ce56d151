#include "audio/kernels/to_float.h"

#include <cstring>

namespace zf {
namespace {

// s as a float rounded toward zero: the bits below the 24 that a float
// holds are cleared from the magnitude, which then converts exactly.
float TruncatedToFloat(int32_t s) {
  uint32_t magnitude = s < 0 ? 0u - static_cast<uint32_t>(s) : static_cast<uint32_t>(s);
  if (magnitude >= 1u << 24) {
    const int spare_bits = 8 - __builtin_clz(magnitude);  // beyond the leading 24
    magnitude &= ~((1u << spare_bits) - 1);
  }
  const auto f = static_cast<float>(magnitude);
  return s < 0 ? -f : f;
}

}  // namespace

void S32ToFloatRow_3DNOW(const uint8_t* src_s32, uint8_t* dst_f32, int32_t n) {
  const int32_t grouped = n - n % 4;
  for (int32_t i = 0; i < grouped; ++i) {
    int32_t s;
    std::memcpy(&s, src_s32 + 4 * i, 4);
    const float f = TruncatedToFloat(s) * 0x1p-31f;
    std::memcpy(dst_f32 + 4 * i, &f, 4);
  }
  S32ToFloatRow_C(src_s32 + 4 * grouped, dst_f32 + 4 * grouped, n - grouped);
}

}  // namespace zf
