#ifndef ZF_TESTS_UNIT_AUDIO_AUDIO_CHECK_H_
#define ZF_TESTS_UNIT_AUDIO_AUDIO_CHECK_H_

// What the audio tests share: the words that select each row of the
// pickers, what this processor needs to run the instructions of each, and
// the sweep of sample counts and destination misalignments of the kernel
// tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/cpu_features.h"
#include "kernel_check.h"

namespace zf::test {

struct AudioForm {
  const char* name;
  int32_t word;   // the word a processor of that kind reports, WITH_AVX2 where AVX2 may serve
  int32_t needs;  // what the kernels' instructions need here
};

inline constexpr AudioForm AUDIO_FORMS[] = {
    {"plain", 0, 0},
    {"SSE", 3 | CPU_MMX | CPU_ISSE | CPU_SSE, CPU_MMX | CPU_SSE},
    {"SSE2", 3 | CPU_MMX | CPU_ISSE | CPU_SSE | CPU_SSE2, CPU_MMX | CPU_SSE2},
    // The 3DNow! forms are written in plain code, so they run everywhere.
    {"3DNow!", 3 | CPU_MMX | CPU_ISSE | CPU_3DNOW | CPU_3DNOW_EXT, 0},
    // The SSE2 form's word with AVX2 instructions.
    {"AVX2", 3 | CPU_MMX | CPU_ISSE | CPU_SSE | CPU_SSE2 | WITH_AVX2, CPU_MMX | CPU_SSE2 | WITH_AVX2},
};

// Calls check(n, misalign, seed) for every count n from 0 to `through` and
// a few larger ones, at every destination misalignment from 0 to 15, with
// a seed of its own; the name, n, misalignment and seeds are in the trace.
template <typename Check>
void SweepCounts(const char* name, int through, uint32_t base_seed, Check check) {
  std::vector<int> counts;
  for (int n = 0; n <= through; ++n) counts.push_back(n);
  for (int n : {through * 2 - 1, through * 2, through * 2 + 1, 1000, 4099}) counts.push_back(n);
  for (int n : counts) {
    for (int misalign = 0; misalign < 16; ++misalign) {
      const uint32_t seed = base_seed + 131 * static_cast<uint32_t>(n) + static_cast<uint32_t>(misalign);
      SCOPED_TRACE(::testing::Message() << name << ": n " << n << ", misalign " << misalign << ", seed " << seed
                                        << ", " << SeedNote());
      check(n, misalign, seed);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_AUDIO_AUDIO_CHECK_H_
