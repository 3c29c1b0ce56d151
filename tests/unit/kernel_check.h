#ifndef ZF_TESTS_UNIT_KERNEL_CHECK_H_
#define ZF_TESTS_UNIT_KERNEL_CHECK_H_

// The shared harness of the kernel and plane-copy tests: destinations fenced
// by guard bytes, sources sized exactly to what a kernel may read, and
// seeded random content.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace zf::test {

inline constexpr uint8_t GUARD_BYTE = 0xA5;

// Fills n bytes from `seed`; the same seed gives the same bytes everywhere.
inline void FillRandom(uint8_t* p, size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(gen() >> 24);
}

// A destination plane of `height` rows, `writable` bytes each, `pitch` bytes
// apart (pitch >= writable), whose first byte lies `misalign` bytes past a
// multiple of 64. Every byte that is not writable (the pitch gap of every
// row and 64 bytes before and after the plane) holds GUARD_BYTE, so a write
// one byte too far shows in GuardsIntact().
class GuardedPlane {
 public:
  GuardedPlane(int writable, int height, int pitch, int misalign)
      : writable(writable), height(height), pitch(pitch) {
    const size_t span = static_cast<size_t>(pitch) * (height > 0 ? height - 1 : 0) + writable;
    storage.assign(span + 2 * MARGIN + 64 + misalign, GUARD_BYTE);
    const auto base = reinterpret_cast<uintptr_t>(storage.data()) + MARGIN;
    const size_t lead = (64 - base % 64) % 64 + misalign;
    first = storage.data() + MARGIN + lead;
  }

  uint8_t* Row(int y) { return first + static_cast<ptrdiff_t>(y) * pitch; }
  const uint8_t* Row(int y) const { return first + static_cast<ptrdiff_t>(y) * pitch; }
  uint8_t* Data() { return first; }
  int Pitch() const { return pitch; }

  // True when every byte outside the writable rows still holds GUARD_BYTE;
  // otherwise names the first byte that changed.
  ::testing::AssertionResult GuardsIntact() const {
    for (size_t i = 0; i < storage.size(); ++i) {
      if (IsWritable(i) || storage[i] == GUARD_BYTE) continue;
      const ptrdiff_t offset = static_cast<ptrdiff_t>(i) - (first - storage.data());
      return ::testing::AssertionFailure() << "guard byte at offset " << offset << " from the plane changed to "
                                           << int{storage[i]};
    }
    return ::testing::AssertionSuccess();
  }

  // True when the writable bytes of both planes are equal; otherwise names
  // the first differing byte as row and column.
  ::testing::AssertionResult SameBytes(const GuardedPlane& other) const {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < writable; ++x) {
        if (Row(y)[x] != other.Row(y)[x]) {
          return ::testing::AssertionFailure() << "row " << y << " byte " << x << ": " << int{Row(y)[x]}
                                               << " where " << int{other.Row(y)[x]} << " was expected";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

 private:
  static constexpr size_t MARGIN = 64;

  bool IsWritable(size_t i) const {
    const ptrdiff_t offset = static_cast<ptrdiff_t>(i) - (first - storage.data());
    if (offset < 0 || height <= 0) return false;
    const ptrdiff_t row = offset / pitch;
    return row < height && offset % pitch < writable;
  }

  int writable;
  int height;
  int pitch;
  std::vector<uint8_t> storage;
  uint8_t* first = nullptr;
};

// A source buffer of exactly `bytes` bytes on its own allocation, filled from
// `seed`, so that a read past its end is caught by the sanitizers.
class ExactSource {
 public:
  ExactSource(size_t bytes, uint32_t seed) : block(new uint8_t[bytes > 0 ? bytes : 1]), bytes(bytes) {
    FillRandom(block.get(), bytes, seed);
  }
  uint8_t* Data() { return block.get(); }
  size_t Size() const { return bytes; }

 private:
  std::unique_ptr<uint8_t[]> block;
  size_t bytes;
};

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_KERNEL_CHECK_H_
