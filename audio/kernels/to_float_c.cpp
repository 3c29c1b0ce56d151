/*
 * Converts integer samples to floats one at a time, copying through memcpy because neither pointer
 * need be aligned. The vector kernels hand their leftover samples to these loops.
 */
#include "audio/kernels/to_float.h"

#include <cassert>
#include <cstring>

namespace zf {
namespace {

void StoreFloat(uint8_t* dst_f32, float f) { std::memcpy(dst_f32, &f, 4); }

}  // namespace

void U8ToFloatRow_C(const uint8_t* src_u8, uint8_t* dst_f32, int32_t n) {
  assert(n >= 0);
  // The byte promotes to int before the subtraction, so 0 gives -1.0 and 255 gives 127/128.
  for (int32_t i = 0; i < n; ++i) StoreFloat(dst_f32 + 4 * i, static_cast<float>(src_u8[i] - 128) * 0x1p-7f);
}

void S16ToFloatRow_C(const uint8_t* src_s16, uint8_t* dst_f32, int32_t n) {
  assert(n >= 0);
  for (int32_t i = 0; i < n; ++i) {
    int16_t s;
    std::memcpy(&s, src_s16 + 2 * i, 2);
    StoreFloat(dst_f32 + 4 * i, static_cast<float>(s) * 0x1p-15f);
  }
}

void S24ToFloatRow_C(const uint8_t* src_s24, uint8_t* dst_f32, int32_t n) {
  assert(n >= 0);
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* b = src_s24 + 3 * i;
    const uint32_t bits = b[0] | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16;
    // Bytes FF FF FF become 0xFFFFFF00 after the left shift, then -1.
    const int32_t s = static_cast<int32_t>(bits << 8) >> 8;  // sign from bit 23
    StoreFloat(dst_f32 + 4 * i, static_cast<float>(s) * 0x1p-23f);
  }
}

void S32ToFloatRow_C(const uint8_t* src_s32, uint8_t* dst_f32, int32_t n) {
  assert(n >= 0);
  for (int32_t i = 0; i < n; ++i) {
    int32_t s;
    std::memcpy(&s, src_s32 + 4 * i, 4);
    // INT32_MAX rounds up to 2^31 in the cast, so it yields exactly 1.0.
    StoreFloat(dst_f32 + 4 * i, static_cast<float>(s) * 0x1p-31f);
  }
}

void SilenceToFloatRow_C(const uint8_t*, uint8_t* dst_f32, int32_t n) {
  assert(n >= 0);
  // All-zero bytes are the float 0.0; widening n first keeps the byte count from overflowing
  // int32_t.
  std::memset(dst_f32, 0, 4 * static_cast<size_t>(n));
}

}  // namespace zf
