#ifndef ZF_BENCH_FRAME_BENCH_SUPPORT_H_
#define ZF_BENCH_FRAME_BENCH_SUPPORT_H_

// What the picture-conversion benchmarks share: hot and cold frame sets, the
// frame sizes, the forced flag words, an environment with a chosen flag word
// and AVX2 allowance, a processor seen without AVX-512, fast random content,
// and the copy limits that a conversion's traffic is measured against.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <libyuv/cpu_id.h>

#include "framework/copy_rows.h"
#include "framework/cpu_features.h"
#include "framework/server_environment.h"

namespace zf::bench {

// Bytes a cold run cycles through: far more than the last-level cache.
inline constexpr size_t COLD_BYTES = size_t{256} << 20;

// Frame sets a run cycles through: one when hot (range 2 is 0), enough to
// fill COLD_BYTES when cold.
inline size_t SetCount(const benchmark::State& state, size_t bytes_per_set) {
  return state.range(2) != 0 ? COLD_BYTES / bytes_per_set + 1 : 1;
}

// Arguments w, h, cold: 720 x 480 and 1920 x 1080, hot and cold.
inline void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "cold"});
  for (int cold : {0, 1}) {
    b->Args({720, 480, cold});
    b->Args({1920, 1080, cold});
  }
}

inline constexpr int32_t WORD_MMX = CPU_MMX;
inline constexpr int32_t WORD_ISSE = CPU_MMX | CPU_ISSE;
// The whole word of an SSE2 processor.
inline constexpr int32_t WORD_SSE2 = CPU_MMX | CPU_ISSE | CPU_SSE | CPU_SSE2;

// Fills n bytes from `seed`, 8 bytes a step (splitmix64): content no
// conversion can shortcut, made fast enough that cold sets of 256 MiB take
// a fraction of a second.
inline void FillBytes(uint8_t* p, size_t n, uint64_t seed) {
  uint64_t state = seed * 0x9E3779B97F4A7C15u + 1;
  for (size_t i = 0; i < n; i += 8) {
    uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    std::memcpy(p + i, &z, n - i < 8 ? n - i : 8);
  }
}

// The server environment with a chosen flag word; AVX2 instructions serve
// the rows CPU_SSE2 selects only with `avx2` (and where the processor has
// them) while it lives.
class WordEnvironment : public ServerEnvironment {
 public:
  WordEnvironment(int32_t word, bool avx2) : word(word) { SetCachedAvx2Allowed(avx2); }
  ~WordEnvironment() override { SetCachedAvx2Allowed(true); }
  int32_t CpuFlags() override { return word; }

 private:
  int32_t word;
};

// While it lives, both sides run as on a processor with AVX2 but without
// AVX-512: our 512-bit rows forbidden, libyuv's AVX-512 rows masked off.
class WithoutAvx512 {
 public:
  WithoutAvx512() {
    SetCachedAvx512Allowed(false);
    libyuv::MaskCpuFlags(~(libyuv::kCpuHasAVX512BW | libyuv::kCpuHasAVX512VL | libyuv::kCpuHasAVX512VNNI |
                           libyuv::kCpuHasAVX512VBMI | libyuv::kCpuHasAVX512VBMI2 | libyuv::kCpuHasAVX512VBITALG |
                           libyuv::kCpuHasAVX512VPOPCNTDQ));
  }
  ~WithoutAvx512() {
    SetCachedAvx512Allowed(true);
    libyuv::MaskCpuFlags(-1);
  }
  WithoutAvx512(const WithoutAvx512&) = delete;
  WithoutAvx512& operator=(const WithoutAvx512&) = delete;
};

// The limits of a conversion that reads and writes `bytes` in all: a copy of
// bytes / 2, with ordinary stores (memcpy) or cache-bypassing ones (the
// plane copy's streaming form, FastCopy with the detected word). The caller
// sets the counters.
inline void RunCopyLimit(benchmark::State& state, size_t bytes, bool streaming) {
  const size_t half = bytes / 2;
  std::vector<std::vector<uint8_t>> from, to;
  for (size_t i = 0, n = SetCount(state, 2 * half); i < n; ++i) {
    from.emplace_back(half);
    to.emplace_back(half, 0);
    FillBytes(from.back().data(), half, i);
  }
  SetCachedCpuFlags(DetectCpu());
  size_t next = 0;
  for (auto _ : state) {
    if (streaming) {
      FastCopy(to[next].data(), from[next].data(), static_cast<uint32_t>(half));
    } else {
      std::memcpy(to[next].data(), from[next].data(), half);
    }
    benchmark::DoNotOptimize(to[next].data());
    benchmark::ClobberMemory();
    next = next + 1 == from.size() ? 0 : next + 1;
  }
}

}  // namespace zf::bench

#endif  // ZF_BENCH_FRAME_BENCH_SUPPORT_H_
