#ifndef ZF_BENCH_FRAME_BENCH_SUPPORT_H_
#define ZF_BENCH_FRAME_BENCH_SUPPORT_H_

// What the picture-conversion benchmarks share: hot and cold frame sets, and
// an environment with a chosen flag word and AVX2 allowance.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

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

}  // namespace zf::bench

#endif  // ZF_BENCH_FRAME_BENCH_SUPPORT_H_
