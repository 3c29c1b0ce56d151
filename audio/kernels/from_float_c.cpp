#include "audio/kernels/from_float.h"

#include <cassert>
#include <cstring>

namespace zf {
namespace {

// The scalar rule for the targets of up to 24 bits: the limits are tested on
// the product, and what lies between them is rounded by adding 0.5 in double
// precision and truncating toward zero.
template <int32_t LOW, int32_t TOP>
int32_t ScalarRule(float x) {
  constexpr float SCALE = -static_cast<float>(LOW);
  const float v = x * SCALE;
  if (v <= LOW) return LOW;
  if (v >= TOP) return TOP;
  if (v != v) return 0;
  return static_cast<int32_t>(static_cast<double>(v) + 0.5);
}

// The 32-bit scalar rule truncates the product before it adds the 0.5, so a
// negative product ends up one above its truncation.
int32_t ScalarRuleS32(float x) {
  const float v = x * 0x1p31f;
  if (v <= -0x1p31f) return INT32_MIN;
  if (v >= 0x1p31f) return INT32_MAX;
  if (v != v) return 0;
  return static_cast<int32_t>(static_cast<double>(static_cast<int32_t>(v)) + 0.5);
}

}  // namespace

void FloatToU8Row_C(const float* src, uint8_t* dst_u8, int32_t n) {
  assert(n >= 0);
  for (int32_t i = 0; i < n; ++i) dst_u8[i] = static_cast<uint8_t>(ScalarRule<-128, 127>(src[i]) + 128);
}

void FloatToS16Row_C(const float* src, uint8_t* dst_s16, int32_t n) {
  assert(n >= 0);
  for (int32_t i = 0; i < n; ++i) {
    const auto s = static_cast<int16_t>(ScalarRule<-32768, 32767>(src[i]));
    std::memcpy(dst_s16 + 2 * i, &s, 2);
  }
}

void FloatToS24Row_C(const float* src, uint8_t* dst_s24, int32_t n) {
  assert(n >= 0);
  for (int32_t i = 0; i < n; ++i) {
    const auto s = static_cast<uint32_t>(ScalarRule<-8388608, 8388607>(src[i]));
    dst_s24[3 * i] = static_cast<uint8_t>(s);
    dst_s24[3 * i + 1] = static_cast<uint8_t>(s >> 8);
    dst_s24[3 * i + 2] = static_cast<uint8_t>(s >> 16);
  }
}

void FloatToS32Row_C(const float* src, uint8_t* dst_s32, int32_t n) {
  assert(n >= 0);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t s = ScalarRuleS32(src[i]);
    std::memcpy(dst_s32 + 4 * i, &s, 4);
  }
}

}  // namespace zf
