#ifndef ZF_TESTS_UNIT_KERNEL_CHECK_H_
#define ZF_TESTS_UNIT_KERNEL_CHECK_H_

// The shared vocabulary of the kernel, walker and plane-copy tests: what a
// kernel row needs of the processor and the one way to skip it, seeded
// random content whose seed a failure names, destinations fenced by guard
// bytes, and sources sized exactly to what a kernel may read.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/cpu_features.h"
#include "platform/cpu_id.h"
#include "platform/processor_features.h"

namespace zf::test {

// A bit outside the flag word for AVX2, which has a detection of its own: in
// what a kernel needs, its instructions are AVX2; in a word a test forces
// (ForcedEnvironment), the rows CPU_SSE2 selects may use AVX2.
inline constexpr int32_t WITH_AVX2 = 1 << 30;

// Beside it, the 512-bit instructions of HasAvx512(), which a forced word
// allows only with WITH_AVX2.
inline constexpr int32_t WITH_AVX512 = 1 << 29;

// The bits of a word or a need that stand for instructions. The 3DNow! forms
// are written with MMX or plain instructions, and CPU_SSE3 selects nothing.
inline constexpr int32_t INSTRUCTION_BITS = CPU_MMX | CPU_ISSE | CPU_SSE | CPU_SSE2 | WITH_AVX2 | WITH_AVX512;

// True when this processor runs every instruction that `needs` (what a
// kernel needs, or a forced word) stands for.
inline bool RunsHere(int32_t needs) {
  static const int32_t present = DetectCpu() | (HasAvx2() ? WITH_AVX2 : 0) | (HasAvx512() ? WITH_AVX512 : 0);
  return (present & needs & INSTRUCTION_BITS) == (needs & INSTRUCTION_BITS);
}

// The flag word and the wider instructions of a test's word, as the
// pickers take them.
inline CpuFeatures FeaturesOf(int32_t word) {
  CpuFeatures features;
  features.flags = word & ~(WITH_AVX2 | WITH_AVX512);
  features.avx2 = (word & WITH_AVX2) != 0;
  features.avx512 = features.avx2 && (word & WITH_AVX512) != 0;
  return features;
}

// The one message of a row skipped because this processor cannot run it.
inline std::string CannotRunHere(const std::string& name) { return name + " cannot run on this processor"; }

// Ends the running test as skipped when this processor cannot run `needs`.
#define ZF_SKIP_UNLESS_RUNS_HERE(name, needs)                                         \
  do {                                                                                \
    if (!::zf::test::RunsHere(needs)) GTEST_SKIP() << ::zf::test::CannotRunHere(name); \
  } while (false)

// The seed every random case adds to its own: ZF_KERNEL_SEED when set (a
// decimal number), else 0. A failing case names it, so that the same run
// repeats with it, and other seeds try other content.
inline uint32_t KernelSeed() {
  static const uint32_t seed = [] {
    const char* text = std::getenv("ZF_KERNEL_SEED");
    return text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : 0u;
  }();
  return seed;
}

// "ZF_KERNEL_SEED=<seed>", for the trace of a random case.
inline std::string SeedNote() { return "ZF_KERNEL_SEED=" + std::to_string(KernelSeed()); }

inline constexpr uint8_t GUARD_BYTE = 0xA5;

// The random generator of a case's `seed` under KernelSeed(); the same seeds
// give the same numbers everywhere.
inline std::mt19937 RandomBits(uint32_t seed) { return std::mt19937(seed + KernelSeed()); }

// Fills n bytes from RandomBits(seed).
inline void FillRandom(uint8_t* p, size_t n, uint32_t seed) {
  std::mt19937 gen = RandomBits(seed);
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
